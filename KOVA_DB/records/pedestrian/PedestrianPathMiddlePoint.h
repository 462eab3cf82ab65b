// Middle point of static pedestrian paths (scene px).
// Plain value, copied member by member; owned by its holder.
#pragma once
#include <QPointF>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianPathMiddlePoint
{
public:
    PedestrianPathMiddlePoint();
    PedestrianPathMiddlePoint(long id, long areaId, const QPointF& pos);

    long id = 0;
    long areaId = 0; // the area that holds the point
    QPointF pos;
};
