// The route state of a running vehicle and the route look-ups that need nothing else of it.
#include "RouteFollower.h"
#include "RunImage.h"

#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "KovaGlobalNumeric.h"
#include "LCStruct.h"

// Named, not anonymous: in a unity batch beside VehicleDrivingRoute.cpp an anonymous one would
// define the same helper twice.
namespace routefollower {

long positiveModulo(long value, long count)
{
    return count > 0 ? ((value % count) + count) % count : 0;
}

} // namespace routefollower

void RouteFollower::takeRouting(GRouting* routing, ISection* road)
{
    mpRouting = routing;
    if (routing)
        mpNextRoad = routing->contain(road) ? routing->nextRoad(road) : nullptr;
}

void RouteFollower::continueRoute(ISection* road)
{
    if (!mpRouting || mpNextRoad)
        return;
    mpNextRoad = mpRouting->contain(road) ? mpRouting->nextRoad(road) : nullptr;
    if (!mpNextRoad)
        mpRouting = nullptr;
}

QList<QPair<long, long>> RouteFollower::routeLanePairs(bool addAll)
{
    QList<QPair<long, long>> pairs;
    GConnector* next = runimage::gConnector(mpNextRoad);
    if (!mpRouting || !next)
        return pairs;
    GConnector* found = nullptr;
    for (const OneRouting& path : qAsConst(mpRouting->mlOneRouting)) {
        for (int i = 0; i + 1 < path.mlLink.size() && !found; ++i) {
            GLink* from = path.mlLink.at(i);
            GLink* to = path.mlLink.at(i + 1);
            if (!from || !to)
                continue;
            for (GConnector* c : from->mlToGConnector)
                if (c && c->toGLink() == to && c == next) {
                    found = c;
                    break;
                }
        }
        if (found)
            break;
    }
    if (!found)
        return pairs;
    const QList<LCStruct*> stored = mpRouting->mhLCStruct.values(found->id());
    for (const LCStruct* pair : stored)
        if (pair)
            pairs.append({pair->laneID1, pair->laneID2});
    if (pairs.isEmpty() && addAll) {
        // From now on the route allows every lane connection of this connector.
        for (GLaneConnector* lc : found->gLaneConnectors()) {
            if (!lc || !lc->fromGLane() || !lc->toGLane())
                continue;
            auto* pair = new LCStruct;
            pair->laneID1 = lc->fromGLane()->id();
            pair->laneID2 = lc->toGLane()->id();
            if (mpRouting->mhLCStruct.insertUnique(found->id(), pair))
                pairs.append({pair->laneID1, pair->laneID2});
            else
                delete pair;
        }
    }
    return pairs;
}

QList<QPair<long, double>> RouteFollower::routeShares(const GDecisionPoint* point)
{
    QList<QPair<long, double>> shares;
    for (GRouting* routing : point->mlGRouting)
        if (routing)
            shares.append({routing->mId, routing->mrProportion});
    return shares;
}

bool RouteFollower::drawByShares(const QList<QPair<long, double>>& shares, long randomNumber, long& id)
{
    double sum = 0;
    for (const auto& share : shares)
        sum += share.second;
    double c = 0;
    for (const auto& share : shares) {
        c += sum != 0 ? 100 / sum * share.second : 0;
        if (!KOVA_GLOBAL::isEqual(c, 0) && routefollower::positiveModulo(randomNumber, 100) < c) {
            id = share.first;
            return true;
        }
    }
    return false;
}
