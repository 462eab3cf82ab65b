/*
 * Builds fan-shaped area records; both radii and both angles are stored as given, without ordering
 * or normalising them.
 */
#include "PedestrianFanShapeArea.h"

PedestrianFanShapeArea::PedestrianFanShapeArea() = default;

PedestrianFanShapeArea::PedestrianFanShapeArea(const PedestrianRegion& region, double a_r1, double a_r2,
                                               double a_startAngle, double a_sweepAngle)
    : PedestrianRegion(region), r1(a_r1), r2(a_r2), startAngle(a_startAngle), sweepAngle(a_sweepAngle)
{}
