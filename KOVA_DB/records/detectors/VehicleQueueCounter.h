// A queue counter (table VehicleQueueCounter): a point from which queues are measured
// upstream. Configuration only. Plain value. Positions and lengths in scene px,
// speeds in px/s (defaults converted with the network scale), times in simulated s.
#pragma once
#include <QPointF>
#include <QString>

#include "KovaDbGlobal.h"

struct _VehicleQueueCounter;

class KOVA_DB_EXPORT VehicleQueueCounter
{
public:
    VehicleQueueCounter();
    explicit VehicleQueueCounter(const QPointF& point);

    // On a link unless a to-lane number of 1 or more is set.
    bool isOnLink() const { return toLaneNumber < 1; }
    // Takes the valid values of a plug-in's parameter record (never the road or name).
    void update(const _VehicleQueueCounter& param);

    long queueCounterID = 0;
    QString name;
    long roadID = 0;
    int laneNumber = 0;
    int toLaneNumber = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    double speedLowLimit;   // px/s, 5 km/h
    double speedUpLimit;    // px/s, 10 km/h
    double maxDistInterval; // px, 20 m: the largest gap between queued vehicles
    double maxQueueLength;  // px, 500 m
    double distance = 0;    // px
    int startTime = 1;
    int endTime = 3600;
    int dataInterval = 300;
    int countInterval = 1;
};
