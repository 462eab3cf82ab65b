// The plug-in gate of the vehicle a thread steps, taken once when the vehicle's step begins.
//
// Whether a plug-in hook is due depends on the plug-in, the simulator the vehicle took, the run's
// step-wise flag, the batch number and the vehicle's start batch, and, for step-wise calling, on
// the hook's step count. None of the first five changes during a step: the plug-in and the
// step-wise flag change between runs, the batch number between batches, and the vehicle's
// simulator and start batch are written before its step begins (VehicleDriving::init, the
// workers' entry). So the step takes them once (VehicleGate::forStep) and each of
// the hooks asked during the step (about 18 a step) is a compare and, for a step-wise hook, one
// division. Anything asked again at the next step is taken again, so a change between steps is
// always seen.
//
// Per thread, like the stepping marker (SteppedOnThisThread.h): only the thread that steps the
// vehicle answers from the gate, and only inside the step's scope; any other thread or question
// takes the full look-up (VehicleGate::lookedUp).
#pragma once

#include "DrivingTimes.h"
#include "KovaSimuGlobal.h"
#include "PluginPart.h"
#include "RunContext.h"
#include "VehicleParts.h"

class CustomerSimulator;

namespace stephookgate {

enum class Due : int {
    none,    // no plug-in simulator answers the vehicle
    every,   // every hook is due (step-wise calling off, or the vehicle's first 10 batches)
    bySteps, // a hook is due when its step count is 0 or less or divides the batch number
};

struct Gate
{
    const VehicleDriving* driving; // the vehicle stepped, null outside a step
    Due due;
    int batch; // the batch number the step runs in
};

// Defined in VehicleDriving.cpp beside the full look-up (VehicleGate::lookedUp).
extern KOVA_SIMU_STEP_THREAD Gate tGate KOVA_SIMU_STEP_TLS;

// Holds the gate of one vehicle's step until the scope ends (nesting restores the outer one).
class Scope
{
public:
    explicit Scope(const Gate& gate) : mOuter(tGate) { tGate = gate; }
    ~Scope() { tGate = mOuter; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Gate mOuter;
};

// Whether a plug-in hook is due for one vehicle, for the vehicle and the parts that ask its plug-in:
// answered from the gate of the vehicle's step on the thread that steps it, else looked up in full
// from the vehicle's plug-in part, its start batch and the run. Made on each ask from the vehicle's
// parts (VehicleParts: its identity, its plug-in part and its times); the vehicle keeps none.
class KOVA_SIMU_EXPORT VehicleGate
{
public:
    explicit VehicleGate(const VehicleParts& parts) : mParts(parts) {}
    VehicleGate(const VehicleGate&) = default;
    VehicleGate& operator=(const VehicleGate&) = delete;

    // Whether a hook whose per-vehicle step count is steps is due in this batch: a plug-in
    // simulator exists and step-wise calling is off, or the vehicle is in its first 10 batches, or
    // the batch number is a multiple of steps.
    bool due(int steps) const
    {
        const Gate& gate = tGate;
        if (gate.driving != mParts.driving)
            return lookedUp(mParts, steps);
        if (gate.due != Due::bySteps)
            return gate.due == Due::every;
        return steps <= 0 || gate.batch % steps == 0;
    }
    // The same for one hook, which is never due when the vehicle's simulator does not override it.
    bool due(SimulatorHook hook, int steps) const { return plugin().overrides(hook) && due(steps); }
    // The full look-up of due, from the plug-in, the run's flag and the batch number (in
    // VehicleDriving.cpp, beside the gate it stands in for). Handed the parts rather than called on
    // a gate: a gate made for one ask then never needs a place in memory.
    static bool lookedUp(const VehicleParts& parts, int steps);
    // What the step about to begin takes for the hooks asked during it: the same tests as the full
    // look-up, in the same order, less the step count's.
    Gate forStep() const
    {
        if (!plugin().simulator())
            return {mParts.driving, Due::none, 0};
        const int batch = RunContext::batchNumber();
        return {mParts.driving,
                !RunContext::pluginCallsBySteps() || batch - mParts.times->startBatch() < 10 ? Due::every
                                                                                             : Due::bySteps,
                batch};
    }
    // The simulator to ask for the hook when it is due, else null. With askEachTime the run's
    // plug-in is asked at every call whether it still has a simulator (the optional car-following
    // models' way); else the simulator the vehicle took when it started answers.
    CustomerSimulator* simulatorIfDue(SimulatorHook hook, int steps, bool askEachTime = false) const
    {
        const PluginPart& part = plugin();
        if (!part.overrides(hook))
            return nullptr;
        if (!askEachTime)
            return due(steps) ? part.simulator() : nullptr;
        CustomerSimulator* simulator = RunContext::plugin() ? part.simulator() : nullptr;
        if (!simulator)
            return nullptr;
        const int batch = RunContext::batchNumber();
        const bool isDue = !RunContext::pluginCallsBySteps() || batch - mParts.times->startBatch() < 10 || steps <= 0 ||
                           batch % steps == 0;
        return isDue ? simulator : nullptr;
    }
    // The vehicle's plug-in part the gate answers from (its simulator, hooks and steps per call).
    const PluginPart& plugin() const { return *mParts.plugin; }

private:
    const VehicleParts& mParts;
};

} // namespace stephookgate
