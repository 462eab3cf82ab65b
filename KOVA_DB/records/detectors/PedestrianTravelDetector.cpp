/*
 * Leaves construction to the member initialisers, which hold the defaults.
 */
#include "PedestrianTravelDetector.h"

PedestrianTravelDetector::PedestrianTravelDetector() = default;
