// The lamp step of a batch: every signal lamp on a lane or lane connector takes its colour from
// the fixed-time plans (a plug-in may take single lamps or the whole step over), the lamps under
// runtime signal control are left to RunContext::signalControl(), and the lamp states of the run are
// recorded when the lamp-state switch is on (in a run as the batch took it, RunContext).
// Without the run flag of the open network's display settings every lamp shows grey.
// A run's manager owns one (a fresh one each run, so nothing the step keeps
// reaches the next run) and calls it from the manager thread only (which may hand a batch's due
// lamps to the waiting workers, setItemRunner, and waits for them); times are ms of simulated
// time. In a run: at the start, after the departure and decision points are set up,
// initSignalGroup, then RunContext::signalControl()'s clearSignalContral and
// createSignalContralByDetector; every batch calcLampColors at the lamp step and
// calcSignalLampColor after the detector and zone pass; once the simulated time exceeds 1000 ms a
// non-empty list from the plug-in's calcDynaSignalContralParameters goes to
// RunContext::signalControl()->createSignalContralByDynaInfo.
// The step works a lamp out again only when the simulated time leaves the lamp's colour interval
// or crosses a bound of its plan windows, or the signal settings change (run start, run flag, a
// phase's colours, a plan's window or offset); in between the colour stays and its timing follows
// the lamp clock (GSignalLamp::setLampClock), so a lamp's colour history gains one entry per
// colour rather than one per batch. While nothing outside the step touched the lamps since the
// last batch, a pass reads only the lamps whose time range ends (and asks the plug-in about each,
// unless the run's hook table says that its simulator leaves calcLampColor to the base class).
// The phases likewise: the plans are walked and the phases' settings compared again only when
// SignalPlan::settingChanges or the scene's controller list moved, and a phase is stepped only when
// its state stops following the phase clock (SignalPhase::stepAt); the plug-in's cycle-start calls
// read a phase only at its next cycle start.
#pragma once
#include <memory>

#include "ItemRunner.h"
#include "KovaSimuGlobal.h"

class GSignalLamp;

class KOVA_SIMU_EXPORT LampColorSimulator
{
public:
    LampColorSimulator();
    ~LampColorSimulator();
    LampColorSimulator(const LampColorSimulator&) = delete;
    LampColorSimulator& operator=(const LampColorSimulator&) = delete;

    // Run set-up: every phase of every plan of every controller of the scene measures its cycle
    // from simulated time 0 again. Also lets the runtime control step run again.
    void initSignalGroup();
    // Steps 1 to 5 of the batch's lamp step at simulated time `simuTimeMs`: the plug-in's
    // take-over, the phases' colours, the lamps' built-in or plug-in colours and the plug-in's
    // cycle-start calls. False when the plug-in took the whole step over (then the runtime control
    // step of this batch does nothing either).
    bool calcLampColors(long simuTimeMs, long batchNumber);
    // The runtime control step, later in the same batch (after the detector and zone pass): the
    // controllers of RunContext::signalControl() set their lamps; nothing when the plug-in took this
    // batch's lamp step over or there is no runtime signal control.
    void calcSignalLampColor(long simuTimeMs);
    // The built-in colour of one lamp at simulated time `simuTimeMs` (the lamp's current phase
    // follows the plan window that holds the time; grey outside every window). Keeps nothing.
    static void calcLampColor(GSignalLamp* lamp, long batchNumber, long simuTimeMs);
    // Tests: false makes every pass go through every lamp and ask the plug-in about each, whatever
    // the run's hook table says of it (the pass that reads only the lamps whose colour interval or
    // plan window ends is left out); true by default.
    void setQuickPassAllowed(bool allowed);
    // The runner (ItemRunner.h, slotCount slots) the step may hand the due lamps of a batch to (by
    // controller), when there are at least fromDueLamps of them; none (the default) steps every lamp on the calling thread. What the step computes is
    // the same either way.
    void setItemRunner(ItemRunner runner, int slotCount, int fromDueLamps = 32);

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};
