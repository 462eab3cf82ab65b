// Which car-following law one running vehicle follows and what the law keeps for it: the law's
// index (0 the default, 1 OVM, 2 Wiedemann 74, 3 Wiedemann 99), chosen at init; the laws of the
// vehicle's type and kind as last asked for, with the version of the set they came from and the
// type and kind they are of; and the law's own state (headway, distances and gap used, the
// Wiedemann regime and thresholds), which the law writes in place. Owned by the vehicle's
// VehicleDriving (followingModel() asks for the laws again when the set was rebuilt or the type or
// kind changed).
//
// Thread contract: written and read only by the thread that steps the vehicle, or while no
// worker runs (init, the tests); no other vehicle reads any of it.
#pragma once
#include "CarFollowingInput.h"

namespace carfollowing {
class FollowingModel;
}

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class FollowingLaw
{
public:
    FollowingLaw() = default;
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

private:
    int mModelIndex = 0; // 0 default, 1 OVM, 2 Wiedemann 74, 3 Wiedemann 99
    const carfollowing::FollowingModel* mpModel = nullptr;
    long mModelVersion = -1; // the version of the set it came from
    long mModelType = 0;     // and the type code and kind it is of
    bool mbModelMotor = true;
    carfollowing::CarFollowingState mState;
};
