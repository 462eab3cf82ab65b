// Transactions that a writer opens for itself (its ownTransaction argument), shared by
// both schema layers. Failures are recorded in the failure list.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbTransaction
{
public:
    DbTransaction() = delete;

    // Starts a transaction; when one is already open on the connection it is rolled
    // back first. False when no transaction could be started.
    static bool beginOwn(QSqlDatabase& db);
    // Ends a writer's own transaction: with ok commits, and rolls back (answering false)
    // when the commit fails; without ok rolls back.
    static bool finishOwn(QSqlDatabase& db, bool ok);
};
