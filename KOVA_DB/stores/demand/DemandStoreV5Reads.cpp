// Readers of the demand side on single-network databases: routings (from the routing stage
// the loader fills before the decision points), flow ratios, decision points, departure
// points and their id lists.
// Decision and departure points are read concurrently in the loader's worker threads,
// each on its own connection: gNet's tables are only touched under gNet.tableLock(), the
// routing stage only under its lock.
#include "DemandStoreV5.h"

#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <mutex>

#include "Connector.h"
#include "DbFailureList.h"
#include "DecisionPoint.h"
#include "DemandLookups.h"
#include "DemandRecordHelper.h"
#include "DeparturePoint.h"
#include "IdListReader.h"
#include "LCStruct.h"
#include "Link.h"
#include "Net.h"
#include "RoadRows.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace dbdemand {

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool demandAppendIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    // The -1 fills the argument where the multi-network store passes its network id; the
    // statements in this store have no such condition. Failures are reported through the
    // DbFailureList::add callback.
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DbFailureList::add);
}


} // namespace dbdemand

// ------------------------------------------------------------------------------------
// Routing caches
// ------------------------------------------------------------------------------------

// ------------------------------------------------------------------------------------
// Routings and flow ratios
// ------------------------------------------------------------------------------------

Routing* DemandStoreV5::readRouting(long routingID)
{
    // The links of a routing come from the stage, already grouped in mllLink, and the database
    // supplies just the id, name and proportion. The stage must therefore be filled before this
    // runs. The result is null when the stage has no entry for the id or the entry has no links.
    QSqlDatabase& db = connection();

    Routing* routing = nullptr;
    {
        // The lock ends with this block, so other workers are not held up while the statement
        // below runs.
        std::lock_guard<std::mutex> lock(mpStage->mutex);
        // Handed out: the caller owns it from here on.
        routing = mpStage->routings.take(routingID);
        if (!routing)
            return nullptr;
        // The routing has already left the stage, so it has to be deleted here or nobody would own
        // it.
        if (routing->mllLink.isEmpty()) {
            delete routing;
            return nullptr;
        }
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // When the statement fails or finds no row, the routing is still returned with its links and
    // with the field values it had in the stage.
    if (query.exec(QStringLiteral("select * from Routing where routingID = %1").arg(qlonglong(routingID))) &&
        query.next()) {
        const dbioroad::RowColumns columns(query);
        // The columns are converted into locals before the lock is taken, which keeps the locked
        // part down to three assignments.
        const long id = dbdemand::demandWhole(columns.value(query, QStringLiteral("routingID")));
        const QString name = columns.text(query, QStringLiteral("routingName"));
        const double proportion = columns.real(query, QStringLiteral("proportion"));
        std::lock_guard<std::mutex> lock(mpStage->mutex);
        routing->routingID = id;
        routing->routingName = name;
        routing->proportion = proportion;
    }
    return routing;
}

// Adds the ids in ascending order to whatever ids already holds; the list is not cleared.
bool DemandStoreV5::appendRoutingIds(long deciPointID, QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbdemand::demandAppendIds(
        db, QStringLiteral("Routing"),
        QStringLiteral("select routingID from Routing where deciPointID = %1 order by routingID")
            .arg(qlonglong(deciPointID)),
        ids);
}

// Appends the ratios of one routing, sorted by the end of their time span. The objects are
// allocated here and pass to the owner of the list.
bool DemandStoreV5::readRoutingPartition(QList<RoutingFLowRatio*>& ratios, long routingID)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed statement looks to the caller like a routing without ratios: nothing is appended
    // and the result is true.
    if (!query.exec(QStringLiteral("select * from RoutingFlowRatio where routingID = %1 order by endDateTime")
                        .arg(qlonglong(routingID))))
        return true;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        auto* ratio = new RoutingFLowRatio;
        ratio->RoutingFLowRatioID = long(columns.whole(query, QStringLiteral("RoutingFlowRatioID")));
        // The query filters on this id, so the argument is used and the column need not be read.
        ratio->routingID = routingID;
        ratio->startDateTime = long(columns.whole(query, QStringLiteral("startDateTime")));
        ratio->endDateTime = long(columns.whole(query, QStringLiteral("endDateTime")));
        ratio->ratio = columns.real(query, QStringLiteral("ratio"));
        ratios.append(ratio);
    }
    return true;
}

// Returns the stored lane pairs for one routing on one connector, sorted by both lane ids. An
// unknown connector or a failed statement gives an empty list.
QList<LCStruct*> DemandStoreV5::readRoutingLaneConnectors(long routingID, long connID)
{
    QSqlDatabase& db = connection();
    QList<LCStruct*> result;
    const Connector* connector = dbdemand::demandConnectorById(connID);
    if (!connector)
        return result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select laneID1, laneID2 from RoutingLaneConnector where routingID = %1 and "
                                   "connID = %2 order by laneID1, laneID2")
                        .arg(qlonglong(routingID))
                        .arg(qlonglong(connID))))
        return result;
    while (query.next()) {
        const long laneID1 = dbdemand::demandWhole(query.value(0));
        const long laneID2 = dbdemand::demandWhole(query.value(1));
        // The connector is passed along so that the helper can check the pair against it, which
        // means the result may be shorter than the number of rows.
        DemandRecordHelper::appendLanePairIfConnected(result, connector, laneID1, laneID2);
    }
    return result;
}

// ------------------------------------------------------------------------------------
// Decision points and departure points
// ------------------------------------------------------------------------------------

bool DemandStoreV5::appendDecisionPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbdemand::demandAppendIds(db, QStringLiteral("DecisionPoint"),
                                     QStringLiteral("select deciPointID from DecisionPoint order by deciPointID"), ids);
}

bool DemandStoreV5::appendDeparturePointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbdemand::demandAppendIds(
        db, QStringLiteral("DeparturePoint"),
        QStringLiteral("select departurePointID from DeparturePoint order by departurePointID"), ids);
}

// Builds the point from its own row and then lets the helper add routings and intervals. The
// result is null when the statement fails, no row exists or the link is not found; otherwise the
// caller owns the new object.
DecisionPoint* DemandStoreV5::readDecisionPoint(long deciPointID)
{
    QSqlDatabase& db = connection();

    DecisionPoint* point = nullptr;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(
                QStringLiteral("select * from DecisionPoint where deciPointID = %1").arg(qlonglong(deciPointID))) ||
            !row.next())
            return nullptr;
        const dbioroad::RowColumns columns(row);
        // The link is resolved before the point is allocated, so giving up on an unknown link has
        // nothing to free.
        Link* link = dbdemand::demandLinkById(long(columns.whole(row, QStringLiteral("linkID"))));
        if (!link)
            return nullptr;
        point = new DecisionPoint;
        point->deciPointID = long(columns.whole(row, QStringLiteral("deciPointID")));
        point->deciPointName = columns.text(row, QStringLiteral("deciPointName"));
        point->X = columns.real(row, QStringLiteral("x"));
        point->Y = columns.real(row, QStringLiteral("y"));
        point->Z = columns.real(row, QStringLiteral("z"));
        point->mpLink = link;
    }

    // The row query went out of scope with the block above, so its result set is closed before
    // further statements run on this connection.
    DemandRecordHelper::readRoutingsAndIntervals(*this, point);
    return point;
}

// Builds a departure point with its intervals and passes it to the caller. The compositions must
// be loaded beforehand, because each interval looks up its vehicle composition in them by code.
DeparturePoint* DemandStoreV5::readDeparturePoint(const QHash<long, VehicleComposition>& compositions,
                                                  long departurePointID)
{
    QSqlDatabase& db = connection();

    auto* point = new DeparturePoint;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(QStringLiteral("select * from DeparturePoint where departurePointID = %1")
                          .arg(qlonglong(departurePointID))) ||
            !row.next()) {
            // The point was allocated before the query ran, so this exit has to free it.
            delete point;
            return nullptr;
        }
        const dbioroad::RowColumns columns(row);
        point->departurePointID = departurePointID;
        point->name = columns.text(row, QStringLiteral("name"));
        // An unknown link does not reject the point, unlike in readDecisionPoint: mpLink is then
        // null and callers must allow for that.
        point->mpLink = dbdemand::demandLinkById(long(columns.whole(row, QStringLiteral("linkID"))));
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // If the intervals cannot be read, the point is still returned with an empty mlInterval.
    if (!query.exec(QStringLiteral("select * from DepartureInterval where departurePointID = %1 "
                                   "order by departureIntervalD")
                        .arg(qlonglong(departurePointID))))
        return point;
    const dbioroad::RowColumns columns(query);
    // Start times are not read from the table but summed from the interval lengths, beginning at
    // 1. Lengths of 600, 300 and 300 give the starts 1, 601 and 901. This relies on the order by
    // departureIntervalD above: in another order the same rows would get other start times.
    long start = 1;
    while (query.next()) {
        DepartureInterval interval;
        interval.departureIntervalD = long(columns.whole(query, QStringLiteral("departureIntervalD")));
        interval.interval = int(columns.whole(query, QStringLiteral("interval")));
        interval.vehiCount = int(columns.whole(query, QStringLiteral("vehiCount")));
        interval.vehiCons =
            VehicleComposition::findVcByCode(compositions, long(columns.whole(query, QStringLiteral("vehiCons"))));
        interval.startTime = static_cast<int>(start);
        point->mlInterval.append(interval);
        start += interval.interval;
    }
    return point;
}

// ------------------------------------------------------------------------------------
// Vehicle types and compositions
// ------------------------------------------------------------------------------------
