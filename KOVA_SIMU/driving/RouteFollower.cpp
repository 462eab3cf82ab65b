// The route state of a running vehicle and its route following: the road after the current one
// (the connector at the link's end, or the link after a connector), the route taken at a decision
// point, the target lanes of the link and the lane connector into the next connector. Runs in the
// worker thread that drives the vehicle; the route's lane-connection table is shared by every
// vehicle on the route and is read and extended under its own lock.
#include "RouteFollower.h"
#include "RunImage.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "BusStopProcedure.h"
#include "CustomerSimulator.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "LCStruct.h"
#include "LaneChanger.h"
#include "LaneLists.h"
#include "LaneTypes.h"
#include "MotionState.h"
#include "NeighbourPart.h"
#include "PluginPart.h"
#include "RouteChoice.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "Vehicle.h"

// Named, not anonymous: in a unity batch an anonymous one could define a helper twice.
namespace routefollower {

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
    lanelists::distanceNearestToStartInLaneConnector(lc, d, crossSections);
    return d;
}

IVehicle* hookVehicle(GVehicle* vehicle)
{
    return vehicle ? static_cast<IVehicle*>(vehicle) : nullptr;
}

} // namespace routefollower

// ---------------------------------------------------------------------------------------------
// The next road
// ---------------------------------------------------------------------------------------------

ISection* RouteFollower::chooseNextRoad(RoadAndSegmIndex& index, bool randomConnector, bool askPlugin)
{
    const Sight sight = mSight;
    IVehicle* self = routefollower::hookVehicle(sight.vehicle());
    MotionState& motion = sight.motion();
    // Without a road there is no next road.
    if (!index.mpRoad) {
        mpNextRoad = nullptr;
        return nullptr;
    }
    // The plug-in may keep the vehicle from looking ahead (a road it writes is not used).
    if (sight.plugin().overrides(SimulatorHook::beforeNextRoad) &&
        mpAsks->hookDue(sight.plugin().steps().steps_beforeNextRoad)) {
        QGraphicsItem* road = nullptr;
        bool keepOn = true;
        sight.plugin().simulator()->beforeNextRoad(self, road, keepOn);
        if (!keepOn)
            return mpNextRoad;
    }
    GLink* link = runimage::gLink(index.mpRoad);
    GConnector* connector = runimage::gConnector(index.mpRoad);
    GBusLine* busLine = sight.vehicle() ? sight.vehicle()->busLine() : nullptr;
    if (busLine) {
        // A bus follows its line.
        mpNextRoad = busLine->nextRoad(index.mpRoad);
    } else {
        // Before a decision point the vehicle waits for the draw there.
        GDecisionPoint* point = link ? link->mpGDecisionPoint : nullptr;
        if (point && motion.distanceInRoad() < link->mrDeciPointDist) {
            mpNextRoad = nullptr;
            if (!point->mlGRouting.isEmpty() && mpRouting && mpRouting->decisionPoint())
                mpRouting = nullptr;
            return nullptr;
        }
        // A road off the route ends the route (the route's own answer for such a road is its
        // first road, which would send the vehicle back).
        continueRoute(index.mpRoad);
        // Without a next road yet: the connector's to-link on a connector, or a route drawn at the
        // decision point.
        if (!mpNextRoad) {
            if (connector) {
                mpNextRoad = connector->toGLink();
            } else if (point) {
                if (point->mlRoutingCounter.isEmpty())
                    for (int i = 0; i < point->mlGRouting.size(); ++i)
                        point->mlRoutingCounter.append(0);
                if (!point->mlGRouting.isEmpty())
                    chooseAt(point,
                             {index.mpRoad, motion.laneNumber(), mpAsks->randomNumber(), RunContext::simuTimeMs()});
                if (mpRouting && RunContext::plugin() && sight.plugin().simulator())
                    sight.plugin().simulator()->afterDistriRouting(self, point, mpRouting);
            }
        }
    }
    // On a link, the target lanes towards the next road; they are also the route's target lanes.
    if (link)
        chooseTargetLanes(link, randomConnector, askPlugin);
    mlRouteTargetLanes = sight.change().targetLanes();
    // On a connector, the lane number becomes that of the lane connector's to-lane on the next link.
    if (connector && index.mpLaneConnector)
        if (GLink* to = runimage::gLink(mpNextRoad)) {
            const int at = to->mlGLane.indexOf(index.mpLaneConnector->toGLane());
            if (at >= 0)
                motion.setLaneNumber(at);
        }
    return mpNextRoad;
}

bool RouteFollower::assign(IRouting* routing, RoadAndSegmIndex& index)
{
    if (!routing) {
        clear();
        return true;
    }
    if (!routing->contain(index.mpRoad))
        return false;
    mpRouting = GRouting::iToGRouting(routing);
    mpNextRoad = nullptr;
    chooseNextRoad(index, false, false);
    return true;
}

bool RouteFollower::decisionPointOn(ISection* road) const
{
    GLink* link = runimage::gLink(road);
    if (link && link->mpGDecisionPoint)
        return true;
    return mSight.motion().drivenDistance() < 1;
}

// ---------------------------------------------------------------------------------------------
// Target lanes
// ---------------------------------------------------------------------------------------------

void RouteFollower::chooseTargetLanes(GLink* link, bool randomConnector, bool askPlugin)
{
    const Sight sight = mSight;
    using routechoice::positiveModulo;
    using routefollower::freeInLaneConnector;
    const MotionState& motion = sight.motion();
    LaneChanger& change = sight.change();
    change.clearTargetLanes();
    QList<int> ordinary;
    QList<int> bus;
    GBusLine* busLine = sight.vehicle() ? sight.vehicle()->busLine() : nullptr;
    GBusStation* station = sight.busStop().station();
    const double half = sight.record() ? sight.record()->mLength / 2 : 0;
    const QList<GLane*>& lanes = link->mlGLane;
    auto sortInto = [&](GLane* lane) { (lanetypes::isBusLane(lane) ? bus : ordinary).append(lanes.indexOf(lane)); };

    if (!mpRouting || busLine) {
        GConnector* next = runimage::gConnector(mpNextRoad);
        if (next) {
            ISection* afterNext = busLine ? busLine->nextRoad(next) : nullptr;
            for (GLane* lane : lanes) {
                for (GLaneConnector* lc : next->gLaneConnectors()) {
                    if (!lc || lc->fromGLane() != lane)
                        continue;
                    if (lanetypes::isBusLane(lane)) {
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
            if (busLine && station && station->gLane()) {
                const int stopLane = station->gLane()->number();
                if (!bus.contains(stopLane))
                    bus.append(stopLane);
            }
        } else {
            GLane* current = lanes.value(motion.laneNumber(), nullptr);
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
            if (askPlugin && RunContext::plugin() && sight.plugin().simulator())
                fromCurrent = sight.plugin().simulator()->candidateLaneConnectors(
                    routefollower::hookVehicle(sight.vehicle()), fromCurrent);
            const NeighbourPart& neighbours = sight.neighbours();
            const bool leaderHolds = neighbours.frontOnOtherRoad() ||
                                     (neighbours.record().mpFront && neighbours.record().mSpeedFront > motion.speed());
            if (fromCurrent.isEmpty()) {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane() && lc->fromGLane() != current)
                        sortInto(lc->fromGLane());
            } else if (mpAsks->toLaneEnd() - half < RunContext::metresToPixels(50) && leaderHolds) {
                // The lane connector from the current lane that is freest at its start, one of
                // them at random when every one is free for more than 100 m.
                QList<GLaneConnector*> candidates;
                for (ILaneConnector* lc : fromCurrent)
                    if (GLaneConnector* g = lc ? runimage::gLaneConnector(lc) : nullptr)
                        candidates.append(g);
                bool allFree = !candidates.isEmpty();
                for (GLaneConnector* lc : candidates)
                    allFree = allFree && freeInLaneConnector(lc, false) > RunContext::metresToPixels(100);
                GLaneConnector* taken =
                    allFree ? candidates.at(int(positiveModulo(mpAsks->randomNumber(), candidates.size())))
                            : routefollower::freestAtStart(
                                  candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, false); });
                if (taken && taken->gConnector()) {
                    mpNextRoad = taken->gConnector();
                    if (motion.laneNumber() >= 0 && motion.laneNumber() < lanes.size())
                        ordinary.append(motion.laneNumber());
                } else if (randomConnector && !link->mlToGConnector.isEmpty()) {
                    const int count = link->mlToGConnector.size();
                    mpNextRoad = link->mlToGConnector.at(int(positiveModulo(mpAsks->randomNumber(), count)));
                    if (motion.laneNumber() >= 0 && motion.laneNumber() < lanes.size())
                        ordinary.append(motion.laneNumber());
                }
            } else {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane())
                        sortInto(lc->fromGLane());
            }
        }
    } else {
        const QList<QPair<long, long>> pairs = routeLanePairs(false);
        QSet<long> fromIds;
        for (const auto& pair : pairs)
            fromIds.insert(pair.first);
        for (GLane* lane : lanes)
            if (lane && fromIds.contains(lane->id()))
                sortInto(lane);
    }

    if (busLine) {
        change.setTargetLanes(bus.isEmpty() ? ordinary : bus);
        if (!bus.isEmpty() && !sight.busStop().station() && mpAsks->toLaneEnd() - half < RunContext::metresToPixels(50))
            change.addTargetLanes(ordinary);
    } else {
        change.setTargetLanes(ordinary.isEmpty() ? bus : ordinary);
    }
}

// ---------------------------------------------------------------------------------------------
// The lane connector ahead
// ---------------------------------------------------------------------------------------------

void RouteFollower::chooseLaneConnector(RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    using routefollower::freeInLaneConnector;
    MotionState& motion = sight.motion();
    GLink* link = runimage::gLink(index.mpRoad);
    GConnector* next = runimage::gConnector(mpNextRoad);
    if (!link || !next || motion.laneNumber() < 0 || motion.laneNumber() >= link->mlGLane.size())
        return;
    GLane* lane = link->mlGLane.at(motion.laneNumber());
    const bool byRoute = mpRouting && !(sight.vehicle() && sight.vehicle()->busLine());
    // The lane connections the route allows, and of them the candidates from the current lane.
    QList<QPair<long, long>> allowed;
    if (byRoute)
        allowed = routeLanePairs(true);
    QList<GLaneConnector*> candidates;
    for (GLaneConnector* lc : next->gLaneConnectors()) {
        if (!lc || lc->fromGLane() != lane || !lc->toGLane())
            continue;
        if (byRoute && !allowed.contains({lc->fromGLane()->id(), lc->toGLane()->id()}))
            continue;
        candidates.append(lc);
    }
    GLaneConnector* taken =
        routefollower::freestAtStart(candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, true); });
    // On a short connector the route's lane connector whose to-lane is freest at its start.
    if (!taken && next->length() < RunContext::metresToPixels(50) && byRoute)
        taken = routefollower::freestAtStart(candidates, [](GLaneConnector* lc) {
            double d = 0;
            lanelists::distanceNearestToStartInLane(lc->toGLane(), d);
            return d;
        });
    // With a lane connector taken, the vehicle is set on it.
    if (!taken)
        return;
    motion.change([&](RoadAndSegmIndex& p) { p.mpLaneConnector = taken; });
    index.mpLaneConnector = taken;
    mbLaneConnectorChosen = true;
}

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
