// The database layer of multi-network databases (schema version 6 and later): every
// table carries the network id, record ids are unique per network and table, and
// DBTools hands each of its front operations here when the database is of version 6
// or later. A class of static functions only, never instantiated.
// Threads: writers and the change log run on the thread that owns
// the connection (gDB: the GUI thread); the loader's worker threads run readers on
// their own clones. Failures are appended
// to the one failure list (DbFailureList) under a lock of their own. No other state is
// kept here but the schema probes held for a batch; resetState empties them (the links
// waiting for their lanes, PendingRoadLanes, are the road store's: NetworkStores::resetState).
// Saving: a whole save (the removal of the stored network, RemovalStore, and the writers
// of every record kind of the network) is one transaction, opened and committed by the saver (the window's saver
// does so), with each writer called without a transaction of its own. A failure or a
// killed process anywhere then leaves the old network whole, never half of the new one.
// A writer asked for a transaction of its own while the caller holds one open joins it
// (WriterTransaction) and never commits or discards the caller's work.
#pragma once
#include <QList>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

class QSqlQuery;
class NetDisplayConfig;
struct RunSettings;
class ChangeLaneModelParam;
class DriveFollowedModelParam;
class DriveFollowedModelParamOVM;
class DriveFollowedModelParamWiedemann74;
class DriveFollowedModelParamWiedemann99;

class KOVA_DB_EXPORT DBTools_V6
{
public:
    DBTools_V6() = delete;

    // ================================================================================
    // Statement and connection checks
    // ================================================================================
    // Records the query's error (if any) in mlCallDbResult; true when it has none.
    static bool validateQuery(QSqlQuery& query);
    // Records a connection error; on SQLite also probes the id table (so a file that is
    // not a network database, or is still scrambled, fails).
    static bool validateDatabase(QSqlDatabase& db);
    // Failures recorded by the two checks above, oldest first: the same list as
    // DBTools::mlCallDbResult (DbFailureList), which the save report reads. Read it while
    // no worker thread runs a reader.
    static QList<CallDbResult>& mlCallDbResult;
    // Brings the layer's class-wide state back to its start: an empty failure list. For a host
    // that starts over, and for tests (with NetworkStores::resetState, which forgets the links
    // waiting for their lanes).
    static void resetState();

    // ================================================================================
    // Backup connection
    // ================================================================================
    // Opens an SQLite connection to path under its own connection name (kBackupConnection,
    // so gDB's default connection is left alone) and assigns it to db; answers
    // validateDatabase of it. The flag has no effect.
    static bool openDatabaseForBackup(QSqlDatabase& db, const QString& path, bool flag);
    static const char* const kBackupConnection;

    // ================================================================================
    // Record families: the layers (DBTools_V6Nets.cpp). The road network, demand,
    //   vehicle types, signal control, transit, zones, detectors and pedestrian rows are
    //   record stores (KOVA_DB/stores/, their schema-6 implementations *StoreV6).
    // ================================================================================

    // ================================================================================
    // Helpers shared by the schema-6 readers and writers
    // ================================================================================
    // Value of a column of the current row by name, ignoring letter case; an invalid
    // QVariant (reads as 0, false or "") when the row has no such column.
    static QVariant columnValue(const QSqlQuery& query, const QString& column);
    // "T" or "F" as the text columns store flags.
    static QString flagText(bool flag) { return flag ? QStringLiteral("T") : QStringLiteral("F"); }
    // A statement prepared on db. Under a hold it is prepared once per connection and text
    // and reused by the later calls of the hold (a server prepares and frees each statement
    // in round trips of its own); without one it is prepared into own. Bind every
    // placeholder before each exec.
    static QSqlQuery& preparedStatement(QSqlDatabase& db, const QString& statement, std::unique_ptr<QSqlQuery>& own);
    // True when the database has the table (letter case ignored).
    static bool tableExists(QSqlDatabase& db, const QString& table);
    // True when the table has the column (letter case ignored; false for a missing table).
    static bool tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column);
    // The table's column names in lower case, from one catalogue look-up (empty for a
    // missing table). Writers probing several columns ask this once.
    static QStringList tableColumns(QSqlDatabase& db, const QString& table);
    // Starts a writer's own transaction. When the caller already holds one open on the
    // connection the writer joins it under a savepoint (WriterTransaction): the caller's
    // work is never rolled back nor committed here. False (recorded) when neither could
    // be done.
    static bool beginOwnTransaction(QSqlDatabase& db);
    // Steps a reader's executed select onto its row: false, recorded, when the select
    // failed or found no row for the id a list named (a row that vanished under the reader).
    static bool expectedRowFound(QSqlQuery& row, const char* reader, long netId, long id);
    // Records that reader found no row for the id a list named.
    static void recordMissingRow(const char* reader, long netId, long id, const QString& statement = QString());
    // Ends what beginOwnTransaction started: with ok commits (a joined transaction keeps
    // the rows for the caller's commit), and rolls back (answering false) when the commit
    // fails; without ok rolls back the writer's rows only.
    static bool finishOwnTransaction(QSqlDatabase& db, bool ok);

private:
    // Runs "select <idColumn> from <table> where NetId = <netId> order by <idColumn>" (fixed
    // names only) and appends the ids; false when the select failed (recorded; see
    // IdListReader::append), true without ids when the table is missing.
    static bool appendNetIds(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids);
    // Appends one failure to mlCallDbResult (thread-safe).
    static void addCallDbResult(const CallDbResult& result);

    // ===== BEGIN layers (DBTools_V6Nets.cpp) ============================================
public:
    // ===== END layers ===================================================================
};
