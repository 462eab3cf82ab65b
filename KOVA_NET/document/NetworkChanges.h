// Whether the open network changed since it was read or last saved: the one place that counts
// edits, and the one the save question ("是否保存数据") asks. Edits reach the network through the
// document, which marks them:
// - the scene's undo list: a record added, or undone, since the baseline;
// - the document's writes: rows the file's connection wrote outside a save (a server cannot
//   count them: its edits are counted by the other two);
// - the confirm of the editors: every confirm of a confirm and cancel box of the window and of
//   the models (kovaAcceptRejectBox: its 确定 clicked, or Return on its window) is a change, so
//   an editor laid out on one counts without a call of its own; a confirm that recorded a step
//   of the undo list is that step's (undone, it is no change); a button beside the box that
//   applies the window's values (应用, kovaConfirmButton) confirms as well; a window that
//   recorded its item's creation when it opened tells that its confirm is that step's
//   (confirmPartOfStep). A tool that changes records without a confirm (a drag in the 3D view)
//   tells markChanged.
// Undoing every recorded edit back to the state read or saved is no change, unless a confirmed
// or told change happened as well.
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

    // A change the user made that neither the undo list nor a confirm box records (a map tool of
    // the 3D plug-in, a window with buttons of its own).
    void markChanged() { ++mTold; }
    // The network as read or saved: what changed() compares with.
    void markUnchanged();
    // Whether anything changed since the last markUnchanged (always, before the first one).
    bool changed() const;

    // An editor's confirm (the boxes' watcher): pressed, then confirmed. It counts as a change once
    // the event loop turns, or at the next confirm, unless an undo step was made since its press.
    void confirmPressed();
    void confirmGiven();
    // The editor refused what its confirm was given (a field it cannot take, with a box saying so;
    // the window stays open): that confirm is no change, whether its slot ran before the box told
    // the confirm or after.
    void confirmRefused() { dropConfirm(); }
    // The confirm being given edits only what a step of the undo list made while the editor was
    // open (a window that records its item's creation when it opens, before its 确定): it is that
    // step's change, and undoing the step undoes it.
    void confirmPartOfStep() { dropConfirm(); }

private:
    // The confirm pressed last counts for nothing, told before its slot ran or after.
    void dropConfirm()
    {
        mbConfirmOpen = false;
        mbRefusedSincePress = true;
    }
    // Counts the confirm given last unless it made an undo step.
    void settleConfirm();
    bool confirmUnsettledAndStepless() const;

    quint64 mTold = 0;
    // The undo steps made (OneOper::generId) at the last press, and at the press of the confirm
    // not yet settled (mbConfirmOpen).
    int mStepsAtPress = 0;
    int mStepsAtConfirm = 0;
    bool mbConfirmOpen = false;
    bool mbRefusedSincePress = false;
    quint64 mToldUnchanged = 0;
    bool mbMarked = false;
    // The undo list's length and last record, and the rows the connection had changed (-1:
    // the database cannot tell, and the rows decide nothing), at the last markUnchanged.
    int mOperCount = 0;
    const void* mpLastOper = nullptr;
    qint64 mDbChanges = -1;
};
