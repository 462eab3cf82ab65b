// Signal control of a multi-network database: controllers with their plans, phases and
// colour intervals, the older signal groups converted into controllers, the lamps on
// lanes and lane connectors and the lamps of pedestrian crosswalks. Readers run on the
// loader's worker threads, each on its own connection; gNet's controller table and the
// phases it holds are only touched under gNet.tableLock().
#include "DBTools_V6.h"

#include <QObject>
#include <QSqlQuery>
#include <QStringList>

#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "KovaDialogService.h"
#include "Net.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

namespace {

// Names are bound as text even when the record holds none: a null text would reach the
// database as NULL, which the not-null name columns refuse.
QString dbV6SignalName(const QString& name)
{
    return name.isNull() ? QStringLiteral("") : name;
}

// Appends the ids of a network's rows of table, in order; table and column are fixed names
// of this file. A failing select reads as no row.
void appendSignalIds(QSqlDatabase& db, const char* table, const char* idColumn, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    // The two-argument arg fills %1, both times it occurs, and %2 in one pass; the next call fills
    // %3. For TrafficLight and network 3 this gives: select TrafficLightId from TrafficLight where
    // NetId = 3 order by TrafficLightId.
    query.exec(QStringLiteral("select %1 from %2 where NetId = %3 order by %1")
                   .arg(QLatin1String(idColumn), QLatin1String(table))
                   .arg(qlonglong(netId)));
    // After a failed exec the query is inactive and next returns false, so ids simply stays as it
    // was. New ids are appended behind those already in the list.
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
}

// Runs a bound insert, records a failure and ends the writer's own transaction when it has one.
bool finishSignalInsert(QSqlDatabase& db, QSqlQuery& query, bool ownTransaction)
{
    // The caller has prepared and bound the query and, with ownTransaction, begun the transaction
    // that is ended here. Nothing may return between that begin and this call, or the transaction
    // would stay open.
    query.exec();
    const bool result = DBTools_V6::validateQuery(query);
    if (ownTransaction)
        return DBTools_V6::finishOwnTransaction(db, result);
    return result;
}

} // namespace

// ------------------------------------------------------------------------------------
// Phase lists
// ------------------------------------------------------------------------------------

QString DBTools_V6::phaseIdText(const QList<SignalPhase*>& phases)
{
    // Builds the text that phasesFromIdText takes apart again. Null entries are left out: phases
    // 4, null and 7 give 4,7.
    QStringList ids;
    for (const SignalPhase* phase : phases) {
        if (phase)
            ids.append(QString::number(phase->mId));
    }
    return ids.join(QLatin1Char(','));
}

// Turns the stored text back into phases in the same order. Entries that are blank, not a number
// or unknown to gNet are dropped, so the list may be shorter than the text: from 4,x,7 come phases
// 4 and 7. The controllers must have been loaded before, because phases are found through gNet.
QList<SignalPhase*> DBTools_V6::phasesFromIdText(const QString& text)
{
    QList<SignalPhase*> phases;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // This is a plain std::mutex, which a thread cannot lock twice, so callers must have released
    // tableLock before they come here.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    for (const QString& part : parts) {
        bool isNumber = false;
        const long id = part.trimmed().toLong(&isNumber);
        if (!isNumber)
            continue;
        if (SignalPhase* phase = gNet.getSignalPhaseById(id))
            phases.append(phase);
    }
    return phases;
}

// ------------------------------------------------------------------------------------
// Controllers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertTrafficLight(QSqlDatabase& db, long netId, SignalController* controller, bool ownTransaction)
{
    // No controller means nothing to write, which counts as success and starts no transaction.
    if (!controller)
        return true;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    // Widened once because QVariant has no constructor for long; binding a long directly would be
    // ambiguous.
    const qlonglong net = netId;

    // A failed controller row is reported but the plans below are still written.
    bool result;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into TrafficLight(netId, TrafficLightId, name) "
                                     "values(:netId, :TrafficLightId, :name)"));
        query.bindValue(QStringLiteral(":netId"), net);
        query.bindValue(QStringLiteral(":TrafficLightId"), qlonglong(controller->mId));
        query.bindValue(QStringLiteral(":name"), dbV6SignalName(controller->mName));
        query.exec();
        result = DBTools::validateQuery(query);
    }

    // A failed plan, phase or colour row is recorded and ends the writing: a server
    // refuses every further statement of the transaction anyway.
    bool aborted = false;
    // The three statements are prepared once and rebound for every plan, phase and interval. Rows
    // go in from parent to child: a plan, then its phases, each followed by its colour intervals.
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
        planQuery.bindValue(QStringLiteral(":SignalPlanId"), qlonglong(plan->mId));
        planQuery.bindValue(QStringLiteral(":name"), dbV6SignalName(plan->mName));
        planQuery.bindValue(QStringLiteral(":cycle"), plan->cycle);
        planQuery.bindValue(QStringLiteral(":startTime"), plan->mStartTime);
        planQuery.bindValue(QStringLiteral(":endTime"), plan->mEndTime);
        // The plan's own copy of the controller id is stored, not controller->mId. The two must
        // agree, since selectTrafficLightByID finds plans by this column.
        planQuery.bindValue(QStringLiteral(":TrafficLightId"), plan->trafficLightId);
        planQuery.bindValue(QStringLiteral(":phasedifference"), plan->mPhasedifference);
        planQuery.exec();
        if (!DBTools::validateQuery(planQuery)) {
            aborted = true;
            break;
        }
        for (SignalPhase* phase : plan->getPhases()) {
            if (!phase)
                continue;
            phaseQuery.bindValue(QStringLiteral(":netId"), net);
            phaseQuery.bindValue(QStringLiteral(":NweSignalPhaseId"), qlonglong(phase->mId));
            phaseQuery.bindValue(QStringLiteral(":name"), dbV6SignalName(phase->name));
            phaseQuery.bindValue(QStringLiteral(":lsignalLampsId"), phase->lsignalLampsId);
            phaseQuery.bindValue(QStringLiteral(":SignalPlanId"), qlonglong(plan->mId));
            phaseQuery.exec();
            if (!DBTools::validateQuery(phaseQuery)) {
                aborted = true;
                break;
            }
            // Counts anew for each phase and is raised before it is bound, so three intervals get
            // 1, 2 and 3. selectPhaseColors sorts by this number, which is what preserves the
            // colour sequence.
            int serialNumber = 0;
            const QList<Online::ColorInterval> colors = phase->listColor();
            for (const Online::ColorInterval& color : colors) {
                colorQuery.bindValue(QStringLiteral(":netId"), net);
                colorQuery.bindValue(QStringLiteral(":signalPhaseID"), qlonglong(phase->mId));
                colorQuery.bindValue(QStringLiteral(":serialNumber"), ++serialNumber);
                // Colour words pass through trZhToEn on the way in and through trEnToZh in
                // selectPhaseColors, so the two calls have to be changed together.
                colorQuery.bindValue(QStringLiteral(":color"), gSpecialWords.trZhToEn(color.color));
                colorQuery.bindValue(QStringLiteral(":timeLength"), color.interval);
                colorQuery.exec();
                if (!DBTools::validateQuery(colorQuery)) {
                    aborted = true;
                    break;
                }
            }
            // A break leaves only the innermost loop. The flag carries the failure outwards, here
            // from the colours to the phases and below from the phases to the plans.
            if (aborted)
                break;
        }
        if (aborted)
            break;
    }
    // An aborted write makes the result false even if the controller row itself went in, so the
    // own transaction is not finished as a success.
    if (aborted)
        result = false;

    if (ownTransaction)
        return finishOwnTransaction(db, result);
    return result;
}

// Appends the stored intervals to phase, whose mId must already be set because it selects the
// rows. A failed select or a phase without rows leaves the list unchanged, with no error returned.
void DBTools_V6::selectPhaseColors(QSqlDatabase& db, long netId, SignalPhase* phase)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalColor where NetId = %1 and signalPhaseID = %2 order by serialNumber")
                   .arg(qlonglong(netId))
                   .arg(qlonglong(phase->mId)));
    while (query.next()) {
        phase->appendColor(gSpecialWords.trEnToZh(columnValue(query, QStringLiteral("color")).toString()),
                           columnValue(query, QStringLiteral("timeLength")).toInt());
    }
}

// Builds a controller from the database in three stages, plans, phases and colours, and enters it
// into gNet once complete. Returns null when there is no such row. The plans' and phases' selects
// are not checked: if one fails, the controller comes back without those parts.
SignalController* DBTools_V6::selectTrafficLightByID(QSqlDatabase& db, long netId, long controllerId)
{
    const qlonglong net = netId;
    auto* controller = new SignalController;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from TrafficLight where NetId = %1 and TrafficLightId = %2")
                       .arg(net)
                       .arg(qlonglong(controllerId)));
        // A failed select ends up here as well, because next is then false; the empty controller
        // is released before returning.
        if (!query.next()) {
            delete controller;
            return nullptr;
        }
        controller->mId = static_cast<long>(columnValue(query, QStringLiteral("TrafficLightId")).toLongLong());
        controller->mName = columnValue(query, QStringLiteral("name")).toString();
    }

    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from SignalPlan where NetId = %1 and TrafficLightId = %2")
                       .arg(net)
                       .arg(qlonglong(controller->mId)));
        while (query.next()) {
            // Looks a column of the current row up by name, so the order of columns under select *
            // does not matter.
            const auto value = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };
            // The constructor takes the phase difference before the start and end times, unlike
            // the column order of the insert. All four are plain integers, so a swap would compile
            // unnoticed.
            auto* plan = new SignalPlan(static_cast<long>(value("SignalPlanId").toLongLong()), value("name").toString(),
                                        value("cycle").toInt(), value("phasedifference").toInt(),
                                        value("startTime").toInt(), value("endTime").toInt());
            plan->trafficLightId = value("TrafficLightId").toInt();
            // Links the plan back to its controller. From a phase one can then get to the plan and
            // its trafficLightId, which selectSignalLampByID uses for lamps of the group model.
            plan->controller = controller;
            controller->addPlan(plan);
        }
    }

    // Runs after the plan query has gone out of scope, so that no plan result set is open while
    // the phases are read.
    for (SignalPlan* plan : controller->plans()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from NweSignalPhase where NetId = %1 and SignalPlanId = %2")
                       .arg(net)
                       .arg(qlonglong(plan->mId)));
        while (query.next()) {
            auto* phase = new SignalPhase;
            phase->mId = static_cast<long>(columnValue(query, QStringLiteral("NweSignalPhaseId")).toLongLong());
            phase->name = columnValue(query, QStringLiteral("name")).toString();
            phase->lsignalLampsId = columnValue(query, QStringLiteral("lsignalLampsId")).toString();
            phase->setSignalPlan(plan);
            // Whether addPhase accepted the phase is judged by the size of the list: if it has not
            // grown, the phase was refused and is still ours to delete.
            const int before = plan->mPhases.size();
            plan->addPhase(phase);
            if (plan->mPhases.size() == before) {
                // A repeated phase id: the first one stays.
                delete phase;
                // Skips the colour select too, which would otherwise work on the deleted phase.
                continue;
            }
            // Numbered by position, as the converted signal groups are.
            phase->phaseNumber = plan->mPhases.size();
            selectPhaseColors(db, netId, phase);
        }
    }

    // The lock is taken only now, after all database reads. Other worker threads are not held up
    // by them, and they cannot find the controller in the table before its plans and phases are in
    // place.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    gNet.mhSignalController.insert(controller->mId, controller);
    return controller;
}

bool DBTools_V6::selectTrafficLights(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // Fills ids for the loader to fetch one by one. A failed select looks the same as a network
    // without controllers, since the result is true either way.
    appendSignalIds(db, "TrafficLight", "TrafficLightId", netId, ids);
    return true;
}

// ------------------------------------------------------------------------------------
// Signal groups of the older model
// ------------------------------------------------------------------------------------

SignalController* DBTools_V6::selectSignalGroupByID(QSqlDatabase& db, long netId, long groupId)
{
    // Converts one old signal group into a controller with a single plan. Controller and plan get
    // ids from getIDByTableName because the group has none of its own for them; the phases keep
    // their stored ids.
    const qlonglong net = netId;
    long controllerId = 0;
    if (!getIDByTableName(db, netId, QStringLiteral("TrafficLight"), controllerId)) {
        KovaDialogService::instance()->critical(nullptr, QObject::tr("错误信息"),
                                                QObject::tr("在获取获取信号机ID时发生错误！"));
        return nullptr;
    }
    auto* controller = new SignalController;
    controller->mId = controllerId;
    // The group's name is not read, so the new id serves as the name: controller 12 is called 12.
    controller->mName = QString::number(controllerId);

    // The group's values are copied out so that its query can close at the end of the block,
    // before the next id is requested over the same connection.
    long signalGroupId = 0;
    int timeLength = 0, phasedifference = 0, startTime = 0, endTime = 0;
    {
        QSqlQuery query(db);
        query.exec(QStringLiteral("select * from SignalGroup where NetId = %1 and signalGroupID = %2")
                       .arg(net)
                       .arg(qlonglong(groupId)));
        // An unknown group gives a controller without any plan, not null; null is returned only
        // when an id could not be obtained.
        if (!query.next())
            return controller;
        signalGroupId = static_cast<long>(columnValue(query, QStringLiteral("signalGroupID")).toLongLong());
        timeLength = columnValue(query, QStringLiteral("timeLength")).toInt();
        phasedifference = columnValue(query, QStringLiteral("phasedifference")).toInt();
        startTime = columnValue(query, QStringLiteral("startTime")).toInt();
        endTime = columnValue(query, QStringLiteral("endTime")).toInt();
    }

    long planId = 0;
    if (!getIDByTableName(db, netId, QStringLiteral("SignalPlan"), planId)) {
        KovaDialogService::instance()->critical(nullptr, QObject::tr("错误信息"),
                                                QObject::tr("在获取获取信控方案ID时发生错误！"));
        // No plan exists at this point, so the controller is the only object to release.
        delete controller;
        return nullptr;
    }
    // The group's timeLength goes where selectTrafficLightByID passes the plan's cycle. The plan
    // is named after its id, as the controller is.
    auto* plan = new SignalPlan(planId, QString::number(planId), timeLength, phasedifference, startTime, endTime);
    plan->trafficLightId = static_cast<int>(controller->mId);
    plan->controller = controller;
    controller->addPlan(plan);

    QSqlQuery query(db);
    // Older phases sit in SignalPhase and hang on the group, whereas the newer ones sit in
    // NweSignalPhase and hang on the plan. The colours of both are in SignalColor, so
    // selectPhaseColors serves the two.
    query.exec(QStringLiteral("select * from SignalPhase where NetId = %1 and signalGroupID = %2")
                   .arg(net)
                   .arg(qlonglong(signalGroupId)));
    while (query.next()) {
        auto* phase = new SignalPhase;
        phase->mId = static_cast<long>(columnValue(query, QStringLiteral("signalPhaseID")).toLongLong());
        phase->name = columnValue(query, QStringLiteral("name")).toString();
        // Set before the phase is added, hence the plus one. A refused repeat uses up no number:
        // ids 5, 5 and 8 give phase 5 number 1 and phase 8 number 2.
        phase->phaseNumber = plan->mPhases.size() + 1;
        phase->setSignalPlan(plan);
        const int before = plan->mPhases.size();
        plan->addPhase(phase);
        if (plan->mPhases.size() == before) {
            delete phase;
            continue;
        }
        selectPhaseColors(db, netId, phase);
    }
    // Unlike selectTrafficLightByID, this method does not put the controller into
    // gNet.mhSignalController itself; the caller receives it unregistered.
    return controller;
}

bool DBTools_V6::selectSignalGroupIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendSignalIds(db, "SignalGroup", "signalGroupID", netId, ids);
    return true;
}

// ------------------------------------------------------------------------------------
// Lamps on lanes and lane connectors
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertSignalLamp(QSqlDatabase& db, long netId, SignalLamp* lamp, bool ownTransaction)
{
    // A null lamp is skipped as a success, before any transaction is begun.
    if (!lamp)
        return true;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    // The lamp's phases are stored twice over: signalPhaseID holds the current one and
    // signalPhaseIDs the whole list as text. The reader uses the first for both models and the
    // second only when TrafficLightId is not 0.
    query.prepare(QStringLiteral("insert into SignalLamp(netId, signalLampID, signalPhaseID, laneID, toLaneID, name, "
                                 "x, y, z, TrafficLightId, signalPhaseIDs) values(:netId, :signalLampID, "
                                 ":signalPhaseID, :laneID, :toLaneID, :name, :x, :y, :z, :TrafficLightId, "
                                 ":signalPhaseIDs)"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":signalLampID"), qlonglong(lamp->signalLampID));
    // A lamp without a phase is stored with -1, so that the column still gets a number.
    if (lamp->signalPhase)
        query.bindValue(QStringLiteral(":signalPhaseID"), qlonglong(lamp->signalPhase->mId));
    else
        query.bindValue(QStringLiteral(":signalPhaseID"), -1);
    query.bindValue(QStringLiteral(":laneID"), qlonglong(lamp->laneID));
    query.bindValue(QStringLiteral(":toLaneID"), qlonglong(lamp->toLaneID));
    query.bindValue(QStringLiteral(":name"), dbV6SignalName(lamp->name));
    query.bindValue(QStringLiteral(":x"), lamp->x);
    query.bindValue(QStringLiteral(":y"), lamp->y);
    query.bindValue(QStringLiteral(":z"), lamp->z);
    query.bindValue(QStringLiteral(":TrafficLightId"), lamp->TrafficLightId);
    query.bindValue(QStringLiteral(":signalPhaseIDs"), phaseIdText(lamp->phases));
    return finishSignalInsert(db, query, ownTransaction);
}

// Reads one lamp and attaches it to phases that are already in gNet, so the controllers have to be
// loaded before the lamps.
SignalLamp* DBTools_V6::selectSignalLampByID(QSqlDatabase& db, long netId, long lampId)
{
    const qlonglong net = netId;
    QSqlQuery query(db);
    // The subselect passes over lamps whose lane is not in the network. selectSignalLampIDs does
    // list such lamps, so a null result for a listed id is to be expected. The repeated %1 is
    // filled by the one arg call.
    query.exec(QStringLiteral("select * from SignalLamp where NetId = %1 and signalLampID = %2 and laneID in "
                              "(select LaneID from Lane where NetId = %1)")
                   .arg(net)
                   .arg(qlonglong(lampId)));
    if (!query.next())
        return nullptr;
    const auto value = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };

    const long phaseId = static_cast<long>(value("signalPhaseID").toLongLong());
    SignalPhase* phase = nullptr;
    {
        // Held for the lookup alone. It must be free again further down, where phasesFromIdText or
        // the branch for the group model takes the same lock.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        phase = gNet.getSignalPhaseById(phaseId);
    }

    auto* lamp = new SignalLamp;
    lamp->signalLampID = static_cast<long>(value("signalLampID").toLongLong());
    lamp->name = value("name").toString();
    lamp->laneID = static_cast<long>(value("laneID").toLongLong());
    lamp->toLaneID = static_cast<long>(value("toLaneID").toLongLong());
    lamp->x = value("x").toDouble();
    lamp->y = value("y").toDouble();
    lamp->z = value("z").toDouble();

    // The stored controller id tells the two models apart: a value other than 0 means the lamp
    // names its controller and phase list itself, while 0 means both must be derived from its
    // phase.
    const int controllerId = value("TrafficLightId").toInt();
    if (controllerId != 0) {
        lamp->TrafficLightId = controllerId;
        lamp->signalPhase = phase;
        // The list is read only if the main phase was found; otherwise the lamp keeps its
        // controller id but has no phases.
        if (phase)
            lamp->phases = phasesFromIdText(value("signalPhaseIDs").toString());
    } else if (phase) {
        // A lamp of the group model: it joins the phase's controller and lamp list.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        // A phase without a plan leaves the lamp's TrafficLightId untouched.
        if (SignalPlan* plan = phase->plan())
            lamp->TrafficLightId = plan->trafficLightId;
        lamp->signalPhase = phase;
        lamp->phases.append(phase);
        const QString id = QString::number(lamp->signalLampID);
        // Appends the lamp to the phase's comma-separated list: 4,7 with lamp 9 becomes 4,7,9, and
        // an empty list becomes 9 without a leading comma. Lamps read on other threads may share
        // this phase, so reading and writing the text must stay under the one lock.
        phase->lsignalLampsId = phase->lsignalLampsId.isEmpty() ? id : phase->lsignalLampsId + QLatin1Char(',') + id;
    }
    // With neither a controller id nor a known phase the lamp is still returned, carrying just its
    // name, lanes and position.
    return lamp;
}

bool DBTools_V6::selectSignalLampIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    appendSignalIds(db, "SignalLamp", "signalLampID", netId, ids);
    return true;
}

// ------------------------------------------------------------------------------------
// Crosswalk lamps
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertCrossWalkTrafficLight(QSqlDatabase& db, long netId, CrossWalkSignalLamp* lamp,
                                             bool ownTransaction)
{
    if (!lamp)
        return true;
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    // The row follows the pattern of the lane lamps, with the single phase beside the phase list,
    // but position and direction are blobs whose format is left to the lamp's own conversion
    // methods.
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into CrossWalkTrafficLight(netId, crossWalkTrafficLightId, name, "
                                 "signalPhaseId, crossWalkId, pos, direction, trafficLightId, signalPhaseIDs) "
                                 "values(:netId, :crossWalkTrafficLightId, :name, :signalPhaseId, :crossWalkId, :pos, "
                                 ":direction, :trafficLightId, :signalPhaseIDs)"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":crossWalkTrafficLightId"), qlonglong(lamp->id));
    query.bindValue(QStringLiteral(":name"), dbV6SignalName(lamp->name));
    // As for lane lamps, -1 stands for no phase. The reader returns null when it finds no phase
    // for the stored id.
    if (lamp->signalPhase)
        query.bindValue(QStringLiteral(":signalPhaseId"), qlonglong(lamp->signalPhase->mId));
    else
        query.bindValue(QStringLiteral(":signalPhaseId"), -1);
    query.bindValue(QStringLiteral(":crossWalkId"), qlonglong(lamp->crossWalkId));
    query.bindValue(QStringLiteral(":pos"), lamp->posToBlob());
    query.bindValue(QStringLiteral(":direction"), lamp->directionToBlob());
    query.bindValue(QStringLiteral(":trafficLightId"), lamp->trafficLightId);
    query.bindValue(QStringLiteral(":signalPhaseIDs"), phaseIdText(lamp->phases));
    return finishSignalInsert(db, query, ownTransaction);
}

// Returns null for a missing row, a failed select or an unknown phase. The phase is looked up
// before the lamp is created, so none of these exits has anything to release.
CrossWalkSignalLamp* DBTools_V6::selectCrossWalkTrafficLight(QSqlDatabase& db, long netId, long lampId)
{
    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral("select * from CrossWalkTrafficLight where NetId = :netId and "
                                                       "crossWalkTrafficLightId = :lampId"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":lampId"), qlonglong(lampId));
    if (!(prepared && query.exec()) || !query.next())
        return nullptr;
    const auto value = [&query](const char* column) { return columnValue(query, QString::fromLatin1(column)); };

    SignalPhase* phase = nullptr;
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        phase = gNet.getSignalPhaseById(static_cast<long>(value("signalPhaseID").toLongLong()));
    }
    // Stricter than selectSignalLampByID, which still returns a lamp whose phase cannot be found.
    if (!phase)
        return nullptr;

    auto* lamp = new CrossWalkSignalLamp;
    lamp->id = static_cast<long>(value("crossWalkTrafficLightId").toLongLong());
    lamp->name = value("name").toString();
    lamp->signalPhase = phase;
    lamp->crossWalkId = static_cast<long>(value("crossWalkId").toLongLong());
    // Must mirror posToBlob, as the next line must mirror directionToBlob; a changed layout on one
    // side alone would misread stored lamps.
    lamp->posFromBlob(value("pos").toByteArray());
    lamp->directionFromBlob(value("direction").toByteArray());
    const int controllerId = value("trafficLightId").toInt();
    // With 0 the phase list is not read and the lamp keeps signalPhase alone. The lookup lock has
    // been released by now, as phasesFromIdText requires.
    if (controllerId != 0) {
        lamp->trafficLightId = controllerId;
        lamp->phases = phasesFromIdText(value("signalPhaseIDs").toString());
    }
    return lamp;
}

bool DBTools_V6::selectCrossWalkTrafficLightIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select crossWalkTrafficLightId from CrossWalkTrafficLight where NetId = %1 "
                              "order by crossWalkTrafficLightId")
                   .arg(qlonglong(netId)));
    // The other id readers of this group return true regardless; this one reports a failed select
    // to its caller. The check comes before the loop, and after a failure the loop adds nothing.
    const bool result = validateQuery(query);
    while (query.next())
        ids.append(static_cast<long>(columnValue(query, QStringLiteral("crossWalkTrafficLightId")).toLongLong()));
    return result;
}
