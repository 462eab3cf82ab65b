// The plug-in gate of the vehicle a thread steps, taken once when the vehicle's step begins.
//
// Whether a plug-in hook is due depends on the plug-in, the simulator the vehicle took, the run's
// step-wise flag, the batch number and the vehicle's start batch, and, for step-wise calling, on
// the hook's step count. None of the first five changes during a step: the plug-in and the
// step-wise flag change between runs, the batch number between batches, and the vehicle's
// simulator and start batch are written before its step begins (VehicleDriving::init, the
// workers' entry). So the step takes them once (VehicleDriving::pluginGateForStep) and each of
// the hooks asked during the step (about 18 a step) is a compare and, for a step-wise hook, one
// division. Anything asked again at the next step is taken again, so a change between steps is
// always seen.
//
// Per thread, like the stepping marker (SteppedOnThisThread.h): only the thread that steps the
// vehicle answers from the gate, and only inside the step's scope; any other thread or question
// takes the full look-up (VehicleDriving::isPluginHookDue).
#pragma once

#include "KovaSimuGlobal.h"

class VehicleDriving;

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

// Defined in VehicleDriving.cpp beside the full look-up.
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

} // namespace stephookgate
