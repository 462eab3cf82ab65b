/*
 * Finds which ordinary routings lead vehicles past a parking decision point to its parking routes,
 * and when. build() first gathers the flow-ratio windows by routing id over the decision points,
 * then walks the links of each routing and joins the two by that id. plannedPeriod() supplies a
 * period to pass to build() for routings without windows.
 */
#include "ParkingStaticPaths.h"

#include <QHash>

#include "DecisionPoint.h"
#include "GDecisionPoint.h"
#include "IDecisionPoint.h"
#include "ILink.h"
#include "IRouting.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SimuInterface.h"

namespace parkingstaticpaths {

qint64 plannedPeriod()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuIntervalScheming() : 3600;
}

QMap<qint64, ParkingStaticPath> build(NetInterface* net, const ParkingDecisionPoint& point, qint64 period)
{
    using Window = QPair<qint64, qint64>;
    QHash<qint64, QList<Window>> windows;
    const QList<IDecisionPoint*> decisions = net ? net->decisionPoints() : QList<IDecisionPoint*>();
    for (IDecisionPoint* p : decisions) {
        GDecisionPoint* item = GDecisionPoint::iToGDecisionPoint(p);
        if (!item || !item->mpDecisionPoint)
            continue;
        for (RoutingFlowByInterval* interval : qAsConst(item->mpDecisionPoint->mlFlowInterval))
            for (RoutingFLowRatio* ratio : qAsConst(interval->mlRatio))
                windows[ratio->routingID].append({ratio->startDateTime, ratio->endDateTime});
    }
    QMap<qint64, ParkingStaticPath> paths;
    for (IDecisionPoint* p : decisions) {
        for (IRouting* r : p->routings()) {
            // A link met twice on a loop is taken once, so its parking routes are not appended
            // twice.
            QList<qint64> seen;
            ParkingStaticPath path;
            path.id = r->id();
            bool reached = false;
            for (ILink* link : r->getLinks()) {
                if (seen.contains(link->id()))
                    continue;
                seen.append(link->id());
                // Set before the routes are matched, so a parking route ending on the point's own
                // link counts, while one ending on a link passed earlier does not.
                reached = reached || link->id() == point.linkID;
                if (!reached)
                    continue;
                for (const auto& route : point.routings)
                    if (!route->links.isEmpty() && route->links.last()->linkID == link->id())
                        path.reachableRoutes.append(route);
            }
            if (!reached || path.reachableRoutes.isEmpty())
                continue;
            path.windows = windows.value(path.id);
            if (path.windows.isEmpty())
                path.windows.append({0, period});
            paths.insert(path.id, path);
        }
    }
    // Also the outcome for a null net, whose decision list is empty.
    if (paths.isEmpty()) {
        ParkingStaticPath any;
        any.windows.append({0, period});
        any.reachableRoutes = point.routings;
        paths.insert(0, any);
    }
    return paths;
}

} // namespace parkingstaticpaths
