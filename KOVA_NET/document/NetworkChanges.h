// Whether the open network changed since it was read or last saved: the one place every
// editor, map tool, model editor and the 3D plug-in tells of a change it made, and the one the
// save question ("是否保存数据") asks. A change is any of: a change told through markChanged (an
// editor's confirmed change to records the scene's undo list does not see: vehicle types,
// phases, settings, 3D objects, ...), a record added to or undone from the scene's undo list, or
// rows the database connection wrote. Undoing every recorded edit back to the state read or
// saved is no change, unless a told change happened as well.
// The network document owns the open network's value (ofOpenNetwork); a read or a save sets the
// baseline (markUnchanged). GUI thread only.
#pragma once
#include <QtGlobal>

#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT NetworkChanges
{
public:
    // The open network's changes.
    static NetworkChanges& ofOpenNetwork();

    // A change the user made that the undo list does not record; an editor calls it when its
    // confirmed values differ from what it opened with (or when it cannot tell).
    void markChanged() { ++mTold; }
    // The network as read or saved: what changed() compares with.
    void markUnchanged();
    // Whether anything changed since the last markUnchanged (always, before the first one).
    bool changed() const;

private:
    quint64 mTold = 0;
    quint64 mToldUnchanged = 0;
    bool mbMarked = false;
    // The undo list's length and last record, and the rows the connection had changed (-1:
    // the database cannot tell), at the last markUnchanged.
    int mOperCount = 0;
    const void* mpLastOper = nullptr;
    qint64 mDbChanges = -1;
};
