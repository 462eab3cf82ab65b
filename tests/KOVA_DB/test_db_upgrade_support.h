// Helpers shared by the tests of the in-place upgrade and of network removal: the
// pedestrian tables in the order the upgrade creates them, and snapshots of an SQLite file
// (its stored CREATE texts, with its rows or their counts) to compare a file before and
// after a step.
#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace dbupgradesupport {

// The pedestrian tables (with the crosswalk lamps and the layers) in creation order.
const QStringList& pedestrianTables();

// Every table and index as "type|name|sql" ordered by type and name; the table names are
// appended to tables when it is given.
QStringList schemaLines(QSqlDatabase& db, QStringList* tables = nullptr);

// schemaLines, then per table "name: " with its rows (values joined by ',', rows sorted and
// joined by ';').
QStringList snapshotWithRows(QSqlDatabase& db);

} // namespace dbupgradesupport
