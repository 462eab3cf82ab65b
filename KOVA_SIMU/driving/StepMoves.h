// The moves a plug-in or script hook asks for inside a vehicle's step (IVehicleDriving::moveToLane,
// moveToLaneConnector, move) that the step's plan cannot order with the other vehicles' steps:
// a move of the stepped vehicle onto another road, and any move of another vehicle. Such a move
// writes the lists of a road another thread may be stepping vehicles on at that moment, so it
// waits here and the manager makes it at the end of the batch, while no vehicle is driven: moves
// in the order of the ids of the vehicles whose steps asked them, each step's in the order it
// asked them. The results then do not depend on the worker count or on thread timing. A move of
// the stepped vehicle within its own road stays immediate (its reach writes that road), unless
// its step already left a move of it waiting here: then it waits too, after that one.
// A waiting move is checked when asked (the object exists, the distance lies on it), as the move
// itself checks it, so the hook's answer is the move's; made at the end of the batch, a move of a
// vehicle that has left the network since is dropped.
//
// Ownership: the manager owns the run's record and installs it for the run (installForRun);
// outside a run, and asked outside any step, a move is made at once. Threads: wait() from any
// thread stepping a vehicle, under the record's lock; installForRun, applyWaiting and clear on
// the manager thread while no vehicle is driven.
#pragma once
#include <atomic>
#include <mutex>
#include <vector>

#include "KovaSimuGlobal.h"

class GVehicle;
class ILane;
class ILaneConnector;
class VehicleDriving;

class KOVA_SIMU_EXPORT StepMoves
{
public:
    // The record of the running run, or null.
    static StepMoves* ofRun() { return sRun.load(std::memory_order_acquire); }
    // The manager at a run's start (its own record) and end (null, after every worker stopped).
    static void installForRun(StepMoves* moves);

    // Whether a move of driving, asked now on the calling thread, must wait for the end of the
    // batch (see above); ontoItsRoad: the move keeps the vehicle's current road.
    static bool mustWait(const VehicleDriving* driving, bool ontoItsRoad);
    // Keeps a checked move of driving onto the lane or the lane connector (one of them), at
    // distance pixels from its start, for the end of the batch. Only where mustWait said so.
    void wait(VehicleDriving* driving, ILane* lane, ILaneConnector* laneConnector, double distance);
    // Makes the waiting moves in their order and forgets them.
    void applyWaiting();
    // Forgets the waiting moves (a run's start and end).
    void clear();
    // Moves waiting now (tests).
    int waitingCount() const;

private:
    struct Move
    {
        long askerId = 0;  // the vehicle whose step asked the move
        long sequence = 0; // the calling thread's count: the order of one step's moves
        GVehicle* vehicle = nullptr;
        ILane* lane = nullptr;
        ILaneConnector* laneConnector = nullptr;
        double distance = 0; // pixels
    };

    mutable std::mutex mLock;
    std::vector<Move> mWaiting;

    static std::atomic<StepMoves*> sRun;
};
