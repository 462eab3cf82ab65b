// Driving on virtual lanes: a non-motor approach of 3.2 m (four 0.8 m strips) that splits at a
// junction into a straight-on and a right-turning lane connector, both continuing the strips.
// Covers the strip a vehicle takes, the virtual neighbours and the leader on the strip (side
// overlap, the look into the lane connector ahead, vehicles that would lead each other), the
// leader on a sibling lane connector while the two run together, the choice of the virtual lane
// connector and the tracing type on a strip.
#include <gtest/gtest.h>

#include <QLineF>
#include <QVector3D>
#include <mutex>
#include <shared_mutex>

#include "DrivingTestAccess.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GeometryTools.h"
#include "IConnector.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "Lane.h"
#include "LinkWithVehicles.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "SimuNetFixture.h"
#include "SimulateConfiguration.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"
#include "VirtualLane.h"
#include "VirtualLaneDriving.h"

namespace virtual_lanes_test {

class VirtualLanesTest : public simutest::SimuNetFixture
{
protected:
    void SetUp() override
    {
        SimuNetFixture::SetUp();
        ASSERT_FALSE(gSpecialWords.vehicles.mPedestrian.isEmpty());
        mApproach = nonMotorLink({QVector3D(0, 0, 0), QVector3D(100, 0, 0)}, 3.2);
        mStraight = nonMotorLink({QVector3D(110, 0, 0), QVector3D(200, 0, 0)}, 3.2);
        mRight = nonMotorLink({QVector3D(104, 8, 0), QVector3D(104, 100, 0)}, 3.2);
        ASSERT_TRUE(mApproach && mStraight && mRight);
        ASSERT_EQ(lane(mApproach)->virtualLaneCount(), 4);
        mToStraight = laneConnector(mApproach, mStraight);
        mToRight = laneConnector(mApproach, mRight);
        ASSERT_TRUE(mToStraight && mToRight);
        ASSERT_EQ(mToStraight->virtualLaneConnectorCount(), 4);
        gpScene->buildRelations();
    }

    // A one-lane link whose lane is a non-motor lane of the width (m) with its strips.
    GLink* nonMotorLink(QList<QVector3D> points, double widthMetres)
    {
        ILink* link = net()->createLink3DWithLanesWidth(points, {NetUnits::metresToPixels(widthMetres)});
        if (!link)
            return nullptr;
        GLane* l = GLane::iToGLane(link->lanes().first());
        l->laneRecord()->actionType = gSpecialWords.lanes.mNonMotorizedLane;
        l->laneRecord()->width = widthMetres;
        l->buildVirtualLane();
        return GLink::iToGLink(link);
    }

    static GLane* lane(GLink* link) { return link->mlGLane.first(); }

    GLaneConnector* laneConnector(GLink* from, GLink* to)
    {
        IConnector* connector = net()->createConnector(from->id(), to->id(), {1}, {1});
        if (!connector || connector->laneConnectors().isEmpty())
            return nullptr;
        GLaneConnector* lc = GLaneConnector::iToGLaneConnector(connector->laneConnectors().first());
        lc->buildVirtualLaneConnector();
        return lc;
    }

    // A started vehicle of the size (m) and kind on the strip of the approach, its centre dist
    // metres along the strip.
    GVehicle* onStrip(int strip, double distMetres, double widthMetres = 0.6, double lengthMetres = 1.8,
                      const QString& kind = QStringLiteral("bike"))
    {
        GVehicle* v = started(pooledVehicle(mApproach, new Vehicle(VehicleType())), widthMetres, lengthMetres, kind);
        VehicleDriving* d = v->driver();
        const double dist = NetUnits::metresToPixels(distMetres);
        const QPointF point = gGeometryTools.pointOnLine(lane(mApproach)->virtualLane(strip)->mlPoint, dist);
        d->motion().setLaneNumber(0);
        d->motion().setVirtualLaneIndex(strip);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().setDistanceInSegment(dist);
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpLane = lane(mApproach);
            p.mSegmIndex = 0;
        });
        return v;
    }

    // A started vehicle on the virtual lane connector (or on the lane connector's centre line
    // without one), dist metres from its start.
    GVehicle* onLaneConnector(GLaneConnector* lc, VirtualLaneConnector* path, double distMetres,
                              double lengthMetres = 1.8)
    {
        GVehicle* v = started(pooledVehicle(lc, new Vehicle(VehicleType())), 0.6, lengthMetres, QStringLiteral("bike"));
        VehicleDriving* d = v->driver();
        const double dist = NetUnits::metresToPixels(distMetres);
        const QList<QPointF> points = path ? path->mlPoint : lc->centerPoints().toList();
        QPointF point;
        int segment = -1;
        EXPECT_TRUE(gGeometryTools.getPointAndIndexByPointAndDist(points.first(), dist, points, point, segment));
        d->motion().setVirtualLaneIndex(path ? path->mFromIndex : -1);
        d->motion().setX(point.x());
        d->motion().setY(point.y());
        d->motion().setDistanceInRoad(dist);
        d->motion().setDistanceInSegment(dist - gGeometryTools.lengthOfLine(points.mid(0, std::max(0, segment) + 1)));
        d->motion().change([&](RoadAndSegmIndex& p) {
            p.mpVirtualLaneConnector = path;
            p.mSegmIndex = std::max(0, segment);
        });
        return v;
    }

    static GVehicle* started(GVehicle* v, double widthMetres, double lengthMetres, const QString& kind)
    {
        v->startDriving();
        Vehicle* record = v->vehicleRecord();
        record->mWidth = NetUnits::metresToPixels(widthMetres);
        record->mLength = NetUnits::metresToPixels(lengthMetres);
        record->mVehicleType.vehicleTypeName = kind;
        v->driver()->motion().setSpeed(0);
        return v;
    }

    static VirtualLaneConnector* pathFrom(GLaneConnector* lc, int strip)
    {
        for (VirtualLaneConnector* v : lc->virtualLaneConnectors())
            if (v->mFromIndex == strip)
                return v;
        return nullptr;
    }

    static void sortRegistry()
    {
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
    }

    static RoadAndSegmIndex positionOf(GVehicle* v) { return v->driver()->roadAndSegm(); }

    static void refresh(GVehicle* v)
    {
        RoadAndSegmIndex index = positionOf(v);
        DrivingAccess::calcVehicleOnVirtualLane(*v->driver(), index);
    }

    // The distance from the vehicle's position to the polyline.
    static double offLine(GVehicle* v, const QList<QPointF>& line)
    {
        const QPointF p(v->driver()->motion().x(), v->driver()->motion().y());
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(p, line, foot, segment, 0);
        return segment < 0 ? 1e9 : QLineF(p, foot).length();
    }

    static double m(double metres) { return NetUnits::metresToPixels(metres); }

    GLink* mApproach = nullptr;
    GLink* mStraight = nullptr;
    GLink* mRight = nullptr;
    GLaneConnector* mToStraight = nullptr;
    GLaneConnector* mToRight = nullptr;
};

// A vehicle without a strip takes the middle one (the lower of the two middles on an even
// count); a motor vehicle may not use the outermost strips beside it.
TEST_F(VirtualLanesTest, AVehicleWithoutAStripTakesTheMiddleOne)
{
    struct Case
    {
        double laneWidth; // m: 3.2 gives 4 strips, 2.4 gives 3
        double vehicleWidth;
        int strip, left, right;
    };
    const Case cases[] = {
        {3.2, 0.6, 1, 2, 0},
        {2.4, 0.6, 1, 2, 0},
        {2.4, 2.0, 1, -1, -1},
        {3.2, 2.0, 1, 2, -1},
    };
    for (const Case& c : cases) {
        lane(mApproach)->laneRecord()->width = c.laneWidth;
        lane(mApproach)->buildVirtualLane();
        GVehicle* v = onStrip(0, 30, c.vehicleWidth, c.vehicleWidth > 1.5 ? 4.5 : 1.8);
        v->driver()->motion().setVirtualLaneIndex(-1);
        refresh(v);
        const VehicleDriving* d = v->driver();
        EXPECT_EQ(d->motion().virtualLaneIndex(), c.strip) << c.laneWidth << " m lane, " << c.vehicleWidth << " m wide";
        EXPECT_EQ(DrivingAccess::strips(*d).leftStrip(), c.left)
            << c.laneWidth << " m lane, " << c.vehicleWidth << " m wide";
        EXPECT_EQ(DrivingAccess::strips(*d).rightStrip(), c.right)
            << c.laneWidth << " m lane, " << c.vehicleWidth << " m wide";
        RunContext::vehicles().remove(v, true);
    }
}

TEST_F(VirtualLanesTest, NeighboursOnTheStripsAroundAndTheLeaderOnTheOwnStrip)
{
    GVehicle* own = onStrip(1, 20);
    GVehicle* ahead = onStrip(1, 30);
    GVehicle* leftAhead = onStrip(2, 25);
    GVehicle* rightBehind = onStrip(0, 15);
    GVehicle* farLeft = onStrip(3, 22); // not adjacent and too narrow to reach over the own strip
    sortRegistry();

    const double ordinaryGap = own->driver()->neighbours().record().mDistFront;
    refresh(own);
    const VirtualNeighborVehicle n = own->driver()->neighbours().virtualCopy();
    EXPECT_EQ(n.mpFront, ahead);
    EXPECT_DOUBLE_EQ(n.mDistFront, m(10 - 1.8));
    EXPECT_EQ(n.mpLFront, leftAhead);
    EXPECT_DOUBLE_EQ(n.mDistLFront, m(5 - 1.8));
    EXPECT_EQ(n.mpRRear, rightBehind);
    EXPECT_DOUBLE_EQ(n.mDistRRear, m(5 - 1.8));
    EXPECT_EQ(n.mpRFront, nullptr);
    EXPECT_DOUBLE_EQ(n.mDistRFront, m(1000));
    EXPECT_NE(n.mpLFront, farLeft);
    EXPECT_DOUBLE_EQ(own->driver()->neighbours().record().mDistFront, ordinaryGap)
        << "the ordinary record is left alone";
}

// Where the lane has no strips (here: narrowed below 2.4 m) the vehicle leaves its strip and its
// virtual record is emptied as a new record is: no neighbour, far gaps and the strips' speeds.
TEST_F(VirtualLanesTest, OnALaneWithoutStripsTheVirtualRecordIsEmptiedAsANewOne)
{
    GVehicle* own = onStrip(1, 20);
    onStrip(1, 30);
    onStrip(2, 25);
    onStrip(0, 15);
    sortRegistry();
    refresh(own);
    ASSERT_NE(own->driver()->neighbours().virtualCopy().mpFront, nullptr);

    lane(mApproach)->laneRecord()->width = 2.0;
    lane(mApproach)->buildVirtualLane();
    ASSERT_EQ(lane(mApproach)->virtualLaneCount(), 0);
    refresh(own);
    EXPECT_EQ(own->driver()->motion().virtualLaneIndex(), -1);
    // The record itself, which the law reads whole (speeds too), not the copy handed out.
    const VirtualNeighborVehicle& n = own->driver()->neighbours().virtualRecord();
    const VirtualNeighborVehicle fresh;
    using Vehicles = RelaxedAtomic<GVehicle*> NeighborVehicle::*;
    for (Vehicles field : {&NeighborVehicle::mpFront, &NeighborVehicle::mpRear, &NeighborVehicle::mpLFront,
                           &NeighborVehicle::mpLRear, &NeighborVehicle::mpRFront, &NeighborVehicle::mpRRear})
        EXPECT_EQ((n.*field).load(), nullptr);
    using Values = RelaxedAtomic<double> NeighborVehicle::*;
    const struct
    {
        const char* name;
        Values field;
    } values[] = {
        {"dist front", &NeighborVehicle::mDistFront},        {"speed front", &NeighborVehicle::mSpeedFront},
        {"speed rear", &NeighborVehicle::mSpeedRear},        {"headway front", &NeighborVehicle::mHeadwayFront},
        {"dist rear", &NeighborVehicle::mDistRear},          {"headway rear", &NeighborVehicle::mHeadwayRear},
        {"dist left front", &NeighborVehicle::mDistLFront},  {"speed left front", &NeighborVehicle::mSpeedLFront},
        {"dist left rear", &NeighborVehicle::mDistLRear},    {"speed left rear", &NeighborVehicle::mSpeedLRear},
        {"dist right front", &NeighborVehicle::mDistRFront}, {"speed right front", &NeighborVehicle::mSpeedRFront},
        {"dist right rear", &NeighborVehicle::mDistRRear},   {"speed right rear", &NeighborVehicle::mSpeedRRear},
    };
    for (const auto& v : values)
        EXPECT_EQ((n.*v.field).load(), (fresh.*v.field).load()) << v.name;
    EXPECT_DOUBLE_EQ(n.mSpeedFront, m(150 / 3.6)) << "the strips' leader speed, not the lanes' 150 m/s";
}

// A vehicle on the next strip whose body reaches over the own strip leads when it is nearer
// than the leader on the own strip; a narrow one beside it does not.
TEST_F(VirtualLanesTest, AWideVehicleOnTheNextStripThatReachesOverLeads)
{
    struct Case
    {
        double sideWidth; // m; the strips are 0.8 m apart, the own vehicle 0.6 m wide
        bool leads;
    };
    for (const Case& c : {Case{1.2, true}, Case{0.6, false}}) {
        GVehicle* own = onStrip(1, 20);
        GVehicle* ahead = onStrip(1, 40);
        GVehicle* side = onStrip(2, 26, c.sideWidth);
        sortRegistry();
        refresh(own);
        const VirtualNeighborVehicle n = own->driver()->neighbours().virtualCopy();
        EXPECT_EQ(n.mpFront, c.leads ? side : ahead) << c.sideWidth << " m wide";
        EXPECT_DOUBLE_EQ(n.mDistFront, c.leads ? m(6 - 1.8) : m(20 - 1.8)) << c.sideWidth << " m wide";
        for (GVehicle* v : {own, ahead, side})
            RunContext::vehicles().remove(v, true);
    }
}

TEST_F(VirtualLanesTest, TwoVehiclesNeverLeadEachOther)
{
    GVehicle* own = onStrip(1, 20);
    GVehicle* ahead = onStrip(1, 30);
    sortRegistry();
    {
        auto w = ahead->driver()->neighbours().writeVirtual();
        w->mpFront = own;
    }
    refresh(own);
    const VirtualNeighborVehicle n = own->driver()->neighbours().virtualCopy();
    EXPECT_EQ(n.mpFront, nullptr);
    EXPECT_DOUBLE_EQ(n.mDistFront, m(1000));
    EXPECT_DOUBLE_EQ(own->driver()->neighbours().virtualRecord().mSpeedFront, m(150 / 3.6));
}

// Near the end of the approach with nobody ahead on the strip, the leader is the vehicle on the
// virtual lane connector continuing the strip; the car following on the strip uses that gap.
TEST_F(VirtualLanesTest, AtTheLaneEndTheLeaderIsOnTheVirtualLaneConnectorAheadAndTheLawUsesItsGap)
{
    GVehicle* own = onStrip(1, 95);
    VirtualLaneConnector* path = pathFrom(mToStraight, 1);
    ASSERT_TRUE(path);
    GVehicle* ahead = onLaneConnector(mToStraight, path, 3);
    onLaneConnector(mToStraight, pathFrom(mToStraight, 2), 2); // another strip: not the leader
    sortRegistry();
    VehicleDriving* d = own->driver();
    d->route().setNextRoad(mToStraight->gConnector());
    d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = mToStraight; });
    refresh(own);
    const VirtualNeighborVehicle n = d->neighbours().virtualCopy();
    ASSERT_EQ(n.mpFront, ahead);
    // The gap runs to the lane end (5 m), then from the connector's start to the leader's rear.
    const double expected = d->distToEnd(false) + m(3) - m(0.9) - m(0.9);
    EXPECT_NEAR(n.mDistFront, expected, 1e-6);
    EXPECT_NEAR(n.mDistFront, m(5 + 3 - 1.8), m(0.05));

    d->followingChoice().setType(1);
    d->laneChanger().setTracingType(0);
    RoadAndSegmIndex index = positionOf(own);
    d->speeds().followNormally(index);
    EXPECT_NEAR(d->law().state().gapUsed, expected, 1e-6);
}

// A vehicle on one lane connector follows a vehicle on another lane connector from the same lane
// while the two connectors still run side by side; once they have parted it does not, nor does it
// follow one that is alongside (no room between them). Asked the way the step asks, through the
// look beyond the own lane.
TEST_F(VirtualLanesTest, ALeaderOnASiblingLaneConnectorCountsWhileTheyRunTogether)
{
    struct Case
    {
        double ownMetres, otherMetres;
        bool leads;
    };
    ASSERT_GT(mToRight->length(Default), m(8.5));
    for (const Case& c : {Case{1.0, 3.5, true}, Case{7.0, 8.5, false}, Case{1.0, 2.0, false}}) {
        GVehicle* own = onLaneConnector(mToRight, nullptr, c.ownMetres);
        GVehicle* other = onLaneConnector(mToStraight, nullptr, c.otherMetres);
        sortRegistry();
        VehicleDriving* d = own->driver();
        d->neighbours().searchFront(*d, true);
        ASSERT_EQ(d->neighbours().record().mpFront, nullptr) << "nobody ahead on the own lane connector";
        RoadAndSegmIndex index = positionOf(own);
        d->neighbours().searchPastEnd(*d, index);
        EXPECT_EQ(d->neighbours().record().mpFront, c.leads ? other : nullptr) << "own at " << c.ownMetres;
        if (c.leads)
            EXPECT_NEAR(d->neighbours().record().mDistFront, m(c.otherMetres - c.ownMetres - 1.8), 1e-6);
        for (GVehicle* v : {own, other})
            RunContext::vehicles().remove(v, true);
    }
}

TEST_F(VirtualLanesTest, TheVirtualLaneConnectorContinuesTheStripOrFallsBack)
{
    GLink* plainFrom = GLink::iToGLink(net()->createLink3D({QVector3D(0, 60, 0), QVector3D(100, 60, 0)}, 1));
    GLink* plainTo = GLink::iToGLink(net()->createLink3D({QVector3D(110, 60, 0), QVector3D(200, 60, 0)}, 1));
    ASSERT_TRUE(plainFrom && plainTo);
    GLaneConnector* plain = laneConnector(plainFrom, plainTo);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->virtualLaneConnectorCount(), 0);
    struct Case
    {
        GLaneConnector* lc;
        int strip;
        VirtualLaneConnector* expected;
        int stripAfter;
    };
    const Case cases[] = {
        {mToStraight, 2, pathFrom(mToStraight, 2), 2},
        {mToStraight, 7, mToStraight->virtualLaneConnector(0), 0}, // no path starts there: the first
        {plain, 1, nullptr, -1},                                   // none at all: off the strips
        {mToStraight, -1, nullptr, -1},                            // not on a strip
    };
    for (const Case& c : cases) {
        GVehicle* v = onLaneConnector(c.lc, nullptr, 2);
        VehicleDriving* d = v->driver();
        d->motion().setVirtualLaneIndex(c.strip);
        RoadAndSegmIndex index = positionOf(v);
        EXPECT_EQ(DrivingAccess::virtualLaneConnector(*d, index), c.expected) << "strip " << c.strip;
        EXPECT_EQ(d->motion().virtualLaneIndex(), c.stripAfter) << "strip " << c.strip;
        RunContext::vehicles().remove(v, true);
    }
}

// On strip 0 a pedestrian keeps its strip; a rider close behind a pedestrian moves one strip to
// the left along a change trace; a rider behind another rider stays.
TEST_F(VirtualLanesTest, TracingTypeOnTheRightmostStrip)
{
    struct Case
    {
        const char* name;
        bool ownPedestrian;
        bool frontPedestrian;
        int tracing;
    };
    const Case cases[] = {
        {"pedestrian behind a pedestrian", true, true, 0},
        {"rider behind a pedestrian", false, true, 3},
        {"rider behind a rider", false, false, 0},
    };
    const QString walker = gSpecialWords.vehicles.mPedestrian;
    for (const Case& c : cases) {
        GVehicle* own = onStrip(0, 30, 0.6, 1.8, c.ownPedestrian ? walker : QStringLiteral("bike"));
        GVehicle* front = onStrip(0, 33, 0.6, 1.8, c.frontPedestrian ? walker : QStringLiteral("bike"));
        sortRegistry();
        refresh(own);
        VehicleDriving* d = own->driver();
        RoadAndSegmIndex index = positionOf(own);
        DrivingAccess::calcTracingTypeOnVirtualLane(*d, index);
        EXPECT_EQ(d->tracingType(), c.tracing) << c.name;
        EXPECT_EQ(d->laneChanger().trace().points().isEmpty(), c.tracing == 0) << c.name;
        if (c.tracing == 3) {
            // The trace ends on strip 1.
            const QList<QPointF>& strip = lane(mApproach)->virtualLane(1)->mlPoint;
            QPointF foot;
            int segment = -1;
            gGeometryTools.getNearestProofFromPointToPoints(d->laneChanger().trace().points().last(), strip, foot,
                                                            segment, 0);
            ASSERT_GE(segment, 0) << c.name;
            EXPECT_LT(QLineF(foot, d->laneChanger().trace().points().last()).length(), m(0.01)) << c.name;
        }
        for (GVehicle* v : {own, front})
            RunContext::vehicles().remove(v, true);
    }
}

// A following type set with a hold keeps for the evaluations within the hold (in ms).
TEST_F(VirtualLanesTest, AFollowingTypeSetWithAHoldKeepsWithinIt)
{
    struct Case
    {
        double elapsedMs;
        int expected;
    };
    for (const Case& c : {Case{0, 9}, Case{2, 9}, Case{3, 1}}) {
        GVehicle* own = onStrip(1, 30);
        VehicleDriving* d = own->driver();
        refresh(own);
        d->setFollowingType(9, 2);
        d->followingChoice().setChosenAtMs(RunContext::liveSimuTimeMs() - c.elapsedMs);
        RoadAndSegmIndex index = positionOf(own);
        DrivingAccess::calcTracingTypeOnVirtualLane(*d, index);
        EXPECT_EQ(d->followingType(), c.expected) << c.elapsedMs << " ms";
        RunContext::vehicles().remove(own, true);
    }
}

// A rider on a strip crosses the junction on the virtual lane connector that continues its strip
// and lands on the strip it leads to.
TEST_F(VirtualLanesTest, TheMovementKeepsTheStripAcrossTheJunction)
{
    GVehicle* v = onStrip(2, 99);
    VehicleDriving* d = v->driver();
    d->neighbours().setFrontOnOtherRoad(true); // nobody ahead: the route look-ahead picks a connector
    ASSERT_TRUE(DrivingAccess::travel(*d, m(3), 1));
    const RoadAndSegmIndex onConnector = positionOf(v);
    ASSERT_TRUE(onConnector.mpRoad && !onConnector.mpRoad->isLink());
    ASSERT_TRUE(onConnector.mpVirtualLaneConnector);
    EXPECT_EQ(onConnector.mpVirtualLaneConnector->mFromIndex, 2);
    EXPECT_LT(offLine(v, onConnector.mpVirtualLaneConnector->mlPoint), m(0.01));

    ASSERT_TRUE(DrivingAccess::travel(*d, m(20), 1));
    const RoadAndSegmIndex onLink = positionOf(v);
    ASSERT_TRUE(onLink.mpRoad && onLink.mpRoad->isLink());
    const int strip = onConnector.mpVirtualLaneConnector->mToIndex;
    EXPECT_EQ(d->motion().virtualLaneIndex(), strip);
    GLink* reached = GLink::iToGLink(onLink.mpRoad->castToLink());
    EXPECT_LT(offLine(v, lane(reached)->virtualLane(strip)->mlPoint), m(0.01));
}

// On a lane connector without a path in its position, the movement finds the one continuing its
// strip, keeps it and moves along it.
TEST_F(VirtualLanesTest, OnALaneConnectorTheMovementFindsThePathAndKeepsIt)
{
    GVehicle* v = onLaneConnector(mToStraight, nullptr, 2);
    VehicleDriving* d = v->driver();
    d->motion().setVirtualLaneIndex(1);
    d->route().setNextRoad(mStraight);
    ASSERT_TRUE(DrivingAccess::travel(*d, m(1), 1));
    VirtualLaneConnector* expected = pathFrom(mToStraight, 1);
    EXPECT_EQ(positionOf(v).mpVirtualLaneConnector, expected);
    EXPECT_LT(offLine(v, expected->mlPoint), m(0.01));
    EXPECT_NEAR(d->distToEnd(true), expected->mLength - m(3), 1e-6);
}

// Shortly before the junction a rider moves towards the side its lane connector turns to when
// that side is free; a rider already on a fitting strip stays.
TEST_F(VirtualLanesTest, BeforeTheJunctionARiderMovesTowardsItsTurn)
{
    struct Case
    {
        const char* name;
        bool turnsRight;
        int strip;
        int tracing;
    };
    const Case cases[] = {
        {"straight on (the leftmost turn) from strip 1", false, 1, 3},
        {"right turn from strip 2", true, 2, 4},
        {"right turn from strip 1", true, 1, 0},
    };
    for (const Case& c : cases) {
        GVehicle* own = onStrip(c.strip, 60);
        sortRegistry();
        VehicleDriving* d = own->driver();
        GLaneConnector* lc = c.turnsRight ? mToRight : mToStraight;
        d->route().setNextRoad(lc->gConnector());
        d->motion().change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = lc; });
        refresh(own);
        RoadAndSegmIndex index = positionOf(own);
        DrivingAccess::calcTracingTypeOnVirtualLane(*d, index);
        EXPECT_EQ(d->tracingType(), c.tracing) << c.name;
        RunContext::vehicles().remove(own, true);
    }
}

// A rider two trace segments into a change to the left gives it up when the vehicle ahead on its
// own strip is now faster than the one on the strip it was heading for; the trace then bends back
// onto its own strip.
TEST_F(VirtualLanesTest, AChangeBetweenStripsIsGivenUpWhenItNoLongerPays)
{
    struct Case
    {
        double frontSpeed, leftFrontSpeed; // m/s
        bool dismissed;
    };
    for (const Case& c : {Case{5, 1, true}, Case{1, 5, false}}) {
        GVehicle* own = onStrip(1, 30);
        GVehicle* front = onStrip(1, 36);
        GVehicle* leftFront = onStrip(2, 40);
        front->driver()->motion().setSpeed(m(c.frontSpeed));
        leftFront->driver()->motion().setSpeed(m(c.leftFrontSpeed));
        sortRegistry();
        refresh(own);
        VehicleDriving* d = own->driver();
        RoadAndSegmIndex index = positionOf(own);
        DrivingAccess::toVirtualLane(*d, index, true);
        ASSERT_EQ(d->tracingType(), 3);
        // Until its first move along the new path the vehicle is placed from where it stood.
        EXPECT_EQ(d->laneChanger().trace().vertPoint(), DrivingAccess::stripInput(*d).position) << c.frontSpeed;
        d->laneChanger().setTraceSegment(2);
        using Strips = virtuallanes::VirtualLaneDriving;
        EXPECT_EQ(Strips::dismissesChange(Strips::dismissal(DrivingAccess::stripInput(*d), d->tracingType(),
                                                            d->laneChanger().trace(), d->laneChanger().traceSegment())),
                  c.dismissed)
            << c.frontSpeed;
        DrivingAccess::calcTracingTypeOnVirtualLane(*d, index);
        EXPECT_EQ(d->laneChanger().trace().kind(), c.dismissed ? int(Trace::Dismissed) : int(Trace::LaneChange))
            << c.frontSpeed;
        const QList<QPointF>& home = lane(mApproach)->virtualLane(c.dismissed ? 1 : 2)->mlPoint;
        QPointF foot;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(d->laneChanger().trace().points().last(), home, foot, segment,
                                                        0);
        EXPECT_LT(QLineF(foot, d->laneChanger().trace().points().last()).length(), m(0.01)) << c.frontSpeed;
        for (GVehicle* v : {own, front, leftFront})
            RunContext::vehicles().remove(v, true);
        d->initTrace();
    }
}

// A worker whose batch work the test runs in its own thread.
class EntryWorker : public VehicleDrivingTask
{
public:
    using VehicleDrivingTask::VehicleDrivingTask;
    void batch() { driveBatch(); }
};

// A rider waiting at the start of its strip enters once the gap to the vehicle ahead on the strip
// is 10 m; a vehicle wider than 1.5 m needs 15 m.
TEST_F(VirtualLanesTest, AWaitingVehicleEntersItsStripWhenTheGapAheadSuffices)
{
    struct Case
    {
        double width;       // m
        double aheadCentre; // m from the lane start; both vehicles 1.8 m long
        bool enters;
    };
    const Case cases[] = {{0.6, 12.5, true}, {0.6, 11, false}, {1.6, 16, false}, {1.6, 17.5, true}};
    for (const Case& c : cases) {
        GVehicle* ahead = onStrip(1, c.aheadCentre);
        sortRegistry();
        GVehicle* waiting = pooledVehicle(mApproach, new Vehicle(VehicleType()));
        waiting->vehicleRecord()->mWidth = m(c.width);
        waiting->vehicleRecord()->mLength = m(1.8);
        waiting->driver()->motion().setLaneNumber(0);
        waiting->driver()->motion().setVirtualLaneIndex(1);
        SimulateConfiguration config;
        config.simuAccuracy = 10;
        VehicleDrivingManagerTask manager(config);
        EntryWorker worker(0, 1, &manager, NetItemType::GVehicleType);
        worker.setCurrBatchNumber(1);
        worker.setStopped(false); // a worker that runs lets vehicles in
        worker.linkWithVehicles().append(new LinkWithVehicles{mApproach, {waiting}});
        worker.batch();
        worker.removeAllVehicle();
        EXPECT_EQ(waiting->isStarted(), c.enters) << c.width << " m wide, leader at " << c.aheadCentre << " m";
        for (GVehicle* v : {ahead, waiting})
            RunContext::vehicles().remove(v, true);
    }
}

} // namespace virtual_lanes_test
