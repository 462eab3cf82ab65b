/*
 * Builds crosswalk records, either with the header's defaults or from a finished region part plus
 * the crosswalk's own shape.
 */
#include "PedestrianCrossWalk.h"

PedestrianCrossWalk::PedestrianCrossWalk() = default;

// Width, speed factor and angle are neighbouring doubles, so swapped arguments still compile.
PedestrianCrossWalk::PedestrianCrossWalk(const PedestrianRegion& region, const QPointF& a_startPoint,
                                         const QPointF& a_endPoint, double a_width, double a_redLightSpeedFactor,
                                         double a_crossWalkAngle)
    : PedestrianRegion(region), startPoint(a_startPoint), endPoint(a_endPoint), width(a_width),
      redLightSpeedFactor(a_redLightSpeedFactor), crossWalkAngle(a_crossWalkAngle)
{}
