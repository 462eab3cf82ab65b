// A polygonal pedestrian area.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QPolygonF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianPolygonArea : public PedestrianRegion
{
public:
    PedestrianPolygonArea();
    PedestrianPolygonArea(const PedestrianRegion& region, const QPolygonF& polygon);

    QPolygonF polygon; // scene px
};
