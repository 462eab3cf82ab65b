/*
 * Decides whether this process may write the viewer's segments. Staying attached to a small
 * shared-memory block is the claim itself; the process id stored in the block only tells a refused
 * process whom to name in its log. The claim is taken on demand by held(), which
 * SharedSegment::write() asks before each write, and it lasts as long as the claim object lives.
 */
#include "SharedSegmentClaim.h"

#include <QCoreApplication>
#include <QtDebug>

#include <algorithm>
#include <cstring>

#include "SharedSegment.h"

namespace {
constexpr int kClaimSize = 32; // the owner's process id as text
} // namespace

SharedSegmentClaim::SharedSegmentClaim(const QString& key)
{
    mMemory.setKey(key);
}

std::shared_ptr<SharedSegmentClaim> SharedSegmentClaim::shared()
{
    // Only a weak pointer is kept, so the claim ends with the last segment that shares it, and a
    // later call makes a new one.
    static std::weak_ptr<SharedSegmentClaim> living;
    std::shared_ptr<SharedSegmentClaim> claim = living.lock();
    if (!claim) {
        claim = std::make_shared<SharedSegmentClaim>();
        living = claim;
    }
    return claim;
}

bool SharedSegmentClaim::held()
{
    if (mMemory.isAttached())
        return true;
    bool created = mMemory.create(kClaimSize, QSharedMemory::ReadWrite);
    // The second create() is tried only after a leftover block went; a block that a running
    // process holds leaves created false.
    if (!created && mMemory.error() == QSharedMemory::AlreadyExists && SharedSegment::removeAbandoned(mMemory))
        created = mMemory.create(kClaimSize, QSharedMemory::ReadWrite);
    if (created) {
        const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid());
        mMemory.lock();
        std::memset(mMemory.data(), 0, size_t(mMemory.size()));
        // At most size - 1 bytes are copied over zeroed memory, so the text always ends in a zero
        // for the strnlen() of a reader.
        std::memcpy(mMemory.data(), owner.constData(), size_t(std::min(int(owner.size()), mMemory.size() - 1)));
        mMemory.unlock();
        mRefusalSaid = false;
        return true;
    }
    if (!mRefusalSaid) {
        mRefusalSaid = true;
        // Who holds it, when it can be read.
        QString owner;
        QSharedMemory other(mMemory.key());
        if (other.attach(QSharedMemory::ReadOnly)) {
            other.lock();
            owner =
                QString::fromLatin1(static_cast<const char*>(other.constData()),
                                    int(strnlen(static_cast<const char*>(other.constData()), size_t(other.size()))));
            other.unlock();
            other.detach();
        }
        qWarning().noquote() << QStringLiteral("SharedMemory: another workbench%1 holds the 3D viewer's "
                                               "shared-memory segments (%2): this workbench does not hand "
                                               "its network over to the external 3D viewer.")
                                    .arg(owner.isEmpty() ? QString() : QStringLiteral(" (process %1)").arg(owner),
                                         mMemory.key());
    }
    return false;
}
