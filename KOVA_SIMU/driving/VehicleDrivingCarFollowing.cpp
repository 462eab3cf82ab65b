// Car following of a vehicle: takes the law from the model of the vehicle's type
// (followingModel()), gathers what it reads from the driving state and the neighbours, asks the
// hooks around the law in the order each model has (plug-in calcAcce, the composite model's
// calcAcce, the law, plug-in reSetAcce) and lets the law write the vehicle's model state in
// place. Runs in the worker thread that drives the vehicle; neighbours' fields are read without
// their locks (values of this or the last step), their roads under their position locks.
#include "VehicleDriving.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "CarFollowingLaws.h"
#include "CustomerSimulator.h"
#include "DrivingPluginCalls.h"
#include "GLaneConnector.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "Vehicle.h"

namespace vehicledrivingcarfollowing {

using namespace carfollowing;

// What the follower reads of a neighbour that exists, as other vehicles see it.
void describeNeighbourVehicle(Neighbour& n, GVehicle* vehicle)
{
    n.exists = true;
    n.isBus = vehicle->busLine() != nullptr;
    if (const Vehicle* record = vehicle->vehicleRecord())
        n.length = record->mLength;
    VehicleDriving* driving = vehicle->driver();
    if (!driving)
        return;
    // As other vehicles see it: from the workers' phase record when it started on another road.
    // The road is not read here.
    const PhaseStartState seen = driving->seenMovement();
    n.speed = seen.speed;
    n.acceleration = seen.acceleration;
    n.tracingType = seen.tracingType;
    n.targetLaneDiff = seen.targetLaneDiff;
    n.laneChangePhase = seen.laneChangePhase;
    n.traceSegmentIndex = seen.traceSegmentIndex;
    n.tracePointCount = seen.tracePointCount;
}

// The neighbour as the follower sees it: gap and speed from the follower's record, the rest read
// from the neighbour as other vehicles see it. Most of a vehicle's eight neighbours are missing
// in most steps: those are answered here without a call.
inline void describeNeighbour(Neighbour& n, GVehicle* vehicle, double gap, double recordedSpeed)
{
    n.gap = gap;
    n.recordedSpeed = recordedSpeed;
    if (vehicle)
        describeNeighbourVehicle(n, vehicle);
}

// The current road of another vehicle as other vehicles see it (under its position lock when
// read live).
ISection* roadOf(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle ? vehicle->driver() : nullptr;
    return driving ? driving->seenRoad() : nullptr;
}

bool isLinkRoad(ISection* road)
{
    return road && road->gtype() == NetItemType::GLinkType;
}

CarFollowingInput gatherInput(VehicleDriving& d, RoadAndSegmIndex& index)
{
    CarFollowingInput in;
    in.metresPerPixel = RunContext::scale();
    in.speed = d.motion().speed();
    in.desiredSpeed = d.desirSpeed(Default);
    if (const Vehicle* record = d.vehicleRecord()) {
        in.maxAcce = record->mMaxAcce;
        in.desiredDece = record->mDesirDece;
        in.maxDece = record->mMaxDece;
        in.length = record->mLength;
        in.maxSpeed = record->mMaxSpeed;
        in.typeCode = int(record->mVehicleType.vehicleTypeCode);
    }
    in.isMotor = d.isMotor();
    if (GVehicle* own = d.gvehicle()) {
        in.isBus = own->busLine() != nullptr;
        in.isAircraft = own->isAirplane();
        in.hasV2x = own->v2xDynaInfo() != nullptr;
    }

    in.limitMaxSpeed = d.limitMaxSpeed(Default);
    in.previousRegime = d.law().state().regime;
    in.stepLength = d.bounds().subStepLength();

    in.tracingType = d.laneChanger().tracingType();
    in.followingType = d.followingChoice().type();
    in.targetLaneDiff = d.laneChanger().targetLaneDiff();
    in.laneChangePhase = d.laneChanger().inChangePhase();
    in.freeLaneChangeTaken = d.laneChanger().freeChangeTaken();
    in.noLeaderOnRoad = d.neighbours().frontOnOtherRoad();
    in.neighboursCorrected = d.neighbours().corrected();
    in.onLink = isLinkRoad(index.mpRoad);
    in.virtualLaneIndex = d.motion().virtualLaneIndex();
    in.changingTraceKind = d.laneChanger().trace().kind();
    in.crossingGap = d.bounds().crossingGap();
    in.crossingDistance = d.bounds().crossingDistance();
    in.distToEnd = d.distToEnd(false);
    in.safeLaneChangeDistance = d.laneChanger().safeChangeDistance();
    in.lampAhead = d.ahead().lamp() != nullptr;
    in.distToLamp = d.ahead().distanceToLamp();

    // The own neighbour records are written only by this thread.
    const NeighborVehicle& nb = d.neighbours().record();
    describeNeighbour(in.front, nb.mpFront, nb.mDistFront, nb.mSpeedFront);
    describeNeighbour(in.leftFront, nb.mpLFront, nb.mDistLFront, nb.mSpeedLFront);
    describeNeighbour(in.rightFront, nb.mpRFront, nb.mDistRFront, nb.mSpeedRFront);
    describeNeighbour(in.leftRear, nb.mpLRear, nb.mDistLRear, nb.mSpeedLRear);
    describeNeighbour(in.rightRear, nb.mpRRear, nb.mDistRRear, nb.mSpeedRRear);
    if (nb.mpFront) {
        ISection* leaderRoad = roadOf(nb.mpFront);
        // A leader without a road is on neither road, even when no next road is chosen yet.
        in.front.onOtherRoad = leaderRoad != index.mpRoad && !(leaderRoad && leaderRoad == d.route().nextRoad());
    }
    const VirtualNeighborVehicle& vnb = d.neighbours().virtualRecord();
    describeNeighbour(in.virtualFront, vnb.mpFront, vnb.mDistFront, vnb.mSpeedFront);
    describeNeighbour(in.virtualLeftFront, vnb.mpLFront, vnb.mDistLFront, vnb.mSpeedLFront);
    describeNeighbour(in.virtualRightFront, vnb.mpRFront, vnb.mDistRFront, vnb.mSpeedRFront);
    return in;
}

// The fields of the vehicle's model state that one evaluation takes in and gives back; the rest of
// it the law keeps in place.
void prepareState(VehicleDriving& d)
{
    CarFollowingState& st = d.law().state();
    st.followingType = d.followingChoice().type();
    st.followingTypeReset = false;
    st.safeLaneChangeDistance = d.laneChanger().safeChangeDistance();
    st.yieldRequest = YieldRequest::None;
    st.acceleration = d.motion().acceleration();
}

void takeResults(VehicleDriving& d)
{
    const CarFollowingState& st = d.law().state();
    if (st.followingTypeReset)
        d.setFollowingType(st.followingType, 0, nullptr);
    else
        d.followingChoice().setType(st.followingType);
    d.laneChanger().setSafeChangeDistance(st.safeLaneChangeDistance);
    // The neighbour's flag is atomic: the neighbour's own worker reads it while this one sets it.
    GVehicle* rear = st.yieldRequest == YieldRequest::LeftRear    ? d.neighbours().record().mpLRear
                     : st.yieldRequest == YieldRequest::RightRear ? d.neighbours().record().mpRRear
                                                                  : nullptr;
    if (rear && rear->driver())
        rear->driver()->laneChanger().requestYield();
}

// What the laws ask of the vehicle while they run.
class DrivingEnvironment : public CarFollowingEnvironment
{
public:
    DrivingEnvironment(VehicleDriving& driving, RoadAndSegmIndex& index, bool askPluginEachTime)
        : mDriving(driving), mIndex(index), mAskPluginEachTime(askPluginEachTime), mScale(RunContext::scale())
    {}

    bool reSetFollowingType(int& type) override
    {
        CustomerSimulator* plugin = resetGate(SimulatorHook::reSetFollowingType);
        int answer = type;
        if (!plugin || !plugin->reSetFollowingType(mDriving.vehicle(), answer))
            return false;
        type = answer;
        return true;
    }

    // Only the distance is converted; the interval is passed in seconds to both forms.
    bool reSetFollowingParam(double& safeInterval, double& safeDistance) override
    {
        CustomerSimulator* plugin = resetGate(SimulatorHook::reSetFollowingParam);
        if (!plugin)
            return false;
        IVehicle* self = mDriving.vehicle();
        double interval = safeInterval, distance = safeDistance;
        if (plugin->reSetFollowingParam(self, interval, distance)) {
            safeInterval = interval;
            safeDistance = distance;
            return true;
        }
        interval = safeInterval;
        distance = safeDistance * mScale;
        UnitOfMeasure unit = Metric;
        if (plugin->reSetFollowingParam(self, interval, distance, &unit)) {
            safeInterval = interval;
            safeDistance = unit == Metric ? distance / mScale : distance;
            return true;
        }
        return false;
    }

    bool reSetDistanceFront(double& gap, double& stoppingDistance) override
    {
        CustomerSimulator* plugin = resetGate(SimulatorHook::reSetDistanceFront);
        if (!plugin)
            return false;
        IVehicle* self = mDriving.vehicle();
        double s = gap, s0 = stoppingDistance;
        if (plugin->reSetDistanceFront(self, s, s0)) {
            gap = s;
            stoppingDistance = s0;
            return true;
        }
        s = gap * mScale;
        s0 = stoppingDistance * mScale;
        UnitOfMeasure unit = Metric;
        if (plugin->reSetDistanceFront(self, s, s0, &unit)) {
            const double back = unit == Metric ? mScale : 1.0;
            gap = s / back;
            stoppingDistance = s0 / back;
            return true;
        }
        return false;
    }

    double distChangeLaneSafe() override { return mDriving.distChangeLaneSafe(); }

    bool laneConnectorLength(double& length) override
    {
        if (!mIndex.mpLaneConnector)
            mDriving.nextLaneConnector(mIndex, true);
        if (!mIndex.mpLaneConnector)
            return false;
        length = mIndex.mpLaneConnector->length(Default);
        return true;
    }

    bool leaderRoadOfOwnType() override
    {
        ISection* leaderRoad = roadOf(mDriving.neighbours().record().mpFront);
        return leaderRoad && mIndex.mpRoad && leaderRoad->gtype() == mIndex.mpRoad->gtype();
    }

    bool lampAheadIsRed() override
    {
        return mDriving.ahead().lamp() && mDriving.ahead().lamp()->lampColor() == GSignalLamp::colorByStr("R");
    }

    double normalDraw() override { return mDriving.generateNormal(0.5, 0.15); }

private:
    CustomerSimulator* resetGate(SimulatorHook hook) const
    {
        return pluginHookDue(mDriving, hook, mDriving.plugin().steps().steps_reSetFollowingType, mAskPluginEachTime);
    }

public:
    // The plug-in simulator when the hook with that step count is due, else null: the one the
    // vehicle took when it started (asking the plug-in at every call would be a script call per
    // vehicle step for a script plug-in). The optional models keep their own gate.
    static CustomerSimulator* pluginHookDue(const VehicleDriving& d, SimulatorHook hook, int steps,
                                            bool askPluginEachTime)
    {
        if (!d.plugin().overrides(hook))
            return nullptr;
        if (!askPluginEachTime)
            return d.isPluginHookDue(steps) ? d.plugin().simulator() : nullptr;
        CustomerSimulator* plugin = RunContext::plugin() ? d.plugin().simulator() : nullptr;
        if (!plugin)
            return nullptr;
        const int batch = RunContext::batchNumber();
        const bool due = !RunContext::pluginCallsBySteps() || batch - d.times().startBatch() < 10 || steps <= 0 ||
                         batch % steps == 0;
        return due ? plugin : nullptr;
    }

private:
    VehicleDriving& mDriving;
    RoadAndSegmIndex& mIndex;
    bool mAskPluginEachTime;
    double mScale;
};

// The hooks around a law of the vehicle's model (d.followingModel()) and the law itself; nothing
// when the law hands the vehicle to the default model, before any hook (no leader) or from its
// computation.
std::optional<double> tryLaw(VehicleDriving& d, const CarFollowingLaw& law, RoadAndSegmIndex& index,
                             bool askPluginEachTime)
{
    if (law.usesDefaultModelWithoutLeader() && !d.neighbours().record().mpFront)
        return std::nullopt;
    IVehicle* self = d.vehicle();
    const double scale = RunContext::scale();

    // 1. The plug-in's acceleration, offered the previous one.
    if (CustomerSimulator* plugin = DrivingEnvironment::pluginHookDue(
            d, SimulatorHook::calcAcce, d.plugin().steps().steps_calcAcce, askPluginEachTime)) {
        double acce = d.motion().acceleration();
        if (DrivingPluginCalls::askBothForms(
                acce, scale, [&](double& v) { return plugin->calcAcce(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->calcAcce(self, v, unit); })) {
            d.motion().setAcceleration(acce);
            return acce;
        }
    }
    // 2. The composite model's acceleration (never gated).
    if (IModelSimu* model = RunContext::modelSimulator()) {
        double acce = d.motion().acceleration();
        if (model->calcAcce(self, acce)) {
            d.motion().setAcceleration(acce);
            return acce;
        }
    }
    // 3. The law, on the vehicle's model state in place.
    const CarFollowingInput in = gatherInput(d, index);
    prepareState(d);
    DrivingEnvironment env(d, index, askPluginEachTime);
    if (law.compute(in, d.law().state(), env) == Outcome::UseDefaultModel)
        return std::nullopt;
    takeResults(d);
    double acce = d.law().state().acceleration;
    // 4. The plug-in's correction of the result.
    if (CustomerSimulator* plugin = DrivingEnvironment::pluginHookDue(
            d, SimulatorHook::reSetAcce, d.plugin().steps().steps_reSetAcce, askPluginEachTime)) {
        double corrected = acce;
        if (DrivingPluginCalls::askBothForms(
                corrected, scale, [&](double& v) { return plugin->reSetAcce(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->reSetAcce(self, v, unit); }))
            acce = corrected;
    }
    d.motion().setAcceleration(acce);
    return acce;
}

// A law of the vehicle's model with its hooks; a law that hands the vehicle to the default model
// is answered here, by the default law with the stored plug-in simulator's gating (the default law
// never hands on).
double runLaw(VehicleDriving& d, const CarFollowingLaw& law, RoadAndSegmIndex& index, bool askPluginEachTime)
{
    if (const std::optional<double> acce = tryLaw(d, law, index, askPluginEachTime))
        return *acce;
    return *tryLaw(d, d.followingModel().defaultLaw(), index, false);
}

} // namespace vehicledrivingcarfollowing

double VehicleDriving::calcAcce(RoadAndSegmIndex& index)
{
    return vehicledrivingcarfollowing::runLaw(*this, followingModel().defaultLaw(), index, false);
}

double VehicleDriving::calcAcceOVM(RoadAndSegmIndex& index)
{
    return vehicledrivingcarfollowing::runLaw(*this, followingModel().law(carfollowing::OptimalVelocityModel), index,
                                              true);
}

double VehicleDriving::calcAcceWiedemann74(RoadAndSegmIndex& index)
{
    return vehicledrivingcarfollowing::runLaw(*this, followingModel().law(carfollowing::Wiedemann74Model), index, true);
}

double VehicleDriving::calcAcceWiedemann99(RoadAndSegmIndex& index)
{
    return vehicledrivingcarfollowing::runLaw(*this, followingModel().law(carfollowing::Wiedemann99Model), index, true);
}

double VehicleDriving::calcAcceOnVirtualLane(RoadAndSegmIndex& index)
{
    return vehicledrivingcarfollowing::runLaw(*this, followingModel().virtualLaneLaw(), index, false);
}

double VehicleDriving::calcAcceBySelectedModel(RoadAndSegmIndex& index)
{
    const carfollowing::FollowingModel& model = followingModel();
    const carfollowing::CarFollowingLaw& law = model.law(mLaw.modelIndex());
    // The default law asks the stored plug-in simulator, the optional ones the plug-in at every call.
    const bool optional = &law != &model.defaultLaw();
    return vehicledrivingcarfollowing::runLaw(*this, law, index, optional);
}

double VehicleDriving::calcAcce(double dist, double time)
{
    // A time of 0 leaves no acceleration to compute; the vehicle keeps its speed.
    if (time <= 0)
        return 0;
    return 2 * (dist - mMotion.speed() * time) / (time * time);
}
