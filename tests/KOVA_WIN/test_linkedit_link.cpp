// The link modification window with its lane table, the link and connector property windows:
// opened from the view (Ctrl+E, Ctrl+I), edited through their widgets, confirmed, saved and
// reopened, and one undo that puts the network file back as it was.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "Configuration.h"
#include "ConnectorProperties.h"
#include "GConnector.h"
#include "GLane.h"
#include "GVertex.h"
#include "IdTable.h"
#include "Lane.h"
#include "LaneItemDelegate.h"
#include "LaneTableModel.h"
#include "Link.h"
#include "LinkEditFixture.h"
#include "LinkEditor.h"
#include "LinkModify.h"
#include "LinkProperties.h"
#include "Net.h"
#include "NetDisplayEditor.h"
#include "Node.h"
#include "SignalLampEditor.h"
#include "SignalLampStatusOptionEditor.h"
#include "VehicleTraceOptionEditior.h"
#include "Vertex.h"

namespace linkedittest {

// Opens the link modification window the way a user does and then drives it through its widgets,
// found by their object names, and through its lane model. Since field, column and the helpers
// built on them go through mWindow->linkModifyWindow() without a check, a test calls openFor
// first. Edits stay in the window until btnUpdate is clicked; btnClose leaves the link as it was.
class LinkModifyWindowTest : public LinkEditWindowFixture
{
protected:
    // The checks here are EXPECT, not ASSERT, because gtest's fatal assertions need a function
    // that returns void. A caller that goes on to use the window therefore wraps the call in
    // ASSERT_NE(..., nullptr).
    LinkModify* openFor(GLink* link)
    {
        editInView(link);
        LinkModify* window = mWindow->linkModifyWindow();
        EXPECT_NE(window, nullptr);
        if (window)
            EXPECT_TRUE(window->isVisible());
        return window;
    }
    // Gives null when no child has both this object name and this type. setText uses the result
    // straight away, so a widget renamed in the form has to be renamed in these tests too.
    template <typename W> W* field(const char* name) const
    {
        return mWindow->linkModifyWindow()->findChild<W*>(QLatin1String(name));
    }
    void setText(const char* name, const QString& text) { field<QLineEdit>(name)->setText(text); }
    // Looks the button up by its base class, so push buttons and tool buttons are both found.
    void click(const char* name) { QTest::mouseClick(field<QAbstractButton>(name), Qt::LeftButton); }
    QTableView* laneTable() const { return field<QTableView>("tblViewLane"); }
    // Reads the display texts from the model and not from the view, so columns that the view
    // hides, such as IdColumn, can be checked as well.
    QStringList column(int c) const
    {
        QStringList texts;
        LaneTableModel* model = mWindow->linkModifyWindow()->laneModel();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, c).data().toString();
        return texts;
    }
    // Sets the current cell as well as the selected row, so a removal works on this row whichever
    // of the two it goes by.
    void selectRow(int row)
    {
        laneTable()->setCurrentIndex(laneTable()->model()->index(row, LaneTableModel::NumberColumn));
        laneTable()->selectRow(row);
    }
};

TEST_F(LinkModifyWindowTest, CtrlEInTheViewShowsTheLinkInMetresWithNumberedLanes)
{
    // A scale other than 1 makes a forgotten conversion visible: at 0.5 metres per pixel the
    // height of 20 pixels below has to show as 10.00000.
    gNet.config()->scale = 0.5;
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    Link* record = link->mpLink;
    record->mpStartNode->mpVertex->z = 20; // pixels
    ASSERT_NE(openFor(link), nullptr);
    EXPECT_EQ(field<QLineEdit>("lineEditLinkID")->text(), QString::number(record->linkID));
    EXPECT_EQ(field<QLineEdit>("lineEditLinkName")->text(), record->linkName);
    EXPECT_EQ(field<QLineEdit>("lineEditMaxSpeed")->text(), QString::number(record->limitSpeed, 'g', 6));
    EXPECT_EQ(field<QLineEdit>("leLength")->text(), QString::number(record->length * 0.5, 'f', 5));
    EXPECT_EQ(field<QLineEdit>("lineEditStartNodeZ")->text(), QStringLiteral("10.00000"));
    // The scene's y axis points down while the window shows y pointing up, hence the factor -1: a
    // stored y of 40 would show as -20.00000.
    EXPECT_EQ(field<QLineEdit>("lineEditStartNodeY")->text(),
              QString::number(record->mpStartNode->mpVertex->y * 0.5 * -1, 'f', 5));
    EXPECT_TRUE(field<QLineEdit>("lineEditStartNodeX")->isReadOnly());
    EXPECT_FALSE(field<QLineEdit>("lineEditStartNodeZ")->isReadOnly());
    EXPECT_EQ(column(LaneTableModel::NumberColumn), (QStringList{"01", "02"}));
    EXPECT_EQ(column(LaneTableModel::IdColumn), (QStringList{QString::number(record->mlLane.at(0)->laneID),
                                                             QString::number(record->mlLane.at(1)->laneID)}));
    // The lane ids and directions stay in the model, where the id check above reads them; only the
    // view leaves them out.
    EXPECT_TRUE(laneTable()->isColumnHidden(LaneTableModel::IdColumn));
    EXPECT_TRUE(laneTable()->isColumnHidden(LaneTableModel::DirectionColumn));
    EXPECT_EQ(column(LaneTableModel::LimitChangeColumn), (QStringList{"无", "无"}));
    EXPECT_EQ(mWindow->linkModifyWindow()->windowTitle(), QStringLiteral("路段编辑"));
}

// The fields the window does not let the user change look read-only (not the white of the inputs
// beside them) and the ends' coordinates say how a link is moved.
TEST_F(LinkModifyWindowTest, TheFieldsThatCannotBeChangedLookReadOnlyAndSayHowTheLinkMoves)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(openFor(link), nullptr);
    auto* input = field<QLineEdit>("lineEditLinkName");
    ASSERT_FALSE(input->isReadOnly());
    // The colour group is named because a window under test may not be the active one, and the
    // default group could then give another colour than the one compared below.
    const QColor inputLook = input->palette().color(QPalette::Active, QPalette::Base);
    for (const char* name : {"lineEditLinkID", "leLength", "lineEditStartNodeX", "lineEditStartNodeY",
                             "lineEditEndNodeX", "lineEditEndNodeY"}) {
        SCOPED_TRACE(name);
        auto* shown = field<QLineEdit>(name);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isReadOnly());
        EXPECT_NE(shown->palette().color(QPalette::Active, QPalette::Base), inputLook);
        EXPECT_FALSE(shown->toolTip().isEmpty());
        // Only the four coordinate fields have "Node" in their names. Their tooltips must mention
        // dragging (拖动); for the id and the length some tooltip is enough.
        if (QByteArray(name).contains("Node"))
            EXPECT_TRUE(shown->toolTip().contains(QStringLiteral("拖动"))) << shown->toolTip().toStdString();
    }
}

TEST_F(LinkModifyWindowTest, AConfirmedEditIsSavedAndOneUndoPutsTheFileBack)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const long id = link->id();
    // The number of undo steps before the edit. Name, speeds, lane values and the new lane must
    // together add exactly one to it.
    const int steps = gpScene->mlOneOper.size();

    ASSERT_NE(openFor(link), nullptr);
    setText("lineEditLinkName", QStringLiteral("东西大道"));
    setText("lineEditMaxSpeed", QStringLiteral("70"));
    setText("lineEditMinSpeed", QStringLiteral("15"));
    LaneTableModel* model = mWindow->linkModifyWindow()->laneModel();
    model->setData(model->index(0, LaneTableModel::WidthColumn), QStringLiteral("3.25"));
    // 3 bars changes to the left (1) and to the right (2) together; it comes back as 禁止左右变道 once
    // the edit is confirmed and again after reopening.
    model->setData(model->index(1, LaneTableModel::LimitChangeColumn), 3);
    // Draws one lane id from the database itself, so the id that btnAddLane draws next must be one
    // higher. Another draw of a lane id between this and the click would break the expectation.
    const long nextLane = [] {
        long id = 0;
        IdTable(gDB).draw(QStringLiteral("Lane"), id).recorded();
        return id + 1;
    }();
    click("btnAddLane");
    EXPECT_EQ(column(LaneTableModel::NumberColumn), (QStringList{"01", "02", "03"}));
    // The new row has its id as soon as it is added, before the edit is confirmed, and the
    // confirmed lane must carry the same one.
    EXPECT_EQ(column(LaneTableModel::IdColumn).last(), QString::number(nextLane));
    click("btnUpdate");

    EXPECT_FALSE(mWindow->linkModifyWindow()->isVisible());
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("路段编辑"));
    Link* record = link->mpLink;
    EXPECT_EQ(record->linkName, QStringLiteral("东西大道"));
    EXPECT_DOUBLE_EQ(record->limitSpeed, 70);
    EXPECT_DOUBLE_EQ(record->minSpeed, 15);
    // Neither the desired speed nor the saturation flow was typed above, but confirming must leave
    // the link with these values too.
    EXPECT_DOUBLE_EQ(record->desiredSpeed, 60);
    EXPECT_DOUBLE_EQ(record->linkSaturationFlow, 1600);
    ASSERT_EQ(record->mlLane.size(), 3);
    EXPECT_EQ(record->laneNumber, 3);
    EXPECT_DOUBLE_EQ(record->mlLane.at(0)->width, 3.25);
    EXPECT_EQ(LaneTableModel::limitChangeText(record->mlLane.at(1)->mlLimitChange), QStringLiteral("禁止左右变道"));
    EXPECT_EQ(record->mlLane.at(2)->laneID, nextLane);
    // Serial numbers count from 1, so the lane at index 2 has number 3.
    EXPECT_EQ(record->mlLane.at(2)->serialNumber, 3);
    EXPECT_EQ(link->mlGLane.size(), 3);

    // Saved and reopened: the file holds the edit.
    const QStringList edited = saveAndDump();
    // Must come after saveAndDump, which writes the edit to the file. Reopening loads the net
    // anew, so from here on the link is found by its id and not through the earlier pointers.
    ASSERT_NO_FATAL_FAILURE(reopen());
    GLink* reopened = gpScene->findGLinkByLinkID(id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->mpLink->linkName, QStringLiteral("东西大道"));
    EXPECT_EQ(reopened->mlGLane.size(), 3);
    EXPECT_EQ(LaneTableModel::limitChangeText(reopened->mpLink->mlLane.at(1)->mlLimitChange),
              QStringLiteral("禁止左右变道"));
    // The link's own tables as saved (opening may add default records of other kinds).
    auto linkRows = [](const QStringList& rows) {
        QStringList kept;
        // The bar after "Link" and "Lane" ends the table name, so other tables whose names only
        // begin that way are left out. "LaneLimit" has no bar and so takes in every table with
        // that prefix.
        for (const QString& row : rows)
            if (row.startsWith(QLatin1String("Link|")) || row.startsWith(QLatin1String("Lane|")) ||
                row.startsWith(QLatin1String("LaneLimit")))
                kept << row;
        return kept;
    };
    recorddump::expectSameDump(linkRows(edited), linkRows(dumpFile()), QStringLiteral("reopened"));
}

TEST_F(LinkModifyWindowTest, OneUndoAfterConfirmingTakesTheWholeEditBack)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const QString name = link->mpLink->linkName;
    // Taken before the window opens: the dump of the whole file is what the single undo has to
    // restore.
    const QStringList before = saveAndDump();
    ASSERT_NE(openFor(link), nullptr);
    setText("lineEditLinkName", QStringLiteral("改名"));
    setText("lineEditMaxSpeed", QStringLiteral("80"));
    // Choosing the footpath type (人行道) changes the type of both lanes in the table at once, before
    // anything is confirmed. The undo therefore has lane types to put back besides the texts.
    field<QComboBox>("comboBoxLinkType")->setCurrentText(QStringLiteral("人行道"));
    EXPECT_EQ(column(LaneTableModel::LaneTypeColumn), (QStringList{"非机动车道", "非机动车道"}));
    LaneTableModel* model = mWindow->linkModifyWindow()->laneModel();
    model->setData(model->index(0, LaneTableModel::WidthColumn), QStringLiteral("4"));
    click("btnUpdate");
    // Makes sure that the edit reached the link; otherwise the comparison after the undo would
    // pass without proving anything.
    ASSERT_EQ(link->mpLink->linkName, QStringLiteral("改名"));

    undoInView();
    EXPECT_EQ(link->mpLink->linkName, name);
    EXPECT_EQ(link->mlGLane.size(), 2);
    recorddump::expectSameDump(before, saveAndDump(), QStringLiteral("after one undo"));
}

TEST_F(LinkModifyWindowTest, RemovingEveryLaneAsksFirstNoChangesNothingYesRemovesTheLinkUndoably)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const long id = link->id();
    const QStringList before = saveAndDump();
    const int steps = gpScene->mlOneOper.size();
    ASSERT_NE(openFor(link), nullptr);
    // Row 0 is taken both times because the second lane moves up to row 0 once the first is gone.
    for (int i = 0; i < 2; ++i) {
        selectRow(0);
        click("btnRemoveLane");
    }
    // Only the table is empty at this point. The link keeps its two lanes until the question is
    // answered with Yes.
    ASSERT_EQ(mWindow->linkModifyWindow()->laneModel()->rowCount(), 0);

    mDialogs.clear();
    // The answer is prepared before the click because the question box opens while the click is
    // still being handled.
    mDialogs.pushButton(QMessageBox::No);
    click("btnUpdate");
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("提示信息|删除所选路段吗？")});
    EXPECT_TRUE(mWindow->linkModifyWindow()->isVisible());
    EXPECT_EQ(gpScene->findGLinkByLinkID(id), link);
    EXPECT_EQ(link->mlGLane.size(), 2);
    // After No there is no undo step, and the comparison that follows shows that the saved file is
    // unchanged as well.
    EXPECT_EQ(gpScene->mlOneOper.size(), steps);
    recorddump::expectSameDump(before, saveAndDump(), QStringLiteral("answered No"));

    // The window is still open with its empty table, so the same button asks the same question
    // again, this time with the other answer waiting.
    mDialogs.pushButton(QMessageBox::Yes);
    click("btnUpdate");
    EXPECT_FALSE(mWindow->linkModifyWindow()->isVisible());
    EXPECT_EQ(gpScene->findGLinkByLinkID(id), nullptr);
    EXPECT_EQ(gpScene->mlOneOper.size(), steps + 1);

    undoInView();
    // The link is looked up by id again, so the test does not depend on the undo bringing back the
    // very same object.
    GLink* back = gpScene->findGLinkByLinkID(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mlGLane.size(), 2);
    recorddump::expectSameDump(before, saveAndDump(), QStringLiteral("removed and undone"));
}

TEST_F(LinkModifyWindowTest, ElevationsAreTypedInMetresAndStoredInPixels)
{
    gNet.config()->scale = 0.5;
    // A link drawn by the user: its heights come from its vertices.
    GLink* link = gpLinkEditor->createGLink(QStringLiteral("高架"), {QVector3D(0, 900, 0), QVector3D(400, 900, 0)},
                                            {3.5, 3.5}, true, false);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(openFor(link), nullptr);
    setText("lineEditEndNodeZ", QStringLiteral("10"));
    click("btnUpdate");
    // 10 metres at 0.5 metres per pixel are 10 / 0.5 = 20 pixels.
    EXPECT_DOUBLE_EQ(link->mpLink->mpEndNode->mpVertex->z, 20);
    // Confirming closed the window. Opening it again fills the fields from the stored height, 20 *
    // 0.5 = 10, which checks the conversion in the other direction.
    ASSERT_NE(openFor(link), nullptr);
    EXPECT_EQ(field<QLineEdit>("lineEditEndNodeZ")->text(), QStringLiteral("10.00000"));
    click("btnClose");
}

// A built link stores its point columns and took its heights from them at every rebuild: a
// typed elevation used to be lost at once and in the saved file.
TEST_F(LinkModifyWindowTest, ElevationsOfABuiltLinkAreKeptAndSaved)
{
    GLink* link = gpScene->mlGLink.first();
    // The case needs a link with stored points. Without them it would only repeat the test of the
    // link drawn by hand.
    ASSERT_FALSE(link->mpLink->centerLinePointsJson.isEmpty());
    const long id = link->id();
    const double scale = gNet.config()->scale;
    ASSERT_NE(openFor(link), nullptr);
    setText("lineEditStartNodeZ", QStringLiteral("4"));
    setText("lineEditEndNodeZ", QStringLiteral("10"));
    click("btnUpdate");
    EXPECT_DOUBLE_EQ(link->mpLink->mpStartNode->mpVertex->z, 4 / scale);
    EXPECT_DOUBLE_EQ(link->mpLink->mpEndNode->mpVertex->z, 10 / scale);
    // The last vertex item on the scene must follow the typed height too, not only the node's
    // record.
    EXPECT_DOUBLE_EQ(link->mlGVertex.last()->zValue(), 10 / scale);
    EXPECT_FALSE(link->mpLink->centerLinePointsJson.isEmpty()); // written anew
    saveAndDump();
    reopen();
    GLink* reopened = gpScene->findGLinkByLinkID(id);
    ASSERT_NE(reopened, nullptr);
    // A small tolerance is allowed here because the height has now been through the file, while
    // the checks before saving compare the values directly.
    EXPECT_NEAR(reopened->mpLink->mpStartNode->mpVertex->z, 4 / scale, 1e-9);
    EXPECT_NEAR(reopened->mpLink->mpEndNode->mpVertex->z, 10 / scale, 1e-9);
    ASSERT_NE(openFor(reopened), nullptr);
    EXPECT_EQ(field<QLineEdit>("lineEditEndNodeZ")->text(), QStringLiteral("10.00000"));
    click("btnClose");
}

TEST_F(LinkModifyWindowTest, ALaneIdThatCannotBeDrawnAddsNoRow)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(openFor(link), nullptr);
    mDialogs.clear();
    // The failure is switched on just before the click and off right after it. The switch is
    // static, so leaving it on would reach lane ids drawn later, also in other tests.
    IdTable::failDrawForTest(1);
    click("btnAddLane");
    IdTable::failDrawForTest(0);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("错误信息|在获取车道ID时发生错误！")});
    EXPECT_EQ(column(LaneTableModel::NumberColumn), (QStringList{"01", "02"}));
    click("btnClose");
    // Closing without confirming leaves the link with the two lanes it started with.
    EXPECT_EQ(link->mpLink->mlLane.size(), 2);
}

TEST_F(LinkModifyWindowTest, SpeedsThatTheLinkWindowsRefuseChangeNothing)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const QString name = link->mpLink->linkName;
    const int steps = gpScene->mlOneOper.size();
    struct Case
    {
        const char* max;
        const char* min;
        const char* box;
    };
    // The first three cases have a limit that is not above zero or not a number, and share one
    // message. In the last one both speeds are valid alone, but the maximum of 30 is below the
    // minimum of 40.
    const Case cases[] = {
        {"0", "20", "错误信息|限速不能小于或等于0！"},
        {"60", "-5", "错误信息|限速不能小于或等于0！"},
        {"abc", "20", "错误信息|限速不能小于或等于0！"},
        {"30", "40", "错误信息|最大限速不能小最小限速！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.max) + "/" + c.min);
        ASSERT_NE(openFor(link), nullptr);
        // The new name is valid by itself. That it does not reach the link shows that a refused
        // speed holds back the whole edit and not just the speed fields.
        setText("lineEditLinkName", QStringLiteral("不该保存"));
        setText("lineEditMaxSpeed", QString::fromUtf8(c.max));
        // setText does not apply a field's validator, so a text such as "abc", which could not be
        // typed, still gets to the check made on confirming.
        setText("lineEditMinSpeed", QString::fromUtf8(c.min));
        mDialogs.clear();
        click("btnUpdate");
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.box)});
        EXPECT_TRUE(mWindow->linkModifyWindow()->isVisible());
        EXPECT_EQ(link->mpLink->linkName, name);
        EXPECT_EQ(gpScene->mlOneOper.size(), steps);
        // A refused edit leaves the window open, so it is closed here and the next case begins
        // with a fresh opening.
        click("btnClose");
        EXPECT_FALSE(mWindow->linkModifyWindow()->isVisible());
    }
}

TEST_F(LinkModifyWindowTest, AStoredLinkTypeMissingFromTheListIsListedAndKept)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    // Written straight into the record, since the window's own list does not offer this type.
    link->mpLink->linkType = QStringLiteral("景观大道");
    ASSERT_NE(openFor(link), nullptr);
    EXPECT_EQ(field<QComboBox>("comboBoxLinkType")->currentText(), QStringLiteral("景观大道"));
    // The usual first entry keeps its place; the stored type is added without pushing it down.
    EXPECT_EQ(field<QComboBox>("comboBoxLinkType")->itemText(0), QStringLiteral("城市主干道"));
    // Confirmed with nothing changed: the stored type must survive and not fall back to an entry
    // of the usual list.
    click("btnUpdate");
    EXPECT_EQ(link->mpLink->linkType, QStringLiteral("景观大道"));
}

TEST_F(LinkModifyWindowTest, RemovingTheSecondOfThreeLanesRenumbersWhatIsLeft)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(openFor(link), nullptr);
    // The link starts with two lanes. The third is added and confirmed first, so that the removal
    // below works on a lane the link really has.
    click("btnAddLane");
    click("btnUpdate");
    ASSERT_EQ(link->mpLink->mlLane.size(), 3);
    // The ids are noted before the removal because the positions shift: the lane at index 2 is
    // expected at index 1 afterwards, with serial number 2 instead of 3.
    const long first = link->mpLink->mlLane.at(0)->laneID;
    const long third = link->mpLink->mlLane.at(2)->laneID;
    GLane* removed = link->mlGLane.at(1);

    ASSERT_NE(openFor(link), nullptr);
    selectRow(1);
    click("btnRemoveLane");
    EXPECT_EQ(column(LaneTableModel::NumberColumn), (QStringList{"01", "02"}));
    click("btnUpdate");
    ASSERT_EQ(link->mpLink->mlLane.size(), 2);
    EXPECT_EQ(link->mpLink->mlLane.at(0)->laneID, first);
    EXPECT_EQ(link->mpLink->mlLane.at(1)->laneID, third);
    EXPECT_EQ(link->mpLink->mlLane.at(0)->serialNumber, 1);
    EXPECT_EQ(link->mpLink->mlLane.at(1)->serialNumber, 2);
    EXPECT_EQ(link->mpLink->laneNumber, 2);
    // The item is still used after its lane was removed, so confirming must take it off the scene
    // without deleting it.
    EXPECT_EQ(removed->scene(), nullptr);
    EXPECT_FALSE(link->mlGLane.contains(removed));
}

TEST_F(LinkModifyWindowTest, OneUndoBringsBackWhatARemovedLaneTookAway)
{
    // The second lane of an approach carries lane connectors (one connector uses only it), their
    // routes and signal lamps.
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    const QStringList before = saveAndDump();
    const int connectors = gpScene->mlGConnector.size();
    const int lamps = gpScene->mlGSignalLamp.size();
    const int steps = gpScene->mlOneOper.size();
    ASSERT_NE(openFor(link), nullptr);
    selectRow(1);
    click("btnRemoveLane");
    click("btnUpdate");
    ASSERT_EQ(link->mpLink->mlLane.size(), 1);
    // Only a drop is required, not a number, because how many connectors and lamps go with the
    // lane depends on the net that was loaded.
    EXPECT_LT(gpScene->mlGConnector.size(), connectors);
    EXPECT_LT(gpScene->mlGSignalLamp.size(), lamps);
    // What went with the lane belongs to the same single step, which is why one undo is enough to
    // bring all of it back.
    ASSERT_EQ(gpScene->mlOneOper.size(), steps + 1);

    undoInView();
    EXPECT_EQ(link->mpLink->mlLane.size(), 2);
    EXPECT_EQ(gpScene->mlGConnector.size(), connectors);
    EXPECT_EQ(gpScene->mlGSignalLamp.size(), lamps);
    recorddump::expectSameDump(before, saveAndDump(), QStringLiteral("lane removed and undone"));
}

TEST_F(LinkModifyWindowTest, ReturnCommitsAnOpenSpeedLimitPopupBeforeTheLinkIsWritten)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    // The popup has one row per vehicle type, so with no types there would be no row 0 to tick and
    // edit below.
    ASSERT_FALSE(ghVehicleType.isEmpty());
    ASSERT_NE(openFor(link), nullptr);
    LinkModify* window = mWindow->linkModifyWindow();
    const QModelIndex cell = window->laneModel()->index(0, LaneTableModel::LimitSpeedColumn);
    laneTable()->setCurrentIndex(cell);
    laneTable()->edit(cell);
    QTableWidget* popup = window->laneDelegate()->speedLimitEditor();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->rowCount(), ghVehicleType.size());
    // Column 0 holds the name with its tick, column 1 the highest and column 2 the lowest speed. A
    // lane without limits starts from 80 and 0, with nothing ticked.
    EXPECT_EQ(popup->item(0, 1)->text(), QStringLiteral("80"));
    EXPECT_EQ(popup->item(0, 2)->text(), QStringLiteral("0"));
    EXPECT_EQ(popup->item(0, 0)->checkState(), Qt::Unchecked);
    // A press on a name ticks it; the speed cells take typing.
    emit popup->itemPressed(popup->item(0, 0));
    popup->item(0, 1)->setText(QStringLiteral("50"));
    // The code of the vehicle type is kept with the name cell. It is read now because the popup is
    // not to be relied on once Return has closed the window.
    const long code = popup->item(0, 0)->data(Qt::UserRole).toLongLong();

    // Press and release go to the window itself while the popup is still open. The window must
    // take over the popup's values before it writes the link, or the limit of 50 would be missing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_FALSE(window->isVisible());
    // The popup listed every vehicle type, but only the ticked row becomes a limit.
    ASSERT_EQ(link->mpLink->mlLane.at(0)->mlLimitSpeed.size(), 1);
    const LaneLimitSpeed limit = link->mpLink->mlLane.at(0)->mlLimitSpeed.first();
    EXPECT_EQ(limit.vehicleTypeCode, code);
    EXPECT_DOUBLE_EQ(limit.maxSpeed, 50);
    EXPECT_DOUBLE_EQ(limit.minSpeed, 0);
}

TEST(LinkEditLaneTable, RestrictionListsShowAsTheTableWritesThem)
{
    // The list types are registered before the lists are stored in the model as variants and read
    // back.
    LaneTableModel::registerListTypes();
    auto change = [](bool fullLane, int direction) {
        _LaneLimitChange c;
        c.fullLane = fullLane;
        c.direction = direction;
        return c;
    };
    struct Case
    {
        QList<_LaneLimitChange> list;
        const char* shown;
    };
    // The direction adds up 1 for left and 2 for right, so 3 bars both and 0 bars neither. A
    // restriction that does not cover the full lane shows as 无 even with direction 3, just as an
    // empty list does.
    const Case cases[] = {
        {{change(true, 3)}, "禁止左右变道"}, {{change(true, 1)}, "禁止左变道"}, {{change(true, 2)}, "禁止右变道"},
        {{change(false, 3)}, "无"},          {{change(true, 0)}, "无"},         {{}, "无"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaneTableModel::limitChangeText(c.list), QString::fromUtf8(c.shown));

    VehicleType car;
    car.vehicleTypeName = QStringLiteral("小汽车");
    VehicleType bus;
    bus.vehicleTypeName = QStringLiteral("公交车");
    // The separator follows each name, the last one included.
    EXPECT_EQ(LaneTableModel::limitVehicleText({car, bus}), QStringLiteral("小汽车；公交车；"));

    // The lane-change column edits only the first whole-lane restriction, appending one when
    // there is none; located restrictions pass through.
    LaneTableModel model;
    // Builds one table row by hand: empty items up to the lane-change column, the item with the
    // list, then two more. Its only restriction is a located one, so there is no whole-lane entry
    // to edit yet.
    auto* item = new QStandardItem();
    item->setData(QVariant::fromValue(QList<_LaneLimitChange>{change(false, 1)}), LaneTableModel::LaneDataRole);
    QList<QStandardItem*> row;
    for (int c = 0; c < LaneTableModel::LimitChangeColumn; ++c)
        row << new QStandardItem();
    row << item << new QStandardItem() << new QStandardItem();
    // The model takes ownership of the items here, so they are not deleted by the test.
    model.appendRow(row);
    const QModelIndex cell = model.index(0, LaneTableModel::LimitChangeColumn);
    // With no whole-lane entry in the list, even direction 0 appends one. The list grows from one
    // entry to two, and the cell still shows 无.
    ASSERT_TRUE(model.setData(cell, 0));
    auto stored = cell.data(Qt::EditRole).value<QList<_LaneLimitChange>>();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored.at(0).fullLane);
    EXPECT_TRUE(stored.at(1).fullLane);
    EXPECT_EQ(stored.at(1).direction, 0);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("无"));
    // Now there is a whole-lane entry, so it is changed in place: the list stays at two entries,
    // and the located one before it keeps direction 1.
    ASSERT_TRUE(model.setData(cell, 3));
    stored = cell.data(Qt::EditRole).value<QList<_LaneLimitChange>>();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(1).direction, 3);
    EXPECT_EQ(stored.at(0).direction, 1);
}

TEST_F(LinkModifyWindowTest, CtrlIShowsLinkAndConnectorPropertiesReadOnly)
{
    gNet.config()->scale = 0.5;
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    Vertex* start = link->mpLink->mpStartNode->mpVertex;
    // At 0.5 metres per pixel x = 100 shows as 50.00, and y = 40 as -20.00 with its sign turned.
    // The height of 6 is expected as stored, without scaling or fixed decimals.
    start->x = 100;
    start->y = 40;
    start->z = 6;
    propertiesInView(link);
    LinkProperties* properties = mWindow->linkPropertiesWindow();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    auto text = [properties](const char* name) {
        return properties->findChild<QLineEdit*>(QLatin1String(name))->text();
    };
    EXPECT_EQ(text("lineEditStartNodeX"), QStringLiteral("50.00"));
    EXPECT_EQ(text("lineEditStartNodeY"), QStringLiteral("-20.00"));
    EXPECT_EQ(text("lineEditStartNodeZ"), QStringLiteral("6"));
    EXPECT_EQ(text("lineEditLinkID"), QString::number(link->id()));
    auto* lanes = properties->findChild<QTableWidget*>(QStringLiteral("tblLane"));
    ASSERT_EQ(lanes->rowCount(), 2);
    EXPECT_EQ(lanes->item(1, 1)->text(), QString::number(link->mpLink->mlLane.at(1)->laneID));

    // A second link replaces every field and row.
    GLink* other = nullptr;
    for (GLink* candidate : qAsConst(gpScene->mlGLink))
        if (candidate != link)
            other = candidate;
    ASSERT_NE(other, nullptr);
    properties->close();
    // The helper text and the pointer lanes still refer to the window opened first, so this part
    // relies on the same window being filled again for the second link.
    propertiesInView(other);
    EXPECT_EQ(text("lineEditLinkID"), QString::number(other->id()));
    EXPECT_EQ(lanes->rowCount(), other->mpLink->mlLane.size());

    GConnector* connector = link->mlToGConnector.first();
    struct Case
    {
        double z;
        const char* shown;
    };
    // The height is written with six significant digits: 12.5 stays as it is, while 1234567 turns
    // into 1.23457e+06.
    for (const Case& c : {Case{12.5, "12.5"}, Case{1234567, "1.23457e+06"}}) {
        connector->setZValue(c.z);
        propertiesInView(connector);
        ConnectorProperties* window = mWindow->connectorPropertiesWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblZValue"))->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblFromLinkID"))->text(), QString::number(link->id()));
        auto* pairs = window->findChild<QTableWidget*>(QStringLiteral("tblAlreadySelect"));
        // The table has one row for each lane connector of the connector.
        EXPECT_EQ(pairs->rowCount(), connector->gLaneConnectors().size());
        window->close();
    }
}

// Letters typed into a number field of the edit window are refused as the creation window refuses
// them: both windows take their number rules from one place.
TEST_F(LinkModifyWindowTest, LettersTypedIntoNumberFieldsAreRefusedAsInTheCreationWindow)
{
    GLink* link = linkWithLanes(2);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(openFor(link), nullptr);
    struct Case
    {
        const char* field;
        const char* typed;
        const char* shown;
    };
    // Keys are refused one at a time, not the text as a whole: "8a0" loses only its letter and
    // leaves 80, and "km/h" leaves nothing. The elevation fields also take a minus sign and a
    // decimal point.
    const Case cases[] = {
        {"lineEditMaxSpeed", "8a0", "80"}, {"lineEditMinSpeed", "x2y", "2"}, {"lineEditStartNodeZ", "1.5m", "1.5"},
        {"lineEditEndNodeZ", "-2q", "-2"}, {"lineEditMaxSpeed", "km/h", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        QLineEdit* edit = field<QLineEdit>(c.field);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->validator(), nullptr);
        // Cleared first, so that only the typed keys make up the text compared below.
        edit->clear();
        // The keys have to be typed one by one, because the validator acts on typing and not on
        // setText.
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        // The creation window's field of the same name takes the same keys.
        auto* created = gpLinkEditor ? gpLinkEditor->findChild<QLineEdit*>(QLatin1String(c.field)) : nullptr;
        // The comparison is made only for fields that the creation window has under the same name;
        // for the others the check above stands alone.
        if (created) {
            created->clear();
            QTest::keyClicks(created, QString::fromUtf8(c.typed));
            EXPECT_EQ(created->text(), edit->text());
        }
    }
    click("btnClose");
}

// The link modification window, the property views, the display editor, the new-lamp window and
// the two output option windows open as windows of their own: re-parented to the desktop widget,
// which leaves them without a parent (the link modification window and the output windows are
// made as the main window's children), shown.
template <typename W> QWidget* topLevel()
{
    // Searches by type among the top-level widgets only. A widget still embedded in another window
    // is not found, and the null result then fails the caller's check.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<W*>(widget))
            return widget;
    return nullptr;
}

TEST_F(LinkEditWindowFixture, TheseWindowsOpenAsIndependentTopLevelWindows)
{
    GLink* link = gpScene->mlGLink.first();
    GConnector* connector = gpScene->mlGConnector.first();
    GLane* lane = link->mlGLane.first();
    // Opening and looking up are two separate calls, so a window that is made only when it is
    // first opened can be found afterwards. An ASSERT inside one of these functions leaves only
    // that function, so the loop goes on to look for the window.
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> window;
    } cases[] = {
        {"link modification", [&] { editInView(link); },
         [&]() -> QWidget* { return mWindow->linkModifyWindow(); }},
        {"link properties", [&] { propertiesInView(link); },
         [&]() -> QWidget* { return mWindow->linkPropertiesWindow(); }},
        {"connector properties", [&] { propertiesInView(connector); },
         [&]() -> QWidget* { return mWindow->connectorPropertiesWindow(); }},
        {"display editor", [&] { mWindow->findChild<QAction*>(QStringLiteral("actionElementDisplay"))->trigger(); },
         [&]() -> QWidget* { return mWindow->mpNetDisplayEditor; }},
        {"new lamp",
         [&] {
             mWindow->signalLampEditorMade()->openWindow(static_cast<ILaneObject*>(lane),
                                                         lane->centerBreakPoints().first(), 0);
         },
         [&]() -> QWidget* { return mWindow->signalLampEditorMade(); }},
        {"trajectory output", [&] { ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "editVehicleTraceOptionsMode")); },
         [] { return topLevel<VehicleTraceOptionEditior>(); }},
        {"lamp state output", [&] { ASSERT_TRUE(QMetaObject::invokeMethod(mWindow, "editLampColorOptionsMode")); },
         [] { return topLevel<SignalLampStatusOptionEditor>(); }},
    };
    for (const auto& c : cases) {
        c.open();
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr) << c.name;
        // Both checks are needed: a dialog can be a window of its own and still have a parent,
        // which would keep it tied to the main window.
        EXPECT_EQ(window->parentWidget(), nullptr) << c.name;
        EXPECT_TRUE(window->isWindow()) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        // Closed before the next case, so that the windows do not pile up while the others are
        // being opened.
        window->close();
    }
}

} // namespace linkedittest
