/*
 * Judges values given to setters and records against the bounds of the stored columns they go
 * into, and words the refusal. A setter's argument is looked up by method name and position in
 * setters(); its column's range is converted into the caller's unit, narrowed, and compared there.
 * Record values go the other way: firstRefusal converts each one to the stored unit and compares
 * it with the column's own bounds. In the returned texts an empty string means accepted. Metric
 * conversions use the open network's scale, so a range in metres depends on it.
 */
#include "ScriptValueBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtGlobal>

#include "DbRowChecks.h"
#include "NetUnits.h"
#include "RecordChecks.h"

namespace ScriptValueBounds {

namespace {

// Marks a Setter row without a narrowing on that side. NaN equals nothing, itself included, so it
// must be tested with std::isnan, as setterBounds does.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Turns a caller's value into the stored one; unit matters for GivenUnit alone, and its default
// leaves such a value in scene pixels. With a scale of 0.5 metres per pixel, 36 km/h is 36 / 3.6 =
// 10 m/s and is stored as 10 / 0.5 = 20 px/s.
double toStored(double value, Conversion conversion, UnitOfMeasure unit = Default)
{
    switch (conversion) {
    case Conversion::GivenUnit:
        return NetUnits::fromUnit(value, unit);
    case Conversion::MetresToPixels:
        return NetUnits::metresToPixels(value);
    case Conversion::KmhToPixelsPerSecond:
        return NetUnits::metresToPixels(value / 3.6);
    case Conversion::AsStored:
        break;
    }
    return value;
}

// The column's bounds in the caller's unit: the stored bounds converted back (every conversion is
// linear and increasing). False when no rule bounds the column.
bool givenBounds(const char* table, const char* column, Conversion conversion, double* low, double* high,
                 UnitOfMeasure givenUnit = Default)
{
    double storedLow = 0;
    double storedHigh = 0;
    if (!DbRowChecks::columnBounds(QLatin1String(table), QLatin1String(column), &storedLow, &storedHigh))
        return false;
    // Probing with 0 and 1 gives the offset and the step of the linear conversion, so the inverse
    // needs no second switch that would have to match toStored. At 0.5 metres per pixel 1 km/h
    // becomes about 0.5556 px/s, so a stored bound of 2000 px/s reads as 2000 / 0.5556 = 3600
    // km/h. A step that is not positive leaves the stored bounds as they are.
    const double offset = toStored(0.0, conversion, givenUnit);
    const double unit = toStored(1.0, conversion, givenUnit) - offset;
    *low = unit > 0 ? (storedLow - offset) / unit : storedLow;
    *high = unit > 0 ? (storedHigh - offset) / unit : storedHigh;
    return true;
}

// Twelve significant digits hide the rounding left by the unit conversion: 3600.0000000000005
// prints as 3600. A null or empty unit adds nothing after the numbers.
QString rangeText(double low, double high, const char* unit)
{
    QString text = QStringLiteral("%1 to %2").arg(low, 0, 'g', 12).arg(high, 0, 'g', 12);
    if (unit && *unit)
        text += QLatin1Char(' ') + QString::fromUtf8(unit);
    return text;
}

// The unit a range text names: a scene unit ("px", "px/s") is metres for a metric argument.
QString unitText(const Setter& setter, UnitOfMeasure unit)
{
    QString text = QString::fromUtf8(setter.unit ? setter.unit : "");
    if (setter.conversion == Conversion::GivenUnit && unit == Metric)
        text.replace(QLatin1String("px"), QLatin1String("m"));
    return text;
}

// Compares the name exactly, case included. The pointer goes into the static table of setters(),
// so it stays usable after the call; null means no such row.
const Setter* findSetter(const QString& method, int argument)
{
    for (const Setter& setter : setters())
        if (setter.argument == argument && method == QLatin1String(setter.method))
            return &setter;
    return nullptr;
}

} // namespace

const QList<Setter>& setters()
{
    // The regions' own geometry (widths in metres, elevations in scene pixels) is bounded by the
    // read on the region (PedestrianAreaBounds leaves out a region past the network's coordinate
    // bound), which the columns' rules leave open: the setters take that bound.
    const double extent = RecordChecks::kMaxCoordinate;
    const char* regionBound = "the read leaves out a region past the coordinate bound";
    // Built on the first call and constant afterwards. A row's method text must match what the
    // setter passes to setterTakes or argumentTakes letter for letter: setterBounds finds no range
    // for an unknown name, and the value is then taken unchecked. The two numbers before the last
    // text narrow the column's range, kNone leaving that side to the column.
    static const QList<Setter> table = {
        {"ILink.setLimitSpeed", 0, "Link", "LimitSpeed", Conversion::AsStored, "km/h", 1, kNone,
         "a limit of 0 would hold every vehicle of the link"},
        {"ILink.setMinSpeed", 0, "Link", "MinSpeed", Conversion::AsStored, "km/h", kNone, kNone, nullptr},
        // Every area table holds the factor under the same rule.
        {"IPedestrianRegion.setExpectSpeedFactor", 0, "PedestrianRectArea", "expectSpeedFactor", Conversion::AsStored,
         nullptr, kNone, kNone, nullptr},
        {"IPedestrianRegion.setElevation", 0, "PedestrianRectArea", "elevation", Conversion::AsStored, "px", -extent,
         extent, regionBound},
        {"IPedestrianSideWalkRegion.setWidth", 0, "PedestrianSideWalk", "width", Conversion::AsStored, "m", 0, extent,
         regionBound},
        {"IPedestrianCrossWalkRegion.setWidth", 0, "PedestrianCrossWalk", "width", Conversion::AsStored, "m", 0, extent,
         regionBound},
        {"IPedestrianCrossWalkRegion.setRedLightSpeedFactor", 0, "PedestrianCrossWalk", "redLightSpeedFactor",
         Conversion::AsStored, nullptr, kNone, kNone, nullptr},
        {"IPedestrianStairRegion.setWidth", 0, "PedestrianQueueRegion", "width", Conversion::AsStored, "m", 0, extent,
         regionBound},
        {"IPedestrianStairRegion.setTransmissionSpeed", 0, "PedestrianQueueRegion", "transmissionSpeed",
         Conversion::AsStored, "m/s", kNone, kNone, nullptr},
        {"IPedestrianStairRegion.setHeadroom", 0, "PedestrianQueueRegion", "headroom", Conversion::AsStored, "m", kNone,
         kNone, nullptr},
        // A bus line's departures (seconds of simulated time) and speed (scene pixels a second, or
        // metres a second for a metric argument).
        {"IBusLine.setDispatchFreq", 0, "BusLine", "dischargeFreq", Conversion::AsStored, "s", kNone, kNone, nullptr},
        {"IBusLine.setDispatchStartTime", 0, "BusLine", "dischargeStartTime", Conversion::AsStored, "s", kNone, kNone,
         nullptr},
        {"IBusLine.setDispatchEndTime", 0, "BusLine", "dischargeEndTime", Conversion::AsStored, "s", kNone, kNone,
         nullptr},
        {"IBusLine.setDesirSpeed", 0, "BusLine", "desirSpeed", Conversion::GivenUnit, "px/s", kNone, kNone, nullptr},
        {"IBusLine.setPassCountAtStartTime", 0, "BusLine", "passCountAtStartTime", Conversion::AsStored, "passengers",
         kNone, kNone, nullptr},
        {"IBusStationLine.setBusParkingTime", 0, "BusStationLine", "parkingTime", Conversion::AsStored, "s", kNone,
         kNone, nullptr},
        {"IBusStationLine.setGetOutPercent", 0, "BusStationLine", "leavingPercent", Conversion::AsStored, "%", kNone,
         kNone, nullptr},
        {"IBusStationLine.setGetOnTimePerPerson", 0, "BusStationLine", "getOnTimePerson", Conversion::AsStored, "s",
         kNone, kNone, nullptr},
        {"IBusStationLine.setGetOutTimePerPerson", 0, "BusStationLine", "getOutTimePerson", Conversion::AsStored, "s",
         kNone, kNone, nullptr},
        {"ITollPoint.setTollType", 0, "TollPoint", "tollType", Conversion::AsStored, nullptr, 1, kNone,
         "a toll point serves manual (1), electronic (2) or both (3)"},
        {"ITollPoint.setTimeDisId", 0, "TollPoint", "timeDisId", Conversion::AsStored, nullptr, kNone, kNone, nullptr},
    };
    return table;
}

// Leaves low, high and unitName untouched when it returns false. low and high must point to real
// variables, while unitName may be null.
bool setterBounds(const QString& method, int argument, double* low, double* high, QString* unitName, UnitOfMeasure unit)
{
    const Setter* setter = findSetter(method, argument);
    if (!setter || !givenBounds(setter->table, setter->column, setter->conversion, low, high, unit))
        return false;
    // A narrowing is in scene units where the caller gives the unit.
    const double scale = setter->conversion == Conversion::GivenUnit ? NetUnits::toUnit(1.0, unit) : 1.0;
    // Max and min let a narrowing tighten the column's range but not widen it. A narrowLow of 10
    // on a GivenUnit row would mean 10 px, which is 5 m for a Metric argument at 0.5 metres per
    // pixel.
    if (!std::isnan(setter->narrowLow))
        *low = std::max(*low, setter->narrowLow * scale);
    if (!std::isnan(setter->narrowHigh))
        *high = std::min(*high, setter->narrowHigh * scale);
    if (unitName)
        *unitName = unitText(*setter, unit);
    return true;
}

QString setterRefusal(const QString& method, int argument, double value, UnitOfMeasure unit)
{
    double low = 0;
    double high = 0;
    QString unitName;
    // An argument without a range is accepted at this point, before the value is looked at, so the
    // finite test does not apply to it.
    if (!setterBounds(method, argument, &low, &high, &unitName, unit))
        return QString();
    if (!std::isfinite(value))
        return QStringLiteral("not a finite number");
    if (value >= low && value <= high)
        return QString();
    return QStringLiteral("out of range: give ") + rangeText(low, high, unitName.toUtf8().constData());
}

QString refusalLine(const QString& method, int argument, const QString& why, double value)
{
    return DbRowChecks::setterRefusalLine(method, argument, why, value);
}

// setterTakes and argumentTakes read an empty line as acceptance, so an empty reason has to come
// back from refusalLine as an empty line.
QString setterRefusalLine(const QString& method, int argument, double value, UnitOfMeasure unit)
{
    return refusalLine(method, argument, setterRefusal(method, argument, value, unit), value);
}

bool argumentTakes(const char* method, int argument, double value)
{
    // No unit is handed on, so an argument of a GivenUnit row would be judged in scene pixels
    // here; setterTakes carries the unit.
    const QString refused = setterRefusalLine(QLatin1String(method), argument, value);
    if (refused.isEmpty())
        return true;
    // The text goes through "%s" because it can hold a percent sign itself, such as the unit of
    // IBusStationLine.setGetOutPercent, which would otherwise be read as a format.
    qWarning("%s", qPrintable(refused));
    return false;
}

bool setterTakes(const char* method, double value, UnitOfMeasure unit)
{
    const QString refused = setterRefusalLine(QLatin1String(method), 0, value, unit);
    if (refused.isEmpty())
        return true;
    qWarning("%s", qPrintable(refused));
    return false;
}

QString alongRefusal(double value, double low, double high, UnitOfMeasure unit)
{
    if (!std::isfinite(value))
        return QStringLiteral("not a finite number");
    // Bounds and comparison are in scene pixels, and just the message is converted. With bounds of
    // 0 to 160 px and 0.5 metres per pixel, 100 m becomes 200 px and is refused with "give 0 to 80
    // m".
    const double given = NetUnits::fromUnit(value, unit);
    if (given >= low && given <= high)
        return QString();
    return QStringLiteral("out of range: give ") +
           rangeText(NetUnits::toUnit(low, unit), NetUnits::toUnit(high, unit), unit == Metric ? "m" : "px");
}

QString workTime(double startTime, double endTime)
{
    // Runs first, so that NaN and infinity are gone before the two times are compared with each
    // other. Equal times pass.
    const QString refused = firstRefusal({
        {"startTime", "TollLane", "startSimSec", startTime, Conversion::AsStored, "s"},
        {"endTime", "TollLane", "endSimSec", endTime, Conversion::AsStored, "s"},
    });
    if (!refused.isEmpty())
        return refused;
    // -1 leaves that end open.
    if (startTime >= 0 && endTime >= 0 && startTime > endTime)
        return QStringLiteral("startTime %1 is after endTime %2")
            .arg(QString::number(startTime, 'g', 17), QString::number(endTime, 'g', 17));
    return QString();
}

// Stops at the first refused value, so the order of the list decides which field the caller hears
// about.
QString firstRefusal(const QList<RecordValue>& values)
{
    for (const RecordValue& field : values) {
        const QString given = QString::number(field.value, 'g', 17);
        if (!std::isfinite(field.value))
            return QStringLiteral("%1 is not a finite number (%2)").arg(QLatin1String(field.name), given);
        double low = 0;
        double high = 0;
        // A column without a rule is skipped, though its value has already had to be finite.
        if (!givenBounds(field.table, field.column, field.conversion, &low, &high))
            continue;
        const double stored = toStored(field.value, field.conversion);
        double storedLow = 0;
        double storedHigh = 0;
        // The result needs no check, as givenBounds has just found the same column. Comparing in
        // stored units keeps the rounding of the converted range out of the decision; low and high
        // serve the message alone. The finite test on stored catches a value that overflows in the
        // conversion, such as 1e308 m at 0.01 metres per pixel.
        DbRowChecks::columnBounds(QLatin1String(field.table), QLatin1String(field.column), &storedLow, &storedHigh);
        if (std::isfinite(stored) && stored >= storedLow && stored <= storedHigh)
            continue;
        return QStringLiteral("%1 is out of range: give %2 (%3)")
            .arg(QLatin1String(field.name), rangeText(low, high, field.unit), given);
    }
    return QString();
}

QString roadWorkZone(const Online::DynaRoadWorkZoneParam& p)
{
    const char* table = "RoadWorkZone";
    QList<RecordValue> values{
        {"location", table, "location", p.location, Conversion::MetresToPixels, "m"},
        {"length", table, "zoneLength", p.length, Conversion::MetresToPixels, "m"},
        {"limitSpeed", table, "limitSpeed", p.limitSpeed, Conversion::KmhToPixelsPerSecond, "km/h"},
    };
    // A control length of -1 is computed by the zone from its speed.
    const RecordValue lengths[] = {
        {"upCautionLength", table, "upCautionLength", p.upCautionLength, Conversion::MetresToPixels, "m"},
        {"upTransitionLength", table, "upTransitionLength", p.upTransitionLength, Conversion::MetresToPixels, "m"},
        {"upBufferLength", table, "upBufferLength", p.upBufferLength, Conversion::MetresToPixels, "m"},
        {"downTransitionLength", table, "downTransitionLength", p.downTransitionLength, Conversion::MetresToPixels,
         "m"},
        {"downTerminationLength", table, "downTerminationLength", p.downTerminationLength, Conversion::MetresToPixels,
         "m"},
    };
    // Exactly -1 is left out; another negative length goes to the column's bounds like an ordinary
    // one. Location, length and speed stand ahead of the control lengths, so they are reported
    // first.
    for (const RecordValue& length : lengths)
        if (length.value != -1.0)
            values.append(length);
    return firstRefusal(values);
}

namespace {

// A value the zone keeps in 32 bits (seconds) that no column holds; empty when it fits.
QString secondsIn32Bits(const char* field, long seconds)
{
    // long has 32 bits on Windows, where each value passes, and 64 bits on 64-bit Linux, where
    // 2147483648 is refused. A double holds both limits exactly.
    constexpr double kMin = std::numeric_limits<qint32>::min();
    constexpr double kMax = std::numeric_limits<qint32>::max();
    const double value = double(seconds);
    if (value >= kMin && value <= kMax)
        return QString();
    return QStringLiteral("%1 is out of range: give %2 (%3)")
        .arg(QLatin1String(field), rangeText(kMin, kMax, "s"), QString::number(value, 'g', 17));
}

} // namespace

QString accidentZone(const Online::DynaAccidentZoneParam& p)
{
    const char* table = "AccidentZone";
    // The end time is summed in doubles so that it cannot overflow: 2000000000 + 2000000000 gives
    // 4000000000, which a 32-bit long cannot hold. Start and duration can each pass and their sum
    // still fail the interval's bound.
    const QString refused = firstRefusal({
        {"location", table, "location", p.location, Conversion::MetresToPixels, "m"},
        {"length", table, "zoneLength", p.length, Conversion::MetresToPixels, "m"},
        {"limitSpeed", table, "limitedSpeed", p.limitSpeed, Conversion::KmhToPixelsPerSecond, "km/h"},
        {"startTime", table, "startTime", double(p.startTime), Conversion::AsStored, "s"},
        {"duration", table, "duration", double(p.duration), Conversion::AsStored, "s"},
        // The zone's first interval ends then.
        {"startTime + duration", "AccidentZoneInterval", "endTime", double(p.startTime) + double(p.duration),
         Conversion::AsStored, "s"},
    });
    if (!refused.isEmpty())
        return refused;
    // The rescue's times are the zone's own (no column holds them), kept in 32 bits.
    const QString rescue = secondsIn32Bits("rescueTime", p.rescueTime);
    return rescue.isEmpty() ? secondsIn32Bits("waitTimeBeforeRescue", p.waitTimeBeforeRescue) : rescue;
}

QString limitedZone(const Online::DynaLimitedZoneParam& p)
{
    const char* table = "LimitedZone";
    const QString refused = firstRefusal({
        {"location", table, "location", p.location, Conversion::MetresToPixels, "m"},
        {"length", table, "zoneLength", p.length, Conversion::MetresToPixels, "m"},
        {"limitSpeed", table, "limitSpeed", p.limitSpeed, Conversion::KmhToPixelsPerSecond, "km/h"},
        {"roadId", table, "roadId", double(p.roadId), Conversion::AsStored, nullptr},
    });
    if (!refused.isEmpty())
        return refused;
    // The zone keeps its duration (seconds; no column holds it) in 32 bits.
    return secondsIn32Bits("duration", p.duration);
}

QString reconstruction(const Online::DynaReconstructionParam& p)
{
    const char* table = "Reconstruction";
    QList<RecordValue> values;
    const RecordValue ids[] = {
        {"id", table, "reconstructionId", double(p.id), Conversion::AsStored, nullptr},
        {"roadWorkZoneId", table, "roadWorkZoneId", double(p.roadWorkZoneId), Conversion::AsStored, nullptr},
        {"limitedZoneId", table, "limitedZoneId", double(p.limitedZoneId), Conversion::AsStored, nullptr},
    };
    // Ids of 0 and below are left out, not refused. If none remains, firstRefusal gets an empty
    // list and returns an empty text, so the record passes.
    for (const RecordValue& id : ids)
        if (id.value > 0)
            values.append(id);
    return firstRefusal(values);
}

} // namespace ScriptValueBounds
