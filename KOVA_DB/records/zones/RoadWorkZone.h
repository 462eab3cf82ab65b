// A road-work zone on one road (table RoadWorkZone): extent, speed limit, closed lanes,
// the lengths of its upstream caution, transition and buffer sections and downstream
// transition and termination sections, sign switches and sign model names. The zone
// owns its lane entries (and anything in its interval and vehicle-type lists); a copy
// duplicates them. Lengths in scene px, speeds in px/s, times in simulated s.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

struct ZoneLane;

// A time interval of a road-work zone (reserved for the road-work model).
struct KOVA_DB_EXPORT RoadWorkZoneInterval
{
    int intervalId = 0;
    int roadWorkZoneId = 0;
    int startTime = 0;
    int endTime = 0;
};

// A vehicle-type setting of a road-work zone (reserved for the road-work model).
struct KOVA_DB_EXPORT RoadWorkZoneVehiType
{
    int roadWorkZoneId = 0;
    int vehicleTypeCode = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
};

class KOVA_DB_EXPORT RoadWorkZone
{
public:
    RoadWorkZone();
    RoadWorkZone(const RoadWorkZone& other);
    RoadWorkZone& operator=(const RoadWorkZone& other);
    ~RoadWorkZone();

    // True when no lane entry names a to-lane.
    bool isOnLink() const;

    long roadWorkZoneId = 0;
    QString name;
    double location = 0; // px
    double zoneLength;   // px, default 100 m
    double limitSpeed;   // px/s, default 60 km/h
    int roadID = 0;
    QString roadName;
    QString roadType = QStringLiteral("link");
    bool borrowed = false;
    double upCautionLength = 0;       // px
    double upTransitionLength = 0;    // px
    double upBufferLength = 0;        // px
    double downTransitionLength = 0;  // px
    double downTerminationLength = 0; // px
    bool dispUpCautionLogo = false;
    bool dispUpTransitionLogo = false;
    bool dispBufferLogo = false;
    bool dispDownTransitionLogo = false;
    bool dispTerminationLogo = false;
    int duration = 3600; // s
    int startTime = 0;   // s
    QString roadWorkZoneStartName = QStringLiteral("roadWorkZoneStart");
    QString confluenceName = QStringLiteral("leftConfluence");
    QString limitedSpeedName = QStringLiteral("limitedSpeed40");
    QString driveName = QStringLiteral("leftDrive");
    QString fenceName = QStringLiteral("fence");
    QString roadWorkZoneEndName = QStringLiteral("roadWorkZoneEnd");
    QString removeLimitedSpeedName = QStringLiteral("removeLimited40");
    qint64 updateCPUTime = 0;               // not filled by this layer
    QList<RoadWorkZoneInterval*> intervals; // owned; not filled by this layer
    QList<RoadWorkZoneVehiType*> vehiTypes; // owned; not filled by this layer
    QList<ZoneLane*> lanes;                 // owned
    qint64 createCPUTime = 0;               // ms since the epoch at construction

private:
    void copyOwned(const RoadWorkZone& other);
    void releaseOwned();
};
