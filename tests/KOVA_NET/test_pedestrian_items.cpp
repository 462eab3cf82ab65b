// Pedestrian-area items: geometry of each shape and its handles, the walkable mesh, path
// points, crosswalk lights, the scene's removals and a paint smoke test. On a network file at
// scale 1 (one metre per scene pixel), so lengths in metres and pixels agree.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "CrossWalkSignalLamp.h"
#include "IPedestrianPathConnectivityVerifier.h"
#include "NetFileFixture.h"
#include "NetworkSettings.h"
#include "PedestrianItemCast.h"
#include "SpecialWords.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsHelpModifySizeDotItem.h"
#include "TGraphicsHelpPolygonVetexItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "TGraphicsTriangleItem.h"

using namespace nettest;

namespace pedestrian_items_test {

// Compares the two axes separately, so the tolerance bounds each coordinate's error and not the
// distance. Each failure message adds the other coordinate, so the whole point can be read from
// one failing line.
void expectPoint(const QPointF& actual, const QPointF& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "y " << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "x " << actual.x();
}

// Compares vertex by vertex from index 0: the same outline started at another vertex or run the
// other way round fails. Callers therefore also pin down the vertex order of each shape.
void expectPolygon(const QPolygonF& actual, const QPolygonF& expected)
{
    // A fatal assertion returns from this helper alone, so the calling test goes on. It has to
    // come before the loop, which would otherwise index past the end of a shorter expected
    // polygon.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        expectPoint(actual.at(i), expected.at(i));
}

class PedestrianItemsTest : public NetFileFixture
{
protected:
    // The Qt scene behind gpScene, used both to add items and to send them hand-made mouse events.
    QGraphicsScene* toolkit() { return gpScene->scene(); }
    // Adds the item to the toolkit scene and the scene's list, as the drawing tools do.
    template <class Item> Item* place(Item* item, QList<Item*>& list)
    {
        // addItem hands ownership to the Qt scene, which is why the tests create placed items with
        // new and do not delete them. Items built on the stack in other tests stay out of the
        // scene and its lists.
        toolkit()->addItem(item);
        // The list is a separate register: the Qt scene knows nothing of it, and the tests of
        // lookups and removals read it. The list's element type must match the item's type exactly
        // for the template to deduce.
        list.append(item);
        return item;
    }
};

// --- Rectangle, ellipse, triangle and fan ---

TEST_F(PedestrianItemsTest, DraggedLineLaysSimpleShapes)
{
    // The drag runs up and to the left, so its width and height are negative: 4 - 10 = -6 and 2 -
    // 10 = -8. The shape takes the absolute sizes and centres them on its own origin, giving x
    // from -3 to 3 and y from -4 to 4.
    const QLineF drag(QPointF(10, 10), QPointF(4, 2));
    TGraphicsRectItem rect(drag);
    EXPECT_EQ(rect.rect(), QRectF(QPointF(-3, -4), QPointF(3, 4)));
    EXPECT_DOUBLE_EQ(rect.rotation(), 0);
    expectPolygon(rect.getPolygon(), QPolygonF({{-3, -4}, {3, -4}, {3, 4}, {-3, 4}}));

    // The y axis points down on screen, so the base lies at y = 4 and the tip at (0, -4) is the
    // top. The order is base left, base right, tip.
    TGraphicsTriangleItem triangle(drag);
    expectPolygon(triangle.getPolygon(), QPolygonF({{-3, 4}, {3, 4}, {0, -4}}));
    // The same polygon has to come back through the region interface, in item coordinates as well.
    IPedestrianRegion* asRegion = &triangle;
    expectPolygon(asRegion->getPolygon(), QPolygonF({{-3, 4}, {3, 4}, {0, -4}}));

    TGraphicsEllipseItem ellipse(drag);
    EXPECT_GT(ellipse.getPolygon().size(), 8);
    EXPECT_TRUE(ellipse.shape().contains(QPointF(0, 0)));
    // This point is inside the 6 by 8 bounding box but outside the ellipse: (2.9 / 3)² + (3.9 /
    // 4)² is about 1.89, more than 1. A shape that fell back to its box would fail here.
    EXPECT_FALSE(ellipse.shape().contains(QPointF(2.9, 3.9)));

    // Each new area draws the next id and is named after it.
    EXPECT_GT(rect.getId(), 0);
    // Holds because the triangle is the next area constructed after the rectangle; an area built
    // between the two would take this id.
    EXPECT_EQ(triangle.getId(), rect.getId() + 1);
    EXPECT_EQ(rect.getName(), QString::number(rect.getId()));
    EXPECT_EQ(rect.getGType(), 65556);
}

TEST_F(PedestrianItemsTest, FanFromLineAndHandleDrags)
{
    // The line's length gives the outer radius, 10, and half of it the inner radius, 5. The sweep
    // starts as a quarter circle from angle 0, whose middle lies at 45 degrees, and the rotation
    // of 45 turns that middle onto the line.
    TGraphicsFanShapeItem fan(QLineF(QPointF(0, 0), QPointF(10, 0)));
    EXPECT_DOUBLE_EQ(fan.getInnerRadius(), 5);
    EXPECT_DOUBLE_EQ(fan.getOuterRadius(), 10);
    EXPECT_DOUBLE_EQ(fan.getStartAngle(), 0);
    EXPECT_DOUBLE_EQ(fan.getSweepAngle(), 90);
    EXPECT_DOUBLE_EQ(fan.rotation(), 45);
    // The outer-radius handle sits on the item's 45-degree direction, which the rotation turns
    // onto the drawn line.
    expectPoint(fan.mapToScene(fan.getPos(FanRadius2, 0)), QPointF(10, 0));

    // Each drag starts from a fan of start 0 and sweep 90, whose end is at 90. Moving the start
    // keeps the end: at 30 the sweep is 90 - 30 = 60, at -30 the start is stored as 330 and the
    // sweep is 90 + 30 = 120. Moving the end keeps the start: -10 counts as 350, so the sweep is
    // 350.
    struct Drag
    {
        HelpDotType type;
        // Where the handle is dropped, in degrees as QLineF counts them: anticlockwise on screen,
        // with 0 to the right.
        double angle;
        double start, sweep;
    } drags[] = {
        {FanStartAngle, 30, 30, 60},
        {FanStartAngle, -30, 330, 120},
        {FanEndAngle, -10, 0, 350},
    };
    for (const Drag& drag : drags) {
        // Each case gets its own probe built from a record, so no drag starts from the result of
        // the one before, and the fan itself keeps its radii for the checks after the loop.
        PedestrianFanShapeArea record = fan.getDbData();
        record.startAngle = 0;
        record.sweepAngle = 90;
        TGraphicsFanShapeItem probe(&record);
        // 7.5 lies midway between the radii 5 and 10. setAngle turns the line about its first
        // point and keeps this length, so the cases differ in the angle alone.
        QLineF line(QPointF(0, 0), QPointF(7.5, 0));
        line.setAngle(drag.angle);
        QPointF pos = line.p2();
        // A handle move takes two steps: helpVerifyPos corrects the position in place, then
        // onHelperPointPositionChanged applies the corrected value. Applying first would bypass
        // the limits.
        probe.helpVerifyPos(pos, drag.type, 0);
        probe.onHelperPointPositionChanged(pos, drag.type, 0);
        EXPECT_NEAR(probe.getStartAngle(), drag.start, 1e-9) << drag.angle;
        EXPECT_NEAR(probe.getSweepAngle(), drag.sweep, 1e-9) << drag.angle;
    }

    // The inner radius stops at the centre behind it and 1 m inside the outer radius.
    QPointF behind = -fan.getPos(FanRadius1, 0);
    // The negated handle position lies on the far side of the centre. The radius is held at 0
    // there instead of growing again in the opposite direction.
    fan.helpVerifyPos(behind, FanRadius1, 0);
    expectPoint(behind, QPointF(0, 0));
    QPointF beyond = fan.getPos(FanRadius2, 0) * 2;
    // Twice the outer handle's position is 20 from the centre; the limit is the outer radius less
    // 1 m, 10 - 1 = 9.
    fan.helpVerifyPos(beyond, FanRadius1, 0);
    EXPECT_NEAR(std::hypot(beyond.x(), beyond.y()), 9, 1e-9);
}

TEST_F(PedestrianItemsTest, SizeHandlesKeepOneMetreAndCentreTheOrigin)
{
    TGraphicsRectItem* rect =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(10, 6))), gpScene->mlRectRegion);
    // The constructor takes only the size from the line and leaves the item at the origin. Moved
    // to (5, 3), the 10 by 6 rectangle covers x 0 to 10 and y 0 to 6 in the scene.
    rect->setPos(5, 3);
    TGraphicsHelpModifySizeDotItem topLeft(TopLeft, rect, 0);
    QPointF past(20, 0);
    // Works in item coordinates and changes the point in place. The y of 0 stays as it is, because
    // it is still more than 1 m above the bottom edge at y = 3.
    topLeft.verifyPosition(past);
    expectPoint(past, QPointF(4, 0)); // 1 m left of the right edge at x = 5
    TGraphicsHelpModifySizeDotItem topCenter(TopCenter, rect, 0);
    QPointF aside(3, -10);
    // A handle in the middle of an edge moves across that edge only: x goes back to the centre, 0,
    // while y = -10 is accepted, since outward growth is not limited here.
    topCenter.verifyPosition(aside);
    expectPoint(aside, QPointF(0, -10));

    // A drag of the bottom-right corner, then the re-centring at the drag's end: the area's
    // top-left corner stays where it was on screen, and a path point inside keeps its place.
    auto* point = rect->addPedestrianPathEndPoint(nullptr, QPointF(2, 2));
    ASSERT_NE(point, nullptr);
    // Noted in scene coordinates, because the re-centring below shifts the item's origin and with
    // it the item coordinates of everything inside.
    const QPointF pointScene = point->scenePos();
    // The corner at (5, 3) moves to (9, 7), so the rectangle spans -5 to 9 by -3 to 7, that is 14
    // by 10 with its centre at (2, 2).
    rect->onHelperPointPositionChanged(QPointF(9, 7), BottomRight, 0);
    rect->centerOrigin();
    // centerOrigin makes the old centre (2, 2) the new origin: the rectangle becomes -7 to 7 by -5
    // to 5 and the position must move by the same (2, 2), from (5, 3) to (7, 5). The two checks
    // below fail if the position or the child point is not compensated.
    EXPECT_EQ(rect->rect(), QRectF(QPointF(-7, -5), QPointF(7, 5)));
    expectPoint(rect->mapToScene(rect->rect().topLeft()), QPointF(0, 0));
    expectPoint(point->scenePos(), pointScene);
}

TEST_F(PedestrianItemsTest, ScaleChangeHalvesGeometryAndPosition)
{
    TGraphicsRectItem rect(QLineF(QPointF(0, 0), QPointF(10, 6)));
    rect.setPos(20, 10);
    // The argument divides pixel lengths and the position alike: 10 by 6 becomes 5 by 3 and (20,
    // 10) becomes (10, 5).
    rect.onSceneScaleChanged(2);
    EXPECT_EQ(rect.rect(), QRectF(QPointF(-2.5, -1.5), QPointF(2.5, 1.5)));
    expectPoint(rect.pos(), QPointF(10, 5));

    TGraphicsFanShapeItem fan(QLineF(QPointF(0, 0), QPointF(10, 0)));
    fan.onSceneScaleChanged(2);
    EXPECT_DOUBLE_EQ(fan.getOuterRadius(), 5);
    // Angles do not depend on the scale, so the sweep must come through unchanged while the radius
    // halves.
    EXPECT_DOUBLE_EQ(fan.getSweepAngle(), 90);
}

// --- Region base ---

TEST_F(PedestrianItemsTest, RecordRoundTripAndPositionUnits)
{
    TGraphicsRectItem rect(QLineF(QPointF(0, 0), QPointF(10, 6)));
    rect.setPos(100, 50);
    rect.setRotation(30);
    rect.setName(QStringLiteral("站台"));
    rect.setRegionColor(QColor("#12AB34"));
    rect.setObstacle(true);
    rect.setIsBoardingArea(true);
    rect.setElevation(2.5);
    rect.setExpectSpeedFactor(0.8);
    // The record is the storage form of the area. Building an item from it must restore the
    // values, the id included: the copy does not draw a new one.
    PedestrianRectArea record = rect.getDbData();
    // The colour is kept as text in lower case, so comparing it with the spelling passed to
    // setRegionColor would fail.
    EXPECT_EQ(record.color, QStringLiteral("#12ab34"));
    TGraphicsRectItem copy(&record);
    EXPECT_EQ(copy.getId(), rect.getId());
    EXPECT_EQ(copy.getName(), QStringLiteral("站台"));
    EXPECT_EQ(copy.rect(), rect.rect());
    EXPECT_DOUBLE_EQ(copy.rotation(), 30);
    EXPECT_TRUE(copy.isObstacle());
    EXPECT_TRUE(copy.isBoardingArea());
    // Boarding and passenger areas are separate flags; setting the first must not show up as the
    // second.
    EXPECT_FALSE(copy.isPassengerArea());
    EXPECT_DOUBLE_EQ(copy.getElevation(), 2.5);
    EXPECT_DOUBLE_EQ(copy.getExpectSpeedFactor(), 0.8);

    // The scale is metres per pixel and is changed after the copy was placed, so its pixel
    // position stays (100, 50). Read in metres that is (10, 5), and writing (1, 2) metres gives 1
    // / 0.1 = 10 and 2 / 0.1 = 20 pixels.
    gNet.config()->scale = 0.1;
    expectPoint(copy.getPosition(Metric), QPointF(10, 5));
    copy.setPosition(QPointF(1, 2), Metric);
    expectPoint(copy.pos(), QPointF(10, 20));
}

TEST_F(PedestrianItemsTest, MeshClassifiesCellsAndSparesInnerOnes)
{
    TGraphicsRectItem* area =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(10, 10))), gpScene->mlRectRegion);
    area->setPos(5, 5);
    // Point tests depend on the preparation: until it has run, even the centre of the area is
    // answered with false.
    EXPECT_FALSE(area->containsScenePos(QPointF(5, 5))); // before the preparation

    area->initCacheInfoBeforeSimuStart({});
    // The mesh has 2 m cells, so 10 m gives 10 / 2 = 5 columns plus one that begins at the far
    // edge, 6 in all. The same holds for the rows.
    ASSERT_EQ(area->meshGrid().size(), 6u);
    EXPECT_EQ(area->meshGrid().front().size(), 6u);
    // Cell [1][1] spans 2 to 4 on both axes and lies wholly inside, so a point in it, such as (3,
    // 3) below, needs no test against the outline.
    EXPECT_EQ(area->meshGrid()[1][1], 1);
    EXPECT_EQ(area->meshGrid()[5][5], 0); // touches the area at its corner
    EXPECT_TRUE(area->containsScenePos(QPointF(3, 3)));
    EXPECT_TRUE(area->containsScenePos(QPointF(9.99, 9.99))); // a boundary cell: the exact test
    EXPECT_FALSE(area->containsScenePos(QPointF(10.5, 5)));

    // A large area: whole coarse cells pass their class down untested.
    TGraphicsRectItem big(QLineF(QPointF(0, 0), QPointF(200, 200)));
    // At 2 m per cell this area has roughly 100 by 100 cells. The preparation works without the
    // item being in a scene.
    big.initCacheInfoBeforeSimuStart({});
    int cells = 0;
    for (const auto& column : big.meshGrid())
        cells += int(column.size());
    // meshCellTests counts the geometric tests made while meshing. Testing each cell by itself
    // would need at least as many tests as there are cells, so staying under half shows that the
    // coarse pass does its work.
    EXPECT_LT(big.meshCellTests(), cells / 2);

    // An obstacle on the same layer is cut out; one on another layer is not.
    TGraphicsRectItem obstacle(QLineF(QPointF(0, 0), QPointF(4, 4)));
    // At (5, 5) the 4 by 4 obstacle covers 3 to 7 on both axes: the area's centre is under it,
    // while (1, 1) is clear of it. It is handed over in the list and is not in the scene.
    obstacle.setPos(5, 5);
    obstacle.setObstacle(true);
    obstacle.setLayerId(area->getLayerId() + 1);
    area->initCacheInfoBeforeSimuStart({&obstacle});
    EXPECT_TRUE(area->containsScenePos(QPointF(5, 5)));
    obstacle.setLayerId(area->getLayerId());
    // Preparing again replaces the earlier mesh. The same centre point answered true after the
    // call before and must now answer false.
    area->initCacheInfoBeforeSimuStart({&obstacle});
    EXPECT_FALSE(area->containsScenePos(QPointF(5, 5)));
    EXPECT_TRUE(area->containsScenePos(QPointF(1, 1)));
}

TEST_F(PedestrianItemsTest, LockedOrRunningAreasStayInPlace)
{
    TGraphicsRectItem* area =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(10, 10))), gpScene->mlRectRegion);
    // A locked area ignores setPos without any error, so callers see the refusal only by reading
    // the position back.
    area->restrictModify(true);
    area->setPos(30, 30);
    expectPoint(area->pos(), QPointF(0, 0));
    area->restrictModify(false);
    // A running simulation blocks moves as well, even with the lock released. The flag belongs to
    // the open network's settings and not to the area, so it is put back right after the attempt.
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    area->setPos(30, 30);
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    expectPoint(area->pos(), QPointF(0, 0));
    // The same call succeeds once neither condition holds, which shows that the two refusals came
    // from the lock and the running flag.
    area->setPos(30, 30);
    expectPoint(area->pos(), QPointF(30, 30));
}

// --- Polygon ---

TEST_F(PedestrianItemsTest, PolygonVertexEdits)
{
    // The drawn square is held around its own centre, so vertex 1 is at (5, -5) in item
    // coordinates and the drop point at (5, -4), exactly 1 m away. The limit therefore includes 1
    // m itself.
    TGraphicsPolygonItem* square =
        place(new TGraphicsPolygonItem(QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}})), gpScene->mlPolygonRegion);
    // Vertex 2 dropped within 1 m of vertex 1: removed (after the event loop).
    square->onHelperPointPositionChanged(square->getPolygon().at(1) + QPointF(0, 1), PolygonVertex, 2);
    // The removal is queued, not done inside the call. Without running the events here the checks
    // below would still see four vertices.
    QCoreApplication::processEvents();
    EXPECT_EQ(square->getPolygon().size(), 3);
    // Both handle lists follow the outline: a closed polygon has as many edges as vertices, so
    // each list has to shrink with it.
    EXPECT_EQ(square->vertexHandles().size(), 3);
    EXPECT_EQ(square->edgeHandles().size(), 3);

    // A triangle keeps its vertices.
    const QPolygonF triangle = square->getPolygon();
    // Vertex 1 is dropped right on vertex 0, which in a larger polygon is close enough to remove
    // it. Three is the least a polygon can have, so the count stays.
    square->onHelperPointPositionChanged(triangle.at(0), PolygonVertex, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(square->getPolygon().size(), 3);

    // Dropping edge handle 0 inserts the point as vertex 1.
    const QPolygonF before = square->getPolygon();
    // Kept in scene coordinates, because the insertion re-centres the polygon and the item
    // coordinates read before it no longer fit afterwards.
    const QPointF oldSecond = square->mapToScene(before.at(1));
    const QPointF dropScene = square->mapToScene((before.at(0) + before.at(1)) / 2 + QPointF(0, -3));
    // The handler expects item coordinates, so the scene point is mapped back first. Edge i runs
    // from vertex i to i + 1, hence a point dropped from edge 0 becomes vertex 1 and the old
    // vertex 1 becomes vertex 2.
    square->onHelperPointPositionChanged(square->mapFromScene(dropScene), PolygonEdgeCenter, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(square->getPolygon().size(), 4);
    expectPoint(square->mapToScene(square->getPolygon().at(1)), dropScene);
    expectPoint(square->mapToScene(square->getPolygon().at(2)), oldSecond);
    EXPECT_EQ(square->vertexHandles().size(), 4);
    // The handles behind the inserted vertex must be renumbered. A handle with an old index would
    // move the wrong vertex on its next drag.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(square->vertexHandles().at(i)->dotIndex(), i);
    // After the edit the origin is again the centre of the bounding box, as rotation and stored
    // positions rely on it.
    expectPoint(square->getPolygon().boundingRect().center(), QPointF(0, 0));
}

TEST_F(PedestrianItemsTest, PolygonRefusesSelfCrossingDrags)
{
    // Vertex 0 starts at (-5, -5) in item coordinates, so the drag below takes it to (10, 0), past
    // the right side at x = 5. The edge from vertex 3 would then cut the edge between vertices 1
    // and 2.
    TGraphicsPolygonItem square(QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    const QPolygonF before = square.getPolygon();
    // Vertex 0 dragged across the opposite edges makes a bow tie.
    square.onHelperPointPositionChanged(before.at(0) + QPointF(15, 5), PolygonVertex, 0);
    // A refused drag leaves the outline exactly as it was; the vertex is not moved part of the
    // way.
    expectPolygon(square.getPolygon(), before);
    // Swapping two neighbouring vertices turns two sides into diagonals that cross at (5, 5). In
    // the plain square neighbouring edges share their end points, and that must not count as a
    // crossing.
    EXPECT_TRUE(TGraphicsPolygonItem::selfIntersects(QPolygonF({{0, 0}, {10, 10}, {10, 0}, {0, 10}})));
    EXPECT_FALSE(TGraphicsPolygonItem::selfIntersects(before));
}

TEST_F(PedestrianItemsTest, PolygonRecordIsCentred)
{
    // The outline is drawn in scene coordinates and its bounding box has its centre at (10, 5).
    // The record stores that centre as the position and the vertices relative to it, so (0, 0)
    // becomes (-10, -5).
    TGraphicsPolygonItem area(QPolygonF({{0, 0}, {20, 0}, {20, 10}, {0, 10}}));
    const PedestrianPolygonArea record = area.getDbData();
    expectPoint(record.pos, QPointF(10, 5));
    expectPolygon(record.polygon, QPolygonF({{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}));
}

// --- Crosswalk and lights ---

TEST_F(PedestrianItemsTest, CrossWalkStripeBlocks)
{
    // Blocks are 0.5 m long with 0.75 m before each, one every 1.25 m, and the last must end short
    // of the crosswalk's end. So the count is the largest n with 1.25 n below the length: 10 m
    // gives 7, as an eighth would end at exactly 10; 3.74 gives 2 and 3.76 gives 3, either side of
    // 3.75.
    struct Case
    {
        double length;
        int blocks;
    } cases[] = {{10, 7}, {1.25, 0}, {1.0, 0}, {3.74, 2}, {3.76, 3}};
    for (const Case& c : cases) {
        TGraphicsCrossWalkItem walk(QLineF(QPointF(0, 0), QPointF(c.length, 0)));
        EXPECT_EQ(walk.whiteBlockCount(), c.blocks) << c.length;
    }
    TGraphicsCrossWalkItem walk(QLineF(QPointF(0, 0), QPointF(10, 0)));
    const QRectF first = walk.whiteBlocks().first()->path().boundingRect();
    const QRectF last = walk.whiteBlocks().last()->path().boundingRect();
    // Offsets are taken from the start of the centre line, because the blocks are in item
    // coordinates and the crosswalk's origin is at its middle.
    EXPECT_NEAR(first.left() - walk.centerLine().p1().x(), 0.75, 1e-9);
    EXPECT_NEAR(first.width(), 0.5, 1e-9);
    // The seventh block starts at 0.75 + 6 × 1.25 = 8.25 and ends 0.5 later, at 8.75.
    EXPECT_NEAR(last.right() - walk.centerLine().p1().x(), 8.75, 1e-9);

    // A skew of 60 degrees doubles the end edges; the sides stay the width apart.
    walk.setAngle(60);
    // The width is 6 m across the walk, and the skewed end edge is that width divided by the
    // cosine of the angle: 6 / cos 60° = 12.
    EXPECT_NEAR(walk.getAngleWidth(), 12, 1e-9);
    const QPolygonF outline = walk.getPolygon();
    // Vertices 0 and 3 are the two ends of one end edge. Its length grows with the skew, while its
    // extent across the walk stays at the width of 6.
    EXPECT_NEAR(QLineF(outline.at(0), outline.at(3)).length(), 12, 1e-9);
    EXPECT_NEAR(std::abs(outline.at(0).y() - outline.at(3).y()), 6, 1e-9);
}

TEST_F(PedestrianItemsTest, CrossWalkHandles)
{
    TGraphicsCrossWalkItem walk(QLineF(QPointF(0, 0), QPointF(10, 0)));
    // Control point indices used here: 1 is the end of the centre line, 2 the left side and 3 the
    // right side.
    const QPointF start = walk.centerLine().p1();
    QPointF end = start + QPointF(1, 3);
    walk.helpVerifyPos(end, ControlPoint, 1);
    // The sideways part of the drag, 3, is dropped and the remaining length of 1 is raised to the
    // minimum of 2 m.
    expectPoint(end, start + QPointF(2, 0));

    // The left handle 1 m outwards: 1 m wider, centre line 0.5 m left, right edge in place.
    const QPointF right = walk.getPos(ControlPoint, 3);
    // For a walk running to the right the left side is the upper one on screen, so outwards means
    // a smaller y.
    QPointF left = walk.getPos(ControlPoint, 2) + QPointF(0, -1);
    walk.helpVerifyPos(left, ControlPoint, 2);
    walk.onHelperPointPositionChanged(left, ControlPoint, 2);
    EXPECT_NEAR(walk.getWidth(), 7, 1e-9);
    expectPoint(walk.getPos(ControlPoint, 3), right);

    // Inwards past the centre line: the handle stops 1 m from it.
    const double before = walk.getWidth();
    // The width is 7 now, 3.5 on either side of the centre line. The left side is held 1 m from
    // that line and the right side stays, so the new width is 3.5 + 1 = 4.5.
    QPointF inward = walk.getPos(ControlPoint, 2) + QPointF(0, 20);
    walk.helpVerifyPos(inward, ControlPoint, 2);
    walk.onHelperPointPositionChanged(inward, ControlPoint, 2);
    EXPECT_NEAR(walk.getWidth(), before / 2 + 1, 1e-9);
}

// Makes a lamp with the two values these tests vary. The direction is stored as given, without
// normalising. The id matters for the list form of addTrafficLight, which uses it to tell lamps to
// keep from lamps to remove.
CrossWalkSignalLamp* lampFacing(QVector2D direction, long id)
{
    auto* lamp = new CrossWalkSignalLamp();
    lamp->id = id;
    lamp->direction = direction;
    return lamp;
}

TEST_F(PedestrianItemsTest, CrossWalkLightsOnePerDirection)
{
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(10, 0))), gpScene->mlCrossWalkRegion);
    walk->setPos(5, 0);
    // Without a light a crosswalk is open: it reports green for a direction and no red.
    EXPECT_EQ(walk->getTrafficLightColor(QVector2D(1, 0)), QColor(Qt::green));
    EXPECT_TRUE(walk->isNoneRedTrafficLight());

    TGraphicsTrafficLightItem* forward = walk->addTrafficLight(lampFacing(QVector2D(1, 0), 1), QPointF(2, 0));
    ASSERT_NE(forward, nullptr);
    // (1, 0.2) is not parallel to (1, 0) but still counts as the forward direction, which is
    // already taken. A refused lamp gives a null item.
    EXPECT_EQ(walk->addTrafficLight(lampFacing(QVector2D(1, 0.2f), 2), QPointF(3, 0)), nullptr);
    EXPECT_EQ(walk->addTrafficLight(lampFacing(QVector2D(-1, 0), 3), QPointF(9.7, 0)), nullptr); // beyond the end
    // The refusal just above, at 9.7, does not use up the backward direction. The lamp is 1 m
    // wide, so its centre may go no further than 9.5 on this walk from 0 to 10, and 8 fits.
    TGraphicsTrafficLightItem* back = walk->addTrafficLight(lampFacing(QVector2D(-1, 0), 4), QPointF(8, 0));
    ASSERT_NE(back, nullptr);
    // The scene's own list must hold just the accepted lights; the two refused lamps leave no
    // entry.
    EXPECT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 2);
    EXPECT_TRUE(walk->isPositiveTrafficLightAdded());
    EXPECT_TRUE(walk->isReverseTrafficLightAdded());
    EXPECT_EQ(walk->getPositiveDirectionSignalLamp(), forward);
    EXPECT_EQ(walk->getNegativeDirectionSignalLamp(), back);

    back->setLampColor(QStringLiteral("R"));
    EXPECT_FALSE(walk->isNoneRedTrafficLight());
    EXPECT_EQ(walk->getTrafficLightColor(QVector2D(-1, 0)), QColor(Qt::red));
    // A direction across the walk belongs to neither light, so the answer falls back to green
    // although one of them is red.
    EXPECT_EQ(walk->getTrafficLightColor(QVector2D(0, 1)), QColor(Qt::green));

    // Dragged beyond its crosswalk's end the light stops half a lamp width before it.
    const QPointF end = walk->centerLine().p2();
    const QPointF kept =
        walk->helpVerifyTrafficLightPos(forward->pos(), QLineF(QPointF(0, 0), QPointF(50, 4)), forward);
    // In item coordinates the end is at x = 5, so the light is held at 4.5. The 4 m of sideways
    // movement are dropped, which keeps the light on the centre line.
    expectPoint(kept, end - QPointF(0.5, 0));

    // The list form replaces: lamp 1 stays (renamed), lamp 4 goes.
    auto* renamed = lampFacing(QVector2D(1, 0), 1);
    renamed->name = QStringLiteral("东");
    // Lamps are matched by id: the new object with id 1 updates the light that is there, and a
    // light whose id is not in the list is removed from the crosswalk and from the scene's list.
    walk->addTrafficLight(QList<CrossWalkSignalLamp*>{renamed}, QPointF(2, 0));
    ASSERT_EQ(walk->getTrafficLightItems().size(), 1);
    EXPECT_EQ(walk->getTrafficLightItems().first()->name(), QStringLiteral("东"));
    EXPECT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 1);

    // Removing the crosswalk takes its light off the scene's list.
    gpScene->removeGCrossWalkPedestrianArea(walk, false);
    // Both lists are checked without running the event loop, so the removal has to take effect
    // within the call.
    EXPECT_TRUE(gpScene->mlCrossWalkTrafficLight.isEmpty());
    EXPECT_TRUE(gpScene->mlCrossWalkRegion.isEmpty());
}

TEST_F(PedestrianItemsTest, LightColourWordsAndStates)
{
    // The match is exact and not a case-insensitive one: "G", "g" and "Green" are known words, but
    // "green" and "GREEN" are not. Unknown and empty text give gray.
    struct Word
    {
        QString text;
        QColor color;
    } words[] = {
        {QStringLiteral("G"), Qt::green},
        {QStringLiteral("g"), Qt::green},
        {QStringLiteral("Green"), Qt::green},
        {QStringLiteral("green"), Qt::gray},
        {QStringLiteral("GREEN"), Qt::gray},
        {QString(), Qt::gray},
        {QStringLiteral("y"), Qt::yellow},
        {QStringLiteral("Red"), Qt::red},
        {gSpecialWords.getWord(QStringLiteral("绿")), Qt::green},
    };
    for (const Word& w : words)
        EXPECT_EQ(TGraphicsTrafficLightItem::colorByStr(w.text), w.color) << w.text.toStdString();

    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(10, 0))), gpScene->mlCrossWalkRegion);
    auto* lamp = lampFacing(QVector2D(1, 0), 7);
    // Set before the light is added, as the recorded states further down must carry this number as
    // their controller id.
    lamp->trafficLightId = 3;
    TGraphicsTrafficLightItem* light = walk->addTrafficLight(lamp, walk->mapToScene(QPointF(0, 0)));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->color(), QStringLiteral("gray")); // invalid colour at first
    // A valid colour outside the known set is reported as gray too, just like the invalid one the
    // light starts with.
    light->setLampColor(QColor(Qt::blue));
    EXPECT_EQ(light->color(), QStringLiteral("gray"));

    // The last argument becomes the recorded countdown: 17500 here and 999 in the second call. In
    // both calls the two last numbers add up to the 30000 before them.
    light->setLampColor(1, 0, QStringLiteral("G"), 30000, 12500, 17500);
    light->recordStatus(1000);
    light->setLampColor(1, 0, QStringLiteral("R"), 30000, 29001, 999);
    light->recordStatus(2000);
    // A copy of the states, so it can still be read after releaseStatus has emptied the light's
    // own list.
    const QList<LampStatus> states = light->statusList();
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).mColor, QStringLiteral("G"));
    // Integer division drops the remainder: 17500 / 1000 is 17, and 999 / 1000 is 0, not 1.
    EXPECT_EQ(states.at(0).mCountdown / 1000, 17);
    EXPECT_EQ(states.at(1).mCountdown / 1000, 0);
    // The 3 comes from the lamp's trafficLightId and not from the 1 passed first to setLampColor.
    EXPECT_EQ(states.at(1).mControllerId, 3);
    light->releaseStatus();
    EXPECT_EQ(light->statusCount(), 0);

    // The repaint happens through the event loop on the GUI thread.
    QCoreApplication::processEvents();
    // The last colour set was "R". setLampColor changes the state at once, but the brush follows
    // with the queued repaint, so it is read after the events have run.
    EXPECT_EQ(light->brush().color(), QColor(Qt::red));
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    // During a run the light has to show its signal state, so the highlight is ignored and the
    // brush stays red. The same call after the run turns it green.
    light->highlightGreen(true);
    NetworkSettings::ofOpenNetwork().display.simuRunning = false;
    EXPECT_EQ(light->brush().color(), QColor(Qt::red));
    light->highlightGreen(true);
    EXPECT_EQ(light->brush().color(), QColor(Qt::green));
}

TEST_F(PedestrianItemsTest, LightIdLabelReadsUpright)
{
    // Switched on before the light is created, so that the light builds its label from the start.
    NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds = true;
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(10, 0), QPointF(0, 0))), gpScene->mlCrossWalkRegion);
    TGraphicsTrafficLightItem* light =
        walk->addTrafficLight(lampFacing(QVector2D(1, 0), 9), walk->mapToScene(QPointF(0, 0)));
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->hasIdLabel());
    // The label inherits the crosswalk's 180 degrees, and its own -180 cancels them to leave the
    // text level.
    EXPECT_DOUBLE_EQ(light->idLabelRotation(), -180); // the crosswalk is turned by 180 degrees
    NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds = false;
    // Changing the setting does not touch existing lights; resetPath reads it again and drops the
    // label.
    light->resetPath();
    EXPECT_FALSE(light->hasIdLabel());
}

TEST_F(PedestrianItemsTest, CrossWalkFindsItsWaitingAreas)
{
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(20, 0))), gpScene->mlCrossWalkRegion);
    walk->setPos(10, 0);
    TGraphicsTrafficLightItem* forward = walk->addTrafficLight(lampFacing(QVector2D(1, 0), 21), QPointF(3, 0));
    TGraphicsTrafficLightItem* back = walk->addTrafficLight(lampFacing(QVector2D(-1, 0), 22), QPointF(17, 0));
    // A refused lamp would leave a null pointer, and the comparison below would then match an
    // intersection that has no light at all.
    ASSERT_TRUE(forward && back);
    // Waiting areas over both ends.
    place(new TGraphicsRectItem(QLineF(QPointF(-4, -5), QPointF(2, 5))), gpScene->mlRectRegion)->setPos(-1, 0);
    // The line gives just the size, 6 by 10, and setPos the centre. This area covers x 18 to 24
    // and the one above -4 to 2, so each overlaps 2 m of the walk from 0 to 20.
    place(new TGraphicsRectItem(QLineF(QPointF(18, -5), QPointF(24, 5))), gpScene->mlRectRegion)->setPos(21, 0);
    // Has to run after the lights and the areas are in place, since it pairs them up.
    walk->initIntersectInfo();
    const CrossWalkIntersectInfo& info = walk->getIntersectInfo();
    ASSERT_EQ(info.intersections.size(), 2);
    for (const CrossWalkIntersection* entry : info.intersections) {
        // The overlaps are centred near x = 1 and x = 19 in scene coordinates, so the middle of
        // the walk at 10 tells them apart without relying on their order.
        const bool atStart = entry->center.x() < 10;
        // The direction points from the waiting area into the crosswalk, and the light paired with
        // it is the one facing that same way.
        EXPECT_EQ(entry->direction, atStart ? QVector2D(1, 0) : QVector2D(-1, 0));
        EXPECT_EQ(entry->trafficLight, atStart ? forward : back);
    }
    // What is left is the walk without the two overlaps, from x = 2 to 18.
    EXPECT_TRUE(info.remainingPath.contains(QPointF(10, 0)));
    EXPECT_FALSE(info.remainingPath.contains(QPointF(1, 0)));
    EXPECT_FALSE(info.remainingPath.contains(QPointF(19, 0)));
}

TEST_F(PedestrianItemsTest, HandlesFollowSelectionAndRotate)
{
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(10, 10))), gpScene->mlRectRegion);
    const QList<QGraphicsItem*> handles = rect->helperHandles();
    // Fatal, because the rotation handle is taken as the last entry of this list and cast to its
    // type below.
    ASSERT_EQ(handles.size(), 9);
    // True only if all handles agree, so a half-updated set fails whichever state is asked for.
    auto allVisible = [&handles](bool visible) {
        return std::all_of(handles.begin(), handles.end(),
                           [visible](QGraphicsItem* h) { return h->isVisible() == visible; });
    };
    EXPECT_TRUE(allVisible(false));
    rect->setSelected(true);
    EXPECT_TRUE(allVisible(true));
    rect->onHelperDotMoveOnStatusChanged(true); // a handle drag unselects, the handles stay
    EXPECT_FALSE(rect->isSelected());
    EXPECT_TRUE(allVisible(true));
    // The end of the drag restores the selection that the start of it took away.
    rect->onHelperDotMoveOnStatusChanged(false);
    EXPECT_TRUE(rect->isSelected());
    rect->setSelected(false);
    EXPECT_TRUE(allVisible(false));
    // Suppression separates the handles from the selection: the area can be selected without
    // showing them. It has to be lifted again before the rotation part, which needs visible
    // handles.
    rect->suppressShowHelperPoints(true);
    rect->setSelected(true);
    EXPECT_TRUE(allVisible(false));
    rect->suppressShowHelperPoints(false);
    rect->setSelected(false);

    // The rotation handle: a quarter turn clockwise on screen adds 90 degrees, the other way 270.
    auto* rotate = static_cast<TGraphicsHelpRotateItem*>(handles.last());
    rect->setSelected(true); // hidden handles take no input
    // The area's centre is at (0, 0) and the press at (10, 0), to its right. Moving to (0, 10),
    // below it, is a clockwise quarter turn as y points down. Moving to (0, -10) is -90, which is
    // stored as 270.
    for (const auto& [to, expected] : {std::pair<QPointF, double>{QPointF(0, 10), 90}, {QPointF(0, -10), 270}}) {
        // The drag adds to the rotation the area already has, so each case starts from zero.
        rect->setRotation(0);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setScenePos(QPointF(10, 0));
        toolkit()->sendEvent(rotate, &press);
        QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
        // A move event reports the buttons held down, while press and release name the single
        // button that changed.
        move.setButtons(Qt::LeftButton);
        move.setScenePos(to);
        toolkit()->sendEvent(rotate, &move);
        // Ends this drag, so that the next pass starts with a fresh press and reference angle.
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        toolkit()->sendEvent(rotate, &release);
        EXPECT_NEAR(rect->rotation(), expected, 1e-9);
    }
}

// --- Side walk ---

TEST_F(PedestrianItemsTest, SideWalkOutlineAndPointEdits)
{
    // The vector is spelled out because two braced points alone could also be read as the corners
    // of a QRectF, from which a QPolygonF can be built too.
    TGraphicsSideWalkItem straight(QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, 0)}));
    const QRectF outline = straight.path().boundingRect();
    EXPECT_NEAR(outline.width(), 10, 1e-6);
    EXPECT_NEAR(outline.height(), 5, 1e-6);
    // Two points keep their stretch: a removal is refused.
    straight.removeVetex(0);
    EXPECT_EQ(straight.mainControlPoints().size(), 2);
    // The outline is rebuilt within the call: its height goes from the initial 5 to 3 with no
    // event loop run between.
    straight.setWidth(3);
    EXPECT_NEAR(straight.path().boundingRect().height(), 3, 1e-6);

    TGraphicsSideWalkItem walk(QPolygonF({{0, 0}, {10, 0}, {20, 0}}));
    const QPolygonF main = walk.mainControlPoints();
    // Each stretch between main points has two control points of its own, at a quarter and three
    // quarters of its length. On a 10 m stretch that is 2.5 and 7.5, and index i belongs to the
    // stretch from point i to i + 1.
    expectPoint(walk.leftControlPoints().at(0), main.at(0) + QPointF(2.5, 0));
    expectPoint(walk.rightControlPoints().at(1), main.at(1) + QPointF(7.5, 0));

    // A candidate dropped inserts a main point; every list grows by one stretch.
    walk.onHelperPointMouseReleased(main.at(1) + QPointF(5, 4), SegmentCenter, 1);
    QCoreApplication::processEvents();
    // Four points make three stretches: the main list grows from 3 to 4, and the lists kept per
    // stretch grow from 2 to 3. A list left behind would pair handles with the wrong stretch.
    EXPECT_EQ(walk.mainControlPoints().size(), 4);
    EXPECT_EQ(walk.getCandidateVetexs().size(), 3);
    EXPECT_EQ(walk.getControl1Vetexs().size(), 3);
    EXPECT_EQ(walk.getControl2Vetexs().size(), 3);
    EXPECT_EQ(walk.getVetexs().size(), 4);

    // A middle point released 1.5 m from its neighbour goes; the merged stretch is straight.
    const QPolygonF now = walk.mainControlPoints();
    walk.onHelperPointMouseReleased(now.at(1) + QPointF(1.5, 0), ControlPoint, 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(walk.mainControlPoints().size(), 3);
    const QPolygonF after = walk.mainControlPoints();
    // The removal joins the stretches on both sides of the point. The control point at a quarter
    // of the new stretch lies on the straight line between its ends, so nothing of the old bend
    // remains.
    expectPoint(walk.leftControlPoints().at(1), after.at(1) + (after.at(2) - after.at(1)) * 0.25);
    // 2 m or more away keeps it.
    walk.onHelperPointMouseReleased(after.at(0) + QPointF(2.5, 0), ControlPoint, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(walk.mainControlPoints().size(), 3);
}

// --- Queue and stair region ---

TEST_F(PedestrianItemsTest, StairGeometryAndElevation)
{
    TGraphicsQueueRegionItem stair(QLineF(QPointF(0, 0), QPointF(10, 0)));
    // The 10 m line is centred on the origin. 1.5 m at each end are connection areas, which leaves
    // the main queue from -3.5 to 3.5; its width is 6.
    expectPoint(stair.getStartPoint(), QPointF(-5, 0));
    expectPoint(stair.getEndPoint(), QPointF(5, 0));
    expectPolygon(stair.getMainQueuePolygon(), QPolygonF({{-3.5, -3}, {-3.5, 3}, {3.5, 3}, {3.5, -3}}));
    EXPECT_EQ(stair.endConnectionBrush().color(), QColor(Qt::red));
    stair.setStairType(StairType::staircase);
    EXPECT_EQ(stair.endConnectionBrush().color(), QColor(Qt::green));

    // Like the point tests of the other areas, the region tests answer false until the preparation
    // has run.
    EXPECT_FALSE(stair.reachMainRegion(QPointF(0, 0)));
    stair.initCacheInfoBeforeSimuStart({});
    EXPECT_TRUE(stair.reachMainRegion(QPointF(0, 0)));
    // The start area spans x -5 to -3.5 and the end area 3.5 to 5, so both points lie clearly
    // inside.
    EXPECT_TRUE(stair.reachStartRegion(QPointF(-4.5, 0)));
    EXPECT_TRUE(stair.reachEndRegion(QPointF(4.5, 0)));

    // The height runs linearly along the 7 m main queue and is flat on the connection areas. At x
    // = -1.75 a quarter is done, 1.75 / 7, so 0 to 5 gives 1.25 and 5 to 0 gives 3.75. At -4.5 and
    // 4.9 it is just the start or end height.
    struct Height
    {
        double start, end;
        QPointF at;
        double expected;
    } heights[] = {
        {0, 5, {-1.75, 0}, 1.25},
        {0, 5, {-4.5, 0}, 0},
        {0, 5, {4.9, 0}, 5},
        {5, 0, {-1.75, 0}, 3.75},
    };
    for (const Height& h : heights) {
        stair.setStartHeight(h.start);
        stair.setEndHeight(h.end);
        // Must follow the two setters, since the slope is worked out here and the elevation query
        // reads the result.
        stair.calcGeometryInfoBeforeSimu(5);
        EXPECT_NEAR(stair.getElevationWithLayerHeight(h.at), h.expected, 1e-9) << h.at.x();
    }
    // The slope covers the main queue alone: 7 m along the ground and 5 m of height, about 8.6 m.
    EXPECT_NEAR(stair.getSlopeLength(), std::sqrt(49.0 + 25.0), 1e-9);

    // Without a height difference both openings cover the main queue.
    stair.calcGeometryInfoBeforeSimu(0);
    EXPECT_NEAR(stair.getStartHollowArea(true).boundingRect().width(), 7, 1e-9);
    EXPECT_NEAR(stair.getEndHollowArea(true).boundingRect().width(), 7, 1e-9);

    // Handles keep the main queue at least 1 m long.
    QPointF start = stair.getEndPoint();
    // The start handle is dropped right on the end point. It is pushed back to 4 m from it: 1.5 m
    // for each connection area plus the 1 m minimum between them.
    stair.helpVerifyPos(start, ControlPoint, 0);
    EXPECT_NEAR(QLineF(start, stair.getEndPoint()).length(), 4, 1e-9);

    // A line shorter than both connection areas is refused.
    const QPointF before = stair.getEndPoint();
    stair.setSceneLine(QLineF(QPointF(0, 0), QPointF(2.5, 0)));
    // The two connection areas need 3 m, so the 2.5 m line is ignored as a whole and the stair
    // keeps its former line.
    EXPECT_TRUE(stair.hasMainQueue());
    expectPoint(stair.getEndPoint(), before);
}

// --- Path points ---

class RecordingVerifier : public IPedestrianPathConnectivityVerifier
{
public:
    // Stands in for the real path check: it counts the question and gives the answer the test has
    // preset, whatever the point.
    bool isConnected(TGraphicsPedestrianPathPoint*, bool) override
    {
        ++asked;
        return answer;
    }
    void updateRelatedPaths(TGraphicsPedestrianPathPoint*) override { ++updates; }
    // A test sets this to false to have drops refused.
    bool answer = true;
    int asked = 0;
    int updates = 0;
};

TEST_F(PedestrianItemsTest, PathPointsInAreas)
{
    auto* area = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 20))), gpScene->mlRectRegion);
    area->setPos(10, 10);
    RecordingVerifier verifier;
    // Positions are given in scene coordinates. The area covers 0 to 20 on both axes, so (30, 30)
    // is outside and no point is created.
    EXPECT_EQ(area->addPedestrianPathStartPoint(&verifier, QPointF(30, 30)), nullptr);
    TGraphicsPedestrianPathStartPoint* start = area->addPedestrianPathStartPoint(&verifier, QPointF(10, 10));
    ASSERT_NE(start, nullptr);
    EXPECT_GT(start->getId(), 0);
    EXPECT_EQ(start->getName(), QString::number(start->getId()));
    EXPECT_EQ(start->getDbData().areaId, area->getId());
    EXPECT_DOUBLE_EQ(start->getRadius(), 1.0);

    // Moving or turning the area moves its points and asks for their paths.
    area->setRotation(90);
    EXPECT_GT(verifier.updates, 0);

    // A fixed seed makes the 200 draws the same on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (int i = 0; i < 200; ++i) {
        const QPointF p = start->getRandomGenPdPos(generator);
        // The limit checked is 1.5 m from the point, wider than its radius of 1.0, with a small
        // margin for rounding.
        EXPECT_LE(QLineF(p, start->scenePos()).length(), 1.5 + 1e-9);
        // The area is turned by 90 degrees by now, so the scene position is mapped back before the
        // containment test.
        EXPECT_TRUE(area->contains(area->mapFromScene(p)));
    }

    gNet.config()->scale = 0.1;
    auto* end = area->addPedestrianPathEndPoint(&verifier, QPointF(10, 10));
    ASSERT_NE(end, nullptr);
    // The point is a child of the area, so setPos takes area coordinates. Scene pixel (100, 50) at
    // 0.1 m per pixel then reads as (10, 5) metres.
    end->setPos(area->mapFromScene(QPointF(100, 50)));
    expectPoint(end->getScenePos(Metric), QPointF(10, 5));
}

TEST_F(PedestrianItemsTest, DecisionPointAnnouncesOnce)
{
    TGraphicsRectItem area(QLineF(QPointF(0, 0), QPointF(20, 20)));
    TGraphicsPedestrianDecisionPoint* point = area.addPedestrianDecisionPoint(nullptr, area.mapToScene(QPointF(0, 0)));
    ASSERT_NE(point, nullptr);
    // Collects the signals in order, so the comparison at the end catches a wrong order and a
    // repeated signal as well.
    QStringList order;
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigStartPointRemoved,
                     [&order] { order << QStringLiteral("start"); });
    QObject::connect(point, &TGraphicsPedestrianPathPoint::sigPointRemoved,
                     [&order] { order << QStringLiteral("point"); });
    // The signals are sent while the point is being deleted, so the connections have to exist
    // before this. Deleting a child also takes it out of its parent, and the area will not delete
    // it a second time.
    delete point;
    EXPECT_EQ(order, (QStringList{QStringLiteral("start"), QStringLiteral("point")}));
}

TEST_F(PedestrianItemsTest, DroppedPointsNeedTheVerifier)
{
    auto* area = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 20))), gpScene->mlRectRegion);
    QGraphicsView view(toolkit());
    view.resize(200, 200);
    RecordingVerifier verifier;
    verifier.answer = false;
    // Two cases with one expected outcome: a verifier that says no, and none at all. The casts
    // give both list entries the same pointer type.
    for (IPedestrianPathConnectivityVerifier* given : {static_cast<IPedestrianPathConnectivityVerifier*>(&verifier),
                                                       static_cast<IPedestrianPathConnectivityVerifier*>(nullptr)}) {
        TGraphicsPedestrianPathPoint* point = area->addPedestrianPathPoint(given, QPointF(0, 0));
        ASSERT_NE(point, nullptr);
        const QPointF pressed = point->pos();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setScenePos(point->scenePos());
        toolkit()->sendEvent(point, &press);
        // The point is fully transparent while it is held, so the release has to restore its
        // opacity as well as its position.
        EXPECT_DOUBLE_EQ(point->opacity(), 0);
        // Moves the point directly in place of a move event; the release compares with the
        // position noted at the press.
        point->setPos(pressed + QPointF(3, 3));
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        toolkit()->sendEvent(point, &release);
        expectPoint(point->pos(), pressed);
        EXPECT_DOUBLE_EQ(point->opacity(), 1);
        delete point;
    }
    // One question for two drops: the refusing verifier is asked once at its release, and the pass
    // without a verifier has nobody to ask.
    EXPECT_EQ(verifier.asked, 1);
}

// --- Scene and painting ---

TEST_F(PedestrianItemsTest, SceneListsAndLookups)
{
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(4, 4))), gpScene->mlRectRegion);
    auto* stair = place(new TGraphicsQueueRegionItem(QLineF(QPointF(0, 0), QPointF(10, 0))), gpScene->mlQueueRegion);
    auto* polygon =
        place(new TGraphicsPolygonItem(QPolygonF({{20, 20}, {30, 20}, {25, 30}})), gpScene->mlPolygonRegion);
    const QList<IGraphicsRegionItem*> all = gpScene->getAllPedestrianRegions();
    // The result is grouped by kind and not by time of creation: the stair was added before the
    // polygon but comes after it.
    EXPECT_EQ(all, (QList<IGraphicsRegionItem*>{rect, polygon, stair}));
    EXPECT_EQ(gpScene->findPedestrianAreaById(stair->getId()), stair);
    EXPECT_EQ(PedestrianItemCast::region(polygon), polygon);
    // At y = 24 the triangle spans x 22 to 28, so the point is inside it, and the other two areas
    // lie around the origin, far from it.
    EXPECT_EQ(gpScene->identifyGPedestrianArea(QPointF(25, 24)), polygon);

    // The Delete path without a view removes at once.
    gpScene->removeGPedestrianArea(rect);
    gpScene->removeGQueueRegionArea(stair, true);
    // Checked straight after the calls, with no event loop run, so a removal that was merely
    // queued would fail.
    EXPECT_EQ(gpScene->getAllPedestrianRegions(), (QList<IGraphicsRegionItem*>{polygon}));
}

TEST_F(PedestrianItemsTest, PaintsEveryKindToAnImage)
{
    // Sizes come from the lines and places from setPos, spread so that the shapes lie side by side
    // within the 100 by 85 scene part shown below.
    place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlRectRegion)->setPos(15, 10);
    auto* obstacle = place(new TGraphicsEllipseItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlEllipseRegion);
    obstacle->setPos(45, 10);
    obstacle->setObstacle(true);
    place(new TGraphicsTriangleItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlTriangleRegion)->setPos(75, 10);
    place(new TGraphicsFanShapeItem(QLineF(QPointF(0, 0), QPointF(15, 0))), gpScene->mlFanShapeRegion)->setPos(0, 40);
    auto* polygon =
        place(new TGraphicsPolygonItem(QPolygonF({{30, 30}, {50, 30}, {40, 50}})), gpScene->mlPolygonRegion);
    // A selected area shows its handles, so their painting is exercised too.
    polygon->setSelected(true);
    place(new TGraphicsSideWalkItem(QPolygonF(QVector<QPointF>{QPointF(60, 40), QPointF(90, 45)})),
          gpScene->mlSideWalkRegion);
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 70), QPointF(30, 70))), gpScene->mlCrossWalkRegion);
    walk->setPos(15, 70);
    walk->addTrafficLight(lampFacing(QVector2D(1, 0), 11), walk->mapToScene(QPointF(0, 0)))
        ->setLampColor(QColor(Qt::red));
    place(new TGraphicsQueueRegionItem(QLineF(QPointF(50, 70), QPointF(90, 70))), gpScene->mlQueueRegion)
        ->setPos(70, 70);
    // Lets the queued repaint of the light take place before the picture is taken.
    QCoreApplication::processEvents();

    // Painted through a view: items draw nothing without a widget.
    QGraphicsView view(toolkit());
    view.setFrameShape(QFrame::NoFrame);
    view.resize(240, 200);
    view.setSceneRect(0, 0, 100, 85);
    view.fitInView(QRectF(0, 0, 100, 85));
    // A black background contains neither of the counted colours, so each counted pixel comes from
    // an item.
    view.setBackgroundBrush(Qt::black);
    // A grab paints the viewport as the screen would (with the widget the items need).
    const QImage image = view.viewport()->grab().toImage();
    // Something of each colour family was drawn: the default region grey and a red light.
    int grey = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey must match exactly, so blended edge pixels are not counted, while red is a
            // range that allows for blending. Each comparison adds 0 or 1.
            grey += c == QColor("#AAA8B3");
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    // A low threshold on purpose: this asks whether the areas were filled at all, not for an exact
    // picture, which would vary with platform and style.
    EXPECT_GT(grey, 100);
    EXPECT_GT(red, 0);
}

} // namespace pedestrian_items_test
