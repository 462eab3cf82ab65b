// The data a result chart editor hands to its chart window: one series per chosen result
// folder (one run), each with one point per data item. Values, copied freely; GUI thread only.
// A point's value is in the chart's unit (km/h, m, s, vehicles); the heat map leaves it at 0
// and fills the point's time series instead.
#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "KovaWinGlobal.h"

struct KOVA_WIN_EXPORT ChartPoint
{
    QString label; // the data item, the chart's category
    double value = 0;
    // Heat map only: end time of an aggregation interval (s) to the mean speed there (km/h).
    QMap<double, double> map;
};

struct KOVA_WIN_EXPORT ChartSeries
{
    QString name; // the run, named after its network file
    QList<ChartPoint> points;
};

class KOVA_WIN_EXPORT ChartDataSet
{
public:
    QString title;
    QString unit;
    bool integerValues = false; // the values are counts
    QList<ChartSeries> series;
    QStringList seriesNames;

    // Copies the series and rebuilds seriesNames from their names, in order.
    void setSeries(const QList<ChartSeries>& list);
    // A round maximum of the value axis not below the largest value (at least 0) and the tick
    // count that goes with it; values of 0.3 and below, and above 10000, stay as they are.
    void niceAxisMaximum(double& maximum, int& tickCount) const;
};
