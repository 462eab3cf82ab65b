// Link types (read only), connector areas and guide arrows of a multi-network database.
#include "RoadStoreV6.h"

#include <QSqlError>
#include <QSqlQuery>

#include "ConnectorArea.h"
#include "DbFailureList.h"
#include "DbReadAhead.h"
#include "DbRowBatch.h"
#include "DbRowValue.h"
#include "GuideArrow.h"
#include "IdListReader.h"
#include "LinkType.h"

// ------------------------------------------------------------------------------------
// Link types
// ------------------------------------------------------------------------------------

bool RoadStoreV6::appendLinkTypes(QList<LinkType>& types)
{
    // Types are appended in linkTypeID order behind whatever the list already holds; the list is
    // not cleared here, so a caller that wants only this network's types passes an empty one.
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("select * from LinkType where NetId = %1 order by linkTypeID").arg(qlonglong(netId))))
        return true;
    while (query.next()) {
        LinkType type;
        // Columns are looked up by name because the statement selects *, so the order of the
        // table's columns does not matter. A NULL number becomes 0 through the QVariant
        // conversion.
        type.linkTypeID = static_cast<long>(DbRowValue::column(query, QStringLiteral("linkTypeID")).toLongLong());
        // The stored name passes through linkTypeWord before it reaches the record, so typeName
        // can differ from the text in the table.
        type.typeName = DbRowValue::linkTypeWord(DbRowValue::column(query, QStringLiteral("typeName")).toString());
        type.trafficCapacity = DbRowValue::column(query, QStringLiteral("trafficCapacity")).toInt();
        type.trafficSpeed = DbRowValue::column(query, QStringLiteral("trafficSpeed")).toDouble();
        type.limitSpeed = DbRowValue::column(query, QStringLiteral("limitSpeed")).toDouble();
        type.minSpeed = DbRowValue::column(query, QStringLiteral("minSpeed")).toDouble();
        types.append(type);
    }
    return true;
}

// ------------------------------------------------------------------------------------
// Connector areas
// ------------------------------------------------------------------------------------

bool RoadStoreV6::writeConnectorAreas(const QList<ConnectorArea*>& areas, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    if (ownTransaction && !beginOwnTransaction())
        return false;
    // A network holds about one area per connector: one statement per area would be a round
    // trip per area on a server.
    DbRowBatch rows(db, QStringLiteral("ConnectorArea"),
                    {QStringLiteral("netId"), QStringLiteral("connAreaId"), QStringLiteral("name")});
    // Remembers a missing area separately from the outcome of the batch, as both decide the
    // result.
    bool complete = true;
    for (const ConnectorArea* area : areas) {
        // A missing area ends the loop, so later areas are not added. With areas 1, null, 3 only
        // area 1 goes into the batch and the call returns false. This differs from
        // writeConnectors, which passes over the gap and writes the rest.
        if (!area) {
            complete = false;
            break;
        }
        // Three values per row, in the order of the column list given to the batch; a value added
        // here needs its column there.
        rows << qlonglong(netId) << qlonglong(area->connAreaId) << area->name;
    }
    // finish() stands first so that the batch is completed even when an area was missing. The
    // combined result then decides how an own transaction ends; without one the caller has to act
    // on false.
    const bool ok = rows.finish() && complete;
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// No window gives nullptr, while a window without the id gives a default-constructed area, so
// callers must tell the two apart. The caller receives the new object; it is not entered in any
// table here.
ConnectorArea* RoadStoreV6::readConnectorArea(long areaId)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    // Inside a network read the rows of the following areas come along (the loader asks for
    // every area of its connectors, one statement each would be a round trip per area on a
    // server); otherwise this area's only. An id without a row gives an empty area.
    DbReadAhead single;
    DbReadAhead* window = DbReadAhead::holding(
        db, "DBTools_V6.connectorAreas", single, netId, areaId, [&db, netId, areaId](DbReadAhead& rows, int size) {
            return rows.readRecords(db,
                                    QStringLiteral("select connAreaId, name from ConnectorArea where netId = :net and "
                                                   "connAreaId >= :first order by connAreaId limit :count"),
                                    QStringLiteral("connareaid"), netId, areaId, size);
        });
    if (!window)
        return nullptr;
    auto* area = new ConnectorArea;
    // The statement asks for ids from areaId on, so the first row may belong to a later area. With
    // areas 7 and 9 stored, a request for 8 fetches 9, and rowOf(8) has to reject it.
    const int row = window->rowOf(areaId);
    if (row >= 0) {
        // Positions 0 and 1 follow the select list above (connAreaId, name); changing that list
        // means changing these numbers.
        area->connAreaId = static_cast<long>(DbRowValue::wholeOf(window->records.value(row, 0)));
        area->name = window->records.value(row, 1).toString();
    }
    return area;
}

// Ids arrive in ascending order, which suits readConnectorArea: a window fetched for one id holds
// the rows that the next ids ask for.
bool RoadStoreV6::appendConnectorAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    return IdListReader::appendChecked(
        db, netId, QStringLiteral("ConnectorArea"),
        QStringLiteral("select connAreaId from ConnectorArea where netId = %1 order by connAreaId")
            .arg(qlonglong(netId)),
        ids, &DbFailureList::add);
}

// ------------------------------------------------------------------------------------
// Guide arrows
// ------------------------------------------------------------------------------------

bool RoadStoreV6::writeGuideArrow(GuideArrow* arrow, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    // Tested before the transaction is begun, so this early return leaves none open.
    if (!arrow)
        return false;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into GuideArrow(NetId, guideArrowID, laneID, length, distToTerminal, "
                                 "arrowType) values(:NetId, :guideArrowID, :laneID, :length, :distToTerminal, "
                                 ":arrowType)"));
    // The 64-bit casts give the driver the same integer type whether long has 32 or 64 bits on the
    // platform.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":guideArrowID"), qlonglong(arrow->guideArrowID));
    query.bindValue(QStringLiteral(":laneID"), qlonglong(arrow->laneID));
    query.bindValue(QStringLiteral(":length"), arrow->length);
    query.bindValue(QStringLiteral(":distToTerminal"), arrow->distToTerminal);
    query.bindValue(QStringLiteral(":arrowType"), arrow->arrowType);
    query.exec();
    // The return value of exec() is not used because validateQuery judges the executed query, and
    // its answer also decides how an own transaction ends.
    const bool ok = DbFailureList::validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}

// Runs one statement per arrow, without a read-ahead window. A failed statement and an absent row
// both give nullptr; otherwise the caller receives a new object that is not entered in any table
// here.
GuideArrow* RoadStoreV6::readGuideArrow(long arrowId)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    QSqlQuery query(db);
    // next() runs only after a successful exec(), and it must move to the first row before any
    // column can be read.
    if (!query.exec(QStringLiteral("select * from GuideArrow where NetId = %1 and guideArrowID = %2")
                        .arg(qlonglong(netId))
                        .arg(qlonglong(arrowId))) ||
        !query.next())
        return nullptr;
    auto* arrow = new GuideArrow;
    arrow->guideArrowID =
        static_cast<long>(DbRowValue::column(query, QStringLiteral("guideArrowID")).toLongLong());
    arrow->laneID = static_cast<long>(DbRowValue::column(query, QStringLiteral("laneID")).toLongLong());
    arrow->length = DbRowValue::column(query, QStringLiteral("length")).toDouble();
    arrow->distToTerminal = DbRowValue::column(query, QStringLiteral("distToTerminal")).toDouble();
    arrow->arrowType = DbRowValue::column(query, QStringLiteral("arrowType")).toInt();
    return arrow;
}

// The inner join lists only arrows whose lane has a row in the same network. An arrow of network 1
// on lane 12 is left out when lane 12 exists only in network 2, though readGuideArrow would still
// find it by id.
bool RoadStoreV6::appendGuideArrowIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    const long netId = RecordStore::netId();
    return IdListReader::appendChecked(
        db, netId, QStringLiteral("GuideArrow"),
        QStringLiteral("select a.guideArrowID from GuideArrow a join lane b on a.NetId = "
                       "b.NetId and a.laneID = b.laneID where a.NetId = %1 order by "
                       "a.guideArrowID")
            .arg(qlonglong(netId)),
        ids, &DbFailureList::add);
}
