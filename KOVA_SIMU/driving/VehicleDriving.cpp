// The driving state of a vehicle: construction, initialisation, destruction, the operations of
// IVehicleDriving that do more than forward to a part (the plain ones are defined with the class),
// the random draws, the plug-in gate and the step's tracing-type choice.
#include "VehicleDriving.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "BusStation.h"
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "EventObjChecker.h"
#include "FollowingModels.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "ISection.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "LaneChangeManoeuvre.h"
#include "LaneChangeOnLink.h"
#include "LaneLists.h"
#include "LaneTypes.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "RandomNumber.h"
#include "RandomNumberManager.h"
#include "RunContext.h"
#include "RunSimulatorHooks.h"
#include "SpecialWords.h"
#include "SteppedOnThisThread.h"
#include "TracingTypeChoice.h"
#include "Vehicle.h"

RelaxedAtomic<long> VehicleDriving::mrDebugVehicleID{0};

VehicleDriving::VehicleDriving(GVehicle* vehicle, Vehicle* record)
    : mpVehicle(record), mpGVehicle(vehicle), mLaneChange(mParts, mManoeuvreAsked),
      mOnLink({vehicle, record, &mMotion, &mPlugin, &mLaneChange.state(), &mRoute.routeTargetLanes(), cautionAsks()})
{
    mRoute.bind(mParts, mPartsAsked);
    mHeading.bind(mParts, mPartsAsked);
    mRecorder.bind(mParts, mPartsAsked);
}

VehicleDriving::~VehicleDriving()
{
    mpGVehicle = nullptr;
    mpVehicle = nullptr;
    mMotion.reset();
    mAhead.setLamp(nullptr);
    delete mpEventObjChecker;
    mpEventObjChecker = nullptr;
    // The recorder frees the past traces, the standstills and the samples.
}

void VehicleDriving::init()
{
    // 1. Start values.
    mDistances.forget();
    mrDebugVehicleID = 0;
    mRoute.clear();
    mMotion.startRun();
    mAhead.setLamp(nullptr);
    mAhead.setReduceArea(nullptr);
    mBusStop.setStation(nullptr);
    mStrips.setSideStrips(mStrips.leftStrip(), -1);
    mAhead.setDistanceToLamp(RunContext::metresToPixels(1000));
    mAhead.setLampColorCode(0);
    mFollowingChoice.startRun();
    mBounds.setLaneMaxSpeed(RunContext::metresToPixels(60 / 3.6));
    mBounds.setLaneMinSpeed(RunContext::metresToPixels(40 / 3.6));
    mAhead.setReduceAreaSpeed(RunContext::metresToPixels(60 / 3.6));
    mTimes.startRun();
    mRecorder.resetCounters();
    mBounds.setSubStepLength(0);
    mBounds.setCrossingDistance(RunContext::metresToPixels(1000));
    mbIsError = false;

    // 2. No lane change yet (the change state's start), and the free lane-change interval.
    mLaneChange.startRun(lanechange::LaneChangeParameters::current(),
                         (mpVehicle && mpVehicle->mLength > RunContext::metresToPixels(10)) ? 60000 : 20000);

    // 3. Plug-in.
    CustomerSimulator* const simulator = RunContext::pluginSimulator();
    const SimulatorHookSet hooks = RunSimulatorHooks::of(simulator);
    mPlugin.take(simulator, hooks, simulator ? simulator->isCalcDistToReduceArea() : false);

    // 4. The vehicle's event-object checker (a QObject without parent).
    delete mpEventObjChecker;
    mpEventObjChecker = new EventObjChecker;

    // 5. Steps per call.
    mPlugin.takeSteps(gStepsPerCall);

    // 6. Car-following state. The law's parameters belong to the vehicle's type (the law's model());
    // the vehicle starts with its kind's headway and stopping distance for the default model and
    // with parameter set 1's standstill distance and interval for the optional ones, so that an
    // optional model never reads an unset value.
    const DrivingModelSettings& settings = RunContext::drivingModels();
    const DriveFollowedModelParam& own = isMotor() ? settings.motor : settings.nonMotor;
    const DriveFollowedModelParam& motor = settings.motor;
    const double scale = RunContext::scale();
    carfollowing::CarFollowingState& state = mLaw.state();
    state.standstillDistance = motor.spaceBetween / scale;
    state.modelSafeInterval = motor.safeTimeInterval;
    state.safeTimeInterval = own.safeTimeInterval;
    state.stoppingDistance = own.spaceBetween / scale;
    state.regime = -1;
    std::fill(std::begin(state.thresholds), std::end(state.thresholds), 0.0);
    mLaw.forgetModel();

    // 7. Car-following law: 0 default, 1 OVM, 2 Wiedemann 74, 3 Wiedemann 99; any other value
    // selects the default law. Each step applies the law registered for the index.
    const int law = settings.motorLawIndex;
    mLaw.setModelIndex((law >= 0 && law <= 3) ? law : 0);
}

bool VehicleDriving::isMotor() const
{
    return mpVehicle && mpVehicle->mWidth > RunContext::metresToPixels(1.5);
}

IVehicle* VehicleDriving::vehicle()
{
    return mpGVehicle ? static_cast<IVehicle*>(mpGVehicle) : nullptr;
}

long VehicleDriving::getRandomNumber()
{
    RandomNumber* source = gRandomNumberManager.mpVehiDrivingRandom;
    if (!source || !mpVehicle)
        return 0;
    long index = mpVehicle->mRandIndex;
    return source->rand(index);
}

bool VehicleDriving::segmentDirection(QVector3D& direction) const
{
    const RoadAndSegmIndex index = roadAndSegm();
    if (!index.mpRoad || (!index.mpRoad->isLink() && !index.mpLaneConnector))
        return false;
    direction = mHeading.direction(index);
    return true;
}

double VehicleDriving::generateNormal(double mean, double sd)
{
    // A number of 0 would put the logarithm at minus infinity; it counts as 1.
    const long first = getRandomNumber();
    const double u1 = double(first == 0 ? 1 : first) / 100001;
    const double u2 = double(getRandomNumber()) / 100001;
    return mean + sd * std::cos(2 * M_PI * u2) * std::sqrt(-2 * std::log(u1));
}

KOVA_SIMU_STEP_THREAD stephookgate::Gate stephookgate::tGate KOVA_SIMU_STEP_TLS = {nullptr, stephookgate::Due::none, 0};

bool stephookgate::VehicleGate::lookedUp(const VehicleParts& parts, int steps)
{
    if (!parts.plugin->simulator())
        return false;
    const int batch = RunContext::batchNumber();
    // A count of 0 or below would divide by zero; it means every batch.
    return !RunContext::pluginCallsBySteps() || batch - parts.times->startBatch() < 10 || steps <= 0 ||
           batch % steps == 0;
}

bool VehicleDriving::pluginHookDueLookedUp(int steps) const
{
    return stephookgate::VehicleGate::lookedUp(mParts, steps);
}

IRouting* VehicleDriving::routing()
{
    GRouting* routing = mRoute.routing();
    return routing ? static_cast<IRouting*>(routing) : nullptr;
}

void VehicleDriving::initTrace()
{
    mLaneChange.state().trace().init();
    mLaneChange.state().setTraceSegment(0);
    mLaneChange.state().setDistanceInTrace(0);
}

ISignalLamp* VehicleDriving::getCurrSignalLamp()
{
    return mAhead.lamp() ? static_cast<ISignalLamp*>(mAhead.lamp()) : nullptr;
}

void VehicleDriving::setV3z(double z, UnitOfMeasure unit)
{
    mMotion.setHeight3D(NetUnits::fromUnit(z, unit));
    // The newest sample takes the value as passed.
    mRecorder.setNewestHeight(z);
}

void VehicleDriving::setFollowingType(int followingType, int interval, IVehicle* pIVehicleNegotiated)
{
    mFollowingChoice.choose(followingType, interval);
    mFollowingChoice.noteChoice(GVehicle::gvehileByInterface(pIVehicleNegotiated),
                                interval != 0 ? RunContext::simuTimeMs() : 0);
}

IVehicle* VehicleDriving::getVehicleNegotiated()
{
    GVehicle* negotiated = mFollowingChoice.negotiated();
    return negotiated ? static_cast<IVehicle*>(negotiated) : nullptr;
}

QString VehicleDriving::infor() const
{
    const double scale = RunContext::scale();
    return QStringLiteral("vehicle %1: gap to leader %2 m, %3 m left on the road")
        .arg(mpVehicle ? mpVehicle->mId : 0)
        .arg(mNeighbours.record().mDistFront * scale)
        .arg((mMotion.roadLength() - mMotion.distanceInRoad()) * scale);
}

// ---------------------------------------------------------------------------------------------
// The tracing type and lane changes as the vehicle's start, the interface and the lane-change law ask them (the change
// itself is the manoeuvre's: lanechange/LaneChangeManoeuvre.h)
// ---------------------------------------------------------------------------------------------

// What the on-link lane-change rules ask of the vehicle, or have it do, when a branch needs it.
class VehicleDriving::OnLinkAsked final : public lanechange::OnLinkAsks
{
public:
    explicit OnLinkAsked(VehicleDriving& driving) : mDriving(driving) {}
    double toEnd() override { return mDriving.distToEnd(false); }
    double toDecisionPoint(RoadAndSegmIndex& index, double toEnd) override
    {
        return mDriving.distToGDCP(index, &toEnd);
    }
    ISection* road() override { return mDriving.roadAndSegm().mpRoad; }
    ISection* nextRoad() override { return mDriving.mRoute.nextRoad(); }
    bool followsRoute() override { return mDriving.mRoute.routing(); }
    bool frontOnOtherRoad() override { return mDriving.mNeighbours.frontOnOtherRoad(); }
    NeighborVehicle storedNeighbours() override { return mDriving.mNeighbours.startedCopy(); }
    double storedSideRearGap(bool left) override
    {
        return left ? mDriving.mNeighbours.record().mDistLRear : mDriving.mNeighbours.record().mDistRRear;
    }
    bool hookDue(int steps) override { return mDriving.isPluginHookDue(steps); }
    void follow(int followingType) override { mDriving.setFollowingType(followingType, 0); }
    void chooseNextRoad() override
    {
        RoadAndSegmIndex position = mDriving.roadAndSegm();
        mDriving.route().chooseNextRoad(position, false, false);
    }
    void routeTargetsTaken() override { mDriving.mRoute.clearRouteTargetLanes(); }
    bool acceptsGap(bool left, char kind) override
    {
        lanechange::ManoeuvreCall manoeuvre = mDriving.laneChangeManoeuvre();
        return left ? manoeuvre.judgeChangeLaneToLeft(kind) : manoeuvre.judgeChangeLaneToRight(kind);
    }
    void startChange(RoadAndSegmIndex& index, bool left, bool force) override
    {
        lanechange::ManoeuvreCall manoeuvre = mDriving.laneChangeManoeuvre();
        left ? manoeuvre.toLeftLane(index, force) : manoeuvre.toRightLane(index, force);
    }
    bool changeFreely(NeighborVehicle& neighbours, RoadAndSegmIndex& index) override
    {
        return mDriving.laneChangeManoeuvre().changeLaneFreely(neighbours, index);
    }
    bool changeStripFreely(RoadAndSegmIndex& index) override { return mDriving.changeVirtualLaneFreely(index); }

private:
    VehicleDriving& mDriving;
};

lanechange::OnLinkStep VehicleDriving::onLinkStep() const
{
    lanechange::OnLinkStep step;
    step.station = mBusStop.station();
    step.toStation = mBusStop.distToGBusStation(mMotion.distanceInRoad(), halfLength());
    step.lampAhead = mAhead.lamp() != nullptr;
    step.startBatch = long(mTimes.startBatch());
    return step;
}

double VehicleDriving::distChangeLaneSafe()
{
    OnLinkAsked asks(*this);
    return mOnLink.distChangeLaneSafe(mBusStop.station(), asks);
}

// The step's tracing type and following type for a vehicle on a lane or a lane connector: the
// repair of vehicles that are each other's leader, the approach to a bus bay, the lane-change
// decisions on a link and the sharing of a connector in their order, then the refinement of normal
// following (tracing/TracingTypeChoice.h).
void VehicleDriving::calcTracingType(RoadAndSegmIndex& index)
{
    // The neighbours as last found.
    NeighborVehicle snapshot = mNeighbours.startedCopy();
    mNeighbours.setCorrected(false);

    // 2. Vehicles that are each other's leader.
    const tracing::MutualLeaders repair = tracing::TracingTypeChoice::repairMutualLeaders(
        {mpGVehicle, snapshot.mpFront, snapshot.mpLFront, snapshot.mpRFront, mFollowingChoice.type()});
    if (repair.forgetsAny()) {
        if (repair.followingType >= 0)
            setFollowingType(repair.followingType, repair.holdMs);
        auto w = mNeighbours.write();
        if (repair.forgetFront) {
            w->mpFront = nullptr;
            w->mDistFront = repair.frontGap;
        }
        if (repair.forgetLeftFront) {
            w->mpLFront = nullptr;
            w->mDistLFront = repair.leftFrontGap;
        }
        if (repair.forgetRightFront) {
            w->mpRFront = nullptr;
            w->mDistRFront = repair.rightFrontGap;
        }
        mNeighbours.setCorrected(true);
        if (repair.ends)
            return;
    }

    // 3. Bus bay.
    if (mBusStop.station() && mBusStop.station()->record() &&
        mBusStop.station()->record()->type == gSpecialWords.facilities.mBusBay) {
        const double half = mpVehicle ? mpVehicle->mLength / 2 : 0;
        if (mMotion.distanceInRoad() > mBusStop.station()->distance() - drivingshorthands::m2p(10) - half &&
            mLaneChange.state().trace().points().isEmpty() &&
            mBusStop.station()->laneNumber() == mMotion.laneNumber() + 1) {
            toBusStation(mBusStop.station());
            if (!mLaneChange.state().trace().points().isEmpty() &&
                mLaneChange.state().trace().length() < drivingshorthands::m2p(100))
                return;
        }
    } else {
        mLaneChange.state().setOnTrace(false);
    }

    // Ordinary following unless a test below finds otherwise.
    mLaneChange.state().setFreeChangeTaken(false);
    setFollowingType(Following, 0);

    // A lane change under way may be dismissed; else a change is judged on a link, or the
    // crossing and merging on a connector.
    int result = Following;
    const bool onLink = index.mpRoad && index.mpRoad->isLink();
    if (mLaneChange.state().tracingType() != AlongLane && mMotion.virtualLaneIndex() < 0) {
        // A change that has become pointless is abandoned; the plug-in is asked when the
        // judgement keeps it (it has no entry of its own in the steps per call).
        bool dismiss = laneChangeManoeuvre().judgeDismissChangeLaneFreely();
        if (!dismiss && isPluginHookDue(SimulatorHook::reCalcDismissChangeLane, 1))
            dismiss = mPlugin.simulator()->reCalcDismissChangeLane(mpGVehicle);
        if (dismiss)
            laneChangeManoeuvre().dismissChangeLane();
    } else if (mLaneChange.state().tracingType() == AlongLane && onLink) {
        bool endEvaluation = false;
        OnLinkAsked asks(*this);
        result = mOnLink.changeLaneOnLink(snapshot, index, onLinkStep(), asks, endEvaluation);
        if (endEvaluation)
            return;
    } else if (mLaneChange.state().tracingType() == AlongLane && index.mpRoad) {
        if (!index.mpLaneConnector)
            mRoute.chooseLaneConnector(index);
        if (index.mpLaneConnector) {
            const int crossing = crossingRoad(snapshot, result, index);
            const bool heldByLamp = mAhead.lamp() && mAhead.lamp()->shade() == GSignalLamp::Shade::Red &&
                                    mNeighbours.frontOnOtherRoad() &&
                                    mAhead.lamp()->laneObject() == static_cast<ILaneObject*>(index.mpLaneConnector);
            if ((crossing < 0 || result == Following) && !heldByLamp)
                mergingLane(index);
        }
    }

    // 8. The following type.
    bool skipApply = false;
    if (mLaneChange.state().tracingType() == AlongLane && result == Following) {
        if (mFollowingChoice.type() == Following) {
            GLane* lane = nullptr;
            if (onLink)
                lane = drivingshorthands::laneOfLink(index.mpRoad->castToLink(), mMotion.laneNumber());
            const bool busLane = lanetypes::isBusLane(lane);
            if (busLane)
                skipApply = true;
            else
                result = judgeFollowingType(snapshot, index);
        } else {
            skipApply = true;
        }
    }
    if (!skipApply)
        applyJudgedFollowingType(result);
    const long typeCode = mpVehicle ? mpVehicle->mVehicleType.vehicleTypeCode : 0;
    if (mFollowingChoice.type() == Following && mMotion.speed() > mBounds.laneMaxSpeed() && typeCode < 14)
        setFollowingType(ClosingInGently, 0);

    // The plug-in hears of the tracing type.
    if (mPlugin.simulator() &&
        isPluginHookDue(SimulatorHook::afterCalcTracingType, mPlugin.steps().steps_afterCalcTracingType))
        mPlugin.simulator()->afterCalcTracingType(mpGVehicle);
}

// What the strip rules ask of the vehicle when a branch needs it.
class VehicleDriving::StripAsked final : public virtuallanes::StripAsks
{
public:
    explicit StripAsked(VehicleDriving& driving) : mDriving(driving) {}
    double toEnd() override { return mDriving.distToEnd(false); }
    void chooseLaneConnector(RoadAndSegmIndex& index) override { mDriving.route().chooseLaneConnector(index); }
    VirtualLaneConnector* stripPath(RoadAndSegmIndex& index, int& strip) override
    {
        VirtualLaneConnector* path = mDriving.virtualLaneConnector(index);
        strip = mDriving.motion().virtualLaneIndex();
        return path;
    }
    double desiredSpeed() override { return mDriving.desirSpeed(Default); }

private:
    VehicleDriving& mDriving;
};

virtuallanes::StripInput VehicleDriving::stripInput()
{
    virtuallanes::StripInput in;
    in.self = mpGVehicle;
    in.length = mpVehicle ? mpVehicle->mLength : 0;
    in.motor = isMotor();
    in.laneNumber = mMotion.laneNumber();
    in.strip = mMotion.virtualLaneIndex();
    in.distanceInRoad = mMotion.distanceInRoad();
    in.position = QPointF(mMotion.x(), mMotion.y());
    in.segment = roadAndSegm().mSegmIndex;
    in.height3D = mMotion.height3D();
    in.speed = mMotion.speed();
    in.laneMaxSpeed = mBounds.laneMaxSpeed();
    in.lamp = mAhead.lamp();
    in.distanceToLamp = mAhead.distanceToLamp();
    in.leader = mNeighbours.record().mpFront;
    in.leaderGap = mNeighbours.record().mDistFront;
    in.road = getCurrRoad();
    in.nextRoad = mRoute.nextRoad();
    in.targetLaneDiff = mLaneChange.state().targetLaneDiff();
    in.strips = &mNeighbours.virtualRecord();
    return in;
}

void VehicleDriving::calcVehicleOnVirtualLane(RoadAndSegmIndex& index)
{
    // A lane or lane connector without strips: no strip and no strip neighbours.
    const int n = virtuallanes::VirtualLaneDriving::stripCount(index, mMotion.laneNumber());
    if (n <= 0) {
        mMotion.setVirtualLaneIndex(-1);
        // The record emptied in place, as a new empty record copied over it would leave it.
        auto w = mNeighbours.writeVirtual();
        w->init();
        return;
    }
    if (mMotion.virtualLaneIndex() < 0)
        mMotion.setVirtualLaneIndex(virtuallanes::VirtualLaneDriving::entryStrip(n));
    virtuallanes::StripInput in = stripInput();
    StripAsked asks(*this);
    const VirtualNeighborVehicle record = mStrips.neighbours(in, n, index, asks);
    auto w = mNeighbours.writeVirtual();
    *w = record;
}

GVehicle* VehicleDriving::searchStripLeader(RoadAndSegmIndex& index, double& dist)
{
    calcVehicleOnVirtualLane(index);
    return selectDistFrontOnVirtualLane(index, dist);
}

GVehicle* VehicleDriving::selectDistFrontOnVirtualLane(RoadAndSegmIndex& index, double& dist)
{
    const VirtualNeighborVehicle own = mNeighbours.virtualCopy();
    virtuallanes::StripInput in = stripInput();
    StripAsked asks(*this);
    return mStrips.leaderOnStrip(in, index, own, asks, dist);
}

bool VehicleDriving::changeVirtualLaneFreely(RoadAndSegmIndex& index)
{
    virtuallanes::StripInput in = stripInput();
    StripAsked asks(*this);
    const virtuallanes::VirtualLaneDriving::FreeChange change = mStrips.changeFreely(in, index, asks);
    if (change.move != virtuallanes::VirtualLaneDriving::Move::None)
        toVirtualLane(index, change.move == virtuallanes::VirtualLaneDriving::Move::Left);
    return change.decided;
}

void VehicleDriving::toVirtualLane(RoadAndSegmIndex& index, bool left)
{
    mStrips.startChange(stripInput(), index, left, mLaneChange.state());
}

// The step's tracing type and following type for a vehicle on a strip: a change that has become
// pointless given up, else a free change between strips on a link or the crossing and merging on a
// connector, then the refinement of normal following, every judged type taken without a hold.
void VehicleDriving::calcTracingTypeOnVirtualLane(RoadAndSegmIndex& index)
{
    // A following type set with a priority holds while its time lasts.
    NeighborVehicle snapshot = mNeighbours.startedCopy();
    mLaneChange.state().setOnTrace(false);
    const double now = RunContext::simuTimeMs();
    if (mFollowingChoice.holds(now))
        return;
    // Ordinary following unless something below judges otherwise.
    setFollowingType(Following, 0);
    const bool onLink = index.mpRoad && index.mpRoad->isLink();
    int result = Following;
    LaneChanger& change = mLaneChange.state();
    if (change.tracingType() != AlongLane) {
        // Off a strip a lane change that has become pointless is abandoned; on a strip a free
        // change between strips the same way.
        if ((change.tracingType() == ToLeftLane || change.tracingType() == ToRightLane) &&
            laneChangeManoeuvre().judgeDismissChangeLaneFreely()) {
            laneChangeManoeuvre().dismissChangeLane();
        } else if (mMotion.virtualLaneIndex() >= 0 &&
                   (change.tracingType() == ToLeftVirtualLane || change.tracingType() == ToRightVirtualLane)) {
            virtuallanes::VirtualLaneDriving::dismissPointlessChange(stripInput(), roadAndSegm(), change);
        }
    } else if (onLink) {
        // On a link: the safe lane-change distance, then a free change between strips past the start, within
        // 1000 m of the end and with no decision point ahead.
        distChangeLaneSafe();
        const double half = mpVehicle ? mpVehicle->mLength / 2 : 0;
        const bool pastStart = !mpGVehicle || mpGVehicle->startSection() != index.mpRoad ||
                               mMotion.distanceInRoad() > half + drivingshorthands::m2p(2);
        if (pastStart && distToEnd(false) <= drivingshorthands::m2p(1000) && distToGDCP(index) < 0 &&
            virtuallanes::VirtualLaneDriving::stripCount(index, mMotion.laneNumber()) > 0 &&
            changeVirtualLaneFreely(index)) {
            if (mFollowingChoice.type() == Following && mMotion.speed() > mBounds.laneMaxSpeed())
                setFollowingType(ClosingInGently, 0);
            return;
        }
    } else if (index.mpRoad) {
        // On a connector: its lane connector, the crossings on it, then the merging vehicles.
        if (!index.mpLaneConnector)
            mRoute.chooseLaneConnector(index);
        // A result other than 1 of the crossing is applied at once.
        if (index.mpLaneConnector && crossingRoad(snapshot, result, index) < 0)
            mergingLane(index);
    }
    // The following type judged from the neighbours is applied.
    bool apply = true;
    if (result == Following) {
        if (mFollowingChoice.type() == Following) {
            result = judgeFollowingType(snapshot, index);
        } else {
            setFollowingType(Following, 0);
            apply = false;
        }
    }
    // On a strip every other judged type except -1 is taken without a hold.
    if (apply && result != -1 && !applyJudgedFollowingType(result))
        setFollowingType(result, 0);
    // Faster than the lane allows: close in gently.
    if (mFollowingChoice.type() == Following && mMotion.speed() > mBounds.laneMaxSpeed())
        setFollowingType(ClosingInGently, 0);
}

tracing::FollowingInput VehicleDriving::followingInput()
{
    tracing::FollowingInput in;
    in.bus = mpGVehicle && mpGVehicle->busLine();
    in.hasRecord = mpVehicle != nullptr;
    in.width = mpVehicle ? mpVehicle->mWidth : 0;
    in.length = mpVehicle ? mpVehicle->mLength : 0;
    in.toEnd = distToEnd(false);
    in.targetLaneDiff = mLaneChange.state().targetLaneDiff();
    in.speed = mMotion.speed();
    in.followingType = mFollowingChoice.type();
    in.tracingType = mLaneChange.state().tracingType();
    in.frontOnOtherRoad = mNeighbours.frontOnOtherRoad();
    in.stored = &mNeighbours.record();
    in.lamp = mAhead.lamp();
    return in;
}

void VehicleDriving::startJudgedChange(RoadAndSegmIndex& index, bool left)
{
    lanechange::ManoeuvreCall call = laneChangeManoeuvre();
    left ? call.toLeftLane(index, true) : call.toRightLane(index, true);
}

int VehicleDriving::judgeFollowingType(NeighborVehicle& neighbours, RoadAndSegmIndex& index)
{
    const tracing::FollowingJudgement judged =
        tracing::TracingTypeChoice::judgeFollowingType(followingInput(), neighbours);
    if (judged.start != tracing::FollowingJudgement::None)
        startJudgedChange(index, judged.start == tracing::FollowingJudgement::Left);
    return judged.type;
}

bool VehicleDriving::applyJudgedFollowingType(int result)
{
    const int hold = tracing::TracingTypeChoice::holdOfJudgedType(result, mLaneChange.state().tracingType());
    if (hold < 0)
        return false;
    setFollowingType(result, hold);
    return true;
}

lanechange::ManoeuvreCall VehicleDriving::laneChangeManoeuvre()
{
    lanechange::ManoeuvreCall call(mLaneChange);
    lanechange::OwnMotion& now = call.motion();
    now.laneNumber = mMotion.laneNumber();
    now.virtualLaneIndex = mMotion.virtualLaneIndex();
    now.speed = mMotion.speed();
    now.road = mMotion.ownRoad();
    now.nextRoad = mRoute.nextRoad();
    now.laneMaxSpeed = mBounds.laneMaxSpeed();
    return call;
}

bool VehicleDriving::ManoeuvreAsked::eventZoneAhead(double& distance)
{
    return mDriving.cautions().re_calcDistToEventObj(distance);
}

QVector<SpeedAndPosition> VehicleDriving::ManoeuvreAsked::samplesNewestFirst()
{
    const SpeedAndPositionHistory& history = mDriving.mRecorder.history();
    const auto lock = steppedonthisthread::readLockUnlessStepping(&mDriving, history.lock());
    QVector<SpeedAndPosition> samples;
    samples.reserve(history.count());
    for (int i = 0; i < history.count(); ++i)
        samples.append(history.fromNewest(i));
    return samples;
}

void VehicleDriving::ManoeuvreAsked::returnToLane(const lanechange::LaneBack& back)
{
    lanelists::markLaneChanged(back.fromLane);
    lanelists::markLaneChanged(back.toLane);
    mDriving.mMotion.setLaneNumber(back.to);
    mDriving.mMotion.change([&](RoadAndSegmIndex& p) { p.mpLane = back.toLane; });
}

void VehicleDriving::toLeftLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    laneChangeManoeuvre().toLeftLane(index, bFource);
}

void VehicleDriving::toRightLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    laneChangeManoeuvre().toRightLane(index, bFource);
}
