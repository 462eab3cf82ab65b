// A clock for the headless runs tests drive: its sleeps only move it on, so a run's pacing and
// a pause of seconds take no wall time. Handed to SimuRun::setClock; any thread.
#pragma once
#include <mutex>

#include "SimuThreadClock.h"

namespace wintest {

class SteppedRunClock : public SimuThreadClock
{
public:
    qint64 nowMSecs() override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mNow;
    }
    void sleepMSecs(int msecs) override
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mNow += msecs > 0 ? msecs : 0;
    }
    void waitMSecs(int msecs, std::mutex&, std::condition_variable&, const std::function<bool()>&) override
    {
        sleepMSecs(msecs);
    }

private:
    std::mutex mMutex;
    qint64 mNow = 1700000000000; // ms since the epoch
};

} // namespace wintest
