// Removal of one network's rows from a multi-network database, run before the network
// is written back by the saver.
#include "DBTools_V6.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"

#if __has_include("CustomerNet.h") && __has_include("KovaPlugin.h")
#include "CustomerNet.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#define KOVA_DB_V6_HAS_PLUGIN_NET 1
#else
#define KOVA_DB_V6_HAS_PLUGIN_NET 0
#endif

namespace {

// The network tables, in deletion order (children before their parents). Kept: Net,
// the settings tables, IDGenerater, Logger and the tables of the built-in models.
const char* const kDbV6NetTables[] = {
    "BusStationPassengerArriving",
    "BusStationLine",
    "BusLineRoad",
    "BusLine",
    "BusStation",
    "ReduceSpeedVehiType",
    "ReduceSpeedInterval",
    "ReduceSpeedArea",
    "VehicleDrivInfoCollecter",
    "VehicleQueueCounter",
    "VehicleTravelDetector",
    "DetectorVehiType",
    "VehicleDetector",
    "SignalLamp",
    "SignalColor",
    "SignalPhase",
    "SignalGroup",
    "VehicleConsDetail",
    "VehicleConstitutent",
    "VehicleType",
    "DepartureInterval",
    "DeparturePoint",
    "RoutingFlowRatio",
    "RoutingLaneConnector",
    "RoutingLink",
    "Routing",
    "DecisionPoint",
    "GuideArrow",
    "RoadWorkZoneWithLane",
    "RoadWorkZone",
    "AccidentZoneWithLane",
    "AccidentZoneInterval",
    "AccidentZone",
    "LimitedZoneWithLane",
    "LimitedZone",
    "PassagewayLanePoint",
    "Reconstruction",
    "LaneConnector",
    "Connector",
    "ConnectorArea",
    "LinkVertex",
    "Lane",
    "Link",
    "Node",
    "Vertex",
    "TrafficLight",
    "SignalPlan",
    "NweSignalPhase",
    "PedestrianType",
    "PedestrianComposition",
    "PedestrianRectArea",
    "PedestrianEllipseArea",
    "PedestrianTriangleArea",
    "PedestrianFanShapeArea",
    "PedestrianPolygonArea",
    "PedestrianSideWalk",
    "PedestrianCrossWalk",
    "PedestrianQueueRegion",
    "CrossWalkTrafficLight",
    "PedestrianPathStartPoint",
    "PedestrianDecisionPoint",
    "PedestrianPathEndPoint",
    "PedestrianPathMiddlePoint",
    "PedestrianPath",
    "PedestrianPathStartPointConfigInfo",
    "PedestrianDecisionPointConfigInfo",
    "PedestrianTravelDetector",
    "PedestrianModelParam",
    "LayerInfo",
};

// Tables that the writers fill for every schema, some without a network column on
// older files: the arterial main lines and the vehicle and lane-change restrictions of
// lanes and connectors. They are rewritten with the network, so they are cleared with
// it; otherwise the second save of the same network collides with its own rows.
const char* const kDbV6LooselyKeyedTables[] = {
    "SignalMainLine", "ConnectorLimitVehicle", "LaneLimitVehicle", "LaneLimitChange", "LaneLimitSpeed",
};

} // namespace

bool DBTools_V6::deleteNetRows(QSqlDatabase& db, long netId, const QString& table, const QStringList& existing)
{
    if (!existing.contains(table, Qt::CaseInsensitive))
        return true; // nothing stored, nothing to delete
    QSqlQuery query(db);
    // table is one of the fixed names above.
    const bool queryPrepared = query.prepare(QStringLiteral("delete from %1 where NetId = :netId").arg(table));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    if (queryPrepared)
        query.exec();
    return DBTools::validateQuery(query);
}

bool DBTools_V6::deleteLooselyKeyedRows(QSqlDatabase& db, long netId, const QString& table, const QStringList& existing,
                                        bool onlyNetwork)
{
    if (!existing.contains(table, Qt::CaseInsensitive))
        return true;
    QSqlQuery query(db);
    if (onlyNetwork) {
        // Every row belongs to this network, whatever its network column says.
        query.exec(QStringLiteral("delete from %1").arg(table));
        return DBTools::validateQuery(query);
    }
    if (!tableHasColumn(db, table, QStringLiteral("NetId"))) {
        qWarning() << "DBTools_V6::removeNetData:" << table
                   << "has no network column; its rows cannot be told apart and are kept";
        return true;
    }
    return deleteNetRows(db, netId, table, existing);
}

bool DBTools_V6::removeNetData(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (ownTransaction) {
        if (!beginOwnTransaction(db) || !validateDatabase(db)) {
            db.rollback();
            db.close();
            return false;
        }
    }

#if KOVA_DB_V6_HAS_PLUGIN_NET
    if (gpKovaPlugin) {
        if (CustomerNet* customer = gpKovaPlugin->customerNet())
            customer->deleteCustomerData();
    }
#endif

    const QStringList existing = db.tables(QSql::Tables);
    bool ok = true;
    for (const char* table : kDbV6NetTables)
        ok = deleteNetRows(db, netId, QString::fromLatin1(table), existing) && ok;

    // Does the database hold any other network?
    bool onlyNetwork = false;
    {
        QSqlQuery others(db);
        const bool othersPrepared = others.prepare(QStringLiteral("select count(*) from Net where NetId <> :netId"));
        others.bindValue(QStringLiteral(":netId"), qlonglong(netId));
        if (othersPrepared && others.exec() && others.next())
            onlyNetwork = others.value(0).toLongLong() == 0;
        else
            ok = DBTools::validateQuery(others) && ok;
    }
    for (const char* table : kDbV6LooselyKeyedTables)
        ok = deleteLooselyKeyedRows(db, netId, QString::fromLatin1(table), existing, onlyNetwork) && ok;

    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}
