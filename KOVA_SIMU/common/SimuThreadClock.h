// Wall clock and sleep of the simulation threads. The manager paces its batches, polls its
// workers and waits in pauses and for single steps through one of these, so a test can hand it a
// clock of its own whose sleep only advances the clock and records what was asked. The
// default instance reads the system clock and really sleeps. Any thread; the default instance
// has no state.
#pragma once
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT SimuThreadClock
{
public:
    virtual ~SimuThreadClock();
    // Milliseconds since the epoch.
    virtual qint64 nowMSecs();
    // Blocks the calling thread for the given milliseconds (0 or below: returns at once).
    virtual void sleepMSecs(int msecs);
    // Blocks the calling thread until done() holds, at most msecs: the thread that makes it hold
    // changes what it reads under mutex and then notifies condition, so the wait ends at once (a
    // single step asked for). A test's clock, whose sleeps only move it on, takes the wait as one
    // sleep of msecs, after which its caller looks at done() again.
    virtual void waitMSecs(int msecs, std::mutex& mutex, std::condition_variable& condition,
                           const std::function<bool()>& done);

    // The process-wide system clock (never null; not owned by the caller).
    static SimuThreadClock* system();
};
