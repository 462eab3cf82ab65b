/*
 * Manages the chart, axes and per-area lines that show one gas over time. A line is created by
 * addAreaSeries, appears only after attachAreaSeries, and fitAxisY then makes room for its values.
 * Lines can be off the chart at times, so each deletion first checks whether the chart still holds
 * the line.
 */
#include "EmissionsChartSet.h"

#include <QFont>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "ChartSeriesSupport.h"
#include "KOVA_MODEL_Words.h"

using namespace QtCharts;

bool emissionSeriesUseOpenGL()
{
    return lineSeriesUseOpenGL();
}

EmissionsChartSet::EmissionsChartSet(const QString& title)
{
    axisX = new QValueAxis();
    axisX->setTitleText(gModelWords.mEmissions137);
    axisY = new QValueAxis();
    axisY->setLabelFormat(QStringLiteral("%.2e"));
    axisY->setTitleText(gModelWords.mEmissions138);
    chart = new QChart();
    QFont font(QStringLiteral("宋体"), 16);
    font.setWeight(75);
    chart->setTitleFont(font);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(title);
    resetChart();
}

// Removing a series hands it back from the chart, so it can then be deleted here; a line that was
// never attached is simply deleted. The axes survive a reset and are added only if the chart lacks
// them.
void EmissionsChartSet::resetChart()
{
    for (QLineSeries* series : qAsConst(seriesByArea)) {
        if (chart && series->chart() == chart)
            chart->removeSeries(series);
        delete series;
    }
    seriesByArea.clear();
    if (!chart)
        return;
    axisX->setRange(0, 1);
    if (!chart->axes(Qt::Horizontal).contains(axisX))
        chart->addAxis(axisX, Qt::AlignBottom);
    axisY->setRange(0, 0.000001);
    if (!chart->axes(Qt::Vertical).contains(axisY))
        chart->addAxis(axisY, Qt::AlignLeft);
}

void EmissionsChartSet::addAreaSeries(int areaId, const QString& name)
{
    auto* series = new QLineSeries();
    series->setName(name);
    series->setUseOpenGL(emissionSeriesUseOpenGL());
    // The earlier line has to go before insert overwrites its pointer, otherwise nothing could
    // delete it any more.
    if (QLineSeries* earlier = seriesByArea.value(areaId)) {
        if (chart && earlier->chart() == chart)
            chart->removeSeries(earlier);
        delete earlier;
    }
    seriesByArea.insert(areaId, series);
}

void EmissionsChartSet::attachAreaSeries(int areaId)
{
    QLineSeries* series = seriesByArea.value(areaId);
    if (!series || !chart || series->chart() == chart)
        return;
    // The series must join the chart before its axes are attached, since attachAxis needs both in
    // the same chart.
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
}

void EmissionsChartSet::fitAxisY()
{
    if (!axisY)
        return;
    // Starting from the current maximum means the axis can only rise: at 1e-6 with a highest point
    // of 3e-6 it becomes 3e-6, while lower points change nothing.
    double top = axisY->max();
    for (QLineSeries* series : qAsConst(seriesByArea))
        for (const QPointF& point : series->pointsVector())
            top = std::max(top, point.y());
    if (top > axisY->max())
        axisY->setMax(top);
}

void EmissionsChartSet::detachAllSeries()
{
    if (!chart)
        return;
    // series() returns a copy of the list, so removing while looping is fine. The lines stay in
    // seriesByArea and can be attached again.
    for (QAbstractSeries* series : chart->series())
        chart->removeSeries(series);
}

void EmissionsChartSet::deleteChart()
{
    // Lines are taken off and deleted before the chart, which would otherwise delete the attached
    // ones itself.
    for (QLineSeries* series : qAsConst(seriesByArea)) {
        if (chart && series->chart() == chart)
            chart->removeSeries(series);
        delete series;
    }
    seriesByArea.clear();
    delete chart; // deletes the axes it holds
    chart = nullptr;
    axisX = nullptr;
    axisY = nullptr;
}
