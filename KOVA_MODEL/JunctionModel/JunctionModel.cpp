#include "JunctionModel.h"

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
}
