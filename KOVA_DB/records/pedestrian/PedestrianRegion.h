// Common part of every pedestrian area record: id, layer, placement, name, colour,
// speed factor and the three role flags. Shape records derive from it. Plain value,
// copied freely; owned by whoever holds it (items, loaders, editors).
#pragma once
#include <QPointF>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianRegion
{
public:
    PedestrianRegion();
    PedestrianRegion(long id, long layerId, const QPointF& pos, double elevation, double rotation, const QString& name,
                     const QString& color, double expectSpeedFactor, bool isObstacle, bool isBoardingArea,
                     bool isAlightingArea);

    long id = 0;          // id of the area in its table
    long layerId = 0;     // drawing layer; -1 in the database means none
    QPointF pos;          // position of the area item, scene px
    double elevation = 0; // scene px
    double rotation = 0;  // degrees
    QString name;
    QString color;                // fill colour text, e.g. "#AAA8B3"
    double expectSpeedFactor = 0; // factor on the desired walking speed
    bool isObstacle = false;      // blocks pedestrians
    bool isBoardingArea = false;  // pedestrians wait here to board buses
    bool isAlightingArea = false; // pedestrians leave buses here
};
