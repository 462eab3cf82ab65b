// The static paths of a toll decision point: the routings of the network's ordinary decision
// points that hold every link of at least one of its toll routes, with the time intervals of
// their flow ratios (the whole period when they have none). Without any, one pseudo path of id 0
// over the whole period carries all its toll routes. Read by the decision point dialog and the
// plug-in interface of the decision point item; GUI thread.
#pragma once
#include <QList>
#include <QMap>
#include <QPair>
#include <memory>

#include "KovaModelGlobal.h"
#include "TollDecision.h"

class NetInterface;

struct KOVA_MODEL_EXPORT StaticPathInfo
{
    qint64 routingId = 0;
    QList<QPair<qint64, qint64>> intervals;           // (start, end), simulated seconds
    QList<std::shared_ptr<TollRouting>> tollRoutings; // those on the path, in the point's order
};

namespace TollStaticPaths {

// By ascending path id; `period` is the planned simulation period in seconds.
KOVA_MODEL_EXPORT QMap<qint64, StaticPathInfo> build(NetInterface* net, const TollDecisionPoint& point, qint64 period);
// The planned simulation period of the host (0 without one).
KOVA_MODEL_EXPORT qint64 simulationPeriod();

} // namespace TollStaticPaths
