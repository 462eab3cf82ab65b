// The database part of the reset between tests (see kovatest::resetGlobalState), for
// tests that start over within one test.
#pragma once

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
} // namespace kovatest
