#include "NetworkChanges.h"

#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "NetworkDatabase.h"

namespace {

const void* lastOper()
{
    return gpScene && !gpScene->mlOneOper.isEmpty() ? gpScene->mlOneOper.last() : nullptr;
}

int operCount()
{
    return gpScene ? gpScene->mlOneOper.size() : 0;
}

} // namespace

NetworkChanges& NetworkChanges::ofOpenNetwork()
{
    static NetworkChanges changes;
    return changes;
}

void NetworkChanges::markUnchanged()
{
    mbMarked = true;
    mToldUnchanged = mTold;
    mOperCount = operCount();
    mpLastOper = lastOper();
    mDbChanges = NetworkDatabase::changedRows(gDB);
}

bool NetworkChanges::changed() const
{
    if (!mbMarked || mTold != mToldUnchanged)
        return true;
    if (operCount() != mOperCount || lastOper() != mpLastOper)
        return true;
    const qint64 rows = NetworkDatabase::changedRows(gDB);
    return rows < 0 || mDbChanges < 0 || rows != mDbChanges;
}
