// The simulation kernel's globals: the settings of the running simulation, the run
// information, the switches of the plug-in hooks, the kernel's memory pools and the simulator
// pointers (the driver-model settings are the open network's, NetworkSettings, and each run's
// own copy, RunContext). They exist from the
// moment the library is loaded. The application thread writes them before a run starts;
// the kernel threads read them during the run.
#pragma once
#include <QList>
#include <QMap>

#include "ChangeLaneModelParam.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "DriveFollowedModelParamWiedemann74.h"
#include "DriveFollowedModelParamWiedemann99.h"
#include "KovaSimuGlobal.h"
#include "MemPool.h"
#include "RunInfo.h"
#include "SafeHash.h"
#include "SectionRecords.h"
#include "SimulateConfiguration.h"

class GVehicle;
struct VehicleTrace;
struct SpeedAndPosition;
class UserInstruction;
class BusLineSimulator;
class SignalContralSimulator;
class VehicleDetectorSimulator;
class VehicleDrivInfoCollecterSimulator;
class VehicleQueueCounterSimulator;
class VehicleTravelDetectorSimulator;

// Settings and clock of the running simulation.
extern KOVA_SIMU_EXPORT SimulateConfiguration gSimuConfig;
// Run information shown by the application.
extern KOVA_SIMU_EXPORT RunInfo gRunInfo;

// Plug-in callbacks are called only at their per-vehicle step counts (starts true).
extern KOVA_SIMU_EXPORT bool gbCustSimuBySteps;
// Direction vectors for the 3D output are asked of the plug-in; the 3D view needs them.
extern KOVA_SIMU_EXPORT bool gbIsCalcVehicleVector3D;
extern KOVA_SIMU_EXPORT bool gbIs3DwWidgetVehicleVector;

// Pools of running vehicles and trajectory points, returned only by clear at shutdown (a
// vehicle's speed samples lie in its recorder). Trajectory points come in blocks of 1000 nodes,
// vehicles in blocks of
// kVehiclePoolBlock: every vehicle of a block is built with its driving state when the block is
// added (some 2 KiB each), and a run's vehicles in use at once (running, and finished ones kept
// for the detectors' intervals) are a few thousand, so a block of 1000 would leave up to 999 of
// them built for nothing.
constexpr int kVehiclePoolBlock = 100;
extern KOVA_SIMU_EXPORT MemCache::MemPool<GVehicle, kVehiclePoolBlock> gGVehicleMemPool;
extern KOVA_SIMU_EXPORT MemCache::MemPool<VehicleTrace> gVehicleTraceMemPool;

// User instructions by key; no operation of the system fills it.
extern KOVA_SIMU_EXPORT SafeHash<long, UserInstruction*> ghUserInstruction;
// Read by the caution checks; no operation of the system fills them.
extern KOVA_SIMU_EXPORT QMap<long, LinkWithCross> gmLinkWithCross;
extern KOVA_SIMU_EXPORT QMap<long, ConnectorWithArea> gmConnectorWithArea;

// The simulators, set by the application when it creates them (null until then).
extern KOVA_SIMU_EXPORT BusLineSimulator* gpBusLineSimulator;
extern KOVA_SIMU_EXPORT SignalContralSimulator* gpSignalContralSimulator;
extern KOVA_SIMU_EXPORT VehicleDetectorSimulator* gpVehicleDetectorSimulator;
extern KOVA_SIMU_EXPORT VehicleDrivInfoCollecterSimulator* gpVehicleDrivInfoCollecterSimulator;
extern KOVA_SIMU_EXPORT VehicleQueueCounterSimulator* gpVehicleQueueCounterSimulator;
extern KOVA_SIMU_EXPORT VehicleTravelDetectorSimulator* gpVehicleTravelDetectorSimulator;

namespace KovaSimuGlobals {
// Puts every global above back to its value at load (the pools give back their blocks when
// no node is out). The application does this between runs where it needs to; tests use it.
KOVA_SIMU_EXPORT void resetToLoadValues();
} // namespace KovaSimuGlobals
