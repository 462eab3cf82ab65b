#include "DbWholeTransaction.h"

#include <QSqlError>

#include <sqlite3.h>

#include "CallDbResult.h"
#include "DbEngineHandle.h"
#include "DbFailureList.h"

namespace {

sqlite3* engineHandle(QSqlDatabase& db)
{
    return static_cast<sqlite3*>(DbEngineHandle::of(db));
}

} // namespace

int DbWholeTransaction::refuseCommit(void* guard)
{
    auto* self = static_cast<DbWholeTransaction*>(guard);
    if (self->mCommitting)
        return 0;
    ++self->mRefused; // a non-zero answer turns the commit into a rollback
    return 1;
}

DbWholeTransaction::DbWholeTransaction(QSqlDatabase& db) : mDb(db)
{
    if (!db.transaction()) {
        DbFailureList::validateDatabase(db);
        return;
    }
    mBegan = true;
    if (sqlite3* handle = engineHandle(db)) {
        mpHandle = handle;
        sqlite3_commit_hook(handle, &DbWholeTransaction::refuseCommit, this);
    }
}

DbWholeTransaction::~DbWholeTransaction()
{
    if (mBegan && !mEnded)
        rollback();
    // The handle is compared with the connection's own: a connection closed and opened again in
    // between has another engine handle, which never had this hook.
    if (mpHandle && engineHandle(mDb) == mpHandle)
        sqlite3_commit_hook(static_cast<sqlite3*>(mpHandle), nullptr, nullptr);
}

bool DbWholeTransaction::intact()
{
    if (!mBegan || mEnded)
        return false;
    if (!mpHandle)
        return true;
    if (engineHandle(mDb) == mpHandle && sqlite3_get_autocommit(static_cast<sqlite3*>(mpHandle)) == 0)
        return true;
    if (!mLossRecorded) {
        mLossRecorded = true;
        DbFailureList::add(CallDbResult(
            QString(), 0,
            QStringLiteral("the database ended the transaction after a failure: nothing of it was stored")));
    }
    return false;
}

bool DbWholeTransaction::commit()
{
    if (!intact()) {
        rollback();
        return false;
    }
    mCommitting = true;
    const bool committed = mDb.commit();
    mCommitting = false;
    if (committed)
        mEnded = true;
    return committed;
}

void DbWholeTransaction::rollback()
{
    if (!mBegan || mEnded)
        return;
    mEnded = true;
    // After the engine ended the transaction by itself there is nothing to roll back; asking
    // would only fail.
    if (!mpHandle || (engineHandle(mDb) == mpHandle && sqlite3_get_autocommit(static_cast<sqlite3*>(mpHandle)) == 0))
        mDb.rollback();
}
