// Virtual lanes: the 0.8 m strips of shared and non-motor lanes, the separation line of wide
// shared lanes, and distances along strips and connecting paths.
#include <gtest/gtest.h>

#include <cmath>

#include "NetItemFixture.h"
#include "SpecialWords.h"
#include "VirtualLane.h"

using namespace nettest;

namespace {

class VirtualLaneTest : public NetItemFixture
{
protected:
    // A one-lane link of the given type and width (metres) from (0, 0) to (100, 0) pixels.
    GLane* laneOf(const char* type, double width)
    {
        Link* record = makeLinkRecord(++mNextId, {{0, 0, 0}, {100, 0, 0}}, {width});
        record->mlLane.first()->actionType = gSpecialWords.getWord(QString::fromUtf8(type));
        auto* link = new GLink(record);
        mScene->addGLinkWithLocker(link);
        return link->mlGLane.first();
    }
    long mNextId = 0;
};

} // namespace

TEST_F(VirtualLaneTest, StripsOfSharedAndNonMotorLanes)
{
    struct Case
    {
        const char* type;
        double width;
        QList<double> widths;  // metres, rightmost first
        QList<double> offsets; // metres right of the lane's centre line
    };
    const Case cases[] = {
        {"非机动车道", 3.5, {0.8, 0.8, 0.8, 1.1}, {1.35, 0.55, -0.25, -1.2}},
        {"非机动车道", 2.4, {0.8, 0.8, 0.8}, {0.8, 0, -0.8}},
        {"机非共享", 3.0, {0.8, 0.8, 1.4}, {1.1, 0.3, -0.8}},
        {"非机动车道", 2.39, {}, {}},
        {"机动车道", 3.5, {}, {}},
        {"公交专用道", 4.0, {}, {}},
    };
    for (double scale : {1.0, 0.5}) {
        ScaleGuard guard(scale);
        for (const Case& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("%1 %2 m at %3").arg(QString::fromUtf8(c.type)).arg(c.width).arg(scale).toStdString());
            GLane* lane = laneOf(c.type, c.width);
            ASSERT_EQ(lane->virtualLaneCount(), c.widths.size());
            for (int i = 0; i < c.widths.size(); ++i) {
                VirtualLane* strip = lane->virtualLane(i);
                ASSERT_NE(strip, nullptr);
                EXPECT_EQ(strip->mIndex, i);
                EXPECT_NEAR(strip->mWidth, c.widths.at(i), 1e-9);
                ASSERT_EQ(strip->mlPoint.size(), 2);
                // Right of travel along +x is +y (screen y grows downward).
                EXPECT_TRUE(pointNear(strip->mlPoint.first(), QPointF(0, c.offsets.at(i) / scale), 1e-9));
                EXPECT_TRUE(pointNear(strip->mlPoint.last(), QPointF(100, c.offsets.at(i) / scale), 1e-9));
                EXPECT_NEAR(strip->mLength, 100, 1e-9);
                EXPECT_EQ(strip->mlSegmData.size(), 1);
            }
            EXPECT_EQ(lane->virtualLane(-1), nullptr);
            EXPECT_EQ(lane->virtualLane(c.widths.size()), nullptr);
        }
    }
}

TEST_F(VirtualLaneTest, SeparationLineOfWideSharedLanes)
{
    struct Case
    {
        const char* type;
        double width;
        bool present;
        double offset; // metres right of the lane's centre line
    };
    const Case cases[] = {
        {"机非共享", 4.5, true, 2.25 - 1.6},
        {"机非共享", 5.0, true, 2.5 - 2.4},
        {"机非共享", 3.9, false, 0},
        {"非机动车道", 5.0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GLane* lane = laneOf(c.type, c.width);
        ASSERT_EQ(!lane->sepaLine().isEmpty(), c.present);
        if (c.present) {
            EXPECT_TRUE(pointNear(lane->sepaLine().first(), QPointF(0, c.offset), 1e-9));
            EXPECT_TRUE(pointNear(lane->sepaLine().last(), QPointF(100, c.offset), 1e-9));
        }
    }
}

TEST(VirtualLaneDistances, AlongStripsAndConnectingPaths)
{
    VirtualLane strip;
    strip.setPoints({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    EXPECT_DOUBLE_EQ(strip.mLength, 20);
    struct Case
    {
        QPointF p;
        int index;
        bool useIndex;
        double fromFirst;
        int indexAfter;
    };
    const Case cases[] = {
        {{5, 1}, -1, false, 5, 0},                          // searched: the foot (5, 0)
        {{10, 4}, 1, true, 14, 1},                          // segment given: no search
        {{11, 4}, 1, true, 14 + (std::hypot(1, 4) - 4), 1}, // given segment, measured from p itself
        {{11, 4}, 5, true, 14, 1},                          // index beyond the segments: searched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        int index = c.index;
        // 1e-6: feet on vertical segments come from the toolbox's slope floor.
        EXPECT_NEAR(strip.distToFirstPoint(c.p, index, c.useIndex), c.fromFirst, 1e-6);
        EXPECT_EQ(index, c.indexAfter);
        index = c.index;
        EXPECT_NEAR(strip.distToLastPoint(c.p, index, c.useIndex), 20 - c.fromFirst, 1e-6);
    }
    VirtualLane empty;
    int index = -1;
    EXPECT_DOUBLE_EQ(empty.distToFirstPoint(QPointF(1, 1), index, false), 0);

    // A path measures the rest from the point itself, not from its foot.
    VirtualLaneConnector path;
    path.setPoints({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    int pathIndex = -1;
    const double toEnd = path.distToLastPoint(QPointF(5, 3), pathIndex, false);
    EXPECT_NEAR(toEnd, 20 - std::hypot(5, 3), 1e-9);
    pathIndex = -1;
    EXPECT_NE(toEnd, path.mLength - path.distToFirstPoint(QPointF(5, 3), pathIndex, false));
    EXPECT_EQ(path.mFromIndex, -1);
    EXPECT_EQ(path.mToIndex, -1);
    VirtualLaneConnector none;
    pathIndex = -1;
    EXPECT_DOUBLE_EQ(none.distToLastPoint(QPointF(1, 1), pathIndex, false), 0);
}
