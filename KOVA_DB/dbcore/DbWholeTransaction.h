// One transaction that reaches the database whole or not at all, for a write of many statements
// (the save of a network). SQLite ends a transaction by itself on some failures (a full disk, an
// I/O error, no memory): every later statement would then run on its own and commit at once, so a
// save that went on after such a failure would store half a network. While one of these lives on
// an SQLite connection, the engine is told to refuse every commit but this transaction's own:
// a statement that would commit by itself fails and changes nothing, and so does a writer that
// opens and commits a transaction of its own inside the write. intact() tells the writer that
// the engine still holds the transaction open, so it ends the write at the first failure.
// On other drivers a failed statement leaves the transaction open and aborted (each later
// statement fails), and the guard only begins, commits and rolls back.
// Owned by the writer on the stack; the connection's thread only.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbWholeTransaction
{
public:
    // Begins the transaction on db; began() says whether it did (the failure is recorded in the
    // layer's failure list).
    explicit DbWholeTransaction(QSqlDatabase& db);
    // Rolls back what is still open and lets commits through again.
    ~DbWholeTransaction();
    DbWholeTransaction(const DbWholeTransaction&) = delete;
    DbWholeTransaction& operator=(const DbWholeTransaction&) = delete;

    bool began() const { return mBegan; }
    // False once the engine ended the transaction by itself (SQLite after a full disk and the
    // like; recorded once in the failure list): nothing written since begin is kept, and nothing
    // more may be sent as part of it.
    bool intact();
    // Commits; false (the driver's failure left to the caller) when the commit failed or the
    // transaction is no longer intact.
    bool commit();
    // Rolls back whatever is still open.
    void rollback();

    // Commits refused on the connection while the guard lived (for tests).
    int refusedCommits() const { return mRefused; }

private:
    static int refuseCommit(void* guard);

    QSqlDatabase& mDb;
    void* mpHandle = nullptr; // the engine's connection (sqlite3*) when SQLite
    bool mBegan = false;
    bool mEnded = false;
    bool mCommitting = false;
    bool mLossRecorded = false;
    int mRefused = 0;
};
