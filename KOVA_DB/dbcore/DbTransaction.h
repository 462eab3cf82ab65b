// Transactions that a writer opens for itself (its ownTransaction argument), shared by
// both schema layers. Failures are recorded in the failure list.
#pragma once
#include <QSqlDatabase>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbTransaction
{
public:
    DbTransaction() = delete;

    // Starts a writer's own transaction, or joins the one the caller holds open under a
    // savepoint (WriterTransaction): the caller's work is never rolled back nor committed
    // here. False (recorded) when neither could be done.
    static bool beginOwn(QSqlDatabase& db);
    // Ends what beginOwn started: with ok commits (a joined transaction keeps its rows for
    // the caller's commit), and rolls back (answering false) when the commit fails; without
    // ok rolls back the writer's rows only.
    static bool finishOwn(QSqlDatabase& db, bool ok);
};
