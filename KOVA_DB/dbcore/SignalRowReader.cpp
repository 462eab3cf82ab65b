/*
 * Turns selected rows into linked signal objects: a controller owns its plans, a plan owns its
 * phases, and lamps point at phases. readControllerTree builds one controller from the top down
 * and publishes it in gNet at the end. The lamp readers find their phases through gNet, so the
 * controllers must be loaded before the lamps. The helpers that touch gNet each take
 * gNet.tableLock() themselves; it is a std::mutex, which a thread cannot lock twice, so they must
 * not be called with it held.
 */
#include "SignalRowReader.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DbRowValue.h"
#include "KovaDialogService.h"
#include "Net.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

namespace signalrowreader {

inline QVariant rowValue(const QSqlQuery& row, const char* column)
{
    return DbRowValue::column(row, QString::fromLatin1(column));
}

inline long rowWhole(const QSqlQuery& row, const char* column)
{
    return static_cast<long>(DbRowValue::wholeOf(rowValue(row, column)));
}

} // namespace signalrowreader

using signalrowreader::rowValue;
using signalrowreader::rowWhole;

// Works from the top down: the controller row, then all its plans, then the phases of each plan.
// readPhaseColors runs while the phase query is still being stepped through, so it needs a query
// object of its own. It is called without gNet.tableLock() held.
SignalController* SignalRowReader::readControllerTree(QSqlDatabase& db, const QString& netCondition, long controllerId,
                                                      const std::function<void(SignalPhase*)>& readPhaseColors)
{
    // Table and key names are fixed; ids are decimal integers.
    const auto select = [&db, &netCondition](QSqlQuery& query, const char* table, const char* key, long id) {
        // The result of exec is not looked at here: after a failed select next() is false, so it
        // reads like a select without rows.
        query.exec(QStringLiteral("select * from %1 where %2%3 = %4")
                       .arg(QLatin1String(table), netCondition, QLatin1String(key))
                       .arg(static_cast<qlonglong>(id)));
    };
    auto* controller = new SignalController;
    {
        QSqlQuery query(db);
        select(query, "TrafficLight", "TrafficLightId", controllerId);
        if (!query.next()) {
            delete controller;
            return nullptr;
        }
        readController(query, *controller);
    }
    {
        // The plan rows are read to the end and this query is closed before any phase is selected.
        QSqlQuery query(db);
        select(query, "SignalPlan", "TrafficLightId", controller->mId);
        while (query.next())
            readPlan(query, controller);
    }
    for (SignalPlan* plan : controller->plans()) {
        QSqlQuery query(db);
        select(query, "NweSignalPhase", "SignalPlanId", plan->mId);
        while (query.next()) {
            if (SignalPhase* phase = readPhase(query, plan))
                readPhaseColors(phase);
        }
    }

    // The lock is taken only now, with the tree complete, so other threads holding it never find a
    // controller whose plans or phases are still being read.
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    gNet.mhSignalController.insert(controller->mId, controller);
    return controller;
}

void SignalRowReader::readController(const QSqlQuery& row, SignalController& controller)
{
    controller.mId = rowWhole(row, "TrafficLightId");
    controller.mName = rowValue(row, "name").toString();
}

SignalPlan* SignalRowReader::readPlan(const QSqlQuery& row, SignalController* controller)
{
    // The last four constructor arguments are all read as int, so a swapped pair would still
    // compile; their order is cycle, phase difference, start, end.
    auto* plan = new SignalPlan(rowWhole(row, "SignalPlanId"), rowValue(row, "name").toString(),
                                rowValue(row, "cycle").toInt(), rowValue(row, "phasedifference").toInt(),
                                rowValue(row, "startTime").toInt(), rowValue(row, "endTime").toInt());
    plan->trafficLightId = rowValue(row, "TrafficLightId").toInt();
    plan->setParent(controller); // goes with the controller
    plan->controller = controller;
    controller->addPlan(plan);
    return plan;
}

SignalPhase* SignalRowReader::readPhase(const QSqlQuery& row, SignalPlan* plan)
{
    auto* phase = new SignalPhase;
    phase->mId = rowWhole(row, "NweSignalPhaseId");
    phase->name = rowValue(row, "name").toString();
    phase->lsignalLampsId = rowValue(row, "lsignalLampsId").toString();
    // On false the phase has already been deleted and must not be touched.
    if (!addNewPhase(plan, phase))
        return nullptr;
    // Numbered by position, as the converted signal groups are.
    phase->phaseNumber = plan->phaseList().size();
    return phase;
}

// The new controller is not entered in gNet here; the caller receives it and has to place it. When
// idDrawn is false, controllerId is not used.
SignalController* SignalRowReader::newGroupController(bool idDrawn, long controllerId)
{
    if (!idDrawn) {
        KovaDialogService::instance()->critical(nullptr, QObject::tr("错误信息"),
                                                QObject::tr("在获取获取信号机ID时发生错误！"));
        return nullptr;
    }
    auto* controller = new SignalController;
    controller->mId = controllerId;
    controller->mName = QString::number(controllerId);
    return controller;
}

void SignalRowReader::showGroupPlanIdFailure()
{
    KovaDialogService::instance()->critical(nullptr, QObject::tr("错误信息"),
                                            QObject::tr("在获取获取信控方案ID时发生错误！"));
}

SignalPhase* SignalRowReader::readGroupPhase(const QSqlQuery& row, SignalPlan* plan)
{
    auto* phase = new SignalPhase;
    phase->mId = rowWhole(row, "signalPhaseID");
    phase->name = rowValue(row, "name").toString();
    // Counted before the phase is added, hence the + 1: with two phases in the plan the new one
    // becomes 3. readPhase counts after adding and gets the same number.
    phase->phaseNumber = plan->phaseList().size() + 1;
    return addNewPhase(plan, phase) ? phase : nullptr;
}

bool SignalRowReader::addNewPhase(SignalPlan* plan, SignalPhase* phase)
{
    phase->setSignalPlan(plan);
    // A refused phase is recognised by the list keeping its length across addPhase.
    const int before = plan->phaseList().size();
    plan->addPhase(phase);
    if (plan->phaseList().size() != before) {
        phase->setParent(plan); // goes with the plan, even once removed from it
        return true;
    }
    // A repeated phase id: the first one stays.
    delete phase;
    return false;
}

// Steps are appended in row order, so the caller's select has to deliver them in the order they
// are to run. The query must already be executed.
void SignalRowReader::readColors(QSqlQuery& query, SignalPhase* phase)
{
    while (query.next()) {
        phase->appendColor(gSpecialWords.trEnToZh(rowValue(query, "color").toString()),
                           rowValue(query, "timeLength").toInt());
    }
}

void SignalRowReader::appendIds(QSqlQuery& query, QList<long>& ids)
{
    // Taken by position and not by name, so the select must put the id first. Ids already in the
    // list stay, and repeats are not filtered out.
    while (query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
}

// Three outcomes. With a controller id, the lamp keeps that id and its phase list is read only if
// its main phase is loaded. Without one but with a loaded phase, the lamp takes its controller
// from the phase's plan. With neither, it is returned without phase or controller.
SignalLamp* SignalRowReader::readLamp(const QSqlQuery& row)
{
    SignalPhase* phase = loadedPhase(rowWhole(row, "signalPhaseID"));
    auto* lamp = new SignalLamp;
    lamp->signalLampID = rowWhole(row, "signalLampID");
    lamp->name = rowValue(row, "name").toString();
    lamp->laneID = rowWhole(row, "laneID");
    lamp->toLaneID = rowWhole(row, "toLaneID");
    lamp->x = rowValue(row, "x").toDouble();
    lamp->y = rowValue(row, "y").toDouble();
    lamp->z = rowValue(row, "z").toDouble();

    // A table without the controller column reads every lamp in the group model.
    const int controllerId = rowValue(row, "TrafficLightId").toInt();
    if (controllerId != 0) {
        lamp->TrafficLightId = controllerId;
        lamp->signalPhase = phase;
        if (phase)
            lamp->phases = phasesFromIdText(rowValue(row, "signalPhaseIDs").toString());
    } else if (phase) {
        // A lamp of the group model joins its phase's controller and lamp list.
        joinPhase(phase, lamp->signalLampID, lamp->TrafficLightId);
        lamp->signalPhase = phase;
        lamp->phases.append(phase);
    }
    return lamp;
}

CrossWalkSignalLamp* SignalRowReader::readCrossWalkLamp(const QSqlQuery& row)
{
    const auto phaseId = rowWhole(row, "signalPhaseID");
    SignalPhase* phase = loadedPhase(phaseId);
    // Read early because it decides whether a missing phase is acceptable. Phase -1 with
    // controller 5 gives a lamp without a phase; phase -1 with controller 0 gives null; phase 8,
    // if not loaded, gives null whatever the controller.
    const int controllerId = rowValue(row, "trafficLightId").toInt();
    // A light of the newer form may carry no phase yet (stored as -1): it is read without one.
    // A phase that is named but not loaded, or an older row without its phase, reads as null.
    if (!phase && !(phaseId == -1 && controllerId != 0))
        return nullptr;

    auto* lamp = new CrossWalkSignalLamp;
    lamp->id = rowWhole(row, "crossWalkTrafficLightId");
    lamp->name = rowValue(row, "name").toString();
    lamp->signalPhase = phase;
    lamp->crossWalkId = rowWhole(row, "crossWalkId");
    lamp->posFromBlob(rowValue(row, "pos").toByteArray());
    lamp->directionFromBlob(rowValue(row, "direction").toByteArray());
    if (controllerId != 0) {
        lamp->trafficLightId = controllerId;
        // Unlike in readLamp, the list is read even when the lamp has no main phase.
        lamp->phases = phasesFromIdText(rowValue(row, "signalPhaseIDs").toString());
    }
    return lamp;
}

// Example: lamp 42 joins a phase whose text is "11" and whose plan belongs to controller 9; the
// text becomes "11,42" and controllerId 9. The id is appended without looking for an earlier copy,
// and the lock covers the text because the phase is shared through gNet.
void SignalRowReader::joinPhase(SignalPhase* phase, long lampId, int& controllerId)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    if (SignalPlan* plan = phase->plan())
        controllerId = plan->trafficLightId;
    const QString id = QString::number(lampId);
    phase->lsignalLampsId = phase->lsignalLampsId.isEmpty() ? id : phase->lsignalLampsId + QLatin1Char(',') + id;
}

// With phases 3 and 5 loaded, "3 , 5,x,99" gives those two. An id named twice gives its phase
// twice. One lock covers all the look-ups; the phases still belong to their plans, not to the
// list.
QList<SignalPhase*> SignalRowReader::phasesFromIdText(const QString& text)
{
    QList<SignalPhase*> phases;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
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

SignalPhase* SignalRowReader::loadedPhase(long id)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getSignalPhaseById(id);
}
