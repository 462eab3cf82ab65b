/*
 * Passes the run's hooks straight to one decider made from the shared provider. At the start and
 * at the stop the signal goes out first, so directly connected receivers run before the decider
 * prepares or drops its run data.
 */
#include "InteractionModelSimu.h"

#include "InteractionModelParameterProvider.h"
#include "IntersectionAcceDecider.h"

InteractionModelSimu::InteractionModelSimu(QSharedPointer<InteractionModelParameterProvider> provider)
    : mpDecider(QSharedPointer<IntersectionAcceDecider>::create(std::move(provider)))
{}

InteractionModelSimu::~InteractionModelSimu() = default;

void InteractionModelSimu::beforeStart(bool&)
{
    emit beforeSimulateStart();
    mpDecider->beforeStart();
}

void InteractionModelSimu::afterStop()
{
    emit afterSimulateStop();
    mpDecider->afterStop();
}

void InteractionModelSimu::afterOneStep()
{
    mpDecider->afterOneStep();
}

bool InteractionModelSimu::calcAcce(IVehicle* pIVehicle, double& acce)
{
    return mpDecider->calcAcce(pIVehicle, acce);
}
