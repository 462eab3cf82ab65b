// A departure point on a link: the intervals in which vehicles of a composition enter.
// Held by value (the link is not owned).
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"
#include "VehicleComposition.h"

class Link;

// One departure interval (times in seconds).
struct KOVA_DB_EXPORT DepartureInterval
{
    long departureIntervalD = 0;
    int startTime = 0; // accumulated by the readers from 1; not stored
    int interval = 0;
    int vehiCount = 0; // vehicles that enter in the interval
    VehicleComposition vehiCons;
};

class KOVA_DB_EXPORT DeparturePoint
{
public:
    long departurePointID = 0;
    QString name;
    Link* mpLink = nullptr;               // not owned
    QList<DepartureInterval> mlInterval;  // stored, in order
    QList<DepartureInterval> mlInterval2; // held beside them, not stored
};
