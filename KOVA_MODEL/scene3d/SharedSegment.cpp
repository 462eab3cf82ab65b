#include "SharedSegment.h"

#include "SharedSegmentClaim.h"

#include <QtDebug>
#include <algorithm>
#include <cstring>
#include <utility>

SharedSegment::SharedSegment(const QString& key, std::shared_ptr<SharedSegmentClaim> claim) : mpClaim(std::move(claim))
{
    mMemory.setKey(key);
}

bool SharedSegment::release()
{
    if (mMemory.isAttached() && !mMemory.detach()) {
        qDebug() << "SharedMemory attach failed!" << mMemory.key() << mMemory.errorString();
        return false;
    }
    return true;
}

// A segment of this key that exists while nothing of ours holds it is either still held by a
// reader or was left by a process that ended without letting go (killed, crashed): the system
// keeps such a segment until it is removed, and every later create() of the key would fail.
// Attaching and detaching removes it when no process is attached (Qt's detach() removes a
// segment whose attach count drops to zero); a reader's segment stays. True when it went.
bool SharedSegment::removeAbandoned(QSharedMemory& memory)
{
    if (!memory.attach(QSharedMemory::ReadOnly))
        return false;
    memory.detach();
    if (memory.attach(QSharedMemory::ReadOnly)) { // still there: somebody holds it
        memory.detach();
        return false;
    }
    return true;
}

SharedSegment::Outcome SharedSegment::write(const QByteArray& text)
{
    if (mpClaim && !mpClaim->held())
        return Outcome::NotOurs;
    if (!release())
        return Outcome::DetachFailed;
    // create() takes the segment's lock itself (and resets its semaphore); the copy is done under
    // the lock afterwards, so a reader that locks sees the whole text or zero bytes.
    // A segment of size 0 cannot be made: an empty text gets one zero byte.
    const int size = std::max(1, text.size());
    bool created = mMemory.create(size, QSharedMemory::ReadWrite);
    bool held = false; // the segment exists and another process is attached to it
    if (!created && mMemory.error() == QSharedMemory::AlreadyExists) {
        held = !removeAbandoned(mMemory);
        if (!held)
            created = mMemory.create(size, QSharedMemory::ReadWrite);
    }
    if (!created) {
        // The look for an abandoned segment leaves no error of its own behind.
        const QString why = held ? QStringLiteral("another process holds it (a viewer still reading it, or a "
                                                  "workbench of an earlier release)")
                                 : mMemory.errorString();
        if (!std::exchange(mCreateFailing, true))
            qWarning().noquote() << "SharedMemory create failed:" << mMemory.key() << why;
        return Outcome::CreateFailed;
    }
    mCreateFailing = false;
    mMemory.lock();
    std::memcpy(mMemory.data(), text.constData(), size_t(std::min(mMemory.size(), text.size())));
    mMemory.unlock();
    return Outcome::Written;
}
