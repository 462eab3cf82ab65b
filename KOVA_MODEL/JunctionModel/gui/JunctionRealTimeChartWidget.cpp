/*
 * Shows the junction evaluation results as line or bar charts that grow during a run. For an
 * indicator and dimension there are two charts, one of real-time and one of cumulative values, and
 * a single view that shows the chart of the chosen mode. updateChartLayerout builds them from the
 * configuration, refreshCharts adds each evaluation handed over for the selected junction, and
 * showLineCharts redraws lines from the stored histories when the junction or the mode changes.
 * Those histories can be written while the window reads them, so such reads take the evaluation
 * lock. afterLoadNet discards everything of the old network, and afterSimEnd saves the charts as
 * pictures.
 */
#include "JunctionRealTimeChartWidget.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QtCharts/QBarSet>
#include <QtDebug>
#include <cmath>
#include <mutex>

#include "ChartSeriesSupport.h"
#include "ChartView.h"
#include "FileHelper.h"
#include "GJunction.h"
#include "JunctionAlgorithm.h"
#include "JunctionChartConfig.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SimuInterface.h"

using namespace QtCharts;

// Does not own the window: JunctionModelGui::init sets it, and the destructors of both classes
// clear it if it still names their window.
JunctionRealTimeChartWidget* gpJunctionRealTimeChartWidget = nullptr;

namespace {

// Whole seconds between two evaluations.
int evaluationStepSeconds()
{
    // The interval is kept in milliseconds and the division drops the remainder: 30000 gives 30
    // and 1500 gives 1. Without an algorithm object 30 seconds are assumed.
    return gpJunctionAlgorithm ? gpJunctionAlgorithm->evaluationInterval / 1000 : 30;
}

// A missing result counts as 0, so an object without values still gets its bar. The value is
// rounded to float before it is returned as a double.
double modeValue(const QSharedPointer<JunctionEvaluationResult>& result, int indicator, bool realTime)
{
    if (!result)
        return 0;
    return static_cast<float>(realTime ? result->hIndicators.value(indicator) : result->hCumulative.value(indicator));
}

QVector<double> modeHistory(const QSharedPointer<JunctionEvaluationResult>& result, int indicator, bool realTime)
{
    if (!result)
        return {};
    return realTime ? result->hIndicatorHistory.value(indicator) : result->hCumulativeHistory.value(indicator);
}
} // namespace

// For an unknown indicator the constructor returns early and leaves chart null. lineChart()
// reports such an entry as absent, so the other methods skip it.
IndicatorLineChart::IndicatorLineChart(int indicator)
{
    if (!gmJunctionIndicatorNames.contains(indicator))
        return;
    chart = new QChart();
    xAxis = new QValueAxis();
    xAxis->setTitleText(QObject::tr("时刻(s)"));
    yAxis = new QValueAxis();
    yAxis->setLabelFormat(QStringLiteral("%.2f"));
    yAxis->setTitleText(junctionIndicatorUnit(indicator));
    chart->setTitleFont(QFont(QStringLiteral("宋体"), 16, QFont::Bold));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(gmJunctionIndicatorNames.value(indicator));
    // Starting ranges, shown until values arrive. beforeSimStart restores the same time range for
    // a new run.
    xAxis->setRange(0, 100);
    chart->addAxis(xAxis, Qt::AlignBottom);
    yAxis->setRange(0, 10);
    chart->addAxis(yAxis, Qt::AlignLeft);
}

// A series can be attached only to axes of a chart it already belongs to, so addSeries on the
// chart must come before the two attachAxis calls. The table entry lets later values find their
// line by label.
void IndicatorLineChart::addSeries(const QString& label)
{
    if (!chart)
        return;
    auto* line = new QLineSeries();
    line->setName(label);
    line->setUseOpenGL(lineSeriesUseOpenGL());
    series.insert(label, line);
    chart->addSeries(line);
    line->attachAxis(xAxis);
    line->attachAxis(yAxis);
}

void IndicatorLineChart::clear()
{
    if (chart)
        chart->removeAllSeries(); // deletes them
    // The table holds plain pointers to the lines just deleted, so it must be emptied in the same
    // step.
    series.clear();
}

// The first mode is checked before the signals are connected, so building the window starts no
// drawing while there are no charts.
JunctionRealTimeChartWidget::JunctionRealTimeChartWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunctionRealTimeChartWidgetUI"));
    resize(1331, 829);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_7"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->addWidget(junctionChartTitleFrame(tr("实时评价图表"), this), 0, 0);
    auto* viewSelect = new QGroupBox(tr("视图设定"), this);
    viewSelect->setObjectName(QStringLiteral("gBoxViewSelect"));
    viewSelect->setMaximumHeight(80);
    auto* viewGrid = new QGridLayout(viewSelect);
    mpRealTime = new QRadioButton(tr("实时统计值"), viewSelect);
    mpRealTime->setObjectName(QStringLiteral("rbtnRealTime"));
    mpRealTime->setChecked(true);
    mpTotal = new QRadioButton(tr("累计统计值"), viewSelect);
    mpTotal->setObjectName(QStringLiteral("rbtnTotal"));
    viewGrid->addWidget(mpRealTime, 0, 0);
    viewGrid->addWidget(mpTotal, 0, 1);
    grid->addWidget(viewSelect, 1, 0);
    mpJunctions = new QComboBox(this);
    mpJunctions->setObjectName(QStringLiteral("comboJunctionBox"));
    grid->addWidget(mpJunctions, 2, 0);
    // The helper also hands back the grid through mpChartGrid, which the note below and the chart
    // views are placed in.
    mpChartGroup = junctionChartGroup(this, mpChartGrid);
    grid->addWidget(mpChartGroup, 3, 0);
    mpEmptyNote = new QLabel(mpChartGroup);
    mpEmptyNote->setObjectName(QStringLiteral("lblEmptyNote"));
    mpEmptyNote->setAlignment(Qt::AlignCenter);
    mpEmptyNote->setWordWrap(true);
    mpChartGrid->addWidget(mpEmptyNote, 0, 0);

    setWindowIcon(QIcon(QStringLiteral(":/JunctionModel/resource/junction.svg")));
    setWindowTitle(tr("节点实时评价图表"));
    // Keeps this window from counting when Qt decides whether the last window has closed, so it
    // cannot hold the application open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Widget);
    // Switching the mode toggles both radio buttons. The test of isChecked lets only the newly
    // chosen one draw, so the charts are not drawn twice.
    connect(mpRealTime, &QRadioButton::toggled, this, [this] {
        if (mpRealTime->isChecked()) {
            showLineCharts(true);
            showBarCharts(true);
        }
    });
    connect(mpTotal, &QRadioButton::toggled, this, [this] {
        if (mpTotal->isChecked()) {
            showLineCharts(false);
            showBarCharts(false);
        }
    });
    connect(mpJunctions, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &JunctionRealTimeChartWidget::onJunctionSelected);
}

// The charts are released while the grid and the group box still exist, because child widgets are
// deleted only after this body.
JunctionRealTimeChartWidget::~JunctionRealTimeChartWidget()
{
    releaseCharts();
    if (gpJunctionRealTimeChartWidget == this)
        gpJunctionRealTimeChartWidget = nullptr;
}

bool JunctionRealTimeChartWidget::realTimeMode() const
{
    return mpRealTime->isChecked();
}

// Returns null when the stored id names no junction, for instance 0 after loading a network
// without any, or a junction removed since it was selected.
GJunction* JunctionRealTimeChartWidget::currentJunction() const
{
    return gmJunctions.value(mCurrentJunctionId, nullptr);
}

// A missing key and an entry without a chart both give null, so callers need one test. The pointer
// leads into the table itself and must not be kept across releaseCharts.
IndicatorLineChart* JunctionRealTimeChartWidget::lineChart(const ChartKey& key, bool realTime)
{
    auto& table = realTime ? mLineChartsRealTime : mLineChartsCumulative;
    auto it = table.find(key);
    return it == table.end() || !it->chart ? nullptr : &*it;
}

IndicatorBarChart* JunctionRealTimeChartWidget::barChart(const ChartKey& key, bool realTime)
{
    auto& table = realTime ? mBarChartsRealTime : mBarChartsCumulative;
    auto it = table.find(key);
    return it == table.end() || !it->chart ? nullptr : &*it;
}

void JunctionRealTimeChartWidget::releaseCharts()
{
    // The views leave the grid first, so that the layout holds no items for widgets about to be
    // deleted.
    for (const auto& view : qAsConst(mBarViews))
        mpChartGrid->removeWidget(view.data());
    for (const auto& view : qAsConst(mLineViews))
        mpChartGrid->removeWidget(view.data());
    // A view deletes the chart it shows; the chart of the other mode is deleted here.
    mLineViews.clear();
    mBarViews.clear();
    // The chart pointers are guarded: those deleted together with their view read as null by now,
    // and deleting null does nothing. This depends on the view tables being cleared first; the
    // other way round, a view would be left with a deleted chart.
    for (auto* table : {&mLineChartsRealTime, &mLineChartsCumulative})
        for (IndicatorLineChart& chart : *table)
            delete chart.chart.data();
    for (auto* table : {&mBarChartsRealTime, &mBarChartsCumulative})
        for (IndicatorBarChart& chart : *table)
            delete chart.chart.data();
    mLineChartsRealTime.clear();
    mLineChartsCumulative.clear();
    mBarChartsRealTime.clear();
    mBarChartsCumulative.clear();
}

QSharedPointer<ChartView> JunctionRealTimeChartWidget::newView() const
{
    auto view = QSharedPointer<ChartView>::create();
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

// Gives the results to draw, keyed by the label used for lines and bar categories. Dimension 1
// yields the whole junction, 2 one entry per approach and 3 one per turn, labelled with the two
// direction names joined; any other number yields nothing. Lines are found again by label, so the
// same object must get the same label in each evaluation.
QHash<QString, QSharedPointer<JunctionEvaluationResult>>
JunctionRealTimeChartWidget::chartObjects(const JunctionData& data, int dimension) const
{
    QHash<QString, QSharedPointer<JunctionEvaluationResult>> objects;
    const QHash<int, QString>& names = turnDirectionNames();
    if (dimension == 1) {
        objects.insert(QStringLiteral("节点:") + data.name, data.junctionResult);
    } else if (dimension == 2) {
        for (auto it = data.hApproachResults.cbegin(); it != data.hApproachResults.cend(); ++it)
            objects.insert(names.value(it.key()) + tr("进口"), it.value());
    } else if (dimension == 3) {
        for (auto it = data.hTurnResults.cbegin(); it != data.hTurnResults.cend(); ++it)
            objects.insert(names.value(it.key().first) + names.value(it.key().second), it.value());
    }
    return objects;
}

void JunctionRealTimeChartWidget::afterLoadNet()
{
    // The charts belong to the network that was open: they close with it, and nothing of it stays
    // behind (its curves, maxima, junction list and picture folder) for the next one.
    hide();
    releaseCharts();
    mLineMaxRealTime.clear();
    mLineMaxCumulative.clear();
    mBarMaxRealTime.clear();
    mBarMaxCumulative.clear();
    mLastImageFolder.clear();
    // The id and the shown mark are reset before the combo box is cleared and refilled. Both steps
    // can emit its change signal, and onJunctionSelected would otherwise redraw at once.
    mCurrentJunctionId = 0;
    mHasBeenShown = false;
    mpJunctions->clear();
    updateEmptyNote();
    if (gmJunctions.isEmpty())
        return;
    mCurrentJunctionId = gmJunctions.firstKey();
    // updateChartLayerout fills the junction list itself; with no chart kind switched on it would
    // return early, so the list is filled directly.
    if (gJunctionChartConfig.lineChartOn || gJunctionChartConfig.barChartOn)
        updateChartLayerout();
    else
        fillJunctionList();
}

// Explains an empty chart area, giving one reason at a time: missing junctions come before missing
// charts. A chart kind that is on but has no indicators counts as off. When nothing is lacking,
// the text is empty and the label is hidden.
void JunctionRealTimeChartWidget::updateEmptyNote()
{
    const bool lines = gJunctionChartConfig.lineChartOn && !gJunctionChartConfig.lineChartIndicators.isEmpty();
    const bool bars = gJunctionChartConfig.barChartOn && !gJunctionChartConfig.barChartIndicators.isEmpty();
    QString lack;
    if (gmJunctions.isEmpty())
        lack = tr("路网中没有节点：先用节点工具画出要评价的节点，运行时这里才有图表。");
    else if (!lines && !bars)
        lack = tr("没有开启实时图表：运行前在“%1”或“%2”中开启图表并勾选评价指标（运行中不能修改）。")
                   .arg(gModelWords.mJunction179, gModelWords.mJunction180);
    mpEmptyNote->setText(lack);
    mpEmptyNote->setVisible(!lack.isEmpty());
}

void JunctionRealTimeChartWidget::updateChartLayerout()
{
    updateEmptyNote();
    if ((!gJunctionChartConfig.lineChartOn && !gJunctionChartConfig.barChartOn) || gmJunctions.isEmpty())
        return;
    // The selected junction may no longer exist, in which case the first one takes its place.
    if (!currentJunction())
        mCurrentJunctionId = gmJunctions.firstKey();
    clearLineSeries();
    clearBarCategories();
    releaseCharts();
    // The charts are made once per indicator, while passing the first junction; later junctions
    // only add their labels. With 3 junctions and 2 indicators this makes 2 views and 4 charts,
    // one per indicator and mode.
    for (GJunction* junction : qAsConst(gmJunctions)) {
        for (int indicator : qAsConst(gJunctionChartConfig.lineChartIndicators))
            buildLineChart(*junction->junctionData, indicator);
        for (int indicator : qAsConst(gJunctionChartConfig.barChartIndicators))
            buildBarChart(*junction->junctionData, indicator);
    }
    // Filling the list selects an entry and may cause a redraw, so the charts and views must
    // already exist.
    fillJunctionList();
    layoutLineCharts();
    layoutBarCharts();
}

// Arranges the views in a nearly square grid, row by row. Five indicators give ceil(sqrt(5)) = 3
// columns and ceil(5 / 3) = 2 rows; with a group 902 wide and a shrink of 2, a cell is 900 / 3 - 2
// = 298 wide. The early return for an empty list also prevents a division by zero.
void JunctionRealTimeChartWidget::placeViews(const QList<int>& indicators, int dimension,
                                             const QHash<ChartKey, QSharedPointer<ChartView>>& views, int shrink)
{
    const int n = indicators.size();
    if (n < 1 || gmJunctions.isEmpty())
        return;
    const int w = mpChartGroup->width() - shrink;
    const int h = mpChartGroup->height() - shrink;
    const int cols = static_cast<int>(std::ceil(std::sqrt(double(n))));
    const int rows = static_cast<int>(std::ceil(double(n) / cols));
    const QSize cell(w / cols - 2, h / rows - 2);
    int row = 0;
    int col = 0;
    for (int indicator : indicators) {
        if (const auto view = views.value({indicator, dimension})) {
            mpChartGrid->addWidget(view.data(), row, col, 1, 1);
            view->setMaximumSize(cell);
        }
        // The position advances even if an indicator has no view, so its cell stays empty and the
        // others keep their places.
        if (++col == cols) {
            col = 0;
            ++row;
        }
    }
}

void JunctionRealTimeChartWidget::layoutLineCharts()
{
    if (gJunctionChartConfig.chartKind == 1)
        placeViews(gJunctionChartConfig.lineChartIndicators, gJunctionChartConfig.lineChartDimension, mLineViews, 2);
}

void JunctionRealTimeChartWidget::layoutBarCharts()
{
    if (gJunctionChartConfig.chartKind == 2)
        placeViews(gJunctionChartConfig.barChartIndicators, gJunctionChartConfig.barChartDimension, mBarViews, 5);
}

// Adding the first item to an empty combo box makes it current, so onJunctionSelected runs from
// inside the loop. Refilling therefore moves the selection to the first junction.
void JunctionRealTimeChartWidget::fillJunctionList()
{
    mpJunctions->clear();
    for (GJunction* junction : qAsConst(gmJunctions))
        mpJunctions->addItem(
            QIcon(), QString::number(junction->junctionData->id) + QStringLiteral(" - ") + junction->junctionData->name,
            QVariant::fromValue<qlonglong>(junction->junctionData->id));
}

void JunctionRealTimeChartWidget::onJunctionSelected()
{
    const int id = static_cast<int>(mpJunctions->currentData().toLongLong());
    // Clearing the list also emits the signal, with no current entry; its data then converts to 0
    // and is ignored here.
    if (id <= 0)
        return;
    if (!gmJunctions.contains(id)) {
        KovaDialogService::instance()->warning(this, gModelWords.mJunction186, tr("找不到ID为 %1 的节点").arg(id));
        return;
    }
    mCurrentJunctionId = id;
    // Before the window is first shown only the choice is recorded, and showEvent does the
    // drawing.
    if (mHasBeenShown)
        redraw();
}

void JunctionRealTimeChartWidget::redraw()
{
    showLineCharts(realTimeMode());
    showBarCharts(realTimeMode());
}

void JunctionRealTimeChartWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateEmptyNote();
    if (gmJunctions.isEmpty())
        return;
    // The list is filled before the shown mark is set, so on the first showing the signals from
    // filling draw nothing and redraw runs once.
    fillJunctionList();
    mHasBeenShown = true;
    redraw();
}

void JunctionRealTimeChartWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (gmJunctions.isEmpty())
        return;
    // The largest size of a view is computed from the size of the chart group, so it must be
    // worked out again after a resize.
    layoutLineCharts();
    layoutBarCharts();
}

// Called once per junction and indicator. The charts of both modes and their common view are made
// on the first call for a key; further calls add lines for the labels of another junction.
// showLineCharts later clears them and keeps only those of the selected junction.
void JunctionRealTimeChartWidget::buildLineChart(const JunctionData& data, int indicator)
{
    if (gJunctionChartConfig.chartKind != 1)
        return;
    const ChartKey key(indicator, gJunctionChartConfig.lineChartDimension);
    if (!mLineChartsRealTime.contains(key))
        mLineChartsRealTime.insert(key, IndicatorLineChart(indicator));
    if (!mLineChartsCumulative.contains(key))
        mLineChartsCumulative.insert(key, IndicatorLineChart(indicator));
    if (!mLineViews.contains(key)) {
        auto view = newView();
        mLineViews.insert(key, view);
    }
    for (const QString& label : chartObjects(data, key.second).keys()) {
        mLineChartsRealTime[key].addSeries(label);
        mLineChartsCumulative[key].addSeries(label);
    }
    // The view can show one chart at a time, so it gets the one of the current mode; the other
    // waits in its table until the mode is switched.
    if (IndicatorLineChart* chart = lineChart(key, realTimeMode())) {
        mLineViews.value(key)->showChart(chart->chart);
        mLineViews.value(key)->resetCoordinateLabel();
    }
}

void JunctionRealTimeChartWidget::buildBarChart(const JunctionData& data, int indicator)
{
    if (gJunctionChartConfig.chartKind != 2)
        return;
    const ChartKey key(indicator, gJunctionChartConfig.barChartDimension);
    if (!mBarChartsRealTime.contains(key))
        mBarChartsRealTime.insert(key, makeIndicatorBarChart(indicator));
    if (!mBarChartsCumulative.contains(key))
        mBarChartsCumulative.insert(key, makeIndicatorBarChart(indicator));
    if (!mBarViews.contains(key))
        mBarViews.insert(key, newView());
    const QStringList categories = chartObjects(data, key.second).keys();
    // The categories are replaced, not added to, so after a layout the axis carries those of the
    // last junction built until showBarCharts writes the selected junction's.
    for (IndicatorBarChart* chart : {barChart(key, true), barChart(key, false)})
        if (chart) {
            chart->categoryAxis->clear();
            chart->categoryAxis->append(categories);
            chart->categoryAxis->setLabelsAngle(45);
        }
    if (IndicatorBarChart* chart = barChart(key, realTimeMode())) {
        mBarViews.value(key)->showChart(chart->chart);
        mBarViews.value(key)->resetCoordinateLabel();
    }
}

// Replaces the bars of the current mode's chart with one set holding a bar per object. The chart
// of the other mode is left as it was.
void JunctionRealTimeChartWidget::updateBarChart(const JunctionData& data, int indicator)
{
    if (gJunctionChartConfig.chartKind != 2 || !gJunctionChartConfig.barChartOn)
        return;
    const bool realTime = realTimeMode();
    const ChartKey key(indicator, gJunctionChartConfig.barChartDimension);
    IndicatorBarChart* chart = barChart(key, realTime);
    if (!chart)
        return;
    // Clearing the series also deletes its old sets, so a new one is made for each evaluation.
    chart->barSeries->clear();
    auto* set = new QBarSet(QString());
    // The maximum is kept per chart and junction; the first access creates it as 0.
    double& max = (realTime ? mBarMaxRealTime : mBarMaxCumulative)[key][data.id];
    const auto objects = chartObjects(data, key.second);
    if (objects.isEmpty()) {
        // Nothing owns the set until it is appended to the series, so it must be deleted before
        // returning early.
        delete set;
        return;
    }
    // Bars and category labels are matched by position, so the values have to follow the same
    // order as the labels on the axis.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const double v = modeValue(it.value(), indicator, realTime);
        set->append(v);
        // The axis top stays a fifth above the largest value so far: 50 gives 60, and a following
        // 40 changes nothing, so the scale does not jump back during a run.
        if (v >= max) {
            max = v;
            chart->valueAxis->setMax(1.2 * max);
        }
    }
    chart->barSeries->append(set);
}

// Adds one evaluation's point to the lines of the current mode. The other mode's chart gets no
// point here; showLineCharts fills it from the history when the mode is switched.
void JunctionRealTimeChartWidget::updateLineChart(const JunctionData& data, int indicator)
{
    if (gJunctionChartConfig.chartKind != 1 || !gJunctionChartConfig.lineChartOn)
        return;
    const bool realTime = realTimeMode();
    const double now = gCurrentSimuTimeMs.load() / 1000.0;
    // All line charts get the same time range, not just the one of this indicator, so they stay
    // comparable side by side.
    for (int other : qAsConst(gJunctionChartConfig.lineChartIndicators))
        if (IndicatorLineChart* chart = lineChart({other, gJunctionChartConfig.lineChartDimension}, realTime))
            chart->xAxis->setMax(now);
    const ChartKey key(indicator, gJunctionChartConfig.lineChartDimension);
    IndicatorLineChart* chart = lineChart(key, realTime);
    if (!chart)
        return;
    double& max = (realTime ? mLineMaxRealTime : mLineMaxCumulative)[key][data.id];
    const auto objects = chartObjects(data, key.second);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const double v = modeValue(it.value(), indicator, realTime);
        // An object that first appears during the run gets its line with its first value.
        if (!chart->series.contains(it.key()))
            chart->addSeries(it.key());
        if (v >= max) {
            max = v;
            chart->yAxis->setMax(1.2 * max);
        }
        QLineSeries* line = chart->series.value(it.key());
        const double time = it.value() ? it.value()->time : 0;
        // A line starts at the origin and gets one point per evaluation: the end of a run shows
        // the last evaluation again.
        if (line->count() == 0)
            line->append(0, 0);
        // Only a later time adds a point. With the last point at 60, a repeated evaluation at 60
        // is dropped and one at 90 is added. A missing result has time 0 and so never adds one.
        if (time > line->at(line->count() - 1).x())
            line->append(time, v);
    }
}

void JunctionRealTimeChartWidget::showLineCharts(bool realTime)
{
    GJunction* junction = currentJunction();
    if (gJunctionChartConfig.chartKind != 1 || !junction || gmJunctions.isEmpty())
        return;
    const auto lock = lockEvaluationResults(); // an evaluation may be writing the histories
    // Removes the lines of both modes, including those that buildLineChart added for other
    // junctions, so that only the selected junction is drawn below.
    clearLineSeries();
    const int dimension = gJunctionChartConfig.lineChartDimension;
    const auto objects = chartObjects(*junction->junctionData, dimension);
    const int step = evaluationStepSeconds();
    for (int indicator : qAsConst(gJunctionChartConfig.lineChartIndicators)) {
        const ChartKey key(indicator, dimension);
        IndicatorLineChart* chart = lineChart(key, realTime);
        const auto view = mLineViews.value(key);
        if (!chart || !view)
            continue;
        view->showChart(chart->chart);
        view->resetCoordinateLabel();
        view->update();
        // The same stored maximum is used by updateLineChart, so live points continue on the scale
        // set here.
        double& max = (realTime ? mLineMaxRealTime : mLineMaxCumulative)[key][junction->junctionData->id];
        chart->yAxis->setMax(1.2 * max);
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            chart->addSeries(it.key());
            QLineSeries* line = chart->series.value(it.key());
            float x = 0;
            for (double v : modeHistory(it.value(), indicator, realTime)) {
                if (v > max) {
                    max = v;
                    chart->yAxis->setMax(1.2 * max);
                }
                // x is 0 only before the first value, so the origin is added once. The times are
                // counted from the evaluation step, not read from the results: a history of 4 and
                // 6 with a step of 30 gives the points (0, 0), (30, 4) and (60, 6).
                if (x == 0)
                    line->append(0, 0);
                x += step;
                line->append(x, v);
            }
        }
    }
}

// Puts the chart of the given mode into its view and sets the categories and axis top for the
// selected junction. It does not touch the bars, which only updateBarChart writes.
void JunctionRealTimeChartWidget::showBarCharts(bool realTime)
{
    GJunction* junction = currentJunction();
    if (gJunctionChartConfig.chartKind != 2 || !junction || gmJunctions.isEmpty())
        return;
    const auto lock = lockEvaluationResults();
    // The categories below are appended, so the old ones must go first or those of the previous
    // junction would remain on the axis.
    clearBarCategories();
    update();
    const int dimension = gJunctionChartConfig.barChartDimension;
    const QStringList categories = chartObjects(*junction->junctionData, dimension).keys();
    for (int indicator : qAsConst(gJunctionChartConfig.barChartIndicators)) {
        const ChartKey key(indicator, dimension);
        IndicatorBarChart* chart = barChart(key, realTime);
        const auto view = mBarViews.value(key);
        if (!chart || !view)
            continue;
        view->showChart(chart->chart);
        chart->categoryAxis->append(categories);
        // Reading with value() gives 0 for a junction without a maximum and, unlike the index
        // operator, creates no entry.
        const double max =
            (realTime ? mBarMaxRealTime : mBarMaxCumulative).value(key).value(junction->junctionData->id);
        chart->valueAxis->setMax(1.2 * max);
        view->resetCoordinateLabel();
    }
}

void JunctionRealTimeChartWidget::clearLineSeries()
{
    for (auto* table : {&mLineChartsRealTime, &mLineChartsCumulative})
        for (IndicatorLineChart& chart : *table)
            chart.clear();
}

void JunctionRealTimeChartWidget::clearBarCategories()
{
    for (auto* table : {&mBarChartsRealTime, &mBarChartsCumulative})
        for (IndicatorBarChart& chart : *table)
            if (chart.categoryAxis)
                chart.categoryAxis->clear();
}

// Both update methods test chartKind themselves, so at most one of the two loops draws. Neither
// takes the evaluation lock; a caller passing shared data must hold it.
void JunctionRealTimeChartWidget::updateBoth(const JunctionData& data)
{
    for (int indicator : qAsConst(gJunctionChartConfig.barChartIndicators))
        updateBarChart(data, indicator);
    for (int indicator : qAsConst(gJunctionChartConfig.lineChartIndicators))
        updateLineChart(data, indicator);
}

void JunctionRealTimeChartWidget::refreshCharts(const EvaluationHandOver& evaluation)
{
    // The evaluation's own copies: the holders may already hold a later evaluation's values when
    // the GUI thread comes to this one.
    GJunction* junction = currentJunction();
    // Only the selected junction is drawn; the others are read from their histories once selected.
    // Without a selection the end iterator stands in, so the single test below also covers an
    // evaluation that lacks this junction.
    const auto shown =
        junction ? evaluation.junctions.constFind(junction->junctionData->id) : evaluation.junctions.cend();
    if (gmJunctions.isEmpty() || shown == evaluation.junctions.cend())
        return;
    updateBoth(*shown);
}

void JunctionRealTimeChartWidget::beforeSimStart()
{
    updateEmptyNote();
    // A new run draws its lines from the origin again, on a time axis of its own.
    for (auto* table : {&mLineChartsRealTime, &mLineChartsCumulative})
        for (IndicatorLineChart& chart : *table) {
            // The lines are emptied but not deleted, so the pointers in the table stay valid and
            // updateLineChart can start them from the origin again.
            for (QLineSeries* line : qAsConst(chart.series))
                line->clear();
            if (chart.xAxis)
                chart.xAxis->setRange(0, 100);
        }
    // With the maxima back at 0, the first value of the new run sets the axis top afresh: after an
    // old maximum of 50 the top was 60, and a first value of 10 brings it to 12.
    mLineMaxRealTime.clear();
    mLineMaxCumulative.clear();
    mBarMaxRealTime.clear();
    mBarMaxCumulative.clear();
}

void JunctionRealTimeChartWidget::afterSimEnd()
{
    // Pictures only of charts there were: a run without junctions or charts leaves no folder.
    if (gmJunctions.isEmpty() || (!gJunctionChartConfig.barChartOn && !gJunctionChartConfig.lineChartOn))
        return;
    // The run's evaluations have all been handed over by now (the junction model's end of a run
    // does that first); this adds the last values again, which a line already holds.
    if (GJunction* junction = currentJunction()) {
        // Unlike refreshCharts, this reads the junction's own data instead of a copy, so the lock
        // is needed.
        const auto lock = lockEvaluationResults();
        updateBoth(*junction->junctionData);
    }
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // The last part of the path, extension included, names the folder: nets/cross.net gives
    // cross.net. Without a network interface the name is empty, as the time stamp is without a
    // simulation interface.
    const QString network = net ? net->netFilePath().split(QLatin1Char('/')).last() : QString();
    const QString stamp =
        simu ? QDateTime::fromMSecsSinceEpoch(simu->startMSecsSinceEpoch()).toString(QStringLiteral("yyyyMMddHHmmss"))
             : QString();
    const bool realTime = realTimeMode();
    // The mode is part of the folder name and of the picture names, because only the charts of the
    // mode on display are saved.
    const QString folder = FileHelper::appDir() + QStringLiteral("/SimuResult(Junction)/") + network +
                           (realTime ? QStringLiteral("(实时)/") : QStringLiteral("(累计)/")) + stamp;
    // A failure is only logged. The folder is still remembered, and each picture that cannot be
    // written then logs its own warning.
    if (!QDir().mkpath(folder))
        qWarning().noquote() << "The live charts' folder could not be made:" << folder;
    mLastImageFolder = folder;
    saveChartImages(folder + (realTime ? QStringLiteral("/节点评价_实时_") : QStringLiteral("/节点评价_累计_")));
}

// Writes one PNG per chart of the current mode, named by the prefix and the chart's title. One
// failed picture makes the result false but does not stop the rest; a missing view or chart is
// passed over and does not count as a failure.
bool JunctionRealTimeChartWidget::saveChartImages(const QString& prefix)
{
    bool allSaved = true;
    const bool realTime = realTimeMode();
    const auto save = [&](const QSharedPointer<ChartView>& view, QChart* chart) {
        if (!view || !chart)
            return;
        const QString file = prefix + chart->title() + QStringLiteral(".png");
        // The picture is grabbed from the view widget, so it has the size and content the view has
        // at that moment.
        if (!view->grab().toImage().save(file)) {
            qWarning().noquote() << "Chart picture not written:" << file;
            allSaved = false;
        }
    };
    if (gJunctionChartConfig.lineChartOn)
        for (int indicator : qAsConst(gJunctionChartConfig.lineChartIndicators)) {
            const ChartKey key(indicator, gJunctionChartConfig.lineChartDimension);
            IndicatorLineChart* chart = lineChart(key, realTime);
            save(mLineViews.value(key), chart ? chart->chart.data() : nullptr);
        }
    if (gJunctionChartConfig.barChartOn)
        for (int indicator : qAsConst(gJunctionChartConfig.barChartIndicators)) {
            const ChartKey key(indicator, gJunctionChartConfig.barChartDimension);
            IndicatorBarChart* chart = barChart(key, realTime);
            save(mBarViews.value(key), chart ? chart->chart.data() : nullptr);
        }
    return allSaved;
}
