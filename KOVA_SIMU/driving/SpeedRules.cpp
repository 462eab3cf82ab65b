/*
 * Stateless speed arithmetic for a driving vehicle: the rules take km/h limits through one
 * conversion and work in pixels per second, with sample times in milliseconds. The desired speed,
 * lane range and advanced speed are clamped by fixed orders of limits. The standstill judgement
 * first tries to extend the last standstill, and otherwise searches the samples, newest first, for
 * a new one.
 */
#include "SpeedRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SpeedRules {

namespace units {
double kmhToPixels(double kmh, double metresPerPixel)
{
    // At 0.5 m per pixel, 36 km/h is 10 m/s, hence 20 px/s.
    return kmh / 3.6 / metresPerPixel;
}
double distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}
// Average speed (px/s) between two samples; a time difference of 0 counts as standing when the
// places agree and as fast when they do not.
double averageSpeed(double dist, double intervalMs)
{
    if (intervalMs <= 0)
        return dist > 0 ? HUGE_VAL : 0;
    return dist / (intervalMs / 1000);
}
} // namespace units

double desiredSpeed(double recordDesired, bool lampAhead, bool reduceAreaActive, double reduceAreaSpeed, double laneMax,
                    double laneMin, double connectorDesiredKmh, double metresPerPixel)
{
    double s = recordDesired;
    if (!lampAhead && reduceAreaActive)
        s = reduceAreaSpeed;
    if (s > laneMax)
        s = laneMax;
    else if (s < laneMin && !reduceAreaActive)
        s = laneMin;
    // Applied last, so a connector's speed may go below the lane minimum; 0 or less sets no limit.
    if (connectorDesiredKmh > 0)
        s = std::min(s, units::kmhToPixels(connectorDesiredKmh, metresPerPixel));
    return s;
}

LaneSpeeds linkLaneSpeeds(double limitKmh, double desired, bool isAircraft, double linkMinKmh, double cautionLimit,
                          double metresPerPixel)
{
    if (limitKmh > 150 && !isAircraft)
        limitKmh = 150;
    double max = std::min(units::kmhToPixels(limitKmh, metresPerPixel), desired);
    const double min = units::kmhToPixels(linkMinKmh, metresPerPixel);
    // With a desired 10 and a minimum of 15, a caution limit of 12 gives a maximum of 12, still
    // below the minimum; without a caution limit it becomes 15.
    if (max < min) {
        const double c = cautionLimit > 0 ? cautionLimit : min;
        max = std::min(c, min);
    }
    return {max, min};
}

double advancedSpeed(double current, double acce, double dt, double laneMax, int followingType, long vehicleTypeCode)
{
    double v = acce * dt + std::max(current, 0.0);
    if (v > laneMax && followingType == 1 && vehicleTypeCode < 14)
        v = laneMax;
    return v < 0 ? 0 : v;
}

int speedTrend(const QVector<double>& speedsNewestFirst, int count)
{
    if (count <= 1 || speedsNewestFirst.size() < count)
        return 0;
    bool rising = true, falling = true;
    // Both tests are strict: 5, 4, 3 is rising, while 5, 5, 3 has no trend.
    for (int i = 0; i + 1 < count; ++i) {
        rising = rising && speedsNewestFirst[i] > speedsNewestFirst[i + 1];
        falling = falling && speedsNewestFirst[i] < speedsNewestFirst[i + 1];
    }
    return rising ? 1 : (falling ? -1 : 0);
}

StandstillResult judgeStandstill(const QVector<Sample>& samplesNewestFirst, Standstill* last, double oneKmh,
                                 double tenthKmh, Standstill& begun)
{
    const int n = samplesNewestFirst.size();
    if (n == 0 || (n == 1 && !last))
        return StandstillResult::Moving;
    const Sample& h = samplesNewestFirst.first();
    if (last) {
        // A sample already counted into the standstill reports Moving and changes nothing.
        if (h.time <= last->endTime)
            return StandstillResult::Moving;
        // Averaged from the standstill's start, not from the last sample, so a brief creep after a
        // long stand still extends it.
        const double v =
            units::averageSpeed(units::distance(last->startX, last->startY, h.x, h.y), h.time - last->startTime);
        if (v <= oneKmh) {
            last->endTime = h.time;
            last->endX = h.x;
            last->endY = h.y;
            return StandstillResult::Extended;
        }
    }
    return newStandstill(samplesNewestFirst, oneKmh, tenthKmh, begun) ? StandstillResult::Began
                                                                      : StandstillResult::Moving;
}

bool newStandstill(const QVector<Sample>& samplesNewestFirst, double oneKmh, double tenthKmh, Standstill& begun)
{
    const int n = samplesNewestFirst.size();
    if (n < 2)
        return false;
    const Sample& h = samplesNewestFirst.first();
    const Sample* start = nullptr;
    double v = 0;
    for (int i = 1; i < n; ++i) {
        const Sample& r = samplesNewestFirst[i];
        v = units::averageSpeed(units::distance(r.x, r.y, h.x, h.y), h.time - r.time);
        // Leaves start at the oldest sample before the first fast one, but v at the fast one's
        // speed.
        if (v >= oneKmh)
            break;
        start = &r;
    }
    if (!start || start->time <= 0.0001)
        return false;
    // Over a second suffices; a shorter stand needs three samples and a v below tenthKmh.
    if (!(h.time - start->time > 1000.0001 || (n > 2 && v < tenthKmh)))
        return false;
    begun = {start->x, start->y, start->time, h.x, h.y, h.time};
    return true;
}

double reduceAreaEntrySpeed(long randomNumber, double averageKmh, double deviationKmh, double metresPerPixel)
{
    long k = 0;
    if (deviationKmh > 0.0001) {
        // Deviation 5 and number 13 give k = 3, added because 13 is odd; 12 gives 2, subtracted. A
        // deviation below 1 would make the modulus 0, so k stays 0.
        const long modulus = long(std::floor(deviationKmh));
        if (modulus >= 1)
            k = std::labs(randomNumber) % modulus;
    }
    const double kmh = (randomNumber % 2 != 0) ? averageKmh + k : averageKmh - k;
    return std::max(units::kmhToPixels(kmh, metresPerPixel), 0.0);
}

} // namespace SpeedRules
