// The registration point of the car-following laws: the model index of the driver-behaviour
// settings (DrivingModelSettings::motorLawIndex) names one law. Adding a law means adding its file and
// one row in CarFollowingLaws.cpp. A FollowingModel holds one object of every law, built with the
// parameters of one vehicle kind; it is immutable and shared by all threads.
#pragma once

#include "CarFollowingLaw.h"

#include <memory>

namespace carfollowing {

// Model indexes of the laws; any other index means the default model.
enum ModelIndex { DefaultModel = 0, OptimalVelocityModel = 1, Wiedemann74Model = 2, Wiedemann99Model = 3 };

class KOVA_SIMU_EXPORT FollowingModel
{
public:
    explicit FollowingModel(const FollowingParameters& parameters);
    ~FollowingModel();
    FollowingModel(const FollowingModel&) = delete;
    FollowingModel& operator=(const FollowingModel&) = delete;

    const FollowingParameters& parameters() const { return defaultLaw().parameters(); }
    // The law registered under a model index; the default law for an unknown index.
    const CarFollowingLaw& law(int modelIndex) const;
    // The default (intelligent-driver type) law.
    const CarFollowingLaw& defaultLaw() const { return *mLaws[DefaultModel]; }
    // The law of vehicles on virtual lanes.
    const CarFollowingLaw& virtualLaneLaw() const { return *mVirtualLaneLaw; }

private:
    std::unique_ptr<const CarFollowingLaw> mLaws[4];
    std::unique_ptr<const CarFollowingLaw> mVirtualLaneLaw;
};

} // namespace carfollowing
