// Run control of the main window through the kernel's run class (SimuRun, owned here): start or
// resume, single steps, pause and stop with the state of the form around a run, the simulation
// settings dialog, the run information window and the live refresh of the vehicles on the run's
// ticks. The run itself (plug-in and model questions, threads, results, release) is SimuRun's.
// The slots keep the window's names; the window connects its run actions to them, and the
// scripting interface calls them by name. What the run asks of the window's other parts goes
// through the hooks the window hands in. Owned by the main window; GUI thread only (the
// workers are read through their own atomics).
#pragma once
#include <QObject>
#include <QStringList>

#include <functional>

#include "KovaWinGlobal.h"

class KOVA;
class SimuRun;
class SimulateBaseInfo;
class SimulateConfigurationEditor;
struct RunInfo;

class KOVA_WIN_EXPORT RunController : public QObject
{
    Q_OBJECT

public:
    // The window's parts a run reaches that are not the run's.
    struct WindowHooks
    {
        // The windows whose settings a run reads are read-only while it goes on.
        std::function<void(bool running)> lockWindowsForRun;
        // Before a start or a single step (the interaction tool's dialog, to hear the run).
        std::function<void()> beforeRun;
        // After a start (the parallel-run requests of the run's manager).
        std::function<void()> afterStart;
        // No map import while a run goes on: the online-map page is off until the stop.
        std::function<void(bool enabled)> enableMapImport;
        // The pedestrian counters, total in the high and running in the low 32 bits.
        std::function<quint64()> pedestrianCounters;
    };

    // Makes the run object (after the kernel's singletons exist).
    RunController(KOVA& window, WindowHooks hooks);
    ~RunController() override;

    // The kernel's run object (null once released).
    SimuRun* simuRun() const { return mpSimuRun; }
    // Waits for the run's threads, if any still run, and deletes the run object.
    void releaseRun();
    // Each made at its first use, as a child of the window, and kept for the window's life.
    SimulateConfigurationEditor* simulateConfigurationEditor();
    SimulateBaseInfo* simulateBaseInfo();

    // The commands as the slots below carry them out; sender is the command whose status line
    // the window shows (null: none).
    void run(QObject* sender);
    void runStep(QObject* sender);
    void pause(QObject* sender);
    void stop(QObject* sender);
    // Start or resume, and stop, without the status line and the map-tool reset.
    void startSimu();
    void stopSimu();

public slots:
    void doStartSimu();
    void doStopSimu();
    void doThreadNotRunning(long id);
    void doThreadFinished(long id);
    void simuConfigMode();
    void runMode();
    void runStepMode();
    void pauseMode();
    void stopMode();
    void checkIfReStartSimu();
    void simuBaseInfo();
    void doRefreshVehicles();
    void checkIfStop();

private:
    // The commands whose form states the run table gives, in its column order.
    enum class RunCommand { Run, Step, Pause, Stop };
    // Sets the actions, map tools, model actions and settings dialog for the command.
    void setRunFormState(RunCommand command);
    // Follows the run class: the end of every run (also one that ends by itself) sets the form
    // back (runEnded); its refresh ticks refresh the display.
    void followRunEnd();
    void runEnded();
    // The status bar and the log name the folder the last run wrote its results into (none: nothing).
    void showResultFolder();
    // Tells the settings dialog, when it exists, and the window's run-read windows whether a run
    // is going on.
    void lockSettingsForRun(bool running);
    // Has every driving worker of the current run report its end to doThreadFinished.
    void connectWorkerEnds();
    // On every tick of the run's refresh timer: puts the started vehicles into the scene and
    // moves the visible ones (turned too with turnItems), then writes the run-information line.
    void refreshVehicles(bool turnItems);
    void refreshOnTick() { refreshVehicles(true); }
    void showRunInfo(RunInfo& info);
    // The vehicles of the run so far: those released, those waiting at the departure points
    // and `all` of the registry's list, of which `entering` are counted as waiting already.
    static qint64 runVehicleTotal(int all, int entering);

    KOVA& mWindow;
    WindowHooks mHooks;
    SimuRun* mpSimuRun = nullptr; // owned
    bool mbStartingSimu = false;
    // The command the form was last set for (setRunFormState).
    RunCommand mFormState = RunCommand::Stop;
    bool mbStoppingSimu = false;
    // Run log shown by the run information window.
    QStringList mRunLog;
    SimulateConfigurationEditor* mpSimulateConfigurationEditor = nullptr; // child of the window
    SimulateBaseInfo* mpSimulateBaseInfo = nullptr;                       // child of the window
};
