// The lane-change manoeuvre of one running vehicle: its lane-change law (the rules and the change
// state: LaneChangeLaw.h) and the flow that feeds the law and carries out its answers on that
// state: the start of a change between the lanes of a link (the check that it can start, the
// length of the manoeuvre and the smooth path to the neighbouring lane), the gap acceptance with
// the vehicle's stored neighbours, the free (discretionary) changes with their motives and vetoes,
// and the abandonment of a change that has become pointless. The movement along the path (the
// lane switch, the registry, the end of the path) belongs to the per-step movement.
//
// Owned by the vehicle's VehicleDriving, which gives it once the vehicle, its record and its
// plug-in part (they never change for a driving) and the vehicle's answers to the questions a
// branch asks only when it needs them (ManoeuvreAsks: they measure along the lane, copy records
// under their locks or call the plug-in), and hands every call the motion values it reads as they
// stand (OwnMotion). What a call decides beyond the change state, the lane a dismissed change goes
// back to, it hands the vehicle to apply (LaneBack). The vehicle's logic calls through a
// ManoeuvreCall, made by VehicleDriving::laneChangeManoeuvre() for one call; the tests may build the part on
// a record and answers of their own.
//
// Thread contract: that of LaneChangeLaw for the state; the flow runs on the worker thread that
// steps the vehicle (and in tests while no worker runs). Other vehicles' fields are read without
// their locks (values of this or the last step), their current road under their position lock.
// Units as VehicleDriving's: scene pixels, pixels per second, simulation times in ms.
#pragma once
#include <QPointF>
#include <QVector>
#include <memory>

#include "DrivingStates.h"
#include "KeptTextMatch.h"
#include "KovaSimuGlobal.h"
#include "LaneChangeInput.h"
#include "LaneChangeLaw.h"
#include "NeighborVehicle.h"
#include "RoadAndSegmIndex.h"
#include "SimulatorHooks.h"
#include "VehicleParts.h"

class GBusStation;
class GLane;
class GVehicle;
class ISection;
class IVehicle;
class PluginPart;
struct SpeedAndPosition;
class Vehicle;

namespace lanechange {

// What the manoeuvre reads of the own vehicle at every call: its lane, strip and speed as the
// stepping thread sees them, the current road and the one after it, and the lane's speed limit.
// Every field is set by the maker of the call (no defaults: the values are taken on the per-step
// path).
struct OwnMotion
{
    int laneNumber;       // on the current link
    int virtualLaneIndex; // the strip ridden on, -1 none
    double speed;         // px/s
    ISection* road;       // the current road
    ISection* nextRoad;   // the road after it on the route
    double laneMaxSpeed;  // px/s, the lane's limit for the vehicle
};

// What a dismissed change asks of the vehicle beyond the bent path, when the change had switched
// the lane number already: back from the lane object fromLane to lane number `to`, whose lane
// object is toLane.
struct LaneBack
{
    int to = 0;
    GLane* fromLane = nullptr;
    GLane* toLane = nullptr;
};

// What a branch of the manoeuvre asks the vehicle when it needs it.
class ManoeuvreAsks
{
public:
    // The distance from the centre to the end of the lane object (distToEnd(false)), px.
    virtual double toLaneEnd() = 0;
    // The distance from the start of the lane to the centre along the centre line, metres.
    virtual double fromLaneStartMetres() = 0;
    // The stored neighbours as the vehicle hands them out, and the leader with the two vehicles on
    // one side.
    virtual NeighborVehicle storedNeighbours() = 0;
    virtual NeighboursOnSide neighboursOnSide(bool left) = 0;
    // The vehicle's maximum speed on lane `lane` of the link of index (px/s; writes nothing).
    virtual double defaultSpeedOnLane(RoadAndSegmIndex& index, int lane) = 0;
    // The distance to the event zone ahead its cautions name (false: none).
    virtual bool eventZoneAhead(double& distance) = 0;
    // Whether a plug-in hook the vehicle's simulator answers is due in this step with the
    // vehicle's steps per call `steps` (stephookgate::VehicleGate::due).
    virtual bool hookDue(int steps) = 0;
    // The time (s) the vehicle needs to close gap (px) to the other vehicle at the speeds as they stand.
    virtual double timeToReach(GVehicle* other, double gap) = 0;
    // The mean speed (px/s) over lookAhead (px) ahead of the vehicle at index; false when it
    // cannot be measured.
    virtual bool averageSpeedAhead(double lookAhead, double& speed, RoadAndSegmIndex& index) = 0;
    // The speed-and-position samples, newest first, copied under the history's lock.
    virtual QVector<SpeedAndPosition> samplesNewestFirst() = 0;
    // The position (px), a bus's station ahead (null: none), the distance along the road (px),
    // the height of the position and the step's simulation time (ms).
    virtual QPointF position() = 0;
    virtual GBusStation* station() = 0;
    virtual double distanceInRoad() = 0;
    virtual double height3D() = 0;
    virtual double stepMs() = 0;
    // Takes the vehicle back to the lane a dismissed change started from (LaneBack).
    virtual void returnToLane(const LaneBack& back) = 0;

protected:
    ~ManoeuvreAsks() = default;
};

class KOVA_SIMU_EXPORT LaneChangeManoeuvre : public DrivingStates
{
public:
    // The vehicle's parts and its answers, for the vehicle's life; both must outlive the manoeuvre.
    // Of the parts it reads the running vehicle, its record (both may be null in tests) and what it
    // keeps of the run's plug-in.
    LaneChangeManoeuvre(const VehicleParts& parts, ManoeuvreAsks& asks);
    LaneChangeManoeuvre(const VehicleParts&&, ManoeuvreAsks&) = delete;
    LaneChangeManoeuvre(const LaneChangeManoeuvre&) = delete;
    LaneChangeManoeuvre& operator=(const LaneChangeManoeuvre&) = delete;

    // The lane-change law with its parameters and the change state.
    LaneChangeLaw& law() { return mLaw; }
    const LaneChangeLaw& law() const { return mLaw; }
    LaneChanger& state() { return mLaw.state(); }
    const LaneChanger& state() const { return mLaw.state(); }
    // A new run of the vehicle (LaneChangeLaw::startRun).
    void startRun(std::shared_ptr<const LaneChangeParameters> parameters, int freeChangeIntervalMs)
    {
        mLaw.startRun(std::move(parameters), freeChangeIntervalMs);
    }

    // Whether the record's driving style is the aggressive word of the network's vocabulary
    // (gSpecialWords.driving.mPositive); false without a record. The answer is kept until the
    // record's style or the word holds other text.
    bool drivesAggressively();

    // Points of a lane-change path: 50 at efficiency 1, else 20.
    static int pathPointCount();

    // Start a change to the neighbouring lane of the current link, to the left or the right; false
    // (nothing laid out) when it cannot start. force leaves out the check of a queue alongside.
    bool startChange(const OwnMotion& now, RoadAndSegmIndex& index, bool toLeft, bool force);
    // Gap acceptance for a change with the vehicles and gaps given (front and rear on the target
    // lane); kind 'M' mandatory, 'F' urgent, any other the free set ('D' leaves out the
    // remaining-distance term). Notes the two required gaps in the state.
    bool judgeGaps(const OwnMotion& now, GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind);
    // The same with the stored neighbours on the left or the right lane.
    bool judgeStoredGaps(const OwnMotion& now, bool left, char kind);
    // Free changes to either side; true when a change started.
    bool changeLaneFreely(const OwnMotion& now, NeighborVehicle& neighbours, RoadAndSegmIndex& index);
    // Motive checks for plug-ins: a faster side lane with 100 m of room; a slow own lane.
    bool judgeMotiveToSide(const OwnMotion& now, bool left, double dv);
    bool judgeMotiveByCurrLane(const OwnMotion& now, int seconds, double distance, double dv);
    // Whether lanes closed beside the vehicle or an event zone ahead forbid free changes.
    bool forbidChangeLaneFreelyByEventZone(const OwnMotion& now);
    // Whether a change in progress has become pointless; bending the path back to the own lane
    // (the vehicle goes back to that lane when the change had switched it: returnToLane).
    bool judgeDismissChangeLaneFreely(const OwnMotion& now);
    void dismissChangeLane(const OwnMotion& now);

private:
    bool changeLaneSideFreely(const OwnMotion& now, RoadAndSegmIndex& index, bool left);
    // The input of the lane-change rules: the run's scale, the own speed and length (the rules
    // that read the distance to the end of the lane are given it beside).
    LaneChangeInput laneChangeInput(const OwnMotion& now) const;
    // The own record's length, desired speed and vehicle type code (0 without a record).
    double length() const;
    double desiredSpeed() const;
    long typeCode() const;
    // A motor vehicle: its record is wider than 1.5 m.
    bool motor() const;
    // The running vehicle as plug-ins and models see it.
    IVehicle* asVehicle() const;
    // Whether the simulator the vehicle took answers the hook and the hook is due.
    bool hookDue(SimulatorHook hook, int steps) const;

    // The vehicle's parts as the manoeuvre has them.
    class Sight
    {
    public:
        explicit Sight(const VehicleParts& parts) : mParts(parts) {}
        GVehicle* self() const { return mParts.running; }       // its id, bus line and V2X record
        const Vehicle* record() const { return mParts.record; } // its record
        // The plug-in's simulator it took, the hooks it answers, the steps per call.
        const PluginPart& plugin() const { return *mParts.plugin; }

    private:
        const VehicleParts& mParts;
    };

    LaneChangeLaw mLaw;
    const Sight mSight;
    ManoeuvreAsks& mAsks;           // the vehicle's answers
    KeptTextMatch mAggressiveStyle; // drivesAggressively()'s comparison
};

// One call of a vehicle's manoeuvre: the part with the motion values of the call
// (VehicleDriving::laneChangeManoeuvre()), under the names the driving logic calls. Holds nothing beyond the
// call.
class ManoeuvreCall : public DrivingStates
{
public:
    explicit ManoeuvreCall(LaneChangeManoeuvre& part) : mPart(part) {}
    // What the call reads of the vehicle, filled in by the maker of the call.
    OwnMotion& motion() { return mNow; }

    // Start a change to the neighbouring lane of the current link (nothing when it cannot start).
    void toLeftLane(RoadAndSegmIndex& index, bool force) { mPart.startChange(mNow, index, true, force); }
    void toRightLane(RoadAndSegmIndex& index, bool force) { mPart.startChange(mNow, index, false, force); }
    // Gap acceptance for a change to the left / right lane with the stored neighbours, or with
    // the vehicles and gaps given (LaneChangeManoeuvre::judgeGaps).
    bool judgeChangeLaneToLeft(char kind) { return mPart.judgeStoredGaps(mNow, true, kind); }
    bool judgeChangeLaneToRight(char kind) { return mPart.judgeStoredGaps(mNow, false, kind); }
    bool judgeChangeLaneToLeft(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind)
    {
        return mPart.judgeGaps(mNow, front, frontGap, rear, rearGap, kind);
    }
    bool judgeChangeLaneToRight(GVehicle* front, double frontGap, GVehicle* rear, double rearGap, char kind)
    {
        return mPart.judgeGaps(mNow, front, frontGap, rear, rearGap, kind);
    }
    // Free changes to either side; true when a change started.
    bool changeLaneFreely(NeighborVehicle& neighbours, RoadAndSegmIndex& index)
    {
        return mPart.changeLaneFreely(mNow, neighbours, index);
    }
    // Motive checks for plug-ins.
    bool judgeChangeLaneMotiveToLeft(double dv) { return mPart.judgeMotiveToSide(mNow, true, dv); }
    bool judgeChangeLaneMotiveToRight(double dv) { return mPart.judgeMotiveToSide(mNow, false, dv); }
    bool judgeChangeLaneMotiveByCurrLane(int seconds, double distance, double dv)
    {
        return mPart.judgeMotiveByCurrLane(mNow, seconds, distance, dv);
    }
    bool forbidChangeLaneFreelyByEventZone() { return mPart.forbidChangeLaneFreelyByEventZone(mNow); }
    bool judgeDismissChangeLaneFreely() { return mPart.judgeDismissChangeLaneFreely(mNow); }
    void dismissChangeLane() { mPart.dismissChangeLane(mNow); }

private:
    LaneChangeManoeuvre& mPart;
    OwnMotion mNow;
};

} // namespace lanechange
