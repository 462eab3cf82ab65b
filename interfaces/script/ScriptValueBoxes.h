// Small value boxes through which a script writes out-parameters: a scripting language
// cannot write through a reference to a double, int, bool or string, but it can set the
// `value` field of a box passed by reference. Plain values, used on the calling thread.
#pragma once

#include <QString>

#include "UnitOfMeasure.h"

class objbool
{
public:
    objbool() = default;
    objbool(bool v) : value(v) {}
    objbool& operator=(const objbool&) = default;
    objbool& operator=(objbool&&) = default;

    bool value = false;
};

class objint
{
public:
    objint() = default;
    objint(int v) : value(v) {}
    objint& operator=(const objint&) = default;
    objint& operator=(objint&&) = default;

    int value = 0;
};

class objlong
{
public:
    objlong() = default;
    objlong(long v) : value(v) {}
    objlong& operator=(const objlong&) = default;
    objlong& operator=(objlong&&) = default;

    long value = 0;
};

class objint64
{
public:
    objint64() = default;
    objint64(qint64 v) : value(v) {}
    objint64& operator=(const objint64&) = default;
    objint64& operator=(objint64&&) = default;

    qint64 value = 0;
};

class objreal
{
public:
    objreal() = default;
    objreal(qreal v) : value(v) {}
    objreal& operator=(const objreal&) = default;
    objreal& operator=(objreal&&) = default;

    qreal value = 0;
};

class objdouble
{
public:
    objdouble() = default;
    objdouble(double v) : value(v) {}
    objdouble& operator=(const objdouble&) = default;
    objdouble& operator=(objdouble&&) = default;

    double value = 0;
};

class objstring
{
public:
    objstring() = default;
    objstring(const QString& v) : value(v) {}
    objstring(const objstring&) = default;
    objstring(objstring&&) = default;
    objstring& operator=(const objstring&) = default;
    objstring& operator=(objstring&&) = default;
    ~objstring() = default;

    QString value;
};

class objUnitOfMeasure
{
public:
    objUnitOfMeasure() = default;
    objUnitOfMeasure(UnitOfMeasure v) : value(v) {}
    // Copies the unit pointed to; a null pointer leaves the default (Metric).
    objUnitOfMeasure(UnitOfMeasure* p) : value(p ? *p : Metric) {}
    objUnitOfMeasure& operator=(const objUnitOfMeasure&) = default;
    objUnitOfMeasure& operator=(objUnitOfMeasure&&) = default;

    UnitOfMeasure value = Metric;
};
