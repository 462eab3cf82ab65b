/*
 * Draws a running simulation's emissions live and saves the charts as pictures when the run ends.
 * Each gas has two chart sets, per step and cumulative, and one view that shows whichever the
 * radio buttons select. Collections enter through queueLineChartData and wait under a mutex;
 * takeQueuedData moves them on the GUI thread into the point lists, from which redrawCharts
 * refills both sets. beforeSimStart has to run before a run's first collection, because it empties
 * those lists, and afterSimEnd drains the queue before it saves.
 */
#include "EmissionsRealTimeChartWidget.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QRadioButton>
#include <QSpacerItem>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "EmissionsChartView.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"

using namespace QtCharts;

namespace {
int liveStepsPerSecond()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuAccuracy() : 0;
}

// The search starts at 0, so an empty list gives 0. A gas without new maxima since the last redraw
// therefore leaves its axis as it is.
double largestValue(const QList<qreal>& values)
{
    double top = 0;
    for (qreal v : values)
        top = std::max(top, double(v));
    return top;
}
} // namespace

EmissionsRealTimeChartWidget::EmissionsRealTimeChartWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EmRealTimeChartWidgetUI"));
    resize(1200, 700);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_7"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMaximumHeight(29);
    auto* heading = new QHBoxLayout(frame);
    heading->setObjectName(QStringLiteral("horizontalLayout_6"));
    heading->setContentsMargins(-1, 5, -1, 2);
    heading->addStretch();
    auto* label = new QLabel(gModelWords.mEmissions113, frame);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(QFont(QStringLiteral("黑体"), 12));
    heading->addWidget(label);
    heading->addStretch();
    grid->addWidget(frame, 0, 0);

    auto* viewBox = new QGroupBox(tr("视图设定"), this);
    viewBox->setObjectName(QStringLiteral("gBoxViewSelect"));
    viewBox->setMaximumHeight(80);
    auto* viewGrid = new QGridLayout(viewBox);
    viewGrid->setObjectName(QStringLiteral("gridLayout"));
    mpPer = new QRadioButton(tr("新增排放"), viewBox);
    mpPer->setObjectName(QStringLiteral("rbtnPer"));
    // Checked before the toggled signals are connected below, so showPerStepCharts does not run
    // while the chart sets are still missing. createChartSets reads this button to pick each
    // view's first chart.
    mpPer->setChecked(true);
    mpCum = new QRadioButton(tr("累计排放"), viewBox);
    mpCum->setObjectName(QStringLiteral("rbtnCum"));
    viewGrid->addWidget(mpPer, 0, 0);
    viewGrid->addWidget(mpCum, 0, 1);
    grid->addWidget(viewBox, 1, 0);

    mpChartBox = new QGroupBox(tr("图表区"), this);
    mpChartBox->setObjectName(QStringLiteral("groupBoxChart"));
    mpGrid = new QGridLayout(mpChartBox);
    mpGrid->setObjectName(QStringLiteral("gridLayout_2"));
    mpGrid->setSpacing(6);
    mpGrid->setContentsMargins(11, 11, 11, 11);
    // Above the charts: what keeps them from drawing, when anything does.
    mpWhyEmpty = new QLabel(this);
    mpWhyEmpty->setObjectName(QStringLiteral("lblWhyEmpty"));
    mpWhyEmpty->setWordWrap(true);
    mpWhyEmpty->setStyleSheet(QStringLiteral("color: rgb(170, 0, 0);"));
    grid->addWidget(mpWhyEmpty, 2, 0);
    grid->addWidget(mpChartBox, 3, 0);

    setWindowTitle(gModelWords.mEmissions113);
    setWindowIcon(QIcon(QStringLiteral(":/EmissionsModel/resource/emission.svg")));
    setAttribute(Qt::WA_QuitOnClose, false);
    // A switch makes both buttons emit toggled, one with true and one with false. Testing the flag
    // lets only the newly checked one act, so the charts are swapped once per click.
    connect(mpPer, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showPerStepCharts();
    });
    connect(mpCum, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showCumulativeCharts();
    });
    createChartSets();
    showWhyEmpty();
    // The views go into the chart area at once when the line charts are on from the settings file.
    if (emissionsState().lineChart.isOpen)
        updateChartLayerout();
}

// Frees everything by hand, because a view that was never placed in the grid has no parent and a
// chart not on show has no view to delete it. The comparison with view->chart() must come before
// the view is deleted; it keeps the chart on show from being freed twice.
EmissionsRealTimeChartWidget::~EmissionsRealTimeChartWidget()
{
    for (const QString& gas : glEmissionGases) {
        // A chart shown by its view belongs to the view; the other one is deleted here.
        EmissionsChartView* view = mChartViews.value(gas);
        for (EmissionsChartSet* set : {&mPerCharts[gas], &mCumCharts[gas]})
            if (!view || view->chart() != set->chart)
                set->deleteChart();
        delete view;
    }
}

// Gives one line per obstacle, so several can appear together: calculation off and line chart on
// without a gas gives two. The missing gas is named only while the line chart is on.
QString EmissionsRealTimeChartWidget::whyEmpty() const
{
    // The settings that leave the charts without lines, each with the menu that turns it on.
    QStringList reasons;
    const EmissionsState& state = emissionsState();
    if (!state.openEmissions)
        reasons << gModelWords.mEmissionsCalculationOff;
    if (!state.lineChart.isOpen)
        reasons << gModelWords.mEmissionsLineChartOff;
    else if (shownGases().isEmpty())
        reasons << gModelWords.mEmissionsNoGasSelected;
    if (state.openEmissions)
        reasons << EmissionsModelSimu::whatTheRunLacks();
    return reasons.join(QLatin1Char('\n'));
}

void EmissionsRealTimeChartWidget::showWhyEmpty()
{
    const QString why = whyEmpty();
    mpWhyEmpty->setText(why);
    mpWhyEmpty->setVisible(!why.isEmpty());
}

// An accuracy of 20 gives 1.0 / 20, shown as 0.05. Without a simulation interface the accuracy is
// 0, the division is skipped and the caption shows 0.00.
void EmissionsRealTimeChartWidget::rewritePerStepText()
{
    const int accuracy = liveStepsPerSecond();
    const double step = accuracy > 0 ? 1.0 / accuracy : 0.0;
    mpPer->setText(gModelWords.mEmissions139 + QString::number(step, 'f', 2) + QStringLiteral("s)"));
}

// Keeps the order of the setting, which decides each chart's place in the grid. Callers use the
// view and sets of these gases without a null test, so a name without a chart must not get
// through.
QStringList EmissionsRealTimeChartWidget::shownGases() const
{
    QStringList gases;
    for (const QString& gas : emissionsState().lineChart.gasSelect)
        if (mPerCharts.contains(gas))
            gases << gas;
    return gases;
}

// Fills the three maps together for every gas in glEmissionGases, chosen or not, so a gas found in
// one is found in all. The views start without a parent; updateChartLayerout gives one to those it
// places.
void EmissionsRealTimeChartWidget::createChartSets()
{
    for (const QString& gas : glEmissionGases) {
        mPerCharts.insert(gas, EmissionsChartSet(gas));
        mCumCharts.insert(gas, EmissionsChartSet(gas));
        auto* view = new EmissionsChartView(nullptr);
        view->setRenderHint(QPainter::Antialiasing);
        // Below this a chart elides its axis labels and titles; the window grows to hold its charts.
        view->setMinimumSize(EmissionsChartView::readableSize());
        mChartViews.insert(gas, view);
        view->setChart(mpPer->isChecked() ? mPerCharts[gas].chart : mCumCharts[gas].chart);
        view->resetCoordinateLabel();
    }
}

// Adds each evaluated area's line to both sets, so the hidden chart receives points too, but
// attaches it only in the set on show. showCharts attaches the others on a switch.
void EmissionsRealTimeChartWidget::addEvaluatedAreaSeries(const QString& gas)
{
    EmissionsChartSet& per = mPerCharts[gas];
    EmissionsChartSet& cum = mCumCharts[gas];
    for (GEvaluateArea* area : qAsConst(emissionsState().areas)) {
        if (!area || !area->evaluated())
            continue;
        per.addAreaSeries(area->id(), area->name());
        cum.addAreaSeries(area->id(), area->name());
        (mpPer->isChecked() ? per : cum).attachAreaSeries(area->id());
    }
}

void EmissionsRealTimeChartWidget::afterLoadNet()
{
    hide();
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        // mTakePosted stays as it is: a call already posted still arrives, finds the queue empty
        // and clears the flag itself.
        mQueue.clear();
    }
    mRedrawCount = 0;
    mPerPoints.clear();
    mCumPoints.clear();
    mPerMaxima.clear();
    mCumMaxima.clear();
    mLastImageFolder.clear();
    for (const QString& gas : glEmissionGases) {
        mPerCharts[gas].resetChart();
        mCumCharts[gas].resetChart();
    }
    showWhyEmpty();
}

void EmissionsRealTimeChartWidget::beforeSimStart()
{
    rewritePerStepText();
    showWhyEmpty();
    // The count is part of the redraw test in appendLineChartData. Left at 50 from the last run,
    // it would hold back redraws until the new run had passed 50 intervals.
    mRedrawCount = 0;
    mPerPoints.clear();
    mCumPoints.clear();
    for (const QString& gas : shownGases()) {
        mPerCharts[gas].resetChart();
        mCumCharts[gas].resetChart();
        addEvaluatedAreaSeries(gas);
    }
}

void EmissionsRealTimeChartWidget::queueLineChartData(const EmissionChartPoints& perEPS,
                                                      const EmissionChartPoints& cumEPS,
                                                      const EmissionChartValues& maxPerYList,
                                                      const EmissionChartValues& maxCumYList)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        mQueue.push_back({perEPS, cumEPS, maxPerYList, maxCumYList});
        // Only the first collection after a take posts a call. If three arrive before the GUI
        // thread gets to it, the other two just join the queue and one takeQueuedData handles all
        // three in order.
        post = !mTakePosted;
        mTakePosted = true;
    }
    if (post)
        QMetaObject::invokeMethod(this, "takeQueuedData", Qt::QueuedConnection);
}

void EmissionsRealTimeChartWidget::takeQueuedData()
{
    std::vector<QueuedCollection> taken;
    {
        std::lock_guard<std::mutex> guard(mQueueLock);
        // Swapping keeps the lock short: the points are appended after its release, so the
        // simulation thread does not wait for a redraw. The flag is cleared under the same lock,
        // so a collection pushed later posts a new call and is not left stranded.
        taken.swap(mQueue);
        mTakePosted = false;
    }
    for (const QueuedCollection& c : taken)
        appendLineChartData(c.perEPS, c.cumEPS, c.maxPerYList, c.maxCumYList);
}

void EmissionsRealTimeChartWidget::appendLineChartData(const EmissionChartPoints& perEPS,
                                                       const EmissionChartPoints& cumEPS,
                                                       const EmissionChartValues& maxPerYList,
                                                       const EmissionChartValues& maxCumYList)
{
    for (auto gas = perEPS.constBegin(); gas != perEPS.constEnd(); ++gas) {
        const QHash<long, QPointF> cum = cumEPS.value(gas.key());
        for (auto area = gas->constBegin(); area != gas->constEnd(); ++area) {
            // Stored once per area, so three areas store the gas's maximum three times. That is
            // harmless, as largestValue takes only the highest.
            mPerMaxima[gas.key()].append(maxPerYList.value(gas.key()));
            mCumMaxima[gas.key()].append(maxCumYList.value(gas.key()));
            mPerPoints[gas.key()][area.key()].append(area.value());
            // An area missing from cumEPS gets (0, 0), which keeps its two point lists equally
            // long.
            mCumPoints[gas.key()][area.key()].append(cum.value(area.key(), QPointF(0, 0)));
        }
    }
    const int now = mpSimu ? mpSimu->lastSimuTimeMs() : 0;
    // Limits redraws by simulation time. With cf at 1000 and collections at 400, 800 and 1200 ms,
    // the first redraws (400 > 0), the second does not (800 < 1000) and the third does. The count
    // is widened to 64 bits so that a long run does not overflow the product.
    if (qint64(now) > qint64(mRedrawCount) * emissionsState().lineChart.cf) {
        redrawCharts();
        ++mRedrawCount;
    }
}

// Replaces each line's points with the full list instead of adding the new ones, so a line rebuilt
// in mid-run by updateChartLayerout regains its whole course at the next redraw. The hidden set is
// refilled too and is current when the user switches to it.
void EmissionsRealTimeChartWidget::redrawCharts()
{
    for (auto gas = mPerPoints.constBegin(); gas != mPerPoints.constEnd(); ++gas) {
        if (!mPerCharts.contains(gas.key()))
            continue;
        EmissionsChartSet& per = mPerCharts[gas.key()];
        EmissionsChartSet& cum = mCumCharts[gas.key()];
        const QHash<long, QVector<QPointF>> cumPoints = mCumPoints.value(gas.key());
        // Points of an area without a line (chosen after the run started) are kept, not drawn.
        for (auto area = gas->constBegin(); area != gas->constEnd(); ++area) {
            if (QLineSeries* series = per.seriesByArea.value(int(area.key())))
                series->replace(area.value());
            if (QLineSeries* series = cum.seriesByArea.value(int(area.key())))
                series->replace(cumPoints.value(area.key()));
        }
        // The axis only grows here, with a fifth to spare: a maximum of 5 on an axis ending at 4
        // moves the end to 6, where it stays until a value passes 6.
        const double perTop = largestValue(mPerMaxima.value(gas.key()));
        if (per.axisY && perTop > per.axisY->max())
            per.axisY->setMax(perTop * 1.2);
        const double cumTop = largestValue(mCumMaxima.value(gas.key()));
        if (cum.axisY && cumTop > cum.axisY->max())
            cum.axisY->setMax(cumTop * 1.2);
    }
    const double t = (mpSimu ? mpSimu->lastSimuTimeMs() : 0) / 1000.0;
    for (const QString& gas : shownGases())
        for (EmissionsChartSet* set : {&mPerCharts[gas], &mCumCharts[gas]})
            if (set->axisX)
                set->axisX->setMax(t);
    // The axis ends already hold the effect of these values, so the next redraw needs only the
    // maxima that arrive after this one.
    mPerMaxima.clear();
    mCumMaxima.clear();
}

// Leaves the radio buttons alone, so afterSimEnd can use it to show the other set for a moment.
// Lines are detached from every hidden chart, but attached only for the chosen gases and evaluated
// areas.
void EmissionsRealTimeChartWidget::showCharts(QHash<QString, EmissionsChartSet>& shown,
                                              QHash<QString, EmissionsChartSet>& hidden)
{
    for (EmissionsChartSet& set : hidden)
        set.detachAllSeries();
    for (const QString& gas : shownGases()) {
        EmissionsChartSet& set = shown[gas];
        for (GEvaluateArea* area : qAsConst(emissionsState().areas))
            if (area && area->evaluated())
                set.attachAreaSeries(area->id());
        EmissionsChartView* view = mChartViews.value(gas);
        // setChart hands the previous chart back: it stays with its chart set.
        view->setChart(set.chart);
        set.fitAxisY();
        view->resetCoordinateLabel();
    }
}

void EmissionsRealTimeChartWidget::showPerStepCharts()
{
    showCharts(mPerCharts, mCumCharts);
}

void EmissionsRealTimeChartWidget::showCumulativeCharts()
{
    showCharts(mCumCharts, mPerCharts);
}

// The closing redraw skips the time test of appendLineChartData, so the pictures include points
// that test had held back. The folder is made before the second line-chart check and so exists
// even when no picture is written.
void EmissionsRealTimeChartWidget::afterSimEnd()
{
    // A run that computed nothing leaves the last run's charts and writes no folder.
    if (!mpSimu || !mpSimu->calculationActive())
        return;
    // The last collections may still wait in the queue from the manager thread.
    takeQueuedData();
    if (emissionsState().lineChart.isOpen) {
        redrawCharts();
        ++mRedrawCount;
    }
    const QString folder = EmissionsModelSimu::realTimeResultFolder();
    QDir().mkpath(folder);
    if (!emissionsState().lineChart.isOpen)
        return;
    const QString added = folder + gModelWords.mEmissions129;
    const QString total = folder + gModelWords.mEmissions130;
    // Pictures are taken from the views, so a set can be saved only while it is on show. The
    // visible set goes first, then the other is shown and saved, and the last call restores what
    // the checked button says.
    if (mpPer->isChecked()) {
        saveChartImages(added, mPerCharts);
        showCumulativeCharts();
        saveChartImages(total, mCumCharts);
        showPerStepCharts();
    } else {
        saveChartImages(total, mCumCharts);
        showPerStepCharts();
        saveChartImages(added, mPerCharts);
        showCumulativeCharts();
    }
    mLastImageFolder = folder;
}

// Takes only the title and a null check from the given charts; the curves come from the view. The
// caller must have these charts on show, or the file holds the wrong curves under its name.
void EmissionsRealTimeChartWidget::saveChartImages(const QString& prefix,
                                                   const QHash<QString, EmissionsChartSet>& charts)
{
    for (const QString& gas : shownGases()) {
        EmissionsChartView* view = mChartViews.value(gas);
        const QChart* chart = charts.value(gas).chart;
        if (!view || !chart)
            continue;
        // A view that was never laid out is given a size of its own, so the picture is not empty.
        if (view->width() < 50 || view->height() < 50)
            view->resize(std::max(view->width(), 600), std::max(view->height(), 400));
        view->picture().save(prefix + chart->title() + QStringLiteral(".png"));
    }
}

void EmissionsRealTimeChartWidget::updateChartLayerout()
{
    rewritePerStepText();
    showWhyEmpty();
    if (!emissionsState().lineChart.isOpen)
        return;
    for (EmissionsChartView* view : qAsConst(mChartViews))
        mpGrid->removeWidget(view);
    for (const QString& gas : glEmissionGases) {
        EmissionsChartView* view = mChartViews.value(gas);
        for (EmissionsChartSet* set : {&mPerCharts[gas], &mCumCharts[gas]})
            if (!view || view->chart() != set->chart)
                set->deleteChart();
        delete view; // with the chart it shows
    }
    mPerCharts.clear();
    mCumCharts.clear();
    mChartViews.clear();
    createChartSets();
    const QStringList gases = shownGases();
    const int n = gases.size();
    // Up to four charts use two columns, up to six use three, and more go into one row. With five
    // gases, index 4 lands in row 4 / 3 = 1 and column 4 % 3 = 1.
    for (int i = 0; i < n; ++i) {
        EmissionsChartView* view = mChartViews.value(gases.at(i));
        view->setParent(mpChartBox);
        if (n <= 4)
            mpGrid->addWidget(view, i / 2, i % 2);
        else if (n <= 6)
            mpGrid->addWidget(view, i / 3, i % 3);
        else
            mpGrid->addWidget(view, 0, i);
        view->show();
    }
    // Every column and row of the chart area the same share: the charts are of one size.
    for (int i = 0; i < mpGrid->columnCount(); ++i)
        mpGrid->setColumnStretch(i, 1);
    for (int i = 0; i < mpGrid->rowCount(); ++i)
        mpGrid->setRowStretch(i, 1);
    for (const QString& gas : gases) {
        mPerCharts[gas].resetChart();
        mCumCharts[gas].resetChart();
        addEvaluatedAreaSeries(gas);
    }
}

// The caption and the notice depend on settings that can change while the window is hidden, so
// both are renewed whenever it appears.
void EmissionsRealTimeChartWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rewritePerStepText();
    showWhyEmpty();
}
