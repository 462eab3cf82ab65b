// The distances of one running vehicle along its lane object (the lane of its link at its lane
// number, or its lane connector): from the object's start to the vehicle's centre with the
// object's length, and the distance to the end measured on the reference line (the vehicle's strip
// or virtual lane connector where it drives on one). Owned by the vehicle's VehicleDriving, which
// hands it the vehicle's position with each question and stops a vehicle found without a lane
// object (every question about its place answers 0 then).
//
// A step asks these distances about ten times, nine of them between the same two moves: the last
// answer measured by the thread that steps the vehicle is kept with everything it is computed
// from, and a question with the same inputs gets the same bits back without the measure.
//
// Thread contract: the kept answer is written and read only by the thread that steps the vehicle
// (the caller says whether it is); any other thread measures at the position as
// MotionState::road() gives it and keeps nothing. The batch number stands for the network, which
// changes only between batches.
//
// Units: scene pixels.
#pragma once
#include "KovaSimuGlobal.h"
#include "MotionState.h"
#include "RunContext.h"

class GLane;
class GeometryTools;
class ILaneObject;

class KOVA_SIMU_EXPORT LaneObjectDistances
{
public:
    LaneObjectDistances() = default;
    LaneObjectDistances(const LaneObjectDistances&) = delete;
    LaneObjectDistances& operator=(const LaneObjectDistances&) = delete;

    // The lane object at position: the lane at laneNumber on a link (also in *lane, whose distances
    // along the centre line are then asked without the interface's virtual call), the lane
    // connector on a connector; null when there is none.
    static ILaneObject* laneObjectAt(const RoadAndSegmIndex& position, int laneNumber, GLane** lane = nullptr);

    // The lane object under the vehicle at motion (null: none) and the distance from its start to
    // the vehicle's centre along it (on its centre line with onCentreLine); stepping: asked by the
    // thread that steps the vehicle (the kept answer first).
    ILaneObject* along(const MotionState& motion, bool stepping, bool onCentreLine, double& along);
    // The same with the lane object's length.
    ILaneObject* along(const MotionState& motion, bool stepping, bool onCentreLine, double& along, double& length);
    // For the thread that steps the vehicle: the kept distance from the centre to the end of the
    // lane object on its centre line, when an answer is kept for motion (false: none).
    bool keptToEnd(const MotionState& motion, double& toEnd) const
    {
        const Kept* kept = keptFor(motion, true);
        if (!kept)
            return false;
        toEnd = kept->length - kept->along;
        return true;
    }

    // The distance to the end measured on the reference line from position: the strip of the lane
    // (its virtual lane) or the virtual lane connector of the position where there is one, else the
    // lane object itself. Without exact the length less the distance in road; with exact measured
    // from the vehicle's point (from its foot on the reference line unless it drives along the
    // lane), and a measure inside the reference line gives in *correctedInRoad the distance in road
    // it implies (the caller writes it: the position is the motion's); otherwise *correctedInRoad
    // is left. Null in *laneObject: none at position (0 answered).
    static double toEndOnReferenceLine(const MotionState& motion, const RoadAndSegmIndex& position, bool exact,
                                       bool drivesAlongLane, const GeometryTools& geometry, double* correctedInRoad,
                                       ILaneObject** laneObject);

    // Forgets the kept answer (a vehicle set up anew).
    void forget() { mKept = Kept(); }

private:
    // The last answer measured on the thread that steps the vehicle, with its inputs.
    struct Kept
    {
        ILaneObject* object = nullptr; // null: no answer kept
        unsigned positionWrites = 0;   // the motion's ownWrites() when measured
        int laneNumber = 0;
        bool onCentreLine = false;
        double x = 0, y = 0;
        long batch = 0;
        double along = 0;
        double length = 0; // the lane object's length(Default)
    };
    // The kept answer when it holds for the position as it stands, else null (stepping thread only).
    const Kept* keptFor(const MotionState& motion, bool onCentreLine) const
    {
        const Kept& kept = mKept;
        if (kept.object && kept.positionWrites == motion.ownWrites() && kept.laneNumber == motion.laneNumber() &&
            kept.onCentreLine == onCentreLine && kept.x == motion.x() && kept.y == motion.y() &&
            kept.batch == RunContext::batchNumber())
            return &kept;
        return nullptr;
    }
    // The measure at the position (kept when the stepping thread asks).
    __attribute__((noinline)) ILaneObject* measure(const MotionState& motion, const RoadAndSegmIndex& position,
                                                   bool stepping, bool onCentreLine, double& along);

    Kept mKept;
};
