/*
 * Turns the start and stop hooks of a run into Qt signals.
 */
#include "RunSignalModelSimu.h"

RunSignalModelSimu::~RunSignalModelSimu() = default;

void RunSignalModelSimu::beforeStart(bool&)
{
    emit beforeSimulateStart();
}

void RunSignalModelSimu::afterStop()
{
    emit afterSimulateStop();
}
