// The static database layer of single-network databases (schema versions up to 5): the id
// tables, statement checks and the failure list, the schema probes the layer's own steps ask
// (opening the database is NetworkFile's). Every operation is a static member that takes
// the connection it works on first. Databases of schema version 6 and later are served
// by DBTools_V6, to which the front operations hand their calls.
// Threads: the statics are written on the thread that owns gDB (the GUI thread); the
// loader's worker threads read through their own clones of the connection (see
// NetworkFile::cloneForThread). The id allocator (IdTable) is serialised by
// DbIdTables::idMutex(), so worker threads may draw ids; failures are appended under a
// lock of their own.
// Saving: a whole save (the removal of the stored network, RemovalStore, and the writers
// of every record kind of the network) is one transaction, opened and committed by the saver (the window's saver
// does so), with each writer called without a transaction of its own. A failure or a
// killed process anywhere then leaves the old network whole, never half of the new one.
// A writer asked for a transaction of its own while the caller holds one open joins it
// (WriterTransaction) and never commits or discards the caller's work.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

#include "CallDbResult.h"
#include "DbConnections.h" // gDB, gDBForBackup
#include "KovaDbGlobal.h"

class QSqlQuery;
class NetDisplayConfig;
struct RunSettings;
class ChangeLaneModelParam;
class DriveFollowedModelParam;
class DriveFollowedModelParamOVM;
class DriveFollowedModelParamWiedemann74;
class DriveFollowedModelParamWiedemann99;

class KOVA_DB_EXPORT DBTools : public QObject
{
public:
    DBTools();
    ~DBTools() override;

    // ================================================================================
    // Schema version and version dispatch
    // ================================================================================
    // The open network's database itself (its settings, opening it, the kept schema version and
    // the probes of its layout) is NetworkFile. The front operations below still choose their
    // layout by the version stored in the database they are given.
    // Schema version stored in the database's DbVersion table (NetworkLayout::storedVersion).
    static long selectDbVersion(QSqlDatabase& db);
    // Front rule: true when the database is of schema version 6 or later, so that a
    // front operation hands its call to DBTools_V6.
    static bool isMultiNetDatabase(QSqlDatabase& db);
    // Forgets what the layer kept of the database opened before: the key columns, the table names
    // and the reserved ids (NetworkFile::open, before it connects). The ids counted this session
    // go too when database (the file's path or the server's address) is another than the one
    // opened before: a file opened again keeps them, as its open network may hold records with
    // ids drawn and not yet saved.
    static void forgetOpenedDatabase(const QString& database);
    // Brings the layer's class-wide state back to its start: id blocks on and import off, no
    // reserved ids, no cached table keys or column flags, an empty failure list. Connections are
    // left alone: close and remove them first. For a host that starts over, and for tests (with
    // NetworkStores::resetState, which resets the open network's file and the stores' own state).
    static void resetState();

    // ================================================================================
    // Connections of worker threads
    // ================================================================================
    // A connection a worker thread may use: a clone of source named "clone_<thread id>", opened
    // in the calling thread (a QSqlDatabase may only be used by the thread that made it, so loader
    // threads never touch gDB itself); check isOpen(), the failure is recorded. Unguarded: the
    // loaders take theirs from NetworkFile::cloneForThread, which puts the file's statement guard
    // on it.
    static QSqlDatabase cloneConnectionForThread(const QSqlDatabase& source);
    // Closes the calling thread's clone and removes its connection name.
    static void removeThreadConnection(QSqlDatabase& clone);

    // ================================================================================
    // Id tables (the allocator itself is IdTable)
    // ================================================================================
    // Network id -> allocator name -> ids reserved and not yet handed out (ascending).
    // The id tables shared with DBTools_V6 (DbIdTables).
    static QHash<long, QHash<QString, QList<long>>>& mhId;
    // Network id -> allocator name -> highest id reserved (block mode) or counted (import).
    static QHash<long, QHash<QString, long>>& mhNetMaxId;

    // ================================================================================
    // Statement checks and the failure list
    // ================================================================================
    // Records the query's error (if any) in mlCallDbResult; true when it has none.
    static bool validateQuery(QSqlQuery& query);
    // Records a connection error; on SQLite also probes the id table.
    static bool validateDatabase(QSqlDatabase& db);
    // Appends one failure (thread-safe).
    static void addCallDbResult(const CallDbResult& result);
    // Failed statements, oldest first: the one failure list of both schema layers
    // (DbFailureList). Read it while no worker thread runs a reader.
    static QList<CallDbResult>& mlCallDbResult;

    // ================================================================================
    // Schema probes and operations
    // ================================================================================
    // NetworkLayout::hasTable and NetworkLayout::tableHasColumn (an exact column name, letter case
    // ignored), for the layer's own steps.
    static bool hasTable(QSqlDatabase& db, const QString& tableName);
    static bool tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field);

    // ================================================================================
    // Insert family (writers of every record kind)
    // ================================================================================

    // ================================================================================
    // Select family (readers of every record kind)
    // ================================================================================

private:
    // Id of the current network (gNet), the first key of the id caches.
    static long currentNetId();
    // Runs one statement on db; false (recorded) when it fails.
    static bool execChecked(QSqlDatabase& db, const QString& statement);
    // Begins a transaction; a failure is recorded.
    static bool beginTransaction(QSqlDatabase& db);
    // Ends a transaction: commits when ok (a failed commit is recorded and rolled back),
    // otherwise rolls back; true only after a successful commit.
    static bool commitOrRollback(QSqlDatabase& db, bool ok);

public:
    // Flags of the optional columns, set by NetworkFile::open (read by writers and readers).
    static bool mbLinkHasRoadId;
    static bool mbConnectorHasAreaId;

private:
    static QHash<QString, QString>& mhTablePK; // table name -> key column (DbIdTables)
};
