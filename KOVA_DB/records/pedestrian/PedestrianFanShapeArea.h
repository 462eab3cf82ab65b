// A fan-shaped (annular sector) pedestrian area.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianFanShapeArea : public PedestrianRegion
{
public:
    PedestrianFanShapeArea();
    PedestrianFanShapeArea(const PedestrianRegion& region, double r1, double r2, double startAngle, double sweepAngle);

    double r1 = 0;         // inner radius, scene px
    double r2 = 0;         // outer radius, scene px
    double startAngle = 0; // degrees
    double sweepAngle = 0; // degrees
};
