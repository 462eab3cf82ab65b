#include "NetworkChanges.h"

#include <QTimer>

#include "GraphicsScene.h"
#include "KovaButtonBox.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "NetworkDatabase.h"
#include "OneOper.h"

namespace {

const void* lastOper()
{
    return gpScene && !gpScene->mlOneOper.isEmpty() ? gpScene->mlOneOper.last() : nullptr;
}

int operCount()
{
    return gpScene ? gpScene->mlOneOper.size() : 0;
}

// Every editor's confirm is a change, from the library's load on: the boxes of the window and of
// the models tell the watcher.
void countConfirm(KovaConfirmPhase phase)
{
    NetworkChanges& changes = NetworkChanges::ofOpenNetwork();
    if (phase == KovaConfirmPhase::Pressed)
        changes.confirmPressed();
    else
        changes.confirmGiven();
}
[[maybe_unused]] const KovaConfirmWatcher kNoConfirmWatcherBefore = kovaSetConfirmWatcher(&countConfirm);

} // namespace

NetworkChanges& NetworkChanges::ofOpenNetwork()
{
    static NetworkChanges changes;
    return changes;
}

void NetworkChanges::confirmPressed()
{
    mStepsAtPress = OneOper::generId;
    mbRefusedSincePress = false;
}

void NetworkChanges::confirmGiven()
{
    settleConfirm();
    if (mbRefusedSincePress) { // the editor's slot ran first and refused
        mbRefusedSincePress = false;
        return;
    }
    mStepsAtConfirm = mStepsAtPress;
    mbConfirmOpen = true;
    // Settled once the editor's own slot has run, whichever was connected first.
    QTimer::singleShot(0, [] { ofOpenNetwork().settleConfirm(); });
}

bool NetworkChanges::confirmUnsettledAndStepless() const
{
    return mbConfirmOpen && OneOper::generId == mStepsAtConfirm;
}

void NetworkChanges::settleConfirm()
{
    if (confirmUnsettledAndStepless())
        ++mTold;
    mbConfirmOpen = false;
}

void NetworkChanges::markUnchanged()
{
    mbConfirmOpen = false;
    mbMarked = true;
    mToldUnchanged = mTold;
    mOperCount = operCount();
    mpLastOper = lastOper();
    mDbChanges = NetworkDatabase::changedRows(gDB);
}

bool NetworkChanges::changed() const
{
    if (!mbMarked || mTold != mToldUnchanged || confirmUnsettledAndStepless())
        return true;
    if (operCount() != mOperCount || lastOper() != mpLastOper)
        return true;
    // A server, or a connection that cannot answer, counts no rows: a network read from a
    // server is unchanged until an edit.
    const qint64 rows = NetworkDatabase::changedRows(gDB);
    return rows >= 0 && mDbChanges >= 0 && rows != mDbChanges;
}
