// One moment of a server database read on more than one connection: a network read on one
// connection exports its snapshot, and a read on another connection (another thread's, or the
// open that follows a probe) begins at it, so that both see exactly the same rows. PostgreSQL
// only (pg_export_snapshot, SET TRANSACTION SNAPSHOT in a repeatable-read transaction); every
// other driver gets an empty name and no joined read. Any thread, on connections it made.
// A connection cannot begin a transaction at its own exported snapshot: a read held for the open
// that follows on the same connection (hold) is taken over by that connection's join instead.
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "KovaDbGlobal.h"

namespace DbSharedRead {

// On a server inside a network read of db (DbReadSnapshot::active): the name of the read's
// snapshot, exported for another connection to begin at; empty elsewhere or when the server
// gives none. Records nothing. Ask first in the read: a refusal ends the read's transaction on
// the server (abandon it then and begin again). The name holds as long as db's transaction does.
KOVA_DB_EXPORT QString exportSnapshot(QSqlDatabase& db);
// Ends the network read of db without a word: rolled back, nothing recorded, what the readers
// kept for db dropped (as NetworkRead::end does).
KOVA_DB_EXPORT void abandon(QSqlDatabase& db);
// Begins on db (an open server connection) a network read at snapshot, another connection's
// repeatable-read transaction's: every statement on db then sees what that transaction sees.
// Read-only when asked (a reader that draws no ids). False, with nothing recorded and no
// transaction left open, when the server refuses (the exporting transaction has ended, another
// database). End it with NetworkRead::end.
// On the connection holding the read exported as snapshot (hold), that read is taken over as it
// was begun (readOnly does not change it); false, the transaction rolled back, when a statement
// failed in it since.
KOVA_DB_EXPORT bool join(QSqlDatabase& db, const QString& snapshot, bool readOnly);

// Keeps db's transaction (a repeatable-read one, outside any network read, that exported
// snapshot) for a join at snapshot on the same connection. One read is held at a time: an
// earlier one is forgotten (not ended). Nothing on other drivers.
KOVA_DB_EXPORT void hold(QSqlDatabase& db, const QString& snapshot);
// Whether db's connection (the same client connection, not only the same name) holds a read
// that is still inside its transaction, with no statement failed in it.
KOVA_DB_EXPORT bool holds(const QSqlDatabase& db);
// Ends the held read, rolled back (it changed nothing), when its connection still exists and is
// the one that holds it; forgets it either way. Nothing when none is held or it was taken over.
KOVA_DB_EXPORT void releaseHeld();

} // namespace DbSharedRead
