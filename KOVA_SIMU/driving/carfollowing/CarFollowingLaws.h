// The registration point of the car-following laws: the model index of the driver-behaviour
// settings (gDriveFollowedModelMotorIndex) names one law. Adding a law means adding its file and
// one row in CarFollowingLaws.cpp. The laws are immutable and shared by all threads.
#pragma once

#include "CarFollowingLaw.h"

namespace carfollowing {

// Model indexes of the laws; any other index means the default model.
enum ModelIndex { DefaultModel = 0, OptimalVelocityModel = 1, Wiedemann74Model = 2, Wiedemann99Model = 3 };

// The law registered under a model index; the default model for an unknown index.
KOVA_SIMU_EXPORT const CarFollowingLaw& lawForModelIndex(int modelIndex);
// The default (intelligent-driver type) law.
KOVA_SIMU_EXPORT const CarFollowingLaw& defaultLaw();
// The law of vehicles on virtual lanes.
KOVA_SIMU_EXPORT const CarFollowingLaw& virtualLaneLaw();

} // namespace carfollowing
