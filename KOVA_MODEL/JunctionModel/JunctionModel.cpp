#include "JunctionModel.h"

#include "JunctionModelGui.h"
#include "JunctionModelNet.h"
#include "JunctionModelSimu.h"

JunctionModel::~JunctionModel()
{
    unload();
}

void JunctionModel::init(bool bCreateParts)
{
    if (!bCreateParts || mpNet)
        return;
    mpSimu = new JunctionModelSimu();
    mpNet = new JunctionModelNet();
    mpGui = new JunctionModelGui();
    QObject::connect(mpSimu, &JunctionModelSimu::beforeSimulateStart, mpGui, &JunctionModelGui::beforeStartSim);
    QObject::connect(mpSimu, &JunctionModelSimu::afterSimulateStop, mpGui, &JunctionModelGui::afterStopSim);
}

IModelGui* JunctionModel::modelGui()
{
    return mpGui;
}

IModelNet* JunctionModel::modelNet()
{
    return mpNet;
}

IModelSimu* JunctionModel::modelSimu()
{
    return mpSimu;
}

void JunctionModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
    delete mpGui;
    mpGui = nullptr;
}
