// The signal store of single-network databases: writers and readers of controllers with
// their plans, phases and colour steps, signal groups of the older model converted into
// controllers, lamps and crosswalk lamps, and their id lists. gNet's controller table and the
// phases it holds are only touched under gNet.tableLock(). New ids are drawn only where gDB's
// allocator may be used (see readerId and completeLamps).
#include "SignalStoreV5.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "IdTable.h"
#include "Net.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalRowBinder.h"
#include "SignalRowReader.h"

namespace dbsignalread {

// Runs a prepared statement and records its failure.
inline bool execSignalStatement(QSqlQuery& query)
{
    query.exec();
    return DbFailureList::validateQuery(query);
}

// The value of a column of the current row by name (letter case ignored); a missing
// column or NULL reads as 0 or "".
inline QVariant signalColumn(const QSqlQuery& query, const char* column)
{
    return DbRowValue::column(query, QString::fromLatin1(column));
}

// True on the thread that owns gDB (the only one that may use it); without a gDB, the
// application's main thread.
inline bool onSignalGdbThread()
{
    QThread* current = QThread::currentThread();
    if (gDB.isValid() && gDB.driver())
        return gDB.driver()->thread() == current;
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() == current : true;
}

// True when db is a connection to the database gDB is open on (a loader clone of it).
inline bool connectsToGdbDatabase(const QSqlDatabase& db)
{
    return gDB.isValid() && db.isOpen() && db.driverName() == gDB.driverName() &&
           db.databaseName() == gDB.databaseName() && db.hostName() == gDB.hostName() && db.port() == gDB.port();
}

// Appends the values of the first column of a select over table (see
// IdListReader::append).
inline bool appendSignalIdList(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids)
{
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DbFailureList::add);
}

// Gives a crosswalk lamp of the older form its new id: it joins its phase's controller,
// the phase becomes its only phase, and the phase lists the new id among its lamps.
inline void completeOlderCrossWalkLamp(CrossWalkSignalLamp* lamp, SignalPhase* phase, long newId)
{
    lamp->id = newId;
    SignalRowReader::joinPhase(phase, newId, lamp->trafficLightId);
    lamp->phases.clear();
    lamp->phases.append(phase);
}

// Crosswalk lamps of the older form read off gDB's thread, waiting for their new id.
struct PendingSignalLamp
{
    QPointer<CrossWalkSignalLamp> lamp;
    QPointer<SignalPhase> phase;
};

struct PendingSignalLamps
{
    std::mutex mutex;
    QList<PendingSignalLamp> lamps;
};

inline PendingSignalLamps& pendingSignalLamps()
{
    static PendingSignalLamps pending;
    return pending;
}

} // namespace dbsignalread

// ------------------------------------------------------------------------------------
// Writers
// ------------------------------------------------------------------------------------

bool SignalStoreV5::writeController(SignalController* controller, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!controller)
        return true;
    if (ownTransaction && !beginWriterTransaction())
        return false;

    bool ok = true;
    {
        QSqlQuery light(db);
        light.prepare(QStringLiteral("insert into TrafficLight(TrafficLightId, name) values(:TrafficLightId, :name)"));
        light.bindValue(QStringLiteral(":TrafficLightId"), static_cast<qlonglong>(controller->mId));
        light.bindValue(QStringLiteral(":name"), controller->mName);
        ok = dbsignalread::execSignalStatement(light);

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
            ok = dbsignalread::execSignalStatement(plan) && ok;

            for (SignalPhase* step : item->getPhases()) {
                if (!step)
                    continue;
                SignalRowBinder::bindPhase(phase, *step, static_cast<qlonglong>(item->mId));
                phase.bindValue(QStringLiteral(":name"), step->name);
                ok = dbsignalread::execSignalStatement(phase) && ok;

                int serialNumber = 0;
                const QList<Online::ColorInterval> colors = step->listColor();
                for (const Online::ColorInterval& interval : colors) {
                    SignalRowBinder::bindColor(color, static_cast<qlonglong>(step->mId), ++serialNumber, interval.color,
                                               interval.interval);
                    ok = dbsignalread::execSignalStatement(color) && ok;
                }
            }
        }
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool SignalStoreV5::writeLamp(SignalLamp* lamp, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!lamp)
        return true;
    // Files of the oldest layout have neither the controller id nor the phase list.
    const bool hasController =
        DBTools::tableHasField(db, QStringLiteral("SignalLamp"), QStringLiteral("TrafficLightId"));
    const bool hasPhaseList =
        DBTools::tableHasField(db, QStringLiteral("SignalLamp"), QStringLiteral("signalPhaseIDs"));
    if (ownTransaction && !beginWriterTransaction())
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
        ok = dbsignalread::execSignalStatement(query);
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

bool SignalStoreV5::writeCrossWalkLamp(CrossWalkSignalLamp* lamp, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!lamp)
        return true;
    if (ownTransaction && !beginWriterTransaction())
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
        ok = dbsignalread::execSignalStatement(query);
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// ------------------------------------------------------------------------------------
// Controllers
// ------------------------------------------------------------------------------------

void SignalStoreV5::readPhaseColors(SignalPhase* phase)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalColor where signalPhaseID = %1 order by serialNumber")
                   .arg(static_cast<qlonglong>(phase->mId)));
    SignalRowReader::readColors(query, phase);
}

SignalController* SignalStoreV5::readController(long controllerId)
{
    QSqlDatabase& db = connection();
    return SignalRowReader::readControllerTree(db, QString(), controllerId,
                                               [this](SignalPhase* phase) { readPhaseColors(phase); });
}

bool SignalStoreV5::appendControllerIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbsignalread::appendSignalIdList(
        db, QStringLiteral("TrafficLight"),
        QStringLiteral("select TrafficLightId from TrafficLight order by TrafficLightId"), ids);
}

// ------------------------------------------------------------------------------------
// Signal groups of the older model
// ------------------------------------------------------------------------------------

bool SignalStoreV5::readerId(const QString& tableName, long& id)
{
    QSqlDatabase& db = connection();
    // gDB may only be used on the thread that opened it; a loader thread draws through
    // its own connection to the same database, under the allocator's one lock.
    if (dbsignalread::onSignalGdbThread())
        return IdTable(gDB).draw(tableName, id).recorded();
    if (dbsignalread::connectsToGdbDatabase(db))
        return IdTable(db).draw(tableName, id).recorded();
    DbFailureList::add(CallDbResult(
        QString(), 0,
        QObject::tr("%1: no id can be drawn off the main connection's thread without a connection to its database")
            .arg(tableName)));
    return false;
}

SignalController* SignalStoreV5::readGroup(long groupId)
{
    using dbsignalread::signalColumn;
    QSqlDatabase& db = connection();

    long controllerId = 0;
    const bool controllerIdDrawn = readerId(QStringLiteral("TrafficLight"), controllerId);
    SignalController* controller = SignalRowReader::newGroupController(controllerIdDrawn, controllerId);
    if (!controller)
        return nullptr;

    long planId = 0;
    if (!readerId(QStringLiteral("SignalPlan"), planId)) {
        SignalRowReader::showGroupPlanIdFailure();
        delete controller;
        return nullptr;
    }
    auto* plan = new SignalPlan(planId, QString::number(planId), 60, 0, 0, 3600);
    plan->trafficLightId = static_cast<int>(controllerId);
    plan->setParent(controller); // goes with the controller
    plan->controller = controller;
    controller->addPlan(plan);

    long signalGroupId = 0;
    {
        QSqlQuery query(db);
        query.exec(
            QStringLiteral("select * from SignalGroup where signalGroupID = %1").arg(static_cast<qlonglong>(groupId)));
        if (!query.next())
            return controller;
        signalGroupId = static_cast<long>(signalColumn(query, "signalGroupID").toLongLong());
        plan->setCycle(signalColumn(query, "timeLength").toInt());
        plan->setName(signalColumn(query, "name").toString());
        // The setters keep a valid window: the end first, so that a group starting after
        // the default end (3600) keeps its start.
        const int startTime = signalColumn(query, "startTime").toInt();
        const int endTime = signalColumn(query, "endTime").toInt();
        plan->setEndTime(endTime);
        plan->setStartTime(startTime);
    }

    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalPhase where signalGroupID = %1")
                   .arg(static_cast<qlonglong>(signalGroupId)));
    while (query.next()) {
        SignalPhase* phase = SignalRowReader::readGroupPhase(query, plan);
        if (!phase)
            continue;
        readPhaseColors(phase);
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        gNet.mhSignalController.insert(controller->mId, controller);
    }
    return controller;
}

bool SignalStoreV5::appendGroupIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbsignalread::appendSignalIdList(
        db, QStringLiteral("SignalGroup"),
        QStringLiteral("select signalGroupID from SignalGroup order by signalGroupID"), ids);
}

// ------------------------------------------------------------------------------------
// Lamps on lanes and lane connectors
// ------------------------------------------------------------------------------------

SignalLamp* SignalStoreV5::readLamp(long lampId)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select * from SignalLamp where signalLampID = %1 and laneID in (select LaneID from Lane)")
            .arg(static_cast<qlonglong>(lampId)));
    if (!query.next())
        return nullptr;
    return SignalRowReader::readLamp(query);
}

bool SignalStoreV5::appendLampIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbsignalread::appendSignalIdList(db, QStringLiteral("SignalLamp"),
                                            QStringLiteral("select signalLampID from SignalLamp order by signalLampID"),
                                            ids);
}

// ------------------------------------------------------------------------------------
// Crosswalk lamps
// ------------------------------------------------------------------------------------

CrossWalkSignalLamp* SignalStoreV5::readCrossWalkLamp(long lampId)
{
    using dbsignalread::signalColumn;
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    const bool prepared =
        query.prepare(QStringLiteral("select * from CrossWalkTrafficLight where crossWalkTrafficLightId = :id"));
    query.bindValue(QStringLiteral(":id"), static_cast<qlonglong>(lampId));
    if (!(prepared && query.exec()) || !query.next())
        return nullptr;

    CrossWalkSignalLamp* lamp = SignalRowReader::readCrossWalkLamp(query);
    if (!lamp || signalColumn(query, "trafficLightId").toInt() != 0)
        return lamp;
    SignalPhase* phase = lamp->signalPhase;

    // A row of the older form: the lamp needs an id of its own, which only gDB's thread
    // may draw; elsewhere the lamp waits for createPendingSignalLampIds.
    if (dbsignalread::onSignalGdbThread()) {
        long newId = 0;
        if (IdTable(gDB).draw(QStringLiteral("SignalLamp"), newId).recorded())
            dbsignalread::completeOlderCrossWalkLamp(lamp, phase, newId);
    } else {
        dbsignalread::PendingSignalLamps& pending = dbsignalread::pendingSignalLamps();
        std::lock_guard<std::mutex> lock(pending.mutex);
        pending.lamps.append({QPointer<CrossWalkSignalLamp>(lamp), QPointer<SignalPhase>(phase)});
    }
    return lamp;
}

bool SignalStoreV5::appendCrossWalkLampIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select crossWalkTrafficLightId from CrossWalkTrafficLight order by crossWalkTrafficLightId"));
    const bool result = DbFailureList::validateQuery(query);
    SignalRowReader::appendIds(query, ids);
    return result;
}

void SignalStoreV5::forgetPendingLamps()
{
    dbsignalread::PendingSignalLamps& pending = dbsignalread::pendingSignalLamps();
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.lamps.clear();
}

int SignalStoreV5::completeLamps()
{
    // Only gDB's thread may draw the ids: called elsewhere, the lamps keep waiting.
    if (!dbsignalread::onSignalGdbThread())
        return 0;
    QList<dbsignalread::PendingSignalLamp> lamps;
    {
        dbsignalread::PendingSignalLamps& pending = dbsignalread::pendingSignalLamps();
        std::lock_guard<std::mutex> lock(pending.mutex);
        lamps.swap(pending.lamps);
    }
    int completed = 0;
    for (const dbsignalread::PendingSignalLamp& entry : qAsConst(lamps)) {
        // A lamp or phase destroyed meanwhile is gone; nothing to complete.
        if (!entry.lamp || !entry.phase)
            continue;
        long newId = 0;
        if (!IdTable(gDB).draw(QStringLiteral("SignalLamp"), newId).recorded())
            continue;
        dbsignalread::completeOlderCrossWalkLamp(entry.lamp.data(), entry.phase.data(), newId);
        ++completed;
    }
    return completed;
}
