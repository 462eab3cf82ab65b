// Headless runs of the pedestrian manager where pedestrians leave their floor or meet vehicles:
// stairs, escalators and conveyers between two plazas, detours around vehicles standing on a
// crosswalk, buses at a station with a passenger area, and commercial vehicles picking up at a
// boarding area with their driving hooks.
#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "../../interfaces/test_default_bodies_stubs.h"
#include "KovaDbGlobals.h"
#include "Pedestrian.h"
#include "PedestrianModelSimu.h"
#include "PedestrianNetworkSource.h"
#include "PedestriansManager.h"
#include "RegionIntegration.h"
#include "StairArea.h"
#include "VehicleDetours.h"
#include "WalkableArea.h"

namespace pedestrian_vehicles_test {

// The network's one pedestrian type (0.25 m, 1.4 m/s, 60 kg, no spread) in composition 1.
void addAdults()
{
    // The key 1 is what the composition's details and generationOf refer to, so the three numbers
    // have to change together. A zero spread gives each walker the same radius, speed and weight,
    // which lets the tests reason with fixed walking times.
    ghPedestrianType.insert(1, PedestrianType(1, "adult", 0.25, 0, 1.4, 0, 60, 0));
    PedestrianComposition mix;
    mix.compositionCode = 1;
    mix.compositionName = "默认";
    // One entry pairs type 1 with a share of 1.0, so whoever is generated from composition 1 is
    // the adult above and no draw between types can change a result.
    mix.details = {{1, 1.0}};
    ghPedestrianComposition.insert(1, mix);
}

// Builds a start point's whole generation plan from one interval: count pedestrians within ms
// milliseconds. generationOf(1, 10000, 4) means four walkers in the first ten seconds. The tests
// run on well past that interval and still expect the same total, so the plan must not start over
// when its interval ends.
PedestrianPathStartPointConfigInfo generationOf(int id, int ms, int count)
{
    PedestrianPathStartPointConfigInfo config;
    config.id = id;
    GenPedestrianInfo interval;
    interval.timeInterval = ms;
    interval.pedestrianCount = count;
    interval.pedestrianCompositionCode = 1;
    config.genPedestrianConfigInfo = {interval};
    return config;
}

// Waypoints and areas are parallel lists: the area at an index is the one its waypoint lies in, so
// both need the same length and order. The stair test pairs (2, 5), (30, 5) and (58, 5) with areas
// 1, 9 and 2, which sends the path over stair 9. With waits set, the path ends in a boarding area,
// where its walkers stay until a vehicle takes them.
PedestrianRouteInfo pathOf(long id, long startPointId, const QList<QPointF>& waypoints, const QList<long>& areas,
                           bool waits = false)
{
    PedestrianRouteInfo path;
    path.id = id;
    path.startPointId = startPointId;
    path.waypoints = waypoints;
    path.waypointAreaIds = areas;
    path.endsInBoardingArea = waits;
    return path;
}

// Every local path of the decision point taken with the same weight, for any incoming path.
PedestrianDecisionPointConfigInfo splitOf(int decisionPointId, const QList<int>& paths)
{
    PedestrianDecisionPointConfigInfo config;
    config.id = decisionPointId;
    PedestrianTrafficDistributionInfo entry;
    // One hour in milliseconds, far longer than the runs in these tests, so the split holds from
    // the first step to the last and no run reaches the end of its interval.
    entry.timeInterval = 3600000;
    for (int path : paths)
        entry.trafficRatio.insert(path, 1);
    config.pedestrianTrafficDistributionConfigInfo.insert(-1, {entry});
    return config;
}

// Ten steps per second match the 100 ms by which the test loops advance their time; a test with
// another step has to change simuAccuracy as well. Poisson arrivals are off so that counts and
// arrival times do not vary from run to run, and the two workers make even the simple tests go
// through the threaded stepping.
PedestriansManager::RunSettings settingsOf(int workers = 2)
{
    PedestriansManager::RunSettings settings;
    settings.simuAccuracy = 10;
    settings.workerCount = workers;
    settings.poissonArrivals = false;
    return settings;
}

// Gives each test its own pedestrian types and compositions in the global tables and puts the
// former content back afterwards. Without this, tests in the same process would see each other's
// entries, and the numbers expected here hold for the adult type alone.
class PedestrianVehiclesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copies have to be taken before the clear below. QHash shares its data until one side
        // changes, so clearing the global table detaches it and leaves the saved copy whole.
        mTypes = ghPedestrianType;
        mCompositions = ghPedestrianComposition;
        ghPedestrianType.clear();
        ghPedestrianComposition.clear();
        addAdults();
    }
    void TearDown() override
    {
        ghPedestrianType = mTypes;
        ghPedestrianComposition = mCompositions;
    }

    QHash<long, PedestrianType> mTypes;
    QHash<long, PedestrianComposition> mCompositions;
};

// ---------------------------------------------------------------------------------------------
// Stairs
// ---------------------------------------------------------------------------------------------

// Two plazas 20 m apart on one floor, joined by a stair from (18, 5) to (42, 5), 3 m wide, whose
// end is 4 m higher; a path from the west plaza over the stair to the east plaza.
struct StairCase
{
    // Also serves as the suffix of the generated test name, where GoogleTest accepts only letters,
    // digits and underscores, so a new kind needs a name without spaces or hyphens.
    const char* name;
    StairType kind;
};

constexpr double kBelt = 0.8; // m/s, escalators and conveyers

// The axis is 24 m long and overlaps each plaza by 2 m: it starts at x 18, where the west plaza
// reaches to 20, and ends at 42, where the east plaza begins at 40. Each end centre therefore lies
// inside a plaza, which the joining of the region maps relies on. Moving an end into the gap
// between 20 and 40 would break the tests below.
StairArea::Geometry stairGeometry(StairType kind)
{
    StairArea::Geometry g;
    g.id = 9;
    g.kind = kind;
    g.axis = QLineF(18, 5, 42, 5);
    g.width = 3;
    g.transmissionSpeed = kBelt;
    g.startHeight = 0;
    g.endHeight = 4;
    g.zValue = 0.01; // a stair is drawn above the floor it starts from
    return g;
}

class PedestrianStairTest : public PedestrianVehiclesTest, public ::testing::WithParamInterface<StairCase>
{
protected:
    PlainWalkableArea mWest{1, QPolygonF(QRectF(0, 0, 20, 10))};
    PlainWalkableArea mEast{2, QPolygonF(QRectF(40, 0, 20, 10))};
};

TEST_P(PedestrianStairTest, PedestriansRideTheStairAtItsSpeedToTheOtherPlaza)
{
    // The network is handed the stair's address, as it is the plazas', and the manager the
    // network's. Locals are destroyed in reverse order, so declaring the stair first, then the
    // network, then the manager keeps each object alive as long as the one that was given its
    // address.
    StairArea stair(stairGeometry(GetParam().kind));
    PlainPedestrianNetwork network;
    network.addArea(&mWest);
    network.addArea(&mEast);
    network.addArea(&stair);
    network.addStartPoint({1, 1, QPointF(2, 5)});
    network.addPath(pathOf(1, 1, {QPointF(2, 5), QPointF(30, 5), QPointF(58, 5)}, {1, 9, 2}));
    PedestriansManager manager;
    manager.setNetworkSource(&network);
    manager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 10000, 4));
    manager.prepareRun(settingsOf());
    // Stops the test here if no route was found; otherwise the loop would run for 90 simulated
    // seconds and fail on the counts at the end without showing the cause.
    ASSERT_TRUE(manager.pathRouted(1));
    const bool staircase = GetParam().kind == StairType::staircase;
    // The plazas lie 20 m apart and make two maps. Walkers move by themselves on a staircase,
    // which adds a third; an escalator or conveyer carries them and needs none.
    EXPECT_EQ(manager.regionMaps().size(), staircase ? 3 : 2) << "a staircase has a region map of its own";

    // A conveyer reports the escalator state too, so the three kinds share two states.
    const int stateOnStair = staircase ? OnStaircase : OnEscalator;
    QSet<int> seenOnStair;
    QHash<int, QPointF> lastOnStair;
    double highest = 0;
    bool belowTheFloorOnStair = false;
    // For a belt the 56 m path takes about 53 s: 32 m on foot at 1.4 m/s is about 23 s, and 24 m
    // at 0.8 m/s is 30 s. With the last walker generated within the first 10 s, 90 s leaves room
    // for all four to arrive.
    for (int t = 0; t <= 90000; t += 100) {
        manager.calcOneStep(t);
        for (Pedestrian* p : manager.getAllPedestrian()) {
            const PedestrianStatusInfo& now = p->current();
            highest = std::max(highest, now.elevation);
            if (now.state != stateOnStair) {
                // Forgetting the position as soon as a walker is off the stair keeps the step
                // check below from comparing two positions that are not one belt step apart.
                lastOnStair.remove(p->id());
                continue;
            }
            seenOnStair.insert(p->id());
            if (!staircase) {
                // Carried at the belt's speed along the axis.
                EXPECT_NEAR(now.speed.length(), kBelt, 1e-5) << p->id() << " at " << t;
                EXPECT_NEAR(now.speed.y(), 0, 1e-5);
                // The first step on the belt has no earlier position to compare with, and a step
                // that left the position unchanged is passed over. In the others the walker must
                // advance 0.8 m/s times 0.1 s, which is 0.08 m along x, the axis's direction.
                if (lastOnStair.contains(p->id()) && lastOnStair.value(p->id()) != now.pos)
                    EXPECT_NEAR(now.pos.x() - lastOnStair.value(p->id()).x(), kBelt * 0.1, 1e-5);
            }
            // Gathered in a flag and checked once after the run, so that a wrong elevation gives
            // one failure instead of one for each walker and step.
            belowTheFloorOnStair = belowTheFloorOnStair || now.elevation < 0;
            lastOnStair.insert(p->id(), now.pos);
        }
    }
    EXPECT_EQ(seenOnStair.size(), 4) << "everybody took the stair";
    EXPECT_FALSE(belowTheFloorOnStair);
    // The maximum is taken over walkers in any state, and the comparison allows just a few units
    // in the last place, so the elevation has to end on the stair's end height itself, not merely
    // close to it.
    EXPECT_DOUBLE_EQ(highest, 4.0) << "the stair climbs to its end height";
    EXPECT_EQ(manager.runInfo().totalCount, 4);
    EXPECT_EQ(manager.runInfo().runningCount, 0) << "all arrived in the east plaza";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PedestrianStairTest,
                         ::testing::Values(StairCase{"escalator", StairType::escalator},
                                           StairCase{"staircase", StairType::staircase},
                                           StairCase{"conveyer", StairType::conveyer}),
                         [](const ::testing::TestParamInfo<StairCase>& info) { return info.param.name; });

TEST(PedestrianStairJoinTest, StairEndsJoinTheRegionMapsOfTheirLayers)
{
    PlainWalkableArea west(1, QPolygonF(QRectF(0, 0, 20, 10)));
    struct
    {
        const char* name;
        StairType kind;
        long endLayer;
        // Each plaza makes one map, as the two do not touch, and a staircase adds its own. The
        // stair to another floor makes two as well, since joining through a stair must not merge
        // what it connects.
        int maps; // region maps made
    } cases[] = {
        {"escalator between two plazas of a floor", StairType::escalator, 0, 2},
        {"staircase between two plazas of a floor", StairType::staircase, 0, 3},
        {"escalator to another floor", StairType::escalator, 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StairArea::Geometry g = stairGeometry(c.kind);
        g.endLayerId = c.endLayer;
        StairArea stair(g);
        // The upper plaza gets the same layer as the stair's end, 0 or 7. That pairing lets the
        // end find its plaza; with different layers the stair would lead to a floor without a
        // walkable area there.
        PlainWalkableArea upper(2, QPolygonF(QRectF(40, 0, 20, 10)), c.endLayer);
        QList<IWalkableArea*> walkable{&west, &upper};
        RegionIntegration::StairJoins joins;
        QList<QUuid> ids;
        // The steps build on each other: touching areas are grouped first, the stair then links
        // the groups, and the maps are made from the result. The callback supplies an id for each
        // map, and joins receives the ids of the maps at the stair's two ends, keyed by the
        // stair's id 9.
        const QList<RegionMap> maps = RegionIntegration::buildRegionMaps(
            RegionIntegration::joinThroughStairs(RegionIntegration::groupTouching(walkable), {&stair}), {},
            [&ids]() {
                ids.append(QUuid::createUuid());
                return ids.last();
            },
            {&stair}, &joins);
        ASSERT_EQ(maps.size(), c.maps);
        ASSERT_TRUE(joins.startMap.contains(9));
        ASSERT_TRUE(joins.endMap.contains(9));
        EXPECT_NE(joins.startMap.value(9), joins.endMap.value(9)) << "the two ends stay apart";
        EXPECT_EQ(joins.staircaseMap.contains(9), c.kind == StairType::staircase);
        for (const RegionMap& map : maps) {
            // Maps are picked by the ids in joins and not by their place in the list, so the check
            // does not depend on the order in which they were built. A staircase's own map matches
            // neither id and is passed over.
            if (map.id == joins.startMap.value(9)) {
                EXPECT_EQ(map.layerId, 0);
                EXPECT_TRUE(map.path.contains(stair.startCentre()));
                EXPECT_EQ(map.stairs.size(), 1);
            }
            if (map.id == joins.endMap.value(9)) {
                EXPECT_EQ(map.layerId, c.endLayer);
                EXPECT_TRUE(map.path.contains(stair.endCentre()));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Vehicles on a crosswalk
// ---------------------------------------------------------------------------------------------

// A car standing across a pedestrian's way: 4.5 m by 1.8 m, centred at the origin, heading east.
VehicleDetours::Vehicle carAt(const QPointF& centre, double speed)
{
    VehicleDetours::Vehicle car;
    // Heading 90 is east, so the length lies along x and the box covers x from -2.25 to 2.25 and y
    // from -0.9 to 0.9 around the centre. The distances in the cases below follow from these
    // edges.
    car.box = VehicleDetours::boxOf(centre, 4.5, 1.8, 90);
    car.speed = speed;
    return car;
}

TEST(PedestrianDetourTest, AroundAStandingCarWaitingForAMovingOne)
{
    // These answer whether a point is on the crosswalk. A detour corner lies 2.6 m to the side of
    // the car's centre, so it is on the wide crosswalk, which reaches 6 m, and off the narrow one,
    // which ends at 2 m. That alone separates a detour from walking on or waiting.
    const auto wide = [](const QPointF& p) { return std::abs(p.x()) < 6; };
    const auto narrow = [](const QPointF& p) { return std::abs(p.x()) < 2; };
    struct
    {
        const char* name;
        QPointF pos;
        double speed;
        bool wideCrossWalk;
        bool found;
        bool mustWait;
    } cases[] = {
        {"standing car within 10 m: around its nearer corner", QPointF(0, -5), 0, true, true, false},
        {"moving car: wait", QPointF(0, -5), 1, true, false, true},
        {"standing car, corners off the crosswalk, far: walk on", QPointF(0, -5), 0, false, false, false},
        {"standing car, corners off the crosswalk, close: wait", QPointF(0, -1.5), 0, false, false, true},
        {"car farther than 10 m: walk on", QPointF(0, -12), 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The walker heads for (0, 20), straight through the car at the origin. The conditional
        // needs both sides as std::function, because two lambdas have different types and no
        // common one.
        const VehicleDetours::Detour detour = VehicleDetours::detour(
            c.pos, QPointF(0, 20), {carAt(QPointF(0, 0), c.speed)},
            c.wideCrossWalk ? std::function<bool(const QPointF&)>(wide) : std::function<bool(const QPointF&)>(narrow));
        EXPECT_EQ(detour.found, c.found);
        EXPECT_EQ(detour.mustWait, c.mustWait);
        EXPECT_EQ(detour.blocking, -1);
        if (c.found) {
            // 0.2 m beyond the end of the near long side (half the length plus the margin).
            EXPECT_NEAR(std::abs(detour.goal.x()), 2.4 + 0.2, 1e-9);
            EXPECT_NEAR(detour.goal.y(), -1.05, 1e-9);
        }
    }
}

TEST(PedestrianDetourTest, AStepIntoACarSlidesAlongItsSide)
{
    // The step from (0, -1.5) ends 0.4 m inside the car, whose near side is at y -0.9. slideAlong
    // changes this point in place: the 0.3 m along the side stays, and the 1 m towards the car is
    // taken back.
    QPointF next(0.3, -0.5);
    EXPECT_TRUE(VehicleDetours::slideAlong(QPointF(0, -1.5), next, {carAt(QPointF(0, 0), 0)}));
    EXPECT_NEAR(next.x(), 0.3, 1e-6) << "the part along the side is kept";
    EXPECT_NEAR(next.y(), -1.5, 1e-6) << "the part into the car is dropped";
    // Ends 1.1 m short of the car's side, so the call must answer false and leave the point
    // exactly as it was given.
    QPointF clear(0.3, -2.0);
    EXPECT_FALSE(VehicleDetours::slideAlong(QPointF(0, -3), clear, {carAt(QPointF(0, 0), 0)}));
    EXPECT_EQ(clear, QPointF(0.3, -2.0));
}

// A vehicle whose position, size, heading and speed the test sets (scene pixels, the scale is 1).
class StandingVehicle : public IVehicle
{
public:
    long id() override { return mId; }
    QPointF pos(UnitOfMeasure) override { return mPos; }
    double length(UnitOfMeasure) override { return mLength; }
    double width() override { return mWidth; }
    double angle() override { return mAngle; }
    double currSpeed(UnitOfMeasure) override { return mSpeed; }
    // Keeps the last colour set, so that a test can tell whether a vehicle was marked; until then
    // the colour is empty.
    void setColor(QString color) override { mColor = color; }
    QString color() override { return mColor; }

    long mId = 1;
    QPointF mPos;
    double mLength = 4.5;
    double mWidth = 1.8;
    double mAngle = 90;
    double mSpeed = 0;
    QString mColor;
};

// A crosswalk 12 m wide from the south plaza to the north plaza with a car on it, across the way.
class PedestrianCrossWalkVehicleTest : public PedestrianVehiclesTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, as it fills the type and composition tables that the
        // generation plan below refers to by their code.
        PedestrianVehiclesTest::SetUp();
        for (IWalkableArea* area : {static_cast<IWalkableArea*>(&mSouth), static_cast<IWalkableArea*>(&mNorth),
                                    static_cast<IWalkableArea*>(&mCrossing)})
            mNetwork.addArea(area);
        CrossWalkView view;
        // The same number as the crossing area's id, and the one the vehicle source in runInto
        // answers for. If the three differ, the car is never reported on this crosswalk and
        // walkers pass through it.
        view.id = 10;
        view.area = mCrossing.outline();
        view.axis = QVector2D(0, 1);
        // The signal never holds anybody back, so any waiting seen in these tests comes from the
        // car.
        view.noneRed = []() { return true; };
        view.colorFor = [](const QVector2D&) { return QColor(Qt::green); };
        mNetwork.addCrossWalk(view);
        mNetwork.addStartPoint({1, 1, QPointF(10, 1)});
        mNetwork.addPath(pathOf(1, 1, {QPointF(10, 1), QPointF(10, 17)}, {1, 2}));
        mManager.setNetworkSource(&mNetwork);
        mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 10000, 4));
        // The straight way from (10, 1) to (10, 17) passes through the car, which covers x 7.75 to
        // 12.25 and y 8.1 to 9.9. The crosswalk spans x 4 to 16, so 3.75 m stay free on each side
        // and a detour corner fits.
        mCar.mPos = QPointF(10, 9);
    }

    // Runs untilMs; answers whether anybody ever stood inside the car's outline.
    bool runInto(int untilMs)
    {
        mManager.prepareRun(settingsOf());
        mManager.setCrossWalkVehicleSource(
            [this](long id) { return id == 10 ? QList<IVehicle*>{&mCar} : QList<IVehicle*>(); });
        // An upright rectangle matches the car only while it heads east or west, with its length
        // along x. A test that turns the car would need another outline here.
        const QRectF car(mCar.mPos.x() - mCar.mLength / 2, mCar.mPos.y() - mCar.mWidth / 2, mCar.mLength, mCar.mWidth);
        bool inside = false;
        for (int t = 0; t <= untilMs; t += 100) {
            mManager.calcOneStep(t);
            for (Pedestrian* p : mManager.getAllPedestrian()) {
                inside = inside || car.contains(p->current().pos);
                // The largest y anybody reached. Walkers start at y 1 and go towards larger y, so
                // this tells whether someone got past the car even if he is gone from the
                // simulation later.
                mFarthest = std::max(mFarthest, p->current().pos.y());
            }
        }
        return inside;
    }

    PlainWalkableArea mSouth{1, QPolygonF(QRectF(0, 0, 20, 4))};
    PlainWalkableArea mNorth{2, QPolygonF(QRectF(0, 14, 20, 4))};
    PlainWalkableArea mCrossing{10, QPolygonF(QRectF(4, 3, 12, 12))};
    PlainPedestrianNetwork mNetwork;
    PedestriansManager mManager;
    StandingVehicle mCar;
    double mFarthest = 0;
};

TEST_F(PedestrianCrossWalkVehicleTest, PedestriansWalkAroundAStandingCar)
{
    EXPECT_FALSE(runInto(60000)) << "nobody walked through the car";
    EXPECT_EQ(mManager.runInfo().totalCount, 4);
    EXPECT_EQ(mManager.runInfo().runningCount, 0) << "all reached the north plaza";
    EXPECT_TRUE(mCar.mColor.isEmpty()) << "a car that can be passed is not marked";
}

TEST_F(PedestrianCrossWalkVehicleTest, PedestriansWaitForAMovingCar)
{
    // The speed alone makes this a moving car; its position stays at (10, 9). The way therefore
    // never clears, and 30 s are enough to show that everybody keeps waiting in front of its near
    // side at y 8.1.
    mCar.mSpeed = 5;
    EXPECT_FALSE(runInto(30000));
    EXPECT_LT(mFarthest, mCar.mPos.y() - mCar.mWidth / 2) << "nobody passed the car";
    EXPECT_EQ(mManager.runInfo().runningCount, 4) << "all still wait";
}

// ---------------------------------------------------------------------------------------------
// Buses
// ---------------------------------------------------------------------------------------------

class StopOfLine : public IBusStationLine
{
public:
    // Must be the id of the bus station in the network, since the station's passenger area is
    // looked up by it.
    long stationId() override { return 7; }
};

// A bus 12 m long and 2.5 m wide heading east along y = 2 (its right side faces +y).
class Bus : public StandingVehicle
{
public:
    explicit Bus(long id)
    {
        mId = id;
        mPos = QPointF(20, 2);
        mLength = 12;
        mWidth = 2.5;
    }
};

// A passenger area beside a bus station at y 3.2-8, a decision point in it with a local path to
// the east end of the side walk beyond; walkers come from the west end and wait in the area.
class PedestrianBusTest : public PedestrianVehiclesTest
{
protected:
    void SetUp() override
    {
        PedestrianVehiclesTest::SetUp();
        // Both flags are needed: one lets walkers wait and board here, the other lets passengers
        // get off here. The area covers the side walk from x 5 to 35, and the higher z value puts
        // it on top there.
        mPassengers.setBoardingArea(true);
        mPassengers.setAlightingArea(true);
        mPassengers.setZValue(1);
        mNetwork.addArea(&mSideWalk);
        mNetwork.addArea(&mPassengers);
        mNetwork.addBusStation({7, QPolygonF(QRectF(0, 0.25, 40, 3.5)), QLineF(0, 2, 40, 2)});
        mNetwork.addStartPoint({1, 1, QPointF(2, 6)});
        // Point 2 lies inside the passenger area and is the decision point that arriving
        // passengers start from. Path 2 leads from it to the side walk's east end, and the split
        // at the end of this method sends each of them along it.
        mNetwork.addStartPoint({2, 3, QPointF(20, 6), true});
        mNetwork.addPath(pathOf(1, 1, {QPointF(2, 6), QPointF(18, 6)}, {1, 3}, true));
        mNetwork.addPath(pathOf(2, 2, {QPointF(20, 6), QPointF(58, 6)}, {3, 1}));
        mManager.setNetworkSource(&mNetwork);
        mManager.updatePedestrianDecisionPointConfigInfo(2, splitOf(2, {2}));
    }

    // Pedestrians of the local path out of the passenger area: the first time each was seen.
    QMap<int, int> alightedSeen() const { return mAlighted; }

    // Advances the manager and notes when each walker of path 2 first appears. Passengers are told
    // apart by that path, as people who walk in from the west end are on path 1. A time is that of
    // the step, so it is never finer than the step length.
    void stepTo(int t)
    {
        mManager.calcOneStep(t);
        for (Pedestrian* p : mManager.getAllPedestrian())
            if (p->currentPath().pathId == 2 && !mAlighted.contains(p->id()))
                mAlighted.insert(p->id(), t);
    }

    PlainWalkableArea mSideWalk{1, QPolygonF(QRectF(0, 4, 60, 4))};
    PlainWalkableArea mPassengers{3, QPolygonF(QRectF(5, 3.2, 30, 4.8))};
    PlainPedestrianNetwork mNetwork;
    PedestriansManager mManager;
    StopOfLine mStop;
    QMap<int, int> mAlighted;
};

TEST_F(PedestrianBusTest, AlightingIsSpreadOverItsTime)
{
    struct
    {
        const char* name;
        int count;
        int seconds;
        int stepMs;
        // Four passengers in 10 s leave 2.5 s apart, starting with the first step after the
        // arrival: 100, 2600, 5100 and 7600 ms. Two in 1 s would be 500 ms apart, but a step of
        // one second brings both out together at 1000.
        QList<int> expectedMs; // after the arrival
    } cases[] = {
        {"4 passengers in 10 s, steps of 100 ms", 4, 10, 100, {100, 2600, 5100, 7600}},
        {"2 passengers in 1 s, steps of 1 s", 2, 1, 1000, {1000, 1000}},
        {"no alighting time: nobody", 3, 0, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PedestriansManager::RunSettings settings = settingsOf();
        // The accuracy is steps per second: 1000 / 100 gives 10 and 1000 / 1000 gives 1, so it
        // agrees with the times passed to stepTo.
        settings.simuAccuracy = 1000 / c.stepMs;
        mManager.prepareRun(settings);
        mAlighted.clear();
        Bus bus(1);
        mManager.calcOneStep(0);
        mManager.busArriving(&bus, &mStop, c.count, c.seconds, 0, 0);
        for (int t = c.stepMs; t <= 15000; t += c.stepMs) {
            stepTo(t);
            // A standing bus is announced again after each step. The repeated calls have to count
            // as the same stop; otherwise each would start a new group of passengers and the
            // expected times would not hold.
            mManager.busArriving(&bus, &mStop, c.count, c.seconds, 0, 0);
        }
        QList<int> seen = mAlighted.values();
        // The map gives its values in the order of the pedestrian ids, which need not be the order
        // in which people appeared.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, c.expectedMs);
        // Ends the stop and the run before the next case, which uses a bus with the same id 1 and
        // must be seen as a new arrival.
        mManager.busOnLeaving(&bus, &mStop);
        mManager.stopSimu();
    }
}

TEST_F(PedestrianBusTest, WaitingPedestriansWalkToTheFrontDoorAndBoard)
{
    mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 8000, 5));
    mManager.prepareRun(settingsOf());
    ASSERT_TRUE(mManager.pathRouted(1));
    ASSERT_EQ(mManager.passengerAreaOfStation(7), 3);
    int t = 0;
    int waiting = 0;
    // Leaves as soon as all five wait, with t already at the next step's time, so the bus below
    // arrives without a gap in the clock. The count starts anew in each step because a state can
    // change back.
    for (; t <= 40000 && waiting < 5; t += 100) {
        mManager.calcOneStep(t);
        waiting = 0;
        for (Pedestrian* p : mManager.getAllPedestrian()) {
            if (p->current().state == WaitingForVehicle) {
                ++waiting;
                // Facing across the station's direction line, towards the road side it turns to.
                EXPECT_NEAR(p->current().direction.length(), 1, 1e-5);
                EXPECT_NEAR(p->current().direction.x(), 0, 1e-5);
            }
        }
    }
    ASSERT_EQ(waiting, 5) << "all five wait in the passenger area";

    // A bus that takes 3 of them over 6 s: they walk to its door and leave the simulation.
    Bus bus(1);
    // The first two zeros mean nobody gets off; the other two numbers let three people board
    // within 6 s. The same call is repeated after each step below, as long as the bus stands
    // there.
    mManager.busArriving(&bus, &mStop, 0, 0, 3, 6);
    const int arrival = t;
    bool walkedToTheDoor = false;
    for (; t <= arrival + 30000; t += 100) {
        mManager.calcOneStep(t);
        for (Pedestrian* p : mManager.getAllPedestrian())
            walkedToTheDoor = walkedToTheDoor || p->current().state == WalkingToVehicle;
        mManager.busArriving(&bus, &mStop, 0, 0, 3, 6);
    }
    EXPECT_TRUE(walkedToTheDoor);
    EXPECT_EQ(mManager.runInfo().runningCount, 2) << "boarding stops at the bus's count";
    mManager.busOnLeaving(&bus, &mStop);
    // Two more seconds after the bus has left give anyone still on the way to its door time to
    // return to waiting before the states are checked.
    for (int end = t + 2000; t <= end; t += 100)
        mManager.calcOneStep(t);
    for (Pedestrian* p : mManager.getAllPedestrian())
        EXPECT_EQ(p->current().state, WaitingForVehicle) << "the others wait for the next bus";
}

TEST_F(PedestrianBusTest, BusesArrivingAndLeavingFromManyDrivingThreads)
{
    mManager.prepareRun(settingsOf());
    mManager.calcOneStep(0);
    constexpr int kBuses = 16;
    std::vector<std::unique_ptr<Bus>> buses;
    // Ids run from 1 to 16, so each bus is a vehicle of its own, while the stop object is shared
    // by all the threads.
    for (int i = 0; i < kBuses; ++i)
        buses.push_back(std::make_unique<Bus>(i + 1));
    // The kernel tells every bus every step, from whichever worker drives it.
    const auto tell = [&](bool leaving) {
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&, w]() {
                for (int i = w; i < kBuses; i += 4) {
                    if (leaving)
                        mManager.busOnLeaving(buses[i].get(), &mStop);
                    else
                        mManager.busArriving(buses[i].get(), &mStop, 1, 1, 0, 0);
                }
            });
        for (std::thread& worker : workers)
            worker.join();
    };
    tell(false);
    stepTo(100);
    EXPECT_EQ(mAlighted.size(), kBuses) << "one passenger from every bus";
    tell(true);
    // The leave has to come first: a bus that is told again without leaving is still at its old
    // stop and brings nobody new. With it, each of the 16 buses brings a second passenger and the
    // number of different ids doubles to 32.
    tell(false);
    stepTo(1000);
    EXPECT_EQ(mAlighted.size(), 2 * kBuses) << "every bus came again as a new stop";
}

// ---------------------------------------------------------------------------------------------
// Commercial vehicles
// ---------------------------------------------------------------------------------------------

class LaneOfLink : public BareILane
{
public:
    explicit LaneOfLink(int number) : mNumber(number) {}
    int number() override { return mNumber; }
    int mNumber;
};

// Where the taxi is along its link (scene pixels from the link's start).
class TaxiDriving : public IVehicleDriving
{
public:
    double distToStartPoint(bool, bool, UnitOfMeasure) override { return mAlong; }
    double mAlong = 0;
};

// A taxi 5 m long on link 4, lane 1, heading east along y = 2, with up to 4 seats.
class Taxi : public StandingVehicle
{
public:
    Taxi()
    {
        mId = 50;
        mLength = 5;
        mWidth = 2;
    }
    bool isCommercialVehicle() override { return mInService; }
    bool roadIsLink() override { return true; }
    long roadId() override { return 4; }
    ILane* lane() override { return &mLane; }
    IVehicleDriving* vehicleDriving() override { return &mDriving; }
    IVehicle* vehicleFront() override { return nullptr; }
    int passengerCount() override { return mPassengers; }
    // One passenger is aboard from the start, which leaves 3 of the 4 seats, exactly as many as
    // there are waiters in the tests.
    int availableSeatCount() override { return std::max(0, 4 - mPassengers); }
    int boardPassengers(int n) override
    {
        // Never takes more than there are free seats and reports how many got in, so the caller
        // can tell who is left behind. With one aboard, a request for 5 takes 3 and the next one
        // takes 0.
        const int taken = std::min(n, availableSeatCount());
        mPassengers += taken;
        return taken;
    }
    bool isHookedUp() override { return mHooked; }
    void setHookedUp(bool hooked) override { mHooked = hooked; }
    // The distance along the link and the scene position describe the same place and must move
    // together, which is why the tests do not set them one by one. The distance is that of the
    // taxi's middle; its front is 2.5 m further on.
    void driveTo(double along)
    {
        mDriving.mAlong = along;
        mPos = QPointF(along, 2);
    }

    LaneOfLink mLane{1};
    TaxiDriving mDriving;
    int mPassengers = 1;
    bool mHooked = false;
    bool mInService = false; // a commercial vehicle once the waiters are all there
};

// A boarding area beside link 4 from 30 m to 45 m along its right edge (lane 1), where walkers wait.
class PedestrianTaxiTest : public PedestrianVehiclesTest
{
protected:
    void SetUp() override
    {
        PedestrianVehiclesTest::SetUp();
        mKerb.setBoardingArea(true);
        mNetwork.addArea(&mKerb);
        mNetwork.addStartPoint({1, 1, QPointF(32, 6)});
        mNetwork.addPath(pathOf(1, 1, {QPointF(32, 6), QPointF(38, 5)}, {1, 1}, true));
        PedestrianBoardingAreaInfo beside;
        beside.areaId = 1;
        beside.edge = QLineF(30, 3.5, 45, 3.5);
        // These distances equal the x values of the edge, because the taxi's x is its distance
        // along the link. Changing the edge without them would put the waiters beside another
        // stretch of the link than the one the taxi stops at.
        beside.startDistance = 30;
        beside.endDistance = 45;
        beside.laneNumber = 1;
        beside.linkId = 4;
        mNetwork.addBoardingArea(beside);
        mManager.setNetworkSource(&mNetwork);
        // The manager asks for the running vehicles through this callback, so a change to the taxi
        // between two steps is seen in the next one.
        mManager.setRunningVehicleSource([this]() { return QList<IVehicle*>{&mTaxi}; });
        mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 3000, 3));
    }

    PlainWalkableArea mKerb{1, QPolygonF(QRectF(28, 3, 20, 4.5))};
    PlainPedestrianNetwork mNetwork;
    PedestriansManager mManager;
    Taxi mTaxi;
};

// The model's hooks answer a run without boarding areas from a flag taken at its start; the next
// run's start must take it again, so the taxi is hailed and held in a run that has the area.
TEST_F(PedestrianTaxiTest, HooksOfARunWithTheAreaAnswerAfterARunWithout)
{
    PedestrianModelSimu simu(&mManager);
    PlainPedestrianNetwork noKerb;
    long lane = -1;
    double room = 0;
    double acce = 0;
    bool keepOn = true;
    // The taxi is in service and driving already in the run without the area. The refusals below
    // can therefore come only from the missing boarding area, not from a taxi that nobody could
    // hail.
    mTaxi.driveTo(0);
    mTaxi.mSpeed = 10;
    mTaxi.mInService = true;

    mManager.setNetworkSource(&noKerb);
    simu.beforeStart(keepOn);
    for (int t = 0; t <= 2000; t += 100)
        mManager.calcOneStep(t);
    EXPECT_FALSE(simu.shouldHookUpPedestrian(&mTaxi, lane));
    EXPECT_FALSE(simu.calcChangeLaneSafeDist(&mTaxi, room));
    EXPECT_FALSE(simu.calcAcce(&mTaxi, acce));
    simu.afterStop();

    mManager.setNetworkSource(&mNetwork);
    mManager.updatePedestrianPathStartPointConfigInfo(1, generationOf(1, 3000, 3));
    // Out of service while the waiters gather, so that none of them hails the taxi before the
    // others are there.
    mTaxi.mInService = false;
    simu.beforeStart(keepOn);
    int t = 0;
    for (; t <= 30000; t += 100)
        mManager.calcOneStep(t);
    mTaxi.mInService = true;
    mManager.calcOneStep(t += 100);
    ASSERT_TRUE(mTaxi.mHooked) << "the waiters hailed the taxi";
    EXPECT_TRUE(simu.shouldHookUpPedestrian(&mTaxi, lane));
    EXPECT_EQ(lane, 1);
    EXPECT_TRUE(simu.calcChangeLaneSafeDist(&mTaxi, room));
    // The room is measured to the end of the area at 45 m, from the taxi's middle at 0 and less
    // half its 5 m length: 42.5 m.
    EXPECT_DOUBLE_EQ(room, 45 - 0 - 2.5);
    // Puts the front at 34 m, which is 10 m before the stop at 44 m and within the 20 m in which
    // the taxi starts to brake.
    mTaxi.driveTo(34 - 2.5);
    mTaxi.mSpeed = 5;
    EXPECT_TRUE(simu.calcAcce(&mTaxi, acce)) << "10 m before its stop it brakes";
    simu.afterStop();
}

TEST_F(PedestrianTaxiTest, WaitersHailATaxiThatStopsBesideThemAndBoard)
{
    mManager.prepareRun(settingsOf());
    int t = 0;
    for (; t <= 30000; t += 100)
        mManager.calcOneStep(t);
    long lane = -1;
    double acce = 0;
    double room = 0;
    // Far from the area the taxi drives freely; once hailed, it must stop in lane 1.
    mTaxi.driveTo(0);
    mTaxi.mSpeed = 10;
    mTaxi.mInService = true;
    mManager.calcOneStep(t += 100);
    ASSERT_TRUE(mTaxi.mHooked) << "the waiters hailed the taxi";
    EXPECT_TRUE(mManager.shouldHookUp(&mTaxi, lane));
    EXPECT_EQ(lane, 1);
    EXPECT_TRUE(mManager.calcChangeLaneSafeDist(&mTaxi, room));
    EXPECT_DOUBLE_EQ(room, 45 - 0 - 2.5);
    // The front is at 2.5 m, so 41.5 m are left before the stop at 44 m. The lane is demanded
    // already at this distance, while braking is not.
    EXPECT_FALSE(mManager.calcAcce(&mTaxi, acce)) << "more than 20 m before its stop: free driving";

    // The braking law: v² / 2(l - 0.01) over the room l before 1 m short of the area's end, never
    // forwards and never unbounded in its last centimetre.
    struct
    {
        const char* name;
        double front; // the taxi's front along the link
        double speed;
        // With the front at 34 m the room is 10 m, and 25 / 19.98 gives about 1.25 m/s² of
        // braking. At 43.98 m the law alone would ask for 4 / 0.02, or 200; stopping within the
        // 0.1 s step needs 2 / 0.1, or 20, which is the limit. At 43.99 m the divisor is zero and
        // beyond it negative, so the limit has to apply there too.
        double expected;
    } laws[] = {
        {"10 m before its stop at 5 m/s", 34, 5, -25.0 / (2 * (10 - 0.01))},
        {"standing 5 m before", 39, 0, 0},
        {"2 cm before: no harder than stopping within the step", 43.98, 2, -2.0 / 0.1},
        {"at 1 cm", 43.99, 2, -2.0 / 0.1},
        {"within the last centimetre", 43.995, 2, -2.0 / 0.1},
    };
    for (const auto& law : laws) {
        SCOPED_TRACE(law.name);
        mTaxi.driveTo(law.front - 2.5);
        mTaxi.mSpeed = law.speed;
        ASSERT_TRUE(mManager.calcAcce(&mTaxi, acce));
        EXPECT_TRUE(std::isfinite(acce));
        EXPECT_LE(acce, 0);
        EXPECT_NEAR(acce, law.expected, 1e-9);
    }

    // Stopped beside the area: the hailers walk to its door and get in.
    mTaxi.driveTo(41);
    mTaxi.mSpeed = 0;
    bool walking = false;
    // Ends once the fourth seat is taken or after 30 s. While anybody walks to the taxi the hook
    // must keep answering with a braking value, even though its speed is already zero, or it could
    // drive off in front of them.
    for (int end = t + 30000; t <= end && mTaxi.mPassengers < 4; t += 100) {
        mManager.calcOneStep(t);
        bool walkingNow = false;
        for (Pedestrian* p : mManager.getAllPedestrian())
            walkingNow = walkingNow || p->current().state == WalkingToVehicle;
        walking = walking || walkingNow;
        if (walkingNow) {
            ASSERT_TRUE(mManager.calcAcce(&mTaxi, acce));
            EXPECT_LT(acce, 0) << "held while they walk to it";
        }
    }
    EXPECT_TRUE(walking);
    EXPECT_EQ(mTaxi.mPassengers, 4) << "three passengers got in";
    EXPECT_FALSE(mTaxi.mHooked) << "the last one frees the taxi";
    EXPECT_EQ(mManager.runInfo().runningCount, 0);
    EXPECT_FALSE(mManager.shouldHookUp(&mTaxi, lane));
}

} // namespace pedestrian_vehicles_test
