// What the 3D plug-in's hand-over puts in its vehicle and person queues, batch by batch along a
// run of the sample crossroads, against the plain walk it stands for: every started vehicle in id
// order, every sample of its speed-and-position history kept by batch for the last five batches,
// the oldest batch found making the frame, one record per sample of that batch whose vehicle was
// started. Compared field by field, for a view that takes every frame, one that takes a frame
// every fourth batch, and histories kept by time (a plug-in asking for the last five seconds), so
// that vehicles just started, vehicles that left, samples older than the window and frames the
// view missed all occur.
#include <gtest/gtest.h>

#include <QMap>
#include <QMutex>
#include <QVector3D>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <shared_mutex>

#include "CustomerSimulator.h"
#include "GVehicle.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "NetUnits.h"
#include "SimuInterface.h"
#include "Traffic3DFixture.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace hand_over_frames_test {

using traffic3d_test::Traffic3DFixture;

struct Frames
{
    QList<vehicletrajectory> vehicles, persons;
    bool any = false; // a sample in the window: a frame goes out
};

// What the coverage of one run came to.
struct Seen
{
    int framesCompared = 0;
    int recordsCompared = 0;
    int batchesWithAVehicleJustStarted = 0; // a started vehicle without a sample of the frame's batch
    int vehiclesLeft = 0;                    // in the chain, no longer started
    int samplesOlderThanTheWindow = 0;
    int framesTakenAfterMissedOnes = 0;
    QMap<QString, int> kinds; // records by kind
};

// The plain walk of the whole histories (manager thread, while no worker drives).
Frames plainWalk(long batch, Seen& seen)
{
    QVector<GVehicle*> started;
    for (VehicleSupervisor::Node* node = RunContext::vehicles().firstNode(); node; node = node->mpNext) {
        GVehicle* vehicle = &node->mElement;
        if (vehicle->id() > 0 && vehicle->isStarted())
            started.append(vehicle);
        else if (vehicle->id() > 0)
            ++seen.vehiclesLeft;
    }
    std::sort(started.begin(), started.end(), [](GVehicle* a, GVehicle* b) { return a->id() < b->id(); });
    struct Entry
    {
        GVehicle* vehicle;
        QString kind;
        const SpeedAndPosition* sample;
    };
    QMap<int, QVector<Entry>> byBatch;
    for (GVehicle* vehicle : qAsConst(started)) {
        VehicleDriving* driving = vehicle->driver();
        if (!driving)
            continue;
        const Vehicle* record = vehicle->vehicleRecord();
        const QString kind =
            VynSimulator::kindOf(vehicle->vehicleTypeName(), record ? record->mLength * NetUnits::scale() : 0.0);
        const SpeedAndPositionHistory& history = driving->recorder().history();
        std::shared_lock<VehicleLock> lock(history.lock());
        for (int i = 0; i < history.count(); ++i) {
            const SpeedAndPosition& sample = history.fromOldest(i);
            if (sample.mBatchNumber < batch - 4) {
                ++seen.samplesOlderThanTheWindow;
                continue;
            }
            if (sample.mBatchNumber <= batch)
                byBatch[sample.mBatchNumber].append({vehicle, kind, &sample});
        }
    }
    Frames frames;
    if (byBatch.isEmpty())
        return frames;
    frames.any = true;
    const QVector<Entry>& oldest = byBatch.first();
    if (oldest.size() < started.size())
        ++seen.batchesWithAVehicleJustStarted;
    for (const Entry& entry : oldest) {
        const SpeedAndPosition& sample = *entry.sample;
        if (!sample.mStarted)
            continue;
        vehicletrajectory t;
        t.typeName = entry.kind;
        t.position = QVector3D(float(sample.mX), float(sample.mPosZ), float(sample.mY));
        t.id = entry.vehicle->id();
        t.angle = sample.mAngle;
        const double pitch = double(sample.mDriving);
        t.rotation = QVector3D(float(sample.mVector3D.x() * 180.0 / M_PI), float(pitch * 180.0 / M_PI),
                               float(sample.mAngle - 90.0));
        t.speed = sample.mSpeed;
        t.typeCode = int(entry.vehicle->vehicleTypeCode());
        (t.typeName == QLatin1String("person") ? frames.persons : frames.vehicles).append(t);
    }
    return frames;
}

void expectSameRecords(const QList<vehicletrajectory>& got, const QList<vehicletrajectory>& want, long batch,
                       Seen& seen)
{
    ASSERT_EQ(got.size(), want.size()) << "batch " << batch;
    for (int k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "batch " << batch << ", record " << k);
        const vehicletrajectory &g = got.at(k), &w = want.at(k);
        EXPECT_EQ(g.typeName, w.typeName);
        EXPECT_EQ(g.position, w.position);
        EXPECT_EQ(g.id, w.id);
        EXPECT_EQ(g.angle, w.angle);
        EXPECT_EQ(g.rotation, w.rotation);
        EXPECT_EQ(g.speed, w.speed);
        EXPECT_EQ(g.typeCode, w.typeCode);
        ++seen.recordsCompared;
        ++seen.kinds[g.typeName];
    }
}

struct Case
{
    const char* name;
    int takeEvery;      // the view takes the waiting frames every this many batches
    int keptSeconds;    // > 0: a plug-in keeps the histories for this many seconds
    bool kindsByName;   // the sample's cars named "小客车" (cars and SUVs by length), its lorries "行人"
};

// Renames the vehicle types of the sample network (before a run: vehicles take their type when made).
void renameVehicleType(const QString& from, const QString& to)
{
    std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
    for (auto it = ghVehicleType.begin(); it != ghVehicleType.end(); ++it)
        if (it->vehicleTypeName == from)
            it->vehicleTypeName = to;
}

// The queue as the view sees it: after each hand-over the frame it had not taken (or an empty
// placeholder) and the new frame when that is not empty.
struct QueueModel
{
    QList<QList<vehicletrajectory>> waiting;
    void handOver(const QList<vehicletrajectory>& fresh)
    {
        const QList<vehicletrajectory> kept = waiting.isEmpty() ? QList<vehicletrajectory>() : waiting.last();
        waiting = {kept};
        if (!fresh.isEmpty())
            waiting << fresh;
    }
};

class HandOverChecker : public CustomerSimulator
{
public:
    HandOverChecker(VynSimulator* simulator, const Case& c) : mpSimulator(simulator), mCase(c) {}
    // Manager thread, once per batch after the models' hook, while no worker drives.
    void afterOneStep() override
    {
        const long batch = gpKovaInterface->simuInterface()->batchNumber();
        QMutexLocker lock(&mMutex);
        const Frames want = plainWalk(batch, mSeen);
        mpSimulator->afterOneStep(); // the models' hook handed this batch over already: nothing new
        if (want.any) {
            if (mVehicles.waiting.size() == 2 && mCase.takeEvery > 1)
                ++mSeen.framesTakenAfterMissedOnes; // a frame the view never took is dropped
            mVehicles.handOver(want.vehicles);
            mPersons.handOver(want.persons);
        }
        if (batch % mCase.takeEvery != 0)
            return;
        // The view takes everything that waits.
        const auto takeAll = [](const std::function<QList<vehicletrajectory>()>& pop, QueueModel& model) {
            QList<QList<vehicletrajectory>> got;
            for (int k = 0; k < 4; ++k)
                got << pop();
            QList<QList<vehicletrajectory>> want = model.waiting;
            model.waiting.clear();
            while (want.size() < got.size())
                want << QList<vehicletrajectory>(); // an empty queue answers empty lists
            return std::make_pair(got, want);
        };
        const auto vehicles = takeAll([this] { return mpSimulator->getVehicletrajectorys(); }, mVehicles);
        const auto persons = takeAll([this] { return mpSimulator->getpersontrajectorys(); }, mPersons);
        for (const auto& [got, want] : {vehicles, persons}) {
            ASSERT_EQ(got.size(), want.size()) << "batch " << batch;
            for (int k = 0; k < got.size(); ++k) {
                expectSameRecords(got.at(k), want.at(k), batch, mSeen);
                if (!got.at(k).isEmpty())
                    ++mSeen.framesCompared;
            }
        }
    }
    bool recentTimeOfSpeedAndPos(int& seconds) override
    {
        if (mCase.keptSeconds <= 0)
            return false;
        seconds = mCase.keptSeconds;
        return true;
    }
    Seen seen()
    {
        QMutexLocker lock(&mMutex);
        return mSeen;
    }

private:
    VynSimulator* mpSimulator;
    Case mCase;
    QMutex mMutex;
    QueueModel mVehicles, mPersons;
    Seen mSeen;
};

class HandOverCheckerPlugin : public KovaPlugin
{
public:
    HandOverCheckerPlugin(VynSimulator* simulator, const Case& c) : mChecker(simulator, c) {}
    CustomerSimulator* customerSimulator() override { return &mChecker; }
    HandOverChecker mChecker;
};

TEST_F(Traffic3DFixture, TheQueuesGetWhatThePlainWalkOfTheHistoriesGives)
{
    const Case cases[] = {
        {"the view takes every frame", 1, 0, false},
        {"the view takes the waiting frames every fourth batch", 4, 0, false},
        {"histories kept for the last five seconds", 1, 5, false},
        {"kinds from the type names and lengths, walkers in the person queue", 1, 0, true},
    };
    const QString car = QStringLiteral("小轿车"), coach = QStringLiteral("大巴");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kindsByName) {
            renameVehicleType(car, QStringLiteral("小客车"));
            renameVehicleType(coach, QStringLiteral("行人"));
        }
        HandOverCheckerPlugin plugin(&simulator(), c);
        kovatest::usePlugin(&plugin);
        runFor(150);
        kovatest::usePlugin(nullptr);
        if (c.kindsByName) {
            renameVehicleType(QStringLiteral("小客车"), car);
            renameVehicleType(QStringLiteral("行人"), coach);
        }
        const Seen seen = plugin.mChecker.seen();
        if (c.kindsByName) {
            EXPECT_GT(seen.kinds.value(QStringLiteral("car")), 100);
            EXPECT_GT(seen.kinds.value(QStringLiteral("suv")), 100);
            EXPECT_GT(seen.kinds.value(QStringLiteral("person")), 10);
        } else {
            // The samples' "小轿车" is a car (or an SUV by its length).
            EXPECT_GT(seen.kinds.value(QStringLiteral("car")) + seen.kinds.value(QStringLiteral("suv")), 100);
            EXPECT_EQ(seen.kinds.value(car), 0);
        }
        EXPECT_GT(seen.framesCompared, 20);
        EXPECT_GT(seen.recordsCompared, 500);
        EXPECT_GT(seen.batchesWithAVehicleJustStarted, 10);
        EXPECT_GT(seen.vehiclesLeft, 0);
        if (c.takeEvery > 1)
            EXPECT_GT(seen.framesTakenAfterMissedOnes, 10);
        if (c.keptSeconds > 0)
            EXPECT_GT(seen.samplesOlderThanTheWindow, 1000);
        else
            EXPECT_EQ(seen.samplesOlderThanTheWindow, 0);
    }
}

// Frames fed through handOverFrames (a benchmark's or a test's way in) come out of the getters field
// by field and in order, each record with its own kind name, whatever names and how many of them
// a frame has; of three frames the view did not take, the oldest is dropped.
TEST_F(Traffic3DFixture, HandedOverListsComeBackFieldByFieldWithTheirKindNames)
{
    const auto record = [](qint64 id, const QString& kind) {
        vehicletrajectory t;
        t.typeName = kind;
        t.position = QVector3D(float(id), 2.5f, -float(id));
        t.id = id;
        t.angle = 10.25 * double(id);
        t.rotation = QVector3D(1, -2, float(id) - 90);
        t.speed = 0.5 * double(id);
        t.typeCode = int(id % 3) + 1;
        return t;
    };
    const QList<vehicletrajectory> frames[3] = {{record(3, QStringLiteral("bus")), record(1, QStringLiteral("car")),
                                                 record(7, QStringLiteral("bus")), record(2, QStringLiteral("小客车")),
                                                 record(9, QString())},
                                                {record(4, QStringLiteral("suv"))},
                                                {record(5, QStringLiteral("lorry")), record(6, QStringLiteral("car"))}};
    const QList<vehicletrajectory> walkers = {record(8, QStringLiteral("person")), record(11, QStringLiteral("bus"))};
    Seen seen;
    for (const QList<vehicletrajectory>& frame : frames)
        simulator().handOverFrames(frame, walkers, {});
    const QList<vehicletrajectory> empty;
    for (const QList<vehicletrajectory>& want : {frames[1], frames[2], empty})
        expectSameRecords(simulator().getVehicletrajectorys(), want, 0, seen);
    for (const QList<vehicletrajectory>& want : {walkers, walkers, empty})
        expectSameRecords(simulator().getpersontrajectorys(), want, 0, seen);
    EXPECT_EQ(seen.recordsCompared, 7);
    EXPECT_EQ(seen.kinds.value(QStringLiteral("bus")), 2);
}

} // namespace hand_over_frames_test

namespace traffic3d_test {

// The Euler angles (0, pitch, yaw) of a segment's direction, worked by hand: a horizontal
// component of at most 0.02 scene units counts as none, so a nearly vertical segment points
// straight up (pitch -π/2) or down (π/2) with yaw 0; a direction taken backwards is turned round.
TEST(VehicleEuler3D, TheAnglesOfASegmentsDirection)
{
    const double pi = M_PI;
    const struct
    {
        QVector3D direction;
        bool forward;
        double pitch, yaw;
    } cases[] = {
        {{10, 0, 0}, true, 0, 0},
        {{10, 0, 0}, false, 0, -pi},
        {{-10, 0, 0}, true, 0, -pi},
        {{0, 10, 0}, true, 0, pi / 2},
        {{0, -10, 0}, true, 0, -pi / 2},
        {{10, 10, 0}, true, 0, pi / 4},
        {{-10, 10, 0}, true, 0, -pi / 4 - pi},
        {{10, 0, 10}, true, -pi / 4, 0},     // rising: pitch atan(-dz / horizontal)
        {{0.03f, 0.01f, 0}, true, 0, 0},     // dy within the threshold: along x
        {{0.01f, 0.01f, 5}, true, -pi / 2, 0},
        {{0.01f, -0.015f, -5}, true, pi / 2, 0},
        {{0, 0, 0}, true, pi / 2, 0},
    };
    for (const auto& c : cases) {
        const QVector3D e = VynSimulator::eulerOfDirection(c.direction, c.forward);
        const std::string name = QStringLiteral("(%1, %2, %3)%4")
                                     .arg(c.direction.x())
                                     .arg(c.direction.y())
                                     .arg(c.direction.z())
                                     .arg(c.forward ? QString() : QStringLiteral(" backwards"))
                                     .toStdString();
        EXPECT_FLOAT_EQ(e.x(), 0) << name;
        EXPECT_NEAR(e.y(), c.pitch, 1e-6) << name;
        EXPECT_NEAR(e.z(), c.yaw, 1e-6) << name;
    }
}

TEST_F(Traffic3DFixture, AVehicleThatIsNotRunningHasNoEulerAngles)
{
    EXPECT_EQ(simulator().calcVehicleEuler(nullptr, true), QVector3D());
}

} // namespace traffic3d_test
