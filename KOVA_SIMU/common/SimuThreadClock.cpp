/*
 * Gives the simulation threads their wall-clock time, plain sleeps and a wait that a notification
 * can end early.
 */
#include "SimuThreadClock.h"

#include <QDateTime>
#include <algorithm>
#include <chrono>
#include <thread>

SimuThreadClock::~SimuThreadClock() = default;

qint64 SimuThreadClock::nowMSecs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void SimuThreadClock::sleepMSecs(int msecs)
{
    if (msecs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(msecs));
}

void SimuThreadClock::waitMSecs(int msecs, std::mutex& mutex, std::condition_variable& condition,
                                const std::function<bool()>& done)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested under the lock before blocking and after each wake-up, so a change
    // made just before the wait is not missed; negative msecs count as 0.
    condition.wait_for(lock, std::chrono::milliseconds(std::max(msecs, 0)), done);
}

SimuThreadClock* SimuThreadClock::system()
{
    static SimuThreadClock clock;
    return &clock;
}
