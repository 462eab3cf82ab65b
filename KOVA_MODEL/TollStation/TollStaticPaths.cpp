/*
 * Turns a network's ordinary routings into the paths that a toll decision point can offer. Each
 * routing's links are put in a set, every toll route of the point is tested against that set, and
 * a routing that matches none is left out.
 */
#include "TollStaticPaths.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "IDecisionPoint.h"
#include "ILink.h"
#include "IRouting.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SimuInterface.h"

namespace TollStaticPaths {

qint64 simulationPeriod()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuIntervalScheming() : 0;
}

QMap<qint64, StaticPathInfo> build(NetInterface* net, const TollDecisionPoint& point, qint64 period)
{
    QMap<qint64, StaticPathInfo> paths;
    QHash<qint64, QList<QPair<qint64, qint64>>> intervals;
    for (IDecisionPoint* decision : net ? net->decisionPoints() : QList<IDecisionPoint*>()) {
        // Intervals are gathered before the routings of the same decision point, because the
        // look-up by routing id further down reads them.
        for (const _RoutingFLowRatio& ratio : decision->routingFLowRatios())
            intervals[ratio.routingID].append({ratio.startDateTime, ratio.endDateTime});
        for (IRouting* routing : decision->routings()) {
            QSet<qint64> linkIds;
            for (ILink* link : routing->getLinks())
                linkIds.insert(link->id());
            StaticPathInfo info;
            info.routingId = routing->id();
            // Only membership counts, not link order: with links {1, 2, 3} a toll route over 3 and
            // 1 matches and one over 1 and 4 does not. A toll route without links matches every
            // routing.
            for (const auto& toll : point.routings)
                if (std::all_of(toll->links.cbegin(), toll->links.cend(),
                                [&](const auto& l) { return linkIds.contains(l->linkID); }))
                    info.tollRoutings.append(toll);
            if (info.tollRoutings.isEmpty())
                continue;
            info.intervals = intervals.value(info.routingId);
            if (info.intervals.isEmpty())
                info.intervals.append({0, period});
            paths.insert(info.routingId, info);
        }
    }
    if (paths.isEmpty()) {
        StaticPathInfo pseudo;
        pseudo.intervals.append({0, period});
        pseudo.tollRoutings = point.routings;
        paths.insert(0, pseudo);
    }
    return paths;
}

} // namespace TollStaticPaths
