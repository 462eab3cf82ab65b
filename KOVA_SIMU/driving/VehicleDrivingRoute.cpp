// Route following: the road after the current one (the connector at the link's end, or the
// link after a connector), the route taken at a decision point, the target lanes of the link
// and the lane connector into the next connector. Runs in the worker thread that drives the
// vehicle; the route's lane-connection table is shared by every vehicle on the route and is
// read and extended under its own lock.
#include "RunImage.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "CustomerSimulator.h"
#include "DecisionPoint.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "LCStruct.h"
#include "Lane.h"
#include "NetUnits.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunConstants.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"

namespace {

bool isBusLane(GLane* lane)
{
    return lane && lane->laneRecord() && lane->laneRecord()->actionType == gSpecialWords.mBusLane;
}

// The route shares of a decision point: (route id, ratio) of its routes in their order.
QList<QPair<long, double>> routeShares(GDecisionPoint* point)
{
    QList<QPair<long, double>> shares;
    for (GRouting* routing : point->mlGRouting)
        if (routing)
            shares.append({routing->mId, routing->mrProportion});
    return shares;
}

long positiveModulo(long value, long count)
{
    return count > 0 ? ((value % count) + count) % count : 0;
}

// The draw over (route id, share) pairs in their order: the running sum of 100 x share / (sum of
// the shares) picks the first entry where it is not 0 and exceeds the random number modulo 100.
// False when no entry qualifies (every share 0, or none).
bool drawByShares(const QList<QPair<long, double>>& shares, long randomNumber, long& id)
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

// The candidate with the largest free distance at its start: a later one wins on equal
// distances and a negative distance never wins. Null when none qualifies.
template <typename Candidate, typename Distance>
Candidate* freestAtStart(const QList<Candidate*>& candidates, Distance distanceOf)
{
    Candidate* taken = nullptr;
    double best = 0;
    for (Candidate* candidate : candidates) {
        const double d = distanceOf(candidate);
        if (d < 0)
            continue;
        if (!taken || d >= best) {
            taken = candidate;
            best = d;
        }
    }
    return taken;
}

double freeInLaneConnector(GLaneConnector* lc, bool crossSections)
{
    double d = 0;
    gVehicleSupervisor.distanceNearestToStartInLaneConnector(lc, d, crossSections);
    return d;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The next road
// ---------------------------------------------------------------------------------------------

ISection* VehicleDriving::nextRoad(RoadAndSegmIndex& index, bool bRandomConnector, bool bFlag)
{
    IVehicle* self = vehicle();
    // Without a road there is no next road.
    if (!index.mpRoad) {
        mpNextRoad = nullptr;
        return nullptr;
    }
    // 2. The plug-in may keep the vehicle from looking ahead (a road it writes is not used).
    if (isPluginHookDue(SimulatorHook::beforeNextRoad, mStepsPerCall.steps_beforeNextRoad)) {
        QGraphicsItem* road = nullptr;
        bool keepOn = true;
        mpCustomerSimulator->beforeNextRoad(self, road, keepOn);
        if (!keepOn)
            return mpNextRoad;
    }
    GLink* link = castRoadToGLink(index.mpRoad);
    GConnector* connector = castRoadToGConnector(index.mpRoad);
    GBusLine* busLine = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    if (busLine) {
        // A bus follows its line.
        mpNextRoad = busLine->nextRoad(index.mpRoad);
    } else {
        // 4. Before a decision point the vehicle waits for the draw there.
        GDecisionPoint* point = link ? link->mpGDecisionPoint : nullptr;
        if (point && mrCurrDistanceInRoad < link->mrDeciPointDist) {
            mpNextRoad = nullptr;
            if (!point->mlGRouting.isEmpty() && mpRouting && mpRouting->decisionPoint())
                mpRouting = nullptr;
            return nullptr;
        }
        // 5. A road off the route ends the route (the route's own answer for such a road is its
        // first road, which would send the vehicle back).
        if (mpRouting && !mpNextRoad) {
            mpNextRoad = mpRouting->contain(index.mpRoad) ? mpRouting->nextRoad(index.mpRoad) : nullptr;
            if (!mpNextRoad)
                mpRouting = nullptr;
        }
        // Without a next road yet: the connector's to-link on a connector, or a route drawn at the decision
        // point.
        if (!mpNextRoad) {
            if (connector) {
                mpNextRoad = connector->toGLink();
            } else if (point) {
                if (point->mlRoutingCounter.isEmpty())
                    for (int i = 0; i < point->mlGRouting.size(); ++i)
                        point->mlRoutingCounter.append(0);
                if (!point->mlGRouting.isEmpty())
                    chooseRouting(point, index);
                if (mpRouting && gpKovaPlugin && mpCustomerSimulator)
                    mpCustomerSimulator->afterDistriRouting(self, point, mpRouting);
            }
        }
    }
    // On a link, the target lanes towards the next road; they are also the route's target lanes.
    if (link)
        calcTargetLanes(link, index, bRandomConnector, bFlag);
    mlRouteTargetLaneNumbers = mlTargetLaneNumbers;
    // On a connector, the lane number becomes that of the lane connector's to-lane on the next link.
    if (connector && index.mpLaneConnector)
        if (GLink* to = castRoadToGLink(mpNextRoad)) {
            const int at = to->mlGLane.indexOf(index.mpLaneConnector->toGLane());
            if (at >= 0)
                mLaneNumber = at;
        }
    return mpNextRoad;
}

void VehicleDriving::chooseRouting(GDecisionPoint* point, RoadAndSegmIndex& index)
{
    const double t = RunConstants::simuTimeMs();
    const QList<QPair<long, double>> shares = routeShares(point);
    const QList<RoutingFlowByInterval*> intervals =
        point->mpDecisionPoint ? point->mpDecisionPoint->mlFlowInterval : QList<RoutingFlowByInterval*>();

    auto takeRouting = [&](GRouting* routing) {
        mpRouting = routing;
        if (routing)
            mpNextRoad = routing->contain(index.mpRoad) ? routing->nextRoad(index.mpRoad) : nullptr;
    };

    // 1. Static draw by the route shares (no interval holds the present).
    if (intervals.isEmpty() || !intervals.last() || t > intervals.last()->endTime * 1000.0) {
        distributeRoutingByRand(point, index);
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
        GLink* link = castRoadToGLink(index.mpRoad);
        for (GRouting* routing : point->mlGRouting) {
            if (!routing || !eligible(routing->mId))
                continue;
            ISection* after = routing->contain(index.mpRoad) ? routing->nextRoad(index.mpRoad) : nullptr;
            int laneDistance = 0;
            GLink* next = nullptr;
            if (GConnector* c = castRoadToGConnector(after))
                next = c->toGLink();
            else
                next = castRoadToGLink(after);
            GConnector* between =
                next && link && gpScene ? gpScene->findGConnectorByLinkIds(link->id(), next->id()) : nullptr;
            const QList<LCStruct*> pairs = between ? routing->mhLCStruct.values(between->id()) : QList<LCStruct*>();
            if (!pairs.isEmpty()) {
                laneDistance = 9999;
                for (const LCStruct* pair : pairs) {
                    for (GLaneConnector* lc : between->gLaneConnectors())
                        if (lc && lc->fromGLane() && pair && lc->fromGLane()->id() == pair->laneID1) {
                            laneDistance = std::min(laneDistance, std::abs(lc->fromGLane()->number() - mLaneNumber));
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
        takeRouting(count > 0 ? point->mlGRouting.at(int(positiveModulo(getRandomNumber(), count))) : nullptr);
        return;
    }
    GRouting* routing = gpScene ? gpScene->findGRoutingByID(chosen) : nullptr;
    takeRouting(routing);
    if (routing)
        for (RoutingFLowRatio* entry : current->mlRatio)
            if (entry && entry->routingID == chosen) {
                ++entry->mRunTimeVehiCount;
                break;
            }
}

void VehicleDriving::distributeRoutingByRand(GDecisionPoint* point, RoadAndSegmIndex& index)
{
    // Nothing to draw without a decision point or routes at it.
    if (!point || point->mlGRouting.isEmpty())
        return;
    const double t = RunConstants::simuTimeMs();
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
    if (!drawByShares(shares, getRandomNumber(), id))
        return;
    // 4. A road off the route would give the route's first road: no next road then.
    mpRouting = gpScene ? gpScene->findGRoutingByID(id) : nullptr;
    if (mpRouting)
        mpNextRoad = mpRouting->contain(index.mpRoad) ? mpRouting->nextRoad(index.mpRoad) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Target lanes
// ---------------------------------------------------------------------------------------------

QList<QPair<long, long>> VehicleDriving::routeLanePairs(GLink* link, bool addAll)
{
    Q_UNUSED(link);
    QList<QPair<long, long>> pairs;
    GConnector* next = castRoadToGConnector(mpNextRoad);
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

void VehicleDriving::calcTargetLanes(GLink* link, RoadAndSegmIndex& index, bool bRandomConnector, bool bFlag)
{
    Q_UNUSED(index);
    mlTargetLaneNumbers.clear();
    QList<int> ordinary;
    QList<int> bus;
    GBusLine* busLine = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    const double half = mpVehicle ? mpVehicle->mLength / 2 : 0;
    const QList<GLane*>& lanes = link->mlGLane;
    auto sortInto = [&](GLane* lane) { (isBusLane(lane) ? bus : ordinary).append(lanes.indexOf(lane)); };

    if (!mpRouting || busLine) {
        GConnector* next = castRoadToGConnector(mpNextRoad);
        if (next) {
            ISection* afterNext = busLine ? busLine->nextRoad(next) : nullptr;
            for (GLane* lane : lanes) {
                for (GLaneConnector* lc : next->gLaneConnectors()) {
                    if (!lc || lc->fromGLane() != lane)
                        continue;
                    if (isBusLane(lane)) {
                        bus.append(lanes.indexOf(lane));
                        break;
                    }
                    if (busLine) {
                        GLane* to = lc->toGLane();
                        if (to && afterNext && static_cast<ISection*>(to->gLink()) == afterNext) {
                            ordinary.append(lanes.indexOf(lane));
                            break;
                        }
                        continue;
                    }
                    ordinary.append(lanes.indexOf(lane));
                    break;
                }
            }
            if (busLine && mpBusStation && mpBusStation->gLane()) {
                const int stopLane = mpBusStation->gLane()->number();
                if (!bus.contains(stopLane))
                    bus.append(stopLane);
            }
        } else {
            GLane* current = lanes.value(mLaneNumber, nullptr);
            QList<GLaneConnector*> all;
            QList<ILaneConnector*> fromCurrent;
            for (GConnector* c : link->mlToGConnector)
                if (c)
                    for (GLaneConnector* lc : c->gLaneConnectors())
                        if (lc) {
                            all.append(lc);
                            if (lc->fromGLane() == current)
                                fromCurrent.append(lc);
                        }
            if (bFlag && gpKovaPlugin && mpCustomerSimulator)
                fromCurrent = mpCustomerSimulator->candidateLaneConnectors(vehicle(), fromCurrent);
            const bool leaderHolds =
                mbFrontOnOtherRoad || (mNeighborVehicle.mpFront && mNeighborVehicle.mSpeedFront > mrCurrSpeed);
            if (fromCurrent.isEmpty()) {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane() && lc->fromGLane() != current)
                        sortInto(lc->fromGLane());
            } else if (quickDistToEnd() - half < RunConstants::metresToPixels(50) && leaderHolds) {
                // The lane connector from the current lane that is freest at its start, one of
                // them at random when every one is free for more than 100 m.
                QList<GLaneConnector*> candidates;
                for (ILaneConnector* lc : fromCurrent)
                    if (GLaneConnector* g = lc ? runimage::gLaneConnector(lc) : nullptr)
                        candidates.append(g);
                bool allFree = !candidates.isEmpty();
                for (GLaneConnector* lc : candidates)
                    allFree = allFree && freeInLaneConnector(lc, false) > RunConstants::metresToPixels(100);
                GLaneConnector* taken =
                    allFree
                        ? candidates.at(int(positiveModulo(getRandomNumber(), candidates.size())))
                        : freestAtStart(candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, false); });
                if (taken && taken->gConnector()) {
                    mpNextRoad = taken->gConnector();
                    if (mLaneNumber >= 0 && mLaneNumber < lanes.size())
                        ordinary.append(mLaneNumber);
                } else if (bRandomConnector && !link->mlToGConnector.isEmpty()) {
                    const int count = link->mlToGConnector.size();
                    mpNextRoad = link->mlToGConnector.at(int(positiveModulo(getRandomNumber(), count)));
                    if (mLaneNumber >= 0 && mLaneNumber < lanes.size())
                        ordinary.append(mLaneNumber);
                }
            } else {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane())
                        sortInto(lc->fromGLane());
            }
        }
    } else {
        const QList<QPair<long, long>> pairs = routeLanePairs(link, false);
        QSet<long> fromIds;
        for (const auto& pair : pairs)
            fromIds.insert(pair.first);
        for (GLane* lane : lanes)
            if (lane && fromIds.contains(lane->id()))
                sortInto(lane);
    }

    if (busLine) {
        mlTargetLaneNumbers = bus.isEmpty() ? ordinary : bus;
        if (!bus.isEmpty() && !mpBusStation && quickDistToEnd() - half < RunConstants::metresToPixels(50))
            mlTargetLaneNumbers.append(ordinary);
    } else {
        mlTargetLaneNumbers = ordinary.isEmpty() ? bus : ordinary;
    }
}

// ---------------------------------------------------------------------------------------------
// The lane connector ahead
// ---------------------------------------------------------------------------------------------

void VehicleDriving::nextLaneConnector(RoadAndSegmIndex& index, bool bLock)
{
    GLink* link = castRoadToGLink(index.mpRoad);
    GConnector* next = castRoadToGConnector(mpNextRoad);
    if (!link || !next || mLaneNumber < 0 || mLaneNumber >= link->mlGLane.size())
        return;
    GLane* lane = link->mlGLane.at(mLaneNumber);
    const bool isBus = mpGVehicle && mpGVehicle->busLine();
    // 1. The lane connections the route allows.
    QList<QPair<long, long>> allowed;
    if (mpRouting && !isBus)
        allowed = routeLanePairs(link, true);
    // 2. The candidates from the current lane.
    QList<GLaneConnector*> candidates;
    for (GLaneConnector* lc : next->gLaneConnectors()) {
        if (!lc || lc->fromGLane() != lane || !lc->toGLane())
            continue;
        if (mpRouting && !isBus && !allowed.contains({lc->fromGLane()->id(), lc->toGLane()->id()}))
            continue;
        candidates.append(lc);
    }
    GLaneConnector* taken = freestAtStart(candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, true); });
    // 3. On a short connector the route's lane connector whose to-lane is freest at its start.
    if (!taken && next->length() < RunConstants::metresToPixels(50) && mpRouting && !isBus)
        taken = freestAtStart(candidates, [](GLaneConnector* lc) {
            double d = 0;
            gVehicleSupervisor.distanceNearestToStartInLane(lc->toGLane(), d);
            return d;
        });
    // With a lane connector taken, the vehicle is set on it.
    if (!taken)
        return;
    setGLaneConnector(taken, bLock);
    index.mpLaneConnector = taken;
    mbLaneConnectorChosen = true;
}

void VehicleDriving::nextLaneConnector(bool bLock)
{
    RoadAndSegmIndex index = roadAndSegm();
    nextLaneConnector(index, bLock);
}

bool VehicleDriving::isHavingDeciPointOnLink()
{
    GLink* link = castRoadToGLink(getCurrRoad());
    if (link && link->mpGDecisionPoint)
        return true;
    return mrVehiDrivDistance < 1;
}
