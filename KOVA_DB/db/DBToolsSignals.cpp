// Writers of the signal control on single-network databases: controllers with their
// plans, phases and colour steps, main lines (arterial coordination), lamps on lanes and
// lane connectors, and crosswalk lamps. Each runs on the thread that owns the connection
// it is given (the saver's, normally inside the saver's own transaction).
#include <QSqlQuery>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchemaProbe.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalRowBinder.h"
#include "TrafficLightMainline.h"

namespace dbsignalwrite {

// Runs a prepared statement and records its failure.
inline bool execSignalStatement(QSqlQuery& query)
{
    query.exec();
    return DBTools::validateQuery(query);
}

} // namespace dbsignalwrite

bool DBTools::insertTrafficLight(QSqlDatabase& db, long netId, SignalController* controller, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertTrafficLight(db, netId, controller, ownTransaction);
    if (!controller)
        return true;
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = true;
    {
        QSqlQuery light(db);
        light.prepare(QStringLiteral("insert into TrafficLight(TrafficLightId, name) values(:TrafficLightId, :name)"));
        light.bindValue(QStringLiteral(":TrafficLightId"), static_cast<qlonglong>(controller->mId));
        light.bindValue(QStringLiteral(":name"), controller->mName);
        ok = dbsignalwrite::execSignalStatement(light);

        QSqlQuery plan(db);
        plan.prepare(QStringLiteral("insert into SignalPlan(SignalPlanId, name, cycle, startTime, endTime, "
                                    "TrafficLightId, phasedifference) values(:SignalPlanId, :name, :cycle, "
                                    ":startTime, :endTime, :TrafficLightId, :phasedifference)"));
        QSqlQuery phase(db);
        phase.prepare(QStringLiteral("insert into NweSignalPhase(NweSignalPhaseId, name, lsignalLampsId, "
                                     "SignalPlanId) values(:NweSignalPhaseId, :name, :lsignalLampsId, :SignalPlanId)"));
        QSqlQuery color(db);
        color.prepare(QStringLiteral("insert into SignalColor(signalPhaseID, serialNumber, color, timeLength) "
                                     "values(:signalPhaseID, :serialNumber, :color, :timeLength)"));

        // A failed row is recorded and makes the call fail; the other rows of the
        // controller are still attempted, so that every fault of the record is reported.
        for (SignalPlan* item : controller->plans()) {
            if (!item)
                continue;
            // A plan whose controller id was never set belongs to the controller that
            // holds it; stored with 0 it would not be found again on reading.
            const qlonglong owner = item->trafficLightId != 0 ? item->trafficLightId : controller->mId;
            SignalRowBinder::bindPlan(plan, *item, owner);
            ok = dbsignalwrite::execSignalStatement(plan) && ok;

            for (SignalPhase* step : item->getPhases()) {
                if (!step)
                    continue;
                SignalRowBinder::bindPhase(phase, *step, static_cast<qlonglong>(item->mId));
                phase.bindValue(QStringLiteral(":name"), step->name);
                ok = dbsignalwrite::execSignalStatement(phase) && ok;

                int serialNumber = 0;
                const QList<Online::ColorInterval> colors = step->listColor();
                for (const Online::ColorInterval& interval : colors) {
                    SignalRowBinder::bindColor(color, static_cast<qlonglong>(step->mId), ++serialNumber, interval.color,
                                               interval.interval);
                    ok = dbsignalwrite::execSignalStatement(color) && ok;
                }
            }
        }
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertTrafficLightMainline(QSqlDatabase& db, long netId, TrafficLightMainline* mainline,
                                         bool ownTransaction)
{
    // No hand-over: main lines are written with these statements at every version.
    if (!mainline)
        return true;
    // A multi-network database keys its main lines by network; a schema-5 file has no
    // such column.
    const bool hasNetColumn =
        DbSchemaProbe::tableHasColumn(db, QStringLiteral("SignalMainLine"), QStringLiteral("netId"));
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        if (hasNetColumn) {
            query.prepare(QStringLiteral("insert into SignalMainLine(SignalMainLineId, name, Mainlines, netId) "
                                         "values(:SignalMainLineId, :name, :Mainlines, :netId)"));
            query.bindValue(QStringLiteral(":netId"), static_cast<qlonglong>(netId));
        } else {
            query.prepare(QStringLiteral("insert into SignalMainLine(SignalMainLineId, name, Mainlines) "
                                         "values(:SignalMainLineId, :name, :Mainlines)"));
        }
        query.bindValue(QStringLiteral(":SignalMainLineId"), mainline->id);
        query.bindValue(QStringLiteral(":name"), SignalRowBinder::nameValue(mainline->name));
        // Text on every driver.
        query.bindValue(QStringLiteral(":Mainlines"), mainline->mainlinesToJson());
        ok = dbsignalwrite::execSignalStatement(query);
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertSignalLamp(QSqlDatabase& db, long netId, SignalLamp* lamp, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertSignalLamp(db, netId, lamp, ownTransaction);
    if (!lamp)
        return true;
    // Files of the oldest layout have neither the controller id nor the phase list.
    const bool hasController = tableHasField(db, QStringLiteral("SignalLamp"), QStringLiteral("TrafficLightId"));
    const bool hasPhaseList = tableHasField(db, QStringLiteral("SignalLamp"), QStringLiteral("signalPhaseIDs"));
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QString names = QStringLiteral("signalLampID, signalPhaseID, laneID, toLaneID, name, x, y, z");
        QString values = QStringLiteral(":signalLampID, :signalPhaseID, :laneID, :toLaneID, :name, :x, :y, :z");
        if (hasController) {
            names += QStringLiteral(", TrafficLightId");
            values += QStringLiteral(", :TrafficLightId");
        }
        if (hasPhaseList) {
            names += QStringLiteral(", signalPhaseIDs");
            values += QStringLiteral(", :signalPhaseIDs");
        }
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into SignalLamp(%1) values(%2)").arg(names, values));
        SignalRowBinder::bindLamp(query, *lamp, hasController, hasPhaseList);
        ok = dbsignalwrite::execSignalStatement(query);
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertCrossWalkTrafficLight(QSqlDatabase& db, long netId, CrossWalkSignalLamp* lamp, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertCrossWalkTrafficLight(db, netId, lamp, ownTransaction);
    if (!lamp)
        return true;
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into CrossWalkTrafficLight(crossWalkTrafficLightId, name, signalPhaseId, "
                                     "crossWalkId, pos, direction, trafficLightId, signalPhaseIDs) "
                                     "values(:crossWalkTrafficLightId, :name, :signalPhaseId, :crossWalkId, :pos, "
                                     ":direction, :trafficLightId, :signalPhaseIDs)"));
        // A missing name is stored as NULL here, as this layer always has.
        query.bindValue(QStringLiteral(":name"), lamp->name);
        SignalRowBinder::bindCrossWalkLamp(query, *lamp);
        ok = dbsignalwrite::execSignalStatement(query);
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}
