// The simulation interface that plug-ins and scripts receive from the application interface.
// It joins the kernel's implementation (settings, clock, vehicles, online queries) and the model
// framework's (pedestrian queries) over one shared SimuInterface, and adds the run control
// through the main window, so a script or plug-in drives a run exactly as the window's own
// actions do. Owned by the application interface. GUI thread; a run control asked for on another
// thread, or from a plug-in callback that a run control runs (beforeStart, afterPause, afterStop),
// is posted to the window's event loop instead of entering the window's run controls there.
// isRunning and isPausing read the manager thread's state and the shared pause flag without a lock.
#pragma once
#include <functional>

#include "KovaWinGlobal.h"
#include "ModelSimuInterfaceBaseImpl.h"
#include "SimuInterfaceBaseImpl.h"

class KOVA;

class KOVA_WIN_EXPORT SimuInterfaceApp : public SimuInterfaceBaseImpl, public ModelSimuInterfaceBaseImpl
{
public:
    explicit SimuInterfaceApp(KOVA* window);
    SimuInterfaceApp(const SimuInterfaceApp&) = delete;
    SimuInterfaceApp& operator=(const SimuInterfaceApp&) = delete;
    ~SimuInterfaceApp() override;

    // The window's manager task (null before its first run start) and its current workers.
    IVehicleDrivingManagerTask* vehicleDrivingManagerTask() override;
    QList<IVehicleDrivingTask*> vehicleDrivingTasks() override;
    // Starts a run, or resumes a paused one (the plug-in and the models may refuse a fresh start).
    void startSimu() override;
    // One batch from the paused state: a freely running simulation is paused first; a run going
    // step by step takes the next step directly.
    void stepSimu() override;
    void pauseSimu() override;
    void stopSimu() override;
    // The window has a manager task and its thread runs.
    bool isRunning() override;
    // The window has a manager task and the pause flag is set.
    bool isPausing() override;
    // Stores the period (seconds) whatever its sign; 0 runs without end.
    void setSimuIntervalScheming(long interval) override;
    // Resumes a paused run, pauses a running one.
    void pauseSimuOrNot() override;

    // The pedestrian queries are the model framework's.
    QList<Online::Pedestrian::PedestrianStatus> getPedestriansStatusByRegionId(long regionId) override;
    QList<IPedestrian*> allPedestrianStarted() override;

private:
    // Off the window's thread, or inside a run control of the window's run.
    bool mustDeferRunControl() const;
    // Runs control now, or posts it to the window's event loop when it must be deferred.
    void runControl(std::function<void()> control);

    KOVA* mpWindow;
};
