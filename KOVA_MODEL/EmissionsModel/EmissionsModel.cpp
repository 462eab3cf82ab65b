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
    if (!mpGui) {
        mpGui = new EmissionsModelGui(mpSimu);
        QObject::connect(mpSimu, &EmissionsModelSimu::beforeSimulateStart, mpGui, &EmissionsModelGui::beforeStartSim);
        QObject::connect(mpSimu, &EmissionsModelSimu::afterSimulateStop, mpGui, &EmissionsModelGui::afterStopSim);
    }
}

IModelGui* EmissionsModel::modelGui()
{
    return mpGui;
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
    delete mpGui;
    mpGui = nullptr;
}
