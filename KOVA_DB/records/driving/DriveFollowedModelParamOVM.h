// Parameters of the optimal-velocity car-following model (one row per network).
// Plain value; a network's is part of its driver-model settings (DrivingModelSettings).
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DriveFollowedModelParamOVM
{
public:
    DriveFollowedModelParamOVM();

    int modelParamID = 1;
    double hc = 13.0;   // safe gap of a vehicle, m
    double alpha = 0.4; // sensitivity, 1/s
};
