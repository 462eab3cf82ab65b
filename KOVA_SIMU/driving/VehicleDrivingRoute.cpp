// Route following: the road after the current one (the connector at the link's end, or the
// link after a connector), the route taken at a decision point (the route part's choice), the target lanes of the link
// and the lane connector into the next connector. Runs in the worker thread that drives the
// vehicle; the route's lane-connection table is shared by every vehicle on the route and is
// read and extended under its own lock. The route state these decisions keep (route, next road,
// the route's target lanes, the re-route request, the lane connector choice) is the vehicle's
// RouteFollower.
#include "RunImage.h"
#include "RunImageItems.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>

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
#include "GraphicsScene.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "LCStruct.h"
#include "Lane.h"
#include "LaneTypes.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleSupervisor.h"

namespace {

long positiveModulo(long value, long count)
{
    return count > 0 ? ((value % count) + count) % count : 0;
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
    RunContext::vehicles().distanceNearestToStartInLaneConnector(lc, d, crossSections);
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
        mRoute.setNextRoad(nullptr);
        return nullptr;
    }
    // 2. The plug-in may keep the vehicle from looking ahead (a road it writes is not used).
    if (isPluginHookDue(SimulatorHook::beforeNextRoad, mPlugin.steps().steps_beforeNextRoad)) {
        QGraphicsItem* road = nullptr;
        bool keepOn = true;
        mPlugin.simulator()->beforeNextRoad(self, road, keepOn);
        if (!keepOn)
            return mRoute.nextRoad();
    }
    GLink* link = castRoadToGLink(index.mpRoad);
    GConnector* connector = castRoadToGConnector(index.mpRoad);
    GBusLine* busLine = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    if (busLine) {
        // A bus follows its line.
        mRoute.setNextRoad(busLine->nextRoad(index.mpRoad));
    } else {
        // 4. Before a decision point the vehicle waits for the draw there.
        GDecisionPoint* point = link ? link->mpGDecisionPoint : nullptr;
        if (point && mMotion.distanceInRoad() < link->mrDeciPointDist) {
            mRoute.setNextRoad(nullptr);
            if (!point->mlGRouting.isEmpty() && mRoute.routing() && mRoute.routing()->decisionPoint())
                mRoute.setRouting(nullptr);
            return nullptr;
        }
        // 5. A road off the route ends the route (the route's own answer for such a road is its
        // first road, which would send the vehicle back).
        mRoute.continueRoute(index.mpRoad);
        // Without a next road yet: the connector's to-link on a connector, or a route drawn at the decision
        // point.
        if (!mRoute.nextRoad()) {
            if (connector) {
                mRoute.setNextRoad(connector->toGLink());
            } else if (point) {
                if (point->mlRoutingCounter.isEmpty())
                    for (int i = 0; i < point->mlGRouting.size(); ++i)
                        point->mlRoutingCounter.append(0);
                if (!point->mlGRouting.isEmpty())
                    mRoute.chooseAt(point, {index.mpRoad, mMotion.laneNumber(), getRandomNumber(), RunContext::simuTimeMs()});
                if (mRoute.routing() && RunContext::plugin() && mPlugin.simulator())
                    mPlugin.simulator()->afterDistriRouting(self, point, mRoute.routing());
            }
        }
    }
    // On a link, the target lanes towards the next road; they are also the route's target lanes.
    if (link)
        calcTargetLanes(link, index, bRandomConnector, bFlag);
    mRoute.setRouteTargetLanes(mLaneChange.state().targetLanes());
    // On a connector, the lane number becomes that of the lane connector's to-lane on the next link.
    if (connector && index.mpLaneConnector)
        if (GLink* to = castRoadToGLink(mRoute.nextRoad())) {
            const int at = to->mlGLane.indexOf(index.mpLaneConnector->toGLane());
            if (at >= 0)
                mMotion.setLaneNumber(at);
        }
    return mRoute.nextRoad();
}

// ---------------------------------------------------------------------------------------------
// Target lanes
// ---------------------------------------------------------------------------------------------

void VehicleDriving::calcTargetLanes(GLink* link, RoadAndSegmIndex& index, bool bRandomConnector, bool bFlag)
{
    Q_UNUSED(index);
    mLaneChange.state().clearTargetLanes();
    QList<int> ordinary;
    QList<int> bus;
    GBusLine* busLine = mpGVehicle ? mpGVehicle->busLine() : nullptr;
    const double half = mpVehicle ? mpVehicle->mLength / 2 : 0;
    const QList<GLane*>& lanes = link->mlGLane;
    auto sortInto = [&](GLane* lane) { (lanetypes::isBusLane(lane) ? bus : ordinary).append(lanes.indexOf(lane)); };

    if (!mRoute.routing() || busLine) {
        GConnector* next = castRoadToGConnector(mRoute.nextRoad());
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
            if (busLine && mBusStop.station() && mBusStop.station()->gLane()) {
                const int stopLane = mBusStop.station()->gLane()->number();
                if (!bus.contains(stopLane))
                    bus.append(stopLane);
            }
        } else {
            GLane* current = lanes.value(mMotion.laneNumber(), nullptr);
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
            if (bFlag && RunContext::plugin() && mPlugin.simulator())
                fromCurrent = mPlugin.simulator()->candidateLaneConnectors(vehicle(), fromCurrent);
            const bool leaderHolds =
                mNeighbours.frontOnOtherRoad() ||
                (mNeighbours.record().mpFront && mNeighbours.record().mSpeedFront > mMotion.speed());
            if (fromCurrent.isEmpty()) {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane() && lc->fromGLane() != current)
                        sortInto(lc->fromGLane());
            } else if (quickDistToEnd() - half < RunContext::metresToPixels(50) && leaderHolds) {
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
                    allFree
                        ? candidates.at(int(positiveModulo(getRandomNumber(), candidates.size())))
                        : freestAtStart(candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, false); });
                if (taken && taken->gConnector()) {
                    mRoute.setNextRoad(taken->gConnector());
                    if (mMotion.laneNumber() >= 0 && mMotion.laneNumber() < lanes.size())
                        ordinary.append(mMotion.laneNumber());
                } else if (bRandomConnector && !link->mlToGConnector.isEmpty()) {
                    const int count = link->mlToGConnector.size();
                    mRoute.setNextRoad(link->mlToGConnector.at(int(positiveModulo(getRandomNumber(), count))));
                    if (mMotion.laneNumber() >= 0 && mMotion.laneNumber() < lanes.size())
                        ordinary.append(mMotion.laneNumber());
                }
            } else {
                for (GLaneConnector* lc : all)
                    if (lc->fromGLane())
                        sortInto(lc->fromGLane());
            }
        }
    } else {
        const QList<QPair<long, long>> pairs = mRoute.routeLanePairs(false);
        QSet<long> fromIds;
        for (const auto& pair : pairs)
            fromIds.insert(pair.first);
        for (GLane* lane : lanes)
            if (lane && fromIds.contains(lane->id()))
                sortInto(lane);
    }

    if (busLine) {
        mLaneChange.state().setTargetLanes(bus.isEmpty() ? ordinary : bus);
        if (!bus.isEmpty() && !mBusStop.station() && quickDistToEnd() - half < RunContext::metresToPixels(50))
            mLaneChange.state().addTargetLanes(ordinary);
    } else {
        mLaneChange.state().setTargetLanes(ordinary.isEmpty() ? bus : ordinary);
    }
}

// ---------------------------------------------------------------------------------------------
// The lane connector ahead
// ---------------------------------------------------------------------------------------------

void VehicleDriving::nextLaneConnector(RoadAndSegmIndex& index, bool bLock)
{
    GLink* link = castRoadToGLink(index.mpRoad);
    GConnector* next = castRoadToGConnector(mRoute.nextRoad());
    if (!link || !next || mMotion.laneNumber() < 0 || mMotion.laneNumber() >= link->mlGLane.size())
        return;
    GLane* lane = link->mlGLane.at(mMotion.laneNumber());
    const bool isBus = mpGVehicle && mpGVehicle->busLine();
    // 1. The lane connections the route allows.
    QList<QPair<long, long>> allowed;
    if (mRoute.routing() && !isBus)
        allowed = mRoute.routeLanePairs(true);
    // 2. The candidates from the current lane.
    QList<GLaneConnector*> candidates;
    for (GLaneConnector* lc : next->gLaneConnectors()) {
        if (!lc || lc->fromGLane() != lane || !lc->toGLane())
            continue;
        if (mRoute.routing() && !isBus && !allowed.contains({lc->fromGLane()->id(), lc->toGLane()->id()}))
            continue;
        candidates.append(lc);
    }
    GLaneConnector* taken = freestAtStart(candidates, [](GLaneConnector* lc) { return freeInLaneConnector(lc, true); });
    // 3. On a short connector the route's lane connector whose to-lane is freest at its start.
    if (!taken && next->length() < RunContext::metresToPixels(50) && mRoute.routing() && !isBus)
        taken = freestAtStart(candidates, [](GLaneConnector* lc) {
            double d = 0;
            RunContext::vehicles().distanceNearestToStartInLane(lc->toGLane(), d);
            return d;
        });
    // With a lane connector taken, the vehicle is set on it.
    if (!taken)
        return;
    setGLaneConnector(taken, bLock);
    index.mpLaneConnector = taken;
    mRoute.setLaneConnectorChosen(true);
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
    return mMotion.drivenDistance() < 1;
}
