// The 3D view's small vector operations on worked values: the Catmull-Rom segment's ends and
// middle, a triangle's normal by its winding, the angle of a vector with a plane's normal, a
// point part of the way along a plan segment, and a strip outline split into its two sides with
// its texture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "PolylineGeometry3D.h"

namespace polyline_geometry_test {

using namespace polylinegeometry;

void expectNear(const QVector3D& got, const QVector3D& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR((got - want).length(), 0, tolerance) << got.x() << ", " << got.y() << ", " << got.z();
}

TEST(PolylineGeometry, PointsAnglesAndNormals)
{
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5);

    const QVector3D p0(0, 0, 0), p1(1, 0, 0), p2(2, 1, 0), p3(3, 3, 0);
    expectNear(catmullRom(p0, p1, p2, p3, 0), p1);
    expectNear(catmullRom(p0, p1, p2, p3, 1), p2);
    // t = 1/2: (p1 + p2) / 2 + (p1 + p2 - p0 - p3) / 16.
    expectNear(catmullRom(p0, p1, p2, p3, 0.5f), QVector3D(1.5f, 0.5f, 0) + (p1 + p2 - p0 - p3) / 16);

    struct Normal
    {
        const char* name;
        QVector3D a, b, c, normal;
    };
    for (const Normal& n : {Normal{"counter-clockwise in x-y", {0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}},
                            Normal{"clockwise in x-y", {0, 0, 0}, {0, 3, 0}, {2, 0, 0}, {0, 0, -1}},
                            Normal{"in x-z, facing down", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                            Normal{"a line", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}}}) {
        SCOPED_TRACE(n.name);
        expectNear(calculatePlaneNormal(n.a, n.b, n.c), n.normal);
    }

    struct Angle
    {
        const char* name;
        QVector3D v, n;
        double degrees;
    };
    for (const Angle& a :
         {Angle{"v against -v/|v|", {3, 0, 4}, QVector3D(-3, 0, -4) / 5, 0},
          Angle{"square to the normal", {1, 0, 0}, {0, 1, 0}, 90}, Angle{"along the normal", {0, 2, 0}, {0, 1, 0}, 180},
          Angle{"half way", {1, -1, 0}, {0, 1, 0}, 45}}) {
        SCOPED_TRACE(a.name);
        EXPECT_NEAR(angleBetweenVectorAndPlane(a.v, a.n), a.degrees, 1e-4);
    }
    EXPECT_TRUE(std::isnan(angleBetweenVectorAndPlane({}, {0, 1, 0}))) << "no way for a zero vector";

    EXPECT_EQ(calculateThirdPoint({1, 1}, {4, 5}, 10), QPointF(7, 9));
    EXPECT_EQ(calculateThirdPoint({1, 1}, {4, 5}, -5), QPointF(-2, -3)) << "backwards";
    EXPECT_EQ(calculateThirdPoint({1, 1}, {1, 1}, 3), QPointF(1, 1)) << "no way to go";
}

TEST(PolylineGeometry, AStripOutlineSplitsIntoItsTwoSides)
{
    // Side A: (0,0,0) (1,0,0) (2,0,0); side B reversed: (2,0,5) (1,0,5) (0,0,5).
    const QVector<float> outline = {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 0, 5, 1, 0, 5, 0, 0, 5};
    QList<QVector3D> left, right;
    Gettheleftandrightthreedimensionalpointsequence(left, right, outline);
    EXPECT_EQ(left, (QList<QVector3D>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(right, (QList<QVector3D>{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}));
    // An odd float at the end and a cut-off point leave only whole points.
    left.clear();
    right.clear();
    Gettheleftandrightthreedimensionalpointsequence(left, right, outline.mid(0, 8));
    EXPECT_EQ(left, QList<QVector3D>{QVector3D(0, 0, 0)});
    EXPECT_EQ(right.size(), 1);

    const QVector<float> coords = {0, 0, 0.5f, 0, 1, 0, 1, 1, 0.5f, 1, 0, 1};
    QList<QPointF> first, second;
    Gettheleftandrightthreedimensionalpointsequence_TextPos(first, second, coords);
    EXPECT_EQ(first, (QList<QPointF>{{1, 0}, {0.5, 0}, {0, 0}}));
    EXPECT_EQ(second, (QList<QPointF>{{1, 1}, {0.5, 1}, {0, 1}}));
    first.clear();
    Gettheleftandrightthreedimensionalpointsequence_TextPos(first, second, {});
    EXPECT_TRUE(first.isEmpty());
}

// The squares of a model's size over the 10 by 10 field that a polygon meets, column by column.
TEST(PolylineGeometry, SquaresOfTheModelsSizeThatMeetAPolygon)
{
    const QPolygonF all({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(cut_polygon_by_model_size(all, 5), (QList<QPointF>{{2.5, 2.5}, {2.5, 7.5}, {7.5, 2.5}, {7.5, 7.5}}))
        << "the four squares (0,0), (0,5), (5,0), (5,5) in this order";
    const QPolygonF corner({{0, 0}, {3, 0}, {0, 3}});
    EXPECT_EQ(cut_polygon_by_model_size(corner, 5), QList<QPointF>{QPointF(2.5, 2.5)});
    EXPECT_EQ(cut_polygon_by_model_size(all, 4).size(), 9) << "squares from 0, 4 and 8 on each axis";
    EXPECT_TRUE(cut_polygon_by_model_size(QPolygonF({{20, 20}, {30, 20}, {30, 30}}), 5).isEmpty());
    EXPECT_TRUE(cut_polygon_by_model_size(all, 0).isEmpty());
    EXPECT_TRUE(cut_polygon_by_model_size(all, -1).isEmpty());
}

} // namespace polyline_geometry_test
