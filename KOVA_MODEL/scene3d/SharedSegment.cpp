#include "SharedSegment.h"

#include <QtDebug>
#include <algorithm>
#include <cstring>

SharedSegment::SharedSegment(const QString& key)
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

SharedSegment::Outcome SharedSegment::write(const QByteArray& text)
{
    if (!release())
        return Outcome::DetachFailed;
    // create() takes the segment's lock itself (and resets its semaphore); the copy is done under
    // the lock afterwards, so a reader that locks sees the whole text or zero bytes.
    // A segment of size 0 cannot be made: an empty text gets one zero byte.
    const int size = std::max(1, text.size());
    if (!mMemory.create(size, QSharedMemory::ReadWrite)) {
        qWarning().noquote() << "SharedMemory create failed:" << mMemory.key() << mMemory.errorString();
        return Outcome::CreateFailed;
    }
    mMemory.lock();
    std::memcpy(mMemory.data(), text.constData(), size_t(std::min(mMemory.size(), text.size())));
    mMemory.unlock();
    return Outcome::Written;
}
