// A crosswalk over a road between two points.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QPointF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianCrossWalk : public PedestrianRegion
{
public:
    PedestrianCrossWalk();
    PedestrianCrossWalk(const PedestrianRegion& region, const QPointF& startPoint, const QPointF& endPoint,
                        double width, double redLightSpeedFactor, double crossWalkAngle);

    QPointF startPoint;             // scene px
    QPointF endPoint;               // scene px
    double width = 0;               // scene px
    double redLightSpeedFactor = 0; // walking-speed factor at a red light
    double crossWalkAngle = 0;      // degrees
};
