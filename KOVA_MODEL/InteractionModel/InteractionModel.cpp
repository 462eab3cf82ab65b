/*
 * Builds the two parts of the interaction model around one shared parameter provider and gives
 * typed access to them. The presence of the network part marks the model as initialised. The
 * crossing decider is reached through the simulation part, so it is null while that part is
 * absent.
 */
#include "InteractionModel.h"

#include "InteractionModelNet.h"
#include "InteractionModelParameterProvider.h"
#include "InteractionModelSimu.h"
#include "IntersectionAcceDecider.h"
#include "ModelManager.h"

void InteractionModel::init(bool)
{
    if (mParts.net())
        return; // the registry initialises a model once
    mpProvider = QSharedPointer<InteractionModelParameterProvider>::create();
    mParts.makeSimu<InteractionModelSimu>(mpProvider);
    mParts.makeNet<InteractionModelNet>(mpProvider);
}

InteractionModelNet* InteractionModel::netPart() const
{
    return static_cast<InteractionModelNet*>(mParts.net());
}

InteractionModelSimu* InteractionModel::simuPart() const
{
    return static_cast<InteractionModelSimu*>(mParts.simu());
}

QSharedPointer<IntersectionAcceDecider> InteractionModel::getIntersectionAcceDecider() const
{
    InteractionModelSimu* simu = simuPart();
    return simu ? simu->getIntersectionAcceDecider() : QSharedPointer<IntersectionAcceDecider>();
}

std::function<QList<IVehicle*>(long crossWalkId)> InteractionModel::activeCrossWalkVehicles()
{
    auto* model = gpModelManager
                      ? dynamic_cast<InteractionModel*>(gpModelManager->findModel(ModelTypes::interactionModel))
                      : nullptr;
    const QSharedPointer<IntersectionAcceDecider> decider =
        model ? model->getIntersectionAcceDecider() : QSharedPointer<IntersectionAcceDecider>();
    if (!decider)
        return {};
    // The lambda holds its own shared reference, so the decider outlives the simulation part for
    // as long as the returned function is kept.
    return [decider](long crossWalkId) { return decider->getVehiclesOnCrossWalk(crossWalkId); };
}
