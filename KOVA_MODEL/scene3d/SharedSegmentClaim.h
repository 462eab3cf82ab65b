// Which workbench on the machine hands its network to the external 3D viewer. The viewer finds
// the 3D plug-in's segments by their fixed names (SharedSegment), so a second workbench would
// write into the first one's names, and a viewer would read part of one workbench's network and
// part of the other's. The first workbench that writes takes the claim: a small segment of a
// name of its own ("kovariSegmentOwner", holding the owner's process id) that it keeps attached
// while its segments live. A workbench that finds the claim held writes none of the segments and
// says so once in the log; a claim left by a workbench that ended without letting go (killed)
// is taken over. A workbench's segments (VynNet's and VynSimulator's) share one claim (shared()).
// GUI thread only.
#pragma once
#include <QSharedMemory>
#include <QString>

#include <memory>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT SharedSegmentClaim
{
public:
    explicit SharedSegmentClaim(const QString& key = defaultKey());
    SharedSegmentClaim(const SharedSegmentClaim&) = delete;
    SharedSegmentClaim& operator=(const SharedSegmentClaim&) = delete;

    static QString defaultKey() { return QStringLiteral("kovariSegmentOwner"); }
    // The claim this workbench's segments share: the one that lives, or a new one.
    static std::shared_ptr<SharedSegmentClaim> shared();

    // True when this workbench holds the claim, taking it when nobody does. The first refusal
    // (after a time held, or from the start) is logged: "another workbench holds the segments".
    bool held();

private:
    QSharedMemory mMemory;
    bool mRefusalSaid = false;
};
