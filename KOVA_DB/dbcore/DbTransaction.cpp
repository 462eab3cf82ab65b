#include "DbTransaction.h"

#include <QSqlError>

#include "DbFailureList.h"

bool DbTransaction::beginOwn(QSqlDatabase& db)
{
    if (db.transaction())
        return true;
    // A transaction already open on the connection: give it up and start afresh.
    db.rollback();
    if (db.transaction())
        return true;
    DbFailureList::add(CallDbResult(QString(), 0, db.lastError().text()));
    return false;
}

bool DbTransaction::finishOwn(QSqlDatabase& db, bool ok)
{
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        DbFailureList::add(CallDbResult(QString(), 0, db.lastError().text()));
        db.rollback();
        return false;
    }
    // No connection check after a good commit: the driver keeps its last error (that of
    // the refused first begin of beginOwn, for one) and the rows are stored.
    return true;
}
