// The forwarding rule of the composite model's parts: for each model type of a hook's order (the
// hook ranks of the model table), the active model's part of one kind; inactive types and models
// without that part are passed over. Asked anew on every call, so a model turned on or off takes
// part from the next call on.
#pragma once

#include "IKovaModel.h"
#include "ModelDescriptor.h"
#include "ModelManager.h"
#include "ModelTypes.h"

namespace pubmodel {

template <typename Part> Part* partOf(IKovaModel* model);
template <> inline IModelNet* partOf<IModelNet>(IKovaModel* model)
{
    return model->modelNet();
}
template <> inline IModelSimu* partOf<IModelSimu>(IKovaModel* model)
{
    return model->modelSimu();
}
template <> inline IModelGui* partOf<IModelGui>(IKovaModel* model)
{
    return model->modelGui();
}

// The part of the active model of one type, or null.
template <typename Part> Part* activePart(ModelTypes::ModelType type)
{
    if (!gpModelManager)
        return nullptr;
    IKovaModel* model = gpModelManager->findModel(type);
    return model ? partOf<Part>(model) : nullptr;
}
// The simulation parts are asked per vehicle step: taken from the registry's table.
template <> inline IModelSimu* activePart<IModelSimu>(ModelTypes::ModelType type)
{
    return gpModelManager ? gpModelManager->activeSimu(type) : nullptr;
}

// Calls fn(part) for the part of every active model the hook asks, in their order, until fn
// answers true (pass a function answering false to reach them all). Answers whether it stopped.
template <typename Part, typename Fn> bool forEachPart(ModelHook hook, Fn fn)
{
    for (ModelTypes::ModelType type : hookOrder(hook)) {
        if (Part* part = activePart<Part>(type)) {
            if (fn(part))
                return true;
        }
    }
    return false;
}

} // namespace pubmodel
