// Connectors of a multi-network database with their barred vehicle types and lane
// connectors. The reader finds the links and lanes in gNet's tables, so all links are
// read first; it touches those tables only under gNet.tableLock().
#include "RoadStoreV6.h"

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <mutex>

#include "Connector.h"
#include "DbFailureList.h"
#include "DbJsonTexts.h"
#include "DbReadAhead.h"
#include "DbReadSnapshot.h"
#include "DbRowBatch.h"
#include "DbRowSet.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "SpecialWords.h"

// Filters the list, opens the transaction if asked to, and leaves the rows to writeConnectorRows.
// An empty list succeeds without touching the database; a list of nulls only fails without
// touching it.
bool RoadStoreV6::writeConnectors(const QList<Connector*>& connectors, bool ownTransaction)
{
    // A missing connector fails the call; the others are written all the same.
    QList<Connector*> present;
    for (Connector* connector : connectors) {
        if (connector)
            present.append(connector);
    }
    // Fewer connectors kept than given means at least one was null. For 3 given and 2 present the
    // call returns false even when both rows are written.
    bool ok = present.size() == connectors.size();
    if (present.isEmpty())
        return ok;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // The write stands on the left of && so that it runs even when ok is already false; the other
    // way round, one null would keep the present connectors from being written.
    ok = writeConnectorRows(present) && ok;
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Fills Connector, LaneConnector and ConnectorLimitVehicle in that order, a batch for each table.
// It opens no transaction, so after false some rows may already have been written and the caller
// has to settle that. The connectors must not be null.
bool RoadStoreV6::writeConnectorRows(const QList<Connector*>& connectors)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    // Has to be a named object: it lives until the method returns and so spans both column lookups
    // below, whereas a temporary would be gone at the end of this line.
    const DbSchemaProbe::Hold probes;
    DbReadSnapshot::forget(db);
    const qlonglong net = netId;
    // An invalid QVariant is bound as SQL NULL; it stands in for empty attribute objects in both
    // tables.
    const QVariant none;

    // The connector rows with their geometry; the area and the extension values where the
    // table has the columns.
    const QStringList connectorColumns = DbSchemaProbe::tableColumns(db, QStringLiteral("Connector"));
    // Column names are tested in lower case here although the insert spells them in mixed case; a
    // new optional column needs both spellings.
    const bool hasArea = connectorColumns.contains(QStringLiteral("connareaid"));
    // ext1 answers for ext2 and extSize as well: the three are written together or not at all.
    const bool hasExt = connectorColumns.contains(QStringLiteral("ext1"));
    // The values streamed in the loop below must follow this order exactly, optional columns last.
    // A row has 15 values, 16 with the area, 18 with the extension values and 19 with both.
    QStringList columns{QStringLiteral("NetId"),
                        QStringLiteral("ConnID"),
                        QStringLiteral("roadId"),
                        QStringLiteral("StartLinkID"),
                        QStringLiteral("EndLinkID"),
                        QStringLiteral("ConnName"),
                        QStringLiteral("Length"),
                        QStringLiteral("Curvature"),
                        QStringLiteral("NonLinearCoefficient"),
                        QStringLiteral("Color"),
                        QStringLiteral("DesiredSpeed"),
                        QStringLiteral("LimitSpeed"),
                        QStringLiteral("leftBreakPointsJson"),
                        QStringLiteral("rightBreakPointsJson"),
                        QStringLiteral("otherAttrsJson")};
    if (hasArea)
        columns << QStringLiteral("connAreaId");
    if (hasExt)
        columns << QStringLiteral("ext1") << QStringLiteral("ext2") << QStringLiteral("extSize");
    DbRowBatch rows(db, QStringLiteral("Connector"), columns);
    for (Connector* connector : connectors) {
        // A connector without a road id takes its own id: connector 42 with roadId 0 is written
        // with road 42. This changes the caller's object, and the change stays even if the write
        // fails.
        if (connector->roadId == 0)
            connector->roadId = connector->connID;
        // A missing link is stored as id 0, not as NULL. The break point columns get JSON even for
        // empty objects, while empty otherAttrsJson becomes NULL.
        rows << net << qlonglong(connector->connID) << qlonglong(connector->roadId)
             << qlonglong(connector->mpFromLink ? connector->mpFromLink->linkID : 0)
             << qlonglong(connector->mpToLink ? connector->mpToLink->linkID : 0) << connector->connName
             << connector->length << connector->curvature << connector->nonLinearCoefficient << connector->color
             << connector->desiredSpeed << connector->limitSpeed << jsonColumnValue(db, connector->leftBreakPointsJson)
             << jsonColumnValue(db, connector->rightBreakPointsJson)
             << (connector->otherAttrsJson.isEmpty() ? none : jsonColumnValue(db, connector->otherAttrsJson));
        if (hasArea)
            rows << qlonglong(connector->connAreaId);
        if (hasExt)
            rows << connector->ext1 << connector->ext2 << connector->extSize;
    }
    // Stops before the dependent tables, so lane connectors and barred types are not written for
    // connector rows that failed.
    if (!rows.finish())
        return false;

    // Lane connectors, with their geometry where the table has it.
    const QStringList laneConnectorColumns = DbSchemaProbe::tableColumns(db, QStringLiteral("LaneConnector"));
    const bool hasCenter = laneConnectorColumns.contains(QStringLiteral("centerlinepointsjson"));
    // The border columns count only together with the centre line column, and the left one answers
    // for the right.
    const bool hasBorders = hasCenter && laneConnectorColumns.contains(QStringLiteral("leftbreakpointsjson"));
    const bool hasAttrs = laneConnectorColumns.contains(QStringLiteral("otherattrsjson"));
    QStringList itemColumns{QStringLiteral("NetId"),       QStringLiteral("laneConnId"), QStringLiteral("connID"),
                            QStringLiteral("StartLaneID"), QStringLiteral("EndLaneID"),  QStringLiteral("weight")};
    if (hasCenter)
        itemColumns << QStringLiteral("centerLinePointsJson");
    if (hasBorders)
        itemColumns << QStringLiteral("leftBreakPointsJson") << QStringLiteral("rightBreakPointsJson");
    if (hasAttrs)
        itemColumns << QStringLiteral("otherAttrsJson");
    // As with the connectors, the optional values below must be streamed under the same conditions
    // and in the same order as their columns were added, or the later values of a row would shift.
    DbRowBatch items(db, QStringLiteral("LaneConnector"), itemColumns);
    bool attrsLost = false;
    for (const Connector* connector : connectors) {
        for (const LaneConnector* laneConnector : qAsConst(connector->mlLaneConnector)) {
            // A lane connector takes its connID from the connector whose list holds it, and a
            // missing lane is stored as id 0.
            items << net << qlonglong(laneConnector->laneConnID) << qlonglong(connector->connID)
                  << qlonglong(laneConnector->mpFromLane ? laneConnector->mpFromLane->laneID : 0)
                  << qlonglong(laneConnector->mpToLane ? laneConnector->mpToLane->laneID : 0) << laneConnector->weight;
            if (hasCenter)
                items << jsonColumnValue(db, laneConnector->centerLinePointsJson);
            if (hasBorders)
                items << jsonColumnValue(db, laneConnector->leftBreakPointsJson)
                      << jsonColumnValue(db, laneConnector->rightBreakPointsJson);
            if (hasAttrs)
                items << (laneConnector->otherAttrsJson.isEmpty() ? none
                                                                  : jsonColumnValue(db, laneConnector->otherAttrsJson));
            else
                attrsLost = attrsLost || !laneConnector->otherAttrsJson.isEmpty();
        }
    }
    // Kept instead of returned at once, so that the barred vehicle types are still attempted after
    // a failure here.
    bool result = items.finish();
    // The rows themselves are written without the attributes. One lane connector with attributes
    // is enough to fail the call, and the failure is recorded once per call, not once per lane
    // connector.
    if (attrsLost) {
        // Attributes the table has no column for would silently be lost.
        DbFailureList::add(CallDbResult(QString(), 0,
                                        QStringLiteral("DBTools_V6::insertConnector: table LaneConnector has no "
                                                       "column otherAttrsJson")));
        result = false;
    }

    // Vehicle types barred from the connectors.
    DbRowBatch barred(db, QStringLiteral("ConnectorLimitVehicle"),
                      {QStringLiteral("NetId"), QStringLiteral("connID"), QStringLiteral("vehicleTypeCode")});
    for (const Connector* connector : connectors) {
        for (const ConnectorLimitVehicle& type : qAsConst(connector->mlLimitVehicleType))
            barred << net << qlonglong(connector->connID) << qlonglong(type.vehicleTypeCode);
    }
    // finish() comes first so that the last batch is completed even when result is already false.
    return barred.finish() && result;
}

// The rows of connectors whose ids follow one another: the connector rows, their lane
// connectors and barred vehicle types. Inside a network read one window serves many calls
// of the reader; outside it holds one connector.
struct RoadStoreV6::ConnectorWindow : DbReadAhead
{
    DbRowSet items;
    // Maps a connID to row indexes in items, not to the rows themselves, so the index is valid
    // only for the row set it was built from. A connector without lane connectors has no entry,
    // which value() turns into an empty list.
    QHash<qint64, QVector<int>> itemsOf; // lane connectors by connector
    DbRowSet barred;
    QHash<qint64, QVector<int>> barredOf;

    // The indexes of the columns the reader takes from each row set, found once for all the
    // window's records; each list in the order of its enum below (ConnectorColumn,
    // LaneConnectorColumn).
    QVector<int> connectorColumns;
    QVector<int> itemColumns;
    void findColumns()
    {
        // A filled list marks the lookup as done, so later calls on the same window cost nothing.
        // The first call must come after the rows are loaded, because the positions are taken from
        // the row sets.
        if (!connectorColumns.isEmpty())
            return;
        // Order is the only link between these names and the enum: "leftbreakpointsjson" is the
        // twelfth name and ConnLeftJsonColumn has the value 11. A column the table lacks gets a
        // negative position, which the reader tests for.
        connectorColumns =
            records.columns({"startlinkid", "endlinkid", "connid", "roadid", "connname", "length", "curvature",
                             "nonlinearcoefficient", "color", "desiredspeed", "limitspeed", "leftbreakpointsjson",
                             "rightbreakpointsjson", "otherattrsjson", "ext1", "ext2", "extsize", "connareaid"});
        itemColumns = items.columns({"laneconnid", "startlaneid", "endlaneid", "weight", "centerlinepointsjson",
                                     "leftbreakpointsjson", "rightbreakpointsjson", "otherattrsjson"});
    }
};

namespace {
// Positions in ConnectorWindow's column lists.
enum ConnectorColumn {
    // Values count from 0 and serve directly as indexes into connectorColumns, so a new entry goes
    // at the same place in both lists. The enum is unscoped because at() takes an int.
    ConnStartLinkColumn,
    ConnEndLinkColumn,
    ConnIdColumn,
    ConnRoadIdColumn,
    ConnNameColumn,
    ConnLengthColumn,
    ConnCurvatureColumn,
    ConnNonLinearColumn,
    ConnColorColumn,
    ConnDesiredSpeedColumn,
    ConnLimitSpeedColumn,
    ConnLeftJsonColumn,
    ConnRightJsonColumn,
    ConnOtherJsonColumn,
    ConnExt1Column,
    ConnExt2Column,
    ConnExtSizeColumn,
    ConnAreaIdColumn
};
enum LaneConnectorColumn {
    // The same pairing as above, here with itemColumns: ItemCenterJsonColumn is 4 and
    // "centerlinepointsjson" is the fifth name.
    ItemIdColumn,
    ItemStartLaneColumn,
    ItemEndLaneColumn,
    ItemWeightColumn,
    ItemCenterJsonColumn,
    ItemLeftJsonColumn,
    ItemRightJsonColumn,
    ItemOtherJsonColumn
};
} // namespace

// Reads the connector rows first, since they fix the id range, then fetches the dependent rows of
// the whole range with one statement per table. For connectors 10, 12 and 15 that makes three
// statements instead of three for each connector.
bool RoadStoreV6::loadConnectorWindow(QSqlDatabase& db, long netId, qint64 fromId, int size, ConnectorWindow& window)
{
    if (!window.readRecords(
            db,
            QStringLiteral(
                "select * from Connector where NetId = :net and connID >= :first order by connID limit :count"),
            QStringLiteral("connid"), netId, fromId, size))
        return false;
    // No connector from fromId on is not a failure: the window stays empty, and readConnector then
    // reports the id as a missing row.
    if (window.records.size() == 0)
        return true;
    const qlonglong net = netId;

    // Runs one statement over the window's id range, stores its rows and groups them by connector.
    // Both statements must therefore use the same three placeholders and return a connID column.
    const auto run = [&](const QString& text, DbRowSet& rows, QHash<qint64, QVector<int>>& byConnector) {
        // Declared before query and kept alive as long, because query is a reference and may refer
        // to a statement held by own.
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = DbSchemaProbe::preparedStatement(db, text, own);
        query.bindValue(QStringLiteral(":net"), net);
        query.bindValue(QStringLiteral(":first"), qlonglong(window.first));
        query.bindValue(QStringLiteral(":last"), qlonglong(window.last));
        query.exec();
        // The result of exec() is not looked at above; readChecked covers the execution as well as
        // the reading of the rows.
        if (!rows.readChecked(query))
            return false;
        byConnector = rows.rowsBy(QStringLiteral("connid"));
        return true;
    };
    // Barred vehicle types with the type's name where the network has the type.
    const bool ok =
        run(QStringLiteral("select * from LaneConnector where NetId = :net and connID between :first and :last "
                           "order by connID, laneConnId"),
            window.items, window.itemsOf) &&
        run(QStringLiteral("select a.connID, a.vehicleTypeCode, b.vehicleTypeName from ConnectorLimitVehicle a "
                           "left join VehicleType b on b.NetId = a.NetId and b.vehicleTypeCode = "
                           "a.vehicleTypeCode where a.NetId = :net and a.connID between :first and :last order by "
                           "a.connID, a.vehicleTypeCode"),
            window.barred, window.barredOf);
    // Rows of one connector that share the sort key, such as two lane connectors with id 7, come
    // back in an order the database does not promise. The window is then marked as not ordered.
    // The test needs both row sets, so it is made only when both statements succeeded.
    if (ok && (window.items.tiedWithin(window.itemsOf, {QStringLiteral("laneconnid")}) ||
               window.barred.tiedWithin(window.barredOf, {QStringLiteral("vehicletypecode")})))
        window.ordered = false;
    return ok;
}

// Takes the connector's row from a window, resolves its links, fills the record and its two lists,
// and enters it in gNet at the end. Returns nullptr when the window or the row is missing, when a
// link is unknown, or when no lane connector remains; of these only the missing row is recorded in
// this method.
Connector* RoadStoreV6::readConnector(long connId)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    // Inside a network read the rows of the following connectors come along; otherwise
    // this connector's only.
    ConnectorWindow single;
    // The size passed to the lambda decides how many connectors are fetched, beginning with connId
    // itself. The window may be single, so it must not be used after this method returns.
    ConnectorWindow* window = DbReadAhead::holding(db, "DBTools_V6.connectors", single, netId, connId,
                                                   [&db, netId, connId](ConnectorWindow& rows, int size) {
                                                       return loadConnectorWindow(db, netId, connId, size, rows);
                                                   });
    if (!window)
        return nullptr;
    // The statement selects ids from connId on, so rows can be present without the one asked for.
    const int row = window->rowOf(connId);
    if (row < 0) {
        recordMissingRow("selectConnectorByID", netId, connId);
        return nullptr;
    }
    window->findColumns();
    const DbRowSet& rows = window->records;
    const QVector<int>& columns = window->connectorColumns;
    const auto value = [&rows, &columns, row](ConnectorColumn column) { return rows.value(row, columns.at(column)); };
    Link* fromLink = nullptr;
    Link* toLink = nullptr;
    {
        // The lock covers just the two lookups. It has to be released before the lane connectors
        // are read, because the same non-recursive mutex is locked again there.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        fromLink = gNet.getLinkById(static_cast<long>(DbRowValue::wholeOf(value(ConnStartLinkColumn))));
        toLink = gNet.getLinkById(static_cast<long>(DbRowValue::wholeOf(value(ConnEndLinkColumn))));
    }
    // Returning here, before anything is allocated, leaves nothing to clean up.
    if (!fromLink || !toLink)
        return nullptr;

    DbJsonTexts texts;
    // JSON columns are parsed through jsonFromColumn, so NULL or unparsable text gives an empty
    // object and does not stop the read.
    const auto json = [&texts](const QVariant& column) { return texts.object(column, &jsonFromColumn); };
    auto* connector = new Connector(connId, fromLink, toLink);
    connector->connID = static_cast<long>(DbRowValue::wholeOf(value(ConnIdColumn)));
    connector->roadId = static_cast<long>(DbRowValue::wholeOf(value(ConnRoadIdColumn)));
    connector->connName = value(ConnNameColumn).toString();
    connector->length = value(ConnLengthColumn).toDouble();
    connector->curvature = value(ConnCurvatureColumn).toDouble();
    connector->nonLinearCoefficient = value(ConnNonLinearColumn).toDouble();
    connector->color = value(ConnColorColumn).toString();
    connector->desiredSpeed = value(ConnDesiredSpeedColumn).toDouble();
    connector->limitSpeed = value(ConnLimitSpeedColumn).toDouble();
    // Optional columns keep the record's defaults where the table lacks them.
    const auto has = [&columns](ConnectorColumn column) { return columns.at(column) >= 0; };
    // The left column's presence decides for all three JSON columns, so a table is expected to
    // have them together. The extension columns below are tested one by one.
    if (has(ConnLeftJsonColumn)) {
        connector->leftBreakPointsJson = json(value(ConnLeftJsonColumn));
        connector->rightBreakPointsJson = json(value(ConnRightJsonColumn));
        connector->otherAttrsJson = json(value(ConnOtherJsonColumn));
    }
    if (has(ConnExt1Column))
        connector->ext1 = value(ConnExt1Column).toDouble();
    if (has(ConnExt2Column))
        connector->ext2 = value(ConnExt2Column).toDouble();
    // Going through double drops a fraction: 3.7 gives 3, where QVariant's own toInt() would round
    // to 4. The weight of a lane connector is read the same way.
    if (has(ConnExtSizeColumn))
        connector->extSize = static_cast<int>(value(ConnExtSizeColumn).toDouble());
    if (has(ConnAreaIdColumn))
        connector->connAreaId = static_cast<long>(DbRowValue::wholeOf(value(ConnAreaIdColumn)));

    // Lane connectors between lanes known to gNet; others are skipped.
    {
        const DbRowSet& items = window->items;
        const QVector<int>& itemColumns = window->itemColumns;
        // The centre line column answers for the borders and the attributes too; without it the
        // four objects keep their defaults.
        const bool hasJson = itemColumns.at(ItemCenterJsonColumn) >= 0;
        for (int itemRow : window->itemsOf.value(connId)) {
            const auto lcValue = [&items, &itemColumns, itemRow](LaneConnectorColumn column) {
                return items.value(itemRow, itemColumns.at(column));
            };
            const long laneConnId = static_cast<long>(DbRowValue::wholeOf(lcValue(ItemIdColumn)));
            LaneConnector* laneConnector = nullptr;
            {
                // Locked anew for each lane connector and released before the JSON is parsed, so
                // other threads wait only for the lookups and the construction. The static generId
                // is also set under this lock.
                std::lock_guard<std::mutex> lock(gNet.tableLock());
                Lane* fromLane =
                    gNet.mhLane.value(static_cast<long>(DbRowValue::wholeOf(lcValue(ItemStartLaneColumn))));
                Lane* toLane = gNet.mhLane.value(static_cast<long>(DbRowValue::wholeOf(lcValue(ItemEndLaneColumn))));
                if (!fromLane || !toLane)
                    continue;
                laneConnector = new LaneConnector(connector, fromLane, toLane);
                LaneConnector::generId = static_cast<int>(laneConnId + 1000000);
            }
            laneConnector->laneConnID = laneConnId;
            laneConnector->weight = static_cast<int>(lcValue(ItemWeightColumn).toDouble());
            if (hasJson) {
                laneConnector->centerLinePointsJson = json(lcValue(ItemCenterJsonColumn));
                laneConnector->leftBreakPointsJson = json(lcValue(ItemLeftJsonColumn));
                laneConnector->rightBreakPointsJson = json(lcValue(ItemRightJsonColumn));
                laneConnector->otherAttrsJson = json(lcValue(ItemOtherJsonColumn));
            }
            connector->mlLaneConnector.append(laneConnector);
        }
    }
    // Happens when the connector has no rows in LaneConnector or when none of them has both lanes
    // in gNet. This method has not yet entered the connector in mhConnector, so it can be deleted
    // without removing an entry.
    if (connector->mlLaneConnector.isEmpty()) {
        delete connector;
        return nullptr;
    }
    // Orders by the serial number of the start lane. The stable sort keeps the statement's
    // laneConnId order among equals: ids 4, 5 and 6 starting on lanes numbered 1, 0 and 1 become
    // 5, 4, 6.
    std::stable_sort(connector->mlLaneConnector.begin(), connector->mlLaneConnector.end(),
                     [](const LaneConnector* a, const LaneConnector* b) {
                         return a->mpFromLane->serialNumber < b->mpFromLane->serialNumber;
                     });

    // Vehicle types barred from the connector, with the type's name where the network has it.
    for (int barredRow : window->barredOf.value(connId)) {
        ConnectorLimitVehicle type;
        // Positions 1 and 2 follow the select list in loadConnectorWindow (connID,
        // vehicleTypeCode, vehicleTypeName). The left join there keeps a type the network does not
        // define, with a NULL name that turns into empty text here.
        type.vehicleTypeCode = static_cast<int>(DbRowValue::wholeOf(window->barred.value(barredRow, 1)));
        type.vehicleTypeName = gSpecialWords.trEnToZh(window->barred.value(barredRow, 2).toString());
        connector->mlLimitVehicleType.append(type);
    }

    // A connector read again replaces the earlier entry, which is kept for releaseNet: the
    // scene may still refer to it.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    // Looked up before the insert below, which would overwrite the only pointer the table has to
    // the earlier connector. The contains() test keeps one connector from being listed twice in
    // mlConnectorTemp.
    Connector* previous = gNet.mhConnector.value(connId, nullptr);
    if (previous && previous != connector && !Net::mlConnectorTemp.contains(previous))
        Net::mlConnectorTemp.append(previous);
    // Comes last, so the table receives the connector only after its lists are filled and sorted.
    // The lock is held from the lookup through the insert, so no other holder of it can change the
    // entry in between.
    gNet.mhConnector.insert(connId, connector);
    return connector;
}

// Ascending ids let one window of readConnector serve the ids that follow. A listed id is no
// promise of a connector: readConnector can still return nullptr for it, for instance when a link
// is not in gNet.
bool RoadStoreV6::appendConnectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    return IdListReader::appendChecked(
        db, netId, QStringLiteral("Connector"),
        QStringLiteral("select connID from Connector where NetId = %1 order by connID").arg(qlonglong(netId)), ids,
        &DbFailureList::add, &DbRowValue::wholeOf);
}
