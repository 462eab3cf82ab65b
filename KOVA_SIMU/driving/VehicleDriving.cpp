// The driving state of a vehicle: construction, initialisation, destruction, the plain
// accessors of IVehicleDriving, the random draws and the plug-in gate.
#include "VehicleDriving.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "CustomerSimulator.h"
#include "EventObjChecker.h"
#include "FollowingModels.h"
#include "GRouting.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "LaneChangeManoeuvre.h"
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

VehicleDriving::VehicleDriving(GVehicle* vehicle, Vehicle* record) : mpVehicle(record), mpGVehicle(vehicle) {}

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
    mAlongLaneObject = AlongLaneObject();
    mrDebugVehicleID = 0;
    mRoute.clear();
    mAhead.setLamp(nullptr);
    mAhead.setReduceArea(nullptr);
    mBusStop.setStation(nullptr);
    mMotion.setRoadId(0);
    mMotion.setLaneNumber(0);
    mMotion.setVirtualLaneIndex(-1);
    mMotion.setRightVirtualLaneIndex(-1);
    mAhead.setDistanceToLamp(RunContext::metresToPixels(1000));
    mAhead.setLampColorCode(0);
    mLaneChange.state().clearChange();
    mLaneChange.state().setTracingType(AlongLane);
    mFollowingChoice.startRun();
    mBounds.setLaneMaxSpeed(RunContext::metresToPixels(60 / 3.6));
    mBounds.setLaneMinSpeed(RunContext::metresToPixels(40 / 3.6));
    mAhead.setReduceAreaSpeed(RunContext::metresToPixels(60 / 3.6));
    mLaneChange.state().setOnTrace(false);
    mMotion.setDistanceInSegment(0);
    mTimes.startRun();
    mMotion.setDistanceInRoad(0);
    mMotion.setDrivenDistance(0);
    mMotion.setStepDistance(0);
    mRecorder.resetCounters();
    mMotion.setPreviousSpeed(0);
    mMotion.setSpeed(0);
    mMotion.setX(0);
    mMotion.setY(0);
    mMotion.setZ(0);
    mMotion.setHeight3D(0);
    mBounds.setSubStepLength(0);
    mBounds.setCrossingDistance(RunContext::metresToPixels(1000));
    mbIsError = false;
    mLaneChange.state().clearYieldRequest();

    // 2. No lane change yet, and the free lane-change interval.
    mLaneChange.startRun(lanechange::LaneChangeParameters::current(),
                         (mpVehicle && mpVehicle->mLength > RunContext::metresToPixels(10)) ? 60000 : 20000);

    // 3. Plug-in.
    CustomerSimulator* const simulator = gpKovaPlugin ? gpKovaPlugin->customerSimulator() : nullptr;
    const SimulatorHookSet hooks = RunSimulatorHooks::of(simulator);
    mPlugin.take(simulator, hooks, simulator ? simulator->isCalcDistToReduceArea() : false);

    // 4. The vehicle's event-object checker (a QObject without parent).
    delete mpEventObjChecker;
    mpEventObjChecker = new EventObjChecker;

    // 5. Steps per call.
    mPlugin.steps() = gStepsPerCall;

    // 6. Car-following state. The law's parameters belong to the vehicle's type (followingModel());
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

const carfollowing::FollowingModel& VehicleDriving::followingModel()
{
    // A plug-in may change the vehicle's type or its width (and with it the kind) during the run.
    const carfollowing::FollowingModelSet& models = carfollowing::FollowingModels::current();
    const long typeCode = mpVehicle ? long(int(mpVehicle->mVehicleType.vehicleTypeCode)) : 0;
    const bool motor = isMotor();
    if (const carfollowing::FollowingModel* kept = mLaw.keptModel(models.version(), typeCode, motor))
        return *kept;
    const carfollowing::FollowingModel& model = models.of(typeCode, motor);
    return mLaw.keep(model, models.version(), typeCode, motor);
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

double VehicleDriving::generateNormal(double mean, double sd)
{
    // A number of 0 would put the logarithm at minus infinity; it counts as 1.
    const long first = getRandomNumber();
    const double u1 = double(first == 0 ? 1 : first) / 100001;
    const double u2 = double(getRandomNumber()) / 100001;
    return mean + sd * std::cos(2 * M_PI * u2) * std::sqrt(-2 * std::log(u1));
}

KOVA_SIMU_STEP_THREAD stephookgate::Gate stephookgate::tGate KOVA_SIMU_STEP_TLS = {nullptr, stephookgate::Due::none, 0};

bool VehicleDriving::pluginHookDueLookedUp(int steps) const
{
    if (!gpKovaPlugin || !mPlugin.simulator())
        return false;
    const int batch = RunContext::batchNumber();
    // A count of 0 or below would divide by zero; it means every batch.
    return !RunContext::pluginCallsBySteps() || batch - mTimes.startBatch() < 10 || steps <= 0 || batch % steps == 0;
}

stephookgate::Gate VehicleDriving::pluginGateForStep() const
{
    // The same tests as the full look-up, in the same order, less the step count's.
    using stephookgate::Due;
    if (!gpKovaPlugin || !mPlugin.simulator())
        return {this, Due::none, 0};
    const int batch = RunContext::batchNumber();
    return {this, !RunContext::pluginCallsBySteps() || batch - mTimes.startBatch() < 10 ? Due::every : Due::bySteps,
            batch};
}

long VehicleDriving::zeroSpeedInterval()
{
    return long(mRecorder.zeroSpeedInterval());
}

bool VehicleDriving::isOnRouting()
{
    return mRoute.routing() != nullptr;
}

IRouting* VehicleDriving::routing()
{
    GRouting* routing = mRoute.routing();
    return routing ? static_cast<IRouting*>(routing) : nullptr;
}

int VehicleDriving::followingType()
{
    return mFollowingChoice.type();
}

void VehicleDriving::initTrace()
{
    mLaneChange.state().trace().init();
    mLaneChange.state().setTraceSegment(0);
    mLaneChange.state().setDistanceInTrace(0);
}

void VehicleDriving::calcTraceLength()
{
    mLaneChange.state().trace().calcLength();
}

int VehicleDriving::tracingType()
{
    return seenTracingType();
}

void VehicleDriving::setTracingType(int type)
{
    mLaneChange.state().setTracingType(type);
}

void VehicleDriving::setAngle(double angle)
{
    mMotion.setAngle(angle);
}

ISection* VehicleDriving::getNextRoad()
{
    return mRoute.nextRoad();
}

ISignalLamp* VehicleDriving::getCurrSignalLamp()
{
    return mAhead.lamp() ? static_cast<ISignalLamp*>(mAhead.lamp()) : nullptr;
}

int VehicleDriving::differToTargetLaneNumber()
{
    return seenTargetLaneDiff();
}

int VehicleDriving::laneNumber()
{
    return mMotion.laneNumber();
}

void VehicleDriving::setLaneNumber(int number)
{
    mMotion.setLaneNumber(number);
}

void VehicleDriving::setCurrDistanceInRoad(double dist, UnitOfMeasure unit)
{
    mMotion.setDistanceInRoad(NetUnits::fromUnit(dist, unit));
}

double VehicleDriving::currDistanceInRoad(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mMotion.distanceInRoad(), unit);
}

void VehicleDriving::setCurrDistanceInSegment(double dist, UnitOfMeasure unit)
{
    mMotion.setDistanceInSegment(NetUnits::fromUnit(dist, unit));
}

double VehicleDriving::currDistanceInSegment(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mMotion.distanceInSegment(), unit);
}

void VehicleDriving::setSegmentIndex(int index)
{
    // Under the position lock: vehicles of other links copy this vehicle's position while it moves
    // (a lane leader's leader may lie on the next link).
    setSegmIndex(index, true);
}

void VehicleDriving::setVehiDrivDistance(double dist, UnitOfMeasure unit)
{
    mMotion.setDrivenDistance(NetUnits::fromUnit(dist, unit));
}

double VehicleDriving::getVehiDrivDistance(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mMotion.drivenDistance(), unit);
}

void VehicleDriving::setCurrDistanceInTrace(double dist, UnitOfMeasure unit)
{
    mLaneChange.state().setDistanceInTrace(NetUnits::fromUnit(dist, unit));
}

void VehicleDriving::setIndexOfSegmInTrace(int index)
{
    mLaneChange.state().setTraceSegment(index);
}

void VehicleDriving::setChangingTracingType(bool b)
{
    mLaneChange.state().setTraceToStart(b);
}

double VehicleDriving::currDistance(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mMotion.stepDistance(), unit);
}

void VehicleDriving::setX(double posX, UnitOfMeasure unit)
{
    mMotion.setX(NetUnits::fromUnit(posX, unit));
}

void VehicleDriving::setY(double posY, UnitOfMeasure unit)
{
    mMotion.setY(NetUnits::fromUnit(posY, unit));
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

double VehicleDriving::changingTraceLength(UnitOfMeasure unit)
{
    return NetUnits::toUnit(mLaneChange.state().trace().length(), unit);
}

double VehicleDriving::safeTimeInterval()
{
    return mLaw.state().safeTimeInterval;
}

double VehicleDriving::stoppingDistance()
{
    return mLaw.state().stoppingDistance;
}

void VehicleDriving::setGVehicleFront(GVehicle* vehicle)
{
    auto w = mNeighbours.write();
    w->mpFront = vehicle;
}

void VehicleDriving::setDistFront(double dist)
{
    auto w = mNeighbours.write();
    w->mDistFront = dist;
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

void VehicleDriving::calcTracingType(RoadAndSegmIndex& index)
{
    tracing::TracingTypeChoice(*this).calcTracingType(index);
}

void VehicleDriving::toLeftLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    lanechange::LaneChangeManoeuvre(*this).toLeftLane(index, bFource);
}

void VehicleDriving::toRightLane(bool bFource)
{
    RoadAndSegmIndex index = roadAndSegm();
    lanechange::LaneChangeManoeuvre(*this).toRightLane(index, bFource);
}

QList<QPointF> VehicleDriving::changingTrace(UnitOfMeasure unit)
{
    QList<QPointF> points = mLaneChange.state().trace().points();
    const double factor = NetUnits::factor(unit);
    if (factor != 1.0)
        for (QPointF& p : points)
            p *= factor;
    return points;
}

bool VehicleDriving::drivesAggressively()
{
    if (!mpVehicle)
        return false;
    // Another thread asking (a script) compares for itself: the kept answer is the stepping thread's.
    if (!steppedonthisthread::isStepping(this))
        return mpVehicle->mDrivingStyle == gSpecialWords.mPositive;
    return mAggressiveStyle.equal(mpVehicle->mDrivingStyle, gSpecialWords.mPositive);
}
