/*
 * Joins two signs of a run: the display settings' run flag, then the simulation interface, where a
 * missing interface object counts as not running.
 */
#include "NetRunState.h"

#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetDisplayConfig.h"
#include "NetworkSettings.h"
#include "SimuInterface.h"

namespace NetRunState {
bool isRunning()
{
    if (NetworkSettings::ofOpenNetwork().display.simuRunning)
        return true;
    if (!gpKovaInterface)
        return false;
    SimuInterface* simu = gpKovaInterface->simuInterface();
    return simu && simu->isRunning();
}
} // namespace NetRunState
