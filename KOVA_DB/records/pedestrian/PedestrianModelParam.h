// Global parameters of the pedestrian model (one row per network). Plain value.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianModelParam
{
public:
    PedestrianModelParam();

    double maxSpeed = 3.0;                             // m/s
    double maxAcce = 5.0;                              // m/s²
    double reachFinalTargetRadius = 2.0;               // m
    double reachMiddleTargetRadius = 4.0;              // m
    double reachTempTargetRadius = 15.0;               // m
    double detectNewTargetIntervalWhenReachTemp = 0.5; // s
    double detectNewTargetIntervalWhenDetouring = 2.5; // s
    double meshSideLength = 0.5;                       // m, side of a walking-grid cell
    double repulsiveForceStartStandard = 4.0;          // pedestrian radii
    int densityTooHighStandard = 7;                    // pedestrians within 1.5 m
};
