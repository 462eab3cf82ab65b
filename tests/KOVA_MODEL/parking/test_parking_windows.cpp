// The parking-time distribution window and the parking decision point editor along the user's
// path: each works on a private copy written back on OK only, refusals are one box per attempt,
// and what OK wrote is saved with the network, reopened and compared.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "IDecisionPoint.h"
#include "IRouting.h"
#include "ParkingDeciEditor.h"
#include "ParkingDelegates.h"
#include "ParkingEditingFixture.h"
#include "ParkingGarageTimeDisWin.h"
#include "ParkingMapTools.h"

namespace parking_windows_test {

using Online::ParkingLot::DynaParkingTimeDis;

// Drives the time distribution window and the decision point editor through their buttons, table
// clicks and cell edits, and compares the stored data before and after. The first fixture adds a
// text form of the distribution store and a row click; the editor fixture builds on it with the
// map tool that opens the editor and a helper that makes a second route. The window tests follow
// one path: open on stored data, edit the tables, press cancel or OK, then read the distribution
// store or the point's record. Where OK is accepted, the network is saved and reopened and the
// result read again, so a value must survive both steps.
class ParkingWindowsTest : public parkingtest::ParkingEditingFixture
{
protected:
    // Texts of the distributions and their entries, by id, to compare stores.
    static QStringList describe(const QMap<qint64, DynaParkingTimeDis>& map)
    {
        // The map is walked in ascending id order, so equal stores give equal lists. A
        // distribution 7 named x with time 90 and weight 1 becomes "7 x: 90/1"; a change of id,
        // name, time or weight therefore shows.
        QStringList out;
        for (const DynaParkingTimeDis& dis : map) {
            QString line = QString::number(dis.id) + ' ' + dis.name + ':';
            for (const auto& e : dis.parkingTimeList)
                line += QStringLiteral(" %1/%2").arg(e.time).arg(e.prop);
            out << line;
        }
        return out;
    }
    static void clickRow(QTableView* view, int row)
    {
        // Setting the current index does not emit clicked, so the signal is sent by hand after it.
        // Both are needed to act like a mouse click on the row.
        const QModelIndex index = view->model()->index(row, 1);
        view->setCurrentIndex(index);
        emit view->clicked(index);
    }
};

TEST_F(ParkingWindowsTest, TimeDistributionWindowEditsACopyWrittenBackOnOk)
{
    ParkingTimeDisStore& store = parkingTimeDisStore();
    ASSERT_EQ(store.current.size(), 4) << "the three defaults and the street's 60秒";
    // Taken before the window exists, this text is what the store must still equal until OK is
    // accepted.
    const QStringList before = describe(store.current);
    ParkingGarageTimeDisWin win;
    win.refreshData();
    ASSERT_EQ(win.itemModel()->rowCount(), 4);
    EXPECT_EQ(win.itemModel()->index(0, 0).data().toInt(), 1);
    EXPECT_EQ(win.itemModel()->index(0, 1).data().toString(), QStringLiteral("小客车"));
    // The window starts on its first row, which is the lowest id because the map is sorted by key.
    EXPECT_EQ(win.currentDisId(), store.current.firstKey());
    ASSERT_EQ(win.detailModel()->rowCount(), 1);
    EXPECT_EQ(win.detailModel()->index(0, 0).data().toInt(), 60);

    // A new distribution with two entries, kept while another one is shown.
    click(&win, "btn_tv_param_add");
    ASSERT_EQ(win.itemModel()->rowCount(), 5);
    // The window picks the id of a new distribution itself, so the test reads it from the name
    // cell's user role; the name starts as that id in digits.
    const qint64 added = win.itemModel()->index(4, 1).data(Qt::UserRole).toLongLong();
    EXPECT_EQ(win.itemModel()->index(4, 1).data().toString(), QString::number(added));
    clickRow(win.itemTable(), 4);
    EXPECT_EQ(win.detailModel()->rowCount(), 0);
    // Two entries are added because the first one cannot be deleted; the second gives the delete
    // button something to remove later.
    click(&win, "btn_tv_param_detail_add");
    click(&win, "btn_tv_param_detail_add");
    ASSERT_EQ(win.detailModel()->rowCount(), 2);
    // Column 0 of the detail table is the time and column 1 the weight.
    ASSERT_TRUE(win.detailModel()->setData(win.detailModel()->index(0, 0), 90, Qt::EditRole));
    ASSERT_TRUE(win.detailModel()->setData(win.detailModel()->index(0, 1), 1.0, Qt::EditRole));
    ASSERT_TRUE(win.detailModel()->setData(win.detailModel()->index(1, 0), 120, Qt::EditRole));
    ASSERT_TRUE(win.detailModel()->setData(win.detailModel()->index(1, 1), 3.0, Qt::EditRole));
    // Moving to another row replaces the detail table, so the two entries must already be in the
    // working copy by then.
    clickRow(win.itemTable(), 0);
    EXPECT_EQ(win.workingCopy().value(added).parkingTimeList.size(), 2);
    // The first row and a distribution's first entry cannot go; others can.
    click(&win, "btn_tv_param_del");
    EXPECT_EQ(win.itemModel()->rowCount(), 5);
    clickRow(win.itemTable(), 1);
    // The id is read before the deletion, since afterwards row 1 belongs to the next distribution.
    const qint64 bus = win.currentDisId();
    click(&win, "btn_tv_param_del");
    EXPECT_EQ(win.itemModel()->rowCount(), 4);
    EXPECT_FALSE(win.workingCopy().contains(bus));
    EXPECT_FALSE(win.itemModel()->setData(win.itemModel()->index(1, 1), QString(), Qt::EditRole))
        << "an empty name is refused";
    ASSERT_TRUE(win.itemModel()->setData(win.itemModel()->index(1, 1), QStringLiteral("renamed"), Qt::EditRole));
    EXPECT_EQ(describe(store.current), before) << "nothing reaches the store before OK";

    // OK with an entry of a negative time or with weights summing to 0: one box, the store unchanged.
    struct Case
    {
        int time;
        double prop;
        QString box;
    };
    const Case refused[] = {
        {-5, 1, QStringLiteral("停车时间分布【%1】中存在小于0的停车时间，请修改后重试!").arg(added)},
        {90, -1, QStringLiteral("停车时间分布【%1】中存在小于0的比重，请修改后重试!").arg(added)},
        {90, 0, QStringLiteral("停车时间分布【%1】的比重总和不能为0，请修改后重试!").arg(added)},
    };
    // Five rows less the deleted one leave the added distribution last, at row 3.
    clickRow(win.itemTable(), 3);
    ASSERT_EQ(win.currentDisId(), added);
    click(&win, "btn_tv_param_detail_del"); // no row chosen: nothing
    ASSERT_EQ(win.detailModel()->rowCount(), 2);
    // With its second row current, the detail table does lose an entry. The one left decides the
    // weight sum alone, so a weight of 0 makes the sum 0.
    win.detailTable()->setCurrentIndex(win.detailModel()->index(1, 0));
    click(&win, "btn_tv_param_detail_del");
    ASSERT_EQ(win.detailModel()->rowCount(), 1);
    // Each case overwrites both cells of the one entry, so nothing from the refused case before it
    // leaks into the next message.
    for (const Case& c : refused) {
        win.detailModel()->setData(win.detailModel()->index(0, 0), c.time, Qt::EditRole);
        win.detailModel()->setData(win.detailModel()->index(0, 1), c.prop, Qt::EditRole);
        click(&win, "btn_ok");
        // Comparing with a list of one text proves both the wording and that a single box came up
        // for the attempt.
        EXPECT_EQ(takeBoxes(), QStringList{c.box});
        EXPECT_EQ(describe(store.current), before);
    }
    // A refused OK leaves the bad values in the working copy, so valid ones are typed in before
    // the next attempt.
    win.detailModel()->setData(win.detailModel()->index(0, 0), 90, Qt::EditRole);
    win.detailModel()->setData(win.detailModel()->index(0, 1), 1.0, Qt::EditRole);
    // The window is shown first, because one that was never shown would pass the check that OK
    // closed it.
    win.show();
    click(&win, "btn_ok");
    EXPECT_TRUE(takeBoxes().isEmpty());
    EXPECT_FALSE(win.isVisible());
    const QStringList edited = describe(store.current);
    // The texts contain the ids, so the working copy must reach the store with the same ids as
    // well as the same values.
    EXPECT_EQ(edited, describe(win.workingCopy()));
    EXPECT_FALSE(store.current.contains(bus));
    EXPECT_EQ(store.current.value(added).parkingTimeList.size(), 1);

    // Cancel drops the edits since the window opened.
    win.refreshData();
    click(&win, "btn_tv_param_add");
    // The row just added would appear as a fifth line in the store's text if cancel wrote anything
    // back.
    click(&win, "btn_cancle");
    EXPECT_EQ(describe(store.current), edited);

    saveAndReopen();
    // The reference taken at the start still names the store after the reopen, and the ids must
    // come back unchanged along with the names and entries.
    EXPECT_EQ(describe(store.current), edited);
}

// Gives each test its own editing tool, created after the base fixture is set up and released
// before it is taken down. The tests reach the editor through open() and read its tables with
// cell().
class ParkingDeciEditorTest : public ParkingWindowsTest
{
protected:
    void SetUp() override
    {
        ParkingWindowsTest::SetUp();
        // The tool has to exist before open() sends its request, because the resulting editor is
        // fetched from it.
        mTool = std::make_unique<GMapToolEditParkingDeciPoint>();
    }
    void TearDown() override
    {
        // Closed editors delete themselves later: let them go while their point still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mTool.reset();
        ParkingWindowsTest::TearDown();
    }
    // The editor opened as the user opens it: an edit request on the point in the view.
    ParkingDeciEditor* open()
    {
        // The editor is read on the next line, so the request must be handled within the emit and
        // not later from an event loop.
        emit mView->forCustomerObjectEditor(point());
        ParkingDeciEditor* editor = mTool->lastEditor();
        // An editor that exists but is hidden counts as not opened, so callers need to test only
        // the pointer.
        return editor && editor->isVisible() ? editor : nullptr;
    }
    // A second region on the exit link with a route from the point to it.
    qint64 addSecondRoute()
    {
        // The region is built first because the route leads to it. If either cannot be created the
        // result is -1, which is why callers check for an id above 0 before they go on.
        Online::ParkingLot::DynaParkingRegion r;
        r.name = "exit kerb";
        r.roadId = exitLink()->id();
        r.location = 40;
        r.length = 20;
        r.parkingStallPos = 1;
        r.arrangeType = 4;
        r.findParkingStallStrategy = 0;
        r.stallLength = 6;
        r.stallWidth = 2.5;
        // The only stall takes the street's car type and sits at 40.1, just past the region's own
        // location of 40.
        r.parkingStalls.append({0, static_cast<int>(mStreet.carType), 40.1});
        IParkingRegion* region = net()->createParkingRegion(r);
        IParkingRouting* route = region ? net()->createParkingRouting(point(), region) : nullptr;
        return route ? route->id() : -1;
    }
    // The item is used without a null check, so the row must exist, and column 6 cannot be read
    // this way because it holds a button widget.
    static QString cell(QTableWidget* t, int row, int column) { return t->item(row, column)->text(); }

    std::unique_ptr<GMapToolEditParkingDeciPoint> mTool;
};

TEST_F(ParkingDeciEditorTest, OpensOnTheFallbackPathWithTheStoredShares)
{
    ParkingDeciEditor* editor = open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->pathTable()->rowCount(), 1);
    EXPECT_EQ(cell(editor->pathTable(), 0, 0), QStringLiteral("---"));
    ASSERT_EQ(editor->windowTable()->rowCount(), 1);
    EXPECT_EQ(cell(editor->windowTable(), 0, 0), QStringLiteral("0"));
    EXPECT_EQ(cell(editor->windowTable(), 0, 1), QStringLiteral("3600")) << "the planned period";
    QTableWidget* rows = editor->paramTable();
    ASSERT_EQ(rows->rowCount(), 1);
    // The expected route id comes from the point's record, so the row is checked against the data
    // and not against a fixed number.
    const qint64 route = point()->record()->routings.first()->id;
    EXPECT_EQ(cell(rows, 0, 0), QStringLiteral("---"));
    EXPECT_EQ(cell(rows, 0, 1), QString::number(route));
    EXPECT_EQ(cell(rows, 0, 2), QStringLiteral("小轿车"));
    EXPECT_EQ(cell(rows, 0, 3), QStringLiteral("50")) << "the stored all-time window shows its share";
    // The share cell shows a percentage but carries the region's id in its user role, so the two
    // can be checked separately.
    EXPECT_EQ(rows->item(0, 3)->data(Qt::UserRole).toLongLong(), region()->id());
    EXPECT_EQ(cell(rows, 0, 4), QStringLiteral("60秒"));
    EXPECT_EQ(cell(rows, 0, 5), QStringLiteral("排队等待"));
    EXPECT_TRUE(rows->cellWidget(0, 6));
    EXPECT_FALSE(rows->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(rows->item(0, 3)->flags() & Qt::ItemIsEditable);

    // The only row of a route cannot go; its copy can.
    rows->cellWidget(0, 6)->findChild<QToolButton*>("delRow")->click();
    EXPECT_EQ(rows->rowCount(), 1);
    rows->cellWidget(0, 6)->findChild<QToolButton*>("addRow")->click();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(cell(rows, 1, 2), QStringLiteral("小轿车"));
    // The widget is fetched again from row 1, since the copy has buttons of its own and only those
    // act on it.
    rows->cellWidget(1, 6)->findChild<QToolButton*>("delRow")->click();
    EXPECT_EQ(rows->rowCount(), 1);

    // Cancel leaves the point as it was.
    const QList<StaticPathTime> stored = point()->record()->staticPathTimes;
    // The cell is changed but not confirmed, so the record must keep 0.5, the fraction behind the
    // 50 shown.
    rows->item(0, 3)->setText("70");
    click(editor, "btnCancel");
    ASSERT_EQ(point()->record()->staticPathTimes.size(), stored.size());
    EXPECT_EQ(point()->record()->staticPathTimes.first().params.first().prop, 0.5);
    // The stored end time stays 0 although the editor listed the window as 0 to 3600; the planned
    // period is written into the record only by OK.
    EXPECT_EQ(point()->record()->staticPathTimes.first().endTime, 0);
}

TEST_F(ParkingDeciEditorTest, RefusedRowsAreOneBoxAndTheRecordStays)
{
    // With a second route the editor has two rows: row 0 from the stored share of 50 and row 1
    // with the values a new row starts with. The cases below spoil one or the other.
    const qint64 second = addSecondRoute();
    ASSERT_GT(second, 0);
    struct Case
    {
        const char* what;
        std::function<void(ParkingDeciEditor*)> edit;
        QString box;
    };
    const long car = mStreet.carType;
    // Each case breaks one rule through the table, and the box names that rule. The first copies
    // row 0, which puts the same vehicle type on the same route twice.
    const Case cases[] = {
        {"a type twice on one route", [](ParkingDeciEditor* e) { e->addItemDetail(0); },
         "当前界面中相同停车路径存在【车辆类型】重复，请修改后重试!"},
        {"shares of a type over 100",
         [car](ParkingDeciEditor* e) {
             // The type code sits in the user role and its name in the text, so both are set. Both
             // rows now have the car type, and 50 on the first route plus 51 on the second is 101,
             // one past the limit.
             e->paramTable()->item(1, 2)->setData(Qt::UserRole, qint64(car));
             e->paramTable()->item(1, 2)->setText("小轿车");
             e->paramTable()->item(1, 3)->setText("51");
         },
         "小轿车停车总比例超过100，请修改后重试！"},
        {"no parking time", [](ParkingDeciEditor* e) { e->paramTable()->item(1, 4)->setData(Qt::UserRole, 0); },
         "当前界面中存在【停车时间】未选择，请修改后重试!"},
        {"no action", [](ParkingDeciEditor* e) { e->paramTable()->item(0, 5)->setData(Qt::UserRole, 0); },
         "当前界面中存在【无余位时动作】未选择，请修改后重试!"},
    };
    // This is a copy and not a reference, so it keeps the number of windows from before the
    // attempts.
    const QList<StaticPathTime> stored = point()->record()->staticPathTimes;
    // A fresh editor is opened for each case, so every refusal starts from the stored row and the
    // untouched new one.
    for (const Case& c : cases) {
        ParkingDeciEditor* editor = open();
        ASSERT_TRUE(editor) << c.what;
        ASSERT_EQ(editor->paramTable()->rowCount(), 2) << c.what;
        c.edit(editor);
        click(editor, "btnSave");
        EXPECT_EQ(takeBoxes(), QStringList{c.box}) << c.what;
        // After a refusal the editor stays open with the user's edits, ready to be corrected.
        EXPECT_TRUE(editor->isVisible()) << c.what;
        ASSERT_EQ(point()->record()->staticPathTimes.size(), stored.size()) << c.what;
        EXPECT_EQ(point()->record()->staticPathTimes.first().params.size(), 1) << c.what;
        editor->close();
        // No event loop runs here, so the pending deletion of the closed editor is carried out by
        // hand before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ParkingDeciEditorTest, OkWritesTheWindowsBackDropsStaleOnesAndTheyAreSaved)
{
    const qint64 second = addSecondRoute();
    ASSERT_GT(second, 0);
    // A window of a path that no longer passes the point.
    StaticPathTime stale = point()->record()->staticPathTimes.first();
    stale.routingID = 77;
    // The window is put into the record directly, as the editor would not create it. The record
    // now has two windows, and only the one for any route may survive OK.
    point()->record()->staticPathTimes.append(stale);

    ParkingDeciEditor* editor = open();
    ASSERT_TRUE(editor);
    QTableWidget* rows = editor->paramTable();
    ASSERT_EQ(rows->rowCount(), 2);
    // The second route has no stored row: type 1, no share, the first distribution, cancel.
    EXPECT_EQ(cell(rows, 1, 1), QString::number(second));
    EXPECT_EQ(rows->item(1, 2)->data(Qt::UserRole).toLongLong(), 1);
    EXPECT_EQ(cell(rows, 1, 3), QStringLiteral("0"));
    EXPECT_EQ(rows->item(1, 4)->data(Qt::UserRole).toLongLong(), parkingTimeDisStore().current.firstKey());
    EXPECT_EQ(cell(rows, 1, 5), QStringLiteral("取消停车"));
    // Only the user role is changed here, not the text: what OK stores is the code, and the name
    // in the cell is for display.
    rows->item(1, 2)->setData(Qt::UserRole, qint64(mStreet.carType));
    // Both routes now have 50 for the same type. The sum of exactly 100 is still accepted, whereas
    // 101 is refused.
    rows->item(1, 3)->setText("50");
    rows->item(1, 4)->setData(Qt::UserRole, qint64(mStreet.timeDisId));
    click(editor, "btnSave");
    EXPECT_TRUE(takeBoxes().isEmpty());

    // The reference is taken after OK and reads the record itself, so these checks see what was
    // written and not what the tables show.
    const QList<StaticPathTime>& windows = point()->record()->staticPathTimes;
    ASSERT_EQ(windows.size(), 1) << "the stale window is gone";
    EXPECT_EQ(windows.first().routingID, 0);
    EXPECT_EQ(windows.first().startTime, 0);
    // The stored window had an end time of 0; OK replaces it with the end of the period that the
    // editor listed.
    EXPECT_EQ(windows.first().endTime, 3600);
    ASSERT_EQ(windows.first().params.size(), 2);
    const ParkingParam& added = windows.first().params.at(1);
    EXPECT_EQ(added.parkingRoutingID, second);
    EXPECT_EQ(added.vehicleType, mStreet.carType);
    EXPECT_DOUBLE_EQ(added.prop, 0.5);
    EXPECT_EQ(added.parkingTimeDisId, mStreet.timeDisId);
    // The action was not touched, so 2 is the code behind the cancel text that the new row started
    // with.
    EXPECT_EQ(added.parkingSelection, 2);
    // The stored row must point at the second region, the target of its route, and not at the
    // region of the first row.
    EXPECT_NE(added.parkingGarageID, region()->id());

    saveAndReopen();
    ASSERT_EQ(parkingDecisionStore().decisionPointItems.size(), 1);
    // The point is looked up in the store again instead of through the fixture, so that the record
    // read is the one loaded from the file.
    const ParkingDecisionPoint& back = *parkingDecisionStore().decisionPointItems.begin().value()->record();
    ASSERT_EQ(back.staticPathTimes.size(), 1);
    EXPECT_EQ(back.staticPathTimes.first().endTime, 3600);
    ASSERT_EQ(back.staticPathTimes.first().params.size(), 2);
    EXPECT_EQ(back.staticPathTimes.first().params.at(1).parkingRoutingID, second);
    EXPECT_DOUBLE_EQ(back.staticPathTimes.first().params.at(1).prop, 0.5);
    EXPECT_DOUBLE_EQ(back.staticPathTimes.first().params.at(0).prop, 0.5);
}

// A network opened without distributions holds the three defaults, which get their ids only at
// the first save: a new row offers the first of them, OK takes it, and the save stores the row
// under the id the default then gets.
TEST_F(ParkingDeciEditorTest, TheDefaultsOfANetworkWithoutDistributionsCanBeChosenBeforeTheFirstSave)
{
    const qint64 second = addSecondRoute();
    ASSERT_GT(second, 0);
    ParkingTimeDisStore& store = parkingTimeDisStore();
    {
        // The store as the open of a file without distribution tables leaves it.
        QSqlDatabase empty = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("no-distributions"));
        empty.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(empty.open());
        // Clearing drops the street's own distribution as well, so only the three defaults are
        // left after the load.
        store.clear();
        ASSERT_TRUE(store.load(empty));
        empty.close();
    }
    // The connection may be removed only when no handle to it is left, which is why the handle
    // lives in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("no-distributions"));
    ASSERT_EQ(store.current.size(), 3);
    const qint64 firstDefault = store.current.firstKey();
    // The rest of the test depends on the first default still having a provisional id; with a
    // final one it would prove nothing about the first save.
    ASSERT_TRUE(ParkingTimeDisStore::isProvisional(firstDefault));

    ParkingDeciEditor* editor = open();
    ASSERT_TRUE(editor);
    QTableWidget* rows = editor->paramTable();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->item(1, 4)->data(Qt::UserRole).toLongLong(), firstDefault);
    EXPECT_EQ(cell(rows, 1, 4), store.current.first().name);
    rows->item(1, 2)->setData(Qt::UserRole, qint64(mStreet.carType));
    // Together with the stored 50 this makes 90, so the share limit does not get in the way of the
    // check on the distribution.
    rows->item(1, 3)->setText("40");
    click(editor, "btnSave");
    // A provisional id must pass as a real choice, so the box for a parking time not chosen must
    // not appear.
    EXPECT_EQ(takeBoxes(), QStringList());
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(point()->record()->staticPathTimes.size(), 1);
    ASSERT_EQ(point()->record()->staticPathTimes.first().params.size(), 2);
    // Until the save the record refers to the default by its provisional id.
    EXPECT_EQ(point()->record()->staticPathTimes.first().params.at(1).parkingTimeDisId, firstDefault);

    saveAndReopen();
    ASSERT_EQ(parkingDecisionStore().decisionPointItems.size(), 1);
    const ParkingDecisionPoint& back = *parkingDecisionStore().decisionPointItems.begin().value()->record();
    ASSERT_EQ(back.staticPathTimes.size(), 1);
    ASSERT_EQ(back.staticPathTimes.first().params.size(), 2);
    // The id may differ from the one chosen, so the test follows the reloaded one into the store.
    // It must be positive, exist there and belong to the first default, which is recognised by its
    // name.
    const qint64 stored = back.staticPathTimes.first().params.at(1).parkingTimeDisId;
    ASSERT_TRUE(store.current.contains(stored));
    EXPECT_GT(stored, 0);
    EXPECT_EQ(store.current.value(stored).name, QStringLiteral("小客车"));
}

// With ordinary decision points on the network the window lists their routings that pass the
// point and reach a parking route's last link, each with the time windows of its flow ratios;
// rows are kept per path and window, and OK stores them under the routing.
TEST_F(ParkingDeciEditorTest, RealStaticPathsAreListedWithTheirWindowsAndStoredByPath)
{
    IDecisionPoint* through = net()->createDecisionPoint(street(), 5, QStringLiteral("through"), Metric);
    ASSERT_TRUE(through);
    // The routing runs from the street to the exit link, so it both passes the parking point and
    // reaches the last link of the parking route.
    IRouting* passing = net()->createDeciRouting(through, {street(), exitLink()});
    ASSERT_TRUE(passing);
    _DecisionPoint values;
    values.deciPointID = through->id();
    values.deciPointName = through->name();
    _RoutingFLowRatio first, second;
    first.routingID = second.routingID = passing->id();
    // Two flow ratio intervals that meet at 1800 give the routing two time windows, where the path
    // for any route had one.
    first.startDateTime = 0;
    first.endDateTime = second.startDateTime = 1800;
    second.endDateTime = 3600;
    first.ratio = second.ratio = 1;
    ASSERT_TRUE(net()->updateDecipointPoint(values, {first, second}));

    ParkingDeciEditor* editor = open();
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->pathTable()->rowCount(), 1) << "the routing in place of the path for any route";
    EXPECT_EQ(cell(editor->pathTable(), 0, 0), QString::number(passing->id()));
    EXPECT_EQ(editor->selectedPath(), passing->id());
    ASSERT_EQ(editor->windowTable()->rowCount(), 2);
    // The network numbers an interval from the second after the previous one's end.
    EXPECT_EQ(cell(editor->windowTable(), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(editor->windowTable(), 0, 1), QStringLiteral("1800"));
    EXPECT_EQ(cell(editor->windowTable(), 1, 0), QStringLiteral("1801"));
    EXPECT_EQ(cell(editor->windowTable(), 1, 1), QStringLiteral("3600"));
    QTableWidget* rows = editor->paramTable();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(cell(rows, 0, 0), QString::number(passing->id()));
    EXPECT_EQ(cell(rows, 0, 1), QString::number(point()->record()->routings.first()->id));

    // A share in each window, committed when the other window is chosen.
    const auto fill = [&](const char* share) {
        // Fills the single row of whichever window is selected. Type, distribution and action are
        // set as codes in the user role, because a row without a stored value starts with other
        // choices.
        rows->item(0, 2)->setData(Qt::UserRole, qint64(mStreet.carType));
        rows->item(0, 2)->setText("小轿车");
        rows->item(0, 3)->setText(share);
        rows->item(0, 4)->setData(Qt::UserRole, qint64(mStreet.timeDisId));
        rows->item(0, 5)->setData(Qt::UserRole, 1);
    };
    // The handler of a click on a window is called directly with the index of its row.
    editor->tvSPTimeItemClicked(editor->windowTable()->model()->index(0, 0));
    fill("30");
    // Leaving the first window keeps its 30. The 60 typed next belongs to the second window, and
    // going back to the first commits that in turn.
    editor->tvSPTimeItemClicked(editor->windowTable()->model()->index(1, 0));
    EXPECT_EQ(editor->selectedWindow(), qMakePair(qint64(1801), qint64(3600)));
    ASSERT_EQ(rows->rowCount(), 1);
    fill("60");
    editor->tvSPTimeItemClicked(editor->windowTable()->model()->index(0, 0));
    EXPECT_EQ(cell(rows, 0, 3), QStringLiteral("30")) << "the first window's rows come back";
    // OK is pressed with the first window showing, so the 60 can only come from the rows kept for
    // the second.
    click(editor, "btnSave");
    EXPECT_TRUE(takeBoxes().isEmpty());

    // The same checks run on the record right after OK and on the one read back from the file.
    const auto expectStored = [&](const ParkingDecisionPoint& record) {
        // Shares are collected by start time, so the order in which the windows are stored does
        // not matter, while a missing one makes the maps differ.
        QMap<qint64, double> shareByStart;
        for (const StaticPathTime& w : record.staticPathTimes) {
            EXPECT_EQ(w.routingID, passing->id()) << "stored under the routing, the fallback window dropped";
            ASSERT_EQ(w.params.size(), 1);
            EXPECT_EQ(w.params.first().vehicleType, mStreet.carType);
            EXPECT_EQ(w.endTime, w.startTime == 1 ? 1800 : 3600);
            shareByStart.insert(w.startTime, w.params.first().prop);
        }
        // Shares of 30 and 60 become 0.3 and 0.6, and the comparison is exact, so the save must
        // not round them.
        EXPECT_EQ(shareByStart, (QMap<qint64, double>{{1, 0.3}, {1801, 0.6}}));
    };
    expectStored(*point()->record());
    saveAndReopen();
    ASSERT_EQ(parkingDecisionStore().decisionPointItems.size(), 1);
    expectStored(*parkingDecisionStore().decisionPointItems.begin().value()->record());
}

// Codes without an entry still need a readable text: -7 matches no distribution and reads as not
// chosen, as does action 0. Action 3 has a text for stored data, but the list offered to the user
// stops at 1 and 2.
TEST(ParkingDelegatesTest, TextsOfCodesWithoutAMatch)
{
    EXPECT_EQ(parkingtexts::vehicleTypeText(65535), QStringLiteral("所有类型"));
    EXPECT_EQ(parkingtexts::noStallActionText(3), QStringLiteral("重新选择停车区域|停车场"));
    EXPECT_EQ(parkingtexts::noStallActionText(0), QStringLiteral("未选择"));
    EXPECT_EQ(parkingtexts::parkingTimeText(-7), QStringLiteral("未选择"));
    const auto actions = ComBoxCusDelegate::entries(ComBoxCusDelegate::NoStallActions);
    ASSERT_EQ(actions.size(), 2) << "the stored-only action 3 is not offered";
    EXPECT_EQ(actions.at(0).second, 1);
    EXPECT_EQ(actions.at(1).second, 2);
}

} // namespace parking_windows_test
