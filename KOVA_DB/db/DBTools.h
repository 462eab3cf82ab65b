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
// Saving: a whole save (removeNetData and the writers of every record kind of the
// network) is one transaction, opened and committed by the saver (the window's saver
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
class Logger;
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
    // first. For a host that starts over, and for tests (with NetworkStores::resetState).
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
    // Reading a whole network as one moment of the database
    // ================================================================================
    // The loader wraps the whole read of a network (id lists, then every record) in
    // beginNetworkRead / endNetworkRead on the connection it reads through (or holds a
    // NetworkReadScope): every statement then sees the database as it was when the read
    // began, even while another client saves the same network. On a server this is a
    // repeatable-read transaction; on SQLite a read transaction whose shared lock is taken
    // at once. The read may still draw ids (lanes generated for links without lane rows),
    // so it is not declared read-only. Begin fails (recorded) when a transaction is
    // already open on the connection. A reader that does not find a row an id list named
    // records a failure. Worker threads reading through clones each need a read of their
    // own, begun before any of them reads.
    static bool beginNetworkRead(QSqlDatabase& db);
    // Ends the read; false (recorded) when the transaction could not be ended. What the
    // readers kept for db (rows read ahead, prepared statements, schema answers) is dropped, so
    // a later connection of the same name starts afresh.
    static bool endNetworkRead(QSqlDatabase& db);
    class NetworkReadScope
    {
    public:
        explicit NetworkReadScope(QSqlDatabase& db) : mDb(db), mActive(beginNetworkRead(db)) {}
        ~NetworkReadScope()
        {
            if (mActive)
                endNetworkRead(mDb);
        }
        NetworkReadScope(const NetworkReadScope&) = delete;
        NetworkReadScope& operator=(const NetworkReadScope&) = delete;
        bool isActive() const { return mActive; }

    private:
        QSqlDatabase& mDb;
        bool mActive;
    };

    // ================================================================================
    // Id tables (the allocator itself is IdTable)
    // ================================================================================
    // Network id -> allocator name -> ids reserved and not yet handed out (ascending).
    // The id tables shared with DBTools_V6 (DbIdTables).
    static QHash<long, QHash<QString, QList<long>>>& mhId;
    // Network id -> allocator name -> highest id reserved (block mode) or counted (import).
    static QHash<long, QHash<QString, long>>& mhNetMaxId;

    // ================================================================================
    // Header scrambling of network files of schema versions 1 and 2
    // ================================================================================
    static QString encryptKey1;      // first pair, version 1 (33 characters)
    static QString encryptKey1_ver2; // first pair, version 2 (38 characters)
    static QString encryptKey2;      // second pair, version 1 (17 characters)
    static QString encryptKey2_ver2; // second pair, version 2 (22 characters)

    // Toggles the first bytes of the file with the key (exclusive or). False when the
    // file cannot be read or the bytes cannot be written back.
    static bool encryptDecryptFile(QSqlDatabase& db, const QString& path, const QString& key);
    static bool encryptDecryptFile(QSqlDatabase& db, const QString& path);
    // Key of the first / second pair by version (0 or less: the kept version).
    static bool encryptDecryptFileByKey1(QSqlDatabase& db, const QString& path, int version);
    static bool encryptDecryptFileByKey2(QSqlDatabase& db, const QString& path, int version);
    // Scrambles a plain network file; leaves a file that does not answer as one alone.
    static bool encryptFile(QSqlDatabase& db, const QString& path);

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
    // Dictionary and sequences of a new network
    // ================================================================================
    static bool initDictionary(QSqlDatabase& db, long netId, bool englishTexts);

    // ================================================================================
    // Database log
    // ================================================================================
    static bool logInfo(QSqlDatabase& db, long netId, const Logger& entry);
    static bool logInfo(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate);
    static bool logInfoWithPlugin(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                  const QString& pluginName, const QString& pluginVersion, const QString& pluginUuid,
                                  const QString& pluginFileName);
    // Writes the collected failures to the network's log file, also when the connection is
    // closed or lost.
    static void logError(QSqlDatabase& db);
    // The text logError writes (exposed for its callers and tests).
    static QString callDbResultText(const QString& name, const QString& stamp);

    // ================================================================================
    // Removal of a network (the settings rows are the settings store's, SettingsStore)
    // ================================================================================
    static bool removeNetData(QSqlDatabase& db, long netId, bool ownTransaction);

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
    // Drop the links waiting for their lanes (resetState).
    static void forgetPendingRoadLanes();

    static int mDbVer; // schema version as kept; 2 until a database is opened

public:
    // Flags of the optional columns, set by openDatabase (read by writers and readers).
    static bool mbLinkHasRoadId;
    static bool mbConnectorHasAreaId;

private:
    static QHash<QString, QString>& mhTablePK; // table name -> key column (DbIdTables)

    // ===== Reading records: links, vertices, link types and nets (DBToolsReadNets.cpp) =====
public:
    // Link ids and link types are handed to DBTools_V6 on a database of schema 6 or later;
    // the network-row functions run the same statements for every version. Except for the
    // link ids, no reader here records a failed select: it reads as no rows.
    // Appends the link ids in ascending order to the caller's list; false when the select
    // failed (recorded, see IdListReader::append).
    static bool selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // Appends the link types ordered by id (type words as the application uses them);
    // always true.
    static bool selectLinkType(QSqlDatabase& db, long netId, QList<class LinkType>& types);
    // Every link that can be read (selectLinkByID in id order).
    static QList<class Link*> selectLinks(QSqlDatabase& db, long netId);
    // Appends the points of every link of the database, in order, to mhLinkVertex (new
    // vertices with z 0); always true.
    static bool selectLinksVertex(QSqlDatabase& db, long netId);
    // Link id -> points read by selectLinksVertex (owned by whoever empties the hash).
    static QHash<long, QList<class Vertex*>> mhLinkVertex;

    // ===== Writing records: road network (DBToolsInsertRoad.cpp) =====
public:
    // Each writer hands its call to DBTools_V6 on a database of schema 6 or later. With
    // ownTransaction it runs in a transaction of its own that is committed only when every
    // statement succeeded and rolled back otherwise. Without it the caller (the saver)
    // owns the transaction. Failed statements are recorded in mlCallDbResult; the result is
    // true only when every statement succeeded.
    // A link with its vertices, end nodes, lanes (emergency flag included) and the lanes'
    // barred vehicle types, lane-change restrictions and speed limits. An empty node name
    // becomes the node id, a road id of 0 the link id, in the record as well.
    static bool insertLink(QSqlDatabase& db, long netId, class Link* link, bool ownTransaction);
    // insertLink for each link until the first failure.
    static bool insertLinks(QSqlDatabase& db, long netId, QList<class Link*>& links, bool ownTransaction);
    // A connector with its barred vehicle types and lane connectors (their further
    // attributes included). A road id of 0 becomes the connector id.
    static bool insertConnector(QSqlDatabase& db, long netId, class Connector* connector, bool ownTransaction);
    // insertConnector for every connector, whatever fails.
    static bool insertConnectors(QSqlDatabase& db, long netId, QList<class Connector*>& connectors,
                                 bool ownTransaction);
    static bool insertConnectorArea(QSqlDatabase& db, long netId, class ConnectorArea* area, bool ownTransaction);
    // insertConnectorArea for each area until the first failure.
    static bool insertConnectorAreas(QSqlDatabase& db, long netId, QList<class ConnectorArea*> areas,
                                     bool ownTransaction);
    static bool insertGuideArrow(QSqlDatabase& db, long netId, class GuideArrow* arrow, bool ownTransaction);

    // ===== Reading records: road network (DBToolsReadRoad.cpp) =====
    // Each reader works on the connection it is given only (a loader thread passes its own
    // clone, never gDB) and hands its call to DBTools_V6 on a database of schema 6 or
    // later. Links, lanes and connectors are entered in gNet's tables under
    // gNet.tableLock(); gNet owns them from then on.
    // The link of gNet's table, or the link read from db with its vertices, end nodes,
    // lanes (emergency flag included) and lane restrictions; null without a row or with
    // fewer than two vertices. A link without lane rows gets generated lanes; off the
    // thread that owns gDB that step is deferred to createPendingRoadLanes.
    static class Link* selectLinkByID(QSqlDatabase& db, long netId, long linkId);
    // A connector with its barred vehicle types and lane connectors, entered in gNet's
    // connector table; null without a row, without both end links registered, or when no
    // lane connector has both lanes registered.
    static class Connector* selectConnectorByID(QSqlDatabase& db, long netId, long connectorId);
    // Id lists: append to the caller's list (never cleared); false when the select failed
    // (recorded), true without ids when the table is missing (IdListReader::append).
    static bool selectConnectorIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    static bool selectConnectorAreaIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // Only arrows whose lane row exists.
    static bool selectGuideArrowIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // New objects owned by the caller; null without a row.
    static class ConnectorArea* selectConnectorAreaByID(QSqlDatabase& db, long netId, long areaId);
    static QList<class ConnectorArea*> selectConnectorAreas(QSqlDatabase& db, long netId);
    static class GuideArrow* selectGuideArrowByID(QSqlDatabase& db, long netId, long arrowId);
    // Links read by a thread other than gDB's that had no lane rows wait here for their
    // generated lanes (new lane ids come from gDB's allocator, which only gDB's thread may
    // use). Call on gDB's thread after the parallel phase (it completes the multi-network
    // layer's waiting links as well); answers the links completed. Given which, only the links
    // of the ids it accepts leave the waiting lists (in the order they came), the others wait on:
    // readers of two id ranges draw the lanes of one range before the other's.
    static int createPendingRoadLanes(const std::function<bool(long linkId)>& which = nullptr);

private:
    // Ends a writer's own transaction: commits when ok (rolling back when the commit or
    // the connection check fails), rolls back otherwise.
    static bool finishRoadTransaction(QSqlDatabase& db, bool ok);
    // ===== End of the road network section =====

    // ===== BEGIN bus lines, stations, nets, layers, parameter sets, logger (DBToolsTransit.cpp, DBToolsReadParams.cpp)
    // =====
public:
    // Writers hand their call to DBTools_V6 on a database of schema 6 or later (except the
    // object and global forms of insertNet). With ownTransaction they run in a transaction
    // of their own that is committed only when every statement succeeded. Failed
    // statements are recorded in mlCallDbResult.
    static bool insertLayerInfo(QSqlDatabase& db, long netId, class LayerDbInfo info, bool ownTransaction);

    // Readers use only the connection they are given and hand their call to DBTools_V6 on
    // a database of schema 6 or later.
    // A failed select reads as no rows. Records returned are new and the caller's.
    // Null without a row.
    static class LayerDbInfo* selectLayerConfigInfo(QSqlDatabase& db, long netId, long layerId);
    // Id lists append to the caller's list (never cleared) and answer false after a failed
    // select (recorded), true with nothing appended when the file lacks the table
    // (IdListReader::append).
    static bool selectLayerConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids);
    // Appends every change-log entry ordered by logID (missing plug-in columns read as
    // empty texts); always true.
    static bool selectLogger(QSqlDatabase& db, long netId, QList<Logger>& entries);

    // ===== END bus lines, stations, nets, layers, parameter sets, logger =====
};
