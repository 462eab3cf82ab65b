// A running vehicle's record of its state at the start of the workers' phase of a batch: what the
// vehicles of other roads read of it while the workers drive (PhaseStartState.h says which reads
// take it instead of the live fields). Owned by the vehicle's VehicleDriving.
//
// Who writes it: in a batch whose records the workers take (DrivenLink::takesRecords), the first
// thread of the phase that needs it. The worker that drives a link takes the record of each of the
// link's vehicles before it steps any of them; a worker that reads a vehicle of another road whose
// record nobody has taken yet takes it itself. Either way the record is taken before the vehicle's
// first step of the phase, from fields nothing else writes in the phase (a vehicle's own step is
// its only writer there), so it holds the state the vehicle started the phase with, whichever
// thread took it and when. The state word orders the two: a taker claims the record by moving the
// word from an earlier batch to Taking, writes the record and releases it with the batch; the
// driving worker's claim of a link's vehicles therefore comes after any reader's take has ended,
// and a reader that finds the word at the batch reads a record no one writes again in the phase.
// Outside the workers' phase (tests, a run's set-up) take() writes it on one thread.
#pragma once

#include <atomic>
#include <thread>

#include "PhaseStartState.h"

class PhaseStartPart
{
public:
    // The state word while a thread writes the record.
    static constexpr long Taking = -2;
    // Loads of a word another thread is taking before the waiter yields once.
    static constexpr unsigned kWaitsBeforeYield = 64;

    // Writes the record from the state as it stands, for the batch whose workers' phase it starts,
    // on a thread that alone reads and writes the vehicle now.
    void take(const PhaseStartState& live, long batch)
    {
        mRecord = live;
        mRecord.batch = batch;
        mTaken.store(batch, std::memory_order_release);
    }
    // The same in a workers' phase, unless the batch's record has been taken already: live() gives
    // the state as it stands and is called only by the thread that takes the record. A thread that
    // finds another one taking it waits the few reads that takes, and lets the taker have the core
    // now and then in case the taker was put aside by the scheduler in the middle of them.
    template <typename Live> void takeOnce(long batch, Live live)
    {
        long seen = mTaken.load(std::memory_order_acquire);
        unsigned waits = 0;
        for (;;) {
            if (seen == batch)
                return;
            if (seen == Taking) {
                if (++waits % kWaitsBeforeYield == 0)
                    std::this_thread::yield();
                seen = mTaken.load(std::memory_order_acquire);
                continue;
            }
            if (mTaken.compare_exchange_weak(seen, Taking, std::memory_order_acquire, std::memory_order_acquire)) {
                mRecord = live();
                mRecord.batch = batch;
                mTaken.store(batch, std::memory_order_release);
                return;
            }
        }
    }
    // The batch of the record held now (-1: none yet; Taking while one is written). A reader
    // loads the word once: when it finds its batch there, recordFor() reads what no one writes
    // again in the phase.
    long batch() const { return mTaken.load(std::memory_order_acquire); }
    // Of a record found taken for the reader's batch: the record, or null when the vehicle
    // started the phase on the reader's link (read as it stands).
    const PhaseStartState* recordFor(const ISection* link) const
    {
        return mRecord.road == link ? nullptr : &mRecord;
    }
    // The record a reader takes instead of the live fields, or null to read them live: only in a
    // worker's phase (driven), a record of that batch of a vehicle that started it on another road.
    const PhaseStartState* toRead(const phasestart::DrivenLink& driven) const
    {
        if (driven.batch < 0 || batch() != driven.batch)
            return nullptr;
        return recordFor(driven.link);
    }
    const PhaseStartState* toRead() const { return toRead(phasestart::tDriven); }

private:
    std::atomic<long> mTaken{-1};
    PhaseStartState mRecord;
};
