/*
 * Builds, copies and destroys a road-work zone with the intervals, vehicle types and lane entries
 * it owns. Assignment does the whole copying: it frees the old lists, takes over the plain values
 * and lets copyOwned duplicate the source's objects. A new plain field therefore has to be added
 * to the assignment operator, and a new owned list to both copyOwned and releaseOwned.
 */
#include "RoadWorkZone.h"

#include <QDateTime>

#include "Configuration.h"
#include "Net.h"
#include "ZoneLane.h"

// Needs the network configuration for its scale. At scale 0.5, 100 m becomes 200 px and 60 km/h
// about 33.3 px/s.
RoadWorkZone::RoadWorkZone()
    : zoneLength(100.0 / gNet.config()->scale), limitSpeed(60.0 / 3.6 / gNet.config()->scale),
      createCPUTime(QDateTime::currentMSecsSinceEpoch())
{}

// The lists start out empty, so the release inside the assignment has nothing to delete.
RoadWorkZone::RoadWorkZone(const RoadWorkZone& other)
{
    *this = other;
}

RoadWorkZone& RoadWorkZone::operator=(const RoadWorkZone& other)
{
    // Self-assignment would otherwise release the objects it still has to copy.
    if (&other == this)
        return *this;
    releaseOwned();
    roadWorkZoneId = other.roadWorkZoneId;
    name = other.name;
    location = other.location;
    zoneLength = other.zoneLength;
    limitSpeed = other.limitSpeed;
    roadID = other.roadID;
    roadName = other.roadName;
    roadType = other.roadType;
    borrowed = other.borrowed;
    upCautionLength = other.upCautionLength;
    upTransitionLength = other.upTransitionLength;
    upBufferLength = other.upBufferLength;
    downTransitionLength = other.downTransitionLength;
    downTerminationLength = other.downTerminationLength;
    dispUpCautionLogo = other.dispUpCautionLogo;
    dispUpTransitionLogo = other.dispUpTransitionLogo;
    dispBufferLogo = other.dispBufferLogo;
    dispDownTransitionLogo = other.dispDownTransitionLogo;
    dispTerminationLogo = other.dispTerminationLogo;
    duration = other.duration;
    startTime = other.startTime;
    roadWorkZoneStartName = other.roadWorkZoneStartName;
    confluenceName = other.confluenceName;
    limitedSpeedName = other.limitedSpeedName;
    driveName = other.driveName;
    fenceName = other.fenceName;
    roadWorkZoneEndName = other.roadWorkZoneEndName;
    removeLimitedSpeedName = other.removeLimitedSpeedName;
    updateCPUTime = other.updateCPUTime;
    // A copy keeps the source's creation time instead of taking a new one.
    createCPUTime = other.createCPUTime;
    copyOwned(other);
    return *this;
}

RoadWorkZone::~RoadWorkZone()
{
    releaseOwned();
}

void RoadWorkZone::copyOwned(const RoadWorkZone& other)
{
    // Appending relies on releaseOwned having emptied the lists.
    for (const RoadWorkZoneInterval* i : other.intervals)
        intervals.append(new RoadWorkZoneInterval(*i));
    for (const RoadWorkZoneVehiType* t : other.vehiTypes)
        vehiTypes.append(new RoadWorkZoneVehiType(*t));
    lanes = ZoneLane::copyList(other.lanes);
}

void RoadWorkZone::releaseOwned()
{
    qDeleteAll(intervals);
    // Clearing matters for assignment, which fills the same lists again and must not find deleted
    // pointers there.
    intervals.clear();
    qDeleteAll(vehiTypes);
    vehiTypes.clear();
    qDeleteAll(lanes);
    lanes.clear();
}

bool RoadWorkZone::isOnLink() const
{
    return ZoneLane::onLink(lanes);
}
