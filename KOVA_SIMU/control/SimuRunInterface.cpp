/*
 * Forwards the simulation interface's calls to the referenced run and keeps no state of its own;
 * only the pause query also consults RunContext.
 */
#include "SimuRunInterface.h"

#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

SimuRunInterface::~SimuRunInterface() = default;

IVehicleDrivingManagerTask* SimuRunInterface::vehicleDrivingManagerTask()
{
    return mRun.vehicleDrivingManagerTask();
}

QList<IVehicleDrivingTask*> SimuRunInterface::vehicleDrivingTasks()
{
    return mRun.vehicleDrivingTasks();
}

void SimuRunInterface::startSimu()
{
    mRun.start();
}

void SimuRunInterface::stepSimu()
{
    mRun.step();
}

void SimuRunInterface::pauseSimu()
{
    mRun.pause();
}

void SimuRunInterface::stopSimu()
{
    if (mRun.isRunning())
        mRun.stop();
}

// Asks isActive(), which stays true until a stop has written the results.
bool SimuRunInterface::isRunning()
{
    return mRun.isActive();
}

bool SimuRunInterface::isPausing()
{
    return mRun.isRunning() && RunContext::livePaused();
}
