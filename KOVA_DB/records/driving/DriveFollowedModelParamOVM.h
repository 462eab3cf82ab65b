// Parameters of the optimal-velocity car-following model (one row per network).
// Plain value; the kernel keeps the process-wide instance.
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
