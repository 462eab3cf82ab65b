// A side walk: centre-line control points, its two edges and a width.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QPolygonF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianSideWalk : public PedestrianRegion
{
public:
    PedestrianSideWalk();
    PedestrianSideWalk(const PedestrianRegion& region, const QPolygonF& mainControlPoints,
                       const QPolygonF& leftControlPoints, const QPolygonF& rightControlPoints, double width);

    QPolygonF mainControlPoints;  // centre line, scene px
    QPolygonF leftControlPoints;  // left edge
    QPolygonF rightControlPoints; // right edge
    double width = 0;             // scene px
};
