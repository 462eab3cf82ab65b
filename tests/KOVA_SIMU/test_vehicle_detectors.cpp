// Vehicle detectors of signal actuation: detection codes over batches as vehicles pass the zone
// (entered, still there, left), vehicles of other types, the zone's edges, detectors without a
// plan or phase or without a usable lane, and the sample file with its name, header and rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>
#include <memory>

#include "GLink.h"
#include "GVehicle.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "SignalControl.h"
#include "SignalsFixture.h"
#include "Vehicle.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace vehicle_detectors_test {

// A vehicle as the detector sees it: id, type, length and distance from its road's start.
class DetectedDriving : public IVehicleDriving
{
public:
    double currDistanceInRoad(UnitOfMeasure) override { return mDistance; }
    double mDistance = 0; // pixels
};

class DetectedVehicle : public IVehicle
{
public:
    DetectedVehicle(long id, long typeCode, double length) : mId(id), mTypeCode(typeCode), mLength(length) {}
    long id() override { return mId; }
    long vehicleTypeCode() override { return mTypeCode; }
    double length(UnitOfMeasure) override { return mLength; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }

    long mId;
    long mTypeCode;
    double mLength; // pixels
    DetectedDriving mDriving;
};

constexpr long kCar = 1;
constexpr long kBus = 2;

class VehicleDetectorsTest : public signals_fixture::SignalsFixture
{
protected:
    // A detector on lane 1 of the hand-built 200 m link, 20 m before its end, 2 m long: the
    // zone runs from 179 m to 181 m; it accepts cars only.
    GVehicleDetector* carDetector(const QString& name = QStringLiteral("north"))
    {
        GVehicleDetector* d = detector(7, 1, 60);
        VehicleDetector* r = d->record();
        r->name = name;
        r->roadId = link()->id();
        r->laneNumber = 1;
        r->distToTerminal = 20;
        r->length = 2;
        VehicleType car;
        car.vehicleTypeCode = kCar;
        r->vehicleTypes = {car};
        return d;
    }

    DetectedVehicle* vehicle(long id, long typeCode = kCar, double length = 4)
    {
        mVehicles.push_back(std::make_unique<DetectedVehicle>(id, typeCode, length));
        return mVehicles.back().get();
    }

    // The codes and vehicle ids recorded so far.
    static QList<QPair<int, long>> recorded(GVehicleDetector* d)
    {
        QList<QPair<int, long>> out;
        for (const GVehicleDetector::DetectionState* s : d->mlState)
            out.append({s->miState, s->mpVehicle ? s->mpVehicle->id() : 0});
        return out;
    }

    // A started vehicle of the type on lane `laneIndex` of the hand-built link, `distance` metres
    // from its start, registered as running.
    GVehicle* running(int laneIndex, double distance, const VehicleType& type)
    {
        GVehicle* v = pooledVehicle(GLink::iToGLink(link()), new Vehicle(type));
        v->startDriving();
        v->driver()->motion().setLaneNumber(laneIndex);
        v->driver()->motion().setDistanceInRoad(distance);
        return v;
    }

    VehicleDetectorSimulator mSimulator;
    std::vector<std::unique_ptr<DetectedVehicle>> mVehicles;
};

// Batches of vehicle positions (middle of each vehicle, metres from the lane start; absent: not on
// the lane) and the code and vehicle each batch records.
TEST_F(VehicleDetectorsTest, CodesAsVehiclesPass)
{
    struct Batch
    {
        std::map<long, double> positions; // vehicle id -> distance
        int code;
        long vehicleId;
    };
    struct Case
    {
        const char* name;
        QList<Batch> batches;
    };
    const QList<Case> cases = {
        {"one vehicle stands three batches, then leaves",
         {{{{1, 170}}, 0, 0},
          {{{1, 178}}, 2, 1},
          {{{1, 180}}, 1, 1},
          {{{1, 182}}, 1, 1},
          {{{1, 190}}, 3, 1},
          {{{1, 195}}, 0, 0}}},
        {"seen in one batch only: no leaving code", {{{{1, 180}}, 2, 1}, {{{1, 190}}, 0, 0}}},
        {"a close follower takes over without a leaving code",
         {{{{1, 178}, {2, 172}}, 2, 1},
          {{{1, 182}, {2, 176}}, 1, 1},
          {{{1, 186}, {2, 180}}, 2, 2},
          {{{1, 190}, {2, 184}}, 0, 0}}},
        {"edges of the zone do not count", {{{{1, 177}}, 0, 0}, {{{1, 183}}, 0, 0}, {{{1, 177.01}}, 2, 1}}},
    };
    for (const Case& c : cases) {
        GVehicleDetector* d = carDetector();
        QList<QPair<int, long>> expected;
        long now = 0;
        for (const Batch& b : c.batches) {
            QList<IVehicle*> lane;
            for (const auto& [id, distance] : b.positions) {
                DetectedVehicle* v = vehicle(id);
                v->mDriving.mDistance = distance;
                lane.append(v);
            }
            now += 100;
            mSimulator.detect(d, now, lane);
            expected.append({b.code, b.vehicleId});
            EXPECT_EQ(d->miCurrentInterval, now) << c.name;
        }
        EXPECT_EQ(recorded(d), expected) << c.name;
    }
}

// Only vehicles of an accepted type are seen, the first in the registry's order wins, and a
// detector without a plan or phase, on a lane number outside its link or on a missing link sees
// nothing (without a plan or phase it records nothing at all).
TEST_F(VehicleDetectorsTest, WhatADetectorDoesNotSee)
{
    DetectedVehicle* bus = vehicle(5, kBus, 12);
    DetectedVehicle* car = vehicle(6, kCar);
    DetectedVehicle* other = vehicle(7, kCar);
    bus->mDriving.mDistance = 180;
    car->mDriving.mDistance = 181;
    other->mDriving.mDistance = 179;

    GVehicleDetector* d = carDetector();
    mSimulator.detect(d, 100, {bus});
    mSimulator.detect(d, 200, {bus, car, other});
    EXPECT_EQ(recorded(d), (QList<QPair<int, long>>{{0, 0}, {2, 6}}));

    struct Case
    {
        const char* name;
        long planId;
        int phaseNumber;
        int laneNumber;
        bool linkExists;
        int records;
    };
    const Case cases[] = {
        {"no plan", 0, 1, 1, true, 0},       {"no phase", 7, 0, 1, true, 0},
        {"lane 0", 7, 1, 0, true, 1},        {"lane beyond the link", 7, 1, 3, true, 1},
        {"missing link", 7, 1, 1, false, 1},
    };
    for (const Case& c : cases) {
        GVehicleDetector* blind = carDetector();
        blind->record()->signalGroupID = c.planId;
        blind->record()->phaseNumber = c.phaseNumber;
        blind->record()->laneNumber = c.laneNumber;
        if (!c.linkExists)
            blind->record()->roadId = 99999;
        mSimulator.detect(blind, 100, {car});
        EXPECT_EQ(blind->mlState.size(), c.records) << c.name;
        EXPECT_EQ(blind->miCurrentState, 0) << c.name;
        EXPECT_EQ(blind->mpCurrentVehicle, nullptr) << c.name;
    }
}

// The sample file: its name from the detector's name and id (a name cannot lead out of the folder),
// the header, one row per record whose code is not 0, in UTF-8; the records stay. An empty folder,
// the filesystem root or a folder that cannot be written is reported.
TEST_F(VehicleDetectorsTest, SampleFile)
{
    GVehicleDetector* d = carDetector(QStringLiteral("北口/../x"));
    DetectedVehicle* car = vehicle(3);
    car->mDriving.mDistance = 180;
    mSimulator.detect(d, 100, {});
    mSimulator.detect(d, 200, {car});
    mSimulator.detect(d, 300, {car});
    mSimulator.detect(d, 400, {});
    const long id = d->record()->vehicleDetectorId;
    const long linkId = link()->id();

    const QString dir = kovatest::tempRoot() + QStringLiteral("/results");
    ASSERT_TRUE(QDir().mkpath(dir));
    QString error;
    ASSERT_TRUE(mSimulator.writeToFile(d, dir, &error)) << error.toStdString();
    const QString name = QStringLiteral("检测器_样本数据_北口_.._x(ID%1).csv").arg(id);
    EXPECT_EQ(VehicleDetectorSimulator::sampleFileName(d), name);
    QFile file(dir + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString expected =
        QStringLiteral("仿真时刻(ms),检测器ID,检测车型,检测代码,信号灯组ID,相位编号,路段ID,车道编号\n") +
        QStringLiteral("200,%1,1,2,7,1,%2,1\n300,%1,1,1,7,1,%2,1\n400,%1,1,3,7,1,%2,1\n").arg(id).arg(linkId);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(d->mlState.size(), 4);

    GVehicleDetector* unbound = carDetector(QStringLiteral("unbound"));
    unbound->record()->phaseNumber = 0;
    mSimulator.detect(unbound, 100, {car});
    ASSERT_TRUE(mSimulator.writeToFile(unbound, dir, &error)) << error.toStdString();
    QFile headerOnly(dir + QLatin1Char('/') + VehicleDetectorSimulator::sampleFileName(unbound));
    ASSERT_TRUE(headerOnly.open(QIODevice::ReadOnly));
    EXPECT_EQ(headerOnly.readAll().count('\n'), 1);

    for (const QString& unusable : {QString(), QStringLiteral("/")}) {
        error.clear();
        EXPECT_FALSE(mSimulator.writeToFile(d, unusable, &error)) << unusable.toStdString();
        EXPECT_FALSE(error.isEmpty()) << unusable.toStdString();
    }
    error.clear();
    EXPECT_FALSE(mSimulator.writeToFile(d, dir + QStringLiteral("/missing/folder"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Releasing the records between runs also forgets the latest detection: a fresh run's vehicle with
// the id of the last one seen enters anew, and an empty zone does not report a vehicle leaving.
TEST_F(VehicleDetectorsTest, ReleaseForgetsTheLastRun)
{
    struct Case
    {
        const char* name;
        bool vehicleInNextRun;
        int firstCode;
    };
    for (const Case& c : {Case{"same id again", true, 2}, Case{"empty zone", false, 0}}) {
        GVehicleDetector* d = carDetector();
        DetectedVehicle* lastRun = vehicle(100001);
        lastRun->mDriving.mDistance = 180;
        mSimulator.detect(d, 100, {lastRun});
        mSimulator.detect(d, 200, {lastRun});
        ASSERT_EQ(d->miCurrentState, 1) << c.name;
        d->releaseStatus();

        DetectedVehicle* nextRun = vehicle(100001);
        nextRun->mDriving.mDistance = 180;
        mSimulator.detect(d, 100, c.vehicleInNextRun ? QList<IVehicle*>{nextRun} : QList<IVehicle*>{});
        ASSERT_EQ(d->mlState.size(), 1) << c.name;
        EXPECT_EQ(d->mlState.first()->miState, c.firstCode) << c.name;
        EXPECT_EQ(d->mlState.first()->mpVehicle, c.vehicleInNextRun ? nextRun : nullptr) << c.name;
    }
}

// The detection step of a run reads the vehicles the registry lists on the detector's lane.
TEST_F(VehicleDetectorsTest, RunningVehiclesFromTheRegistry)
{
    GVehicleDetector* d = carDetector();
    VehicleType type;
    d->record()->vehicleTypes = {type};
    GVehicle* approaching = running(0, 100, type);
    running(1, 180, type); // on the other lane
    RunContext::vehicles().calcGVehicleOnLane();
    mSimulator.detect(d, 100);
    approaching->driver()->motion().setDistanceInRoad(180);
    RunContext::vehicles().calcGVehicleOnLane();
    mSimulator.detect(d, 200);
    EXPECT_EQ(recorded(d), (QList<QPair<int, long>>{{0, 0}, {2, approaching->id()}}));
}

// The detections feed the actuated control: a car at 10 m/s reaching the zone 8.1 s into a
// 10 s base green lengthens it to 13.1 s; without it the amber starts at 10 s.
TEST_F(VehicleDetectorsTest, DetectionsLengthenTheActuatedGreen)
{
    for (bool withCar : {false, true}) {
        SignalPlan* p = plan(60, 0, 0, 3600);
        phase(p, {{"G", 10}, {"Y", 3}, {"R", 27}});
        phase(p, {{"G", 20}, {"Y", 3}, {"R", 17}});
        GVehicleDetector* d = carDetector();
        d->record()->signalGroupID = p->mId;
        d->record()->maxGreen = 30;
        DetectedVehicle* car = vehicle(1);
        setSimuTime(0);
        SignalControl control;
        ASSERT_TRUE(control.init(p));
        long amberAt = -1;
        for (long now = 0; now <= 30000 && amberAt < 0; now += 100) {
            car->mDriving.mDistance = 97 + 10.0 * now / 1000;
            mSimulator.detect(d, now, withCar ? QList<IVehicle*>{car} : QList<IVehicle*>{});
            control.calcSignalLampColor(now);
            if (control.mCurrColor == SignalControl::kYellow)
                amberAt = now;
        }
        EXPECT_EQ(amberAt, withCar ? 13100 : 10000) << (withCar ? "with" : "without") << " the car";
        gpScene->mlGVehicleDetector.removeOne(d);
        delete d;
    }
}

} // namespace vehicle_detectors_test
