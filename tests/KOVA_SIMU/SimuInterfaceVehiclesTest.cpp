// Vehicles made through the simulation interface: what is refused (and logged), the record's
// colour, driving style and id, the placement on a lane or lane connector at a distance and
// speed, the look-up by name, the stop; and a vehicle made by a plug-in through
// gpKovaInterface during a headless run, driven by the run's workers.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <mutex>

#include "BusLine.h"
#include "CrossroadsVehiclesFixture.h"
#include "CustomerSimulator.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "ResultFilesSupport.h"
#include "RunContext.h"
#include "SampleNets.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "SimulateConfiguration.h"
#include "ThreadTestRig.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace simu_interface_vehicles_test {

// The interface with a fixed random draw.
class FixedDrawSimu : public SimuInterfaceBaseImpl
{
public:
    // The draw decides the record's driving style, and its colour when the caller names none. A
    // test sets it to get a known vehicle.
    long mDraw = 0;

protected:
    // The interface takes its random number through this virtual call, so overriding it makes the
    // vehicles it creates repeatable.
    long drawRandom() override { return mDraw; }
};

// Counts the plug-in's initVehicle calls per vehicle id.
class InitCounter : public CustomerSimulator
{
public:
    // Ids are stored in the order of the calls, so a comparison with a list of one id shows both
    // that the plug-in met the vehicle and that it met it once.
    void initVehicle(IVehicle* vehicle) override { mlInitialised.append(vehicle->id()); }
    QList<long> mlInitialised;
};

// The simulator is a member that is handed out as a plain pointer, so the plug-in object must stay
// alive for as long as it is the one in use.
class InitPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    InitCounter mSimulator;
};

class SimuInterfaceVehiclesTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: it builds the crossroads from which the connector and
        // its first lane connector are taken below.
        CrossroadsVehiclesFixture::SetUp();
        kovatest::usePlugin(&mPlugin);
        mConnector = GConnector::iToGConnector(mBuilt.connectors.first());
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // mConnector and mLaneConnector without checking them.
        ASSERT_TRUE(mConnector);
        ASSERT_FALSE(mConnector->gLaneConnectors().isEmpty());
        mLaneConnector = mConnector->gLaneConnectors().first();
    }
    void TearDown() override
    {
        // Every vehicle the interface made goes back to the pool; the bus lines forget their buses
        // and free the passengers they started with.
        for (GVehicle* v : RunContext::vehicles().chainVehicles()) {
            v->passengers().clear();
            // Some vehicles were already entered by a test or a helper. The check keeps a vehicle
            // from being listed, and so given back, twice.
            if (!mVehicles.contains(v))
                mVehicles.append(v);
        }
        for (GBusLine* line : qAsConst(mScene->mlGBusLine)) {
            // The lists hold pointers to buses that are about to return to the pool, so they are
            // emptied first. The passengers are freed through the line, which is why the loop
            // above just clears them from the buses.
            line->mlBus.clear();
            line->mlBusWaiting.clear();
            line->releasePassenger();
        }
        // This must wait until the loop over chainVehicles() is done, as that loop finds through
        // the chain the vehicles the interface made.
        RunContext::vehicles().clearQueue();
        RunContext::vehicles().removeAll();
        // The plug-in in use is a member of this fixture, so it is taken out of use before the
        // fixture ends.
        kovatest::usePlugin(nullptr);
        CrossroadsVehiclesFixture::TearDown();
    }

    // The serial number (from 1) of a lane.
    static int serial(ILane* lane) { return GLane::iToGLane(lane)->laneRecord()->serialNumber; }

    // toLaneNumber is left alone and keeps its default, which the logged messages below show as
    // -1. Lanes are counted from 0 here.
    static Online::DynaVehiParam onLink(long linkId, int lane, double dist, double speed = 0)
    {
        Online::DynaVehiParam p;
        p.roadId = linkId;
        p.laneNumber = lane;
        p.dist = dist;
        p.speed = speed;
        return p;
    }
    Online::DynaVehiParam onLaneConnector(double dist, double speed = 0) const
    {
        Online::DynaVehiParam p;
        p.roadId = mConnector->id();
        // Serial numbers count from 1 but the parameters count lanes from 0, so a lane with serial
        // number 2 is asked for as 1. Setting toLaneNumber as well is what makes this a request
        // for a connector.
        p.laneNumber = serial(mLaneConnector->fromLane()) - 1;
        p.toLaneNumber = serial(mLaneConnector->toLane()) - 1;
        p.dist = dist;
        p.speed = speed;
        return p;
    }
    // The id offset of interface vehicles on this scene.
    long idOffset() const { return (mScene->mlGDeparturePoint.size() + mScene->mlGBusLine.size() + 1) * 100000L; }

    FixedDrawSimu mSimu;
    InitPlugin mPlugin;
    GConnector* mConnector = nullptr;
    GLaneConnector* mLaneConnector = nullptr;
};

TEST_F(SimuInterfaceVehiclesTest, RefusalsAreLoggedAndMakeNothing)
{
    const long link = mLink->id();
    const double laneLength = lane(0)->length();
    // The connector and the lane it is left from are valid; just the target lane is one that no
    // lane connector leads to. The refusal therefore comes from the search inside the connector,
    // not from the look-up of the road.
    Online::DynaVehiParam noLaneConnector = onLaneConnector(0);
    noLaneConnector.toLaneNumber = 7;
    // The message tells how far a request got. A road that cannot be settled, which includes a
    // negative lane on a known link, ends as both null. Once the road is found, the text begins
    // with GLink or GConnector. A distance past the lane's end is reported with the same words as
    // an illegal lane.
    const struct
    {
        const char* what;
        Online::DynaVehiParam p;
        QString message;
    } cases[] = {
        {"negative distance", onLink(link, 0, -0.5), QStringLiteral("dynaVehi dist is -0.500000 (negative)")},
        {"negative lane", onLink(link, -1, 5),
         QStringLiteral("link and connector are both null, road id: %1, laneNum: -1, toLaneNum: -1").arg(link)},
        {"unknown link", onLink(987654, 0, 5),
         QStringLiteral("link and connector are both null, road id: 987654, laneNum: 0, toLaneNum: -1")},
        {"lane past the link's lanes", onLink(link, mLink->laneCount(), 5),
         QStringLiteral("GLink: dynaVehi laneNumber %1 is illegal").arg(mLink->laneCount())},
        {"distance past the lane's end", onLink(link, 0, laneLength + 1),
         QStringLiteral("GLink: dynaVehi laneNumber 0 is illegal")},
        {"unknown connector",
         [&] {
             // The function is called on the spot, which allows a valid connector request to be
             // changed in one field inside the table. Its target lane stays set, so the failure is
             // due to the unknown id alone.
             Online::DynaVehiParam p = onLaneConnector(0);
             p.roadId = 987654;
             return p;
         }(),
         QStringLiteral("link and connector are both null, road id: 987654")},
        {"no such lane connector", noLaneConnector, QStringLiteral("GConnector: can't find right LaneConnector")},
        {"distance past the lane connector's end", onLaneConnector(mLaneConnector->length() + 1),
         QStringLiteral("GConnector: GLaneConnector %1 length").arg(mLaneConnector->id())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each row, opened before the call, so a message from an earlier row cannot
        // satisfy this one.
        resultfiles::WarningLog log;
        EXPECT_EQ(mSimu.createGVehicle(c.p), nullptr);
        EXPECT_TRUE(log.mentions(c.message)) << log.mLines.join('|').toStdString();
        // A refusal must leave nothing half made behind. As the rows share one registry, a
        // leftover from one row would also fail the rows after it.
        EXPECT_EQ(RunContext::vehicles().vehicleCount(), 0);
        EXPECT_TRUE(mSimu.vehisInLink(link).isEmpty());
    }
    // The edges that are accepted: distance 0 and a distance at the lane's end.
    EXPECT_NE(mSimu.createGVehicle(onLink(link, 0, 0)), nullptr);
    EXPECT_NE(mSimu.createGVehicle(onLink(link, 1, laneLength - 0.001)), nullptr);
}

TEST_F(SimuInterfaceVehiclesTest, ColourStyleAndIdOfTheRecord)
{
    // The first and last rows use the same draw. With no colour named, 70 gives grey; with one
    // named, that colour is used, while the style is still the conservative one that follows from
    // the draw.
    const struct
    {
        long draw;
        QString color;
        QColor expectedColor;
        QString style;
    } cases[] = {
        {70, QString(), QColor(Qt::gray), gSimuWords.mStyleConservative},
        {27, QString(), QColor(QStringLiteral("#EEAD0E")), gSimuWords.mStyleAggressive},
        {35, QString(), QColor(Qt::white), gSimuWords.mStyleModerate},
        {70, QStringLiteral("#102030"), QColor(QStringLiteral("#102030")), gSimuWords.mStyleConservative},
    };
    int serialNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        mSimu.mDraw = c.draw;
        // The next record takes the number after generId. In the first row that is 41, and the
        // interface adds the offset. With, say, 4 departure points and no bus line the offset is
        // (4 + 0 + 1) * 100000, so the id would be 500041.
        Vehicle::generId = 40 + serialNumber;
        // The vehicles stand at 10, 20, 30 and 40, so no two share a place. The increment happens
        // here, after generId was set, so the id check below already sees the raised number.
        Online::DynaVehiParam p = onLink(mLink->id(), 0, 10 + 10 * serialNumber++);
        p.color = c.color;
        GVehicle* v = GVehicle::gvehileByInterface(mSimu.createGVehicle(p));
        ASSERT_TRUE(v);
        EXPECT_EQ(v->vehicleRecord()->mColor, c.expectedColor);
        EXPECT_EQ(v->vehicleRecord()->mDrivingStyle, c.style);
        EXPECT_EQ(v->id(), 40 + serialNumber + idOffset()) << "past every departure point and bus line";
    }
}

TEST_F(SimuInterfaceVehiclesTest, PlacedOnTheLaneAtTheDistanceWithTheSpeed)
{
    // The parameters are in metres and metres per second, the vehicle's own values in pixels. At
    // 0.5 m per pixel, 50 m become 100 pixels and 10 m/s become 20 pixels per second.
    setScale(0.5);
    kovatest::runSettings().simuAccuracy = 10;
    // Batch 30 at 10 batches per second is 3000 ms, which the vehicle must carry as its time of
    // creation and of start.
    kovatest::runClock().setBatchNumber(30);
    Online::DynaVehiParam p = onLink(mLink->id(), 1, 50, 10);
    p.name = QStringLiteral("probe");
    GVehicle* v = GVehicle::gvehileByInterface(mSimu.createGVehicle(p));
    ASSERT_TRUE(v);
    VehicleDriving* d = v->driver();
    EXPECT_EQ(d->laneNumber(), 1);
    EXPECT_DOUBLE_EQ(d->motion().distanceInRoad(), 100.0) << "50 m at 0.5 m per pixel";
    EXPECT_DOUBLE_EQ(v->currSpeed(Default), 20.0);
    QPointF onLane;
    int segment = 0;
    // The expected point is worked out from the lane's own geometry, apart from the vehicle, so
    // the check ties the vehicle's coordinates to its distance along the lane.
    ASSERT_TRUE(lane(1)->getPointAndIndexByDist(100.0, onLane, segment));
    EXPECT_NEAR(d->motion().x(), onLane.x(), 1e-6);
    EXPECT_NEAR(d->motion().y(), onLane.y(), 1e-6);
    EXPECT_EQ(v->name(), QStringLiteral("probe"));
    EXPECT_EQ(v->startSimuTime(), 3000);
    EXPECT_DOUBLE_EQ(v->simuTimeOnCreate(), 3000.0);
    EXPECT_EQ(d->followingChoice().type(), 0);
    EXPECT_TRUE(v->isStarted());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(mPlugin.mSimulator.mlInitialised, QList<long>{v->id()});
    EXPECT_EQ(mSimu.allVehicle(), QList<IVehicle*>{v});
    EXPECT_EQ(mSimu.vehisInLink(mLink->id()), QList<IVehicle*>{v});
    EXPECT_EQ(mSimu.getVehicle(v->id()), v);
    EXPECT_NE(d->route().nextRoad(), nullptr) << "the connector after the link is known";

    // The same name gives the vehicle that carries it; nothing new is made.
    resultfiles::WarningLog log;
    // The name is looked up before anything is made, so a repeated call returns the first vehicle
    // and ignores the other parameters. A caller who wants two vehicles must give them different
    // names.
    EXPECT_EQ(mSimu.createGVehicle(p), v);
    EXPECT_TRUE(log.mentions(QStringLiteral("find vehi by name, name: probe")));
    EXPECT_EQ(RunContext::vehicles().vehicleCount(), 1);

    // Stopping does more than clear the started flag: the vehicle must also leave the list of its
    // link at once, without waiting for a batch.
    mSimu.stopVehicleDriving(v);
    EXPECT_FALSE(v->isStarted());
    EXPECT_TRUE(mSimu.vehisInLink(mLink->id()).isEmpty()) << "the stopped vehicle left its link";
    mSimu.stopVehicleDriving(nullptr); // ignored
}

TEST_F(SimuInterfaceVehiclesTest, ANotStartedVehicleWaitsHidden)
{
    // The second argument asks for a vehicle that is not started. It is in the chain and on its
    // link's list from the beginning, so both queries report it although it is hidden and not
    // counted as running.
    GVehicle* v = GVehicle::gvehileByInterface(mSimu.createGVehicle(onLink(mLink->id(), 0, 5), false));
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->isStarted());
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(mPlugin.mSimulator.mlInitialised.isEmpty()) << "the worker meets it when it enters";
    EXPECT_EQ(mSimu.allVehicle(), QList<IVehicle*>{v});
    EXPECT_EQ(mSimu.vehiCountRunning(), 0);
    EXPECT_EQ(mSimu.vehisInLink(mLink->id()), QList<IVehicle*>{v});
}

TEST_F(SimuInterfaceVehiclesTest, WithoutTheLaneRequestTheVehicleKeepsTheLaneOfItsStart)
{
    // The lane that the vehicle's own start would choose, for the same record.
    mSimu.mDraw = 11;
    // Both records are made from the same number and the same draw, here and again before the
    // interface call, so that the two vehicles start from equal records and choose the same lane.
    Vehicle::generId = 200;
    Vehicle* reference = new Vehicle(VehicleType(), 11);
    // The interface adds this offset to the ids of its vehicles, so the reference record needs it
    // too to be equal.
    reference->mId += idOffset();
    GVehicle* probe = RunContext::vehicles().pools().vehicles().acquire();
    probe->init(mLink, reference);
    // The probe never enters the chain, and TearDown collects vehicles from there, so it has to be
    // entered by hand.
    mVehicles.append(probe);
    const int chosen = probe->driver()->laneNumber();

    Vehicle::generId = 200;
    // The request names a lane other than the one the start chooses: 1 if that is 0, otherwise 0.
    // If the request were followed in spite of the last argument, the lane check would fail.
    const int requested = chosen == 0 ? 1 : 0;
    GVehicle* v = GVehicle::gvehileByInterface(mSimu.createGVehicle(onLink(mLink->id(), requested, 30), true, false));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->driver()->laneNumber(), chosen);
    EXPECT_DOUBLE_EQ(v->driver()->motion().distanceInRoad(), 30.0) << "the distance still applies";
}

TEST_F(SimuInterfaceVehiclesTest, PlacedOnALaneConnector)
{
    // No scale is set in this test, and the distance 4 and speed 3 come back as the same numbers
    // in the vehicle's own units.
    GVehicle* v = GVehicle::gvehileByInterface(mSimu.createGVehicle(onLaneConnector(4, 3)));
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->roadIsLink());
    EXPECT_EQ(v->roadId(), mConnector->id());
    EXPECT_EQ(v->laneConnector(), mLaneConnector);
    EXPECT_DOUBLE_EQ(v->driver()->motion().distanceInRoad(), 4.0);
    EXPECT_DOUBLE_EQ(v->currSpeed(Default), 3.0);
    EXPECT_EQ(mSimu.vehisInConnector(mConnector->id()), QList<IVehicle*>{v});
    // The vehicle starts on the connector itself, so the link that leads to it must not list it.
    EXPECT_TRUE(mSimu.vehisInLink(mLink->id()).isEmpty());
}

TEST_F(SimuInterfaceVehiclesTest, ABusOfALineWaitsAtItsFirstLink)
{
    GBusLine* line = GBusLine::iToBusLine(net()->createBusLine({mLink}));
    ASSERT_TRUE(line);
    // The prefix takes the place of the scene's offset in the ids of a line's buses: 6 * 100000 +
    // 1 gives 600001 for the first bus.
    line->miVehiIdPrefix = 6;
    line->record()->passCountAtStartTime = 2;
    GVehicle* bus = GVehicle::gvehileByInterface(mSimu.createBus(line, 4500));
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->id(), 600001);
    EXPECT_EQ(bus->busLine(), line);
    EXPECT_FALSE(bus->isStarted());
    EXPECT_FALSE(bus->isVisible());
    EXPECT_DOUBLE_EQ(bus->startSimuTimeValue(), 4500.0) << "a planned time in the past is kept as well";
    EXPECT_EQ(bus->passengers().size(), 2);
    EXPECT_EQ(line->mlBusWaiting, QList<IVehicle*>{bus});
    EXPECT_EQ(line->mlBus, QList<IVehicle*>{bus});
    EXPECT_EQ(mSimu.allVehicle(), QList<IVehicle*>{bus});
    EXPECT_EQ(mSimu.vehisInLink(mLink->id()), QList<IVehicle*>{bus}) << "registered on the first link at once";
    // This differs from a single vehicle that is not started, which the plug-in does not meet
    // until it enters the road.
    EXPECT_EQ(mPlugin.mSimulator.mlInitialised, QList<long>{bus->id()}) << "the plug-in meets it at once";

    // Without a line nothing is made, so the count stays at the one bus created above.
    EXPECT_EQ(mSimu.createBus(nullptr, 0), nullptr);
    EXPECT_EQ(RunContext::vehicles().vehicleCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// A vehicle made by a plug-in during a headless run
// ---------------------------------------------------------------------------------------------

// Makes one vehicle through gpKovaInterface at the first batch hook and records its steps.
class ProbeSimulator : public CustomerSimulator
{
public:
    void afterOneStep() override
    {
        // Manager thread, between batches.
        std::lock_guard<std::mutex> guard(mMutex);
        // The id also serves as the mark that the vehicle exists. If the interface refuses, it
        // stays 0 and the next batch tries again.
        if (mProbeId != 0)
            return;
        SimuInterface* simu = gpKovaInterface->simuInterface();
        Online::DynaVehiParam p;
        p.name = QStringLiteral("probe");
        p.roadId = mLinkId;
        p.laneNumber = 0;
        p.dist = 10;
        p.speed = 10;
        if (IVehicle* vehicle = simu->createGVehicle(p)) {
            mProbeId = vehicle->id();
            mCreatedInBatch = simu->batchNumber();
        }
    }
    void afterStep(IVehicle* vehicle) override
    {
        // Driving threads.
        std::lock_guard<std::mutex> guard(mMutex);
        // The hook is called for other vehicles too, and from several driving threads, so the id
        // is compared under the lock before anything is counted.
        if (mProbeId == 0 || vehicle->id() != mProbeId)
            return;
        GVehicle* g = GVehicle::gvehileByInterface(vehicle);
        ++mSteps;
        // Once the vehicle has left its first link the distance is no longer updated, so the value
        // kept is the last one measured there.
        if (g->roadIsLink() && g->roadId() == mLinkId)
            mLastDistance = g->driver()->getVehiDrivDistance(Metric);
    }

    // It guards the fields below between the manager thread, the driving threads and the test's
    // own thread, which locks it as well when it reads the results.
    std::mutex mMutex;
    long mLinkId = 0;
    long mProbeId = 0;
    long mCreatedInBatch = -1;
    int mSteps = 0;
    double mLastDistance = 0; // m, on the link it was made on
};

class ProbePlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    ProbeSimulator mSimulator;
};

// Between batches (manager thread, workers idle) every 25th batch: asks the interface for the
// vehicles per link and connector, the vehicles' states and the phases' colours, and notes every
// disagreement with the vehicles and lamps themselves.
class QueryingSimulator : public ProbeSimulator
{
public:
    void afterOneStep() override
    {
        // The base call must be over before the lock below is taken. It locks the same mutex, and
        // a std::mutex cannot be locked twice by one thread.
        ProbeSimulator::afterOneStep();
        SimuInterface* simu = gpKovaInterface->simuInterface();
        const long batch = simu->batchNumber();
        if (batch == 0 || batch % 25 != 0)
            return;
        std::lock_guard<std::mutex> guard(mMutex);
        ++mChecks;
        // Disagreements are collected as text with their batch and judged by the test once the run
        // is over, so one query that goes wrong does not hide the later ones.
        auto note = [&](const QString& what) {
            mlDisagreements.append(QStringLiteral("batch %1: %2").arg(batch).arg(what));
        };
        // Every started vehicle stands in the list of the road it is on, and only there.
        QHash<IVehicle*, int> listed;
        for (GLink* link : qAsConst(gpScene->mlGLink))
            for (IVehicle* v : simu->vehisInLink(link->id())) {
                // Counting appearances over all links and connectors catches both errors below: 0
                // means that a started vehicle is missing, 2 that it is listed twice. The right
                // count is 1.
                listed[v] += 1;
                if (!v->roadIsLink() || v->roadId() != link->id())
                    note(QStringLiteral("vehicle %1 listed on link %2").arg(v->id()).arg(link->id()));
            }
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            for (IVehicle* v : simu->vehisInConnector(connector->id())) {
                listed[v] += 1;
                if (v->roadIsLink() || v->roadId() != connector->id())
                    note(QStringLiteral("vehicle %1 listed on connector %2").arg(v->id()).arg(connector->id()));
            }
        const QList<IVehicle*> started = simu->allVehiStarted();
        // The sum lets the test show that the checks had vehicles to look at; with empty roads no
        // disagreement could ever be noted.
        mRunning += started.size();
        for (IVehicle* v : started)
            if (listed.value(v) != 1)
                note(QStringLiteral("started vehicle %1 listed %2 times").arg(v->id()).arg(listed.value(v)));
        if (simu->vehiCountRunning() != started.size())
            note(QStringLiteral("running count"));
        // The state of each started vehicle with a sample is its present state (scale 1).
        for (const Online::VehicleStatus& status : simu->getVehisStatus()) {
            IVehicle* v = simu->getVehicle(status.vehiId);
            // A status without a started vehicle behind it is noted and left there, because the
            // comparison below needs a valid pointer.
            if (!v || !started.contains(v)) {
                note(QStringLiteral("status of vehicle %1 that is not running").arg(status.vehiId));
                continue;
            }
            // The speeds can be compared exactly because the workers are idle between batches, so
            // neither side changes between the two reads.
            if (status.mrRoadId != v->roadId() || status.mrSpeed != v->currSpeed(Default) ||
                status.mrBatchNumber != batch)
                note(QStringLiteral("status of vehicle %1").arg(status.vehiId));
        }
        // During a run every phase shows a colour of the signal, with its interval set.
        for (const Online::SignalPhaseColor& phase : simu->getSignalPhasesColor()) {
            ++mPhaseRecords;
            // Grey or an empty text, which the same query can also give, counts as a disagreement
            // here.
            if (!QStringList{QStringLiteral("R"), QStringLiteral("Y"), QStringLiteral("G")}.contains(phase.color) ||
                phase.mrIntervalSetted <= 0)
                note(QStringLiteral("phase %1 of plan %2: %3")
                         .arg(phase.phaseId)
                         .arg(phase.signalGroupId)
                         .arg(phase.color));
        }
    }

    int mChecks = 0;
    long mRunning = 0;     // started vehicles seen over all checks
    int mPhaseRecords = 0; // phase records seen over all checks
    QStringList mlDisagreements;
};

class QueryingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    QueryingSimulator mSimulator;
};

// Stops its vehicle through the interface between batches, 20 batches after making it, then
// notes every later batch that still lists it on a road and every step it is still given.
class StoppingSimulator : public ProbeSimulator
{
public:
    void afterOneStep() override
    {
        ProbeSimulator::afterOneStep();
        SimuInterface* simu = gpKovaInterface->simuInterface();
        const long batch = simu->batchNumber();
        std::lock_guard<std::mutex> guard(mMutex);
        if (mProbeId == 0)
            return;
        // A negative value means not stopped yet. The hook moves through three states: no vehicle,
        // driving, and stopped, and does the counting further down just in the last.
        if (mStoppedInBatch < 0) {
            IVehicle* probe = simu->getVehicle(mProbeId);
            // A vehicle made in batch 1 is stopped in batch 21 at the earliest, which gives it
            // time to be driven. If it can no longer be found, no stop is recorded and the test
            // fails on that.
            if (probe && batch >= mCreatedInBatch + 20) {
                simu->stopVehicleDriving(probe);
                mStoppedInBatch = batch;
                // Taken in the same hook as the stop, while the lock is held, so any step the
                // vehicle is given later makes mSteps differ from this number.
                mStepsBeforeStop = mSteps;
            }
            return;
        }
        // Looked for by id: once stopped, the run may give the vehicle back to its pool.
        ++mBatchesAfterStop;
        auto listed = [this](const QList<IVehicle*>& vehicles) {
            return std::any_of(vehicles.begin(), vehicles.end(),
                               [this](IVehicle* v) { return v && v->id() == mProbeId; });
        };
        bool onARoad = false;
        for (GLink* link : qAsConst(gpScene->mlGLink))
            onARoad = onARoad || listed(simu->vehisInLink(link->id()));
        for (GConnector* connector : qAsConst(gpScene->mlGConnector))
            onARoad = onARoad || listed(simu->vehisInConnector(connector->id()));
        // At most one is added per batch, however many roads list the vehicle, so the number can
        // be set against mBatchesAfterStop.
        if (onARoad)
            ++mBatchesListedAfterStop;
    }

    long mStoppedInBatch = -1;
    int mStepsBeforeStop = 0;
    int mBatchesAfterStop = 0;
    int mBatchesListedAfterStop = 0;
};

class StoppingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    StoppingSimulator mSimulator;
};

class InterfaceVehicleRunTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        // Each plug-in gets the link on which to make its vehicle, although one at a time is in
        // use; a test can then switch to another with usePlugin() alone, as long as it does so
        // before the run starts.
        mPlugin.mSimulator.mLinkId = built.entryLinks.first()->id();
        mQuerying.mSimulator.mLinkId = mPlugin.mSimulator.mLinkId;
        mStopping.mSimulator.mLinkId = mPlugin.mSimulator.mLinkId;
        kovatest::usePlugin(&mPlugin);
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
        kovatest::runSettings().efficiency = 1;
        kovatest::runSettings().byCpuTime = false;
        kovatest::runSettings().writeSimuResult = false;
        kovatest::runSettings().recordTrace = false;
        // Two workers make the plug-in's step hook run on more than one thread. The first test
        // also checks that the run has two driving tasks.
        kovatest::runSettings().threadCount = 2;
        RunContext::setPluginCallsBySteps(false); // the plug-in sees every step of the vehicle
    }
    void TearDown() override
    {
        kovatest::usePlugin(nullptr);
        // The interface set by a test ended with the test body, so the host must drop its pointer
        // before the base TearDown goes on.
        host().setSimuInterface(nullptr);
        SimuNetFixture::TearDown();
    }
    kovatest::KovaTestHost& host() { return mNetScope->host(); }

    // A headless run of the crossroads on a fake clock to the end of its period, the host's
    // simulation interface the run's.
    struct FinishedRun
    {
        // The order of the members matters. The run uses the clock and the interface refers to the
        // run, and since members are destroyed in reverse order, each goes before the one it
        // depends on.
        threadtest::FakeClock clock;
        SimuRun run;
        SimuRunInterface simu{run};
    };
    std::unique_ptr<FinishedRun> runToItsEnd()
    {
        // Made on the heap because the run keeps a pointer to the clock and the host one to the
        // interface; both addresses stay valid when the result is handed to the caller.
        auto finished = std::make_unique<FinishedRun>();
        finished->run.setClock(&finished->clock);
        // Set before the start, because the plug-in asks for this interface from its first batch
        // on.
        host().setSimuInterface(&finished->simu);
        if (!finished->run.start())
            ADD_FAILURE() << "the run did not start";
        else
            finished->run.exec();
        return finished;
    }

    ProbePlugin mPlugin;
    QueryingPlugin mQuerying;
    StoppingPlugin mStopping;
};

TEST_F(InterfaceVehicleRunTest, AVehicleMadeByAPlugInDrivesInTheRun)
{
    // 20 simulated seconds at 10 batches each make 200 batches. Start and exec are called one by
    // one in this test, not through runToItsEnd(), so that the running state can be checked
    // between them.
    kovatest::runSettings().simuTimeInterval = 20;
    threadtest::FakeClock clock;
    SimuRun run;
    run.setClock(&clock);
    SimuRunInterface simu(run);
    host().setSimuInterface(&simu);
    EXPECT_FALSE(simu.isRunning());

    ASSERT_TRUE(run.start());
    EXPECT_TRUE(simu.isRunning()) << "the interface answers the run's state";
    EXPECT_TRUE(gpKovaInterface->simuInterface()->isRunning());
    EXPECT_EQ(simu.vehicleDrivingManagerTask(), run.vehicleDrivingManagerTask());
    EXPECT_EQ(simu.vehicleDrivingTasks().size(), 2);
    run.exec();
    EXPECT_FALSE(simu.isRunning());

    ProbeSimulator& probe = mPlugin.mSimulator;
    std::lock_guard<std::mutex> guard(probe.mMutex);
    ASSERT_NE(probe.mProbeId, 0) << "the plug-in made its vehicle";
    EXPECT_GE(probe.mProbeId, 100000L * (mScene->mlGDeparturePoint.size() + mScene->mlGBusLine.size() + 1));
    EXPECT_GE(probe.mCreatedInBatch, 0);
    EXPECT_GT(probe.mSteps, 50) << "driven by the run in most of its 200 batches";
    // Made at 10 m with 10 m/s: it has gone well beyond the point it was put at.
    EXPECT_GT(probe.mLastDistance, 60.0);
}

TEST_F(InterfaceVehicleRunTest, AVehicleStoppedThroughTheInterfaceLeavesItsRoadAndIsNotDrivenAgain)
{
    // This replaces the plug-in that SetUp put in use and must come before the run starts.
    kovatest::usePlugin(&mStopping);
    kovatest::runSettings().simuTimeInterval = 20;
    const std::unique_ptr<FinishedRun> finished = runToItsEnd();

    StoppingSimulator& s = mStopping.mSimulator;
    std::lock_guard<std::mutex> guard(s.mMutex);
    ASSERT_GE(s.mStoppedInBatch, 0) << "the plug-in stopped its vehicle";
    EXPECT_GT(s.mStepsBeforeStop, 10);
    // Of about 200 batches the first 20 or so pass before the stop, which leaves well over 100 in
    // which a stopped vehicle could wrongly turn up again.
    EXPECT_GT(s.mBatchesAfterStop, 100) << "the run went on after the stop";
    EXPECT_EQ(s.mBatchesListedAfterStop, 0) << "a stopped vehicle stands on no road's list";
    EXPECT_EQ(s.mSteps, s.mStepsBeforeStop) << "nor is it driven again";
    IVehicle* probe = finished->simu.getVehicle(s.mProbeId);
    EXPECT_TRUE(!probe || !probe->isStarted()) << "stopped, or already given back to its pool";
}

TEST_F(InterfaceVehicleRunTest, TheRunConditionsComeFromTheRunThroughItsInterface)
{
    kovatest::runSettings().simuTimeInterval = 5;
    // SetUp turns the result files off; this test needs them, because the run conditions are read
    // from one of them.
    kovatest::runSettings().writeSimuResult = true;
    const std::unique_ptr<FinishedRun> finished = runToItsEnd();
    const QString results = finished->run.lastResultDir();
    ASSERT_FALSE(results.isEmpty());

    const QStringList lines = resultfiles::readLines(QDir(results).filePath(gSimuWords.mConditionFileName));
    auto valueOf = [&lines](const QString& label) {
        for (const QString& line : lines)
            if (line.startsWith(label))
                return line.mid(label.size());
        // A missing label gives a text that matches no expected value, and toInt() makes 0 of it,
        // so the check on the simulated seconds fails as well.
        return QStringLiteral("(missing)");
    };
    EXPECT_EQ(valueOf(gSimuWords.mConditionAccuracy), QStringLiteral("10")) << resultfiles::text(lines);
    EXPECT_EQ(valueOf(gSimuWords.mConditionMultiple), QStringLiteral("1000000"));
    // The simulated time of the stopped run: at least its period (the stop at the end of the period
    // reaches the manager from the application's thread, and on a busy machine batches pass meanwhile).
    EXPECT_GE(valueOf(gSimuWords.mConditionSimuSeconds).toInt(), 5);
    EXPECT_EQ(valueOf(gSimuWords.mConditionStartTime),
              QDateTime::fromMSecsSinceEpoch(threadtest::FakeClock::kStart).toString(gSimuWords.mConditionDateFormat));
    kovatest::removeFolder(results);
}

TEST_F(InterfaceVehicleRunTest, QueriesDuringARunAgreeWithTheVehiclesAndTheLamps)
{
    kovatest::usePlugin(&mQuerying);
    kovatest::runSettings().simuTimeInterval = 60;
    const std::unique_ptr<FinishedRun> finished = runToItsEnd();

    QueryingSimulator& q = mQuerying.mSimulator;
    std::lock_guard<std::mutex> guard(q.mMutex);
    // Checks at batches 25, 50 and so on up to 600 would make 24; the bound of 20 leaves a little
    // room.
    EXPECT_GE(q.mChecks, 20) << "600 batches, a check every 25";
    EXPECT_GT(q.mRunning, 100) << "the checks saw vehicles driving";
    EXPECT_GT(q.mPhaseRecords, 0);
    EXPECT_TRUE(q.mlDisagreements.isEmpty()) << q.mlDisagreements.mid(0, 20).join('\n').toStdString();
}

} // namespace simu_interface_vehicles_test
