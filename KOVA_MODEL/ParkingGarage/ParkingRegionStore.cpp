/*
 * Keeps the parking regions and their stalls in memory and carries them between that memory and
 * the ParkingRegion and ParkingStall tables. Loading starts from an empty store, reads the regions
 * first and then hangs each stall on its region, so a stall row needs its region row to be found.
 * Saving writes one region at a time and refreshes the copy in memory last, once its rows are
 * written. Deletions are only queued at first; their rows go when the queue is run against a
 * database, and the queue itself stays filled until an entry is withdrawn or the store is cleared.
 */
#include "ParkingRegionStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "DbSchemaProbe.h"
#include "IdAllocator.h"
#include "ModelTables.h"
#include "RecordIndex.h"

namespace {
// Stall rows go before the region row, and a failure there returns early, so the region row is not
// removed while its stalls remain. No transaction is opened here: whether the two deletes stand or
// fall together is up to the caller.
bool deleteRegionRows(QSqlDatabase& db, qint64 id)
{
    QSqlQuery stalls(db);
    stalls.prepare(QStringLiteral("delete FROM ParkingStall where parkingGarageID = ?"));
    stalls.addBindValue(id);
    if (!ModelTables::execLogged(stalls, "exec delete ParkingRegion Err"))
        return false;
    QSqlQuery region(db);
    region.prepare(QStringLiteral("delete FROM ParkingRegion where ID = ?"));
    region.addBindValue(id);
    return ModelTables::execLogged(region, "exec delete ParkingRegion Err");
}

} // namespace

// The one store is built on the first call and lives until the program ends, so references to it
// stay valid between calls.
ParkingRegionStore& parkingRegionStore()
{
    static ParkingRegionStore store;
    return store;
}

// Drops the queued deletions along with the regions. Stalls still held elsewhere through their
// shared pointers live on.
void ParkingRegionStore::clear()
{
    mLoaded.clear();
    mPending.clear();
}

// False does not mean an empty store: when only an identity draw failed, the regions and their
// stalls are loaded all the same. A failed query, in contrast, returns at once with whatever was
// read up to then.
bool ParkingRegionStore::load(QSqlDatabase& db)
{
    // Comes before the table check, so that a database without these tables leaves no regions of
    // the previous one behind and still counts as a successful load.
    clear();
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("ParkingRegion")) ||
        !DbSchemaProbe::tableExists(db, QStringLiteral("ParkingStall")))
        return true;
    QSqlQuery regions(db);
    if (!regions.exec(QStringLiteral("select * from ParkingRegion")))
        return false;
    while (regions.next()) {
        // Reads by column name from the row the query stands on, so the column order of "select *"
        // does not matter. A NULL converts to 0 or an empty string and replaces the default of the
        // record: a NULL price gives 0, not 15.0.
        const auto value = [&regions](const char* column) { return regions.value(QLatin1String(column)); };
        ParkingRegion r;
        r.ID = value("ID").toLongLong();
        r.name = value("NAME").toString();
        r.linkID = value("linkID").toLongLong();
        r.laneNumber = static_cast<int>(value("laneNumber").toLongLong());
        r.location = value("location").toDouble();
        r.length = value("length").toDouble();
        r.findParkingStallStrategy = static_cast<int>(value("findParkingStallStrategy").toLongLong());
        r.parkingStallPos = static_cast<int>(value("parkingStallPos").toLongLong());
        r.arrangeType = static_cast<int>(value("arrangeType").toLongLong());
        r.firstAttract = value("firstAttract").toInt();
        r.midAttract = value("midAttract").toInt();
        r.lastAttract = value("lastAttract").toInt();
        r.menaValue = value("menaValue").toDouble();
        r.variance = value("variance").toDouble();
        r.parkingSpeed = value("parkingSpeed").toDouble();
        r.joinGap = value("joinGap").toDouble();
        r.parkingType = value("parkingType").toInt();
        r.attract = value("attract").toInt();
        r.startTime = value("startTime").toLongLong();
        r.endTime = value("endTime").toLongLong();
        r.chargeType = value("chargeType").toInt();
        r.price = value("price").toDouble();
        // Such a region never hands out a stall; it is kept so that the user can mend it.
        if (!ParkingRegion::validStrategy(r.findParkingStallStrategy))
            spdlog::warn("parking region {} has stall strategy {} (0 to 3 expected): it hands out no stall", r.ID,
                         r.findParkingStallStrategy);
        mLoaded.append(r);
    }
    QSqlQuery stalls(db);
    if (!stalls.exec(QStringLiteral("select * from ParkingStall")))
        return false;
    // Remembers a failed draw until the end instead of leaving the loop, so that the result can
    // report it after the remaining rows are read.
    bool identitiesDrawn = true;
    while (stalls.next()) {
        const auto value = [&stalls](const char* column) { return stalls.value(QLatin1String(column)); };
        auto s = QSharedPointer<ParkingStall>::create();
        const QVariant identity = value("identity");
        s->identity = identity.isNull() ? -1 : identity.toLongLong();
        s->ID = value("ID").toLongLong();
        s->parkingGarageID = value("parkingGarageID").toLongLong();
        s->linkID = value("linkID").toLongLong();
        s->laneNumber = static_cast<int>(value("laneNumber").toLongLong());
        s->parkingStallPos = static_cast<int>(value("parkingStallPos").toLongLong());
        s->parkingStallArrangeType = static_cast<int>(value("parkingStallArrangeType").toLongLong());
        s->parkingStallType = value("parkingStallType").toInt();
        s->parkingStallLength = value("parkingStallLength").toDouble();
        s->parkingStallWidth = value("parkingStallWidth").toDouble();
        s->location = value("location").toDouble();
        s->length = value("length").toDouble();
        const int index = indexOfRecord(mLoaded, s->parkingGarageID, &ParkingRegion::ID);
        if (index < 0) {
            spdlog::warn("parking stall {} skipped: its region {} is gone", s->ID, s->parkingGarageID);
            continue;
        }
        // A stall of a file older than the stall identity gets one now, so that its item can be
        // told apart from the others (an undo finds stall items by it). The id is counted in
        // memory like every id drawn while a file is read; the row takes it at the save. A failed
        // draw leaves the stall without one (the save draws again) and the other stalls are still
        // read: a region missing some of its stalls would lose their rows at the next save.
        if (s->identity < 1) {
            long id = 0;
            if (IdAllocator::current().next(QStringLiteral("ParkingStall"), id) && id > 0) {
                s->identity = id;
            } else {
                spdlog::warn("parking stall {} of region {}: no identity could be drawn", s->ID, s->parkingGarageID);
                identitiesDrawn = false;
            }
        }
        mLoaded[index].stalls.append(s);
    }
    // Puts the stalls into the ascending order the record promises, since the query asks for none.
    // The sort is stable: locations read as 12, 6, 12 become 6, 12, 12, with the two at 12 in the
    // order they were read.
    for (ParkingRegion& r : mLoaded)
        std::stable_sort(r.stalls.begin(), r.stalls.end(),
                         [](const QSharedPointer<ParkingStall>& a, const QSharedPointer<ParkingStall>& b) {
                             return a->location < b->location;
                         });
    return identitiesDrawn;
}

// Returns false at the first statement or draw that fails, leaving the earlier statements to the
// caller's transaction, if there is one, and the copy in memory as it was.
bool ParkingRegionStore::save(QSqlDatabase& db, const ParkingRegion& r)
{
    // The stall rows go; the region row is updated in place (decision point routes refer to
    // it), or inserted when the file has none.
    QSqlQuery stalls(db);
    stalls.prepare(QStringLiteral("delete FROM ParkingStall where parkingGarageID = ?"));
    stalls.addBindValue(r.ID);
    if (!ModelTables::execLogged(stalls, "exec update ParkingStall Err"))
        return false;
    // The order must match the column lists of both statements below, which share these 21 values;
    // only the place of the ID differs, last in the update and first in the insert. A null name
    // would be bound as SQL NULL, so a non-null string takes its place.
    const QVariantList values{r.name.isNull() ? QString(QLatin1String("")) : r.name,
                              r.linkID,
                              r.laneNumber,
                              r.location,
                              r.length,
                              r.findParkingStallStrategy,
                              r.parkingStallPos,
                              r.arrangeType,
                              r.firstAttract,
                              r.midAttract,
                              r.lastAttract,
                              r.menaValue,
                              r.variance,
                              r.parkingSpeed,
                              r.joinGap,
                              r.parkingType,
                              r.attract,
                              r.startTime,
                              r.endTime,
                              r.chargeType,
                              r.price};
    QSqlQuery update(db);
    update.prepare(QStringLiteral(
        "update ParkingRegion set NAME = ?, linkID = ?, laneNumber = ?, location = ?, length = ?, "
        "findParkingStallStrategy = ?, parkingStallPos = ?, arrangeType = ?, firstAttract = ?, midAttract = ?, "
        "lastAttract = ?, menaValue = ?, variance = ?, parkingSpeed = ?, joinGap = ?, parkingType = ?, attract = ?, "
        "startTime = ?, endTime = ?, chargeType = ?, price = ? where ID = ?"));
    for (const QVariant& v : values)
        update.addBindValue(v);
    update.addBindValue(r.ID);
    if (!ModelTables::execLogged(update, "exec update ParkingRegion Err"))
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "insert into ParkingRegion (ID, NAME, linkID, laneNumber, location, length, findParkingStallStrategy, "
        "parkingStallPos, arrangeType, firstAttract, midAttract, lastAttract, menaValue, variance, parkingSpeed, "
        "joinGap, parkingType, attract, startTime, endTime, chargeType, price) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(r.ID);
    for (const QVariant& v : values)
        insert.addBindValue(v);
    // The insert is prepared and bound above but runs only if the update touched no row: with 1
    // row affected the && stops before it, with 0 the region is new to the file.
    if (update.numRowsAffected() < 1 && !ModelTables::execLogged(insert, "exec insert ParkingRegion Err"))
        return false;
    for (const QSharedPointer<ParkingStall>& s : r.stalls) {
        // Covers stalls whose draw failed at load as well as new ones. The number goes into the
        // shared stall, so other holders of it see the same identity, and it is kept even if a
        // later statement fails.
        if (s->identity < 1) {
            long id = 0;
            if (!IdAllocator::current().next(QStringLiteral("ParkingStall"), id))
                return false;
            s->identity = id;
        }
        QSqlQuery row(db);
        row.prepare(QStringLiteral(
            "insert into ParkingStall (identity, ID, parkingGarageID, linkID, parkingStallPos, "
            "parkingStallArrangeType, "
            "location, length, laneNumber, parkingStallLength, parkingStallWidth, parkingStallType) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The owner is written as r.ID rather than the stall's own parkingGarageID, so that the
        // rows carry the key by which the delete above finds them at the next save.
        for (const QVariant& v : QVariantList{s->identity, s->ID, r.ID, s->linkID, s->parkingStallPos,
                                              s->parkingStallArrangeType, s->location, s->length, s->laneNumber,
                                              s->parkingStallLength, s->parkingStallWidth, s->parkingStallType})
            row.addBindValue(v);
        if (!ModelTables::execLogged(row, "exec update ParkingStall Err"))
            return false;
    }
    // Replaces the region of that ID or adds it. The stored copy shares its stalls with r, so a
    // later change to a stall shows in both.
    const int index = indexOfRecord(mLoaded, r.ID, &ParkingRegion::ID);
    if (index >= 0)
        mLoaded[index] = r;
    else
        mLoaded.append(r);
    return true;
}

// Stops at the first failure, with the regions before it already deleted. The queue is left as it
// is; running it again is harmless for rows that are gone, as a delete matching nothing is no
// error.
bool ParkingRegionStore::deletePending(QSqlDatabase& db)
{
    for (const ParkingRegion& r : qAsConst(mPending)) {
        if (!deleteRegionRows(db, r.ID))
            return false;
    }
    return true;
}

// Touches neither the database nor the loaded list; only the region's ID is used when the queue is
// run.
void ParkingRegionStore::queueDeletion(const ParkingRegion& region)
{
    mPending.append(region);
}

// Needed when a deleted region comes back: left in the queue, its rows would be removed by the
// next deletePending. An id that is not queued changes nothing.
void ParkingRegionStore::unqueueDeletion(qint64 id)
{
    const int index = indexOfRecord(mPending, id, &ParkingRegion::ID);
    if (index >= 0)
        mPending.removeAt(index);
}
