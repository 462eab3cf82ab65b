/*
 * Hands out new record ids per table and keeps the stored counters in IDGenerater in step with
 * them. A draw takes the highest of the stored counter, the largest id in the table and the ids
 * already drawn in this session, adds one and remembers the result in memory only. To store the
 * counters, a caller takes counted() before its draws and passes that copy to
 * raiseCountersDrawnSince() afterwards. Finding the largest id needs the table's key column,
 * learned from an SQLite schema or taken from a fixed list. The shared tables are guarded by one
 * recursive lock.
 */
#include "DbIdTables.h"

#include <QObject>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include "CallDbResult.h"
#include "DbFailureList.h"
#include "DbIdentifier.h"
#include "DetectorKind.h"

QHash<long, QHash<QString, QList<long>>> DbIdTables::mhId;
// Highest id drawn per network id and table. An entry of 0 means that nothing was drawn, as a
// refused first draw leaves behind.
QHash<long, QHash<QString, long>> DbIdTables::mhNetMaxId;
// Key column per table. An empty value marks a table that keyColumn() was asked about before a key
// was learned for it.
QHash<QString, QString> DbIdTables::mhTablePK;
QStringList DbIdTables::mlTableName;
QString DbIdTables::msCountedDatabase;
bool DbIdTables::mbCachedId = true;
bool DbIdTables::mbImporting = false;

namespace {
// Key columns of the tables whose key the database itself does not declare.
const QHash<QString, QString>& fixedKeyColumns()
{
    static const QHash<QString, QString> columns = [] {
        QHash<QString, QString> keys = {
            {QStringLiteral("Vertex"), QStringLiteral("VertexID")},
            {QStringLiteral("Link"), QStringLiteral("linkID")},
            {QStringLiteral("Lane"), QStringLiteral("laneID")},
            {QStringLiteral("Connector"), QStringLiteral("ConnID")},
            {QStringLiteral("DecisionPoint"), QStringLiteral("deciPointID")},
            {QStringLiteral("DeparturePoint"), QStringLiteral("departurePointID")},
            {QStringLiteral("BusLine"), QStringLiteral("busLineID")},
            {QStringLiteral("BusStation"), QStringLiteral("busStationID")},
            {QStringLiteral("BusStationLine"), QStringLiteral("stationLineID")},
            {QStringLiteral("DepartureInterval"), QStringLiteral("departureIntervalD")},
            {QStringLiteral("Node"), QStringLiteral("nodeID")},
            {QStringLiteral("ReduceSpeedArea"), QStringLiteral("reduceSpeedAreaID")},
            {QStringLiteral("ReduceSpeedInterval"), QStringLiteral("intervalID")},
            {QStringLiteral("Routing"), QStringLiteral("routingID")},
            {QStringLiteral("RoutingFLowRatio"), QStringLiteral("RoutingFLowRatioID")},
            {QStringLiteral("SignalGroup"), QStringLiteral("signalGroupID")},
            {QStringLiteral("SignalPhase"), QStringLiteral("signalPhaseID")},
            {QStringLiteral("SignalLamp"), QStringLiteral("signalLampID")},
            {QStringLiteral("VehicleConstitutent"), QStringLiteral("vehicleConsCode")},
            {QStringLiteral("GuideArrow"), QStringLiteral("guideArrowID")},
            {QStringLiteral("PedestrianType"), QStringLiteral("pedestrianTypeId")},
            {QStringLiteral("PedestrianComposition"), QStringLiteral("pedestrianCompositionId")},
            {QStringLiteral("PedestrianRectArea"), QStringLiteral("pedestrianRectAreaId")},
            {QStringLiteral("PedestrianEllipseArea"), QStringLiteral("pedestrianEllipseAreaId")},
            {QStringLiteral("PedestrianTriangleArea"), QStringLiteral("pedestrianTriangleAreaId")},
            {QStringLiteral("PedestrianFanShapeArea"), QStringLiteral("pedestrianFanShapeAreaId")},
            {QStringLiteral("PedestrianPolygonArea"), QStringLiteral("pedestrianPolygonAreaId")},
            {QStringLiteral("PedestrianSideWalk"), QStringLiteral("pedestrianSideWalkId")},
            {QStringLiteral("PedestrianCrossWalk"), QStringLiteral("pedestrianCrossWalkId")},
            {QStringLiteral("PedestrianQueueRegion"), QStringLiteral("pedestrianQueueRegionId")},
            {QStringLiteral("CrossWalkTrafficLight"), QStringLiteral("crossWalkTrafficLightId")},
            {QStringLiteral("PedestrianPathStartPoint"), QStringLiteral("pedestrianPathStartPointId")},
            {QStringLiteral("PedestrianDecisionPoint"), QStringLiteral("pedestrianDecisionPointId")},
            {QStringLiteral("PedestrianPathEndPoint"), QStringLiteral("pedestrianPathEndPointId")},
            {QStringLiteral("PedestrianPathMiddlePoint"), QStringLiteral("pedestrianPathMiddlePointId")},
            {QStringLiteral("PedestrianPath"), QStringLiteral("pedestrianPathId")},
            {QStringLiteral("PedestrianPathStartPointConfigInfo"),
             QStringLiteral("pedestrianPathStartPointConfigInfoId")},
            {QStringLiteral("PedestrianDecisionPointConfigInfo"),
             QStringLiteral("pedestrianDecisionPointConfigInfoId")},
            {QStringLiteral("LayerInfo"), QStringLiteral("layerId")},
            {QStringLiteral("PedestrianTravelDetector"), QStringLiteral("pedestrianTravelDetectorId")},
        };
        // Added after the fixed names, so a detector kind's column replaces an entry of the same
        // table.
        for (const DetectorRecordKind& kind : detectorRecordKinds())
            keys.insert(kind.table, kind.idColumn);
        return keys;
    }();
    return columns;
}
// Runs the select of the IDGenerater row of tableName (of network netId when multiNet) on select;
// false (recorded) when it fails.
bool selectCounter(QSqlQuery& select, long netId, const QString& tableName, bool multiNet)
{
    select.prepare(multiNet
                       ? QStringLiteral("select ID from IDGenerater where NetId = :netId and TableName = :tableName")
                       : QStringLiteral("select ID from IDGenerater where TableName = :tableName"));
    // The network id is bound only when the statement has a placeholder for it.
    if (multiNet)
        select.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    select.bindValue(QStringLiteral(":tableName"), tableName);
    // validateQuery() is called here for recording the error; the "&& false" makes a failed select
    // answer false whatever it returns.
    return select.exec() || (DbFailureList::validateQuery(select) && false);
}

} // namespace

std::recursive_mutex& DbIdTables::idMutex()
{
    // Recursive because drawInMemory() holds it while maxId() calls keyColumn(), which locks it
    // again; a plain mutex would deadlock there.
    static std::recursive_mutex mutex;
    return mutex;
}

QString DbIdTables::keyColumn(const QString& tableName)
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    auto it = mhTablePK.find(tableName);
    if (it == mhTablePK.end())
        it = mhTablePK.insert(tableName, QString());
    // A column learned from the schema wins over the fixed list. A table in neither gives an empty
    // name, and maxId() then answers 0.
    if (!it.value().isEmpty())
        return it.value();
    return fixedKeyColumns().value(tableName);
}

long DbIdTables::maxId(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet)
{
    const QString column = keyColumn(tableName);
    // Table names may come from rows of the file itself: only plain identifiers that
    // have a key column reach the statement.
    QString columnText;
    QString tableText;
    if (column.isEmpty() || !DbIdentifier::quote(db, column, columnText) ||
        !DbIdentifier::quote(db, tableName, tableText))
        return 0;
    // Placeholders can bind values but not table or column names, so the quoted names are put into
    // the text itself.
    QString statement = QStringLiteral("select max(%1) from %2").arg(columnText, tableText);
    if (multiNet)
        statement = QStringLiteral("select max(%1) from %2 where NetId = %3").arg(columnText, tableText).arg(netId);
    // An empty table still yields one row, holding NULL, which reads as 0; the first id drawn
    // there is then 1 if no counter is higher.
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return 0;
    // Ids are 64-bit: a stored id past 32 bits is the floor as it stands (it was cut to another,
    // even negative, number, and the next id drawn could repeat a stored one). One past the
    // counters' bound gives the bound, which a draw refuses.
    return long(std::clamp<qint64>(query.value(0).toLongLong(), 0, kMaxIdCounter));
}

bool DbIdTables::drawInMemory(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet, long& id)
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    // Set before anything can fail, so a draw that answers false leaves 0 in id.
    id = 0;
    QSqlQuery select(db);
    if (!selectCounter(select, netId, tableName, multiNet))
        return false;
    qint64 stored = 0;
    if (select.next()) {
        bool whole = false;
        const QVariant value = select.value(0);
        // A missing row or a NULL counter counts as 0, leaving the table and the session to
        // decide. Text such as "abc" fails the conversion, and a real such as 12.5 is caught by
        // its type; both get a value past the bound, so the check below refuses the draw.
        stored = value.isNull() ? 0 : value.toLongLong(&whole);
        if (!value.isNull() && (!whole || value.userType() == QMetaType::Double))
            stored = kMaxIdCounter + 1; // a counter that is not a whole number cannot be continued
    }
    // Ends the select before maxId() runs its own statement on the same connection.
    select.finish();
    // This reference must stay valid until the new id is written through it, so nothing in between
    // may change mhNetMaxId; the loop below only reads it.
    long& known = mhNetMaxId[netId][tableName];
    // A file of one network: the ids of the session whichever network id was current at the draw
    // (a read draws before it knows the network's id).
    qint64 session = known;
    // If a read drew Link id 7 under network id 0 and the network then turns out to be 5, the
    // entry for 5 is still 0; looking through all networks finds the 7 and keeps it from being
    // given twice.
    if (!multiNet)
        for (auto net = mhNetMaxId.cbegin(); net != mhNetMaxId.cend(); ++net)
            session = std::max<qint64>(session, net.value().value(tableName, 0));
    // With a stored counter of 10, a largest id of 14 in the table and 12 drawn in this session,
    // the base is 14 and the new id 15.
    const qint64 base = std::max<qint64>({stored, maxId(db, netId, tableName, multiNet), session});
    // Refusing at the bound itself keeps base + 1 from passing it: the last id that can be drawn
    // equals kMaxIdCounter.
    if (base >= kMaxIdCounter) {
        DbFailureList::add(CallDbResult(
            QStringLiteral("IDGenerater"), 0,
            QObject::tr("表 %1 的编号计数 %2 超出范围 (0 .. %3)").arg(tableName).arg(base).arg(kMaxIdCounter)));
        return false;
    }
    id = long(base + 1);
    // Remembered at once, because the record may not be in the table yet: a second draw gives 16
    // although the table still ends at 14. IDGenerater is not written here.
    known = id;
    return true;
}

// Only ever raises the counter: with 20 stored and a value of 15 nothing is written, while 10
// becomes 15 and a missing row is inserted with 15.
bool DbIdTables::raiseStoredCounter(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet, long value)
{
    QSqlQuery select(db);
    if (!selectCounter(select, netId, tableName, multiNet))
        return false;
    const bool hasRow = select.next();
    // Read before finish(), after which the row's value is no longer available.
    const bool above = hasRow && select.value(0).toLongLong() >= value;
    select.finish();
    if (above)
        return true;
    QSqlQuery write(db);
    if (hasRow)
        write.prepare(multiNet ? QStringLiteral("update IDGenerater set ID = :id where NetId = :netId and TableName = "
                                                ":tableName")
                               : QStringLiteral("update IDGenerater set ID = :id where TableName = :tableName"));
    else
        write.prepare(multiNet ? QStringLiteral("insert into IDGenerater(NetId, TableName, ID) values(:netId, "
                                                ":tableName, :id)")
                               : QStringLiteral("insert into IDGenerater(TableName, ID) values(:tableName, :id)"));
    if (multiNet)
        write.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    write.bindValue(QStringLiteral(":tableName"), tableName);
    write.bindValue(QStringLiteral(":id"), qlonglong(value));
    // The result of exec() can be ignored, since validateQuery() reads the error from the query,
    // records it and gives the answer.
    write.exec();
    return DbFailureList::validateQuery(write);
}

QHash<long, QHash<QString, long>> DbIdTables::counted()
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    // Returns a copy, so later draws do not change it and it can serve as the "before" state of
    // raiseCountersDrawnSince().
    return mhNetMaxId;
}

bool DbIdTables::raiseCountersDrawnSince(QSqlDatabase& db, const QHash<long, QHash<QString, long>>& before,
                                         bool multiNet)
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    bool ok = true;
    for (auto net = mhNetMaxId.cbegin(); net != mhNetMaxId.cend(); ++net)
        for (auto it = net.value().cbegin(); it != net.value().cend(); ++it)
            if (it.value() > before.value(net.key()).value(it.key(), 0))
                ok = raiseStoredCounter(db, net.key(), it.key(), multiNet, it.value()) && ok;
    return ok;
}

void DbIdTables::learnTableKeys(QSqlDatabase& db)
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    // The schema is read once: while table names are held, later calls return here, also for
    // another database. If no table was found, the next call tries again.
    if (!mlTableName.isEmpty())
        return;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from sqlite_master where type = 'table' order by name"));
        while (query.next())
            mlTableName.append(query.value(QStringLiteral("name")).toString());
    }
    for (const QString& table : qAsConst(mlTableName)) {
        // The PRAGMA cannot bind its table: a name that is not a plain identifier is skipped.
        QString tableText;
        QSqlQuery query(db);
        if (!DbIdentifier::quote(db, table, tableText) ||
            !query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText)))
            continue;
        // Of a key of several columns, the first one besides the network id: the id column.
        int keyPosition = 0;
        while (query.next()) {
            const int position = query.value(QStringLiteral("pk")).toInt();
            if (position <= 0)
                continue;
            const QString column = query.value(QStringLiteral("name")).toString();
            // Columns come in table order, not key order, so a lower position replaces one found
            // earlier. For a key of (NetId, linkID), NetId at position 1 is passed over and linkID
            // at 2 is kept. For the table Net no column is learned.
            if (table != QLatin1String("Net") && column != QLatin1String("NetId") &&
                (keyPosition == 0 || position < keyPosition)) {
                mhTablePK.insert(table, column);
                keyPosition = position;
            }
        }
    }
}

QHash<QString, QString> DbIdTables::tableKeys()
{
    std::lock_guard<std::recursive_mutex> lock(idMutex());
    // A copy made under the lock, so the caller can go through it while other threads look up
    // keys.
    return mhTablePK;
}

// Keys of the first generation's id table, in the order they are written; a new network's
// id rows begin with the same keys. The four driving-model keys differ from their tables'
// names ("DriveFollowed..."), so they stay 0.
const QStringList& DbIdTables::firstGenerationKeys()
{
    // Built on the first call and shared by reference; the order is part of the result, so a name
    // put in the middle moves the id rows after it.
    static const QStringList keys{
        QStringLiteral("Vertex"),
        QStringLiteral("Link"),
        QStringLiteral("Lane"),
        QStringLiteral("Connector"),
        QStringLiteral("LaneConnector"),
        QStringLiteral("DecisionPoint"),
        QStringLiteral("DeparturePoint"),
        QStringLiteral("BusLine"),
        QStringLiteral("BusStation"),
        QStringLiteral("ChangeLaneModelParam"),
        QStringLiteral("DepartureInterval"),
        QStringLiteral("DriveFollowModelParam"),
        QStringLiteral("DriveFollowModelParamOVM"),
        QStringLiteral("DriveFollowModelParamWiedemann74"),
        QStringLiteral("DriveFollowModelParamWiedemann99"),
        QStringLiteral("Node"),
        QStringLiteral("ReduceSpeedArea"),
        QStringLiteral("ReduceSpeedInterval"),
        QStringLiteral("Routing"),
        QStringLiteral("SignalGroup"),
        QStringLiteral("SignalPhase"),
        QStringLiteral("VehicleConstitutent"),
        QStringLiteral("VehicleDrivInfoCollecter"),
        QStringLiteral("VehicleQueueCounter"),
        QStringLiteral("VehicleTravelDetector"),
        QStringLiteral("General"),
        QStringLiteral("SignalLamp"),
        QStringLiteral("BusStationLine"),
        QStringLiteral("EventArea"),
        QStringLiteral("ParkingLot"),
        QStringLiteral("RoutingFLowRatio"),
    };
    return keys;
}
