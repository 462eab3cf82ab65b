// Readers of the signal control on single-network databases: controllers with their
// plans, phases and colour steps, signal groups of the older model converted into
// controllers, lamps, main lines and crosswalk lamps, and their id lists. They work on
// the connection they are given; gNet's controller table and the phases it holds are only
// touched under gNet.tableLock(). New ids are drawn only where gDB's allocator may be
// used (see signalReaderId and createPendingSignalLampIds).
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <mutex>

#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchemaProbe.h"
#include "IdListReader.h"
#include "Net.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalRowReader.h"
#include "TrafficLightMainline.h"

namespace dbsignalread {

// The value of a column of the current row by name (letter case ignored); a missing
// column or NULL reads as 0 or "".
inline QVariant signalColumn(const QSqlQuery& query, const char* column)
{
    return DBTools_V6::columnValue(query, QString::fromLatin1(column));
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
    return IdListReader::appendChecked(db, -1, table, statement, ids, &DBTools::addCallDbResult);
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

// The where clause that keeps the main lines of one network: only where SignalMainLine
// holds rows of several networks (a network column on a multi-network database).
inline QString mainlineNetFilter(QSqlDatabase& db, long netId)
{
    if (!DBTools::isMultiNetDatabase(db) ||
        !DbSchemaProbe::tableHasColumn(db, QStringLiteral("SignalMainLine"), QStringLiteral("netId")))
        return QString();
    return QStringLiteral("netId = %1").arg(static_cast<qlonglong>(netId));
}

} // namespace dbsignalread

// ------------------------------------------------------------------------------------
// Controllers
// ------------------------------------------------------------------------------------

void DBTools::selectSignalPhaseColors(QSqlDatabase& db, SignalPhase* phase)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalColor where signalPhaseID = %1 order by serialNumber")
                   .arg(static_cast<qlonglong>(phase->mId)));
    SignalRowReader::readColors(query, phase);
}

SignalController* DBTools::selectTrafficLightByID(QSqlDatabase& db, long netId, long controllerId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectTrafficLightByID(db, netId, controllerId);

    return SignalRowReader::readControllerTree(db, QString(), controllerId,
                                               [&db](SignalPhase* phase) { selectSignalPhaseColors(db, phase); });
}

bool DBTools::selectTrafficLights(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectTrafficLights(db, netId, ids);
    return dbsignalread::appendSignalIdList(
        db, QStringLiteral("TrafficLight"),
        QStringLiteral("select TrafficLightId from TrafficLight order by TrafficLightId"), ids);
}

// ------------------------------------------------------------------------------------
// Signal groups of the older model
// ------------------------------------------------------------------------------------

bool DBTools::signalReaderId(QSqlDatabase& db, const QString& tableName, long& id)
{
    // gDB may only be used on the thread that opened it; a loader thread draws through
    // its own connection to the same database, under the allocator's one lock.
    if (dbsignalread::onSignalGdbThread())
        return getIDByTableName(gDB, tableName, id);
    if (dbsignalread::connectsToGdbDatabase(db))
        return getIDByTableName(db, tableName, id);
    addCallDbResult(CallDbResult(
        QString(), 0,
        QObject::tr("%1: no id can be drawn off the main connection's thread without a connection to its database")
            .arg(tableName)));
    return false;
}

SignalController* DBTools::selectSignalGroupByID(QSqlDatabase& db, long netId, long groupId)
{
    using dbsignalread::signalColumn;
    Q_UNUSED(netId)
    // Multi-network databases keep no groups to convert here.
    if (isMultiNetDatabase(db))
        return nullptr;

    long controllerId = 0;
    const bool controllerIdDrawn = signalReaderId(db, QStringLiteral("TrafficLight"), controllerId);
    SignalController* controller = SignalRowReader::newGroupController(controllerIdDrawn, controllerId);
    if (!controller)
        return nullptr;

    long planId = 0;
    if (!signalReaderId(db, QStringLiteral("SignalPlan"), planId)) {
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
        selectSignalPhaseColors(db, phase);
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        gNet.mhSignalController.insert(controller->mId, controller);
    }
    return controller;
}

bool DBTools::selectSignalGroupIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectSignalGroupIDs(db, netId, ids);
    return dbsignalread::appendSignalIdList(
        db, QStringLiteral("SignalGroup"),
        QStringLiteral("select signalGroupID from SignalGroup order by signalGroupID"), ids);
}

// ------------------------------------------------------------------------------------
// Lamps on lanes and lane connectors
// ------------------------------------------------------------------------------------

SignalLamp* DBTools::selectSignalLampByID(QSqlDatabase& db, long netId, long lampId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectSignalLampByID(db, netId, lampId);

    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select * from SignalLamp where signalLampID = %1 and laneID in (select LaneID from Lane)")
            .arg(static_cast<qlonglong>(lampId)));
    if (!query.next())
        return nullptr;
    return SignalRowReader::readLamp(query);
}

bool DBTools::selectSignalLampIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectSignalLampIDs(db, netId, ids);
    return dbsignalread::appendSignalIdList(db, QStringLiteral("SignalLamp"),
                                            QStringLiteral("select signalLampID from SignalLamp order by signalLampID"),
                                            ids);
}

// ------------------------------------------------------------------------------------
// Main lines
// ------------------------------------------------------------------------------------

bool DBTools::selectMainlineIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    const QString filter = dbsignalread::mainlineNetFilter(db, netId);
    return dbsignalread::appendSignalIdList(
        db, QStringLiteral("SignalMainLine"),
        QStringLiteral("select SignalMainLineId from SignalMainLine%1 order by SignalMainLineId")
            .arg(filter.isEmpty() ? QString() : QStringLiteral(" where ") + filter),
        ids);
}

TrafficLightMainline* DBTools::selectTrafficLightMainlineByID(QSqlDatabase& db, long netId, long mainlineId)
{
    using dbsignalread::signalColumn;
    auto* mainline = new TrafficLightMainline;
    const QString filter = dbsignalread::mainlineNetFilter(db, netId);
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from SignalMainLine where SignalMainLineId = %1%2")
                   .arg(static_cast<qlonglong>(mainlineId))
                   .arg(filter.isEmpty() ? QString() : QStringLiteral(" and ") + filter));
    if (!query.next())
        return mainline;
    mainline->id = signalColumn(query, "SignalMainLineId").toInt();
    mainline->name = signalColumn(query, "name").toString();
    if (mainline->name.isNull())
        mainline->name = QStringLiteral("");
    mainline->mainlinesFromJson(signalColumn(query, "Mainlines").toString());
    return mainline;
}

// ------------------------------------------------------------------------------------
// Crosswalk lamps
// ------------------------------------------------------------------------------------

CrossWalkSignalLamp* DBTools::selectCrossWalkTrafficLight(QSqlDatabase& db, long netId, long lampId)
{
    using dbsignalread::signalColumn;
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectCrossWalkTrafficLight(db, netId, lampId);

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
        if (getIDByTableName(gDB, QStringLiteral("SignalLamp"), newId))
            dbsignalread::completeOlderCrossWalkLamp(lamp, phase, newId);
    } else {
        dbsignalread::PendingSignalLamps& pending = dbsignalread::pendingSignalLamps();
        std::lock_guard<std::mutex> lock(pending.mutex);
        pending.lamps.append({QPointer<CrossWalkSignalLamp>(lamp), QPointer<SignalPhase>(phase)});
    }
    return lamp;
}

bool DBTools::selectCrossWalkTrafficLightIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectCrossWalkTrafficLightIds(db, netId, ids);
    QSqlQuery query(db);
    query.exec(
        QStringLiteral("select crossWalkTrafficLightId from CrossWalkTrafficLight order by crossWalkTrafficLightId"));
    const bool result = validateQuery(query);
    SignalRowReader::appendIds(query, ids);
    return result;
}

void DBTools::forgetPendingSignalLamps()
{
    dbsignalread::PendingSignalLamps& pending = dbsignalread::pendingSignalLamps();
    std::lock_guard<std::mutex> lock(pending.mutex);
    pending.lamps.clear();
}

int DBTools::createPendingSignalLampIds()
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
        if (!getIDByTableName(gDB, QStringLiteral("SignalLamp"), newId))
            continue;
        dbsignalread::completeOlderCrossWalkLamp(entry.lamp.data(), entry.phase.data(), newId);
        ++completed;
    }
    return completed;
}
