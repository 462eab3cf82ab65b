// A running vehicle's record of its state at the start of the workers' phase of a batch: what the
// vehicles of other roads read of it while the workers drive (PhaseStartState.h says which reads
// take it instead of the live fields). Owned by the vehicle's VehicleDriving. Written only by the
// manager's phase-start pass, while no worker drives; read only by the workers in their phase,
// which starts with the manager's wake: the wake's handshake (under the manager's step mutex)
// orders the pass's writes before every worker's reads, so the part has no lock of its own.
#pragma once

#include "PhaseStartState.h"

class PhaseStartPart
{
public:
    // The pass's write: the state as it stands and the batch whose workers' phase it starts.
    void take(const PhaseStartState& live, long batch)
    {
        mRecord = live;
        mRecord.batch = batch;
    }
    // The record a reader takes instead of the live fields, or null to read them live
    // (phasestart::recordToRead: only in a worker's phase, for a vehicle of another road).
    const PhaseStartState* toRead() const { return phasestart::recordToRead(mRecord); }
    // The batch of the last record taken (-1: none yet).
    long batch() const { return mRecord.batch; }
    // Asks the processor for the record's line for writing, ahead of take (a hint only).
    void prefetchForWrite() const { __builtin_prefetch(&mRecord, 1); }

private:
    PhaseStartState mRecord;
};
