// The run settings and the run clock as the tests set and read them: the settings of the run going
// on, otherwise the open network's (RunContext::settings), and the clock of the run going on, of
// the process's run between runs, or, where a test steps vehicles without any run, a clock of the
// tests' own, made known to the kernel as the process's run's (RunContext::state).
// GUI thread, as the tests run.
#pragma once
#include "RunContext.h"
#include "SimulateConfiguration.h"

namespace kovatest {

inline RunSettings& runSettings()
{
    return RunContext::settings();
}

inline SimulateConfiguration& runClock()
{
    if (SimulateConfiguration* current = RunContext::state())
        return *current;
    static SimulateConfiguration own;
    RunContext::publish(&own);
    return own;
}

} // namespace kovatest
