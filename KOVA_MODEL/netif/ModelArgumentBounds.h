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

inline bool parkingRegion(const Online::ParkingLot::DynaParkingRegion& p)
{
    bool ok = within(p.location, 0, kMaxLength) && within(p.length, 0, kMaxLength) &&
              within(p.menaValue, -kMaxLength, kMaxLength) && within(p.variance, -kMaxLength, kMaxLength) &&
              within(p.parkingSpeed, 0, kMaxSpeed) && within(p.joinGap, -kMaxLength, kMaxLength) &&
              within(double(p.startTime), -1, kMaxTime) && within(double(p.endTime), -1, kMaxTime) &&
              within(p.stallLength, 0, DbRowChecks::kMaxWidth) && within(p.stallWidth, 0, DbRowChecks::kMaxWidth) &&
              within(p.laneNumber, -1, 32767) && within(p.parkingStallPos, -1, 32767);
    for (const auto& stall : p.parkingStalls)
        ok = ok && within(stall.location, 0, kMaxLength);
    return ok;
}

} // namespace ModelArgumentBounds
