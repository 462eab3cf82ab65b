// The route choice at a decision point, from what the vehicle hands it (Input): which of the
// point's routes a vehicle that passes it without a route takes, by the flow intervals and the
// vehicles each route was sent, or by the route shares drawn with the vehicle's random number.
// The choice by the intervals counts the vehicle as sent on the route it chose; the vehicle's
// route follower takes the route (RouteFollower::chooseAt).
#include "RouteChoice.h"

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
#include "RunImage.h"
#include "RunImageItems.h"

QList<QPair<long, double>> routechoice::routeShares(const GDecisionPoint* point)
{
    QList<QPair<long, double>> shares;
    for (GRouting* routing : point->mlGRouting)
        if (routing)
            shares.append({routing->mId, routing->mrProportion});
    return shares;
}

bool routechoice::drawByShares(const QList<QPair<long, double>>& shares, long randomNumber, long& id)
{
    double sum = 0;
    for (const auto& share : shares)
        sum += share.second;
    double c = 0;
    for (const auto& share : shares) {
        c += sum != 0 ? 100 / sum * share.second : 0;
        if (!KOVA_GLOBAL::isEqual(c, 0) && positiveModulo(randomNumber, 100) < c) {
            id = share.first;
            return true;
        }
    }
    return false;
}

routechoice::Choice routechoice::at(GDecisionPoint* point, const Input& in)
{
    const double t = in.simuTimeMs;
    const QList<QPair<long, double>> shares = routeShares(point);
    const QList<RoutingFlowByInterval*> intervals =
        point->mpDecisionPoint ? point->mpDecisionPoint->mlFlowInterval : QList<RoutingFlowByInterval*>();

    // 1. Static draw by the route shares (no interval holds the present).
    if (intervals.isEmpty() || !intervals.last() || t > intervals.last()->endTime * 1000.0)
        return drawn(point, in);

    // 2. The current interval and the sums up to it.
    int k = -1;
    for (int i = 0; i < intervals.size(); ++i)
        if (intervals.at(i) && t < intervals.at(i)->endTime * 1000.0) {
            k = i;
            break;
        }
    if (k < 0)
        return {};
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
        return {true, count > 0 ? point->mlGRouting.at(int(positiveModulo(in.randomNumber, count))) : nullptr};
    }
    GRouting* routing = runimage::routingById(chosen);
    if (routing)
        for (RoutingFLowRatio* entry : current->mlRatio)
            if (entry && entry->routingID == chosen) {
                ++entry->mRunTimeVehiCount;
                break;
            }
    return {true, routing};
}

routechoice::Choice routechoice::drawn(GDecisionPoint* point, const Input& in)
{
    // Nothing to draw without a decision point or routes at it.
    if (!point || point->mlGRouting.isEmpty())
        return {};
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
            return {};
        for (const RoutingFLowRatio* entry : holding->mlRatio)
            if (entry)
                shares.append({entry->routingID, entry->ratio});
    } else {
        // After the last interval (or without intervals): the routes' own shares.
        shares = routeShares(point);
    }
    long id = 0;
    if (!drawByShares(shares, in.randomNumber, id))
        return {};
    return {true, runimage::routingById(id)};
}
