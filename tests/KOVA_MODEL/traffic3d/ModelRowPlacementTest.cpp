// Where the models of a row stand: the free parts at both ends, the spacing along bends, the
// turn and side axis of each placement, the cut points of a reconstruction zone and a
// connector's border heights.
#include <gtest/gtest.h>

#include <QtMath>
#include <cmath>

#include "ModelRowPlacement.h"

namespace model_row_placement_test {

using namespace ModelRowPlacement;

// Arc lengths of the placements along a polyline from its first point.
QList<double> arcs(const QList<ModelPlacement>& placements, const QList<QVector3D>& line)
{
    // A placement that lies on no segment adds nothing, so the result can be shorter than the
    // input; the caller compares the sizes to notice that.
    QList<double> out;
    for (const ModelPlacement& p : placements) {
        double along = 0;
        for (int k = 1; k < line.size(); ++k) {
            const QVector3D a = line.at(k - 1), b = line.at(k);
            const double seg = double((b - a).length());
            // The foot of the placement on the segment, as a share of its length. A repeated point
            // gives 0 / 0, which fails the comparisons below, so that segment is passed over.
            const double t = double(QVector3D::dotProduct(p.position - a, b - a)) / (seg * seg);
            // The projection alone would accept points far beside the segment, hence the distance
            // check. A shared vertex fits two segments: on the bent line (30, 0, 0) matches the
            // first with t = 1 and adds 30, and the break keeps the second from adding 30 again.
            if (t >= -1e-6 && t <= 1 + 1e-6 && (a + (b - a) * float(t) - p.position).length() < 1e-3) {
                out << along + t * seg;
                break;
            }
            along += seg;
        }
    }
    return out;
}

TEST(ModelRowPlacement, RowsLeaveBothEndsFreeAndKeepTheirSpacing)
{
    struct Case
    {
        const char* what;
        QList<QVector3D> line;
        float start, end, spacing;
        QList<double> want;
    };
    const QList<QVector3D> straight100 = {{0, 0, 0}, {100, 0, 0}};
    const QList<QVector3D> straight40 = {{0, 0, 0}, {40, 0, 0}};
    const QList<QVector3D> bent = {{0, 0, 0}, {30, 0, 0}, {30, 30, 0}};
    // Placements run from the start length to the line's length less the end length. With 5 and 5
    // over 100 the limit is 95, so 85 is the last and 105 falls out. Free ends of 30 and 20
    // overlap on 40 and leave nothing; 20 and 20 leave a single point, which still takes a model.
    const Case cases[] = {
        {"5 and 5 by 20 over 100", straight100, 5, 5, 20, {5, 25, 45, 65, 85}},
        {"no free ends by 20 over 40", straight40, 0, 0, 20, {0, 20, 40}},
        {"30 and 20 over 40: none", straight40, 30, 20, 20, {}},
        {"20 and 20 over 40: one", straight40, 20, 20, 20, {20}},
        {"spacing 0: none", straight40, 0, 0, 0, {}},
        {"spacing below 0: none", straight40, 0, 0, -5, {}},
        {"round a bend", bent, 0, 0, 20, {0, 20, 40, 60}},
        {"a placement on the bend", bent, 0, 0, 15, {0, 15, 30, 45, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<ModelPlacement> got = placeAlongPolyline(c.line, c.start, c.end, c.spacing);
        const QList<double> at = arcs(got, c.line);
        ASSERT_EQ(got.size(), c.want.size());
        ASSERT_EQ(at.size(), c.want.size());
        for (int k = 0; k < at.size(); ++k)
            EXPECT_NEAR(at[k], c.want[k], 1e-3) << k;
    }
    // The trimmed polyline of free ends 0 and 0 is the polyline itself.
    int index = 0;
    EXPECT_EQ(cutPolyline(straight40, 0, 0, index), straight40);
    EXPECT_EQ(cutPolyline(bent, 10, 10, index), (QList<QVector3D>{{10, 0, 0}, {30, 0, 0}, {30, 20, 0}}));
    EXPECT_EQ(index, 1);
}

TEST(ModelRowPlacement, APlacementTakesTheTurnOfItsSegment)
{
    struct Case
    {
        QVector3D to;
        float tilt;
        QVector3D side;
    };
    // The side axis is (-y, 0, x) of the segment's vector and keeps its horizontal length: (10,
    // 10, 0) gives (-10, 0, 10). A vertical segment has no horizontal part, so both its tilt and
    // its side axis are zero.
    const Case cases[] = {
        {{10, 0, 0}, 0, {0, 0, 10}},
        {{10, 10, 0}, 45, {-10, 0, 10}},
        {{0, 10, 0}, 90, {-10, 0, 0}},
        {{0, 0, 10}, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The interval exceeds the longest segment here, so one placement stands at the start.
        const QList<ModelPlacement> got = placeAtIntervals({{0, 0, 0}, c.to}, 100);
        ASSERT_EQ(got.size(), 1);
        EXPECT_NEAR(got[0].rotation.x(), c.tilt, 1e-3) << c.to.x() << "," << c.to.y() << "," << c.to.z();
        EXPECT_EQ(got[0].sideAxis, c.side);
    }
    const QList<ModelPlacement> bend = placeAtIntervals({{0, 0, 0}, {30, 0, 0}, {30, 30, 0}}, 30);
    ASSERT_EQ(bend.size(), 3);
    EXPECT_EQ(bend[1].sideAxis, QVector3D(0, 0, 30)) << "on the bend: the segment before it";
    // This angle is in radians, while rotation.x above is in degrees.
    EXPECT_NEAR(bend[2].rotation.z(), -M_PI / 2, 1e-5) << "the heading back along the segment, -y";
}

TEST(ModelRowPlacement, AReconstructionZoneCutsAGapIntoARow)
{
    QList<ModelPlacement> row;
    for (int x = 0; x <= 100; x += 20) {
        ModelPlacement p;
        p.position = QVector3D(float(x), 0, float(x) / 10);
        row << p;
    }
    QList<double> kept;
    // The zone runs from 30 to 70 in plan, so the placements at 40 and 60 go.
    for (const ModelPlacement& p : withoutGap(row, {30, 0}, {70, 0}))
        kept << p.position.x();
    EXPECT_EQ(kept, (QList<double>{0, 20, 80, 100}));

    struct Case
    {
        QPointF at;
        bool inserted;
    };
    // A point 2 beside the line is taken in, one 3 beside it is refused and the line keeps its two
    // ends.
    for (const Case& c : {Case{{5, 2}, true}, Case{{5, 3}, false}}) {
        QList<ModelPlacement> line = row.mid(0, 1);
        ModelPlacement end;
        end.position = QVector3D(10, 0, 1);
        line << end;
        ModelPlacement point;
        point.position = QVector3D(float(c.at.x()), float(c.at.y()), 0);
        // The call also writes the point's height: sqrt(29) / sqrt(101) of the rise from 0 to 1,
        // about 0.536.
        insertPointOnPolyline(line, point);
        EXPECT_EQ(line.size(), c.inserted ? 3 : 2) << c.at.y();
        if (c.inserted)
            EXPECT_NEAR(point.position.z(), std::hypot(5.0, 2.0) / std::hypot(10.0, 1.0), 1e-5)
                << "the height by the share of the 3D distances";
    }
}

TEST(ModelRowPlacement, ConnectorBordersStepTheirHeightsAndRepeatTheShorterSide)
{
    const QList<QPointF> four = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    // The step is the rise divided by the number of points, (4 - 2) / 4 = 0.5, so the last point
    // stands at 3.5 and not at 4.
    const auto sides = connectorSides(four, four, 2, 4);
    QList<float> heights;
    for (const QVector3D& p : sides.first)
        heights << p.z();
    EXPECT_EQ(heights, (QList<float>{2, 2.5f, 3, 3.5f}));

    // Both sides come out with five points: the three-point side repeats its last one, x = 2,
    // twice.
    const auto uneven = connectorSides({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 5}, {1, 5}, {2, 5}}, 0, 0);
    QList<float> xs;
    for (const QVector3D& p : uneven.second)
        xs << p.x();
    EXPECT_EQ(xs, (QList<float>{0, 1, 2, 2, 2}));
}

} // namespace model_row_placement_test
