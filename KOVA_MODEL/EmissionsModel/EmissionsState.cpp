/*
 * Hands out the current EmissionsState through gCurrent, a pointer that owns nothing: the owner is
 * gDetached or the model that took the state, so gCurrent must be cleared before that owner
 * destroys it.
 */
#include "EmissionsState.h"

namespace {
// The state answered by current(): a model's, or the detached one below.
EmissionsState* gCurrent = nullptr;
std::unique_ptr<EmissionsState> gDetached;
} // namespace

EmissionsState& EmissionsState::current()
{
    if (!gCurrent) {
        gDetached = std::make_unique<EmissionsState>();
        gCurrent = gDetached.get();
    }
    return *gCurrent;
}

std::unique_ptr<EmissionsState> EmissionsState::takeForModel()
{
    std::unique_ptr<EmissionsState> state = gDetached ? std::move(gDetached) : std::make_unique<EmissionsState>();
    gCurrent = state.get();
    return state;
}

void EmissionsState::release(const EmissionsState* state)
{
    // A state already replaced by a newer one must not clear its successor.
    if (gCurrent == state)
        gCurrent = nullptr;
}

void EmissionsState::dropDetached()
{
    if (gDetached && gCurrent == gDetached.get())
        gCurrent = nullptr;
    gDetached.reset();
}
