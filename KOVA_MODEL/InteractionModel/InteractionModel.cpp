#include "InteractionModel.h"

#include "InteractionModelNet.h"
#include "InteractionModelParameterProvider.h"
#include "InteractionModelSimu.h"

// The registry may destroy a model without unloading it first (releaseModels): the parts go too.
InteractionModel::~InteractionModel()
{
    unload();
}

void InteractionModel::init(bool)
{
    if (mpNet)
        return; // the registry initialises a model once
    mpProvider = QSharedPointer<InteractionModelParameterProvider>::create();
    mpSimu = new InteractionModelSimu(mpProvider);
    mpNet = new InteractionModelNet(mpProvider);
}

IModelNet* InteractionModel::modelNet()
{
    return mpNet;
}

IModelSimu* InteractionModel::modelSimu()
{
    return mpSimu;
}

void InteractionModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpNet;
    mpNet = nullptr;
}

QSharedPointer<IntersectionAcceDecider> InteractionModel::getIntersectionAcceDecider() const
{
    return mpSimu ? mpSimu->getIntersectionAcceDecider() : QSharedPointer<IntersectionAcceDecider>();
}
