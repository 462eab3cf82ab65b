// What one running vehicle keeps of the run's plug-in: the simulator it took at init (null
// without a plug-in), the hooks that simulator answers, the vehicle's own steps per call of each
// hook, the simulator's answer whether it asks for the distance to a slower reduced-speed area,
// and whether the plug-in may draw the vehicle. Owned by the vehicle's VehicleDriving; init takes
// the simulator, its hooks and its answer afresh, and a copy of the run's steps per call.
//
// The steps per call are 27 values that nearly every vehicle keeps as the run set them: a vehicle
// shares one unchanging copy of them with the others that took the same values, and holds a copy
// of its own only once the plug-in changes one of its steps (ownSteps()).
//
// Thread contract: taken at init (set-up, while no worker steps the vehicle); the steps per call
// and the draw permit are also written by the plug-in through IVehicle, on the thread that steps
// the vehicle (a hook) or between batches. The window's painting reads the draw permit while a
// worker may be stepping the vehicle, so it is a relaxed atomic; the rest is read by the thread
// that steps the vehicle, and by the manager between the workers' phases.
#pragma once
#include <memory>
#include <mutex>

#include "RelaxedAtomic.h"
#include "SimulatorHooks.h"
#include "StepsPerCall.h"

class CustomerSimulator;

// Header only: the kernel's sources are compiled in batches, and a source file more would move
// the batch boundaries and with them which calls the compiler inlines on the per-step path.
class PluginPart
{
public:
    PluginPart() = default;
    PluginPart(const PluginPart&) = delete;
    PluginPart& operator=(const PluginPart&) = delete;

    // The plug-in's simulator the vehicle took (null: none).
    CustomerSimulator* simulator() const { return mpSimulator; }
    // A new run (init): the simulator, the hooks it answers and its answer to
    // isCalcDistToReduceArea; the steps per call and the draw permit stay as they were.
    void take(CustomerSimulator* simulator, const SimulatorHookSet& hooks, bool asksDistToReduceArea)
    {
        mpSimulator = simulator;
        mHooks = hooks;
        mbAsksDistToReduceArea = asksDistToReduceArea;
    }
    // The tests give a vehicle a simulator of their own (the hooks stay as they were).
    void setSimulator(CustomerSimulator* simulator) { mpSimulator = simulator; }
    // Asks the processor for the memory simulator() reads, ahead of the call (a hint only).
    void prefetchSimulator() const { __builtin_prefetch(&mpSimulator); }

    // Whether the simulator may answer the hook (every hook until init took a set).
    bool overrides(SimulatorHook hook) const { return mHooks.has(hook); }

    // The vehicle's steps per call of each hook (the run's as init took them, changed by the plug-in).
    const StepsPerCall& steps() const { return *mpSteps; }
    // The steps to change, the vehicle's own: copied from the shared ones on the first change.
    StepsPerCall& ownSteps()
    {
        if (!mbOwnSteps) {
            mpSteps = std::make_shared<const StepsPerCall>(*mpSteps);
            mbOwnSteps = true;
        }
        // Made above as the vehicle's own, and never shared: written only through this part.
        return const_cast<StepsPerCall&>(*mpSteps);
    }
    // Takes a copy of the run's steps per call, shared with the vehicles that took the same values.
    void takeSteps(const StepsPerCall& run)
    {
        mpSteps = shared(run);
        mbOwnSteps = false;
    }

    // Whether the simulator asks for the distance to the next slower reduced-speed area.
    bool asksDistToReduceArea() const { return mbAsksDistToReduceArea; }
    void setAsksDistToReduceArea(bool asks) { mbAsksDistToReduceArea = asks; }

    // Whether the plug-in may draw the vehicle (the window reads it while it paints).
    bool drawPermitted() const { return mbDrawPermitted; }
    void permitDraw(bool permitted) { mbDrawPermitted = permitted; }

private:
    // The defaults every part starts with, before init takes the run's values.
    static const std::shared_ptr<const StepsPerCall>& defaults()
    {
        static const std::shared_ptr<const StepsPerCall> values = std::make_shared<const StepsPerCall>();
        return values;
    }
    static bool same(const StepsPerCall& a, const StepsPerCall& b)
    {
        for (int position = 1; position <= StepsPerCall::EntryCount; ++position)
            if (a.entry(position) != b.entry(position))
                return false;
        return true;
    }
    // The defaults, or the copy of the run's values last handed out (a new one when they differ
    // from it). Every part is made with the defaults and then takes the run's values: the two are
    // kept apart, or each vehicle's set-up would replace the other and copy them anew. Vehicles are
    // set up on the manager's thread, the tests' vehicles on theirs: the copy kept is locked.
    static std::shared_ptr<const StepsPerCall> shared(const StepsPerCall& values)
    {
        if (same(*defaults(), values))
            return defaults();
        static std::mutex lock;
        static std::shared_ptr<const StepsPerCall> kept = defaults();
        const std::lock_guard<std::mutex> hold(lock);
        if (!same(*kept, values))
            kept = std::make_shared<const StepsPerCall>(values);
        return kept;
    }

    CustomerSimulator* mpSimulator = nullptr;
    SimulatorHookSet mHooks = SimulatorHookSet::all(); // the hooks mpSimulator answers
    std::shared_ptr<const StepsPerCall> mpSteps = defaults(); // shared unless mbOwnSteps
    bool mbOwnSteps = false;
    bool mbAsksDistToReduceArea = false;
    RelaxedAtomic<bool> mbDrawPermitted = false; // read by the window's painting
};
