// Charting runs along the user's path: a crossroads run with the live charts open writes their
// pictures; the real-time result window charts that run's files again, and the trajectory window
// recomputes it from the saved trajectories, which agree with the live totals within 1 %; the
// windows' refusals, the saved-run task's rules and a calculation of five tasks cancelled.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextStream>
#include <QToolButton>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLineSeries>

#include "EmissionFactorTable.h"
#include "EmissionsChartView.h"
#include "EmissionsModelGui.h"
#include "EmissionsModelSimu.h"
#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsResultCal.h"
#include "EmissionsResultChartWidget.h"
#include "EmissionsRunChartEditor.h"
#include "EmissionsSettings.h"
#include "EmissionsSqlOperate.h"
#include "EmissionsState.h"
#include "EmissionsTraCal.h"
#include "FileHelper.h"
#include "GEvaluateArea.h"
#include "GLink.h"
#include "IKovaModel.h"
#include "KovaCsv.h"
#include "KovaDbGlobals.h"
#include "KovaModelRunFixture.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "RunContext.h"

using namespace QtCharts;

namespace emissions_recalculation_test {
namespace {

// Parent folders are made first, and an existing file is overwritten. The codec is set because
// these texts carry Chinese names and Qt 5's default follows the locale. The ASSERT returns from
// this helper alone, so a caller goes on after a failed open, with the failure recorded.
void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << text;
}

// Serves events until the condition holds (or a minute passed: the recomputation runs on the pool,
// which a loaded machine may keep waiting).
template <typename F> bool waitFor(F done)
{
    // A condition that already holds returns without serving an event. The pass matters because
    // workers' reports to the GUI thread are delivered only while it handles events.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The condition is evaluated once more after the loop, so one that turned true in the last
    // pass still counts. It must therefore bear repeated calls without side effects.
    return done();
}

// Adds the y values and ignores the times, which turns a per-step series into the run's total: (0,
// 0), (0.1, 2), (0.2, 3) gives 5. An empty series gives 0.
double seriesSum(const QVector<QPointF>& points)
{
    double sum = 0;
    for (const QPointF& p : points)
        sum += p.y();
    return sum;
}

// Picks the folder with the numbered file button and ticks the names in the three lists.
void chooseAndTick(KovaScriptedDialogs& dialogs, EmissionsRunChartEditor& editor, int button, const QString& folder,
                   const QStringList& gases, const QStringList& types, const QStringList& areas)
{
    // The answer is queued before the click because the chooser opens and is answered inside
    // click(). The ticks follow it because the three lists are filled from the chosen folder;
    // before that there is nothing to tick.
    dialogs.pushPath(folder);
    editor.fileButton(button)->click();
    for (const QString& gas : gases)
        EmissionsRunChartEditor::tick(editor.gasList(), gas);
    for (const QString& type : types)
        EmissionsRunChartEditor::tick(editor.vehicleList(), type);
    for (const QString& area : areas)
        EmissionsRunChartEditor::tick(editor.areaList(), area);
}

// Prepares what the charting tests share: scripted dialogs in place of real ones, emission classes
// for two vehicle types, and one evaluation area with id 1 around the whole network. The settings
// it changes are global, so TearDown puts them back for the tests that follow.
class EmissionsRecalculationTest : public kovatest::ModelRunFixture
{
protected:
    void SetUp() override
    {
        // The steps below use the scene and the emissions state, so the base set-up has to come
        // first.
        ModelRunFixture::SetUp();
        EmissionsConfigFile::resetSettings();
        // The service keeps a pointer to a member of this fixture, so it must be withdrawn in
        // TearDown before the fixture is destroyed.
        KovaDialogService::setInstance(&mDialogs);
        mSavedBySteps = RunContext::pluginCallsBySteps();
        RunContext::setPluginCallsBySteps(false);
        // The emission factors are looked up by class name, not by the vehicle type's own name, so
        // the two types charted below get their class here. Types with other names keep the class
        // they had.
        for (auto it = emissionsState().vehicles.begin(); it != emissionsState().vehicles.end(); ++it) {
            if (it->vehicleType.vehicleTypeName == QStringLiteral("小轿车"))
                it->emissionClass = QStringLiteral("小轿车");
            if (it->vehicleType.vehicleTypeName == QStringLiteral("大巴"))
                it->emissionClass = QStringLiteral("大客车");
        }
        // Starts as a null rectangle, which a union ignores, and grows to enclose the polygons of
        // the links in the scene.
        QRectF all;
        for (GLink* link : gpScene->mlGLink)
            all |= link->polygon().boundingRect();
        // The rectangle is widened by 5 on each side: links spanning (0, 0) to (100, 50) give
        // corners (-5, -5) and (105, 55). The corners are set before collectRoads(), and later
        // tests take their link from this area's linkIds().
        auto* area = new GEvaluateArea(1);
        area->setName(QStringLiteral("全路口"));
        area->setCorners(all.topLeft() - QPointF(5, 5), all.bottomRight() + QPointF(5, 5));
        area->collectRoads();
        gpScene->addCustomerItem(area);
        // The key equals the area's id. The tests find the area, and the series charted for it,
        // under 1.
        emissionsState().areas.insert(1, area);
    }
    // Undoes the set-up in reverse, with the base class last. The dialog service is reset while
    // mDialogs still exists.
    void TearDown() override
    {
        RunContext::setPluginCallsBySteps(mSavedBySteps);
        KovaDialogService::setInstance(nullptr);
        EmissionsConfigFile::resetSettings();
        ModelRunFixture::TearDown();
    }
    static IKovaModel* model() { return gpModelManager->findModel(ModelTypes::emissionsModel); }

    KovaScriptedDialogs mDialogs;
    // The global setting as SetUp found it, kept so that TearDown can restore it rather than
    // assume a default.
    bool mSavedBySteps = false;
};

// One run is measured three ways. The last points of the live cumulative curves are the reference;
// the result window must reproduce the CO2 figure from the saved files, and the trajectory window
// both gases from the saved vehicle movements.
TEST_F(EmissionsRecalculationTest, ARunChartedLiveFromItsFilesAndFromItsTrajectories)
{
    // These switches are set before the windows are initialised and the run starts. The trace is
    // needed because the last part recomputes the emissions from the recorded trajectories.
    emissionsState().openEmissions = true;
    emissionsState().lineChart.isOpen = true;
    emissionsState().lineChart.gasSelect = QStringList{QStringLiteral("CO2"), QStringLiteral("NOx")};
    kovatest::runSettings().recordTrace = true;
    // The GUI part's windows, wired as in the workbench (the test host has a GUI interface).
    auto* gui = dynamic_cast<EmissionsModelGui*>(model()->modelGui());
    ASSERT_TRUE(gui);
    gui->init(true);
    EmissionsRealTimeChartWidget* live = gui->realTimeChart();
    ASSERT_TRUE(live);
    ASSERT_EQ(gui->lineChartConfigEditor()->liveChart(), live);
    ASSERT_EQ(gui->baseConfigEditor()->liveChart(), live);
    live->resize(900, 600);
    live->updateChartLayerout();
    // Runs 90 simulated seconds and returns the folder of the saved trajectories. The live results
    // lie in a different folder, asked from the chart window further down.
    const QString trajectoryFolder = runFor(90);
    ASSERT_FALSE(trajectoryFolder.isEmpty());
    QCoreApplication::processEvents();

    // Live: every collection charted; both views' pictures in the real-time folder.
    QLineSeries* cumulative = live->cumulativeChart(QStringLiteral("CO2")).seriesByArea.value(1);
    ASSERT_TRUE(cumulative);
    // One point for each simulation step plus the starting point: at 10 steps a second, 90 seconds
    // give 901 points.
    EXPECT_EQ(cumulative->count(), 90 * kovatest::runSettings().simuAccuracy + 1);
    // The last cumulative point is the run's total in grams. It must be above 0, or the relative
    // tolerances below would shrink to nothing and comparing would prove little.
    const double liveCo2 = cumulative->at(cumulative->count() - 1).y();
    ASSERT_GT(liveCo2, 0);
    QLineSeries* cumulativeNox = live->cumulativeChart(QStringLiteral("NOx")).seriesByArea.value(1);
    ASSERT_TRUE(cumulativeNox);
    const double liveNox = cumulativeNox->at(cumulativeNox->count() - 1).y();
    EXPECT_GE(live->redrawCount(), 90) << "about once per simulated second, and once at the end";
    EXPECT_TRUE(live->perStepButton()->isChecked()) << "the view the user had";
    const QString realTime = live->lastImageFolder();
    ASSERT_FALSE(realTime.isEmpty());
    // Two gases in two views make four pictures. The per-step and the cumulative one are both
    // expected, although the window shows one view at a time and must return to the user's.
    for (const char* name : {"排放_新增_CO2.png", "排放_新增_NOx.png", "排放_累计_CO2.png", "排放_累计_NOx.png"}) {
        const QImage picture(realTime + QLatin1Char('/') + QString::fromUtf8(name));
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_GT(picture.width(), 100) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(realTime + QStringLiteral("/排放_新增_CO.png"))) << "CO is not charted";

    const QStringList types{QStringLiteral("小轿车"), QStringLiteral("大巴")};
    const QStringList areas{QStringLiteral("全路口")};

    // The real-time result window: the run's totals as bars.
    EmissionsResultChartEditior* saved = gui->resultChartEditor();
    saved->show();
    chooseAndTick(mDialogs, *saved, 1, realTime, {QStringLiteral("CO2")}, types, areas);
    EXPECT_EQ(saved->fileField(1)->text(), realTime);
    // The list offers the five gases of the result files, not just the two that were charted live.
    EXPECT_EQ(saved->gasList()->count(), 5);
    saved->chartButton()->click();
    ASSERT_TRUE(waitFor([&] { return saved->chartWidget()->isVisible(); }));
    ASSERT_EQ(saved->chartWidget()->records().size(), 1);
    const EmissionsBarChart bars = saved->chartWidget()->barCharts().value(QStringLiteral("CO2"));
    ASSERT_TRUE(bars.series);
    ASSERT_EQ(bars.series->count(), 1);
    // The bar was read back from files, so it is compared with a relative tolerance and not
    // exactly: a live total of 500 g allows a difference of 0.05 g.
    EXPECT_NEAR(bars.series->barSets().first()->at(0), liveCo2, 1e-4 * liveCo2);
    saved->chartWidget()->close();
    saved->close();

    // The trajectory window: the same run recomputed from its trajectories, per step.
    EmissionsTraCalChartEditior* recalculated = gui->trajectoryChartEditor();
    recalculated->show();
    chooseAndTick(mDialogs, *recalculated, 2, trajectoryFolder, {QStringLiteral("NOx"), QStringLiteral("CO2")}, types,
                  areas);
    // The radio button is set before the chart button, because that click starts the calculation.
    recalculated->findChild<QRadioButton*>(QStringLiteral("rdbtn2"))->setChecked(true);
    recalculated->chartButton()->click();
    // The window shows before the recomputation on the pool has handed its records over: the
    // wait is for the records.
    ASSERT_TRUE(waitFor([&] {
        return recalculated->chartWidget()->isVisible() && !recalculated->chartWidget()->records().isEmpty();
    }));
    ASSERT_EQ(recalculated->chartWidget()->records().size(), 1);
    const EmissionsLineSeriesData& again = recalculated->chartWidget()->records().first();
    const QVector<QPointF> perStep = again.newSeries.value(QStringLiteral("CO2")).value(1);
    // The per-step grams must add up to the live total, and the cumulative curve must end there
    // too, which checks the two series separately. With a live total of 500 g, each may differ by
    // 5 g.
    EXPECT_NEAR(seriesSum(perStep), liveCo2, 0.01 * liveCo2) << "grams per step over the run";
    EXPECT_NEAR(again.cumSeries.value(QStringLiteral("CO2")).value(1).last().y(), liveCo2, 0.01 * liveCo2);
    EXPECT_NEAR(seriesSum(again.newSeries.value(QStringLiteral("NOx")).value(1)), liveNox, 0.01 * liveNox);
    EXPECT_TRUE(recalculated->chartWidget()->lineCharts().contains(QStringLiteral("NOx")));
    // A warning or error would have been recorded as a request of another kind, so this shows that
    // both windows worked through without complaint.
    for (const KovaDialogRequest& request : mDialogs.asked())
        EXPECT_EQ(request.kind, KovaDialogRequest::ExistingDirectory)
            << "no box on the way: " << request.text.toStdString();

    // The recomputed run's files, in the real-time layout.
    const QString out = ModelManager::configFolder() + QStringLiteral("SimuResult(Emission)/") + again.netName +
                        QStringLiteral(".kova(轨迹生成)/") + again.runName;
    // The recomputed run lies under its network and run name, in a folder whose suffix keeps it
    // apart from the results written live.
    QFile added(out + QStringLiteral("/排放_新增_全路口.csv"));
    ASSERT_TRUE(added.open(QIODevice::ReadOnly | QIODevice::Text)) << out.toStdString();
    // The header fixes the column order: time per step, vehicle type, then the five gases. The
    // trim removes the line end.
    EXPECT_EQ(QString::fromUtf8(added.readLine()).trimmed(),
              QStringLiteral("排放量(g/单位步长),车型,CO,CO2,THC,NOx,PM2.5"));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/排放基本信息.json")));

    // Its chart window saves its pictures and tables.
    recalculated->chartWidget()->saveResult();
    const QString charts = EmissionsResultChartWidget::chartFolder();
    EXPECT_FALSE(QImage(charts + QStringLiteral("/排放评价(轨迹)_新增_CO2.png")).isNull());
    EXPECT_TRUE(QFileInfo::exists(charts + QStringLiteral("/排放评价(轨迹)_新增_") + again.netName +
                                  QStringLiteral("_全路口.csv")));
    // Saving ends with a box that names the folder. It is the last request, after the two folder
    // choosers above.
    ASSERT_FALSE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mDialogs.asked().last().title, QStringLiteral("提示"));
    EXPECT_EQ(mDialogs.asked().last().text, QStringLiteral("图片保存在") + charts);
    recalculated->chartWidget()->close();
}

// --- Refusals and the tasks on small folders of their own ---

class EmissionsSavedRunTest : public EmissionsRecalculationTest
{
protected:
    void SetUp() override
    {
        EmissionsRecalculationTest::SetUp();
        // The factors are loaded only when the table is still empty; the short circuit skips the
        // database otherwise. Without them the rates used below would be 0.
        ASSERT_TRUE(!emissionsState().factors.isEmpty() || emissionsState().sql.loadEmissionRates());
        // The folder above a run names its network: the tasks report "town" for this path and the
        // run folder's own name as the run. The tests rely on both when they look for written
        // results.
        mRoot = kovatest::tempRoot() + QStringLiteral("/runs/town.kova/");
        // Leftovers of an earlier test would make a folder look complete or a result look written.
        kovatest::removeFolder(mRoot);
    }
    // A trajectory folder: the calculation info, the vehicles and the trajectory points.
    // The vehicle (id 7) is of the type carName, which must be a type of ghVehicleType; the vehicle
    // file names it as the kernel writes a name (KovaCsv::field).
    QString trajectoryFolder(const QString& stamp, int accuracy, int points, bool withRoadKind = true,
                             const QString& carName = QStringLiteral("小轿车"))
    {
        const QString folder = mRoot + stamp;
        // The points are put on a link of the evaluation area, so their emissions are counted
        // there.
        const int link = emissionsState().areas.value(1)->linkIds().first();
        const long car = VehicleType::findVeicleType(ghVehicleType, carName).vehicleTypeCode;
        // The code is cast because a plain long does not match one JSON value constructor
        // unambiguously. The emission class stays the same whatever carName is, so a renamed type
        // still finds the same factors.
        const QJsonObject vehicle{{QStringLiteral("vehicleTypeCode"), qint64(car)},
                                  {QStringLiteral("vehicleTypeName"), carName},
                                  {QStringLiteral("emVehicleTypeName"), QStringLiteral("小轿车")}};
        const QString vehicles = QString::fromUtf8(QJsonDocument(QJsonArray{vehicle}).toJson(QJsonDocument::Compact));
        // The duration is 100 ms for each point, so 30 points give 3000 ms, which fits the rows at
        // an accuracy of 10. The markers are filled one after another, so a type name containing
        // %1 to %4 would be taken for a marker by the last call.
        writeText(folder + QStringLiteral("/排放轨迹计算基本信息.json"),
                  QStringLiteral("{\"simuTime\": %1, \"simuAccuracy\": %2, \"vehiList\": %3, "
                                 "\"areaList\": [{\"id\": 1, \"name\": \"全路口\", \"fx\": 0, \"fy\": 0, \"tx\": 1, "
                                 "\"ty\": 1, \"linkIds\": [%4], \"connectIds\": []}]}")
                      .arg(points * 100)
                      .arg(accuracy)
                      .arg(vehicles)
                      .arg(link));
        writeText(folder + QStringLiteral("/轨迹_车辆基本信息.csv"),
                  QStringLiteral("车辆ID,车型,期望速度(m/s)\n7,%1,13\n").arg(KovaCsv::field(carName)));
        // The header and the rows leave out the last column together, so a file without it is well
        // formed and lacks just that field.
        QString lines = withRoadKind
                            ? QStringLiteral("时间(ms),车辆ID,当前速度(m/s),当前加速度(m/s^2),道路ID,路段/连接段\n")
                            : QStringLiteral("时间(ms),车辆ID,当前速度(m/s),当前加速度(m/s^2),道路ID\n");
        // Counting from 1 puts the first point at 100 ms. With link 12, the third row reads
        // "300,7,10.0000,0.5000,12,路段": constant speed and acceleration, so each step has the same
        // emission.
        for (int i = 1; i <= points; ++i)
            lines +=
                QStringLiteral("%1,7,10.0000,0.5000,%2%3\n").arg(i * 100).arg(link).arg(withRoadKind ? ",路段" : "");
        writeText(folder + QStringLiteral("/轨迹_车辆轨迹.csv"), lines);
        return folder;
    }
    QString mRoot;
};

TEST_F(EmissionsSavedRunTest, FolderChoicesTheWindowsRefuse)
{
    const QString noInfo = mRoot + QStringLiteral("empty");
    QDir().mkpath(noInfo);
    // A complete folder loses its trajectory file, so the check for the calculation info passes
    // and the next one has to refuse it.
    const QString noTrajectory = trajectoryFolder(QStringLiteral("partial"), 10, 5);
    QFile::remove(noTrajectory + QStringLiteral("/轨迹_车辆轨迹.csv"));
    struct Case
    {
        bool trajectories;
        QString folder; // empty: the chooser is cancelled
        const char* message;
    };
    const Case cases[] = {
        {false, QString(), "未选择文件夹！"},
        {false, noInfo, "不存在排放基本信息.json！"},
        {true, QString(), "未选择文件夹！"},
        {true, noInfo, "不存在排放轨迹计算基本信息.json！"},
        {true, noTrajectory, "不存在轨迹_车辆轨迹.csv！"},
    };
    EmissionsResultChartEditior saved;
    EmissionsTraCalChartEditior recalculated;
    for (const Case& c : cases) {
        // Both windows are driven through their common base. The cast gives the two branches one
        // type, so the reference is bound to the window itself.
        EmissionsRunChartEditor& editor = c.trajectories ? static_cast<EmissionsRunChartEditor&>(recalculated) : saved;
        editor.show();
        // The record is emptied for each case, so the count of two below belongs to this click
        // alone.
        mDialogs.clear();
        mDialogs.pushPath(c.folder);
        editor.fileButton(3)->click();
        ASSERT_EQ(mDialogs.asked().size(), 2) << c.message; // the chooser, then the box
        EXPECT_EQ(mDialogs.asked().first().title, QStringLiteral("选择仿真时间文件夹"));
        EXPECT_EQ(mDialogs.asked().last().title, QStringLiteral("警告"));
        EXPECT_EQ(mDialogs.asked().last().text, QString::fromUtf8(c.message));
        // A refused folder must not stay in the field, where it would look like a chosen one.
        EXPECT_TRUE(editor.fileField(3)->text().isEmpty()) << c.message;
        editor.close();
    }

    // The same folder on a second button changes nothing; nothing ticked charts nothing.
    const QString good = trajectoryFolder(QStringLiteral("good"), 10, 5);
    recalculated.show();
    mDialogs.clear();
    mDialogs.pushPath(good);
    recalculated.fileButton(1)->click();
    mDialogs.pushPath(good);
    // The repeated folder is dropped: field 3 stays empty, and the vehicle list still holds the
    // single type of that folder.
    recalculated.fileButton(3)->click();
    EXPECT_EQ(recalculated.fileField(1)->text(), good);
    EXPECT_TRUE(recalculated.fileField(3)->text().isEmpty());
    EXPECT_EQ(recalculated.vehicleList()->count(), 1);
    recalculated.chartButton()->click();
    EXPECT_FALSE(recalculated.progressDialog()->isVisible());
    // No entry means that no task was created, as opposed to tasks that were started and did not
    // finish.
    EXPECT_TRUE(recalculated.taskDone().isEmpty());
    // Showing the window again empties it.
    recalculated.close();
    recalculated.show();
    EXPECT_TRUE(recalculated.fileField(1)->text().isEmpty());
    EXPECT_EQ(recalculated.gasList()->count(), 0);
}

// The two choosers start where runs write their results and the chart windows save where the
// system writes charts: below the workspace, or, without one, beside the network file and in the
// user's data folder. Nothing is made in the libraries' folder, which a build or an install ships.
TEST_F(EmissionsRecalculationTest, TheChoosersStartWhereRunsWriteAndTheChartsGoWhereTheSystemWrites)
{
    const QString before = FileHelper::appDir();
    // The base folder can be of two kinds, each with its own setter. Both the path and the kind
    // are remembered, or the restore could turn a workspace into a library folder.
    const bool beforeWasLibraries = FileHelper::baseDirIsLibraryFolder();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // A guard, because a failing ASSERT leaves the test early and the base folder and the
    // environment are shared by the whole process.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", dataHome);
        if (beforeWasLibraries)
            FileHelper::setLibraryBaseDirPath(before);
        else
            FileHelper::setBaseDirPath(before);
    });
    const QString userData = kovatest::tempRoot() + QStringLiteral("/chooser-user-data");
    const QString libraries = kovatest::tempRoot() + QStringLiteral("/chooser-libraries");
    kovatest::removeFolder(userData);
    kovatest::removeFolder(libraries);
    QDir().mkpath(libraries);
    // The case without a workspace expects its charts below this folder. Redirecting the variable
    // keeps the test out of the real user's data.
    qputenv("XDG_DATA_HOME", userData.toUtf8());
    const QFileInfo network(gDB.databaseName());
    ASSERT_TRUE(network.isFile());
    const QString beside = network.absolutePath() + QLatin1Char('/');
    // The expected paths are made by appending names, so a missing trailing slash is added: "/w"
    // and "/w/" both lead to "/w/Chart".
    const QString workspace = FileHelper::appDir().endsWith(QLatin1Char('/')) ? FileHelper::appDir()
                                                                              : FileHelper::appDir() + QLatin1Char('/');
    struct Case
    {
        bool withoutWorkspace;
        QString results; // the folder the runs write below
        QString charts;  // the folder the chart windows save in
    };
    // The order matters: the second case switches the base folder, and the switch lasts until the
    // guard runs. The workspace path was taken before that.
    const Case cases[] = {
        {false, workspace, workspace + QStringLiteral("Chart")},
        {true, beside, userData + QStringLiteral("/kovari/Chart")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withoutWorkspace ? "without a workspace" : "in a workspace");
        if (c.withoutWorkspace)
            FileHelper::setLibraryBaseDirPath(libraries);
        EmissionsResultChartEditior saved;
        EmissionsTraCalChartEditior recalculated;
        for (EmissionsRunChartEditor* editor :
             {static_cast<EmissionsRunChartEditor*>(&saved), static_cast<EmissionsRunChartEditor*>(&recalculated)}) {
            editor->show();
            mDialogs.clear();
            mDialogs.pushPath(QString()); // cancelled: "未选择文件夹！"
            editor->fileButton(1)->click();
            ASSERT_FALSE(mDialogs.asked().isEmpty());
            // The chooser is the first request and the box about the cancelled choice comes after
            // it. Its start folder is all that is wanted, so cancelling is enough.
            const QString start = mDialogs.asked().first().dir;
            // The result window starts in the common folder of all networks' results, the
            // trajectory window one level deeper, in a folder ending in .kova.
            if (editor == &saved) {
                EXPECT_EQ(start.toStdString(), (c.results + QStringLiteral("SimuResult(Emission)/")).toStdString());
            } else {
                EXPECT_TRUE(start.startsWith(c.results + QStringLiteral("SimuResult/"))) << start.toStdString();
                EXPECT_TRUE(start.endsWith(QStringLiteral(".kova"))) << start.toStdString();
                EXPECT_TRUE(QFileInfo(start).isDir()) << "the trajectory chooser's start is made";
            }
            editor->close();
        }
        // The widget has no records. Saving still makes the chart folder and names it in the box,
        // which is what is examined here.
        EmissionsTraCalChartWidget chart;
        mDialogs.clear();
        chart.saveResult();
        ASSERT_FALSE(mDialogs.asked().isEmpty());
        // The fixed words in front are cut off and both paths are normalised, so a doubled or
        // trailing slash makes no difference.
        EXPECT_EQ(QDir::cleanPath(mDialogs.asked().last().text.mid(QStringLiteral("图片保存在").size())).toStdString(),
                  QDir::cleanPath(c.charts).toStdString());
        EXPECT_TRUE(QFileInfo(c.charts).isDir());
    }
    // The names are joined into one string so that a failure shows what was made there.
    EXPECT_EQ(QDir(libraries).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' ')).toStdString(),
              "")
        << "nothing is made in the libraries' folder";
}

TEST_F(EmissionsSavedRunTest, TasksRefuseFilesWithoutAUsableStepRateOrColumns)
{
    GEvaluateArea* area = emissionsState().areas.value(1);
    // The tasks are run directly, without a window, so the maps a window would pass from its
    // ticked entries are built by hand: areas by id, types by code.
    const QHash<int, GEvaluateArea*> areas{{1, area}};
    const VehicleType car = VehicleType::findVeicleType(ghVehicleType, QStringLiteral("小轿车"));
    const QHash<long, VehicleType> types{{car.vehicleTypeCode, car}};

    // Saved real-time results: the expected rows and a progress step of at least 1; an accuracy of 0 refused.
    const QString folder = mRoot + QStringLiteral("realtime");
    // Each pair holds the accuracy and the expected progress step; -1 marks the accuracy that must
    // be refused.
    for (const auto& c : {std::make_pair(10, 1), std::make_pair(0, -1)}) {
        writeText(folder + QStringLiteral("/排放基本信息.json"),
                  QStringLiteral("{\"simuTime\": 1000, \"simuAccuracy\": %1}").arg(c.first));
        writeText(folder + QStringLiteral("/排放_新增_全路口.csv"),
                  QStringLiteral("排放量(g/单位步长),车型,CO,CO2\n100,小轿车,1,2\n100,other,5,5\n200,小轿车,1,3\n"));
        // NOx is asked for although the file below has no such column, to see what a missing gas
        // yields.
        EmissionsResultCal task(0, folder, {QStringLiteral("CO2"), QStringLiteral("NOx")}, areas, types);
        int completions = 0;
        // run() is called on this thread, so the counter is up to date as soon as it returns.
        QObject::connect(&task, &EmissionsResultCal::sendCompleted, [&completions](int, bool) { ++completions; });
        // The task lives on the stack and must not be deleted as a pool's own task would be.
        task.setAutoDelete(false);
        task.run();
        if (c.second < 0) {
            EXPECT_EQ(completions, 0) << "accuracy 0 refuses the file";
            EXPECT_TRUE(task.seriesData().newSeries.isEmpty());
            continue;
        }
        EXPECT_EQ(completions, 1);
        // 1000 ms at 10 steps a second make 10 rows.
        EXPECT_EQ(task.expectedRows(), 10);
        EXPECT_EQ(task.progressStep(), 1);
        const QVector<QPointF> co2 = task.seriesData().newSeries.value(QStringLiteral("CO2")).value(1);
        // Times become seconds and the series starts with (0, 0). At 100 ms the CO2 is 2; had the
        // row of the type "other" been added, it would be 7.
        EXPECT_EQ(co2, (QVector<QPointF>{{0, 0}, {0.1, 2}, {0.2, 3}})) << "other types are not counted";
        // The missing column counts as 0 at the times that were read, so the series still ends at
        // 0.2 s.
        EXPECT_EQ(task.seriesData().newSeries.value(QStringLiteral("NOx")).value(1).last(), QPointF(0.2, 0));
        EXPECT_EQ(task.seriesData().cumSeries.value(QStringLiteral("CO2")).value(1), (QVector<QPointF>{{0, 0}}))
            << "a missing file gives the one point (0, 0)";
        EXPECT_EQ(task.seriesData().netName, QStringLiteral("town"));
    }

    // Trajectories: a step rate of 0 and a missing column are refused with their texts.
    struct Case
    {
        int accuracy;
        bool roadKind;
        const char* notice; // null: none
        bool error;
    };
    // In turn: an unusable step rate gives a notice, a missing column an error, and the complete
    // folder neither, so that one must complete.
    const Case cases[] = {{0, true, "无法解析:", false}, {10, false, nullptr, true}, {10, true, nullptr, false}};
    for (const Case& c : cases) {
        // Accuracy and column flag make the folder names distinct: r01, r100 and r101.
        const QString run =
            trajectoryFolder(QStringLiteral("r%1%2").arg(c.accuracy).arg(c.roadKind), c.accuracy, 30, c.roadKind);
        EmissionsTraCal task(2, run, areas, types);
        QStringList notices, errors;
        int completions = 0;
        QObject::connect(&task, &EmissionsTraCal::sendNoticeInfo, [&](int, QString text) { notices << text; });
        QObject::connect(&task, &EmissionsTraCal::sendErrorInfo, [&](int i, QString text) {
            EXPECT_EQ(i, 2);
            errors << text;
        });
        QObject::connect(&task, &EmissionsTraCal::sendCompleted, [&](int, bool) { ++completions; });
        task.setAutoDelete(false);
        task.run();
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_EQ(notices.first(),
                      QString::fromUtf8(c.notice) + run + QStringLiteral("/排放轨迹计算基本信息.json"));
        }
        if (c.error) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().startsWith(QStringLiteral("排放轨迹计算要求数据必须包含字段")));
        }
        // A refusal by either route must not report completion as well.
        EXPECT_EQ(completions, c.notice || c.error ? 0 : 1);
        if (completions) {
            // 30 points at 10 m/s = 36 km/h, one every 0.1 s: steps 1..30 each hold one step's grams.
            const double rate = emissionsState()
                                    .factors.value(QStringLiteral("小轿车"))
                                    .value(36)
                                    .value(5)
                                    .value(QStringLiteral("CO2"));
            const QVector<QPointF> co2 = task.seriesData().newSeries.value(QStringLiteral("CO2")).value(1);
            // The starting point and 30 steps.
            ASSERT_EQ(co2.size(), 31);
            // The factor is per second and a step lasts a tenth of one, so a step holds a tenth of
            // the rate. Thirty of them add up to 3 times the rate, which the cumulative series
            // must end with.
            EXPECT_DOUBLE_EQ(co2.at(1).y(), rate / 10);
            EXPECT_NEAR(task.seriesData().cumSeries.value(QStringLiteral("CO2")).value(1).last().y(), 3 * rate,
                        1e-9 * rate);
        }
    }
}

// A vehicle type typed with a comma, a quote or a line break: the kernel's vehicle file names it
// in quotes, the recalculation reads it, writes the per-step area file and the saved-run task
// reads that back, the type's grams kept all the way; a plain name is written as it stands.
TEST_F(EmissionsSavedRunTest, TypeNamesWithCommasQuotesAndLineBreaksKeepTheirGramsThroughTheFiles)
{
    struct Case
    {
        const char* name;
        const char* row; // how the area file's first row begins
    };
    // A name with a comma, quote or line break is put in quotes and its inner quotes are doubled,
    // so car "big" becomes "car ""big""". The leading 0 is the time of the first row.
    const Case cases[] = {
        {"小轿车", "0,小轿车,"},
        {"car, small", "0,\"car, small\","},
        {"car \"big\"", "0,\"car \"\"big\"\"\","},
        {"car\nline", "0,\"car\nline\","},
        {"car,\r\n\"x\"", "0,\"car,\r\n\"\"x\"\"\","},
    };
    GEvaluateArea* area = emissionsState().areas.value(1);
    const QHash<int, GEvaluateArea*> areas{{1, area}};
    const long code = VehicleType::findVeicleType(ghVehicleType, QStringLiteral("小轿车")).vehicleTypeCode;
    const QString before = ghVehicleType.value(code).vehicleTypeName;
    const double rate =
        emissionsState().factors.value(QStringLiteral("小轿车")).value(36).value(5).value(QStringLiteral("CO2"));
    ASSERT_GT(rate, 0);
    int k = 0;
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(name.toStdString());
        // The name is changed in the global table under the same code, because trajectoryFolder()
        // looks the type up there by name. The map for the tasks is copied afterwards and so
        // carries the new name.
        ghVehicleType[code].vehicleTypeName = name;
        const QHash<long, VehicleType> types{{code, ghVehicleType.value(code)}};
        // A new folder for each name keeps one case from reading the files of another.
        const QString run = trajectoryFolder(QStringLiteral("named%1").arg(++k), 10, 30, true, name);
        EmissionsTraCal recalculation(0, run, areas, types);
        recalculation.setAutoDelete(false);
        recalculation.run();
        // 30 points of 0.1 s at 36 km/h: three seconds of the rate.
        const QVector<QPointF> recomputed = recalculation.seriesData().cumSeries.value(QStringLiteral("CO2")).value(1);
        ASSERT_FALSE(recomputed.isEmpty());
        EXPECT_NEAR(recomputed.last().y(), 3 * rate, 1e-9 * rate) << "the vehicle was read with its type";

        const QString written = ModelManager::configFolder() + QStringLiteral("SimuResult(Emission)/") +
                                recalculation.seriesData().netName + QStringLiteral(".kova(轨迹生成)/") +
                                recalculation.seriesData().runName;
        QFile file(written + QStringLiteral("/排放_新增_全路口.csv"));
        // Opened without text mode, which would turn "\r\n" into "\n" and spoil the comparison for
        // the last name.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        const QByteArray content = file.readAll();
        // The header has no line break of its own, so the first one ends it. The rows cannot be
        // split the same way, since a quoted name may contain line breaks.
        const int firstRow = content.indexOf('\n') + 1;
        EXPECT_EQ(content.mid(firstRow, qstrlen(c.row)), QByteArray(c.row));

        // The second task reads the folder that the first one has just written, so a name quoted
        // by one and misread by the other would lose its grams here.
        EmissionsResultCal saved(0, written, {QStringLiteral("CO2")}, areas, types);
        saved.setAutoDelete(false);
        saved.run();
        double grams = 0;
        for (const QPointF& p : saved.seriesData().newSeries.value(QStringLiteral("CO2")).value(1))
            grams += p.y();
        // The tolerance is wider than for the recomputed value because these grams went through
        // text.
        EXPECT_NEAR(grams, 3 * rate, 1e-6 * rate) << "the saved run reads the type's rows";
    }
    ghVehicleType[code].vehicleTypeName = before;
}

TEST_F(EmissionsSavedRunTest, FiveTasksCancelledLeaveNoChartsAndNoFiles)
{
    EmissionsTraCalChartEditior editor;
    editor.show();
    QStringList folders;
    for (int k = 1; k <= 5; ++k) {
        // 20000 points stand for 2000 simulated seconds, which gives the tasks enough work for the
        // cancel click to reach them.
        folders << trajectoryFolder(QStringLiteral("run%1").arg(k), 10, 20000);
        mDialogs.pushPath(folders.last());
        editor.fileButton(k)->click();
    }
    EmissionsRunChartEditor::tick(editor.gasList(), QStringLiteral("CO2"));
    EmissionsRunChartEditor::tick(editor.vehicleList(), QStringLiteral("小轿车"));
    EmissionsRunChartEditor::tick(editor.areaList(), QStringLiteral("全路口"));
    editor.chartButton()->click();
    ASSERT_EQ(editor.taskDone().size(), 5) << "one task per folder, at most five";
    EXPECT_TRUE(editor.progressDialog()->isVisible());
    QPushButton* cancel = editor.progressDialog()->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
    cancel->click();
    // The workers must have ended before events are served; their last reports are then in the
    // queue, and the checks below see the final state.
    editor.taskPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.taskDone(), (QList<bool>{false, false, false, false, false}));
    EXPECT_FALSE(editor.chartWidget()->isVisible());
    EXPECT_FALSE(editor.progressDialog()->isVisible());
    EXPECT_TRUE(editor.chartWidget()->records().isEmpty());
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(QFileInfo::exists(ModelManager::configFolder() +
                                       QStringLiteral("SimuResult(Emission)/town.kova(轨迹生成)/run%1").arg(k)))
            << "a cancelled task writes nothing";

    // Started again, the five complete and the charts are drawn once (their reports wait in the
    // window's queue once the pool is idle, however slow the machine).
    editor.chartButton()->click();
    // Waiting here blocks the GUI thread, so the completions are handled in the wait that follows,
    // which serves events until the window appears.
    editor.taskPool().waitForDone();
    ASSERT_TRUE(waitFor([&] { return editor.chartWidget()->isVisible(); }));
    EXPECT_EQ(editor.taskDone(), (QList<bool>{true, true, true, true, true}));
    // One record for each run. Records left over from the cancelled start would raise the number.
    EXPECT_EQ(editor.chartWidget()->records().size(), 5);
    editor.chartWidget()->close();
}

} // namespace
} // namespace emissions_recalculation_test
