// The pedestrian areas of the 3D scene without OpenGL: the ear clipping that turns outlines into
// triangles, the drawn-in outline of obstacles, and the regions of the 2D scene as surfaces at
// their elevation, sorted into the four layers that the display settings switch.
#include <gtest/gtest.h>

#include <QGraphicsScene>

#include "FacilityScene3D.h"
#include "GraphicsScene.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "Traffic3DFixture.h"

namespace pedestrian_areas_3d_test {

using traffic3d_test::Traffic3DFixture;

// Adds half the cross product's length for each three points. Winding does not matter, and
// overlapping triangles count twice, so an overlap shows up as too large a sum. One or two points
// left over at the end are ignored.
float triangleArea(const QList<QVector3D>& triangles)
{
    float sum = 0;
    for (int i = 0; i + 2 < triangles.size(); i += 3)
        sum += QVector3D::crossProduct(triangles.at(i + 1) - triangles.at(i), triangles.at(i + 2) - triangles.at(i))
                   .length() /
               2;
    return sum;
}

// The area enclosed by an outline in the x-z plane.
float planArea(const QList<QVector3D>& outline)
{
    // Shoelace formula, with the last point joined to the first by the modulo, so the outline
    // needs no closing point. The unit square sums to 2 and gives 1; the absolute value makes the
    // direction irrelevant.
    double sum = 0;
    for (int i = 0; i < outline.size(); ++i) {
        const QVector3D& p = outline.at(i);
        const QVector3D& q = outline.at((i + 1) % outline.size());
        sum += double(p.x()) * q.z() - double(q.x()) * p.z();
    }
    return float(std::abs(sum) / 2);
}

// Lays 2D points on the ground: the y of the plan becomes z, and the height is 0.
QList<QVector3D> plan(const QList<QPointF>& points)
{
    QList<QVector3D> out;
    for (const QPointF& p : points)
        out << QVector3D(float(p.x()), 0, float(p.y()));
    return out;
}

// A simple outline of n real corners gives n - 2 triangles: 4 for the hexagon, 3 for the pentagon.
// Repeated points and points on a straight edge do not count as corners, so the nine-point square
// still gives 2, and outlines without an area give none.
TEST(PedestrianAreaParts, OutlinesClipIntoTrianglesThatCoverThemOnly)
{
    struct
    {
        const char* name;
        QList<QPointF> outline;
        int triangles;
        float area;
    } const cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 1},
        {"square the other way", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2, 1},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 1, 6},
        {"two points", {{0, 0}, {4, 0}}, 0, 0},
        {"L-shaped hexagon", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 4, 7},
        {"pentagon", {{0, 0}, {2, -1}, {4, 0}, {3, 3}, {1, 3}}, 3, 11},
        {"square with points on its edges and a repeated corner",
         {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}},
         2,
         4},
        {"collinear only", {{0, 0}, {1, 0}, {2, 0}}, 0, 0},
    };
    for (const auto& c : cases) {
        const QList<QVector3D> t = FacilitySceneBuilder::triangulatePolygon(plan(c.outline));
        // Count and area are checked together: the right number of triangles could still overlap
        // or leave a gap, and the right area could be cut into needless slivers.
        EXPECT_EQ(t.size(), 3 * c.triangles) << c.name;
        EXPECT_NEAR(triangleArea(t), c.area, 1e-4f) << c.name << ": the outline's area, nothing more";
    }
    // None of the L's triangles covers its notch.
    const QList<QVector3D> l =
        FacilitySceneBuilder::triangulatePolygon(plan({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}));
    // A point inside a triangle splits it into three parts that add up to the whole, while from a
    // point outside they add up to more. For (0,0), (4,0), (4,1) with an area of 2, the parts from
    // this point are 5, 0.75 and 3.75, together 9.5.
    const QVector3D notch(2.5f, 0, 2.5f);
    for (int i = 0; i + 2 < l.size(); i += 3) {
        const float whole = triangleArea({l.at(i), l.at(i + 1), l.at(i + 2)});
        const float parts = triangleArea({notch, l.at(i), l.at(i + 1)}) +
                            triangleArea({notch, l.at(i + 1), l.at(i + 2)}) +
                            triangleArea({notch, l.at(i + 2), l.at(i)});
        EXPECT_GT(parts, whole + 1e-3f) << "triangle " << i / 3;
    }

    const QPolygonF in = FacilitySceneBuilder::insetPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1);
    // Each vertex moves by the distance straight towards the mean of the vertices; the edges are
    // not shifted in parallel. From (0, 0) towards (5, 5) a move of 1 is about 0.707 along each
    // axis, where a parallel shift would give 1.
    const double step = std::sqrt(0.5);
    const QPolygonF expected({{step, step}, {10 - step, step}, {10 - step, 10 - step}, {step, 10 - step}});
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(QLineF(in.at(i), expected.at(i)).length(), 0, 1e-9) << i;
    // Such a vertex has no direction to move in, so it has to come back unchanged.
    EXPECT_EQ(FacilitySceneBuilder::insetPolygon({{5, 5}}, 1), QPolygonF({{5, 5}})) << "a vertex on the mean stays";
}

TEST(PedestrianAreaParts, StairsClimbFromTheirLowerEndAStepEvery15Centimetres)
{
    // Lower edge (0, 0)-(0, 4), upper edge (12, 4)-(12, 0); 10 pixels a world unit, 0.5 m a pixel,
    // so a metre is 0.2 world units.
    const QPolygonF main(QVector<QPointF>{{0, 0}, {0, 4}, {12, 4}, {12, 0}});
    struct
    {
        double from, to;
        int steps;
        float lowX; // where the ramp's lower edge lies (a level stair counts as falling)
    } const cases[] = {{0, 0.9, 6, 0}, {0, 0.4, 2, 0}, {1, 1, 0, 1.2f}, {0.9, 0, 6, 1.2f}, {0.2, 0.5, 2, 0}};
    // The steps are the whole rises of 15 cm in the height difference: 0.9 m gives 6, 0.4 m gives
    // 2 with 10 cm left over, and a level stair gives none. When the stair falls from its first
    // edge to its second, the ramp begins at the other end, at 12 pixels / 10 = 1.2.
    for (const auto& c : cases) {
        const StairParts3D parts = FacilitySceneBuilder::stairParts(main, c.from, c.to, 10, 0.5f);
        const float low = float(std::min(c.from, c.to)) * 0.2f, high = float(std::max(c.from, c.to)) * 0.2f;
        ASSERT_EQ(parts.ramp.size(), 4) << c.from << " " << c.to;
        EXPECT_FLOAT_EQ(parts.ramp.at(0).x(), c.lowX) << c.from << " " << c.to;
        // Corners 0 and 1 of the ramp are its lower edge, 2 and 3 its upper one, whichever way the
        // stair was drawn.
        EXPECT_FLOAT_EQ(parts.ramp.at(0).y(), low);
        EXPECT_FLOAT_EQ(parts.ramp.at(1).y(), low);
        EXPECT_FLOAT_EQ(parts.ramp.at(2).y(), high);
        EXPECT_FLOAT_EQ(parts.ramp.at(3).y(), high);
        ASSERT_EQ(parts.steps.size(), c.steps) << c.from << " " << c.to;
        for (int m = 0; m < parts.steps.size(); ++m) {
            for (const QVector3D& corner : parts.steps.at(m))
                EXPECT_NEAR(corner.y(), low + (m + 1) * 0.15f * 0.2f, 1e-6) << "step " << m;
            // Each step reaches from where the one before ended, the last to the upper edge.
            const float along = std::abs(parts.steps.at(m).at(3).x() - parts.steps.at(m).at(0).x());
            // The run of 1.2 is shared equally: 0.2 each for 6 steps, 0.6 each for 2. A level
            // stair does not get here, so there is no division by zero.
            EXPECT_NEAR(along, 1.2f / c.steps, 1e-5) << "step " << m;
        }
        ASSERT_EQ(parts.rails.size(), 2);
        for (const QList<QVector3D>& rail : parts.rails) {
            ASSERT_EQ(rail.size(), 4);
            // Corners 0 and 3 are the foot of the rail at its two ends, 1 and 2 the top above
            // them; 0.85 m is 0.17 world units.
            EXPECT_NEAR(rail.at(1).y() - rail.at(0).y(), 0.85f * 0.2f, 1e-6) << "hand rails 85 cm high";
            EXPECT_NEAR(rail.at(2).y() - rail.at(3).y(), 0.85f * 0.2f, 1e-6);
        }
    }
    // A polygon of two points has no lower and upper edge, so no ramp comes back.
    EXPECT_TRUE(FacilitySceneBuilder::stairParts(QPolygonF(QVector<QPointF>{{0, 0}, {1, 1}}), 0, 1, 10, 0.5f).ramp.isEmpty());
}

class PedestrianRegions3D : public Traffic3DFixture
{
protected:
    // Enters the item both in the region list of its kind and in the Qt scene, which takes
    // ownership of it. The template ties the item to the list's exact type, so the concrete type
    // comes back and setters such as setRegionColor can be called on it.
    template <class Item> Item* place(Item* item, QList<Item*>& list, QPointF at, bool obstacle = false)
    {
        item->setPosition(at, UnitOfMeasure::Default);
        item->setObstacle(obstacle);
        list.append(item);
        gpScene->scene()->addItem(item);
        return item;
    }
    // Recovers the corners of a shape from its triangles, in the order they first appear. The
    // comparison is exact, which works as long as the triangles repeat the outline's points
    // unchanged.
    static QList<QVector3D> uniquePoints(const QList<QVector3D>& triangles)
    {
        QList<QVector3D> out;
        for (const QVector3D& p : triangles)
            if (!out.contains(p))
                out << p;
        return out;
    }
    // Measures how far the corners lie from their centre on average, so that a shape can be
    // compared with its drawn-in outline without matching up corners. For an empty outline the
    // loop does not run and 0 is returned, so the helper below does not divide by zero.
    static float meanDistanceToMean(const QList<QVector3D>& outline)
    {
        float sum = 0;
        for (int i = 0; i < outline.size(); ++i)
            sum += distanceToMean(outline, i);
        return outline.isEmpty() ? 0 : sum / float(outline.size());
    }
    static float distanceToMean(const QList<QVector3D>& outline, int i)
    {
        QVector3D mean;
        for (const QVector3D& p : outline)
            mean += p;
        mean /= float(outline.size());
        return (outline.at(i) - mean).length();
    }
};

TEST_F(PedestrianRegions3D, RegionsBecomeSurfacesAtTheirElevationInTheirLayers)
{
    // f is the scene units in one world unit. The rectangles are given by a diagonal and are
    // centred on their position, so a width of 20 at x = 300 reaches from 290 to 310, or 29 to 31
    // in world units.
    const float f = 10, metresPerPixel = float(gpKovaInterface->netInterface()->sceneScale());
    auto* walkable =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlRectRegion, {300, 300});
    walkable->setElevation(2);
    walkable->setRegionColor(QColor(200, 100, 50));
    auto* block =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlRectRegion, {340, 300}, true);
    auto* fan = place(new TGraphicsFanShapeItem(QLineF(QPointF(0, 0), QPointF(30, 0))), gpScene->mlFanShapeRegion,
                      {300, 360}, true);
    auto* side = place(new TGraphicsSideWalkItem(QPolygonF({{0, 0}, {20, 0}, {40, 6}})), gpScene->mlSideWalkRegion,
                       {300, 420}, true);
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(0, 14))), gpScene->mlCrossWalkRegion,
                       {400, 300});
    walk->setElevation(1);

    const QList<PedestrianSurface3D> surfaces = FacilitySceneBuilder::pedestrianSurfaces(gpScene, f, metresPerPixel);
    ASSERT_EQ(surfaces.size(), 5);
    // Kind by kind: rectangles, fan shapes, sidewalks, crosswalks.
    const QList<long> ids = {walkable->getId(), block->getId(), fan->getId(), side->getId(), walk->getId()};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(surfaces.at(i).regionId, ids.at(i)) << i;
        EXPECT_FALSE(surfaces.at(i).triangles.isEmpty()) << i;
    }
    const PedestrianSurface3D& a = surfaces.at(0);
    EXPECT_EQ(a.surfaceKind, QStringLiteral("NormalPedestrianSurface"));
    EXPECT_EQ(a.colour, QVector3D(200, 100, 50) / 255.0f);
    EXPECT_EQ(a.outline.size(), 4) << "no closing point";
    // At its elevation (lifted a little over the roads, as every area is).
    const float twoMetres = 2 / metresPerPixel / f, aboveTwo = a.triangles.first().y() - twoMetres;
    // The lift is bounded from both sides and not compared with a fixed value: the area must not
    // sink below its elevation, nor rise by 0.01 world units or more.
    EXPECT_GE(aboveTwo, 0);
    EXPECT_LT(aboveTwo, 0.01f);
    for (const QVector3D& p : a.triangles)
        EXPECT_FLOAT_EQ(p.y(), a.triangles.first().y());
    float minX = 1e9f, maxX = -1e9f;
    for (const QVector3D& p : a.outline) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
    }
    EXPECT_NEAR(minX, 290 / f, 1e-4f) << "scene to world, about the item's position";
    EXPECT_NEAR(maxX, 310 / f, 1e-4f);
    EXPECT_EQ(FacilitySceneBuilder::layerOf(a), FacilitySceneBuilder::PedestrianLayer::Areas);

    // Obstacles: the outline drawn in by 1 scene unit, a fan shape's by 5; a sidewalk keeps its own.
    const PedestrianSurface3D& b = surfaces.at(1);
    // Clipping the drawn-in outline again shows that it is still a polygon with an area and has
    // not collapsed.
    const QList<QVector3D> blockOwn = FacilitySceneBuilder::triangulatePolygon(b.outline);
    EXPECT_EQ(FacilitySceneBuilder::layerOf(b), FacilitySceneBuilder::PedestrianLayer::Barriers);
    // The corner is hypot(10, 5) = 11.18 scene units from the centre; drawn in by 1 that leaves
    // 10.18, or 1.018 world units.
    EXPECT_NEAR(distanceToMean(b.outline, 0), std::hypot(10.0, 5.0) / f - 1 / f, 1e-4f);
    EXPECT_FALSE(blockOwn.isEmpty());
    const PedestrianSurface3D& fanSurface = surfaces.at(2);
    // An obstacle's triangles keep the full shape while its outline is drawn in, so the two can be
    // compared within one surface. The tolerance is wide because moving each corner towards the
    // mean also shifts the mean when the corners are not spread evenly around it.
    const QList<QVector3D> fanOwn = uniquePoints(fanSurface.triangles); // its own outline's points
    ASSERT_EQ(fanOwn.size(), fanSurface.outline.size());
    EXPECT_NEAR(meanDistanceToMean(fanOwn) - meanDistanceToMean(fanSurface.outline), 5 / f, 1.5f / f)
        << "a fan shape 5 scene units in";
    const PedestrianSurface3D& s = surfaces.at(3);
    EXPECT_EQ(s.surfaceKind, QStringLiteral("SidePedestrianSurface"));
    // The tolerance is relative to the area, as the sidewalk's size is not a fixed number here.
    // Equal areas show that its outline was not drawn in although it is an obstacle.
    EXPECT_NEAR(triangleArea(s.triangles), planArea(s.outline), 1e-3f * planArea(s.outline))
        << "its own outline, covered";
    // Area a has the same 20 by 10 rectangle and, being walkable, an outline that is not drawn in,
    // so it serves as the full shape for b.
    EXPECT_NEAR(triangleArea(b.triangles), planArea(a.outline), 1e-4f) << "an obstacle's surface is its whole shape";
    // Being an obstacle decides the layer before the kind does: the surface is still of the
    // sidewalk kind.
    EXPECT_EQ(FacilitySceneBuilder::layerOf(s), FacilitySceneBuilder::PedestrianLayer::Barriers) << "an obstacle";

    const PedestrianSurface3D& w = surfaces.at(4);
    EXPECT_EQ(w.surfaceKind, QStringLiteral("CrossPedestrianSurface"));
    EXPECT_EQ(FacilitySceneBuilder::layerOf(w), FacilitySceneBuilder::PedestrianLayer::Crossings);
    // The crosswalk is at 1 m plus 0.04 m and area a at 2 m, so the difference is -0.96 m. Taking
    // the difference cancels the small lift that both have over the roads.
    for (const QVector3D& p : w.triangles)
        EXPECT_NEAR(p.y() - a.triangles.first().y(), (1.04f - 2) / metresPerPixel / f, 1e-5f)
            << "4 cm above its elevation";

    // One mesh a layer: the walkable area's two triangles in its colour.
    const QVector<ColouredVertex> areas =
        FacilitySceneBuilder::pedestrianMesh(surfaces, FacilitySceneBuilder::PedestrianLayer::Areas);
    // Two triangles of three vertices each. The obstacle rectangle belongs to the barriers, so it
    // must not add to this mesh.
    ASSERT_EQ(areas.size(), 6);
    EXPECT_FLOAT_EQ(areas.first().colour[0], 200 / 255.0f);
    EXPECT_GT(areas.first().normal[1], 0.99f) << "facing up";
    // The one sidewalk is an obstacle and was sorted into the barriers, which leaves this layer
    // empty.
    EXPECT_EQ(FacilitySceneBuilder::pedestrianMesh(surfaces, FacilitySceneBuilder::PedestrianLayer::SideWalks).size(),
              0);
    // Without a scene the result is an empty list.
    EXPECT_TRUE(FacilitySceneBuilder::pedestrianSurfaces(nullptr, f, metresPerPixel).isEmpty());
}

} // namespace pedestrian_areas_3d_test
