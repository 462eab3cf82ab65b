// An elliptic pedestrian area.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QRectF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianEllipseArea : public PedestrianRegion
{
public:
    PedestrianEllipseArea();
    PedestrianEllipseArea(const PedestrianRegion& region, const QRectF& rect);

    QRectF rect; // bounding rectangle of the ellipse, scene px
};
