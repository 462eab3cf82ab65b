// The run of a car-following law with its hooks (FollowingLaw.h): the input gathered from the
// vehicle's parts and its neighbours, the plug-in's hooks with their unit conversions, the law's
// answers taken into the vehicle's parts.
#include "FollowingLaw.h"

#include "CarFollowingLaws.h"
#include "FollowingModels.h"
#include "CustomerSimulator.h"
#include "DrivingPluginCalls.h"
#include "FollowingChoice.h"
#include "GLaneConnector.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "NetItemType.h"
#include "RunContext.h"
#include "StepHookGate.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

using namespace carfollowing;

// ---------------------------------------------------------------------------------------------
// What the part reads of the vehicle
// ---------------------------------------------------------------------------------------------

inline GVehicle* FollowingLaw::Sight::running() const
{
    return mDriving.gvehicle();
}
inline const Vehicle* FollowingLaw::Sight::record() const
{
    return mDriving.vehicleRecord();
}
inline stephookgate::VehicleGate FollowingLaw::Sight::gate() const
{
    return mDriving.hookGate();
}
inline MotionState& FollowingLaw::Sight::motion() const
{
    return mDriving.motion();
}
inline const StepBounds& FollowingLaw::Sight::bounds() const
{
    return mDriving.bounds();
}
inline LaneChanger& FollowingLaw::Sight::change() const
{
    return mDriving.laneChanger();
}
inline FollowingChoice& FollowingLaw::Sight::choice() const
{
    return mDriving.followingChoice();
}
inline const NeighbourPart& FollowingLaw::Sight::neighbours() const
{
    return mDriving.neighbours();
}
inline const ObstaclesAhead& FollowingLaw::Sight::ahead() const
{
    return mDriving.ahead();
}
inline const RouteFollower& FollowingLaw::Sight::route() const
{
    return mDriving.route();
}

// ---------------------------------------------------------------------------------------------
// What only the vehicle answers
// ---------------------------------------------------------------------------------------------

// Asked once per law run, from the input gathering alone: kept in line there.
__attribute__((always_inline)) inline FollowingLaw::Asks::StepValues FollowingLaw::Asks::stepValues()
{
    const double desired = mDriving.desirSpeed(Default);
    const double limit = mDriving.limitMaxSpeed(Default);
    return {desired, limit, mDriving.distToEnd(false)};
}

double FollowingLaw::Asks::distChangeLaneSafe()
{
    return mDriving.distChangeLaneSafe();
}

bool FollowingLaw::Asks::laneConnectorLength(RoadAndSegmIndex& index, double& length)
{
    if (!index.mpLaneConnector)
        mDriving.route().chooseLaneConnector(index);
    if (!index.mpLaneConnector)
        return false;
    length = index.mpLaneConnector->length(Default);
    return true;
}

double FollowingLaw::Asks::normalDraw()
{
    return mDriving.generateNormal(0.5, 0.15);
}

namespace {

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

IVehicle* selfOf(GVehicle* running)
{
    return running ? static_cast<IVehicle*>(running) : nullptr;
}

} // namespace

const FollowingModel& FollowingLaw::model()
{
    const FollowingModelSet& models = FollowingModels::current();
    const Vehicle* record = mSight.record();
    const long typeCode = record ? long(int(record->mVehicleType.vehicleTypeCode)) : 0;
    const bool motor = record && record->mWidth > RunContext::metresToPixels(1.5);
    if (const FollowingModel* kept = keptModel(models.version(), typeCode, motor))
        return *kept;
    return keep(models.of(typeCode, motor), models.version(), typeCode, motor);
}

double FollowingLaw::byModel(int modelIndex, RoadAndSegmIndex& index)
{
    const FollowingModel& laws = model();
    const CarFollowingLaw& law = laws.law(modelIndex);
    // The default law asks the stored plug-in simulator, the optional ones the plug-in at every call.
    return run(law, index, &law != &laws.defaultLaw());
}

double FollowingLaw::stripLaw(RoadAndSegmIndex& index)
{
    return run(model().virtualLaneLaw(), index, false);
}

double FollowingLaw::run(const CarFollowingLaw& law, RoadAndSegmIndex& index, bool askEachTime)
{
    if (const std::optional<double> acce = tryLaw(law, index, askEachTime))
        return *acce;
    return *tryLaw(model().defaultLaw(), index, false);
}

CarFollowingInput FollowingLaw::gatherInput(const RoadAndSegmIndex& index)
{
    const Sight s = mSight;
    CarFollowingInput in;
    in.metresPerPixel = RunContext::scale();
    in.speed = s.motion().speed();
    const Asks::StepValues values = mSight.asks().stepValues();
    in.desiredSpeed = values.desiredSpeed;
    if (const Vehicle* record = s.record()) {
        in.maxAcce = record->mMaxAcce;
        in.desiredDece = record->mDesirDece;
        in.maxDece = record->mMaxDece;
        in.length = record->mLength;
        in.maxSpeed = record->mMaxSpeed;
        in.typeCode = int(record->mVehicleType.vehicleTypeCode);
    }
    in.isMotor = s.record() && s.record()->mWidth > RunContext::metresToPixels(1.5);
    if (GVehicle* own = s.running()) {
        in.isBus = own->busLine() != nullptr;
        in.isAircraft = own->isAirplane();
        in.hasV2x = own->v2xDynaInfo() != nullptr;
    }

    in.limitMaxSpeed = values.limitMaxSpeed;
    in.previousRegime = mState.regime;
    in.stepLength = s.bounds().subStepLength();

    in.tracingType = s.change().tracingType();
    in.followingType = s.choice().type();
    in.targetLaneDiff = s.change().targetLaneDiff();
    in.laneChangePhase = s.change().inChangePhase();
    in.freeLaneChangeTaken = s.change().freeChangeTaken();
    in.noLeaderOnRoad = s.neighbours().frontOnOtherRoad();
    in.neighboursCorrected = s.neighbours().corrected();
    in.onLink = isLinkRoad(index.mpRoad);
    in.virtualLaneIndex = s.motion().virtualLaneIndex();
    in.changingTraceKind = s.change().trace().kind();
    in.crossingGap = s.bounds().crossingGap();
    in.crossingDistance = s.bounds().crossingDistance();
    in.distToEnd = values.distToEnd;
    in.safeLaneChangeDistance = s.change().safeChangeDistance();
    in.lampAhead = s.ahead().lamp() != nullptr;
    in.distToLamp = s.ahead().distanceToLamp();

    // The own neighbour records are written only by this thread.
    const NeighborVehicle& nb = s.neighbours().record();
    describeNeighbour(in.front, nb.mpFront, nb.mDistFront, nb.mSpeedFront);
    describeNeighbour(in.leftFront, nb.mpLFront, nb.mDistLFront, nb.mSpeedLFront);
    describeNeighbour(in.rightFront, nb.mpRFront, nb.mDistRFront, nb.mSpeedRFront);
    describeNeighbour(in.leftRear, nb.mpLRear, nb.mDistLRear, nb.mSpeedLRear);
    describeNeighbour(in.rightRear, nb.mpRRear, nb.mDistRRear, nb.mSpeedRRear);
    if (nb.mpFront) {
        ISection* leaderRoad = roadOf(nb.mpFront);
        // A leader without a road is on neither road, even when no next road is chosen yet.
        in.front.onOtherRoad = leaderRoad != index.mpRoad && !(leaderRoad && leaderRoad == s.route().nextRoad());
    }
    const VirtualNeighborVehicle& vnb = s.neighbours().virtualRecord();
    describeNeighbour(in.virtualFront, vnb.mpFront, vnb.mDistFront, vnb.mSpeedFront);
    describeNeighbour(in.virtualLeftFront, vnb.mpLFront, vnb.mDistLFront, vnb.mSpeedLFront);
    describeNeighbour(in.virtualRightFront, vnb.mpRFront, vnb.mDistRFront, vnb.mSpeedRFront);
    return in;
}

void FollowingLaw::takeResults()
{
    const Sight sight = mSight;
    const CarFollowingState& st = mState;
    if (st.followingTypeReset) {
        // A type the law sets anew, without a hold or a vehicle negotiated with.
        sight.choice().choose(st.followingType, 0);
        sight.choice().noteChoice(nullptr, 0);
    } else {
        sight.choice().setType(st.followingType);
    }
    sight.change().setSafeChangeDistance(st.safeLaneChangeDistance);
    // The neighbour's flag is atomic: the neighbour's own worker reads it while this one sets it.
    const NeighborVehicle& nb = sight.neighbours().record();
    GVehicle* rear = st.yieldRequest == YieldRequest::LeftRear    ? nb.mpLRear
                     : st.yieldRequest == YieldRequest::RightRear ? nb.mpRRear
                                                                  : nullptr;
    if (rear && rear->driver())
        rear->driver()->laneChanger().requestYield();
}

// What the laws ask while they run: the plug-in's hooks here, with their unit conversions; what
// only the vehicle knows from its Asks.
class FollowingLaw::Environment final : public CarFollowingEnvironment
{
public:
    Environment(const Sight& sight, RoadAndSegmIndex& index, bool askPluginEachTime)
        : mSight(sight), mAsks(sight.asks()), mIndex(index), mAskPluginEachTime(askPluginEachTime),
          mScale(RunContext::scale())
    {}

    bool reSetFollowingType(int& type) override
    {
        CustomerSimulator* plugin = resetGate(SimulatorHook::reSetFollowingType);
        int answer = type;
        if (!plugin || !plugin->reSetFollowingType(selfOf(mSight.running()), answer))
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
        IVehicle* self = selfOf(mSight.running());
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
        IVehicle* self = selfOf(mSight.running());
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

    double distChangeLaneSafe() override { return mAsks.distChangeLaneSafe(); }

    bool laneConnectorLength(double& length) override { return mAsks.laneConnectorLength(mIndex, length); }

    bool leaderRoadOfOwnType() override
    {
        ISection* leaderRoad = roadOf(mSight.neighbours().record().mpFront);
        return leaderRoad && mIndex.mpRoad && leaderRoad->gtype() == mIndex.mpRoad->gtype();
    }

    bool lampAheadIsRed() override
    {
        return mSight.ahead().lamp() && mSight.ahead().lamp()->lampColor() == GSignalLamp::colorByStr("R");
    }

    double normalDraw() override { return mAsks.normalDraw(); }

private:
    // The three hooks of the laws share one step count.
    CustomerSimulator* resetGate(SimulatorHook hook) const
    {
        return mSight.gate().simulatorIfDue(hook, mSight.gate().plugin().steps().steps_reSetFollowingType,
                                            mAskPluginEachTime);
    }

    const Sight mSight;
    Asks mAsks;
    RoadAndSegmIndex& mIndex;
    bool mAskPluginEachTime;
    double mScale;
};

std::optional<double> FollowingLaw::tryLaw(const CarFollowingLaw& law, RoadAndSegmIndex& index, bool askEachTime)
{
    const Sight sight = mSight;
    if (law.usesDefaultModelWithoutLeader() && !sight.neighbours().record().mpFront)
        return std::nullopt;
    IVehicle* self = selfOf(sight.running());
    const double scale = RunContext::scale();
    const stephookgate::VehicleGate gate = sight.gate();
    MotionState& motion = sight.motion();

    // 1. The plug-in's acceleration, offered the previous one.
    if (CustomerSimulator* plugin = gate.simulatorIfDue(SimulatorHook::calcAcce,
                                                        gate.plugin().steps().steps_calcAcce, askEachTime)) {
        double acce = motion.acceleration();
        if (DrivingPluginCalls::askBothForms(
                acce, scale, [&](double& v) { return plugin->calcAcce(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->calcAcce(self, v, unit); })) {
            motion.setAcceleration(acce);
            return acce;
        }
    }
    // 2. The composite model's acceleration (never gated).
    if (IModelSimu* model = RunContext::modelSimulator()) {
        double acce = motion.acceleration();
        if (model->calcAcce(self, acce)) {
            motion.setAcceleration(acce);
            return acce;
        }
    }
    // 3. The law, on the vehicle's model state in place: the fields one evaluation takes in and
    // gives back set first, the rest kept as the law left them.
    const CarFollowingInput in = gatherInput(index);
    mState.followingType = sight.choice().type();
    mState.followingTypeReset = false;
    mState.safeLaneChangeDistance = sight.change().safeChangeDistance();
    mState.yieldRequest = YieldRequest::None;
    mState.acceleration = motion.acceleration();
    Environment env(mSight, index, askEachTime);
    if (law.compute(in, mState, env) == Outcome::UseDefaultModel)
        return std::nullopt;
    takeResults();
    double acce = mState.acceleration;
    // 4. The plug-in's correction of the result.
    if (CustomerSimulator* plugin = gate.simulatorIfDue(SimulatorHook::reSetAcce,
                                                        gate.plugin().steps().steps_reSetAcce, askEachTime)) {
        double corrected = acce;
        if (DrivingPluginCalls::askBothForms(
                corrected, scale, [&](double& v) { return plugin->reSetAcce(self, v); },
                [&](double& v, UnitOfMeasure* unit) { return plugin->reSetAcce(self, v, unit); }))
            acce = corrected;
    }
    motion.setAcceleration(acce);
    return acce;
}
