// Path shares by time interval at one pedestrian decision point, per key of the
// pedestrian model's choosing. Plain value; stored as one serialised column (configInfo).
#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>

#include "KovaDbGlobal.h"
#include "PedestrianTrafficDistributionInfo.h"

class KOVA_DB_EXPORT PedestrianDecisionPointConfigInfo
{
public:
    // int32 id; then the map: 32-bit count, per entry (greatest key first) int32 key
    // and a path-share list.
    QByteArray toBlob() const;
    // Reads that form; damage leaves the map empty and gives false.
    bool fromBlob(const QByteArray& blob);

    int id = 0; // the decision point
    QMap<int, QList<PedestrianTrafficDistributionInfo>> pedestrianTrafficDistributionConfigInfo;
};
