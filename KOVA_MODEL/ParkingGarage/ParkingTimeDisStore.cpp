/*
 * Keeps parking-time distributions in memory and moves them between two database tables, one for
 * the names and one for the time and proportion entries. load() fills `current`, copies it to
 * `saved` and adds defaults if nothing was read. assignIds() then has to run before save(), which
 * writes ids as they stand. The ids in `saved` tell save() which stored rows to delete when
 * `current` no longer has them.
 */
#include "ParkingTimeDisStore.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <spdlog/spdlog.h>

#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "HostWindow.h"
#include "IdAllocator.h"
#include "KovaDialogService.h"

using Online::ParkingLot::DynaParkingParkTime;
using Online::ParkingLot::DynaParkingTimeDis;

ParkingTimeDisStore& parkingTimeDisStore()
{
    static ParkingTimeDisStore store;
    return store;
}

void ParkingTimeDisStore::clear()
{
    current.clear();
    saved.clear();
}

// A failed draw is shown to the user here, so callers only have to test for a negative id.
qint64 ParkingTimeDisStore::newParkingIdForTable(const QString& tableName)
{
    long id = 0;
    if (IdAllocator::current().next(tableName, id))
        return id;
    KovaDialogService::instance()->critical(hostMainWindow(), QObject::tr("错误信息"),
                                            QObject::tr("在获取 %1 ID时发生错误！").arg(tableName));
    return -1;
}

void ParkingTimeDisStore::addDefaultTimeDis(qint64 id, const QString& name, int time, double prop)
{
    DynaParkingTimeDis dis;
    dis.id = id;
    dis.name = name;
    // The entry repeats the id of its distribution; assignIds() has to change both together.
    dis.parkingTimeList.append({id, time, prop});
    current.insert(id, dis);
}

bool ParkingTimeDisStore::assignIds(QMap<qint64, qint64>& replaced)
{
    replaced.clear();
    // In the order the defaults were made (their provisional ids count up).
    const QList<qint64> ids = current.keys();
    // The loop runs over a copy of the keys because it takes entries out of the map and puts them
    // back under new ids.
    for (qint64 provisional : ids) {
        if (!isProvisional(provisional))
            continue;
        const qint64 id = newParkingIdForTable(QStringLiteral("ParkingGarageParkTimeDis"));
        // Ids drawn before the failure stay in `current` and are listed in `replaced`; a later
        // call draws only for those still provisional.
        if (id < 0)
            return false;
        DynaParkingTimeDis dis = current.take(provisional);
        dis.id = id;
        for (DynaParkingParkTime& entry : dis.parkingTimeList)
            entry.parkingTimeDisId = id;
        current.insert(id, dis);
        replaced.insert(provisional, id);
    }
    return true;
}

bool ParkingTimeDisStore::load(QSqlDatabase& db)
{
    current.clear();
    if (DbSchemaProbe::tableExists(db, QStringLiteral("ParkingGarageParkTimeDis"))) {
        QSqlQuery all(db);
        if (!all.exec(QStringLiteral("select ID, NAME from ParkingGarageParkTimeDis order by ID")))
            return false;
        while (all.next()) {
            DynaParkingTimeDis dis;
            dis.id = all.value(0).toLongLong();
            dis.name = all.value(1).toString();
            QSqlQuery entries(db);
            entries.prepare(QStringLiteral("select time, prop from ParkingGarageParkTime where ParkingTimeDisID = ?"));
            entries.addBindValue(dis.id);
            entries.exec();
            while (entries.next())
                dis.parkingTimeList.append({dis.id, entries.value(0).toInt(), entries.value(1).toDouble()});
            current.insert(dis.id, dis);
        }
    }
    // Copied before the defaults are added, so `saved` holds only what was read from the tables.
    saved = current;
    if (current.isEmpty()) {
        // Ids -1000000, -999999 and -999998 sort in this order in the map, which is the order
        // assignIds() draws real ids in.
        addDefaultTimeDis(kFirstProvisionalId, QObject::tr("小客车"), 60, 1.0);
        addDefaultTimeDis(kFirstProvisionalId + 1, QObject::tr("大客车"), 300, 1.0);
        addDefaultTimeDis(kFirstProvisionalId + 2, QObject::tr("其他"), 600, 1.0);
    }
    return true;
}

bool ParkingTimeDisStore::save(QSqlDatabase& db)
{
    // Each distribution ever stored or now held is written over as a whole: the rows end as
    // inserts, updates and deletes would leave them, whatever a rolled-back save left in `saved`.
    QSet<qint64> ids;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        ids.insert(it.key());
    for (auto it = current.cbegin(); it != current.cend(); ++it)
        ids.insert(it.key());
    QList<qint64> ordered = ids.values();
    std::sort(ordered.begin(), ordered.end());
    const auto run = [&db](const QString& text, const QVariantList& values) {
        QSqlQuery query(db);
        query.prepare(text);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
        spdlog::error("parking-time distributions not saved: {}", query.lastError().text().toStdString());
        DbFailureList::validateQuery(query);
        return false;
    };
    // The old rows all go before the first insert, so no new row meets an old one of its id.
    // Entries are deleted before the distribution they refer to.
    for (qint64 id : qAsConst(ordered)) {
        if (!run(QStringLiteral("delete from ParkingGarageParkTime where ParkingTimeDisID = ?"), {id}) ||
            !run(QStringLiteral("delete from ParkingGarageParkTimeDis where ID = ?"), {id}))
            return false;
    }
    for (const DynaParkingTimeDis& dis : qAsConst(current)) {
        if (!run(QStringLiteral("insert into ParkingGarageParkTimeDis (ID, NAME) values (?, ?)"), {dis.id, dis.name}))
            return false;
        for (const DynaParkingParkTime& entry : dis.parkingTimeList) {
            if (!run(
                    QStringLiteral("insert into ParkingGarageParkTime (prop, time, ParkingTimeDisID) values (?, ?, ?)"),
                    {entry.prop, entry.time, dis.id}))
                return false;
        }
    }
    // Reached only when each statement succeeded; after a failure the earlier ids remain for the
    // next attempt to delete.
    saved = current;
    return true;
}
