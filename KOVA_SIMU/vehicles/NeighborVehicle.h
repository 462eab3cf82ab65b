// The six vehicles around a running vehicle (leader, follower, left and right front and rear)
// with net gaps (pixels), speeds (pixels per second) and headways (s). Each driving state
// keeps one of each record under its own lock and hands out copies; the second record is the
// same for vehicles on virtual lanes.
#pragma once
#include "KovaSimuGlobal.h"

class GVehicle;

struct KOVA_SIMU_EXPORT NeighborVehicle
{
    NeighborVehicle() { init(); }
    // No neighbours: gaps of 1000 m, headways of 3600 s, leader speed 150 m/s and side
    // leader speeds 1000 km/h.
    void init();

    GVehicle* mpFront = nullptr;
    GVehicle* mpRear = nullptr;
    GVehicle* mpLFront = nullptr;
    GVehicle* mpLRear = nullptr;
    GVehicle* mpRFront = nullptr;
    GVehicle* mpRRear = nullptr;
    double mDistFront = 0;
    double mSpeedFront = 0;
    double mSpeedRear = 0;
    double mHeadwayFront = 0; // s
    double mDistRear = 0;
    double mHeadwayRear = 0; // s
    double mDistLFront = 0;
    double mSpeedLFront = 0;
    double mDistLRear = 0;
    double mSpeedLRear = 0;
    double mDistRFront = 0;
    double mSpeedRFront = 0;
    double mDistRRear = 0;
    double mSpeedRRear = 0;
};

struct KOVA_SIMU_EXPORT VirtualNeighborVehicle : NeighborVehicle
{
    VirtualNeighborVehicle() { init(); }
    // As NeighborVehicle::init, but every leader speed is 150 km/h.
    void init();
};
