/*
 * Builds the region part that the area records copy into their base before adding their own shape.
 */
#include "PedestrianRegion.h"

PedestrianRegion::PedestrianRegion() = default;

// Values are stored unchecked. The three flags come in the order obstacle, boarding, alighting,
// and swapped ones still compile.
PedestrianRegion::PedestrianRegion(long a_id, long a_layerId, const QPointF& a_pos, double a_elevation,
                                   double a_rotation, const QString& a_name, const QString& a_color,
                                   double a_expectSpeedFactor, bool a_isObstacle, bool a_isBoardingArea,
                                   bool a_isAlightingArea)
    : id(a_id), layerId(a_layerId), pos(a_pos), elevation(a_elevation), rotation(a_rotation), name(a_name),
      color(a_color), expectSpeedFactor(a_expectSpeedFactor), isObstacle(a_isObstacle),
      isBoardingArea(a_isBoardingArea), isAlightingArea(a_isAlightingArea)
{}
