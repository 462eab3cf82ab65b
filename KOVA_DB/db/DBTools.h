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
    // place; openDatabase calls it for SQLite files only. Every step probes first and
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
    // Replaces the toolkit's default connection by one to the kept driver, host, port,
    // database and user, and opens it (the caller checks the outcome); with keepServerConnection
    // an open default connection that keptServerConnection accepts stays instead.
    static void openDefaultConnection(QSqlDatabase& db, bool keepServerConnection = false);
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
    static QStringList mlTableName;            // tables seen by metadata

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
