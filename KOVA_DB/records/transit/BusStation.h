// A bus station on a lane of a link (scene units). Held by its scene item; the link is
// not owned.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class Link;

class KOVA_DB_EXPORT BusStation
{
public:
    BusStation();
    BusStation(Link* link, int laneNumber);

    long busStationID = 0;
    QString name;
    int laneNumber = 0; // lane of the link on which the station lies
    double x = 0;
    double y = 0;
    double length = 0; // scene units; 30 metres at construction
    QString type;      // a vocabulary word
    Link* mpLink = nullptr;

private:
    void init();
};
