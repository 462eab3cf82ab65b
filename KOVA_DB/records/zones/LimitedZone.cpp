/*
 * Copies and destroys a limited zone together with its lane entries, which ZoneLane::copyList
 * duplicates so that no two zones delete the same objects.
 */
#include "LimitedZone.h"

#include "ZoneLane.h"

LimitedZone::LimitedZone() = default;

LimitedZone::LimitedZone(const LimitedZone& other)
    : limitedZoneId(other.limitedZoneId), name(other.name), location(other.location), zoneLength(other.zoneLength),
      limitSpeed(other.limitSpeed), roadId(other.roadId), roadType(other.roadType),
      lanes(ZoneLane::copyList(other.lanes)), duration(other.duration)
{}

LimitedZone& LimitedZone::operator=(const LimitedZone& other)
{
    // For self-assignment, the deletion below would destroy the entries before copyList reads
    // them.
    if (&other == this)
        return *this;
    limitedZoneId = other.limitedZoneId;
    name = other.name;
    location = other.location;
    zoneLength = other.zoneLength;
    limitSpeed = other.limitSpeed;
    roadId = other.roadId;
    roadType = other.roadType;
    // Overwriting the list alone would leak the old entries.
    qDeleteAll(lanes);
    lanes = ZoneLane::copyList(other.lanes);
    duration = other.duration;
    return *this;
}

LimitedZone::~LimitedZone()
{
    qDeleteAll(lanes);
}

bool LimitedZone::isOnLink() const
{
    return ZoneLane::onLink(lanes);
}
