// The static database layer of single-network databases (schema versions up to 5):
// opening the network database (SQLite file or PostgreSQL server), the id allocator,
// the header scrambling of old network files, checks and schema probes, the database
// log, and writing and reading records. Every operation is a static member that takes
// the connection it works on first. Databases of schema version 6 and later are served
// by DBTools_V6, to which the front operations hand their calls.
// Threads: the statics are written on the thread that owns gDB (the GUI thread); the
// loader's worker threads read through their own clones of the connection (see
// cloneConnectionForThread). The id allocator is serialised by idMutex(), so worker
// threads may draw ids; failures are appended under a lock of their own.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <mutex>

#include "CallDbResult.h"
#include "KovaDbGlobal.h"

class QSqlQuery;
class Logger;
class SimulateConfiguration;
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
    friend class DBTools_V6;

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

    // Highest schema version this build can open.
    static constexpr int kNewestDbVersion = 6;

    // ================================================================================
    // Opening, schema version and version dispatch
    // ================================================================================
    // Reads the settings from the application configuration, connects db under the
    // default connection name, checks it and reads its version. False (with the reason
    // in mlCallDbResult and the log) for an empty or missing SQLite path, a file that is
    // not a network database, an unreachable server or a version newer than this build
    // knows; the file on disk is then left as it was and db is closed.
    static bool openDatabase(QSqlDatabase& db, const QString& path, bool clearIdCache);
    // Takes the connection settings and the id block switch from a configuration object
    // ("__dbdriver", "__dbhost", "__dbname", "__dbuser", "__dbpassword", "__cacheid").
    static void applyConfiguration(const QJsonObject& config);
    // Schema version stored in the database's DbVersion table; 0 when unreadable.
    static long selectDbVersion(QSqlDatabase& db);
    // The schema version as the layer keeps it (set by openDatabase and setDbVersion).
    static int dbVer();
    static void setDbVersion(int version);
    // Front rule: true when the database is of schema version 6 or later, so that a
    // front operation hands its call to DBTools_V6.
    static bool isMultiNetDatabase(QSqlDatabase& db);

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
    // Id allocator
    // ================================================================================
    // The next id for tableName in the current network (the id of gNet). One lock,
    // idMutex(), serialises every user of the allocator and its caches.
    static bool getIDByTableName(QSqlDatabase& db, const QString& tableName, long& id);
    // An id of the general counter.
    static bool getID(QSqlDatabase& db, long& id);
    // Key column of a table ("" for an unknown table).
    static QString getIDName(const QString& tableName);
    // Largest key value stored in the table (of network netId on schema 6); 0 when none.
    static long getMaxID(QSqlDatabase& db, long netId, const QString& tableName);
    // Largest key value over the tables of a PostgreSQL schema ("" means "public").
    static bool getMaxIdByAllTables(QSqlDatabase& db, long& maxId, const QString& schemaName);
    // Bulk-import mode: ids are counted in memory and written back when switched off.
    static void setImporting(bool importing);
    static bool isImporting();
    // Writes ids reserved but not handed out back into IDGenerater (SQLite only).
    static bool updateIds(QSqlDatabase& db, bool ownTransaction);
    // The lock of the allocator and its caches (recursive: DBTools_V6 takes it as well).
    static std::recursive_mutex& idMutex();

    // Network id -> allocator name -> ids reserved and not yet handed out (ascending).
    static QHash<long, QHash<QString, QList<long>>> mhId;
    // Network id -> allocator name -> highest id reserved (block mode) or counted (import).
    static QHash<long, QHash<QString, long>> mhNetMaxId;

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
    // Failed statements, oldest first. Read it while no worker thread runs a reader.
    static QList<CallDbResult> mlCallDbResult;

    // ================================================================================
    // Schema probes and operations
    // ================================================================================
    static bool hasTable(QSqlDatabase& db, const QString& tableName);
    static bool tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field);
    static bool hasErrorFieldName(QSqlDatabase& db);
    static void judgeIsInter(QSqlDatabase& db);
    static void metadata(QSqlDatabase& db);
    static QHash<QString, QString> tablePK();
    static bool alterTable(QSqlDatabase& db, const QString& tableName, const QStringList& names,
                           const QStringList& types, const QStringList& defaults);
    static bool checkConstraint(QSqlDatabase& db, const QString& statement);
    static bool checkLinkVertex(QSqlDatabase& db, long linkId, long vertexId);
    static bool checkNodeVertex(QSqlDatabase& db, long nodeId, long vertexId);
    static bool checkConnectorArea(QSqlDatabase& db, long netId);
    static QString breakPoints(const QJsonObject& object);
    // True for a plain SQL identifier (letters, digits, underscore): the only table and
    // column names the layer ever places into a statement text.
    static bool isPlainIdentifier(const QString& name);

    // ================================================================================
    // Dictionary and sequences of a new network
    // ================================================================================
    static bool initDictionary(QSqlDatabase& db, long netId, bool englishTexts);
    static bool initSequence(QSqlDatabase& db, const QString& schemaName);

    // ================================================================================
    // Database log
    // ================================================================================
    static bool logInfo(QSqlDatabase& db, long netId, const Logger& entry);
    static bool logInfo(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate);
    static bool logInfoWithPlugin(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                  const QString& pluginName, const QString& pluginVersion, const QString& pluginUuid,
                                  const QString& pluginFileName);
    // Writes the collected failures to the network's log file.
    static void logError(QSqlDatabase& db);
    // The text logError writes (exposed for its callers and tests).
    static QString callDbResultText(const QString& name, const QString& stamp);

    // ================================================================================
    // Settings records and removal of a network
    // ================================================================================
    static bool saveConfiguration(QSqlDatabase& db, long netId, bool ownTransaction);
    static bool saveNetDisplayConfig(QSqlDatabase& db, long netId, QPointF backgroundMapPos, QPointF center,
                                     double scale, bool ownTransaction);
    static bool saveSimuConfiguration(QSqlDatabase& db, long netId, SimulateConfiguration& settings,
                                      bool ownTransaction);
    static bool saveChangeLaneParam(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& params,
                                    bool ownTransaction);
    static bool saveDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& param,
                                            bool ownTransaction);
    static bool saveDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param,
                                               bool ownTransaction);
    static bool saveDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann74& param, bool ownTransaction);
    static bool saveDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann99& param, bool ownTransaction);
    static bool removeNetData(QSqlDatabase& db, long netId, bool ownTransaction);
    static bool updateConfigIfShowBackgroundMap(QSqlDatabase& db, bool ownTransaction);
    static bool updateConfigIfShowGrid(QSqlDatabase& db, bool ownTransaction);

    // ================================================================================
    // Insert family (writers of every record kind)
    // ================================================================================

    // ================================================================================
    // Select family (readers of every record kind)
    // ================================================================================

    // ================================================================================
    // In-place upgrade and conversions
    // ================================================================================
    // Brings an SQLite network file of an earlier release up to the current table set, in
    // place; openDatabase calls it for SQLite files only. Every step probes first and
    // changes only what is missing, so a current file costs probes only (and the final
    // VACUUM). A failed step is logged and the next one runs. DbVersion is never written.
    static void updateDatabase(QSqlDatabase& db);
    // Copies rows of fromTable into toTable (see rebuildTable); false on failure.
    using RebuildCopy = bool (*)(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
    // Rebuilds tableName in a transaction of its own: createStatement makes the new form
    // under newName, copyRows fills it, the copy is checked (as many rows as the original),
    // and only then the original is dropped and the new table renamed to tableName. On any
    // failure everything is rolled back, the original table stays as it was and the answer
    // is false (the reason in the log). Both names must be plain identifiers. Must not be
    // called inside another transaction.
    static bool rebuildTable(QSqlDatabase& db, const QString& tableName, const QString& newName,
                             const QString& createStatement, RebuildCopy copyRows);
    // "insert into toTable(columns) select columns from fromTable"; plain identifiers only.
    static bool copyTableColumns(QSqlDatabase& db, const QString& fromTable, const QString& toTable,
                                 const QStringList& columns);

private:
    // Upgrade helpers (DBToolsUpgrade.cpp). Table and column names are constants of the
    // upgrade; none is taken from the file.
    static bool upgradeTextProbe(QSqlDatabase& db, const QString& tableName, const QString& text);
    static bool upgradeExec(QSqlDatabase& db, const QString& statement);
    static void upgradeAddColumn(QSqlDatabase& db, const QString& tableName, const QString& column,
                                 const QString& definition);
    static bool upgradeSeedId(QSqlDatabase& db, const QString& tableName);
    static bool upgradeInsertCurrentNet(QSqlDatabase& db);
    static void upgradeDetectorTables(QSqlDatabase& db);
    static void upgradeNetTables(QSqlDatabase& db);
    static void upgradeCoreColumns(QSqlDatabase& db);
    static void upgradeDisplayAndRsu(QSqlDatabase& db);
    static void upgradeLateColumns(QSqlDatabase& db);
    static void upgradePluginTables(QSqlDatabase& db);

private:
    // Id of the current network (gNet), the first key of the id caches.
    static long currentNetId();
    // Runs one statement on db; false (recorded) when it fails.
    static bool execChecked(QSqlDatabase& db, const QString& statement);
    // Begins a transaction; a failure is recorded.
    static bool beginTransaction(QSqlDatabase& db);
    // Commits; when that or the connection check fails, rolls back and returns false.
    static bool commitOrRollback(QSqlDatabase& db);
    // The schema-5 allocator of a table (rules for SQLite and PostgreSQL).
    static bool reserveSingleNetId(QSqlDatabase& db, const QString& tableName, long& id);
    // Configuration object of the running application (empty without one).
    static QJsonObject applicationConfiguration();

    static int mDbVer;       // schema version as kept; 2 until a database is opened
    static bool mbCachedId;  // block mode of the allocator ("__cacheid")
    static bool mbImporting; // import mode of the allocator

public:
    // Flags of the optional columns, set by openDatabase (read by writers and readers).
    static bool mbLinkHasRoadId;
    static bool mbConnectorHasAreaId;

private:
    static QHash<QString, QString> mhTablePK; // table name -> key column
    static QStringList mlTableName;           // tables seen by metadata

    // ===== Reading records: links, vertices, link types and nets (DBToolsReadNets.cpp) =====
public:
    // Link ids and link types are handed to DBTools_V6 on a database of schema 6 or later;
    // the network-row functions run the same statements for every version. None of the
    // readers records a failed select: it reads as no rows.
    // Appends the link ids in ascending order to the caller's list; always true.
    static bool selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // Appends the link types ordered by id (type words as the application uses them);
    // always true.
    static bool selectLinkType(QSqlDatabase& db, long netId, QList<class LinkType>& types);
    // Every link that can be read (selectLinkByID in id order).
    static QList<class Link*> selectLinks(QSqlDatabase& db, long netId);
    // Appends the points of every link of the database, in order, to mhLinkVertex (new
    // vertices with z 0); always true.
    static bool selectLinksVertex(QSqlDatabase& db, long netId);
    // Largest network id; 0 for an empty Net table, -1 when the select gives no row.
    static long selectMaxNetId(QSqlDatabase& db);
    // Fills gNet from the network's row and returns it; null (gNet unchanged) without a
    // row. On an SQLite file the name is the file name up to its first dot.
    static class Net* selectNetById(QSqlDatabase& db, long netId);
    // True when the network's row exists.
    static bool selectNetId(QSqlDatabase& db, long netId);
    // Fills gNet from the first row of that name (the name bound as a value), or from the
    // row with the smallest id for an empty name; null without a row.
    static class Net* selectNetIdByName(QSqlDatabase& db, const QString& name);
    // One record (id, name, other attributes) per network, in id order.
    static QList<class Net> selectNets(QSqlDatabase& db);
    // Rewrites the network's attributes (the centre only where the table has the columns;
    // an empty name is stored as "KOVARI").
    static bool updateNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                          const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction);
    // Writes gNet's attributes into the network's row; does nothing (true) below schema 6.
    static bool updateNet(QSqlDatabase& db, long netId, bool ownTransaction);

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
    // Id lists: append to the caller's list (never cleared); always true.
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
    // layer's waiting links as well); answers the links completed.
    static int createPendingRoadLanes();

private:
    // Ends a writer's own transaction: commits when ok (rolling back when the commit or
    // the connection check fails), rolls back otherwise.
    static bool finishRoadTransaction(QSqlDatabase& db, bool ok);
    // ===== End of the road network section =====
};
