// The route state of a running vehicle and the route look-ups that need nothing else of it.
#include "RouteFollower.h"
#include "RunImage.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

#include "DecisionPoint.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "KovaGlobalNumeric.h"
#include "LCStruct.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunImageItems.h"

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

void RouteFollower::chooseAt(GDecisionPoint* point, const ChoiceInput& in)
{
    const double t = in.simuTimeMs;
    const QList<QPair<long, double>> shares = routeShares(point);
    const QList<RoutingFlowByInterval*> intervals =
        point->mpDecisionPoint ? point->mpDecisionPoint->mlFlowInterval : QList<RoutingFlowByInterval*>();

    // 1. Static draw by the route shares (no interval holds the present).
    if (intervals.isEmpty() || !intervals.last() || t > intervals.last()->endTime * 1000.0) {
        drawAt(point, in);
        return;
    }

    // 2. The current interval and the sums up to it.
    int k = -1;
    for (int i = 0; i < intervals.size(); ++i)
        if (intervals.at(i) && t < intervals.at(i)->endTime * 1000.0) {
            k = i;
            break;
        }
    if (k < 0)
        return;
    QHash<long, double> cumulativeRatio, sent, expected;
    for (int j = 0; j <= k; ++j) {
        const RoutingFlowByInterval* interval = intervals.at(j);
        if (!interval)
            continue;
        double ratioSum = 0;
        double countSum = 0;
        for (const RoutingFLowRatio* entry : interval->mlRatio)
            if (entry) {
                ratioSum += entry->ratio;
                countSum += entry->mRunTimeVehiCount;
            }
        for (const RoutingFLowRatio* entry : interval->mlRatio) {
            if (!entry)
                continue;
            const long id = entry->routingID;
            cumulativeRatio[id] += entry->ratio;
            sent[id] += entry->mRunTimeVehiCount;
            if (ratioSum > 0)
                expected[id] += entry->ratio / ratioSum * countSum;
            else
                expected[id] = 0;
        }
    }
    auto eligible = [&](long id) {
        return cumulativeRatio.contains(id) && cumulativeRatio.value(id) != 0 && expected.contains(id);
    };
    const RoutingFlowByInterval* current = intervals.at(k);
    bool zeroRatio = false;
    for (const RoutingFLowRatio* entry : current->mlRatio)
        if (entry && entry->ratio == 0)
            zeroRatio = true;

    long chosen = 0;
    bool found = false;
    if (zeroRatio) {
        // 3. Lane-aware balancing: the route reachable with the fewest lane changes that is not
        // too far ahead of its share.
        struct Candidate
        {
            long id;
            int laneDistance;
        };
        QList<Candidate> candidates;
        GLink* link = runimage::gLink(in.road);
        for (GRouting* routing : point->mlGRouting) {
            if (!routing || !eligible(routing->mId))
                continue;
            ISection* after = routing->contain(in.road) ? routing->nextRoad(in.road) : nullptr;
            int laneDistance = 0;
            GLink* next = nullptr;
            if (GConnector* c = runimage::gConnector(after))
                next = c->toGLink();
            else
                next = runimage::gLink(after);
            GConnector* between = next && link ? runimage::connectorByLinkIds(link->id(), next->id()) : nullptr;
            const QList<LCStruct*> pairs = between ? routing->mhLCStruct.values(between->id()) : QList<LCStruct*>();
            if (!pairs.isEmpty()) {
                laneDistance = 9999;
                for (const LCStruct* pair : pairs) {
                    for (GLaneConnector* lc : between->gLaneConnectors())
                        if (lc && lc->fromGLane() && pair && lc->fromGLane()->id() == pair->laneID1) {
                            laneDistance = std::min(laneDistance, std::abs(lc->fromGLane()->number() - in.laneNumber));
                            break;
                        }
                    if (laneDistance == 0)
                        break;
                }
            }
            candidates.append({routing->mId, laneDistance});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.laneDistance < b.laneDistance; });
        for (const Candidate& candidate : candidates) {
            const double deficit = expected.value(candidate.id) - sent.value(candidate.id);
            if (deficit >= -point->mTolerance) {
                chosen = candidate.id;
                found = true;
                break;
            }
        }
    } else {
        // 4. Ratio balancing: the route furthest behind its share, else the largest share.
        double best = -10000;
        for (const auto& share : shares) {
            if (!eligible(share.first))
                continue;
            const double deficit = expected.value(share.first) - sent.value(share.first);
            if (deficit > best) {
                best = deficit;
                chosen = share.first;
                found = true;
            }
        }
        if (!found || best <= 0) {
            found = false;
            double largest = -10000;
            for (const RoutingFLowRatio* entry : current->mlRatio)
                if (entry && entry->ratio > largest) {
                    largest = entry->ratio;
                    chosen = entry->routingID;
                    found = true;
                }
        }
    }

    // No route found by the draw: one of the point's routes taken at random.
    if (!found) {
        const int count = point->mlGRouting.size();
        takeRouting(count > 0 ? point->mlGRouting.at(int(routefollower::positiveModulo(in.randomNumber, count))) : nullptr,
                    in.road);
        return;
    }
    GRouting* routing = runimage::routingById(chosen);
    takeRouting(routing, in.road);
    if (routing)
        for (RoutingFLowRatio* entry : current->mlRatio)
            if (entry && entry->routingID == chosen) {
                ++entry->mRunTimeVehiCount;
                break;
            }
}

void RouteFollower::drawAt(GDecisionPoint* point, const ChoiceInput& in)
{
    // Nothing to draw without a decision point or routes at it.
    if (!point || point->mlGRouting.isEmpty())
        return;
    const double t = in.simuTimeMs;
    const QList<RoutingFlowByInterval*> intervals =
        point->mpDecisionPoint ? point->mpDecisionPoint->mlFlowInterval : QList<RoutingFlowByInterval*>();
    QList<QPair<long, double>> shares;
    if (!intervals.isEmpty() && intervals.last() && t <= intervals.last()->endTime * 1000.0) {
        // 2. The shares of the first interval that ends after the present.
        const RoutingFlowByInterval* holding = nullptr;
        for (const RoutingFlowByInterval* interval : intervals)
            if (interval && interval->endTime * 1000.0 > t) {
                holding = interval;
                break;
            }
        if (!holding)
            return;
        for (const RoutingFLowRatio* entry : holding->mlRatio)
            if (entry)
                shares.append({entry->routingID, entry->ratio});
    } else {
        // After the last interval (or without intervals): the routes' own shares.
        shares = routeShares(point);
    }
    long id = 0;
    if (!drawByShares(shares, in.randomNumber, id))
        return;
    // 4. A road off the route would give the route's first road: no next road then.
    takeRouting(runimage::routingById(id), in.road);
}
