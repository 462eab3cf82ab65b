/*
 * Draws the random values a new pedestrian needs and the number of arrivals. All draws but the
 * colour advance the generator passed in, so the same seed and the same order of calls give the
 * same values. Adding, dropping or reordering a draw therefore shifts every later one. radius,
 * weight and desiredSpeed share drawOf and spread, and poisson is built on uniformWide.
 */
#include "PedestrianDraws.h"

#include <QtMath>
#include <cmath>

#include "PedestrianComposition.h"
#include "PedestrianType.h"

namespace PedestrianDraws {

double uniform(QRandomGenerator& random)
{
    return random.generateDouble();
}

double uniformWide(QRandomGenerator& random)
{
    // Two statements fix the order of the draws; within one expression the compiler could take
    // them either way round.
    const quint64 low = random.generate();
    const quint64 high = random.generate();
    return (double(low) + double(high) * 4294967296.0) / 18446744073709551616.0;
}

int poisson(QRandomGenerator& random, double mean)
{
    // Written as a negation so that a NaN mean also gives 0.
    if (!(mean > 0))
        return 0;
    if (mean < 12) {
        // Counts how many further uniforms the product takes to fall to exp(-mean). With mean 1
        // the limit is 0.368: draws 0.8, 0.6, 0.5 give products 0.8, 0.48, 0.24, so the count is
        // 2.
        const double limit = std::exp(-mean);
        double p = uniformWide(random);
        int k = 0;
        while (p > limit) {
            p *= uniformWide(random);
            ++k;
        }
        return k;
    }
    const double root = std::sqrt(2 * mean);
    const double logMean = std::log(mean);
    const double g = mean * logMean - std::lgamma(mean + 1);
    for (;;) {
        double y;
        double tangent;
        // Candidates come from a Lorentzian curve around the mean. Those below 0 or too large for
        // an int are drawn again, which keeps the conversion below defined.
        do {
            tangent = std::tan(M_PI * uniformWide(random));
            y = root * tangent + mean;
        } while (y < 0 || y >= 2147483648.0);
        const int k = int(y);
        // Ratio of the Poisson probability to the curve. For mean 12 and tangent 0.5, y is 14.45,
        // k is 14 and accept is about 0.89.
        const double accept = 0.9 * (1 + tangent * tangent) * std::exp(k * logMean - std::lgamma(k + 1.0) - g);
        if (uniformWide(random) <= accept)
            return k;
    }
}

double spread(QRandomGenerator& random, double mean, double deviation, double low, double high)
{
    // The deviation is the half-width of a flat range. Mean 0.3, deviation 0.15 and a draw of 0.1
    // give 0.18, which the radius bounds lift to 0.2.
    const double value = mean - deviation + uniform(random) * 2 * deviation;
    return qBound(low, value, high);
}

namespace {
// A type's value drawn as mean ± deviation within bounds, or the fallback for an unknown type.
double drawOf(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode,
              double PedestrianType::*mean, double PedestrianType::*deviation, double fallback, double low, double high)
{
    // An unknown type returns before any draw, so it leaves the generator's sequence where it was.
    const auto it = types.constFind(typeCode);
    if (it == types.constEnd())
        return fallback;
    return spread(random, (*it).*mean, (*it).*deviation, low, high);
}
} // namespace

double radius(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode)
{
    return drawOf(random, types, typeCode, &PedestrianType::radius, &PedestrianType::radiusStandardDeviation,
                  DefaultRadius, MinRadius, MaxRadius);
}

double weight(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode)
{
    return drawOf(random, types, typeCode, &PedestrianType::weight, &PedestrianType::weightStandardDeviation,
                  DefaultWeight, MinWeight, MaxWeight);
}

double desiredSpeed(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode)
{
    return drawOf(random, types, typeCode, &PedestrianType::desiredSpeed,
                  &PedestrianType::desiredSpeedStandardDeviation, DefaultDesiredSpeed, MinDesiredSpeed,
                  MaxDesiredSpeed);
}

int typeCode(QRandomGenerator& random, const QHash<long, PedestrianComposition>& compositions, long compositionCode)
{
    const auto it = compositions.constFind(compositionCode);
    if (it == compositions.constEnd() || it->details.isEmpty())
        return -1;
    double sum = 0;
    for (const PedestrianCompositionDetail& detail : it->details)
        sum += detail.ratio;
    const double x = uniform(random) * sum;
    double running = 0;
    for (const PedestrianCompositionDetail& detail : it->details) {
        running += detail.ratio;
        // The strict comparison keeps a ratio of 0 from being chosen. Ratios 2, 3, 5 and a draw of
        // 0.45 give x = 4.5, and the running sum 5 picks the second type. If all ratios are 0, the
        // loop ends and -1 is returned.
        if (running > x)
            return detail.pedestrianTypeCode;
    }
    return -1;
}

QColor randomColor()
{
    QRandomGenerator* global = QRandomGenerator::global();
    // The shift keeps the top 8 bits, a value from 0 to 255.
    const int red = int(global->generate() >> 24);
    const int green = int(global->generate() >> 24);
    const int blue = int(global->generate() >> 24);
    return QColor(red, green, blue, 255);
}

} // namespace PedestrianDraws
