#include "EmissionsModel.h"

#include "EmissionsModelNet.h"
#include "EmissionsModelSimu.h"
#include "EmissionsSettings.h"
#include "ModelManager.h"

EmissionsModel::EmissionsModel()
{
    // Below the base folder, beside "config.json", where the other settings of the workbench are.
    gpEmissionsConfig->path = ModelManager::configFolder() + QStringLiteral("emissionsConfig.json");
    gpEmissionsConfig->readFile();
}

EmissionsModel::~EmissionsModel()
{
    unload();
}

void EmissionsModel::init(bool)
{
    if (!mpSimu)
        mpSimu = new EmissionsModelSimu();
    if (!mpNet)
        mpNet = new EmissionsModelNet();
}

IModelNet* EmissionsModel::modelNet()
{
    return mpNet;
}

IModelSimu* EmissionsModel::modelSimu()
{
    return mpSimu;
}

void EmissionsModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
}
