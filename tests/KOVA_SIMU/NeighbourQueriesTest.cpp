// Neighbours on the sample crossroads: vehicles placed on an approach find their leader and
// follower on the same lane and the vehicles beside them on the next lane, with centre-to-centre
// distances from the registry and net gaps in the driving state; a red lamp at the stop line
// becomes the obstacle ahead.
#include <gtest/gtest.h>

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "CrossPointInfo.h"
#include "CrossroadsVehiclesFixture.h"
#include "DrivingTestAccess.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "NetUnits.h"
#include "RunImage.h"
#include "SampleNets.h"
#include "SteppedOnThisThread.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace neighbour_queries_test {

class NeighbourQueriesTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // The first lane connector of the approach's first outgoing connector that leaves the lane.
    GLaneConnector* laneConnectorFrom(int laneIndex) const
    {
        for (ILaneConnector* lc : mLink->toConnectors().first()->laneConnectors())
            if (lc->fromLane() && lc->fromLane()->id() == lane(laneIndex)->id())
                return GLaneConnector::iToGLaneConnector(lc);
        return nullptr;
    }
    // Every lane connector of the approach's first outgoing connector that leaves the lane.
    QList<GLaneConnector*> laneConnectorsFrom(int laneIndex) const
    {
        QList<GLaneConnector*> out;
        for (ILaneConnector* lc : GConnector::iToGConnector(mLink->toConnectors().first())->laneConnectors())
            if (lc->fromLane() && lc->fromLane()->id() == lane(laneIndex)->id())
                out += GLaneConnector::iToGLaneConnector(lc);
        return out;
    }

    // A started vehicle on the lane connector, dist pixels from its start.
    GVehicle* placeOn(GLaneConnector* lc, double dist)
    {
        GVehicle* v = RunContext::vehicles().pools().vehicles().acquire();
        v->init(lc, new Vehicle(VehicleType()));
        v->startDriving();
        VehicleDriving* d = v->driver();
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
};

TEST_F(NeighbourQueriesTest, LeaderAndFollowerOnTheSameLaneWithCentreDistances)
{
    // Lane 0: 50, 80, 120 m; lane 1: 100 m (must not be taken as leader or follower).
    GVehicle* rear = place(0, 50);
    GVehicle* middle = place(0, 80);
    GVehicle* front = place(0, 120);
    place(1, 100);
    RunContext::vehicles().calcGVehicleOnLane();

    struct Case
    {
        const char* name;
        GVehicle* vehicle;
        GVehicle* leader;
        double leaderDist;
        GVehicle* follower;
        double followerDist;
    };
    const double far = NetUnits::metresToPixels(1000);
    const Case cases[] = {
        {"rear", rear, middle, 30, nullptr, far},
        {"middle", middle, front, 40, rear, 30},
        {"front (more than 30 m to the end)", front, nullptr, far, middle, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double dist = -1;
        EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(c.vehicle, dist, true), c.leader);
        EXPECT_NEAR(dist, c.leaderDist, 1e-6);
        dist = -1;
        EXPECT_EQ(RunContext::vehicles().distanceInSameLaneRear(c.vehicle, dist), c.follower);
        EXPECT_NEAR(dist, c.followerDist, 1e-6);
    }
}

// The forms a plug-in calls with a list of its own: the side queries look among the listed
// vehicles on the lane beside by lane number and compare distances along the road; the front and
// same-lane rear forms answer from the registry's lists whatever the list holds.
TEST_F(NeighbourQueriesTest, TheListFormsAnswerFromTheListOrFromTheRegistry)
{
    // Lane 0: 50, 80, 120; lane 1: 60, 100.
    GVehicle* a = place(0, 50);
    GVehicle* b = place(0, 80);
    GVehicle* c = place(0, 120);
    GVehicle* d = place(1, 60);
    GVehicle* e = place(1, 100);
    RunContext::vehicles().calcGVehicleOnLane();
    VehicleSupervisor& vs = RunContext::vehicles();
    QList<GVehicle*> all{a, b, c, d, e};
    QList<GVehicle*> onlyE{e};
    QList<GVehicle*> none;
    const double far = NetUnits::metresToPixels(1000);

    using Query = GVehicle* (VehicleSupervisor::*)(QList<GVehicle*>&, GVehicle*, double&);
    const struct
    {
        const char* name;
        Query query;
        QList<GVehicle*>* list;
        GVehicle* vehicle;
        GVehicle* found;
        double dist;
    } cases[] = {
        {"left front", &VehicleSupervisor::distanceInLeftLaneFront, &all, b, e, 20},
        {"left rear", &VehicleSupervisor::distanceInLeftLaneRear, &all, b, d, 20},
        {"left rear, not listed", &VehicleSupervisor::distanceInLeftLaneRear, &onlyE, b, nullptr, far},
        {"left front of the last", &VehicleSupervisor::distanceInLeftLaneFront, &all, c, nullptr, far},
        {"right front", &VehicleSupervisor::vehicleInRightLaneFront, &all, e, c, 20},
        {"right rear", &VehicleSupervisor::vehicleInRightLaneRear, &all, e, b, 20},
        {"right of the rightmost lane", &VehicleSupervisor::vehicleInRightLaneFront, &all, b, nullptr, far},
        {"same lane rear, list not read", &VehicleSupervisor::distanceInSameLaneRear, &none, c, b, 40},
        {"same lane rear of the last", &VehicleSupervisor::distanceInSameLaneRear, &none, a, nullptr, far},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        double dist = -1;
        EXPECT_EQ((vs.*row.query)(*row.list, row.vehicle, dist), row.found);
        EXPECT_NEAR(dist, row.dist, 1e-6);
    }

    EXPECT_EQ(vs.lGVehicleInLeftLane(all, b), (QList<GVehicle*>{d, e}));
    EXPECT_EQ(vs.lGVehicleInLeftLane(onlyE, a), QList<GVehicle*>{e});
    EXPECT_EQ(vs.lGVehicleInRightLane(all, e), (QList<GVehicle*>{a, b, c}));
    EXPECT_TRUE(vs.lGVehicleInRightLane(all, b).isEmpty()) << "no lane right of lane 0";
    double dist = -1;
    EXPECT_EQ(vs.distanceNearestInFront(none, b, dist, true), c);
    EXPECT_NEAR(dist, 40, 1e-6);
}

// A vehicle whose road id names a section it is not registered on (none holds a vehicle) is
// taken out of the lane lists by the front search, which then finds no leader for it, and is
// given its road's id.
TEST_F(NeighbourQueriesTest, TheFrontSearchTakesOutAVehicleRegisteredOnNoSection)
{
    GVehicle* rear = place(0, 50);
    GVehicle* middle = place(0, 80);
    GVehicle* front = place(0, 120);
    RunContext::vehicles().calcGVehicleOnLane();
    double dist = -1;
    ASSERT_EQ(RunContext::vehicles().distanceNearestInFront(middle, dist, true), front);

    middle->driver()->motion().setRoadId(mLink->id() + 987654);
    dist = -1;
    EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(middle, dist, true), nullptr);
    EXPECT_DOUBLE_EQ(dist, NetUnits::metresToPixels(1000));
    EXPECT_EQ(middle->driver()->motion().roadId(), mLink->id());
    EXPECT_EQ(RunContext::vehicles().lGVehicleInSameLane(lane(0)), (QList<GVehicle*>{front, rear}));
}

TEST_F(NeighbourQueriesTest, NearTheLaneEndTheLeaderIsLookedForOnTheNextLaneConnector)
{
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    GVehicle* own = place(0, lane(0)->length() - 10);
    GVehicle* beyond = placeOn(lc, 5);
    RunContext::vehicles().calcGVehicleOnLane();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    ASSERT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), QList<GVehicle*>{beyond});

    VehicleDriving* d = own->driver();
    d->route().setNextRoad(GConnector::iToGConnector(lc->connector()));
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = lc; });
    struct Case
    {
        const char* name;
        bool crossSections;
        GVehicle* leader;
        double dist;
    };
    const Case cases[] = {
        {"across", true, beyond, 15},
        {"own lane only", false, nullptr, NetUnits::metresToPixels(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double dist = -1;
        EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(own, dist, c.crossSections), c.leader);
        EXPECT_NEAR(dist, c.dist, 1e-6);
    }
    // More than 30 m from the end nothing beyond the lane is looked at.
    GVehicle* early = place(1, lane(1)->length() - 40);
    early->driver()->route().setNextRoad(d->route().nextRoad());
    RunContext::vehicles().calcGVehicleOnLane();
    double dist = -1;
    EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(early, dist, true), nullptr);
}

TEST_F(NeighbourQueriesTest, OnALaneConnectorBothSearchesFindTheSameLeader)
{
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    GVehicle* rear = placeOn(lc, 5);
    GVehicle* front = placeOn(lc, 12);
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    ASSERT_EQ(RunContext::vehicles().lGVehileInSameGLC(lc), (QList<GVehicle*>{front, rear}));
    // Batches 1 and 11 after the start use the linear scan, the others the list index.
    for (int batch : {1, 2, 11, 12}) {
        SCOPED_TRACE(batch);
        rear->setCurrBatchNumber(batch);
        double dist = -1;
        EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(rear, dist, false), front);
        EXPECT_NEAR(dist, 7, 1e-6);
    }
    // A stale list index is covered by the search.
    rear->setListIndex(7);
    rear->setCurrBatchNumber(2);
    double dist = -1;
    EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(rear, dist, false), front);
    EXPECT_NEAR(dist, 7, 1e-6);
}

TEST_F(NeighbourQueriesTest, DrivingStateStoresNetGapsAndSpeeds)
{
    GVehicle* rear = place(0, 50);
    GVehicle* middle = place(0, 80);
    GVehicle* front = place(0, 120);
    front->driver()->motion().setSpeed(7);
    rear->driver()->motion().setSpeed(3);
    RunContext::vehicles().calcGVehicleOnLane();

    VehicleDriving* d = middle->driver();
    d->neighbours().searchFront(*d, true);
    d->neighbours().searchRear(*d);
    const double half = middle->length() / 2;
    EXPECT_EQ(d->neighbours().record().mpFront, front);
    EXPECT_NEAR(d->neighbours().record().mDistFront, 40 - half - front->length() / 2, 1e-6);
    EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedFront, 7);
    EXPECT_EQ(d->neighbours().record().mpRear, rear);
    EXPECT_NEAR(d->neighbours().record().mDistRear, 30 - half - rear->length() / 2, 1e-6);
    EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedRear, 3);

    // Alone at the front: no leader, 1000 m less its own half length, leader speed 280 m/s.
    VehicleDriving* f = front->driver();
    f->neighbours().searchFront(*f, true);
    EXPECT_EQ(f->neighbours().record().mpFront, nullptr);
    EXPECT_NEAR(f->neighbours().record().mDistFront, NetUnits::metresToPixels(1000) - front->length() / 2, 1e-6);
    EXPECT_DOUBLE_EQ(f->neighbours().record().mSpeedFront, NetUnits::metresToPixels(280));

    // A second search keeps the gap the first one stored as the previous front distance.
    const double firstGap = d->neighbours().record().mDistFront;
    moveTo(middle, 0, 90);
    RunContext::vehicles().calcGVehicleOnLane();
    d->neighbours().searchFront(*d, true);
    EXPECT_NEAR(d->neighbours().record().mDistFront, firstGap - 10, 1e-6);
    EXPECT_DOUBLE_EQ(d->neighbours().previousFrontDistance(), firstGap);
}

TEST_F(NeighbourQueriesTest, SideNeighboursAcrossLanesIncludingOverlaps)
{
    GVehicle* own = place(0, 100);
    GVehicle* leftAhead = place(1, 125);
    GVehicle* leftBehind = place(1, 98); // overlaps the own vehicle: a negative net gap
    RunContext::vehicles().calcGVehicleOnLane();

    double dist = -1;
    EXPECT_EQ(RunContext::vehicles().distanceInLeftLaneFront(own, dist), leftAhead);
    EXPECT_NEAR(dist, 25, 1e-6);
    dist = -1;
    EXPECT_EQ(RunContext::vehicles().distanceInLeftLaneRear(own, dist), leftBehind);
    EXPECT_NEAR(dist, 2, 1e-6);
    // Lane 0 is the rightmost lane: nothing to the right.
    dist = -1;
    EXPECT_EQ(RunContext::vehicles().vehicleInRightLaneFront(own, dist), nullptr);
    EXPECT_DOUBLE_EQ(dist, NetUnits::metresToPixels(1000));
    // Seen from the left lane, the own vehicle is the right-hand leader of the rear one.
    dist = -1;
    EXPECT_EQ(RunContext::vehicles().vehicleInRightLaneFront(leftBehind, dist), own);
    EXPECT_NEAR(dist, 2, 1e-6);
    EXPECT_EQ(RunContext::vehicles().lGVehicleInLeftLane(own), (QList<GVehicle*>{leftAhead, leftBehind}));
    EXPECT_TRUE(RunContext::vehicles().lGVehicleInRightLane(own).isEmpty());

    VehicleDriving* d = own->driver();
    d->neighbours().searchSides(*d);
    EXPECT_EQ(d->neighbours().record().mpLFront, leftAhead);
    EXPECT_EQ(d->neighbours().record().mpLRear, leftBehind);
    EXPECT_LT(d->neighbours().record().mDistLRear, 0);
    EXPECT_EQ(d->neighbours().record().mpRFront, nullptr);
    EXPECT_EQ(d->neighbours().record().mpRRear, nullptr);
    // Each side's front and rear found at once, on its own or with the other side, are what the
    // four queries find one by one.
    for (GVehicle* v : {own, leftAhead, leftBehind}) {
        for (int offset : {1, -1}) {
            SCOPED_TRACE(offset);
            const bool left = offset > 0;
            double frontDist = -1;
            double rearDist = NetUnits::metresToPixels(1000);
            GVehicle* front = left ? RunContext::vehicles().distanceInLeftLaneFront(v, frontDist)
                                   : RunContext::vehicles().vehicleInRightLaneFront(v, frontDist);
            GVehicle* rear = left ? RunContext::vehicles().distanceInLeftLaneRear(v, rearDist)
                                  : RunContext::vehicles().vehicleInRightLaneRear(v, rearDist);
            const VehicleSupervisor::BothSides sides = RunContext::vehicles().neighboursOnBothSides(v);
            for (const VehicleSupervisor::SideNeighbours& both :
                 {RunContext::vehicles().neighboursBeside(v, offset), left ? sides.left : sides.right}) {
                EXPECT_EQ(both.front, front);
                EXPECT_EQ(both.frontDist, frontDist);
                EXPECT_EQ(both.rear, rear);
                EXPECT_EQ(both.rearDist, rearDist);
            }
        }
    }
}

// A side without a neighbour: 1000 m away, less the own half length at efficiency 1; ahead at
// 1000 m/s at efficiency 1 and at 120 km/h above it, behind at rest. Lane 0 has no lane to its
// right, and the lane to its left is empty here.
TEST_F(NeighbourQueriesTest, AMissingSideNeighbourIsFarAwayAtTheSpeedOfTheEfficiency)
{
    GVehicle* own = place(0, 100);
    RunContext::vehicles().calcGVehicleOnLane();
    VehicleDriving* d = own->driver();
    const int savedEfficiency = kovatest::runSettings().efficiency;
    struct Case
    {
        int efficiency;
        double gap;        // m, before the own half length is taken off
        bool lessOwnHalf;  // the gap is taken less the own half length
        double frontSpeed; // m/s
    };
    for (const Case& c : {Case{1, 1000, true, 1000}, Case{2, 1000, false, 120 / 3.6}}) {
        SCOPED_TRACE(c.efficiency);
        kovatest::runSettings().efficiency = c.efficiency;
        d->neighbours().searchSides(*d);
        const double gap = NetUnits::metresToPixels(c.gap) - (c.lessOwnHalf ? own->length() / 2 : 0);
        EXPECT_EQ(d->neighbours().record().mpLFront, nullptr);
        EXPECT_EQ(d->neighbours().record().mpLRear, nullptr);
        EXPECT_EQ(d->neighbours().record().mpRFront, nullptr);
        EXPECT_EQ(d->neighbours().record().mpRRear, nullptr);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mDistLFront, gap);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mDistLRear, gap);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mDistRFront, gap);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mDistRRear, gap);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedLFront, NetUnits::metresToPixels(c.frontSpeed));
        EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedRFront, NetUnits::metresToPixels(c.frontSpeed));
        EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedLRear, 0);
        EXPECT_DOUBLE_EQ(d->neighbours().record().mSpeedRRear, 0);
    }
    kovatest::runSettings().efficiency = savedEfficiency;
}

// The record as it is handed out, whole or as the leader and one side, from the thread that steps
// the vehicle (which reads it without the lock) and from any other thread: each slot's neighbour
// with its present speed, an empty slot with the values it holds, a neighbour not yet started
// taken out 1000 m away (a leader then at 150 m/s, a follower at rest, a side vehicle at its speed).
TEST_F(NeighbourQueriesTest, TheRecordIsHandedOutSlotBySlotAsItStandsOnEveryThread)
{
    enum Slot { Front, Rear, LFront, LRear, RFront, RRear, kSlots };
    using Vehicles = RelaxedAtomic<GVehicle*> NeighborVehicle::*;
    using Values = RelaxedAtomic<double> NeighborVehicle::*;
    struct Field
    {
        Vehicles vehicle;
        Values gap;
        Values speed;
    };
    const Field fields[kSlots] = {
        {&NeighborVehicle::mpFront, &NeighborVehicle::mDistFront, &NeighborVehicle::mSpeedFront},
        {&NeighborVehicle::mpRear, &NeighborVehicle::mDistRear, &NeighborVehicle::mSpeedRear},
        {&NeighborVehicle::mpLFront, &NeighborVehicle::mDistLFront, &NeighborVehicle::mSpeedLFront},
        {&NeighborVehicle::mpLRear, &NeighborVehicle::mDistLRear, &NeighborVehicle::mSpeedLRear},
        {&NeighborVehicle::mpRFront, &NeighborVehicle::mDistRFront, &NeighborVehicle::mSpeedRFront},
        {&NeighborVehicle::mpRRear, &NeighborVehicle::mDistRRear, &NeighborVehicle::mSpeedRRear},
    };
    GVehicle* own = place(0, 100);
    VehicleDriving* d = own->driver();
    GVehicle* around[kSlots];
    for (int i = 0; i < kSlots; ++i) {
        around[i] = place(1, 20 + 10 * i);
        around[i]->driver()->motion().setSpeed(1.5 + i);
    }

    enum State { Started, NotStarted, Empty };
    struct Case
    {
        const char* what;
        Slot slot; // the one slot in the state; every other one holds a started neighbour
        State state;
    };
    const Case cases[] = {
        {"every neighbour started", Front, Started},
        {"leader not started", Front, NotStarted},
        {"follower not started", Rear, NotStarted},
        {"left leader not started", LFront, NotStarted},
        {"left follower not started", LRear, NotStarted},
        {"right leader not started", RFront, NotStarted},
        {"right follower not started", RRear, NotStarted},
        {"no leader", Front, Empty},
        {"no follower", Rear, Empty},
        {"no left leader", LFront, Empty},
        {"no left follower", LRear, Empty},
        {"no right leader", RFront, Empty},
        {"no right follower", RRear, Empty},
    };
    const double far = NetUnits::metresToPixels(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NeighborVehicle expected;
        {
            auto w = d->neighbours().write();
            for (int i = 0; i < kSlots; ++i) {
                const bool empty = i == c.slot && c.state == Empty;
                (*w).*fields[i].vehicle = empty ? nullptr : around[i];
                (*w).*fields[i].gap = 3.25 + i;
                (*w).*fields[i].speed = 40.5 + i; // the stored speed, stale once a neighbour is in the slot
                around[i]->setStarted(!(i == c.slot && c.state == NotStarted));
                expected.*fields[i].vehicle = empty ? nullptr : around[i];
                expected.*fields[i].gap = 3.25 + i;
                expected.*fields[i].speed = empty ? 40.5 + i : 1.5 + i;
            }
        }
        if (c.state == NotStarted) {
            expected.*fields[c.slot].vehicle = nullptr;
            expected.*fields[c.slot].gap = far;
            if (c.slot == Front)
                expected.*fields[c.slot].speed = NetUnits::metresToPixels(150);
            else if (c.slot == Rear)
                expected.*fields[c.slot].speed = 0;
        }
        for (const bool stepping : {true, false}) {
            SCOPED_TRACE(stepping ? "on the stepping thread" : "on another thread");
            const steppedonthisthread::Scope scope(stepping ? d : nullptr);
            const NeighborVehicle whole = d->neighbours().startedCopy();
            for (int i = 0; i < kSlots; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(whole.*fields[i].vehicle, expected.*fields[i].vehicle);
                EXPECT_EQ(whole.*fields[i].gap, expected.*fields[i].gap);
                EXPECT_EQ(whole.*fields[i].speed, expected.*fields[i].speed);
            }
            for (const bool left : {true, false}) {
                SCOPED_TRACE(left ? "left" : "right");
                const NeighboursOnSide side = d->neighbours().startedOnSide(left);
                const Field& sideFront = fields[left ? LFront : RFront];
                const Field& sideRear = fields[left ? LRear : RRear];
                EXPECT_EQ(side.front, expected.mpFront);
                EXPECT_EQ(side.gapFront, expected.mDistFront);
                EXPECT_EQ(side.speedFront, expected.mSpeedFront);
                EXPECT_EQ(side.sideFront, expected.*sideFront.vehicle);
                EXPECT_EQ(side.gapSideFront, expected.*sideFront.gap);
                EXPECT_EQ(side.speedSideFront, expected.*sideFront.speed);
                EXPECT_EQ(side.sideRear, expected.*sideRear.vehicle);
                EXPECT_EQ(side.gapSideRear, expected.*sideRear.gap);
                EXPECT_EQ(side.speedSideRear, expected.*sideRear.speed);
            }
        }
    }
    for (GVehicle* v : around)
        v->setStarted(true);
}

// A listed vehicle's position along its lane is measured from the segment its position records,
// its point taken to lie on that segment: off the centre line (a change of lanes under way) it
// counts its straight distance from the segment's start, not its foot's.
TEST_F(NeighbourQueriesTest, AListedVehicleIsMeasuredFromTheSegmentItRecords)
{
    GVehicle* own = place(0, 100);
    GVehicle* behind = place(1, 60);
    RunContext::vehicles().calcGVehicleOnLane();
    const QList<QPointF>& centre = *lane(1)->centerPoints();
    const int segment = positionOf(behind).mSegmIndex;
    ASSERT_GE(segment, 0);
    ASSERT_LT(segment + 1, centre.size());
    const QPointF start = centre.at(segment);
    const QPointF on(behind->driver()->motion().x(), behind->driver()->motion().y());
    const QLineF normal = QLineF(start, centre.at(segment + 1)).normalVector().unitVector();
    const QPointF off = on + 20 * (normal.p2() - normal.p1()); // 20 px sideways

    double onLine = NetUnits::metresToPixels(1000);
    ASSERT_EQ(RunContext::vehicles().distanceInLeftLaneRear(own, onLine), behind);
    behind->driver()->motion().setX(off.x());
    behind->driver()->motion().setY(off.y());
    double offLine = NetUnits::metresToPixels(1000);
    ASSERT_EQ(RunContext::vehicles().distanceInLeftLaneRear(own, offLine), behind);
    const double straight = QLineF(start, off).length() - QLineF(start, on).length();
    ASSERT_GT(straight, 1);
    EXPECT_NEAR(onLine - offLine, straight, 1e-9);
    EXPECT_NEAR(RunContext::vehicles().neighboursOnBothSides(own).left.rearDist, offLine, 1e-9);
    // On a lane-change path the point the path keeps is measured, not the position.
    Trace& trace = behind->driver()->laneChanger().trace();
    trace.lay(Trace::LaneChange, {on, off}, segment, segment);
    trace.setVertPoint(on);
    double traced = NetUnits::metresToPixels(1000);
    ASSERT_EQ(RunContext::vehicles().distanceInLeftLaneRear(own, traced), behind);
    EXPECT_NEAR(traced, onLine, 1e-9);
    EXPECT_NEAR(RunContext::vehicles().neighboursOnBothSides(own).left.rearDist, onLine, 1e-9);
    trace.clearPoints();
}

// The leader's and the follower's distance are measured from where the vehicle is now, on the
// thread stepping it too, which keeps the vehicle's distance along the lane between two moves.
TEST_F(NeighbourQueriesTest, TheLeadersAndFollowersDistanceFollowAMoveOnTheSteppingThread)
{
    struct Case
    {
        const char* name;
        double other;  // the neighbour's distance from the lane start, px
        double change; // of the distance when the vehicle moves 5 px ahead
        GVehicle* (*query)(GVehicle*, double&);
    };
    const Case cases[] = {
        {"leader", 90, -5,
         [](GVehicle* v, double& dist) { return RunContext::vehicles().distanceNearestInFront(v, dist, false); }},
        {"follower", 20, 5,
         [](GVehicle* v, double& dist) { return RunContext::vehicles().distanceInSameLaneRear(v, dist); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseVehicles();
        GVehicle* own = place(0, 50);
        GVehicle* other = place(0, c.other);
        RunContext::vehicles().calcGVehicleOnLane();
        VehicleDriving* d = own->driver();
        const QList<QPointF>& centre = *lane(0)->centerPoints();
        const int segment = positionOf(own).mSegmIndex;
        ASSERT_LT(segment + 1, centre.size());
        const QLineF unit = QLineF(centre.at(segment), centre.at(segment + 1)).unitVector();
        const QPointF ahead = 5 * (unit.p2() - unit.p1()); // 5 px along the lane

        const steppedonthisthread::Scope stepping(d);
        double before = -1;
        ASSERT_EQ(c.query(own, before), other);
        EXPECT_NEAR(before, std::abs(c.other - 50), 1e-6); // centre to centre
        d->motion().setX(d->motion().x() + ahead.x());
        d->motion().setY(d->motion().y() + ahead.y());
        double after = -1;
        ASSERT_EQ(c.query(own, after), other);
        EXPECT_NEAR(after - before, c.change, 1e-9);
        double elsewhere = -1;
        {
            const steppedonthisthread::Scope notStepping(nullptr);
            ASSERT_EQ(c.query(own, elsewhere), other);
        }
        EXPECT_EQ(after, elsewhere);
    }
}

// The leader beside is as far as its driving state measures it along its lane at its lane number:
// still listed on the lane it left (the lists are rebuilt between batches), it is measured on the
// lane it is on now.
TEST_F(NeighbourQueriesTest, TheLeaderBesideIsMeasuredOnTheLaneItIsOnNow)
{
    GVehicle* own = place(0, 50);
    GVehicle* ahead = place(1, 90);
    RunContext::vehicles().calcGVehicleOnLane();
    VehicleDriving* d = ahead->driver();
    const VehicleSupervisor::SideNeighbours listedLane = RunContext::vehicles().neighboursOnBothSides(own).left;
    ASSERT_EQ(listedLane.front, ahead);
    const double onListedLane = d->distToStartPoint(false, true);

    d->motion().setLaneNumber(0);
    const double onLaneNow = d->distToStartPoint(false, true);
    ASSERT_GT(std::abs(onLaneNow - onListedLane), 1e-3);
    const VehicleSupervisor::SideNeighbours laneNow = RunContext::vehicles().neighboursOnBothSides(own).left;
    ASSERT_EQ(laneNow.front, ahead);
    EXPECT_NEAR(laneNow.frontDist - listedLane.frontDist, onLaneNow - onListedLane, 1e-9);
    EXPECT_EQ(laneNow.rearDist, listedLane.rearDist);
}

TEST_F(NeighbourQueriesTest, SnapshotDropsALeaderThatHasNotStarted)
{
    GVehicle* own = place(0, 50);
    GVehicle* front = place(0, 70);
    RunContext::vehicles().calcGVehicleOnLane();
    own->driver()->neighbours().searchFront(*own->driver(), true);
    ASSERT_EQ(own->driver()->neighbours().record().mpFront, front);

    front->stopDriving();
    const NeighborVehicle copy = own->driver()->neighbours().startedCopy();
    EXPECT_EQ(copy.mpFront, nullptr);
    EXPECT_DOUBLE_EQ(copy.mDistFront, NetUnits::metresToPixels(1000));
    EXPECT_DOUBLE_EQ(copy.mSpeedFront, NetUnits::metresToPixels(150));
    // The stored record keeps it.
    EXPECT_EQ(own->driver()->neighbours().record().mpFront, front);
}

// Whether a vehicle leads: on its road, with nobody ahead or its leader on another road; towards
// the lane's end, with the end (less half the own length) before the leader. A vehicle on a strip
// reads the strips' record, one on the lane the lane's: the record a case does not read holds the
// opposite answer.
TEST_F(NeighbourQueriesTest, AVehicleLeadsWhenNobodyOnItsRoadOrBeforeTheLaneEndIsAhead)
{
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    GVehicle* own = place(0, 100);
    GVehicle* sameRoad = place(0, 150);
    GVehicle* beyond = placeOn(lc, 5);
    VehicleDriving* d = own->driver();
    struct Case
    {
        const char* name;
        bool onStrip;
        GVehicle* leader;
        double gapOverRoom; // the leader's gap less the room to the lane's end, px
        bool onRoad;
        bool leads;
    };
    const Case cases[] = {
        {"nobody ahead", false, nullptr, 0, true, true},
        {"a leader on the own road", false, sameRoad, 0, true, false},
        {"a leader on the lane connector", false, beyond, 0, true, true},
        {"the lane's end before the leader", false, sameRoad, 1, false, true},
        {"the leader before the lane's end", false, sameRoad, -1, false, false},
        {"on a strip, nobody ahead on it", true, nullptr, 0, true, true},
        {"on a strip, a leader on the own road", true, sameRoad, 0, true, false},
        {"on a strip, the lane's end before the leader", true, sameRoad, 1, false, true},
        {"on a strip, the leader before the lane's end", true, sameRoad, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->motion().setVirtualLaneIndex(c.onStrip ? 0 : -1);
        const double room = d->distToEnd(false) - own->length() / 2;
        // The record read, and the other with the opposite answer.
        GVehicle* otherLeader = c.leads ? sameRoad : nullptr;
        const double otherGap = room + (c.leads ? -1 : 1);
        {
            auto w = d->neighbours().writeVirtual();
            w->mpFront = c.onStrip ? c.leader : otherLeader;
            w->mDistFront = c.onStrip ? room + c.gapOverRoom : otherGap;
        }
        d->neighbours().setLeader(c.onStrip ? otherLeader : c.leader);
        d->neighbours().setLeaderGap(c.onStrip ? otherGap : room + c.gapOverRoom);
        EXPECT_EQ(d->neighbours().leads(*d, c.onRoad), c.leads);
    }
    d->motion().setVirtualLaneIndex(-1);
}

TEST_F(NeighbourQueriesTest, DistancesAlongTheLaneAndOverlappingOutlines)
{
    GVehicle* v = place(0, 100);
    VehicleDriving* d = v->driver();
    const double length = lane(0)->length();
    EXPECT_NEAR(d->distToStartPoint(false, true), 100, 1e-6);
    EXPECT_NEAR(d->distToStartPoint(true, true), 100 - v->length() / 2, 1e-6);
    EXPECT_NEAR(d->distToEndpoint(false, true), length - 100, 1e-6);
    EXPECT_NEAR(d->distToEndpoint(true, true, Metric), NetUnits::pixelsToMetres(length - 100 - v->length() / 2), 1e-6);
    EXPECT_NEAR(d->distToEnd(false), length - 100, 1e-6);

    GVehicle* same = place(0, 101);
    EXPECT_DOUBLE_EQ(RunContext::vehicles().distanceTwoVehicle(v, same), 0);
    EXPECT_DOUBLE_EQ(RunContext::vehicles().distanceTwoVehicle(v, nullptr), NetUnits::metresToPixels(1000));
    // A vehicle that is not one of the run's (the interface's own object, as a script makes it)
    // is as far as a missing one, even where its outline would lie over the running vehicle.
    class OutlinedElsewhere : public IVehicle
    {
    public:
        explicit OutlinedElsewhere(QPolygonF outline) : mOutline(std::move(outline)) {}
        QPolygonF boundingPolygon() override { return mOutline; }

    private:
        QPolygonF mOutline;
    };
    OutlinedElsewhere over(v->boundingPolygon());
    EXPECT_DOUBLE_EQ(RunContext::vehicles().distanceTwoVehicle(v, &over), NetUnits::metresToPixels(1000));
    EXPECT_DOUBLE_EQ(RunContext::vehicles().distanceTwoVehicle(&over, v), NetUnits::metresToPixels(1000));
}

// The thread that steps a vehicle keeps its distances along the lane object between two moves; a
// move of any part of the position (road, lane connector, lane) or of the point gives the
// answer measured anew, the same as another thread measures it.
TEST_F(NeighbourQueriesTest, TheSteppingThreadsKeptDistancesFollowEveryMove)
{
    GVehicle* v = place(0, 100);
    VehicleDriving* d = v->driver();
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    const steppedonthisthread::Scope stepping(d);
    // Measured as a thread that does not step the vehicle measures it (nothing kept).
    const auto measured = [d](auto ask) {
        const steppedonthisthread::Scope other(nullptr);
        return ask();
    };
    const auto toEnd = [d] { return d->distToEnd(false); };
    const auto toEndpoint = [d] { return d->distToEndpoint(true, true); };
    const auto fromStart = [d] { return d->distToStartPoint(false, true); };

    struct Move
    {
        const char* what;
        std::function<void()> apply;
    };
    const QPointF onLane(d->motion().x(), d->motion().y());
    const Move moves[] = {
        {"as placed", [] {}},
        {"onto the lane connector at the same point",
         [&] {
             d->motion().change([&](RoadAndSegmIndex& p) {
                 p.mpRoad = lc->gConnector();
                 p.mpLane = nullptr;
                 p.mpLaneConnector = lc;
                 p.mSegmIndex = 0;
             });
         }},
        {"back onto the lane",
         [&] {
             d->motion().change([&](RoadAndSegmIndex& p) {
                 p.mpRoad = mLink;
                 p.mpLane = lane(0);
                 p.mpLaneConnector = nullptr;
             });
         }},
        {"the next lane, the same point", [&] { d->motion().setLaneNumber(1); }},
        {"another point",
         [&] {
             d->motion().setX(onLane.x() + 5);
             d->motion().setY(onLane.y());
         }},
        {"a write that leaves the position as it was", [&] { d->motion().change([](RoadAndSegmIndex&) {}); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        toEnd(); // kept for the position before the move
        move.apply();
        const double expected = measured(toEnd);
        EXPECT_EQ(toEnd(), expected);
        EXPECT_EQ(toEnd(), expected) << "asked again";
        EXPECT_EQ(toEndpoint(), measured(toEndpoint));
        EXPECT_EQ(fromStart(), measured(fromStart));
    }
}

// The distance of a vehicle from its lane object's start is the lane object's own answer for the
// vehicle's point and segment, bit for bit: on a lane and on a lane connector, by the segment index
// and by the foot search, on the thread stepping the vehicle and on another.
TEST_F(NeighbourQueriesTest, TheDistanceFromTheLaneObjectsStartIsItsOwnAnswer)
{
    GVehicle* v = place(0, 100);
    VehicleDriving* d = v->driver();
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    const QPointF onLane(d->motion().x(), d->motion().y());
    const QPointF onConnector = lc->centerPoints().value(1, lc->centerPoints().value(0));
    const struct
    {
        const char* what;
        bool onLaneConnector;
        QPointF offset; // from the point on the lane object, pixels
    } cases[] = {
        {"on the lane's line", false, {0, 0}},       {"beside the lane's line", false, {0, 2}},
        {"ahead and beside", false, {7, -3}},        {"on the lane connector", true, {0, 0}},
        {"beside the lane connector", true, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ILaneObject* object = c.onLaneConnector ? static_cast<ILaneObject*>(lc) : static_cast<ILaneObject*>(lane(0));
        const QPointF point = (c.onLaneConnector ? onConnector : onLane) + c.offset;
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpRoad = c.onLaneConnector ? static_cast<ISection*>(lc->gConnector()) : static_cast<ISection*>(mLink);
            p.mpLane = c.onLaneConnector ? nullptr : lane(0);
            p.mpLaneConnector = c.onLaneConnector ? lc : nullptr;
        });
        d->motion().setLaneNumber(0);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        const int segment = d->motion().segmentIndex();
        for (const bool onCentreLine : {true, false}) {
            SCOPED_TRACE(onCentreLine ? "by the segment index" : "by the foot search");
            const double expected = object->distToStartPointWithSegmIndex(point, segment, onCentreLine, Default);
            EXPECT_EQ(d->distToStartPoint(false, onCentreLine), expected) << "another thread";
            const steppedonthisthread::Scope stepping(d);
            EXPECT_EQ(d->distToStartPoint(false, onCentreLine), expected) << "the stepping thread";
        }
    }
}

TEST_F(NeighbourQueriesTest, RedLampAtTheStopLineIsTheObstacleAhead)
{
    const double length = lane(0)->length();
    GVehicle* v = place(0, length - 10);
    VehicleDriving* d = v->driver();
    RoadAndSegmIndex index = positionOf(v);
    QList<GSignalLamp*> lamps;
    for (GLaneConnector* lc : laneConnectorsFrom(0))
        lamps += gpScene->lGSignalLampOnLaneObject(lc);
    ASSERT_FALSE(lamps.isEmpty());
    GSignalLamp* lamp = lamps.first();
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(lamp->laneObject()->castToLaneConnector());
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = lc; });
    index.mpLaneConnector = lc;
    const double expected = lc->length() - lamp->distToEnd() + 10 - v->length() / 2;

    for (GSignalLamp* other : lamps)
        other->setLampColor(QColor(Qt::gray));
    DrivingAccess::calcRelation(*d, index, VehicleDriving::Refresh::LampOnly);
    EXPECT_EQ(d->ahead().lamp(), nullptr) << "a grey lamp is no obstacle";
    EXPECT_DOUBLE_EQ(d->ahead().distanceToLamp(), NetUnits::metresToPixels(1000));

    lamp->setLampColor(QColor(Qt::red));
    DrivingAccess::calcRelation(*d, index, VehicleDriving::Refresh::LampOnly);
    EXPECT_EQ(d->ahead().lamp(), lamp);
    EXPECT_NEAR(d->ahead().distanceToLamp(), expected, 1e-6);
    EXPECT_NEAR(ObstaclesAhead::toLamp(lamp, true, {index, *d}), expected, 1e-6);
}

// The lamps weighed for a lane object are kept from one sub-step to the next while the run's
// image stands: the answer is the one found without the image, follows the lamp's colour, the
// lane object the vehicle is on and a lamp moved along its lane connector meanwhile.
TEST_F(NeighbourQueriesTest, LampAheadKeptWhileTheImageStandsFollowsColourLaneObjectAndAMovedLamp)
{
    const double length = lane(0)->length();
    GVehicle* v = place(0, length - 10);
    VehicleDriving* d = v->driver();
    RoadAndSegmIndex index = positionOf(v);
    const QList<GLaneConnector*> fromLane = laneConnectorsFrom(0);
    GSignalLamp* lamp = nullptr;
    for (GLaneConnector* lc : fromLane)
        for (GSignalLamp* candidate : gpScene->lGSignalLampOnLaneObject(lc))
            if (!lamp)
                lamp = candidate;
    ASSERT_NE(lamp, nullptr);
    GLaneConnector* lc = GLaneConnector::iToGLaneConnector(lamp->laneObject()->castToLaneConnector());
    GLaneConnector* elsewhere = nullptr;
    for (GLaneConnector* other : fromLane)
        if (other != lc && !gpScene->lGSignalLampOnLaneObject(other).contains(lamp))
            elsewhere = other;
    for (GSignalLamp* other : gpScene->mlGSignalLamp)
        other->setLampColor(QColor(Qt::gray));
    lamp->setLampColor(QColor(Qt::red));
    auto onto = [&](GLaneConnector* to) {
        d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = to; });
        index.mpLaneConnector = to;
    };
    auto look = [&] {
        DrivingAccess::calcRelation(*d, index, VehicleDriving::Refresh::LampOnly);
        return std::make_pair(d->ahead().lamp(), d->ahead().distanceToLamp());
    };
    onto(lc);
    const auto withoutImage = look();
    EXPECT_EQ(withoutImage.first, lamp);

    runimage::build(gpScene);
    EXPECT_EQ(look(), withoutImage) << "first look in the image";
    EXPECT_EQ(look(), withoutImage) << "the kept lamps";
    lamp->setLampColor(QColor(Qt::gray));
    EXPECT_EQ(look().first, nullptr) << "grey while kept";
    lamp->setLampColor(QColor(Qt::red));
    EXPECT_EQ(look(), withoutImage);
    if (elsewhere) {
        onto(elsewhere);
        EXPECT_NE(look().first, lamp) << "another lane connector's lamps";
        onto(lc);
        EXPECT_EQ(look(), withoutImage) << "back on the lamp's lane connector";
    }

    // Placed anew on its lane connector while the image stands: its distance to the end changes.
    const QVector<QPointF> line = lc->centerPoints();
    ASSERT_GE(line.size(), 2);
    const double before = lamp->distToEnd();
    lamp->locate(lamp->pos(), (line.at(0) + line.at(1)) / 2);
    ASSERT_NE(lamp->distToEnd(), before);
    const auto moved = look();
    runimage::clear();
    EXPECT_EQ(look(), moved) << "the moved lamp as found without the image";
    EXPECT_EQ(moved.first, lamp);
    EXPECT_NEAR(moved.second, lc->length() - lamp->distToEnd() + 10 - v->length() / 2, 1e-6);
}

// More lamps than the kept list holds in place, two of them at one spot: the nearest red lamp
// ahead is the obstacle, a tie goes to the lamp listed first on its lane object, and the kept
// lamps answer as the search without the run's image.
TEST_F(NeighbourQueriesTest, SeveralLampsAheadTheNearestCountsAndATieGoesToTheFirstListedAlsoWhenKept)
{
    const double length = lane(0)->length();
    GVehicle* v = place(0, length - NetUnits::metresToPixels(25));
    VehicleDriving* d = v->driver();
    RoadAndSegmIndex index = positionOf(v);
    GLaneConnector* lc = laneConnectorFrom(0);
    ASSERT_NE(lc, nullptr);
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = lc; });
    index.mpLaneConnector = lc;
    QList<GSignalLamp*> onConnector = gpScene->lGSignalLampOnLaneObject(lc);
    ASSERT_FALSE(onConnector.isEmpty());
    ISignalPhase* phase = onConnector.first()->signalPhase();
    ASSERT_NE(phase, nullptr);
    const long laneId = lane(0)->id();
    const double metres = NetUnits::pixelsToMetres(length);
    auto lampAt = [&](const char* name, double fromEndMetres) {
        return GSignalLamp::iToGSignalLamp(
            net()->createSignalLamp(phase, QString::fromLatin1(name), laneId, 0, metres - fromEndMetres));
    };
    GSignalLamp* far = lampAt("far", 4);
    GSignalLamp* tiedFirst = lampAt("tied", 12);
    GSignalLamp* tiedSecond = lampAt("tied too", 12);
    ASSERT_TRUE(far && tiedFirst && tiedSecond);
    gpScene->buildRelations();
    const QList<GSignalLamp*> onLane = gpScene->lGSignalLampOnLaneObject(lane(0));
    ASSERT_TRUE(onLane.contains(far) && onLane.contains(tiedFirst) && onLane.contains(tiedSecond));
    if (onLane.indexOf(tiedSecond) < onLane.indexOf(tiedFirst))
        std::swap(tiedFirst, tiedSecond);
    ASSERT_EQ(tiedFirst->distToEnd(), tiedSecond->distToEnd());
    for (GSignalLamp* other : gpScene->mlGSignalLamp)
        other->setLampColor(QColor(Qt::red));
    auto look = [&] {
        DrivingAccess::calcRelation(*d, index, VehicleDriving::Refresh::LampOnly);
        return std::make_pair(d->ahead().lamp(), d->ahead().distanceToLamp());
    };
    struct Step
    {
        const char* what;
        GSignalLamp* grey; // turned grey before the look (null: none)
        GSignalLamp* expected;
    };
    const Step steps[] = {
        {"all red: the tie at 12 m from the end, the first listed", nullptr, tiedFirst},
        {"the first of the tie grey: the second", tiedFirst, tiedSecond},
        {"both of the tie grey: the lamp 4 m from the end", tiedSecond, far},
    };
    std::vector<std::pair<GSignalLamp*, double>> withoutImage;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.grey)
            step.grey->setLampColor(QColor(Qt::gray));
        const auto found = look();
        EXPECT_EQ(found.first, step.expected);
        withoutImage.push_back(found);
    }
    for (GSignalLamp* lamp : {tiedFirst, tiedSecond})
        lamp->setLampColor(QColor(Qt::red));
    runimage::build(gpScene);
    for (int i = 0; i < int(std::size(steps)); ++i) {
        SCOPED_TRACE(steps[i].what);
        if (steps[i].grey)
            steps[i].grey->setLampColor(QColor(Qt::gray));
        EXPECT_EQ(look(), withoutImage[size_t(i)]) << "first look in the image";
        EXPECT_EQ(look(), withoutImage[size_t(i)]) << "the kept lamps";
    }
    runimage::clear();
}

TEST(ReduceAreaEntrySpeed, MeanMovedByTheRandomNumberModuloTheDeviation)
{
    const struct
    {
        double averageKmh, deviationKmh;
        long random;
        double expectedKmh;
    } cases[] = {
        {50, 0, 7, 50},   // no deviation
        {50, 0.5, 7, 50}, // below 1 km/h: no whole modulus, nothing moves (no division by zero)
        {50, 3, 7, 51},   // 7 mod 3 = 1, odd: up
        {50, 3, 8, 48},   // 8 mod 3 = 2, even: down
        {1, 5, 4, 0},     // below zero: 0
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ObstaclesAhead::entrySpeed(c.averageKmh, c.deviationKmh, c.random, RunContext::scale()),
                    NetUnits::metresToPixels(c.expectedKmh / 3.6), 1e-9)
            << c.averageKmh << " " << c.deviationKmh << " " << c.random;
}

TEST_F(NeighbourQueriesTest, AVehicleWithoutABusLineHasNoStationAhead)
{
    GVehicle* v = place(0, 100);
    RoadAndSegmIndex index = positionOf(v);
    DrivingAccess::calcRelation(*v->driver(), index, VehicleDriving::Refresh::Full);
    EXPECT_EQ(v->driver()->busStop().station(), nullptr);
    // Without a station the distance to one is -1, not a distance from the vehicle's place.
    EXPECT_DOUBLE_EQ(v->driver()->busStop().distToGBusStation(v->driver()->motion().distanceInRoad(), v->length() / 2),
                     -1);
}

// A vehicle comes into a view when its scene position lies strictly inside the view's rectangle
// moved 50 px right and down (unscaled); only the first call that finds it there answers true.
// Worked over the rectangle (0, 0) to (200, 100), whose in-view window is 50 < x < 250 and
// 50 < y < 150, one call after the other on one vehicle.
TEST_F(NeighbourQueriesTest, AVehicleIsFirstlyInViewOnlyAtTheFirstCallThatFindsItThere)
{
    GVehicle* v = place(0, 100);
    VehicleDriving* d = v->driver();
    const QRectF view(0, 0, 200, 100);
    const struct
    {
        double x, y; // scene px
        bool firstly;
        const char* why;
    } calls[] = {
        {100, 100, true, "comes into view"},
        {120, 100, false, "still in view"},
        {50, 100, false, "on the left edge plus 50: out"},
        {249, 149, true, "back in view, near the far corner"},
        {250, 100, false, "on the right edge plus 50: out"},
        {10, 10, false, "inside the rectangle but before its edges plus 50: out"},
        {220, 140, true, "past the rectangle's right and bottom, within 50: in"},
        {220, 140, false, "unmoved"},
        {220, 150, false, "on the bottom edge plus 50: out"},
        {100, 50, false, "on the top edge plus 50: out"},
        {100, 51, true, "just below it: in"},
    };
    EXPECT_FALSE(d->neighbours().lastInViewFirstly()) << "before the first call";
    for (const auto& c : calls) {
        d->motion().setX(c.x);
        d->motion().setY(c.y);
        EXPECT_EQ(d->isInViewFirstly(view), c.firstly) << c.why;
        EXPECT_EQ(d->neighbours().lastInViewFirstly(), c.firstly) << c.why;
    }
}

// Both vehicles at a crossing point (the nearest before it and the nearest past it on the crossing
// lane connector) come from one walk as the two single searches give them, ties and a vehicle right
// at the point included, from the registry's tables and from the published list the run image's
// index names.
TEST_F(NeighbourQueriesTest, BothVehiclesAtACrossingPointComeFromOneWalkAsFromTwoSearches)
{
    gpScene->buildRelations();
    CrossPointInfo* info = nullptr;
    GLaneConnector* crossed = nullptr;
    for (GLaneConnector* lc : qAsConst(gpScene->mlGLaneConnector))
        if (const QList<CrossPointInfo*>* infos = gpScene->lCrossPointInfo(lc))
            for (CrossPointInfo* candidate : *infos)
                if (!info && candidate && candidate->otherGlc && candidate->distance > 12 &&
                    candidate->distance + 8 < candidate->otherGlc->length()) {
                    info = candidate;
                    crossed = lc;
                }
    ASSERT_NE(info, nullptr) << "the crossroads has no crossing point";
    runimage::build(gpScene);
    const runimage::Image* image = runimage::current();
    const std::vector<runimage::Crossing>* crossings =
        runimage::crossingsAlong(crossed, gpScene->lCrossPointInfo(crossed), crossed->centerPoints());
    ASSERT_NE(crossings, nullptr);
    int otherPath = -2;
    for (const runimage::Crossing& crossing : *crossings)
        if (crossing.info == info) {
            EXPECT_EQ(crossing.other, info->otherGlc);
            otherPath = crossing.otherPath;
        }
    ASSERT_GE(otherPath, 0);
    EXPECT_EQ(image->paths()[std::size_t(otherPath)].laneConnector, info->otherGlc);

    GLaneConnector* other = info->otherGlc;
    const double at = info->distance;
    struct Case
    {
        const char* name;
        std::vector<double> offsets; // from the point along the crossing lane connector, pixels
    };
    const Case cases[] = {
        {"none", {}},
        {"one before", {-6}},
        {"one past", {4}},
        {"before and past, two at the same distance each", {-6, 4, -6, 4, -10, 7}},
        {"right at the point", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseVehicles();
        for (double offset : c.offsets)
            placeOn(other, at + offset);
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        for (const bool stepping : {false, true}) {
            SCOPED_TRACE(stepping ? "published list by index" : "registry's tables");
            const steppedonthisthread::Scope scope(stepping && !mVehicles.isEmpty() ? mVehicles.first()->driver()
                                                                                    : nullptr);
            double before = -1, past = -1;
            GVehicle* expectedBefore = RunContext::vehicles().vehicleInLaneConnectorToCross(info, before, false);
            GVehicle* expectedPast = RunContext::vehicles().vehicleInLaneConnectorToCross(info, past, true);
            GVehicle* foundBefore = nullptr;
            GVehicle* foundPast = nullptr;
            double beforeDist = -2, pastDist = -2;
            RunContext::vehicles().vehiclesInLaneConnectorToCross(info, stepping ? otherPath : -1, foundBefore,
                                                                  beforeDist, foundPast, pastDist);
            EXPECT_EQ(foundBefore, expectedBefore);
            EXPECT_EQ(foundPast, expectedPast);
            EXPECT_EQ(beforeDist, before);
            EXPECT_EQ(pastDist, past);
        }
    }
    releaseVehicles();
    RunContext::vehicles().calcGVehicleOnLaneConnector();
    runimage::clear();
}

// A vehicle that stands in a roadside parking stall (or a bus in its station's zone) is no leader:
// the vehicle behind looks past it to the next one, in the list-order search and in the nearest-ahead
// search of a vehicle on a changing trace (which passes over a parked vehicle only); once the parked
// vehicle pulls out it leads again.
TEST_F(NeighbourQueriesTest, AVehicleStandingInAStallIsPassedOverUntilItPullsOut)
{
    GVehicle* rear = place(0, 50);
    GVehicle* middle = place(0, 80);
    GVehicle* front = place(0, 120);
    RunContext::vehicles().calcGVehicleOnLane();
    struct Case
    {
        const char* name;
        void (*mark)(VehicleDriving&);
        bool passedInListOrder;
        bool passedOnTrace;
    };
    const Case cases[] = {
        {"never parked", [](VehicleDriving&) {}, false, false},
        {"pulled into a stall", [](VehicleDriving& d) { d.stall().pullIn(); }, true, true},
        {"pulled out again", [](VehicleDriving& d) { d.stall().pullOut(); }, false, false},
        {"a bus in its station's zone", [](VehicleDriving& d) { d.busStop().setInStationZone(true); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.mark(*middle->driver());
        for (const bool onTrace : {false, true}) {
            SCOPED_TRACE(onTrace ? "on a changing trace" : "in list order");
            rear->driver()->laneChanger().setTracingType(onTrace ? 1 : 0);
            rear->driver()->laneChanger().setLaneSwitchedOnTrace(onTrace);
            const bool passed = onTrace ? c.passedOnTrace : c.passedInListOrder;
            double dist = -1;
            EXPECT_EQ(RunContext::vehicles().distanceNearestInFront(rear, dist, false), passed ? front : middle);
            EXPECT_NEAR(dist, passed ? 70 : 30, 1e-6);
        }
        middle->driver()->busStop().setInStationZone(false);
    }
}

} // namespace neighbour_queries_test
