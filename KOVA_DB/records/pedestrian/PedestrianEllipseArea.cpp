/*
 * Builds elliptic area records from a region part and a bounding rectangle.
 */
#include "PedestrianEllipseArea.h"

PedestrianEllipseArea::PedestrianEllipseArea() = default;

PedestrianEllipseArea::PedestrianEllipseArea(const PedestrianRegion& region, const QRectF& a_rect)
    : PedestrianRegion(region), rect(a_rect)
{}
