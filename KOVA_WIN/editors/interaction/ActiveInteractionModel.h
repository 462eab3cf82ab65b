// The interaction model as the conflict-rule editors reach it: the active model of type 1 in the
// model registry, or null (no registry yet, or the model is not active). GUI thread.
#pragma once
#include "IKovaModel.h"
#include "InteractionModel.h"
#include "ModelManager.h"

inline InteractionModel* activeInteractionModel()
{
    if (!gpModelManager)
        return nullptr;
    return dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel));
}
