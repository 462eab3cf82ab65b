// The static database layer of single-network databases (schema versions up to 5):
// opening the network database (SQLite file or PostgreSQL server), the id tables,
// the header scrambling of old network files, checks and schema probes, the database
// log, and writing and reading records. Every operation is a static member that takes
// the connection it works on first. Databases of schema version 6 and later are served
// by DBTools_V6, to which the front operations hand their calls.
// Threads: the statics are written on the thread that owns gDB (the GUI thread); the
// loader's worker threads read through their own clones of the connection (see
// cloneConnectionForThread). The id allocator (IdTable) is serialised by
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
#include "KovaDbGlobal.h"

class QSqlQuery;
class NetDisplayConfig;
struct RunSettings;
class ChangeLaneModelParam;
class DriveFollowedModelParam;
class DriveFollowedModelParamOVM;
class DriveFollowedModelParamWiedemann74;
class DriveFollowedModelParamWiedemann99;

// The connection to the open network database; valid once openDatabase filled it.
// Belongs to the thread that opened it (the GUI thread).
extern KOVA_DB_EXPORT QSqlDatabase gDB;
// Second connection, used by the multi-network layer for backup copies.
extern KOVA_DB_EXPORT QSqlDatabase gDBForBackup;

class KOVA_DB_EXPORT DBTools : public QObject
{
public:
    DBTools();
    ~DBTools() override;

    // ================================================================================
    // Connection settings (written by the window library and by openDatabase)
    // ================================================================================
    static QString mDbDriver;   // "QSQLITE" (network file) or "QPSQL" (PostgreSQL server)
    static QString mDbHost;     // server host
    static int mDbPort;         // server port; never read from the configuration
    static QString mDbName;     // database name; for SQLite the path of the network file
    static QString mDbUser;     // user name
    static QString mDbPassword; // password: a setting only, never logged or shown
    // Guards of a server connection, so that a server that stops answering becomes a
    // recorded failure instead of a wait without end. Seconds; 0 switches a guard off.
    static int mDbConnectTimeout;    // "__dbconnecttimeout": connecting (the server's client library counts at least 2)
    static int mDbKeepaliveIdle;     // "__dbkeepaliveidle": silence before the first keepalive probe
    static int mDbKeepaliveInterval; // "__dbkeepaliveinterval": between unanswered probes
    static int mDbKeepaliveCount;    // "__dbkeepalivecount": unanswered probes that end the connection
    static int mDbStatementTimeout;  // "__dbstatementtimeout": longest single statement on the server

    // Highest schema version this build can open.
    static constexpr int kNewestDbVersion = 6;

    // ================================================================================
    // Opening, schema version and version dispatch
    // ================================================================================
    // Reads the settings from the application configuration, connects db under the
    // default connection name, checks it and reads its version. False (with the reason
    // in mlCallDbResult and the log) for an empty or missing SQLite path, a file that is
    // not a network database or that SQLite's integrity check finds damaged (pages or indexes), an unreachable
    // server, a version row that is not a whole number in range or contradicts the
    // layout of the tables (a multi-network id table with a version below 6, or the
    // reverse), or a version newer than this build knows; the file on disk is then left
    // as it was and db is closed.
    // With keepServerConnection, db when it is already the default connection, open on exactly
    // the server, database, account and options the settings name, idle and answering, is kept
    // instead of connecting again (a connection costs the password's hashing on both sides);
    // everything else is done as for a new connection.
    static bool openDatabase(QSqlDatabase& db, const QString& path, bool clearIdCache,
                             bool keepServerConnection = false);
    // Whether db is what such an open keeps: the open default server connection to exactly the
    // kept settings, outside any transaction (or inside the read it holds for the open that
    // follows, DbSharedRead::hold) and answering a statement now.
    static bool keptServerConnection(QSqlDatabase& db);
    // Takes the connection settings and the id block switch from a configuration object
    // ("__dbdriver", "__dbhost", "__dbname", "__dbuser", "__dbpassword", "__cacheid", and
    // the guards above; a guard value that is not a whole number from 0 up is ignored).
    static void applyConfiguration(const QJsonObject& config);
    // Replaces the toolkit's default connection by one to the kept driver, host, port,
    // database and user, and opens it (the caller checks the outcome); with keepServerConnection
    // an open default connection that keptServerConnection accepts stays instead.
    static void openDefaultConnection(QSqlDatabase& db, bool keepServerConnection = false);
    // Connect options of a server connection made from the guards (see mDbConnectTimeout).
    static QString serverConnectOptions();
    // Schema version stored in the database's DbVersion table; 0 when unreadable or when
    // the row holds no whole number from 1 to 2^31 - 1 (openDatabase refuses such a file).
    // Why a server database already connected cannot be read as a network database (its
    // version row is missing or not a whole number in range, or contradicts its tables, or the
    // connection was lost meanwhile), as openDatabase refuses a file; empty when it can, and for
    // an SQLite file (openDatabase checked it).
    static QString serverOpenRefusal(QSqlDatabase& db);
    static long selectDbVersion(QSqlDatabase& db);
    // The schema version as the layer keeps it (set by openDatabase and setDbVersion).
    static int dbVer();
    static void setDbVersion(int version);
    // Front rule: true when the database is of schema version 6 or later, so that a
    // front operation hands its call to DBTools_V6.
    static bool isMultiNetDatabase(QSqlDatabase& db);
    // Brings the layer's class-wide state back to its start: default connection settings,
    // schema version 2, id blocks on and import off, no reserved ids, no cached table keys
    // or column flags, an empty failure list, and an empty vertex cache (the
    // cached vertices are destroyed). Connections are left alone: close and remove them
    // first. For a host that starts over, and for tests.
    static void resetState();

    // ================================================================================
    // Connections of worker threads
    // ================================================================================
    // A connection a worker thread may use: a clone of source named "clone_<thread id>",
    // opened in the calling thread. A QSqlDatabase may only be used by the thread that
    // made it, so loader threads never touch gDB itself. Returns the clone (check
    // isOpen()); the failure, if any, is in mlCallDbResult.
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
    static bool hasTable(QSqlDatabase& db, const QString& tableName);
    static bool tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field);
    static bool hasErrorFieldName(QSqlDatabase& db);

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
    // Configuration object of the running application (empty without one).
    static QJsonObject applicationConfiguration();
    static int mDbVer; // schema version as kept; 2 until a database is opened

public:
    // Flags of the optional columns, set by openDatabase (read by writers and readers).
    static bool mbLinkHasRoadId;
    static bool mbConnectorHasAreaId;

private:
    static QHash<QString, QString>& mhTablePK; // table name -> key column (DbIdTables)

    // ===== Reading records: link points and nets (DBToolsReadNets.cpp) =====
public:
    // Appends the points of every link of the database, in order, to mhLinkVertex (new
    // vertices with z 0); always true.
    static bool selectLinksVertex(QSqlDatabase& db, long netId);
    // Link id -> points read by selectLinksVertex (owned by whoever empties the hash).
    static QHash<long, QList<class Vertex*>> mhLinkVertex;
};
