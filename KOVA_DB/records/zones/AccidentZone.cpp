/*
 * Manages an accident zone's intervals and lane entries and works out its effective duration and
 * need for rescue. Copying runs through copyFrom, which appends intervals and so needs an empty
 * list; assignment therefore calls releaseOwned first. Values pass both ways between zone and
 * interval: insertInterval can fill an interval from the zone, and setVariableParamByInterval
 * writes an interval's values back into the zone.
 */
#include "AccidentZone.h"

#include "AccidentZoneInterval.h"
#include "Configuration.h"
#include "Net.h"
#include "ZoneLane.h"

// Metric defaults are divided by the scale (metres per px), so the network configuration must
// exist first. At scale 0.5, 20 km/h becomes about 11.1 px/s and 50 m becomes 100 px.
AccidentZone::AccidentZone()
    : limitedSpeed(20.0 / 3.6 / gNet.config()->scale), controlLength(50.0 / gNet.config()->scale)
{}

AccidentZone::AccidentZone(const AccidentZone& other)
{
    copyFrom(other);
}

AccidentZone& AccidentZone::operator=(const AccidentZone& other)
{
    // Without this test, self-assignment would delete the very entries it is about to copy.
    if (&other != this) {
        releaseOwned();
        copyFrom(other);
    }
    return *this;
}

AccidentZone::~AccidentZone()
{
    releaseOwned();
}

void AccidentZone::copyFrom(const AccidentZone& other)
{
    accidentZoneId = other.accidentZoneId;
    name = other.name;
    location = other.location;
    zoneLength = other.zoneLength;
    roadId = other.roadId;
    roadType = other.roadType;
    limitedSpeed = other.limitedSpeed;
    for (const AccidentZoneInterval* interval : other.intervals)
        intervals.append(new AccidentZoneInterval(*interval));
    lanes = ZoneLane::copyList(other.lanes);
    level = other.level;
    startTime = other.startTime;
    mDuration = other.mDuration;
    mNeedRescue = other.mNeedRescue;
    waitTimeBeforeRescue = other.waitTimeBeforeRescue;
    rescueTime = other.rescueTime;
    controlLength = other.controlLength;
}

void AccidentZone::releaseOwned()
{
    qDeleteAll(intervals);
    intervals.clear();
    qDeleteAll(lanes);
    lanes.clear();
}

int AccidentZone::duration() const
{
    // mDuration starts at 3600, so the level counts only after it has been set to 0 or less.
    if (mDuration > 0)
        return mDuration;
    if (level <= 0)
        return 2147483;
    if (level == 1)
        return 600;
    if (level == 2)
        return 3600;
    return 10800;
}

bool AccidentZone::needRescue() const
{
    // With a negative setting, level 4 gives false, since only exactly 3 matches.
    if (mNeedRescue < 0)
        return level == 3;
    return mNeedRescue != 0;
}

bool AccidentZone::isOnLink() const
{
    return ZoneLane::onLink(lanes);
}

void AccidentZone::insertInterval(AccidentZoneInterval* interval, bool takeZoneValues)
{
    if (!interval)
        return;
    if (takeZoneValues)
        interval->setVariableAZParam(this);
    intervals.append(interval);
}

void AccidentZone::setVariableParamByInterval(AccidentZoneInterval* interval)
{
    if (!interval || !interval->param)
        return;
    const AccidentZoneIntervalParam& p = *interval->param;
    location = p.location;
    zoneLength = p.length;
    limitedSpeed = p.limitedSpeed;
    controlLength = p.controlLength;
    // The old lane entries are destroyed here, so pointers to them must not be kept across this
    // call.
    qDeleteAll(lanes);
    lanes.clear();
    for (int number : p.laneNumbers)
        lanes.append(new ZoneLane(static_cast<int>(accidentZoneId), number, -1));
    interval->applied = true;
}
