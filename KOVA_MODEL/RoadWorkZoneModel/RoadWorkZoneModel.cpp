#include "RoadWorkZoneModel.h"

#include "RoadWorkZoneModelGui.h"
#include "RoadWorkZoneModelNet.h"
#include "RunSignalModelSimu.h"

RoadWorkZoneModel::RoadWorkZoneModel() = default;

RoadWorkZoneModel::~RoadWorkZoneModel()
{
    unload();
}

void RoadWorkZoneModel::init(bool)
{
    if (mpSimu)
        return;
    mpSimu = new RunSignalModelSimu();
    mpNet = new RoadWorkZoneModelNet();
    mpGui = new RoadWorkZoneModelGui();
    connect(mpSimu, &RunSignalModelSimu::beforeSimulateStart, mpGui, &RoadWorkZoneModelGui::beforeStartSim);
    connect(mpSimu, &RunSignalModelSimu::afterSimulateStop, mpGui, &RoadWorkZoneModelGui::afterStopSim);
}

IModelGui* RoadWorkZoneModel::modelGui()
{
    return mpGui;
}

IModelNet* RoadWorkZoneModel::modelNet()
{
    return mpNet;
}

IModelSimu* RoadWorkZoneModel::modelSimu()
{
    return mpSimu;
}

void RoadWorkZoneModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
    delete mpGui;
    mpGui = nullptr;
}
