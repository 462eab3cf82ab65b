// Pedestrian areas along the user's path: one area of every kind, a crosswalk light and path
// points placed in the crossroads, saved through the save action, reopened and compared; a
// stored row with unusable geometry is skipped while the rest loads; the structure export
// lists the areas.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>

#include "CreateCrossWalkSignalLamp.h"
#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "ElemEditFixture.h"
#include "IdTable.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LayerManager.h"
#include "ModelManager.h"
#include "NetInterface.h"
#include "NetStructureCsv.h"
#include "NetworkStores.h"
#include "PedestrianModel.h"
#include "PedestrianPath.h"
#include "PedestrianPathData.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianStore.h"
#include "PedestriansManager.h"
#include "SampleNets.h"
#include "SignalController.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathEndPoint.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTrafficLightItem.h"
#include "TGraphicsTriangleItem.h"
#include "ViewRequests.h"

namespace pedestrian_areas_save_test {

using elemedittest::ElemEditFixture;

// Adds one helper to the shared fixture. The tests build items directly in the open scene, so each
// one needs the scene, layer manager and database that the fixture's globals point to.
class PedestrianAreasSaveTest : public ElemEditFixture
{
protected:
    // Puts a new area into the scene and returns the same pointer, so a caller can create, place
    // and then adjust it in one expression. Both the item and the list must deduce the same Item
    // type, which stops an area from landing in the list of another kind. QGraphicsScene::addItem
    // takes ownership, so tests never delete what they place.
    template <class Item> Item* place(Item* item, QList<Item*>& list, QPointF at)
    {
        item->setPosition(at, UnitOfMeasure::Default);
        // The typed list is filled by hand here. The checks after a reopen count these same lists,
        // which by then hold what was loaded from the file.
        list.append(item);
        gpScene->scene()->addItem(item);
        gpLayerManager->regionItemAdded(item, false);
        return item;
    }
};

// Compares the fields that every area kind shares. The arguments are taken as the base record, so
// what belongs to one kind, such as a rectangle's rect or a fan's radii, is not seen here and each
// test compares it separately. By the callers' convention a is the reloaded record and b the one
// taken before the save.
void expectRegion(const PedestrianRegion& a, const PedestrianRegion& b, const char* kind)
{
    // The kind is added to every failure message below; without it a mismatch would not tell which
    // of the eight calls produced it.
    SCOPED_TRACE(kind);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.layerId, b.layerId);
    // Position and rotation get a tolerance because they are floating-point values that may pick
    // up rounding on the way through the file. The speed factor and the elevation must agree
    // within the few last-place units EXPECT_DOUBLE_EQ allows.
    EXPECT_NEAR(a.pos.x(), b.pos.x(), 1e-6);
    EXPECT_NEAR(a.pos.y(), b.pos.y(), 1e-6);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-9);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.color, b.color);
    EXPECT_DOUBLE_EQ(a.expectSpeedFactor, b.expectSpeedFactor);
    EXPECT_EQ(a.isObstacle, b.isObstacle);
    EXPECT_EQ(a.isBoardingArea, b.isBoardingArea);
    EXPECT_EQ(a.isAlightingArea, b.isAlightingArea);
    EXPECT_DOUBLE_EQ(a.elevation, b.elevation);
}

TEST_F(PedestrianAreasSaveTest, EveryKindSavedReopenedAndCompared)
{
    // The line gives two opposite corners, so (0, 0) to (12, 8) describes a rectangle 12 wide and
    // 8 high. The setters that follow give this area a name, flags and a rotation of its own, so a
    // field dropped by the save shows up as a difference.
    auto* rect = place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    rect->setName(QStringLiteral("候车区"));
    rect->setIsBoardingArea(true);
    rect->setIsAlightingArea(true);
    rect->setRotation(15);
    auto* ellipse =
        place(new TGraphicsEllipseItem(QLineF(QPointF(0, 0), QPointF(10, 6))), gpScene->mlEllipseRegion, {330, 300});
    ellipse->setObstacle(true);
    ellipse->setRegionColor(QColor("#336699"));
    auto* triangle =
        place(new TGraphicsTriangleItem(QLineF(QPointF(0, 0), QPointF(10, 6))), gpScene->mlTriangleRegion, {360, 300});
    triangle->setElevation(3.5);
    auto* fan =
        place(new TGraphicsFanShapeItem(QLineF(QPointF(0, 0), QPointF(12, 5))), gpScene->mlFanShapeRegion, {390, 300});
    // Goes through the handler for a moved helper point rather than a setter. The resulting angles
    // are not written out in the test; they are read from getDbData before the save and compared
    // after it.
    fan->onHelperPointPositionChanged(QPointF(-5, -5), FanStartAngle, 0);
    auto* polygon = place(new TGraphicsPolygonItem(QPolygonF({{0, 0}, {20, 0}, {25, 15}, {0, 12}})),
                          gpScene->mlPolygonRegion, {300, 340});
    polygon->setExpectSpeedFactor(0.7);
    auto* sideWalk = place(new TGraphicsSideWalkItem(QPolygonF(QVector<QPointF>{{0, 0}, {15, 5}, {30, 0}})),
                           gpScene->mlSideWalkRegion, {340, 340});
    sideWalk->setWidth(3);
    // The left control point is moved after the width has been set to 3. The stored width is still
    // expected to be 3, while the left and right control points are compared on their own, so both
    // have to be saved.
    sideWalk->onHelperPointPositionChanged(QPointF(-10, 8), SideWalkLeftPoint, 0);
    auto* crossWalk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0))),
                            gpScene->mlCrossWalkRegion, {380, 340});
    crossWalk->setAngle(20);
    crossWalk->setRedLightSpeedFactor(1.5);
    auto* stair =
        place(new TGraphicsQueueRegionItem(QLineF(QPointF(0, 0), QPointF(12, 0))), gpScene->mlQueueRegion, {300, 380});
    stair->setStairType(StairType::staircase);
    stair->setHeadroom(2.4);

    // A light through the network interface's way: an id from "SignalLamp".
    long lampId = 0;
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("SignalLamp"), lampId).recorded());
    auto* lamp = new CrossWalkSignalLamp();
    lamp->id = lampId;
    lamp->name = QStringLiteral("北");
    lamp->trafficLightId = 1;
    // The direction is read after setAngle and points from the start of the crosswalk to its end,
    // which makes this a forward light. The dialog test covers the opposite direction.
    lamp->direction = crossWalk->getLocalUnitDirectionFromStartToEnd();
    // Only the returned item is checked; the test does not add the light to a scene list itself.
    // After the reopen mlCrossWalkTrafficLight must hold exactly this one light.
    ASSERT_NE(crossWalk->addTrafficLight(lamp, crossWalk->mapToScene(QPointF(2, 0))), nullptr);

    // No pedestrian model is registered in this test, so nullptr stands where the path test passes
    // its manager. The point has to be created without one.
    TGraphicsPedestrianPathStartPoint* start = rect->addPedestrianPathStartPoint(nullptr, QPointF(300, 300));
    ASSERT_NE(start, nullptr);
    start->setName(QStringLiteral("入口"));
    // The point exists once the area has made it, but the test still appends it to the scene's
    // list itself, as it does for the decision point and the end point below.
    gpScene->mlPathStartPoint.append(start);
    TGraphicsPedestrianDecisionPoint* decision =
        polygon->addPedestrianDecisionPoint(nullptr, polygon->mapToScene(QPointF(0, 0)));
    ASSERT_NE(decision, nullptr);
    gpScene->mlPedestrianDecisionPoint.append(decision);
    // The end point is put on the second main control point, mapped from the sidewalk's own
    // coordinates to the scene's, so the spot follows the sidewalk wherever it was placed.
    TGraphicsPedestrianPathEndPoint* end =
        sideWalk->addPedestrianPathEndPoint(nullptr, sideWalk->mapToScene(sideWalk->mainControlPoints().at(1)));
    ASSERT_NE(end, nullptr);
    gpScene->mlPathEndPoint.append(end);

    // All expected values are copied out before the save. The reopen replaces the scene's items,
    // so rect, ellipse and the other pointers must not be used after it; from then on items are
    // fetched again from the scene's lists.
    const PedestrianRectArea rectBefore = rect->getDbData();
    const PedestrianEllipseArea ellipseBefore = ellipse->getDbData();
    const PedestrianTriangleArea triangleBefore = triangle->getDbData();
    const PedestrianFanShapeArea fanBefore = fan->getDbData();
    const PedestrianPolygonArea polygonBefore = polygon->getDbData();
    const PedestrianSideWalk sideBefore = sideWalk->getDbData();
    const PedestrianCrossWalk crossBefore = crossWalk->getDbData();
    const PedestrianQueueRegion stairBefore = stair->getDbData();
    const PedestrianPathStartPoint startBefore = start->getDbData();
    const PedestrianPathStartPoint decisionBefore = decision->getDbData();
    const PedestrianPathEndPoint endBefore = end->getDbData();
    const QPointF lampPos = crossWalk->getTrafficLightItems().first()->pos();
    // Remembered so that the reopen can be shown to neither add nor lose a layer while eight areas
    // are loaded.
    const int layers = gpLayerManager->getLayersInfo().size();

    saveNetwork();
    reopen();

    // These are assertions, not expectations, because first() is called on each list below and
    // must not run on an empty one. A size of exactly 1 also rules out an area being loaded twice.
    ASSERT_EQ(gpScene->mlRectRegion.size(), 1);
    ASSERT_EQ(gpScene->mlEllipseRegion.size(), 1);
    ASSERT_EQ(gpScene->mlTriangleRegion.size(), 1);
    ASSERT_EQ(gpScene->mlFanShapeRegion.size(), 1);
    ASSERT_EQ(gpScene->mlPolygonRegion.size(), 1);
    ASSERT_EQ(gpScene->mlSideWalkRegion.size(), 1);
    ASSERT_EQ(gpScene->mlCrossWalkRegion.size(), 1);
    ASSERT_EQ(gpScene->mlQueueRegion.size(), 1);
    EXPECT_EQ(gpLayerManager->getLayersInfo().size(), layers);

    const PedestrianRectArea rectAfter = gpScene->mlRectRegion.first()->getDbData();
    expectRegion(rectAfter, rectBefore, "rect");
    EXPECT_EQ(rectAfter.rect, rectBefore.rect);
    const PedestrianEllipseArea ellipseAfter = gpScene->mlEllipseRegion.first()->getDbData();
    expectRegion(ellipseAfter, ellipseBefore, "ellipse");
    EXPECT_EQ(ellipseAfter.rect, ellipseBefore.rect);
    const PedestrianTriangleArea triangleAfter = gpScene->mlTriangleRegion.first()->getDbData();
    expectRegion(triangleAfter, triangleBefore, "triangle");
    EXPECT_EQ(triangleAfter.rect, triangleBefore.rect);
    const PedestrianFanShapeArea fanAfter = gpScene->mlFanShapeRegion.first()->getDbData();
    expectRegion(fanAfter, fanBefore, "fan");
    EXPECT_DOUBLE_EQ(fanAfter.r1, fanBefore.r1);
    EXPECT_DOUBLE_EQ(fanAfter.r2, fanBefore.r2);
    EXPECT_DOUBLE_EQ(fanAfter.startAngle, fanBefore.startAngle);
    EXPECT_DOUBLE_EQ(fanAfter.sweepAngle, fanBefore.sweepAngle);
    const PedestrianPolygonArea polygonAfter = gpScene->mlPolygonRegion.first()->getDbData();
    expectRegion(polygonAfter, polygonBefore, "polygon");
    // QPolygonF equality covers the number of points, their order and each point in turn, and Qt
    // compares the coordinates of a QPointF with its fuzzy comparison, so rounding in the last
    // digits does not fail the test.
    EXPECT_EQ(polygonAfter.polygon, polygonBefore.polygon);
    const PedestrianSideWalk sideAfter = gpScene->mlSideWalkRegion.first()->getDbData();
    expectRegion(sideAfter, sideBefore, "side");
    EXPECT_EQ(sideAfter.mainControlPoints, sideBefore.mainControlPoints);
    EXPECT_EQ(sideAfter.leftControlPoints, sideBefore.leftControlPoints);
    EXPECT_EQ(sideAfter.rightControlPoints, sideBefore.rightControlPoints);
    // Compared with the literal passed to the setter, not with the earlier snapshot, so a setter
    // that had no effect would fail here too. The crosswalk's angle and speed factor and the
    // stair's type and headroom are treated the same way.
    EXPECT_DOUBLE_EQ(sideAfter.width, 3);
    const PedestrianCrossWalk crossAfter = gpScene->mlCrossWalkRegion.first()->getDbData();
    expectRegion(crossAfter, crossBefore, "cross");
    EXPECT_EQ(crossAfter.startPoint, crossBefore.startPoint);
    EXPECT_EQ(crossAfter.endPoint, crossBefore.endPoint);
    EXPECT_DOUBLE_EQ(crossAfter.crossWalkAngle, 20);
    EXPECT_DOUBLE_EQ(crossAfter.redLightSpeedFactor, 1.5);
    const PedestrianQueueRegion stairAfter = gpScene->mlQueueRegion.first()->getDbData();
    expectRegion(stairAfter, stairBefore, "stair");
    EXPECT_EQ(stairAfter.startPoint, stairBefore.startPoint);
    EXPECT_EQ(stairAfter.stairType, int(StairType::staircase));
    EXPECT_DOUBLE_EQ(stairAfter.headroom, 2.4);

    ASSERT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 1);
    TGraphicsTrafficLightItem* light = gpScene->mlCrossWalkTrafficLight.first();
    EXPECT_EQ(light->id(), lampId);
    EXPECT_EQ(light->name(), QStringLiteral("北"));
    // The light has to be attached to the reloaded crosswalk object, not merely be present in the
    // scene with the right id.
    EXPECT_EQ(light->getCrossWalk(), gpScene->mlCrossWalkRegion.first());
    EXPECT_NEAR(light->pos().x(), lampPos.x(), 1e-6);

    ASSERT_EQ(gpScene->mlPathStartPoint.size(), 1);
    EXPECT_EQ(gpScene->mlPathStartPoint.first()->getDbData().name, QStringLiteral("入口"));
    // The area id ties the point to its rectangle, so it has to survive together with the point's
    // own id.
    EXPECT_EQ(gpScene->mlPathStartPoint.first()->getDbData().areaId, startBefore.areaId);
    EXPECT_EQ(gpScene->mlPathStartPoint.first()->getId(), startBefore.id);
    ASSERT_EQ(gpScene->mlPedestrianDecisionPoint.size(), 1);
    EXPECT_EQ(gpScene->mlPedestrianDecisionPoint.first()->getId(), decisionBefore.id);
    ASSERT_EQ(gpScene->mlPathEndPoint.size(), 1);
    EXPECT_EQ(gpScene->mlPathEndPoint.first()->getDbData().pos, endBefore.pos);

    // The structure export lists the seven kinds that are not stairs.
    const QString folder = kovatest::tempRoot() + QStringLiteral("/structure/");
    // The folder name ends in a slash because the file name is appended to it directly further
    // down.
    QDir().mkpath(folder);
    EXPECT_TRUE(NetStructureCsv::exportScene(folder, 1.0).isEmpty());
    QStringList areaFiles = QDir(folder).entryList({QStringLiteral("*.csv")});
    QFile areas(folder + QStringLiteral("行人面域.csv"));
    // If the file cannot be opened, the failure message lists the CSV files that were written,
    // which shows whether the export produced nothing or used another name.
    ASSERT_TRUE(areas.open(QIODevice::ReadOnly)) << areaFiles.join(',').toStdString();
    // Skipping empty parts drops the piece after a final newline, which would otherwise count as
    // one more line.
    const QStringList lines = QString::fromUtf8(areas.readAll()).split('\n', Qt::SkipEmptyParts);
    // One heading line plus seven rows: rectangle, ellipse, triangle, fan, polygon, sidewalk and
    // crosswalk. The stair placed above is the eighth area and gets no row.
    ASSERT_EQ(lines.size(), 1 + 7);
    // Index 0 is the heading, so the rectangle is the first row, and its line has to begin with
    // the id and then the name.
    EXPECT_TRUE(lines.at(1).startsWith(QString::number(rectBefore.id) + QStringLiteral(",候车区,")));
}

// The crosswalk-light dialog from the view's editor signal: an existing forward light shown with
// its id and name, then the forward light given up for a backward one, kept by save and reopen.
TEST_F(PedestrianAreasSaveTest, CrosswalkLightDialogSwapsTheDirection)
{
    // The light below takes the id of the first signal controller, so the crossroads must already
    // have one.
    ASSERT_FALSE(gpScene->mlTrafficLight.isEmpty());
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0))), gpScene->mlCrossWalkRegion,
                       {380, 340});
    long lampId = 0;
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("SignalLamp"), lampId).recorded());
    auto* lamp = new CrossWalkSignalLamp();
    lamp->id = lampId;
    lamp->name = QStringLiteral("东");
    lamp->trafficLightId = int(gpScene->mlTrafficLight.first()->id());
    lamp->direction = walk->getLocalUnitDirectionFromStartToEnd();
    TGraphicsTrafficLightItem* forward = walk->addTrafficLight(lamp, walk->mapToScene(QPointF(-3, 0)));
    ASSERT_NE(forward, nullptr);

    QString shownId;
    QString shownName;
    bool arrowShown = false;
    // Queued before the editor is opened, because the lambda can only work on the dialog's widgets
    // once the dialog is up and its event loop runs. It writes through references to locals
    // declared above, which are read as soon as editFromView has returned.
    QTimer::singleShot(0, [&] {
        CreateCrossWalkSignalLamp* dialog = mWindow->crossWalkLampWindow();
        ASSERT_NE(dialog, nullptr);
        // The shown values are only stored here and are checked after the dialog has closed. They
        // are read before the boxes are changed, so they describe the dialog as it opened for the
        // forward light.
        shownId = dialog->findChild<QLabel*>(QStringLiteral("positiveIdLabel"))->text();
        shownName = dialog->findChild<QLineEdit*>(QStringLiteral("positiveNameLineEdit"))->text();
        arrowShown = dialog->directionArrow() && dialog->directionArrow()->scene();
        // Clearing one direction and ticking the other within a single OK exercises removal and
        // creation together. The name is entered after its direction has been ticked.
        dialog->findChild<QCheckBox*>(QStringLiteral("positiveCheckBox"))->setChecked(false);
        dialog->findChild<QCheckBox*>(QStringLiteral("negativeCheckBox"))->setChecked(true);
        dialog->findChild<QLineEdit*>(QStringLiteral("negativeNameLineEdit"))->setText(QStringLiteral("西"));
        dialog->findChild<QPushButton*>(QStringLiteral("okPushButton"))->click();
    });
    wintest::editFromView(mWindow->view(), forward);
    EXPECT_EQ(shownId, QString::number(lampId));
    EXPECT_EQ(shownName, QStringLiteral("东"));
    EXPECT_TRUE(arrowShown);
    EXPECT_EQ(mWindow->crossWalkLampWindow()->directionArrow(), nullptr) << "the arrow goes with the dialog";
    // Exactly one light remains: the forward one is gone and the backward one has taken its place,
    // not joined it.
    ASSERT_EQ(walk->getTrafficLightItems().size(), 1);
    TGraphicsTrafficLightItem* backward = walk->getTrafficLightItems().first();
    EXPECT_FALSE(backward->isPositiveDirection());
    EXPECT_EQ(backward->name(), QStringLiteral("西"));
    EXPECT_GT(backward->id(), lampId) << "a fresh id from the lamps' table";
    // Kept as a plain number because the item itself does not outlive the reopen.
    const long backwardId = backward->id();

    saveNetwork();
    // The save must go through without any message; a warning about the new light would show up
    // here.
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    reopen();
    ASSERT_EQ(gpScene->mlCrossWalkRegion.size(), 1);
    ASSERT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 1);
    EXPECT_EQ(gpScene->mlCrossWalkTrafficLight.first()->id(), backwardId);
    EXPECT_FALSE(gpScene->mlCrossWalkTrafficLight.first()->isPositiveDirection());
}

TEST_F(PedestrianAreasSaveTest, UnusableStoredRowsAreSkipped)
{
    // The rows go straight into the store and never through the scene, so the reopen is the first
    // time areas are built from them.
    PedestrianPolygonArea line;
    line.id = 9101;
    line.layerId = -1;
    // Two points only span a line and enclose nothing, which is what makes this row unusable.
    line.polygon = QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}});
    line.name = QStringLiteral("line");
    line.color = QStringLiteral("#AAA8B3");
    // A copy, so the two rows differ only in id and in the third vertex added below. If one loads
    // and the other does not, the geometry is the reason. Appending to the copy leaves the two
    // points of the first record as they are.
    PedestrianPolygonArea good = line;
    good.id = 9102;
    good.polygon << QPointF(5, 8);
    // Both inserts must succeed, the bad one included; otherwise the row would be absent for the
    // wrong reason and the count of 1 below would prove nothing.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).pedestrianStore().insertPolygonArea(line, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).pedestrianStore().insertPolygonArea(good, true).recorded());
    reopen();
    ASSERT_EQ(gpScene->mlPolygonRegion.size(), 1);
    EXPECT_EQ(gpScene->mlPolygonRegion.first()->getId(), 9102);
}

// Stored geometry no area can be built from (radius 2^63, a width of 1e18) leaves the area out
// of the scene, named in the open's warning; the sound areas load.
TEST_F(PedestrianAreasSaveTest, AreasWithUnboundedGeometryAreRefusedAtTheOpenAndNamed)
{
    // The fan is the area each case spoils; the rectangle stays sound and shows that the rest of
    // the network still loads.
    place(new TGraphicsFanShapeItem(QLineF(QPointF(0, 0), QPointF(12, 5))), gpScene->mlFanShapeRegion, {390, 300});
    place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(12, 8))), gpScene->mlRectRegion, {300, 300});
    saveNetwork();
    ASSERT_EQ(gpScene->mlFanShapeRegion.size(), 1);
    // Each case spoils one column. 9223372036854775807 is 2^63 - 1, which becomes 2^63 when
    // rounded to a double; 1e18 is finite but far outside a turn; 9e999 is beyond the range of a
    // double.
    const struct
    {
        const char* update;
    } cases[] = {
        {"update PedestrianFanShapeArea set r2 = 9223372036854775807"},
        {"update PedestrianFanShapeArea set startAngle = 1e18"},
        {"update PedestrianFanShapeArea set rotation = 9e999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.update);
        {
            // The inner block ends the query before the reopen, so no statement on the database is
            // still alive when the file is opened again.
            QSqlQuery query(gDB);
            ASSERT_TRUE(query.exec(QString::fromLatin1(c.update))) << qPrintable(query.lastError().text());
        }
        // Drops the messages of earlier opens, so the table name looked for below can only come
        // from this reopen.
        mDialogs.clear();
        reopen();
        EXPECT_TRUE(gpScene->mlFanShapeRegion.isEmpty());
        EXPECT_EQ(gpScene->mlRectRegion.size(), 1);
        EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("PedestrianFanShapeArea")))
            << qPrintable(messages().join(QLatin1Char('\n')));
        // Back to a sound row for the next case.
        QSqlQuery query(gDB);
        // All three columns are reset whichever one was spoiled, so a case never inherits the
        // damage of the one before it. With r2 left at 2^63, for example, the second case would be
        // refused for its radius and would say nothing about startAngle.
        ASSERT_TRUE(
            query.exec(QStringLiteral("update PedestrianFanShapeArea set r2 = 20, startAngle = 0, rotation = 0")));
    }
}

// On a file of several networks a light without a phase yet (as the light dialog makes it) is
// kept by the save and read back with its controller.
TEST_F(PedestrianAreasSaveTest, ALightWithoutAPhaseIsKeptByAFileOfSeveralNetworks)
{
    const QString path = kovatest::tempRoot() + QStringLiteral("/pedestrian-multi.kova");
    // Removes a copy left by an earlier run, so the test starts from the template's contents. The
    // result is ignored because usually there is no such file.
    QFile::remove(path);
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    // The reopen takes the file from mPath, so setting it first moves the whole fixture to the new
    // file. The two assertions after the reopen confirm that the switch happened and that the file
    // is of the multi-network kind.
    mPath = path;
    reopen();
    ASSERT_EQ(gDB.databaseName(), path);
    ASSERT_TRUE(DBTools::isMultiNetDatabase(gDB));
    gNet.config()->scale = 1;
    NetInterface* netif = gpKovaInterface->netInterface();
    // The network now comes from the template copy, so the crossroads is built again here before a
    // light is added to it.
    ASSERT_TRUE(samplenets::buildCrossroads(netif).ok());
    netif->createSignalController(QStringLiteral("人行"));
    // The controller just made is looked up by its name, since the call that creates it is not
    // used for a pointer or an id.
    SignalController* controller = gpScene->findTrafficLightByName(QStringLiteral("人行"));
    ASSERT_NE(controller, nullptr);
    const int controllerId = int(controller->id()); // the reopen replaces the controller
    auto* walk = place(new TGraphicsCrossWalkItem(QLineF(QPointF(0, 0), QPointF(14, 0))), gpScene->mlCrossWalkRegion,
                       {380, 340});
    long lampId = 0;
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("SignalLamp"), lampId).recorded());
    auto* lamp = new CrossWalkSignalLamp();
    lamp->id = lampId;
    lamp->name = QStringLiteral("南");
    lamp->trafficLightId = controllerId;
    lamp->direction = walk->getLocalUnitDirectionFromStartToEnd();
    ASSERT_NE(walk->addTrafficLight(lamp, walk->mapToScene(QPointF(-3, 0))), nullptr);

    saveNetwork();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    reopen();
    ASSERT_EQ(gpScene->mlCrossWalkRegion.size(), 1);
    ASSERT_EQ(gpScene->mlCrossWalkTrafficLight.size(), 1);
    TGraphicsTrafficLightItem* light = gpScene->mlCrossWalkTrafficLight.first();
    EXPECT_EQ(light->id(), lampId);
    EXPECT_EQ(light->name(), QStringLiteral("南"));
    EXPECT_EQ(light->lampRecord()->trafficLightId, controllerId);
    // The missing phase has to stay missing: the light comes back with its controller's id and an
    // empty phase list, neither dropped nor given a phase.
    EXPECT_TRUE(light->lampRecord()->phases.isEmpty());
}

// With the pedestrian model registered: paths with their middle points saved through the save
// action, reopened and compared; a stored path whose end point is gone and a middle point no path
// uses are dropped while the rest loads; a second save keeps each row once.
TEST_F(PedestrianAreasSaveTest, PathsAndMiddlePointsSavedReopenedAndCompared)
{
    gpModelManager = new ModelManager();
    gpModelManager->addModels();
    // Runs when the test body is left, also when a failed assertion returns early, so a later test
    // does not find a model manager left behind in the global.
    struct Release
    {
        ~Release()
        {
            delete gpModelManager;
            gpModelManager = nullptr;
        }
    } release;
    // Looks the manager up on every call, so nothing in the test holds a manager pointer across a
    // reopen. It gives nullptr when the pedestrian model is not registered, which the assertion
    // below rules out.
    const auto manager = []() {
        auto* model = dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel));
        return model ? model->getPedestriansManager() : nullptr;
    };
    ASSERT_NE(manager(), nullptr);
    // Opens the network again now that the model is registered, before any point or path is made.
    reopen();

    auto* west =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlRectRegion, {310, 300});
    // The rectangles are 20 wide but only 19 apart (310 and 329), so they overlap by 1 and the
    // path can pass from one into the other.
    auto* east =
        place(new TGraphicsRectItem(QLineF(QPointF(0, 0), QPointF(20, 10))), gpScene->mlRectRegion, {329, 300});
    TGraphicsPedestrianPathStartPoint* start = west->addPedestrianPathStartPoint(manager(), QPointF(302, 300));
    gpScene->mlPathStartPoint.append(start);
    TGraphicsPedestrianDecisionPoint* decision = east->addPedestrianDecisionPoint(manager(), QPointF(330, 302));
    gpScene->mlPedestrianDecisionPoint.append(decision);
    TGraphicsPedestrianPathEndPoint* end = east->addPedestrianPathEndPoint(manager(), QPointF(336, 300));
    gpScene->mlPathEndPoint.append(end);
    TGraphicsPedestrianPathPoint* first = west->addPedestrianPathPoint(manager(), QPointF(312, 297));
    TGraphicsPedestrianPathPoint* second = east->addPedestrianPathPoint(manager(), QPointF(325, 303));
    ASSERT_TRUE(start && decision && end && first && second);
    long staticId = 0;
    long localId = 0;
    // Both paths draw from the same table, one after the other and before anything is saved, so
    // each draw must be recorded for the second to give a different id.
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("PedestrianPath"), staticId).recorded());
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("PedestrianPath"), localId).recorded());
    // This path begins at a start point and visits two middle points, in the order given. The next
    // one begins at a decision point with no middle points, which is what makes it a local path
    // after the reopen.
    manager()->addPedestrianPath(new PedestrianPath(staticId, start, end, {first, second}, manager()), false);
    manager()->addPedestrianPath(new PedestrianPath(localId, decision, end, {}, manager()), false);
    const PedestrianPathData staticBefore = manager()->findPedestrianPath(staticId)->getDbData();
    const PedestrianPathMiddlePoint firstBefore = first->getDbData();
    const PedestrianPathMiddlePoint secondBefore = second->getDbData();

    saveNetwork();
    reopen();

    ASSERT_EQ(manager()->getAllPedestrianPaths().size(), 2);
    PedestrianPath* walk = manager()->findPedestrianPath(staticId);
    ASSERT_NE(walk, nullptr);
    const PedestrianPathData staticAfter = walk->getDbData();
    EXPECT_EQ(staticAfter.pedestrianPathStartPointId, staticBefore.pedestrianPathStartPointId);
    EXPECT_EQ(staticAfter.pedestrianPathEndPointId, staticBefore.pedestrianPathEndPointId);
    // The lists are compared in order, so the same two ids in reverse would fail: the order is the
    // route.
    EXPECT_EQ(staticAfter.pedestrianPathMiddlePointIds, staticBefore.pedestrianPathMiddlePointIds);
    ASSERT_EQ(walk->getMiddlePoints().size(), 2);
    const PedestrianPathMiddlePoint firstAfter = walk->getMiddlePoints().at(0)->getDbData();
    EXPECT_EQ(firstAfter.areaId, firstBefore.areaId);
    EXPECT_EQ(firstAfter.pos, firstBefore.pos);
    EXPECT_EQ(walk->getMiddlePoints().at(1)->getDbData().pos, secondBefore.pos);
    EXPECT_EQ(walk->getMiddlePoints().at(0)->verifier(), manager()) << "a loaded point asks the model";
    PedestrianPath* local = manager()->findPedestrianPath(localId);
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->isLocalPath());
    EXPECT_EQ(local->getStartPoint(), gpScene->mlPedestrianDecisionPoint.first());

    // A path whose end point is gone, and a middle point of no path.
    QSqlQuery insert(gDB);
    // The start point is a real one and only the end point 9999 has no row, so the missing end
    // point alone must be enough to drop the path.
    ASSERT_TRUE(insert.exec(QStringLiteral("insert into PedestrianPath (pedestrianPathId, pedestrianPathStartPointId, "
                                           "pedestrianPathEndPointId) values (9201, %1, 9999)")
                                .arg(staticBefore.pedestrianPathStartPointId)));
    // The middle point lies in an area that exists, so the only thing wrong with it is that no
    // path lists it.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id())
                    .pedestrianStore()
                    .insertMiddlePoint(PedestrianPathMiddlePoint(9202, firstBefore.areaId, QPointF(1, 1)), true)
                    .recorded());
    mDialogs.clear();
    reopen();
    EXPECT_EQ(manager()->getAllPedestrianPaths().size(), 2);
    EXPECT_EQ(manager()->findPedestrianPath(9201), nullptr);
    EXPECT_EQ(manager()->getAllPedestrianPathMiddlePoints().size(), 2);
    // The open names both rows it left out, and the Save asks before the file loses them: kept
    // when the user says No, dropped when Yes.
    const QString said = messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(said.contains(QStringLiteral("PedestrianPath 键 9201")) &&
                said.contains(QStringLiteral("PedestrianPathMiddlePoint 键 9202")))
        << said.toStdString();
    // No has to come first. It leaves both rows in the file, so the second save has the same two
    // rows to ask about; after Yes there would be nothing left to ask.
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        mDialogs.clear();
        mDialogs.pushButton(answer);
        saveNetwork();
        EXPECT_TRUE(messages().join(QLatin1Char('\n')).contains(QStringLiteral("有 2 行数据未能读入")))
            << messages().join(QLatin1Char('\n')).toStdString();
        QSqlQuery kept(gDB);
        ASSERT_TRUE(kept.exec(QStringLiteral("select count(*) from PedestrianPath")) && kept.next());
        // Two paths from the first save plus row 9201 make 3. That count stands after No and falls
        // to 2 after Yes.
        EXPECT_EQ(kept.value(0).toInt(), answer == QMessageBox::No ? 3 : 2);
    }
    // One more round on the cleaned file: a save that added rows instead of replacing them would
    // leave 4 paths and 4 middle points rather than 2 of each.
    reopen();
    saveNetwork();
    QSqlQuery count(gDB);
    ASSERT_TRUE(count.exec(QStringLiteral("select count(*) from PedestrianPath")) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 2);
    ASSERT_TRUE(count.exec(QStringLiteral("select count(*) from PedestrianPathMiddlePoint")) && count.next());
    EXPECT_EQ(count.value(0).toInt(), 2);
}

} // namespace pedestrian_areas_save_test
