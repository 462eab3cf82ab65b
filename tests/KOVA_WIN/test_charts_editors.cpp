// The result chart editors opened from the main window's slots over result folders written as
// the kernel writes them: folders chosen (and refused) through the dialog service, detectors
// listed, data items imported, the data set each chart window receives, and a saved chart's
// table read back. Network files and detector names with "." and ",".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "BusLineChartEditor.h"
#include "BusLineChartView.h"
#include "ChartsTestSupport.h"
#include "FileHelper.h"
#include "HeatMapSTCChartEditor.h"
#include "KOVA.h"
#include "MainWindowTestSupport.h"
#include "KOVA_MODEL_Words.h"
#include "KOVA_SIMU_Words.h"
#include "KovaScriptedDialogs.h"
#include "KovaTestSupport.h"
#include "KovaWinGlobals.h"
#include "PedestrianTravelChartEditor.h"
#include "ResultChartEditor.h"
#include "SelDetectorForChartModel.h"
#include "VehicleDrivinfoChartEditior.h"
#include "VehicleDrivinfoChartView.h"
#include "VehicleQueueChartEditior.h"
#include "VehicleQueueChartView.h"
#include "VehicleTravelChartEditor.h"

namespace test_charts_editors {
using chartstest::writeResultFile;

// Builds one line of a collector sample file. The interval is the first field, the third is the
// interval times 60 and the speed is the eighth: samplesOf(2, 20) gives
// "2,7,120,10,小客车,4.5,50,20,0.1,20,2". The other fields are constants, so the expected speeds in
// the tests depend on the last argument alone.
QString samplesOf(int interval, double speed)
{
    return QStringLiteral("%1,7,%2,10,小客车,4.5,50,%3,0.1,20,2").arg(interval).arg(interval * 60).arg(speed);
}

// Owns one main window per test and answers its dialogs from a script. A test writes result files
// under mRoot, runs a slot by name, works the editor's widgets by their object names, and then
// compares the data set the chart window holds with figures worked out by hand.
class ChartEditorsTest : public kovatest::Test
{
protected:
    ChartEditorsTest()
    {
        // The scripted dialogs are installed before the main window is built, so a request made
        // during its construction already reaches the script and cannot block the run.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        mRoot = kovatest::tempRoot();
    }
    // Deleting a null pointer does nothing, so a test may delete the window itself as long as it
    // then sets mWindow to null.
    ~ChartEditorsTest() override { delete mWindow; }
    // The assertion leaves this helper and not the calling test: after a failed invoke the test
    // goes on, so callers check the editor's visibility or pointer themselves before they rely on
    // it.
    void invoke(const char* slot) { ASSERT_TRUE(mainwintest::invokeCommand(mWindow, slot)) << slot; }
    // Chooses the folder for the slot (empty: cancels the dialog).
    void choose(QWidget* editor, int slot, const QString& folder)
    {
        // The answer has to be queued before the click, because the button asks for the folder
        // while click() is still running.
        mDialogs.pushPath(folder);
        editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult%1").arg(slot))->click();
    }
    // The null check stops a renamed button from crashing the run. As in invoke, the failure ends
    // the helper and the caller continues. The function must stay void for ASSERT_NE to compile.
    static void click(QWidget* editor, const char* name)
    {
        QPushButton* button = editor->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Gives each row as "name|detectors", for example "A|A,A1", in table order. Both cells of a
    // row must hold an item, since item() returns null for a cell that was not set.
    static QStringList items(const QTableWidget* table)
    {
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r)
            rows.append(table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text());
        return rows;
    }
    // Keeps the model's row order, so a comparison with the result checks the order of the
    // detectors as well as their presence.
    static QStringList namesOf(const SelDetectorForChartModel* model)
    {
        QStringList names;
        for (const DetectorForChartRow& row : model->rows())
            names.append(row.name);
        return names;
    }
    // Replaces the imported data items with rows of the test's own. The row count taken before
    // insertRow is the index of the new last row, and the table takes ownership of the items given
    // to setItem.
    static void setItems(QTableWidget* table, const QList<QPair<QString, QString>>& rows)
    {
        table->setRowCount(0);
        for (const auto& row : rows) {
            const int r = table->rowCount();
            table->insertRow(r);
            table->setItem(r, 0, new QTableWidgetItem(row.first));
            table->setItem(r, 1, new QTableWidgetItem(row.second));
        }
    }
    // Drops the labels and keeps the order of the points. For delay charts the list therefore ends
    // with the run's mean, which comes after the data items.
    static QList<double> values(const ChartSeries& series)
    {
        QList<double> list;
        for (const ChartPoint& point : series.points)
            list.append(point.value);
        return list;
    }
    // A file that cannot be opened reads as an empty string, which fails the comparison with the
    // expected table. It is opened without text translation, so the line ends are compared exactly
    // as they were written.
    static QString readUtf8(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Holds the queued answers and the requests made so far. As a member it is destroyed after the
    // destructor body has deleted the main window, so it is still there for dialogs asked while
    // the window closes.
    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
    QString mRoot;
};

// The result windows start their folder choice in the workspace's results, and "图表" with no
// folder chosen says what to do instead of doing nothing.
TEST_F(ChartEditorsTest, ResultWindowsStartInTheResultsAndAChartWithoutFolderSaysSo)
{
    // A null title means that the window's title is not compared for that slot.
    const struct
    {
        const char* slot;
        const char* title;
    } cases[] = {{"vehiDrivinfoChart", "编辑数据采集器结果"}, {"vehiQueueChart", nullptr}};
    for (const auto& c : cases) {
        invoke(c.slot);
        QWidget* editor = nullptr;
        // The editor is looked up among the visible top-level windows, and the last match wins.
        // That is why each round closes its editor before the next slot runs: two open editors
        // would make the result ambiguous.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<ResultChartEditor*>(top))
                editor = top;
        ASSERT_NE(editor, nullptr) << c.slot;
        if (c.title)
            EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(c.title));
        // Requests are counted from here. The chart button without a folder must add exactly one
        // message, and the folder button then adds the second request, whose starting folder is
        // compared below. Both paths are cleaned first, so a trailing or doubled separator makes
        // no difference.
        mDialogs.clear();
        click(editor, "btnSure");
        ASSERT_EQ(mDialogs.asked().size(), 1) << c.slot;
        EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("选择仿真结果文件夹"))) << c.slot;
        choose(editor, 1, QString());
        ASSERT_EQ(mDialogs.asked().size(), 2);
        EXPECT_EQ(QDir::cleanPath(mDialogs.asked().at(1).dir), QDir::cleanPath(FileHelper::simuResultRoot())) << c.slot;
        static_cast<ResultChartEditor*>(editor)->closeWindow();
    }
}

// Every result window opened from its menu shows its tables' headings whole: no column is
// narrower than its heading.
TEST_F(ChartEditorsTest, ResultWindowsShowTheirHeadingsWhole)
{
    // Takes a plain QWidget because it serves both the result editors and the pedestrian dialog,
    // which is not handled as a ResultChartEditor here.
    const auto expectHeadingsWhole = [](QWidget* editor, const char* slot) {
        // The window's own heading is as high as its text needs.
        if (auto* title = editor->findChild<QLabel*>(QStringLiteral("lblTitle")))
            EXPECT_GE(title->height(), title->sizeHint().height()) << slot;
        const QList<QTableView*> tables = editor->findChildren<QTableView*>();
        // Without this check an editor in which no table is found would pass, as the loop below
        // would have nothing to compare.
        EXPECT_FALSE(tables.isEmpty()) << slot;
        for (QTableView* table : tables) {
            QHeaderView* header = table->horizontalHeader();
            for (int column = 0; column < header->count(); ++column) {
                // A hidden column has the width 0 and would fail the comparison although nobody
                // sees its heading.
                if (table->isColumnHidden(column))
                    continue;
                EXPECT_GE(table->columnWidth(column), header->sectionSizeHint(column))
                    << slot << " " << table->objectName().toStdString() << " column " << column << " "
                    << table->model()->headerData(column, Qt::Horizontal).toString().toStdString();
            }
        }
    };
    for (const char* slot :
         {"vehiDrivinfoChart", "vehiQueueChart", "vehiTravelChart", "busLineChart", "heatMapSTCChart"}) {
        invoke(slot);
        QWidget* editor = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && qobject_cast<ResultChartEditor*>(top))
                editor = top;
        ASSERT_NE(editor, nullptr) << slot;
        expectHeadingsWhole(editor, slot);
        static_cast<ResultChartEditor*>(editor)->closeWindow();
    }
    // The pedestrian travel window is a dialog of its own: looked at while it is open.
    PedestrianTravelChartEditor* pedestrian = mWindow->pedestrianTravelChartEditor();
    // The slot below does not return while the dialog is open, so the check is queued first and
    // runs once the dialog's own event loop turns. The reject() at its end is what lets the slot
    // return; without it the test would hang.
    QTimer::singleShot(0, [&] {
        expectHeadingsWhole(pedestrian, "pedestrianTravelChart");
        pedestrian->reject();
    });
    invoke("pedestrianTravelChart");
    EXPECT_FALSE(pedestrian->isVisible());
}

// The five folder fields of each result window are filled by their buttons only: they take no
// focus, look read-only (the window's colour, not a white field to type into), say which button
// fills them, and show a long folder whole as their tool tip.
TEST_F(ChartEditorsTest, TheResultFolderFieldsLookReadOnlyAndTakeNoFocus)
{
    // The accessor is stored as a function so that it is called after the slot has run, since
    // these editors are made at their first opening.
    struct Case
    {
        const char* slot;
        std::function<ResultChartEditor*(KOVA*)> editor;
    };
    const Case cases[] = {
        {"vehiDrivinfoChart", [](KOVA* w) -> ResultChartEditor* { return w->vehicleDrivinfoChartEditor(); }},
        {"vehiQueueChart", [](KOVA* w) -> ResultChartEditor* { return w->vehicleQueueChartEditor(); }},
        {"vehiTravelChart", [](KOVA* w) -> ResultChartEditor* { return w->vehicleTravelChartEditor(); }},
        {"busLineChart", [](KOVA* w) -> ResultChartEditor* { return w->busLineChartEditor(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        invoke(c.slot);
        ResultChartEditor* editor = c.editor(mWindow);
        ASSERT_TRUE(editor && editor->isVisible());
        for (int n = 1; n <= 5; ++n) {
            auto* field = editor->findChild<QLineEdit*>(QStringLiteral("leFile%1").arg(n));
            ASSERT_NE(field, nullptr) << n;
            EXPECT_TRUE(field->isReadOnly());
            EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
            // Base is the colour a line edit paints behind its text and Window that of the
            // surrounding dialog, so equal colours make the field blend in.
            EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
            EXPECT_TRUE(field->placeholderText().contains(QStringLiteral("文件%1").arg(n)))
                << field->placeholderText().toStdString();
        }
        auto* first = editor->findChild<QLineEdit*>(QStringLiteral("leFile1"));
        // setText works on a read-only field; read-only stops the user's typing but not the
        // program. The tool tip has to follow the text whichever way it was set.
        first->setText(QStringLiteral("/a/very/long/result/folder"));
        EXPECT_EQ(first->toolTip(), first->text());
        editor->close();
    }
}

// Charts two runs of one network. Mean speed is taken from the lines of the sample files, while
// flow adds up the last field of the aggregate files. The numbers are chosen so that averaging per
// detector, or reading the wrong file, gives a different result.
TEST_F(ChartEditorsTest, CollectorChartPoolsTheSamplesOfEachDataItemPerRun)
{
    const QString sampleHeader = gSimuWords.mCollectorSampleHeader;
    const QString aggrHeader = gSimuWords.mCollectorAggrHeader;
    const QString& samples = gSimuWords.mCollectorSampleFilePrefix;
    const QString& aggregates = gSimuWords.mCollectorAggrFilePrefix;
    // The comma and the second dot in the file name are deliberate. The series name must lose
    // ".kova" alone and stay "cross,x.v2", and the comma forces quotes in the saved table.
    const QString first = chartstest::runFolder(mRoot, QStringLiteral("cross,x.v2.kova"), QStringLiteral("1"));
    // The last fields give the flow of A, 2 + 3 = 5. The speed of A must come from the samples,
    // (10 + 20) / 2 = 15; a mean of the fourth fields here would be 17.5.
    writeResultFile(first, aggregates, QStringLiteral("A"), 1, aggrHeader, {"1,1,300,15,3.5,2", "2,301,600,20,4,3"});
    writeResultFile(first, samples, QStringLiteral("A"), 1, sampleHeader, {samplesOf(1, 10), samplesOf(2, 20)});
    writeResultFile(first, aggregates, QStringLiteral("A1"), 2, aggrHeader, {"1,1,300,100,1,1"});
    writeResultFile(first, samples, QStringLiteral("A1"), 2, sampleHeader, {samplesOf(1, 100)});
    writeResultFile(first, aggregates, QStringLiteral("B"), 3, aggrHeader, {"1,1,300,30,1,4"});
    // The line "1,short" has too few fields to hold a speed and must add neither a value nor a
    // count to the mean of B.
    writeResultFile(first, samples, QStringLiteral("B"), 3, sampleHeader, {samplesOf(1, 30), "1,short"});
    // A second collector named B (another id) is pooled with the first.
    writeResultFile(first, aggregates, QStringLiteral("B"), 4, aggrHeader, {"1,1,300,60,1,6"});
    // The sample of 999 lies behind an empty line and must not be read. B stays at (30 + 60) / 2 =
    // 45; with the third sample it would be 363.
    writeResultFile(first, samples, QStringLiteral("B"), 4, sampleHeader, {samplesOf(1, 60), "", samplesOf(2, 999)});
    writeResultFile(first, aggregates, QStringLiteral("N.1"), 5, aggrHeader, {"1,1,300,50,1,1"});
    writeResultFile(first, samples, QStringLiteral("N.1"), 5, sampleHeader, {samplesOf(1, 50)});
    const QString second = chartstest::runFolder(mRoot, QStringLiteral("cross,x.v2.kova"), QStringLiteral("2"));
    writeResultFile(second, aggregates, QStringLiteral("A"), 1, aggrHeader, {"1,1,300,40,1,7"});
    writeResultFile(second, samples, QStringLiteral("A"), 1, sampleHeader, {samplesOf(1, 40)});
    // Z gets an aggregate file and no sample file, yet it is expected in the detector list: the
    // aggregate file is enough for a detector to be listed.
    writeResultFile(second, aggregates, QStringLiteral("Z"), 9, aggrHeader, {"1,1,300,40,1,7"});
    // A folder that holds queue results and no collector results, used below as the one that must
    // be refused.
    const QString queues = chartstest::runFolder(mRoot, QStringLiteral("other.kova"), QStringLiteral("1"));
    writeResultFile(queues, gSimuWords.mQueueAggrFilePrefix, QStringLiteral("Q"), 1, gSimuWords.mQueueAggrHeader,
                    {"1,1,300,1,0,1,1,1"});

    invoke("vehiDrivinfoChart");
    VehicleDrivinfoChartEditior* editor = mWindow->vehicleDrivinfoChartEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑数据采集器结果"));

    choose(editor, 1, queues);
    // One request is the folder chooser and the other the refusal. The count also shows that
    // opening the editor asked nothing.
    ASSERT_EQ(mDialogs.asked().size(), 2);
    EXPECT_EQ(mDialogs.asked().at(0).title, QStringLiteral("选择仿真结果文件夹"));
    EXPECT_EQ(mDialogs.asked().at(1).text, QStringLiteral("所选文件夹没有检测器数据"));
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("leFile1"))->text().isEmpty());

    choose(editor, 1, first);
    choose(editor, 3, second);
    choose(editor, 2, first); // already shown in slot 1: ignored
    EXPECT_TRUE(editor->findChild<QLineEdit*>(QStringLiteral("leFile2"))->text().isEmpty());
    // The folders are returned in slot order without the empty slots: slot 1 and slot 3 give a
    // list of two.
    EXPECT_EQ(editor->folders(), (QStringList{first, second}));
    // The list is the sorted union over the chosen runs. B appears once although two collectors
    // have that name, and Z comes from the second run.
    EXPECT_EQ(namesOf(editor->detectorModel()), (QStringList{"A", "A1", "B", "N.1", "Z"}));

    // Cancelling slot 3 drops the detectors only that run had.
    choose(editor, 3, QString());
    EXPECT_EQ(namesOf(editor->detectorModel()), (QStringList{"A", "A1", "B", "N.1"}));
    choose(editor, 3, second);

    click(editor, "btnImport");
    // The import groups detectors by their name without its trailing digits: A and A1 both fall
    // under "A", while "N.1" becomes "N." because the dot is not a digit.
    EXPECT_EQ(items(editor->contentTable()), (QStringList{"A|A,A1", "B|B", "N.|N.1", "Z|Z"}));
    // A alone, next to A with A1.
    setItems(editor->contentTable(), {{"A+A1", "A,A1"}, {"A", "A"}, {"B", "B"}, {"N.1", "N.1"}, {"none", "X"}});
    click(editor, "btnSure");
    VehicleDrivinfoChartView* view = editor->view();
    ASSERT_TRUE(view->isVisible());
    ChartDataSet set = view->dataSet();
    EXPECT_EQ(set.title, QStringLiteral("平均行车速度"));
    EXPECT_EQ(set.unit, QStringLiteral("km/h"));
    EXPECT_FALSE(set.integerValues);
    // Both series carry the same name because it comes from the network file and not from the
    // run's folder.
    EXPECT_EQ(set.seriesNames, (QStringList{"cross,x.v2", "cross,x.v2"}));
    ASSERT_EQ(set.series.size(), 2);
    const QList<double> speeds = values(set.series.at(0));
    ASSERT_EQ(speeds.size(), 5);
    // The three lines of A and A1 give 130 / 3 = 43.33. Averaging the two detectors' means, 15 and
    // 100, would give 57.5.
    EXPECT_DOUBLE_EQ(speeds.at(0), (10 + 20 + 100) / 3.0) << "pooled lines, not a mean of means";
    EXPECT_DOUBLE_EQ(speeds.at(1), 15);
    EXPECT_DOUBLE_EQ(speeds.at(2), 45) << "both collectors named B; reading stops at the empty line";
    EXPECT_DOUBLE_EQ(speeds.at(3), 50);
    // X names no detector. The data item still gets a point, with the value 0, so the points stay
    // in step with the rows of the content table.
    EXPECT_DOUBLE_EQ(speeds.at(4), 0);
    // The second run has samples for A alone, so "A+A1" and "A" both give 40 and the items without
    // samples in this run give 0.
    EXPECT_EQ(values(set.series.at(1)), (QList<double>{40, 40, 0, 0, 0}));
    // isVisibleTo asks whether the frame itself is hidden inside the view, whether or not the view
    // is on the screen. The frame goes with the speed chart and is hidden for the flow chart.
    EXPECT_TRUE(view->findChild<QFrame*>(QStringLiteral("evaluateFrame"))->isVisibleTo(view));

    editor->findChild<QRadioButton*>(QStringLiteral("rdbtn2"))->setChecked(true);
    click(editor, "btnSure");
    set = view->dataSet();
    EXPECT_EQ(set.title, QStringLiteral("路段流量"));
    EXPECT_EQ(set.unit, QStringLiteral("veh"));
    EXPECT_TRUE(set.integerValues);
    // Sums of the last aggregate fields: A+A1 = 2 + 3 + 1 = 6, A = 5, B = 4 + 6 = 10 over both
    // collectors of that name, N.1 = 1, and 0 for the unknown detector.
    EXPECT_EQ(values(set.series.at(0)), (QList<double>{6, 5, 10, 1, 0}));
    EXPECT_FALSE(view->findChild<QFrame*>(QStringLiteral("evaluateFrame"))->isVisibleTo(view));

    // Saved: the picture and its table, read back.
    const QString picture = mRoot + QStringLiteral("/flow.png");
    mDialogs.pushPath(picture, QStringLiteral("PNG(*.png)"));
    click(view, "btnSave");
    // The proposed file name joins the network's name and the chart's title with an underscore.
    EXPECT_TRUE(mDialogs.asked().last().dir.endsWith(QStringLiteral("/cross,x.v2_路段流量")));
    EXPECT_TRUE(QFile::exists(picture));
    // The table is written beside the picture under the same base name. Its first cell is the
    // title with the unit, the data items follow as columns, and each run is a row whose name is
    // quoted because of its comma.
    EXPECT_EQ(readUtf8(mRoot + QStringLiteral("/flow.csv")),
              QStringLiteral("路段流量(veh),A+A1,A,B,N.1,none\n\"cross,x.v2\",6,5,10,1,0\n\"cross,x.v2\",7,7,0,0,0\n"));

    // Three turns of the labels stay for the next chart.
    for (int i = 0; i < 3; ++i)
        click(view, "btnRotateLabel");
    click(editor, "btnSure");
    EXPECT_EQ(view->labelAngle(), -54);

    // A new opening starts afresh.
    invoke("vehiDrivinfoChart");
    // The editor pointer from the first opening is still in use here: a reopened editor is the
    // same object with its folders, data items and detectors cleared.
    EXPECT_TRUE(editor->folders().isEmpty());
    EXPECT_EQ(editor->contentTable()->rowCount(), 0);
    EXPECT_EQ(editor->detectorModel()->rowCount(), 0);
    EXPECT_EQ(mWindow->vehicleDrivinfoChartEditor(), editor) << "kept, not made again";
}

TEST_F(ChartEditorsTest, DeletingDataItemsRemovesExactlyTheSelectedRows)
{
    invoke("vehiDrivinfoChart");
    VehicleDrivinfoChartEditior* editor = mWindow->vehicleDrivinfoChartEditor();
    QTableWidget* table = editor->contentTable();
    setItems(table, {{"0", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}, {"4", "e"}});
    // Row 3 is selected by one cell and row 1 by two. Removing a row per selected cell would take
    // one row too many, and removing row 1 before row 3 without allowing for the shift would
    // delete "e" in place of "d".
    table->selectionModel()->select(table->model()->index(3, 1), QItemSelectionModel::Select);
    table->selectionModel()->select(table->model()->index(1, 0), QItemSelectionModel::Select);
    table->selectionModel()->select(table->model()->index(1, 1), QItemSelectionModel::Select);
    click(editor, "btnDelete");
    EXPECT_EQ(items(table), (QStringList{"0|a", "2|c", "4|e"}));
}

// Each of the four measures is averaged over the intervals where that measure itself is not zero,
// pooled over the detectors of a data item.
TEST_F(ChartEditorsTest, QueueChartAveragesTheIntervalsThatHadAQueue)
{
    const QString header = gSimuWords.mQueueAggrHeader;
    const QString& word = gSimuWords.mQueueAggrFilePrefix;
    const QString run = chartstest::runFolder(mRoot, QStringLiteral("net.kova"), QStringLiteral("1"));
    // Interval 4 has a maximum of 0 but a mean length of 7.50, so it counts for the second measure
    // and not for the first. Interval 5 is one field short: its maximum, mean length and vehicle
    // count are used, and it adds nothing to the stops.
    writeResultFile(run, word, QStringLiteral("A"), 1, header,
                    {"1,1,300,20,0,0.00,0,0", "2,301,600,40,0,12.50,2.5,1.5", "3,601,900,0,0,0.00,0,0",
                     "4,901,1200,0,0,7.50,1,0.5", "5,1201,1500,10,0,1,1"});
    writeResultFile(run, word, QStringLiteral("B"), 2, header, {"1,1,300,30,0,0,0,0"});
    // C has nothing but zeros, so no interval is left to average and the result must be 0, not a
    // division by zero.
    writeResultFile(run, word, QStringLiteral("C"), 3, header, {"1,1,300,0,0,0,0,0"});

    invoke("vehiQueueChart");
    VehicleQueueChartEditior* editor = mWindow->vehicleQueueChartEditor();
    ASSERT_TRUE(editor->isVisible());
    choose(editor, 1, run);
    click(editor, "btnImport");
    EXPECT_EQ(items(editor->contentTable()), (QStringList{"A|A", "B|B", "C|C"}));
    setItems(editor->contentTable(), {{"AB", "A,B"}, {"A", "A"}, {"C", "C"}});

    struct Case
    {
        const char* button;
        const char* title;
        const char* unit;
        QList<double> values;
    };
    // Field 4 holds the maximum and fields 6 to 8 the other three measures. For A alone the
    // maximum is (20 + 40 + 10) / 3, the mean length 21 / 3 = 7, the vehicles 4.5 / 3 = 1.5 and
    // the stops (1.5 + 0.5) / 2 = 1. B adds its 30 to the maximum and zeros, which are skipped, to
    // the rest.
    const Case cases[] = {
        {"rdbtn1", "平均最大排队长度", "m", {(20 + 40 + 10 + 30) / 4.0, (20 + 40 + 10) / 3.0, 0}},
        {"rdbtn2", "平均排队长度", "m", {(12.5 + 7.5 + 1) / 3.0, 7, 0}},
        {"rdbtn3", "平均排队车辆数", "veh", {(2.5 + 1 + 1) / 3.0, 1.5, 0}},
        {"rdbtn4", "平均停车次数", "times", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        editor->findChild<QRadioButton*>(QLatin1String(c.button))->setChecked(true);
        click(editor, "btnSure");
        const ChartDataSet set = editor->view()->dataSet();
        EXPECT_EQ(set.title, QString::fromUtf8(c.title));
        EXPECT_EQ(set.unit, QLatin1String(c.unit));
        ASSERT_EQ(set.series.size(), 1);
        const QList<double> got = values(set.series.first());
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.values.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got.at(i), c.values.at(i), 1e-9) << i;
    }

    // A collector folder is refused with the queue counters' words.
    const QString collectors = chartstest::runFolder(mRoot, QStringLiteral("net.kova"), QStringLiteral("2"));
    writeResultFile(collectors, gSimuWords.mCollectorAggrFilePrefix, QStringLiteral("A"), 1,
                    gSimuWords.mCollectorAggrHeader, {"1,1,300,1,1,1"});
    choose(editor, 2, collectors);
    EXPECT_EQ(mDialogs.asked().last().text, QStringLiteral("所选文件夹没有排队数据"));
}

// Travel times are weighted by the vehicle count in the last aggregate field. Delays are worked
// out per sample as the travel time less the distance divided by the desired speed.
TEST_F(ChartEditorsTest, TravelChartWeighsTravelTimesAndComputesDelaysWithTheirLevel)
{
    const QString run = chartstest::runFolder(mRoot, QStringLiteral("net.kova"), QStringLiteral("1"));
    const QString& aggr = gSimuWords.mTravelAggrFilePrefix;
    const QString& samples = gSimuWords.mTravelSampleFilePrefix;
    writeResultFile(run, aggr, QStringLiteral("A"), 3, gSimuWords.mTravelAggrHeader,
                    {"1,1,300,20,100,5,10", "2,301,600,40,100,5,30", "3,601,900,50,100,5,0"});
    // The desired speed of 36 km/h is 10 m/s, so 100 m take 10 s. The first sample is delayed by
    // 30 - 10 = 20 s, the second is faster than desired and counts as 0, and the third has no
    // desired speed and counts as 0 too. All three stay in the divisor: 20 / 3.
    writeResultFile(run, samples, QStringLiteral("A"), 3, gSimuWords.mTravelSampleHeader,
                    {"1,1,300,7,0,30,30,100,20,36", "1,1,300,8,0,5,5,100,0,36", "1,1,300,9,0,9,9,100,0,0"});
    writeResultFile(run, aggr, QStringLiteral("B"), 4, gSimuWords.mTravelAggrHeader, {"1,1,300,60,100,5,10"});
    writeResultFile(run, samples, QStringLiteral("B"), 4, gSimuWords.mTravelSampleHeader,
                    {"1,1,300,7,0,100,100,100,0,36"});
    // Pedestrian files in the same folder are not vehicle detectors.
    writeResultFile(run, gModelWords.mPedestrian010, QStringLiteral("P"), 5, gModelWords.mPedestrian012,
                    {"1,1,300,20,10,1,4"});

    invoke("vehiTravelChart");
    VehicleTravelChartEditor* editor = mWindow->vehicleTravelChartEditor();
    // The run goes into slot 2 while slot 1 is empty; the slots need not be filled from the first.
    choose(editor, 2, run);
    EXPECT_EQ(namesOf(editor->detectorModel()), (QStringList{"A", "B"}));
    setItems(editor->contentTable(), {{"A", "A"}, {"AB", "A, B"}, {"both", "A,B"}});
    click(editor, "btnSure");
    ChartDataSet set = editor->view()->dataSet();
    EXPECT_EQ(set.title, QStringLiteral("平均行程时间"));
    EXPECT_EQ(set.unit, QStringLiteral("s"));
    ASSERT_EQ(set.series.size(), 1);
    // For A this is (20 * 10 + 40 * 30) / 40 = 35, and the interval without vehicles has no
    // weight. With B's 60 * 10 added it is 2000 / 50 = 40.
    EXPECT_EQ(values(set.series.first()), (QList<double>{35, 35, (200 + 1200 + 600) / 50.0}))
        << "a blank after the comma names no detector";
    EXPECT_FALSE(editor->view()->findChild<QFrame*>(QStringLiteral("evaluateFrame"))->isVisibleTo(editor->view()));

    editor->findChild<QRadioButton*>(QStringLiteral("rdbtn2"))->setChecked(true);
    click(editor, "btnSure");
    set = editor->view()->dataSet();
    EXPECT_EQ(set.title, QStringLiteral("平均行车延误"));
    // Three data items and one more point, the run's mean delay, which is put last.
    ASSERT_EQ(set.series.first().points.size(), 4);
    EXPECT_DOUBLE_EQ(set.series.first().points.at(0).value, 20 / 3.0);
    EXPECT_EQ(set.series.first().points.at(3).label, QStringLiteral("车均延误"));
    // The run's mean over every data item's samples: A in all three rows, B in the last.
    const double mean = (20 + 20 + 20 + 90) / 10.0;
    EXPECT_DOUBLE_EQ(set.series.first().points.at(3).value, mean);
    ASSERT_EQ(editor->summaries().size(), 1);
    EXPECT_DOUBLE_EQ(editor->summaries().first().meanDelay, mean);
    EXPECT_EQ(editor->view()->findChild<QLabel*>(QStringLiteral("lblDelay"))->text(),
              QStringLiteral("net 车均控制延误为 %1s, 单交叉口服务水平为 一级").arg(mean, 0, 'f', 2));
    EXPECT_TRUE(editor->view()->findChild<QFrame*>(QStringLiteral("evaluateFrame"))->isVisibleTo(editor->view()));

    struct Level
    {
        double delay;
        const char* vehicles;
        const char* persons;
    };
    // The values sit on and just above the limits. A limit belongs to the better level: for
    // vehicles 30 is still the first level and 30.01 the second. For persons the limits are
    // tighter, with 10 as the end of the first level and 30 as the end of the third.
    const Level levels[] = {{10, "一级", "一级"},    {10.5, "一级", "二级"}, {30, "一级", "三级"},
                            {30.01, "二级", "四级"}, {50, "二级", "四级"},   {60, "三级", "四级"},
                            {60.5, "四级", "四级"}};
    for (const Level& level : levels) {
        EXPECT_EQ(VehicleTravelChartView::serviceLevel(level.delay, false), QString::fromUtf8(level.vehicles));
        EXPECT_EQ(VehicleTravelChartView::serviceLevel(level.delay, true), QString::fromUtf8(level.persons));
    }
}

TEST_F(ChartEditorsTest, PedestrianChartReadsOnlyThePedestrianDetectorsInItsModalDialog)
{
    // The vehicle file for G1 is a decoy under the same detector name. Its 500 s for 100 vehicles
    // would push the mean travel time far above the expected 18 s if it were read.
    const QString run = chartstest::runFolder(mRoot, QStringLiteral("walk.kova"), QStringLiteral("1"));
    writeResultFile(run, gSimuWords.mTravelAggrFilePrefix, QStringLiteral("G1"), 1, gSimuWords.mTravelAggrHeader,
                    {"1,1,300,500,100,5,100"});
    writeResultFile(run, gModelWords.mPedestrian010, QStringLiteral("G1"), 2, gModelWords.mPedestrian012,
                    {"1,1,300,20,10,1,4", "2,301,600,30,10,1,6"});
    writeResultFile(run, gModelWords.mPedestrian011, QStringLiteral("G1"), 2, gModelWords.mPedestrian013,
                    {"1,1,300,7,0,30,30,20,0,1", "1,1,300,8,0,5,5,20,0,0"});
    writeResultFile(run, gModelWords.mPedestrian010, QStringLiteral("G2"), 3, gModelWords.mPedestrian012,
                    {"1,1,300,10,10,1,10"});
    // H was passed by nobody. It is still listed and imported, and its travel time must be 0 and
    // not a division by a count of zero.
    writeResultFile(run, gModelWords.mPedestrian010, QStringLiteral("H"), 4, gModelWords.mPedestrian012,
                    {"1,1,300,10,10,1,0"});

    PedestrianTravelChartEditor* editor = mWindow->pedestrianTravelChartEditor();
    QStringList detectorNames;
    QStringList contents;
    ChartDataSet travel, delay;
    QString delayText;
    mDialogs.pushPath(run);
    // The whole session runs from this timer, because the slot below blocks until the dialog
    // closes. Results are copied into the locals above and compared after the slot has returned.
    QTimer::singleShot(0, [&] {
        editor->findChild<QPushButton*>(QStringLiteral("SimuResult1PushButton"))->click();
        auto* detectors = editor->findChild<QTableWidget*>(QStringLiteral("travelDetectorsTableWidget"));
        for (int r = 0; r < detectors->rowCount(); ++r)
            detectorNames.append(detectors->item(r, 0)->text());
        editor->findChild<QPushButton*>(QStringLiteral("autoImportPushButton"))->click();
        contents = items(editor->findChild<QTableWidget*>(QStringLiteral("contentTableWidget")));
        editor->findChild<QPushButton*>(QStringLiteral("chartPushButton"))->click();
        // Copied at once, since the second click on the chart button replaces the data set in the
        // same view.
        travel = editor->view()->dataSet();
        editor->findChild<QRadioButton*>(QStringLiteral("avgTravelDelayRadioButton"))->setChecked(true);
        editor->findChild<QPushButton*>(QStringLiteral("chartPushButton"))->click();
        delay = editor->view()->dataSet();
        delayText = editor->view()->findChild<QLabel*>(QStringLiteral("lblDelay"))->text();
        editor->findChild<QPushButton*>(QStringLiteral("closePushButton"))->click();
    });
    invoke("pedestrianTravelChart");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(detectorNames, (QStringList{"G1", "G2", "H"}));
    EXPECT_EQ(contents, (QStringList{"G|G1,G2", "H|H"}));
    ASSERT_EQ(travel.series.size(), 1);
    EXPECT_EQ(travel.title, QStringLiteral("平均行程时间"));
    // G1 and G2 together give (20 * 4 + 30 * 6 + 10 * 10) / 20 = 360 / 20 = 18.
    EXPECT_EQ(values(travel.series.first()), (QList<double>{(80 + 180 + 100) / 20.0, 0}));
    EXPECT_EQ(delay.title, QStringLiteral("平均行人延误"));
    // Pedestrians' desired speeds are m/s: 30 - 20 / 1 = 10; a speed of 0 gives no delay.
    EXPECT_EQ(values(delay.series.first()), (QList<double>{5, 0, 5}));
    EXPECT_EQ(delay.series.first().points.last().label, QStringLiteral("人均延误"));
    EXPECT_EQ(delayText, QStringLiteral("walk 人均控制延误为 5.00s, 单交叉口服务水平为 一级"));
}

// The pedestrian window names itself for pedestrians; Return in a path field takes the typed
// folder without opening the chooser; a cancelled chooser keeps what a field holds; the automatic
// import without any folder says what it needs.
TEST_F(ChartEditorsTest, PedestrianChartTakesATypedFolderAndACancelChangesNothing)
{
    const QString run = chartstest::runFolder(mRoot, QStringLiteral("typed.kova"), QStringLiteral("1"));
    writeResultFile(run, gModelWords.mPedestrian010, QStringLiteral("G1"), 2, gModelWords.mPedestrian012,
                    {"1,1,300,20,10,1,4"});
    PedestrianTravelChartEditor* editor = mWindow->pedestrianTravelChartEditor();
    QString title, heading, kept;
    QStringList askedBeforeTyping, askedOnReturn, askedOnAutoImport, folders, detectorNames;
    // Returns what was asked since the previous call and clears the record, so each step below
    // sees its own requests. Message boxes appear by their text and file dialogs as "chooser".
    const auto asked = [this] {
        QStringList texts;
        for (const KovaDialogRequest& request : mDialogs.asked())
            texts << (request.isMessageBox() ? request.text : QStringLiteral("chooser"));
        mDialogs.clear();
        return texts;
    };
    // As in the test above, the steps have to be queued before the slot opens the modal dialog,
    // and the click on the close button lets the slot return.
    QTimer::singleShot(0, [&] {
        title = editor->windowTitle();
        heading = editor->findChildren<QLabel*>().value(0)->text();
        editor->findChild<QPushButton*>(QStringLiteral("autoImportPushButton"))->click();
        askedOnAutoImport = asked();
        auto* first = editor->findChild<QLineEdit*>(QStringLiteral("file1LineEdit"));
        first->setText(run);
        // The text set from code is not taken as a folder until Return is pressed. No answer is
        // queued for a chooser here, and none may be asked for.
        QTest::keyClick(first, Qt::Key_Return);
        askedOnReturn = asked();
        folders = editor->folders();
        auto* detectors = editor->findChild<QTableWidget*>(QStringLiteral("travelDetectorsTableWidget"));
        for (int r = 0; r < detectors->rowCount(); ++r)
            detectorNames.append(detectors->item(r, 0)->text());
        auto* second = editor->findChild<QLineEdit*>(QStringLiteral("file2LineEdit"));
        // Return is not pressed for this text, so it is just the content of the field. The
        // cancelled chooser must leave it there and not empty it.
        second->setText(QStringLiteral("/typed/but/not/taken"));
        mDialogs.pushPath(QString());
        editor->findChild<QPushButton*>(QStringLiteral("SimuResult2PushButton"))->click();
        kept = second->text();
        editor->findChild<QPushButton*>(QStringLiteral("closePushButton"))->click();
    });
    invoke("pedestrianTravelChart");
    EXPECT_EQ(title, QStringLiteral("编辑行人行程时间及延误结果"));
    EXPECT_EQ(heading, QStringLiteral("行人行程时间及延误结果"));
    ASSERT_EQ(askedOnAutoImport.size(), 1);
    EXPECT_TRUE(askedOnAutoImport.first().contains(QStringLiteral("请先选择")))
        << askedOnAutoImport.first().toStdString();
    EXPECT_TRUE(askedOnReturn.isEmpty()) << askedOnReturn.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(folders, QStringList{run});
    EXPECT_EQ(detectorNames, QStringList{QStringLiteral("G1")});
    EXPECT_EQ(kept, QStringLiteral("/typed/but/not/taken"));
}

// Counts such as passengers are added up, journey figures are averaged over the bus rows, and
// waiting and station times are divided by the number of passengers.
TEST_F(ChartEditorsTest, BusLineChartFindsLinesNamedWithADot)
{
    const QString header = gSimuWords.mBusAggrHeader;
    const QString run = chartstest::runFolder(mRoot, QStringLiteral("bus.kova"), QStringLiteral("1"));
    // Fields: line, name, bus, passengers, distance, time, stops, stop time, between, dwell,
    // waiting, mean waiting, passengers' stop time, between, at stations.
    writeResultFile(
        run, gSimuWords.mBusAggrFilePrefix, QStringLiteral("L.1"), -1, header,
        {"1,L.1,10,10,5000,600,4,120,40,80,100,10,200,50,150", "1,L.1,11,15,5000,800,6,180,60,120,200,13,300,75,225"});
    // The second line is cut off and must not count as a journey: "both" divides its 1900 s by
    // three buses, not four.
    writeResultFile(run, gSimuWords.mBusAggrFilePrefix, QStringLiteral("L2"), -1, header,
                    {"2,L2,12,5,4000,500,2,60,20,40,50,10,100,25,75", "2,L2,too,short"});

    invoke("busLineChart");
    ASSERT_NE(gpBusLineChartEditor, nullptr);
    BusLineChartEditor* editor = gpBusLineChartEditor;
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("编辑公交运行结果"));
    choose(editor, 1, run);
    EXPECT_EQ(namesOf(editor->detectorModel()), (QStringList{"L.1", "L2"}));
    setItems(editor->contentTable(), {{"L.1", "L.1"}, {"both", "L.1,L2"}, {"twice", "L2,L2"}, {"empty", ""}});

    struct Case
    {
        int button;
        const char* unit;
        bool integers;
        QList<double> values;
    };
    // Button 7 divides the total waiting by the passengers: 300 / 25 = 12 for L.1, where the mean
    // of the two buses' own means would be 11.5. The item "twice" names L2 two times and counts it
    // two times: 10 passengers in place of 5, while the averages stay the same.
    const Case cases[] = {
        {1, "", true, {25, 30, 10, 0}},
        {2, "s", false, {700, 1900 / 3.0, 500, 0}},
        {3, "", false, {5, 4, 2, 0}},
        {7, "s", false, {300 / 25.0, 350 / 30.0, 10, 0}},
        {10, "s", false, {375 / 25.0, 450 / 30.0, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        editor->findChild<QRadioButton*>(QStringLiteral("rdbtn%1").arg(c.button))->setChecked(true);
        click(editor, "btnSure");
        const ChartDataSet set = editor->view()->dataSet();
        EXPECT_EQ(set.unit, QLatin1String(c.unit));
        EXPECT_EQ(set.integerValues, c.integers);
        ASSERT_EQ(set.series.size(), 1);
        const QList<double> got = values(set.series.first());
        ASSERT_EQ(got.size(), c.values.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got.at(i), c.values.at(i), 1e-9) << i;
    }

    // Without a run the chart opens with a title only; saving proposes the title.
    choose(editor, 1, QString());
    // The last radio button of the loop is still checked, which is why the title and unit below
    // are those of button 10.
    click(editor, "btnSure");
    EXPECT_TRUE(editor->view()->dataSet().series.isEmpty());
    const QString picture = mRoot + QStringLiteral("/empty.jpg");
    mDialogs.pushPath(picture);
    click(editor->view(), "btnSave");
    EXPECT_TRUE(mDialogs.asked().last().dir.endsWith(QStringLiteral("/乘客平均站点停靠时间")));
    // Without a run the table is a single heading cell: no data item columns and no rows, although
    // the content table still holds four items.
    EXPECT_EQ(readUtf8(mRoot + QStringLiteral("/empty.csv")), QStringLiteral("乘客平均站点停靠时间(s)\n"));
}

TEST_F(ChartEditorsTest, TheChartWindowsAreMadeAtTheirFirstOpeningAndGoWithTheMainWindow)
{
    // The fixture has already built the main window at this point, so a null pointer shows that
    // the constructor does not make this editor.
    EXPECT_EQ(gpBusLineChartEditor, nullptr) << "not made with the window";
    for (const char* slot :
         {"vehiQueueChart", "vehiTravelChart", "vehiDrivinfoChart", "busLineChart", "heatMapSTCChart"})
        invoke(slot);
    ASSERT_NE(gpBusLineChartEditor, nullptr);
    // The casts give the list one element type, as the accessors return different classes.
    for (ResultChartEditor* editor : {static_cast<ResultChartEditor*>(mWindow->vehicleQueueChartEditor()),
                                      static_cast<ResultChartEditor*>(mWindow->vehicleTravelChartEditor()),
                                      static_cast<ResultChartEditor*>(mWindow->vehicleDrivinfoChartEditor()),
                                      static_cast<ResultChartEditor*>(gpBusLineChartEditor),
                                      static_cast<ResultChartEditor*>(mWindow->heatMapSTCChartEditor())}) {
        EXPECT_TRUE(editor->isVisible()) << editor->windowTitle().toStdString();
        // The windows are modal to the user, but their slots return at once. That is why they need
        // no timer, unlike the pedestrian dialog.
        EXPECT_TRUE(editor->testAttribute(Qt::WA_ShowModal));
    }
    // A QPointer turns null when its object is destroyed, so these can be tested after the delete,
    // where a plain pointer would dangle.
    QPointer<QWidget> heat = mWindow->heatMapSTCChartEditor();
    QPointer<QWidget> bus = gpBusLineChartEditor;
    QPointer<QWidget> busView = gpBusLineChartEditor->view();
    delete mWindow;
    // Keeps the fixture's destructor from deleting the window a second time.
    mWindow = nullptr;
    EXPECT_EQ(gpBusLineChartEditor, nullptr);
    EXPECT_TRUE(heat.isNull());
    EXPECT_TRUE(bus.isNull());
    EXPECT_TRUE(busView.isNull()) << "the editor takes its chart window with it";
}

} // namespace test_charts_editors
