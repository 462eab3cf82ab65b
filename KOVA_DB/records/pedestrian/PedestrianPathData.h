// A static pedestrian path: start point, end point and the middle points in walking
// order. Plain value; the middle-point ids are stored as one serialised column.
#pragma once
#include <QByteArray>
#include <QList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianPathData
{
public:
    PedestrianPathData();
    PedestrianPathData(long pathId, long startPointId, long endPointId, const QList<int>& middlePointIds);

    // Column pedestrianPathMiddlePointIds: 32-bit count, then the ids as 32-bit ints.
    QByteArray middlePointIdsToBlob() const;
    // Reads that form; damaged data leave the list empty and give false.
    bool middlePointIdsFromBlob(const QByteArray& blob);

    long pedestrianPathId = 0;
    long pedestrianPathStartPointId = 0;
    long pedestrianPathEndPointId = 0;
    QList<int> pedestrianPathMiddlePointIds;
};
