/*
 * Guards the global application pointer for its callers: without an application interface or
 * simulation, the clock reads 0 and the network part is null. Log lines go to spdlog's default
 * logger.
 */
#include "NetInterfaceRefusal.h"

#include <spdlog/spdlog.h>

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "SimuInterface.h"

namespace NetInterfaceRefusal {

void logCritical(const QString& line)
{
    spdlog::critical("{}", line.toStdString());
}

long simulationTimeMs()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuTimeIntervalWithAcceMutiples() : 0;
}

NetInterface* appNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

} // namespace NetInterfaceRefusal
