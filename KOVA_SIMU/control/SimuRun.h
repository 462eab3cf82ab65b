// One simulation run driven without a window: start or resume, single steps, pause and stop,
// with the end of the run (waiting for the threads, the result files, the release of the run's
// objects, the zones put back) and the stop at the end of the simulation period. Tests,
// benchmarks and scripts use it directly; the main window calls the same class and adds its
// own display work around it.
//
// Ownership: the run owns the manager thread and the worker threads of its current run; a fresh
// start deletes the previous run's threads (after they have ended) and makes new ones, and the
// destructor stops a run still going and deletes them. The run's simulators (RunSimulators:
// signal control, the four detector kinds, bus lines) are the run object's too: a set is made
// with the object and a new one at each fresh start, published through RunContext. So are, made
// with the object and kept until it goes: the run's values (its settings as the kernel's threads
// hold them, its copy of the driver-model settings, its clock, the restricted lanes) and its
// vehicle registry with the registry's pools, which RunContext answers from (RunContext::vehicles())
// while the object is the last run object made; and the departure generation its managers use.
// A stop gives the run's vehicles back to the registry's pools and tells scripts holding them that
// they are gone, as every release does; the pools' memory stays with the object, so a vehicle
// pointer a window or a script kept stays readable until a later run reuses its node, or the
// object goes, which first releases the vehicles still registered the same way. What a run calls
// besides its own parts, the plug-in's simulator and the models' simulator part, is the run's
// too: it takes what the host has loaded (RunContext::useHostPlugin) when it begins, before it asks
// them whether it may, and keeps it until its stop has told them the run is over; the kernel's
// threads reach it through RunContext. Threads: GUI
// thread only (the thread that owns the application object). A stop, and exec(), process the
// thread's events while they wait, so queued signals, timers and dialog requests of the kernel
// threads are served during a run.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "KovaSimuGlobal.h"
#include "RunInfo.h"

class CustomerSimulator;
class DepartureGeneration;
class IModelSimu;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;
class RunSimulators;
class SimuThreadClock;
class SimulateConfiguration;
class VehicleDrivingManagerTask;
class VehicleDrivingTask;
class VehicleSupervisor;
namespace FollowingParamsByType {
class Table;
}
namespace carfollowing {
class FollowingModelCache;
}
namespace RunContext {
struct Values;
}

class KOVA_SIMU_EXPORT SimuRun : public QObject
{
    Q_OBJECT

public:
    // A run of the open network's run settings: it owns its state, which takes a copy of them at
    // each fresh start (NetworkSettings).
    explicit SimuRun(QObject* parent = nullptr);
    // A run of the state config (a test's own, with the settings it runs with), which must outlive
    // the run.
    explicit SimuRun(SimulateConfiguration& config, QObject* parent = nullptr);
    ~SimuRun() override;

    // Start, or resume after a pause or single steps. The plug-in's simulator and then the
    // models are asked first (not when resuming or stepping); a refusal stops the run and
    // gives false.
    bool start();
    // One more batch in single-step mode; starts a run in that mode when none is going on.
    // False when a plug-in or model refused the start.
    bool step();
    // Pauses the run (the manager holds at the start of its next batch). False, with a warning
    // box, when the plug-in has set dynamic dispatch or flow-ratio parameters in this run. The
    // plug-in's afterPause runs once the manager holds, so that no vehicle callback of the batch in
    // progress runs beside it; when a callback keeps the run from holding for longer than
    // kThreadWaitMSecs, the pause says which and afterPause runs from the event loop once it holds.
    bool pause();
    // Asks the manager to hold at the start of its next batch, from a run's own thread (a script
    // callback's pauseSimu): the batch it holds at is then the same in every run. pause() on the
    // GUI thread follows, for afterPause. False when the run may not pause (see pause()). Any thread.
    bool holdAtNextBatch();
    // Stops the run: waits for the threads, writes the results, releases the run's objects and
    // tells the models and the plug-in. When a callback keeps a thread from ending for longer than
    // kThreadWaitMSecs (or an interrupt comes meanwhile), the stop says which callback runs and
    // returns with the stop pending: the event loop ends it once the threads have ended.
    void stop();
    // A stop waits for a callback that has not returned (see stop()).
    bool isStopPending() const { return mStopPollTimerId != 0; }
    // How long a stop or a pause waits for the run's threads before it names the callback that
    // holds them up: without one they end (or hold) within milliseconds.
    static constexpr int kThreadWaitMSecs = 5000;
    // Processes events until the run has stopped (at once when no run is going on).
    void exec();

    // A run is going on (started and not yet stopped).
    bool isRunning() const { return mbSimuRunning; }
    // What the simulation interface reports as running: from the start until the stop has
    // written the run's result files, so that a script polling from its own thread and leaving
    // once the run is over finds the results in place. Any thread.
    bool isActive() const { return mbSimuRunning || mbResultsPending; }
    // Returns once the manager and every worker of the run have ended (at once when no run is
    // going on), processing events meanwhile: true then; false, with a warning naming the callback
    // still running, after kThreadWaitMSecs or an interrupt.
    bool checkIfStop();
    bool isStepping() const { return mbStepping; }
    // What the application shows about the current (or last) run: the stop's times (start,
    // simulated time, pause length) and what the application sets.
    const RunInfo& runInfo() const { return mRunInfo; }
    void setRunInfo(const RunInfo& info) { mRunInfo = info; }
    // The folder the last stop wrote its results into; empty when it wrote none.
    QString lastResultDir() const { return mLastResultDir; }
    // The result files the last stop could not write whole ("path: reason"; also a result folder
    // that could not be made): empty when everything it wrote is on disk.
    QStringList lastResultFailures() const { return mLastResultFailures; }
    // Number of starts (fresh and resumed) since construction.
    int startCount() const { return mStartSimuCount; }
    // A start, step, pause or stop is in progress, so a plug-in callback it runs (beforeStart,
    // afterPause, afterStop) is on the stack: a run control asked for there must wait until this
    // one has returned.
    bool inRunControl() const { return mRunControlDepth > 0; }

    // The manager of the current (or last) run, null before the first start.
    IVehicleDrivingManagerTask* vehicleDrivingManagerTask() const;
    // The driving workers of the current (or last) run, in id order; detector workers excluded.
    QList<IVehicleDrivingTask*> vehicleDrivingTasks() const;

    // The clock handed to the next run's manager (null: the system clock); not owned.
    void setClock(SimuThreadClock* clock) { mpClock = clock; }

signals:
    void forStartSimu();
    void forStartedSimu();
    void forFinishedSimu();
    // Every tick of the refresh timer, before the end of the period is looked at: a window
    // refreshes its display of the run here.
    void forRefresh();

protected:
    // The refresh timer: stops the run once the simulation period has passed.
    void timerEvent(QTimerEvent* event) override;

private slots:
    // The manager's end-of-period signal: stops the run unless it has stopped already.
    void doSimuOvertime();

private:
    // A paused run is going on (a start resumes it).
    bool resuming() const;
    // Asks the plug-in's simulator, then the models, whether the run may begin; a new run takes
    // what it calls first.
    bool askBeforeStart();
    // The run's plug-in simulator and models (null: none).
    CustomerSimulator* plugInSimulator() const;
    IModelSimu* modelSimulator() const;
    void startSimu();
    void readRunSwitches(bool withTimer);
    void prepareSceneForRun();
    void numberVehicleSources(bool fresh);
    void createThreads();
    void startThreads();
    // The stop once every thread has ended: the results, the release, the plug-in told.
    void finishStop();
    void stopSimu();
    // Waits, processing events, until reached() holds: true then; false after kThreadWaitMSecs or
    // an interrupt (Ctrl-C), with a warning that `waiting` (what waits) is held up by the callbacks
    // still running. A stopping wait keeps the manager told to stop.
    bool waitForThreads(const char* waiting, bool stopping, const std::function<bool()>& reached);
    // The manager holds (or waits for a step, or has ended): nothing drives a vehicle.
    bool runQuiet() const;
    // The plug-in's afterPause.
    void notifyPaused();
    // The callbacks a wait for the run's threads is held up by, for its warning.
    static QString heldUpBy();
    void writeSimuResultToFile();
    // Raises or lowers the display's running flag and has the whole scene drawn again.
    void showRunningInScene(bool running);
    void releaseDrivingTask();
    // A new set of simulators, published (a fresh start, once the last run's threads are gone).
    void renewSimulators();
    bool anyThreadRunning() const;

    SimuRun(SimulateConfiguration* config, QObject* parent);

    std::unique_ptr<SimulateConfiguration> mOwnState; // the run's state, unless one was given
    SimulateConfiguration& mConfig;
    SimuThreadClock* mpClock = nullptr;
    VehicleDrivingManagerTask* mpVehicleDrivingManagerTask = nullptr; // owned
    QList<VehicleDrivingTask*> mlVehicleDrivingTask;                  // owned
    QList<VehicleDrivingTask*> mlVehicleDetectTask;                   // owned
    int mRefreshTimerId = 0;
    // Polls a pending stop's threads, or a pending afterPause's hold (0: none pending).
    int mStopPollTimerId = 0;
    int mPausePollTimerId = 0;
    // The threads of a run whose callback never returned are left to it, not deleted under it.
    bool mbThreadsLeft = false;
    // Written on the GUI thread; models and the network interface read it from the simulation threads.
    std::atomic<bool> mbSimuRunning{false};
    // Set with mbSimuRunning; cleared once the stop has written the results (GUI thread).
    std::atomic<bool> mbResultsPending{false};
    // Counts the managers made, one per fresh start: a queued end-of-period signal names its own.
    quint64 mManagerSerial = 0;
    bool mbStepping = false;
    bool mbStoppingSimu = false;
    int mStartSimuCount = 0;
    int mRunControlDepth = 0;
    QString mLastResultDir;
    QStringList mLastResultFailures;
    RunInfo mRunInfo;
    // The simulators of the current (or last) run; replaced at each fresh start.
    std::unique_ptr<RunSimulators> mSimulators;
    // The run's vehicles and how they depart (see above).
    std::unique_ptr<VehicleSupervisor> mVehicles;
    std::unique_ptr<DepartureGeneration> mDepartures;
    // The settings, clock and switches of the run as the kernel's threads read them, with the
    // registry: RunContext answers from them while the object is the last run object made.
    std::unique_ptr<RunContext::Values> mValues;
    // The run's car-following tables, which its values name.
    std::unique_ptr<FollowingParamsByType::Table> mFollowingRows;
    std::unique_ptr<carfollowing::FollowingModelCache> mFollowingModels;
};
