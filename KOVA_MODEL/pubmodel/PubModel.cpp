#include "PubModel.h"

#include "PubModelGui.h"
#include "PubModelNet.h"
#include "PubModelSimu.h"

PubModel::PubModel() = default;

PubModel::~PubModel()
{
    unload();
}

void PubModel::init(bool enabled)
{
    unload();
    mpGui = new PubModelGui();
    mpNet = new PubModelNet();
    mpSimu = new PubModelSimu();
    IKovaModel::init(enabled);
}

IModelGui* PubModel::modelGui()
{
    return mpGui;
}

IModelNet* PubModel::modelNet()
{
    return mpNet;
}

IModelSimu* PubModel::modelSimu()
{
    return mpSimu;
}

void PubModel::unload()
{
    delete mpGui;
    mpGui = nullptr;
    delete mpNet;
    mpNet = nullptr;
    delete mpSimu;
    mpSimu = nullptr;
}
