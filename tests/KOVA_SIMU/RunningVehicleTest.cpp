// The running vehicle on links of the sample crossroads and on a straight three-lane link: the
// start lane it takes by id, lane kind and vehicle type, start and stop with the plug-in's
// hooks, one driving step decided by the plug-in, trajectory points, passengers and the
// accessors that convert units.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSet>
#include <QVector3D>
#include <memory>
#include <thread>

#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "Lane.h"
#include "NetUnits.h"
#include "SampleNets.h"
#include "SimuNetFixture.h"
#include "SimuTestPlugin.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace running_vehicle_test {

// Gives each test an empty net and three building steps: a link, optional changes to its lanes,
// then vehicles put on it with chosen ids. The order matters because place() already picks the
// start lane, from the id, the vehicle type and the lane records as they are at that moment.
// Driving begins only when a test calls startDriving(), so a placed vehicle can still be given a
// leader, a pause or a hold first.
class RunningVehicleTest : public simutest::SimuNetFixture
{
protected:
    // Type codes and widths are parameters because lane choice depends on them. The name stays
    // "car" whatever the code, so a test that needs another kind by name must set vehicleTypeName
    // itself.
    static VehicleType carType(long code = 1, double widthMetres = 2)
    {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = QStringLiteral("car");
        type.width = widthMetres;
        type.widthSD = 0;
        type.Length = 4.5;
        type.lengthSD = 0;
        return type;
    }

    // A pooled vehicle with the given id placed on the link.
    GVehicle* place(GLink* link, long id, const VehicleType& type = carType())
    {
        // A new Vehicle takes the next number of this static counter, so setting it to id - 1 just
        // before the construction yields the wanted id: for id 6 the counter is set to 5.
        // Constructing any other Vehicle between the two lines would take the number instead.
        Vehicle::generId = id - 1;
        return pooledVehicle(link, new Vehicle(type));
    }

    // A straight link of the given number of lanes, 200 m long.
    GLink* straightLink(int lanes, double y = 0)
    {
        // Both ends share the same y, which makes the link straight. Tests that put several links
        // in one net can pass different y values to keep them apart. A failed creation comes back
        // as null.
        ILink* link = net()->createLink3D({QVector3D(0, float(y), 0), QVector3D(200, float(y), 0)}, lanes);
        return link ? GLink::iToGLink(link) : nullptr;
    }

    // Must run before place(), which has already settled the start lane when it returns. The index
    // counts from 0 and has to be below the number of lanes.
    static void setLaneKind(GLink* link, int index, const QString& actionType)
    {
        GLane::iToGLane(link->lanes().at(index))->laneRecord()->actionType = actionType;
    }
};

TEST_F(RunningVehicleTest, OrdinaryLanesAreChosenByIdModuloTheLaneCount)
{
    GLink* link = straightLink(3);
    ASSERT_TRUE(link);
    // The remainders are 0, 1, 2 and 1, so each of the three lanes is hit, and 100 shows that a
    // large id wraps around (100 = 33 * 3 + 1).
    for (long id : {6L, 7L, 8L, 100L}) {
        GVehicle* v = place(link, id);
        EXPECT_EQ(v->id(), id);
        EXPECT_EQ(v->driver()->laneNumber(), id % 3) << "id " << id;
        EXPECT_EQ(v->section(), static_cast<ISection*>(link));
        EXPECT_FALSE(v->isStarted());
        EXPECT_FALSE(v->isVisible()) << "hidden until a worker shows it";
    }
}

TEST_F(RunningVehicleTest, OnlyBusesStartOnABusLane)
{
    GLink* link = straightLink(3);
    setLaneKind(link, 1, gSpecialWords.lanes.mBusLane);
    // Ids 1 to 6 give every remainder of 3 twice, so a plain modulo choice would put only 1 and 4
    // on lane 1. The bus lane has to win over the id for the other four.
    for (long id = 1; id <= 6; ++id)
        EXPECT_EQ(place(link, id, carType(3))->driver()->laneNumber(), 1) << "bus id " << id;
    // Among these ids 13, 16, 19 and 22 have remainder 1 and would land on the bus lane by modulo
    // alone. They are the ones that show cars being kept off it.
    for (long id = 11; id <= 22; ++id)
        EXPECT_NE(place(link, id, carType(1))->driver()->laneNumber(), 1) << "car id " << id;
}

TEST_F(RunningVehicleTest, NonMotorVehiclesStartOnTheNonMotorLane)
{
    GLink* link = straightLink(3);
    setLaneKind(link, 0, gSpecialWords.lanes.mNonMotorizedLane);
    // Only ids 3 and 6 would reach lane 0 by modulo, so the others show the lane kind deciding. Of
    // the car ids 11 to 16, it is 12 and 15 that must be turned away from lane 0.
    for (long id = 1; id <= 6; ++id) {
        EXPECT_EQ(place(link, id, carType(2, 0.7))->driver()->laneNumber(), 0) << "bicycle id " << id;
        EXPECT_NE(place(link, id + 10, carType(1))->driver()->laneNumber(), 0) << "car id " << id + 10;
    }
}

// Within a shared lane of 0.8 m strips, motor vehicles keep to the inner strips (never the
// outermost one), pedestrians and narrow-lane riders spread over the strips, bicycles and
// e-bikes on a wide shared lane take the strips their kind allows.
TEST_F(RunningVehicleTest, StripsOfASharedLaneFollowTheVehicleKind)
{
    struct Case
    {
        double laneWidth; // m; 4.0 gives 5 strips, 6.4 gives 8
        QString kindWord; // type name as a vocabulary word, empty for a car
        double vehicleWidth;
        // The strips the vehicle may take, counted from 0; -1 stands for a vehicle that has no
        // strip.
        QSet<int> strips;
    };
    const Case cases[] = {
        {4.0, QString(), 2.0, {2, 3}},
        {4.0, QStringLiteral("行人"), 0.5, {0, 1, 2, 3, 4}},
        {4.0, QStringLiteral("自行车"), 0.6, {0, 1, 2}}, // a narrow lane: the width rule comes first
        {6.4, QStringLiteral("自行车"), 0.6, {0, 1}},
        {6.4, QStringLiteral("电动车"), 0.7, {1, 2, 3}},
        {6.4, QStringLiteral("三轮车"), 0.9, {-1}}, // any other non-motor vehicle keeps no strip
    };
    for (const Case& c : cases) {
        GLink* link = straightLink(1, 100 * c.laneWidth);
        GLane* lane = GLane::iToGLane(link->lanes().first());
        // The kind and width go into the lane record before buildVirtualLane(), since the strips
        // are laid out from that width: 4.0 / 0.8 = 5. Vehicles come after it, as they pick their
        // strip when placed.
        lane->laneRecord()->actionType = gSpecialWords.lanes.mMixedLaneAlt;
        lane->laneRecord()->width = c.laneWidth;
        lane->buildVirtualLane();
        ASSERT_GT(lane->virtualLaneCount(), 1);
        // All rows except the car share type code 2, so the name and the width are what tell a
        // pedestrian, a bicycle and an e-bike apart.
        VehicleType type = carType(c.kindWord.isEmpty() ? 1 : 2, c.vehicleWidth);
        if (!c.kindWord.isEmpty())
            type.vehicleTypeName = gSpecialWords.getWord(c.kindWord);
        QSet<int> seen;
        for (long id = 1; id <= 40; ++id)
            seen.insert(place(link, id, type)->driver()->motion().virtualLaneIndex());
        // The strips seen must be a subset of the allowed ones; not every allowed strip has to
        // turn up in 40 tries. The next check asks for at least two different strips where several
        // are allowed, so a choice stuck on one strip fails, and for at least one value where the
        // set is just -1.
        EXPECT_TRUE(c.strips.contains(seen)) << c.kindWord.toStdString() << " on " << c.laneWidth << " m";
        EXPECT_GT(seen.size(), c.strips.size() > 1 ? 1 : 0) << c.kindWord.toStdString();
    }
}

TEST_F(RunningVehicleTest, LanesClosedToTheTypeAreNotChosen)
{
    GLink* link = straightLink(3);
    // Only the code is filled in, while the cars placed below also carry a name and sizes. The
    // closure must therefore work by code and not by comparing whole types.
    VehicleType limited;
    limited.vehicleTypeCode = 1;
    for (int index : {0, 1})
        GLane::iToGLane(link->lanes().at(index))->laneRecord()->mlLimitVehicleType.append(limited);
    // Called after the lane records have changed and before any vehicle is placed, because the
    // lane choice in place() has to see the closures.
    link->calculateVehicleLimitLane();
    for (long id = 1; id <= 9; ++id) {
        EXPECT_EQ(place(link, id, carType(1))->driver()->laneNumber(), 2) << "car id " << id;
        // The closure must not touch other types: id 21 gives 21 % 3 = 0 and still takes lane 0,
        // which is closed to type 1.
        EXPECT_EQ(place(link, id + 20, carType(4))->driver()->laneNumber(), (id + 20) % 3) << "other type id " << id;
    }
}

TEST_F(RunningVehicleTest, StartRegistersShowsAndStopRunsThePluginHooksOnce)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    simutest::PluginScope plugin;
    GLink* link = GLink::iToGLink(built.entryLinks.first());
    GVehicle* v = place(link, 5);
    v->startDriving();
    EXPECT_TRUE(v->isStarted());
    // startDriving() runs on the GUI thread here, so the item is in the scene as soon as the call
    // returns. A start on another thread leaves scene() null until the queued call is handled.
    EXPECT_EQ(v->scene(), mScene->scene());
    EXPECT_TRUE(RunContext::vehicles().vehisInLink(link->id()).contains(v));
    ASSERT_EQ(v->driver()->recorder().passages().size(), 1);
    EXPECT_EQ(v->driver()->recorder().passages().first().mpSection, static_cast<ISection*>(link));

    // Of the three stopDriving() calls only the middle one may take effect. The held call leaves
    // the vehicle driving and the last one finds it already stopped, so each hook count ends at 1.
    v->setHold(true);
    v->stopDriving();
    EXPECT_TRUE(v->isStarted()) << "a held vehicle keeps driving";
    v->setHold(false);
    v->stopDriving();
    v->stopDriving();
    EXPECT_FALSE(v->isStarted());
    EXPECT_EQ(plugin.simulator().mBeforeStopCalls, 1);
    EXPECT_EQ(plugin.simulator().mAfterStopCalls, 1);
}

TEST_F(RunningVehicleTest, StoppingClosesAnOpenBusStopVisit)
{
    kovatest::runSettings().simuAccuracy = 10;
    // With 10 batches per second a batch lasts 100 ms, so batch 35 is at 35 * 100 = 3500 ms, the
    // departure time expected below. Both values must be set before the stop reads the clock.
    kovatest::runClock().setBatchNumber(35);
    GVehicle* v = place(straightLink(2), 3);
    v->startDriving();
    // The visit is left open, with no departure time set by the test. The raw pointer is kept so
    // that the time written by stopDriving() can be read afterwards.
    auto* visit = new EnteringBusStation;
    v->driver()->busStop().addVisit(visit);
    v->stopDriving();
    EXPECT_DOUBLE_EQ(visit->mDepartureTime, 3500);
    EXPECT_TRUE(v->passengers().isEmpty());
}

TEST_F(RunningVehicleTest, PluginStepDecidesWhetherTheVehicleContinues)
{
    simutest::PluginScope plugin;
    GLink* link = straightLink(2);
    struct Case
    {
        bool paused;
        bool keepOn;
        bool startedAfter;
        int nextPointCalls;
        int afterStepCalls;
    };
    const Case cases[] = {
        {true, true, true, 0, 0},    // a paused vehicle does nothing, not even the hooks
        {false, true, true, 1, 1},   // the plug-in moved it and it goes on
        {false, false, false, 1, 0}, // the plug-in stops it although it could move
    };
    long id = 1;
    for (const Case& c : cases) {
        // One simulator serves all rows, so its decision and both counters are set afresh for
        // each; otherwise a count from the row before would carry over.
        plugin.simulator().mDecideNextPoint = true;
        plugin.simulator().mKeepOn = c.keepOn;
        plugin.simulator().mNextPointCalls = 0;
        plugin.simulator().mAfterStepCalls = 0;
        GVehicle* v = place(link, id++);
        v->startDriving();
        v->setPauseValue(c.paused);
        v->driving();
        // When the plug-in refuses to go on, the vehicle stops before the after-step hook, which
        // is why that row expects one next-point call but no after-step call.
        EXPECT_EQ(v->isStarted(), c.startedAfter) << "paused " << c.paused << " keepOn " << c.keepOn;
        EXPECT_EQ(plugin.simulator().mNextPointCalls, c.nextPointCalls);
        EXPECT_EQ(plugin.simulator().mAfterStepCalls, c.afterStepCalls);
    }
}

TEST_F(RunningVehicleTest, AVehicleWithoutAValidPositionStops)
{
    simutest::PluginScope plugin;
    plugin.simulator().mDecideNextPoint = true;
    GLink* link = straightLink(2);

    GVehicle* withoutRoad = place(link, 1);
    withoutRoad->startDriving();
    // The road is taken away only after a proper start, so it is driving() that has to notice the
    // missing position and stop the vehicle.
    withoutRoad->driver()->motion().change([&](RoadAndSegmIndex& p) { p.mpRoad = nullptr; });
    withoutRoad->driving();
    EXPECT_FALSE(withoutRoad->isStarted());

    GVehicle* badLane = place(link, 2);
    badLane->startDriving();
    // A two-lane link has lanes 0 and 1, so 2 is the first number past the end, the boundary the
    // check has to catch.
    badLane->driver()->motion().setLaneNumber(2);
    badLane->driving();
    EXPECT_FALSE(badLane->isStarted());
    EXPECT_EQ(plugin.simulator().mNextPointCalls, 0) << "no step is asked for an invalid position";
}

TEST_F(RunningVehicleTest, PassengersNeverExceedTheSeatsAndTheDriverStays)
{
    VehicleType bus = carType(3);
    // The driver takes one of the 40 places, so an empty bus reports 1 passenger and 39 free
    // seats. Boarding 50 is cut to 39, and alighting 100 again takes off 39 and leaves the driver.
    // Then 1 + 5 - 2 = 4, and negative requests return 0 and change nothing.
    bus.maxPassengerCapacity = 40;
    GVehicle* v = place(straightLink(2), 1, bus);
    EXPECT_EQ(v->passengerCount(), 1);
    EXPECT_EQ(v->availableSeatCount(), 39);
    EXPECT_EQ(v->boardPassengers(50), 39);
    EXPECT_EQ(v->passengerCount(), 40);
    EXPECT_EQ(v->availableSeatCount(), 0);
    EXPECT_EQ(v->alightPassengers(100), 39);
    EXPECT_EQ(v->passengerCount(), 1);
    EXPECT_EQ(v->boardPassengers(5), 5);
    EXPECT_EQ(v->alightPassengers(2), 2);
    EXPECT_EQ(v->passengerCount(), 4);
    EXPECT_EQ(v->boardPassengers(-10), 0);
    EXPECT_EQ(v->alightPassengers(-50), 0);
    EXPECT_EQ(v->passengerCount(), 4);
}

TEST_F(RunningVehicleTest, SizesAndNeighbourValuesConvertByUnit)
{
    GVehicle* v = place(straightLink(2), 1);
    // One scene unit is now 2 m, so a length of 10 m reads back as 5 units, a distance of 12 as 24
    // m and a speed of 3 as 6 m/s. The second argument of setLength() decides whether the width
    // grows in proportion: with true it doubles along with the length, with false it stays.
    setScale(2);
    const double width = v->width();
    v->setLength(v->length() * 2, true, Default);
    EXPECT_DOUBLE_EQ(v->width(), width * 2);
    v->setLength(10, false, Metric);
    EXPECT_DOUBLE_EQ(v->length(Default), 5);
    EXPECT_DOUBLE_EQ(v->length(Metric), 10);
    EXPECT_DOUBLE_EQ(v->width(), width * 2);

    {
        // The block ends the write handle before the accessors below read the same neighbour
        // values.
        auto n = v->driver()->neighbours().write();
        n->mDistRRear = 12;
        n->mSpeedLFront = 3;
        n->mHeadwayFront = 4;
    }
    EXPECT_DOUBLE_EQ(v->vehiDistRLaneRear(Default), 12);
    EXPECT_DOUBLE_EQ(v->vehiDistRLaneRear(Metric), 24);
    EXPECT_DOUBLE_EQ(v->vehiSpeedLLaneFront(Metric), 6);
    EXPECT_DOUBLE_EQ(v->vehiHeadwayFront(Pixel), 4);
    EXPECT_EQ(v->vehicleFront(), nullptr);
    v->driver()->neighbours().write()->mpFront = v;
    EXPECT_EQ(v->vehicleFront(), static_cast<IVehicle*>(v));
    EXPECT_EQ(v->gvehicleFront(), v);
    // Undoes the setting above, so the vehicle does not remain its own leader after the checks.
    v->driver()->neighbours().write()->mpFront = nullptr;
}

TEST_F(RunningVehicleTest, ColourTagsAndPropertiesKeepTheirValueOnBadInput)
{
    GVehicle* v = place(straightLink(2), 1);
    v->setColor(QStringLiteral("#ff8000"));
    EXPECT_EQ(v->color(), QStringLiteral("#FF8000"));
    // Neither an unknown colour name nor an empty string may replace the stored colour, which is
    // kept in upper case. Likewise an invalid QVariant leaves the JSON value 3 in place instead of
    // removing the key.
    v->setColor(QStringLiteral("no colour"));
    v->setColor(QString());
    EXPECT_EQ(v->color(), QStringLiteral("#FF8000"));
    v->setJsonProperty(QStringLiteral("k"), QVariant(3));
    v->setJsonProperty(QStringLiteral("k"), QVariant());
    EXPECT_EQ(v->jsonProperty(QStringLiteral("k")).toInt(), 3);
    EXPECT_FALSE(v->jsonProperty(QStringLiteral("absent")).isValid());
    v->setOtherProperty(4, QStringLiteral("x"));
    EXPECT_EQ(v->otherProperty(4).toString(), QStringLiteral("x"));
    EXPECT_FALSE(v->otherProperty(5).isValid());
    v->setSteps_calcAcce(17);
    EXPECT_EQ(v->driver()->plugin().steps().steps_calcAcce, 17);
}

TEST_F(RunningVehicleTest, InterfacePointersMapBackOnlyToKernelVehicles)
{
    GVehicle* v = place(straightLink(2), 1);
    EXPECT_EQ(GVehicle::gvehileByInterface(v), v);
    EXPECT_EQ(GVehicle::gvehileByInterface(nullptr), nullptr);
    IVehicle other;
    EXPECT_EQ(GVehicle::gvehileByInterface(&other), nullptr);
    EXPECT_EQ(v->driver()->vehicle(), static_cast<IVehicle*>(v));
    EXPECT_EQ(v->type(), 65544);
}

// Interface objects a caller may hand the kernel: its own vehicles, a plug-in's class derived
// from them, and foreign implementations with the interface at offset zero or behind another base.
class PluginVehicle : public GVehicle
{};
class ForeignVehicle : public IVehicle
{};
// The interface is the second base here, so converting to IVehicle* shifts the address. Code that
// took the pointer for the start of the object would read the wrong bytes.
class ForeignItemVehicle : public QGraphicsRectItem, public IVehicle
{};

TEST_F(RunningVehicleTest, EveryKindOfInterfaceObjectMapsBackAsTheDynamicCastDoes)
{
    GVehicle* placed = place(straightLink(2), 1);
    GVehicle bare;
    PluginVehicle derived;
    ForeignVehicle foreign;
    ForeignItemVehicle foreignItem;
    IVehicle plain;
    struct Case
    {
        const char* what;
        IVehicle* object;
        GVehicle* expected;
    };
    const Case cases[] = {
        {"a placed kernel vehicle", placed, placed},
        {"a pool element before its first vehicle", &bare, &bare},
        {"a plug-in's class derived from the kernel vehicle", &derived, &derived},
        {"a foreign implementation", &foreign, nullptr},
        {"a foreign scene item with the interface as its second base", &foreignItem, nullptr},
        {"the interface itself", &plain, nullptr},
        {"null", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GVehicle::gvehileByInterface(c.object), c.expected) << c.what;
        EXPECT_EQ(GVehicle::iToGVehicle(c.object), c.expected) << c.what;
        // Compares with the language's own cast as well as with the table, so a wrongly filled row
        // shows up too.
        EXPECT_EQ(GVehicle::gvehileByInterface(c.object), c.object ? dynamic_cast<GVehicle*>(c.object) : nullptr)
            << c.what;
    }
}

TEST_F(RunningVehicleTest, TrajectoryPointsAppendInOrderAndReturnToTheirPool)
{
    GVehicle* v = place(straightLink(2), 1);
    // The pool is shared through RunContext and may already have points in use, so the checks
    // count from this starting number and not from zero.
    const long inUse = RunContext::vehicles().pools().traces().inUseCount();
    VehicleDriving* d = v->driver();
    d->times().setStepMs(100);
    d->motion().setSpeed(5);
    d->motion().setX(10);
    d->motion().setY(20);
    v->recordTrace();
    d->times().setStepMs(200);
    v->recordTrace();
    const QList<VehicleTrace> points = v->traces();
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(v->traceCount(), 2);
    EXPECT_DOUBLE_EQ(points.at(0).mSimuTime, 100);
    EXPECT_DOUBLE_EQ(points.at(1).mSimuTime, 200);
    // Scene y grows downwards while the recorded y grows upwards, so 20 becomes -20; at one metre
    // per unit the size stays the same.
    EXPECT_FLOAT_EQ(points.at(0).mYMetre, -20);
    EXPECT_EQ(points.at(0).mRoadId, v->roadId());
    EXPECT_EQ(RunContext::vehicles().pools().traces().inUseCount(), inUse + 2);
    v->clearTrace();
    EXPECT_EQ(v->traceCount(), 0);
    EXPECT_EQ(RunContext::vehicles().pools().traces().inUseCount(), inUse);
}

TEST_F(RunningVehicleTest, APooledVehicleIsReusedWithAFreshDrivingState)
{
    GLink* link = straightLink(2);
    GVehicle* v = place(link, 1);
    v->setTag(9);
    v->setTextTag(QStringLiteral("t"));
    v->driver()->followingChoice().setType(0);
    v->reInit();
    EXPECT_EQ(v->tag(), 0);
    EXPECT_TRUE(v->textTag().isEmpty());
    // Starts a new trip on the same object. The driving state is asked for again through driver()
    // below, and the following type reads 1 instead of the 0 set before.
    v->init(link, new Vehicle(carType()));
    EXPECT_EQ(v->driver()->followingType(), 1);
    EXPECT_EQ(v->driver()->gvehicle(), v);
}

// A pooled vehicle takes the plug-in of its new trip, not the one that was loaded when the pool
// made it (which may be gone by then).
TEST_F(RunningVehicleTest, AReusedVehicleTakesThePluginOfItsNewTrip)
{
    GLink* link = straightLink(2);
    simutest::RecordingPlugin first;
    simutest::RecordingPlugin second;
    kovatest::usePlugin(&first);
    GVehicle* v = place(link, 1);
    v->startDriving();
    v->stopDriving();
    kovatest::usePlugin(&second);
    // The plug-in is switched before init(), which begins the new trip. A vehicle still tied to
    // the first plug-in would give counts of 2 and 0 instead of 1 and 1.
    v->init(link, new Vehicle(carType()));
    v->startDriving();
    v->stopDriving();
    // Both plug-ins are locals, so the global setting is cleared before they are destroyed.
    kovatest::usePlugin(nullptr);
    EXPECT_EQ(first.mSimulator.mBeforeStopCalls, 1);
    EXPECT_EQ(second.mSimulator.mBeforeStopCalls, 1);
}

// A vehicle started on a driving thread is not added to the scene there: the registry announces it
// and the item reaches the GUI thread as a queued call.
TEST_F(RunningVehicleTest, AVehicleStartedOnAWorkerIsAnnouncedToTheGuiThread)
{
    GVehicle* v = place(straightLink(2), 1);
    QList<QGraphicsItem*> announced;
    // Lives in the test's thread, so a signal emitted on the worker is queued for that thread. It
    // is declared after the list and destroyed before it, which ends the connection while the
    // captured list still exists.
    QObject receiver;
    QObject::connect(&RunContext::vehicles(), &VehicleSupervisor::forAddItemToScene, &receiver,
                     [&](QGraphicsItem* item) { announced.append(item); });
    std::thread worker([v] { v->startDriving(); });
    worker.join();
    EXPECT_TRUE(v->isStarted());
    EXPECT_EQ(v->scene(), nullptr);
    EXPECT_TRUE(announced.isEmpty()) << "delivered in the GUI thread, not on the worker";
    // Joining the worker delivers nothing by itself; the queued call runs only when this thread
    // handles its events.
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, QList<QGraphicsItem*>{v});
}

// The speed a vehicle starts with: the maximum speed in force on a free road, the leader's speed
// when it is more than 5 m ahead, and 0 closer than that.
TEST_F(RunningVehicleTest, StartingSpeedFollowsTheLeader)
{
    GLink* link = straightLink(2);
    GVehicle* leader = place(link, 1);
    leader->startDriving();
    // Set after startDriving(), which gives the vehicle its own starting speed and would replace a
    // speed set earlier.
    leader->initSpeed(12, Metric);
    EXPECT_DOUBLE_EQ(leader->currSpeed(Metric), 12);

    // Nobody sets a front vehicle for this one, so it counts as having a free road although id 3
    // shares lane 1 with the leader (3 % 2 = 1).
    GVehicle* free = place(link, 3);
    free->startDriving();
    EXPECT_GT(free->currSpeed(), 0);
    EXPECT_DOUBLE_EQ(free->currSpeed(), free->driver()->bounds().laneMaxSpeed());

    struct Case
    {
        double gapMetres, speed;
    };
    // The 5 m row sits on the limit and still gives 0, since the gap must be more than 5 m; at 8 m
    // the vehicle takes the leader's 12 m/s.
    const Case cases[] = {{3, 0}, {5, 0}, {8, 12}};
    long id = 5;
    for (const Case& c : cases) {
        GVehicle* v = place(link, id++);
        v->driver()->neighbours().write()->mpFront = leader;
        // The gap is stored in scene units, hence the conversion. Leader and gap must be in place
        // before startDriving(), which works out the starting speed from them.
        v->driver()->neighbours().write()->mDistFront = NetUnits::metresToPixels(c.gapMetres);
        v->startDriving();
        EXPECT_DOUBLE_EQ(v->currSpeed(Metric), c.speed) << "gap " << c.gapMetres << " m";
        v->driver()->neighbours().write()->mpFront = nullptr;
    }
}

} // namespace running_vehicle_test
