// The 2D item of a 3D surface object: the model grid clipped to its polygon, the point-in-polygon
// rule on the polygon's edges, the ear clipping with its limit of 30 ears, the area in square
// metres, and the item put on the scene by a load, whose moved corner a save writes back with the
// grid, triangles and area that follow from it; a right press that leaves the reshaped items unselected.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QtMath>
#include <cmath>
#include <memory>

#include "GBaseSurface.h"
#include "GVertex.h"
#include "KovaDbGlobals.h"
#include "Scene3DTables.h"
#include "Traffic3DFixture.h"
#include "Vertex.h"
#include "gDatumMark.h"
#include "gflowerbed.h"

namespace base_surface_item_test {

using traffic3d_test::Traffic3DFixture;

QList<QVector3D> square(float x, float z, float side)
{
    return {QVector3D(x, 0, z), QVector3D(x + side, 0, z), QVector3D(x + side, 0, z + side), QVector3D(x, 0, z + side)};
}

TEST(BaseSurfaceParts, TheModelGridLiesHalfAModelInsideAndClipsToThePolygon)
{
    const QList<QVector3D> grid = GBaseSurface::gridPointsInPolygon(square(0, 0, 100), 10, 10, 1, 10, 10);
    ASSERT_EQ(grid.size(), 49);
    const QList<float> values = {5, 20, 35, 50, 65, 80, 95};
    for (int i = 0; i < 49; ++i) {
        EXPECT_FLOAT_EQ(grid.at(i).x(), values.at(i / 7)) << "x-major, " << i;
        EXPECT_FLOAT_EQ(grid.at(i).z(), values.at(i % 7)) << i;
        EXPECT_FLOAT_EQ(grid.at(i).y(), 0);
    }
    // The same square far in the negative: the same grid, shifted.
    const QList<QVector3D> shifted = GBaseSurface::gridPointsInPolygon(square(-300, -300, 100), 10, 10, 1, 10, 10);
    ASSERT_EQ(shifted.size(), 49);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(shifted.at(i), grid.at(i) - QVector3D(300, 0, 300)) << i;
    // World units times f: a factor of 2 halves the world grid's pitch only by the factor.
    EXPECT_EQ(GBaseSurface::gridPointsInPolygon(square(0, 0, 50), 5, 5, 2, 5, 5).size(), 49);

    struct
    {
        const char* what;
        float length, width, spacing;
        int points;
    } const cases[] = {
        {"a model longer than the box", 101, 10, 10, 0},
        {"a model wider than the box", 10, 101, 10, 0},
        // A model without size at spacing 0 does not advance the grid: one point, no endless walk.
        {"no size, no spacing", 0, 0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            GBaseSurface::gridPointsInPolygon(square(0, 0, 100), c.length, c.width, 1, c.spacing, c.spacing).size(),
            c.points)
            << c.what;
    // A triangle keeps the grid's centres below its diagonal (those on it are out): 6 + 5 + ... + 1.
    const QList<QVector3D> triangle = {QVector3D(0, 0, 0), QVector3D(100, 0, 0), QVector3D(0, 0, 100)};
    const QList<QVector3D> inside = GBaseSurface::gridPointsInPolygon(triangle, 10, 10, 1, 10, 10);
    EXPECT_EQ(inside.size(), 21);
    for (const QVector3D& p : inside)
        EXPECT_LT(p.x() + p.z(), 100);
    EXPECT_TRUE(GBaseSurface::gridPointsInPolygon({}, 1, 1, 1, 1, 1).isEmpty());
}

TEST(BaseSurfaceParts, EdgesAtTheSmallestCoordinatesAreInsideTheOthersOutside)
{
    const QList<QVector3D> rect = {QVector3D(0, 0, 0), QVector3D(10, 0, 0), QVector3D(10, 0, 4), QVector3D(0, 0, 4)};
    struct
    {
        QVector3D p;
        bool inside;
    } const cases[] = {{QVector3D(5, 0, 2), true}, {QVector3D(0, 0, 2), true},  {QVector3D(10, 0, 2), false},
                       {QVector3D(5, 0, 0), true}, {QVector3D(5, 0, 4), false}, {QVector3D(-1, 0, 2), false},
                       {QVector3D(5, 7, 2), true} /* the height is not looked at */};
    for (const auto& c : cases)
        EXPECT_EQ(GBaseSurface::isPointInPolygon(c.p, rect), c.inside) << c.p.x() << "," << c.p.z();
    EXPECT_FALSE(GBaseSurface::isPointInPolygon(QVector3D(), {}));
}

TEST(BaseSurfaceParts, EarClippingStopsAfterThirtyEars)
{
    const QList<QVector3D> unit = square(0, 0, 1);
    EXPECT_EQ(GBaseSurface::triangulatePolygon(unit),
              (QList<QVector3D>{unit[0], unit[1], unit[2], unit[0], unit[2], unit[3]}));
    const QList<QVector3D> triangle = {QVector3D(0, 0, 0), QVector3D(4, 0, 0), QVector3D(0, 0, 3)};
    EXPECT_EQ(GBaseSurface::triangulatePolygon(triangle), triangle);
    EXPECT_TRUE(GBaseSurface::triangulatePolygon({QVector3D(), QVector3D(1, 0, 0)}).isEmpty());
    const auto circle = [](int n) {
        QList<QVector3D> points;
        for (int i = 0; i < n; ++i)
            points << QVector3D(std::cos(2 * float(M_PI) * i / n), 0, std::sin(2 * float(M_PI) * i / n)) * 10;
        return points;
    };
    EXPECT_EQ(GBaseSurface::triangulatePolygon(circle(33)).size(), 3 * 31) << "33 corners: 31 triangles";
    EXPECT_EQ(GBaseSurface::triangulatePolygon(circle(34)).size(), 3 * 30) << "34: a rest of four corners stays";
}

// A right press never selects a surface, a mark or an array object (it stays free for the map
// tools); a left press does; a release over the item changes nothing.
TEST(BaseSurfaceParts, OnlyALeftPressSelectsTheReshapedItems)
{
    QGraphicsScene scene;
    auto* surface = new GBaseSurface(nullptr);
    auto* mark = new gDatumMark;
    auto* bed = new gflowerbed;
    const struct
    {
        const char* what;
        QGraphicsItem* item;
    } items[] = {{"surface", surface}, {"mark", mark}, {"array object", bed}};
    for (const auto& c : items) {
        scene.addItem(c.item);
        EXPECT_TRUE(c.item->flags() & QGraphicsItem::ItemIsSelectable) << c.what;
        EXPECT_FALSE(c.item->flags() & QGraphicsItem::ItemIsMovable) << c.what;
    }
    const auto send = [&scene](QGraphicsItem* item, QEvent::Type type, Qt::MouseButton button) {
        QGraphicsSceneMouseEvent event(type);
        event.setButton(button);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
        event.setScenePos(item->scenePos());
        event.setAccepted(true);
        scene.sendEvent(item, &event);
        return event.isAccepted();
    };
    for (const auto& c : items) {
        scene.clearSelection();
        EXPECT_FALSE(send(c.item, QEvent::GraphicsSceneMousePress, Qt::RightButton)) << c.what << ": ignored";
        EXPECT_FALSE(c.item->isSelected()) << c.what;
        send(c.item, QEvent::GraphicsSceneMousePress, Qt::LeftButton);
        EXPECT_TRUE(c.item->isSelected()) << c.what;
        send(c.item, QEvent::GraphicsSceneMouseRelease, Qt::LeftButton);
        EXPECT_TRUE(c.item->isSelected()) << c.what;
        EXPECT_EQ(c.item->pos(), QPointF()) << c.what << ": not dragged";
    }
}

// At scale 1 and f 10: a square of 20 pixels is 2 x 2 world units and 400 m2.
TEST_F(Traffic3DFixture, ALoadedSurfaceStandsOnItsCornersAndASaveWritesMovedOnesBack)
{
    BaseSurfaceRow row;
    row.id = 5;
    row.name = QStringLiteral("lawn");
    row.vertices = {{100, 100, 0}, {120, 100, 0}, {120, 120, 0}, {100, 120, 0}};
    row.modelLength = row.modelWidth = 0.2f;
    row.distanceX = row.distanceY = 0.2f;
    row.height = 0.5f;
    row.texturePath = QStringLiteral("Models3D/材质纹理/grass.jpg");
    net().state().surfaces = {row};
    ASSERT_TRUE(save());
    reload();
    const QList<GBaseSurface*> items = net().surfaceItems();
    ASSERT_EQ(items.size(), 1);
    GBaseSurface* surface = items.first();
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->scene()) << "on the network scene";
    EXPECT_EQ(surface->objectId, 5);
    EXPECT_EQ(surface->areaHeight, 0.5f);
    ASSERT_EQ(surface->vertices.size(), 4);
    const float f = net().getKovaPtr(), metresPerPixel = float(gpKovaInterface->netInterface()->sceneScale());
    ASSERT_EQ(surface->cornerPoints.size(), 4);
    EXPECT_EQ(surface->cornerPoints.at(2), QVector3D(120 / f, 0, 120 / f));
    EXPECT_EQ(surface->triangles.size(), 6);
    EXPECT_NEAR(surface->faceArea, 400 * metresPerPixel * metresPerPixel, 1e-2);
    EXPECT_FALSE(surface->centerPositions.isEmpty());
    EXPECT_TRUE(surface->shape().contains(QPointF(110, 110)));
    EXPECT_FALSE(surface->shape().contains(QPointF(130, 110)));
    const double metre = 1.0 / double(metresPerPixel);
    const QRectF box = surface->boundingRect(),
                 expected = QRectF(100, 100, 20, 20).adjusted(-metre, -metre, metre, metre);
    for (const auto& side :
         {std::make_pair(box.left(), expected.left()), std::make_pair(box.top(), expected.top()),
          std::make_pair(box.right(), expected.right()), std::make_pair(box.bottom(), expected.bottom())})
        EXPECT_NEAR(side.first, side.second, 1e-4) << "the polygon's box and 1 m on every side";

    surface->vertices[2]->setPos(140, 120); // a corner dragged: a trapezoid of 20 and 40 by 20
    ASSERT_TRUE(save());
    Scene3DState stored;
    ASSERT_TRUE(Scene3DTables::load(gDB, stored, [](int) { return true; }));
    ASSERT_EQ(stored.surfaces.size(), 1);
    const BaseSurfaceRow& back = stored.surfaces.first();
    ASSERT_EQ(back.vertices.size(), 4);
    EXPECT_EQ(back.vertices.at(2).toVector2D(), QVector2D(140, 120)) << "moved";
    EXPECT_EQ(back.points.size(), 4);
    EXPECT_EQ(back.triangles.size(), 6);
    EXPECT_NEAR(back.faceArea, 600 * metresPerPixel * metresPerPixel, 1e-2) << "the new area";
    EXPECT_EQ(back.texturePath, row.texturePath) << "the rest as stored";
    EXPECT_EQ(back.centres.size(), surface->centerPositions.size());
}

} // namespace base_surface_item_test
