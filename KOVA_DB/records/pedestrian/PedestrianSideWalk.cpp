/*
 * Builds side walk records from a region part, three control-point lines and a width.
 */
#include "PedestrianSideWalk.h"

PedestrianSideWalk::PedestrianSideWalk() = default;

// The lines come as centre, left, right, and their point counts are not compared.
PedestrianSideWalk::PedestrianSideWalk(const PedestrianRegion& region, const QPolygonF& a_mainControlPoints,
                                       const QPolygonF& a_leftControlPoints, const QPolygonF& a_rightControlPoints,
                                       double a_width)
    : PedestrianRegion(region), mainControlPoints(a_mainControlPoints), leftControlPoints(a_leftControlPoints),
      rightControlPoints(a_rightControlPoints), width(a_width)
{}
