// The speeds of one running vehicle (VehicleSpeeds.h): the inputs gathered from the vehicle's
// parts, the network and the plug-in, the arithmetic SpeedRules', the lamp and bus-station rules
// speedtracing's. Runs in the worker thread that drives the vehicle.
#include "VehicleSpeeds.h"

#include <cmath>

#include "BusStopProcedure.h"
#include "CarFollowingLaws.h"
#include "CautionReactions.h"
#include "Connector.h"
#include "CustomerSimulator.h"
#include "DrivingPluginCalls.h"
#include "DrivingStates.h"
#include "FollowingChoice.h"
#include "FollowingLaw.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "LaneChanger.h"
#include "Link.h"
#include "MotionState.h"
#include "NeighbourPart.h"
#include "NetItemType.h"
#include "ObstaclesAhead.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SpeedRules.h"
#include "SpeedTracing.h"
#include "StepBounds.h"
#include "StepHookGate.h"
#include "SteppedOnThisThread.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

// ---------------------------------------------------------------------------------------------
// What the part reads of the vehicle
// ---------------------------------------------------------------------------------------------

inline GVehicle* VehicleSpeeds::Sight::running() const
{
    return mDriving.gvehicle();
}
inline const Vehicle* VehicleSpeeds::Sight::record() const
{
    return mDriving.vehicleRecord();
}
inline stephookgate::VehicleGate VehicleSpeeds::Sight::gate() const
{
    return mDriving.hookGate();
}
inline MotionState& VehicleSpeeds::Sight::motion() const
{
    return mDriving.motion();
}
inline StepBounds& VehicleSpeeds::Sight::bounds() const
{
    return mDriving.bounds();
}
inline const ObstaclesAhead& VehicleSpeeds::Sight::ahead() const
{
    return mDriving.ahead();
}
inline const NeighbourPart& VehicleSpeeds::Sight::neighbours() const
{
    return mDriving.neighbours();
}
inline FollowingChoice& VehicleSpeeds::Sight::choice() const
{
    return mDriving.followingChoice();
}
inline LaneChanger& VehicleSpeeds::Sight::change() const
{
    return mDriving.laneChanger();
}
inline FollowingLaw& VehicleSpeeds::Sight::law() const
{
    return mDriving.law();
}
inline const busstops::BusStopProcedure& VehicleSpeeds::Sight::busStop() const
{
    return mDriving.busStop();
}

// ---------------------------------------------------------------------------------------------
// What only the vehicle answers
// ---------------------------------------------------------------------------------------------

void VehicleSpeeds::Asks::reroute()
{
    // The position goes into a local of its own, so whatever the route choice does to the index
    // stays in this call.
    RoadAndSegmIndex index = mDriving.roadAndSegm();
    mDriving.route().chooseNextRoad(index, false, false);
}

double VehicleSpeeds::Asks::frontToLamp(GSignalLamp* lamp, RoadAndSegmIndex& index)
{
    return ObstaclesAhead::toLamp(lamp, true, {index, mDriving});
}

namespace {

// Gives the hooks the vehicle as the interface they take; a driving without a running vehicle
// passes null on to them.
IVehicle* selfOf(GVehicle* running)
{
    return running ? static_cast<IVehicle*>(running) : nullptr;
}

// The plug-in's lane limit (km/h, passed and taken back unconverted by both forms).
bool pluginLaneLimit(CustomerSimulator* plugin, GLink* link, int laneNumber, double& limitKmh)
{
    // The hook works on a copy: an answer counts when it returns true, and a value written by a
    // hook that returns false must not reach limitKmh.
    double out = limitKmh;
    if (plugin->calcSpeedLimitByLane(link, laneNumber, out)) {
        limitKmh = out;
        return true;
    }
    // The first form may have written to the copy before declining, so the second form starts
    // again from the limit the caller gave.
    out = limitKmh;
    UnitOfMeasure unit = Metric;
    if (plugin->calcSpeedLimitByLane(link, laneNumber, out, &unit)) {
        limitKmh = out;
        return true;
    }
    return false;
}

// Divides by 3.6 for m/s, then by the scale in metres per pixel. At 0.5 m per pixel, 72 km/h is 20
// m/s and so 40 px/s.
double pixelsPerSecond(double kmh)
{
    return kmh / 3.6 / RunContext::scale();
}

// The speed limit (or the minimum speed) of a road in km/h: a link's own, a connector's from the link it
// starts on, 80 km/h without a road.
double roadSpeedKmh(ISection* road, bool limit)
{
    // The fallback serves both questions: without a road the limit and the minimum speed are both
    // 80 km/h.
    if (!road)
        return 80;
    if (ILink* link = road->castToLink())
        return limit ? link->limitSpeed() : link->minSpeed();
    if (IConnector* connector = road->castToConnector())
        return limit ? connector->limitSpeed() : connector->minSpeed();
    return 80;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// What the speeds read of the vehicle
// ---------------------------------------------------------------------------------------------

// The link whose limits a road has: the road itself when it is a link, the link a connector starts on.
GLink* VehicleSpeeds::limitingLink(ISection* road) const
{
    // Unlike roadSpeedKmh there is no default here: null tells the caller that no link's limits
    // apply, and takeLaneSpeeds and onLane then fall back on the vehicle's own desired speed.
    if (!road)
        return nullptr;
    if (ILink* link = road->castToLink())
        return runimage::gLink(link);
    if (GConnector* connector = runimage::gConnector(road->castToConnector()))
        return connector->fromGLink();
    return nullptr;
}

// The bus line's desired speed for a bus, the record's desired speed otherwise (px/s).
double VehicleSpeeds::ownDesiredSpeed() const
{
    const Sight sight = mSight;
    if (sight.running() && sight.running()->busLine())
        return sight.running()->busLine()->desirSpeed(Default);
    return sight.record() ? sight.record()->mDesirSpeed : 0;
}

long VehicleSpeeds::typeCode() const
{
    // Without a record the code is 0, which cautionDesiredSpeed's test (up to 13) counts as a
    // motor vehicle; followNormally's similar test asks for a record as well.
    const Sight sight = mSight;
    return sight.record() ? sight.record()->mVehicleType.vehicleTypeCode : 0;
}

// The plug-in's desired speed (two forms); true with the answer in speed.
bool VehicleSpeeds::askDesiredSpeed(double& speed) const
{
    // To be called once the gate has said that the hook is due or overridden, because the plug-in
    // pointer is used as it comes. The speed is in px/s; the scale goes along for the form that
    // names a unit.
    const Sight sight = mSight;
    CustomerSimulator* plugin = sight.gate().plugin().simulator();
    IVehicle* self = selfOf(sight.running());
    return DrivingPluginCalls::askBothForms(
        speed, RunContext::scale(), [&](double& v) { return plugin->reCalcdesirSpeed(self, v); },
        [&](double& v, UnitOfMeasure* unit) { return plugin->reCalcdesirSpeed(self, v, unit); });
}

// The caution reactions' desired speed (false: speed unchanged), with the new route they may ask for.
// Only a vehicle with connected-vehicle information has cautions: most vehicles are answered here,
// as the reactions would answer them, without the call.
// Asked with every desired speed, and most vehicles have no V2X record: in line, so that the check
// is all it costs them.
__attribute__((always_inline)) inline bool VehicleSpeeds::cautionDesiredSpeed(double& speed)
{
    const Sight sight = mSight;
    V2xDynaInfo* info = sight.running() ? sight.running()->v2xDynaInfo() : nullptr;
    if (!info)
        return false;
    // The new route is a second answer, independent of the returned one: the reactions may ask for
    // it while leaving the speed alone, so it is handled before the return and whatever lowered
    // says.
    bool reroute = false;
    const bool motor = typeCode() <= 13;
    const bool lowered = cautions::CautionReactions(info).re_reCalcdesirSpeed(motor, speed, reroute);
    if (reroute)
        sight.asks().reroute();
    return lowered;
}

// A vehicle without V2X information gets 0, and that 0 is what SpeedRules::linkLaneSpeeds receives
// for it.
double VehicleSpeeds::cautionLimitNearby() const
{
    const Sight sight = mSight;
    V2xDynaInfo* info = sight.running() ? sight.running()->v2xDynaInfo() : nullptr;
    return info ? cautions::CautionReactions(info).cautionLimitNearby() : 0;
}

// The road as the vehicle's getCurrRoad gives it.
ISection* VehicleSpeeds::currentRoad() const
{
    // The thread stepping this vehicle reads the road through ownRoad; a caller on another thread,
    // such as a script asking for the road limit, must take the roadAlone way.
    const Sight sight = mSight;
    return steppedonthisthread::isStepping(sight.owner()) ? sight.motion().ownRoad() : sight.motion().roadAlone();
}

// ---------------------------------------------------------------------------------------------
// Desired speed, limits, lane speeds
// ---------------------------------------------------------------------------------------------

double VehicleSpeeds::desired(UnitOfMeasure unit)
{
    const double scale = RunContext::scale();
    // Stays 0 on a link, and on a connector without a record, so 0 is what the rule sees when no
    // connector speed applies.
    double connectorKmh = 0;
    ISection* road = currentRoad();
    if (road && road->gtype() == NetItemType::GConnectorType) {
        GConnector* connector = runimage::gConnector(road->castToConnector());
        if (connector && connector->connectorRecord())
            connectorKmh = connector->connectorRecord()->desiredSpeed;
    }
    const ObstaclesAhead& ahead = mSight.ahead();
    // The record's desired speed goes in here for a bus too; the bus line's speed comes in through
    // ownDesiredSpeed, which takeLaneSpeeds uses for the lane range. The range read from the
    // bounds is the one last stored there, so takeLaneSpeeds has to run first for a new position
    // to count.
    double s = SpeedRules::desiredSpeed(
        mSight.record() ? mSight.record()->mDesirSpeed : 0, ahead.lamp() != nullptr, ahead.reduceArea() != nullptr,
        ahead.reduceAreaSpeed(), mSight.bounds().laneMaxSpeed(), mSight.bounds().laneMinSpeed(), connectorKmh, scale);
    // A plug-in answer is final: the caution reactions are then not asked, so this call cannot
    // start a reroute either. If the hook is not due or declines, the rule's speed goes on to the
    // reactions, unless the vehicle is cloud-checked.
    bool byPlugin = false;
    if (mSight.gate().due(SimulatorHook::reCalcdesirSpeed, mSight.gate().plugin().steps().steps_reCalcdesirSpeed))
        byPlugin = askDesiredSpeed(s);
    if (!byPlugin && !(mSight.running() && mSight.running()->isCloudChecked())) {
        // The caution reactions may lower the speed in front of a zone a caution names.
        double out = s;
        if (cautionDesiredSpeed(out))
            s = out;
    }
    // The work above is in px/s; multiplying by metres per pixel gives m/s, so 40 px/s at 0.5 m
    // per pixel is returned as 20.
    return unit == Metric ? s * scale : s;
}

// Not a plain read: it goes through desired, which can call the plug-in and let a caution choose a
// new route. With a record maximum of 30 px/s and a desired speed of 35 the answer is 35.
double VehicleSpeeds::maxSpeed()
{
    const double desiredNow = desired(Default);
    const Vehicle* record = mSight.record();
    return std::max(record ? record->mMaxSpeed : 0.0, desiredNow);
}

// Metric here means m/s, not km/h: a limit of 72 km/h gives 20, or 40 px/s at 0.5 m per pixel.
double VehicleSpeeds::roadLimit(UnitOfMeasure unit) const
{
    const double kmh = roadSpeedKmh(currentRoad(), true);
    return unit == Metric ? kmh / 3.6 : pixelsPerSecond(kmh);
}

double VehicleSpeeds::roadMinimum(UnitOfMeasure unit) const
{
    const double kmh = roadSpeedKmh(currentRoad(), false);
    return unit == Metric ? kmh / 3.6 : pixelsPerSecond(kmh);
}

// Settles the range in layers. The link's limit is the start, the plug-in's lane limit replaces
// it, the lane's own limit is tried if the plug-in gave none, and without either SpeedRules
// derives the range from the link's limit and the desired speed. The plug-in's calcMaxLimitedSpeed
// then has the last word on the maximum.
void VehicleSpeeds::takeLaneSpeeds(RoadAndSegmIndex& index, bool first)
{
    const Sight sight = mSight;
    // Without a road the bounds keep their range and calcMaxLimitedSpeed is not asked.
    if (!index.mpRoad)
        return;
    const stephookgate::VehicleGate gate = sight.gate();
    StepBounds& bounds = sight.bounds();
    GVehicle* const running = sight.running();
    GLink* link = limitingLink(index.mpRoad);
    if (!link) {
        // With no link to take limits from, the vehicle's own desired speed becomes the maximum
        // and the stored minimum stays as it was.
        bounds.setLaneMaxSpeed(ownDesiredSpeed());
    } else {
        double desired = ownDesiredSpeed();
        double limitKmh = link->limitSpeed();
        bool laneLimitFound = false;
        bool desiredByPlugin = false;
        // One due test, on the steps of reCalcdesirSpeed, covers both hooks, so the lane limit is
        // asked here at that hook's rhythm; onLane goes by the steps of calcSpeedLimitByLane
        // instead. Because the test names no hook, each one is checked with overrides before it is
        // called.
        if (first && gate.due(gate.plugin().steps().steps_reCalcdesirSpeed)) {
            if (gate.plugin().overrides(SimulatorHook::reCalcdesirSpeed))
                desiredByPlugin = askDesiredSpeed(desired);
            if (gate.plugin().overrides(SimulatorHook::calcSpeedLimitByLane))
                laneLimitFound =
                    pluginLaneLimit(gate.plugin().simulator(), link, sight.motion().laneNumber(), limitKmh);
        }
        const int laneNumber = sight.motion().laneNumber();
        // A plug-in limit keeps the lane's own from being asked. The lane number must be checked
        // before at(); a number outside the link's lanes leaves the link's limit in place and
        // takes the SpeedRules path below.
        if (!laneLimitFound && laneNumber >= 0 && laneNumber < link->mlGLane.size()) {
            double minimumKmh = 0;
            laneLimitFound = link->mlGLane.at(laneNumber)->getLimtSpeed(int(typeCode()), limitKmh, minimumKmh);
        }
        // Same precedence as in desired: the reactions are passed over when the plug-in answered
        // or the vehicle is cloud-checked. This runs even if a lane limit was found, so a caution
        // can still ask for a new route although the desired speed is then not used.
        if (!desiredByPlugin && !(running && running->isCloudChecked())) {
            double out = desired;
            if (cautionDesiredSpeed(out))
                desired = out;
        }
        // A lane limit becomes the maximum directly, whatever the desired speed, and the minimum
        // in the bounds is not rewritten. A limit of 54 km/h at 0.5 m per pixel is stored as 30
        // px/s.
        if (laneLimitFound) {
            bounds.setLaneMaxSpeed(pixelsPerSecond(limitKmh));
        } else {
            const bool aircraft = running && running->isAirplane();
            const SpeedRules::LaneSpeeds speeds = SpeedRules::linkLaneSpeeds(
                limitKmh, desired, aircraft, link->minSpeed(), cautionLimitNearby(), RunContext::scale());
            bounds.setLaneMinSpeed(speeds.min);
            bounds.setLaneMaxSpeed(speeds.max);
        }
    }
    // Comes after both branches because the hook starts from the maximum just stored, including
    // the one set without a link; when it declines, that maximum stands.
    if (gate.due(SimulatorHook::calcMaxLimitedSpeed, gate.plugin().steps().steps_calcMaxLimitedSpeed)) {
        IVehicle* self = selfOf(running);
        CustomerSimulator* plugin = gate.plugin().simulator();
        double limit = bounds.laneMaxSpeed();
        if (DrivingPluginCalls::askBothForms(
                limit, RunContext::scale(), [&](double& v) { return plugin->calcMaxLimitedSpeed(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->calcMaxLimitedSpeed(self, v, unit); }))
            bounds.setLaneMaxSpeed(limit);
    }
}

// Follows the layers of takeLaneSpeeds for a lane the vehicle need not be on, but does not ask
// calcMaxLimitedSpeed, so its answer can differ from the maximum stored for the same lane. The
// bounds are not written, yet desired may call the plug-in or lead to a reroute.
double VehicleSpeeds::onLane(RoadAndSegmIndex& index, int laneNumber)
{
    const Sight sight = mSight;
    if (!index.mpRoad)
        return sight.bounds().laneMaxSpeed();
    GLink* link = limitingLink(index.mpRoad);
    if (!link)
        return ownDesiredSpeed();
    // A lane number the link does not have gets the maximum in force on the present lane, the same
    // answer as without a road.
    if (laneNumber < 0 || laneNumber >= link->mlGLane.size())
        return sight.bounds().laneMaxSpeed();
    GVehicle* const running = sight.running();
    // A bus takes its line's speed as it is; other vehicles take the full desired speed, with the
    // plug-in's or the cautions' say already in it.
    const double speed = (running && running->busLine()) ? running->busLine()->desirSpeed(Default) : desired();
    double limitKmh = link->limitSpeed();
    const stephookgate::VehicleGate gate = sight.gate();
    // The order of the tests matters: pluginLaneLimit uses the simulator unchecked, so the gate
    // has to agree first. On a connector the hook is skipped, and the lane tables of the link it
    // starts on answer.
    if (index.mpRoad->gtype() == NetItemType::GLinkType &&
        gate.due(SimulatorHook::calcSpeedLimitByLane, gate.plugin().steps().steps_calcSpeedLimitByLane) &&
        pluginLaneLimit(gate.plugin().simulator(), link, laneNumber, limitKmh))
        return pixelsPerSecond(limitKmh);
    double minimumKmh = 0;
    if (link->mlGLane.at(laneNumber)->getLimtSpeed(int(typeCode()), limitKmh, minimumKmh))
        return pixelsPerSecond(limitKmh);
    const bool aircraft = running && running->isAirplane();
    return SpeedRules::linkLaneSpeeds(limitKmh, speed, aircraft, link->minSpeed(), cautionLimitNearby(),
                                      RunContext::scale())
        .max;
}

double VehicleSpeeds::start(double speed, UnitOfMeasure unit)
{
    const Sight sight = mSight;
    // Converting before the sign test is harmless, since a positive scale keeps the sign: the
    // default of -1 still means the desired speed. A speed of 0 is a real value and starts the
    // vehicle standing.
    if (unit == Metric)
        speed /= RunContext::scale();
    if (speed < 0)
        speed = desired(Default);
    // Both speeds are set alike, so the first step does not see a change of speed that never took
    // place.
    sight.motion().setPreviousSpeed(speed);
    sight.motion().setSpeed(speed);
    return speed;
}

// ---------------------------------------------------------------------------------------------
// The speed update of one step
// ---------------------------------------------------------------------------------------------

double VehicleSpeeds::brakingLimit()
{
    const Sight sight = mSight;
    const Vehicle* record = sight.record();
    // The record's sign is dropped, so a deceleration stored as -12 or 12 gives the same positive
    // limit.
    const double maxDece = record ? std::abs(record->mMaxDece) : 0;
    // The type's maximum wins when it is the stronger one. At 0.5 m per pixel 9 m/s² is 18 px/s²:
    // a type with 12 may go up to 18 in an emergency, a type with 20 keeps 20.
    const double emergency = std::max(maxDece, RunContext::metresToPixels(kEmergencyDecelerationMetres));
    // Without a record, or with a maximum of 0, there is no ordinary braking to compare with, so
    // the emergency limit applies at once.
    if (maxDece <= 0)
        return emergency;
    GVehicle* leader = nullptr;
    double gap = 0, leaderSpeed = 0;
    {
        // The handle r must live as long as n, which may refer into it. The block copies the gap
        // and the leader's speed out and ends the read before the rule is worked out. On a virtual
        // lane the neighbours come from the virtual record instead.
        auto r = sight.neighbours().read();
        const NeighborVehicle& n = sight.motion().virtualLaneIndex() >= 0 ? sight.neighbours().virtualRecord() : *r;
        leader = n.mpFront;
        if (leader) {
            gap = n.mDistFront;
            leaderSpeed = leader->currSpeed(Default);
        }
    }
    // Without a leader, gap and leaderSpeed are still 0 and mean nothing; the flag before them
    // tells the rule so. The stop room is the one apply sets around its call of advance.
    return SpeedRules::brakingLimit(maxDece, emergency, sight.motion().speed(), sight.bounds().stopRoom(),
                                    leader != nullptr, gap, leaderSpeed);
}

void VehicleSpeeds::advance(double acce)
{
    const Sight sight = mSight;
    MotionState& motion = sight.motion();
    StepBounds& bounds = sight.bounds();
    const Vehicle* record = sight.record();
    // No law, rule or cap slows a vehicle faster than it can brake (see brakingLimit).
    const double limit = bounds.subStepLength() > 0 && acce < 0 ? brakingLimit() : HUGE_VAL;
    // While the vehicle is not braking, or the sub-step has no length, the limit is HUGE_VAL and
    // this cannot hold. Otherwise -30 against a limit of 18 becomes -18, and the motion is given
    // the reduced value so that its acceleration matches the braking really used.
    if (acce < -limit) {
        acce = -limit;
        motion.setAcceleration(acce);
    }
    // Has to come before the new speed is set: the update and the braking cap below both work from
    // the speed at the start of the sub-step.
    motion.setPreviousSpeed(motion.speed());
    // A maximum of 0 or less counts as not yet set; used as a cap it would hold the vehicle at a
    // standstill.
    if (bounds.laneMaxSpeed() <= 0)
        bounds.setLaneMaxSpeed(desired(Default));
    const double dt = bounds.subStepLength();
    const double capped = SpeedRules::advancedSpeed(motion.previousSpeed(), acce, dt, bounds.laneMaxSpeed(),
                                                    sight.choice().type(), typeCode());
    // The cap at the maximum speed in force (a slower road ahead, an entry above it) lowers the
    // speed no faster than the vehicle brakes either.
    const double maxDece = record && record->mMaxDece != 0 ? std::abs(record->mMaxDece)
                                                           : RunContext::metresToPixels(kEmergencyDecelerationMetres);
    // The bound here is the type's own maximum deceleration, or the emergency value when the
    // record gives none, and not the result of brakingLimit. A vehicle entering a slower road
    // therefore comes down to the new maximum over several steps if one is not enough.
    motion.setSpeed(SpeedRules::capAtBraking(capped, motion.previousSpeed(), acce, dt, maxDece));
    IVehicle* self = selfOf(sight.running());
    // The composite model speaks first and the plug-in then starts from its result. Both act after
    // the caps, so a speed set by either is stored as given, without being held to the lane
    // maximum or the braking limit again.
    if (IModelSimu* model = RunContext::modelSimulator()) {
        double speed = motion.speed();
        if (model->reSetSpeed(self, speed))
            motion.setSpeed(speed);
    }
    const stephookgate::VehicleGate gate = sight.gate();
    if (gate.due(SimulatorHook::reSetSpeed, gate.plugin().steps().steps_reSetSpeed)) {
        CustomerSimulator* plugin = gate.plugin().simulator();
        double speed = motion.speed();
        if (DrivingPluginCalls::askBothForms(
                speed, RunContext::scale(), [&](double& v) { return plugin->reSetSpeed(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->reSetSpeed(self, v, unit); }))
            motion.setSpeed(speed);
    }
}

bool VehicleSpeeds::averageAhead(double lookAhead, double& avgSpeed, RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    // The desired speed is put in first and stays when the neighbours report nothing ahead. It is
    // worked out on each call, with whatever hooks that brings.
    avgSpeed = desired(Default);
    double ahead = 0;
    if (sight.neighbours().averageSpeedAhead(lookAhead, index.mpRoad, QPointF(sight.motion().x(), sight.motion().y()),
                                             ahead))
        avgSpeed = ahead;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The speed of a step: plain car following here, the lamp and bus-station rules' answers applied
// ---------------------------------------------------------------------------------------------

void VehicleSpeeds::followNormally(RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    MotionState& motion = sight.motion();
    StepBounds& bounds = sight.bounds();
    const Vehicle* record = sight.record();
    // The speed at the start of the step; the maximum speed in force at least refreshed.
    motion.setPreviousSpeed(motion.speed());
    if (bounds.laneMaxSpeed() <= 0)
        bounds.setLaneMaxSpeed(desired(Default));
    // A negative speed is cleared before the law reads it. The line above has then kept the
    // negative value as the previous speed, but advance takes the previous speed anew from the
    // cleared one.
    if (motion.speed() < 0)
        motion.setSpeed(0);

    // A vehicle holding a current caution that follows normally and gets exactly minus its
    // maximum deceleration brakes with its own deceleration.
    const bool onVirtualLane = motion.virtualLaneIndex() >= 0;
    double acce = sight.law().ofStep(onVirtualLane, index);
    if (!onVirtualLane) {
        const V2xDynaInfo* info = sight.running() ? sight.running()->v2xDynaInfo() : nullptr;
        const double maxDece = record ? std::abs(record->mMaxDece) : 0;
        const double ownDece = record ? std::abs(record->mDesirDece) : 0;
        // The equality is meant exactly: only the law's full braking value is exchanged. With a
        // maximum of 12 and an own deceleration of 6, -12 becomes -6 while -11 stays -11.
        if (info && info->currCaution() && sight.choice().type() == DrivingStates::Following && acce == -maxDece)
            acce = -ownDece;
    }

    // On a virtual lane a motor vehicle is held to the maximum speed in force whatever its
    // following type; the shared update caps it under normal following only.
    const bool motor = record && record->mVehicleType.vehicleTypeCode <= 13;
    // The acceleration is replaced by the one that just reaches the maximum. At 30 px/s with 20
    // px/s² over 0.1 s the speed would be 32; for a maximum of 31 the acceleration becomes (31 -
    // 30) / 0.1 = 10. A vehicle already above the maximum gets a negative value, which advance
    // limits to what it can brake. The sub-step length is tested first because it is the divisor.
    if (onVirtualLane && motor && bounds.subStepLength() > 0 &&
        motion.speed() + acce * bounds.subStepLength() > bounds.laneMaxSpeed())
        acce = (bounds.laneMaxSpeed() - motion.speed()) / bounds.subStepLength();
    advance(acce);

    // A speed that is not a number becomes 0 rather than spreading.
    if (std::isnan(motion.speed()))
        motion.setSpeed(0);
}

// What the speed rules ask of the vehicle when a branch needs it.
class VehicleSpeeds::Asked final : public speedtracing::SpeedEnvironment
{
public:
    // Keeps references to the speeds and to the caller's index, so it must not outlive the call
    // that builds it; both users make it on the stack for one tracing.
    Asked(VehicleSpeeds& speeds, GSignalLamp* lamp, RoadAndSegmIndex& index)
        : mSpeeds(speeds), mpLamp(lamp), mIndex(index)
    {}
    double desiredSpeed() override { return mSpeeds.desired(Default); }
    // Asks the law for the real lane (false), whether or not the vehicle is on a virtual one.
    double carFollowingAcceleration() override { return mSpeeds.mSight.law().ofStep(false, mIndex); }
    const carfollowing::FollowingParameters& followingParameters() override
    {
        return mSpeeds.mSight.law().model().parameters();
    }
    double frontToLamp() override { return mSpeeds.mSight.asks().frontToLamp(mpLamp, mIndex); }
    double safeTimeInterval() override { return mSpeeds.mSight.law().state().safeTimeInterval; }
    double safeChangeDistance() override { return mSpeeds.mSight.change().safeChangeDistance(); }
    void leader(GVehicle*& front, double& gap) override
    {
        const NeighbourPart& neighbours = mSpeeds.mSight.neighbours();
        // As in brakingLimit, r has to stay alive while n is read. The front vehicle and the gap
        // are taken in one read so that they belong together; front is null when nobody is ahead.
        auto r = neighbours.read();
        const NeighborVehicle& n = mSpeeds.mSight.motion().virtualLaneIndex() >= 0 ? neighbours.virtualRecord() : *r;
        front = n.mpFront;
        gap = n.mDistFront;
    }
    // The vehicle must not be null, so a rule has to test the front it got from leader before
    // asking.
    double speedOf(GVehicle* vehicle) override { return vehicle->currSpeed(Default); }

private:
    VehicleSpeeds& mSpeeds;
    GSignalLamp* mpLamp;
    RoadAndSegmIndex& mIndex;
};

// Gathers in one go the values the tracings read whatever branch they take; what costs a
// calculation or a hook is left to Asked. Without a record the length and the acceleration figures
// keep SpeedInput's initial values.
speedtracing::SpeedInput VehicleSpeeds::speedInput() const
{
    const Sight sight = mSight;
    speedtracing::SpeedInput in;
    in.speed = sight.motion().speed();
    if (const Vehicle* record = sight.record()) {
        in.length = record->mLength;
        // The rules get magnitudes, so the sign in which the record stores a deceleration does not
        // matter to them.
        in.maxAcceleration = std::abs(record->mMaxAcce);
        in.ownDeceleration = std::abs(record->mDesirDece);
        in.maxDeceleration = std::abs(record->mMaxDece);
    }
    in.bus = sight.running() && sight.running()->busLine();
    in.followingType = sight.choice().type();
    const LaneChanger& change = sight.change();
    in.tracingType = change.tracingType();
    in.targetLaneDiff = change.targetLaneDiff();
    in.onTrace = change.onTrace();
    in.laneSwitchedOnTrace = change.laneSwitchedOnTrace();
    in.lamp = sight.ahead().lamp();
    in.distanceToLamp = sight.ahead().distanceToLamp();
    const busstops::BusStopProcedure& stop = sight.busStop();
    in.station = stop.station();
    in.hasVisit = stop.lastVisit() != nullptr;
    in.lastVisitStation = in.hasVisit ? stop.lastVisit()->mpBusStation : nullptr;
    in.distanceInRoad = sight.motion().distanceInRoad();
    // Needs the length and the position filled in above, so it must stay after them. The second
    // argument is half the vehicle's length: 12 px for a vehicle of 24.
    in.toStation = stop.distToGBusStation(in.distanceInRoad, in.length / 2);
    return in;
}

void VehicleSpeeds::apply(const speedtracing::SpeedStep& step, RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    // A negative distance means that the tracing decided none, and the stored one is kept; 0 is a
    // valid distance and is written.
    if (step.safeChangeDistance >= 0)
        sight.change().setSafeChangeDistance(step.safeChangeDistance);
    if (step.catchUpSlightly) {
        // Catching up slightly for a second, negotiated with nobody.
        sight.choice().choose(DrivingStates::CatchingUpSlightly, 1);
        sight.choice().noteChoice(nullptr, RunContext::simuTimeMs());
    }
    switch (step.kind) {
    case speedtracing::SpeedStep::Normally:
        // The preset goes into the motion before the following law runs. It is not the
        // acceleration of the step: followNormally hands advance the one the law gives.
        if (step.presetAcceleration)
            sight.motion().setAcceleration(step.acceleration);
        followNormally(index);
        return;
    case speedtracing::SpeedStep::Apply:
        sight.motion().setAcceleration(step.acceleration);
        // The stop room has to be in the bounds while advance runs, since brakingLimit reads it
        // there, and is put back to -1 afterwards so that a later step does not brake for an old
        // stopping point.
        sight.bounds().setStopRoom(step.stopRoom);
        advance(step.acceleration);
        sight.bounds().setStopRoom(-1);
        return;
    // The lamp rules take over with an input gathered afresh, so they see the safe change distance
    // and the following type written above.
    case speedtracing::SpeedStep::AtLamp:
        atSignalLamp(index);
        return;
    // Speed and acceleration stay as they are, though a safe change distance or a slight catching
    // up in the same answer has already been applied.
    case speedtracing::SpeedStep::Leave:
        return;
    }
}

void VehicleSpeeds::atSignalLamp(RoadAndSegmIndex& index)
{
    const Sight sight = mSight;
    GSignalLamp* lamp = sight.ahead().lamp();
    // Without a lamp to react to, the step is plain car following, and a bus's safe time gap is
    // left alone.
    if (!speedtracing::SpeedTracing::reactsToLamp(lamp)) {
        followNormally(index);
        return;
    }
    // A bus keeps a safe time gap of 1.5 s at lamps.
    if (sight.running() && sight.running()->busLine())
        sight.law().state().safeTimeInterval = 1.5;
    // Built after the time gap is set, because the rules read the gap through it from the law's
    // state.
    Asked asked(*this, lamp, index);
    apply(speedtracing::SpeedTracing::atSignalLamp(speedInput(), asked), index);
}

// The rules for the stopping point get the lamp ahead as well, since their answer may be to hand
// the step to atSignalLamp.
void VehicleSpeeds::atBusStation(RoadAndSegmIndex& index)
{
    Asked asked(*this, mSight.ahead().lamp(), index);
    apply(speedtracing::SpeedTracing::atBusStation(speedInput(), asked), index);
}
