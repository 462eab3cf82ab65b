// The distances of one running vehicle along its lane object (the lane of its link at its lane
// number, or its lane connector): from the object's start to the vehicle's centre, from there to
// the object's end, and the distance to the end measured on the reference line (the vehicle's
// strip or virtual lane connector where it drives on one). Owned by the vehicle's VehicleDriving,
// which hands it its identity, its position and its record once, at construction. A vehicle
// found without a lane object is stopped here (VehicleDriving::stopVehicle), as every question
// about its place answers 0 then.
//
// A step asks these distances about ten times, nine of them between the same two moves: the last
// answer measured by the thread that steps the vehicle is kept with everything it is computed
// from, and a question with the same inputs gets the same bits back without the measure.
//
// Thread contract: the kept answer is written and read only by the thread that steps the vehicle
// (steppedonthisthread); any other thread measures at the position as MotionState::road() gives it
// and keeps nothing. The batch number stands for the network, which changes only between batches.
//
// Units: scene pixels.
#pragma once
#include "KovaSimuGlobal.h"
#include "MotionState.h"
#include "RunContext.h"
#include "SteppedOnThisThread.h"

class GLane;
class GeometryTools;
class ILaneObject;
class Vehicle;
class VehicleDriving;

class KOVA_SIMU_EXPORT LaneObjectDistances
{
public:
    // owner: the vehicle (whose stepping thread keeps answers and which is stopped without a lane
    // object); motion: its position; record: its static data (half its length is the front's
    // offset; null: 0).
    LaneObjectDistances(VehicleDriving& owner, const MotionState& motion, const Vehicle* record)
        : mOwner(owner), mMotion(motion), mpRecord(record)
    {
    }
    LaneObjectDistances(const LaneObjectDistances&) = delete;
    LaneObjectDistances& operator=(const LaneObjectDistances&) = delete;

    // The lane object at position: the lane at laneNumber on a link (also in *lane, whose distances
    // along the centre line are then asked without the interface's virtual call), the lane
    // connector on a connector; null when there is none.
    static ILaneObject* laneObjectAt(const RoadAndSegmIndex& position, int laneNumber, GLane** lane = nullptr);

    // The lane object under the vehicle (null: none, and the vehicle is stopped) and the distance
    // from its start to the vehicle's centre along it (on its centre line with onCentreLine).
    ILaneObject* along(bool onCentreLine, double& along);
    // The same with the lane object's length.
    ILaneObject* along(bool onCentreLine, double& along, double& length);
    // From the start of the lane object to the centre (to the front with fromFront) / from there
    // to the lane object's end; 0 without a lane object.
    double fromStart(bool fromFront, bool onCentreLine);
    double toEndpoint(bool fromFront, bool onCentreLine);
    // The distance from the centre to the lane object's end on its centre line (the kept answer
    // first); 0 without a lane object.
    double toEnd()
    {
        if (stepping())
            if (const Kept* kept = keptFor(true))
                return kept->length - kept->along;
        double along = 0, length = 0;
        return this->along(true, along, length) ? length - along : 0;
    }

    // The distance to the end measured on the reference line: the strip of the lane (its virtual
    // lane) or the virtual lane connector of the position where there is one, else the lane object
    // itself. Without exact the length less the distance in road; with exact measured from the
    // vehicle's point (from its foot on the reference line unless it drives along the lane), and a
    // measure inside the reference line gives in *correctedInRoad the distance in road it implies
    // (the caller writes it: the position is the motion's); otherwise *correctedInRoad is left.
    double toEndOnReferenceLine(bool exact, bool drivesAlongLane, const GeometryTools& geometry,
                                double* correctedInRoad);

    // Forgets the kept answer (a vehicle set up anew).
    void forget() { mKept = Kept(); }
    // Half the vehicle's length (0 without a record).
    double halfLength() const;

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
    const Kept* keptFor(bool onCentreLine) const
    {
        const Kept& kept = mKept;
        if (kept.object && kept.positionWrites == mMotion.ownWrites() && kept.laneNumber == mMotion.laneNumber() &&
            kept.onCentreLine == onCentreLine && kept.x == mMotion.x() && kept.y == mMotion.y() &&
            kept.batch == RunContext::batchNumber())
            return &kept;
        return nullptr;
    }
    bool stepping() const { return steppedonthisthread::isStepping(&mOwner); }
    // The measure at position (kept when the stepping thread asks).
    __attribute__((noinline)) ILaneObject* measure(const RoadAndSegmIndex& position, bool stepping, bool onCentreLine,
                                                   double& along);

    VehicleDriving& mOwner;
    const MotionState& mMotion;
    const Vehicle* mpRecord;
    Kept mKept;
};
