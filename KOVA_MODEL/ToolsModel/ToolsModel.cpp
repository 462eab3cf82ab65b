#include "ToolsModel.h"

#include "RunSignalModelSimu.h"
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
}
