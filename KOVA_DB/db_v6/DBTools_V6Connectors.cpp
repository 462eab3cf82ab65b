// Connectors of a multi-network database with their barred vehicle types and lane
// connectors. The reader finds the links and lanes in gNet's tables, so all links are
// read first; it touches those tables only under gNet.tableLock().
#include "DBTools_V6.h"

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <mutex>

#include "Connector.h"
#include "DbFailureList.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "SpecialWords.h"

// Stores a connector across three tables and rebuilds it from them. The writer inserts the
// Connector row first, then completes it with updates for the columns that are optional or hold
// JSON, and after that adds the lane connectors and the barred vehicle types; one running result
// decides whether the later steps go on and how the transaction ends. The id lister supplies the
// ids that the reader takes one at a time. The reader resolves links and lanes through gNet, so
// those must be registered before it runs, and it enters the connector in gNet.mhConnector only
// once it is complete.
bool DBTools_V6::insertConnector(QSqlDatabase& db, long netId, Connector* connector, bool ownTransaction)
{
    // Tested before a transaction is begun, so this exit leaves nothing open.
    if (!connector)
        return false;
    // From here to the end of the method no path returns early: failures only clear result, so
    // that finishOwnTransaction is reached and ends what was begun here.
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    const qlonglong net = netId;

    // The connector row; its area where the table has the column.
    if (connector->roadId == 0)
        connector->roadId = connector->connID;
    // The names come back in lower case, so they are compared with lower-case literals;
    // "connAreaId" would never match. The same list answers the ext1 question further down without
    // a second catalogue look-up.
    const QStringList connectorColumns = tableColumns(db, QStringLiteral("Connector"));
    const bool hasArea = connectorColumns.contains(QStringLiteral("connareaid"));
    bool result = false;
    {
        // own holds the statement only when no hold is active, and query then refers to it, so own
        // has to live as long as query is used. The block ends both before the next statement is
        // prepared.
        std::unique_ptr<QSqlQuery> own;
        // The column and its placeholder are added together or not at all. With the area column
        // the text reads "EndLinkID, connAreaId, ConnName" and without it "EndLinkID, ConnName",
        // so the two forms are separate prepared statements under a hold.
        QSqlQuery& query = preparedStatement(
            db,
            QStringLiteral("insert into Connector(NetId, ConnID, roadId, StartLinkID, EndLinkID%1, ConnName, "
                           "Length, Curvature, NonLinearCoefficient, Color, DesiredSpeed, LimitSpeed) "
                           "values(:NetId, :ConnID, :roadId, :StartLinkID, :EndLinkID%2, :ConnName, :Length, "
                           ":Curvature, :NonLinearCoefficient, :Color, :DesiredSpeed, :LimitSpeed)")
                .arg(hasArea ? QStringLiteral(", connAreaId") : QString(),
                     hasArea ? QStringLiteral(", :connAreaId") : QString()),
            own);
        // A reused statement still carries the values of the connector written before, hence each
        // placeholder is bound again on every call, the area one under the same condition that put
        // it into the text.
        query.bindValue(QStringLiteral(":NetId"), net);
        query.bindValue(QStringLiteral(":ConnID"), qlonglong(connector->connID));
        query.bindValue(QStringLiteral(":roadId"), qlonglong(connector->roadId));
        // A connector without a link is stored with link id 0 rather than refused. The reader
        // gives up on a connector whose links gNet does not know.
        query.bindValue(QStringLiteral(":StartLinkID"),
                        qlonglong(connector->mpFromLink ? connector->mpFromLink->linkID : 0));
        query.bindValue(QStringLiteral(":EndLinkID"), qlonglong(connector->mpToLink ? connector->mpToLink->linkID : 0));
        if (hasArea)
            query.bindValue(QStringLiteral(":connAreaId"), qlonglong(connector->connAreaId));
        query.bindValue(QStringLiteral(":ConnName"), connector->connName);
        query.bindValue(QStringLiteral(":Length"), connector->length);
        query.bindValue(QStringLiteral(":Curvature"), connector->curvature);
        query.bindValue(QStringLiteral(":NonLinearCoefficient"), connector->nonLinearCoefficient);
        query.bindValue(QStringLiteral(":Color"), connector->color);
        query.bindValue(QStringLiteral(":DesiredSpeed"), connector->desiredSpeed);
        query.bindValue(QStringLiteral(":LimitSpeed"), connector->limitSpeed);
        query.exec();
        result = DbFailureList::validateQuery(query);
    }

    // Used just by the otherAttrsJson update, which is prepared afresh for each connector and can
    // therefore carry its ids in the text.
    const QString where = QStringLiteral(" where NetId = %1 and connID = %2").arg(net).arg(connector->connID);
    // The break points go into the row inserted above, so this step makes sense only if that
    // insert succeeded.
    if (result) {
        // Named through placeholders, so that one prepared statement serves every connector.
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(db,
                                             QStringLiteral("update Connector set leftBreakPointsJson = "
                                                            ":leftBreakPointsJson, rightBreakPointsJson = "
                                                            ":rightBreakPointsJson where NetId = :whereNet and "
                                                            "connID = :whereConn"),
                                             own);
        // The key has to be the pair of network and connector id: connector ids are unique only
        // within a network, and connID alone would also overwrite the rows of other networks.
        query.bindValue(QStringLiteral(":whereNet"), net);
        query.bindValue(QStringLiteral(":whereConn"), qlonglong(connector->connID));
        query.bindValue(QStringLiteral(":leftBreakPointsJson"), jsonColumnValue(db, connector->leftBreakPointsJson));
        query.bindValue(QStringLiteral(":rightBreakPointsJson"), jsonColumnValue(db, connector->rightBreakPointsJson));
        query.exec();
        result = DbFailureList::validateQuery(query);
        // Empty attributes cause no statement at all, and the column keeps what the insert left in
        // it.
        if (!connector->otherAttrsJson.isEmpty()) {
            QSqlQuery attrs(db);
            attrs.prepare(QStringLiteral("update Connector set otherAttrsJson = :otherAttrsJson") + where);
            attrs.bindValue(QStringLiteral(":otherAttrsJson"), jsonColumnValue(db, connector->otherAttrsJson));
            attrs.exec();
            // The check stands first in the expression so that it runs, and records its error,
            // even when the break point update has already failed.
            result = DbFailureList::validateQuery(attrs) && result;
        }
    }

    // Extension values where the table has them; a failure so far skips the rest.
    if (result && connectorColumns.contains(QStringLiteral("ext1"))) {
        // Finding ext1 stands for all three columns: the statement names ext2 and extSize as well,
        // so a table that has the first must have the others. The reader, by contrast, looks for
        // each column separately.
        std::unique_ptr<QSqlQuery> own;
        QSqlQuery& query = preparedStatement(db,
                                             QStringLiteral("update Connector set ext1 = :ext1, ext2 = :ext2, "
                                                            "extSize = :extSize where NetId = :whereNet and "
                                                            "connID = :whereConn"),
                                             own);
        query.bindValue(QStringLiteral(":whereNet"), net);
        query.bindValue(QStringLiteral(":whereConn"), qlonglong(connector->connID));
        query.bindValue(QStringLiteral(":ext1"), connector->ext1);
        query.bindValue(QStringLiteral(":ext2"), connector->ext2);
        query.bindValue(QStringLiteral(":extSize"), connector->extSize);
        query.exec();
        result = validateQuery(query);
    }

    // A failure in the connector row or its updates skips both the lane connectors and the barred
    // types. Once inside, a failed row no longer stops the rows after it.
    if (result) {
        // Lane connectors, every one whatever happened before.
        const QStringList laneConnectorColumns = tableColumns(db, QStringLiteral("LaneConnector"));
        // The border columns count only together with the centre line, and the left one vouches
        // for the right. A table with just centerLinePointsJson gets seven columns, one with all
        // three gets nine, and an older one the six basic ones.
        const bool hasCenter = laneConnectorColumns.contains(QStringLiteral("centerlinepointsjson"));
        const bool hasBorders = hasCenter && laneConnectorColumns.contains(QStringLiteral("leftbreakpointsjson"));
        // Both lists have to grow in step, since each name added to columns needs its placeholder
        // in values.
        QString columns = QStringLiteral("NetId, laneConnId, connID, StartLaneID, EndLaneID, weight");
        QString values = QStringLiteral(":NetId, :laneConnId, :connID, :StartLaneID, :EndLaneID, :weight");
        if (hasCenter) {
            columns += QStringLiteral(", centerLinePointsJson");
            values += QStringLiteral(", :centerLinePointsJson");
        }
        if (hasBorders) {
            columns += QStringLiteral(", leftBreakPointsJson, rightBreakPointsJson");
            values += QStringLiteral(", :leftBreakPointsJson, :rightBreakPointsJson");
        }
        std::unique_ptr<QSqlQuery> own;
        // Prepared once ahead of the loop; the column set is the same for all lane connectors, so
        // each pass only binds and executes.
        QSqlQuery& query =
            preparedStatement(db, QStringLiteral("insert into LaneConnector(%1) values(%2)").arg(columns, values), own);
        for (const LaneConnector* laneConnector : qAsConst(connector->mlLaneConnector)) {
            // A missing lane is stored as 0. The reader skips a lane connector when gNet lacks
            // either of its lanes.
            const long fromLane = laneConnector->mpFromLane ? laneConnector->mpFromLane->laneID : 0;
            const long toLane = laneConnector->mpToLane ? laneConnector->mpToLane->laneID : 0;
            query.bindValue(QStringLiteral(":NetId"), net);
            query.bindValue(QStringLiteral(":laneConnId"), qlonglong(laneConnector->laneConnID));
            query.bindValue(QStringLiteral(":connID"), qlonglong(connector->connID));
            query.bindValue(QStringLiteral(":StartLaneID"), qlonglong(fromLane));
            query.bindValue(QStringLiteral(":EndLaneID"), qlonglong(toLane));
            query.bindValue(QStringLiteral(":weight"), laneConnector->weight);
            if (hasCenter)
                query.bindValue(QStringLiteral(":centerLinePointsJson"),
                                jsonColumnValue(db, laneConnector->centerLinePointsJson));
            if (hasBorders) {
                query.bindValue(QStringLiteral(":leftBreakPointsJson"),
                                jsonColumnValue(db, laneConnector->leftBreakPointsJson));
                query.bindValue(QStringLiteral(":rightBreakPointsJson"),
                                jsonColumnValue(db, laneConnector->rightBreakPointsJson));
            }
            query.exec();
            // The check comes before result so that each insert's error is recorded. If the second
            // of three rows fails, result turns false, the third is still inserted and checked,
            // but its attributes are not written, and the else branch keeps result false to the
            // end.
            if (DbFailureList::validateQuery(query) && result) {
                if (!laneConnector->otherAttrsJson.isEmpty()) {
                    QSqlQuery attrs(db);
                    // The row is found by connector and lane pair, not by laneConnId, so the pair
                    // has to be unique within the connector for the update to reach one row only.
                    attrs.prepare(QStringLiteral("update LaneConnector set otherAttrsJson = :otherAttrsJson where "
                                                 "NetId = %1 and connID = %2 and StartLaneID = %3 and EndLaneID = %4")
                                      .arg(net)
                                      .arg(connector->connID)
                                      .arg(fromLane)
                                      .arg(toLane));
                    attrs.bindValue(QStringLiteral(":otherAttrsJson"),
                                    jsonColumnValue(db, laneConnector->otherAttrsJson));
                    attrs.exec();
                    // Plain assignment loses no earlier failure here, because this branch is
                    // entered only while result is still true.
                    result = DbFailureList::validateQuery(attrs);
                }
            } else {
                result = false;
            }
        }

        // Vehicle types barred from the connector.
        if (!connector->mlLimitVehicleType.isEmpty()) {
            // These rows are tried even when a lane connector failed, and an error among them is
            // added to result, never cleared by a later success.
            QSqlQuery barred(db);
            barred.prepare(QStringLiteral("insert into ConnectorLimitVehicle(NetId, connID, vehicleTypeCode) "
                                          "values(:NetId, :connID, :vehicleTypeCode)"));
            for (const ConnectorLimitVehicle& type : qAsConst(connector->mlLimitVehicleType)) {
                barred.bindValue(QStringLiteral(":NetId"), net);
                barred.bindValue(QStringLiteral(":connID"), qlonglong(connector->connID));
                barred.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
                barred.exec();
                result = DbFailureList::validateQuery(barred) && result;
            }
        }
    }

    // With a transaction of its own the answer also covers the commit, so it can be false although
    // each statement succeeded. Otherwise the caller reads the result and decides about its own
    // transaction.
    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// Answers nullptr when the row, one of the links or each usable lane connector is missing;
// otherwise the connector, which is then also registered in gNet.
Connector* DBTools_V6::selectConnectorByID(QSqlDatabase& db, long netId, long connId)
{
    const qlonglong net = netId;
    QSqlQuery row(db);
    row.exec(QStringLiteral("select * from Connector where NetId = %1 and connID = %2").arg(net).arg(connId));
    if (!expectedRowFound(row, "selectConnectorByID", netId, connId))
        return nullptr;
    // Column names are matched without regard to letter case, so "curvature" here reads the column
    // the writer calls Curvature.
    const auto value = [&row](const char* column) { return columnValue(row, QString::fromLatin1(column)); };
    Link* fromLink = nullptr;
    Link* toLink = nullptr;
    {
        // The lock covers the two look-ups and is released before the further selects, so other
        // threads do not wait on the database for gNet's tables.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        fromLink = gNet.getLinkById(static_cast<long>(DbRowValue::wholeOf(value("StartLinkID"))));
        toLink = gNet.getLinkById(static_cast<long>(DbRowValue::wholeOf(value("EndLinkID"))));
    }
    // Nothing has been allocated yet, so there is nothing to free on this way out.
    if (!fromLink || !toLink)
        return nullptr;

    auto* connector = new Connector(connId, fromLink, toLink);
    connector->connID = static_cast<long>(DbRowValue::wholeOf(value("ConnID")));
    connector->roadId = static_cast<long>(DbRowValue::wholeOf(value("roadId")));
    connector->connName = value("ConnName").toString();
    connector->length = value("Length").toDouble();
    connector->curvature = value("curvature").toDouble();
    connector->nonLinearCoefficient = value("nonLinearCoefficient").toDouble();
    connector->color = value("Color").toString();
    connector->desiredSpeed = value("DesiredSpeed").toDouble();
    connector->limitSpeed = value("LimitSpeed").toDouble();
    // Optional columns keep the record's defaults where the table lacks them.
    const QSqlRecord columns = row.record();
    const auto has = [&columns](const char* column) { return columns.indexOf(QString::fromLatin1(column)) >= 0; };
    // One column speaks for three: where it exists but another is absent, columnValue hands an
    // invalid value to jsonFromColumn.
    if (has("leftBreakPointsJson")) {
        connector->leftBreakPointsJson = jsonFromColumn(value("leftBreakPointsJson"));
        connector->rightBreakPointsJson = jsonFromColumn(value("rightBreakPointsJson"));
        connector->otherAttrsJson = jsonFromColumn(value("otherAttrsJson"));
    }
    if (has("ext1"))
        connector->ext1 = value("ext1").toDouble();
    if (has("ext2"))
        connector->ext2 = value("ext2").toDouble();
    // Read as a number with decimals and then cut, so a stored 12.9 becomes 12.
    if (has("extSize"))
        connector->extSize = static_cast<int>(value("extSize").toDouble());
    if (has("connAreaId"))
        connector->connAreaId = static_cast<long>(DbRowValue::wholeOf(value("connAreaId")));
    // Releases the select before the next one runs on the same connection. The value helper reads
    // from this row and must not be used below this point.
    row.finish();

    // Lane connectors between lanes known to gNet; others are skipped.
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from LaneConnector where NetId = %1 and connID = %2").arg(net).arg(connId));
        const bool hasJson = query.record().indexOf(QStringLiteral("centerLinePointsJson")) >= 0;
        while (query.next()) {
            const auto lcValue = [&query](const char* column) {
                return columnValue(query, QString::fromLatin1(column));
            };
            const long laneConnId = static_cast<long>(DbRowValue::wholeOf(lcValue("laneConnId")));
            LaneConnector* laneConnector = nullptr;
            {
                // Taken anew for each row, around the look-ups, the construction and the write to
                // the static generId, which all loader threads share. The guard also releases it
                // when continue leaves the block.
                std::lock_guard<std::mutex> lock(gNet.tableLock());
                Lane* fromLane = gNet.mhLane.value(static_cast<long>(DbRowValue::wholeOf(lcValue("StartLaneID"))));
                Lane* toLane = gNet.mhLane.value(static_cast<long>(DbRowValue::wholeOf(lcValue("EndLaneID"))));
                if (!fromLane || !toLane)
                    continue;
                laneConnector = new LaneConnector(connector, fromLane, toLane);
                LaneConnector::generId = static_cast<int>(laneConnId + 1000000);
            }
            // The stored id replaces the one the object had after construction, so that a later
            // save writes the same id again.
            laneConnector->laneConnID = laneConnId;
            laneConnector->weight = static_cast<int>(lcValue("weight").toDouble());
            if (hasJson) {
                laneConnector->centerLinePointsJson = jsonFromColumn(lcValue("centerLinePointsJson"));
                laneConnector->leftBreakPointsJson = jsonFromColumn(lcValue("leftBreakPointsJson"));
                laneConnector->rightBreakPointsJson = jsonFromColumn(lcValue("rightBreakPointsJson"));
                laneConnector->otherAttrsJson = jsonFromColumn(lcValue("otherAttrsJson"));
            }
            connector->mlLaneConnector.append(laneConnector);
        }
    }
    // A connector without any usable lane connector is not kept. It has not been entered in gNet
    // yet, so it can be deleted here without leaving a pointer behind.
    if (connector->mlLaneConnector.isEmpty()) {
        delete connector;
        return nullptr;
    }
    // The select asks for no order, so the list is arranged by the serial number of the start
    // lane. Start lanes 2, 1, 2 become 1, 2, 2, and the two from lane 2 keep the order in which
    // they were read.
    std::stable_sort(connector->mlLaneConnector.begin(), connector->mlLaneConnector.end(),
                     [](const LaneConnector* a, const LaneConnector* b) {
                         return a->mpFromLane->serialNumber < b->mpFromLane->serialNumber;
                     });

    // Vehicle types barred from the connector, with the type's name where the network has it.
    {
        QSqlQuery query(db);
        // The left join keeps a barred code that has no VehicleType row in this network: the type
        // is still listed, with an empty string going into the name translation.
        if (query.exec(QStringLiteral("select a.vehicleTypeCode, b.vehicleTypeName from ConnectorLimitVehicle a left "
                                      "join VehicleType b on b.NetId = a.NetId and b.vehicleTypeCode = "
                                      "a.vehicleTypeCode where a.NetId = %1 and a.connID = %2 order by "
                                      "a.vehicleTypeCode")
                           .arg(net)
                           .arg(connId))) {
            while (query.next()) {
                ConnectorLimitVehicle type;
                type.vehicleTypeCode = static_cast<int>(DbRowValue::wholeOf(query.value(0)));
                type.vehicleTypeName = gSpecialWords.trEnToZh(query.value(1).toString());
                connector->mlLimitVehicleType.append(type);
            }
        }
    }

    // Registered last, so a thread that looks under the lock never meets a half-filled connector.
    // From here gNet holds the same pointer as the caller, who must not delete it on its own.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    gNet.mhConnector.insert(connId, connector);
    return connector;
}

// Adds the network's connector ids to ids in ascending order, leaving what the list already holds
// in place.
bool DBTools_V6::selectConnectorIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    return IdListReader::append(
        db, QStringLiteral("Connector"),
        QStringLiteral("select connID from Connector where NetId = %1 order by connID").arg(qlonglong(netId)), ids,
        &DbFailureList::add, &DbRowValue::wholeOf);
}
