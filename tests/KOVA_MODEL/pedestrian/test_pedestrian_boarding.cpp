// The stretch of a link edge that a boarding area's overlap covers.
#include <gtest/gtest.h>

#include "BoardingAreaGeometry.h"

namespace {

using BoardingAreaGeometry::Stretch;

// Checks which corners of an area count as lying on a link edge and how they become a stretch with
// distances and segment numbers measured from the edge's start. The table covers two, one and no
// corners on the left edge; a right edge and a normal vector follow.
TEST(PedestrianBoardingAreaTest, StretchAlongAnEdge)
{
    // A bent edge: 0..100 along x, then 50 up along y.
    const QList<QPointF> edge{{0, 0}, {100, 0}, {100, 50}};
    struct Case
    {
        const char* name;
        QList<QPointF> corners;
        int count;
        double start, end;
        int startSegment, endSegment;
    };
    // Across the bend, (100, 20) lies 20 along the second segment, so its distance is 100 + 20 =
    // 120. The corner (95, 8) is 5 away from that segment and is not counted.
    const Case cases[] = {
        {"two corners on the first segment, far one first", {{40, 0}, {20, 0}, {30, 5}}, 2, 20, 40, 0, 0},
        {"across the bend", {{90, 0}, {100, 20}, {95, 8}}, 2, 90, 120, 0, 1},
        {"one corner only: no stretch", {{50, 0}, {50, 6}}, 1, 50, 50, 0, 0},
        {"none on the edge", {{50, 3}, {60, 3}}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Stretch s = BoardingAreaGeometry::onLeftEdge(c.corners, edge, 0.01);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.valid(), c.count >= 2);
        // With no corner on the edge there is no position to compare.
        if (c.count == 0)
            continue;
        EXPECT_NEAR(s.startDistance, c.start, 1e-6);
        EXPECT_NEAR(s.endDistance, c.end, 1e-6);
        EXPECT_EQ(s.startSegment, c.startSegment);
        EXPECT_EQ(s.endSegment, c.endSegment);
    }
    const Stretch right = BoardingAreaGeometry::onRightEdge({{30, 0}, {10, 0}, {10, 4}}, edge, 0.1);
    ASSERT_TRUE(right.valid());
    // The corner at 30 was given first, yet the stretch begins at 10: ends are ordered by distance
    // along the edge.
    EXPECT_EQ(right.first, QPointF(10, 0));
    EXPECT_EQ(right.last, QPointF(30, 0));
    EXPECT_DOUBLE_EQ(right.endDistance, 30);

    const QVector2D normal = BoardingAreaGeometry::normalOf(QLineF(0, 0, 10, 0));
    EXPECT_NEAR(normal.x(), 0, 1e-6);
    EXPECT_NEAR(normal.y(), -1, 1e-6) << "turned counter-clockwise in the line-angle convention (y down)";
}

} // namespace
