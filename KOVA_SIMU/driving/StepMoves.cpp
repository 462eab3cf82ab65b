#include "StepMoves.h"

#include <algorithm>
#include <tuple>

#include "GVehicle.h"
#include "SteppedOnThisThread.h"
#include "VehicleDriving.h"

std::atomic<StepMoves*> StepMoves::sRun{nullptr};

namespace {
// The calling thread's count of waiting moves: one step's moves keep the order it asked them.
thread_local long tSequence = 0;
// Counts the makings and clearings of waiting moves: a batch's steps all see one count (a run's
// batches, and the runs, each another).
std::atomic<long> sWaitingRound{0};
// The vehicle whose step on this thread left a move of itself waiting, and the round of that step.
struct SelfWaiting
{
    const VehicleDriving* driving = nullptr;
    long round = -1;
};
thread_local SelfWaiting tSelfWaiting;
} // namespace

void StepMoves::installForRun(StepMoves* moves)
{
    sRun.store(moves, std::memory_order_release);
}

bool StepMoves::mustWait(const VehicleDriving* driving, bool ontoItsRoad)
{
    const VehicleDriving* stepped = steppedonthisthread::tpStepped;
    if (!stepped || !ofRun())
        return false;
    if (stepped != driving || !ontoItsRoad)
        return true;
    // Its own step's earlier move of it waits: this one comes after it.
    return tSelfWaiting.driving == driving && tSelfWaiting.round == sWaitingRound.load(std::memory_order_relaxed);
}

void StepMoves::wait(VehicleDriving* driving, ILane* lane, ILaneConnector* laneConnector, double distance)
{
    const VehicleDriving* stepped = steppedonthisthread::tpStepped;
    Move move;
    move.askerId = stepped && stepped->gvehicle() ? stepped->gvehicle()->id() : 0;
    move.sequence = ++tSequence;
    move.vehicle = driving->gvehicle();
    move.lane = lane;
    move.laneConnector = laneConnector;
    move.distance = distance;
    if (stepped == driving)
        tSelfWaiting = SelfWaiting{driving, sWaitingRound.load(std::memory_order_relaxed)};
    std::lock_guard<std::mutex> guard(mLock);
    mWaiting.push_back(move);
}

void StepMoves::applyWaiting()
{
    std::vector<Move> moves;
    {
        std::lock_guard<std::mutex> guard(mLock);
        moves.swap(mWaiting);
        sWaitingRound.fetch_add(1, std::memory_order_relaxed);
    }
    if (moves.empty())
        return;
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return std::tie(a.askerId, a.sequence) < std::tie(b.askerId, b.sequence);
    });
    // No vehicle is stepped now: each move is made at once.
    for (const Move& move : moves) {
        VehicleDriving* driving = move.vehicle ? move.vehicle->driver() : nullptr;
        if (!driving || !move.vehicle->isStarted())
            continue;
        if (move.lane)
            driving->moveToLane(move.lane, move.distance);
        else
            driving->moveToLaneConnector(move.laneConnector, move.distance);
    }
}

void StepMoves::clear()
{
    std::lock_guard<std::mutex> guard(mLock);
    mWaiting.clear();
    sWaitingRound.fetch_add(1, std::memory_order_relaxed);
}

int StepMoves::waitingCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return int(mWaiting.size());
}
