#include "SimuInterfaceApp.h"

#include <QMetaObject>
#include <QThread>

#include <utility>

#include "IVehicleDrivingManagerTask.h"
#include "KOVA.h"
#include "KovaQueuedCall.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "RunController.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "SimulateConfiguration.h"

namespace {
// The window's run-control slots, called as its own actions call them.
void callWindowSlot(KOVA* window, const char* slot)
{
    QMetaObject::invokeMethod(&window->runController(), slot, Qt::DirectConnection);
}
} // namespace

SimuInterfaceApp::SimuInterfaceApp(KOVA* window) : mpWindow(window) {}

bool SimuInterfaceApp::mustDeferRunControl() const
{
    if (QThread::currentThread() != mpWindow->thread())
        return true;
    const SimuRun* run = mpWindow->simuRun();
    return run && run->inRunControl();
}

void SimuInterfaceApp::runControl(std::function<void()> control)
{
    if (!mustDeferRunControl()) {
        control();
        return;
    }
    // Carried out by the window's event loop once the caller (a simulation thread, or the run
    // control whose callback asked) has returned; dropped with the window.
    kovaQueueCall(mpWindow, std::move(control));
}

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
    runControl([window = mpWindow] { callWindowSlot(window, "runMode"); });
}

void SimuInterfaceApp::stepSimu()
{
    // Only a freely running simulation is paused first. A run already going step by step waits
    // for its next step target; pausing it there would leave the step to a run that the step
    // does not resume, and the run would stand still.
    runControl([window = mpWindow] {
        if (!RunContext::livePaused() && !RunContext::clock().stepByStep)
            callWindowSlot(window, "pauseMode");
        callWindowSlot(window, "runStepMode");
    });
}

void SimuInterfaceApp::pauseSimu()
{
    // From a run's thread the manager is told at once, so that it holds at the same batch in every
    // run; the window's pause (its form, afterPause) follows on the window's thread.
    if (QThread::currentThread() != mpWindow->thread())
        if (SimuRun* run = mpWindow->simuRun())
            run->holdAtNextBatch();
    runControl([window = mpWindow] { callWindowSlot(window, "pauseMode"); });
}

void SimuInterfaceApp::stopSimu()
{
    runControl([window = mpWindow] { callWindowSlot(window, "stopMode"); });
}

bool SimuInterfaceApp::isRunning()
{
    // A run whose threads have ended is still running until its stop has written the results.
    const SimuRun* run = mpWindow->simuRun();
    if (run && run->isActive())
        return true;
    IVehicleDrivingManagerTask* manager = vehicleDrivingManagerTask();
    return manager && manager->running();
}

bool SimuInterfaceApp::isPausing()
{
    return vehicleDrivingManagerTask() && RunContext::livePaused();
}

void SimuInterfaceApp::setSimuIntervalScheming(long interval)
{
    // Unlike the kernel's version a negative period is stored too.
    RunContext::settings().simuTimeInterval = int(interval);
}

void SimuInterfaceApp::pauseSimuOrNot()
{
    // The pause flag is read when the control is carried out, not when it is asked for.
    runControl([window = mpWindow] { callWindowSlot(window, RunContext::livePaused() ? "runMode" : "pauseMode"); });
}

QList<Online::Pedestrian::PedestrianStatus> SimuInterfaceApp::getPedestriansStatusByRegionId(long regionId)
{
    return ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(regionId);
}

QList<IPedestrian*> SimuInterfaceApp::allPedestrianStarted()
{
    return ModelSimuInterfaceBaseImpl::allPedestrianStarted();
}
