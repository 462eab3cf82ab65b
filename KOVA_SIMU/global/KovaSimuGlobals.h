// The simulation kernel's globals: the switches of the plug-in hooks and the simulator pointers
// (the driver-model and run settings are the open network's, NetworkSettings, and each run's own
// copy, RunContext; the run's clock and the run information are the run's, SimuRun; the vehicle
// pools are the registry's, VehiclePools). They exist from the moment the
// library is loaded. The application thread writes them before a run starts;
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
#include "RunInfo.h"
#include "SafeHash.h"
#include "SectionRecords.h"
#include "SimulateConfiguration.h"

class UserInstruction;
class BusLineSimulator;
class SignalContralSimulator;
class VehicleDetectorSimulator;
class VehicleDrivInfoCollecterSimulator;
class VehicleQueueCounterSimulator;
class VehicleTravelDetectorSimulator;

// Plug-in callbacks are called only at their per-vehicle step counts (starts true).
extern KOVA_SIMU_EXPORT bool gbCustSimuBySteps;
// Direction vectors for the 3D output are asked of the plug-in; the 3D view needs them.
extern KOVA_SIMU_EXPORT bool gbIsCalcVehicleVector3D;
extern KOVA_SIMU_EXPORT bool gbIs3DwWidgetVehicleVector;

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
