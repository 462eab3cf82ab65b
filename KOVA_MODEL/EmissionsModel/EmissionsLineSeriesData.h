// One run's emission series as the recalculations hand them to the result charts: per gas and
// evaluation area the grams of every step (or collection) and their running sums, points
// (simulated seconds, grams). A value record carried by queued signals from the recalculation
// tasks' pool threads to the GUI thread.
#pragma once
#include <QHash>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

using EmissionSeriesByGas = QHash<QString, QHash<int, QVector<QPointF>>>;

struct EmissionsLineSeriesData
{
    QString runName;               // the run's result folder (its last path element)
    QString netName;               // the element above it without ".kova"
    int lastStepIndex = 0;         // the highest step that received a point (trajectory recalculation)
    EmissionSeriesByGas newSeries; // grams added per step
    EmissionSeriesByGas cumSeries; // grams up to the step
};

// The run and network names of a result folder's path: its last element and the one above it
// without ".kova" (both left empty for a path of two elements or fewer).
inline void setRunNames(const QString& folder, EmissionsLineSeriesData& data)
{
    const QStringList parts = folder.split(QLatin1Char('/'));
    if (parts.size() <= 2)
        return;
    data.runName = parts.last();
    data.netName = parts.at(parts.size() - 2);
    data.netName.remove(QStringLiteral(".kova"));
}

Q_DECLARE_METATYPE(EmissionsLineSeriesData)
