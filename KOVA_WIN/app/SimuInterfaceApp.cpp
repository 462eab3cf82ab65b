#include "SimuInterfaceApp.h"

#include <QMetaObject>

#include "IVehicleDrivingManagerTask.h"
#include "KOVA.h"
#include "KovaSimuGlobals.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace {
// The window's run-control slots, called as its own actions call them.
void callWindowSlot(KOVA* window, const char* slot)
{
    QMetaObject::invokeMethod(window, slot, Qt::DirectConnection);
}
} // namespace

SimuInterfaceApp::SimuInterfaceApp(KOVA* window) : mpWindow(window) {}

SimuInterfaceApp::~SimuInterfaceApp() = default;

IVehicleDrivingManagerTask* SimuInterfaceApp::vehicleDrivingManagerTask()
{
    SimuRun* run = mpWindow->simuRun();
    return run ? run->vehicleDrivingManagerTask() : nullptr;
}

QList<IVehicleDrivingTask*> SimuInterfaceApp::vehicleDrivingTasks()
{
    SimuRun* run = mpWindow->simuRun();
    return run ? run->vehicleDrivingTasks() : QList<IVehicleDrivingTask*>();
}

void SimuInterfaceApp::startSimu()
{
    callWindowSlot(mpWindow, "runMode");
}

void SimuInterfaceApp::stepSimu()
{
    // Only a freely running simulation is paused first. A run already going step by step waits
    // for its next step target; pausing it there would leave the step to a run that the step
    // does not resume, and the run would stand still.
    if (!gSimuConfig.isPauseAll() && !gSimuConfig.stepByStep)
        callWindowSlot(mpWindow, "pauseMode");
    callWindowSlot(mpWindow, "runStepMode");
}

void SimuInterfaceApp::pauseSimu()
{
    callWindowSlot(mpWindow, "pauseMode");
}

void SimuInterfaceApp::stopSimu()
{
    callWindowSlot(mpWindow, "stopMode");
}

bool SimuInterfaceApp::isRunning()
{
    IVehicleDrivingManagerTask* manager = vehicleDrivingManagerTask();
    return manager && manager->running();
}

bool SimuInterfaceApp::isPausing()
{
    return vehicleDrivingManagerTask() && gSimuConfig.isPauseAll();
}

void SimuInterfaceApp::setSimuIntervalScheming(long interval)
{
    // Unlike the kernel's version a negative period is stored too.
    gSimuConfig.simuTimeInterval = int(interval);
}

void SimuInterfaceApp::pauseSimuOrNot()
{
    if (gSimuConfig.isPauseAll())
        callWindowSlot(mpWindow, "runMode");
    else
        callWindowSlot(mpWindow, "pauseMode");
}

QList<Online::Pedestrian::PedestrianStatus> SimuInterfaceApp::getPedestriansStatusByRegionId(long regionId)
{
    return ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(regionId);
}

QList<IPedestrian*> SimuInterfaceApp::allPedestrianStarted()
{
    return ModelSimuInterfaceBaseImpl::allPedestrianStarted();
}
