// Which car-following law one running vehicle follows, what the law keeps for it, and the run of
// a law with the hooks around it. Chosen at init: the law's index (0 the default, 1 OVM, 2
// Wiedemann 74, 3 Wiedemann 99). Kept: the laws of the vehicle's type and kind as last asked for,
// with the version of the set they came from and the type and kind they are of, and the law's own
// state (headway, distances and gap used, the Wiedemann regime and thresholds), which the law
// writes in place. Owned by the vehicle's VehicleDriving (model() asks for the laws again
// when the set was rebuilt or the type or kind changed), which hands itself at construction: the
// part reads the vehicle's other parts through it (Sight) and, with each run, asks what only the
// vehicle answers (Asks).
//
// A run (tryLaw) asks, in this order: the plug-in's calcAcce (offered the previous acceleration),
// the composite model's calcAcce (never gated), the law on the input it gathers from the
// vehicle's parts (the law's plug-in hooks with their unit conversions answered here), the
// plug-in's reSetAcce. The law's answers go into the vehicle's following choice, its lane-change
// state (the safe change distance, a yield asked of a rear neighbour) and its motion (the
// acceleration).
//
// Thread contract: written and read only by the thread that steps the vehicle, or while no
// worker runs (init, the tests); no other vehicle reads any of it. Neighbours' fields are read
// without their locks (values of this or the last step), their roads under their position locks.
#pragma once
#include <optional>

#include "CarFollowingInput.h"
#include "KovaSimuGlobal.h"

namespace carfollowing {
class CarFollowingLaw;
class FollowingModel;
} // namespace carfollowing
namespace stephookgate {
class VehicleGate;
}
class FollowingChoice;
class GVehicle;
class LaneChanger;
class MotionState;
class NeighbourPart;
class ObstaclesAhead;
class RouteFollower;
class StepBounds;
class Vehicle;
class VehicleDriving;
struct RoadAndSegmIndex;

class KOVA_SIMU_EXPORT FollowingLaw
{
public:
    // What only the vehicle answers while a law runs, from its public questions (in
    // FollowingLaw.cpp).
    class Asks
    {
    public:
        explicit Asks(VehicleDriving& driving) : mDriving(driving) {}
        // The values of the step the input takes from the vehicle's other areas, in this order:
        // the desired speed, the road's speed limit and the distance to the lane's end (px/s, px).
        struct StepValues
        {
            double desiredSpeed, limitMaxSpeed, distToEnd;
        };
        StepValues stepValues();
        // The distance within which the change to the target lanes must be made (px).
        double distChangeLaneSafe();
        // The length of the lane connector of index, completed first when missing; false without one.
        bool laneConnectorLength(RoadAndSegmIndex& index, double& length);
        // A normal draw on the vehicle's random numbers.
        double normalDraw();

    private:
        VehicleDriving& mDriving;
    };

    // What the part reads of its vehicle for the vehicle's life, each with the const-ness the part
    // has of it: the running vehicle (null for a driving made alone, as in the tests) and its
    // record, the plug-in gate, and the parts the law's input is taken from and its answers go
    // into; and what only the vehicle answers. It holds the vehicle alone and reads the rest
    // through the vehicle's accessors (in FollowingLaw.cpp): the parts are the vehicle's members,
    // each at a fixed place in it, so a read costs what a reference kept per part did.
    // A function that reads several parts takes a copy (one pointer), which stays in a register
    // across the calls it makes.
    class Sight
    {
    public:
        explicit Sight(VehicleDriving& driving) : mDriving(driving) {}
        GVehicle* running() const;
        const Vehicle* record() const;
        stephookgate::VehicleGate gate() const;
        MotionState& motion() const;
        const StepBounds& bounds() const;
        LaneChanger& change() const;
        FollowingChoice& choice() const;
        const NeighbourPart& neighbours() const;
        const ObstaclesAhead& ahead() const;
        const RouteFollower& route() const;
        Asks asks() const { return Asks(mDriving); }

    private:
        VehicleDriving& mDriving;
    };

    explicit FollowingLaw(VehicleDriving& driving) : mSight(driving) {}
    FollowingLaw(const FollowingLaw&) = delete;
    FollowingLaw& operator=(const FollowingLaw&) = delete;

    // The law chosen at init (the tests choose one directly).
    int modelIndex() const { return mModelIndex; }
    void setModelIndex(int index) { mModelIndex = index; }

    // The laws kept for the set of version and the type code and kind given; null when none is
    // kept or they were kept for another set, type or kind.
    const carfollowing::FollowingModel* keptModel(long version, long typeCode, bool motor) const
    {
        if (!mpModel || mModelVersion != version || mModelType != typeCode || mbModelMotor != motor)
            return nullptr;
        return mpModel;
    }
    // Keeps the laws of the set of version for the type code and kind.
    const carfollowing::FollowingModel& keep(const carfollowing::FollowingModel& model, long version, long typeCode,
                                             bool motor)
    {
        mpModel = &model;
        mModelVersion = version;
        mModelType = typeCode;
        mbModelMotor = motor;
        return model;
    }
    // A new run: no laws kept.
    void forgetModel()
    {
        mpModel = nullptr;
        mModelVersion = -1;
    }

    // What the law keeps for the vehicle, written in place by the law; pixels where a length,
    // seconds where a time.
    carfollowing::CarFollowingState& state() { return mState; }
    const carfollowing::CarFollowingState& state() const { return mState; }

    // The car-following laws of the vehicle's type and kind with their parameters as of the
    // current batch (FollowingModels); kept, asked for again when the models were rebuilt or the
    // vehicle's type or kind changed (a plug-in may change its type or its width during the run).
    const carfollowing::FollowingModel& model();
    // The acceleration (px/s², also written into the motion) by the law of modelIndex
    // (carfollowing::ModelIndex; any other index the default law) with its hooks (see the file
    // comment); index: the vehicle's position as the step took it.
    double byModel(int modelIndex, RoadAndSegmIndex& index);
    // The same by the law a step applies: the law init chose, on a strip the strip law.
    double ofStep(bool onStrip, RoadAndSegmIndex& index)
    {
        return onStrip ? stripLaw(index) : byModel(mModelIndex, index);
    }

private:
    class Environment;
    // The strip law with its hooks.
    double stripLaw(RoadAndSegmIndex& index);
    // The law with its hooks; a law that hands the vehicle to the default model is answered by the
    // default law with the stored plug-in simulator's gating (the default law never hands on).
    // With askEachTime the plug-in hooks ask the run's plug-in at every call (the optional models'
    // way), else the simulator the vehicle took when it started.
    double run(const carfollowing::CarFollowingLaw& law, RoadAndSegmIndex& index, bool askEachTime);
    // One try: nothing when the law hands the vehicle to the default model, before any hook (no
    // leader) or from its computation.
    std::optional<double> tryLaw(const carfollowing::CarFollowingLaw& law, RoadAndSegmIndex& index, bool askEachTime);
    carfollowing::CarFollowingInput gatherInput(const RoadAndSegmIndex& index);
    void takeResults();

    const Sight mSight;
    int mModelIndex = 0; // 0 default, 1 OVM, 2 Wiedemann 74, 3 Wiedemann 99
    bool mbModelMotor = true; // the kind the model below was kept for (beside the index: no room left)
    const carfollowing::FollowingModel* mpModel = nullptr;
    long mModelVersion = -1; // the version of the set it came from
    long mModelType = 0;     // and the type code it is of
    carfollowing::CarFollowingState mState;
};
