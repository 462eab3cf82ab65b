// The aggregation intervals set in their window (taken over, stored in the network file, refused
// during a run, a failed write reported) and a run of the crossroads whose result files the
// charts read: the collector chart equals the aggregates the run wrote, with the interval set,
// and the heat map groups the open network's collectors by position.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

#include "Configuration.h"
#include "DBTools.h"
#include "EvaluationConfigurationEditor.h"
#include "GVehicleDrivInfoCollector.h"
#include "GraphicsScene.h"
#include "HeatMapSTCChartEditor.h"
#include "ILink.h"
#include "KOVA.h"
#include "KOVA_SIMU_Words.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "Net.h"
#include "NetworkStores.h"
#include "ResultChartFiles.h"
#include "RunController.h"
#include "RunSettings.h"
#include "SelDetectorForChartModel.h"
#include "SettingsStore.h"
#include "SimuRun.h"
#include "SteppedRunClock.h"
#include "VehicleDrivinfoChartEditior.h"
#include "VehicleDrivinfoChartView.h"

#include <mutex>

namespace test_charts_run {

// Drives a complete main window by invoking its commands by name and clicking the widgets it
// opens, then compares three views of the same values: the fields, the run settings in memory and
// the row in the network database. The dialog service is replaced by a scripted one, so message
// boxes are recorded rather than shown, and a folder choice is answered from a path pushed before
// the click that asks for it. The last test joins the pieces: it sets the intervals in the window,
// makes a run, recomputes the totals from the result files and holds them against the two chart
// editors.
class ChartRunTest : public kovatest::Test
{
protected:
    ChartRunTest()
    {
        // Installed before the window is built, so that a dialog raised during construction
        // already goes to the script.
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    }
    ~ChartRunTest() override
    {
        // A failed ASSERT leaves a test body early, possibly with a run still going, so the run is
        // stopped here before the window that owns it is deleted.
        if (mWindow->simuRun() && mWindow->simuRun()->isRunning())
            mWindow->runController().doStopSimu();
        delete mWindow;
    }
    // ASSERT_TRUE returns only from this helper, not from the test that called it, so a test goes
    // on after a failed command.
    void invoke(const char* slot) { ASSERT_TRUE(mainwintest::invokeCommand(mWindow, slot)) << slot; }
    // The lookup is by object name and gives null for an unknown one. The callers dereference the
    // result at once, so the names here must match those in the editor.
    QLineEdit* edit(const char* name) const
    {
        return mWindow->evaluationConfigurationEditor()->findChild<QLineEdit*>(QLatin1String(name));
    }
    // setText() goes past both a validator and the read-only state, which lets the tests enter
    // "abc" and write into a locked field.
    void setIntervals(const QString& collect, const QString& queue, const QString& travel)
    {
        edit("leVehiInfoDataInterval")->setText(collect);
        edit("leVehiQueueDataInterval")->setText(queue);
        edit("leVehiTravelDataInterval")->setText(travel);
    }
    void clickOk() { mWindow->evaluationConfigurationEditor()->findChild<QPushButton*>("btnSave")->click(); }
    // Gives an empty list when the query fails or the table has no row, which can't equal an
    // expected list of three. Only the first row is looked at.
    static QList<int> storedIntervals()
    {
        QSqlQuery query(gDB);
        query.exec(QStringLiteral("select vehiCollectDataInterval, vehiQueueDataInterval, vehiTravelDataInterval "
                                  "from SimulateConfiguration"));
        if (!query.next())
            return {};
        return {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt()};
    }
    // Same order as storedIntervals(), so one expected list serves for both.
    static QList<int> kernelIntervals()
    {
        return {kovatest::runSettings().vehiCollectDataInterval, kovatest::runSettings().vehiQueueDataInterval,
                kovatest::runSettings().vehiTravelDataInterval};
    }

    // As a member it outlives the destructor body, so it is still there while the window is being
    // deleted.
    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
};

TEST_F(ChartRunTest, IntervalsAreTakenOverAndStoredOrLeftAsTheyWere)
{
    mainwintest::openCrossroadsNetwork(QStringLiteral("intervals.kova"));
    // Three different values, so that two fields swapped by mistake would show.
    kovatest::runSettings().vehiCollectDataInterval = 300;
    kovatest::runSettings().vehiQueueDataInterval = 120;
    kovatest::runSettings().vehiTravelDataInterval = 600;
    invoke("editEvaluationConfig");
    EvaluationConfigurationEditor* editor = mWindow->evaluationConfigurationEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("集计数据间隔设置"));
    EXPECT_EQ(edit("leVehiInfoDataInterval")->text(), QStringLiteral("300"));
    EXPECT_EQ(edit("leVehiTravelDataInterval")->text(), QStringLiteral("600"));

    // Cancel keeps everything; the next opening shows the kernel's values again.
    setIntervals("1", "2", "3");
    editor->findChild<QPushButton*>("btnCancel")->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(kernelIntervals(), (QList<int>{300, 120, 600}));
    invoke("editEvaluationConfig");
    EXPECT_EQ(edit("leVehiQueueDataInterval")->text(), QStringLiteral("120"));

    struct Case
    {
        const char* collect;
        const char* queue;
        const char* travel;
        QList<int> stored;
    };
    // Text that isn't a whole number becomes 0 without complaint: "", "abc" and "12.5" all store
    // 0. A leading space is ignored, so " 30" gives 30, and a negative number such as -5 is kept
    // as it is.
    const Case cases[] = {
        {"60", "90", "180", {60, 90, 180}},
        {"", "abc", "12.5", {0, 0, 0}},
        {"-5", " 30", "0", {-5, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collect);
        // OK closes the window, so each case has to open it again.
        invoke("editEvaluationConfig");
        setIntervals(c.collect, c.queue, c.travel);
        clickOk();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(kernelIntervals(), c.stored);
        EXPECT_EQ(storedIntervals(), c.stored);
    }
    // Neither the cancel nor the unusable texts above raised a message.
    EXPECT_TRUE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mWindow->evaluationConfigurationEditor(), editor) << "kept, not made again";

    // The whole record goes with the intervals.
    kovatest::runSettings().randSeed = 77;
    invoke("editEvaluationConfig");
    clickOk();
    RunSettings read;
    // Read back through the store into a fresh record, so the 77 has to come from the database and
    // not from the settings in memory.
    ASSERT_TRUE(NetworkStores(gDB, gNet.mId).settingsStore().selectSimuConfiguration(read).recorded());
    EXPECT_EQ(read.randSeed, 77u);
}

TEST_F(ChartRunTest, AFailedWriteIsReportedAndTheWindowStaysOpen)
{
    mainwintest::openCrossroadsNetwork(QStringLiteral("broken.kova"));
    // With its table gone, the write behind OK must fail, while the network itself stays open.
    QSqlQuery(gDB).exec(QStringLiteral("drop table SimulateConfiguration"));
    invoke("editEvaluationConfig");
    setIntervals("45", "46", "47");
    clickOk();
    // ASSERT rather than EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("错误信息"));
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Warning);
    EXPECT_TRUE(mWindow->evaluationConfigurationEditor()->isVisible());
    EXPECT_EQ(kernelIntervals(), (QList<int>{45, 46, 47})) << "in force for the next run all the same";
}

TEST_F(ChartRunTest, DuringARunTheIntervalsAreReadOnlyAndOkSaysSo)
{
    kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().setAcceMultiples(100);
    kovatest::runSettings().vehiCollectDataInterval = 300;
    // Opened and closed once beforehand, so the run has to lock an editor that already exists.
    invoke("editEvaluationConfig");
    mWindow->evaluationConfigurationEditor()->close();
    mWindow->runController().doStartSimu();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    invoke("editEvaluationConfig");
    EXPECT_TRUE(edit("leVehiInfoDataInterval")->isReadOnly());
    // The field accepts this in spite of being read-only, so OK is pressed with a 5 in it and the
    // stored 300 shows that the refusal works.
    edit("leVehiInfoDataInterval")->setText(QStringLiteral("5"));
    clickOk();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().kind, KovaDialogRequest::Information);
    EXPECT_TRUE(mDialogs.asked().first().text.contains(QStringLiteral("仿真运行中")));
    EXPECT_EQ(kovatest::runSettings().vehiCollectDataInterval, 300);
    mWindow->runController().doStopSimu();
    // No command reopens the window in between: the end of the run itself must unlock the field.
    EXPECT_FALSE(edit("leVehiInfoDataInterval")->isReadOnly());
}

TEST_F(ChartRunTest, TheCollectorChartOfARunEqualsTheAggregatesItWrote)
{
    mainwintest::openCrossroadsNetwork(QStringLiteral("chartrun.kova"));
    invoke("editEvaluationConfig");
    setIntervals("60", "60", "60");
    clickOk();

    // Unlike 0, a limit lets the run end by itself. The expected figures are taken from this run's
    // own files, so none of them depends on the seed.
    kovatest::runSettings().simuTimeInterval = 240;
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().randSeed = 4711;
    kovatest::runSettings().writeSimuResult = true;
    kovatest::runSettings().setAcceMultiples(1000000);
    // Declared outside the block because the run keeps its address and must be destroyed first.
    wintest::SteppedRunClock clock;
    QString folder;
    {
        // The block ends the run's life before the charts open its files, so the folder name is
        // copied out while the run still exists.
        SimuRun run;
        run.setClock(&clock);
        ASSERT_TRUE(run.start());
        run.exec();
        folder = run.lastResultDir();
    }
    ASSERT_FALSE(folder.isEmpty());
    folder = QDir::cleanPath(folder);

    invoke("vehiDrivinfoChart");
    VehicleDrivinfoChartEditior* editor = mWindow->vehicleDrivinfoChartEditor();
    // The answer must be queued before the click, which asks for the folder while it is being
    // handled.
    mDialogs.pushPath(folder);
    editor->findChild<QToolButton*>(QStringLiteral("btnSimuResult1"))->click();
    ASSERT_GT(editor->detectorModel()->rowCount(), 0);
    editor->findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
    QTableWidget* content = editor->contentTable();
    ASSERT_GT(content->rowCount(), 0);

    // What the files say, read here on their own.
    const QStringList files = resultchartfiles::csvFiles(folder);
    const QString aggrWord = resultchartfiles::bareWord(gSimuWords.mCollectorAggrFilePrefix);
    const QString sampleWord = resultchartfiles::bareWord(gSimuWords.mCollectorSampleFilePrefix);
    // Returns the data lines without the header. Skipping empty parts drops the piece after the
    // final line break, which would otherwise be split as a row. The lambda returns a value, so it
    // can't use ASSERT.
    auto lines = [&](const QString& file) {
        QFile in(folder + QLatin1Char('/') + file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QStringList all = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        all.removeFirst();
        return all;
    };
    QList<double> flows, speeds;
    double totalVehicles = 0;
    for (int row = 0; row < content->rowCount(); ++row) {
        double vehicles = 0, speedSum = 0;
        int samples = 0;
        // Column 1 of a row may name several collectors separated by commas; their figures are
        // pooled into one point.
        for (const QString& name : content->item(row, 1)->text().split(QLatin1Char(','))) {
            for (const QString& file : files) {
                // The bracket ends the name: without it, collector "1" would also match the files
                // of collector "10".
                if (file.startsWith(aggrWord + name + QLatin1Char('('))) {
                    const QStringList aggregated = lines(file);
                    ASSERT_FALSE(aggregated.isEmpty());
                    EXPECT_EQ(aggregated.first().split(QLatin1Char(',')).at(2), QStringLiteral("60"))
                        << "the interval set in the window";
                    // The flow is the sum of the counts over all periods and collectors of the
                    // row: counts of 3 and 4 from one collector and 5 from another give 12.
                    for (const QString& line : aggregated)
                        vehicles += line.split(QLatin1Char(',')).at(5).toInt();
                }
                if (file.startsWith(sampleWord + name + QLatin1Char('('))) {
                    for (const QString& line : lines(file)) {
                        // The mean is taken over samples, not over collectors: 10 and 20 from one
                        // and 30 from another give 60 / 3 = 20, whereas averaging the two means
                        // would give 22.5.
                        speedSum += line.split(QLatin1Char(',')).at(7).toDouble();
                        ++samples;
                    }
                }
            }
        }
        flows.append(vehicles);
        // A row without samples counts as speed 0, which also avoids dividing by zero.
        speeds.append(samples > 0 ? speedSum / samples : 0);
        totalVehicles += vehicles;
    }
    // Without this, a run with no traffic would pass by comparing zeros with zeros.
    EXPECT_GT(totalVehicles, 0) << "vehicles crossed the collectors";

    // This choice plots the flows and rdbtn1 below the mean speeds. The chart is read again after
    // each btnSure.
    editor->findChild<QRadioButton*>(QStringLiteral("rdbtn2"))->setChecked(true);
    editor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    ChartDataSet set = editor->view()->dataSet();
    ASSERT_EQ(set.series.size(), 1);
    EXPECT_EQ(set.series.first().name, QStringLiteral("chartrun"));
    ASSERT_EQ(set.series.first().points.size(), flows.size());
    for (int i = 0; i < flows.size(); ++i)
        EXPECT_DOUBLE_EQ(set.series.first().points.at(i).value, flows.at(i)) << i;

    editor->findChild<QRadioButton*>(QStringLiteral("rdbtn1"))->setChecked(true);
    editor->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
    set = editor->view()->dataSet();
    // A tolerance is used because the samples may be added in another order, which changes the
    // rounding; the flows are sums of whole numbers.
    for (int i = 0; i < speeds.size(); ++i)
        EXPECT_NEAR(set.series.first().points.at(i).value, speeds.at(i), 1e-9) << i;

    // The run belongs to the open network: its collectors can be grouped by position, one
    // group per approach, each named after its link.
    invoke("heatMapSTCChart");
    HeatMapSTCChartEditor* heat = mWindow->heatMapSTCChartEditor();
    QPushButton* byPosition = heat->findChild<QPushButton*>(QStringLiteral("btnPositionImport"));
    // Grouping by position stays locked until a result folder has been chosen.
    EXPECT_FALSE(byPosition->isEnabled());
    mDialogs.pushPath(folder);
    heat->findChild<QToolButton*>(QStringLiteral("btnSimuResult1"))->click();
    ASSERT_TRUE(byPosition->isEnabled());
    byPosition->click();
    const int collectors = gpScene->mlGVehicleDrivInfoCollector.size();
    ASSERT_EQ(heat->contentTable()->rowCount(), collectors);
    for (int row = 0; row < collectors; ++row) {
        GVehicleDrivInfoCollector* item = gpScene->mlGVehicleDrivInfoCollector.at(row);
        // The number is the table row counted from 1, not a count per link: the first collector,
        // on a link named "A", gives "A-1".
        EXPECT_EQ(heat->contentTable()->item(row, 0)->text(),
                  item->link()->name() + QLatin1Char('-') + QString::number(row + 1));
        EXPECT_EQ(heat->contentTable()->item(row, 1)->text(), item->collName());
    }
    // No expectation follows; the step only has to get through.
    heat->findChild<QPushButton*>(QStringLiteral("btnSure"))->click();
}

} // namespace test_charts_run
