// Lane changes: on the sample crossroads a vehicle that must reach the lane on its left before
// the connector changes only when the gaps to the vehicles placed on that lane are acceptable,
// waits while it is far from the end, and the movement of a change ends on the new lane with the
// registry's lane lists agreeing; on a straight three-lane link the start of a change chooses the
// manoeuvre length from the speed, the gap ahead and the room left.
#include <gtest/gtest.h>

#include <QLineF>
#include <QVector3D>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "CrossPointInfo.h"
#include "CrossroadsVehiclesFixture.h"
#include "DrivingTestAccess.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "LaneChangeManoeuvre.h"
#include "LaneChangeOnLink.h"
#include "LaneChanger.h"
#include "LaneTypes.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "SimuNetFixture.h"
#include "SpecialWords.h"
#include "TracingTypeChoice.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace lane_change_test {

// A 4.5 m x 1.8 m car wishing 20 m/s, at the given speed (scale 1: metres are pixels).
void makeCar(GVehicle* v, double speed)
{
    Vehicle* record = v->vehicleRecord();
    record->mLength = 4.5;
    record->mWidth = 1.8;
    record->mDesirSpeed = 20;
    record->mMaxSpeed = 30;
    record->mDesirAcce = 1;
    record->mMaxAcce = 2;
    record->mDesirDece = 2;
    record->mMaxDece = 6;
    VehicleDriving* d = v->driver();
    d->motion().setSpeed(speed);
    d->bounds().setLaneMaxSpeed(20);
    d->laneChanger().setTracingType(0);
    d->followingChoice().setType(1);
    d->initTrace();
}

class LaneChangeOnCrossroadsTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // A car at dist along the lane (centre), driving at speed, on its target lane.
    GVehicle* car(int laneIndex, double dist, double speed)
    {
        GVehicle* v = place(laneIndex, dist);
        makeCar(v, speed);
        v->driver()->laneChanger().setTargetLanes({laneIndex});
        v->driver()->route().setRouteTargetLanes({laneIndex});
        return v;
    }
    // A car on lane 0 whose route continues only from lane 1.
    GVehicle* carNeedingLeftLane(double dist, double speed)
    {
        GVehicle* v = car(0, dist, speed);
        v->driver()->laneChanger().setTargetLanes({1});
        v->driver()->route().setRouteTargetLanes({1});
        return v;
    }
    // The neighbours of this step from the registry, then the tracing-type evaluation.
    void evaluate(GVehicle* v)
    {
        RunContext::vehicles().calcGVehicleOnLane();
        RoadAndSegmIndex index = positionOf(v);
        VehicleDriving* d = v->driver();
        d->neighbours().searchFront(*d, true);
        d->neighbours().searchRear(*d);
        d->neighbours().searchSides(*d);
        d->calcTracingType(index);
    }
};

TEST_F(LaneChangeOnCrossroadsTest, ChangesTowardsTheTargetLaneOnlyWithAcceptableGaps)
{
    // 80 m before the end of the 300 m approach the urgent gaps apply: at 10 m/s beside the car
    // about 1.4 m to the new leader and 2.6 m to the new follower (3.5 m when it drives 15 m/s).
    struct Row
    {
        const char* name;
        double frontGap; // net gap to the car ahead on the left lane; 0: none there
        double rearGap;  // net gap to the car behind on the left lane; 0: none there
        double rearSpeed;
        bool changes;
    };
    const Row rows[] = {
        {"nobody on the left lane", 0, 0, 10, true},
        {"ample room", 10, 10, 10, true},
        {"the car ahead on the left is too close", 1, 10, 10, false},
        {"the car behind on the left is too close", 10, 2, 10, false},
        {"a slow follower leaves room enough at 3 m", 10, 3, 10, true},
        {"a fast follower needs more than 3 m", 10, 3, 15, false},
    };
    const double at = lane(0)->length() - 80;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* own = carNeedingLeftLane(at, 10);
        const double centres = 4.5; // two half lengths
        if (row.frontGap > 0)
            car(1, at + row.frontGap + centres, 10);
        if (row.rearGap > 0)
            car(1, at - row.rearGap - centres, row.rearSpeed);
        evaluate(own);
        VehicleDriving* d = own->driver();
        EXPECT_EQ(d->differToTargetLaneNumber(), 1);
        EXPECT_EQ(d->tracingType(), row.changes ? 1 : 0);
        EXPECT_EQ(d->laneChanger().trace().points().isEmpty(), !row.changes);
        EXPECT_EQ(d->laneNumber(), 0) << "the lane switches only with the movement";
    }
}

TEST_F(LaneChangeOnCrossroadsTest, TheChangeStateTheLawAndTheOthersReadIsTheLaneChangersAndANewRunClearsIt)
{
    // The evaluation writes the lanes left and the safe distance into the lane changer; the
    // vehicle's own answer and what another vehicle reads come from there, and a new run of the
    // vehicle starts with all four values cleared.
    GVehicle* own = carNeedingLeftLane(lane(0)->length() - 250, 10);
    evaluate(own);
    VehicleDriving* d = own->driver();
    const LaneChanger& changer = d->laneChanger();
    EXPECT_EQ(changer.targetLaneDiff(), 1);
    EXPECT_EQ(d->differToTargetLaneNumber(), 1);
    EXPECT_EQ(d->seenTargetLaneDiff(), 1);
    EXPECT_NEAR(changer.safeChangeDistance(), 250 - 18, 0.01);
    EXPECT_FALSE(changer.freeChangeTaken()) << "a change towards the route's lane is no free one";

    d->laneChanger().setChangePhase(true);
    d->laneChanger().setFreeChangeTaken(true);
    EXPECT_TRUE(DrivingAccess::seenState(*d).laneChangePhase);
    d->init();
    EXPECT_EQ(changer.targetLaneDiff(), 0);
    EXPECT_EQ(d->differToTargetLaneNumber(), 0);
    EXPECT_FALSE(changer.inChangePhase());
    EXPECT_FALSE(changer.freeChangeTaken());
    EXPECT_DOUBLE_EQ(changer.safeChangeDistance(), 0);
}

TEST_F(LaneChangeOnCrossroadsTest, TheChangeTowardsTheTargetLaneWaitsUntilTheConnectorIsNear)
{
    // The safe distance (distance to the end less 2.25 m and 3.5 car lengths) must fall to 100 m
    // before the car changes; with nobody beside it then changes at once.
    struct Row
    {
        double toEnd;
        bool changes;
    };
    const Row rows[] = {{250, false}, {130, false}, {110, true}, {60, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.toEnd);
        releaseVehicles();
        GVehicle* own = carNeedingLeftLane(lane(0)->length() - row.toEnd, 10);
        evaluate(own);
        EXPECT_NEAR(own->driver()->laneChanger().safeChangeDistance(), row.toEnd - 18, 0.01);
        EXPECT_EQ(own->driver()->tracingType(), row.changes ? 1 : 0);
    }
}

TEST_F(LaneChangeOnCrossroadsTest, GapKindsFromUrgentToFree)
{
    // The same leader and follower beside: the urgent kind asks the least room, the free kind
    // the most; a gap between the urgent and the mandatory needs passes only the urgent test.
    GVehicle* own = car(0, 150, 10);
    car(1, 150 + 4.5 + 1.8, 12);
    car(1, 150 - 4.5 - 3.0, 8);
    RunContext::vehicles().calcGVehicleOnLane();
    RoadAndSegmIndex index = positionOf(own);
    VehicleDriving* d = own->driver();
    d->neighbours().searchSides(*d);
    double front[3];
    double rear[3];
    const char kinds[] = {'F', 'M', 'D'};
    bool pass[3];
    for (int i = 0; i < 3; ++i) {
        pass[i] = DrivingAccess::laneChangeManoeuvre(*d).judgeChangeLaneToLeft(kinds[i]);
        front[i] = d->laneChanger().requiredGapFront();
        rear[i] = d->laneChanger().requiredGapRear();
    }
    EXPECT_LT(front[0], front[1]);
    EXPECT_LT(front[1], front[2]);
    EXPECT_LT(rear[0], rear[1]);
    EXPECT_LT(rear[1], rear[2]);
    EXPECT_TRUE(pass[0]);
    EXPECT_FALSE(pass[1]);
    EXPECT_FALSE(pass[2]);
    // Nobody on the right: the right test passes whatever the kind.
    EXPECT_TRUE(DrivingAccess::laneChangeManoeuvre(*d).judgeChangeLaneToRight('D'));
}

TEST_F(LaneChangeOnCrossroadsTest, TheMovementOfAChangeEndsOnTheNewLaneWithTheRegistryAgreeing)
{
    GVehicle* own = carNeedingLeftLane(lane(0)->length() - 80, 10);
    evaluate(own);
    VehicleDriving* d = own->driver();
    ASSERT_EQ(d->tracingType(), 1);
    const QPointF end = d->laneChanger().trace().points().last();

    bool switched = false;
    for (int step = 0; step < 200 && d->tracingType() != 0; ++step) {
        ASSERT_TRUE(DrivingAccess::travel(*d, 0.5, 1));
        if (!switched && d->laneNumber() == 1) {
            switched = true;
            // Once the lane number has switched the vehicle counts on the new lane, and on the
            // old one too while it is still beside it (the first two thirds of the path).
            RunContext::vehicles().calcGVehicleOnLane();
            EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(1)).contains(own));
            EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).contains(own));
        }
    }
    EXPECT_TRUE(switched);
    EXPECT_EQ(d->tracingType(), 0);
    EXPECT_TRUE(d->laneChanger().trace().points().isEmpty());
    EXPECT_EQ(d->laneNumber(), 1);
    EXPECT_EQ(positionOf(own).mpLane, lane(1));
    EXPECT_EQ(d->differToTargetLaneNumber(), 0);
    // On the centre line of the new lane, past the end of the path.
    QPointF foot;
    int segment = -1;
    GeometryTools().getNearestProofFromPointToPoints(QPointF(d->motion().x(), d->motion().y()), lane(1)->centerPoints(),
                                                     foot, segment, 0);
    EXPECT_LT(QLineF(foot, QPointF(d->motion().x(), d->motion().y())).length(), 0.01);
    EXPECT_GE(lane(1)->distToStartPoint(QPointF(d->motion().x(), d->motion().y())) + 0.01,
              lane(1)->distToStartPoint(end));

    RunContext::vehicles().calcGVehicleOnLane();
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInSameLane(lane(1)).contains(own));
    EXPECT_FALSE(RunContext::vehicles().lGVehicleInSameLane(lane(0)).contains(own));
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(own), RunContext::vehicles().lGVehicleInSameLane(lane(1)));
    // The next evaluation on the target lane starts nothing.
    evaluate(own);
    EXPECT_EQ(d->tracingType(), 0);
}

// ---------------------------------------------------------------------------------------------

class LaneChangeStartTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        ILink* link = net()->createLink3D({QVector3D(0, 0, 0), QVector3D(400, 0, 0)}, 3);
        ASSERT_TRUE(link);
        mLink = GLink::iToGLink(link);
    }

    GLane* lane(int index) const { return mLink->mlGLane.at(index); }

    // A car on the lane with its centre dist from the lane start, at the speed (km/h), with the
    // gap to its leader and the lanes still to change.
    GVehicle* carAt(int laneIndex, double dist, double kmh, double frontGap, int lanesToChange)
    {
        GVehicle* v = pooledVehicle(mLink, new Vehicle(VehicleType()));
        makeCar(v, kmh / 3.6);
        VehicleDriving* d = v->driver();
        QPointF point;
        int segment = 0;
        EXPECT_TRUE(lane(laneIndex)->getPointAndIndexByDist(dist, point, segment));
        d->motion().setLaneNumber(laneIndex);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpRoad = mLink;
            p.mpLane = lane(laneIndex);
            p.mSegmIndex = segment;
        });
        {
            auto w = d->neighbours().write();
            w->mDistFront = frontGap;
        }
        d->laneChanger().setTargetLaneDiff(lanesToChange);
        return v;
    }

    GLink* mLink = nullptr;
};

TEST_F(LaneChangeStartTest, TheManoeuvreLengthFollowsSpeedGapAndRoomLeft)
{
    struct Row
    {
        const char* name;
        bool left;
        double kmh, frontGap, toLaneEnd;
        int lanesToChange;
        bool starts;
        double length; // along the target lane from the foot point
    };
    const Row rows[] = {
        {"70 km/h, two lanes to go, 300 m left", true, 70, 100, 300, 2, true, 37.5},
        {"8 km/h to the left behind a close leader", true, 8, 1.5, 200, 1, false, 0},
        {"8 km/h to the left with 4 m ahead", true, 8, 4, 200, 1, true, 12},
        {"8 km/h to the right behind a close leader", false, 8, 1.5, 200, -1, true, 15},
        {"exactly 10 km/h to the right", false, 10, 1.5, 200, -1, true, 22.5},
        {"30 km/h to the right, 20 m left", false, 30, 100, 20, -1, true, 19.9},
        {"0.05 m left: two thirds of it", true, 40, 100, 0.05, 1, true, 0.033},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int from = row.left ? 0 : 1;
        GVehicle* v = carAt(from, lane(from)->length() - row.toLaneEnd, row.kmh, row.frontGap, row.lanesToChange);
        VehicleDriving* d = v->driver();
        const QPointF start(d->motion().x(), d->motion().y());
        RoadAndSegmIndex index = d->roadAndSegm();
        row.left ? DrivingAccess::laneChangeManoeuvre(*d).toLeftLane(index, false)
                 : DrivingAccess::laneChangeManoeuvre(*d).toRightLane(index, false);
        EXPECT_EQ(d->tracingType(), row.starts ? (row.left ? 1 : 2) : 0);
        ASSERT_EQ(d->laneChanger().trace().points().isEmpty(), !row.starts);
        if (!row.starts)
            continue;
        const QPointF end = d->laneChanger().trace().points().last();
        EXPECT_NEAR(end.x() - start.x(), row.length, 1e-6);
        const int to = row.left ? from + 1 : from - 1;
        EXPECT_NEAR(end.y(), lane(to)->centerPoints()->first().y(), 1e-6) << "ends on the target lane";
        EXPECT_EQ(d->laneChanger().trace().points().first(), start);
        EXPECT_EQ(d->laneChanger().trace().points().size(), lanechange::LaneChangeManoeuvre::pathPointCount());
        EXPECT_NEAR(d->laneChanger().trace().length(), d->changingTraceLength(), 1e-9);

        // A second start while the path exists changes nothing.
        const QList<QPointF> path = d->laneChanger().trace().points();
        row.left ? DrivingAccess::laneChangeManoeuvre(*d).toRightLane(index, true)
                 : DrivingAccess::laneChangeManoeuvre(*d).toLeftLane(index, true);
        EXPECT_EQ(d->laneChanger().trace().points(), path);
        EXPECT_EQ(d->tracingType(), row.left ? 1 : 2);
    }
}

TEST_F(LaneChangeStartTest, NoLaneOnThatSideStartsNothing)
{
    GVehicle* leftmost = carAt(2, 100, 50, 100, 1);
    GVehicle* rightmost = carAt(0, 100, 50, 100, -1);
    leftmost->driver()->toLeftLane(true);
    rightmost->driver()->toRightLane(true);
    EXPECT_EQ(leftmost->driver()->tracingType(), 0);
    EXPECT_EQ(rightmost->driver()->tracingType(), 0);
    EXPECT_TRUE(leftmost->driver()->changingTrace().isEmpty());
    EXPECT_TRUE(rightmost->driver()->changingTrace().isEmpty());
}

TEST_F(LaneChangeStartTest, AFreeChangeLeftIsAbandonedWhenTheLeftLaneStops)
{
    // A free change to the left is under way; the left lane stands, the own lane too.
    struct Row
    {
        int segmentInPath;
        bool bent;
    };
    // 50 points: bent back only after the first segment and up to a third of the points.
    const Row rows[] = {{0, false}, {1, true}, {16, true}, {17, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.segmentInPath);
        GVehicle* v = carAt(0, 100, 50, 100, 0);
        VehicleDriving* d = v->driver();
        RoadAndSegmIndex index = d->roadAndSegm();
        DrivingAccess::laneChangeManoeuvre(*d).toLeftLane(index, true);
        ASSERT_EQ(d->tracingType(), 1);
        {
            auto w = d->neighbours().write();
            w->mDistFront = 1;
            w->mSpeedFront = 0;
            w->mDistLFront = 1;
            w->mSpeedLFront = 0;
        }
        d->motion().setSpeed(0.05);
        EXPECT_TRUE(DrivingAccess::laneChangeManoeuvre(*d).judgeDismissChangeLaneFreely());
        d->laneChanger().setTraceSegment(row.segmentInPath);
        DrivingAccess::laneChangeManoeuvre(*d).dismissChangeLane();
        EXPECT_EQ(d->laneChanger().trace().kind(), row.bent ? int(Trace::Dismissed) : int(Trace::LaneChange));
        if (row.bent) {
            // The path now ends on the own lane.
            EXPECT_NEAR(d->laneChanger().trace().points().last().y(), lane(0)->centerPoints()->first().y(), 1e-6);
            EXPECT_FALSE(DrivingAccess::laneChangeManoeuvre(*d).judgeDismissChangeLaneFreely())
                << "a dismissed path is not dismissed again";
        }
        // With the target lane still ahead the change is kept.
        d->initTrace();
        d->laneChanger().setTracingType(0);
    }
}

TEST_F(LaneChangeStartTest, AChangeDismissedAfterTheLaneSwitchTakesTheCarBackToTheLaneItLeft)
{
    // A change to the left from lane 0 whose movement has already switched the car onto lane 1:
    // bent back, the car is on lane 0 again (number and lane object), the path switched no lane;
    // before the switch the dismissal leaves the lane alone.
    for (const bool switched : {true, false}) {
        SCOPED_TRACE(switched ? "switched" : "not yet switched");
        GVehicle* v = carAt(0, 100, 50, 100, 0);
        VehicleDriving* d = v->driver();
        RoadAndSegmIndex index = d->roadAndSegm();
        DrivingAccess::laneChangeManoeuvre(*d).toLeftLane(index, true);
        ASSERT_EQ(d->tracingType(), 1);
        if (switched) {
            d->motion().setLaneNumber(1);
            d->motion().change([&](RoadAndSegmIndex& p) { p.mpLane = lane(1); });
            d->laneChanger().setLaneSwitchedOnTrace(true);
        }
        d->laneChanger().setTraceSegment(1);
        DrivingAccess::laneChangeManoeuvre(*d).dismissChangeLane();
        ASSERT_EQ(d->laneChanger().trace().kind(), int(Trace::Dismissed));
        EXPECT_EQ(d->laneNumber(), 0);
        EXPECT_EQ(d->roadAndSegm().mpLane, lane(0));
        EXPECT_FALSE(d->laneChanger().laneSwitchedOnTrace());
        EXPECT_NEAR(d->laneChanger().trace().points().last().y(), lane(0)->centerPoints()->first().y(), 1e-6);
        d->initTrace();
        d->laneChanger().setTracingType(0);
    }
}

} // namespace lane_change_test

namespace lane_change_test {

TEST_F(LaneChangeOnCrossroadsTest, AFreeChangePassesAStandingLeaderOnlyOutsideTheFreeChangeInterval)
{
    // A car at 10 m/s close behind a standing car, the left lane open with a car at 12 m/s
    // further ahead; both lanes serve its route. A car changes freely at most every 20 s, and a
    // bus lane on the left is open only to type code 3.
    struct Row
    {
        const char* name;
        double lastChangeMs; // simulation time of the last change (now is 0)
        bool leftIsBusLane;
        long typeCode;
        bool changes;
    };
    const Row rows[] = {
        {"last change 30 s ago", -30000, false, 1, true},
        {"last change 15 s ago", -15000, false, 1, false},
        {"a bus lane on the left", -30000, true, 1, false},
        {"a bus lane on the left, type code 3", -30000, true, 3, true},
    };
    const QString ownType = lane(1)->laneRecord()->actionType;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        lane(1)->laneRecord()->actionType = row.leftIsBusLane ? gSpecialWords.lanes.mBusLane : ownType;
        GVehicle* own = car(0, 150, 10);
        own->driver()->laneChanger().setTargetLanes({0, 1});
        own->driver()->laneChanger().setLastChangeTime(row.lastChangeMs);
        own->vehicleRecord()->mVehicleType.vehicleTypeCode = row.typeCode;
        car(0, 160, 0);
        car(1, 190, 12);
        evaluate(own);
        EXPECT_EQ(own->driver()->differToTargetLaneNumber(), 0);
        EXPECT_EQ(own->driver()->tracingType(), row.changes ? 1 : 0);
    }
    lane(1)->laneRecord()->actionType = ownType;
}

TEST_F(LaneChangeOnCrossroadsTest, AFreeChangeNotesItsSideAtTheStartAndHoldsOffTheNextOne)
{
    // The free change of the case above walked through its stages: started (the time of the
    // change and of the change to the left), driven to its end on the left lane, after which the
    // next free change waits for the interval.
    GVehicle* own = car(0, 150, 10);
    VehicleDriving* d = own->driver();
    LaneChanger& changer = d->laneChanger();
    changer.setTargetLanes({0, 1});
    changer.setLastChangeTime(-30000);
    car(0, 160, 0);
    car(1, 190, 12);
    ASSERT_EQ(changer.lastLeftChangeTime(), -10000);
    ASSERT_EQ(changer.lastRightChangeTime(), -10000);
    EXPECT_TRUE(changer.freeChangeWaitOver(0));

    evaluate(own);
    ASSERT_EQ(d->tracingType(), 1);
    EXPECT_DOUBLE_EQ(changer.lastChangeTime(), 0) << "now";
    EXPECT_EQ(changer.lastLeftChangeTime(), 0);
    EXPECT_EQ(changer.lastRightChangeTime(), -10000) << "a change to the left leaves the right side's time";
    EXPECT_FALSE(changer.freeChangeWaitOver(0));
    EXPECT_FALSE(changer.freeChangeWaitOver(changer.freeChangeInterval() - 1));
    EXPECT_TRUE(changer.freeChangeWaitOver(changer.freeChangeInterval()));

    for (int step = 0; step < 400 && d->tracingType() != 0; ++step)
        ASSERT_TRUE(DrivingAccess::travel(*d, 0.5, 1));
    ASSERT_EQ(d->tracingType(), 0);
    EXPECT_EQ(d->laneNumber(), 1);
    EXPECT_EQ(changer.targetLanes(), (QList<int>{0, 1})) << "a free change keeps the wish";
    EXPECT_DOUBLE_EQ(changer.lastChangeTime(), 0);
    EXPECT_EQ(changer.lastRightChangeTime(), -10000);
    EXPECT_FALSE(changer.freeChangeWaitOver(0)) << "the end of the change starts the wait too";
}

// Two approaches whose lane connectors end on the same lane, and a lane connector crossing
// another, on the sample crossroads.
class ConnectorSharingTest : public LaneChangeOnCrossroadsTest
{
protected:
    void SetUp() override
    {
        LaneChangeOnCrossroadsTest::SetUp();
        gpScene->buildRelations(); // merging lanes and crossing points, as a run builds them
    }
    // Two lane connectors of different connectors that end on the same lane.
    bool mergingPair(GLaneConnector*& first, GLaneConnector*& second) const
    {
        for (GLaneConnector* a : gpScene->mlGLaneConnector)
            for (GLaneConnector* b : gpScene->mlGLaneConnector)
                if (a != b && a->toGLane() && a->toGLane() == b->toGLane() && a->gConnector() != b->gConnector()) {
                    first = a;
                    second = b;
                    return true;
                }
        return false;
    }
    // A started car on the lane connector with its centre toEnd before its end.
    GVehicle* carOn(GLaneConnector* lc, double toEnd, double speed)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(lc, new Vehicle(VehicleType()));
        v->startDriving();
        makeCar(v, speed);
        VehicleDriving* d = v->driver();
        const double dist = lc->length() - toEnd;
        QPointF point;
        int segment = 0;
        EXPECT_TRUE(lc->getPointAndIndexByDist(dist, point, segment));
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().change([&](RoadAndSegmIndex& p) { p.mSegmIndex = segment; });
        mVehicles.append(v);
        return v;
    }
    void evaluateOnConnector(GVehicle* v)
    {
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        RoadAndSegmIndex index = positionOf(v);
        v->driver()->calcTracingType(index);
    }
};

TEST_F(ConnectorSharingTest, OfTwoCarsMergingSideBySideTheOneBehindWaits)
{
    GLaneConnector* a = nullptr;
    GLaneConnector* b = nullptr;
    ASSERT_TRUE(mergingPair(a, b));
    struct Row
    {
        const char* name;
        double ownToEnd, otherToEnd;
        int ownType;
    };
    const Row rows[] = {
        {"side by side, 2 m behind", 3, 1, 0},
        {"well behind", 25, 1, 1},
        {"ahead of the other", 1, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* own = carOn(a, row.ownToEnd, 5);
        GVehicle* other = carOn(b, row.otherToEnd, 5);
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        const QList<GVehicle*> merging =
            RunContext::vehicles().lGVehicleMergingSameLane(own, NetUnits::metresToPixels(10000));
        EXPECT_TRUE(merging.contains(other));
        EXPECT_FALSE(merging.contains(own));
        evaluateOnConnector(own);
        EXPECT_EQ(own->driver()->followingType(), row.ownType);
    }
}

TEST_F(ConnectorSharingTest, ACarStandingInTheCrossingStopsTheCarApproachingIt)
{
    GLaneConnector* own = nullptr;
    const QList<CrossPointInfo*>* points = nullptr;
    for (GLaneConnector* lc : gpScene->mlGLaneConnector) {
        points = gpScene->lCrossPointInfo(lc);
        if (points && !points->isEmpty()) {
            own = lc;
            break;
        }
    }
    ASSERT_TRUE(own);
    const CrossPointInfo* c = points->first();
    const double ownAt = GeometryTools().distToFirstPoint(c->point, own->centerPoints());
    ASSERT_GT(ownAt, 12);
    struct Row
    {
        const char* name;
        double pastPoint; // the crossing car's distance past the point; 0: no crossing car
        int expected;
    };
    const Row rows[] = {
        {"a car stands in the conflict area", 1, 8},
        {"the crossing car has cleared it", 15, 1},
        {"nobody crosses", 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* approaching = carOn(own, own->length() - (ownAt - 10), 10);
        if (row.pastPoint > 0)
            carOn(c->otherGlc, c->otherGlc->length() - (c->distance + row.pastPoint), 0);
        evaluateOnConnector(approaching);
        EXPECT_EQ(approaching->driver()->followingType(), row.expected);
        if (row.expected == 8)
            EXPECT_EQ(approaching->driver()->bounds().crossingGap(), 0);
    }
}

} // namespace lane_change_test

namespace lane_change_test {

// What the on-link rules know of a placed vehicle for its trip, from its driving's parts.
lanechange::OnLinkVehicle onLinkVehicle(GVehicle* v)
{
    VehicleDriving* d = v->driver();
    return {v,
            v->vehicleRecord(),
            &d->motion(),
            &d->plugin(),
            &d->laneChanger(),
            &d->route().routeTargetLanes(),
            DrivingAccess::cautionVehicle(*d)};
}

// The values of the step the rules read, from the vehicle's parts as they stand.
lanechange::OnLinkStep onLinkStep(GVehicle* v)
{
    VehicleDriving* d = v->driver();
    lanechange::OnLinkStep step;
    step.station = d->busStop().station();
    step.toStation = d->busStop().distToGBusStation(d->motion().distanceInRoad(), v->vehicleRecord()->mLength / 2);
    step.lampAhead = d->ahead().lamp() != nullptr;
    step.startBatch = long(d->times().startBatch());
    return step;
}

// Answers the rules' asks from the vehicle's driving (the distance to the end from mToEnd when
// set, no decision point and no plug-in hook due), keeps a log of the gaps judged (accepted as
// mAccepts says) and of the changes started (the tracing type then says a change is under way),
// counts the new choices of the next road and fails on anything else, which the cases do not
// expect the rules to ask or do.
class DrivingAsks final : public lanechange::OnLinkAsks
{
public:
    explicit DrivingAsks(GVehicle* v) : mDriving(*v->driver()) {}
    double toEnd() override { return mToEnd >= 0 ? mToEnd : mDriving.distToEnd(false); }
    double toDecisionPoint(RoadAndSegmIndex&, double) override { return -1; }
    ISection* road() override { return mDriving.roadAndSegm().mpRoad; }
    ISection* nextRoad() override { return mDriving.route().nextRoad(); }
    bool followsRoute() override { return mDriving.route().routing(); }
    bool frontOnOtherRoad() override { return mDriving.neighbours().frontOnOtherRoad(); }
    NeighborVehicle storedNeighbours() override { return mDriving.neighbours().startedCopy(); }
    double storedSideRearGap(bool left) override
    {
        return left ? mDriving.neighbours().record().mDistLRear : mDriving.neighbours().record().mDistRRear;
    }
    bool hookDue(int) override { return false; }
    void follow(int) override { unexpected(0); }
    void chooseNextRoad() override { ++nextRoadChoices; }
    void routeTargetsTaken() override { mDriving.route().clearRouteTargetLanes(); }
    bool acceptsGap(bool left, char kind) override
    {
        log += QStringLiteral("gap %1 %2; ").arg(left ? "left" : "right").arg(QChar(kind));
        return mAccepts;
    }
    void startChange(RoadAndSegmIndex&, bool left, bool force) override
    {
        log += QStringLiteral("%1 %2; ").arg(left ? "left" : "right", force ? "forced" : "smooth");
        mDriving.laneChanger().setTracingType(left ? DrivingStates::ToLeftLane : DrivingStates::ToRightLane);
    }
    bool changeFreely(NeighborVehicle&, RoadAndSegmIndex&) override { return unexpected(false); }
    bool changeStripFreely(RoadAndSegmIndex&) override { return unexpected(false); }

    double mToEnd = -1; // px; negative: the driving's own distance
    bool mAccepts = false;
    QString log;
    int nextRoadChoices = 0;

private:
    template <class T> T unexpected(T value)
    {
        ADD_FAILURE() << "the rules asked what the case does not expect";
        return value;
    }

    VehicleDriving& mDriving;
};

TEST_F(LaneChangeOnCrossroadsTest, LaneTypesOpenToVehicleTypes)
{
    struct Row
    {
        const char* name;
        QString laneType;
        long typeCode;
        QString typeName;
        bool usable;
    };
    const Row rows[] = {
        {"a car on a motor lane", gSpecialWords.lanes.mMotorizedLane, 1, "car", true},
        {"a bicycle on a motor lane", gSpecialWords.lanes.mMotorizedLane, 6, "bike", false},
        {"a car on a non-motor lane", gSpecialWords.lanes.mNonMotorizedLane, 1, "car", false},
        {"a bicycle on a non-motor lane", gSpecialWords.lanes.mNonMotorizedLane, 5, "bike", true},
        {"a bicycle on a shared lane", gSpecialWords.lanes.mMixedLane, 7, "bike", true},
        {"a car on a bus lane", gSpecialWords.lanes.mBusLane, 1, "car", false},
        {"a bus on a bus lane", gSpecialWords.lanes.mBusLane, 4, gSpecialWords.vehicles.mBus, true},
        {"any vehicle on an unnamed lane type", QString(), 6, "bike", true},
    };
    GVehicle* v = car(0, 100, 10);
    const QString kept = lane(1)->laneRecord()->actionType;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        v->vehicleRecord()->mVehicleType.vehicleTypeCode = row.typeCode;
        v->vehicleRecord()->mVehicleType.vehicleTypeName = row.typeName;
        // The vocabulary's own word, then the same word read anew (a string of its own, as a network
        // file gives it), then the word written over the last row's type in place.
        const lanechange::LaneChangeOnLink rules(onLinkVehicle(v));
        lane(1)->laneRecord()->actionType = row.laneType;
        EXPECT_EQ(rules.judgeIfOnTargetLaneByVehiType(lane(1)), row.usable);
        lane(1)->laneRecord()->actionType = QString(row.laneType.constData(), row.laneType.size());
        EXPECT_EQ(rules.judgeIfOnTargetLaneByVehiType(lane(1)), row.usable);
        QString& inPlace = lane(1)->laneRecord()->actionType;
        inPlace.detach();
        inPlace.replace(0, inPlace.size(), row.laneType);
        EXPECT_EQ(rules.judgeIfOnTargetLaneByVehiType(lane(1)), row.usable);
    }
    lane(1)->laneRecord()->actionType = kept;
}

TEST(LaneTypeWordsTest, ATypeIsTheWordOnlyWithEveryUnitTheSame)
{
    const QString word = QString::fromUtf8("\u673a\u52a8\u8f66\u9053");
    struct Row
    {
        const char* name;
        QString type;
        QString word;
        bool same;
    };
    const Row rows[] = {
        {"the word itself", word, word, true},
        {"the word as a string of its own", QString(word.constData(), word.size()), word, true},
        {"the last unit differs", QString::fromUtf8("\u673a\u52a8\u8f66\u9054"), word, false},
        {"only the high byte of the last unit differs", QStringLiteral("busA"), QString::fromUtf8("bus\u0141"), false},
        {"a prefix of the word", word.left(3), word, false},
        {"the word and more", word + QLatin1Char('x'), word, false},
        {"no type against the word", QString(), word, false},
        {"a null and an empty type", QString(), QStringLiteral(""), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lanetypes::is(row.type, row.word), row.same);
        EXPECT_EQ(lanetypes::is(row.type, row.word), row.type == row.word);
    }
}

TEST_F(LaneChangeOnCrossroadsTest, ALaneClosedToTheVehicleTypeIsLeftForTheOthers)
{
    // Lane 1 becomes a bus lane: a car entering the link notes it as closed and targets lane 0;
    // within the last 50 m the route's own target lanes hold again.
    const QString kept = lane(1)->laneRecord()->actionType;
    lane(1)->laneRecord()->actionType = gSpecialWords.lanes.mBusLane;
    GVehicle* own = car(1, 20, 10);
    VehicleDriving* d = own->driver();
    d->laneChanger().clearTargetLanes();
    d->route().setRouteTargetLanes({1});
    RoadAndSegmIndex index = positionOf(own);
    lanechange::LaneChangeOnLink rules(onLinkVehicle(own));
    DrivingAsks asks(own);
    rules.judgeIfOnTargetLane(index, onLinkStep(own), asks);
    EXPECT_EQ(d->laneChanger().typeClosedLanes(), QList<int>{1});
    EXPECT_EQ(d->laneChanger().targetLanes(), QList<int>{0});
    EXPECT_EQ(d->differToTargetLaneNumber(), -1);

    // Near the end of the link.
    QPointF point;
    int segment = 0;
    ASSERT_TRUE(lane(1)->getPointAndIndexByDist(lane(1)->length() - 30, point, segment));
    d->motion().setX(point.x());
    d->motion().setY(point.y());
    d->motion().setDistanceInRoad(lane(1)->length() - 30);
    d->motion().change([&](RoadAndSegmIndex& p) { p.mSegmIndex = segment; });
    index = positionOf(own);
    rules.judgeIfOnTargetLane(index, onLinkStep(own), asks);
    EXPECT_EQ(d->laneChanger().targetLanes(), QList<int>{1});
    EXPECT_TRUE(d->laneChanger().typeClosedLanes().isEmpty());
    EXPECT_EQ(d->differToTargetLaneNumber(), 0);
    // The route's own target lanes were taken over: the route forgets them.
    EXPECT_TRUE(d->route().routeTargetLanes().isEmpty());
    lane(1)->laneRecord()->actionType = kept;
}

TEST_F(LaneChangeOnCrossroadsTest, ACarOnALaneClosedToItsTypeLeavesItWhateverTheRulesBeforeAnswered)
{
    // A car (4.5 long, 10 m/s, scale 1) on lane 1 whose only target lane is lane 0 on its right, 110 m
    // before the end as its rules are told: b = 107.75 > 100 and a safe distance of 110 - 2.25 - 15.75
    // = 92 m (not too early), so the rule far from the end decides. With a car ahead on lane 0 and no
    // leader (997.75 m to a missing one, above the 92 m) the queue test says staying behind it is
    // reasonable: no change now. On a lane closed to cars (a non-motor lane) that answer does not
    // hold it there once it is more than five lengths (22.5 m) into the road: it changes at once,
    // forced. A change the rules before started already is left as it is.
    struct Row
    {
        const char* name;
        bool closed;     // lane 1 a non-motor lane, else the sample's own type
        double at;       // the own centre along lane 1
        bool rightFront; // a car 20 m ahead on lane 0
        bool accepts;    // the mandatory gap judged
        const char* log;
        int result;
    };
    const Row rows[] = {
        {"closed, the queue test says wait: forced all the same", true, 40, true, false, "right forced; ", -1},
        {"open, the queue test says wait: it waits", false, 40, true, false, "", -1},
        {"closed but only 20 m into the road: it waits", true, 20, true, false, "", -1},
        {"closed, no queue, a gap: the smooth change stays", true, 40, false, true, "gap right M; right smooth; ", -1},
        {"closed, no queue, no gap: forced", true, 40, false, false, "gap right M; right forced; ", -1},
        {"open, no queue, no gap: nothing decided", false, 40, false, false, "gap right M; ", 1},
    };
    const QString kept = lane(1)->laneRecord()->actionType;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        lane(1)->laneRecord()->actionType = row.closed ? gSpecialWords.lanes.mNonMotorizedLane : kept;
        GVehicle* own = car(1, row.at, 10);
        VehicleDriving* d = own->driver();
        d->laneChanger().setTargetLanes({0});
        d->route().setRouteTargetLanes({0});
        if (row.rightFront)
            car(0, row.at + 20, 10);
        RunContext::vehicles().calcGVehicleOnLane();
        d->neighbours().searchFront(*d, true);
        d->neighbours().searchRear(*d);
        d->neighbours().searchSides(*d);
        NeighborVehicle snapshot = d->neighbours().startedCopy();
        ASSERT_EQ(snapshot.mpRFront.load() != nullptr, row.rightFront);
        lanechange::LaneChangeOnLink rules(onLinkVehicle(own));
        DrivingAsks asks(own);
        asks.mToEnd = 110;
        asks.mAccepts = row.accepts;
        RoadAndSegmIndex index = positionOf(own);
        bool endEvaluation = false;
        EXPECT_EQ(rules.changeLaneOnLink(snapshot, index, onLinkStep(own), asks, endEvaluation), row.result);
        EXPECT_EQ(asks.log, QString::fromLatin1(row.log));
        EXPECT_FALSE(endEvaluation);
        EXPECT_EQ(d->laneChanger().typeClosedLanes(), row.closed ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(d->differToTargetLaneNumber(), -1);
    }
    lane(1)->laneRecord()->actionType = kept;
}

TEST_F(LaneChangeOnCrossroadsTest, TheDecisionTowardsTheTargetLaneByTheRoomLeft)
{
    // A car (4.5 long, 10 m/s, scale 1) 100 m into the 300 m approach on lane 0 whose route goes on
    // from lane 1 only, nobody around it: one lane to the left, the safe distance D - 2.25 - 15.75
    // (D the distance to the end), b = D - 2.25. More than 100 m of safe distance a lane is too early
    // to change; with b above 100 m a mandatory gap is judged and a change starts smoothly into it;
    // nearer the end an urgent gap, taken smoothly on a road longer than 150 m; without one the change
    // waits until the safe distance is below 1 m, and is then forced.
    struct Row
    {
        const char* name;
        double toEnd; // D
        bool accepts; // the gap judged
        const char* log;
        int result;
        bool endEvaluation;
    };
    const Row rows[] = {
        {"too early: 282 m of safe distance", 300, true, "", 1, true},
        {"far from the end with a mandatory gap", 110, true, "gap left M; left smooth; ", -1, false},
        {"far from the end without a gap", 110, false, "gap left M; ", 1, false},
        {"near the end with an urgent gap", 50, true, "gap left F; left smooth; ", -1, false},
        {"near the end without a gap, 32 m of safe distance", 50, false, "gap left F; ", 1, false},
        {"no gap and 0.5 m of safe distance: forced", 18.5, false, "gap left F; left forced; ", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* own = carNeedingLeftLane(100, 10);
        lanechange::LaneChangeOnLink rules(onLinkVehicle(own));
        DrivingAsks asks(own);
        asks.mToEnd = row.toEnd;
        asks.mAccepts = row.accepts;
        RoadAndSegmIndex index = positionOf(own);
        NeighborVehicle nobody;
        bool endEvaluation = false;
        EXPECT_EQ(rules.changeLaneOnLink(nobody, index, onLinkStep(own), asks, endEvaluation), row.result);
        EXPECT_EQ(asks.log, QString::fromLatin1(row.log));
        EXPECT_EQ(endEvaluation, row.endEvaluation);
        EXPECT_EQ(own->driver()->differToTargetLaneNumber(), 1);
        EXPECT_NEAR(own->driver()->laneChanger().safeChangeDistance(), row.toEnd - 18, 1e-9);
    }
}

TEST_F(LaneChangeOnCrossroadsTest, NearTheEndWithoutAnUrgentGapTheFollowerBesideIsJudgedByItsSpeedAsTheStepSeesIt)
{
    // A 45 m vehicle at 10 m/s (scale 1) on lane 1 whose target lane is lane 0 on its right, 85 m
    // before the end as its rules are told: b = 62.5, above 60 m and below the (0.5 + 1) x 45 =
    // 67.5 m in which it must squeeze in; the safe distance is negative (not too early); no urgent
    // gap. It changes at once, forced, when the follower on the right lane is not faster than
    // itself, else it gives way (9). The follower's speed is the one of this step's neighbours,
    // not the one the stored record kept from the search.
    struct Row
    {
        const char* name;
        double stepRearSpeed;   // the follower's speed in the step's neighbours
        double storedRearSpeed; // the one the stored record kept
        const char* log;
        int result;
    };
    const Row rows[] = {
        {"the follower is slower now", 5, 15, "gap right F; right forced; ", -1},
        {"the follower is faster now", 15, 5, "gap right F; ", 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* own = car(1, 100, 10);
        own->vehicleRecord()->mLength = 45;
        VehicleDriving* d = own->driver();
        d->laneChanger().setTargetLanes({0});
        d->route().setRouteTargetLanes({0});
        {
            auto stored = d->neighbours().write();
            stored->mDistRRear = 30;
            stored->mSpeedRRear = row.storedRearSpeed;
        }
        NeighborVehicle snapshot;
        snapshot.mDistRRear = 30;
        snapshot.mSpeedRRear = row.stepRearSpeed;
        lanechange::LaneChangeOnLink rules(onLinkVehicle(own));
        DrivingAsks asks(own);
        asks.mToEnd = 85;
        RoadAndSegmIndex index = positionOf(own);
        bool endEvaluation = false;
        EXPECT_EQ(rules.changeLaneOnLink(snapshot, index, onLinkStep(own), asks, endEvaluation), row.result);
        EXPECT_EQ(asks.log, QString::fromLatin1(row.log));
        EXPECT_FALSE(endEvaluation);
        EXPECT_EQ(d->differToTargetLaneNumber(), -1);
    }
}

TEST_F(LaneChangeOnCrossroadsTest, TheSafeChangeDistanceLeavesRoomForUpToTwoLanes)
{
    // A car (4.5 long, scale 1) that is no bus, without a plug-in or V2X record: the distance is the
    // room to the end D less half the length and 3.5 lengths (15.75) for each lane to cross, two at
    // most. A failed attempt (a negative distance before) with more than 100 m now has the next
    // road chosen anew.
    struct Row
    {
        const char* name;
        double toEnd;    // D
        int lanes;       // the difference to the target lane
        double previous; // the distance the last judgement kept
        double safe;     // expected
        int nextRoadChoices;
    };
    const Row rows[] = {
        {"on a target lane", 200, 0, 0, 200 - 2.25, 0},
        {"one lane to the left", 200, 1, 0, 200 - 2.25 - 15.75, 0},
        {"two lanes to the left", 200, 2, 0, 200 - 2.25 - 31.5, 0},
        {"three lanes to the right count as two", 200, -3, 0, 200 - 2.25 - 31.5, 0},
        {"too near the end: negative", 10, 1, 0, 10 - 2.25 - 15.75, 0},
        {"a failed attempt with room again", 200, 0, -8, 200 - 2.25, 1},
        {"a failed attempt with less than 100 m", 90, 0, -8, 90 - 2.25, 0},
        {"exactly 100 m is not more", 102.25, 0, -8, 100, 0},
    };
    GVehicle* own = car(0, 100, 10);
    LaneChanger& state = own->driver()->laneChanger();
    lanechange::LaneChangeOnLink rules(onLinkVehicle(own));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state.setTargetLaneDiff(row.lanes);
        state.setSafeChangeDistance(row.previous);
        DrivingAsks asks(own);
        asks.mToEnd = row.toEnd;
        EXPECT_NEAR(rules.distChangeLaneSafe(nullptr, asks), row.safe, 1e-9);
        EXPECT_NEAR(state.safeChangeDistance(), row.safe, 1e-9);
        EXPECT_EQ(asks.nextRoadChoices, row.nextRoadChoices);
    }
}

TEST_F(LaneChangeOnCrossroadsTest, AStoppedCarWithRoomBesideItStartsTowardsItsTargetLane)
{
    // Standing, 40 m before the end, its target lane on the left; the room beside it decides.
    struct Row
    {
        const char* name;
        double besideOffset; // centre of the car on the left lane relative to the own centre; 0: none
        int expected;
        bool changes;
    };
    const Row rows[] = {
        {"nobody beside", 0, 5, true},
        {"a car alongside: it moves up instead", 1, 6, false},
        {"a car well ahead", 20, 5, true},
    };
    const double at = lane(0)->length() - 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        releaseVehicles();
        GVehicle* own = carNeedingLeftLane(at, 0);
        if (row.besideOffset != 0)
            car(1, at + row.besideOffset, 0);
        RunContext::vehicles().calcGVehicleOnLane();
        RoadAndSegmIndex index = positionOf(own);
        VehicleDriving* d = own->driver();
        d->neighbours().searchFront(*d, true);
        d->neighbours().searchSides(*d);
        d->laneChanger().setTargetLaneDiff(1);
        d->neighbours().setFrontOnOtherRoad(true);
        NeighborVehicle snapshot = d->neighbours().startedCopy();
        const int result = DrivingAccess::judgeFollowingType(*d, snapshot, index);
        EXPECT_EQ(d->tracingType(), row.changes ? 1 : 0);
        EXPECT_EQ(result, row.expected);
    }
}

} // namespace lane_change_test

namespace lane_change_test {

TEST_F(LaneChangeOnCrossroadsTest, GapAcceptanceAddsTheFixedTermsUnscaledAndConvertsTheSpeedTerms)
{
    // A standing car and a leader on the left lane at speed s (scene units per second), free
    // kind: required = 1.0 + 1.0 (as they stand) + m2p(0.35 * (0 - s) / 3.6) + m2p(0.25 * s / 3.6).
    struct Row
    {
        double scale; // metres per scene unit
        double leaderSpeed;
        double gap;
        double required;
        bool passes;
    };
    const Row rows[] = {
        {0.5, 0, 1.9, 2.0, false},
        {0.5, 0, 2.1, 2.0, true},
        {0.5, 3.6, 1.9, 2.0 - 0.7 + 0.5, true},
        {1.0, 3.6, 1.9, 2.0 - 0.35 + 0.25, false},
    };
    GVehicle* own = car(0, 150, 0);
    GVehicle* leader = car(1, 160, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale << ", speed " << row.leaderSpeed);
        setScale(row.scale);
        leader->driver()->motion().setSpeed(row.leaderSpeed);
        EXPECT_EQ(
            DrivingAccess::laneChangeManoeuvre(*own->driver()).judgeChangeLaneToLeft(leader, row.gap, nullptr, 0, 'D'),
            row.passes);
        EXPECT_NEAR(own->driver()->laneChanger().requiredGapFront(), row.required, 1e-9);
        // The right-hand form judges the vehicles and gaps it is given, not the stored right-lane
        // neighbours (none here, 1000 m away: every row would pass on them).
        EXPECT_EQ(
            DrivingAccess::laneChangeManoeuvre(*own->driver()).judgeChangeLaneToRight(leader, row.gap, nullptr, 0, 'D'),
            row.passes);
        EXPECT_NEAR(own->driver()->laneChanger().requiredGapFront(), row.required, 1e-9);
    }
    setScale(1);
}

} // namespace lane_change_test

namespace lane_change_test {

TEST_F(LaneChangeOnCrossroadsTest, AVehicleJudgesGapsWithTheLaneChangeSettingsOfItsSetUp)
{
    // A standing car, a standing leader on the left lane, the free kind without the distance term:
    // required = b0 + rand of the free set as it stood when the car was set up (the built-in set:
    // 1.0 + 1.0; with b0 5: 5.0 + 1.0), whatever the settings say afterwards.
    const QList<ChangeLaneModelParam> before = NetworkSettings::ofOpenNetwork().drivingModels.laneChange;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange.clear();
    GVehicle* builtIn = car(0, 150, 0);
    ChangeLaneModelParam wide(1);
    wide.headBeit0 = 5;
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange << wide;
    GVehicle* withWide = car(0, 100, 0);
    GVehicle* leader = car(1, 160, 0);
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange.clear();
    struct Row
    {
        GVehicle* own;
        double required;
    };
    for (const Row& row : {Row{builtIn, 2.0}, Row{withWide, 6.0}}) {
        SCOPED_TRACE(row.required);
        EXPECT_FALSE(
            DrivingAccess::laneChangeManoeuvre(*row.own->driver()).judgeChangeLaneToLeft(leader, 1.5, nullptr, 0, 'D'));
        EXPECT_NEAR(row.own->driver()->laneChanger().requiredGapFront(), row.required, 1e-9);
    }
    NetworkSettings::ofOpenNetwork().drivingModels.laneChange = before;
}

} // namespace lane_change_test

// The rule that weighs staying behind a slow queue on the target lane, called alone.
struct lanechange::LaneChangeOnLink::TestAccess
{
    static bool judgeChangeLaneFront(LaneChangeOnLink& part, GVehicle* front, double& gap, OnLinkAsks& asks)
    {
        return part.judgeChangeLaneFront(front, gap, asks);
    }
};

namespace lane_change_test {

// What the queue rule asks of the vehicle: its stored neighbours, its road and the room to the end.
class QueueRuleAsks final : public lanechange::OnLinkAsks
{
public:
    QueueRuleAsks(ISection* road, const NeighborVehicle& stored) : mpRoad(road), mStored(stored) {}
    double toEnd() override { return 500; }
    double toDecisionPoint(RoadAndSegmIndex&, double) override { return -1; }
    ISection* road() override { return mpRoad; }
    ISection* nextRoad() override { return nullptr; }
    bool followsRoute() override { return false; }
    bool frontOnOtherRoad() override { return false; }
    NeighborVehicle storedNeighbours() override { return mStored; }
    double storedSideRearGap(bool) override { return 1000; }
    bool hookDue(int) override { return false; }
    void follow(int) override {}
    void chooseNextRoad() override {}
    void routeTargetsTaken() override {}
    bool acceptsGap(bool, char) override { return false; }
    void startChange(RoadAndSegmIndex&, bool, bool) override {}
    bool changeFreely(NeighborVehicle&, RoadAndSegmIndex&) override { return false; }
    bool changeStripFreely(RoadAndSegmIndex&) override { return false; }

private:
    ISection* mpRoad;
    NeighborVehicle mStored;
};

TEST_F(LaneChangeOnCrossroadsTest, BehindASlowQueueTheOwnLeaderCountsWhenItStaysBeyondTheGapToTheQueue)
{
    // A car at 4 px/s on lane 0, the end of a slow queue (1 px/s, nothing ahead of it) on lane 1
    // 20 px further on, the own leader 10 px ahead at speed vL. With the gap g to the queue's end
    // (bumper to bumper, straight line) and e = g + its length, staying behind the queue is
    // reasonable when the leader's half length + vL * e / v + 10 exceeds g.
    GVehicle* own = car(0, 100, 4);
    GVehicle* queueEnd = car(1, 120, 1);
    GVehicle* leader = car(0, 114.5, 0);
    own->driver()->laneChanger().setSafeChangeDistance(100);
    const double v = 4;
    const double half = 4.5 / 2;
    const QPointF ownPoint(own->driver()->motion().x(), own->driver()->motion().y());
    const QPointF queuePoint(queueEnd->driver()->motion().x(), queueEnd->driver()->motion().y());
    const double g = QLineF(ownPoint, queuePoint).length() - 2 * half;
    const double e = g + 4.5;
    struct Row
    {
        const char* name;
        double reach; // the leader's half length + vL * e / v + its gap
        bool stays;
    };
    const Row rows[] = {
        {"short of the gap", g - 1, false},
        {"between the gap and e", (g + e) / 2, true},
        {"beyond e", e + 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NeighborVehicle stored = own->driver()->neighbours().startedCopy();
        stored.mpFront = leader;
        stored.mDistFront = 10;
        stored.mSpeedFront = (row.reach - half - 10) * v / e;
        QueueRuleAsks asks(positionOf(own).mpRoad, stored);
        double gap = 0;
        EXPECT_EQ(lanechange::LaneChangeOnLink::TestAccess::judgeChangeLaneFront(DrivingAccess::onLink(*own->driver()),
                                                                                  queueEnd, gap, asks),
                  row.stays);
        EXPECT_NEAR(gap, g, 1e-9);
    }
}

} // namespace lane_change_test
