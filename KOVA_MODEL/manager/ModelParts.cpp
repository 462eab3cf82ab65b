/*
 * Makes a model's GUI part through the registered factory and destroys its parts in a fixed order;
 * PartsModel passes its accessors and unload on to them.
 */
#include "ModelParts.h"

#include "ModelGuiFactories.h"

ModelParts::ModelParts() = default;

ModelParts::~ModelParts()
{
    // Without this, members would die in reverse order of declaration, the GUI part first.
    reset();
}

IModelGui* ModelParts::makeRegisteredGui(ModelTypes::ModelType type, IKovaModel& model)
{
    const ModelGuiFactory factory = modelGuiFactory(type);
    if (!factory)
        return nullptr;
    std::unique_ptr<IModelGui> part = factory(model);
    mGui = std::move(part);
    return mGui.get();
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
