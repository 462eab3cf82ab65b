// The live chart window "节点实时评价图表": while a run goes, the evaluation indicators of one
// chosen junction as a grid of line charts (one line per object over simulated time) or bar
// charts (one bar per object), for the junction, its approaches or its turns as the chart
// settings say, in interval or cumulative values; at the end of a run every chart is saved as a
// picture. One instance without parent, owned by the junction model's GUI part and known as
// gpJunctionRealTimeChartWidget. GUI thread only: it reads the result holders under the
// evaluation's mutex, which an evaluation's hand-over already holds.
#pragma once
#include <QHash>
#include <QPair>
#include <QSharedPointer>
#include <QWidget>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include "IndicatorBarChart.h"
#include "JunctionWindowHooks.h" // rebuildJunctionLiveCharts, for the windows that change junctions
#include "KovaModelGlobal.h"

class ChartView;
class GJunction;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
struct EvaluationHandOver;
struct JunctionData;
struct JunctionEvaluationResult;

// The line chart of one indicator: simulated seconds along, the value up, one line per object.
// The chart owns its axes and series; a view showing it owns the chart.
struct IndicatorLineChart
{
    explicit IndicatorLineChart(int indicator = 0);
    QPointer<QtCharts::QChart> chart;
    QPointer<QtCharts::QValueAxis> xAxis;
    QPointer<QtCharts::QValueAxis> yAxis;
    QHash<QString, QtCharts::QLineSeries*> series;
    void addSeries(const QString& label);
    void clear();
};

class KOVA_MODEL_EXPORT JunctionRealTimeChartWidget : public QWidget
{
    Q_OBJECT
public:
    using ChartKey = QPair<int, int>; // (indicator id, dimension)
    using Maxima = QHash<ChartKey, QHash<int, double>>;

    explicit JunctionRealTimeChartWidget(QWidget* parent = nullptr);
    ~JunctionRealTimeChartWidget() override;

    // Appends one evaluation's values, as it left them, to every chart of the current junction;
    // called once per evaluation, in their order.
    void refreshCharts(const EvaluationHandOver& evaluation);
    void fillJunctionList();
    void layoutLineCharts();
    void layoutBarCharts();
    // Saves every configured chart as prefix + its title + ".png"; false when one failed.
    bool saveChartImages(const QString& prefix);
    // The object table of a junction for a dimension: label to result.
    QHash<QString, QSharedPointer<JunctionEvaluationResult>> chartObjects(const JunctionData& data,
                                                                          int dimension) const;

    GJunction* currentJunction() const;
    bool realTimeMode() const;
    const QHash<ChartKey, QSharedPointer<ChartView>>& lineViews() const { return mLineViews; }
    const QHash<ChartKey, QSharedPointer<ChartView>>& barViews() const { return mBarViews; }
    IndicatorLineChart* lineChart(const ChartKey& key, bool realTime);
    IndicatorBarChart* barChart(const ChartKey& key, bool realTime);
    // The picture folder of the run that ended last (empty before).
    QString lastImageFolder() const { return mLastImageFolder; }

public slots:
    void afterLoadNet();
    void beforeSimStart();
    void afterSimEnd();
    void updateChartLayerout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onJunctionSelected();
    void redraw();
    // Says in the chart area what the charts lack (junctions, a chart switched on with its
    // indicators), or hides the note when there are charts to show.
    void updateEmptyNote();
    void buildLineChart(const JunctionData& data, int indicator);
    void buildBarChart(const JunctionData& data, int indicator);
    void updateLineChart(const JunctionData& data, int indicator);
    void updateBarChart(const JunctionData& data, int indicator);
    void showLineCharts(bool realTime);
    void showBarCharts(bool realTime);
    void clearLineSeries();
    void clearBarCategories();
    void releaseCharts();
    void placeViews(const QList<int>& indicators, int dimension,
                    const QHash<ChartKey, QSharedPointer<ChartView>>& views, int shrink);
    QSharedPointer<ChartView> newView() const;
    // The updates of every bar chart, then every line chart, from the given results of the
    // current junction.
    void updateBoth(const JunctionData& data);

    bool mHasBeenShown = false;
    int mCurrentJunctionId = 0;
    Maxima mLineMaxRealTime, mLineMaxCumulative, mBarMaxRealTime, mBarMaxCumulative;
    QHash<ChartKey, QSharedPointer<ChartView>> mLineViews;
    QHash<ChartKey, IndicatorLineChart> mLineChartsRealTime, mLineChartsCumulative;
    QHash<ChartKey, QSharedPointer<ChartView>> mBarViews;
    QHash<ChartKey, IndicatorBarChart> mBarChartsRealTime, mBarChartsCumulative;
    QRadioButton* mpRealTime;
    QRadioButton* mpTotal;
    QComboBox* mpJunctions;
    QGroupBox* mpChartGroup;
    QLabel* mpEmptyNote = nullptr; // in the chart area while there is nothing to draw
    QGridLayout* mpChartGrid;
    QString mLastImageFolder;
};

KOVA_MODEL_EXPORT extern JunctionRealTimeChartWidget* gpJunctionRealTimeChartWidget;
