// One gas's live line chart: the chart, its time and emission value axes and one line per
// evaluation area. A value record: copies share the same objects, which the chart owns once they
// are added to it; the live chart window decides when a chart is built, reset and deleted. GUI
// thread only.
#pragma once
#include <QHash>
#include <QString>

#include "KovaModelGlobal.h"

namespace QtCharts {
class QChart;
class QLineSeries;
class QValueAxis;
} // namespace QtCharts

// Whether line series draw through OpenGL: on every platform with a screen, not on the offscreen
// platform of headless runs, where the painter draws them.
KOVA_MODEL_EXPORT bool emissionSeriesUseOpenGL();

struct KOVA_MODEL_EXPORT EmissionsChartSet
{
    QtCharts::QChart* chart = nullptr;
    QtCharts::QValueAxis* axisX = nullptr; // simulated seconds
    QtCharts::QValueAxis* axisY = nullptr; // grams
    QHash<int, QtCharts::QLineSeries*> seriesByArea;

    EmissionsChartSet() = default;
    // Builds chart and axes with the title (the gas name), then resets them.
    explicit EmissionsChartSet(const QString& title);

    // Every series removed and deleted; time axis 0..1, emission axis 0..1e-6.
    void resetChart();
    // A new line named after the area, kept under its id (replacing one there), not yet shown.
    void addAreaSeries(int areaId, const QString& name);
    // Shows the area's line in the chart on both axes; nothing for an id without a line.
    void attachAreaSeries(int areaId);
    // Raises the emission axis to the largest value of every line; it never shrinks here.
    void fitAxisY();
    // Takes every series off the chart without deleting it.
    void detachAllSeries();
    // Deletes the series and the chart; the record is empty afterwards.
    void deleteChart();
};
