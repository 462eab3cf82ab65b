// The bar chart of one junction evaluation indicator in the look of every
// junction chart: title the indicator's name, a category axis below, a value
// axis (0 to 10, the indicator's unit as its title) and one bar series. The
// chart owns its axes and series; whoever shows it in a ChartView hands the
// chart to the view, which then owns it. GUI thread only.
#pragma once
#include <QPointer>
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
