// The static paths of a parking decision point: each routing of the network's ordinary decision
// points whose walk, from the point's link on, reaches the last link of one of the point's parking
// routes, with the time windows of its flow ratios (the planned period when it has none). Without
// any, one path of id 0 over the planned period carries every parking route (vehicles on any
// route). Read by the decision point editor and the point's plug-in interface; GUI thread.
#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedPointer>

#include "KovaModelGlobal.h"
#include "ParkingDecision.h"

class NetInterface;

struct KOVA_MODEL_EXPORT ParkingStaticPath
{
    qint64 id = 0;                                         // routing id; 0 for vehicles on any route
    QList<QPair<qint64, qint64>> windows;                  // (start, end), simulated seconds
    QList<QSharedPointer<ParkingRouting>> reachableRoutes; // in the point's order
};

namespace parkingstaticpaths {

// By ascending path id; `period` is the planned simulation period in seconds.
KOVA_MODEL_EXPORT QMap<qint64, ParkingStaticPath> build(NetInterface* net, const ParkingDecisionPoint& point,
                                                        qint64 period);
// The host's planned simulation period (3600 s without a host).
KOVA_MODEL_EXPORT qint64 plannedPeriod();

} // namespace parkingstaticpaths
