// The node-flow editor driven as a user does: periods added, edited and deleted with their
// refusals through the dialog service, counts entered per junction and period, and the close
// storing the counts and the periods, read back by the next load.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "JunctionBuildPathFlowEditor.h"
#include "JunctionCrossroadsFixture.h"
#include "KovaScriptedDialogs.h"

namespace junctiontest {
namespace {

// Works the node-flow editor through its buttons and table models and compares the result with the
// global period and count tables. A junction from storedJunction() exists both in the database and
// in memory, so the editor can list it and a later load can find it. Periods are changed through
// editPeriod() and the add and delete buttons, while counts are typed into the turn model after a
// junction is selected. Scripted dialogs collect the refusals, and closing the editor stores what
// the next load reads back.
class JunctionFlowEditor : public JunctionCrossroadsFixture
{
protected:
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        KovaDialogService::setInstance(&mDialogs);
        mEditor = std::make_unique<JunctionBuildPathFlowEditor>();
    }
    void TearDown() override
    {
        mEditor.reset();
        // The selected junction is a global that outlives the editor; without this the next test
        // would start with a stale id.
        nLastSelectnJunctionID = -1;
        KovaDialogService::setInstance(nullptr);
        JunctionCrossroadsFixture::TearDown();
    }
    GJunction* storedJunction()
    {
        GJunction* junction = drawJunction(20, QStringLiteral("J"));
        addConnectorTurns(junction);
        // An EXPECT because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(gpJunctionSqlOperate->insertJunction(junction));
        gmJunctions.insert(junction->getId(), junction);
        return junction;
    }
    void click(const char* button) { mEditor->findChild<QPushButton*>(QLatin1String(button))->click(); }
    // Each period reads as id:[start,end]. The expected lists depend on the table being walked in
    // the order of its ids.
    QStringList periods() const
    {
        QStringList list;
        for (auto it = gmFlowTimeIntervals.cbegin(); it != gmFlowTimeIntervals.cend(); ++it)
            list << QStringLiteral("%1:[%2,%3]").arg(it.key()).arg(it->first).arg(it->second);
        return list;
    }
    // Types start and end into a row of the period table; the message shown, if any.
    QString editPeriod(int row, const QString& start, const QString& end)
    {
        mDialogs.clear();
        QStandardItemModel* model = mEditor->periodModel();
        // The start is set silently so that the check runs once, on the end cell, with both new
        // values in place. Otherwise the new start would first be judged against the old end.
        // Setting the end to the text it already has raises no change, so successive cases need
        // different ends.
        model->blockSignals(true);
        model->item(row, 0)->setText(start);
        model->blockSignals(false);
        model->item(row, 1)->setText(end); // the edit of one cell
        return mDialogs.asked().isEmpty() ? QString() : mDialogs.asked().first().text;
    }

    KovaScriptedDialogs mDialogs;
    std::unique_ptr<JunctionBuildPathFlowEditor> mEditor;
};

TEST_F(JunctionFlowEditor, WithoutJunctionsNothingIsListedAndNoPeriodAdded)
{
    mEditor->showEditor();
    click("btnJunctionFlowAdd");
    EXPECT_TRUE(gmFlowTimeIntervals.isEmpty());
    EXPECT_EQ(mEditor->periodModel()->rowCount(), 0);
}

TEST_F(JunctionFlowEditor, PeriodsAreAddedEditedAndDeletedWithTheirChecks)
{
    storedJunction();
    mEditor->showEditor();
    // Showing the editor with a junction present creates the first period by itself.
    EXPECT_EQ(periods(), QStringList{"1:[1,300]"});
    click("btnJunctionFlowAdd");
    click("btnJunctionFlowAdd");
    // A new period starts one after the last end and is as long as the first: 300 + 1 = 301, up to
    // 600.
    EXPECT_EQ(periods(), (QStringList{"1:[1,300]", "2:[301,600]", "3:[601,900]"}));

    struct Case
    {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"250", "500", "新时间段与已存在的时间段有交集。"},
        {"10", "5", "开始时间必须小于结束时间。"},
        {"-1", "500", "输入开始时间异常，必须是非负整数。异常输入值：-1"},
        {"310", "abc", "输入结束时间异常，必须是非负整数。异常输入值：abc"},
        {"310", "", "输入开始时间异常，必须是非负整数。"},
        {"300", "500", ""}, // touching period 1 is no overlap
    };
    // Row 1 is period 2. The refused cases must leave the stored period alone, so the list
    // afterwards shows only the accepted 300 to 500.
    for (const Case& c : cases)
        EXPECT_EQ(editPeriod(1, QString::fromUtf8(c.start), QString::fromUtf8(c.end)), QString::fromUtf8(c.message))
            << c.start << " " << c.end;
    EXPECT_EQ(periods(), (QStringList{"1:[1,300]", "2:[300,500]", "3:[601,900]"}));
    // This is the period id, not the row, which is 1.
    EXPECT_EQ(mEditor->currentPeriod(), 2);

    // Deleting period 2: ids 1 and 3 stay, the next period is 4 after period 3.
    auto* view = mEditor->findChild<QTableView*>(QStringLiteral("tvJunctionFlowTime"));
    view->setCurrentIndex(mEditor->periodModel()->index(1, 0));
    click("btnJunctionFlowDelete");
    EXPECT_EQ(periods(), (QStringList{"1:[1,300]", "3:[601,900]"}));
    click("btnJunctionFlowAdd");
    // The id follows the highest one in use and the start follows the last end, so neither the
    // freed id 2 nor its gap in time is filled again.
    EXPECT_EQ(periods().last(), QStringLiteral("4:[901,1200]"));

    // The only period cannot go.
    gmFlowTimeIntervals = {{1, {1, 300}}};
    // The two tables mirror each other, id to period and period to id, and have to be changed
    // together. The editor knows nothing of this direct change until refreshLists() rebuilds its
    // rows.
    gmTimeRanking = {{{1, 300}, 1}};
    mEditor->refreshLists();
    view->setCurrentIndex(mEditor->periodModel()->index(0, 0));
    mDialogs.clear();
    click("btnJunctionFlowDelete");
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("删除失败"));
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("只有一个时间段，无法删除。"));
}

TEST_F(JunctionFlowEditor, CountsAreEnteredStoredAndReadBack)
{
    GJunction* junction = storedJunction();
    mEditor->showEditor();
    click("btnJunctionFlowAdd");
    auto* junctions = mEditor->findChild<QTableView*>(QStringLiteral("tvJunctionFlowLeft"));
    // Making the row current is what selects the junction and fills the turn table.
    junctions->setCurrentIndex(mEditor->junctionModel()->index(0, 0));
    EXPECT_EQ(nLastSelectnJunctionID, junction->getId());
    QStandardItemModel* turns = mEditor->turnModel();
    ASSERT_EQ(turns->rowCount(), 12);
    EXPECT_TRUE(turns->item(0, 2)->text().isEmpty()) << "no count yet";

    // Only a refused text expects a message, with the turn id from column 0 put in for %1; 0 is a
    // valid count.
    struct Case
    {
        int row;
        const char* text;
        const char* message;
    } cases[] = {{0, "12", ""}, {1, "12.5", "输入参数异常，必须是非负整数。流向ID：%1，输入值：12.5"}, {2, "0", ""}};
    for (const Case& c : cases) {
        mDialogs.clear();
        turns->item(c.row, 2)->setText(QString::fromUtf8(c.text));
        const QString expected = QString::fromUtf8(c.message).arg(turns->item(c.row, 0)->text());
        EXPECT_EQ(mDialogs.asked().isEmpty() ? QString() : mDialogs.asked().first().text,
                  QString::fromUtf8(c.message).isEmpty() ? QString() : expected)
            << c.text;
    }
    const int firstTurn = turns->item(0, 0)->text().toInt();
    // Counts are keyed by junction and period, then by turn id. They go to period 1 here, although
    // a second period was added before.
    EXPECT_EQ(ghJunctionTurnFlows.value(qMakePair(junction->getId(), 1)).value(firstTurn), 12);
    mEditor->close();
    EXPECT_EQ(nLastSelectnJunctionID, -1);

    mNet->afterLoadNet(); // the network read again
    ASSERT_EQ(gmJunctions.size(), 1);
    EXPECT_EQ(periods(), (QStringList{"1:[1,300]", "2:[301,600]"}));
    // The junction is looked up again after the load instead of using the pointer from before it.
    const auto turn = gmJunctions.first()->junctionData->mTurnConnectors.value(firstTurn);
    ASSERT_TRUE(turn);
    ASSERT_TRUE(turn->hTurnFlow.value(1));
    EXPECT_EQ(turn->hTurnFlow.value(1)->inputFlowValue, 12);
    // The load has to fill both places, the flow held by the turn and the global count table the
    // editor writes to.
    EXPECT_EQ(ghJunctionTurnFlows.value(qMakePair(gmJunctions.firstKey(), 1)).value(firstTurn), 12);
}

} // namespace
} // namespace junctiontest
