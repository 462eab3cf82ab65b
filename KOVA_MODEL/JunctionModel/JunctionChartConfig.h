// The settings of the junction evaluation charts and of the heat map: a value record that can
// travel by value through queued signals; gJunctionChartConfig is the one the settings dialogs
// write and the live chart window reads. The live charts' part is kept with the network (the key
// "LiveCharts" of table JunctionCommon, written when their settings window is confirmed, read
// with the network), so that a network, a sample among them, opens with its live charts. GUI
// thread only.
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

// The heat-map indicator that colours a junction's conflict points (vehicle-vehicle conflict
// intensity) instead of the junction, its approaches or its turns.
constexpr int kConflictIntensityIndicator = 5;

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

// The key of table JunctionCommon under which the live charts' settings are kept.
inline const char* const kLiveChartsKey = "LiveCharts";
// The live charts' part of the settings (chart kind, line and bar charts each with on, indicator
// ids and dimension) as the stored text (compact JSON).
KOVA_MODEL_EXPORT QString liveChartsText(const JunctionChartConfig& config);
// Takes the live charts' part from a stored text into config; false, config unchanged, for a text
// that is no such record (a kind outside 0..2, a dimension outside 1..3, an indicator id that is
// not positive or twice, line and bar charts both on).
KOVA_MODEL_EXPORT bool readLiveChartsText(const QString& text, JunctionChartConfig& config);
