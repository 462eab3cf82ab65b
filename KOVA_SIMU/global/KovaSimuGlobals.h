// The simulation kernel's globals: the interfaces' tables no operation fills (the driver-model
// and run settings are the open network's, NetworkSettings, and each run's own copy, RunContext;
// the run's clock, the run information and the run's simulators are the run's, SimuRun, published
// through RunContext with the run switches; the vehicle pools are the registry's, VehiclePools).
// They exist from the moment the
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


// User instructions by key; no operation of the system fills it.
extern KOVA_SIMU_EXPORT SafeHash<long, UserInstruction*> ghUserInstruction;
// Read by the caution checks; no operation of the system fills them.
extern KOVA_SIMU_EXPORT QMap<long, LinkWithCross> gmLinkWithCross;
extern KOVA_SIMU_EXPORT QMap<long, ConnectorWithArea> gmConnectorWithArea;
