// The database layer of multi-network databases (schema version 6 and later): every
// table carries the network id, record ids are unique per network and table, and
// DBTools hands each of its front operations here when the database is of version 6
// or later. A class of static functions only, never instantiated.
// Threads: writers, the id allocator and the change log run on the thread that owns
// the connection (gDB: the GUI thread); the loader's worker threads run readers on
// their own clones. The id allocator takes DbIdTables::idMutex(); failures are appended
// to the one failure list (DbFailureList) under a lock of their own. No other state is
// kept here but the links waiting for their lanes (see createPendingLanes) and the schema
// probes held for a batch; resetState empties them.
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
    // Failures recorded by the two checks above, oldest first: the same list as
    // DBTools::mlCallDbResult (DbFailureList), which the save report reads. Read it while
    // no worker thread runs a reader.
    static QList<CallDbResult>& mlCallDbResult;
    // Brings the layer's class-wide state back to its start: an empty failure list and no
    // link waiting for its lanes. For a host that starts over, and for tests.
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
    // Record families, each in a source file of its own (DBTools_V6<Family>.cpp):
    //   links and lanes; connectors and lane connectors; networks, link types,
    //   connector areas, guide arrows and layers. The demand, vehicle types, signal
    //   control, transit, zones, detectors and pedestrian rows are record stores
    //   (KOVA_DB/stores/, their schema-6 implementations *StoreV6).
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
    // Allocators by driver.
    static bool reserveSqliteId(QSqlDatabase& db, long netId, const QString& tableName, long& id);
    static bool nextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id);

    // ===== BEGIN links and lanes (DBTools_V6Links.cpp) =============
public:
    // Writes the link with its vertices, end nodes, lanes and the lanes' restrictions
    // (barred vehicle types, lane-change restrictions, speed limits). An empty node name
    // becomes the node id and a road id of 0 the link id, in the record too. True only
    // when every row was written; with ownTransaction a failure rolls everything back.
    static bool insertLink(QSqlDatabase& db, long netId, class Link* link, bool ownTransaction);
    // Writes the links as insertLink does, each table's rows in multi-row statements (one
    // call of a save writes every link of the network). A missing link, or one with numbers
    // no column takes (recorded), ends the list: the links before it are written and the
    // answer is false.
    static bool insertLinks(QSqlDatabase& db, long netId, const QList<class Link*>& links, bool ownTransaction);
    // The link of gNet's link table, or the link read from db (null without a row or with
    // fewer than two vertices). A read link and its lanes are entered in gNet's tables
    // under gNet.tableLock(); the caller's connection is the only one used. Inside a
    // network read (DBTools::beginNetworkRead) the rows of the links of the following ids
    // are fetched along and kept for the later calls of the calling thread (DbReadSnapshot),
    // so that a loader reading ids in ascending order needs a few statements per hundreds
    // of links.
    static class Link* selectLinkByID(QSqlDatabase& db, long netId, long linkId);
    // Appends the network's link ids in ascending order; false when the select failed
    // (recorded, see IdListReader::append).
    static bool selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // A link without lane rows gets lanes with new ids from gDB's allocator, which only
    // gDB's thread may use: a loader thread leaves such a link without lanes and parks it
    // here. Call on gDB's thread after the parallel phase: builds the parked links' lanes
    // and enters them in gNet's lane table; answers the number of links completed. Given
    // which, only the parked ids it accepts are taken (see DBTools::createPendingRoadLanes).
    static int createPendingLanes(const std::function<bool(long linkId)>& which = nullptr);

    // JSON columns: compact JSON, UTF-8 bytes under QSQLITE, a text string otherwise.
    static QVariant jsonColumnValue(const QSqlDatabase& db, const class QJsonObject& object);
    // The object of a JSON column value; empty for NULL, empty or unparsable text.
    static class QJsonObject jsonFromColumn(const QVariant& value);
    // A stored link-type word as the application uses it: translated back from English
    // and retired words replaced by their successors.
    static QString linkTypeFromDb(const QString& stored);

private:
    static bool writeLinkRows(QSqlDatabase& db, long netId, const QList<class Link*>& links);
    static bool insertLaneRestrictions(QSqlDatabase& db, long netId, const QList<class Lane*>& lanes);
    // Rows of links of consecutive ids (DBTools_V6Links.cpp).
    struct LinkWindow;
    // Fetches the rows of at most size links from fromId on into window; false (recorded)
    // when a statement failed.
    static bool loadLinkWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, LinkWindow& window);
    static void setLaneRestrictions(const LinkWindow& window, const QList<class Lane*>& lanes);
    static void parkLinkWithoutLanes(class Link* link);
    // ===== END links and lanes ==========================================================

    // ===== BEGIN connectors and lane connectors (DBTools_V6Connectors.cpp) ==
public:
    // Writes the connector (with its connector area where the table has the column), its
    // barred vehicle types and its lane connectors. A road id of 0 becomes the connector
    // id, in the record too. True only when every row was written; with ownTransaction a
    // failure rolls everything back.
    static bool insertConnector(QSqlDatabase& db, long netId, class Connector* connector, bool ownTransaction);
    // Writes the connectors as insertConnector does, each table's rows in multi-row
    // statements. A missing connector fails the call; the others are written all the same.
    static bool insertConnectors(QSqlDatabase& db, long netId, const QList<class Connector*>& connectors,
                                 bool ownTransaction);
    // The connector read from db between links and lanes of gNet's tables, entered in
    // gNet's connector table under gNet.tableLock(); null without a row, when a link is
    // not in the table yet or when none of its lane connectors joins known lanes. Inside a
    // network read the rows of the connectors of the following ids are fetched along, as
    // selectLinkByID does.
    static class Connector* selectConnectorByID(QSqlDatabase& db, long netId, long connId);
    // Appends the network's connector ids in ascending order; false when the select failed
    // (recorded, see IdListReader::append).
    static bool selectConnectorIDs(QSqlDatabase& db, long netId, QList<long>& ids);

private:
    static bool writeConnectorRows(QSqlDatabase& db, long netId, const QList<class Connector*>& connectors);
    // Rows of connectors of consecutive ids (DBTools_V6Connectors.cpp).
    struct ConnectorWindow;
    static bool loadConnectorWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, ConnectorWindow& window);
    // ===== END connectors and lane connectors ===========================================

    // ===== BEGIN networks, link types, connector areas, guide arrows, layers ============
    // ===== (DBTools_V6Nets.cpp) ======================================
public:
    // Appends the network's link types ordered by id (type words as the application
    // uses them); always true.
    static bool selectLinkType(QSqlDatabase& db, long netId, QList<class LinkType>& types);
    static bool insertConnectorArea(QSqlDatabase& db, long netId, class ConnectorArea* area, bool ownTransaction);
    // The areas' rows, many to a statement, up to the first missing area (then false).
    static bool insertConnectorAreas(QSqlDatabase& db, long netId, const QList<class ConnectorArea*>& areas,
                                     bool ownTransaction);
    // Always a new area: the stored one, or a default area when there is no row.
    static class ConnectorArea* selectConnectorAreaByID(QSqlDatabase& db, long netId, long areaId);
    // False when the select failed (recorded, see IdListReader::append).
    static bool selectConnectorAreaIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    static bool insertGuideArrow(QSqlDatabase& db, long netId, class GuideArrow* arrow, bool ownTransaction);
    static class GuideArrow* selectGuideArrowByID(QSqlDatabase& db, long netId, long arrowId);
    // Only arrows whose lane exists in the same network; false when the select failed
    // (recorded, see IdListReader::append).
    static bool selectGuideArrowIDs(QSqlDatabase& db, long netId, QList<long>& ids);
    // ===== END networks, link types, connector areas, guide arrows, layers ==============
};
