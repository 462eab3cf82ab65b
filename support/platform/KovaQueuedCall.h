// A call carried to the thread of a QObject and run there from its event loop, for a caller on any
// thread (a simulation thread, or a script's hook). Qt's event queue orders the two threads with
// its own futex-based locks, which ThreadSanitizer cannot see; the hand-over of the call is made
// visible with a lock of ours, so that a race beyond it stays reported.
#pragma once

#include <functional>

#include "KovaSupportGlobal.h"

class QObject;

// Queues `call` for `context`'s thread; dropped, unrun, if `context` goes first. False when Qt
// refused to queue it.
KOVA_SUPPORT_EXPORT bool kovaQueueCall(QObject* context, std::function<void()> call);
