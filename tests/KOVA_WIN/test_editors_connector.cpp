// The connector editor: the windowless builder (lane pairs joined as asked, name, speeds, ids,
// its refusals) and the window (creation and cancel, the lane-pair table and its rebuilds, the
// curve settings an edit restores, the routes a rebuild cleans).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include <QTest>

#include "Connector.h"
#include "CopyTools.h"
#include "DecisionPoint.h"
#include "EditorFixture.h"
#include "FileHelper.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GRouting.h"
#include "KovaCutTexts.h"
#include "KovaWinGlobals.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "NetItemType.h"
#include "OneOper.h"
#include "Routing.h"

namespace {

using wintest::EditorFixture;

// A test here usually lays two links, drives the inherited mConnectorEditor and then compares
// independent views of the result: the rows of the table, the lane pairs in the connector's
// record, the scene's lists and the message boxes collected in mDialogs. The table and the record
// are compared as ordered lists, so a changed order fails like a changed pair.
class ConnectorEditorTest : public EditorFixture
{
protected:
    // A from link of `fromLanes` lanes and a to link of `toLanes` lanes 30 px after it.
    void buildLinks(int fromLanes, int toLanes)
    {
        // The from link ends at 100 and the to link starts at 130, which leaves the gap the
        // connector spans.
        mFrom = straightLink(0, 100, 0, fromLanes);
        mTo = straightLink(130, 230, 0, toLanes);
        // A fatal assertion leaves only this helper, not the test that called it; the failure is
        // still reported for that test.
        ASSERT_NE(mFrom, nullptr);
        ASSERT_NE(mTo, nullptr);
    }
    // The widget is found by its object name at each call. A renamed table gives null here, and
    // the helpers below dereference it without a test.
    QTableWidget* table() { return mConnectorEditor->findChild<QTableWidget*>(QStringLiteral("tblAlreadySelect")); }
    QList<QPair<int, int>> rows()
    {
        QList<QPair<int, int>> result;
        // The cells are read as text, and toInt() turns text that is no number into 0, so a row
        // holding "x" would show up as lane 0.
        for (int row = 0; row < table()->rowCount(); ++row)
            result.append({table()->item(row, 0)->text().toInt(), table()->item(row, 1)->text().toInt()});
        return result;
    }
    static QList<QPair<int, int>> pairsOf(const GConnector* connector)
    {
        QList<QPair<int, int>> result;
        // This reads what the network holds, not what the window shows. Comparing it with rows()
        // proves that an edit of the table reached the record.
        for (const LaneConnector* lc : connector->connectorRecord()->mlLaneConnector)
            result.append({lc->mpFromLane->serialNumber, lc->mpToLane->serialNumber});
        return result;
    }
    void pick(int fromLane, int toLane)
    {
        auto* from = mConnectorEditor->findChild<QListWidget*>(QStringLiteral("listFromLaneID"));
        auto* to = mConnectorEditor->findChild<QListWidget*>(QStringLiteral("listToLaneID"));
        // Lanes count from 1 and list rows from 0: pick(3, 1) makes row 2 of the from list and row
        // 0 of the to list current. This only chooses; selectOne() then adds the pair.
        from->setCurrentRow(fromLane - 1);
        to->setCurrentRow(toLane - 1);
    }

    GLink* mFrom = nullptr;
    GLink* mTo = nullptr;
};

TEST_F(ConnectorEditorTest, BuilderJoinsTheLanePairsAsAsked)
{
    buildLinks(3, 2);
    // The two lists are read side by side: {1, 3, 2} and {2, 1, 1} give (1, 2), (3, 1), (2, 1). To
    // lane 1 is used twice, which is allowed because only a whole pair has to be unique.
    GConnector* connector = mConnectorEditor->buildGConnector(mFrom, mTo, {1, 3, 2}, {2, 1, 1}, true);
    ASSERT_NE(connector, nullptr);
    const Connector* record = connector->connectorRecord();
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{1, 2}, {3, 1}, {2, 1}}));
    EXPECT_EQ(record->connName, QStringLiteral("%1-%2").arg(mFrom->id()).arg(mTo->id()));
    // The builder leaves both speeds at 0. The desired speed of 60 comes from the window, as the
    // saving test shows.
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 0);
    EXPECT_DOUBLE_EQ(record->limitSpeed, 0);
    EXPECT_EQ(record->mpFromLink, mFrom->mpLink);
    EXPECT_EQ(record->mpToLink, mTo->mpLink);
    // Every lane connector needs a positive id of its own within the connector.
    QList<long> ids;
    for (const LaneConnector* lc : record->mlLaneConnector) {
        EXPECT_GT(lc->laneConnID, 0);
        EXPECT_FALSE(ids.contains(lc->laneConnID));
        ids.append(lc->laneConnID);
    }
    EXPECT_EQ(connector->gLaneConnectors().size(), 3);
    EXPECT_TRUE(mScene->mlGConnector.contains(connector));
    EXPECT_EQ(connector->scene(), mScene->scene());
    // Both links must know the connector, the from link as outgoing and the to link as incoming;
    // taking it out later has to undo both entries.
    EXPECT_TRUE(mFrom->mlToGConnector.contains(connector));
    EXPECT_TRUE(mTo->mlFromGConnector.contains(connector));
    EXPECT_EQ(gNet.getConnectorById(record->connID), record);
    EXPECT_TRUE(mDialogs.boxes.isEmpty());
    // The builder records no undo step; the window does that around its own changes.
    EXPECT_TRUE(mScene->mlOneOper.isEmpty());
}

TEST_F(ConnectorEditorTest, BuilderRefusesBadPairsBeforeDrawingAnId)
{
    buildLinks(2, 2);
    struct Case
    {
        const char* what;
        QList<int> from;
        QList<int> to;
        QString box;
    };
    // Pairs are tested in order, from lane before to lane, and the first fault ends the build. {5}
    // to {7} names only 5. In {1, 2, 2} to {1, 4, 9} the pair (1, 1) passes, (2, 4) stops the
    // build and 9 is never reported. Lists that are empty or differ in length are refused without
    // a box.
    const Case cases[] = {
        {"lists of different lengths", {1, 2}, {1}, QString()},
        {"empty lists", {}, {}, QString()},
        {"from lane 0", {0}, {1}, QStringLiteral("提示信息|起始车道的序号为0无效")},
        {"negative to lane", {1}, {-1}, QStringLiteral("提示信息|目标车道的序号为-1无效")},
        {"from lane above the count", {3}, {1}, QStringLiteral("提示信息|起始车道的序号为3无效")},
        {"from tested first in a pair", {5}, {7}, QStringLiteral("提示信息|起始车道的序号为5无效")},
        {"first bad pair only", {1, 2, 2}, {1, 4, 9}, QStringLiteral("提示信息|目标车道的序号为4无效")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mDialogs.boxes.clear();
        const long before = drawId("Connector");
        EXPECT_EQ(mConnectorEditor->buildGConnector(mFrom, mTo, c.from, c.to, true), nullptr);
        // drawId() takes an id itself, so two draws differ by exactly one only if the refused
        // build between them took none.
        EXPECT_EQ(drawId("Connector"), before + 1);
        EXPECT_EQ(mDialogs.boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
    // A missing link is refused too, even with a pair that would be valid.
    EXPECT_EQ(mConnectorEditor->buildGConnector(nullptr, mTo, {1}, {1}, true), nullptr);
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
}

TEST_F(ConnectorEditorTest, RepeatedPairsOrPairsAnotherConnectorHoldsAreRefused)
{
    buildLinks(2, 2);
    // The pair (1, 2) is asked for twice within one request.
    EXPECT_EQ(mConnectorEditor->buildGConnector(mFrom, mTo, {1, 1}, {2, 2}, true), nullptr);
    EXPECT_EQ(mDialogs.boxes, QStringList{QStringLiteral("错误信息|连接段或车道连接不具有唯一性！")});
    ASSERT_NE(mConnectorEditor->buildGConnector(mFrom, mTo, {1}, {1}, true), nullptr);
    mDialogs.boxes.clear();
    // The pair (2, 2) is still free, but (1, 1) belongs to the connector just built. One taken
    // pair refuses the whole request, so no connector with only (2, 2) appears and the count stays
    // at 1.
    EXPECT_EQ(mConnectorEditor->buildGConnector(mFrom, mTo, {2, 1}, {2, 1}, true), nullptr);
    EXPECT_EQ(mDialogs.boxes, QStringList{QStringLiteral("错误信息|连接段或车道连接不具有唯一性！")});
    EXPECT_EQ(mScene->mlGConnector.size(), 1);
}

TEST_F(ConnectorEditorTest, CreationWindowBuildsTheDiagonalPairsAndCancelTakesTheConnectorOut)
{
    buildLinks(3, 2);
    mConnectorEditor->openEditorWindow(mFrom, mTo);
    EXPECT_TRUE(mConnectorEditor->isVisible());
    EXPECT_EQ(mConnectorEditor->windowTitle(), QStringLiteral("新建连接段"));
    // Lanes are paired by equal number as far as the narrower link goes: 3 lanes to 2 give (1, 1)
    // and (2, 2), and from lane 3 stays unjoined.
    EXPECT_EQ(rows(), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    GConnector* connector = mConnectorEditor->currentConnector();
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(pairsOf(connector), rows());
    EXPECT_TRUE(mScene->mlGConnector.contains(connector));
    EXPECT_EQ(mConnectorEditor->findChild<QLabel*>(QStringLiteral("lblConnId"))->text(), QString::number(connector->id()))
        << "the new connector's id is shown";
    // The connector exists and its undo step is recorded as soon as the window opens, before
    // anything is saved.
    ASSERT_EQ(mScene->mlOneOper.size(), 1);
    EXPECT_EQ(mScene->mlOneOper.first()->msName, QStringLiteral("新建连接段"));
    EXPECT_EQ(mScene->mlOneOper.first()->mlModifiedItem.first()->miType, NetItemType::GConnectorType);

    // Closing without saving is the cancel. The connector leaves the scene and both links but is
    // kept in mlRemovedGConnector, not deleted, which is why the pointer can still be read below.
    mConnectorEditor->closeEditorWindow();
    EXPECT_FALSE(mConnectorEditor->isVisible());
    EXPECT_FALSE(mScene->mlGConnector.contains(connector));
    EXPECT_TRUE(mScene->mlRemovedGConnector.contains(connector));
    EXPECT_EQ(connector->scene(), nullptr);
    EXPECT_FALSE(mFrom->mlToGConnector.contains(connector));
    EXPECT_FALSE(mTo->mlFromGConnector.contains(connector));
    // The connector keeps its own list of lane connectors, while the scene's separate list must
    // have lost each of them.
    for (GLaneConnector* lc : connector->gLaneConnectors())
        EXPECT_FALSE(mScene->mlGLaneConnector.contains(lc));
}

// The window at the size it opens with shows the headings of its chosen pairs (已选项) and the
// pairs whole.
TEST_F(ConnectorEditorTest, TheChosenPairsShowTheirHeadingsWholeAtTheWindowsSize)
{
    buildLinks(3, 2);
    mConnectorEditor->openEditorWindow(mFrom, mTo);
    // Sizes and column widths are final only once the window is really on screen, so the texts are
    // measured after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mConnectorEditor.get()));
    // An empty table has no text to cut and would pass the next check without proving anything.
    ASSERT_FALSE(rows().isEmpty());
    EXPECT_EQ(kovatest::cutTableTexts(mConnectorEditor.get()).toStdString(), "");
    mConnectorEditor->closeEditorWindow();
}

TEST_F(ConnectorEditorTest, SavingKeepsTheConnectorWithTheCurveSettings)
{
    buildLinks(2, 2);
    mConnectorEditor->openEditorWindow(mFrom, mTo);
    GConnector* connector = mConnectorEditor->currentConnector();
    ASSERT_NE(connector, nullptr);
    mConnectorEditor->findChild<QLineEdit*>(QStringLiteral("leConnName"))->setText(QStringLiteral("ramp"));
    QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers at once and does not take ownership, so the events may live on the
    // stack and their effect can be checked on the next lines. Press and release are both sent, as
    // a real key would do.
    QCoreApplication::sendEvent(mConnectorEditor.get(), &pressed);
    QKeyEvent returnKey(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(mConnectorEditor.get(), &returnKey);
    EXPECT_FALSE(mConnectorEditor->isVisible());
    EXPECT_TRUE(mScene->mlGConnector.contains(connector));
    EXPECT_EQ(connector->connectorRecord()->connName, QStringLiteral("ramp"));
    // Saving writes the window's curve settings and speed into the record, replacing the speed of
    // 0 a built connector starts with.
    EXPECT_EQ(connector->connectorRecord()->extSize, 100);
    EXPECT_DOUBLE_EQ(connector->connectorRecord()->ext1, 0.29);
    EXPECT_DOUBLE_EQ(connector->connectorRecord()->desiredSpeed, 60);
}

TEST_F(ConnectorEditorTest, PairTableButtonsAddRemoveAndRefuse)
{
    buildLinks(3, 3);
    mConnectorEditor->openEditorWindow(mFrom, mTo);
    GConnector* connector = mConnectorEditor->currentConnector();
    ASSERT_NE(connector, nullptr);

    // Opening 3 lanes to 3 gave the rows (1, 1), (2, 2), (3, 3), so adding (2, 2) again must leave
    // three rows.
    pick(2, 2); // already a row
    mConnectorEditor->selectOne();
    EXPECT_EQ(rows().size(), 3);
    pick(3, 1);
    mConnectorEditor->selectOne();
    // A new pair is appended at the end, and the connector is rebuilt at once in the order of the
    // rows.
    EXPECT_EQ(rows().last(), qMakePair(3, 1));
    EXPECT_EQ(pairsOf(connector), rows());

    table()->clearSelection();
    mConnectorEditor->removeSelected(); // nothing selected: the last row goes
    EXPECT_EQ(rows(), (QList<QPair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(pairsOf(connector), rows());
    // With a current cell its row goes instead of the last one: (1, 1) is removed and (2, 2), (3,
    // 3) remain. The next removal, with the selection cleared, takes (3, 3).
    table()->setCurrentCell(0, 0);
    mConnectorEditor->removeSelected();
    table()->clearSelection();
    mConnectorEditor->removeSelected();
    EXPECT_EQ(rows(), (QList<QPair<int, int>>{{2, 2}}));
    mDialogs.boxes.clear();
    // The last pair cannot be removed, since a connector keeps at least one lane connector. The
    // refusal leaves both the table and the record as they were.
    mConnectorEditor->removeSelected();
    EXPECT_EQ(mDialogs.boxes, QStringList{QStringLiteral("提示信息|至少保留一条车道连接！")});
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{2, 2}}));
    mConnectorEditor->closeEditorWindow();
}

TEST_F(ConnectorEditorTest, ACellEditedIntoABadPairRestoresTheTable)
{
    buildLinks(2, 2);
    mConnectorEditor->openEditorWindow(mFrom, mTo);
    GConnector* connector = mConnectorEditor->currentConnector();
    ASSERT_NE(connector, nullptr);
    struct Case
    {
        const char* toText; // set first, without a click
        const char* fromText;
        QStringList boxes;
    };
    // Each case edits the second row, which starts as (2, 2). Unlike the builder, the table
    // reports both ends of a bad pair: 0 to 5 gives two boxes, the from lane first. The text "x"
    // reads as 0 and is reported as lane 0.
    const Case cases[] = {
        {"1", "1", {QStringLiteral("提示信息|车道连接不具有唯一性！")}}, // row 2 becomes (1, 1) too
        {"2", "9", {QStringLiteral("提示信息|起始车道的序号为9无效")}},
        {"2", "x", {QStringLiteral("提示信息|起始车道的序号为0无效")}},
        {"5",
         "0",
         {QStringLiteral("提示信息|起始车道的序号为0无效"), QStringLiteral("提示信息|目标车道的序号为5无效")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromText);
        mDialogs.boxes.clear();
        table()->item(1, 1)->setText(QString::fromUtf8(c.toText));
        // The click is what makes the next edit count. The to cell was changed before it and
        // triggered nothing, so the change of the from cell has both new values judged together.
        emit table()->cellClicked(1, 0);
        table()->item(1, 0)->setText(QString::fromUtf8(c.fromText));
        EXPECT_EQ(mDialogs.boxes, c.boxes);
        // After a refusal the table must again show the pairs the connector holds, including the
        // to cell that was changed without a click. The next case relies on starting from (2, 2).
        EXPECT_EQ(rows(), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
        EXPECT_EQ(pairsOf(connector), rows());
    }
    // Without a cell click an edit rebuilds nothing.
    table()->item(1, 1)->setText(QStringLiteral("1"));
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    mConnectorEditor->closeEditorWindow();
}

TEST_F(ConnectorEditorTest, EditingRecordsItsUndoOnceAndCancelRestoresTheCurveSettings)
{
    buildLinks(2, 2);
    GConnector* connector = mConnectorEditor->buildGConnector(mFrom, mTo, {1, 2}, {1, 2}, true);
    ASSERT_NE(connector, nullptr);
    Connector* record = connector->connectorRecord();
    // This speed differs from the stored 60, so the checks after closing can tell which of the two
    // ends up in the record.
    record->desiredSpeed = 45;

    mConnectorEditor->openEditorWindow(connector);
    EXPECT_EQ(mConnectorEditor->windowTitle(), QStringLiteral("连接段编辑"));
    EXPECT_EQ(rows(), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    // An unshaped connector takes the stored first-opening values through the sliders.
    EXPECT_DOUBLE_EQ(record->ext1, 0.29);
    // Two separate edits follow, each with its own rebuild, yet they must share a single undo
    // step.
    pick(1, 2);
    mConnectorEditor->selectOne();
    pick(2, 1);
    mConnectorEditor->selectOne();
    ASSERT_EQ(mScene->mlOneOper.size(), 1); // the first rebuild only
    const ModifiedItem* entry = mScene->mlOneOper.first()->mlModifiedItem.first();
    EXPECT_EQ(mScene->mlOneOper.first()->msName, QStringLiteral("连接段编辑"));
    EXPECT_EQ(entry->miOperType, int(ModifiedItem::Modified));
    ASSERT_NE(entry->savedCopyAs<Connector>(), nullptr);
    // The copy was taken before the first rebuild changed the record, so it holds the two pairs of
    // the opening and not the three or four that came later.
    EXPECT_EQ(entry->savedCopyAs<Connector>()->mlLaneConnector.size(), 2);

    mConnectorEditor->closeEditorWindow();
    EXPECT_EQ(pairsOf(connector).size(), 4); // the pairs stay
    EXPECT_EQ(record->extSize, 100);
    // While the window is open the record has 0.29, because the slider holds whole numbers and 29
    // stands for 0.29. Closing writes the stored 0.293 without passing through the slider. The
    // stored speed of 60 goes in as well, in place of the 45 set above.
    EXPECT_DOUBLE_EQ(record->ext1, 0.293);
    EXPECT_DOUBLE_EQ(record->ext2, 0.293);
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 60);
    EXPECT_TRUE(mScene->mlGConnector.contains(connector));

    // The step brings the pairs of the opening back.
    CopyTools tools;
    // restoreIncrement() takes back the one recorded step, and with it both added pairs, so four
    // pairs become two.
    ASSERT_TRUE(tools.restoreIncrement());
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
}

// Undo of an edit gives both link records the saved vertices, nodes and lanes: every lane
// connector at those links (the edited connector's and its neighbours') must then be bound to
// the links' own lanes, the very lanes gNet's lane table and the lane items name, and the lanes
// replaced must wait for the network's release instead of being lost.
TEST_F(ConnectorEditorTest, UndoingAnEditBindsEveryLaneConnectorToTheLiveLanes)
{
    buildLinks(2, 2);
    // These links lie 30 px before the from link and 30 px after the to link. Each edited link
    // therefore also serves a neighbouring connector, which holds pointers to the same lanes.
    GLink* before = straightLink(-130, -30, 0, 2);
    GLink* after = straightLink(260, 360, 0, 2);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    GConnector* connector = mConnectorEditor->buildGConnector(mFrom, mTo, {1, 2}, {1, 2}, true);
    ASSERT_NE(connector, nullptr);
    ASSERT_NE(mConnectorEditor->buildGConnector(before, mFrom, {1, 2}, {1, 2}, true), nullptr);
    // The pairs are crossed, (1, 2) and (2, 1), so a lane connector's place in its list differs
    // from the place of its to lane on the link.
    ASSERT_NE(mConnectorEditor->buildGConnector(mTo, after, {1, 2}, {2, 1}, true), nullptr);
    Connector* record = connector->connectorRecord();
    record->desiredSpeed = 45;
    // These are the four lane objects from before the edit, kept in a list of their own because
    // the links' lists get other objects with the same ids.
    const QList<Lane*> formerLanes = mFrom->mpLink->mlLane + mTo->mpLink->mlLane;

    mConnectorEditor->openEditorWindow(connector);
    pick(1, 2);
    mConnectorEditor->selectOne();
    mConnectorEditor->closeEditorWindow();
    ASSERT_EQ(pairsOf(connector).size(), 3);
    ASSERT_EQ(mScene->mlOneOper.size(), 1);

    CopyTools tools;
    // After this the lanes with the old ids are new objects, and whatever pointed to the former
    // ones has to be bound again.
    ASSERT_TRUE(tools.restoreIncrement());
    // The connector is the one before the edit.
    EXPECT_EQ(connector->connectorRecord(), record);
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    // The undo brings back the 45 from before the opening, although closing the window had written
    // another speed.
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 45);
    EXPECT_EQ(connector->gLaneConnectors().size(), 2);
    EXPECT_EQ(gNet.getConnectorById(record->connID), record);

    for (GLink* link : {before, mFrom, mTo, after}) {
        SCOPED_TRACE(link->id());
        // Three things must agree for each lane: the entry in gNet's table, the record of the lane
        // item at the same index, and its absence from the release list. A lane in use must not
        // wait there to be freed.
        const QList<Lane*>& lanes = link->mpLink->mlLane;
        ASSERT_EQ(lanes.size(), 2);
        ASSERT_EQ(link->mlGLane.size(), 2);
        for (int i = 0; i < lanes.size(); ++i) {
            EXPECT_EQ(gNet.mhLane.value(lanes.at(i)->laneID), lanes.at(i));
            EXPECT_EQ(link->mlGLane.at(i)->laneRecord(), lanes.at(i));
            EXPECT_FALSE(Net::mlLaneTemp.contains(lanes.at(i)));
        }
    }
    // The edited connector and its two neighbours are all checked, since an undo of one connector
    // touches lanes the others use.
    ASSERT_EQ(mScene->mlGConnector.size(), 3);
    for (GConnector* item : qAsConst(mScene->mlGConnector)) {
        const Connector* c = item->connectorRecord();
        SCOPED_TRACE(c->connID);
        ASSERT_EQ(item->gLaneConnectors().size(), c->mlLaneConnector.size());
        for (int i = 0; i < c->mlLaneConnector.size(); ++i) {
            const LaneConnector* lc = c->mlLaneConnector.at(i);
            // contains() compares pointers, so a former lane that merely has the right id does not
            // pass.
            EXPECT_TRUE(c->mpFromLink->mlLane.contains(lc->mpFromLane));
            EXPECT_TRUE(c->mpToLink->mlLane.contains(lc->mpToLane));
            EXPECT_EQ(gNet.mhLane.value(lc->mpFromLane->laneID), lc->mpFromLane);
            EXPECT_EQ(gNet.mhLane.value(lc->mpToLane->laneID), lc->mpToLane);
            // Items and records are matched by index, which is why their counts were asserted
            // equal first. Each item must end at the lane items whose records its lane connector
            // names.
            const GLaneConnector* glc = item->gLaneConnectors().at(i);
            ASSERT_NE(glc->fromGLane(), nullptr);
            ASSERT_NE(glc->toGLane(), nullptr);
            EXPECT_EQ(glc->fromGLane()->laneRecord(), lc->mpFromLane);
            EXPECT_EQ(glc->toGLane()->laneRecord(), lc->mpToLane);
        }
    }
    // The lanes the links held during the edit are parked for the network's release.
    for (Lane* lane : formerLanes) {
        EXPECT_TRUE(Net::mlLaneTemp.contains(lane));
        // The id can still be read because the parked lane has not been freed; the table must give
        // another object for it.
        EXPECT_NE(gNet.mhLane.value(lane->laneID), lane);
    }
}

TEST_F(ConnectorEditorTest, ARebuildDropsTheRouteChoicesTheConnectorNoLongerOffers)
{
    buildLinks(2, 2);
    GConnector* connector = mConnectorEditor->buildGConnector(mFrom, mTo, {1, 2}, {1, 2}, true);
    ASSERT_NE(connector, nullptr);
    // The decision point is put together by hand, with one route running from the from link to the
    // to link, so that the connector lies on it.
    auto* record = new DecisionPoint();
    record->deciPointID = 77;
    record->X = 10;
    record->mpLink = mFrom->mpLink;
    auto* routing = new Routing();
    routing->routingID = 500;
    routing->mllLink = {{mFrom->mpLink, mTo->mpLink}};
    routing->mpDecisionPoint = record;
    record->mlRouting.append(routing);
    auto* point = new GDecisionPoint(record);
    mScene->mlGDecisionPoint.append(point); // the scene releases it
    ASSERT_EQ(point->mlGRouting.size(), 1);
    GRouting* route = point->mlGRouting.first();
    // Both choices go in under the same key, the connector's id. They differ only in their lane
    // ids: lane 1 to lane 1 and lane 2 to lane 2.
    for (int i = 0; i < 2; ++i) {
        auto* choice = new LCStruct();
        choice->laneID1 = mFrom->mpLink->mlLane.at(i)->laneID;
        choice->laneID2 = mTo->mpLink->mlLane.at(i)->laneID;
        route->mhLCStruct.insert(connector->id(), choice);
    }

    mConnectorEditor->openEditorWindow(connector);
    table()->clearSelection();
    mConnectorEditor->removeSelected(); // the pair (2, 2) goes
    // The choice is dropped by its lanes and not with the whole connector: the one for the
    // remaining pair (1, 1) has to survive.
    const QList<LCStruct*> left = route->mhLCStruct.values(connector->id());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->laneID1, mFrom->mpLink->mlLane.at(0)->laneID);
    EXPECT_EQ(left.first()->laneID2, mTo->mpLink->mlLane.at(0)->laneID);
    mConnectorEditor->closeEditorWindow();
}

TEST_F(ConnectorEditorTest, CurveControlsChangeTheOpenedConnectorAtOnce)
{
    buildLinks(2, 2);
    GConnector* connector = mConnectorEditor->buildGConnector(mFrom, mTo, {1, 2}, {1, 2}, true);
    ASSERT_NE(connector, nullptr);
    Connector* record = connector->connectorRecord();
    mConnectorEditor->openEditorWindow(connector);
    // Setting the slider changes the record at once, without saving. The slider works in
    // hundredths: 50 gives 0.5 and 70 gives 0.7.
    mConnectorEditor->findChild<QSlider*>(QStringLiteral("sliderExt1"))->setValue(50);
    EXPECT_DOUBLE_EQ(record->ext1, 0.5);
    EXPECT_EQ(record->extSize, 100);
    mConnectorEditor->findChild<QSlider*>(QStringLiteral("sliderExt2"))->setValue(70);
    EXPECT_DOUBLE_EQ(record->ext2, 0.7);
    mConnectorEditor->findChild<QPushButton*>(QStringLiteral("btnDefault"))->click();
    EXPECT_DOUBLE_EQ(record->ext1, 0.29);
    EXPECT_DOUBLE_EQ(record->ext2, 0.29);
    EXPECT_EQ(mConnectorEditor->findChild<QSlider*>(QStringLiteral("sliderExt2"))->value(), 29);

    // A click on a row selects that pair's lane connector.
    table()->setCurrentCell(1, 0);
    // The click handler is called directly with the index of the second row, the pair (2, 2). Lane
    // items count from 0, so number 1 is lane 2, and only that lane connector may be selected.
    mConnectorEditor->doClickTable(table()->model()->index(1, 0));
    for (GLaneConnector* lc : connector->gLaneConnectors())
        EXPECT_EQ(lc->isSelected(), lc->fromGLane()->number() == 1) << lc->fromGLane()->number();

    mConnectorEditor->save();
    EXPECT_FALSE(mConnectorEditor->isVisible());
    EXPECT_DOUBLE_EQ(record->ext1, 0.29);
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 60);
    EXPECT_EQ(pairsOf(connector), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));

    // The next opening of a shaped connector stores its values.
    record->ext1 = 0.4;
    record->desiredSpeed = 30;
    mConnectorEditor->openEditorWindow(connector);
    EXPECT_EQ(mConnectorEditor->findChild<QSlider*>(QStringLiteral("sliderExt1"))->value(), 40);
    mConnectorEditor->closeEditorWindow();
    EXPECT_DOUBLE_EQ(record->ext1, 0.4);
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 30);
}

TEST_F(ConnectorEditorTest, AnotherInterfaceLanguageWidensTheWindowAndItsPairButtons)
{
    struct Case
    {
        const char* language; // null: no value
        int width;
        int buttonWidth;
    };
    const Case cases[] = {{"en_US", 800, 80}, {"zh_CN", 675, 40}, {nullptr, 675, 40}};
    // The expected widths are unscaled pixels, so the screen scaling has to be 1.
    gScreenScaling = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "none");
        kovatest::setInterfaceLanguage(c.language);
        // The language is set first because the widths are read right after construction. Each
        // case builds its own window; a missing language gives the same widths as zh_CN.
        ConnectorEditor editor;
        EXPECT_EQ(editor.width(), c.width);
        EXPECT_EQ(editor.findChild<QPushButton*>(QStringLiteral("btnSelect"))->maximumWidth(), c.buttonWidth);
    }
}

TEST_F(ConnectorEditorTest, OpeningWithoutALinkOnlyWarns)
{
    buildLinks(1, 1);
    // With no to link there is nothing to join, so the window stays closed and no connector is
    // built.
    mConnectorEditor->openEditorWindow(mFrom, nullptr);
    EXPECT_FALSE(mConnectorEditor->isVisible());
    EXPECT_EQ(mDialogs.boxes, QStringList{QStringLiteral("提示信息|起始路段及目标路段不能空")});
    EXPECT_TRUE(mScene->mlGConnector.isEmpty());
}

} // namespace
