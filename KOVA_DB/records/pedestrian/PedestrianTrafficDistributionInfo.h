// Path shares in one time interval (path id to share), at a start or decision point.
// Plain value; its stored form is timeInterval then the share map, written by
// writeList/readList as part of the points' serialised configuration.
#pragma once
#include <QList>
#include <QMap>

#include "KovaDbGlobal.h"

class QDataStream;

struct KOVA_DB_EXPORT PedestrianTrafficDistributionInfo
{
    int timeInterval = 0;         // ms
    QMap<int, int> trafficRatio;  // path id to share
    QMap<int, int> assignedRatio; // run-time use of the pedestrian model; not stored
    QMap<int, int> assignedCount; // run-time use of the pedestrian model; not stored
    int totalCount = 0;           // run-time use of the pedestrian model; not stored

    // A list: 32-bit count, then per entry int32 timeInterval and the share map
    // (32-bit count, then (int32 path id, int32 share) pairs from the greatest key down).
    static void writeList(QDataStream& out, const QList<PedestrianTrafficDistributionInfo>& list);
    // Reads that form; on damage leaves the list empty and returns false.
    static bool readList(QDataStream& in, QList<PedestrianTrafficDistributionInfo>& list);
    // An int32-to-int32 map in the form above.
    static void writeIntMap(QDataStream& out, const QMap<int, int>& map);
    static bool readIntMap(QDataStream& in, QMap<int, int>& map);
};
