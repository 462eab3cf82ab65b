/*
 * Sets a network's run settings to their defaults, at construction and on request, and converts
 * the acceleration multiple between its stored double and the whole number callers use.
 */
#include "RunSettings.h"

#include <QThread>

RunSettings::RunSettings()
{
    inital();
}

void RunSettings::inital()
{
    simuTimeInterval = 0;
    recordTrace = false;
    recordSignalLampStatus = false;
    vehiDistWithPossion = true;
    pedestrianDistWithPossion = true;
    vehiCollectDataInterval = 0;
    vehiQueueDataInterval = 0;
    vehiTravelDataInterval = 0;
    mAcceMultiples = 1.0;
    simuAccuracy = 20;
    byCpuTime = false;
    writeSimuResult = true;
    randSeed = 0;
    // Leaves one hardware thread free: 8 gives 7, while 1 stays 1 rather than dropping to 0.
    const int ideal = QThread::idealThreadCount();
    threadCount = ideal > 1 ? ideal - 1 : ideal;
    efficiency = 1;
    distrLinkByMetis = false;
}

int RunSettings::acceMultiples() const
{
    // A stored 2.7 reads as 2.
    return static_cast<int>(mAcceMultiples.load());
}

void RunSettings::setAcceMultiples(int multiple)
{
    if (static_cast<double>(multiple) == mAcceMultiples.load())
        return;
    mAcceMultiples = multiple < 1 ? 1.0 : static_cast<double>(multiple);
}
