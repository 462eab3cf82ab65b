// Following types of a step on the sample crossroads: vehicles that are each other's leader are
// split (the one nearer the end goes first), and normal following is refined from the vehicles
// beside a vehicle near the end of its lane (table of neighbour situations).
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "CrossroadsVehiclesFixture.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "ILink.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "SampleNets.h"
#include "TracingTypeChoice.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

namespace tracing_type_test {

class TracingTypeTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // A placed vehicle of the given length (m) in normal following with no leader on its road,
    // standing, on its target lane.
    GVehicle* placeFollowing(int laneIndex, double dist, double lengthMetres = 4.5)
    {
        GVehicle* v = place(laneIndex, dist);
        v->vehicleRecord()->mLength = NetUnits::metresToPixels(lengthMetres);
        VehicleDriving* d = v->driver();
        d->motion().setSpeed(0);
        d->laneChanger().setTracingType(0);
        d->followingChoice().setType(1);
        d->laneChanger().setTargetLaneDiff(0);
        // On its target lane, as the evaluation finds it again (also from the route's own list).
        d->laneChanger().setTargetLanes({laneIndex});
        d->route().setRouteTargetLanes({laneIndex});
        d->neighbours().setFrontOnOtherRoad(true);
        return v;
    }
};

TEST_F(TracingTypeTest, VehiclesThatAreEachOthersLeaderAreSplit)
{
    GVehicle* behind = placeFollowing(0, 100);
    GVehicle* ahead = placeFollowing(0, 110);
    behind->driver()->setGVehicleFront(ahead);
    ahead->driver()->setGVehicleFront(behind);

    RoadAndSegmIndex index = positionOf(ahead);
    ahead->driver()->calcTracingType(index);
    EXPECT_EQ(ahead->driver()->followingType(), 10) << "nearer the end: goes first";
    EXPECT_EQ(ahead->driver()->followingChoice().holdMs(), 1);
    EXPECT_EQ(ahead->driver()->vehicleFront(), nullptr);
    EXPECT_DOUBLE_EQ(ahead->driver()->vehiDistFront(), NetUnits::metresToPixels(20));
    EXPECT_TRUE(ahead->driver()->neighbours().corrected());

    // The same situation seen from the other vehicle.
    ahead->driver()->setGVehicleFront(behind);
    index = positionOf(behind);
    behind->driver()->calcTracingType(index);
    EXPECT_EQ(behind->driver()->followingType(), 9) << "further from the end: gives way";
    EXPECT_EQ(behind->driver()->followingChoice().holdMs(), 2);
    EXPECT_EQ(behind->driver()->vehicleFront(), nullptr);
}

TEST_F(TracingTypeTest, NormalFollowingIsRefinedFromTheVehiclesAlongside)
{
    enum Side { Left, Right };
    struct Case
    {
        const char* name;
        double ownWidthMetres;
        Side side;
        double otherLengthMetres;
        int otherDiffToTarget;
        int otherTracing;
        double otherSpeedMs;
        double gapMetres;
        int expected;
    };
    const Case cases[] = {
        {"long vehicle on the right wants to come left", 1.8, Right, 12, 1, 0, 0, 3, 9},
        {"long vehicle on the right stays", 1.8, Right, 12, 0, 0, 0, 3, 1},
        {"long vehicle on the right, already past", 1.8, Right, 12, 1, 0, 0, 13, 1},
        {"car from the left cuts in close and fast", 1.8, Left, 4.5, 0, 2, 5, 0.5, 5},
        {"car from the left changes, not close", 1.8, Left, 4.5, 0, 2, 5, 2, 1},
        {"a bicycle always follows normally", 1.2, Right, 12, 1, 0, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        releaseVehicles();
        GVehicle* own = placeFollowing(1, lane(1)->length() - 40);
        own->vehicleRecord()->mWidth = NetUnits::metresToPixels(c.ownWidthMetres);
        GVehicle* other = placeFollowing(c.side == Left ? 1 : 0, lane(1)->length() - 35, c.otherLengthMetres);
        other->driver()->laneChanger().setTargetLaneDiff(c.otherDiffToTarget);
        other->driver()->laneChanger().setTracingType(c.otherTracing);
        other->driver()->motion().setSpeed(NetUnits::metresToPixels(c.otherSpeedMs));
        NeighborVehicle neighbours;
        if (c.side == Left) {
            neighbours.mpLFront = other;
            neighbours.mDistLFront = NetUnits::metresToPixels(c.gapMetres);
        } else {
            neighbours.mpRFront = other;
            neighbours.mDistRFront = NetUnits::metresToPixels(c.gapMetres);
        }
        RoadAndSegmIndex index = positionOf(own);
        EXPECT_EQ(tracing::TracingTypeChoice(*own->driver()).judgeFollowingType(neighbours, index), c.expected);

        // The evaluation applies it with priority 2 (no lane change under way).
        {
            auto w = own->driver()->neighbours().write();
            *w = neighbours;
        }
        own->driver()->calcTracingType(index);
        EXPECT_EQ(own->driver()->followingType(), c.expected);
        EXPECT_EQ(own->driver()->followingChoice().holdMs(), c.expected == 1 ? 0 : 2);
    }
}

TEST_F(TracingTypeTest, FasterThanTheDefaultSpeedGivesTypeFourBelowTypeCodeFourteen)
{
    const struct
    {
        long typeCode;
        int expected;
    } cases[] = {{1, 4}, {13, 4}, {14, 1}};
    for (const auto& c : cases) {
        GVehicle* v = placeFollowing(0, 100);
        v->vehicleRecord()->mVehicleType.vehicleTypeCode = c.typeCode;
        v->driver()->bounds().setLaneMaxSpeed(NetUnits::metresToPixels(10));
        v->driver()->motion().setSpeed(NetUnits::metresToPixels(12));
        RoadAndSegmIndex index = positionOf(v);
        v->driver()->calcTracingType(index);
        EXPECT_EQ(v->driver()->followingType(), c.expected) << c.typeCode;
    }
}

} // namespace tracing_type_test
