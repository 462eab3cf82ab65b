// Native caller for the Python benchmark: calls a simulator's afterOneStep from a thread of its
// own, as the simulation manager thread does, with or without the thread hooks the kernel calls
// at the top and end of its work loops. Loaded by kovari_bench.py through ctypes, which releases
// the interpreter lock for the call, so the override can take it from the new thread.
#include <chrono>
#include <thread>

#include "CustomerSimulator.h"
#include "IVehicle.h"
#include "KovaScriptHooks.h"

// Nanoseconds per call of simulator->afterOneStep() over `calls` calls made on one new thread.
extern "C" __attribute__((visibility("default"))) double kovaBenchAfterOneStep(void* simulator, int calls,
                                                                               int withThreadHooks)
{
    double nanosPerCall = 0;
    std::thread caller([&] {
        auto* target = static_cast<CustomerSimulator*>(simulator);
        if (withThreadHooks)
            KovaScriptHooks::threadStarted();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            target->afterOneStep();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (withThreadHooks)
            KovaScriptHooks::threadEnded();
        nanosPerCall = std::chrono::duration<double, std::nano>(elapsed).count() / calls;
    });
    caller.join();
    return nanosPerCall;
}

// Nanoseconds per call of the unit form of simulator->calcAcce(vehicle, ...) over `calls` calls on one
// new thread inside the thread hooks, as a driving thread asks a vehicle's acceleration: the box
// lent and taken back, the answer's checks, the script's override. `vehicle` null: a bare native
// vehicle made here (the interface's own answers).
extern "C" __attribute__((visibility("default"))) double kovaBenchCalcAcce(void* simulator, void* vehicle, int calls)
{
    double nanosPerCall = 0;
    std::thread caller([&] {
        auto* target = static_cast<CustomerSimulator*>(simulator);
        IVehicle own;
        IVehicle* asked = vehicle ? static_cast<IVehicle*>(vehicle) : &own;
        KovaScriptHooks::threadStarted();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) {
            double acce = 0.5;
            UnitOfMeasure unit = UnitOfMeasure::Metric;
            target->calcAcce(asked, acce, &unit);
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        KovaScriptHooks::threadEnded();
        nanosPerCall = std::chrono::duration<double, std::nano>(elapsed).count() / calls;
    });
    caller.join();
    return nanosPerCall;
}
