// Readers of the demand side and the vehicle types on single-network databases: the two
// routing caches the loader fills before the decision points, routings, flow ratios,
// decision points, departure points, vehicle types and compositions, and their id lists.
// Decision and departure points are read concurrently in the loader's worker threads,
// each on its own connection: gNet's tables are only touched under gNet.tableLock(), the
// routing caches only under routingCacheMutex().
#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <mutex>

#include "Connector.h"
#include "DBTools.h"
#include "DBToolsRoadRows.h"
#include "DBTools_V6.h"
#include "DecisionPoint.h"
#include "DemandRecordHelper.h"
#include "DeparturePoint.h"
#include "IdListReader.h"
#include "LCStruct.h"
#include "Link.h"
#include "Net.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "SpecialWords.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

// Both caches own the objects behind their pointers until an entry is taken out. The first is
// keyed by routing id, the second by routing id and then connector id. They are shared by all
// threads and connections, so the ids of two databases would collide; clearRoutingCaches empties
// them between loads.
QHash<long, Routing*> DBTools::mhRouting;
QHash<long, QHash<long, QList<LCStruct*>>> DBTools::mhRoutingLC;

namespace dbdemand {

inline Link* demandLinkById(long linkId)
{
    // The lock covers the lookup only, and the returned pointer is used after its release. The
    // links must therefore stay alive while the readers run; the lock just keeps the table from
    // changing during the search.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getLinkById(linkId);
}

inline Connector* demandConnectorById(long connId)
{
    // Takes the same mutex as the link lookup. It is a plain std::mutex, so calling either helper
    // while already holding it would block the thread for good.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getConnectorById(connId);
}

inline long demandWhole(const QVariant& value)
{
    return static_cast<long>(dbioroad::wholeOf(value));
}

// Appends the first column of every row of a statement over table to ids (see
// IdListReader::append).
inline bool demandAppendIds(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    // Hands addCallDbResult over as a function pointer, so the id reader can report outcomes to
    // DBTools without knowing the class.
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DBTools::addCallDbResult);
}

// Adds the heavy goods vehicle type when the database has none (under its Chinese name or,
// saved from an English vocabulary, under its English word).
inline void demandReadComposition(QSqlDatabase& db, long netId, const QSqlQuery& query,
                                  const dbioroad::RowColumns& columns, VehicleComposition& composition)
{
    // Fills the composition from the row on which the query stands, so the caller must have called
    // next() with success.
    composition.vehicleConsCode = long(columns.whole(query, QStringLiteral("vehicleConsCode")));
    composition.name = columns.text(query, QStringLiteral("name"));
    composition.isDefault = DemandRecordHelper::compositionIsDefault(columns.value(query, QStringLiteral("IsDefault")));
    // Runs a second statement on the same connection while the caller's query is still open, once
    // per composition. It uses the code just read, so the code has to be set before this line.
    composition.mlDetail = DBTools::selectVehicleConsDetail(db, netId, composition.vehicleConsCode);
}

} // namespace dbdemand

std::mutex& DBTools::routingCacheMutex()
{
    // A static inside the function is created on first use, and the language makes that step
    // thread-safe. The mutex is thus ready even if another static object calls in before this
    // file's own statics are set up.
    static std::mutex mutex;
    return mutex;
}

// ------------------------------------------------------------------------------------
// Routing caches
// ------------------------------------------------------------------------------------

void DBTools::selectRoutings(QSqlDatabase& db, long netId)
{
    // No multi-network namesake: above schema 5 the network's rows only.
    const QString statement =
        isMultiNetDatabase(db)
            ? QStringLiteral("select routingID, linkID, num1 from RoutingLink where NetId = %1 "
                             "order by routingID, num1, num2")
                  .arg(qlonglong(netId))
            : QStringLiteral("select routingID, linkID, num1 from RoutingLink order by routingID, num1, num2");
    // Forward-only reading spares the driver from keeping rows already passed, which suits the
    // single pass below. If the statement fails, the method returns with the cache unchanged.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;

    // The routings are collected in a local list first, so the cache lock is not held while rows
    // are read and links are looked up under the table lock. The two locks are never nested here,
    // which rules out a deadlock between them.
    QList<Routing*> read;
    Routing* current = nullptr;
    QList<Link*> group;
    long previousRouting = 0;
    long previousNum1 = 0;
    // Closes the routing in progress: stores its last group and then keeps or deletes it. It does
    // nothing when no routing is open, so it can be called before the first row and again after an
    // empty result.
    const auto finish = [&]() {
        if (!current)
            return;
        if (!group.isEmpty())
            current->mllLink.append(group);
        group.clear();
        if (current->mllLink.isEmpty())
            delete current; // none of its links is loaded
        else
            read.append(current);
        current = nullptr;
    };
    while (query.next()) {
        const long routingId = dbdemand::demandWhole(query.value(0));
        const long linkId = dbdemand::demandWhole(query.value(1));
        const long num1 = dbdemand::demandWhole(query.value(2));
        // Relies on the order by routingID: a routing whose rows were scattered would be built
        // several times. The test for a null current covers the first row even if its id equals
        // the initial 0.
        if (!current || routingId != previousRouting) {
            finish();
            current = new Routing;
            current->routingID = routingId;
        }
        Link* link = dbdemand::demandLinkById(linkId);
        // A new num1 opens the next group of links. Rows (7, A, 1), (7, B, 1), (7, C, 2) give
        // routing 7 the groups [A, B] and [C]. After a change of routing the group is already
        // empty, so the num1 left from the previous routing cannot cause an extra group.
        if (num1 != previousNum1 && !group.isEmpty()) {
            current->mllLink.append(group);
            group.clear();
        }
        // A link that is not loaded is left out, but its num1 is still remembered. If no link of a
        // group is found, the group stays empty and is not added, so mllLink holds no empty lists.
        if (link)
            group.append(link);
        previousRouting = routingId;
        previousNum1 = num1;
    }
    // The loop closes a routing only when the next one begins, so the last one needs this call;
    // without it, it would be lost and leaked.
    finish();

    // Routings displaced by a second load are gathered under the lock and deleted after it, which
    // keeps the locked part short. A routing handed out earlier is no longer in the hash, so it
    // cannot be among them.
    QList<Routing*> replaced;
    {
        std::lock_guard<std::mutex> lock(routingCacheMutex());
        for (Routing* routing : qAsConst(read)) {
            if (Routing* cached = mhRouting.value(routing->routingID, nullptr))
                replaced.append(cached); // the cache's own: nobody took it out
            mhRouting.insert(routing->routingID, routing);
        }
    }
    qDeleteAll(replaced);
}

void DBTools::selectRoutingLCs(QSqlDatabase& db, long netId)
{
    const QString statement =
        isMultiNetDatabase(db)
            ? QStringLiteral("select routingID, connID, laneID1, laneID2 from RoutingLaneConnector where NetId = %1 "
                             "order by routingID, connID, laneID1, laneID2")
                  .arg(qlonglong(netId))
            : QStringLiteral("select routingID, connID, laneID1, laneID2 from RoutingLaneConnector "
                             "order by routingID, connID, laneID1, laneID2");
    // As with the routings, a failed statement leaves the cached lane pairs as they were.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return;

    // Lists per (routing, connector) pair, stored once all rows are read.
    QList<QPair<QPair<long, long>, QList<LCStruct*>>> lists;
    QList<LCStruct*> current;
    long previousRouting = 0;
    long previousConn = 0;
    bool first = true;
    // Files the list under the ids of the previous row, since it is called when the current row
    // already belongs to the next pair. A list without lane pairs is not filed, so it neither
    // creates nor replaces a cache entry.
    const auto store = [&]() {
        if (!current.isEmpty())
            lists.append(qMakePair(qMakePair(previousRouting, previousConn), current));
        current.clear();
    };
    while (query.next()) {
        const long routingId = dbdemand::demandWhole(query.value(0));
        const long connId = dbdemand::demandWhole(query.value(1));
        const long laneID1 = dbdemand::demandWhole(query.value(2));
        const long laneID2 = dbdemand::demandWhole(query.value(3));
        // The comparison must come before the previous ids are overwritten, or the finished list
        // would be filed under the new key. The flag first keeps the initial zeros from being
        // taken for a real pair.
        if (!first && (routingId != previousRouting || connId != previousConn))
            store();
        first = false;
        previousRouting = routingId;
        previousConn = connId;

        const Connector* connector = dbdemand::demandConnectorById(connId);
        // Skips lane pairs the current list already holds, so repeated rows yield one entry: rows
        // (1, 2), (1, 2), (1, 3) offer just (1, 2) and (1, 3) to the helper. The search runs over
        // one routing and connector, so the same lanes may appear again under another routing.
        const bool known = std::any_of(current.cbegin(), current.cend(), [&](const LCStruct* pair) {
            return pair->laneID1 == laneID1 && pair->laneID2 == laneID2;
        });
        if (connector && !known)
            DemandRecordHelper::appendLanePairIfConnected(current, connector, laneID1, laneID2);
    }
    // Files the list of the last pair, which no following row has closed. With no rows at all
    // there is nothing to file.
    if (!first)
        store();

    QList<LCStruct*> replaced;
    {
        std::lock_guard<std::mutex> lock(routingCacheMutex());
        for (const auto& entry : qAsConst(lists)) {
            // The outer operator[] creates the inner hash on the first connector of a routing. The
            // reference is used within this pass only, because a later insertion into the outer
            // hash could move its contents.
            QHash<long, QList<LCStruct*>>& perConnector = mhRoutingLC[entry.first.first];
            // The old pointers have to be fetched before insert overwrites the list, otherwise
            // nothing would refer to them any more. For a new key, value() gives an empty list and
            // nothing is added.
            replaced.append(perConnector.value(entry.first.second)); // the cache's own
            perConnector.insert(entry.first.second, entry.second);
        }
    }
    qDeleteAll(replaced);
}

void DBTools::clearRoutingCaches()
{
    // The pointers are copied out and both hashes emptied in one locked step, so another thread
    // finds either the full caches or empty ones. Deleting follows without the lock, when no
    // lookup can reach the objects through the caches.
    QList<Routing*> routings;
    QList<LCStruct*> pairs;
    {
        std::lock_guard<std::mutex> lock(routingCacheMutex());
        routings = mhRouting.values();
        for (const auto& perConnector : qAsConst(mhRoutingLC))
            for (const QList<LCStruct*>& list : perConnector)
                pairs.append(list);
        mhRouting.clear();
        mhRoutingLC.clear();
    }
    // What nobody took out of the caches is the caches' own.
    qDeleteAll(routings);
    // The lane pairs are deleted one by one, because the lists hold bare pointers and destroying a
    // list does not free them.
    qDeleteAll(pairs);
}

// ------------------------------------------------------------------------------------
// Routings and flow ratios
// ------------------------------------------------------------------------------------

Routing* DBTools::selectRoutingByID(QSqlDatabase& db, long netId, long routingID)
{
    // The multi-network form goes to its own reader before the cache is looked at here.
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoutingByID(db, netId, routingID);

    // The links come from the cache and the name and proportion from the database. selectRoutings
    // must have run before, since an id that is not cached gives null even if its row exists in
    // Routing.
    Routing* routing = nullptr;
    {
        std::lock_guard<std::mutex> lock(routingCacheMutex());
        // Handed out: the caller owns it from here on.
        routing = mhRouting.take(routingID);
        if (!routing)
            return nullptr;
        // A routing without link groups is of no use to the caller. It has already left the cache
        // and belongs to nobody else, so it must be deleted here.
        if (routing->mllLink.isEmpty()) {
            delete routing;
            return nullptr;
        }
    }

    // The statement runs without the cache lock, so worker threads do not wait for each other's
    // queries. If it fails or finds no row, the routing is still returned with its links, but
    // without the values set below.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("select * from Routing where routingID = %1").arg(qlonglong(routingID))) &&
        query.next()) {
        // The values are read into locals first, so that no column access happens while the mutex
        // is held.
        const dbioroad::RowColumns columns(query);
        const long id = dbdemand::demandWhole(columns.value(query, QStringLiteral("routingID")));
        const QString name = columns.text(query, QStringLiteral("routingName"));
        const double proportion = columns.real(query, QStringLiteral("proportion"));
        std::lock_guard<std::mutex> lock(routingCacheMutex());
        routing->routingID = id;
        routing->routingName = name;
        routing->proportion = proportion;
    }
    return routing;
}

bool DBTools::selectRoutingIDs(QSqlDatabase& db, long netId, long deciPointID, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoutingIDs(db, netId, deciPointID, ids);
    // Ascending ids make the order of the routings repeatable between loads. The ids are added
    // behind whatever the caller's list already contains.
    return dbdemand::demandAppendIds(
        db, QStringLiteral("Routing"),
        QStringLiteral("select routingID from Routing where deciPointID = %1 order by routingID")
            .arg(qlonglong(deciPointID)),
        ids);
}

bool DBTools::selectRoutingPartitionByID(QSqlDatabase& db, long netId, QList<RoutingFLowRatio*>& ratios, long routingID)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoutingPartitionByID(db, netId, ratios, routingID);
    // A statement that fails counts as no ratios: the list stays as it was and the result is true,
    // so the caller cannot tell this from a routing without ratios.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from RoutingFlowRatio where routingID = %1 order by endDateTime")
                        .arg(qlonglong(routingID))))
        return true;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        // The new objects pass to the caller with the list. The routing id is taken from the
        // argument, which the where clause has already matched, and the order by endDateTime puts
        // the ratios in order of their end.
        auto* ratio = new RoutingFLowRatio;
        ratio->RoutingFLowRatioID = long(columns.whole(query, QStringLiteral("RoutingFlowRatioID")));
        ratio->routingID = routingID;
        ratio->startDateTime = long(columns.whole(query, QStringLiteral("startDateTime")));
        ratio->endDateTime = long(columns.whole(query, QStringLiteral("endDateTime")));
        ratio->ratio = columns.real(query, QStringLiteral("ratio"));
        ratios.append(ratio);
    }
    return true;
}

QList<LCStruct*> DBTools::selectRoutingLaneConnector(QSqlDatabase& db, long netId, long routingID, long connID)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectRoutingLaneConnector(db, netId, routingID, connID);
    // Reads the table directly and leaves mhRoutingLC alone. The caller gets new lane pair objects
    // and has to delete them, while those in the cache stay the cache's.
    QList<LCStruct*> result;
    const Connector* connector = dbdemand::demandConnectorById(connID);
    // Without the connector the lane pairs cannot be checked, so the empty list is returned before
    // any statement is run.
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
        // The helper is given the connector to judge the pair. Repeated rows are not filtered out
        // before the call, unlike in selectRoutingLCs.
        DemandRecordHelper::appendLanePairIfConnected(result, connector, laneID1, laneID2);
    }
    return result;
}

// ------------------------------------------------------------------------------------
// Decision points and departure points
// ------------------------------------------------------------------------------------

bool DBTools::selectDecisionPointIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDecisionPointIDs(db, netId, ids);
    // Lists the points by their stored rows, whether or not their link is loaded.
    // selectDecisionPointByID can therefore return null for an id from this list, and the caller
    // has to expect that.
    return dbdemand::demandAppendIds(db, QStringLiteral("DecisionPoint"),
                                     QStringLiteral("select deciPointID from DecisionPoint order by deciPointID"), ids);
}

bool DBTools::selectDeparturePointIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDeparturePointIds(db, netId, ids);
    // Just the ids are read here; each worker can then fetch its points by id over its own
    // connection.
    return dbdemand::demandAppendIds(
        db, QStringLiteral("DeparturePoint"),
        QStringLiteral("select departurePointID from DeparturePoint order by departurePointID"), ids);
}

DecisionPoint* DBTools::selectDecisionPointByID(QSqlDatabase& db, long netId, long deciPointID)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDecisionPointByID(db, netId, deciPointID);

    // The inner block ends the row's query before the routings and intervals are read, so that
    // statement is no longer open on the connection when the next ones start.
    DecisionPoint* point = nullptr;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(
                QStringLiteral("select * from DecisionPoint where deciPointID = %1").arg(qlonglong(deciPointID))) ||
            !row.next())
            return nullptr;
        const dbioroad::RowColumns columns(row);
        // The link is looked up before the point is created, so leaving for a missing link has
        // nothing to free. A decision point without its link is not returned at all.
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

    // DBTools is passed as the template argument, which lets the helper be used with another
    // reader class as well. It works on the finished point, whose id and link are set by now.
    DemandRecordHelper::readRoutingsAndIntervals<DBTools>(db, netId, point);
    return point;
}

DeparturePoint* DBTools::selectDeparturePoint(QSqlDatabase& db, long netId,
                                              const QHash<long, VehicleComposition>& compositions,
                                              long departurePointID)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectDeparturePoint(db, netId, compositions, departurePointID);

    // The point exists before its row is read, so the failing way has to delete it. On success it
    // belongs to the caller.
    auto* point = new DeparturePoint;
    {
        QSqlQuery row(db);
        row.setForwardOnly(true);
        if (!row.exec(QStringLiteral("select * from DeparturePoint where departurePointID = %1")
                          .arg(qlonglong(departurePointID))) ||
            !row.next()) {
            delete point;
            return nullptr;
        }
        const dbioroad::RowColumns columns(row);
        point->departurePointID = departurePointID;
        point->name = columns.text(row, QStringLiteral("name"));
        // Other than for a decision point, the link is not tested here: a point whose link is not
        // found is still returned, and the caller has to check mpLink before using it.
        point->mpLink = dbdemand::demandLinkById(long(columns.whole(row, QStringLiteral("linkID"))));
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // If the intervals cannot be read, the point is returned with its name and link but with an
    // empty interval list.
    if (!query.exec(QStringLiteral("select * from DepartureInterval where departurePointID = %1 "
                                   "order by departureIntervalD")
                        .arg(qlonglong(departurePointID))))
        return point;
    const dbioroad::RowColumns columns(query);
    // Start times are not read from the table but summed up from the lengths, beginning at 1.
    // Lengths of 300, 600 and 300 give the starts 1, 301 and 901. The order by departureIntervalD
    // therefore decides the timing, and another order would shift the intervals.
    long start = 1;
    while (query.next()) {
        DepartureInterval interval;
        interval.departureIntervalD = long(columns.whole(query, QStringLiteral("departureIntervalD")));
        interval.interval = int(columns.whole(query, QStringLiteral("interval")));
        interval.vehiCount = int(columns.whole(query, QStringLiteral("vehiCount")));
        // The composition is looked up by code in the hash the caller passes, so the compositions
        // have to be loaded before the departure points.
        interval.vehiCons =
            VehicleComposition::findVcByCode(compositions, long(columns.whole(query, QStringLiteral("vehiCons"))));
        interval.startTime = static_cast<int>(start);
        point->mlInterval.append(interval);
        // Added after the interval is stored, so that each one starts where those before it end. A
        // length of 0 would give the next interval the same start.
        start += interval.interval;
    }
    return point;
}

// ------------------------------------------------------------------------------------
// Vehicle types and compositions
// ------------------------------------------------------------------------------------

bool DBTools::selectVehicleType(QSqlDatabase& db, long netId, QHash<long, VehicleType>& types)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleType(db, netId, types);
    // The question is put to the database before the types are read, and the answer is used after
    // the loop, when all codes in use are known.
    const bool addHeavyGoods = DemandRecordHelper::lacksHeavyGoodsVehicleType(db, QString());
    QList<long> codesRead;

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // On failure the method leaves before the addition at the end, so types stays as it was and
    // the result is still true.
    if (!query.exec(QStringLiteral("select * from VehicleType order by vehicleTypeCode")))
        return true;
    const dbioroad::RowColumns columns(query);
    // The list pairs each column name with the field of the same index in vehicleTypeRealField.
    // Both must keep the same order, or values would land in the wrong fields without any error.
    const QStringList& reals = DemandRecordHelper::vehicleTypeRealColumns();
    while (query.next()) {
        VehicleType type;
        type.vehicleTypeCode = long(columns.whole(query, QStringLiteral("vehicleTypeCode")));
        // The name is passed through the vocabulary, so a type saved under an English word is
        // looked up for its Chinese one before it enters the record.
        type.vehicleTypeName = gSpecialWords.trEnToZh(columns.text(query, QStringLiteral("vehicleTypeName")));
        // A NULL reads as 0, not as the record's default.
        for (int i = 0; i < reals.size(); ++i)
            *DemandRecordHelper::vehicleTypeRealField(type, i) = columns.real(query, reals.at(i));
        // Files without the two columns read false and 0.
        type.commercialVehicle = columns.flag(query, QStringLiteral("commercialVehicle"));
        type.maxPassengerCapacity = int(columns.whole(query, QStringLiteral("maxPassengerCapacity")));
        // A code already in the hash is replaced by the row just read. The separate list takes
        // only codes from this database, while types may also hold entries the caller put in
        // earlier.
        types.insert(type.vehicleTypeCode, type);
        codesRead << type.vehicleTypeCode;
    }
    // The heavy goods vehicle every network offers, when the file has none: the next save writes it.
    if (addHeavyGoods)
        DemandRecordHelper::addHeavyGoodsVehicleType(types, codesRead);
    return true;
}

bool DBTools::selectVehicleConstitutent(QSqlDatabase& db, long netId, QHash<long, VehicleComposition>& compositions)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleConstitutent(db, netId, compositions);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The spelling of the table name is part of the stored schema and has to stay as it is; a
    // corrected one would make the statement fail, which here looks like an empty table.
    if (!query.exec(QStringLiteral("select * from VehicleConstitutent order by vehicleConsCode")))
        return true;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        VehicleComposition composition;
        // Each row leads to a further statement for its details, so n compositions take n + 1
        // statements. The outer query remains open meanwhile and continues with next() afterwards.
        dbdemand::demandReadComposition(db, netId, query, columns, composition);
        compositions.insert(composition.vehicleConsCode, composition);
    }
    return true;
}

VehicleComposition DBTools::selectVehicleComposition(QSqlDatabase& db, long netId, long consCode)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleComposition(db, netId, consCode);
    // When the code is unknown or the statement fails, this default-constructed composition is
    // returned. There is no separate sign of failure, so a caller that must know should compare
    // the code with the one it asked for.
    VehicleComposition composition;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.exec(
            QStringLiteral("select * from VehicleConstitutent where vehicleConsCode = %1").arg(qlonglong(consCode))) &&
        query.next()) {
        const dbioroad::RowColumns columns(query);
        dbdemand::demandReadComposition(db, netId, query, columns, composition);
    }
    return composition;
}

QList<VehicleConsDetail> DBTools::selectVehicleConsDetail(QSqlDatabase& db, long netId, long consCode)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectVehicleConsDetail(db, netId, consCode);
    // An empty list stands both for a composition without details and for a failed statement.
    QList<VehicleConsDetail> details;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from VehicleConsDetail where vehicleConsCode = %1 "
                                   "order by vehicleTypeCode")
                        .arg(qlonglong(consCode))))
        return details;
    const dbioroad::RowColumns columns(query);
    while (query.next()) {
        VehicleConsDetail detail;
        detail.vehicleConsCode = long(columns.whole(query, QStringLiteral("vehicleConsCode")));
        detail.vehicleTypeCode = long(columns.whole(query, QStringLiteral("vehicleTypeCode")));
        // The proportions are taken as stored and are neither summed nor scaled here, so code that
        // needs shares of a whole has to divide by their total itself.
        detail.proportion = columns.real(query, QStringLiteral("proportion"));
        details.append(detail);
    }
    return details;
}
