// Parameters of the Wiedemann 99 car-following model (one row per network). Plain value.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DriveFollowedModelParamWiedemann99
{
public:
    DriveFollowedModelParamWiedemann99();

    int modelParamID = 1;
    double CC0 = 2.5;       // average standstill distance, m
    double CC1 = 2.0;       // desired time headway, s
    double CC2 = 4.0;       // random oscillation of the following distance, m
    double CC3 = -8.0;      // threshold for entering the following state, s
    double CC4 = -0.35;     // negative speed-difference threshold of following
    double CC5 = 0.35;      // positive speed-difference threshold of following
    double CC6 = 11.44;     // dependence of the speed oscillation on distance
    double BNULLmult = 0.1; // fluctuation of the following acceleration, m/s²
    double BMAXadd = 3.5;   // maximum acceleration, fixed part, m/s²
    double BMINadd = -20.0; // maximum deceleration, fixed part, m/s²
};
