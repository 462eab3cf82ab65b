// Decision point at which pedestrians choose among paths (scene px).
// Plain value, copied member by member; owned by its holder.
#pragma once
#include <QPointF>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianDecisionPoint
{
public:
    PedestrianDecisionPoint();
    PedestrianDecisionPoint(long id, long areaId, const QString& name, const QPointF& pos);

    long id = 0;
    long areaId = 0; // the area that holds the point
    QString name;
    QPointF pos;
};
