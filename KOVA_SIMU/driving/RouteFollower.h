// The route following of one running vehicle: the route it follows (null when it drives without
// one), the road it takes after the current one, the lanes of the current link the route
// continues from, whether a re-route is due and whether the lane connector into the next
// connector has been chosen; it takes the route the route choice at a decision point answers
// (RouteChoice.h). Owned by the vehicle's VehicleDriving, which hands it once, when the
// driving is made, the vehicle's parts it reads and writes (VehicleParts) and the few questions it
// may ask (Asks). With them it chooses the road after the current one (chooseNextRoad, with the
// plug-in's hooks and the target lanes of the link towards it), the lane connector into the next
// connector (chooseLaneConnector) and takes a route assigned by a plug-in (assign). Of the rest of
// the vehicle it writes only the target lanes (the lane-change state), the lane number on a
// connector and the lane connector chosen (the position).
//
// Thread contract: written and read only by the thread that steps the vehicle (a worker in the
// workers' phase, the manager for its own lists), or while no worker runs (set-up, the tests); the
// window's route colouring reads the route at any time, so the route is a relaxed atomic. The
// route's lane-connection table is shared by every vehicle on the route and is read and extended
// under its own lock.
#pragma once
#include <QList>
#include <QPair>

#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"
#include "RouteChoice.h"
#include "VehicleParts.h"

class GConnector;
class GDecisionPoint;
class GLink;
class GRouting;
class GVehicle;
class IRouting;
class ISection;
class LaneChanger;
class MotionState;
class NeighbourPart;
class PluginPart;
class Vehicle;
struct RoadAndSegmIndex;
namespace busstops {
class BusStopProcedure;
}

class KOVA_SIMU_EXPORT RouteFollower
{
public:
    RouteFollower() = default;
    RouteFollower(const RouteFollower&) = delete;
    RouteFollower& operator=(const RouteFollower&) = delete;

    // What the route following asks the vehicle when it needs it.
    class Asks
    {
    public:
        // The vehicle's random number (the same one until the vehicle draws again).
        virtual long randomNumber() = 0;
        // The distance left to the end of the own lane or lane connector, px.
        virtual double toLaneEnd() = 0;
        // Whether a hook the plug-in's simulator answers, with the vehicle's steps per call, is
        // due in this batch.
        virtual bool hookDue(int steps) = 0;

    protected:
        ~Asks() = default;
    };
    // Hands the follower the vehicle's parts and its answers (once, when the driving is made; a
    // pooled vehicle that starts a new trip gets a new driving, and with it a new follower); the
    // decisions below need them. Of the parts it reads the running vehicle (its bus line; the
    // vehicle the plug-in's hooks are given), the record (its length; null: none), the motion
    // (the lane number and lane connector chosen go there), the plug-in part, the lane-change state
    // (the target lanes of the link, which it sets), the bus stop part (the station ahead) and the
    // neighbours (the leader, and whether it is on another road). Both must outlive the follower.
    void bind(const VehicleParts& parts, Asks& asks)
    {
        mSight = Sight(parts);
        mpAsks = &asks;
    }
    void bind(const VehicleParts&&, Asks&) = delete;

    // The road after the one of index (null without a road, before the decision point or at the
    // route's end): the plug-in may keep the vehicle from looking ahead; a bus follows its line;
    // a route continues, a connector leads to its link, a decision point draws a route. On a link
    // the target lanes towards it follow (randomConnector: without a route near the link's end
    // behind a slow leader, a connector may be drawn; askPlugin: the plug-in may narrow the lane
    // connectors from the own lane), and they are also the route's target lanes; on a connector
    // the lane number becomes that of the lane connector's to-lane on the next link.
    ISection* chooseNextRoad(RoadAndSegmIndex& index, bool randomConnector, bool askPlugin);
    // The lane connector from the own lane of the link of index into the next connector that the
    // route allows and is freest at its start (on a short connector, by its to-lane), set on the
    // vehicle and in index; nothing off a link or without a connector next.
    void chooseLaneConnector(RoadAndSegmIndex& index);
    // A route assigned to the vehicle at index (null: none, true): refused (false, nothing
    // changed) when it does not hold the vehicle's road; else followed from there on.
    bool assign(IRouting* routing, RoadAndSegmIndex& index);
    // Whether road is a link with a decision point, or the vehicle has not driven yet (less than
    // a pixel).
    bool decisionPointOn(ISection* road) const;

    // The route followed; null without one.
    GRouting* routing() const { return mpRouting; }
    // The road after the current one; null while it is not chosen yet.
    ISection* nextRoad() const { return mpNextRoad; }
    void setRouting(GRouting* routing) { mpRouting = routing; }
    void setNextRoad(ISection* road) { mpNextRoad = road; }
    // Neither a route nor a next road (a new vehicle, a vehicle set onto another road).
    void clear()
    {
        mpRouting = nullptr;
        mpNextRoad = nullptr;
    }
    // Takes routing, a route drawn at a decision point, and from it the road after road: null when
    // road is off the route (the route's own answer for such a road, its first road, would send the
    // vehicle back). A null routing ends the route and keeps the next road.
    void takeRouting(GRouting* routing, ISection* road);
    // With a route and no next road yet, the route's road after road; a road off the route ends
    // the route.
    void continueRoute(ISection* road);

    // The lanes of the current link the route continues from, as the route following last
    // computed them (the lane changes take them near the link's end).
    const QList<int>& routeTargetLanes() const { return mlRouteTargetLanes; }
    void setRouteTargetLanes(const QList<int>& lanes) { mlRouteTargetLanes = lanes; }
    void clearRouteTargetLanes() { mlRouteTargetLanes.clear(); }

    // A re-route is due after the vehicle changed road (the next travel recomputes the speed and
    // the next road first).
    bool reRouteDue() const { return mbReRouteDue; }
    void requestReRoute() { mbReRouteDue = true; }
    // Whether a re-route is due, clearing the request.
    bool takeReRoute()
    {
        if (!mbReRouteDue)
            return false; // asked every travel: no store when nothing is due
        mbReRouteDue = false;
        return true;
    }

    // Whether the lane connector into the next connector has been chosen on this link.
    bool laneConnectorChosen() const { return mbLaneConnectorChosen; }
    void setLaneConnectorChosen(bool chosen) { mbLaneConnectorChosen = chosen; }

    // The route's allowed (from-lane id, to-lane id) pairs for the next road when it is a
    // connector, found through the route's paths: the first connector of a path's consecutive
    // links that is the next road. With addAll, a connector the route lists no pair for gets every
    // lane connection of that connector, from then on, for every vehicle on the route. Empty
    // without a route or when the next road is no connector on the route's paths.
    QList<QPair<long, long>> routeLanePairs(bool addAll);

    // The route choice at a decision point (RouteChoice.h) when the vehicle has passed it
    // without a route, or the draw by the shares alone, with the route it answers taken with the
    // road after the current one; a choice of none changes nothing.
    using ChoiceInput = routechoice::Input;
    void chooseAt(GDecisionPoint* point, const ChoiceInput& in) { take(routechoice::at(point, in), in.road); }
    void drawAt(GDecisionPoint* point, const ChoiceInput& in) { take(routechoice::drawn(point, in), in.road); }

private:
    void take(const routechoice::Choice& choice, ISection* road)
    {
        if (choice.taken)
            takeRouting(choice.routing, road);
    }
    // The target lanes of link towards the next road (chooseNextRoad's arguments).
    void chooseTargetLanes(GLink* link, bool randomConnector, bool askPlugin);

    // The vehicle's parts as the route following has them (see bind).
    class Sight
    {
    public:
        Sight() = default;
        explicit Sight(const VehicleParts& parts) : mpParts(&parts) {}
        GVehicle* vehicle() const { return mpParts->running; }
        const Vehicle* record() const { return mpParts->record; }
        MotionState& motion() const { return *mpParts->motion; }
        const PluginPart& plugin() const { return *mpParts->plugin; }
        LaneChanger& change() const { return *mpParts->change; }
        const busstops::BusStopProcedure& busStop() const { return *mpParts->busStop; }
        const NeighbourPart& neighbours() const { return *mpParts->neighbours; }

    private:
        const VehicleParts* mpParts = nullptr;
    };

    Sight mSight;
    Asks* mpAsks = nullptr;
    RelaxedAtomic<GRouting*> mpRouting = nullptr; // read by the window's painting
    ISection* mpNextRoad = nullptr;
    QList<int> mlRouteTargetLanes;
    bool mbReRouteDue = false;
    bool mbLaneConnectorChosen = false;
};
