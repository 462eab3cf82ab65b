// How a between-batch pass of the manager's hands independent items to other threads: the runner
// works count items, each exactly once, on the calling thread and others, and returns once all are
// done; work(item, slot) is told the thread's slot (0 for the caller, below the slot count the
// runner was given with). The run's manager gives its lamp step and its registry one that shares
// the items with the waiting driving workers (VehicleDrivingManagerTask::runOnHelpers).
#pragma once
#include <functional>

using ItemWork = std::function<void(int item, int slot)>;
using ItemRunner = std::function<void(int count, const ItemWork& work)>;
