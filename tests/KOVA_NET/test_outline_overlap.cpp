// The quick "the outlines meet" of connector areas: it says yes only where the path clipper's
// intersection is not empty, and it says yes for the plain overlaps it is there for.
#include <gtest/gtest.h>

#include <QPainterPath>

#include <cmath>
#include <random>

#include "OutlineOverlap.h"

namespace outline_overlap_test {

using outline_overlap::cornerWellInside;

bool clipperMeets(const QPolygonF& area, const QPolygonF& outline)
{
    return !area.intersected(outline).isEmpty();
}

QPolygonF square(double x, double y, double side)
{
    return QPolygonF({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

TEST(OutlineOverlap, SaysYesOnlyForACornerWellInsideThatBoundsArea)
{
    const QPolygonF area = square(0, 0, 10);
    // Two separate squares in one polygon, as a union of parts that do not touch comes.
    QPolygonF twoRings = square(0, 0, 10);
    twoRings << square(20, 0, 10);
    struct Case
    {
        const char* name;
        QPolygonF area;
        QPolygonF outline;
        bool quick;
    };
    const Case cases[] = {
        {"corner inside", area, QPolygonF({{5, 5}, {15, 5}, {15, 15}, {5, 15}}), true},
        {"outline inside whole", area, square(2, 2, 3), true},
        {"straight run through a corner inside", area, QPolygonF({{-5, 5}, {5, 5}, {15, 5}, {15, 8}, {-5, 8}}), true},
        {"corner in the second ring", twoRings, QPolygonF({{25, 5}, {35, 5}, {35, 15}}), true},
        {"outline in the gap between the rings", twoRings, QPolygonF({{12, 2}, {18, 2}, {18, 8}, {12, 8}}), false},
        {"corner on the area's side", area, QPolygonF({{10, 5}, {20, 5}, {20, 15}}), false},
        {"corner a hair from the side", area, QPolygonF({{10 - 1e-5, 5}, {20, 0}, {20, 15}}), false},
        {"only touching", area, square(10, 0, 5), false},
        {"outside", area, square(20, 20, 5), false},
        {"spike into the area", area, QPolygonF({{-5, 5}, {5, 5}, {-5, 5 + 1e-9}}), false},
        {"closed spike", area, QPolygonF({{-5, 5}, {5, 5}, {-5, 5}}), false},
        {"thin sliver: each corner inside has the other side close by", area,
         QPolygonF({{5, 5}, {15, 5}, {15, 5 + 1e-5}, {5, 5 + 1e-5}}), false},
        {"the only corner inside repeated", area, QPolygonF({{5, 5}, {5, 5}, {15, 5}, {15, 15}}), false},
        {"a repeated corner and another inside", area, QPolygonF({{5, 5}, {5, 5}, {8, 6}, {15, 5}, {15, 15}}), true},
        {"too few corners", area, QPolygonF(QVector<QPointF>{{5, 5}, {6, 6}}), false},
        {"not finite", area, QPolygonF({{5, 5}, {qInf(), 5}, {15, 15}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cornerWellInside(c.area, c.outline), c.quick);
        if (c.quick)
            EXPECT_TRUE(clipperMeets(c.area, c.outline));
    }
}

// Random outlines and areas (star-shaped, self-crossing, with repeated and nearly repeated
// points) near the origin and far from it: every quick yes is a yes of the clipper, and the
// quick answer settles most of the overlaps.
TEST(OutlineOverlap, EveryQuickYesIsAYesOfTheClipper)
{
    std::mt19937 random(20261229);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto polygon = [&](QPointF centre, double radius, bool crossing) {
        const int n = 3 + int(unit(random) * 12);
        QPolygonF p;
        for (int i = 0; i < n; ++i) {
            const double angle = crossing ? unit(random) * 2 * M_PI : 2 * M_PI * (i + unit(random) * 0.9) / n;
            const double r = radius * (0.2 + unit(random));
            p << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
            if (unit(random) < 0.1)
                p << p.last();
            if (unit(random) < 0.05)
                p << p.last() + QPointF(1e-7, 0);
            if (unit(random) < 0.05 && p.size() > 1)
                p << p.at(p.size() - 2); // back along the last side
        }
        if (unit(random) < 0.5)
            p << p.first();
        return p;
    };
    int overlaps = 0;
    int quick = 0;
    for (const double offset : {0.0, 123456.0}) {
        for (int i = 0; i < 4000; ++i) {
            const QPointF base(offset + unit(random) * 10, offset + unit(random) * 10);
            const QPolygonF area = polygon(base, 10, unit(random) < 0.3);
            const QPolygonF outline = polygon(base + QPointF(unit(random) * 30 - 15, unit(random) * 30 - 15),
                                              2 + unit(random) * 10, unit(random) < 0.3);
            const bool meets = clipperMeets(area, outline);
            const bool fast = cornerWellInside(area, outline);
            overlaps += meets;
            quick += fast;
            if (fast && !meets)
                ADD_FAILURE() << "quick yes, clipper no at case " << i << " offset " << offset;
        }
    }
    EXPECT_GT(quick, overlaps / 2);
}

} // namespace outline_overlap_test
