// Moving and zooming links and connectors in place, undoing edit steps newest entry first, and
// the view's Ctrl-drag that moves (left button, undoable) or copies (other buttons) the selection,
// and the plain left drag of a link with the select tool that moves the selected links undoably.
#include <gtest/gtest.h>

#include "Configuration.h"
#include "CopyTools.h"
#include "GMapTool.h"
#include "GVertex.h"
#include "NetItemType.h"
#include "NetWords.h"
#include "OneOper.h"
#include "PointColumns.h"
#include "ViewFixture.h"

using namespace nettest;

namespace move_undo_test {

// The tolerance applies to each axis on its own, not to the distance between the points.
void expectNear(QPointF actual, QPointF expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

// An offset of QPointF() checks that nothing has changed. A size mismatch ends only this helper,
// not the calling test, but the test is still marked as failed.
void expectShifted(const QList<QPointF>& actual, const QList<QPointF>& before, QPointF offset)
{
    ASSERT_EQ(actual.size(), before.size());
    for (int i = 0; i < actual.size(); ++i)
        expectNear(actual.at(i), before.at(i) + offset);
}

// Links A -> B -> C along the x axis, joined by two connectors; a third link D off to the side.
class MoveUndoTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        mA = addLink(1, {{0, 0, 4}, {100, 0, 4}, {150, 20, 4}}, {3.5, 3.5});
        mB = addLink(2, {{170, 20, 4}, {270, 20, 4}}, {3.5, 3.5});
        mC = addLink(3, {{290, 20, 4}, {390, 40, 4}}, {3.5, 3.5});
        // The two index pairs give each connector two lane connectors, a number the undo tests
        // check again after a rebuild.
        mAB = addConnector(4, mA, mB, {{0, 0}, {1, 1}});
        mBC = addConnector(5, mB, mC, {{0, 0}, {1, 1}});
        // Qt ignores setSelected() on an item without this flag, and the drag tests work on the
        // selection.
        for (GLink* link : {mA, mB, mC})
            link->setFlag(QGraphicsItem::ItemIsSelectable, true);
    }
    // The link's lanes and the link keep their lines in the point columns.
    static void storeColumns(GLink* link)
    {
        for (GLane* lane : link->mlGLane)
            lane->buildJsonPoints();
        link->buildJsonPoints();
    }
    static void storeCurves(GConnector* connector)
    {
        // Filled columns change how a connector reacts to a move: its curves are shifted instead
        // of being recomputed between the link ends.
        for (GLaneConnector* lc : connector->gLaneConnectors())
            lc->buildJsonPoints();
    }
    // Reads the vertices of the link record, not the handles, so the stored data is checked apart
    // from what is drawn.
    static QList<QPointF> vertexPoints(GLink* link)
    {
        QList<QPointF> points;
        for (Vertex* v : link->mpLink->mlVertex)
            points.append(QPointF(v->x, v->y));
        return points;
    }

    GLink* mA = nullptr;
    GLink* mB = nullptr;
    GLink* mC = nullptr;
    GConnector* mAB = nullptr;
    GConnector* mBC = nullptr;
};

} // namespace move_undo_test

using move_undo_test::expectNear;
using move_undo_test::expectShifted;
using move_undo_test::MoveUndoTest;

TEST_F(MoveUndoTest, MovingALinkShiftsVerticesHandlesAndLinesKeepingHeights)
{
    CopyTools tools;
    const QList<QPointF> vertices = vertexPoints(mA);
    const QList<QPointF> right = mA->mlRightBreakPoint;
    // With false as the last argument the call leaves the vertices as they are, so the comparison
    // can be exact.
    tools.moveGLink(mA, QPointF(25, -10), false);
    EXPECT_EQ(vertexPoints(mA), vertices);

    tools.moveGLink(mA, QPointF(25, -10), true);
    expectShifted(vertexPoints(mA), vertices, QPointF(25, -10));
    // The handles must sit on the moved record vertices. The offset has no height part, so z stays
    // 4.
    for (GVertex* handle : mA->mlGVertex) {
        expectNear(handle->pos(), QPointF(handle->vertex()->x, handle->vertex()->y));
        EXPECT_EQ(handle->vertex()->z, 4);
    }
    EXPECT_EQ(mA->mlCenterPoint3D.first(), QVector3D(25, -10, 4));
    expectShifted(mA->mlRightBreakPoint, right, QPointF(25, -10));
}

TEST_F(MoveUndoTest, MovingALinkWithStoredLanePointsKeepsTheirShapeExactly)
{
    // The columns have to be filled first, since the bent shape is made by reading them back and
    // changing one point.
    storeColumns(mA);
    // A stored shape that the vertices would not give: the lane's centre bent by 1 pixel.
    QList<QVector3D> bent;
    PointColumns::read(mA->mlGLane.at(0)->laneRecord()->centerLinePointsJson, nullptr, &bent);
    ASSERT_GE(bent.size(), 2);
    bent[1].setY(bent[1].y() + 1);
    mA->mlGLane.at(0)->laneRecord()->centerLinePointsJson = PointColumns::fromPoints(bent);
    // Rebuilding makes the lane take up the bent points, so the positions recorded next already
    // contain the bend.
    mA->buildSelf();
    const QList<QVector3D> before = mA->mlGLane.at(0)->centerBreakPoint3Ds();

    CopyTools tools;
    tools.moveGLink(mA, QPointF(-7, 3), true);
    const QList<QVector3D> after = mA->mlGLane.at(0)->centerBreakPoint3Ds();
    ASSERT_EQ(after.size(), before.size());
    // The comparison is exact and includes the bent point. Recomputing the lane from the link's
    // vertices would lose the bend and fail here.
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i) + QVector3D(-7, 3, 0));
    // The column must hold the moved points as well, or the next rebuild from it would put the
    // lane back in its old place.
    QList<QVector3D> stored;
    PointColumns::read(mA->mlGLane.at(0)->laneRecord()->centerLinePointsJson, nullptr, &stored);
    EXPECT_EQ(stored, after);
}

TEST_F(MoveUndoTest, ConnectorsAreShiftedOnlyWithStoredCurves)
{
    CopyTools tools;
    const QList<QPointF> centre = mAB->centerPoints();
    // Without stored curves the connector is only recomputed between its links' ends.
    tools.moveGConnector(mAB, QPointF(50, 50), true);
    expectShifted(mAB->centerPoints(), centre, QPointF());

    // From here on the same call behaves differently: the stored curves move by (50, 50) although
    // both links stay where they are.
    storeCurves(mAB);
    const QList<QVector3D> stored = mAB->gLaneConnectors().at(1)->centerBreakPoint3Ds();
    tools.moveGConnector(mAB, QPointF(50, 50), false);
    EXPECT_EQ(mAB->gLaneConnectors().at(1)->centerBreakPoint3Ds(), stored);
    tools.moveGConnector(mAB, QPointF(50, 50), true);
    const QList<QVector3D> moved = mAB->gLaneConnectors().at(1)->centerBreakPoint3Ds();
    ASSERT_EQ(moved.size(), stored.size());
    for (int i = 0; i < moved.size(); ++i)
        EXPECT_EQ(moved.at(i), stored.at(i) + QVector3D(50, 50, 0));
}

TEST_F(MoveUndoTest, ZoomDividesEveryCoordinateAndLengthsFollowTheScale)
{
    struct Case
    {
        double scale;  // metres per pixel
        double ratio;  // new scale / old scale
        double metres; // length of A afterwards
    };
    // Length of A in pixels: 100 for the first piece plus hypot(50, 20), about 53.85, for the
    // second, so about 153.85.
    const double pixels = 100 + std::hypot(50, 20);
    // The length in metres is pixels / ratio * scale. The second case gives 153.85 / 2 * 0.5,
    // about 38.46, which is pixels / 4. In the third, 153.85 / 0.5 * 0.5 gives pixels again.
    for (const Case& c : {Case{1.0, 2.0, pixels / 2}, Case{0.5, 2.0, pixels / 4}, Case{0.5, 0.5, pixels}}) {
        SCOPED_TRACE(c.scale);
        gNet.config()->scale = c.scale;
        GLink* link = addLink(10, {{0, 0, 4}, {100, 0, 4}, {150, 20, 4}}, {3.5});
        CopyTools tools;
        tools.zoomGLink(link, c.ratio);
        EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.at(2)->x, 150 / c.ratio);
        // Heights are divided like x and y, so a ratio of 2 turns 4 into 2.
        EXPECT_DOUBLE_EQ(link->mpLink->mlVertex.at(2)->z, 4 / c.ratio);
        expectNear(link->mlGVertex.at(1)->pos(), QPointF(100 / c.ratio, 0));
        EXPECT_NEAR(link->length(), pixels / c.ratio, 1e-9);
        EXPECT_NEAR(link->length(Metric), c.metres, 1e-9);
    }
    // The scale belongs to the shared network configuration and not to this link, so it is put
    // back before the connector is zoomed.
    gNet.config()->scale = 1;
    // Zooming by 1 changes no coordinate.
    storeCurves(mAB);
    const QList<QVector3D> stored = mAB->gLaneConnectors().at(0)->centerBreakPoint3Ds();
    CopyTools tools;
    tools.zoomGConnector(mAB, 1);
    EXPECT_EQ(mAB->gLaneConnectors().at(0)->centerBreakPoint3Ds(), stored);
    // A ratio of 2 halves the stored coordinates, just as it does for links.
    tools.zoomGConnector(mAB, 2);
    EXPECT_EQ(mAB->gLaneConnectors().at(0)->centerBreakPoint3Ds().first(), stored.first() / 2);
}

TEST_F(MoveUndoTest, UndoWithNothingToUndoAnswersFalse)
{
    CopyTools tools;
    EXPECT_FALSE(tools.restoreIncrement());
    // A step without entries counts as nothing to undo. The answer is false, yet the step is taken
    // off the list, and it is not kept in mlOneOperAux as an undone step would be.
    mScene->mlOneOper.append(new OneOper(QStringLiteral("empty")));
    EXPECT_FALSE(tools.restoreIncrement());
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    EXPECT_TRUE(mScene->mlOneOperAux.isEmpty()); // the empty step is gone
}

TEST_F(MoveUndoTest, UndoOfAMoveMovesLinksBackAndRefitsTheirConnectors)
{
    const QList<QPointF> a = vertexPoints(mA);
    const QList<QPointF> b = vertexPoints(mB);
    // BC's curve as computed between the link ends (what a connector with dropped curves gets).
    const QList<QPointF> bcComputed = mBC->centerPoints();
    // Both connectors keep their curves in the point columns, and draw from them.
    storeCurves(mAB);
    storeCurves(mBC);
    // After storing, adjust() makes the connectors draw from their columns, so the positions of AB
    // recorded next are the stored ones.
    mAB->adjust();
    mBC->adjust();
    const QList<QPointF> ab = mAB->centerPoints();

    // A and B moved together; BC's curve now joins a moved and an unmoved link.
    CopyTools tools;
    const QPointF d(30, 12);
    tools.moveGLink(mA, d, true);
    tools.moveGLink(mB, d, true);
    // AB joins two moved links, so its stored curve is shifted by d. BC joins the moved B to the
    // unmoved C, where a shift would tear it off one end. Its stored curve is dropped and it is
    // recomputed.
    tools.refitConnectorsOfMovedLinks({mA, mB}, d);
    {
        SCOPED_TRACE("ab moved");
        expectShifted(mAB->centerPoints(), ab, d);
    }
    EXPECT_TRUE(mBC->gLaneConnectors().at(0)->laneConnectorRecord()->centerLinePointsJson.isEmpty());

    // An entry of kind Moved carries the offset that takes the link back: for d = (30, 12) that is
    // (-30, -12).
    auto* first = new ModifiedItem(NetItemType::GLinkType, 1, ModifiedItem::Moved, -d);
    auto* second = new ModifiedItem(NetItemType::GLinkType, 2, ModifiedItem::Moved, -d);
    auto* oper = new OneOper(gNetWords[NetWord::UndoMoveNet], QList<ModifiedItem*>{first, second});
    mScene->mlOneOper.append(oper);
    // Selected on purpose, so that the check after the undo shows the selection being cleared.
    mA->setSelected(true);

    EXPECT_TRUE(tools.restoreIncrement());
    expectShifted(vertexPoints(mA), a, QPointF());
    expectShifted(vertexPoints(mB), b, QPointF());
    {
        SCOPED_TRACE("ab");
        expectShifted(mAB->centerPoints(), ab, QPointF());
    }
    {
        SCOPED_TRACE("bc");
        expectShifted(mBC->centerPoints(), bcComputed, QPointF());
    }
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
    // The same step object changes lists, from mlOneOper to mlOneOperAux. Its entries move to
    // mlUndoneItem in the order in which they were undone, so the last one comes first.
    EXPECT_EQ(mScene->mlOneOperAux, QList<OneOper*>{oper});
    EXPECT_TRUE(oper->mlModifiedItem.isEmpty());
    EXPECT_EQ(oper->mlUndoneItem, (QList<ModifiedItem*>{second, first})); // newest first
    EXPECT_FALSE(mA->isSelected());
    EXPECT_FALSE(gpView->mbBulkEdit); // put back after the bulk edit
}

TEST_F(MoveUndoTest, UndoOfAVertexDragRestoresTheVertexAndRebuildsBothEnds)
{
    GVertex* end = mA->mlGVertex.last();
    const QPointF was(end->vertex()->x, end->vertex()->y);
    const QList<QPointF> ab = mAB->centerPoints();
    const QList<QPointF> right = mA->mlRightBreakPoint;
    // The copy must be made before the drag, because moving the handle changes the vertex record
    // itself. Undo takes the old position from this copy.
    auto* saved = new Vertex();
    Net::copyVertex(end->vertex(), saved);

    end->setPos(160, 40); // the handle re-fits its link and the connector at that end
    // Makes sure that the drag really changed the connector. Otherwise the comparison after the
    // undo would pass without proving anything.
    ASSERT_NE(mAB->centerPoints().first(), ab.first());

    auto* entry = new ModifiedItem(NetItemType::GVertexType, end->vertex()->vertexID, ModifiedItem::Modified);
    entry->setSavedCopy(saved);
    mScene->mlOneOper.append(new OneOper(QStringLiteral("vertex"), entry));
    CopyTools tools;
    EXPECT_TRUE(tools.restoreIncrement());
    // Fetched from the link again, so the checks do not depend on the old handle surviving the
    // rebuild.
    GVertex* restored = mA->mlGVertex.last();
    EXPECT_EQ(QPointF(restored->vertex()->x, restored->vertex()->y), was);
    expectNear(restored->pos(), was);
    expectShifted(mA->mlRightBreakPoint, right, QPointF());
    expectShifted(mAB->centerPoints(), ab, QPointF());
    EXPECT_EQ(mAB->gLaneConnectors().size(), 2);
}

TEST_F(MoveUndoTest, UndoOfALinkRecordChangeTakesTheSavedValuesBack)
{
    // The whole record is copied before the name and the last vertex change, and the entry uses
    // this copy as the state to return to.
    auto* saved = Net::copyLinkTo(mB->mpLink, nullptr);
    mB->mpLink->linkName = QStringLiteral("renamed");
    mB->mpLink->mlVertex.last()->y = 60;
    // The record was changed directly, so the graphics have to be rebuilt to follow it. After the
    // undo both record and handle must be back at y = 20.
    mB->buildSelf();
    auto* entry = new ModifiedItem(NetItemType::GLinkType, 2, ModifiedItem::Modified);
    entry->setSavedCopy(saved);
    mScene->mlOneOper.append(new OneOper(QStringLiteral("link"), entry));
    CopyTools tools;
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_EQ(mB->mpLink->linkName, saved->linkName);
    EXPECT_EQ(mB->mpLink->mlVertex.last()->y, 20);
    EXPECT_EQ(mB->mlGVertex.last()->pos(), QPointF(270, 20));
    // The connectors at both ends are on the link's current lane records.
    for (LaneConnector* lc : mAB->connectorRecord()->mlLaneConnector)
        EXPECT_TRUE(mB->mpLink->mlLane.contains(lc->mpToLane));
    for (LaneConnector* lc : mBC->connectorRecord()->mlLaneConnector)
        EXPECT_TRUE(mB->mpLink->mlLane.contains(lc->mpFromLane));
    EXPECT_EQ(mAB->gLaneConnectors().size(), 2);
    EXPECT_EQ(mBC->gLaneConnectors().size(), 2);
}

TEST_F(MoveUndoTest, CtrlDragWithTheLeftButtonMovesTheSelectionUndoably)
{
    const QList<QPointF> a = vertexPoints(mA);
    const QList<QPointF> b = vertexPoints(mB);
    const QList<QPointF> bc = mBC->centerPoints();
    mA->setSelected(true);
    mB->setSelected(true);
    const QPointF from(50, 0);
    const QPointF to(80, 40);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, QPointF(60, 10), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    // The undo step is already on the list while the button is still down. Its entries are checked
    // only after the release.
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);

    // The view works in whole pixels, so the offset is computed through the same rounding that the
    // mouse positions went through. Using to - from directly could differ by a fraction.
    const QPointF d = mView->mapToScene(mView->mapFromScene(to)) - mView->mapToScene(mView->mapFromScene(from));
    expectShifted(vertexPoints(mA), a, d);
    expectShifted(vertexPoints(mB), b, d);
    // The outlines are gone from the scene.
    for (QGraphicsItem* item : mScene->items())
        EXPECT_NE(item->type(), QGraphicsPolygonItem::Type);
    OneOper* oper = mScene->mlOneOper.last();
    EXPECT_EQ(oper->msName, gNetWords[NetWord::UndoMoveNet]);
    ASSERT_EQ(oper->mlModifiedItem.size(), 2);
    for (ModifiedItem* item : oper->mlModifiedItem) {
        EXPECT_EQ(item->miOperType, ModifiedItem::Moved);
        // Both entries hold the reverse of the drag, so undo only has to apply the offset as it
        // stands.
        EXPECT_EQ(item->mOffset, -d);
    }

    CopyTools tools;
    EXPECT_TRUE(tools.restoreIncrement());
    expectShifted(vertexPoints(mA), a, QPointF());
    expectShifted(vertexPoints(mB), b, QPointF());
    // C never moved. BC was refitted when B moved away and must have its first curve again once B
    // is back.
    expectShifted(mBC->centerPoints(), bc, QPointF());
}

// With the select tool a left drag from a link moves it (selected by the press if it was not)
// and the other selected links with it, as one undo step; a jitter within the desktop's drag
// distance and a drag while another tool is on move nothing.
TEST_F(MoveUndoTest, APlainDragFromALinkMovesTheSelectedLinksUndoably)
{
    // One row per drag. bSelectedBefore decides whether B goes along, and moves whether an undo
    // step is expected at all.
    struct Case
    {
        const char* what;
        bool bSelectedBefore;
        bool withTool;
        QPointF to; // from (50, 2), inside the link's first lane
        bool moves;
    };
    // In the second row the press itself selects A, so A moves by about (0, 60) and B stays. The
    // jitter of half a pixel per axis lies within the drag distance and leaves no step.
    const Case cases[] = {
        {"selected A and B, dragged", true, false, {80, 42}, true},
        {"A pressed unselected, dragged", false, false, {50, 62}, true},
        {"a jitter", true, false, {50.5, 2.5}, false},
        {"another tool is on", true, true, {80, 42}, false},
    };
    // Its type of -1 matches no item. What counts is only that the view has a tool set, which
    // keeps a plain drag from moving links.
    class AnyTool : public GMapTool
    {
    public:
        int type() override { return -1; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same links, so each starts without a selection and without steps,
        // and a case that moves something undoes it at its end.
        mScene->scene()->clearSelection();
        mScene->mlOneOper.clear();
        AnyTool tool;
        mView->setMapTool(c.withTool ? &tool : nullptr);
        if (c.bSelectedBefore) {
            mA->setSelected(true);
            mB->setSelected(true);
        }
        const QList<QPointF> a = vertexPoints(mA);
        const QList<QPointF> b = vertexPoints(mB);
        const QPointF from(50, 2);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The drag passes through the midpoint first, (65, 22) in the first row, so the view gets
        // more than one move before the release.
        mouse(QEvent::MouseMove, (from + c.to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, c.to, Qt::LeftButton, Qt::NoButton);
        // The tool lives only for this round of the loop, so the view must let go of it before the
        // round ends.
        mView->setMapTool(nullptr);
        const QPointF d = mView->mapToScene(mView->mapFromScene(c.to)) - mView->mapToScene(mView->mapFromScene(from));
        for (QGraphicsItem* item : mScene->items())
            EXPECT_NE(item->type(), QGraphicsPolygonItem::Type) << "no outline stays";
        // An item that still grabbed the mouse would receive the events of the next case.
        EXPECT_EQ(mScene->scene()->mouseGrabberItem(), nullptr) << "nothing keeps the mouse";
        if (!c.moves) {
            expectShifted(vertexPoints(mA), a, QPointF());
            EXPECT_TRUE(mScene->mlOneOper.isEmpty());
            continue;
        }
        expectShifted(vertexPoints(mA), a, d);
        // B follows the drag only if it was selected beforehand. Otherwise the offset is zero and
        // its vertices must be unchanged.
        expectShifted(vertexPoints(mB), b, c.bSelectedBefore ? d : QPointF());
        EXPECT_TRUE(mA->isSelected()) << "the dragged link stays selected";
        ASSERT_EQ(mScene->mlOneOper.size(), 1);
        EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoMoveNet]);
        CopyTools tools;
        EXPECT_TRUE(tools.restoreIncrement());
        expectShifted(vertexPoints(mA), a, QPointF());
        expectShifted(vertexPoints(mB), b, QPointF());
    }
}

TEST_F(MoveUndoTest, CtrlDragWithTheRightButtonCopiesTheSelection)
{
    mA->setSelected(true);
    mB->setSelected(true);
    // SetUp makes only the links selectable, so the connector needs the flag before setSelected()
    // has an effect.
    mAB->setFlag(QGraphicsItem::ItemIsSelectable, true);
    mAB->setSelected(true);
    const QList<QPointF> a = vertexPoints(mA);
    const QPointF from(50, 0);
    const QPointF to(50, 60);
    mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton, Qt::ControlModifier);

    const QPointF d = mView->mapToScene(mView->mapFromScene(to)) - mView->mapToScene(mView->mapFromScene(from));
    EXPECT_EQ(vertexPoints(mA), a); // the sources stay
    // Three links plus copies of A and B make five, and two connectors plus the copy of AB make
    // three.
    ASSERT_EQ(mScene->mlGLink.size(), 5);
    ASSERT_EQ(mScene->mlGConnector.size(), 3);
    QList<GLink*> copies = mScene->mlGLink.mid(3);
    // The copies follow the three original links, but their order is not relied on. A has three
    // vertices and B two, so the vertex count tells which copy belongs to A.
    GLink* copyOfA = copies.at(0)->mpLink->mlVertex.size() == 3 ? copies.at(0) : copies.at(1);
    expectShifted(vertexPoints(copyOfA), a, d);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.last()->msName, gNetWords[NetWord::UndoCopyNet]);
    // One step covers the whole copy with an entry for each of the two links and one for the
    // connector.
    EXPECT_EQ(mScene->mlOneOper.last()->mlModifiedItem.size(), 3);
}
