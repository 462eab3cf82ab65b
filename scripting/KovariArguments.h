// The module's checks of the values a script passes: the generator step of kovari_generate.py
// (check_arguments) puts the calls after the arguments' conversions (an error set before a number's
// conversion would read as that number's overflow), right before the wrapped C++ call, which the
// generated code skips once an error is set. Every floating-point value (also inside points,
// vectors and lists) must be finite; the arguments that ARGUMENT_RANGES of the script names must
// lie in their range or be a known word. A refused value is a ValueError naming the method, the
// argument and the value. Read by the generated wrappers only; the interpreter lock is held.
#pragma once
#include <sbkpython.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "FacilityPlaceBounds.h"
#include "FileHelper.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaValueRecords.h"
#include "KovariEntry.h"
#include "ModelArgumentBounds.h"
#include "NetFileSafety.h"
#include "NetInterface.h"
#include "OnlineRecords.h"
#include "ScriptValueBounds.h"
#include "TollParkingTimeDisStore.h"

namespace KovariArguments {

inline void refuse(const char* method, int index, const char* what, const QString& value)
{
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_ValueError, "%s(): argument %d is %s (%s)", method, index + 1, what,
                     value.toUtf8().constData());
}

// --- Finite numbers ---

inline void finite(const char* method, int index, double value)
{
    if (!std::isfinite(value))
        refuse(method, index, "not a finite number", QString::number(value, 'g', 17));
}
inline void finite(const char* method, int index, const QPointF& p)
{
    finite(method, index, p.x());
    finite(method, index, p.y());
}
inline void finite(const char* method, int index, const QVector3D& p)
{
    finite(method, index, p.x());
    finite(method, index, p.y());
    finite(method, index, p.z());
}
template <class T> void finite(const char* method, int index, const QList<T>& values)
{
    for (const T& value : values)
        finite(method, index, value);
}

// "give 0 to 9999.99 km/h": the bounds and, where the value has one, its unit.
inline QString rangeText(double low, double high, const char* unit = nullptr)
{
    QString text = QStringLiteral("%1 to %2").arg(low, 0, 'g', 12).arg(high, 0, 'g', 12);
    if (unit && *unit)
        text += QLatin1Char(' ') + QString::fromUtf8(unit);
    return text;
}

// --- Whole numbers and texts (checked on the Python value the argument was converted from) ---

// A float with a fraction where a whole number belongs is refused (the conversion would cut it); a
// value too large for the C++ type is an OverflowError naming the method, the argument and the type
// (the conversion's own has no text). `value` is null for a defaulted argument not given.
// Whether the integer `value` lies outside a signed type of `size` bytes (an unsigned one is taken as
// its signed twin: a script's values are far below either bound).
inline bool outsideWholeType(PyObject* value, std::size_t size)
{
    if (PyFloat_Check(value)) {
        // A whole float (3e9) is converted as its integer: the same bounds.
        const double number = PyFloat_AS_DOUBLE(value);
        const double bound = std::ldexp(1.0, int(8 * std::min(size, sizeof(long long)) - 1));
        return std::isfinite(number) && (number < -bound || number >= bound);
    }
    if (!PyLong_Check(value))
        return false;
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    if (overflow || size >= sizeof(long long))
        return overflow != 0;
    const long long bound = 1LL << (8 * size - 1);
    return number < -bound || number >= bound;
}

inline void tooWide(const char* method, int index, PyObject* value, const char* type)
{
    PyObject* text = PyObject_Repr(value);
    PyErr_Format(PyExc_OverflowError, "%s(): argument %d is out of range for a C++ %s (%s)", method, index + 1, type,
                 text ? PyUnicode_AsUTF8(text) : "?");
    Py_XDECREF(text);
}

// A float that is no number the type holds (NaN, infinite): its conversion fails with an
// OverflowError without a text. Refused with a ValueError saying what to give: a whole number of
// low to high (in `unit`) when the argument has a range.
inline void notWhole(const char* method, int index, double number, double low, double high, const char* unit)
{
    if (PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError))
            return;
        PyErr_Clear(); // the conversion's own, which says nothing
    }
    const QString given = QString::number(number, 'g', 17);
    if (std::isnan(low))
        refuse(method, index, "not a whole number", given);
    else
        PyErr_Format(PyExc_ValueError, "%s(): argument %d is %s: give a whole number of %s", method, index + 1,
                     given.toUtf8().constData(), rangeText(low, high, unit).toUtf8().constData());
}

// A whole number too wide for the type, of an argument with a range: past the range as well, and
// refused as any value past it is (a ValueError giving the range; the type's OverflowError names
// none). Without a range the type's bound is the one there is: tooWide.
inline void tooWideFor(const char* method, int index, PyObject* value, const char* type, double low, double high,
                       const char* unit)
{
    if (std::isnan(low)) {
        tooWide(method, index, value, type);
        return;
    }
    PyObject* text = PyFloat_Check(value) ? nullptr : PyObject_Repr(value);
    const QString given = text ? QString::fromUtf8(PyUnicode_AsUTF8(text))
                               : QString::number(PyFloat_AS_DOUBLE(value), 'g', 17);
    Py_XDECREF(text);
    refuse(method, index, qPrintable(QStringLiteral("out of range: give ") + rangeText(low, high, unit)), given);
}

// `size` is the width the script's value must fit, which for the interfaces' 32-bit `long` is less
// than the converter's: a value the conversion took whole but the parameter cannot hold is refused
// here too, so it never reaches the call cut to its low bits.
inline void whole(const char* method, int index, PyObject* value, const char* type, std::size_t size,
                  double low = std::nan(""), double high = std::nan(""), const char* unit = nullptr)
{
    if (!value)
        return;
    if (PyFloat_Check(value)) {
        const double number = PyFloat_AS_DOUBLE(value);
        if (!std::isfinite(number)) {
            notWhole(method, index, number, low, high, unit);
        } else if (number != std::trunc(number)) {
            if (PyErr_Occurred() && PyErr_ExceptionMatches(PyExc_OverflowError))
                PyErr_Clear();
            refuse(method, index, "not a whole number", QString::number(number, 'g', 17));
        } else if (outsideWholeType(value, size)) {
            if (PyErr_Occurred() && PyErr_ExceptionMatches(PyExc_OverflowError))
                PyErr_Clear();
            tooWideFor(method, index, value, type, low, high, unit);
        } else if (PyErr_Occurred() && PyErr_ExceptionMatches(PyExc_OverflowError)) {
            notWhole(method, index, number, low, high, unit);
        }
        return;
    }
    if (PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError))
            return;
        // The overflow of this argument's conversion, not of another one's.
        PyObject *errorType, *errorValue, *errorTrace;
        PyErr_Fetch(&errorType, &errorValue, &errorTrace);
        if (!outsideWholeType(value, size)) {
            PyErr_Restore(errorType, errorValue, errorTrace);
            return;
        }
        Py_XDECREF(errorType);
        Py_XDECREF(errorValue);
        Py_XDECREF(errorTrace);
        tooWideFor(method, index, value, type, low, high, unit);
        return;
    }
    if (outsideWholeType(value, size))
        tooWideFor(method, index, value, type, low, high, unit);
}

// whole() for an argument that goes into a stored column: its range is the column's, looked up as
// stored() looks it up (a value past the type is then refused with that range too).
inline void wholeStored(const char* method, int index, PyObject* value, const char* type, std::size_t size)
{
    const char* name = std::strchr(method, '.') ? std::strchr(method, '.') + 1 : method;
    double low = std::nan("");
    double high = std::nan("");
    QString unit;
    if (!ScriptValueBounds::setterBounds(QString::fromUtf8(name), index, &low, &high, &unit))
        low = high = std::nan("");
    const QByteArray unitText = unit.toUtf8();
    whole(method, index, value, type, size, low, high, unitText.isEmpty() ? nullptr : unitText.constData());
}

// Each item of a list of whole numbers, as whole() holds a single one (ids past 32 bits in a list
// of `long` would reach the call cut).
inline void wholeItems(const char* method, int index, PyObject* value, const char* type, std::size_t size)
{
    if (!value || PyErr_Occurred() || !PySequence_Check(value))
        return;
    const Py_ssize_t count = PySequence_Size(value);
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PySequence_GetItem(value, i);
        if (!item) {
            PyErr_Clear();
            continue;
        }
        const bool outside = outsideWholeType(item, size);
        if (outside)
            tooWide(method, index, item, type);
        Py_DECREF(item);
        if (outside)
            return;
    }
}

// A field's setter: a value past the field's width is the OverflowError the binding library raises
// for a value past the converter's, before anything is stored.
inline void wholeField(const char* field, PyObject* value, const char* type, std::size_t size)
{
    if (PyErr_Occurred() || !outsideWholeType(value, size))
        return;
    PyObject* text = PyObject_Repr(value);
    PyErr_Format(PyExc_OverflowError, "'%s' is out of range for a C++ %s of %d bits (%s)", field, type, int(8 * size),
                 text ? PyUnicode_AsUTF8(text) : "?");
    Py_XDECREF(text);
}

// None where a text belongs is refused (it would be taken as an empty text).
inline void text(const char* method, int index, PyObject* value)
{
    if (value == Py_None && !PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "%s(): argument %d is None: give a str", method, index + 1);
}

// --- Ranges and words ---

inline void within(const char* method, int index, double value, double low, double high, const char* unit = nullptr)
{
    if (!(value >= low && value <= high))
        refuse(method, index, qPrintable(QStringLiteral("out of range: give ") + rangeText(low, high, unit)),
               QString::number(value, 'g', 17));
}
// A list's length (lane widths: one a lane).
template <class T> void within(const char* method, int index, const QList<T>& values, double low, double high)
{
    if (!(values.size() >= low && values.size() <= high))
        refuse(method, index,
               qPrintable(QStringLiteral("a list of the wrong length: give %1 to %2 values")
                              .arg(low, 0, 'g', 12)
                              .arg(high, 0, 'g', 12)),
               QString::number(values.size()));
}

// Lane numbers counted from 1 (a connector's lanes): each within [low, high]; a 0 is named as such,
// since lanes read back counted from 0 (ILane.number()).
inline void laneNumbers(const char* method, int index, const QList<int>& numbers, double low, double high)
{
    for (int number : numbers) {
        if (number == 0)
            refuse(method, index, "a lane number 0: lanes are numbered from 1 here (ILane.number() counts from 0)",
                   QStringLiteral("0"));
        else
            within(method, index, number, low, high);
    }
}

// The lane numbers of a connector's side (counted from 1, as laneNumbers checks them) that the link
// of id linkId has; a link the network does not have is left to the call (it answers None).
inline void linkLaneNumbers(const char* method, int index, const QList<int>& numbers, double low, double high,
                            long linkId)
{
    laneNumbers(method, index, numbers, low, high);
    if (PyErr_Occurred() || !gpKovaInterface || !gpKovaInterface->netInterface())
        return;
    ILink* link = gpKovaInterface->netInterface()->findLink(linkId);
    if (!link)
        return;
    const int lanes = link->laneCount();
    for (int number : numbers)
        if (number > lanes) {
            PyErr_Format(PyExc_ValueError,
                         "%s(): argument %d names lane %d of link %ld, which has %d lane(s), "
                         "numbered 1 to %d here",
                         method, index + 1, number, linkId, lanes, lanes);
            return;
        }
}

// A vehicle type to add: the network's types are told apart by name, so one whose name is taken
// adds nothing (the call answers False) and an existing type is never changed; the warning names
// the type that has the name. A code the network's types hold already is not taken either: the
// new type gets the one after the largest, as the warning says. The call goes on.
inline void vehicleType(const char* method, int, const _VehicleType& type)
{
    if (PyErr_Occurred() || !gpKovaInterface || !gpKovaInterface->netInterface())
        return;
    long largest = 0;
    const _VehicleType* sameCode = nullptr;
    const QList<_VehicleType> types = gpKovaInterface->netInterface()->vehicleTypes();
    for (const _VehicleType& existing : types) {
        largest = std::max(largest, existing.vehicleTypeCode);
        if (existing.vehicleTypeName == type.vehicleTypeName) {
            PySys_WriteStderr("Kovari: warning: %s(): a vehicle type named \"%s\" exists (code %ld): nothing is "
                              "added, and an existing type cannot be changed\n",
                              method, type.vehicleTypeName.toUtf8().constData(), existing.vehicleTypeCode);
            return;
        }
        if (existing.vehicleTypeCode == type.vehicleTypeCode)
            sameCode = &existing;
    }
    if (sameCode)
        PySys_WriteStderr("Kovari: warning: %s(): the code %ld is the vehicle type \"%s\"'s: the new type \"%s\" "
                          "gets the code %ld (an existing type cannot be changed)\n",
                          method, type.vehicleTypeCode, sameCode->vehicleTypeName.toUtf8().constData(),
                          type.vehicleTypeName.toUtf8().constData(), largest + 1);
}

// A link's centre line: `fewest` points at least.
template <class Point> void pointCount(const char* method, int index, const QList<Point>& points, int fewest)
{
    if (!PyErr_Occurred() && points.size() < fewest)
        PyErr_Format(PyExc_ValueError, "%s(): argument %d holds %d point(s): a link's centre line needs %d at least",
                     method, index + 1, int(points.size()), fewest);
}

// The colour words a phase's colour list may hold: red, yellow, green and grey, as letters or words,
// in English (any case) or Chinese.
inline bool colourWord(const QString& word)
{
    static const QStringList words = {QStringLiteral("r"),    QStringLiteral("y"),      QStringLiteral("g"),
                                      QStringLiteral("red"),  QStringLiteral("yellow"), QStringLiteral("green"),
                                      QStringLiteral("grey"), QStringLiteral("gray"),   QStringLiteral("红"),
                                      QStringLiteral("黄"),   QStringLiteral("绿"),     QStringLiteral("灰")};
    return words.contains(word.toLower());
}
// A lamp's colour: a known word (colourWord), handed on as the lamp's own letter ("R", "Y", "G" or
// "gray"), which the lamp takes whatever the network's language; another word is refused (the lamp
// would show it as grey).
inline void lampColour(const char* method, int index, QString& colour)
{
    if (PyErr_Occurred())
        return;
    if (!colourWord(colour)) {
        refuse(method, index,
               "an unknown colour: give R, Y, G or gray, red, yellow, green or grey, or 红, 黄, 绿 or 灰 (any case)",
               colour);
        return;
    }
    const QString word = colour.toLower();
    if (word == QLatin1String("r") || word == QLatin1String("red") || word == QStringLiteral("红"))
        colour = QStringLiteral("R");
    else if (word == QLatin1String("y") || word == QLatin1String("yellow") || word == QStringLiteral("黄"))
        colour = QStringLiteral("Y");
    else if (word == QLatin1String("g") || word == QLatin1String("green") || word == QStringLiteral("绿"))
        colour = QStringLiteral("G");
    else
        colour = QStringLiteral("gray");
}

// A colour list: known words, each interval within [low, high] seconds.
inline void colours(const char* method, int index, const QList<Online::ColorInterval>& list, double low, double high,
                    const char* unit = nullptr)
{
    if (list.isEmpty())
        refuse(method, index, "an empty colour list: give at least one colour and its interval", QStringLiteral("[]"));
    for (const Online::ColorInterval& step : list) {
        if (!colourWord(step.color))
            refuse(method, index,
                   "a colour list with an unknown colour: give R, Y, G or gray, red, yellow, green or grey, or "
                   "红, 黄, 绿 or 灰 (any case)",
                   step.color);
        else
            within(method, index, step.interval, low, high, unit);
    }
}

// Why path names no network file that opens ("names no readable network file", "is not a network
// file", "names a network file another program holds locked: ...", "names a network file that
// cannot be opened: ..."): empty when it does; notFound is set when no readable
// file is there at all. A network file of the oldest generations has its header toggled and is
// still one (as the window's open judges it); what the window's open would refuse after giving up
// the open network is named too.
inline QString networkFileFailure(const QString& path, bool& notFound)
{
    notFound = false;
    // Judged before it is opened: the open of a named pipe would wait for a writer.
    const QString notFile = path.isEmpty() ? QString() : FileHelper::notRegularFileReason(path);
    if (!notFile.isEmpty() && QFileInfo::exists(path)) {
        // A folder holds no file to read; a pipe or a device is something else than a file.
        notFound = QFileInfo(path).isDir();
        return (notFound ? QStringLiteral("names no readable network file: %1")
                         : QStringLiteral("is not a regular file: %1"))
            .arg(notFile);
    }
    QFile file(path);
    if (path.isEmpty() || !notFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        notFound = true;
        return QStringLiteral("names no readable network file");
    }
    file.close();
    QString detail;
    if (!NetFileSafety::mayBeNetworkFile(path, &detail))
        return NetFileSafety::isHeldLocked(detail)
                   ? QStringLiteral("names a network file another program holds locked: try again when it is closed")
                   : QStringLiteral("is not a network file");
    const QStringList failures = NetFileSafety::openFailures(path);
    if (failures.isEmpty())
        return QString();
    return QStringLiteral("names a network file that cannot be opened: ") + failures.first() +
           (failures.size() > 1 ? QStringLiteral(" (and %1 more)").arg(failures.size() - 1) : QString());
}

// A setter's value that goes into a stored column (ScriptValueBounds::setters): within the bounds
// the open checks the column against, narrowed where the setter says so, in the script's unit.
// The interface object refuses the same value for a C++ caller; this names it as a ValueError.
inline void stored(const char* method, int index, double value, UnitOfMeasure unit = Default)
{
    const char* name = std::strchr(method, '.') ? std::strchr(method, '.') + 1 : method;
    double low = 0;
    double high = 0;
    if (!ScriptValueBounds::setterBounds(QString::fromUtf8(name), index, &low, &high, nullptr, unit)) {
        if (!PyErr_Occurred())
            PyErr_Format(PyExc_SystemError, "%s(): argument %d has no stored column's bounds", method, index + 1);
        return;
    }
    const QString why = ScriptValueBounds::setterRefusal(QString::fromUtf8(name), index, value, unit);
    if (!why.isEmpty())
        refuse(method, index, qPrintable(why), QString::number(value, 'g', 17));
}

// A toll lane's working time: each end as the open reads it back, the start not after the end.
inline void workTime(const char* method, int, double startTime, double endTime)
{
    const QString why = ScriptValueBounds::workTime(startTime, endTime);
    if (!why.isEmpty() && !PyErr_Occurred())
        PyErr_Format(PyExc_ValueError, "%s(): %s", method, why.toUtf8().constData());
}

// A value the object refuses for a reason of its own (why, empty when it takes it).
inline void refusedBy(const char* method, int index, double value, const QString& why)
{
    if (!why.isEmpty())
        refuse(method, index, qPrintable(why), QString::number(value, 'g', 17));
}

// A toll point's service distribution: a set the network has (TollParkingTimeDisStore).
inline void tollDistribution(const char* method, int index, double value)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value, tollParkingTimeDisStore().unknownSetRefusal(qint64(value)));
}

// A stop's start or length (method ends in "setLength"), a lamp's or a detector's distance, along its lane object in
// unit, and a lamp's phase number: what the object takes (FacilityPlaceBounds). An object the
// module does not know (a Python subclass) is left to its own setter.
inline void along(const char* method, int index, double value, UnitOfMeasure unit, IBusStation* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value,
                  FacilityPlaceBounds::busStation(self, QByteArray(method).endsWith(".setLength"), value, unit));
}
inline void along(const char* method, int index, double value, UnitOfMeasure unit, ISignalLamp* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value, FacilityPlaceBounds::signalLampDistance(self, value, unit));
}
inline void along(const char* method, int index, double value, UnitOfMeasure unit, IVehicleDrivInfoCollector* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value, FacilityPlaceBounds::collectorDistance(self, value, unit));
}
inline void along(const char* method, int index, double value, UnitOfMeasure unit, IVehicleQueueCounter* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value, FacilityPlaceBounds::queueCounterDistance(self, value, unit));
}
// A travel detector's start end (method ends in "_startDetector") or terminal end.
inline void along(const char* method, int index, double value, UnitOfMeasure unit, IVehicleTravelDetector* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value,
                  FacilityPlaceBounds::travelDetectorDistance(self, QByteArray(method).endsWith("_startDetector"),
                                                              value, unit));
}
// A detector's distance from the start of the lane, lane connector or (a travel detector's end)
// link it is made on, in unit.
template <typename Road> inline void along(const char* method, int index, double value, UnitOfMeasure unit, Road* road)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, value, FacilityPlaceBounds::alongLane(road, value, unit));
}
inline void phaseNumber(const char* method, int index, int number, ISignalLamp* self)
{
    if (!PyErr_Occurred())
        refusedBy(method, index, number, FacilityPlaceBounds::signalLampPhase(self, number));
}

// An object's values a script gives at once (a record passed to a create or update call): each
// within the bounds the open checks the stored rows against (ScriptValueBounds), as a ValueError
// naming the field, its range with the unit, and the value.
inline void recordRefusal(const char* method, int index, const QString& why)
{
    if (!why.isEmpty() && !PyErr_Occurred())
        PyErr_Format(PyExc_ValueError, "%s(): argument %d: %s", method, index + 1, why.toUtf8().constData());
}
inline void record(const char* method, int index, const Online::DynaRoadWorkZoneParam& param)
{
    recordRefusal(method, index, ScriptValueBounds::roadWorkZone(param));
}
inline void record(const char* method, int index, const Online::DynaAccidentZoneParam& param)
{
    recordRefusal(method, index, ScriptValueBounds::accidentZone(param));
}
inline void record(const char* method, int index, const Online::DynaLimitedZoneParam& param)
{
    recordRefusal(method, index, ScriptValueBounds::limitedZone(param));
}
inline void record(const char* method, int index, const Online::DynaReconstructionParam& param)
{
    recordRefusal(method, index, ScriptValueBounds::reconstruction(param));
}
inline void record(const char* method, int index, const Online::TollStation::DynaTollLane& param)
{
    recordRefusal(method, index, ModelArgumentBounds::tollLaneRefusal(param));
}
inline void record(const char* method, int index, const Online::ParkingLot::DynaParkingRegion& param)
{
    recordRefusal(method, index, ModelArgumentBounds::parkingRegionRefusal(param));
}

// A network file to open: an existing, readable network file (FileNotFoundError or ValueError
// otherwise), so that the open network is kept when the path names none.
inline void networkFile(const char* method, int index, const QString& path)
{
    if (PyErr_Occurred())
        return;
    bool notFound = false;
    const QString failure = networkFileFailure(path, notFound);
    if (failure.isEmpty())
        return;
    PyErr_Format(notFound ? PyExc_FileNotFoundError : PyExc_ValueError, "%s(): argument %d %s (%s)", method, index + 1,
                 failure.toUtf8().constData(), path.toUtf8().constData());
}

// Links and connectors are built by the window's editors: the headless host has none, and its
// creation would answer None without a word. Refused there with a RuntimeError.
inline void windowBuilds(const char* method, const char* what)
{
    if (PyErr_Occurred() || !KovariEntry::headlessHostBuilt())
        return;
    PyErr_Format(PyExc_RuntimeError,
                 "%s(): the headless host cannot create %s (the window's editors build them): build the main window "
                 "(KovariFactory) to create them",
                 method, what);
}

// --- The configuration a script builds the window or the headless host with ---

// The keys the window and the headless host read from a script's configuration (the workspace's
// config.json keys of the trajectory and lamp-state outputs, the tool bars and the recent files
// are read from that file only).
inline const QStringList& configurationKeys()
{
    static const QStringList keys = {QStringLiteral("__netfilepath"),
                                     QStringLiteral("__workspace"),
                                     QStringLiteral("__simuafterload"),
                                     QStringLiteral("__simutimeinterval"),
                                     QStringLiteral("__accemultiples"),
                                     QStringLiteral("__simuaccuracy"),
                                     QStringLiteral("__threadcount"),
                                     QStringLiteral("__custsimubysteps"),
                                     QStringLiteral("__writesimuresult"),
                                     QStringLiteral("__efficiency"),
                                     QStringLiteral("__timebycpu"),
                                     QStringLiteral("__distrlinkbymetis"),
                                     QStringLiteral("__refreshrate"),
                                     QStringLiteral("__snapshotfilepath"),
                                     QStringLiteral("__language"),
                                     QStringLiteral("__workerkey"),
                                     QStringLiteral("__netid"),
                                     QStringLiteral("__todb6"),
                                     QStringLiteral("__pluginlibpath"),
                                     QStringLiteral("__allowspopup"),
                                     QStringLiteral("__cacheid"),
                                     QStringLiteral("__dbdriver"),
                                     QStringLiteral("__dbhost"),
                                     QStringLiteral("__dbport"),
                                     QStringLiteral("__dbname"),
                                     QStringLiteral("__dbuser"),
                                     QStringLiteral("__dbpassword"),
                                     QStringLiteral("__dbconnecttimeout"),
                                     QStringLiteral("__dbstatementtimeout"),
                                     QStringLiteral("__dbkeepaliveidle"),
                                     QStringLiteral("__dbkeepaliveinterval"),
                                     QStringLiteral("__dbkeepalivecount"),
                                     QStringLiteral("__pgdbdriver"),
                                     QStringLiteral("__pgdbhost"),
                                     QStringLiteral("__pgdbport"),
                                     QStringLiteral("__pgdbname"),
                                     QStringLiteral("__pgdbuser"),
                                     QStringLiteral("__pgdbpassword"),
                                     QStringLiteral("__enableavoiddeadlock"),
                                     QStringLiteral("__enableinteractionsolution"),
                                     QStringLiteral("__enablecachepedestriansinregion"),
                                     QStringLiteral("__3dsamples"),
                                     QStringLiteral("__3dstreamhost"),
                                     QStringLiteral("__3dstreamport"),
                                     QStringLiteral("__osmtileserver"),
                                     QStringLiteral("__overpassserver"),
                                     QStringLiteral("__overpasstimeout"),
                                     QStringLiteral("__overpasslimitmb"),
                                     QStringLiteral("__geoserver"),
                                     QStringLiteral("argv"),
                                     QStringLiteral("parallel_info")};
    return keys;
}

// The run settings a script hands the window or the headless host and sets during a run: each one
// range, which its configuration key and its setter share (the binding generator takes the setters'
// bounds from this table, scripting/kovari_generate.py). One row a line: key, setter, low, high, unit.
struct RunSettingRange
{
    const char* key;
    const char* setter;
    int low;
    int high;
    const char* unit;
};
inline constexpr RunSettingRange kRunSettingRanges[] = {
    {"__simutimeinterval", "setSimuIntervalScheming", 1, 864000, "s"},
    {"__threadcount", "setThreadCount", 1, 1024, "threads"},
    {"__accemultiples", "setAcceMultiples", 1, 100, "times real time"},
    {"__simuaccuracy", "setSimuAccuracy", 1, 100, "steps a simulated second"},
};

// A run setting of the script's configuration, checked as the script gave it (the conversion to the
// configuration would make NaN and None an absent key, which a run takes silently as the network's
// own value): a whole number (an int, or a float without a fraction) within the setting's range.
// False with a ValueError naming the key otherwise.
inline bool runSetting(const char* method, PyObject* config, const RunSettingRange& setting)
{
    PyObject* value = config && PyDict_Check(config) ? PyDict_GetItemString(config, setting.key) : nullptr; // borrowed
    if (!value)
        return true;
    double number = 0;
    bool whole = false;
    if (PyLong_Check(value) && !PyBool_Check(value)) {
        int overflow = 0;
        const long long given = PyLong_AsLongLongAndOverflow(value, &overflow);
        number = overflow ? (overflow > 0 ? HUGE_VAL : -HUGE_VAL) : double(given);
        whole = true;
    } else if (PyFloat_Check(value)) {
        number = PyFloat_AsDouble(value);
        whole = std::isfinite(number) && number == std::trunc(number);
    }
    if (whole && number >= setting.low && number <= setting.high)
        return true;
    // A text in double quotes, as the configuration's file would hold it; anything else as Python shows it.
    const bool isText = PyUnicode_Check(value);
    PyObject* shown = isText ? (Py_INCREF(value), value) : PyObject_Repr(value);
    const char* text = shown ? PyUnicode_AsUTF8(shown) : nullptr;
    QString given = QString::fromUtf8(text ? text : "?");
    if (isText)
        given = QLatin1Char('"') + given + QLatin1Char('"');
    Py_XDECREF(shown);
    PyErr_Clear();
    const QString range = rangeText(setting.low, setting.high, setting.unit);
    PyErr_Format(PyExc_ValueError, "%s(): the setting \"%s\" is %s: give a whole number of %s, as %s() takes",
                 method, setting.key, given.toUtf8().constData(), range.toUtf8().constData(), setting.setter);
    return false;
}

// The configuration's values a run would otherwise take silently and never end with, refused as the
// setters refuse them (a ValueError naming the key; FileNotFoundError for a network file that is not
// there): "__netfilepath" must name a network file that opens, and each run setting of
// kRunSettingRanges a whole number within its setter's range (NaN and None included: `given` is the
// script's own dictionary). A key nothing reads is named once on standard error.
// False with the error set when refused.
inline bool configuration(const char* method, const QJsonObject& config, PyObject* given = nullptr)
{
    const QJsonValue path = config.value(QLatin1String("__netfilepath"));
    if (!path.isUndefined() && !path.isNull()) {
        if (!path.isString()) {
            PyErr_Format(PyExc_ValueError, "%s(): the setting \"__netfilepath\" is not a path (give a str)", method);
            return false;
        }
        bool notFound = false;
        const QString failure = networkFileFailure(path.toString(), notFound);
        if (!failure.isEmpty()) {
            PyErr_Format(notFound ? PyExc_FileNotFoundError : PyExc_ValueError,
                         "%s(): the setting \"__netfilepath\" %s (%s)", method, failure.toUtf8().constData(),
                         path.toString().toUtf8().constData());
            return false;
        }
    }
    for (const RunSettingRange& setting : kRunSettingRanges)
        if (!runSetting(method, given, setting))
            return false;
    for (auto it = config.constBegin(); it != config.constEnd(); ++it)
        if (!configurationKeys().contains(it.key()))
            PySys_WriteStderr("Kovari: warning: %s(): nothing reads the setting \"%s\"; it is left out\n", method,
                              it.key().toUtf8().constData());
    return true;
}

} // namespace KovariArguments
