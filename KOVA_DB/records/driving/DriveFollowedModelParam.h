// Parameters of the default car-following model. A network stores two rows: key 1
// for motor vehicles and key 2 for non-motor vehicles. Plain value; a network's
// two are part of its driver-model settings (DrivingModelSettings).
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DriveFollowedModelParam
{
public:
    DriveFollowedModelParam();

    int modelParamID = 1;          // 1 motor vehicles, 2 non-motor vehicles
    double maxAcce = 1.0;          // maximum acceleration, m/s²
    double safeTimeInterval = 1.5; // safe time headway, s
    double desireDece = 2.0;       // desired deceleration, m/s²
    double spaceBetween = 2.0;     // standstill distance, m
    double alfa = 4.0;             // first shape parameter of the following formula
    double beit = 2.0;             // second shape parameter of the following formula
};
