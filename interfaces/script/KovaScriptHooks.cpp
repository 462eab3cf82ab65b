#include "KovaScriptHooks.h"

namespace KovaScriptHooks {

std::atomic<ObjectGoneFn> gObjectGone{nullptr};
std::atomic<ThreadFn> gThreadStarted{nullptr};
std::atomic<ThreadFn> gThreadEnded{nullptr};

} // namespace KovaScriptHooks
