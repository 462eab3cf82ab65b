// The values of an object a script or a plug-in makes or changes through the interfaces, checked
// against the bounds the read checks the stored rows against (DbRowChecks::columnBounds, in the
// stored units), with the conversion from the units the caller gives a value in done here only:
// a value the next open would refuse is refused when it is given, with the field, the range in
// the caller's units, and the value. The interface objects refuse such a call (nothing is made
// or changed) for every caller; the module raises ValueError with the same text first.
// GUI thread (reads the open network's scale).
#pragma once
#include <QList>
#include <QString>

#include "KovaNetGlobal.h"
#include "OnlineRecords.h"
#include "UnitOfMeasure.h"

namespace ScriptValueBounds {

// How a value in the caller's unit becomes the stored one.
enum class Conversion {
    AsStored,             // the column keeps the value as given
    MetresToPixels,       // metres given, scene pixels stored
    KmhToPixelsPerSecond, // km/h given, scene pixels a second stored
    GivenUnit             // in the setter's UnitOfMeasure argument (metres for Metric), scene units stored
};

// A setter's argument that goes into a stored column. Its range is the column's, narrowed where
// the setter takes less than the read does (low/high in the caller's unit, why says why).
struct Setter
{
    const char* method; // as the module names it: "ILink.setLimitSpeed"
    int argument;       // counted from 0
    const char* table;
    const char* column;
    Conversion conversion;
    const char* unit; // the caller's unit, as a range text names it (in scene pixels for GivenUnit)
    double narrowLow;
    double narrowHigh;
    const char* why;
};

// Every setter whose argument is a stored column's value.
KOVA_NET_EXPORT const QList<Setter>& setters();
// The range of the setter's argument in the caller's unit (false for an argument setters() lacks);
// unit is the setter's UnitOfMeasure argument where it has one (GivenUnit).
KOVA_NET_EXPORT bool setterBounds(const QString& method, int argument, double* low, double* high,
                                  QString* unitText = nullptr, UnitOfMeasure unit = Default);
// What is wrong with value for the setter's argument ("not a finite number", "out of range: give
// 1 to 1000 km/h"); empty when the next open reads it back (or setters() lacks the argument).
KOVA_NET_EXPORT QString setterRefusal(const QString& method, int argument, double value, UnitOfMeasure unit = Default);
// The same as a whole line for a log: "ILink.setLimitSpeed(): argument 1 is out of range: give 1
// to 1000 km/h (1e+18); the value is not taken". Empty when the value is taken.
KOVA_NET_EXPORT QString setterRefusalLine(const QString& method, int argument, double value,
                                          UnitOfMeasure unit = Default);
// For the interface objects' setters: true when the value is taken; else the refusal line goes to
// the log as a warning and the caller keeps its value.
KOVA_NET_EXPORT bool setterTakes(const char* method, double value, UnitOfMeasure unit = Default);
// The same for a setter's argument other than its first (counted from 0).
KOVA_NET_EXPORT bool argumentTakes(const char* method, int argument, double value);
// A line of a log for a value the caller's object refuses for a reason of its own (a distance past
// its lane): "IBusStation.setLength(): argument 1 is out of range: give 1 to 80 m (1e+18); the value
// is not taken".
KOVA_NET_EXPORT QString refusalLine(const QString& method, int argument, const QString& why, double value);

// What is wrong with a distance or length along a lane object that the object takes within
// [low, high] scene pixels, in the caller's unit (metres for Metric): "out of range: give 0 to 80
// m"; empty when it lies within.
KOVA_NET_EXPORT QString alongRefusal(double value, double low, double high, UnitOfMeasure unit);

// Why a toll lane's working time (seconds of simulated time, -1 for none) cannot be stored and read
// back, or runs backwards: "endTime is out of range: give -1 to 1000000000 s (-5)", "startTime 600
// is after endTime 300"; empty when it can.
KOVA_NET_EXPORT QString workTime(double startTime, double endTime);

// One value of a record (a road-work zone, a toll lane, a parking region) and its stored column.
struct RecordValue
{
    const char* name; // the record's field
    const char* table;
    const char* column;
    double value;
    Conversion conversion;
    const char* unit;
};
// The first value of the list the next open would refuse, as "limitSpeed is out of range: give 0
// to 3600 km/h (1e+18)" or "length is not a finite number (inf)"; empty when every one is read back.
KOVA_NET_EXPORT QString firstRefusal(const QList<RecordValue>& values);

// Empty when every value of the road-work zone can be stored and read back; else the first
// refused one. Lengths are metres (a control length of -1: computed by the zone), the speed km/h.
KOVA_NET_EXPORT QString roadWorkZone(const Online::DynaRoadWorkZoneParam& param);
// The same for an accident zone and a limited zone (metres, km/h, seconds).
KOVA_NET_EXPORT QString accidentZone(const Online::DynaAccidentZoneParam& param);
KOVA_NET_EXPORT QString limitedZone(const Online::DynaLimitedZoneParam& param);
// The same for a reconstruction: the ids it is given go into 32-bit columns (an id below 1 asks for
// a new one, or finds nothing).
KOVA_NET_EXPORT QString reconstruction(const Online::DynaReconstructionParam& param);

} // namespace ScriptValueBounds
