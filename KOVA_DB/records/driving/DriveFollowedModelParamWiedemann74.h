// Parameters of the Wiedemann 74 car-following model (one row per network).
// "Add" fields are fixed parts, "Mult" fields random fluctuation factors. Plain value.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DriveFollowedModelParamWiedemann74
{
public:
    DriveFollowedModelParamWiedemann74();

    int modelParamID = 1;
    double AXAdd = 1.25; // desired standstill distance
    double AXMult = 2.5;
    double BXAdd = 2.0; // desired following distance
    double BXMult = 1.0;
    double EXAdd = 1.5; // desired gap
    double EXMult = 0.55;
    double OPDVAdd = 1.5; // minimum following speed difference
    double OPDVMult = 1.5;
    double CX = 40.0;       // perception threshold parameter
    double BNULLMult = 0.1; // fluctuation of the following acceleration
    double BMAXadd = 3.5;   // maximum acceleration, fixed part
    double BMINadd = -20.0; // maximum deceleration, fixed part
};
