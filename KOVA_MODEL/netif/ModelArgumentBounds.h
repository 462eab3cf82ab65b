// The bounds the model network interface holds the values of plug-ins and scripts to before it makes
// or changes a model object: those the open's row checks hold the stored rows to (one table,
// DbRowChecks::columnBounds, through ScriptValueBounds, which converts the caller's units), so that
// what a caller can make, a save writes and the next open reads back. A value that is not a finite
// number within them refuses the whole request (the interface answers null, false or -1 as for any
// other refusal; the module raises ValueError with the same text first). GUI thread (the
// conversions read the open network's scale).
#pragma once
#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>

#include "DbRowChecks.h"
#include "OnlineRecords.h"
#include "ScriptValueBounds.h"

namespace ModelArgumentBounds {

// Shares of a pedestrian composition: kept inside the composition's blob, which no row rule
// reads, so the bound is the model's own (far beyond any share a composition needs).
constexpr double kMaxShare = 1e6;

inline bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// A scene point (pixels) the network's coordinates hold.
inline bool scenePoint(const QPointF& p)
{
    return within(p.x(), -DbRowChecks::kMaxCoordinate, DbRowChecks::kMaxCoordinate) &&
           within(p.y(), -DbRowChecks::kMaxCoordinate, DbRowChecks::kMaxCoordinate);
}

// A value a column stores as it is given: within the bounds the open's row checks give the column
// (DbRowChecks::columnBounds, the one table of them); a finite number for a column without one.
inline bool inColumn(const char* table, const char* column, double value)
{
    return ScriptValueBounds::firstRefusal(
               {{column, table, column, value, ScriptValueBounds::Conversion::AsStored, nullptr}})
        .isEmpty();
}

using ScriptValueBounds::Conversion;

// Empty when every value of the toll lane can be stored and read back; else the first refused one
// ("location is out of range: give 0 to 100000000 m (1e+18)"). The lane's place along its link
// is given and stored in metres (the item places it in scene units).
inline QString tollLaneRefusal(const Online::TollStation::DynaTollLane& p)
{
    QList<ScriptValueBounds::RecordValue> values{
        {"location", "TollLane", "location", p.location, Conversion::AsStored, "m"},
        {"length", "TollLane", "length", p.length, Conversion::AsStored, "m"},
        {"tollPointLen", "TollLane", "tollLaneLength", p.tollPointLen, Conversion::AsStored, "m"},
        {"tollPointLen", "TollPoint", "length", p.tollPointLen, Conversion::AsStored, "m"},
        {"startTime", "TollLane", "startSimSec", double(p.startTime), Conversion::AsStored, "s"},
        {"endTime", "TollLane", "endSimSec", double(p.endTime), Conversion::AsStored, "s"},
        {"speedId", "TollLane", "limitSpeedDisId", double(p.speedId), Conversion::AsStored, nullptr},
    };
    for (const auto& point : p.tollPoint)
        values.append({"tollPoint.location", "TollPoint", "location", point.location, Conversion::AsStored, "m"});
    return ScriptValueBounds::firstRefusal(values);
}

inline bool tollLane(const Online::TollStation::DynaTollLane& p)
{
    return tollLaneRefusal(p).isEmpty();
}

// The same for a parking region, whose values are stored as given.
inline QString parkingRegionRefusal(const Online::ParkingLot::DynaParkingRegion& p)
{
    const char* region = "ParkingRegion";
    QList<ScriptValueBounds::RecordValue> values{
        {"location", region, "location", p.location, Conversion::AsStored, "m"},
        {"length", region, "length", p.length, Conversion::AsStored, "m"},
        {"menaValue", region, "menaValue", p.menaValue, Conversion::AsStored, nullptr},
        {"variance", region, "variance", p.variance, Conversion::AsStored, nullptr},
        {"parkingSpeed", region, "parkingSpeed", p.parkingSpeed, Conversion::AsStored, "km/h"},
        {"joinGap", region, "joinGap", p.joinGap, Conversion::AsStored, "m"},
        {"startTime", region, "startTime", double(p.startTime), Conversion::AsStored, "s"},
        {"endTime", region, "endTime", double(p.endTime), Conversion::AsStored, "s"},
        {"stallLength", "ParkingStall", "parkingStallLength", p.stallLength, Conversion::AsStored, "m"},
        {"stallWidth", "ParkingStall", "parkingStallWidth", p.stallWidth, Conversion::AsStored, "m"},
        {"laneNumber", region, "laneNumber", double(p.laneNumber), Conversion::AsStored, nullptr},
        {"parkingStallPos", region, "parkingStallPos", double(p.parkingStallPos), Conversion::AsStored, nullptr},
        {"lastParkingStallAttract", region, "lastAttract", double(p.lastParkingStallAttract), Conversion::AsStored,
         nullptr},
    };
    for (const auto& stall : p.parkingStalls)
        values.append(
            {"parkingStalls.location", "ParkingStall", "location", stall.location, Conversion::AsStored, "m"});
    return ScriptValueBounds::firstRefusal(values);
}

inline bool parkingRegion(const Online::ParkingLot::DynaParkingRegion& p)
{
    return parkingRegionRefusal(p).isEmpty();
}

// A decision point's distance along its link (metres, stored as given).
inline bool decisionPointDistance(const char* table, double distance)
{
    return inColumn(table, "location", distance);
}

} // namespace ModelArgumentBounds
