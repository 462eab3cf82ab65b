// The editors of placed demand and public-transport objects on the crossroads in a main window:
// departure points, bus lines, bus stations and the two property windows, each opened the way
// the user opens it (a double click or Ctrl+E on the item: the view's edit request; Ctrl+I: its
// property request), edited through its widgets, confirmed, saved, read back from the reopened
// file and undone. Bus lines and stations are made through the network interface.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "BusLine.h"
#include "BusLineEditor.h"
#include "BusLineProperties.h"
#include "BusStation.h"
#include "BusStationEditor.h"
#include "BusStationLine.h"
#include "BusStationPassCountModel.h"
#include "Connector.h"
#include "DBTools.h"
#include "DecisionPoint.h"
#include "DecisionPointProperties.h"
#include "DeparturePoint.h"
#include "DeparturePointEditor.h"
#include "DepartureTableModel.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdTable.h"
#include "KOVA.h"
#include "KovaInterface.h"
#include "KovaScriptedDialogs.h"
#include "KovaTableViewCheck.h"
#include "KovaTestRecordDump.h"
#include "KovaTestSupport.h"
#include "LCStruct.h"
#include "Link.h"
#include "MainWindowTestSupport.h"
#include "NetFileController.h"
#include "NetInterface.h"
#include "OneOper.h"
#include "PassengerArriving.h"
#include "VehicleComposition.h"

namespace test_demand_transit {

// Finds a widget of the given type by its object name. A miss is recorded with the name and null
// is returned; the test goes on, so names passed here must match those of the window.
template <typename T> T* transitChild(QWidget* window, const char* name)
{
    T* child = window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The user's keys on the view: Ctrl+E edits, Ctrl+I shows the properties of the item the view
// acts on (here its current item, with nothing selected); Ctrl+Backspace undoes the last edit.
void keyOnItem(QGraphicsItem* item, Qt::Key key)
{
    gpScene->clearSelection();
    // Set directly instead of through a mouse move, so the target does not depend on what lies
    // under the cursor or on the view's scroll and zoom.
    gpView->mpCurrentItem = item;
    QTest::keyClick(gpView, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

// Undoes through the view's own key and reports whether the list of operations became shorter by
// exactly one. With nothing to undo the length stays the same and the result is false.
bool undoLastEdit()
{
    const int before = gpScene->mlOneOper.size();
    QTest::keyClick(gpView, Qt::Key_Backspace, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return gpScene->mlOneOper.size() == before - 1;
}

// Lists the station ids in the order of the line's stops. Comparing this list checks order,
// missing stops and repeated stops at once.
QList<long> stopStations(const BusLine* line)
{
    QList<long> ids;
    for (const BusStationLine* stop : line->mlStationLine)
        ids << stop->busStationID;
    return ids;
}

// Opens the crossroads in a main window before each test. Tests that need public transport call
// buildBusLine() themselves; the departure and decision points come with the network.
class DemandTransitTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // In place before the window exists, so that no box from building it or from opening the
        // network bypasses the script.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mFile = QStringLiteral("demand-transit-%1.kova").arg(::testing::UnitTest::GetInstance()->random_seed());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(mFile));
        mPath = kovatest::tempRoot() + QLatin1Char('/') + mFile;
    }
    void TearDown() override
    {
        // The window is destroyed while the dialogs are still installed, and the service lets go
        // of them before the fixture destroys mDialogs.
        delete mWindow;
        KovaDialogService::setInstance(nullptr);
    }

    // Writes the network to its file and opens that file again. Callers note ids beforehand and
    // look the objects up again, and wrap the call in ASSERT_NO_FATAL_FAILURE because the
    // assertion here ends this method alone.
    void saveAndReopen()
    {
        mWindow->form().actionSave->trigger();
        ASSERT_TRUE(QMetaObject::invokeMethod(&mWindow->netFiles(), "openFileByPath", Q_ARG(QString, mPath)));
    }
    // Gives the message boxes as "title|text" in the order they were asked, leaving out other
    // dialogs. mDialogs.clear() starts the list afresh.
    QStringList messages() const
    {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            if (request.isMessageBox())
                texts << request.title + QLatin1Char('|') + request.text;
        return texts;
    }
    // A bus line over a connector's two links with three stations: two on the first link (the
    // second one nearer the lane start) and one on the second link; only the first station is a
    // stop of the line.
    void buildBusLine()
    {
        NetInterface* net = gpKovaInterface->netInterface();
        GConnector* connector = nullptr;
        // Both links need a lane, because the stations are placed on the first lane of each.
        for (GConnector* candidate : qAsConst(gpScene->mlGConnector))
            if (candidate->fromGLink() && candidate->toGLink() && !candidate->fromGLink()->mlGLane.isEmpty() &&
                !candidate->toGLink()->mlGLane.isEmpty()) {
                connector = candidate;
                break;
            }
        ASSERT_NE(connector, nullptr);
        mFrom = connector->fromGLink();
        mTo = connector->toGLink();
        IBusLine* line = net->createBusLine({mFrom, mTo});
        ASSERT_NE(line, nullptr);
        mLine = GBusLine::iToBusLine(line);
        // The far station is created before the near one, so creation order differs from route
        // order. A line that stopped in the order of creation or of ids would therefore fail the
        // order checks.
        IBusStation* far = net->createBusStation(mFrom->mlGLane.first(), 20, 60, QStringLiteral("远站"), Metric);
        IBusStation* near = net->createBusStation(mFrom->mlGLane.first(), 20, 10, QStringLiteral("近站"), Metric);
        IBusStation* next = net->createBusStation(mTo->mlGLane.first(), 20, 10, QStringLiteral("下游站"), Metric);
        ASSERT_TRUE(far && near && next);
        mFar = GBusStation::iToGBusStation(far);
        mNear = GBusStation::iToGBusStation(near);
        mNext = GBusStation::iToGBusStation(next);
        // Leaves the line with the far station as its one stop; the near and downstream stations
        // lie on its route but are not served yet.
        ASSERT_TRUE(net->addBusStationToLine(line, far));
        ASSERT_EQ(mLine->record()->mlStationLine.size(), 1);
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mFile;
    QString mPath;
    // Null until buildBusLine() has run, as are the pointers below. After a reopen the tests find
    // the objects again by id instead of using these.
    GLink* mFrom = nullptr;
    GLink* mTo = nullptr;
    GBusLine* mLine = nullptr;
    GBusStation* mFar = nullptr;
    GBusStation* mNear = nullptr;
    GBusStation* mNext = nullptr;
};

// Edits a departure point twice. The first edit is checked in the record and undone; the second
// goes through the file and is compared interval by interval.
TEST_F(DemandTransitTest, ADeparturePointEditedFromTheViewIsSavedReopenedAndUndone)
{
    ASSERT_FALSE(gpScene->mlGDeparturePoint.isEmpty());
    GDeparturePoint* point = gpScene->mlGDeparturePoint.first();
    const long id = point->mpDeparturePoint->departurePointID;
    // A copy of the list by value, so it still holds the old intervals after the editor has
    // rewritten the record.
    const QList<DepartureInterval> before = point->mpDeparturePoint->mlInterval;
    ASSERT_FALSE(before.isEmpty());
    keyOnItem(point, Qt::Key_E);
    DeparturePointEditor* editor = mWindow->departurePointEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑发车点"));
    EXPECT_EQ(transitChild<QLabel>(editor, "lblID")->text().toLong(), id);
    DepartureTableModel* model = editor->tableModel();
    ASSERT_EQ(model->rowCount(), before.size());
    EXPECT_EQ(kovatest::viewRows(editor, "tvDeparture"), before.size()); // the rows are shown, not only held
    // Start and end follow the lengths from second 1.
    EXPECT_EQ(model->item(0, 1)->text(), QStringLiteral("1"));
    // The first row starts at second 1, so its end equals its length: a length of 3600 runs from 1
    // to 3600.
    EXPECT_EQ(model->item(0, 2)->text().toInt(), before.first().interval);

    transitChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("东进口"));
    transitChild<QToolButton>(editor, "btnAdd")->click();
    ASSERT_EQ(model->rowCount(), before.size() + 1);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString());
    const int last = model->rowCount() - 1;
    // An added row repeats the length of the row above and starts one second after that row's end.
    EXPECT_EQ(model->item(last, 0)->text(), model->item(last - 1, 0)->text());
    EXPECT_EQ(model->item(last, 1)->text().toInt(), model->item(last - 1, 2)->text().toInt() + 1);
    model->setData(model->index(last, 3), QStringLiteral("450")); // the delegate's write
    EXPECT_EQ(model->item(last, 3)->text(), QStringLiteral("450"));
    const int opers = gpScene->mlOneOper.size();
    transitChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("发车点编辑"));
    const DeparturePoint* record = point->mpDeparturePoint;
    EXPECT_EQ(record->name, QStringLiteral("东进口"));
    ASSERT_EQ(record->mlInterval.size(), before.size() + 1);
    // The count typed into the last row has reached the record, not just the table.
    EXPECT_EQ(record->mlInterval.last().vehiCount, 450);
    // Every interval gets a new id.
    for (const DepartureInterval& interval : record->mlInterval)
        for (const DepartureInterval& old : before)
            EXPECT_NE(interval.departureIntervalD, old.departureIntervalD);

    // Undo takes the record back as it was at the opening.
    ASSERT_TRUE(undoLastEdit());
    ASSERT_EQ(point->mpDeparturePoint->mlInterval.size(), before.size());
    // The old id is back, so undo restores the intervals themselves and does not create equal ones
    // with new ids.
    EXPECT_EQ(point->mpDeparturePoint->mlInterval.first().departureIntervalD, before.first().departureIntervalD);

    // Again, saved and reopened.
    keyOnItem(point, Qt::Key_E);
    transitChild<QLineEdit>(editor, "leName")->setText(QString()); // an empty name takes the id
    transitChild<QToolButton>(editor, "btnAdd")->click();
    transitChild<QPushButton>(editor, "btnSave")->click();
    // Copied after the save, when the intervals have their final ids, and before the reopen that
    // replaces the network.
    const QList<DepartureInterval> saved = point->mpDeparturePoint->mlInterval;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    GDeparturePoint* reopened = gpScene->findGDeparturePointByID(id);
    ASSERT_NE(reopened, nullptr);
    // The name was left empty in the editor, so the id as text is expected here.
    EXPECT_EQ(reopened->mpDeparturePoint->name, QString::number(id));
    ASSERT_EQ(reopened->mpDeparturePoint->mlInterval.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        const DepartureInterval& a = saved.at(i);
        const DepartureInterval& b = reopened->mpDeparturePoint->mlInterval.at(i);
        EXPECT_EQ(a.departureIntervalD, b.departureIntervalD);
        EXPECT_EQ(a.interval, b.interval);
        EXPECT_EQ(a.vehiCount, b.vehiCount);
        EXPECT_EQ(a.vehiCons.vehicleConsCode, b.vehiCons.vehicleConsCode);
    }
}

// Works on the table alone: changing a length or removing a row moves the times of the rows after
// it, and Cancel leaves the record as it was.
TEST_F(DemandTransitTest, DepartureRowsFollowTheirLengthsAndUnknownCompositionsGo)
{
    GDeparturePoint* point = gpScene->mlGDeparturePoint.first();
    const int before = point->mpDeparturePoint->mlInterval.size();
    keyOnItem(point, Qt::Key_E);
    DeparturePointEditor* editor = mWindow->departurePointEditor();
    DepartureTableModel* model = editor->tableModel();
    // Emptied first so that the rows no longer depend on the network's data. The three rows added
    // next have the default length of 3600 seconds.
    model->removeRows(0, model->rowCount());
    for (int i = 0; i < 3; ++i)
        transitChild<QToolButton>(editor, "btnAdd")->click();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(kovatest::viewRows(editor, "tvDeparture"), 3);
    struct Case
    {
        const char* what;
        int row;
        int column;
        QString value;
        QStringList ends; // column 2 of every row afterwards
    };
    // The cases build on each other. Length 1800 in row 0 gives ends 1800, 1800 + 3600 = 5400 and
    // 9000. Letters in row 1 count as length 0, so the ends become 1800, 1800 and 5400. An unknown
    // composition then removes row 2.
    const Case cases[] = {
        {"length", 0, 0, QStringLiteral("1800"), {"1800", "5400", "9000"}},
        {"letters", 1, 0, QStringLiteral("abc"), {"1800", "1800", "5400"}},
        {"unknown composition", 2, 4, QStringLiteral("没有的组成"), {"1800", "1800"}},
    };
    for (const Case& c : cases) {
        model->setData(model->index(c.row, c.column), c.value);
        // All ends are collected, not just the changed row's, because an edit affects the rows
        // below it.
        QStringList ends;
        for (int row = 0; row < model->rowCount(); ++row)
            ends << model->item(row, 2)->text();
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString()) << c.what;
    }
    // Removing the middle row shifts the next one.
    transitChild<QTableView>(editor, "tvDeparture")->setCurrentIndex(model->index(1, 0));
    transitChild<QToolButton>(editor, "btnRemove")->click();
    // The unknown composition had left two rows, so one remains, and it still starts at second 1.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(kovatest::tablesNotShowingTheirRows(editor), QString());
    EXPECT_EQ(model->item(0, 1)->text(), QStringLiteral("1"));
    transitChild<QPushButton>(editor, "btnCancel")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(point->mpDeparturePoint->mlInterval.size(), before); // unchanged by Cancel
}

// Saves a line with all stations on its route, one of them listed twice, and with an interval out
// of range. Checks the cleaned-up record, then undo, then the file.
TEST_F(DemandTransitTest, ABusLineEditedFromTheViewStopsInRouteOrderOnceAtEachStation)
{
    ASSERT_NO_FATAL_FAILURE(buildBusLine());
    BusLine* record = mLine->record();
    // The pointer is kept to see later that this very stop object stays in the line. The parking
    // time of 17 marks it, so a stop made anew for the same station would show.
    BusStationLine* kept = record->mlStationLine.first();
    kept->parkingTime = 17;
    const int freqBefore = record->dischargeFreq;
    keyOnItem(mLine, Qt::Key_E);
    BusLineEditor* editor = gpBusLineEditor;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    auto* stations = transitChild<QTableWidget>(editor, "twBusStation");
    ASSERT_EQ(stations->rowCount(), 1);
    transitChild<QToolButton>(editor, "btnListAll")->click();
    // The line had one stop; now all three stations on its two links are listed.
    ASSERT_EQ(stations->rowCount(), 3);
    // A station listed twice.
    stations->insertRow(3);
    // Column 0 holds the station id, so this fourth row names the far station again. The save must
    // turn four rows into three stops.
    stations->setItem(3, 0, new QTableWidgetItem(QString::number(mFar->record()->busStationID)));
    transitChild<QLineEdit>(editor, "leInterval")->setText(QStringLiteral("-5"));
    transitChild<QLineEdit>(editor, "leDesirSpeed")->setText(QStringLiteral("36"));
    transitChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("1路"));
    const int opers = gpScene->mlOneOper.size();
    transitChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    // On the first link the station at 10 comes before the one at 60, and the second link follows:
    // near, far, next.
    const QList<long> order{mNear->record()->busStationID, mFar->record()->busStationID, mNext->record()->busStationID};
    EXPECT_EQ(stopStations(record), order);
    EXPECT_TRUE(record->mlStationLine.contains(kept)); // its stop parameters stay
    EXPECT_EQ(kept->parkingTime, 17);
    // The interval typed as -5 is raised to 1, the smallest value the save stores here.
    EXPECT_EQ(record->dischargeFreq, 1);
    // 36 divided by 3.6 is 10, so the record holds metres per second.
    EXPECT_DOUBLE_EQ(record->desirSpeed, 10.0); // 36 km/h at 1 m per scene unit
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("公交线路编辑"));

    // Undo: the line as it was at the opening.
    ASSERT_TRUE(undoLastEdit());
    // Undo leaves the far station as the one stop, with the earlier frequency. The parking time is
    // still 17 because it was set before the window opened.
    EXPECT_EQ(stopStations(mLine->record()), QList<long>{mFar->record()->busStationID});
    EXPECT_EQ(mLine->record()->dischargeFreq, freqBefore);
    EXPECT_EQ(mLine->record()->mlStationLine.first()->parkingTime, 17);

    // Again, saved and reopened.
    keyOnItem(mLine, Qt::Key_E);
    transitChild<QToolButton>(editor, "btnListAll")->click();
    transitChild<QLineEdit>(editor, "leStartTime")->setText(QStringLiteral("x")); // not a number: 0
    transitChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("1路"));
    transitChild<QPushButton>(editor, "btnSave")->click();
    // The ids are read before the reopen, after which the line is found by this number.
    const long lineId = mLine->record()->busLineID;
    QList<long> stopIds;
    for (const BusStationLine* stop : mLine->record()->mlStationLine)
        stopIds << stop->stationLineID;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    GBusLine* reopened = gpScene->findGBusLineByID(lineId);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(stopStations(reopened->record()), order);
    QList<long> reopenedIds;
    for (const BusStationLine* stop : reopened->record()->mlStationLine)
        reopenedIds << stop->stationLineID;
    // Compares the ids of the stop records, not of the stations, so it shows that the stops kept
    // their identity through the file and were not numbered anew.
    EXPECT_EQ(reopenedIds, stopIds);
    EXPECT_EQ(reopened->record()->name, QStringLiteral("1路"));
    EXPECT_EQ(reopened->record()->dischargeStartTime, 0);
}

// A loop line whose route comes back to its first link: the stops on that link belong to its
// first pass, before the stop on the link driven in between.
TEST_F(DemandTransitTest, ALoopLineStopsWhereItsRouteFirstReachesEachLink)
{
    ASSERT_NO_FATAL_FAILURE(buildBusLine());
    BusLine* record = mLine->record();
    // Makes sure the route is exactly two links, so that the append below gives a loop of from,
    // to, from.
    ASSERT_EQ(record->mlLink.size(), 2);
    record->mlLink.append(record->mlLink.first()); // from, to, from again
    keyOnItem(mLine, Qt::Key_E);
    BusLineEditor* editor = gpBusLineEditor;
    ASSERT_NE(editor, nullptr);
    transitChild<QToolButton>(editor, "btnListAll")->click();
    ASSERT_EQ(transitChild<QTableWidget>(editor, "twBusStation")->rowCount(), 3);
    transitChild<QPushButton>(editor, "btnSave")->click();
    // The same order as on the plain route. If the last pass over the first link counted instead,
    // the downstream station would come first.
    const QList<long> order{mNear->record()->busStationID, mFar->record()->busStationID, mNext->record()->busStationID};
    EXPECT_EQ(stopStations(record), order);
}

// Passenger arrivals and the stopping time belong to a line's stop at the station, while name and
// length belong to the station. One save writes both kinds.
TEST_F(DemandTransitTest, ABusStationEditedFromTheViewKeepsArrivalsPerLine)
{
    ASSERT_NO_FATAL_FAILURE(buildBusLine());
    keyOnItem(mFar, Qt::Key_E);
    BusStationEditor* editor = gpBusStationEditor;
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    auto* lines = transitChild<QTableWidget>(editor, "twBusLine");
    ASSERT_EQ(lines->rowCount(), 1);
    auto* add = transitChild<QPushButton>(editor, "btnAddPassCount");
    // Arrivals need a line to belong to, so adding is disabled until a line row has been picked.
    EXPECT_FALSE(add->isEnabled());
    lines->setCurrentCell(0, 0);
    // Setting the current cell raises no clicked signal, so the test emits it to do what a user's
    // click would.
    lines->clicked(lines->model()->index(0, 0));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_EQ(transitChild<QLineEdit>(editor, "leStoppedTime")->text(), QStringLiteral("5"));
    BusStationPassCountModel* model = editor->passCountModel();
    struct Row
    {
        QString start, end, count;
    };
    add->click();
    add->click();
    // Edited before the third row is added, because that row is built from this one.
    model->setData(model->index(1, 2), QStringLiteral("5400"));
    model->setData(model->index(1, 3), QStringLiteral("30"));
    add->click();
    // The second row was cut to 3601 to 5400, which is 1800 seconds, with 30 passengers. The third
    // takes over both: it starts at 5401, ends at 5401 + 1799 = 7200 and also has 30.
    const Row expected[] = {{"1", "3600", "60"}, {"3601", "5400", "30"}, {"5401", "7200", "30"}};
    ASSERT_EQ(model->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model->item(row, 1)->text(), expected[row].start) << row;
        EXPECT_EQ(model->item(row, 2)->text(), expected[row].end) << row;
        EXPECT_EQ(model->item(row, 3)->text(), expected[row].count) << row;
    }
    transitChild<QLineEdit>(editor, "leStoppedTime")->setText(QStringLiteral("30"));
    transitChild<QLineEdit>(editor, "leLength")->setText(QStringLiteral("45"));
    transitChild<QLineEdit>(editor, "leName")->setText(QStringLiteral("火车站"));
    const int opers = gpScene->mlOneOper.size();
    const double lengthBefore = mFar->record()->length;
    transitChild<QPushButton>(editor, "btnSave")->click();
    EXPECT_FALSE(editor->isVisible());
    BusStationLine* stop = mLine->record()->mlStationLine.first();
    // The stopping time and the arrivals are found at the line's stop, not in the station's
    // record.
    EXPECT_EQ(stop->parkingTime, 30);
    ASSERT_EQ(stop->mlPassengerArriving.size(), 3);
    EXPECT_EQ(stop->mlPassengerArriving.at(1)->endTime, 5400);
    EXPECT_DOUBLE_EQ(mFar->record()->length, 45.0);
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    EXPECT_EQ(gpScene->mlOneOper.last()->msName, QStringLiteral("公交站点编辑"));
    ASSERT_TRUE(undoLastEdit());
    // Undo brings back the station's own name and length. The stop's time and arrivals stay in
    // place, and the checks after the reopen count on them.
    EXPECT_EQ(mFar->record()->name, QStringLiteral("远站"));
    EXPECT_DOUBLE_EQ(mFar->record()->length, lengthBefore);

    const long stationId = mFar->record()->busStationID;
    const long lineId = mLine->record()->busLineID;
    ASSERT_NO_FATAL_FAILURE(saveAndReopen());
    GBusLine* line = gpScene->findGBusLineByID(lineId);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->record()->mlStationLine.size(), 1);
    const BusStationLine* reopened = line->record()->mlStationLine.first();
    EXPECT_EQ(reopened->busStationID, stationId);
    EXPECT_EQ(reopened->parkingTime, 30);
    ASSERT_EQ(reopened->mlPassengerArriving.size(), 3);
    for (int row = 0; row < 3; ++row) {
        // The expected table serves again here, now against the records read from the file.
        EXPECT_EQ(reopened->mlPassengerArriving.at(row)->startTime, expected[row].start.toLong());
        EXPECT_EQ(reopened->mlPassengerArriving.at(row)->passengerCount, expected[row].count.toInt());
    }
}

TEST_F(DemandTransitTest, PropertyWindowsListWhatTheirObjectHolds)
{
    ASSERT_NO_FATAL_FAILURE(buildBusLine());
    // Gives the line a second stop, so the station table must show two rows, while the third
    // station is on the route but not served.
    gpKovaInterface->netInterface()->addBusStationToLine(mLine, mNext);
    keyOnItem(mLine, Qt::Key_I);
    BusLineProperties* properties = mWindow->busLineProperties();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    auto* stations = transitChild<QTableWidget>(properties, "twBusStation");
    auto* links = transitChild<QTableWidget>(properties, "twLink");
    EXPECT_EQ(stations->rowCount(), 2);
    ASSERT_EQ(links->rowCount(), 2);
    // Links are listed in route order, so row 1 is the link the connector leads to.
    EXPECT_EQ(links->item(1, 0)->text().toLong(), mTo->mpLink->linkID);
    EXPECT_TRUE(transitChild<QLineEdit>(properties, "leName")->isReadOnly());
    // A click on a link row selects that link alone.
    links->setCurrentCell(1, 0);
    links->clicked(links->model()->index(1, 0));
    // Compared with a list of exactly one item, so an additional selected item would fail the
    // check too.
    EXPECT_EQ(gpScene->selectedItems(), QList<QGraphicsItem*>{mTo});
    properties->closeWindow();

    ASSERT_FALSE(gpScene->mlGDecisionPoint.isEmpty());
    GDecisionPoint* point = gpScene->mlGDecisionPoint.first();
    keyOnItem(point, Qt::Key_I);
    DecisionPointProperties* decision = mWindow->decisionPointProperties();
    ASSERT_NE(decision, nullptr);
    EXPECT_TRUE(decision->isVisible());
    EXPECT_EQ(transitChild<QLabel>(decision, "lblID")->text().toLong(), point->mpDecisionPoint->deciPointID);
    auto* routes = transitChild<QTableWidget>(decision, "twRoute");
    ASSERT_EQ(routes->rowCount(), point->mlGRouting.size());
    ASSERT_GT(routes->rowCount(), 0);
    EXPECT_GT(transitChild<QTableWidget>(decision, "twLink")->rowCount(), 0);
    // The window picks the first route on opening, without a click on the route table.
    EXPECT_EQ(decision->currentRoute(), point->mlGRouting.first());
    decision->closeWindow();
    EXPECT_FALSE(decision->isVisible());
}

// A new point takes its intervals from the item marked for copying or, without a mark, from the
// point with the highest id. It is on its link while the window is open and stays only after OK.
TEST_F(DemandTransitTest, ANewDeparturePointStartsFromItsTemplateAndLeavesWithoutOk)
{
    ASSERT_GE(gpScene->mlGDeparturePoint.size(), 2);
    GDeparturePoint* copied = gpScene->mlGDeparturePoint.first();
    // The additional interval makes the marked point recognisable as the template: two rows must
    // appear in the new point's table.
    copied->mpDeparturePoint->mlInterval.append(copied->mpDeparturePoint->mlInterval.first());
    keyOnItem(copied, Qt::Key_C); // the copy mark of the view
    ASSERT_EQ(gpView->mpCopyItem, copied);
    // Opened and cancelled to obtain the editor for the direct calls below. The copy mark has to
    // outlast this, since the next opening uses it.
    keyOnItem(copied, Qt::Key_E);
    DeparturePointEditor* editor = mWindow->departurePointEditor();
    transitChild<QPushButton>(editor, "btnCancel")->click();

    GLink* link = gpScene->mlGLink.last();
    const int points = gpScene->mlGDeparturePoint.size();
    const int opers = gpScene->mlOneOper.size();
    editor->openWindow(link); // as the departure point tool does on a link
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新建发车点"));
    EXPECT_EQ(gpView->mpCopyItem, nullptr); // the mark is used up
    ASSERT_EQ(editor->tableModel()->rowCount(), 2);
    const int length = copied->mpDeparturePoint->mlInterval.first().interval;
    // The second row starts right after the first one's length: a length of 3600 would give 3601.
    EXPECT_EQ(editor->tableModel()->item(1, 1)->text().toInt(), length + 1);
    ASSERT_NE(editor->currentPoint(), nullptr);
    EXPECT_EQ(editor->currentPoint()->parentItem(), link); // drawn on the link while open
    transitChild<QPushButton>(editor, "btnCancel")->click();
    EXPECT_EQ(gpScene->mlGDeparturePoint.size(), points);
    // Cancelling a new point leaves nothing to undo.
    EXPECT_EQ(gpScene->mlOneOper.size(), opers);

    // Without a mark the point with the highest id is the template; OK adds the point.
    long highest = 0;
    // Found before the window opens, because the new point would otherwise compete for the highest
    // id.
    for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
        highest = std::max(highest, point->mpDeparturePoint->departurePointID);
    editor->openWindow(link);
    const GDeparturePoint* templatePoint = gpScene->findGDeparturePointByID(highest);
    EXPECT_EQ(editor->tableModel()->rowCount(), templatePoint->mpDeparturePoint->mlInterval.size());
    // Fetched while the window is open, to check that OK puts this same object into the scene's
    // list and not a copy.
    GDeparturePoint* created = editor->currentPoint();
    transitChild<QPushButton>(editor, "btnSave")->click();
    ASSERT_EQ(gpScene->mlGDeparturePoint.size(), points + 1);
    EXPECT_EQ(gpScene->mlGDeparturePoint.last(), created);
    EXPECT_EQ(created->mpDeparturePoint->name, QString::number(created->mpDeparturePoint->departurePointID));
    ASSERT_EQ(gpScene->mlOneOper.size(), opers + 1);
    ASSERT_TRUE(undoLastEdit());
    EXPECT_EQ(gpScene->mlGDeparturePoint.size(), points);
}

// Empties a route's record for one connector and picks that connector in the table. The window
// then has to fill both the record and the lane connector table.
TEST_F(DemandTransitTest, AConnectorWithoutRecordedLaneConnectorsGetsAllOfThemWhenPicked)
{
    GDecisionPoint* point = nullptr;
    // A route is needed to have connectors to pick, so decision points without one are passed
    // over.
    for (GDecisionPoint* candidate : qAsConst(gpScene->mlGDecisionPoint))
        if (!candidate->mlGRouting.isEmpty()) {
            point = candidate;
            break;
        }
    ASSERT_NE(point, nullptr);
    GRouting* route = point->mlGRouting.first();
    keyOnItem(point, Qt::Key_I);
    DecisionPointProperties* window = mWindow->decisionPointProperties();
    ASSERT_EQ(window->shownPoint(), point);
    ASSERT_EQ(window->currentRoute(), route);
    auto* connectors = transitChild<QTableWidget>(window, "twConnector");
    auto* laneConnectors = transitChild<QTableWidget>(window, "twLaneConnector");
    ASSERT_GT(connectors->rowCount(), 0);
    const long connectorId = connectors->item(0, 0)->text().toLong();
    GConnector* connector = gpScene->findGConnectorByConnID(connectorId);
    ASSERT_NE(connector, nullptr);
    // takeAll() removes the entries from the route's hash and hands over their pointers, which are
    // then deleted, so the hash keeps no pointer to a freed entry.
    qDeleteAll(route->mhLCStruct.takeAll(connectorId));
    // Cleared so that the rows counted below must come from the click and not from the opening of
    // the window.
    laneConnectors->setRowCount(0);

    // A click selects the row.
    connectors->selectionModel()->select(connectors->model()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    connectors->clicked(connectors->model()->index(0, 0));
    const int all = connector->gLaneConnectors().size();
    EXPECT_EQ(laneConnectors->rowCount(), all);
    // The pick writes to the route as well as to the table: each lane connector of the connector
    // now has an entry under its id.
    EXPECT_EQ(route->mhLCStruct.values(connectorId).size(), all);
    // A second pick lists them from the route's record, newest first.
    connectors->clicked(connectors->model()->index(0, 0));
    // The same count again, so a second pick neither adds entries nor lists them twice.
    EXPECT_EQ(laneConnectors->rowCount(), all);
    window->closeWindow();
}

// An id that cannot be drawn part-way through OK: the box, the window stays open, and the network
// (saved before and after) is as it was; the allocator's counters and the save log are left out of
// the comparison.
TEST_F(DemandTransitTest, AnIdFailurePartWayThroughOkChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(buildBusLine());
    GDeparturePoint* point = gpScene->mlGDeparturePoint.first();
    BusStationLine* stop = mLine->record()->mlStationLine.first();
    // Added by hand with a fixed id before the first save. It is therefore part of the reference
    // dump, and the checks at the end can recognise it.
    stop->mlPassengerArriving << new PassengerArriving(901, 1, 600, 5);
    mWindow->form().actionSave->trigger();
    const QStringList skip{QStringLiteral("IDGenerater"), QStringLiteral("Logger")}; // counters, save log
    const QStringList before = recorddump::dumpDatabaseFile(mPath, skip);
    // Two empty dumps would compare as equal, so an empty reference must stop the test here.
    ASSERT_FALSE(before.isEmpty());

    struct Case
    {
        const char* what;
        // Kept as a function so that each window is opened in its own turn, after the previous one
        // has been cancelled.
        std::function<QMainWindow*()> open; // opens the window with three rows needing ids
        QString message;
    };
    const Case cases[] = {
        {"departure intervals",
         [&]() -> QMainWindow* {
             // Each interval draws a new id on OK, so with at least three rows the second draw
             // fails while others are still to come.
             keyOnItem(point, Qt::Key_E);
             DeparturePointEditor* editor = mWindow->departurePointEditor();
             while (editor->tableModel()->rowCount() < 3)
                 transitChild<QToolButton>(editor, "btnAdd")->click();
             return editor;
         },
         QStringLiteral("错误信息|在获取发车间隔ID时发生错误！")},
        {"station links",
         [&]() -> QMainWindow* {
             keyOnItem(mLine, Qt::Key_E);
             // The far station already has its stop record, so ids are drawn for the other two.
             // The first draw succeeds and the second fails.
             transitChild<QToolButton>(gpBusLineEditor, "btnListAll")->click(); // two new stops
             return gpBusLineEditor;
         },
         QStringLiteral("错误信息|在获取站点线路关系ID时发生错误！")},
        {"passenger arrivals",
         [&]() -> QMainWindow* {
             keyOnItem(mFar, Qt::Key_E);
             auto* lines = transitChild<QTableWidget>(gpBusStationEditor, "twBusLine");
             lines->setCurrentCell(0, 0);
             lines->clicked(lines->model()->index(0, 0));
             transitChild<QPushButton>(gpBusStationEditor, "btnAddPassCount")->click();
             transitChild<QPushButton>(gpBusStationEditor, "btnAddPassCount")->click();
             // The stopping time and the name are changed as well, so that a save which wrote them
             // before drawing all ids would show in the stop, the station and the dump.
             transitChild<QLineEdit>(gpBusStationEditor, "leStoppedTime")->setText(QStringLiteral("99"));
             transitChild<QLineEdit>(gpBusStationEditor, "leName")->setText(QStringLiteral("改名"));
             return gpBusStationEditor;
         },
         QStringLiteral("错误信息|在获取乘客到站信息ID时发生错误！")},
    };
    for (const Case& c : cases) {
        mDialogs.clear();
        const int opers = gpScene->mlOneOper.size();
        QMainWindow* window = c.open();
        ASSERT_NE(window, nullptr) << c.what;
        // Armed after the window has been opened, so that draws made while opening do not count.
        // The second draw fails, when one id has already been given out, and 0 switches the
        // failure off before Cancel.
        IdTable::failDrawForTest(2);
        transitChild<QPushButton>(window, "btnSave")->click();
        IdTable::failDrawForTest(0);
        EXPECT_EQ(messages(), QStringList(c.message)) << c.what;
        EXPECT_TRUE(window->isVisible()) << c.what;
        // A refused OK must not leave an entry that undo would later act on.
        EXPECT_EQ(gpScene->mlOneOper.size(), opers) << c.what;
        transitChild<QPushButton>(window, "btnCancel")->click();
    }
    // Still the 5 the stop had at the beginning, not the 99 typed into the window.
    EXPECT_EQ(stop->parkingTime, 5);
    ASSERT_EQ(stop->mlPassengerArriving.size(), 1);
    // The arrival made by hand is still there with its own id and was not replaced by a renumbered
    // one.
    EXPECT_EQ(stop->mlPassengerArriving.first()->passengerArrivingID, 901);
    // Saved again so that the file reflects the records as they are now. The dump uses the same
    // skip list as the first, so a difference points to something a failed OK has changed.
    mWindow->form().actionSave->trigger();
    recorddump::expectSameDump(before, recorddump::dumpDatabaseFile(mPath, skip), QStringLiteral("after the failures"));
}

} // namespace test_demand_transit
