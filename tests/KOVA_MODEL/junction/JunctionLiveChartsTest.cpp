// The live charts along a run: the line-chart settings confirmed from their menu action, a 120 s
// run over the crossroads with a junction and 30 s intervals while the chart window reads every
// evaluation, one line per turn with a point per evaluation, and the pictures written at the end
// of the run. Also the settings dialogs' refusals, the charts rebuilt when junctions are made,
// renamed and removed, and a run during which the window and the heat map keep reading (the
// evaluation's locking, checked under ThreadSanitizer).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <utility>
#include <vector>

#include "ChartSeriesSupport.h"
#include "ChartView.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "JunctionAlgorithm.h"
#include "JunctionChartConfig.h"
#include "JunctionChartConfigEditor.h"
#include "JunctionChartRunFixture.h"
#include "JunctionHeatMapConfigEditor.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionRecords.h"
#include "JunctionSqlOperate.h"
#include "KovaTestSupport.h"
#include "ModelManager.h"
#include "ModelNetInterfaceBaseImpl.h"
#include "ModelTypes.h"
#include "NetRunState.h"

namespace junctiontest {
namespace {

class JunctionLiveCharts : public JunctionChartRunFixture
{
protected:
    // Line charts of the given indicators and dimension, confirmed in their window.
    void confirmLineCharts(const QStringList& boxes, const char* dimension)
    {
        action("JunctionLineConfig")->trigger();
        JunctionChartConfigEditor* line = mGui->lineChartConfig();
        line->findChild<QCheckBox*>(QStringLiteral("isLineOpen"))->setChecked(true);
        for (const QString& box : boxes)
            line->findChild<QCheckBox*>(box)->setChecked(true);
        line->findChild<QRadioButton*>(QLatin1String(dimension))->setChecked(true);
        line->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(gJunctionChartConfig.lineChartOn);
    }
    QStringList listed() const
    {
        auto* list = mGui->liveCharts()->findChild<QComboBox*>(QStringLiteral("comboJunctionBox"));
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    QStringList flowSeries() const
    {
        IndicatorLineChart* flow = mGui->liveCharts()->lineChart({1, 1}, true);
        QStringList labels = flow ? flow->series.keys() : QStringList();
        labels.sort();
        return labels;
    }
    ModelNetInterfaceBaseImpl mNetif;
};

TEST_F(JunctionLiveCharts, LineChartsFollowTheRunAndArePicturedAtItsEnd)
{
    action("JunctionLineConfig")->trigger();
    JunctionChartConfigEditor* line = mGui->lineChartConfig();
    ASSERT_TRUE(line->isVisible());
    line->findChild<QCheckBox*>(QStringLiteral("isLineOpen"))->setChecked(true);
    line->findChild<QCheckBox*>(QStringLiteral("boxStopsPerVeh"))->setChecked(true);
    line->findChild<QCheckBox*>(QStringLiteral("boxPassVolume"))->setChecked(true);
    line->findChild<QRadioButton*>(QStringLiteral("radioTurn"))->setChecked(true);
    line->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(gJunctionChartConfig.lineChartIndicators, (QList<int>{1, 4}));
    EXPECT_EQ(gJunctionChartConfig.chartKind, 1);
    EXPECT_EQ(gJunctionChartConfig.lineChartDimension, 3);

    // Bar charts are refused while line charts are on.
    action("JunctionBarConfig")->trigger();
    JunctionChartConfigEditor* bar = mGui->barChartConfig();
    bar->findChild<QCheckBox*>(QStringLiteral("isBarOpen"))->setChecked(true);
    ASSERT_FALSE(mDialogs.asked().isEmpty());
    EXPECT_EQ(mDialogs.asked().last().text, QStringLiteral("已选择折线图，不可再勾选柱状图"));
    EXPECT_FALSE(gJunctionChartConfig.barChartOn);
    bar->close();
    EXPECT_EQ(gJunctionChartConfig.chartKind, 1) << "line charts stay on";

    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_TRUE(charts->isVisible());
    ASSERT_EQ(charts->lineViews().size(), 2);

    mGuiHost.reset(); // the run's host is the shared one; the window stays
    const QString base = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/model-network.kova(实时)");
    kovatest::removeFolder(base);
    ASSERT_FALSE(runFor(120).isEmpty());

    IndicatorLineChart* flow = charts->lineChart({1, 3}, true);
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->series.size(), 12) << "one line per turn";
    // Each evaluation reaches the window once with its own values, however late its signal
    // arrives (and the end of the run shows the last one again without a point of its own): the
    // points are the evaluation times, one per 30 s.
    for (QtCharts::QLineSeries* series : qAsConst(flow->series)) {
        EXPECT_EQ(series->useOpenGL(), lineSeriesUseOpenGL()) << "through OpenGL where a screen is";
        ASSERT_GE(series->count(), 2);
        for (int i = 1; i < series->count(); ++i) {
            EXPECT_GE(series->at(i).x(), series->at(i - 1).x());
            EXPECT_DOUBLE_EQ(std::fmod(series->at(i).x(), 30), 0) << series->at(i).x();
            EXPECT_DOUBLE_EQ(series->at(i).x(), 30.0 * i) << "none skipped";
        }
        EXPECT_GE(series->at(series->count() - 1).x(), 90);
        if (series->at(0).x() == 0)
            EXPECT_EQ(series->at(0), QPointF(0, 0)) << "a line starts at the origin";
    }
    EXPECT_GE(flow->xAxis->max(), 90) << "the time axis follows the run";

    QStringList pictures;
    QDirIterator files(base, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        pictures << QFileInfo(files.next()).fileName();
    pictures.sort();
    EXPECT_EQ(pictures, (QStringList{QStringLiteral("节点评价_实时_流量.png"),
                                     QStringLiteral("节点评价_实时_车辆平均停车次数.png")}));
}

// A run stopped between two evaluations stretches the time axis to the stop: the window then shows
// the lines its series hold and nothing of the lines it drew before (the screen is what the
// window's backing store holds, compared with a fresh drawing of each chart). A second run starts
// its lines afresh: each holds one point per evaluation of that run, the origin first.
TEST_F(JunctionLiveCharts, TheWindowShowsOnlyWhatTheSeriesHoldRunAfterRun)
{
    confirmLineCharts({QStringLiteral("boxPassVolume"), QStringLiteral("boxMaxQueueMeter")}, "radioJunction");
    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_TRUE(charts->isVisible());
    mGuiHost.reset();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    struct Run
    {
        int seconds;
        double lastEvaluation;
    };
    for (const Run& run : {Run{139, 120}, Run{75, 60}}) {
        SCOPED_TRACE(run.seconds);
        ASSERT_FALSE(runFor(run.seconds).isEmpty());
        settle();
        const QImage window = charts->screen()->grabWindow(charts->winId()).toImage();
        ASSERT_FALSE(window.isNull());
        for (auto it = charts->lineViews().cbegin(); it != charts->lineViews().cend(); ++it) {
            ChartView* view = it.value().data();
            SCOPED_TRACE(view->chart()->title().toStdString());
            const QRect place(view->mapTo(charts, QPoint(0, 0)), view->size());
            const QImage shown = window.copy(place).convertToFormat(QImage::Format_RGB32);
            const QImage fresh = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == fresh) << "the screen shows lines the series do not hold";

            IndicatorLineChart* chart = charts->lineChart(it.key(), true);
            ASSERT_TRUE(chart);
            EXPECT_DOUBLE_EQ(chart->xAxis->max(), run.seconds) << "the time axis reaches the stop";
            for (QtCharts::QLineSeries* series : qAsConst(chart->series)) {
                ASSERT_GE(series->count(), 2);
                EXPECT_EQ(series->at(0), QPointF(0, 0));
                for (int i = 1; i < series->count(); ++i)
                    EXPECT_DOUBLE_EQ(series->at(i).x(), 30.0 * i) << "one point per evaluation, in order";
                EXPECT_DOUBLE_EQ(series->at(series->count() - 1).x(), run.lastEvaluation);
            }
        }
    }
}

TEST_F(JunctionLiveCharts, SettingsWithoutIndicatorsAreRefused)
{
    action("JunctionBarConfig")->trigger();
    JunctionChartConfigEditor* bar = mGui->barChartConfig();
    bar->findChild<QCheckBox*>(QStringLiteral("isBarOpen"))->setChecked(true);
    bar->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(mDialogs.asked().size(), 1);
    EXPECT_EQ(mDialogs.asked().first().text, QStringLiteral("评价指标不可为空，请勾选评价指标"));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(gJunctionChartConfig.barChartOn);
    bar->close();
    EXPECT_EQ(gJunctionChartConfig.chartKind, 0);
}

// The chart window opened with no chart switched on says so, and where they are switched on,
// instead of staying empty; once charts are confirmed the note goes.
TEST_F(JunctionLiveCharts, AnEmptyChartWindowSaysWhatItLacks)
{
    ASSERT_FALSE(gmJunctions.isEmpty());
    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_TRUE(charts->isVisible());
    auto* note = charts->findChild<QLabel*>(QStringLiteral("lblEmptyNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("没有开启实时图表"))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("节点可视化参数(折线图)")));
    charts->close();

    confirmLineCharts({QStringLiteral("boxPassVolume")}, "radioJunction");
    action("JunctionChart")->trigger();
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(charts->lineViews().size(), 1);
}

// A run without live charts pictures nothing and leaves no empty folder for the pictures.
TEST_F(JunctionLiveCharts, ARunWithoutChartsLeavesNoPictureFolder)
{
    mGuiHost.reset();
    const QString base = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/model-network.kova(实时)");
    kovatest::removeFolder(base);
    ASSERT_FALSE(runFor(60).isEmpty());
    EXPECT_FALSE(QDir(base).exists());
}

TEST_F(JunctionLiveCharts, ChartsAreRebuiltWhenJunctionsChange)
{
    confirmLineCharts({QStringLiteral("boxPassVolume")}, "radioJunction");
    action("JunctionChart")->trigger();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("1 - Centre")});
    EXPECT_EQ(flowSeries(), QStringList{QStringLiteral("节点:Centre")});

    // Made, renamed and removed through the network interface; the charts show the first junction.
    ASSERT_TRUE(mNetif.createJunction(QPointF(380, 380), QPointF(444, 444), QStringLiteral("Wide")));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1 - Centre"), QStringLiteral("2 - Wide")}));
    ASSERT_TRUE(mNetif.updateJunctionName(1, QStringLiteral("Main")));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("1 - Main"), QStringLiteral("2 - Wide")}));
    EXPECT_EQ(flowSeries(), QStringList{QStringLiteral("节点:Main")});
    ASSERT_TRUE(mNetif.removeJunction(2));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("1 - Main")});

    // The junction on show removed by the host from the scene, as deleting the item does: the
    // charts go over to the one left.
    ASSERT_TRUE(mNetif.createJunction(QPointF(380, 380), QPointF(444, 444), QStringLiteral("Third")));
    GJunction* shown = gmJunctions.value(1);
    IKovaModel* model = gpModelManager->findModel(ModelTypes::junctionModel);
    ASSERT_TRUE(model && model->modelNet());
    ASSERT_TRUE(model->modelNet()->removeItemFromScene(shown));
    delete shown;
    EXPECT_EQ(listed(), QStringList{QStringLiteral("2 - Third")});
    EXPECT_EQ(flowSeries(), QStringList{QStringLiteral("节点:Third")});
    EXPECT_EQ(mGui->liveCharts()->currentJunction(), gmJunctions.value(2));
}

TEST_F(JunctionLiveCharts, WindowAndHeatMapReadWhileTheEvaluationRuns)
{
    // Two junctions to switch between; every line chart of their turns; the heat map of turns.
    ASSERT_TRUE(mNetif.createJunction(QPointF(382, 382), QPointF(442, 442), QStringLiteral("Wide")));
    confirmLineCharts({QStringLiteral("boxPassVolume"), QStringLiteral("boxMaxQueueMeter"),
                       QStringLiteral("boxCarDelayPerVeh"), QStringLiteral("boxStopsPerVeh"),
                       QStringLiteral("boxSpeedPerVeh")},
                      "radioTurn");
    JunctionHeatMapConfigEditior* heat = chooseHeatMap("rbtnMaxQueueMeter", "rbtnTurn");
    confirm(heat);
    ASSERT_TRUE(gJunctionChartConfig.heatMapOn);
    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_EQ(charts->lineViews().size(), 5);

    // As a user would, as fast as the event loop allows: switch the mode and the junction, which
    // redraws every chart from the result histories, and recolour the heat map.
    auto* list = charts->findChild<QComboBox*>(QStringLiteral("comboJunctionBox"));
    auto* realTime = charts->findChild<QRadioButton*>(QStringLiteral("rbtnRealTime"));
    auto* total = charts->findChild<QRadioButton*>(QStringLiteral("rbtnTotal"));
    int readsWithResults = 0;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        (total->isChecked() ? realTime : total)->setChecked(true);
        list->setCurrentIndex(1 - list->currentIndex());
        heat->applyHeatMapColours();
        const auto lock = lockEvaluationResults();
        if (!gmJunctions.first()->junctionData->junctionResult->hIndicatorHistory.isEmpty())
            ++readsWithResults;
    });
    reader.start(1);
    mGuiHost.reset();
    ASSERT_FALSE(runFor(90).isEmpty());
    reader.stop();
    EXPECT_GT(readsWithResults, 0) << "the window read while results existed";
    // The redraw in cumulative or interval mode shows one line per turn of the current junction.
    GJunction* current = charts->currentJunction();
    ASSERT_TRUE(current);
    IndicatorLineChart* flow = charts->lineChart({1, 3}, charts->realTimeMode());
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->series.size(), current->junctionData->hTurnResults.size());
}

// The manager and evaluation threads read the junctions during a run: a script's create, rename
// and remove are refused until the run ends.
TEST_F(JunctionLiveCharts, ScriptsCannotChangeJunctionsDuringARun)
{
    const long id = mJunction->junctionData->id;
    const QString name = mJunction->junctionData->name;
    bool tried = false;
    bool created = true;
    bool renamed = true;
    bool removed = true;
    QTimer attempt;
    QObject::connect(&attempt, &QTimer::timeout, [&] {
        if (tried || !NetRunState::isRunning())
            return;
        tried = true;
        created = mNetif.createJunction(QPointF(382, 382), QPointF(442, 442), QStringLiteral("Late")) != nullptr;
        renamed = mNetif.updateJunctionName(id, QStringLiteral("Renamed"));
        removed = mNetif.removeJunction(id);
    });
    attempt.start(5);
    mGuiHost.reset();
    ASSERT_FALSE(runFor(30).isEmpty());
    attempt.stop();
    ASSERT_TRUE(tried) << "the attempt was made while the run went on";
    EXPECT_FALSE(created);
    EXPECT_FALSE(renamed);
    EXPECT_FALSE(removed);
    ASSERT_EQ(gmJunctions.size(), 1);
    EXPECT_EQ(gmJunctions.first()->junctionData->name, name);
    EXPECT_TRUE(mNetif.updateJunctionName(id, QStringLiteral("Renamed"))) << "after the run";
    EXPECT_TRUE(mNetif.removeJunction(id)) << "after the run";
}

} // namespace
} // namespace junctiontest

namespace junctiontest {
namespace {

// The live charts' settings as kept with the network: what is written reads back as it was; a
// text that is no such record (damaged by hand or by another program) changes nothing.
// Line series draw through OpenGL on a screen; the headless platforms have no context for it.
TEST(JunctionLiveChartsText, LineSeriesUseOpenGLWhereAScreenIs)
{
    const std::pair<const char*, bool> platforms[] = {{"xcb", true},        {"wayland", true},  {"windows", true},
                                                      {"offscreen", false}, {"minimal", false}, {"", false}};
    for (const auto& platform : platforms)
        EXPECT_EQ(lineSeriesUseOpenGL(QLatin1String(platform.first)), platform.second) << platform.first;
}

TEST(JunctionLiveChartsText, WrittenSettingsReadBackAndDamagedTextsChangeNothing)
{
    JunctionChartConfig written;
    written.chartKind = 2;
    written.barChartOn = true;
    written.barChartIndicators = {8, 1};
    written.barChartDimension = 3;
    written.lineChartIndicators = {2};
    written.heatMapOn = true; // not part of the text
    JunctionChartConfig read;
    ASSERT_TRUE(readLiveChartsText(liveChartsText(written), read));
    EXPECT_EQ(read.chartKind, 2);
    EXPECT_TRUE(read.barChartOn);
    EXPECT_EQ(read.barChartIndicators, (QList<int>{8, 1}));
    EXPECT_EQ(read.barChartDimension, 3);
    EXPECT_FALSE(read.lineChartOn);
    EXPECT_EQ(read.lineChartIndicators, (QList<int>{2}));
    EXPECT_FALSE(read.heatMapOn);

    const char* const damaged[] = {
        "",
        "not json",
        "[1, 2]",
        R"({"kind":3,"line":{"on":true,"indicators":[1],"dimension":1},"bar":{"on":false,"indicators":[],"dimension":1}})",
        R"({"kind":1,"line":{"on":true,"indicators":[1],"dimension":4},"bar":{"on":false,"indicators":[],"dimension":1}})",
        R"({"kind":1,"line":{"on":true,"indicators":[0],"dimension":1},"bar":{"on":false,"indicators":[],"dimension":1}})",
        R"({"kind":1,"line":{"on":true,"indicators":[1,1],"dimension":1},"bar":{"on":false,"indicators":[],"dimension":1}})",
        R"({"kind":1,"line":{"on":"yes","indicators":[1],"dimension":1},"bar":{"on":false,"indicators":[],"dimension":1}})",
        R"({"kind":1,"line":{"on":true,"indicators":[1],"dimension":1},"bar":{"on":true,"indicators":[2],"dimension":1}})",
        R"({"kind":1,"line":{"on":true,"indicators":[1],"dimension":1}})",
    };
    for (const char* text : damaged) {
        JunctionChartConfig kept = written;
        EXPECT_FALSE(readLiveChartsText(QString::fromUtf8(text), kept)) << text;
        EXPECT_EQ(kept.chartKind, 2) << text;
        EXPECT_EQ(kept.barChartIndicators, (QList<int>{8, 1})) << text;
    }
}

// The GUI thread slow to take the evaluations' signals, made so without timing: a filter on the
// evaluation object holds its queued calls back, as an event loop busy elsewhere would.
enum class SlowHandOver {
    OneIntervalLate, // the first evaluation's signal arrives only with the second one's
    AfterTheRunEnds, // no signal arrives while the run goes; they all come after its end
};

class HeldBackHandOvers : public QObject
{
public:
    explicit HeldBackHandOvers(SlowHandOver slow) : mSlow(slow) { gpJunctionAlgorithm->installEventFilter(this); }
    ~HeldBackHandOvers() override
    {
        if (gpJunctionAlgorithm)
            gpJunctionAlgorithm->removeEventFilter(this);
    }
    // The signals held back so far, delivered now.
    void deliverHeld()
    {
        for (; mHeld > 0; --mHeld)
            emit gpJunctionAlgorithm->calculationFinished(); // a direct call on this thread
    }
    int signalsSeen() const { return mSeen; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        ++mSeen;
        if (mSlow == SlowHandOver::AfterTheRunEnds || mSeen == 1) {
            ++mHeld;
            return true;
        }
        deliverHeld(); // the late one first, then this one
        return false;
    }

private:
    SlowHandOver mSlow;
    int mSeen = 0;
    int mHeld = 0;
};

class JunctionSlowHandOver : public JunctionLiveCharts, public ::testing::WithParamInterface<SlowHandOver>
{};

// However late the GUI thread takes an evaluation's signal, each evaluation of the run reaches the
// lines once, in order, with its own values (those its history keeps): none is drawn with a later
// one's values, skipped, or drawn again when its signal comes after the end of the run.
TEST_P(JunctionSlowHandOver, EveryEvaluationReachesTheLinesOnceInOrder)
{
    confirmLineCharts({QStringLiteral("boxPassVolume"), QStringLiteral("boxMaxQueueMeter")}, "radioJunction");
    JunctionRealTimeChartWidget* charts = mGui->liveCharts();
    action("JunctionChart")->trigger();
    ASSERT_TRUE(charts->isVisible());
    mGuiHost.reset();
    HeldBackHandOvers slow(GetParam());
    ASSERT_FALSE(runFor(135).isEmpty()); // evaluations at 30, 60, 90 and 120 s
    QCoreApplication::processEvents();   // the signals still on their way pass the filter
    EXPECT_EQ(slow.signalsSeen(), 4);
    slow.deliverHeld(); // and those held back arrive after the end of the run

    const auto& result = *gmJunctions.first()->junctionData->junctionResult;
    for (int indicator : {1, 2}) {
        SCOPED_TRACE(indicator);
        IndicatorLineChart* chart = charts->lineChart({indicator, 1}, true);
        ASSERT_TRUE(chart);
        QtCharts::QLineSeries* line = chart->series.value(QStringLiteral("节点:Centre"));
        ASSERT_TRUE(line);
        const QVector<double> history = result.hIndicatorHistory.value(indicator);
        ASSERT_EQ(history.size(), 4);
        using Point = std::pair<double, double>; // printed readably when they differ
        std::vector<Point> expected{{0, 0}};
        for (int i = 0; i < history.size(); ++i)
            expected.emplace_back(30.0 * (i + 1), static_cast<float>(history.at(i)));
        std::vector<Point> drawn;
        for (const QPointF& point : line->pointsVector())
            drawn.emplace_back(point.x(), point.y());
        EXPECT_EQ(drawn, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(GuiThreadLate, JunctionSlowHandOver,
                         ::testing::Values(SlowHandOver::OneIntervalLate, SlowHandOver::AfterTheRunEnds));

} // namespace
} // namespace junctiontest
