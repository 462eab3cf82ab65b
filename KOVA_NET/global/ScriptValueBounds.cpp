#include "ScriptValueBounds.h"

#include <cmath>
#include <functional>

#include "DbRowChecks.h"
#include "NetUnits.h"

namespace ScriptValueBounds {

namespace {

// One field of a script's object: its name, the stored column it goes into, its value as the
// script gave it, the conversion into the stored units, the script's unit.
struct Field
{
    const char* name;
    const char* column;
    double value;
    std::function<double(double)> toStored;
    const char* unit;
};

QString refusalOf(const QString& table, const Field& field)
{
    const QString given = QString::number(field.value, 'g', 17);
    if (!std::isfinite(field.value))
        return QStringLiteral("%1 is not a finite number (%2)").arg(QLatin1String(field.name), given);
    double low = 0;
    double high = 0;
    if (!DbRowChecks::columnBounds(table, QLatin1String(field.column), &low, &high))
        return QString();
    const double stored = field.toStored(field.value);
    if (std::isfinite(stored) && stored >= low && stored <= high)
        return QString();
    // The range in the script's units: the stored bounds converted back (the conversions are
    // linear and increasing).
    const double unit = field.toStored(1.0) - field.toStored(0.0);
    const double offset = field.toStored(0.0);
    const double scriptLow = unit > 0 ? (low - offset) / unit : low;
    const double scriptHigh = unit > 0 ? (high - offset) / unit : high;
    return QStringLiteral("%1 is out of range: give %2 to %3 %4 (%5)")
        .arg(QLatin1String(field.name))
        .arg(scriptLow, 0, 'g', 12)
        .arg(scriptHigh, 0, 'g', 12)
        .arg(QLatin1String(field.unit), given);
}

QString firstRefusal(const QString& table, const QList<Field>& fields)
{
    for (const Field& field : fields) {
        const QString why = refusalOf(table, field);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

double metres(double v)
{
    return NetUnits::metresToPixels(v);
}

double kmh(double v)
{
    return NetUnits::metresToPixels(v / 3.6);
}

} // namespace

QString roadWorkZone(const Online::DynaRoadWorkZoneParam& p)
{
    QList<Field> fields{
        {"location", "location", p.location, metres, "m"},
        {"length", "zoneLength", p.length, metres, "m"},
        {"limitSpeed", "limitSpeed", p.limitSpeed, kmh, "km/h"},
    };
    // A control length of -1 is computed by the zone from its speed.
    const Field lengths[] = {
        {"upCautionLength", "upCautionLength", p.upCautionLength, metres, "m"},
        {"upTransitionLength", "upTransitionLength", p.upTransitionLength, metres, "m"},
        {"upBufferLength", "upBufferLength", p.upBufferLength, metres, "m"},
        {"downTransitionLength", "downTransitionLength", p.downTransitionLength, metres, "m"},
        {"downTerminationLength", "downTerminationLength", p.downTerminationLength, metres, "m"},
    };
    for (const Field& length : lengths)
        if (length.value != -1.0)
            fields.append(length);
    return firstRefusal(QStringLiteral("RoadWorkZone"), fields);
}

} // namespace ScriptValueBounds
