#include "InteractionModelSimu.h"

#include "InteractionModelParameterProvider.h"

InteractionModelSimu::InteractionModelSimu(QSharedPointer<InteractionModelParameterProvider> provider)
    : mpProvider(std::move(provider))
{}

InteractionModelSimu::~InteractionModelSimu() = default;

void InteractionModelSimu::beforeStart(bool&)
{
    emit beforeSimulateStart();
}

void InteractionModelSimu::afterStop()
{
    emit afterSimulateStop();
}
