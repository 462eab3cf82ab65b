// Speeds of a vehicle: the desired speed of a step, the road limits, the lane speeds kept for the
// current lane, the maximum speed on another lane, the starting speed, the speed update of one
// step with its hooks (built-in, then the composite model's reSetSpeed, then the plug-in's). The
// arithmetic is in SpeedRules, the average speed ahead the neighbour part's, the speed trend and
// the standstill judgement the recorder's; this file gathers the inputs from the driving state,
// the network and the plug-in.
// Runs in the worker thread that drives the vehicle.
#include "VehicleDriving.h"

#include <QLineF>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "CarFollowingLaws.h"
#include "CautionReactions.h"
#include "Connector.h"
#include "CustomerSimulator.h"
#include "DrivingPluginCalls.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "Link.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SpeedRules.h"
#include "SpeedTracing.h"
#include "SteppedOnThisThread.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"

namespace vehicledrivingspeeds {

// The link whose limits a road has: the road itself when it is a link, the link a connector starts on.
GLink* limitingLink(ISection* road)
{
    if (!road)
        return nullptr;
    if (ILink* link = road->castToLink())
        return runimage::gLink(link);
    if (GConnector* connector = runimage::gConnector(road->castToConnector()))
        return connector->fromGLink();
    return nullptr;
}

// The bus line's desired speed for a bus, the record's desired speed otherwise (px/s).
double ownDesiredSpeed(VehicleDriving& d)
{
    if (d.gvehicle() && d.gvehicle()->busLine())
        return d.gvehicle()->busLine()->desirSpeed(Default);
    return d.vehicleRecord() ? d.vehicleRecord()->mDesirSpeed : 0;
}

bool isAircraft(const VehicleDriving& d)
{
    return d.gvehicle() && d.gvehicle()->isAirplane();
}

long typeCode(const VehicleDriving& d)
{
    return d.vehicleRecord() ? d.vehicleRecord()->mVehicleType.vehicleTypeCode : 0;
}

// The plug-in's lane limit (km/h, passed and taken back unconverted by both forms).
bool pluginLaneLimit(CustomerSimulator* plugin, GLink* link, int laneNumber, double& limitKmh)
{
    double out = limitKmh;
    if (plugin->calcSpeedLimitByLane(link, laneNumber, out)) {
        limitKmh = out;
        return true;
    }
    out = limitKmh;
    UnitOfMeasure unit = Metric;
    if (plugin->calcSpeedLimitByLane(link, laneNumber, out, &unit)) {
        limitKmh = out;
        return true;
    }
    return false;
}

// The plug-in's desired speed (two forms); true with the answer in speed.
bool pluginDesiredSpeed(VehicleDriving& d, CustomerSimulator* plugin, double& speed)
{
    IVehicle* self = d.vehicle();
    return DrivingPluginCalls::askBothForms(
        speed, RunContext::scale(), [&](double& v) { return plugin->reCalcdesirSpeed(self, v); },
        [&](double& v, UnitOfMeasure* unit) { return plugin->reCalcdesirSpeed(self, v, unit); });
}

double pixelsPerSecond(double kmh)
{
    return kmh / 3.6 / RunContext::scale();
}

// Tells the plug-in that a standstill began (no gate).
void tellStandstillBegan(VehicleDriving& d)
{
    if (RunContext::plugin() && d.plugin().simulator())
        d.plugin().simulator()->beforeParking(d.vehicle());
}

// The speed limit (or the minimum speed) of a road in km/h: a link's own, a connector's from the link it
// starts on, 80 km/h without a road.
double roadSpeedKmh(ISection* road, bool limit)
{
    if (!road)
        return 80;
    if (ILink* link = road->castToLink())
        return limit ? link->limitSpeed() : link->minSpeed();
    if (IConnector* connector = road->castToConnector())
        return limit ? connector->limitSpeed() : connector->minSpeed();
    return 80;
}

} // namespace vehicledrivingspeeds

using namespace vehicledrivingspeeds;

double VehicleDriving::desirSpeed(UnitOfMeasure unit)
{
    const double scale = RunContext::scale();
    double connectorKmh = 0;
    ISection* road = getCurrRoad();
    if (road && road->gtype() == NetItemType::GConnectorType) {
        GConnector* connector = runimage::gConnector(road->castToConnector());
        if (connector && connector->connectorRecord())
            connectorKmh = connector->connectorRecord()->desiredSpeed;
    }
    double s = SpeedRules::desiredSpeed(mpVehicle ? mpVehicle->mDesirSpeed : 0, mAhead.lamp() != nullptr,
                                        mAhead.reduceArea() != nullptr, mAhead.reduceAreaSpeed(),
                                        mBounds.laneMaxSpeed(), mBounds.laneMinSpeed(), connectorKmh, scale);
    bool byPlugin = false;
    if (isPluginHookDue(SimulatorHook::reCalcdesirSpeed, mPlugin.steps().steps_reCalcdesirSpeed))
        byPlugin = pluginDesiredSpeed(*this, mPlugin.simulator(), s);
    if (!byPlugin && !(mpGVehicle && mpGVehicle->isCloudChecked())) {
        // The caution reactions may lower the speed in front of a zone a caution names.
        double out = s;
        if (cautionDesiredSpeed(out))
            s = out;
    }
    return unit == Metric ? s * scale : s;
}

double VehicleDriving::limitMaxSpeed(UnitOfMeasure unit)
{
    const double kmh = roadSpeedKmh(getCurrRoad(), true);
    return unit == Metric ? kmh / 3.6 : pixelsPerSecond(kmh);
}

double VehicleDriving::limitMinSpeed(UnitOfMeasure unit)
{
    const double kmh = roadSpeedKmh(getCurrRoad(), false);
    return unit == Metric ? kmh / 3.6 : pixelsPerSecond(kmh);
}

double VehicleDriving::maxSpeed()
{
    return std::max(mpVehicle ? mpVehicle->mMaxSpeed : 0, desirSpeed(Default));
}

void VehicleDriving::calcDefaultSpeed(RoadAndSegmIndex& index, bool bFirst)
{
    if (!index.mpRoad)
        return;
    const bool askPlugin = bFirst;
    GLink* link = limitingLink(index.mpRoad);
    if (!link) {
        mBounds.setLaneMaxSpeed(ownDesiredSpeed(*this));
    } else {
        double desired = ownDesiredSpeed(*this);
        double limitKmh = link->limitSpeed();
        bool laneLimitFound = false;
        bool desiredByPlugin = false;
        if (askPlugin && isPluginHookDue(mPlugin.steps().steps_reCalcdesirSpeed)) {
            if (mPlugin.overrides(SimulatorHook::reCalcdesirSpeed))
                desiredByPlugin = pluginDesiredSpeed(*this, mPlugin.simulator(), desired);
            if (mPlugin.overrides(SimulatorHook::calcSpeedLimitByLane))
                laneLimitFound = pluginLaneLimit(mPlugin.simulator(), link, mMotion.laneNumber(), limitKmh);
        }
        if (!laneLimitFound && mMotion.laneNumber() >= 0 && mMotion.laneNumber() < link->mlGLane.size()) {
            double minimumKmh = 0;
            laneLimitFound =
                link->mlGLane.at(mMotion.laneNumber())->getLimtSpeed(int(typeCode(*this)), limitKmh, minimumKmh);
        }
        if (!desiredByPlugin && !(mpGVehicle && mpGVehicle->isCloudChecked())) {
            double out = desired;
            if (cautionDesiredSpeed(out))
                desired = out;
        }
        if (laneLimitFound) {
            mBounds.setLaneMaxSpeed(pixelsPerSecond(limitKmh));
        } else {
            const SpeedRules::LaneSpeeds speeds =
                SpeedRules::linkLaneSpeeds(limitKmh, desired, isAircraft(*this), link->minSpeed(),
                                           cautions().cautionLimitNearby(), RunContext::scale());
            mBounds.setLaneMinSpeed(speeds.min);
            mBounds.setLaneMaxSpeed(speeds.max);
        }
    }
    if (isPluginHookDue(SimulatorHook::calcMaxLimitedSpeed, mPlugin.steps().steps_calcMaxLimitedSpeed)) {
        IVehicle* self = vehicle();
        CustomerSimulator* plugin = mPlugin.simulator();
        double limit = mBounds.laneMaxSpeed();
        if (DrivingPluginCalls::askBothForms(
                limit, RunContext::scale(), [&](double& v) { return plugin->calcMaxLimitedSpeed(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->calcMaxLimitedSpeed(self, v, unit); }))
            mBounds.setLaneMaxSpeed(limit);
    }
}

double VehicleDriving::calcDefaultSpeedByLaneNumber(RoadAndSegmIndex& index, int laneNumber)
{
    if (!index.mpRoad)
        return mBounds.laneMaxSpeed();
    GLink* link = limitingLink(index.mpRoad);
    if (!link)
        return ownDesiredSpeed(*this);
    if (laneNumber < 0 || laneNumber >= link->mlGLane.size())
        return mBounds.laneMaxSpeed();
    const double speed =
        (mpGVehicle && mpGVehicle->busLine()) ? mpGVehicle->busLine()->desirSpeed(Default) : desirSpeed(Default);
    double limitKmh = link->limitSpeed();
    if (index.mpRoad->gtype() == NetItemType::GLinkType &&
        isPluginHookDue(SimulatorHook::calcSpeedLimitByLane, mPlugin.steps().steps_calcSpeedLimitByLane) &&
        pluginLaneLimit(mPlugin.simulator(), link, laneNumber, limitKmh))
        return pixelsPerSecond(limitKmh);
    double minimumKmh = 0;
    if (link->mlGLane.at(laneNumber)->getLimtSpeed(int(typeCode(*this)), limitKmh, minimumKmh))
        return pixelsPerSecond(limitKmh);
    return SpeedRules::linkLaneSpeeds(limitKmh, speed, isAircraft(*this), link->minSpeed(),
                                      cautions().cautionLimitNearby(), RunContext::scale())
        .max;
}

double VehicleDriving::initalSpeed(double speed, UnitOfMeasure unit)
{
    if (unit == Metric)
        speed /= RunContext::scale();
    if (speed < 0)
        speed = desirSpeed(Default);
    mMotion.setPreviousSpeed(speed);
    mMotion.setSpeed(speed);
    return speed;
}

double VehicleDriving::brakingLimit()
{
    const double maxDece = mpVehicle ? std::abs(mpVehicle->mMaxDece) : 0;
    const double emergency = std::max(maxDece, RunContext::metresToPixels(kEmergencyDecelerationMetres));
    if (maxDece <= 0)
        return emergency;
    GVehicle* leader = nullptr;
    double gap = 0, leaderSpeed = 0;
    {
        auto r = mNeighbours.read();
        const NeighborVehicle& n = mMotion.virtualLaneIndex() >= 0 ? mNeighbours.virtualRecord() : *r;
        leader = n.mpFront;
        if (leader) {
            gap = n.mDistFront;
            leaderSpeed = leader->currSpeed(Default);
        }
    }
    return SpeedRules::brakingLimit(maxDece, emergency, mMotion.speed(), mBounds.stopRoom(), leader != nullptr, gap,
                                    leaderSpeed);
}

void VehicleDriving::calcCurrSpeed(double acce)
{
    // No law, rule or cap slows a vehicle faster than it can brake (see brakingLimit).
    const double limit = mBounds.subStepLength() > 0 && acce < 0 ? brakingLimit() : HUGE_VAL;
    if (acce < -limit) {
        acce = -limit;
        mMotion.setAcceleration(acce);
    }
    mMotion.setPreviousSpeed(mMotion.speed());
    if (mBounds.laneMaxSpeed() <= 0)
        mBounds.setLaneMaxSpeed(desirSpeed(Default));
    const double dt = mBounds.subStepLength();
    const double capped = SpeedRules::advancedSpeed(mMotion.previousSpeed(), acce, dt, mBounds.laneMaxSpeed(),
                                                    mFollowingChoice.type(), typeCode(*this));
    // The cap at the maximum speed in force (a slower road ahead, an entry above it) lowers the
    // speed no faster than the vehicle brakes either.
    const double maxDece = mpVehicle && mpVehicle->mMaxDece != 0
                               ? std::abs(mpVehicle->mMaxDece)
                               : RunContext::metresToPixels(kEmergencyDecelerationMetres);
    mMotion.setSpeed(SpeedRules::capAtBraking(capped, mMotion.previousSpeed(), acce, dt, maxDece));
    IVehicle* self = vehicle();
    if (IModelSimu* model = RunContext::modelSimulator()) {
        double speed = mMotion.speed();
        if (model->reSetSpeed(self, speed))
            mMotion.setSpeed(speed);
    }
    if (isPluginHookDue(SimulatorHook::reSetSpeed, mPlugin.steps().steps_reSetSpeed)) {
        CustomerSimulator* plugin = mPlugin.simulator();
        double speed = mMotion.speed();
        if (DrivingPluginCalls::askBothForms(
                speed, RunContext::scale(), [&](double& v) { return plugin->reSetSpeed(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->reSetSpeed(self, v, unit); }))
            mMotion.setSpeed(speed);
    }
}

bool VehicleDriving::calcAvgSpeedFront(double lookAhead, double& avgSpeed, RoadAndSegmIndex& index)
{
    avgSpeed = desirSpeed(Default);
    double ahead = 0;
    if (mNeighbours.averageSpeedAhead(lookAhead, index.mpRoad, QPointF(mMotion.x(), mMotion.y()), ahead))
        avgSpeed = ahead;
    return true;
}

int VehicleDriving::acceStatus(int count)
{
    return mRecorder.speedTrend(count, steppedonthisthread::isStepping(this));
}

bool VehicleDriving::judgeIfParking()
{
    const VehicleRecorder::Standstill judged =
        mRecorder.judgeStandstill(RunContext::scale(), steppedonthisthread::isStepping(this));
    if (judged == VehicleRecorder::Standstill::Began)
        tellStandstillBegan(*this);
    return judged != VehicleRecorder::Standstill::Moving;
}

void VehicleDriving::judgeIfParkingNewly()
{
    if (mRecorder.judgeNewStandstill(RunContext::scale(), steppedonthisthread::isStepping(this)))
        tellStandstillBegan(*this);
}

// ---------------------------------------------------------------------------------------------
// The caution reactions' view of the vehicle
// ---------------------------------------------------------------------------------------------

cautions::CautionReactions VehicleDriving::cautions() const
{
    return cautions::CautionReactions(mpGVehicle ? mpGVehicle->v2xDynaInfo() : nullptr);
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionVehicle()
{
    return mOnLink.cautionVehicle();
}

cautions::CautionReactions::Vehicle VehicleDriving::cautionAsks()
{
    cautions::CautionReactions::Vehicle v;
    v.alongLane = [](void* self) { return static_cast<VehicleDriving*>(self)->distToStartPoint(false, true, Default); };
    v.busStation = [](void* self) {
        VehicleDriving* d = static_cast<VehicleDriving*>(self);
        return d->gvehicle()->busLine() ? d->busStop().station() : nullptr;
    };
    v.context = this;
    return v;
}

bool VehicleDriving::cautionDesiredSpeed(double& speed)
{
    bool reroute = false;
    const bool motor = typeCode(*this) <= 13;
    const bool lowered = cautions().re_reCalcdesirSpeed(motor, speed, reroute);
    if (reroute) {
        RoadAndSegmIndex index = roadAndSegm();
        nextRoad(index, false, false);
    }
    return lowered;
}

// ---------------------------------------------------------------------------------------------
// The speed of a step: plain car following here, the lamp and bus-station rules' answers applied
// ---------------------------------------------------------------------------------------------

void VehicleDriving::traceSpeedNormally(RoadAndSegmIndex& index)
{
    // The speed at the start of the step; the maximum speed in force at least refreshed.
    mMotion.setPreviousSpeed(mMotion.speed());
    if (mBounds.laneMaxSpeed() <= 0)
        mBounds.setLaneMaxSpeed(desirSpeed(Default));
    if (mMotion.speed() < 0)
        mMotion.setSpeed(0);

    // 2. A vehicle holding a current caution that follows normally (type 1) and gets exactly minus
    // its maximum deceleration brakes with its own deceleration.
    const bool onVirtualLane = mMotion.virtualLaneIndex() >= 0;
    double acce = 0;
    if (onVirtualLane) {
        acce = calcAcceOnVirtualLane(index);
    } else {
        acce = calcAcceBySelectedModel(index);
        const V2xDynaInfo* info = mpGVehicle ? mpGVehicle->v2xDynaInfo() : nullptr;
        const double maxDece = mpVehicle ? std::abs(mpVehicle->mMaxDece) : 0;
        const double ownDece = mpVehicle ? std::abs(mpVehicle->mDesirDece) : 0;
        if (info && info->currCaution() && mFollowingChoice.type() == Following && acce == -maxDece)
            acce = -ownDece;
    }

    // 3. to 7. On a virtual lane a motor vehicle is held to the maximum speed in force whatever
    // its following type; the shared update caps it under following type 1 only.
    const bool motor = mpVehicle && mpVehicle->mVehicleType.vehicleTypeCode <= 13;
    if (onVirtualLane && motor && mBounds.subStepLength() > 0 &&
        mMotion.speed() + acce * mBounds.subStepLength() > mBounds.laneMaxSpeed())
        acce = (mBounds.laneMaxSpeed() - mMotion.speed()) / mBounds.subStepLength();
    calcCurrSpeed(acce);

    // A speed that is not a number becomes 0 rather than spreading.
    if (std::isnan(mMotion.speed()))
        mMotion.setSpeed(0);
}

namespace {
// What the speed rules ask of the vehicle when a branch needs it.
class SpeedAsked final : public speedtracing::SpeedEnvironment
{
public:
    SpeedAsked(VehicleDriving& driving, GSignalLamp* lamp, RoadAndSegmIndex& index)
        : mDriving(driving), mpLamp(lamp), mIndex(index)
    {}
    double desiredSpeed() override { return mDriving.desirSpeed(Default); }
    double carFollowingAcceleration() override { return mDriving.calcAcceBySelectedModel(mIndex); }
    const carfollowing::FollowingParameters& followingParameters() override
    {
        return mDriving.followingModel().parameters();
    }
    double frontToLamp() override { return mDriving.distToGSL(mpLamp, mIndex, true); }
    double safeTimeInterval() override { return mDriving.law().state().safeTimeInterval; }
    double safeChangeDistance() override { return mDriving.laneChanger().safeChangeDistance(); }
    void leader(GVehicle*& front, double& gap) override
    {
        NeighbourPart& neighbours = mDriving.neighbours();
        auto r = neighbours.read();
        const NeighborVehicle& n = mDriving.motion().virtualLaneIndex() >= 0 ? neighbours.virtualRecord() : *r;
        front = n.mpFront;
        gap = n.mDistFront;
    }
    double speedOf(GVehicle* vehicle) override { return vehicle->currSpeed(Default); }

private:
    VehicleDriving& mDriving;
    GSignalLamp* mpLamp;
    RoadAndSegmIndex& mIndex;
};
} // namespace

speedtracing::SpeedInput VehicleDriving::speedInput() const
{
    speedtracing::SpeedInput in;
    in.speed = mMotion.speed();
    if (mpVehicle) {
        in.length = mpVehicle->mLength;
        in.maxAcceleration = std::abs(mpVehicle->mMaxAcce);
        in.ownDeceleration = std::abs(mpVehicle->mDesirDece);
        in.maxDeceleration = std::abs(mpVehicle->mMaxDece);
    }
    in.bus = mpGVehicle && mpGVehicle->busLine();
    in.followingType = mFollowingChoice.type();
    const LaneChanger& change = mLaneChange.state();
    in.tracingType = change.tracingType();
    in.targetLaneDiff = change.targetLaneDiff();
    in.onTrace = change.onTrace();
    in.laneSwitchedOnTrace = change.laneSwitchedOnTrace();
    in.lamp = mAhead.lamp();
    in.distanceToLamp = mAhead.distanceToLamp();
    in.station = mBusStop.station();
    in.hasVisit = mBusStop.lastVisit() != nullptr;
    in.lastVisitStation = in.hasVisit ? mBusStop.lastVisit()->mpBusStation : nullptr;
    in.distanceInRoad = mMotion.distanceInRoad();
    return in;
}

void VehicleDriving::applySpeedStep(const speedtracing::SpeedStep& step, RoadAndSegmIndex& index)
{
    if (step.safeChangeDistance >= 0)
        mLaneChange.state().setSafeChangeDistance(step.safeChangeDistance);
    if (step.catchUpSlightly)
        setFollowingType(CatchingUpSlightly, 1, nullptr);
    switch (step.kind) {
    case speedtracing::SpeedStep::Normally:
        if (step.presetAcceleration)
            mMotion.setAcceleration(step.acceleration);
        traceSpeedNormally(index);
        return;
    case speedtracing::SpeedStep::Apply:
        mMotion.setAcceleration(step.acceleration);
        mBounds.setStopRoom(step.stopRoom);
        calcCurrSpeed(step.acceleration);
        mBounds.setStopRoom(-1);
        return;
    case speedtracing::SpeedStep::AtLamp:
        traceSpeedWithSignalLamp(index);
        return;
    case speedtracing::SpeedStep::Leave:
        return;
    }
}

void VehicleDriving::traceSpeedWithSignalLamp(RoadAndSegmIndex& index)
{
    GSignalLamp* lamp = mAhead.lamp();
    if (!speedtracing::SpeedTracing::reactsToLamp(lamp)) {
        traceSpeedNormally(index);
        return;
    }
    // A bus keeps a safe time gap of 1.5 s at lamps.
    if (mpGVehicle && mpGVehicle->busLine())
        mLaw.state().safeTimeInterval = 1.5;
    SpeedAsked asked(*this, lamp, index);
    applySpeedStep(speedtracing::SpeedTracing::atSignalLamp(speedInput(), asked), index);
}

void VehicleDriving::traceSpeedWithBusStation(RoadAndSegmIndex& index)
{
    SpeedAsked asked(*this, mAhead.lamp(), index);
    applySpeedStep(speedtracing::SpeedTracing::atBusStation(speedInput(), asked), index);
}
