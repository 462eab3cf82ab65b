#include "KovaSimuGlobals.h"

#include "GVehicle.h"
#include "NetworkSettings.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"

SimulateConfiguration gSimuConfig;
RunInfo gRunInfo;

bool gbCustSimuBySteps = true;
bool gbIsCalcVehicleVector3D = false;
bool gbIs3DwWidgetVehicleVector = false;

// The vehicle pool is defined last so that it goes first at unload: its vehicles hand their
// trajectory points back to the other pool.
MemCache::MemPool<VehicleTrace> gVehicleTraceMemPool;
MemCache::MemPool<GVehicle, kVehiclePoolBlock> gGVehicleMemPool;

SafeHash<long, UserInstruction*> ghUserInstruction;
QMap<long, LinkWithCross> gmLinkWithCross;
QMap<long, ConnectorWithArea> gmConnectorWithArea;

BusLineSimulator* gpBusLineSimulator = nullptr;
SignalContralSimulator* gpSignalContralSimulator = nullptr;
VehicleDetectorSimulator* gpVehicleDetectorSimulator = nullptr;
VehicleDrivInfoCollecterSimulator* gpVehicleDrivInfoCollecterSimulator = nullptr;
VehicleQueueCounterSimulator* gpVehicleQueueCounterSimulator = nullptr;
VehicleTravelDetectorSimulator* gpVehicleTravelDetectorSimulator = nullptr;

namespace {
template <typename T, int BlockSize> void releaseIdlePool(MemCache::MemPool<T, BlockSize>& pool)
{
    if (pool.inUseCount() == 0)
        pool.clear();
}
} // namespace

namespace KovaSimuGlobals {
void resetToLoadValues()
{
    gSimuConfig.inital();
    gSimuConfig.initBatchNumber();
    gRunInfo = RunInfo();
    gbCustSimuBySteps = true;
    gbIsCalcVehicleVector3D = false;
    gbIs3DwWidgetVehicleVector = false;
    NetworkSettings::ofOpenNetwork() = NetworkSettings();
    gmLinkWithCross.clear();
    gmConnectorWithArea.clear();
    Vehicle::generId = 0;
    VehicleDriving::setDebugVehicleId(0);
    releaseIdlePool(gGVehicleMemPool);
    releaseIdlePool(gVehicleTraceMemPool);
}
} // namespace KovaSimuGlobals
