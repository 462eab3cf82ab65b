/*
 * Turns the speeds, limits and samples passed in into a speed, a trend or a standstill verdict,
 * keeping nothing between calls. Arguments in km/h go through units::kmhToPixels before they meet
 * px/s values. The two standstill functions only adapt a vector to the header's templates.
 */
#include "SpeedRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SpeedRules {

namespace units {
double kmhToPixels(double kmh, double metresPerPixel)
{
    // Dividing by 3.6 gives m/s, then the scale gives px/s: 72 km/h at 0.5 m per pixel is 40 px/s.
    return kmh / 3.6 / metresPerPixel;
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
    // Applied last, so a slow connector can take the speed below laneMin.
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
    // A desired speed below the link minimum also leads here; a caution limit above that minimum
    // changes nothing.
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
    for (int i = 0; i + 1 < count; ++i) {
        // One equal pair clears both flags: 12, 11, 11 gives 0.
        rising = rising && speedsNewestFirst[i] > speedsNewestFirst[i + 1];
        falling = falling && speedsNewestFirst[i] < speedsNewestFirst[i + 1];
    }
    return rising ? 1 : (falling ? -1 : 0);
}

StandstillResult judgeStandstill(const QVector<Sample>& samplesNewestFirst, Standstill* last, double oneKmh,
                                 double tenthKmh, Standstill& begun)
{
    return judgeStandstillIn(
        samplesNewestFirst.size(), [&](int i) { return samplesNewestFirst[i]; }, last, oneKmh, tenthKmh, begun);
}

bool newStandstill(const QVector<Sample>& samplesNewestFirst, double oneKmh, double tenthKmh, Standstill& begun)
{
    return newStandstillIn(
        samplesNewestFirst.size(), [&](int i) { return samplesNewestFirst[i]; }, oneKmh, tenthKmh, begun);
}

double reduceAreaEntrySpeed(long randomNumber, double averageKmh, double deviationKmh, double metresPerPixel)
{
    long k = 0;
    if (deviationKmh > 0.0001) {
        const long modulus = long(std::floor(deviationKmh));
        // A deviation of 0.5 floors to 0, which must not reach the modulo.
        if (modulus >= 1)
            k = std::labs(randomNumber) % modulus;
    }
    // For average 40 and deviation 5, R = 7 gives k = 2 and 42 km/h; R = 8 gives k = 3 and 37
    // km/h.
    const double kmh = (randomNumber % 2 != 0) ? averageKmh + k : averageKmh - k;
    return std::max(units::kmhToPixels(kmh, metresPerPixel), 0.0);
}

} // namespace SpeedRules
