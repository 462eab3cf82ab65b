// Transactions of the writers of both schema layers. A writer asked for a transaction of
// its own first looks whether the caller already holds one open on the connection. If so
// it joins it under a savepoint: its failure rolls back to the savepoint only and its
// success leaves the commit to the caller, so the caller's work is never discarded nor
// committed early. Otherwise it begins and ends a transaction of its own.
// Threads: each connection belongs to one thread; the bookkeeping of open writer
// transactions is shared and locked.
#pragma once
#include <QSqlDatabase>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

namespace WriterTransaction {

// Begins the writer's transaction (or joins the caller's). False, with the reason handed
// to sink, when neither could be done; then nothing is to be finished.
KOVA_DB_EXPORT bool begin(QSqlDatabase& db, const CallDbResult::Sink& sink);
// Ends what begin started. With ok an own transaction is committed (a failed commit is
// handed to sink and rolled back) and a joined one keeps its rows for the caller; without
// ok the writer's rows are rolled back, and only they. True only when ok and the rows were
// committed or kept.
KOVA_DB_EXPORT bool finish(QSqlDatabase& db, bool ok, const CallDbResult::Sink& sink);
// True when a transaction is open on the connection. Exact on SQLite (asked of the
// engine); on other drivers a savepoint is tried and released again.
KOVA_DB_EXPORT bool isOpen(QSqlDatabase& db);

} // namespace WriterTransaction
