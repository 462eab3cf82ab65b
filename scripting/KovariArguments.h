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
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include <cmath>
#include <cstddef>

#include "FileHelper.h"
#include "NetFileSafety.h"
#include "OnlineRecords.h"
#include "ScriptValueBounds.h"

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

// --- Whole numbers and texts (checked on the Python value the argument was converted from) ---

// A float with a fraction where a whole number belongs is refused (the conversion would cut it); a
// value too large for the C++ type is an OverflowError naming the method, the argument and the type
// (the conversion's own has no text). `value` is null for a defaulted argument not given.
// Whether the integer `value` lies outside a signed type of `size` bytes (an unsigned one is taken as
// its signed twin: a script's values are far below either bound).
inline bool outsideWholeType(PyObject* value, std::size_t size)
{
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

inline void whole(const char* method, int index, PyObject* value, const char* type, std::size_t size)
{
    if (!value)
        return;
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
        PyObject* text = PyObject_Repr(value);
        PyErr_Format(PyExc_OverflowError, "%s(): argument %d is out of range for a C++ %s (%s)", method, index + 1,
                     type, text ? PyUnicode_AsUTF8(text) : "?");
        Py_XDECREF(text);
        return;
    }
    if (PyFloat_Check(value)) {
        const double number = PyFloat_AS_DOUBLE(value);
        if (number != std::trunc(number))
            refuse(method, index, "not a whole number", QString::number(number, 'g', 17));
    }
}

// None where a text belongs is refused (it would be taken as an empty text).
inline void text(const char* method, int index, PyObject* value)
{
    if (value == Py_None && !PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "%s(): argument %d is None: give a str", method, index + 1);
}

// --- Ranges and words ---

inline void within(const char* method, int index, double value, double low, double high)
{
    if (!(value >= low && value <= high))
        refuse(method, index,
               qPrintable(QStringLiteral("out of range: give %1 to %2").arg(low, 0, 'g', 12).arg(high, 0, 'g', 12)),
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
// A colour list: known words, each interval within [low, high] seconds.
inline void colours(const char* method, int index, const QList<Online::ColorInterval>& list, double low, double high)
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
            within(method, index, step.interval, low, high);
    }
}

// An object's values a script gives at once (a record passed to a create or update call): each
// within the bounds the open checks the stored rows against (ScriptValueBounds), as a ValueError
// naming the field, its range with the unit, and the value.
inline void record(const char* method, int index, const Online::DynaRoadWorkZoneParam& param)
{
    const QString why = ScriptValueBounds::roadWorkZone(param);
    if (!why.isEmpty() && !PyErr_Occurred())
        PyErr_Format(PyExc_ValueError, "%s(): argument %d: %s", method, index + 1, why.toUtf8().constData());
}

// A network file to open: an existing, readable network file (FileNotFoundError or ValueError
// otherwise), so that the open network is kept when the path names none.
inline void networkFile(const char* method, int index, const QString& path)
{
    if (PyErr_Occurred())
        return;
    // Judged before it is opened: the open of a named pipe would wait for a writer.
    const QString notFile = FileHelper::notRegularFileReason(path);
    if (!notFile.isEmpty() && QFileInfo::exists(path)) {
        refuse(method, index, "not a regular file", QStringLiteral("%1: %2").arg(path, notFile));
        return;
    }
    QFile file(path);
    if (!notFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        PyErr_Format(PyExc_FileNotFoundError, "%s(): argument %d names no readable network file (%s)", method,
                     index + 1, path.toUtf8().constData());
        return;
    }
    file.close();
    // As the window's open judges it: a network file of the oldest generations has its header
    // toggled and is still one.
    if (!NetFileSafety::mayBeNetworkFile(path)) {
        refuse(method, index, "not a network file", path);
        return;
    }
    // What the window's open would refuse after giving up the open network is refused here.
    const QStringList failures = NetFileSafety::openFailures(path);
    if (!failures.isEmpty())
        PyErr_Format(
            PyExc_ValueError, "%s(): argument %d names a network file that cannot be opened (%s): %s%s", method,
            index + 1, path.toUtf8().constData(), failures.first().toUtf8().constData(),
            failures.size() > 1 ? QStringLiteral(" (and %1 more)").arg(failures.size() - 1).toUtf8().constData() : "");
}

} // namespace KovariArguments
