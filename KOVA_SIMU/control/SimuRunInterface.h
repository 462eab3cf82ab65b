// The simulation interface of a headless run: SimuInterfaceBaseImpl with the run control, the
// running and pausing state and the manager and worker tasks answered by a SimuRun. Tests,
// benchmarks and scripts that drive the kernel without a window install it as the simulation part
// of their gpKovaInterface, so that the network items, the plug-ins and the result writer see the
// run's state and times as the window's interface would give them.
//
// The run must outlive the interface. GUI thread for the run control; the state queries read the
// run's flags and its state (the kernel threads judge a run by the display settings'
// run flag first, which the run raises before its threads start and lowers after they end).
#pragma once
#include "KovaSimuGlobal.h"
#include "SimuInterfaceBaseImpl.h"

class SimuRun;

class KOVA_SIMU_EXPORT SimuRunInterface : public SimuInterfaceBaseImpl
{
public:
    explicit SimuRunInterface(SimuRun& run) : mRun(run) {}
    SimuRunInterface(const SimuRunInterface&) = delete;
    SimuRunInterface& operator=(const SimuRunInterface&) = delete;
    ~SimuRunInterface() override;

    IVehicleDrivingManagerTask* vehicleDrivingManagerTask() override;
    QList<IVehicleDrivingTask*> vehicleDrivingTasks() override;
    // start(), step(), pause() and stop() of the run (their results are not reported here).
    void startSimu() override;
    void stepSimu() override;
    void pauseSimu() override;
    void stopSimu() override;
    // A run is going on (started, not yet stopped), paused or not.
    bool isRunning() override;
    // A run is going on and held by a pause.
    bool isPausing() override;

private:
    SimuRun& mRun;
};
