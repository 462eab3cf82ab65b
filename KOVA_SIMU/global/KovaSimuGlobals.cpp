#include "KovaSimuGlobals.h"

bool gbCustSimuBySteps = true;
bool gbIsCalcVehicleVector3D = false;
bool gbIs3DwWidgetVehicleVector = false;

SafeHash<long, UserInstruction*> ghUserInstruction;
QMap<long, LinkWithCross> gmLinkWithCross;
QMap<long, ConnectorWithArea> gmConnectorWithArea;

BusLineSimulator* gpBusLineSimulator = nullptr;
SignalContralSimulator* gpSignalContralSimulator = nullptr;
VehicleDetectorSimulator* gpVehicleDetectorSimulator = nullptr;
VehicleDrivInfoCollecterSimulator* gpVehicleDrivInfoCollecterSimulator = nullptr;
VehicleQueueCounterSimulator* gpVehicleQueueCounterSimulator = nullptr;
VehicleTravelDetectorSimulator* gpVehicleTravelDetectorSimulator = nullptr;
