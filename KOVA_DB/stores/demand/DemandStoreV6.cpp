// Demand side of a network in a multi-network database: decision points with their
// routings, the routings' links, flow ratios per time interval and lane connectors, and
// departure points with their departure intervals. The readers find links and
// connectors in gNet's tables (filled before they run) and look them up only under
// gNet.tableLock(); they run on the loader's worker threads, each on its own connection.
#include "DemandStoreV6.h"

#include "DBTools_V6.h"

#include <QSqlQuery>

#include <mutex>

#include "Connector.h"
#include "DbFailureList.h"
#include "DecisionPoint.h"
#include "DemandRecordHelper.h"
#include "DemandRowBinder.h"
#include "DeparturePoint.h"
#include "IdListReader.h"
#include "LCStruct.h"
#include "Link.h"
#include "Net.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "VehicleComposition.h"

namespace {

// The lock covers the lookup alone and is released on return. Callers go on using the pointer
// without it, which relies on the link staying in gNet while the readers run.
Link* dbV6DemandLink(long linkId)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getLinkById(linkId);
}

// Reads a column by name as a whole number. QVariant turns null or text that is not a number into
// 0, so callers cannot tell such a value from a stored 0.
long dbV6DemandLong(const QSqlQuery& query, const char* column)
{
    return static_cast<long>(DBTools_V6::columnValue(query, QString::fromLatin1(column)).toLongLong());
}

} // namespace

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool DemandStoreV6::writeDecisionPoint(DecisionPoint* point, bool ownTxn)
{
    QSqlDatabase& db = connection();
    // Tested before the transaction is opened, so the early exit leaves none behind. A null point
    // is a failure, but a null routing or interval in the writers below is not.
    if (!point)
        return false;
    // When ownTxn is false the caller's transaction is used and the caller must act on a false
    // result; nothing is undone here.
    if (ownTxn && !beginOwnTransaction())
        return false;
    // Held as qlonglong because a plain long is ambiguous among the QVariant constructors and
    // could not be passed to bindValue directly.
    const qlonglong net = netId();

    bool result = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DecisionPoint(NetId, deciPointID, deciPointName, linkID, X, Y, Z) "
                                     "values(:NetId, :deciPointID, :deciPointName, :linkID, :X, :Y, :Z)"));
        // The network id is bound here because DemandRowBinder is shared with the single-network
        // store, whose statements have no :NetId placeholder. Leaving this line out would leave
        // the column without its value.
        query.bindValue(QStringLiteral(":NetId"), net);
        DemandRowBinder::bind(query, *point);
        query.exec();
        result = DbFailureList::validateQuery(query);
    }

    // Every routing, even after a failure, then the ratios per interval.
    result = DemandRecordHelper::writeRoutingsAndRatios(*this, point, result);

    // The outcome of finishing the transaction is what the caller gets, so a true result covers
    // the inserts and the end of the transaction.
    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}

// Writes the Routing row and then its links, all under the same network id. A null routing is
// treated as nothing to do and returns true.
bool DemandStoreV6::writeRouting(Routing* routing, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (!routing)
        return true;
    if (ownTxn && !beginOwnTransaction())
        return false;
    const qlonglong net = netId();

    // This value is set by the routing row and afterwards only lowered by the links: once false,
    // it stays false to the end.
    bool result = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into Routing(NetId, routingID, deciPointID, routingName, proportion) "
                                     "values(:NetId, :routingID, :deciPointID, :routingName, :proportion)"));
        query.bindValue(QStringLiteral(":NetId"), net);
        DemandRowBinder::bind(query, *routing);
        query.exec();
        result = DbFailureList::validateQuery(query);
    }

    // The links, even when the routing row failed.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingLink(NetId, routingID, linkID, num1, num2) "
                                 "values(:NetId, :routingID, :linkID, :num1, :num2)"));
    // num1 and num2 preserve the nested lists of mllLink. readRouting sorts by both and begins a
    // new group wherever num1 changes, so a change to this numbering has to be made in both
    // places.
    DemandRecordHelper::forEachRoutingLink(*routing, [&](const Link* link, int num1, int num2) {
        query.bindValue(QStringLiteral(":NetId"), net);
        DemandRowBinder::bindRoutingLink(query, routing->routingID, link, num1, num2);
        query.exec();
        // validateQuery is the left operand so that it is called for each link, even after an
        // earlier failure. With the operands swapped, failures after the first would go
        // unrecorded.
        result = DbFailureList::validateQuery(query) && result;
    });

    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}

// Stores the ratios of one time interval, one row each. The time span given to the binder is the
// caller's startTime and the interval's endTime.
bool DemandStoreV6::writeRoutingFlowRatio(long startTime, RoutingFlowByInterval* interval, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (!interval)
        return true;
    if (ownTxn && !beginOwnTransaction())
        return false;

    // True from the start, since an interval with no ratios, or with null entries alone, has
    // nothing that could fail.
    bool result = true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingFLowRatio(NetId, RoutingFLowRatioID, routingID, startDateTime, "
                                 "endDateTime, ratio) values(:NetId, :RoutingFLowRatioID, :routingID, "
                                 ":startDateTime, :endDateTime, :ratio)"));
    for (const RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
        if (!ratio)
            continue;
        // Bound inside the loop together with the row's other values, after the null test, so each
        // executed row has its full set.
        query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
        DemandRowBinder::bind(query, *ratio, startTime, interval->endTime);
        query.exec();
        result = DbFailureList::validateQuery(query) && result;
    }

    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}

// Inserts one lane pair. To make several pairs succeed or fail together, the caller opens the
// transaction and passes ownTxn as false; otherwise each call stands alone.
bool DemandStoreV6::writeRoutingLaneConnector(long routingID, long connID, long laneID1, long laneID2, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (ownTxn && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingLaneConnector(NetId, routingID, connID, laneID1, laneID2) "
                                 "values(:NetId, :routingID, :connID, :laneID1, :laneID2)"));
    // The cast avoids the ambiguity between long and the QVariant constructors.
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId()));
    DemandRowBinder::bindRoutingLaneConnector(query, routingID, connID, laneID1, laneID2);
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}

// Writes the point's row first and its intervals after it, each with the point's id as parent key.
// The intervals are tried even if the point's row failed, so that their failures are recorded too.
bool DemandStoreV6::writeDeparturePoint(const DeparturePoint& point, bool ownTxn)
{
    QSqlDatabase& db = connection();
    if (ownTxn && !beginOwnTransaction())
        return false;
    const qlonglong net = netId();

    bool result = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DeparturePoint(NetId, departurePointID, linkID, name) "
                                     "values(:NetId, :departurePointID, :linkID, :name)"));
        query.bindValue(QStringLiteral(":NetId"), net);
        DemandRowBinder::bind(query, point);
        query.exec();
        result = DbFailureList::validateQuery(query);
    }

    // "interval" is a key word of the server's dialect: quoted (as its folded lower case).
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into DepartureInterval(NetId, departureIntervalD, departurePointID, "
                                 "\"interval\", vehiCount, vehiCons) values(:NetId, :departureIntervalD, "
                                 ":departurePointID, :interval, :vehiCount, :vehiCons)"));
    // A point without intervals skips the loop and its result is that of the parent row.
    for (const DepartureInterval& interval : qAsConst(point.mlInterval)) {
        query.bindValue(QStringLiteral(":NetId"), net);
        DemandRowBinder::bind(query, interval, point.departurePointID);
        query.exec();
        result = DbFailureList::validateQuery(query) && result;
    }

    if (ownTxn)
        return finishOwnTransaction(result);
    return result;
}

// ------------------------------------------------------------------------------------
// Readers
// ------------------------------------------------------------------------------------

bool DemandStoreV6::appendDecisionPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // Ids are looked up per network, so the condition on NetId is needed to keep out the points of
    // other networks in the same tables. Failures go to the DbFailureList::add callback.
    return IdListReader::appendChecked(
        db, netId(), QStringLiteral("DecisionPoint"),
        QStringLiteral("select deciPointID from DecisionPoint where NetId = %1 order by deciPointID")
            .arg(qlonglong(netId())),
        ids, &DbFailureList::add);
}

// Reads the point's row, resolves its link and leaves routings and intervals to the helper. The
// new object belongs to the caller. Null means that the row could not be read or that its link is
// not in gNet.
DecisionPoint* DemandStoreV6::readDecisionPoint(long deciPointID)
{
    QSqlDatabase& db = connection();
    QSqlQuery row(db);
    row.exec(QStringLiteral("select * from DecisionPoint where NetId = %1 and deciPointID = %2")
                 .arg(qlonglong(netId()))
                 .arg(qlonglong(deciPointID)));
    // The result of exec needs no test of its own: next returns false on a statement that failed,
    // so failure and a missing row both end here.
    if (!row.next())
        return nullptr;
    // Resolved before the allocation, so that a point whose link is unknown can be dropped without
    // cleaning up.
    Link* link = dbV6DemandLink(dbV6DemandLong(row, "linkID"));
    if (!link)
        return nullptr;

    auto* point = new DecisionPoint;
    point->deciPointID = dbV6DemandLong(row, "deciPointID");
    point->deciPointName = DBTools_V6::columnValue(row, QStringLiteral("deciPointName")).toString();
    point->X = DBTools_V6::columnValue(row, QStringLiteral("x")).toDouble();
    point->Y = DBTools_V6::columnValue(row, QStringLiteral("y")).toDouble();
    point->Z = DBTools_V6::columnValue(row, QStringLiteral("z")).toDouble();
    point->mpLink = link;
    // row stays in scope until the method ends, so its result set is released by hand before the
    // helper runs more statements on this connection.
    row.finish();

    DemandRecordHelper::readRoutingsAndIntervals(*this, point);
    return point;
}

// Appends the ids in ascending order and leaves earlier entries of ids in place. Both conditions
// are needed, as a decision point id is matched within its network.
bool DemandStoreV6::appendRoutingIds(long deciPointID, QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return IdListReader::appendChecked(
        db, netId(), QStringLiteral("Routing"),
        QStringLiteral("select routingID from Routing where NetId = %1 and deciPointID = %2 "
                       "order by routingID")
            .arg(qlonglong(netId()))
            .arg(qlonglong(deciPointID)),
        ids, &DbFailureList::add);
}

// Reads the routing's row and rebuilds mllLink from its RoutingLink rows, where the single-network
// store takes the links from a stage filled earlier. A routing that ends up with no known link is
// deleted and null is returned; otherwise the caller owns the object.
Routing* DemandStoreV6::readRouting(long routingID)
{
    QSqlDatabase& db = connection();
    auto* routing = new Routing;
    {
        QSqlQuery row(db);
        row.exec(QStringLiteral("select * from Routing where NetId = %1 and routingID = %2")
                     .arg(qlonglong(netId()))
                     .arg(qlonglong(routingID)));
        if (row.next()) {
            routing->routingID = dbV6DemandLong(row, "routingID");
            routing->routingName = DBTools_V6::columnValue(row, QStringLiteral("routingName")).toString();
            routing->proportion = DBTools_V6::columnValue(row, QStringLiteral("proportion")).toDouble();
        }
    }

    QSqlQuery query(db);
    // The grouping below compares each row with the one before it, so rows of equal num1 must
    // arrive together. The sort on num2 fixes the order of links inside a group.
    query.exec(QStringLiteral("select linkID, num1 from RoutingLink where NetId = %1 and routingID = %2 "
                              "order by num1, num2")
                   .arg(qlonglong(netId()))
                   .arg(qlonglong(routing->routingID)));
    QList<Link*> group;
    // If the first row's num1 is not 0 it differs from this start value, but the group is still
    // empty then, so no empty list is appended.
    long previous = 0;
    while (query.next()) {
        Link* link = dbV6DemandLink(static_cast<long>(query.value(0).toLongLong()));
        const long num1 = static_cast<long>(query.value(1).toLongLong());
        // A change of num1 closes the current group. Rows with num1 0, 0, 1 and links 11, 12, 20
        // close [11, 12] at the third row, and mllLink ends as [[11, 12], [20]].
        if (num1 != previous && !group.isEmpty()) {
            routing->mllLink.append(group);
            group.clear();
        }
        // A link missing from gNet is left out while previous still moves on. If no link of a
        // group is known, the whole group disappears: with num1 0, 1 and 2 and the links of 1
        // unknown, two groups remain, and the position in mllLink no longer equals num1.
        if (link)
            group.append(link);
        previous = num1;
    }
    // No later row closes the last group, so it is appended here.
    if (!group.isEmpty())
        routing->mllLink.append(group);

    if (routing->mllLink.isEmpty()) {
        delete routing;
        return nullptr;
    }
    return routing;
}

// Appends new ratio objects in order of their end time and hands them to the owner of the list.
// The result is true even if the statement fails, in which case ratios is unchanged.
bool DemandStoreV6::readRoutingPartition(QList<RoutingFLowRatio*>& ratios, long routingID)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select * from RoutingFlowRatio where NetId = %1 and routingID = %2 "
                                  "order by endDateTime")
                       .arg(qlonglong(netId()))
                       .arg(qlonglong(routingID)))) {
        while (query.next()) {
            auto* ratio = new RoutingFLowRatio;
            ratio->RoutingFLowRatioID = dbV6DemandLong(query, "RoutingFlowRatioID");
            ratio->routingID = routingID;
            ratio->startDateTime = dbV6DemandLong(query, "startDateTime");
            ratio->endDateTime = dbV6DemandLong(query, "endDateTime");
            ratio->ratio = DBTools_V6::columnValue(query, QStringLiteral("ratio")).toDouble();
            ratios.append(ratio);
        }
    }
    return true;
}

// Gives the lane pairs stored for a routing on one connector, ordered by laneID1 and then laneID2.
// The list is empty if the connector is unknown or the statement fails.
QList<LCStruct*> DemandStoreV6::readRoutingLaneConnectors(long routingID, long connID)
{
    QSqlDatabase& db = connection();
    QList<LCStruct*> result;
    Connector* connector = nullptr;
    {
        // The block limits the lock to the lookup, so other loader threads do not wait for the
        // database query that follows.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        connector = gNet.getConnectorById(connID);
    }
    if (!connector)
        return result;

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select laneID1, laneID2 from RoutingLaneConnector where NetId = %1 and "
                                   "routingID = %2 and connID = %3 order by laneID1, laneID2")
                        .arg(qlonglong(netId()))
                        .arg(qlonglong(routingID))
                        .arg(qlonglong(connID))))
        return result;
    while (query.next()) {
        const long laneID1 = static_cast<long>(query.value(0).toLongLong());
        const long laneID2 = static_cast<long>(query.value(1).toLongLong());
        // The helper receives the connector to test the pair, so a stored row does not necessarily
        // yield an entry.
        DemandRecordHelper::appendLanePairIfConnected(result, connector, laneID1, laneID2);
    }
    return result;
}

// Runs its own query instead of going through IdListReader. On failure it returns false before any
// id is appended, so ids keeps its earlier content.
bool DemandStoreV6::appendDeparturePointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select departurePointID from DeparturePoint where NetId = %1 order by departurePointID")
                   .arg(qlonglong(netId())));
    if (!DbFailureList::validateQuery(query))
        return false;
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return true;
}

// Reads a departure point and its intervals for this network. The compositions have to be complete
// before the call, since vehiCons is stored as a code and resolved against them.
DeparturePoint* DemandStoreV6::readDeparturePoint(const QHash<long, VehicleComposition>& compositions,
                                                  long departurePointID)
{
    QSqlDatabase& db = connection();
    const qlonglong net = netId();
    QSqlQuery row(db);
    row.exec(QStringLiteral("select * from DeparturePoint where NetId = %1 and departurePointID = %2")
                 .arg(net)
                 .arg(qlonglong(departurePointID)));
    // The point is allocated after this test, so there is nothing to free when the row is missing
    // or the statement failed.
    if (!row.next())
        return nullptr;
    auto* point = new DeparturePoint;
    point->departurePointID = departurePointID;
    point->name = DBTools_V6::columnValue(row, QStringLiteral("name")).toString();
    // May be null when the link is not in gNet; the point is returned all the same, whereas
    // readDecisionPoint gives up in that case.
    point->mpLink = dbV6DemandLink(dbV6DemandLong(row, "linkID"));
    row.finish();

    QSqlQuery query(db);
    // If this statement fails, the loop ends at once and the point is returned without intervals.
    query.exec(QStringLiteral("select * from DepartureInterval where NetId = %1 and departurePointID = %2 "
                              "order by departureIntervalD")
                   .arg(net)
                   .arg(qlonglong(departurePointID)));
    // Running start time, beginning at 1 and advanced by each interval's length. Lengths of 900
    // and 600 give the starts 1 and 901 and leave 1501 as the next start. The stored rows hold no
    // start time, so the order by departureIntervalD decides the result.
    long start = 1;
    while (query.next()) {
        DepartureInterval interval;
        interval.departureIntervalD = dbV6DemandLong(query, "departureIntervalD");
        interval.interval = DBTools_V6::columnValue(query, QStringLiteral("interval")).toInt();
        interval.vehiCount = DBTools_V6::columnValue(query, QStringLiteral("vehiCount")).toInt();
        interval.vehiCons = VehicleComposition::findVcByCode(compositions, dbV6DemandLong(query, "vehiCons"));
        interval.startTime = static_cast<int>(start);
        point->mlInterval.append(interval);
        start += interval.interval;
    }
    return point;
}
