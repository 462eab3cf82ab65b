#include "EmissionsModel.h"

#include "EmissionsLineSeriesData.h"
#include "EmissionsModelGui.h"
#include "EmissionsModelNet.h"
#include "EmissionsModelSimu.h"
#include "EmissionsSettings.h"
#include "ModelManager.h"

EmissionsModel::EmissionsModel()
{
    // The recalculations hand their series to the GUI thread by value through queued signals.
    qRegisterMetaType<EmissionsLineSeriesData>("EmissionsLineSeriesData");
    // Below the base folder, beside "config.json", where the other settings of the workbench are.
    gpEmissionsConfig->path = ModelManager::configFolder() + QStringLiteral("emissionsConfig.json");
    gpEmissionsConfig->readFile();
}

void EmissionsModel::init(bool)
{
    if (mParts.made())
        return;
    auto* simu = mParts.makeSimu<EmissionsModelSimu>();
    mParts.makeNet<EmissionsModelNet>();
    ModelParts::connectRunSignals(simu, mParts.makeGui<EmissionsModelGui>(simu));
}
