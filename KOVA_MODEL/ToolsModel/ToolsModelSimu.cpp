/*
 * Passes the run's start and stop on as Qt signals.
 */
#include "ToolsModelSimu.h"

ToolsModelSimu::~ToolsModelSimu() = default;

void ToolsModelSimu::beforeStart(bool&)
{
    emit beforeSimulateStart();
}

void ToolsModelSimu::afterStop()
{
    emit afterSimulateStop();
}
