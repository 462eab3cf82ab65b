// One named shared-memory segment through which the 3D plug-in hands JSON text to a viewer in
// another process. The key is the segment's name; Qt derives the platform object (and the
// semaphore behind lock()) from it and from the temporary folder. Each write replaces the
// segment by a new one of exactly the text's size. Owned by VynNet or VynSimulator; used on
// the owner's thread only. The segments of a workbench write only while it holds the claim on
// the names (SharedSegmentClaim): a viewer never reads two workbenches' texts side by side.
#pragma once
#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <memory>

#include "KovaModelGlobal.h"

class SharedSegmentClaim;

class KOVA_MODEL_EXPORT SharedSegment
{
public:
    // NotOurs: another workbench holds the claim on the names; nothing was written.
    enum class Outcome { Written, DetachFailed, CreateFailed, NotOurs };

    // Without a claim the segment writes whatever other workbenches do (tests of one segment).
    explicit SharedSegment(const QString& key, std::shared_ptr<SharedSegmentClaim> claim = nullptr);
    // Releases the segment (a reader still attached keeps it alive until it detaches).
    ~SharedSegment() = default;
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    QString key() const { return mMemory.key(); }
    bool isAttached() const { return mMemory.isAttached(); }

    // Lets go of the segment written last; false (logged as "SharedMemory attach failed!") when
    // the platform refuses, in which case the old segment stays as it is.
    bool release();
    // release(), then a new segment of exactly the text's size (one zero byte for an empty
    // text), filled under the segment's lock. A segment of the key that no process holds (left
    // by a process that was killed) is removed first. A creation the platform refuses (a reader
    // still holds the previous segment of this key, for example) is logged with the system's
    // error, once until a write succeeds again (a reader holding on would otherwise fill the log
    // at every write); the text is lost for this write and the next write tries again.
    // Without the claim (another workbench holds it) nothing is written and nothing logged here
    // (the claim says so once).
    Outcome write(const QByteArray& text);

    // Removes the segment of memory's key when no process holds it (left by a process that was
    // killed); true when it went. memory is not attached before or after.
    static bool removeAbandoned(QSharedMemory& memory);

private:
    QSharedMemory mMemory;
    std::shared_ptr<SharedSegmentClaim> mpClaim;
    bool mCreateFailing = false; // the last write's creation was refused (and logged)
};
