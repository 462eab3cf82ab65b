// The heading part on its own: the heading, direction and slope it writes into the motion from
// the trace a vehicle follows on a link, from its lane where no trace is laid, and the Euler angles
// of the same segments; through the kept answers on the stepping thread as on any other.
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <cmath>

#include "CrossroadsVehiclesFixture.h"
#include "GLane.h"
#include "GLink.h"
#include "LaneChanger.h"
#include "MotionState.h"
#include "SteppedOnThisThread.h"
#include "VehicleHeading.h"

namespace vehicleheadingtest {

// No strip paths here: a question would be a fault.
struct NoStrips : VehicleHeading::Asks
{
    VirtualLaneConnector* stripPath(RoadAndSegmIndex&) override
    {
        ++asks;
        return nullptr;
    }
    int asks = 0;
};

class VehicleHeadingTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // Stands for the vehicle in the stepping-thread check only (never read).
    const VehicleDriving* identity() const { return reinterpret_cast<const VehicleDriving*>(&mMotion); }
    void bind(VehicleHeading& heading) { heading.bind(mParts, mAsks); }

    MotionState mMotion;
    LaneChanger mChange;
    NoStrips mAsks;
    const VehicleParts mParts = [this] {
        VehicleParts p;
        p.driving = identity();
        p.motion = &mMotion;
        p.change = &mChange;
        return p;
    }();
};

TEST_F(VehicleHeadingTest, TheSegmentOfTheTraceGivesTheHeadingClockwiseFromUp)
{
    // A trace north, east, south, west and north-east again, in scene pixels (y grows downwards);
    // the headings worked out by hand: up is 0, east 90, down 180, west 270; the direction is the
    // angle from up before a west-going segment is reflected (west: 90).
    const QList<QPointF> trace = {{0, 0}, {0, -10}, {10, -10}, {10, 0}, {0, 0}, {10, -10}};
    struct Case
    {
        int segment;
        double heading;   // degrees
        double direction; // degrees
    };
    const Case cases[] = {{0, 0, 0}, {1, 90, 90}, {2, 180, 180}, {3, 270, 90}, {4, 45, 45}};
    mChange.layPath(trace);
    for (bool stepping : {false, true}) {
        VehicleHeading heading;
        bind(heading);
        const steppedonthisthread::Scope scope(stepping ? identity() : nullptr);
        // Twice each on the stepping thread: the kept answer is the rule's own.
        for (int round = 0; round < (stepping ? 2 : 1); ++round)
            for (const Case& c : cases) {
                mChange.setTraceSegment(c.segment);
                RoadAndSegmIndex index{mLink, lane(0), nullptr, nullptr, 0};
                EXPECT_NEAR(heading.take(index), c.heading, 1e-9) << "segment " << c.segment;
                EXPECT_NEAR(mMotion.angle(), c.heading, 1e-9) << "segment " << c.segment;
                EXPECT_NEAR(mMotion.directionAngle(), c.direction, 1e-9) << "segment " << c.segment;
            }
    }
    EXPECT_EQ(mAsks.asks, 0);
}

TEST_F(VehicleHeadingTest, WithoutATraceTheLaneGivesHeadingSlopeAndEulerAngles)
{
    GLane* own = lane(0);
    const QList<QPointF>* centre = own->centerPoints();
    ASSERT_TRUE(centre && centre->size() >= 2);
    const QList<QVector3D>& heights = own->centerPoint3Ds();
    VehicleHeading heading;
    bind(heading);
    mMotion.setLaneNumber(0);
    for (int i = 0; i + 1 < centre->size(); ++i) {
        RoadAndSegmIndex index{mLink, own, nullptr, nullptr, i};
        double direction = 0;
        const double expected =
            SegmentAngles::headingOf(centre->at(i), centre->at(i + 1), own->segmLength(i), direction) * 180 /
            SegmentAngles::kPi;
        EXPECT_NEAR(heading.take(index), expected, 1e-9) << "segment " << i;
        EXPECT_NEAR(mMotion.directionAngle(), direction * 180 / SegmentAngles::kPi, 1e-9) << "segment " << i;
        if (i + 1 < heights.size())
            EXPECT_DOUBLE_EQ(mMotion.slopeAngle(),
                             SegmentAngles::slopeOf(own->segmLength(i), heights.at(i).z(), heights.at(i + 1).z()))
                << "segment " << i;
        const QList<QVector3D> breaks = own->centerBreakPoint3Ds();
        if (i + 1 < breaks.size())
            EXPECT_EQ(heading.euler(index, true), SegmentAngles::eulerOf(breaks.at(i + 1) - breaks.at(i), true))
                << "segment " << i;
    }
    // A segment beyond the lane's end and a position without a road give no heading.
    RoadAndSegmIndex beyond{mLink, own, nullptr, nullptr, int(centre->size())};
    EXPECT_EQ(heading.take(beyond), 0.0);
    RoadAndSegmIndex nowhere;
    EXPECT_EQ(heading.take(nowhere), 0.0);
    EXPECT_EQ(heading.euler(nowhere, true), QVector3D());
    EXPECT_EQ(mAsks.asks, 0);
}

} // namespace vehicleheadingtest
