// A rectangular pedestrian area.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QRectF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianRectArea : public PedestrianRegion
{
public:
    PedestrianRectArea();
    PedestrianRectArea(const PedestrianRegion& region, const QRectF& rect);

    QRectF rect; // bounding rectangle, scene px
};
