/*
 * Builds polygonal area records from a region part and an outline.
 */
#include "PedestrianPolygonArea.h"

PedestrianPolygonArea::PedestrianPolygonArea() = default;

PedestrianPolygonArea::PedestrianPolygonArea(const PedestrianRegion& region, const QPolygonF& a_polygon)
    : PedestrianRegion(region), polygon(a_polygon)
{}
