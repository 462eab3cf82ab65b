// The settings of the junction evaluation charts and of the heat map, in memory only: a value
// record that can travel by value through queued signals; gJunctionChartConfig is the one the
// settings dialogs write and the live chart window reads. GUI thread only.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include "KovaModelGlobal.h"

// One row of a heat-map colour list.
struct HeatMapInterval
{
    int index = 0;
    double lowerBound = 0;
    double upperBound = 0;
    QString color; // #rrggbb
};

struct JunctionChartConfig
{
    int chartKind = 1; // 0 none, 1 line charts, 2 bar charts
    bool lineChartOn = false;
    QList<int> lineChartIndicators;
    int lineChartDimension = 1; // 1 junction, 2 approaches, 3 turns
    bool barChartOn = false;
    QList<int> barChartIndicators;
    int barChartDimension = 1;
    bool heatMapOn = false;
    int heatMapIndicator = 0;
    int heatMapUnit = 1;
    QHash<int, QMap<int, HeatMapInterval>> heatMapIntervals;
};
Q_DECLARE_METATYPE(JunctionChartConfig)

KOVA_MODEL_EXPORT extern JunctionChartConfig gJunctionChartConfig;
