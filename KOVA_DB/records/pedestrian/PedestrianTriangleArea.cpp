/*
 * Builds the area from a region and its bounding rectangle, both copied.
 */
#include "PedestrianTriangleArea.h"

PedestrianTriangleArea::PedestrianTriangleArea() = default;

PedestrianTriangleArea::PedestrianTriangleArea(const PedestrianRegion& region, const QRectF& a_rect)
    : PedestrianRegion(region), rect(a_rect)
{}
