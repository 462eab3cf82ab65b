// The bounds the model network interface holds the values of plug-ins and scripts to before it makes
// or changes a model object: those the open's row checks hold the stored rows to, so that what a
// caller can make, a save writes and the next open reads back. A value that is not a finite number
// within them refuses the whole request (the interface answers null, false or -1 as for any other
// refusal). Pure functions; any thread.
#pragma once
#include <QPointF>

#include <cmath>

#include "DbRowChecks.h"
#include "OnlineRecords.h"

namespace ModelArgumentBounds {

// Distances along a link and lengths (metres), speeds (km/h), times of simulated seconds (-1
// for none), shares.
constexpr double kMaxLength = 1e8;
constexpr double kMaxSpeed = 1000;
constexpr double kMaxTime = 1e9;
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

inline bool tollLane(const Online::TollStation::DynaTollLane& p)
{
    bool ok = within(p.location, 0, kMaxLength) && within(p.length, 0, kMaxLength) &&
              within(p.tollPointLen, 0, kMaxLength) && within(double(p.startTime), -1, kMaxTime) &&
              within(double(p.endTime), -1, kMaxTime) && p.speedId >= 0 && double(p.speedId) <= DbRowChecks::kMaxWhole;
    for (const auto& point : p.tollPoint)
        ok = ok && within(point.location, 0, kMaxLength);
    return ok;
}

// A value a column stores as it is given: within the bounds the open's row checks give the column
// (DbRowChecks::columnBounds, the one table of them); a finite number for a column without one.
inline bool inColumn(const char* table, const char* column, double value)
{
    double low = 0;
    double high = 0;
    if (!DbRowChecks::columnBounds(QLatin1String(table), QLatin1String(column), &low, &high))
        return std::isfinite(value);
    return within(value, low, high);
}

inline bool parkingRegion(const Online::ParkingLot::DynaParkingRegion& p)
{
    bool ok = inColumn("ParkingRegion", "location", p.location) && inColumn("ParkingRegion", "length", p.length) &&
              inColumn("ParkingRegion", "menaValue", p.menaValue) &&
              inColumn("ParkingRegion", "variance", p.variance) &&
              inColumn("ParkingRegion", "parkingSpeed", p.parkingSpeed) &&
              inColumn("ParkingRegion", "joinGap", p.joinGap) &&
              inColumn("ParkingRegion", "startTime", double(p.startTime)) &&
              inColumn("ParkingRegion", "endTime", double(p.endTime)) &&
              inColumn("ParkingStall", "parkingStallLength", p.stallLength) &&
              inColumn("ParkingStall", "parkingStallWidth", p.stallWidth) &&
              inColumn("ParkingRegion", "laneNumber", p.laneNumber) &&
              inColumn("ParkingRegion", "parkingStallPos", p.parkingStallPos);
    for (const auto& stall : p.parkingStalls)
        ok = ok && inColumn("ParkingStall", "location", stall.location);
    return ok;
}

} // namespace ModelArgumentBounds
