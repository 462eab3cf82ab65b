#include "ToolsModel.h"

#include "RunSignalModelSimu.h"
#include "ToolsModelGui.h"
#include "ToolsModelNet.h"

ToolsModel::ToolsModel() = default;

// Released models are destroyed without unload; their parts go with them.
ToolsModel::~ToolsModel()
{
    unload();
}

void ToolsModel::init(bool)
{
    if (!mpSimu)
        mpSimu = new RunSignalModelSimu();
    if (!mpNet)
        mpNet = new ToolsModelNet();
    if (!mpGui) {
        mpGui = new ToolsModelGui();
        QObject::connect(mpSimu, &RunSignalModelSimu::beforeSimulateStart, mpGui, &ToolsModelGui::beforeStartSim);
        QObject::connect(mpSimu, &RunSignalModelSimu::afterSimulateStop, mpGui, &ToolsModelGui::afterStopSim);
    }
}

IModelGui* ToolsModel::modelGui()
{
    return mpGui;
}

IModelNet* ToolsModel::modelNet()
{
    return mpNet;
}

IModelSimu* ToolsModel::modelSimu()
{
    return mpSimu;
}

void ToolsModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
    delete mpGui;
    mpGui = nullptr;
}
