// A triangular pedestrian area.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QRectF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianTriangleArea : public PedestrianRegion
{
public:
    PedestrianTriangleArea();
    PedestrianTriangleArea(const PedestrianRegion& region, const QRectF& rect);

    QRectF rect; // bounding rectangle of the triangle, scene px
};
