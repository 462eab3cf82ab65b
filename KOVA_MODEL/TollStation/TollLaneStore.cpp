/*
 * Keeps an in-memory copy of a network's toll lanes and toll points and writes changes back lane
 * by lane. Loading reads the lanes, hangs the points on them and sorts those by location; saving
 * replaces a lane's rows and then refreshes the copy. Removal has two stages: marking moves the
 * copy aside and queues the lane, which restoring takes back, and flushing issues the SQL. Neither
 * saving nor flushing begins or commits a transaction, so the caller must hold one for a failure
 * halfway to be undone.
 */
#include "TollLaneStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "DBTools.h"
#include "DbSchemaProbe.h"
#include "IdAllocator.h"
#include "RecordIndex.h"
#include "TollStationTables.h"

namespace {
// Reads the row the query stands on, so next() must have succeeded. Columns are fetched by name,
// which makes the column order of "select *" irrelevant. The point list is not filled here; load
// does that from the second table.
TollLane laneFromRow(const QSqlQuery& query)
{
    TollLane lane;
    lane.ID = query.value(QStringLiteral("ID")).toLongLong();
    lane.tollStationID = query.value(QStringLiteral("tollStationID")).toLongLong();
    lane.roadID = query.value(QStringLiteral("roadID")).toLongLong();
    lane.NAME = query.value(QStringLiteral("NAME")).toString();
    lane.laneNumber = static_cast<int>(query.value(QStringLiteral("laneNumber")).toLongLong());
    lane.toLaneNumber = static_cast<int>(query.value(QStringLiteral("toLaneNumber")).toLongLong());
    lane.location = query.value(QStringLiteral("location")).toDouble();
    lane.length = query.value(QStringLiteral("length")).toDouble();
    lane.limitSpeed = query.value(QStringLiteral("limitSpeed")).toDouble();
    lane.tollLaneLength = query.value(QStringLiteral("tollLaneLength")).toDouble();
    lane.isOnLink = query.value(QStringLiteral("isOnLink")).toBool();
    lane.ENABLED = query.value(QStringLiteral("ENABLED")).toBool();
    lane.startSimSec = query.value(QStringLiteral("startSimSec")).toInt();
    lane.endSimSec = query.value(QStringLiteral("endSimSec")).toInt();
    // A NULL limitSpeedDisId becomes 1, the id of the default distribution set, while a stored 7
    // stays 7. A table without that column also gives 1, because value() then returns an invalid
    // variant, which counts as null.
    const QVariant disId = query.value(QStringLiteral("limitSpeedDisId"));
    lane.limitSpeedDisId = disId.isNull() ? 1 : disId.toLongLong(); // a 64-bit id, as the rules bound it
    lane.laneID = query.value(QStringLiteral("laneID")).toLongLong();
    return lane;
}

// Deletes the points first and leaves the lane row alone if that fails. A delete that matches no
// row is no error in SQL, so save can call this for a lane that was never stored.
bool deleteLaneRows(QSqlDatabase& db, qint64 laneId)
{
    QSqlQuery points(db);
    points.prepare(QStringLiteral("delete FROM TollPoint where tollLaneId = :id"));
    points.bindValue(QStringLiteral(":id"), laneId);
    if (!TollStationTables::execLogged(points, "exec delete TollLane Err"))
        return false;
    QSqlQuery lane(db);
    lane.prepare(QStringLiteral("delete FROM TollLane where ID = :id"));
    lane.bindValue(QStringLiteral(":id"), laneId);
    return TollStationTables::execLogged(lane, "exec delete TollLane Err");
}

} // namespace

// The function-local static is built at the first call and lives until the process ends, so the
// returned reference may be kept.
TollLaneStore& tollLaneStore()
{
    static TollLaneStore store;
    return store;
}

// The queued deletions go too: a lane marked removed but not yet flushed keeps its rows in the
// file.
void TollLaneStore::clear()
{
    mStored.clear();
    mRemoved.clear();
    mPending.clear();
}

// Lanes must be read before points, because a point finds its lane by searching mStored for its
// tollLaneId.
bool TollLaneStore::load(QSqlDatabase& db)
{
    // Emptying comes before the table check, so a file without toll tables ends with an empty
    // store and not with the lanes of the network loaded before it.
    clear();
    // A file that never held toll data has no tables yet: they are made at its next save.
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("TollLane")) ||
        !DbSchemaProbe::tableExists(db, QStringLiteral("TollPoint")))
        return true;
    QSqlQuery lanes(db);
    if (!lanes.exec(QStringLiteral("select * from TollLane")))
        return false;
    while (lanes.next())
        mStored.append(laneFromRow(lanes));

    QSqlQuery points(db);
    if (!points.exec(QStringLiteral("select * from TollPoint")))
        return false;
    while (points.next()) {
        auto point = QSharedPointer<TollPoint>::create();
        point->ID = points.value(QStringLiteral("ID")).toLongLong();
        // NULL is turned into -1, which falls under the "below 1" test in save and so leads to a
        // drawn id there.
        const QVariant identity = points.value(QStringLiteral("identity"));
        point->identity = identity.isNull() ? -1 : identity.toLongLong();
        // Rows written before the identity column existed keep identity below 1 until their lane
        // is saved: drawing an id here would write to the file on opening it.
        point->tollLaneId = points.value(QStringLiteral("tollLaneId")).toLongLong();
        point->timeDisId = points.value(QStringLiteral("timeDisId")).toLongLong();
        point->tollType = static_cast<int>(points.value(QStringLiteral("tollType")).toLongLong());
        point->location = points.value(QStringLiteral("location")).toDouble();
        point->length = points.value(QStringLiteral("length")).toDouble();
        point->enabled = points.value(QStringLiteral("ENABLED")).toBool();
        // A point whose lane is not in mStored is logged and passed over; the load goes on and can
        // still return true.
        const int laneIndex = indexOfRecord(mStored, point->tollLaneId, &TollLane::ID);
        if (laneIndex < 0) {
            spdlog::warn("toll point {} skipped: its toll lane {} is gone", point->ID, point->tollLaneId);
            continue;
        }
        // This must be a reference into mStored, or the point would be appended to a copy. The
        // lane id and target lane number have no columns in the point's row, so they are taken
        // from the lane.
        TollLane& lane = mStored[laneIndex];
        point->laneID = lane.laneID;
        point->toLaneNumber = lane.toLaneNumber;
        lane.tollPoints.append(point);
    }
    // Sorting is stable, so points at the same location keep the order in which they were read:
    // locations 30, 10, 10 become 10, 10, 30 with the two tens unswapped.
    for (TollLane& lane : mStored)
        std::stable_sort(lane.tollPoints.begin(), lane.tollPoints.end(),
                         [](const QSharedPointer<TollPoint>& a, const QSharedPointer<TollPoint>& b) {
                             return a->location < b->location;
                         });
    return true;
}

// The lane is const, yet its points can change: a drawn identity is written through the shared
// pointer. A later save of the same points finds it set and draws no second one.
bool TollLaneStore::save(QSqlDatabase& db, const TollLane& lane)
{
    // Rows of the same id are replaced as a whole, so every column (the lane number and lane id
    // of a lane moved to another lane too) is written, and a save rolled back by the saver leaves
    // nothing that would make the next save go wrong.
    if (!deleteLaneRows(db, lane.ID))
        return false;
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "insert into TollLane (ID, NAME, tollStationID, roadID, laneNumber, toLaneNumber, location, length, "
        "tollLaneLength, limitSpeed, isOnLink, ENABLED, startSimSec, endSimSec, laneID, limitSpeedDisId) values (:ID, "
        ":NAME, :tollStationID, :roadID, :laneNumber, :toLaneNumber, :location, :length, :tollLaneLength, "
        ":limitSpeed, :isOnLink, :ENABLED, :startSimSec, :endSimSec, :laneId, :limitSpeedDisId)"));
    insert.bindValue(QStringLiteral(":ID"), lane.ID);
    // A null QString would be bound as SQL NULL, so it is replaced by an empty, non-null string.
    insert.bindValue(QStringLiteral(":NAME"), lane.NAME.isNull() ? QString(QLatin1String("")) : lane.NAME);
    insert.bindValue(QStringLiteral(":tollStationID"), lane.tollStationID);
    insert.bindValue(QStringLiteral(":roadID"), lane.roadID);
    insert.bindValue(QStringLiteral(":laneNumber"), lane.laneNumber);
    insert.bindValue(QStringLiteral(":toLaneNumber"), lane.toLaneNumber);
    insert.bindValue(QStringLiteral(":location"), lane.location);
    insert.bindValue(QStringLiteral(":length"), lane.length);
    insert.bindValue(QStringLiteral(":tollLaneLength"), lane.tollLaneLength);
    insert.bindValue(QStringLiteral(":limitSpeed"), lane.limitSpeed);
    insert.bindValue(QStringLiteral(":isOnLink"), lane.isOnLink ? 1 : 0);
    insert.bindValue(QStringLiteral(":ENABLED"), lane.ENABLED ? 1 : 0);
    insert.bindValue(QStringLiteral(":startSimSec"), lane.startSimSec);
    insert.bindValue(QStringLiteral(":endSimSec"), lane.endSimSec);
    insert.bindValue(QStringLiteral(":laneId"), lane.laneID);
    insert.bindValue(QStringLiteral(":limitSpeedDisId"), lane.limitSpeedDisId);
    if (!TollStationTables::execLogged(insert, "exec insert TollLane Err"))
        return false;
    for (const QSharedPointer<TollPoint>& point : lane.tollPoints) {
        if (point->identity < 1) {
            long id = 0;
            if (!IdAllocator::current().next(QStringLiteral("TollPoint"), id))
                return false;
            point->identity = id;
        }
        QSqlQuery row(db);
        row.prepare(QStringLiteral("insert into TollPoint (identity, ID, tollLaneId, timeDisId, tollType, location, "
                                   "length, ENABLED) values (:identity, :ID, :tollLaneId, :timeDisId, :tollType, "
                                   ":location, :length, :enabled)"));
        row.bindValue(QStringLiteral(":identity"), point->identity);
        row.bindValue(QStringLiteral(":ID"), point->ID);
        // The owner is taken from the lane being saved and not from the point's own tollLaneId, so
        // the rows belong to this lane even if that field holds another id.
        row.bindValue(QStringLiteral(":tollLaneId"), lane.ID);
        row.bindValue(QStringLiteral(":timeDisId"), point->timeDisId);
        row.bindValue(QStringLiteral(":tollType"), point->tollType);
        row.bindValue(QStringLiteral(":location"), point->location);
        row.bindValue(QStringLiteral(":length"), point->length);
        row.bindValue(QStringLiteral(":enabled"), point->enabled ? 1 : 0);
        if (!TollStationTables::execLogged(row, "exec update TollPoint Err"))
            return false;
    }
    // The copy in memory is touched after the last statement has succeeded; an early return above
    // leaves the previous record in place.
    const int index = indexOfRecord(mStored, lane.ID, &TollLane::ID);
    if (index >= 0)
        mStored[index] = lane;
    else
        mStored.append(lane);
    return true;
}

// The lane is queued whether or not it is stored. For one that was never saved nothing moves to
// mRemoved, and its later deletion finds no rows.
void TollLaneStore::markRemoved(const TollLane& lane)
{
    // Queueing copies the lane before takeAt runs. The order matters when the caller passes an
    // element of storedLanes(), since taking it out would end the life of the referenced object.
    mPending.append(lane);
    const int index = indexOfRecord(mStored, lane.ID, &TollLane::ID);
    if (index >= 0)
        mRemoved.append(mStored.takeAt(index));
}

// Drops one queue entry per call, so an id marked twice needs two calls to leave the queue. The
// lane returns at the end of mStored: with lanes 1, 2, 3, removing and restoring 1 gives 2, 3, 1.
void TollLaneStore::restore(const TollLane& lane)
{
    const int index = indexOfRecord(mRemoved, lane.ID, &TollLane::ID);
    if (index >= 0)
        mStored.append(mRemoved.takeAt(index));
    const int pending = indexOfRecord(mPending, lane.ID, &TollLane::ID);
    if (pending >= 0)
        mPending.removeAt(pending);
}

// Works by id alone, so a lane saved while its id is still queued loses its new rows if the flush
// comes after that save. Deletions done before a failure stand until the caller rolls back.
bool TollLaneStore::flushDeletes(QSqlDatabase& db)
{
    for (const TollLane& lane : qAsConst(mPending)) {
        if (!deleteLaneRows(db, lane.ID))
            return false;
    }
    // The queue is kept until the next load: when the saver rolls its transaction back, the next
    // save deletes again (deleting rows that are gone removes nothing).
    return true;
}
