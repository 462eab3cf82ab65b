// The arithmetic of a vehicle's speeds, free of the driving state so that it can be checked on
// its own: the desired speed of a step, the lane speeds a link allows, the speed update of one
// step, the speed trend over the recent history, the standstill judgement and the speed a
// reduce-speed area gives a vehicle. VehicleDriving gathers the inputs (under its locks) and
// keeps the results. Speeds in scene pixels per second unless a name says km/h; times in ms.
#pragma once

#include <QVector>
#include <algorithm>
#include <cmath>

#include "KovaGlobalNumeric.h"
#include "KovaSimuGlobal.h"

namespace SpeedRules {

// The time (s) a vehicle at speed (px/s; a standstill counts as 0.01) needs to cover dist (px) at
// its desired acceleration (px/s²), divided by the braking it is under, else by the desired
// acceleration (byDesired) or 0.01.
inline double timeToCover(double speed, double acceleration, double desiredAcceleration, double dist, bool byDesired)
{
    double v = speed;
    if (KOVA_GLOBAL::isEqual(v, 0) && v <= 0.0001)
        v = 0;
    if (v <= 0)
        v = 0.01;
    const double a = acceleration < 0 ? acceleration : (byDesired ? desiredAcceleration : 0.01);
    return (std::sqrt(2 * desiredAcceleration * dist + v * v) - v) / a;
}

// The constant acceleration (px/s²) that covers dist (px) in time (s) from speed (px/s); 0 for a
// time of 0 or less (the vehicle keeps its speed).
inline double constantAcceleration(double speed, double dist, double time)
{
    if (time <= 0)
        return 0;
    return 2 * (dist - speed * time) / (time * time);
}

// The desired speed before the hooks: the record's desired speed, or the reduce-speed area's while
// one is active and no lamp is ahead; cut to the lane maximum, raised to the lane minimum unless an
// area is active; cut to the connector's desired speed (km/h, none when not above 0).
KOVA_SIMU_EXPORT double desiredSpeed(double recordDesired, bool lampAhead, bool reduceAreaActive,
                                     double reduceAreaSpeed, double laneMax, double laneMin, double connectorDesiredKmh,
                                     double metresPerPixel);

// The lane speeds of a link without a per-type lane row: the link limit (km/h; above 150 only for
// aircraft) but not above the desired speed, the link minimum (km/h) as lane minimum, and, when the
// maximum falls below the minimum, the minimum or the lower limit of a caution in force nearby
// (cautionLimit in px/s, not above 0 when none applies).
struct LaneSpeeds
{
    double max;
    double min;
};
KOVA_SIMU_EXPORT LaneSpeeds linkLaneSpeeds(double limitKmh, double desired, bool isAircraft, double linkMinKmh,
                                           double cautionLimit, double metresPerPixel);

// The speed after one step with acceleration acce over dt seconds: from the current speed (not
// below 0), cut to the lane maximum under following type 1 for type codes below 14, never
// negative.
KOVA_SIMU_EXPORT double advancedSpeed(double current, double acce, double dt, double laneMax, int followingType,
                                      long vehicleTypeCode);

// The braking a step may apply (px/s², positive): the maximum deceleration maxDece, or emergency
// (itself not below maxDece) for a vehicle that can no longer stop within stopRoom (px, negative:
// no point to stop at) or fall back to its leader's speed within the gap to it with maxDece, and
// for a maxDece of 0. speed: own speed (px/s).
inline double brakingLimit(double maxDece, double emergency, double speed, double stopRoom, bool hasLeader,
                           double leaderGap, double leaderSpeed)
{
    if (maxDece <= 0)
        return emergency;
    const double v = std::max(speed, 0.0);
    // The deceleration that stops the vehicle within room, or brings it to speedAhead within it.
    const auto needed = [v](double room, double speedAhead) {
        if (v <= speedAhead)
            return 0.0;
        return room > 0 ? (v * v - speedAhead * speedAhead) / (2 * room) : HUGE_VAL;
    };
    double need = stopRoom >= 0 ? needed(stopRoom, 0) : 0;
    if (hasLeader)
        need = std::max(need, needed(leaderGap, std::max(leaderSpeed, 0.0)));
    return need > maxDece ? emergency : maxDece;
}

// A speed that a cap (capped, px/s) lowered below what the step's acceleration acce over dt seconds
// gives from previous: lowered no faster than maxDece (px/s², positive) brakes.
inline double capAtBraking(double capped, double previous, double acce, double dt, double maxDece)
{
    const double start = std::max(previous, 0.0);
    const double uncapped = start + acce * dt;
    if (dt > 0 && capped < uncapped)
        return std::max(capped, std::min(uncapped, start - maxDece * dt));
    return capped;
}

// 1 when the speed rose strictly over the newest count samples, -1 when it fell strictly, else 0
// (also for count <= 1 or fewer samples than count). speedsNewestFirst: newest sample first.
KOVA_SIMU_EXPORT int speedTrend(const QVector<double>& speedsNewestFirst, int count);

// One sample of the speed-and-position history.
struct Sample
{
    double time; // ms
    double x, y; // px
};
// A standstill: where and when it began and where and when it was last confirmed.
struct Standstill
{
    double startX, startY, startTime;
    double endX, endY, endTime;
};
enum class StandstillResult { Moving, Extended, Began };
// Judges the newest sample against the last standstill (null when none): Extended when it goes on
// (last is updated), Began when a new one is recognised (begun is filled), else Moving.
// samplesNewestFirst: the history, newest first; oneKmh and tenthKmh: 1 and 0.1 km/h in px/s.
KOVA_SIMU_EXPORT StandstillResult judgeStandstill(const QVector<Sample>& samplesNewestFirst, Standstill* last,
                                                  double oneKmh, double tenthKmh, Standstill& begun);
// The new-standstill part of judgeStandstill alone.
KOVA_SIMU_EXPORT bool newStandstill(const QVector<Sample>& samplesNewestFirst, double oneKmh, double tenthKmh,
                                    Standstill& begun);

namespace units {
inline double distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}
// Average speed (px/s) between two samples; a time difference of 0 counts as standing when the
// places agree and as fast when they do not.
inline double averageSpeed(double dist, double intervalMs)
{
    if (intervalMs <= 0)
        return dist > 0 ? HUGE_VAL : 0;
    return dist / (intervalMs / 1000);
}
} // namespace units

// The two judgements above over a history that is walked instead of copied: count samples,
// at(i) gives sample i newest first (0: the newest). The judgements ask at(0) and then at(1),
// at(2), ... in order, and only as far as they look: a standstill that goes on needs the newest
// sample alone, a vehicle that moved needs the samples up to the first one it moved from. The
// vector forms above are these with at(i) = samplesNewestFirst[i].
template <typename At> bool newStandstillIn(int count, At&& at, double oneKmh, double tenthKmh, Standstill& begun)
{
    if (count < 2)
        return false;
    const Sample h = at(0);
    Sample start{};
    bool found = false;
    double v = 0;
    for (int i = 1; i < count; ++i) {
        const Sample r = at(i);
        v = units::averageSpeed(units::distance(r.x, r.y, h.x, h.y), h.time - r.time);
        if (v >= oneKmh)
            break;
        start = r;
        found = true;
    }
    if (!found || start.time <= 0.0001)
        return false;
    if (!(h.time - start.time > 1000.0001 || (count > 2 && v < tenthKmh)))
        return false;
    begun = {start.x, start.y, start.time, h.x, h.y, h.time};
    return true;
}

template <typename At>
StandstillResult judgeStandstillIn(int count, At&& at, Standstill* last, double oneKmh, double tenthKmh,
                                   Standstill& begun)
{
    if (count == 0 || (count == 1 && !last))
        return StandstillResult::Moving;
    if (last) {
        const Sample h = at(0);
        if (h.time <= last->endTime)
            return StandstillResult::Moving;
        const double v =
            units::averageSpeed(units::distance(last->startX, last->startY, h.x, h.y), h.time - last->startTime);
        if (v <= oneKmh) {
            last->endTime = h.time;
            last->endX = h.x;
            last->endY = h.y;
            return StandstillResult::Extended;
        }
    }
    return newStandstillIn(count, at, oneKmh, tenthKmh, begun) ? StandstillResult::Began : StandstillResult::Moving;
}

// The speed a reduce-speed area entry gives a vehicle: its random number R spreads the average by
// k = R mod floor(deviation) (up for odd R, down for even R); no spread for a deviation of at most
// 0.0001 km/h or below 1 km/h (which truncates to 0); never negative. Result in px/s.
KOVA_SIMU_EXPORT double reduceAreaEntrySpeed(long randomNumber, double averageKmh, double deviationKmh,
                                             double metresPerPixel);

} // namespace SpeedRules
