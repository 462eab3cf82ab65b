// Start point of pedestrian paths, inside a pedestrian area (scene px).
// Plain value, copied member by member; owned by its holder.
#pragma once
#include <QPointF>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianPathStartPoint
{
public:
    PedestrianPathStartPoint();
    PedestrianPathStartPoint(long id, long areaId, const QString& name, const QPointF& pos);

    long id = 0;
    long areaId = 0; // the area that holds the point
    QString name;
    QPointF pos;
};
