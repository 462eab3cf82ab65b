/*
 * Builds rectangular area records from a region part and a rectangle.
 */
#include "PedestrianRectArea.h"

PedestrianRectArea::PedestrianRectArea() = default;

PedestrianRectArea::PedestrianRectArea(const PedestrianRegion& region, const QRectF& a_rect)
    : PedestrianRegion(region), rect(a_rect)
{}
