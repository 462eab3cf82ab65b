#include "EmissionsModel.h"

#include "EmissionsLineSeriesData.h"
#include "EmissionsModelNet.h"
#include "EmissionsModelSimu.h"
#include "EmissionsSettings.h"
#include "EmissionsState.h"
#include "ModelManager.h"

EmissionsModel::EmissionsModel() : mpState(EmissionsState::takeForModel())
{
    // The recalculations hand their series to the GUI thread by value through queued signals.
    qRegisterMetaType<EmissionsLineSeriesData>("EmissionsLineSeriesData");
    // Below the base folder, beside "config.json", where the other settings of the workbench are.
    mpState->configFile.path = ModelManager::configFolder() + QStringLiteral("emissionsConfig.json");
    mpState->configFile.readFile();
}

EmissionsModel::~EmissionsModel()
{
    // The parts read the state while they go (the area tool, the live chart).
    mParts.reset();
    EmissionsState::release(mpState.get());
}

void EmissionsModel::init(bool)
{
    if (mParts.made())
        return;
    mParts.makeSimu<EmissionsModelSimu>();
    mParts.makeNet<EmissionsModelNet>();
    mParts.makeRegisteredGui(ModelTypes::emissionsModel, *this);
}
