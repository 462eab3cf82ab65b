/*
 * Shows one bar chart per junction for a single indicator, with a bar for the junction, each
 * approach or each turn, depending on the dimension. showResults keeps the request, and
 * rebuildCharts then drops the old charts, builds a chart and view for each junction and lays the
 * views out in a scrolled grid. mCharts, mChartViews and mAxisMaxima share the key of junction id
 * and indicator and are cleared together. Labels and bars both come from collectSeries and are
 * matched by position alone. Resizing only arranges the existing views again.
 */
#include "JunctionEvaluationResultWidget.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QtCharts/QBarSet>
#include <QtDebug>
#include <cmath>

#include "ChartView.h"
#include "DetectorSupport.h"
#include "GJunction.h"
#include "JunctionFormWidgets.h"
#include "JunctionRecords.h"
#include "KovaDialogService.h"

using namespace QtCharts;

JunctionEvaluationResultWidget::JunctionEvaluationResultWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JunctionEvaluationResultWidget"));
    resize(1200, 700);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);

    grid->addWidget(junctionChartTitleFrame(tr("节点评价结果(轨迹数据)"), this), 0, 0);
    // Filled in by junctionChartGroup through its reference parameter, so it can be used only
    // after that call.
    QGridLayout* groupGrid = nullptr;
    mpChartGroup = junctionChartGroup(this, groupGrid);
    grid->addWidget(mpChartGroup, 1, 0);
    // The charts in a scrolled area: as many as there are junctions, each at a readable size.
    mpChartArea = new QScrollArea(mpChartGroup);
    mpChartArea->setObjectName(QStringLiteral("chartArea"));
    mpChartArea->setFrameShape(QFrame::NoFrame);
    // Lets the inner widget grow with the area; the minimum sizes set in layoutCharts are what
    // make it scroll.
    mpChartArea->setWidgetResizable(true);
    auto* charts = new QWidget(mpChartArea);
    mpChartGrid = new QGridLayout(charts);
    mpChartGrid->setContentsMargins(0, 0, 0, 0);
    mpChartArea->setWidget(charts);
    groupGrid->addWidget(mpChartArea, 0, 0);

    auto* buttonFrame = new QFrame(this);
    buttonFrame->setMaximumHeight(40);
    buttonFrame->setFrameShape(QFrame::StyledPanel);
    buttonFrame->setFrameShadow(QFrame::Raised);
    auto* buttonRow = new QHBoxLayout(buttonFrame);
    buttonRow->setContentsMargins(-1, 2, -1, 5);
    buttonRow->addStretch();
    QPushButton* rotate = junctionFormButton("btnRotateLabel", tr("旋转横轴标签18度"), buttonFrame);
    QPushButton* save = junctionFormButton("btnSave", tr("保存"), buttonFrame);
    QPushButton* closeButton = junctionFormButton("btnClose", tr("关闭"), buttonFrame);
    buttonRow->addWidget(rotate);
    buttonRow->addWidget(save);
    buttonRow->addWidget(closeButton);
    grid->addWidget(buttonFrame, 2, 0);

    setWindowTitle(tr("节点评价图表"));
    setWindowIcon(QIcon(QStringLiteral(":/JunctionModel/resource/junction.svg")));
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(rotate, &QPushButton::clicked, this, &JunctionEvaluationResultWidget::rotateLabel);
    connect(closeButton, &QPushButton::clicked, this, &JunctionEvaluationResultWidget::closeWindow);
    connect(save, &QPushButton::clicked, this, [this] {
        // An empty answer means the choice was cancelled. The slash is added because imagePath
        // simply puts the file name behind the path.
        const QString folder = KovaDialogService::instance()->getExistingDirectory(this, tr("保存"));
        if (!folder.isEmpty())
            saveResultImage(folder + QLatin1Char('/'));
    });
}

JunctionEvaluationResultWidget::~JunctionEvaluationResultWidget()
{
    releaseCharts();
}

void JunctionEvaluationResultWidget::releaseCharts()
{
    for (const auto& view : qAsConst(mChartViews))
        mpChartGrid->removeWidget(view.data());
    // Each view owns the chart it shows and deletes it with itself; a chart never
    // shown goes here.
    for (auto it = mCharts.begin(); it != mCharts.end(); ++it)
        if (!mChartViews.contains(it.key()))
            delete it->chart.data();
    // Cleared only now, since the loop above asks mChartViews which charts already have an owner.
    mChartViews.clear();
    mCharts.clear();
    mAxisMaxima.clear();
}

void JunctionEvaluationResultWidget::showResults(const QMap<int, GJunction*>& junctions, int indicator, int dimension,
                                                 const QString& dataSetLabel,
                                                 const QHash<QString, QString>& seriesNames)
{
    // With no junctions, indicator or grouping, the call changes nothing: charts from an earlier
    // call stay, and the window is not brought up.
    if (junctions.isEmpty() || indicator == 0 || dimension == 0)
        return;
    // Only the pointers are copied. layoutCharts and imagePath read the junctions again on a later
    // resize or save, so they must still exist then.
    mJunctions = junctions;
    mIndicator = indicator;
    mDimension = dimension;
    mDataSetLabel = dataSetLabel;
    mSeriesNames = seriesNames;
    rebuildCharts();
    show();
}

void JunctionEvaluationResultWidget::rebuildCharts()
{
    if (mJunctions.isEmpty())
        return;
    releaseCharts();
    for (GJunction* junction : qAsConst(mJunctions))
        buildJunctionChart(*junction->junctionData);
    layoutCharts();
}

// Gives the results of one junction by display name: dimension 1 has a single entry, 2 one per
// approach, 3 one per turn, whose name joins the texts of both key parts, as "A_" + "东" + "左转".
// Another dimension gives an empty hash. A result may be null; fillBars deals with that.
QHash<QString, QSharedPointer<JunctionEvaluationResult>>
JunctionEvaluationResultWidget::collectSeries(const JunctionData& data, int dimension) const
{
    QHash<QString, QSharedPointer<JunctionEvaluationResult>> series;
    const QHash<int, QString>& texts = turnDirectionNames();
    const auto add = [&](const QString& generated, const QSharedPointer<JunctionEvaluationResult>& result) {
        // The generated name serves as the key for a renamed series and is itself shown when there
        // is no entry.
        series.insert(mSeriesNames.value(generated, generated), result);
    };
    if (dimension == 1) {
        add(QStringLiteral("节点:") + data.name, data.junctionResult);
    } else if (dimension == 2) {
        for (auto it = data.hApproachResults.cbegin(); it != data.hApproachResults.cend(); ++it)
            add(data.name + QLatin1Char('_') + texts.value(it.key()), it.value());
    } else if (dimension == 3) {
        for (auto it = data.hTurnResults.cbegin(); it != data.hTurnResults.cend(); ++it)
            add(data.name + QLatin1Char('_') + texts.value(it.key().first) + texts.value(it.key().second), it.value());
    }
    return series;
}

// Builds the chart first, then the view that takes it over, then the labels and last the bars,
// because fillBars looks up both the chart and the view by key.
void JunctionEvaluationResultWidget::buildJunctionChart(const JunctionData& data)
{
    const ResultChartKey key(data.id, mIndicator);
    IndicatorBarChart& bundle = mCharts[key];
    bundle = makeIndicatorBarChart(mIndicator);
    // An indicator without a chart leaves a null bundle in mCharts and no view. That is why
    // layoutCharts and rotateLabel test the axis or view before using it.
    if (bundle.isNull())
        return;
    auto view = QSharedPointer<ChartView>::create();
    view->setRenderHint(QPainter::Antialiasing);
    view->showChart(bundle.chart);
    view->resetCoordinateLabel();
    mChartViews.insert(key, view);
    bundle.categoryAxis->clear();
    QString shared;
    // The bars get shortened labels, and the text returned in shared becomes the axis title, so it
    // must be set after this call. fillBars passes the whole names on as tool tips.
    bundle.categoryAxis->append(distinguishingLabels(collectSeries(data, mDimension).keys(), &shared));
    bundle.categoryAxis->setTitleText(shared);
    fillBars(key, data);
}

// Appends one value per series in the iteration order of collectSeries. The categories were made
// from the same data and dimension, so bar n stands above label n; changing one call without the
// other would mislabel the bars.
void JunctionEvaluationResultWidget::fillBars(const ResultChartKey& key, const JunctionData& data)
{
    IndicatorBarChart& bundle = mCharts[key];
    bundle.barSeries->clear();
    auto* set = new QBarSet(mDataSetLabel);
    // The series takes ownership of the set and deletes it when it is cleared or destroyed.
    bundle.barSeries->append(set);
    const auto series = collectSeries(data, mDimension);
    showWholeLabelsAsToolTips(set, mChartViews.value(key).data(), series.keys());
    for (auto it = series.cbegin(); it != series.cend(); ++it) {
        // A missing result or indicator counts as 0 and still gets its bar, otherwise the
        // following bars would move to the wrong labels.
        const double value = it.value() ? it.value()->hCumulative.value(mIndicator, 0.0) : 0.0;
        set->append(value);
        // The axis follows the largest value so far with a fifth to spare: for 10, 30 and 20 its
        // maximum becomes 12, then 36, and stays there. With no value above 0 the axis keeps the
        // range it was made with.
        if (value > mAxisMaxima.value(key, 0.0)) {
            mAxisMaxima.insert(key, value);
            bundle.valueAxis->setMax(value * 1.2);
        }
    }
}

void JunctionEvaluationResultWidget::layoutCharts()
{
    // Each chart at least as large as its bars' labels need; two charts a row when two such fit
    // in the chart area, else one; the area scrolls when the charts need more than the window has.
    QSize readable;
    // Takes the largest width and the largest height separately, so all charts share one size:
    // 400x300 and 500x250 give 500x300.
    for (const IndicatorBarChart& bundle : qAsConst(mCharts))
        if (bundle.categoryAxis)
            readable = readable.expandedTo(readableBarChartSize(bundle.categoryAxis->categories()));
    const int room = mpChartArea->viewport()->width();
    // With a readable width of 500 and a spacing of 6, two columns need 1006 pixels; at 1005 there
    // is one.
    const int columns = room >= 2 * readable.width() + mpChartGrid->spacing() ? 2 : 1;
    int index = 0;
    for (GJunction* junction : qAsConst(mJunctions)) {
        const auto view = mChartViews.value({junction->junctionData->id, mIndicator});
        // A junction without a view does not advance index, so the grid has no gaps.
        if (!view)
            continue;
        view->setMinimumSize(readable);
        // With two columns, index 3 goes to row 1, column 1. A view already in the grid is moved
        // to its new cell, which lets resizeEvent call this again.
        mpChartGrid->addWidget(view.data(), index / columns, index % columns);
        ++index;
    }
}

void JunctionEvaluationResultWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCharts();
}

void JunctionEvaluationResultWidget::closeWindow()
{
    close();
}

// Each click turns the labels a further 18 degrees, from 0 to -18 to -36. A rebuild makes new
// axes, so the turning starts afresh.
void JunctionEvaluationResultWidget::rotateLabel()
{
    for (const IndicatorBarChart& bundle : qAsConst(mCharts))
        if (bundle.categoryAxis)
            bundle.categoryAxis->setLabelsAngle(bundle.categoryAxis->labelsAngle() - 18);
}

// path must end in a separator. For "D:/out/", title "流量" and junction "A" with id 7 the result is
// "D:/out/流量_A(ID7).png"; the id keeps junctions of the same name apart.
QString JunctionEvaluationResultWidget::imagePath(const QString& path, const ResultChartKey& key) const
{
    GJunction* junction = mJunctions.value(key.first);
    const QString name = junction ? DetectorSupport::fileNamePart(junction->junctionData->name) : QString();
    const IndicatorBarChart& bundle = mCharts[key];
    const QString title = bundle.chart ? bundle.chart->title() : gmJunctionIndicatorNames.value(key.second);
    return path + title + QLatin1Char('_') + name + QStringLiteral("(ID%1).png").arg(key.first);
}

// Writes one picture per view as it looks on screen, including its current size and label angle. A
// failed file is logged and the others are still written; the answer is true only if none failed,
// also when there are no views.
bool JunctionEvaluationResultWidget::saveResultImage(const QString& path)
{
    bool allSaved = true;
    for (auto it = mChartViews.cbegin(); it != mChartViews.cend(); ++it) {
        const QString file = imagePath(path, it.key());
        if (!it.value()->grab().toImage().save(file)) {
            qWarning().noquote() << "Chart picture not written:" << file;
            allSaved = false;
        }
    }
    return allSaved;
}
