// The signal store of multi-network databases: controllers with their plans, phases and
// colour intervals, the older signal groups converted into controllers, the lamps on lanes and
// lane connectors and the lamps of pedestrian crosswalks, every row of the store's network.
// Readers run on the loader's worker threads, each on its own connection; gNet's controller
// table and the phases it holds are only touched under gNet.tableLock().
#include "SignalStoreV6.h"

#include <QSqlQuery>

#include "CrossWalkSignalLamp.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbRowValue.h"
#include "DbTransaction.h"
#include "IdListReader.h"
#include "IdTable.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalRowBinder.h"
#include "SignalRowReader.h"

namespace {

// Runs a bound insert, records a failure and ends the writer's own transaction when it has one.
bool finishSignalInsert(QSqlDatabase& db, QSqlQuery& query, bool ownTransaction)
{
    // The answer of exec() is not used here. validateQuery() looks at the executed query, and its
    // verdict is what the caller gets back.
    query.exec();
    const bool result = DbFailureList::validateQuery(query);
    // Only a transaction begun by this writer is ended here. Without one, the bare result goes
    // back and the caller who holds the transaction decides on commit or rollback.
    if (ownTransaction)
        return DbTransaction::finishOwn(db, result);
    return result;
}

} // namespace

// ------------------------------------------------------------------------------------
// Controllers
// ------------------------------------------------------------------------------------

bool SignalStoreV6::writeController(SignalController* controller, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // A null controller counts as nothing to write, not as a failure. It is answered before a
    // transaction is begun, so none is left open.
    if (!controller)
        return true;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    const qlonglong net = netId();

    // A failed controller row is reported but the plans below are still written.
    bool result;
    {
        // The query lives in its own block, so it is gone before the plan, phase and colour
        // statements are prepared on the same connection.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into TrafficLight(netId, TrafficLightId, name) "
                                     "values(:netId, :TrafficLightId, :name)"));
        query.bindValue(QStringLiteral(":netId"), net);
        query.bindValue(QStringLiteral(":TrafficLightId"), qlonglong(controller->mId));
        query.bindValue(QStringLiteral(":name"), SignalRowBinder::nameValue(controller->mName));
        query.exec();
        // From here on the result can only turn false. If this row fails and each plan, phase and
        // colour succeeds, the call still answers false, and an own transaction is finished as
        // failed.
        result = DbFailureList::validateQuery(query);
    }

    // A failed plan, phase or colour row is recorded and ends the writing: a server
    // refuses every further statement of the transaction anyway.
    bool aborted = false;
    // The three statements are prepared once and executed again for each row. Bound values stay in
    // a query from one execution to the next, so each pass has to bind every placeholder anew, the
    // network id included.
    QSqlQuery planQuery(db);
    planQuery.prepare(QStringLiteral("insert into SignalPlan(netId, SignalPlanId, name, cycle, startTime, endTime, "
                                     "TrafficLightId, phasedifference) values(:netId, :SignalPlanId, :name, :cycle, "
                                     ":startTime, :endTime, :TrafficLightId, :phasedifference)"));
    QSqlQuery phaseQuery(db);
    phaseQuery.prepare(QStringLiteral("insert into NweSignalPhase(netId, NweSignalPhaseId, name, lsignalLampsId, "
                                      "SignalPlanId) values(:netId, :NweSignalPhaseId, :name, :lsignalLampsId, "
                                      ":SignalPlanId)"));
    QSqlQuery colorQuery(db);
    colorQuery.prepare(QStringLiteral("insert into SignalColor(netId, signalPhaseID, serialNumber, color, timeLength) "
                                      "values(:netId, :signalPhaseID, :serialNumber, :color, :timeLength)"));
    for (SignalPlan* plan : controller->plans()) {
        if (!plan)
            continue;
        planQuery.bindValue(QStringLiteral(":netId"), net);
        // A plan whose controller id was never set is stored under the controller holding
        // it; stored under 0 it would be lost on the next load.
        const qlonglong owner = plan->trafficLightId != 0 ? plan->trafficLightId : controller->mId;
        // With controller 12, a plan carrying controller id 0 is bound with owner 12, while a plan
        // carrying 7 keeps 7.
        SignalRowBinder::bindPlan(planQuery, *plan, owner);
        planQuery.exec();
        if (!DbFailureList::validateQuery(planQuery)) {
            aborted = true;
            break;
        }
        for (SignalPhase* phase : plan->getPhases()) {
            if (!phase)
                continue;
            phaseQuery.bindValue(QStringLiteral(":netId"), net);
            // The phase row is tied to the plan being walked through plan->mId, so the plan's own
            // row goes in first.
            SignalRowBinder::bindPhase(phaseQuery, *phase, qlonglong(plan->mId));
            // Bound after bindPhase(), so this is the value that stands for :name, whatever that
            // call may have bound there. The order of the two calls matters.
            phaseQuery.bindValue(QStringLiteral(":name"), SignalRowBinder::nameValue(phase->name));
            phaseQuery.exec();
            if (!DbFailureList::validateQuery(phaseQuery)) {
                aborted = true;
                break;
            }
            // Numbering starts again for each phase and is raised before use, so three intervals
            // are stored as 1, 2 and 3. readPhaseColors() sorts by this number to get the
            // intervals back in list order.
            int serialNumber = 0;
            // The const local makes the range loop use const iterators, so the implicitly shared
            // list is not detached while it is walked.
            const QList<Online::ColorInterval> colors = phase->listColor();
            for (const Online::ColorInterval& color : colors) {
                colorQuery.bindValue(QStringLiteral(":netId"), net);
                SignalRowBinder::bindColor(colorQuery, qlonglong(phase->mId), ++serialNumber, color.color,
                                           color.interval);
                colorQuery.exec();
                if (!DbFailureList::validateQuery(colorQuery)) {
                    // The break leaves only the colour loop. The flag carries the stop outwards:
                    // it is tested after the colours and again after the phases, so no later phase
                    // or plan is written.
                    aborted = true;
                    break;
                }
            }
            if (aborted)
                break;
        }
        if (aborted)
            break;
    }
    if (aborted)
        result = false;

    // With an own transaction, the result decides the fate of all rows together. Otherwise the
    // rows written before a failure stay in the caller's transaction, and false tells the caller
    // so.
    if (ownTransaction)
        return finishOwnTransaction(result);
    return result;
}

// Serves both kinds of controller: readController() passes it on as a callback for stored phases,
// and readConvertedGroup() calls it for phases of older groups. Both find their intervals in
// SignalColor by phase id.
void SignalStoreV6::readPhaseColors(SignalPhase* phase)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalColor where NetId = %1 and signalPhaseID = %2 order by serialNumber")
                   .arg(qlonglong(netId()))
                   .arg(qlonglong(phase->mId)));
    SignalRowReader::readColors(query, phase);
}

SignalController* SignalStoreV6::readController(long controllerId)
{
    // The condition text ends in "and ", so the shared reader has to put its own condition right
    // behind it. The callback is a lambda on this store because the colour select needs the
    // store's network id and connection as well.
    return SignalRowReader::readControllerTree(connection(), QStringLiteral("NetId = %1 and ").arg(qlonglong(netId())),
                                               controllerId, [this](SignalPhase* phase) { readPhaseColors(phase); });
}

bool SignalStoreV6::appendControllerIds(QList<long>& ids)
{
    return appendNetIds("TrafficLight", "TrafficLightId", ids);
}

// ------------------------------------------------------------------------------------
// Signal groups of the older model
// ------------------------------------------------------------------------------------

SignalController* SignalStoreV6::readGroup(long groupId)
{
    // Multi-network databases keep no groups to convert on reading a network.
    Q_UNUSED(groupId)
    return nullptr;
}

// There are three outcomes. Null means that no controller or plan id could be had, a controller
// without a plan means that the group has no row in this network, and otherwise the controller
// holds one plan with the group's timings and phases. The result belongs to the caller.
SignalController* SignalStoreV6::readConvertedGroup(long groupId)
{
    QSqlDatabase& db = connection();
    const qlonglong net = netId();
    long controllerId = 0;
    const bool controllerIdDrawn = IdTable::drawOfNetwork(db, net, QStringLiteral("TrafficLight"), controllerId);
    // The outcome of the draw is handed over with the id, because controllerId still holds a
    // number, 0 at the start, when the draw fails. A null answer ends the conversion before
    // anything else is read.
    SignalController* controller = SignalRowReader::newGroupController(controllerIdDrawn, controllerId);
    if (!controller)
        return nullptr;

    long signalGroupId = 0;
    int timeLength = 0, phasedifference = 0, startTime = 0, endTime = 0;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from SignalGroup where NetId = %1 and signalGroupID = %2")
                       .arg(net)
                       .arg(qlonglong(groupId)));
        // Without a group row the controller goes back as it is, with its new id and no plan. This
        // comes before the plan id is drawn, so a missing group uses up no plan id.
        if (!query.next())
            return controller;
        signalGroupId = static_cast<long>(DbRowValue::column(query, QStringLiteral("signalGroupID")).toLongLong());
        timeLength = DbRowValue::column(query, QStringLiteral("timeLength")).toInt();
        phasedifference = DbRowValue::column(query, QStringLiteral("phasedifference")).toInt();
        startTime = DbRowValue::column(query, QStringLiteral("startTime")).toInt();
        endTime = DbRowValue::column(query, QStringLiteral("endTime")).toInt();
    }

    long planId = 0;
    if (!IdTable::drawOfNetwork(db, net, QStringLiteral("SignalPlan"), planId)) {
        SignalRowReader::showGroupPlanIdFailure();
        // Nothing else holds the controller yet: it has no parent set here and is not entered in
        // gNet, so it must be freed before null is returned.
        delete controller;
        return nullptr;
    }
    // The new id also serves as text: a plan with id 31 is given "31" beside the number. The four
    // timings come unchanged from the group row.
    auto* plan = new SignalPlan(planId, QString::number(planId), timeLength, phasedifference, startTime, endTime);
    // The plan gets the drawn controller id, the same one the controller carries, so
    // writeController() would store the plan under this controller without falling back to its
    // holder.
    plan->trafficLightId = static_cast<int>(controller->mId);
    plan->setParent(controller); // goes with the controller
    plan->controller = controller;
    controller->addPlan(plan);

    QSqlQuery query(db);
    // Phases of older groups sit in SignalPhase and are keyed by signalGroupID, whereas
    // writeController() puts phases into NweSignalPhase, keyed by SignalPlanId.
    query.exec(QStringLiteral("select * from SignalPhase where NetId = %1 and signalGroupID = %2")
                   .arg(net)
                   .arg(qlonglong(signalGroupId)));
    while (query.next()) {
        // A phase that could not be made is skipped along with its colours. readPhaseColors()
        // opens a query of its own, so this result set keeps its place while the colours are read.
        if (SignalPhase* phase = SignalRowReader::readGroupPhase(query, plan))
            readPhaseColors(phase);
    }
    return controller;
}

// These ids are meant for convertedGroup(); readGroup() answers null for each of them.
bool SignalStoreV6::appendGroupIds(QList<long>& ids)
{
    return appendNetIds("SignalGroup", "signalGroupID", ids);
}

// ------------------------------------------------------------------------------------
// Lamps on lanes and lane connectors
// ------------------------------------------------------------------------------------

bool SignalStoreV6::writeLamp(SignalLamp* lamp, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // As with controllers, a null lamp is nothing to write and answers true with no transaction
    // begun.
    if (!lamp)
        return true;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into SignalLamp(netId, signalLampID, signalPhaseID, laneID, toLaneID, name, "
                                 "x, y, z, TrafficLightId, signalPhaseIDs) values(:netId, :signalLampID, "
                                 ":signalPhaseID, :laneID, :toLaneID, :name, :x, :y, :z, :TrafficLightId, "
                                 ":signalPhaseIDs)"));
    // bindLamp() is given only the query and the lamp, so the network id has to be bound here.
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    SignalRowBinder::bindLamp(query, *lamp, true, true);
    return finishSignalInsert(db, query, ownTransaction);
}

SignalLamp* SignalStoreV6::readLamp(long lampId)
{
    const qlonglong net = netId();
    QSqlQuery query(connection());
    // The marker %1 stands twice and one arg(net) fills both, so the lamp and its lane are looked
    // up in the same network. A lamp whose lane has no row there reads as null.
    query.exec(QStringLiteral("select * from SignalLamp where NetId = %1 and signalLampID = %2 and laneID in "
                              "(select LaneID from Lane where NetId = %1)")
                   .arg(net)
                   .arg(qlonglong(lampId)));
    if (!query.next())
        return nullptr;
    return SignalRowReader::readLamp(query);
}

bool SignalStoreV6::appendLampIds(QList<long>& ids)
{
    return appendNetIds("SignalLamp", "signalLampID", ids);
}

// ------------------------------------------------------------------------------------
// Crosswalk lamps
// ------------------------------------------------------------------------------------

bool SignalStoreV6::writeCrossWalkLamp(CrossWalkSignalLamp* lamp, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!lamp)
        return true;
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into CrossWalkTrafficLight(netId, crossWalkTrafficLightId, name, "
                                 "signalPhaseId, crossWalkId, pos, direction, trafficLightId, signalPhaseIDs) "
                                 "values(:netId, :crossWalkTrafficLightId, :name, :signalPhaseId, :crossWalkId, :pos, "
                                 ":direction, :trafficLightId, :signalPhaseIDs)"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    // bindCrossWalkLamp() receives neither the network id nor the converted name, so both are
    // bound beside it.
    query.bindValue(QStringLiteral(":name"), SignalRowBinder::nameValue(lamp->name));
    SignalRowBinder::bindCrossWalkLamp(query, *lamp);
    return finishSignalInsert(db, query, ownTransaction);
}

CrossWalkSignalLamp* SignalStoreV6::readCrossWalkLamp(long lampId)
{
    QSqlQuery query(connection());
    const bool prepared = query.prepare(QStringLiteral("select * from CrossWalkTrafficLight where NetId = :netId and "
                                                       "crossWalkTrafficLightId = :lampId"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    query.bindValue(QStringLiteral(":lampId"), qlonglong(lampId));
    // The order of the tests matters: exec() runs only after a successful prepare, and next() only
    // after a successful exec(). A failed step and a missing row both end in null.
    if (!(prepared && query.exec()) || !query.next())
        return nullptr;
    return SignalRowReader::readCrossWalkLamp(query);
}

bool SignalStoreV6::appendCrossWalkLampIds(QList<long>& ids)
{
    QSqlQuery query(connection());
    query.exec(QStringLiteral("select crossWalkTrafficLightId from CrossWalkTrafficLight where NetId = %1 "
                              "order by crossWalkTrafficLightId")
                   .arg(qlonglong(netId())));
    // The verdict is taken before the rows are walked. A failed select has no rows to give, so ids
    // keeps what it held and the call answers false.
    const bool result = DbFailureList::validateQuery(query);
    SignalRowReader::appendIds(query, ids);
    return result;
}
