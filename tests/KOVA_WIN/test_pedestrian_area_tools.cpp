// The pedestrian area tools along the user's path: each chosen by its action, drawn with
// synthesized right-button events in the view (a drag, or right clicks ended by a left click),
// starting from the attributes of the last area of its kind opened in its dialog.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGraphicsPathItem>
#include <QSpinBox>
#include <QTest>

#include "DBTools.h"
#include "GMapTool.h"
#include "IGraphicsRegionItem.h"
#include "IdTable.h"
#include "LayerManager.h"
#include "PedestrianAreaTools.h"
#include "PedestrianEditorFixture.h"
#include "PedestrianRegionEditor.h"
#include "PedestrianStairEditor.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"
#include "ViewRequests.h"

namespace pedestrian_area_tools_test {

using pedestriantest::PedestrianEditorFixture;

// Tests choose a tool through its action, draw with mouse events and find the new area by
// comparing the scene's areas before and after. The drawing helpers report failure with null, so
// callers have to check their result.
class PedestrianAreaToolsTest : public PedestrianEditorFixture
{
protected:
    // Where the tests draw: a free spot of the crossroads' scene.
    QPointF origin() const { return gpScene->scene()->sceneRect().center() + QPointF(m2p(300), m2p(300)); }
    QList<IGraphicsRegionItem*> areas() const { return gpScene->getAllPedestrianRegions(); }
    // Works by difference, so the list must be taken before drawing. It does not rely on the order
    // of the scene's list, and it gives null when nothing was drawn.
    IGraphicsRegionItem* newestArea(const QList<IGraphicsRegionItem*>& before) const
    {
        for (IGraphicsRegionItem* area : areas())
            if (!before.contains(area))
                return area;
        return nullptr;
    }
    void SetUp() override
    {
        // The base comes first, since it sets up the window and the view that is scaled below.
        PedestrianEditorFixture::SetUp();
        // A metre spans 20 pixels of the viewport, so the drawn lengths survive the rounding of
        // the mouse positions to whole pixels.
        gpView->setTransform(QTransform::fromScale(20 / m2p(1), 20 / m2p(1)));
    }
    // An ASSERT in a helper leaves the helper, not the test: after a failed choice the test is
    // marked as failed but runs on.
    void choose(QAction* action)
    {
        action->trigger();
        ASSERT_NE(gpView->mapTool(), nullptr);
        ASSERT_EQ(gpView->mapTool()->action(), action);
    }
    // A 10 m square drawn with the rectangle tool at origin(); null when none was drawn.
    IGraphicsRegionItem* dragTenMetreRect()
    {
        const QPointF at = origin();
        choose(mWindow->form().actionRectPdArea);
        // Taken right before the drag, so that the drawn square is the one area missing from it.
        const QList<IGraphicsRegionItem*> known = areas();
        rightDrag(at, at + QPointF(m2p(10), m2p(10)));
        return newestArea(known);
    }
    // A side walk drawn from at 20 m to the right, then opened in its dialog and confirmed with the
    // given width, so that the next side walk drawn takes it as its template.
    TGraphicsSideWalkItem* sideWalkOpenedAsTemplate(const QPointF& at, double width)
    {
        choose(mWindow->form().actionSideWalk);
        // Two right clicks set the two points of the walk, and the left click below ends the
        // drawing; its own position adds no further point to check here.
        press(at, Qt::RightButton);
        press(at + QPointF(m2p(20), 0), Qt::RightButton);
        const int before = gpScene->mlSideWalkRegion.size();
        press(at, Qt::LeftButton);
        // ASSERT cannot be used in a function that returns a value, so a walk that was not made is
        // reported as null.
        if (gpScene->mlSideWalkRegion.size() != before + 1)
            return nullptr;
        TGraphicsSideWalkItem* walk = gpScene->mlSideWalkRegion.last();
        // The width is set on the walk itself and not in the dialog. Confirming the dialog is what
        // makes the walk the template.
        walk->setWidth(width);
        PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();
        // The second function opens the dialog from the view, and the first one runs while it is
        // open and confirms it.
        whileOpen(
            dialog, [&] { click(dialog, "ok_pushButton"); },
            [&] { wintest::editFromView(mWindow->view(), walk->graphicsItem()); });
        return walk;
    }
};

TEST_F(PedestrianAreaToolsTest, EachDragToolDrawsItsAreaOnceTheLineIsLongEnough)
{
    // One row for each tool that works by dragging. The type is expected both from the chosen tool
    // and from the item it draws. The action is a pointer to a member, resolved against the
    // window's form when the row is run.
    struct Row
    {
        const char* name;
        QAction* Ui_KOVAClass::*action;
        int type;
        double minMetres;
        bool atPress; // the fan sits at its apex
        std::function<int()> count;
    };
    const Row rows[] = {
        {"rect", &Ui_KOVAClass::actionRectPdArea, 65556, 1, false, [] { return gpScene->mlRectRegion.size(); }},
        {"ellipse", &Ui_KOVAClass::actionEllipsePdArea, 65557, 1, false,
         [] { return gpScene->mlEllipseRegion.size(); }},
        {"triangle", &Ui_KOVAClass::actionTrianglePdArea, 65558, 1, false,
         [] { return gpScene->mlTriangleRegion.size(); }},
        {"fan", &Ui_KOVAClass::actionFanShapePdArea, 65559, 1, true, [] { return gpScene->mlFanShapeRegion.size(); }},
        {"crosswalk", &Ui_KOVAClass::actionCrossWalk, 65562, 2, false,
         [] { return gpScene->mlCrossWalkRegion.size(); }},
        {"stair", &Ui_KOVAClass::actionQueueRegionArea, 65563, 2, false, [] { return gpScene->mlQueueRegion.size(); }},
    };
    QPointF at = origin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        choose(mWindow->form().*row.action);
        EXPECT_EQ(gpView->mapTool()->type(), row.type);
        EXPECT_TRUE(gpView->mapTool()->isEditTool());
        // The count covers the tool's own list, so an area added to the list of another kind would
        // not pass.
        const int before = row.count();
        // Shorter than the minimum: nothing.
        rightDrag(at, at + QPointF(m2p(row.minMetres * 0.6), 0));
        EXPECT_EQ(row.count(), before);
        const QList<IGraphicsRegionItem*> known = areas();
        // About 24.7 m long and slightly slanted, well above both minimum lengths, so width and
        // height are both distinct from zero.
        const QPointF to = at + QPointF(m2p(24), m2p(6));
        rightDrag(at, to);
        ASSERT_EQ(row.count(), before + 1);
        IGraphicsRegionItem* area = newestArea(known);
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->getItem()->type(), row.type);
        // Selected alone: the user goes on to edit or delete it.
        EXPECT_TRUE(area->getItem()->isSelected());
        // Comparing the whole selection also shows that the area of the row before is no longer
        // selected.
        EXPECT_EQ(gpScene->scene()->selectedItems(), QList<QGraphicsItem*>{area->getItem()});
        EXPECT_GE(area->getLayerId(), 0) << "the pedestrian model puts it on a layer";
        // The drag runs from one end to the other, so the other kinds sit at its middle, 12 m and
        // 3 m from the press.
        const QPointF expected = row.atPress ? at : (at + to) / 2;
        const QPointF pos = area->getPosition(UnitOfMeasure::Default);
        // The tolerance of half a metre and two scene units allows for mouse positions rounded to
        // whole pixels.
        EXPECT_NEAR(pos.x(), expected.x(), m2p(0.5) + 2);
        EXPECT_NEAR(pos.y(), expected.y(), m2p(0.5) + 2);
        // The next row draws 40 m further down, clear of this area.
        at += QPointF(0, m2p(40));
    }
}

TEST_F(PedestrianAreaToolsTest, NewAreasStartFromTheLastAreaOfTheirKindOpenedInTheDialog)
{
    const QPointF at = origin();
    choose(mWindow->form().actionCrossWalk);
    QList<IGraphicsRegionItem*> known = areas();
    rightDrag(at, at + QPointF(m2p(20), 0));
    auto* first = dynamic_cast<TGraphicsCrossWalkItem*>(newestArea(known));
    ASSERT_NE(first, nullptr);
    PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();
    whileOpen(
        dialog,
        [&] {
            // The dialog takes the speed in percent, while the area keeps a factor: 70 is read
            // back as 0.7 below.
            dialog->findChild<QSpinBox*>(QStringLiteral("expectSpeed_spinBox"))->setValue(70);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("elevation_doubleSpinBox"))->setValue(2.5);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("width_doubleSpinBox"))->setValue(3.5);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("angle_doubleSpinBox"))->setValue(15);
            click(dialog, "ok_pushButton");
        },
        [&] { wintest::editFromView(mWindow->view(), first->graphicsItem()); });

    choose(mWindow->form().actionCrossWalk);
    // The list is taken again because the first crosswalk is in the scene by now and would
    // otherwise be found as the new area.
    known = areas();
    rightDrag(at + QPointF(0, m2p(30)), at + QPointF(m2p(20), m2p(30)));
    auto* second = dynamic_cast<TGraphicsCrossWalkItem*>(newestArea(known));
    ASSERT_NE(second, nullptr);
    // The four values were entered for the first crosswalk and never for this one, so they can
    // only have come through the template.
    EXPECT_DOUBLE_EQ(second->getExpectSpeedFactor(), 0.7);
    EXPECT_DOUBLE_EQ(second->getElevation(), 2.5);
    EXPECT_DOUBLE_EQ(second->getWidth(), 3.5);
    EXPECT_DOUBLE_EQ(second->getAngle(), 15);

    // Once the template is gone the tool's defaults come back.
    gpScene->removeGCrossWalkPedestrianArea(first, false);
    // The crosswalk tool is not chosen again: it is still active after the second drag and has to
    // notice by itself that its template is gone. The second crosswalk carries the same values but
    // was not opened in the dialog, so it does not take over as template.
    known = areas();
    rightDrag(at + QPointF(0, m2p(60)), at + QPointF(m2p(20), m2p(60)));
    auto* third = dynamic_cast<TGraphicsCrossWalkItem*>(newestArea(known));
    ASSERT_NE(third, nullptr);
    EXPECT_DOUBLE_EQ(third->getExpectSpeedFactor(), 1.0);
    EXPECT_DOUBLE_EQ(third->getAngle(), 0);

    // Stairs copy from the stair last opened in the stair dialog.
    choose(mWindow->form().actionQueueRegionArea);
    known = areas();
    rightDrag(at + QPointF(m2p(40), 0), at + QPointF(m2p(60), 0));
    auto* stair = dynamic_cast<TGraphicsQueueRegionItem*>(newestArea(known));
    ASSERT_NE(stair, nullptr);
    PedestrianStairEditor* stairs = mWindow->pedestrianStairEditor();
    whileOpen(
        stairs,
        [&] {
            // Both values differ from each other and are set in the dialog alone, so finding them
            // in the copy shows that the stair tool read the confirmed stair.
            stairs->findChild<QDoubleSpinBox*>(QStringLiteral("transmissionSpeedDoubleSpinBox"))->setValue(0.75);
            stairs->findChild<QDoubleSpinBox*>(QStringLiteral("headroomDoubleSpinBox"))->setValue(2.8);
            stairs->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        },
        [&] { wintest::editFromView(mWindow->view(), stair->graphicsItem()); });
    choose(mWindow->form().actionQueueRegionArea);
    known = areas();
    rightDrag(at + QPointF(m2p(40), m2p(30)), at + QPointF(m2p(60), m2p(30)));
    auto* copy = dynamic_cast<TGraphicsQueueRegionItem*>(newestArea(known));
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(copy->getTransmissionSpeed(), 0.75);
    EXPECT_DOUBLE_EQ(copy->getHeadroom(), 2.8);
}

TEST_F(PedestrianAreaToolsTest, PolygonFromRightClicksEndedByALeftClick)
{
    const QPointF at = origin();
    choose(mWindow->form().actionPolygonArea);
    // The cast is unchecked and holds because choose() has just made the polygon tool the current
    // one. The test needs the type to look at the tool's markers and outline.
    auto* tool = static_cast<GMapToolAddPedestrianPolygonArea*>(gpView->mapTool());
    const int before = gpScene->mlPolygonRegion.size();
    const QPointF square[] = {at, at + QPointF(m2p(20), 0), at + QPointF(m2p(20), m2p(15)), at + QPointF(0, m2p(15))};
    // The clicks are sent through the view, so the points have to lie in its visible part.
    gpView->centerOn(at);
    for (const QPointF& p : square)
        press(p, Qt::RightButton);
    // Each right click leaves one marker. The markers and the outline belong to the unfinished
    // drawing, and the left click has to clear both.
    EXPECT_EQ(tool->mlVertexMarkers.size(), 4);
    ASSERT_NE(tool->mpOutline, nullptr);
    press(at, Qt::LeftButton);
    EXPECT_EQ(gpScene->mlPolygonRegion.size(), before + 1);
    EXPECT_TRUE(tool->mlVertexMarkers.isEmpty());
    EXPECT_EQ(tool->mpOutline, nullptr);
    // At least four rather than exactly four, so a polygon that repeats its first point at the end
    // passes as well.
    EXPECT_GE(gpScene->mlPolygonRegion.last()->getPolygon().size(), 4);

    // A bow tie is refused with a warning shortly after; two points make nothing, silently.
    mDialogs.clear();
    // The corners in the order 0, 2, 1, 3 make both diagonals edges: (0, 0) to (20, 15) and (20,
    // 0) to (0, 15) cross at (10, 7.5). The tool is still active after the first polygon, so it is
    // not chosen again.
    for (const QPointF& p : {square[0], square[2], square[1], square[3]})
        press(p, Qt::RightButton);
    press(at, Qt::LeftButton);
    for (const QPointF& p : {square[0], square[1]})
        press(p, Qt::RightButton);
    press(at, Qt::LeftButton);
    // The warning comes after the click has returned, so events have to run before the messages
    // are read.
    QTest::qWait(300);
    EXPECT_EQ(gpScene->mlPolygonRegion.size(), before + 1);
    // Exactly one message, the one for the bow tie; the two points must not add another.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("不能添加自相交的多边形区域")});
}

TEST_F(PedestrianAreaToolsTest, SelfIntersectionTest)
{
    struct Case
    {
        const char* name;
        QPolygonF points;
        bool crossing;
    };
    // In the bow tie the first edge and the third cross at (5, 5). In the touching case the vertex
    // (5, 0) lies on the first edge without passing through it, which does not count as crossing,
    // and neither does the end that adjoining edges share.
    const Case cases[] = {
        {"triangle", QPolygonF({{0, 0}, {10, 0}, {5, 5}}), false},
        {"square", QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), false},
        {"bow tie", QPolygonF({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), true},
        {"touching at a vertex", QPolygonF({{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}), false},
        {"only the closing edge crosses", QPolygonF({{0, 0}, {10, 0}, {0, 10}, {10, 10}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GMapToolAddPedestrianPolygonArea::isSelfIntersecting(c.points), c.crossing) << c.name;
}

TEST_F(PedestrianAreaToolsTest, SideWalkPreviewsItsBandAndTakesTheTemplateWidth)
{
    const QPointF at = origin();
    choose(mWindow->form().actionSideWalk);
    auto* tool = static_cast<GMapToolAddPedestrianSideWalk*>(gpView->mapTool());
    gpView->centerOn(at);
    press(at, Qt::RightButton);
    // No button is held: between clicks the outline follows the mouse, from the last point to the
    // cursor.
    sendMouse(QEvent::MouseMove, at + QPointF(m2p(10), 0), Qt::NoButton, Qt::NoButton);
    ASSERT_NE(tool->mpOutline, nullptr);
    const QRectF band = tool->mpOutline->path().boundingRect();
    // The walk runs level, so the height of the outline's box is the width of the band.
    EXPECT_NEAR(band.height(), m2p(5), m2p(0.2) + 2) << "5 m wide without a template";
    press(at + QPointF(m2p(20), 0), Qt::RightButton);
    const int before = gpScene->mlSideWalkRegion.size();
    press(at, Qt::LeftButton);
    ASSERT_EQ(gpScene->mlSideWalkRegion.size(), before + 1);
    TGraphicsSideWalkItem* first = gpScene->mlSideWalkRegion.last();
    // The outline is a preview and must go once the real side walk is in the scene.
    EXPECT_EQ(tool->mpOutline, nullptr);

    // 2.5 m differs from the default of 5 m, so the second walk shows which of the two it took.
    first->setWidth(2.5);
    PedestrianRegionEditor* dialog = mWindow->pedestrianRegionEditor();
    whileOpen(
        dialog, [&] { click(dialog, "ok_pushButton"); },
        [&] { wintest::editFromView(mWindow->view(), first->graphicsItem()); });
    choose(mWindow->form().actionSideWalk);
    // Started 20 m below the first walk, so the two bands do not meet.
    press(at + QPointF(0, m2p(20)), Qt::RightButton);
    sendMouse(QEvent::MouseMove, at + QPointF(m2p(10), m2p(20)), Qt::NoButton, Qt::NoButton);
    press(at + QPointF(m2p(15), m2p(20)), Qt::RightButton);
    press(at, Qt::LeftButton);
    // Both walks are there, and last() below is the newer one because new walks are appended.
    ASSERT_EQ(gpScene->mlSideWalkRegion.size(), before + 2);
    EXPECT_DOUBLE_EQ(gpScene->mlSideWalkRegion.last()->getWidth(), 2.5);
}

// The side walk the drawing takes its width from is deleted while the next one is drawn: the
// drawing goes on with the default width rather than reading the deleted side walk.
TEST_F(PedestrianAreaToolsTest, ASideWalkTemplateDeletedWhileDrawingIsNoLongerRead)
{
    const QPointF at = origin();
    gpView->centerOn(at);
    // Taken before the template walk is drawn, so the count must be back at this value once that
    // walk is deleted.
    const int before = gpScene->mlSideWalkRegion.size();
    TGraphicsSideWalkItem* first = sideWalkOpenedAsTemplate(at, 2.5);
    ASSERT_NE(first, nullptr);

    choose(mWindow->form().actionSideWalk);
    auto* tool = static_cast<GMapToolAddPedestrianSideWalk*>(gpView->mapTool());
    // The drawing must be under way, with a point set and an outline shown, before the template is
    // deleted.
    press(at + QPointF(0, m2p(20)), Qt::RightButton);
    sendMouse(QEvent::MouseMove, at + QPointF(m2p(10), m2p(20)), Qt::NoButton, Qt::NoButton);
    // Without this check the test could pass for the wrong reason: a tool that never had a
    // template would use 5 m as well.
    ASSERT_NE(tool->mpTemplate, nullptr);
    gpScene->removeGPedestrianArea(first);
    ASSERT_EQ(gpScene->mlSideWalkRegion.size(), before);
    // This move makes the tool calculate its outline again, now without the template. The band
    // goes from 2.5 m back to 5 m in the middle of the drawing.
    sendMouse(QEvent::MouseMove, at + QPointF(m2p(12), m2p(20)), Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(tool->mpOutline->path().boundingRect().height(), m2p(5), m2p(0.2) + 2);
    press(at + QPointF(m2p(15), m2p(20)), Qt::RightButton);
    press(at, Qt::LeftButton);
    ASSERT_EQ(gpScene->mlSideWalkRegion.size(), before + 1);
    // The finished walk has to agree with the changed preview and not with the width the drawing
    // began with.
    EXPECT_DOUBLE_EQ(gpScene->mlSideWalkRegion.last()->getWidth(), 5);
}

// A drawn area that the user deletes leaves its layer: the layers' page would otherwise apply
// its layer to an area that is gone.
TEST_F(PedestrianAreaToolsTest, ADrawnAreaThatIsDeletedLeavesItsLayer)
{
    IGraphicsRegionItem* area = dragTenMetreRect();
    ASSERT_NE(area, nullptr);
    // The pointer is just compared with the entries of each layer and not followed, so this can
    // still be called after the area has been removed.
    auto listing = [area] {
        int layers = 0;
        for (const LayerInfo& layer : gpLayerManager->getLayersInfo())
            layers += layer.mlRegionItem.contains(area);
        return layers;
    };
    // Exactly one layer: an area listed in two would be left behind in one of them if removal
    // stopped at the first.
    ASSERT_EQ(listing(), 1);
    gpScene->removeGPedestrianArea(area);
    EXPECT_EQ(listing(), 0);
    // There is nothing to compare here: the call has to get through the layers without reaching
    // for the deleted area.
    gpLayerManager->refreshLayerInfo();
}

TEST_F(PedestrianAreaToolsTest, WithoutThePedestrianModelTheAreaJoinsNoLayer)
{
    // The model is switched off before drawing, since the layer is given to the area while it is
    // being made.
    gpModelManager->activeModel(ModelTypes::pedestrianModel, false);
    IGraphicsRegionItem* area = dragTenMetreRect();
    ASSERT_NE(area, nullptr);
    // -1 stands for no layer. The area is still a full member of the scene, as the next line
    // checks.
    EXPECT_EQ(area->getLayerId(), -1);
    EXPECT_TRUE(gpScene->mlRectRegion.contains(static_cast<TGraphicsRectItem*>(area)));
}

// Every kind of area, drawn with its tool, is selected alone once drawn, and a left click on it
// without a tool selects it again, so that it can be edited or deleted.
TEST_F(PedestrianAreaToolsTest, EveryKindOfAreaIsSelectedWhenDrawnAndWhenClicked)
{
    struct Row
    {
        const char* name;
        QAction* Ui_KOVAClass::*action;
        enum { Drag, Clicks } how;
    };
    // Drag rows take one right drag. Click rows take three right clicks and a left click, as the
    // polygon and the side walk are built point by point. The order matters, because the second
    // loop looks up the names by index.
    const Row rows[] = {
        {"rect", &Ui_KOVAClass::actionRectPdArea, Row::Drag},
        {"ellipse", &Ui_KOVAClass::actionEllipsePdArea, Row::Drag},
        {"triangle", &Ui_KOVAClass::actionTrianglePdArea, Row::Drag},
        {"fan", &Ui_KOVAClass::actionFanShapePdArea, Row::Drag},
        {"crosswalk", &Ui_KOVAClass::actionCrossWalk, Row::Drag},
        {"stair", &Ui_KOVAClass::actionQueueRegionArea, Row::Drag},
        {"polygon", &Ui_KOVAClass::actionPolygonArea, Row::Clicks},
        {"side walk", &Ui_KOVAClass::actionSideWalk, Row::Clicks},
    };
    QPointF at = origin();
    QList<IGraphicsRegionItem*> drawn;
    QList<QPointF> insides; // a scene point inside each drawn area, away from its handles
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        choose(mWindow->form().*row.action);
        const QList<IGraphicsRegionItem*> known = areas();
        if (row.how == Row::Drag) {
            rightDrag(at, at + QPointF(m2p(24), m2p(6)));
        } else {
            gpView->centerOn(at);
            press(at, Qt::RightButton);
            press(at + QPointF(m2p(24), 0), Qt::RightButton);
            // The three points make a right triangle for the polygon tool and a walk with one bend
            // for the side walk tool.
            press(at + QPointF(m2p(24), m2p(12)), Qt::RightButton);
            press(at, Qt::LeftButton);
        }
        IGraphicsRegionItem* area = newestArea(known);
        // Stopping here also keeps drawn and insides in step with the rows.
        ASSERT_NE(area, nullptr);
        QTest::qWait(30); // the polygon tool selects its area once the click is handled
        EXPECT_TRUE(area->getItem()->flags() & QGraphicsItem::ItemIsSelectable);
        EXPECT_EQ(gpScene->scene()->selectedItems(), QList<QGraphicsItem*>{area->getItem()});
        drawn.append(area);
        // The centre of the shape's box will not do for these two. For the walk (12, 0) is the
        // middle of its first stretch. For the triangle (16, 4) is inside, as its slanted side
        // passes through (16, 8).
        if (row.how == Row::Clicks)
            insides.append(at + (area->getItem()->type() == TGraphicsSideWalkItem::Type ? QPointF(m2p(12), 0)
                                                                                        : QPointF(m2p(16), m2p(4))));
        else
            insides.append(area->getItem()->mapToScene(area->getItem()->shape().boundingRect().center()));
        at += QPointF(0, m2p(40));
    }
    // With a tool still active the left click would go to the drawing instead of selecting.
    mWindow->nullGMapTool();
    for (int i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        QGraphicsItem* item = drawn.at(i)->getItem();
        // Drawing leaves the last area selected, so without this its check would pass even if the
        // click did nothing.
        gpScene->scene()->clearSelection();
        const QPointF inside = insides.at(i);
        // Makes sure that the point really hits the item, so that a failure below means the click
        // did not select and not that it missed.
        ASSERT_TRUE(item->contains(item->mapFromScene(inside)));
        gpView->centerOn(inside);
        press(inside, Qt::LeftButton);
        EXPECT_TRUE(item->isSelected());
    }
}

// An area whose id cannot be drawn is not made: no item in the scene or its lists, one box.
TEST_F(PedestrianAreaToolsTest, AFailedIdDrawMakesNoArea)
{
    struct Row
    {
        const char* name;
        QAction* Ui_KOVAClass::*action;
        bool drag;
    };
    const Row rows[] = {
        {"rect", &Ui_KOVAClass::actionRectPdArea, true},      {"fan", &Ui_KOVAClass::actionFanShapePdArea, true},
        {"crosswalk", &Ui_KOVAClass::actionCrossWalk, true},  {"stair", &Ui_KOVAClass::actionQueueRegionArea, true},
        {"polygon", &Ui_KOVAClass::actionPolygonArea, false}, {"side walk", &Ui_KOVAClass::actionSideWalk, false},
    };
    QPointF at = origin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        choose(mWindow->form().*row.action);
        const int before = areas().size();
        // Counting all items of the scene also finds markers and outlines left over from the
        // drawing, which the list of areas would not show.
        const int items = gpScene->scene()->items().size();
        mDialogs.clear();
        // The drawing of an id is made to fail from here on and is set back right after the mouse
        // events, so that neither the checks nor the next row run with it.
        IdTable::failDrawForTest(1);
        if (row.drag) {
            rightDrag(at, at + QPointF(m2p(24), m2p(6)));
        } else {
            gpView->centerOn(at);
            press(at, Qt::RightButton);
            press(at + QPointF(m2p(24), 0), Qt::RightButton);
            press(at + QPointF(m2p(24), m2p(12)), Qt::RightButton);
            press(at, Qt::LeftButton);
        }
        IdTable::failDrawForTest(0);
        EXPECT_EQ(areas().size(), before);
        EXPECT_EQ(gpScene->scene()->items().size(), items);
        // One box for one failed area, and no second message from the steps that would have
        // followed.
        EXPECT_EQ(messages(), QStringList{QStringLiteral("在获取行人区域ID时发生错误！")});
        // No area without an id may have slipped into the scene's lists, where it would look like
        // any other.
        for (IGraphicsRegionItem* area : areas())
            EXPECT_TRUE(area->hasId());
        at += QPointF(0, m2p(40));
    }
}

} // namespace pedestrian_area_tools_test
