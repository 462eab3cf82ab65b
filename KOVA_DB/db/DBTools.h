// The static database layer of single-network databases (schema versions up to 5): the id
// tables, the header scrambling of old network files, checks and schema operations, the
// database log, and writing and reading records (opening the database is NetworkFile's). Every operation is a static
// member that takes the connection it works on first. Databases of schema version 6 and later are served by DBTools_V6,
// to which the front operations hand their calls. Threads: the statics are written on the thread that owns gDB (the GUI
// thread); the loader's worker threads read through their own clones of the connection (see cloneConnectionForThread).
// The id allocator (IdTable) is serialised by DbIdTables::idMutex(), so worker threads may draw ids; failures are
// appended under a lock of their own. Saving: a whole save (removeNetData and the writers of every record kind of the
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
#include "DbConnections.h" // gDB, gDBForBackup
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
    // Schema version stored in the database's DbVersion table (NetworkFile::storedVersion).
    static long selectDbVersion(QSqlDatabase& db);
    // Front rule: true when the database is of schema version 6 or later, so that a
    // front operation hands its call to DBTools_V6.
    static bool isMultiNetDatabase(QSqlDatabase& db);
    // Forgets what the layer kept of the database opened before: the id caches, the key columns
    // and the table names (NetworkFile::open, before it connects).
    static void forgetOpenedDatabase();
    // Brings the layer's class-wide state back to its start: the open network's file
    // (NetworkFile::reset: default connection settings, schema version 2), id blocks on and
    // import off, no reserved ids, no cached table keys or column flags, an empty failure list,
    // and an empty vertex cache (the cached vertices are destroyed). Connections are left alone: close and remove them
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
    // NetworkFile::hasTable and NetworkFile::tableHasColumn (an exact column name, letter case
    // ignored), for the layer's own steps.
    static bool hasTable(QSqlDatabase& db, const QString& tableName);
    static bool tableHasField(QSqlDatabase& db, const QString& tableName, const QString& field);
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
    // column names the layer ever places into a statement text (DbIdentifier).
    static bool isPlainIdentifier(const QString& name);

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

    // ================================================================================
    // In-place upgrade and conversions
    // ================================================================================
    // Brings an SQLite network file of an earlier release up to the current table set, in
    // place; NetworkFile::open calls it for SQLite files only. Every step probes first and
    // changes only what is missing, so a current file costs probes only (and the final
    // VACUUM). A failed step is logged and the next one runs. DbVersion is never written.
    static void updateDatabase(QSqlDatabase& db);
    // updateDatabase on a probe's own copy of a network file (db, never the open network's),
    // leaving what the layer keeps of the network that is open as it was: the table caches the
    // upgrade fills when they are empty (nothing open yet) and the id caches its id draws change
    // are put back afterwards.
    static void updateProbeCopy(QSqlDatabase& db);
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
    // Adds each (column, definition) the table lacks, in order, probing as upgradeAddColumn
    // does but reading the table's CREATE text once (and again after each added column).
    static void upgradeAddColumns(QSqlDatabase& db, const QString& tableName,
                                  const QList<QPair<QString, QString>>& columns);
    // The stored CREATE text of a table with ASCII letters in lower case; false when the
    // file has no such table.
    static bool upgradeCreateText(QSqlDatabase& db, const QString& tableName, QString& text);
    static bool upgradeSeedId(QSqlDatabase& db, const QString& tableName);
    static bool upgradeInsertCurrentNet(QSqlDatabase& db);
    static void upgradeDetectorTables(QSqlDatabase& db);
    static void upgradeNetTables(QSqlDatabase& db);
    static void upgradeCoreColumns(QSqlDatabase& db);
    static void upgradeDisplayAndRsu(QSqlDatabase& db);
    static void upgradeLateColumns(QSqlDatabase& db);
    static void upgradeCarFollowingModelTables(QSqlDatabase& db, bool multiNet);
    static void upgradePluginTables(QSqlDatabase& db);
    // Creates a missing table (creation error logged) and, when idTable is not empty,
    // seeds its id row; then creates a missing child table (result not checked).
    static void upgradeCreateZoneTable(QSqlDatabase& db, const QString& tableName, const QString& createStatement,
                                       const QString& idTable, const QString& childName = QString(),
                                       const QString& childStatement = QString());
    static void upgradeZoneTables(QSqlDatabase& db);
    static void upgradeConnectorArea(QSqlDatabase& db);
    static void upgradeReconstructionTables(QSqlDatabase& db);
    // Adds netId to each listed table that exists and lacks it (multi-network files only).
    static void upgradeNetworkIdColumns(QSqlDatabase& db, const QStringList& tables, bool multiNet);
    static QStringList upgradeCreatedTablesWithNetworkId();
    static QStringList upgradeSignalTablesWithNetworkId();
    // ReduceSpeedVehiType with its own ids and intervals, rebuilt through rebuildTable.
    static QString upgradeReduceSpeedVehiTypeStatement(const QString& tableName, bool multiNet);
    static void upgradeReduceSpeedVehiTypes(QSqlDatabase& db, bool multiNetFile);
    static bool upgradeCopyReduceSpeedVehiTypes(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
    static void upgradeSignalTables(QSqlDatabase& db);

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
    // Drop the links waiting for their lanes (resetState).
    static void forgetPendingRoadLanes();

public:
    // Flags of the optional columns, set by NetworkFile::open (read by writers and readers).
    static bool mbLinkHasRoadId;
    static bool mbConnectorHasAreaId;

private:
    static QHash<QString, QString>& mhTablePK; // table name -> key column (DbIdTables)
    static QStringList mlTableName;            // tables seen by metadata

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
    // a database of schema 6 or later (selectBackgroundMap instead filters by network).
    // A failed select reads as no rows. Records returned are new and the caller's.
    // Null without a row.
    static class LayerDbInfo* selectLayerConfigInfo(QSqlDatabase& db, long netId, long layerId);
    // Id lists append to the caller's list (never cleared) and answer false after a failed
    // select (recorded), true with nothing appended when the file lacks the table
    // (IdListReader::append).
    static bool selectLayerConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids);
    // The stored background image (decoded from Base64 on a server); empty without one.
    static QByteArray selectBackgroundMap(QSqlDatabase& db, long netId);
    // Appends every change-log entry ordered by logID (missing plug-in columns read as
    // empty texts); always true.
    static bool selectLogger(QSqlDatabase& db, long netId, QList<Logger>& entries);

    // ===== END bus lines, stations, nets, layers, parameter sets, logger =====

    // ===== BEGIN pedestrian upgrade steps and the version-1 upgrade (DBToolsUpgradePedestrian.cpp,
    // DBToolsUpgradeV1.cpp) =====
public:
    // Gives a network file of the first generation (SQLite) the id table, tables and rows
    // of the second: id rows above the stored ids, flow ratios per routing, simulation
    // settings, version table, guide arrows, operation log, trajectory switches, vehicle
    // detectors and the plug-in's tables; reloads the table cache at the end. Every step
    // probes first, so running it twice adds nothing. No VACUUM. Nothing in the
    // application calls it: it is an operation for hosts that still meet such files.
    static void updateDatabase1x(QSqlDatabase& db);

private:
    // The pedestrian steps of updateDatabase: types and compositions with their default
    // rows, the area, side-walk, crosswalk and queue tables (missing columns added), the
    // crosswalk lamps, the path points, the path table (rebuilt once without its old
    // start-point key), generation settings, travel detectors, model parameters and layers.
    static void upgradePedestrianTables(QSqlDatabase& db);
    static void upgradePedestrianTypes(QSqlDatabase& db);
    static void upgradePedestrianCompositions(QSqlDatabase& db);
    static void upgradePedestrianAreas(QSqlDatabase& db);
    static void upgradePedestrianLampsAndPoints(QSqlDatabase& db);
    static void upgradePedestrianPaths(QSqlDatabase& db);
    static void upgradePedestrianSettingTables(QSqlDatabase& db);
    // Creates a table when it is missing; a creation error is logged. True when it was
    // created now.
    static bool upgradeCreateMissing(QSqlDatabase& db, const QString& tableName, const QString& createStatement);
    // The CREATE statement of the path table under a name, with netId when withNetId.
    static QString upgradePedestrianPathDdl(const QString& tableName, bool withNetId);
    // Copy step of the path rebuild: the four path columns, and netId when both tables
    // have it (a multi-network file keeps its rows' networks).
    static bool upgradeCopyPedestrianPaths(QSqlDatabase& db, const QString& fromTable, const QString& toTable);
    // True when the table has a column of exactly that name (letter case ignored).
    static bool upgradeHasColumnNamed(QSqlDatabase& db, const QString& tableName, const QString& column);

    // Steps of updateDatabase1x.
    static void upgradeV1IdTable(QSqlDatabase& db);
    static void upgradeV1DrivingRows(QSqlDatabase& db);
    static void upgradeV1FlowRatios(QSqlDatabase& db);
    static void upgradeV1SimulationSettings(QSqlDatabase& db);
    static void upgradeV1VersionArrowsAndLog(QSqlDatabase& db);
    static void upgradeV1TraceOptions(QSqlDatabase& db);
    // Keys of the first generation's id table in their order (the first keys of a new
    // network's id rows as well).
    static const QStringList& upgradeV1IdKeys();
    // ===== END pedestrian upgrade steps and the version-1 upgrade =====

    // ===== BEGIN transfer to PostgreSQL and conversion of stored words (DBToolsTransfer.cpp) =====
public:
    // Moves the layer from the open SQLite network file to the PostgreSQL server named by
    // the configuration ("__pgdbdriver", "__pgdbhost", "__pgdbport", "__pgdbname",
    // "__pgdbuser", "__pgdbpassword"; a missing or null key keeps the setting): closes the
    // file, opens the server as the default connection (db then refers to it), sets the
    // kept schema version to 3 and clears network 1 there. False at once for a database
    // that is not SQLite, and, with the file left open and every setting unchanged, for a
    // configuration that names no server (a non-SQLite driver, a host, and a database
    // name given by the configuration itself); false with the failure recorded when the server cannot be opened (the
    // file is then closed and the settings keep the copied values) or network 1 cannot be cleared. The password is
    // never logged.
    static bool transToPostgreSql(QSqlDatabase& db);
    // Rewrites the Chinese vocabulary words stored by an older database into their English
    // forms, stamps DbVersion as version 3 and switches gSpecialWords to English words.
    // One transaction: every update is checked, and only when all of them succeeded is it
    // committed and the vocabulary switched; otherwise everything is rolled back, the
    // failures are in mlCallDbResult and the answer is false.
    static bool updateZhToEn(QSqlDatabase& db);
    // ===== END transfer to PostgreSQL and conversion of stored words =====
};
