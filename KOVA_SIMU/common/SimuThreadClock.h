// Wall clock and sleep of the simulation threads. The manager paces its batches, polls its
// workers and waits in pauses and single steps through one of these, so a test can hand it a
// clock of its own whose sleep only advances the clock and records what was asked. The
// default instance reads the system clock and really sleeps. Any thread; the default instance
// has no state.
#pragma once
#include <QtGlobal>

#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT SimuThreadClock
{
public:
    virtual ~SimuThreadClock();
    // Milliseconds since the epoch.
    virtual qint64 nowMSecs();
    // Blocks the calling thread for the given milliseconds (0 or below: returns at once).
    virtual void sleepMSecs(int msecs);

    // The process-wide system clock (never null; not owned by the caller).
    static SimuThreadClock* system();
};
