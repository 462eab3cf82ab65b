// The kernel's parameter and record types most of its files use together: the car-following and
// lane-change parameters, the run information, the section records, the run's state. The kernel's
// run-time state is the run's (SimuRun, reached through RunContext); the driver-model and run
// settings are the open network's (NetworkSettings), of which each run takes its own copy.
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
