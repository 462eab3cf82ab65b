/*
 * Holds the service time and passing speed distributions by set id, in a working map that is
 * edited and a saved map that mirrors what was last read or written. Loading fills the working
 * map, copies it to the saved one and then completes the default set, so the two may differ at
 * once. Saving first gives ids to entries without one, then deletes the rows of sets known to
 * either map and inserts the working map anew. Two converters translate sets to and from the
 * online parameter structures without touching the maps.
 */
#include "TollParkingTimeDisStore.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <mutex>
#include <shared_mutex>

#include <spdlog/spdlog.h>

#include "DbFailureList.h"
#include "DbSchemaProbe.h"
#include "IdAllocator.h"
#include "KOVA_MODEL_Words.h"
#include "KovaDialogService.h"
#include "SpecialWords.h"
#include "VehicleType.h"

namespace {
struct TypeName
{
    int code;
    QString name;
};

// The network's vehicle types by ascending code.
QList<TypeName> vehicleTypes()
{
    // The shared lock is confined to the inner block: the types are copied under it and sorted
    // after its release, so other threads wait no longer than the copy takes.
    QList<TypeName> types;
    {
        std::shared_lock<std::shared_mutex> lock(VehicleType::mlock);
        for (auto it = ghVehicleType.cbegin(); it != ghVehicleType.cend(); ++it)
            types.append({static_cast<int>(it.key()), it.value().vehicleTypeName});
    }
    std::sort(types.begin(), types.end(), [](const TypeName& a, const TypeName& b) { return a.code < b.code; });
    return types;
}

// Builds an entry with one time and one speed, each with the full share 1.0. The owner id in the
// details stays 0, which does no harm on saving because save writes the entry's own id into the
// detail rows.
TollParkingTime entry(qint64 id, int vehicleType, double time, double speed)
{
    TollParkingTime e;
    e.id = id;
    e.vehicleType = vehicleType;
    e.timeDisList.append({time, 1.0, 0});
    e.speedDisList.append({speed, 1.0, 0});
    return e;
}

// The values are bound by position, so they must stand in the order of the question marks in the
// text and match them in number.
struct Statement
{
    QString text;
    QVariantList values;
};

bool run(QSqlDatabase& db, const Statement& statement)
{
    QSqlQuery query(db);
    query.prepare(statement.text);
    for (const QVariant& value : statement.values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    spdlog::error("toll distributions not saved: {}", query.lastError().text().toStdString());
    DbFailureList::validateQuery(query);
    return false;
}
} // namespace

TollParkingTimeDisStore& tollParkingTimeDisStore()
{
    static TollParkingTimeDisStore store;
    return store;
}

void TollParkingTimeDisStore::clear()
{
    workingMap.clear();
    savedMap.clear();
}

// Returns -1 after showing an error box, so callers must test for a negative result before using
// the id.
qint64 TollParkingTimeDisStore::newIdForTable(const QString& tableName)
{
    long id = 0;
    if (IdAllocator::current().next(tableName, id))
        return id;
    KovaDialogService::instance()->critical(nullptr, gModelWords.mToll064, gModelWords.mToll055, QMessageBox::Yes);
    return -1;
}

// Seconds by vehicle type code: 1 gives 3, 2 and 4 give 6, any other code gives 10.
double TollParkingTimeDisStore::defaultTimeForCode(int code)
{
    return code == 1 ? 3.0 : (code == 2 || code == 4) ? 6.0 : 10.0;
}

// Speed in km/h by vehicle type code: 1 gives 15, any other code gives 10.
double TollParkingTimeDisStore::defaultSpeedForCode(int code)
{
    return code == 1 ? 15.0 : 10.0;
}

bool TollParkingTimeDisStore::load(QSqlDatabase& db)
{
    workingMap.clear();
    // A file that never held toll data has no tables yet: they are made at its next save.
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("TollParkingTimeDis")))
        return completeDefaults();
    QSqlQuery sets(db);
    if (!sets.exec(QStringLiteral("SELECT * FROM TOLLPARKINGTIMEDIS ORDER BY ID")))
        return false;
    while (sets.next()) {
        TollParkingTimeDis set;
        set.id = sets.value(QStringLiteral("ID")).toLongLong();
        set.name = sets.value(QStringLiteral("NAME")).toString();
        QSqlQuery entries(db);
        entries.prepare(QStringLiteral("select * from TollParkingTime where ParkingTimeDisID = ?"));
        entries.addBindValue(set.id);
        entries.exec();
        while (entries.next()) {
            TollParkingTime e;
            e.id = entries.value(QStringLiteral("ID")).toLongLong();
            e.vehicleType = entries.value(QStringLiteral("VEHICLETYPE")).toInt();
            QSqlQuery times(db);
            times.prepare(
                QStringLiteral("select TOLLPARKINGTIMEID,PROP,TIME from TimeDisDetail where TOLLPARKINGTIMEID = ?"));
            times.addBindValue(e.id);
            times.exec();
            // The select returns owner id, share and value in that order, while the detail struct
            // starts with the value; hence the columns are read as 2, 1, 0. The speeds below are
            // read the same way.
            while (times.next())
                e.timeDisList.append(
                    {times.value(2).toDouble(), times.value(1).toDouble(), times.value(0).toLongLong()});
            // An entry without time rows gets the default for its vehicle type at full share, so a
            // loaded entry has at least one time. For code 2 that is a single 6 second row.
            if (e.timeDisList.isEmpty())
                e.timeDisList.append({defaultTimeForCode(e.vehicleType), 1.0, 0});
            QSqlQuery speeds(db);
            speeds.prepare(QStringLiteral(
                "select TOLLPARKINGTIMEID,PROP,LIMITSPEED from SpeedDisDetail where TOLLPARKINGTIMEID = ?"));
            speeds.addBindValue(e.id);
            speeds.exec();
            while (speeds.next())
                e.speedDisList.append(
                    {speeds.value(2).toDouble(), speeds.value(1).toDouble(), speeds.value(0).toLongLong()});
            if (e.speedDisList.isEmpty())
                e.speedDisList.append({defaultSpeedForCode(e.vehicleType), 1.0, 0});
            set.parkingTimeList.append(e);
        }
        workingMap.insert(set.id, set);
    }
    // The copy must be taken before the defaults are completed: a default set or entry made there
    // then exists in the working map alone, and assignIds recognises a new set 1 by that
    // difference.
    savedMap = workingMap;
    return completeDefaults();
}

// Treats two cases. If sets exist, vehicle types missing from set 1 are added to it, and without a
// set 1 nothing changes. If there are none, set 1 is created with an entry for every vehicle type.
bool TollParkingTimeDisStore::completeDefaults()
{
    // Entries made here get their ids when they are first saved (id 0 until then): opening a
    // network must not draw ids, which would write to the file before the user saves.
    const QList<TypeName> types = vehicleTypes();
    if (!workingMap.isEmpty()) {
        auto first = workingMap.find(1);
        if (first == workingMap.end())
            return true;
        QSet<int> present;
        for (const TollParkingTime& e : qAsConst(first->parkingTimeList))
            present.insert(e.vehicleType);
        // With network types 1, 2 and 3 and entries for 1 and 3, just type 2 is appended, at 10
        // seconds and 10 km/h. Existing entries keep their values.
        for (const TypeName& type : types) {
            if (!present.contains(type.code))
                first->parkingTimeList.append(entry(0, type.code, 10.0, 10.0));
        }
        return true;
    }

    TollParkingTimeDis set;
    set.id = 1;
    set.name = QObject::tr("默认");
    const QString car = gSpecialWords.getWord(QStringLiteral("小客车"));
    const QString bus = gSpecialWords.getWord(QStringLiteral("大客车"));
    const QString truck = gSpecialWords.getWord(QStringLiteral("货车"));
    // Types are told apart by name here and not by code: the car word gives 3 s and 15 km/h, the
    // bus and truck words 6 s and 10 km/h, any other name 10 s and 10 km/h.
    for (const TypeName& type : types) {
        if (type.name == car)
            set.parkingTimeList.append(entry(0, type.code, 3.0, 15.0));
        else if (type.name == bus || type.name == truck)
            set.parkingTimeList.append(entry(0, type.code, 6.0, 10.0));
        else
            set.parkingTimeList.append(entry(0, type.code, 10.0, 10.0));
    }
    workingMap.insert(1, set);
    return true;
}

bool TollParkingTimeDisStore::assignIds(QSqlDatabase& db)
{
    // The default set is 1 whatever the allocator says; its draw keeps later sets from taking 1.
    if (workingMap.contains(1) && !savedMap.contains(1) && newIdForTable(QStringLiteral("TollParkingTimeDis")) < 0)
        return false;
    // Iterating by reference writes the ids into the working map itself, so ids drawn before a
    // failure are kept. The failed entry holds -1, which is not above 0, so the next save draws
    // for it again.
    for (TollParkingTimeDis& set : workingMap) {
        for (TollParkingTime& e : set.parkingTimeList) {
            if (e.id > 0)
                continue;
            e.id = newIdForTable(QStringLiteral("TollParkingTime"));
            if (e.id < 0)
                return false;
        }
    }
    return true;
}

// Collects all statements first and runs them afterwards, so the database is not touched by these
// deletes and inserts until the ids are complete.
bool TollParkingTimeDisStore::save(QSqlDatabase& db)
{
    // Every set ever stored or now held is written over as a whole: the rows end as a choice of
    // inserts, updates and deletes would leave them, and a save the saver rolled back leaves no
    // state here that would mislead the next one.
    if (!assignIds(db))
        return false;
    QList<Statement> statements;
    QSet<qint64> ids;
    // Joining the keys of both maps is what removes sets deleted since the last save. With 1 and 2
    // saved and 1 and 3 in work, rows of 1, 2 and 3 are deleted and 1 and 3 inserted.
    for (auto it = savedMap.cbegin(); it != savedMap.cend(); ++it)
        ids.insert(it.key());
    for (auto it = workingMap.cbegin(); it != workingMap.cend(); ++it)
        ids.insert(it.key());
    // A QSet has no defined order; sorting makes the statements run in the same order at every
    // save.
    QList<qint64> ordered = ids.values();
    std::sort(ordered.begin(), ordered.end());
    for (qint64 id : qAsConst(ordered)) {
        // The detail rows are found through their entries, so both detail deletes must come before
        // the delete on TollParkingTime; after it the subselect would find nothing and the details
        // would stay behind.
        const QString entriesOf = QStringLiteral("(select ID from TollParkingTime where ParkingTimeDisID = ?)");
        statements.append(
            {QStringLiteral("delete from TimeDisDetail where tollParkingTimeId in %1").arg(entriesOf), {id}});
        statements.append(
            {QStringLiteral("delete from SpeedDisDetail where tollParkingTimeId in %1").arg(entriesOf), {id}});
        statements.append({QStringLiteral("delete from TollParkingTime where ParkingTimeDisID = ?"), {id}});
        statements.append({QStringLiteral("delete from TollParkingTimeDis where ID = ?"), {id}});
    }
    for (const TollParkingTimeDis& set : qAsConst(workingMap)) {
        statements.append(
            {QStringLiteral("insert into TollParkingTimeDis (ID, NAME) values (?, ?)"), {set.id, set.name}});
        for (const TollParkingTime& e : set.parkingTimeList) {
            // Detail rows of an entry moved between sets go too.
            statements.append({QStringLiteral("delete from TimeDisDetail where tollParkingTimeId = ?"), {e.id}});
            statements.append({QStringLiteral("delete from SpeedDisDetail where tollParkingTimeId = ?"), {e.id}});
            statements.append({QStringLiteral("insert into TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) "
                                              "values (?, ?, ?, ?)"),
                               {e.id, set.id, e.vehicleType, e.time}});
            for (const TimeDisDetail& d : e.timeDisList)
                statements.append(
                    {QStringLiteral("insert into TimeDisDetail (tollParkingTimeId, time, prop) values (?, ?, ?)"),
                     {e.id, d.time, d.prop}});
            for (const SpeedDisDetail& d : e.speedDisList)
                statements.append(
                    {QStringLiteral(
                         "insert into SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) values (?, ?, ?)"),
                     {e.id, d.limitSpeed, d.prop}});
        }
    }
    // Stops at the first failure and leaves savedMap as it was, so the next save still knows which
    // stored sets to delete.
    for (const Statement& statement : qAsConst(statements)) {
        if (!run(db, statement))
            return false;
    }
    savedMap = workingMap;
    return true;
}

// Gives every converted entry a freshly drawn id, while the set's id comes from the caller. On
// false, out is not empty: it holds the id, the name and the entries converted before the failed
// draw.
bool TollParkingTimeDisStore::fromOnline(QSqlDatabase& db, const Online::TollStation::DynaTollParkingTimeDis& param,
                                         qint64 id, TollParkingTimeDis& out)
{
    out = TollParkingTimeDis();
    out.id = id;
    out.name = param.name;
    for (const Online::TollStation::DynaTollParkingTime& online : param.parkingTimeList) {
        TollParkingTime e;
        e.id = newIdForTable(QStringLiteral("TollParkingTime"));
        if (e.id < 0)
            return false;
        e.vehicleType = online.vehicleTypeId;
        for (const Online::TollStation::DynaMtcTimeDetail& d : online.timeDisList)
            e.timeDisList.append({d.time, d.prop, e.id});
        for (const Online::TollStation::DynaEtcSpeedDetail& d : online.speedDisList)
            e.speedDisList.append({d.limitSpeed, d.prop, e.id});
        out.parkingTimeList.append(e);
    }
    return true;
}

// Entry ids are not carried over, so a set sent out and read back through fromOnline has new ones.
Online::TollStation::DynaTollParkingTimeDis TollParkingTimeDisStore::toOnline(const TollParkingTimeDis& set)
{
    Online::TollStation::DynaTollParkingTimeDis online;
    online.id = set.id;
    online.name = set.name;
    for (const TollParkingTime& e : set.parkingTimeList) {
        Online::TollStation::DynaTollParkingTime entry;
        entry.vehicleTypeId = e.vehicleType;
        for (const TimeDisDetail& d : e.timeDisList)
            entry.timeDisList.append({d.time, d.prop});
        for (const SpeedDisDetail& d : e.speedDisList)
            entry.speedDisList.append({d.limitSpeed, d.prop});
        online.parkingTimeList.append(entry);
    }
    return online;
}

// An empty result means the id is known. Otherwise the text lists the ids that would be accepted:
// with set 1 alone in the working map, asking for 9 ends in "give one of 1".
QString TollParkingTimeDisStore::unknownSetRefusal(qint64 id) const
{
    if (workingMap.contains(id))
        return {};
    QStringList ids;
    for (auto it = workingMap.cbegin(); it != workingMap.cend(); ++it)
        ids << QString::number(it.key());
    return ids.isEmpty() ? QStringLiteral("not a service distribution set's id: the network has none")
                         : QStringLiteral("not a service distribution set's id: give one of %1")
                               .arg(ids.join(QStringLiteral(", ")));
}
