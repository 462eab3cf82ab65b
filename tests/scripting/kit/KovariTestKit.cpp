// Native side of the Python tests, loaded through ctypes (never installed): calls a script's
// callback objects the way the kernel does, from this thread or from new native threads, with the
// simulation threads' start and end hooks around them, and waits for those threads the way the GUI
// thread does. Addresses come from shiboken2.getCppPointer. Each function returns when its threads
// have ended.
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

#include "CustomerSimulator.h"
#include "FileHelper.h"
#include "KovaDialogService.h"
#include "KovaScriptHooks.h"

#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

CustomerSimulator* simulatorAt(void* address)
{
    return static_cast<CustomerSimulator*>(address);
}

// One simulation thread's life as the kernel's run() has it: start hook, the calls, end hook.
void simulationThread(CustomerSimulator* simulator, int calls, bool threadHooks)
{
    if (threadHooks)
        KovaScriptHooks::threadStarted();
    for (int i = 0; i < calls; ++i)
        simulator->afterOneStep();
    if (threadHooks)
        KovaScriptHooks::threadEnded();
}

void runThreads(CustomerSimulator* simulator, int threads, int calls, bool threadHooks, bool guarded)
{
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back(simulationThread, simulator, calls, threadHooks);
    // The GUI thread's way of waiting for simulation threads: the guard lets go of the script lock
    // this thread may hold, which the threads need for every call into the script.
    if (guarded) {
        KovaDialogService::GuiWaitGuard waiting;
        for (std::thread& t : running)
            t.join();
    } else {
        for (std::thread& t : running)
            t.join();
    }
}

} // namespace

// afterOneStep `calls` times on this thread.
KIT_EXPORT void kit_after_one_step(void* simulator, int calls)
{
    for (int i = 0; i < calls; ++i)
        simulatorAt(simulator)->afterOneStep();
}

// The answer of the bool hook isCalcVehicleVector3D on this thread.
KIT_EXPORT int kit_is_calc_vehicle_vector3d(void* simulator)
{
    return simulatorAt(simulator)->isCalcVehicleVector3D() ? 1 : 0;
}

// afterOneStep `calls` times on each of `threads` new native threads, with or without the thread
// hooks around each thread's calls; joined plainly (call it with the script lock let go).
KIT_EXPORT void kit_after_one_step_on_threads(void* simulator, int threads, int calls, int threadHooks)
{
    runThreads(simulatorAt(simulator), threads, calls, threadHooks != 0, false);
}

// As above, joined under the GUI thread's wait guard: called with the script lock held (ctypes'
// PyDLL), it returns only when the guard lets the lock go for the threads.
KIT_EXPORT void kit_join_threads_under_wait_guard(void* simulator, int threads, int calls)
{
    runThreads(simulatorAt(simulator), threads, calls, true, true);
}

// calcAcce as the kernel calls it, with no vehicle: the plain form when unit is below 0, else the
// unit form with that unit (99: a null unit pointer). acce is read and written back; so is the unit.
KIT_EXPORT int kit_calc_acce(void* simulator, double* acce, int* unit)
{
    if (*unit < 0)
        return simulatorAt(simulator)->calcAcce(nullptr, *acce) ? 1 : 0;
    if (*unit == 99)
        return simulatorAt(simulator)->calcAcce(nullptr, *acce, nullptr) ? 1 : 0;
    auto measure = static_cast<UnitOfMeasure>(*unit);
    const bool answer = simulatorAt(simulator)->calcAcce(nullptr, *acce, &measure);
    *unit = static_cast<int>(measure);
    return answer ? 1 : 0;
}

// The unit form of calcAcce `calls` times on each of `threads` new native threads at once (with the
// thread hooks), as the workers ask it; how many calls answered true.
KIT_EXPORT int kit_calc_acce_on_threads(void* simulator, int threads, int calls)
{
    std::atomic<int> answered{0};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back([&] {
            KovaScriptHooks::ThreadScope scope;
            for (int c = 0; c < calls; ++c) {
                double acce = 0;
                UnitOfMeasure unit = Metric;
                if (simulatorAt(simulator)->calcAcce(nullptr, acce, &unit))
                    ++answered;
            }
        });
    for (std::thread& t : running)
        t.join();
    return answered.load();
}

// The base folder the application folders are made in (UTF-8; valid until the next call).
KIT_EXPORT const char* kit_base_folder()
{
    static thread_local QByteArray text;
    text = FileHelper::appDir().toUtf8();
    return text.constData();
}
