// The bar chart of one junction evaluation indicator in the look of every
// junction chart: title the indicator's name, a category axis below, a value
// axis (0 to 10, the indicator's unit as its title) and one bar series. The
// chart owns its axes and series; whoever shows it in a ChartView hands the
// chart to the view, which then owns it. GUI thread only.
#pragma once
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include "KovaModelGlobal.h"

struct IndicatorBarChart
{
    QPointer<QtCharts::QChart> chart;
    QPointer<QtCharts::QBarCategoryAxis> categoryAxis;
    QPointer<QtCharts::QValueAxis> valueAxis;
    QPointer<QtCharts::QBarSeries> barSeries;
    bool isNull() const { return chart.isNull(); }
};

// The unit of an indicator's values: "veh/h", "m", "s", "次", "辆", "km/h";
// empty for the others.
KOVA_MODEL_EXPORT QString junctionIndicatorUnit(int indicator);
// A new chart for an indicator of gmJunctionIndicatorNames (not owned by anyone
// yet); an empty bundle for any other id.
KOVA_MODEL_EXPORT IndicatorBarChart makeIndicatorBarChart(int indicator);

// The bars' labels without the part every one of them begins with up to a "_" (the junction's
// name in "中心路口_东西", "中心路口_东南", ...), so that what tells the bars apart is what the
// axis shows; that shared part without its "_" goes to shared (empty when nothing is shared, for
// a single label, or when a label would be left empty).
KOVA_MODEL_EXPORT QStringList distinguishingLabels(const QStringList& labels, QString* shared);
// The smallest size (logical pixels) of a bar chart whose bars carry these labels level and whole:
// room for the widest label under every bar, the value axis with its labels and title, the chart's
// title and the category axis's title.
KOVA_MODEL_EXPORT QSize readableBarChartSize(const QStringList& labels);
// Shows the whole label of the bar under the pointer as the view's tool tip (the axis shows the
// distinguishing part); labels in the order of the set's values.
KOVA_MODEL_EXPORT void showWholeLabelsAsToolTips(QtCharts::QBarSet* set, QWidget* view, const QStringList& labels);
