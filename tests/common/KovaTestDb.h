// The database part of the reset between tests (see kovatest::resetGlobalState), for
// tests that start over within one test.
#pragma once

#include <QString>

class QSqlDatabase;

namespace kovatest {
// Closes db and removes its connection (the default connection when db has no name); db
// is left invalid.
void closeConnection(QSqlDatabase& db);
// Closes and removes every database connection, gDB and gDBForBackup included.
void closeAllDbConnections();
// Brings the record and database library back to its start state: the open network
// released, every connection closed and removed, both database layers reset, the
// network's type, composition and display tables started over.
void resetDatabaseState();
// Damages the index `index` of the closed SQLite file at path as a torn write or a bad disk
// does: the rows of its table that `rowFilter` (an SQL condition) selects stay in the table
// but are gone from the index, so lookups through the index miss them without a failure.
// Empty when done, else what failed.
QString hideRowsFromIndex(const QString& path, const QString& index, const QString& rowFilter);
} // namespace kovatest
