// Generation and path-share settings of one pedestrian start point, one entry per
// consecutive time interval. Plain value (containers copied, moves leave the source
// empty); stored as one serialised column (configInfo).
#pragma once
#include <QByteArray>
#include <QList>

#include "GenPedestrianInfo.h"
#include "KovaDbGlobal.h"
#include "PedestrianTrafficDistributionInfo.h"

class KOVA_DB_EXPORT PedestrianPathStartPointConfigInfo
{
public:
    // int32 id; generation list (32-bit count, per entry four int32: interval,
    // count, generated count, composition); path-share list.
    QByteArray toBlob() const;
    // Reads that form. Damage inside a list leaves that list empty and stops reading;
    // a list read whole before keeps its entries. False when anything was damaged.
    bool fromBlob(const QByteArray& blob);

    int id = 0; // the start point
    QList<GenPedestrianInfo> genPedestrianConfigInfo;
    QList<PedestrianTrafficDistributionInfo> pedestrianTrafficDistributionConfigInfo;
};
