/*
 * Defines the process-wide hook pointers that the header's inline callers load. Their constant
 * initialisation makes them null even while other static objects are being constructed.
 */
#include "KovaScriptHooks.h"

namespace KovaScriptHooks {

std::atomic<ObjectGoneFn> gObjectGone{nullptr};
std::atomic<ThreadFn> gThreadStarted{nullptr};
std::atomic<ThreadFn> gThreadEnded{nullptr};
std::atomic<RunEndedFn> gRunEnded{nullptr};
std::atomic<OverriddenHooksFn> gOverriddenHooks{nullptr};
std::atomic<RunningHooksFn> gRunningHooks{nullptr};
std::atomic<InterruptCountFn> gInterruptCount{nullptr};

} // namespace KovaScriptHooks
