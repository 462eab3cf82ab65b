// The driving state and logic of one running vehicle: every value that the per-step logic
// keeps between steps, the car-following parameters copied at initialisation, and the
// operations of IVehicleDriving. Owned by its GVehicle (created and deleted by it, re-created
// when a pooled vehicle is reused). Stepped by one worker thread at a time; other workers read
// its fields while they step neighbouring vehicles. The position (MotionState) is published
// whole and read without a lock. Three read-write locks guard what others read as a whole: the
// neighbour lock, the virtual neighbour lock and the history lock (the thread stepping the
// vehicle, their only writer, reads the history without its lock: SteppedOnThisThread.h). The single fields that other
// vehicles' workers read without a lock while this vehicle's worker may be writing them are relaxed atomics
// (RelaxedAtomic): the neighbour records (a queue is walked leader by leader, gaps and speeds are read off the leader),
// the speed and acceleration, the scene position, the distances in road and driven, the lane number, the road id,
// the virtual lane index and the heading (these in MotionState, beside the position), (in StepBounds) the lane speed
// limit, (in ObstaclesAhead) the lamp ahead and the distance to it, (in FollowingChoice) the following type, whether
// the leader is on another road, (in DrivingTimes) the batch of entry, (in LaneChanger) the target-lane difference, the
// lane-change phase, the tracing type, the segment of the trace the vehicle is on and the trace's kind and point count,
// (in busstops/BusStopProcedure) the bus-station flag, and the error flag (which another vehicle's worker sets). A
// reader gets the value of this or the last step, as before, without a data race and without a lock; relaxed loads and
// stores cost nothing on x86-64 and leave the computed values unchanged. The remaining fields are read only by the own
// worker (or while no worker runs). A new field another vehicle reads must join them.
//
// Units: lengths and positions in scene pixels, speeds in pixels per second, accelerations in
// pixels per second squared, simulation times in ms; operations that take a UnitOfMeasure take
// or give metres for Metric. The logic is split over several source files by responsibility
// (VehicleDriving.cpp holds the state, the lifecycle, the interface's operations that are more than
// a forward to a part, the random draws and the step's tracing-type choice); the
// lane-change rules are the lane-change law's (lanechange/LaneChangeLaw.h), the car-following ones
// the laws' of carfollowing/, run with their hooks by the law part (FollowingLaw.h), the speeds
// the speeds part's (VehicleSpeeds.h), the neighbour search the neighbour part's (NeighbourPart.h),
// the distances along the lane object LaneObjectDistances's, the lamp ahead ObstaclesAhead's. A bus's
// stops are a part that owns the visits and answers from what it is handed (busstops/
// BusStopProcedure.h); the reactions to V2X cautions (cautions/CautionReactions.h), merging and
// crossing (merging/MergingAndCrossing.h), the speed rules at a lamp and a bus station
// (speedtracing/SpeedTracing.h) and the repair of vehicles that are each other's leader and the
// following judgement of the tracing-type choice (tracing/TracingTypeChoice.h) are rules on values
// the vehicle hands them, answering what it is to do; the vehicle applies the answers, keeps the
// motion and runs the step's choice in its order (calcTracingType, calcTracingTypeOnVirtualLane,
// runSubStep). Driving on virtual lanes (virtuallanes/VirtualLaneDriving.h) keeps the strips beside
// the vehicle's, answers from what the vehicle hands it, and starts and gives up the changes between
// strips on the lane-change state. The lane-change manoeuvre (lanechange/LaneChangeManoeuvre.h) owns
// the lane-change law with the change state and the driving-style question, and starts, judges and
// bends back changes from the motion values each call hands it and the answers of the vehicle's
// ManoeuvreAsked. The lane changes
// towards the target lane on a link (lanechange/LaneChangeOnLink.h) take what they know of the
// vehicle for its trip once, at construction, and with each decision the values of this step and
// the vehicle's answers to what they ask.
#pragma once
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector3D>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "BusStopProcedure.h"
#include "CarFollowingInput.h"
#include "CautionReactions.h"
#include "DrivingStates.h"
#include "DrivingTimes.h"
#include "FollowingChoice.h"
#include "FollowingLaw.h"
#include "GeometryTools.h"
#include "IVehicleDriving.h"
#include "KovaSimuGlobal.h"
#include "LaneChangeLaw.h"
#include "LaneChangeManoeuvre.h"
#include "LaneChangeOnLink.h"
#include "LaneObjectDistances.h"
#include "MemPool.h"
#include "MotionState.h"
#include "NeighborVehicle.h"
#include "NeighbourPart.h"
#include "NetUnits.h"
#include "ObstaclesAhead.h"
#include "PhaseStartPart.h"
#include "PluginPart.h"
#include "RelaxedAtomic.h"
#include "RoadAndSegmIndex.h"
#include "RoadsideStall.h"
#include "RouteFollower.h"
#include "SimulatorHooks.h"
#include "StepBounds.h"
#include "StepHookGate.h"
#include "SteppedOnThisThread.h"
#include "StepsPerCall.h"
#include "Trace.h"
#include "VehicleHeading.h"
#include "VehicleLock.h"
#include "VehicleParts.h"
#include "VehicleRecorder.h"
#include "VehicleRecords.h"
#include "VehicleSpeeds.h"
#include "VirtualLaneDriving.h"

namespace carfollowing {
class CarFollowingLaw;
class FollowingModel;
} // namespace carfollowing
namespace tracing {
struct FollowingInput;
}
class CustomerSimulator;
class EventObjChecker;
class GBusStation;
class GConnector;
class GDecisionPoint;
class GLane;
class GLaneConnector;
class GLink;
class GReduceSpeedArea;
class GRouting;
class GSignalLamp;
class GVehicle;
class SegmData;
class VirtualLaneConnector;
class Vehicle;

class KOVA_SIMU_EXPORT VehicleDriving final : public IVehicleDriving, public DrivingStates
{
public:
    // TracingType and FollowingType with their enumerators (VehicleDriving::ToLeftLane, ...) come
    // from DrivingStates.

    // Stores the two pointers and builds the empty state; init() must follow.
    VehicleDriving(GVehicle* vehicle, Vehicle* record);
    // Frees the event checker (the recorder and the bus-stop part free what they own).
    virtual ~VehicleDriving();
    VehicleDriving(const VehicleDriving&) = delete;
    VehicleDriving& operator=(const VehicleDriving&) = delete;

    // The way the tests call the private members they check alone (defined by the tests).
    struct TestAccess;

    // One-time set-up: start values, the plug-in simulator, the steps per call, the
    // car-following parameters of the vehicle's kind and the car-following law's index.
    void init();

    // Id of the vehicle whose steps are traced while debugging (the window highlights it); init
    // resets it to 0.
    static long debugVehicleId() { return mrDebugVehicleID; }
    static void setDebugVehicleId(long id) { mrDebugVehicleID = id; }

    // --- IVehicleDriving operations kept with the state ---
    IVehicle* vehicle() override;
    long getRandomNumber() override;
    long zeroSpeedInterval() override { return long(mRecorder.zeroSpeedInterval()); }
    bool isOnRouting() override { return mRoute.routing() != nullptr; }
    int followingType() override { return mFollowingChoice.type(); }
    void initTrace() override;
    void calcTraceLength() override { mLaneChange.state().trace().calcLength(); }
    int tracingType() override { return seenTracingType(); }
    void setTracingType(int type) override { mLaneChange.state().setTracingType(type); }
    void setAngle(double angle) override { mMotion.setAngle(angle); }
    // The road as roadAndSegm() gives it, without copying the rest of the position.
    ISection* getCurrRoad() override
    {
        return steppedonthisthread::isStepping(this) ? mMotion.ownRoad() : mMotion.roadAlone();
    }
    ISection* getNextRoad() override { return mRoute.nextRoad(); }
    ISignalLamp* getCurrSignalLamp() override;
    int differToTargetLaneNumber() override { return seenTargetLaneDiff(); }
    int laneNumber() override { return mMotion.laneNumber(); }
    void setLaneNumber(int number) override { mMotion.setLaneNumber(number); }
    void setCurrDistanceInRoad(double dist, UnitOfMeasure unit = Default) override
    {
        mMotion.setDistanceInRoad(NetUnits::fromUnit(dist, unit));
    }
    double currDistanceInRoad(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mMotion.distanceInRoad(), unit);
    }
    void setCurrDistanceInSegment(double dist, UnitOfMeasure unit = Default) override
    {
        mMotion.setDistanceInSegment(NetUnits::fromUnit(dist, unit));
    }
    double currDistanceInSegment(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mMotion.distanceInSegment(), unit);
    }
    // Under the position lock: vehicles of other links copy this vehicle's position while it moves
    // (a lane leader's leader may lie on the next link).
    void setSegmentIndex(int index) override { mMotion.setSegment(index); }
    void setVehiDrivDistance(double dist, UnitOfMeasure unit = Default) override
    {
        mMotion.setDrivenDistance(NetUnits::fromUnit(dist, unit));
    }
    double getVehiDrivDistance(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mMotion.drivenDistance(), unit);
    }
    void setCurrDistanceInTrace(double dist, UnitOfMeasure unit = Default) override
    {
        mLaneChange.state().setDistanceInTrace(NetUnits::fromUnit(dist, unit));
    }
    void setIndexOfSegmInTrace(int index) override { mLaneChange.state().setTraceSegment(index); }
    void setChangingTracingType(bool b) override { mLaneChange.state().setTraceToStart(b); }
    double currDistance(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mMotion.stepDistance(), unit);
    }
    void setX(double posX, UnitOfMeasure unit = Default) override { mMotion.setX(NetUnits::fromUnit(posX, unit)); }
    void setY(double posY, UnitOfMeasure unit = Default) override { mMotion.setY(NetUnits::fromUnit(posY, unit)); }
    void setV3z(double z, UnitOfMeasure unit = Default) override;
    void setFollowingType(int followingType, int interval = 0, IVehicle* pIVehicleNegotiated = nullptr) override;
    IVehicle* getVehicleNegotiated() override;
    double changingTraceLength(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mLaneChange.state().trace().length(), unit);
    }
    IRouting* routing() override;
    double safeTimeInterval() override { return mLaw.state().safeTimeInterval; }
    double stoppingDistance() override { return mLaw.state().stoppingDistance; }
    // The IVehicleDriving operations of the other areas are declared with them (in the block at
    // the end of the class): nextPoint (per-step movement), isHavingDeciPointOnLink, moveToLane,
    // moveToLaneConnector, move (moves and position queries), stopVehicle, setTrace, setRouting
    // (setters), angle, euler (heading), desirSpeed, limitMaxSpeed, limitMinSpeed (speeds),
    // toLeftLane, toRightLane (lane changes), changingTrace (free lane changes),
    // distToStartPoint, distToEndpoint (distances ahead). Until then the interface's defaults
    // answer.

    // --- Neighbours ---
    // The neighbour records with their locks, the neighbour searches and the refresh's own state
    // (NeighbourPart.h): other vehicles read single fields of record() without a lock.
    NeighbourPart& neighbours() { return mNeighbours; }
    const NeighbourPart& neighbours() const { return mNeighbours; }
    // Whether the vehicle has just come into the view rectangle rect (scene px): the neighbour
    // part's answer for the vehicle's scene position (NeighbourPart::isInViewFirstly).
    bool isInViewFirstly(const QRectF& rect)
    {
        return mNeighbours.isInViewFirstly(QPointF(mMotion.x(), mMotion.y()), rect);
    }

    // The own vehicle and its record. Both are given to the constructor and never change: a
    // pooled vehicle that starts a new trip makes a new driving (GVehicle::rebuildDriving).
    GVehicle* gvehicle() const { return mpGVehicle; }
    Vehicle* vehicleRecord() const { return mpVehicle; }
    // A motor vehicle: its record is wider than 1.5 m.
    bool isMotor() const;
    // Whether a plug-in hook is due for the vehicle, and what the step about to begin takes for the
    // hooks asked during it (StepHookGate.h).
    stephookgate::VehicleGate hookGate() const { return stephookgate::VehicleGate(mParts); }
    // The current speed (pixels per second), for the other vehicles' logic: in a worker's phase,
    // of a vehicle that started it on another road, its speed at the phase's start.
    double currSpeedValue() const
    {
        const PhaseStartState* record = recordToRead();
        return record ? record->speed : mMotion.speed();
    }
    // The acceleration (pixels per second squared), the tracing type, the target-lane difference
    // and the road, as other vehicles read them (as currSpeedValue).
    double seenAcceleration() const
    {
        const PhaseStartState* record = recordToRead();
        return record ? record->acceleration : mMotion.acceleration();
    }
    int seenTracingType() const
    {
        const PhaseStartState* record = recordToRead();
        return record ? record->tracingType : mLaneChange.state().tracingType();
    }
    int seenTargetLaneDiff() const
    {
        const PhaseStartState* record = recordToRead();
        return record ? record->targetLaneDiff : mLaneChange.state().targetLaneDiff();
    }
    ISection* seenRoad();
    // The speed, acceleration, lane-change state and road as other vehicles read them without the
    // road (null): for readers of the rest, which spare the position lock a live road is read under.
    PhaseStartState seenMovement();
    // The same in the workers' phase of the batch, unless its record is taken already: by the
    // worker that drives the vehicle's link before it steps any of the link's vehicles, and by a
    // worker that reads the vehicle from another road first (PhaseStartPart.h).
    void takePhaseStartOnce(long batch);
    // Asks the processor for what the registry's rebuild of the lane lists reads of the vehicle,
    // ahead of the rebuild (a hint only: nothing is read or written).
    void prefetchLanePlace() const;

    // --- Operations of the other areas (declared here, defined in their own source files) ---
    // Distance from the centre to the end of the lane object (on the reference line on a strip or
    // exact, where the exact measure corrects the distance in road; LaneObjectDistances.h).
    double distToEnd(bool bExact);
    // The tracing type and the following type of the step (VehicleDriving.cpp, with the rules of
    // tracing/TracingTypeChoice.h).
    void calcTracingType(RoadAndSegmIndex& index);
    using IVehicleDriving::toLeftLane;
    using IVehicleDriving::toRightLane;
    // Movement and history.
    double timeInterval(double dist, bool bFlag);
    // The vehicle's position: as it stands for the thread that steps it, else as another thread
    // sees it (MotionState.h gives who writes it and who may read it when).
    // Inline for the stepping thread: a step asks for it a score of times, from most of the
    // logic's source files.
    RoadAndSegmIndex roadAndSegm() const
    {
        // The stepping thread is the only writer: it reads the fields as they stand.
        return steppedonthisthread::isStepping(this) ? mMotion.own() : roadSeenByOthers();
    }
    // Where every change of the position goes.
    MotionState& motion() { return mMotion; }
    const MotionState& motion() const { return mMotion; }
    // The route followed, the next road and the route's target lanes (RouteFollower.h).
    RouteFollower& route() { return mRoute; }
    // The station ahead, whether the vehicle stands in its zone, the stop visits and the stop
    // procedure (busstops/BusStopProcedure.h).
    busstops::BusStopProcedure& busStop() { return mBusStop; }
    // The speed-and-position samples, standstills, roads passed and past traces (VehicleRecorder.h).
    VehicleRecorder& recorder() { return mRecorder; }
    const VehicleRecorder& recorder() const { return mRecorder; }
    // The target lanes, the lanes closed to the type, the change times, the judged gaps, what the
    // law reads of the change and the changing trace (LaneChanger.h): the lane-change law's state.
    LaneChanger& laneChanger() { return mLaneChange.state(); }
    const LaneChanger& laneChanger() const { return mLaneChange.state(); }
    // The strip neighbours searched and published (calcVehicleOnVirtualLane), then the leader the
    // strip rules select, with its gap (px) in dist (null: none) (VehicleDriving.cpp).
    GVehicle* searchStripLeader(RoadAndSegmIndex& index, double& dist);
    // The following type in force, with the hold of a choice and the vehicle it was negotiated with
    // (FollowingChoice.h).
    FollowingChoice& followingChoice() { return mFollowingChoice; }
    // The signal lamp and the reduced-speed area ahead on the lane (ObstaclesAhead.h).
    ObstaclesAhead& ahead() { return mAhead; }
    // The start time, the batch of entry, the step's time, the stop and leave times (DrivingTimes.h).
    DrivingTimes& times() { return mTimes; }
    // The plug-in's simulator the vehicle took, its hooks, the steps per call and the draw permit
    // (PluginPart.h).
    PluginPart& plugin() { return mPlugin; }
    const PluginPart& plugin() const { return mPlugin; }
    // Whether the vehicle stands in a roadside parking stall (RoadsideStall.h).
    RoadsideStall& stall() { return mStall; }
    // The car-following law chosen, the laws kept and the law's state, and the run of a law with
    // its hooks (FollowingLaw.h).
    FollowingLaw& law() { return mLaw; }
    // The lane's speed range, the crossing distance and gap, the stop room and the sub-step's
    // length (StepBounds.h).
    StepBounds& bounds() { return mBounds; }
    void checkIfError();
    // Current lane objects.
    GLane* currLane();
    GLaneConnector* currLaneConnector();

    // ----------------------------------------------------------------------------------------
    // The driving state. Written by the thread that drives the vehicle; fields that other
    // threads read are listed with their lock where they have one, or are relaxed atomics (see
    // the class comment).
    // ----------------------------------------------------------------------------------------
    // A normal draw (Box-Muller) on two of the vehicle's random numbers; as both are the same
    // number, one vehicle always gets the same value.
    double generateNormal(double mean, double sd);

private:
    // Asked only by the vehicle's own logic (and by the tests, through TestAccess).
    // Whether a plug-in hook (with the step count steps) is due: the gate's answer.
    bool isPluginHookDue(int steps) const { return hookGate().due(steps); }
    bool isPluginHookDue(SimulatorHook hook, int steps) const { return hookGate().due(hook, steps); }
    // The path on the strip the vehicle is on through the lane connector at index (null: none).
    VirtualLaneConnector* virtualLaneConnector(RoadAndSegmIndex& index);
    // Movement (dist px along the lanes, depth the recursion's) and the time to reach another vehicle.
    bool travel(double dist, int depth);
    double timeIntervalToAnathorVehi(GVehicle* other, double gap);
    // The reactions to the V2X cautions on the vehicle's record, and what they read of the vehicle
    // (cautions/CautionReactions.h).
    cautions::CautionReactions cautions() const;
    cautions::CautionReactions::Vehicle cautionVehicle();
    // The strip neighbours of this step, published under the virtual neighbour lock, with the
    // strip a vehicle new to the strips takes; the leader the strip rules select, with its gap
    // (px) in dist (null: none) (VehicleDriving.cpp).
    void calcVehicleOnVirtualLane(RoadAndSegmIndex& index);
    GVehicle* selectDistFrontOnVirtualLane(RoadAndSegmIndex& index, double& dist);
    bool judgeIfParking();
    // The strips beside the own one and the rules of driving on strips (virtuallanes/VirtualLaneDriving.h).
    virtuallanes::VirtualLaneDriving& strips() { return mStrips; }
    const virtuallanes::VirtualLaneDriving& strips() const { return mStrips; }
    // The lane-change law with its parameters and the change state (LaneChangeLaw.h).
    lanechange::LaneChangeLaw& laneChange() { return mLaneChange.law(); }
    const lanechange::LaneChangeLaw& laneChange() const { return mLaneChange.law(); }
    // Read-only views of parts that the other vehicles and the run reach through the writable ones.
    const RouteFollower& route() const { return mRoute; }
    const busstops::BusStopProcedure& busStop() const { return mBusStop; }
    const FollowingChoice& followingChoice() const { return mFollowingChoice; }
    const ObstaclesAhead& ahead() const { return mAhead; }
    const RoadsideStall& stall() const { return mStall; }
    const FollowingLaw& law() const { return mLaw; }
    const StepBounds& bounds() const { return mBounds; }
    const DrivingTimes& times() const { return mTimes; }
    // Whether a plug-in's error check has named the vehicle since its last sub-step began.
    bool isError() const { return mbIsError; }
    // The vehicle's event-object checker (made by init).
    EventObjChecker* eventChecker() const { return mpEventObjChecker; }
    // The full look-up of isPluginHookDue, from the plug-in, the run's flag and the batch number.
    bool pluginHookDueLookedUp(int steps) const;
    // The speed, acceleration, lane-change state and road as other vehicles read them, in one.
    PhaseStartState seenState();
    // Takes the record of the state at the start of the batch's workers' phase, on a thread that
    // alone reads and writes the vehicle now (a test, a run's set-up).
    void takePhaseStart(long batch);
    // recordToRead's way for a vehicle found without a record of the reader's batch in a batch
    // whose records the workers take: the record, taken here when the vehicle stands on another
    // road than the reader's link; else (a vehicle of the reader's own link) its state as it
    // stands, in a copy of the calling thread's that the next such read overwrites. Never null,
    // so that the readers' inline check keeps nothing of the vehicle across the call.
    __attribute__((returns_nonnull)) const PhaseStartState* takeToRead(const phasestart::DrivenLink& driven);
    // The record a reader in a worker's phase takes instead of the live fields, or null to read
    // them live; in a batch whose records the workers take, taken first by the reader when nobody
    // has (takeToRead). A vehicle of the reader's own link without a record is one its worker,
    // the reader, has not recorded: it is read as it stands. The state word is loaded once.
    const PhaseStartState* recordToRead() const
    {
        const phasestart::DrivenLink& driven = phasestart::tDriven;
        if (driven.batch < 0)
            return nullptr;
        if (mPhaseStart.batch() == driven.batch)
            return mPhaseStart.recordFor(driven.link);
        if (!driven.takesRecords)
            return nullptr;
        return const_cast<VehicleDriving*>(this)->takeToRead(driven);
    }
    // The record itself, for its readers (PhaseStartPart.h).
    const PhaseStartPart& phaseStart() const { return mPhaseStart; }
    // The refinement of normal following from the neighbour snapshot: a following type, or -1 when
    // it started a lane change itself.
    int judgeFollowingType(NeighborVehicle& neighbours, RoadAndSegmIndex& index);
    // What the strip rules read of the vehicle as it stands, and what they ask of it (VehicleDriving.cpp).
    virtuallanes::StripInput stripInput();
    class StripAsked;
    // The tracing and following type of a vehicle on a strip.
    void calcTracingTypeOnVirtualLane(RoadAndSegmIndex& index);
    // Lays the path of a change to the next higher (left) / lower strip as the changing trace
    // (nothing when the change cannot start).
    void toVirtualLane(RoadAndSegmIndex& index, bool left);
    // One call of the lane-change manoeuvre (lanechange/LaneChangeManoeuvre.h): the part with the
    // vehicle's motion as it stands and its answers to the part's questions. For the stepping
    // thread (or while no worker runs); made for one call, as the motion changes.
    lanechange::ManoeuvreCall laneChangeManoeuvre();
    // A change the following judgement starts: rare, and out of line, so that the judgement stays
    // small enough for the compiler to take its input in line.
    __attribute__((noinline)) void startJudgedChange(RoadAndSegmIndex& index, bool left);

    // Set by the constructor only (see vehicleRecord()).
    Vehicle* mpVehicle = nullptr;   // the vehicle's static data (owned by the vehicle)
    GVehicle* mpGVehicle = nullptr; // the running vehicle that owns this object
    // Vehicles are set up on the manager's thread while the window paints: a relaxed atomic.
    static RelaxedAtomic<long> mrDebugVehicleID;
    // The state at the start of the workers' phase that other vehicles read.
    PhaseStartPart mPhaseStart;
    MotionState mMotion;  // road, lane, lane connector, virtual lane connector, segment
    RouteFollower mRoute; // route, next road, the route's target lanes, re-route and lane connector choice
    busstops::BusStopProcedure mBusStop; // station ahead, station zone, stop visits
    VehicleRecorder mRecorder;           // samples, standstill counters and records, roads passed, past traces
    // The lane-change law (the change state, the gap parameters) and the manoeuvre that carries out its answers.
    lanechange::LaneChangeManoeuvre mLaneChange;
    LaneObjectDistances mDistances;   // along the lane object, with the answer kept
    ObstaclesAhead mAhead;            // the lamp and the reduced-speed area ahead
    FollowingChoice mFollowingChoice; // the following type, its hold and the vehicle negotiated with
    DrivingTimes mTimes;              // start, start batch, step, stop and leave times
    PluginPart mPlugin;               // the plug-in's simulator, hooks, steps per call, draw permit
    // The parts' addresses, for the parts that read their siblings (VehicleParts.h) and the plug-in gate.
    const VehicleParts mParts{this,         mpGVehicle, mpVehicle, &mMotion, &mLaneChange.state(), &mFollowingChoice,
                              &mNeighbours, &mBusStop,  &mPlugin,  &mTimes};
    RoadsideStall mStall; // whether the vehicle stands in a roadside parking stall
    // A plug-in named the vehicle in its error check on the worker of another vehicle, which may
    // run beside the vehicle's own: the vehicle leaves at the start of its next sub-step.
    RelaxedAtomic<bool> mbIsError = false; // beside the stall's word: no hole of its own
    // The law chosen, the laws kept, the law's state; runs the law with its hooks.
    FollowingLaw mLaw{*this};
    StepBounds mBounds;                           // lane speed range, crossing distance and gap, stop room, sub-step
    NeighbourPart mNeighbours{this};              // the neighbour records, their locks, the refresh's own state
    virtuallanes::VirtualLaneDriving mStrips;     // the strips beside the own one
    EventObjChecker* mpEventObjChecker = nullptr; // owned
    void setIsError(bool b) { mbIsError = b; }
    PhaseStartState liveState();
    // The fields of liveState() but the road, into `live`.
    void liveMovement(PhaseStartState& live);
    // The heading, slope and Euler angles of the segment under the vehicle (heading/VehicleHeading.h).
    VehicleHeading mHeading;

    // --- Car following and speeds (the law part FollowingLaw.h, the speeds part VehicleSpeeds.h) ---
public:
    // Desired speed of this step, the current road's speed limit and minimum speed (px/s, m/s for
    // Metric; 80 km/h without a road): the speeds part's answers.
    double desirSpeed(UnitOfMeasure unit = Default) override { return mSpeeds.desired(unit); }
    double limitMaxSpeed(UnitOfMeasure unit = Default) override { return mSpeeds.roadLimit(unit); }
    double limitMinSpeed(UnitOfMeasure unit = Default) override { return mSpeeds.roadMinimum(unit); }
    // The speeds of the vehicle: desired speed, limits, lane speeds, the speed update and the
    // speed of a step (VehicleSpeeds.h).
    VehicleSpeeds& speeds() { return mSpeeds; }

private:
    VehicleSpeeds mSpeeds{*this};

public:
    // --- Per-step movement, route following, history, heading and the setters ---
    // (VehicleDrivingMovement.cpp, VehicleDrivingHistory.cpp, VehicleDrivingSetters.cpp,
    // VehicleDrivingMoves.cpp; the route following is RouteFollower.h's, the heading
    // heading/VehicleHeading.h's, the samples VehicleRecorder.h's)
    bool nextPoint() override;
    void stopVehicle() override;
    bool setRouting(IRouting* pRouting) override
    {
        RoadAndSegmIndex index = roadAndSegm();
        return mRoute.assign(pRouting, index);
    }
    void setTrace(QList<QPointF>& lPoint, UnitOfMeasure unit = Default) override;
    double angle() override { return mMotion.angle(); }
    QVector3D euler(bool bPositive = false) override { return mHeading.euler(roadAndSegm(), bPositive); }
    // The direction (end − start, 3D, px) of the segment under the vehicle (see VehicleHeading);
    // false off a road (neither on a link nor on a lane connector).
    bool segmentDirection(QVector3D& direction) const;
    bool isHavingDeciPointOnLink() override { return mRoute.decisionPointOn(getCurrRoad()); }
    // The heading of the segment under the vehicle taken into the motion (heading/VehicleHeading.h).
    VehicleHeading& heading() { return mHeading; }
    // How much of the surroundings a sub-step refreshes (NeighbourPart.h).
    using Refresh = NeighbourPart::Refresh;

    // Moves of a running vehicle onto a lane or lane connector, dist from its start; false,
    // changing nothing, for another object or a distance outside it.
    bool move(ILaneObject* pILaneObject, double dist, UnitOfMeasure unit = Default) override;
    bool moveToLane(ILane* pLane, double dist, UnitOfMeasure unit = Default) override;
    bool moveToLaneConnector(ILaneConnector* pLaneConnector, double dist, UnitOfMeasure unit = Default) override;

private:
    // Number of sub-steps of this batch for the vehicle at index: 5 at accuracies 1 and 2 off a
    // link, near the road end, close behind a leader or with a lamp ahead; else 1.
    int subStepCount(const RoadAndSegmIndex& index) const;
    // How much of the surroundings a sub-step refreshes: the neighbour part's answer on this
    // sub-step's values.
    Refresh refreshToRun();
    // The distance left to the end of the current lane or lane connector (its length less the
    // distance in the road).
    double quickDistToEnd() const;
    // The vehicle's answers to the questions of the route following, the recorder and the heading.
    class PartsAsked final : public RouteFollower::Asks, public VehicleRecorder::Asks, public VehicleHeading::Asks
    {
    public:
        explicit PartsAsked(VehicleDriving& driving) : mDriving(driving) {}
        long randomNumber() override { return mDriving.getRandomNumber(); }
        double toLaneEnd() override { return mDriving.quickDistToEnd(); }
        bool hookDue(int steps) override { return mDriving.isPluginHookDue(steps); }
        VirtualLaneConnector* stripPath(RoadAndSegmIndex& index) override
        {
            return mDriving.virtualLaneConnector(index);
        }

    private:
        VehicleDriving& mDriving;
    };
    PartsAsked mPartsAsked{*this};
    // Parts of travel.
    enum class TraceEnd { Inside, Held, OffEnd };
    TraceEnd followTrace(RoadAndSegmIndex& index, double dist, double& left);
    bool travelOnLane(RoadAndSegmIndex& index, double dist, int depth);
    bool leaveLink(RoadAndSegmIndex& index, GLane* lane, double left, int depth);
    bool travelOnLaneConnector(RoadAndSegmIndex& index, double dist, int depth);
    bool enterLink(RoadAndSegmIndex& index, double left, int depth);
    // Takes a lane connector a hook proposed when it starts from the from lane.
    void applyCandidateLaneConnector(GLane* fromLane, GConnector*& nextConnector, ILaneConnector* candidate);
    // The two halves of a move: the position and distances along the new lane object, then its
    // trace, heading and height.
    void beginMove(const QPointF& point, double dist, const QList<SegmData>& segments, int index);
    void endMove(const QList<QVector3D>& heights, const QList<QVector3D>& fallback, double segment);

    // --- Neighbours, obstacles and distances ahead (VehicleDrivingObstacles.cpp; the parts
    // LaneObjectDistances, ObstaclesAhead and NeighbourPart) ---
public:
    // Distance (px, metres for Metric) from the start of the current lane object to the vehicle's
    // centre (its front with fromVehiHead) / from there to the lane object's end.
    double distToStartPoint(bool fromVehiHead = false, bool bOnCentLine = true, UnitOfMeasure unit = Default) override;
    double distToEndpoint(bool fromVehiHead = false, bool bOnCentLine = true, UnitOfMeasure unit = Default) override;

private:
    // The per-step relation update, as far as refresh asks: the lamp ahead, then (Full) the
    // reduced-speed area, the bus station of a bus and the neighbour searches.
    void calcRelation(RoadAndSegmIndex& index, Refresh refresh);
    // The lane object under the vehicle and the distance along it to the centre (with its length),
    // as the distances part answers them; without one the vehicle is stopped (null answered). Out
    // of line: their callers' kept-answer path stays without the frame the stop needs.
    __attribute__((noinline)) ILaneObject* alongLaneObject(bool bOnCentLine, double& along);
    __attribute__((noinline)) ILaneObject* alongLaneObject(bool bOnCentLine, double& along, double& length);
    // Half the vehicle's length (px; 0 without a record).
    double halfLength() const;
    // distToEnd on a strip or exact, with the exact measure's correction of the distance in road.
    __attribute__((noinline)) double distToEndOnReferenceLine(bool bExact);
    // Distance to the decision point of the current link; -1 without one (or off a link). A caller
    // that has just asked distToEnd(false) with the vehicle unmoved since hands its answer in
    // *toEnd (null: asked here when needed).
    double distToGDCP(RoadAndSegmIndex& index, const double* toEnd = nullptr);

    // --- Lane changes (VehicleDriving.cpp for the interface's and the law's questions; the
    // change itself is lanechange/LaneChangeManoeuvre.h and LaneChangeOnLink.h; the tracing type
    // tracing/TracingTypeChoice.h, merging and crossing merging/MergingAndCrossing.h) ---
public:
    // Start a change to the neighbouring lane of the current link (nothing when it cannot start).
    void toLeftLane(bool bFource) override;
    void toRightLane(bool bFource) override;
    // The points of the changing trace (metres for Metric).
    QList<QPointF> changingTrace(UnitOfMeasure unit = Default) override
    {
        return NetUnits::toUnit(mLaneChange.state().trace().points(), unit);
    }
    // The distance (px) within which the change to the target lanes must be made, worked out anew
    // by the on-link rules and kept in the lane-change state (what the car-following laws read).
    double distChangeLaneSafe();
    // Lays the exit path from the stopping point of a bay station back to its lane as the
    // changing trace, tracing type 8 (nothing for a station without a bay). The stop procedure
    // itself lays the whole path in and out at once; this takes a bus out of the bay alone.
    void outBusStation(GBusStation* station);

private:
    // The vehicle's answers to the manoeuvre's questions (VehicleDriving.cpp).
    class ManoeuvreAsked final : public lanechange::ManoeuvreAsks
    {
    public:
        explicit ManoeuvreAsked(VehicleDriving& driving) : mDriving(driving) {}
        double toLaneEnd() override { return mDriving.distToEnd(false); }
        double fromLaneStartMetres() override { return mDriving.distToStartPoint(false, true, Metric); }
        NeighborVehicle storedNeighbours() override { return mDriving.mNeighbours.startedCopy(); }
        NeighboursOnSide neighboursOnSide(bool left) override { return mDriving.mNeighbours.startedOnSide(left); }
        double defaultSpeedOnLane(RoadAndSegmIndex& index, int lane) override
        {
            return mDriving.mSpeeds.onLane(index, lane);
        }
        bool eventZoneAhead(double& distance) override;
        bool hookDue(int steps) override { return mDriving.isPluginHookDue(steps); }
        double timeToReach(GVehicle* other, double gap) override
        {
            return mDriving.timeIntervalToAnathorVehi(other, gap);
        }
        bool averageSpeedAhead(double lookAhead, double& speed, RoadAndSegmIndex& index) override
        {
            return mDriving.mSpeeds.averageAhead(lookAhead, speed, index);
        }
        QVector<SpeedAndPosition> samplesNewestFirst() override;
        QPointF position() override { return QPointF(mDriving.mMotion.x(), mDriving.mMotion.y()); }
        GBusStation* station() override { return mDriving.mBusStop.station(); }
        double distanceInRoad() override { return mDriving.mMotion.distanceInRoad(); }
        double height3D() override { return mDriving.mMotion.height3D(); }
        double stepMs() override { return mDriving.mTimes.stepMs(); }
        void returnToLane(const lanechange::LaneBack& back) override;

    private:
        VehicleDriving& mDriving;
    };
    ManoeuvreAsked mManoeuvreAsked{*this};
    // The lane changes towards the target lane on a link, with what they know of the vehicle for its
    // trip; the values of a step they read (OnLinkStep) and the vehicle's answers to their asks.
    lanechange::LaneChangeOnLink mOnLink;
    lanechange::OnLinkStep onLinkStep() const;
    class OnLinkAsked;
    // Of what the caution reactions read of the vehicle the part that never changes: the questions
    // they may ask (the distance along the lane, the station ahead) and their context.
    cautions::CautionReactions::Vehicle cautionAsks();
    // A free change between strips decided by the strip rules, with the change started (the
    // decision's true); what the lane-change flow asks on a lane with strips.
    bool changeVirtualLaneFreely(RoadAndSegmIndex& index);

    // --- Used only by the vehicle's own steps and its parts (declared with their areas' files) ---
    // One line for tracing: id, gap to the leader and distance left on the road, in metres.
    QString infor() const;
    // roadAndSegm() for any other thread (MotionState::road()).
    RoadAndSegmIndex roadSeenByOthers() const;
    // Whether a new standstill began at the newest sample (its record then appended).
    bool judgeIfParkingNewly();
    // Giving way at the crossing points of the own lane connector (the point handled, or -1; result
    // becomes 8 or 9) and keeping behind the vehicles that merge into the same lane: the merging
    // rules' answers (merging/MergingAndCrossing.h) applied (VehicleDrivingObstacles.cpp).
    int crossingRoad(NeighborVehicle& snapshot, int& result, RoadAndSegmIndex& index);
    void mergingLane(RoadAndSegmIndex& index);
    // What the following judgement reads of the vehicle; a judged type taken with its hold (false,
    // nothing taken, for a value outside 5 to 12).
    tracing::FollowingInput followingInput();
    bool applyJudgedFollowingType(int result);
    // Sub-step of nextPoint: false ends the call with result.
    bool runSubStep(bool& result);
    // A bus's stop procedure at the end of a sub-step it ends standing: the part's answer, then
    // the closed visit's standstills and the next road when it leaves (VehicleDrivingMovement.cpp).
    void serveBusStop();
    // What the bus-stop part reads of the bus at a stop and on the station's lane.
    busstops::BusAtStop busAtStop();
    busstops::BusOnLane busOnLane() const;
    // Lays the part's path into the bay of the station as the changing trace (nothing without one).
    void toBusStation(GBusStation* station);
    // Whether the vehicle has a lane object at the position (its GVehicle's laneObj() is not null),
    // for a position just read by the stepping thread. Needs mpGVehicle.
    bool hasLaneObjectAt(const RoadAndSegmIndex& position) const;
    // The bay path as the changing trace; nothing for an empty one.
    void layBayPath(const busstops::BayPath& path);
};
