// The link records of one batch, shared by the driving workers that were handed it. Each worker
// takes its own records first, in its list's order, then whatever the other workers have not
// taken yet, so that a worker done early (or one the machine runs late) does not leave the batch
// waiting for another's last links. Which worker drives a link does not change what a run
// computes: a link's vehicles are driven by one worker in one call, and what they read of other
// roads comes from the phase's start record (PhaseStartState.h).
//
// Threads: open() is the manager's, called with its step mutex held while every worker it names
// waits at the handshake (the wake then orders it before the workers' takes); indexOf() and take()
// are the workers', during the batch. The record lists are read only, never changed, until the
// manager has every worker's permit of the batch back.
#pragma once
#include <QList>
#include <atomic>
#include <memory>

class VehicleDrivingTask;
struct LinkWithVehicles;

class LinkShares
{
public:
    // The workers handed the batch, with their record lists as they stand.
    void open(const QList<VehicleDrivingTask*>& handedOver);
    // The worker's place in the open shares, -1 when it was not handed the batch.
    int indexOf(const VehicleDrivingTask* worker) const;

    // A worker's walk over the shares: its own first, then the others' in turn.
    class Walk
    {
    public:
        Walk(LinkShares& shares, int own) : mShares(shares), mOwn(own) {}
        // The next record no other worker has taken, null when every record is taken.
        LinkWithVehicles* next();

    private:
        LinkShares& mShares;
        const int mOwn;
        int mOffset = 0; // shares before own + mOffset are taken to the end
    };

private:
    struct alignas(64) Share
    {
        const VehicleDrivingTask* worker = nullptr;
        const QList<LinkWithVehicles*>* records = nullptr;
        std::atomic<int> next{0};
    };
    std::unique_ptr<Share[]> mShares;
    int mCapacity = 0;
    int mCount = 0;
};
