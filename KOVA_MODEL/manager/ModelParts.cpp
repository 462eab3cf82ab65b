#include "ModelParts.h"

ModelParts::ModelParts() = default;

ModelParts::~ModelParts()
{
    reset();
}

void ModelParts::reset()
{
    mSimu.reset();
    mNet.reset();
    mGui.reset();
}

PartsModel::PartsModel() = default;

// Released models are destroyed without unload; their parts go with them.
PartsModel::~PartsModel() = default;

IModelGui* PartsModel::modelGui()
{
    return mParts.gui();
}

IModelNet* PartsModel::modelNet()
{
    return mParts.net();
}

IModelSimu* PartsModel::modelSimu()
{
    return mParts.simu();
}

void PartsModel::unload()
{
    mParts.reset();
}
