#include "IndicatorBarChart.h"

#include <QBrush>
#include <QFont>

#include "JunctionRecords.h"

using namespace QtCharts;

QString junctionIndicatorUnit(int indicator)
{
    switch (indicator) {
    case 1:
        return QStringLiteral("veh/h");
    case 2:
        return QStringLiteral("m");
    case 3:
        return QStringLiteral("s");
    case 4:
        return QStringLiteral("次");
    case 7:
        return QStringLiteral("辆");
    case 8:
        return QStringLiteral("km/h");
    default:
        return QString();
    }
}

IndicatorBarChart makeIndicatorBarChart(int indicator)
{
    IndicatorBarChart bundle;
    if (!gmJunctionIndicatorNames.contains(indicator))
        return bundle;
    QFont titleFont(QStringLiteral("宋体"), 16, QFont::Bold);
    auto* chart = new QChart();
    auto* categories = new QBarCategoryAxis();
    categories->setLabelsAngle(0);
    auto* values = new QValueAxis();
    values->setLabelFormat(QStringLiteral("%.2f"));
    values->setTitleText(junctionIndicatorUnit(indicator));
    values->setRange(0, 10);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTheme(QChart::ChartThemeLight);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setBackgroundVisible(true);
    chart->setBackgroundBrush(QBrush(Qt::white));
    chart->setTitleFont(titleFont);
    chart->setTitle(gmJunctionIndicatorNames.value(indicator));
    auto* series = new QBarSeries();
    series->setBarWidth(0.75);
    chart->addSeries(series);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    chart->legend()->hide();
    bundle.chart = chart;
    bundle.categoryAxis = categories;
    bundle.valueAxis = values;
    bundle.barSeries = series;
    return bundle;
}
