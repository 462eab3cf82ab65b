// Writers of the demand side on single-network databases: decision points with their
// routings, route links and flow ratios per time interval, routing lane connectors, and
// departure points with their intervals. Each statement is prepared once per call and rebound per
// row. A writer with its own transaction never commits a partial record.
#include "DemandStoreV5.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "DecisionPoint.h"
#include "DemandRecordHelper.h"
#include "DemandRowBinder.h"
#include "DeparturePoint.h"
#include "Link.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace dbdemand {

// Runs a bound statement and records its failure.
inline bool execDemandRecorded(QSqlQuery& query)
{
    // The return value of exec is not used: the verdict comes from validateQuery, which inspects
    // the query afterwards, so the two calls must keep this order.
    query.exec();
    return DbFailureList::validateQuery(query);
}

} // namespace dbdemand

// ------------------------------------------------------------------------------------
// Decision points and routings
// ------------------------------------------------------------------------------------

bool DemandStoreV5::writeDecisionPoint(DecisionPoint* point, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // A missing point is a failure, whereas writeRouting and writeRoutingFlowRatio report success
    // for a null argument. The test comes before the transaction is opened, so this exit leaves
    // nothing to finish.
    if (!point)
        return false;
    // With ownTransaction false the rows join whatever transaction the caller has open. The caller
    // then has to act on a false result, because nothing is rolled back here.
    if (ownTransaction && !beginWriterTransaction())
        return false;

    bool ok = false;
    {
        // The inner block destroys this query before the routings are written over the same
        // connection.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DecisionPoint(deciPointID, deciPointName, linkID, X, Y, Z) "
                                     "values(:deciPointID, :deciPointName, :linkID, :X, :Y, :Z)"));
        DemandRowBinder::bind(query, *point);
        ok = dbdemand::execDemandRecorded(query);
    }

    // Every routing, even after a failure, then the ratios per interval.
    ok = DemandRecordHelper::writeRoutingsAndRatios(*this, point, ok);

    // The value returned by finishWriterTransaction replaces ok, so a writer with its own
    // transaction reports how the transaction ended and not just how the inserts went.
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// Writes one Routing row and then one RoutingLink row per link. A null routing counts as done and
// opens no transaction.
bool DemandStoreV5::writeRouting(Routing* routing, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    Q_UNUSED(netId())
    if (!routing)
        return true;
    if (ownTransaction && !beginWriterTransaction())
        return false;

    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into Routing(routingID, deciPointID, routingName, proportion) "
                                     "values(:routingID, :deciPointID, :routingName, :proportion)"));
        DemandRowBinder::bind(query, *routing);
        ok = dbdemand::execDemandRecorded(query);
    }

    // The links, even when the routing row failed.
    QSqlQuery query(db);
    // Prepared once outside the lambda, which captures the query by reference and binds its values
    // again for each link.
    query.prepare(QStringLiteral("insert into RoutingLink(routingID, linkID, num1, num2) "
                                 "values(:routingID, :linkID, :num1, :num2)"));
    DemandRecordHelper::forEachRoutingLink(*routing, [&](const Link* link, int num1, int num2) {
        DemandRowBinder::bindRoutingLink(query, routing->routingID, link, num1, num2);
        // The statement stands left of && so that it runs even when ok is already false. If the
        // second of three links fails, ok goes true, false, false, yet the third link is still
        // tried and its own failure recorded. Swapping the operands would skip it.
        ok = dbdemand::execDemandRecorded(query) && ok;
    });

    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// Writes one row per ratio of the interval. The start comes from the caller and the end from the
// interval, and both are handed to the binder beside the ratio.
bool DemandStoreV5::writeRoutingFlowRatio(long startTime, RoutingFlowByInterval* interval, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    Q_UNUSED(netId())
    if (!interval)
        return true;
    if (ownTransaction && !beginWriterTransaction())
        return false;

    // Starts as true because no parent row is written here: an interval without ratios inserts
    // nothing and succeeds.
    bool ok = true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingFLowRatio(RoutingFLowRatioID, routingID, startDateTime, "
                                 "endDateTime, ratio) values(:RoutingFLowRatioID, :routingID, :startDateTime, "
                                 ":endDateTime, :ratio)"));
    for (const RoutingFLowRatio* ratio : qAsConst(interval->mlRatio)) {
        // Null entries are passed over and do not affect the result.
        if (!ratio)
            continue;
        DemandRowBinder::bind(query, *ratio, startTime, interval->endTime);
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// Stores a single lane pair per call. With ownTransaction true each pair gets a transaction of its
// own, so a caller that needs several pairs to succeed or fail together must open one itself and
// pass false.
bool DemandStoreV5::writeRoutingLaneConnector(long routingID, long connID, long laneID1, long laneID2,
                                              bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into RoutingLaneConnector(routingID, connID, laneID1, laneID2) "
                                 "values(:routingID, :connID, :laneID1, :laneID2)"));
    DemandRowBinder::bindRoutingLaneConnector(query, routingID, connID, laneID1, laneID2);
    const bool ok = dbdemand::execDemandRecorded(query);
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// ------------------------------------------------------------------------------------
// Departure points
// ------------------------------------------------------------------------------------

bool DemandStoreV5::writeDeparturePoint(const DeparturePoint& point, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (ownTransaction && !beginWriterTransaction())
        return false;

    // Holds the outcome of the parent row first and is then narrowed by each interval, so one
    // failed row makes the whole record fail.
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into DeparturePoint(departurePointID, linkID, name) "
                                     "values(:departurePointID, :linkID, :name)"));
        DemandRowBinder::bind(query, point);
        ok = dbdemand::execDemandRecorded(query);
    }

    // "interval" is quoted: a key word in some dialects.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into DepartureInterval(departureIntervalD, departurePointID, \"interval\", "
                                 "vehiCount, vehiCons) values(:departureIntervalD, :departurePointID, :interval, "
                                 ":vehiCount, :vehiCons)"));
    for (const DepartureInterval& interval : qAsConst(point.mlInterval)) {
        // The parent key is taken from the point being written, which ties each interval to the
        // row inserted above.
        DemandRowBinder::bind(query, interval, point.departurePointID);
        ok = dbdemand::execDemandRecorded(query) && ok;
    }

    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// ------------------------------------------------------------------------------------
// Vehicle types and compositions
// ------------------------------------------------------------------------------------
