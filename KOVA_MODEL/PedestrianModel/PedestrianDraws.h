// The random draws of pedestrian generation: uniform numbers, Poisson counts, a type from a
// composition and a type's radius, weight and desired speed. Stateless; the caller passes its
// generator (the manager's, re-seeded with 1 at every run start) and the tables of the network.
#pragma once
#include <QColor>
#include <QHash>
#include <QRandomGenerator>

#include "KovaModelGlobal.h"

class PedestrianComposition;
class PedestrianType;

namespace PedestrianDraws {

// Values used when a type is missing, and the bounds every draw is clamped to.
constexpr double DefaultRadius = 0.3, MinRadius = 0.2, MaxRadius = 0.5;                         // m
constexpr double DefaultWeight = 50, MinWeight = 20, MaxWeight = 200;                           // kg
constexpr double DefaultDesiredSpeed = 3.0, MinDesiredSpeed = 0.5556, MaxDesiredSpeed = 5.5556; // m/s

// Uniform in [0, 1) from 53 random bits.
KOVA_MODEL_EXPORT double uniform(QRandomGenerator& random);
// Uniform in [0, 1] from two 32-bit draws (low word plus high word × 2^32, over 2^64).
KOVA_MODEL_EXPORT double uniformWide(QRandomGenerator& random);
// A Poisson-distributed count with the given mean: multiplication of uniforms below 12, a
// rejection method from 12 on.
KOVA_MODEL_EXPORT int poisson(QRandomGenerator& random, double mean);

// Mean ± deviation, uniform, clamped to [low, high].
KOVA_MODEL_EXPORT double spread(QRandomGenerator& random, double mean, double deviation, double low, double high);
KOVA_MODEL_EXPORT double radius(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode);
KOVA_MODEL_EXPORT double weight(QRandomGenerator& random, const QHash<long, PedestrianType>& types, long typeCode);
KOVA_MODEL_EXPORT double desiredSpeed(QRandomGenerator& random, const QHash<long, PedestrianType>& types,
                                      long typeCode);
// A type code drawn by the composition's ratios; -1 when the composition is missing or empty.
KOVA_MODEL_EXPORT int typeCode(QRandomGenerator& random, const QHash<long, PedestrianComposition>& compositions,
                               long compositionCode);
// An opaque colour from the toolkit's global generator (path colours only).
KOVA_MODEL_EXPORT QColor randomColor();

} // namespace PedestrianDraws
