// The connector curves appended to a vector hold the points the list forms append, to the last
// bit: the lane connectors and connectors build their lines through the vector forms.
#include <gtest/gtest.h>

#include <QList>
#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>

#include "GeometryTools.h"
#include "NetTestSupport.h"

namespace curve_vectors_test {

// Runs each connector shape through the precision form and the counted form, once into a list and
// once into a vector, and compares the two results point by point. Both containers begin with the
// same points, so a vector form that cleared or altered what was already there would differ from
// the list. The list result is the only reference: a change made equally to both forms passes
// here.
bool sameBits(const QPointF& a, const QPointF& b)
{
    const double v[] = {a.x(), a.y()};
    const double w[] = {b.x(), b.y()};
    // Comparing bytes tells -0.0 from 0.0 and lets a NaN match an identical NaN, neither of which
    // == on doubles does.
    return std::memcmp(v, w, sizeof v) == 0;
}

} // namespace curve_vectors_test

TEST(GeometryCurveVectors, VectorFormsAppendTheListFormsPointsBitForBit)
{
    nettest::ScaleGuard scale(0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        QPointF p1, p2, p3, p4;
        // Control legs: a runs on from p2 in the arriving direction, b runs back from p3. With 5
        // and 3, the ends (0, 0) and (10, 10) get controls (5, 0) and (10, 7).
        double a, b;
        double precision; // the precision form
        int count;        // the counted form
    };
    // The later rows reach the limits: a count of 2 leaves the four control points uncut, the huge
    // count stops at the cap, and zero precision is raised to 0.1 m, which is 0.2 at scale 0.5.
    const Case cases[] = {
        {"right turn", {-40, 0.3}, {0, 0}, {35.5, 41.25}, {35.7, 80}, 13.1, 9.7, 1.0, 29},
        {"coarse bend", {0, 0}, {100, 1}, {180, 90}, {181, 200}, 40, 40, 7.5, 7},
        {"straight on", {-10, 0}, {0, 0}, {30, 0}, {40, 0}, 10, 10, 1.0, 12},
        {"count below the controls", {-10, 0}, {0, 0}, {10, 10}, {10, 20}, 5, 3, 1.0, 2},
        {"huge count", {-10, 0}, {0, 0}, {10, 10}, {10, 20}, 5, 5, 1.0, 2000000000},
        {"precision at zero", {-10, 0}, {0, 0}, {20, 20}, {20, 30}, 8, 8, 0.0, 5},
        {"arriving leg too short", {0, 0}, {0, 1e-7}, {10, 10}, {10, 20}, 5, 5, 1.0, 8},
        {"leaving leg too short", {-1, 0}, {0, 0}, {10, 10}, {10, 10}, 5, 5, 1.0, 8},
        {"not a number", {nan, 0}, {0, 0}, {10, 10}, {10, 20}, 5, 5, 1.0, 8},
        {"negative zero ends", {-5, -0.0}, {-0.0, -0.0}, {7, 3}, {9, 11}, 2, 4, 0.5, 9},
    };
    // Appended after points already there, and into an empty container.
    const QList<QList<QPointF>> starts = {{}, {{-3, -3}, {-2, -2.5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QList<QPointF>& start : starts) {
            SCOPED_TRACE(start.size());
            for (int form = 0; form < 2; ++form) {
                SCOPED_TRACE(form == 0 ? "precision" : "counted");
                QList<QPointF> list = start;
                QVector<QPointF> vector = start.toVector();
                if (form == 0) {
                    gGeometryTools.curvature(c.p1, c.p2, c.p3, c.p4, c.a, c.b, list, c.precision);
                    gGeometryTools.curvature(c.p1, c.p2, c.p3, c.p4, c.a, c.b, vector, c.precision);
                } else {
                    gGeometryTools.curvature2(c.p1, c.p2, c.p3, c.p4, c.a, c.b, list, c.count);
                    gGeometryTools.curvature2(c.p1, c.p2, c.p3, c.p4, c.a, c.b, vector, c.count);
                }
                // Must be fatal, since the loop below indexes the vector by the list's size.
                ASSERT_EQ(vector.size(), list.size());
                for (int i = 0; i < list.size(); ++i)
                    EXPECT_TRUE(curve_vectors_test::sameBits(vector.at(i), list.at(i))) << "point " << i;
            }
        }
    }
}
