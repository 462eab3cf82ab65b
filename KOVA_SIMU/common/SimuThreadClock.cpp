#include "SimuThreadClock.h"

#include <QDateTime>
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

SimuThreadClock* SimuThreadClock::system()
{
    static SimuThreadClock clock;
    return &clock;
}
