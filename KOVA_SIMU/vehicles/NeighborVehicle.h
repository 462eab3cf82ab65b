// The six vehicles around a running vehicle (leader, follower, left and right front and rear)
// with net gaps (pixels), speeds (pixels per second) and headways (s). Each driving state
// keeps one of each record under its own lock and hands out copies; the second record is the
// same for vehicles on virtual lanes.
//
// Every field is a relaxed atomic: the workers stepping other vehicles read single fields of a
// vehicle's record without its lock (its leader while walking a queue, its gap to the leader)
// while the vehicle's own worker rewrites the record. Whole-record copies still take the lock.
#pragma once
#include "KovaSimuGlobal.h"
#include "RelaxedAtomic.h"

class GVehicle;

struct KOVA_SIMU_EXPORT NeighborVehicle
{
    NeighborVehicle() { init(); }
    // No neighbours: gaps of 1000 m, headways of 3600 s, leader speed 150 m/s and side
    // leader speeds 1000 km/h.
    void init();

    RelaxedAtomic<GVehicle*> mpFront = nullptr;
    RelaxedAtomic<GVehicle*> mpRear = nullptr;
    RelaxedAtomic<GVehicle*> mpLFront = nullptr;
    RelaxedAtomic<GVehicle*> mpLRear = nullptr;
    RelaxedAtomic<GVehicle*> mpRFront = nullptr;
    RelaxedAtomic<GVehicle*> mpRRear = nullptr;
    RelaxedAtomic<double> mDistFront = 0;
    RelaxedAtomic<double> mSpeedFront = 0;
    RelaxedAtomic<double> mSpeedRear = 0;
    RelaxedAtomic<double> mHeadwayFront = 0; // s
    RelaxedAtomic<double> mDistRear = 0;
    RelaxedAtomic<double> mHeadwayRear = 0; // s
    RelaxedAtomic<double> mDistLFront = 0;
    RelaxedAtomic<double> mSpeedLFront = 0;
    RelaxedAtomic<double> mDistLRear = 0;
    RelaxedAtomic<double> mSpeedLRear = 0;
    RelaxedAtomic<double> mDistRFront = 0;
    RelaxedAtomic<double> mSpeedRFront = 0;
    RelaxedAtomic<double> mDistRRear = 0;
    RelaxedAtomic<double> mSpeedRRear = 0;
};

// The leader and the two vehicles on one side of a running vehicle, each with its gap (px) and
// speed (px/s) exactly as the vehicle's neighbour record hands them out, without a copy of the rest
// of the record.
struct NeighboursOnSide
{
    GVehicle* front;
    double gapFront;
    double speedFront;
    GVehicle* sideFront;
    double gapSideFront;
    double speedSideFront;
    GVehicle* sideRear;
    double gapSideRear;
    double speedSideRear;
};

struct KOVA_SIMU_EXPORT VirtualNeighborVehicle : NeighborVehicle
{
    VirtualNeighborVehicle() { init(); }
    // As NeighborVehicle::init, but every leader speed is 150 km/h.
    void init();
};
