/*
 * Holds the values an accident zone takes on during one time interval, in a separately allocated
 * block that belongs to a single interval. The block starts with defaults, is filled from a zone
 * by setVariableAZParam and is read through getters that convert units on request. A null block is
 * allowed: copies of it stay null, and the getters answer with -1 or an empty list. Two static
 * helpers turn lane numbers into JSON text and back.
 */
#include "AccidentZoneInterval.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include "AccidentZone.h"
#include "Configuration.h"
#include "Net.h"
#include "ZoneLane.h"

// Needs the network configuration, as both defaults are metric values divided by its scale.
AccidentZoneIntervalParam::AccidentZoneIntervalParam()
    : limitedSpeed(20.0 / 3.6 / gNet.config()->scale), controlLength(50.0 / gNet.config()->scale)
{}

AccidentZoneInterval::AccidentZoneInterval() : param(new AccidentZoneIntervalParam) {}

// The block is duplicated, not shared, because each destructor deletes its own.
AccidentZoneInterval::AccidentZoneInterval(const AccidentZoneInterval& other)
    : IAccidentZoneInterval(other), mIntervalId(other.mIntervalId), mAccidentZoneId(other.mAccidentZoneId),
      mStartTime(other.mStartTime), mEndTime(other.mEndTime),
      param(other.param ? new AccidentZoneIntervalParam(*other.param) : nullptr), applied(other.applied)
{}

AccidentZoneInterval& AccidentZoneInterval::operator=(const AccidentZoneInterval& other)
{
    // Self-assignment must leave here; otherwise the block would be deleted and then read as the
    // source.
    if (&other == this)
        return *this;
    mIntervalId = other.mIntervalId;
    mAccidentZoneId = other.mAccidentZoneId;
    mStartTime = other.mStartTime;
    mEndTime = other.mEndTime;
    delete param;
    param = other.param ? new AccidentZoneIntervalParam(*other.param) : nullptr;
    applied = other.applied;
    return *this;
}

AccidentZoneInterval::~AccidentZoneInterval()
{
    delete param;
}

void AccidentZoneInterval::setVariableAZParam(AccidentZone* zone)
{
    if (!zone)
        return;
    // An interval copied from one without a block gets a fresh one here.
    if (!param)
        param = new AccidentZoneIntervalParam;
    param->length = zone->zoneLength;
    param->location = zone->location;
    param->limitedSpeed = zone->limitedSpeed;
    param->controlLength = zone->controlLength;
    // Clearing first makes a repeated call replace the lane numbers instead of adding to them.
    param->laneNumbers.clear();
    for (const ZoneLane* lane : qAsConst(zone->lanes))
        param->laneNumbers.append(lane->laneNumber);
}

double AccidentZoneInterval::length(UnitOfMeasure unit)
{
    if (!param)
        return -1;
    return unit == Metric ? param->length * gNet.config()->scale : param->length;
}

double AccidentZoneInterval::location(UnitOfMeasure unit)
{
    if (!param)
        return -1;
    return unit == Metric ? param->location * gNet.config()->scale : param->location;
}

double AccidentZoneInterval::limitedSpeed(UnitOfMeasure unit)
{
    if (!param)
        return -1;
    // The factor 3.6 turns a per-second value into a per-hour one. A stored 20 px/s gives 72 px/h,
    // or 36 km/h with Metric at scale 0.5.
    return unit == Metric ? param->limitedSpeed * 3.6 * gNet.config()->scale : param->limitedSpeed * 3.6;
}

double AccidentZoneInterval::controlLength(UnitOfMeasure unit)
{
    if (!param)
        return -1;
    return unit == Metric ? param->controlLength * gNet.config()->scale : param->controlLength;
}

QList<int> AccidentZoneInterval::laneNumbers()
{
    return param ? param->laneNumbers : QList<int>();
}

QString AccidentZoneInterval::listToJsonString(const QList<int>& numbers)
{
    QJsonArray array;
    for (int n : numbers)
        array.append(n);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<int> AccidentZoneInterval::jsonStringToList(const QString& json)
{
    QList<int> result;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Malformed text and JSON objects both end here with an empty list.
    if (!doc.isArray())
        return result;
    // Entries that are not numbers become 0 and keep their place, and fractions are cut off:
    // [1,"2",3.7] gives 1, 0, 3.
    for (const QJsonValue& v : doc.array())
        result.append(v.isDouble() ? static_cast<int>(v.toDouble()) : 0);
    return result;
}
