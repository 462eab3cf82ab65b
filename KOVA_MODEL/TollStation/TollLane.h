// Records of a toll lane (a stretch of one lane where vehicles pay) and of its toll points (the
// short stretches where a vehicle is served manually or passes electronically). Plain values:
// copies of a TollLane are deep except that its toll points are shared with the scene item and
// the simulation. Made and changed on the GUI thread.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include "KovaModelGlobal.h"

class TollDrawList;

// Toll types of a toll point; a vehicle's toll type is Manual or Electronic.
namespace TollType {
enum : int { Manual = 1, Electronic = 2, Both = 3 };
}

struct KOVA_MODEL_EXPORT TollPoint
{
    qint64 identity = 0; // system-wide id (allocator, table "TollPoint")
    qint64 ID = 0;       // number of the point within its toll lane, 1..n
    qint64 tollLaneId = 0;
    qint64 timeDisId = 0;  // distribution set giving the service times
    double location = 0;   // metres from the link start to the point start
    double length = 6.0;   // metres
    qint64 laneID = 0;     // copy of the owning lane's laneID; not stored
    int toLaneNumber = -1; // copy of the owning lane's toLaneNumber; not stored
    int tollType = -1;     // TollType
    bool enabled = false;
    // Run state, rebuilt at each run start and never stored: the service times of the point by
    // vehicle type, and the default toll type choice's counter and alternation (changed under
    // the decision store's write lock).
    std::shared_ptr<TollDrawList> serviceTimes;
    qint64 pickCount = 0;
    bool mixedToggle = false;
};

struct KOVA_MODEL_EXPORT TollLane
{
    qint64 ID = 0;
    QString NAME;
    qint64 tollStationID = 1;
    qint64 roadID = 0;  // the link (the connector when isOnLink is false)
    int laneNumber = 0; // on a link: lane number - 1; on a connector: the from-lane's number
    qint64 laneID = 0;
    int toLaneNumber = -1; // on a connector: the to-lane's number; -1 none
    double location = 0;   // metres from the link start to the toll lane start
    double length = 6.0;   // metres
    double limitSpeed = 10.0;
    bool isOnLink = false;
    double tollLaneLength = 6.0; // metres, length of each toll point
    qint64 startSimSec = 0;      // active time window, simulated seconds
    qint64 endSimSec = 9999999;
    QList<QSharedPointer<TollPoint>> tollPoints; // by ascending location
    bool ENABLED = true;
    qint64 limitSpeedDisId = 1; // distribution set giving the passing speeds
};
