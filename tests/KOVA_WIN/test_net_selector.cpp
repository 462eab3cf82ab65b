// The network selector: the networks of the open database listed by id, and the id it signals
// for "确定", a double click and "取消".
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>

#include "DB6NetSelectorWindow.h"
#include "DBTools.h"
#include "KovaDbGlobals.h"
#include "PluginTestSupport.h"

namespace {

// Fills a small SQLite database with networks, shows the selector window on it and plays the
// user's clicks and buttons. The window reads through the shared gDB connection when showNetList
// runs, so rows have to be added before that call. A click only sets the choice that netId()
// reports, with -1 for none; confirming or double-clicking sends an id through the signal, which
// the fixture collects in mEmitted, and hides the window. Cancelling clears the choice and sends
// nothing.
class NetSelectorTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        gDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kovatest_netselector"));
        gDB.setDatabaseName(kovatest::tempRoot() + QStringLiteral("/nets.db"));
        ASSERT_TRUE(gDB.open());
        QSqlQuery query(gDB);
        // This statement fails if Net already exists, so each test needs a database file without
        // that table.
        ASSERT_TRUE(query.exec(QStringLiteral("create table Net (NetId integer, name text, otherAttrsJson text)")));
        connect();
    }

    void addNet(long id, const QString& name, const QString& attrs)
    {
        QSqlQuery query(gDB);
        query.prepare(QStringLiteral("insert into Net (NetId, name, otherAttrsJson) values (?, ?, ?)"));
        // QVariant has no constructor for long, hence the cast to a 64-bit type it knows.
        query.addBindValue(qlonglong(id));
        query.addBindValue(name);
        query.addBindValue(attrs);
        ASSERT_TRUE(query.exec());
    }

    void connect()
    {
        // The signal passes its id by reference; the lambda stores a copy, so later changes to the
        // window's variable do not alter what was recorded.
        QObject::connect(&mWindow, &DB6NetSelectorWindow::forOpenPostgreSql, &mWindow,
                         [this](long& id) { mEmitted << id; });
    }

    // Selects the cell as a click does and reports the click.
    void clickCell(int row, int column)
    {
        QTableWidget* table = mWindow.form().tableWidget;
        // Setting the current cell replaces the selection but emits no clicked signal, so the
        // signal is sent by hand once the selection is in place.
        table->setCurrentCell(row, column);
        emit table->clicked(table->model()->index(row, column));
    }

    // Declared before the window, so the host is constructed first and destroyed last.
    kovatest::PluginHost mHost;
    DB6NetSelectorWindow mWindow;
    QList<long> mEmitted;
};

TEST_F(NetSelectorTest, EmptyDatabaseListsNothingAndConfirmsNone)
{
    mWindow.showNetList();
    EXPECT_EQ(mWindow.form().tableWidget->rowCount(), 0);
    EXPECT_TRUE(mWindow.isVisible());
    mWindow.form().btnSure->click();
    // Confirming without a choice still signals once, with -1 as the id.
    EXPECT_EQ(mEmitted, QList<long>{-1});
    EXPECT_FALSE(mWindow.isVisible());
}

TEST_F(NetSelectorTest, ListsNetworksByIdAtTheMainWindowsCorner)
{
    // Inserted as 3, 1, 2, so the order 1, 2, 3 in the table cannot come from the order of
    // insertion.
    addNet(3, QStringLiteral("三号"), QStringLiteral("{\"city\":\"x\"}"));
    addNet(1, QStringLiteral("一号"), QString());
    addNet(2, QStringLiteral("二号"), QString());
    // The third column shows the text as stored: keys in their order with their blanks, and a
    // text that is no JSON object too.
    addNet(4, QStringLiteral("四号"), QStringLiteral("{\"b\": 1, \"a\": 2}"));
    addNet(5, QStringLiteral("五号"), QStringLiteral("[1, 2]"));
    // Has to be set before showNetList, since the window is expected at this corner, (120, 80),
    // once shown.
    mHost.mGui.mWindow.setGeometry(120, 80, 640, 480);
    mWindow.showNetList();

    EXPECT_EQ(mWindow.windowTitle(), QStringLiteral("选择路网"));
    EXPECT_EQ(mWindow.size(), QSize(454, 584));
    EXPECT_EQ(mWindow.pos(), mHost.mGui.mWindow.geometry().topLeft());
    QTableWidget* table = mWindow.form().tableWidget;
    ASSERT_EQ(table->rowCount(), 5);
    QStringList ids, names;
    for (int row = 0; row < 5; ++row) {
        ids << table->item(row, 0)->text();
        names << table->item(row, 1)->text();
    }
    EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(names, (QStringList{"一号", "二号", "三号", "四号", "五号"}));
    EXPECT_EQ(table->item(0, 2)->text(), QString());
    // Row 2 holds network 3 after sorting, so its attributes must have moved along with its id.
    EXPECT_EQ(table->item(2, 2)->text(), QStringLiteral("{\"city\":\"x\"}"));
    EXPECT_EQ(table->item(3, 2)->text(), QStringLiteral("{\"b\": 1, \"a\": 2}"));
    EXPECT_EQ(table->item(4, 2)->text(), QStringLiteral("[1, 2]"));
    EXPECT_EQ(table->columnWidth(0), 60);
    EXPECT_EQ(table->columnWidth(2), 200);
    EXPECT_EQ(mWindow.netId(), -1);
}

TEST_F(NetSelectorTest, ChosenRowIsSignalledOnConfirmOrAtOnceOnDoubleClick)
{
    addNet(5, QStringLiteral("a"), QString());
    addNet(9, QStringLiteral("b"), QString());
    mWindow.showNetList();
    // Row 1 is network 9. The click alone sets the choice and signals nothing yet.
    clickCell(1, 1);
    EXPECT_EQ(mWindow.netId(), 9);
    EXPECT_TRUE(mEmitted.isEmpty());
    mWindow.form().btnSure->click();
    EXPECT_EQ(mEmitted, QList<long>{9});

    mWindow.showNetList();
    EXPECT_EQ(mWindow.netId(), -1) << "every fill forgets the choice";
    QTableWidget* table = mWindow.form().tableWidget;
    table->setCurrentCell(0, 0);
    emit table->doubleClicked(table->model()->index(0, 0));
    // The list accumulates over the test: 9 from the confirmation, then 5 from the double click,
    // which needed no button.
    EXPECT_EQ(mEmitted, (QList<long>{9, 5}));
    EXPECT_FALSE(mWindow.isVisible());
}

TEST_F(NetSelectorTest, ClickLeavingSeveralCellsSelectedChangesNothingAndCancelEmitsNothing)
{
    addNet(5, QStringLiteral("a"), QString());
    addNet(9, QStringLiteral("b"), QString());
    mWindow.showNetList();
    clickCell(0, 0);
    ASSERT_EQ(mWindow.netId(), 5);

    QTableWidget* table = mWindow.form().tableWidget;
    // Select without clearing adds the second cell to the first, and the next line moves the
    // current cell without dropping either. The click then meets two selected cells, and the
    // choice stays 5 instead of becoming 9.
    table->selectionModel()->select(table->model()->index(1, 0), QItemSelectionModel::Select);
    table->selectionModel()->setCurrentIndex(table->model()->index(1, 0), QItemSelectionModel::Select);
    emit table->clicked(table->model()->index(1, 0));
    EXPECT_EQ(mWindow.netId(), 5);

    mWindow.form().btnCancel->click();
    // Cancelling forgets the earlier choice of 5 and, unlike confirming with no choice, does not
    // signal even -1.
    EXPECT_EQ(mWindow.netId(), -1);
    EXPECT_TRUE(mEmitted.isEmpty());
    EXPECT_FALSE(mWindow.isVisible());
}

} // namespace
