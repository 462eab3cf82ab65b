// A bus line along a sequence of links with its stops (scene units; speeds in scene
// units per second). The line lists its station lines without owning them: destroying it
// leaves them. Plain copies share the lists; Net::copyBusLine copies the station lines.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class Link;
class BusStationLine;

class KOVA_DB_EXPORT BusLine
{
public:
    BusLine();
    BusLine(const BusLine& other) = default;
    BusLine& operator=(const BusLine& other) = default;
    // Empties the lists; no station line is destroyed.
    ~BusLine();

    // Resets the values from busLineID to passCountAtStartTime; lists and text stay.
    void init();

    long busLineID = 0;
    QString name;
    double length = 0; // scene units
    int dischargeFreq = 300;
    int dischargeStartTime = 1;
    int dischargeEndTime = 3600;
    double startX = 0;
    double startY = 0;
    double endX = 0;
    double endY = 0;
    double desirSpeed = 0; // scene units per second; 50 km/h at construction
    double speedSD = 10;
    int passCountAtStartTime = 10;
    QList<Link*> mlLink;                   // the route in driving order, not owned ("BusLineRoad")
    QList<void*> mlRoad2;                  // held beside the route, not stored, not owned
    QList<BusStationLine*> mlStationLine;  // the stops in order, not owned
    QList<BusStationLine*> mlStationLine2; // held beside them, not stored, not owned
    QString mText;                         // held and copied only
};
