#include "NetInterfaceRefusal.h"

#include <spdlog/spdlog.h>

#include "KovaInterface.h"
#include "NetInterface.h"
#include "SimuInterface.h"

namespace NetInterfaceRefusal {

void logCritical(const QString& line)
{
    spdlog::critical("{}", line.toStdString());
}

bool simulationRunning()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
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

long nextId(const QString& table)
{
    NetInterface* net = appNet();
    return net ? net->getIDByItemName(table) : -1;
}

bool refuseWhileRunning(const char* operation)
{
    if (!simulationRunning())
        return false;
    logCritical(QStringLiteral("%1: failed, simu is running.").arg(QLatin1String(operation)));
    return true;
}

} // namespace NetInterfaceRefusal
