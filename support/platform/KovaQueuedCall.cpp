#include "KovaQueuedCall.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <mutex>
#include <utility>

namespace {

// Held while a call is queued; the receiving thread takes it before it touches the call. Recursive:
// Qt may drop the call inside the queueing itself (an object on its way out), on the queueing
// thread.
std::recursive_mutex gHandOver;

// The queued call, run or dropped on whichever thread Qt ends it: its destruction takes the lock
// first, so that it too sees the call whole.
struct HandedCall
{
    std::function<void()> call;
    ~HandedCall() { std::lock_guard<std::recursive_mutex> received(gHandOver); }
};

} // namespace

bool kovaQueueCall(QObject* context, std::function<void()> call)
{
    if (!context)
        return false;
    auto handed = std::make_unique<HandedCall>();
    handed->call = std::move(call);
    std::lock_guard<std::recursive_mutex> lock(gHandOver);
    return QMetaObject::invokeMethod(
        context,
        [handed = std::move(handed)]() {
            {
                std::lock_guard<std::recursive_mutex> received(gHandOver);
            }
            handed->call();
        },
        Qt::QueuedConnection);
}
