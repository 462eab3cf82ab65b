// The database layer of multi-network databases (schema version 6 and later): every
// table carries the network id, record ids are unique per network and table, and
// DBTools hands each of its front operations here when the database is of version 6
// or later. A class of static functions only, never instantiated.
// Threads: writers, the id allocator and the change log run on the thread that owns
// the connection (gDB: the GUI thread); the loader's worker threads run readers on
// their own clones. The id allocator takes DBTools::idMutex(); failures are appended
// to mlCallDbResult under a lock of their own. No other state is kept here.
#pragma once
#include <QList>
#include <QPointF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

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

class KOVA_DB_EXPORT DBTools_V6
{
public:
    DBTools_V6() = delete;

    // ================================================================================
    // Id allocator (per network and table; SQLite reserves blocks of 100 in
    // IDGenerater, PostgreSQL draws from "seq_<table>_id" or "seq_table_id")
    // ================================================================================
    // Delivers the next id of tableName in network netId. False (id 0 on SQLite, id
    // unchanged otherwise) when no id could be reserved; callers must not use it then.
    static bool getIDByTableName(QSqlDatabase& db, long netId, const QString& tableName, long& id);
    // Size of one reservation.
    static constexpr long kIdBlockSize = 100;

    // ================================================================================
    // Statement and connection checks
    // ================================================================================
    // Records the query's error (if any) in mlCallDbResult; true when it has none.
    static bool validateQuery(QSqlQuery& query);
    // Records a connection error; on SQLite also probes the id table (so a file that is
    // not a network database, or is still scrambled, fails).
    static bool validateDatabase(QSqlDatabase& db);
    // Failures recorded by the two checks above, oldest first; grows for the life of the
    // process. Read it while no worker thread runs a reader.
    static QList<CallDbResult> mlCallDbResult;

    // ================================================================================
    // Backup connection
    // ================================================================================
    // Opens an SQLite connection to path under its own connection name (kBackupConnection,
    // so gDB's default connection is left alone) and assigns it to db; answers
    // validateDatabase of it. The flag has no effect.
    static bool openDatabaseForBackup(QSqlDatabase& db, const QString& path, bool flag);
    static const char* const kBackupConnection;

    // ================================================================================
    // Change log (table Logger, one numbered entry per operation and network)
    // ================================================================================
    // Copies a whole entry unchanged (its logID included) into network netId.
    static bool logInfo(QSqlDatabase& db, long netId, const Logger& entry);
    // Appends an entry numbered after the network's highest, stamped with the current
    // release, in a transaction of its own. True only when the entry was written.
    static bool logInfo(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate);
    // The same with the identity of the loaded plug-in; no transaction of its own.
    static bool logInfoWithPlugin(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                  const QString& pluginName, const QString& pluginVersion, const QString& pluginUuid,
                                  const QString& pluginFileName);
    // Appends the network's entries ordered by logID to entries; always true.
    static bool selectLogger(QSqlDatabase& db, long netId, QList<Logger>& entries);

    // ================================================================================
    // Display switches of the current network (gNet) in table Configuration
    // ================================================================================
    static bool updateConfigIfShowBackgroundMap(QSqlDatabase& db, bool ownTransaction);
    static bool updateConfigIfShowGrid(QSqlDatabase& db, bool ownTransaction);

    // ================================================================================
    // Removal of one network's rows before it is saved again
    // ================================================================================
    // Lets the loaded plug-in delete its data, then deletes the network's rows of every
    // network table (the Net row, settings, id counters and change log stay). True only
    // when every delete succeeded; with ownTransaction a failure rolls everything back.
    static bool removeNetData(QSqlDatabase& db, long netId, bool ownTransaction);

    // ================================================================================
    // Settings of a network: scene, display, run, lane change and car following
    // ================================================================================
    // Writers: with ownTransaction they commit on success and roll back on failure.
    static bool saveConfiguration(QSqlDatabase& db, long netId, bool ownTransaction);
    static bool saveNetDisplayConfig(QSqlDatabase& db, long netId, QPointF backgroundMapPos, QPointF center,
                                     double scale, bool ownTransaction);
    static bool saveSimuConfiguration(QSqlDatabase& db, long netId, SimulateConfiguration& settings,
                                      bool ownTransaction);
    static bool saveChangeLaneParam(QSqlDatabase& db, long netId, const QList<ChangeLaneModelParam>& params,
                                    bool ownTransaction);
    // The car-following writers update the existing row of the record's modelParamID
    // only; a missing row is not created (and is no failure).
    static bool saveDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& param,
                                            bool ownTransaction);
    static bool saveDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param,
                                               bool ownTransaction);
    static bool saveDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann74& param, bool ownTransaction);
    static bool saveDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                       DriveFollowedModelParamWiedemann99& param, bool ownTransaction);
    // Readers: a missing row leaves the record as it was; a column the table lacks
    // reads as 0.
    static bool selectSimuConfiguration(QSqlDatabase& db, long netId, SimulateConfiguration& settings);
    static bool selectChangeLaneParam(QSqlDatabase& db, long netId, QList<ChangeLaneModelParam>& params);
    static bool selectDriveFollowedModelParam(QSqlDatabase& db, long netId, DriveFollowedModelParam& set1,
                                              DriveFollowedModelParam& set2);
    static bool selectDriveFollowedModelParamOVM(QSqlDatabase& db, long netId, DriveFollowedModelParamOVM& param);
    static bool selectDriveFollowedModelParamWiedemann74(QSqlDatabase& db, long netId,
                                                         DriveFollowedModelParamWiedemann74& param);
    static bool selectDriveFollowedModelParamWiedemann99(QSqlDatabase& db, long netId,
                                                         DriveFollowedModelParamWiedemann99& param);

    // ================================================================================
    // Record families, each in a source file of its own (DBTools_V6<Family>.cpp):
    //   links and lanes; connectors and lane connectors; networks, link types,
    //   connector areas, guide arrows and layers; decision points, routings and
    //   departure points; vehicle types and compositions; signal controllers, plans,
    //   phases and lamps; bus lines and stations; zones; detectors; pedestrian areas;
    //   pedestrian paths, points, types and parameters.
    // ================================================================================

    // ================================================================================
    // Helpers shared by the schema-6 readers and writers
    // ================================================================================
    // Value of a column of the current row by name, ignoring letter case; an invalid
    // QVariant (reads as 0, false or "") when the row has no such column.
    static QVariant columnValue(const QSqlQuery& query, const QString& column);
    // "T" or "F" as the text columns store flags.
    static QString flagText(bool flag) { return flag ? QStringLiteral("T") : QStringLiteral("F"); }
    // True when the database has the table (letter case ignored).
    static bool tableExists(QSqlDatabase& db, const QString& table);
    // True when the table has the column (letter case ignored; false for a missing table).
    static bool tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column);
    // Starts a transaction; when one is already open on the connection it is rolled
    // back first. False when no transaction could be started.
    static bool beginOwnTransaction(QSqlDatabase& db);
    // Ends a writer's own transaction: with ok commits, and rolls back (answering false)
    // when the commit or the following connection check fails; without ok rolls back.
    static bool finishOwnTransaction(QSqlDatabase& db, bool ok);

private:
    // Appends one failure to mlCallDbResult (thread-safe).
    static void addCallDbResult(const CallDbResult& result);
    static std::mutex& callDbResultMutex();
    // Allocators by driver.
    static bool reserveSqliteId(QSqlDatabase& db, long netId, const QString& tableName, long& id);
    static bool nextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id);
    // Shared body of the two display-switch updates.
    static bool updateConfigSwitch(QSqlDatabase& db, const char* column, bool value, bool ownTransaction);
    // Change-log insert of a new entry numbered after the network's highest.
    static bool insertNewLogEntry(QSqlDatabase& db, long netId, const QString& operation, const QString& operDate,
                                  const QStringList& pluginValues);
    // Deletes the network's rows of one table; a missing table has nothing to delete.
    static bool deleteNetRows(QSqlDatabase& db, long netId, const QString& table, const QStringList& existing);
    // Deletes the rows of a table that single-network writers fill without (or before)
    // a network column: by network when the column exists, all rows when the database
    // holds this network only.
    static bool deleteLooselyKeyedRows(QSqlDatabase& db, long netId, const QString& table, const QStringList& existing,
                                       bool onlyNetwork);
    // Makes sure SimulateConfiguration has the column recordPedestrianTrace.
    static bool ensurePedestrianTraceColumn(QSqlDatabase& db);

    // ===== BEGIN links and lanes (DBTools_V6Links.cpp; owner: db-v6-road) =============
public:
    // Writes the link with its vertices, end nodes, lanes and the lanes' restrictions
    // (barred vehicle types, lane-change restrictions, speed limits). An empty node name
    // becomes the node id and a road id of 0 the link id, in the record too. True only
    // when every row was written; with ownTransaction a failure rolls everything back.
    static bool insertLink(QSqlDatabase& db, long netId, class Link* link, bool ownTransaction);
    // The link of gNet's link table, or the link read from db (null without a row or with
    // fewer than two vertices). A read link and its lanes are entered in gNet's tables
    // under gNet.tableLock(); the caller's connection is the only one used.
    static class Link* selectLinkByID(QSqlDatabase& db, long netId, long linkId);
    // Appends the network's link ids in ascending order; always true.
    static bool selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // A link without lane rows gets lanes with new ids from gDB's allocator, which only
    // gDB's thread may use: a loader thread leaves such a link without lanes and parks it
    // here. Call on gDB's thread after the parallel phase: builds the parked links' lanes
    // and enters them in gNet's lane table; answers the number of links completed.
    static int createPendingLanes();

    // JSON columns: compact JSON, UTF-8 bytes under QSQLITE, a text string otherwise.
    static QVariant jsonColumnValue(const QSqlDatabase& db, const class QJsonObject& object);
    // The object of a JSON column value; empty for NULL, empty or unparsable text.
    static class QJsonObject jsonFromColumn(const QVariant& value);
    // A stored link-type word as the application uses it: translated back from English
    // and retired words replaced by their successors.
    static QString linkTypeFromDb(const QString& stored);

private:
    static bool insertLaneRestrictions(QSqlDatabase& db, long netId, const QList<class Lane*>& lanes);
    static void selectLaneRestrictions(QSqlDatabase& db, long netId, const QList<class Lane*>& lanes);
    static void parkLinkWithoutLanes(class Link* link);
    // ===== END links and lanes ==========================================================

    // ===== BEGIN connectors and lane connectors (DBTools_V6Connectors.cpp; db-v6-road) ==
public:
    // Writes the connector (with its connector area where the table has the column), its
    // barred vehicle types and its lane connectors. A road id of 0 becomes the connector
    // id, in the record too. True only when every row was written; with ownTransaction a
    // failure rolls everything back.
    static bool insertConnector(QSqlDatabase& db, long netId, class Connector* connector, bool ownTransaction);
    // The connector read from db between links and lanes of gNet's tables, entered in
    // gNet's connector table under gNet.tableLock(); null without a row, when a link is
    // not in the table yet or when none of its lane connectors joins known lanes.
    static class Connector* selectConnectorByID(QSqlDatabase& db, long netId, long connId);
    // Appends the network's connector ids in ascending order; always true.
    static bool selectConnectorIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // ===== END connectors and lane connectors ===========================================

    // ===== BEGIN networks, link types, connector areas, guide arrows, layers ============
    // ===== (DBTools_V6Nets.cpp; owner: db-v6-road) ======================================
public:
    // Adds the network's row (an empty name is stored as "KOVARI"); false when the id is
    // taken or the insert fails. With ownTransaction a failure rolls back.
    static bool insertNet(QSqlDatabase& db, long netId, QString name, QPointF center, QString sourceType,
                          QString backgroundUrl, QString otherAttrs, bool isDefault, bool ownTransaction);
    // Rewrites every column of the network's row (the caption where the table has it).
    static bool updateNet(QSqlDatabase& db, long netId, QString name, QString sourceUrl, QString sourceType,
                          QString backgroundUrl, double centerX, double centerY, QString caption, QString otherAttrs,
                          bool isDefault, bool ownTransaction);
    // Appends the network's link types ordered by id (type words as the application
    // uses them); always true.
    static bool selectLinkType(QSqlDatabase& db, long netId, QList<class LinkType>& types);
    static bool insertConnectorArea(QSqlDatabase& db, long netId, class ConnectorArea* area, bool ownTransaction);
    // Always a new area: the stored one, or a default area when there is no row.
    static class ConnectorArea* selectConnectorAreaByID(QSqlDatabase& db, long netId, long areaId);
    static bool selectConnectorAreaIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    static bool insertGuideArrow(QSqlDatabase& db, long netId, class GuideArrow* arrow, bool ownTransaction);
    static class GuideArrow* selectGuideArrowByID(QSqlDatabase& db, long netId, long arrowId);
    // Only arrows whose lane exists in the same network; always true.
    static bool selectGuideArrowIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    static bool insertLayerInfo(QSqlDatabase& db, long netId, class LayerDbInfo info, bool ownTransaction);
    static class LayerDbInfo* selectLayerConfigInfo(QSqlDatabase& db, long netId, long layerId);
    // True with nothing appended when the database has no LayerInfo table.
    static bool selectLayerConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids);

private:
    // Ends the own transaction of the network-row writers: commits a good statement and
    // rolls back (recording the connection's error) when it or the commit failed.
    static bool finishNetTransaction(QSqlDatabase& db, bool ok, bool ownTransaction);
    // ===== END networks, link types, connector areas, guide arrows, layers ==============
};
