// Pedestrian areas of a multi-network database: rectangles, ellipses, triangles, fan
// shapes, polygons, side walks, crosswalks and stair regions. One writer, one reader and
// one id lister per kind; every statement keeps to one network by its netId column.
// Geometry lives in blob columns (GeometryBlob). Table and column names are fixed names
// of this file; all values are bound.
#include "PedestrianStoreV6.h"

#include "DBTools_V6.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "DbFailureList.h"
#include "GeometryBlob.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianRowReader.h"
#include "PedestrianSideWalk.h"
#include "PedestrianTriangleArea.h"

namespace {

// Which common columns a kind's table has.
enum PedAreaCommon {
    // Used for rectangles, ellipses, triangles, fan shapes and polygons.
    pedAreaAllCommon,     // every common column
    // Used for side walks and crosswalks.
    pedAreaNoFlags,       // no isObstacle, isBoardingArea, isAlightingArea
    // Used for stair regions, whose writer binds transmissionSpeed as one of its own columns.
    pedAreaNoFlagsNoSpeed // no flags and no expectSpeedFactor
};

using PedAreaBinder = std::function<void(QSqlQuery&)>;

// Gives the names from which pedAreaInsert builds both the column list and the placeholders. The
// result has 12 names for pedAreaAllCommon, 9 for pedAreaNoFlags and 8 for pedAreaNoFlagsNoSpeed.
// A side walk, for example, gets the five names that start every list, then expectSpeedFactor,
// then pos, elevation and rotation.
QStringList pedAreaCommonColumns(const char* idColumn, PedAreaCommon common)
{
    QStringList columns{QStringLiteral("netId"), QLatin1String(idColumn), QStringLiteral("layerId"),
                        QStringLiteral("name"), QStringLiteral("color")};
    // Tests for the one value without the speed factor, so a value added to the enum would get the
    // column unless it is excluded here and in pedAreaBindCommon.
    if (common != pedAreaNoFlagsNoSpeed)
        columns << QStringLiteral("expectSpeedFactor");
    if (common == pedAreaAllCommon)
        columns << QStringLiteral("isObstacle") << QStringLiteral("isBoardingArea")
                << QStringLiteral("isAlightingArea");
    columns << QStringLiteral("pos") << QStringLiteral("elevation") << QStringLiteral("rotation");
    return columns;
}

// Binds one value for each name that pedAreaCommonColumns returns for the same value of common.
// The two functions have to change together: a name listed there but not bound here would leave a
// placeholder without a value.
void pedAreaBindCommon(QSqlQuery& query, long netId, const char* idColumn, const PedestrianRegion& area,
                       PedAreaCommon common)
{
    // The network comes from the store and not from the area, so a record read from one network
    // can be written into another without being changed.
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    // The placeholder is put together in the same way as in the statement, a colon followed by the
    // id column, as its name differs from kind to kind.
    query.bindValue(QLatin1Char(':') + QLatin1String(idColumn), qlonglong(area.id));
    query.bindValue(QStringLiteral(":layerId"), qlonglong(area.layerId));
    query.bindValue(QStringLiteral(":name"), area.name);
    query.bindValue(QStringLiteral(":color"), area.color);
    // The same condition as in the column list. If they differed, a value would be bound to a
    // placeholder that the statement does not have.
    if (common != pedAreaNoFlagsNoSpeed)
        query.bindValue(QStringLiteral(":expectSpeedFactor"), area.expectSpeedFactor);
    if (common == pedAreaAllCommon) {
        query.bindValue(QStringLiteral(":isObstacle"), area.isObstacle);
        query.bindValue(QStringLiteral(":isBoardingArea"), area.isBoardingArea);
        query.bindValue(QStringLiteral(":isAlightingArea"), area.isAlightingArea);
    }
    // The position is a blob, whereas elevation and rotation are bound as numbers, as in the
    // single-network store.
    query.bindValue(QStringLiteral(":pos"), GeometryBlob::encodePoint(area.pos));
    query.bindValue(QStringLiteral(":elevation"), area.elevation);
    query.bindValue(QStringLiteral(":rotation"), area.rotation);
}

// Inserts one row: the common columns, then ownColumns bound by bindOwn. With
// ownTransaction the row is written in a transaction of its own that a failure rolls back.
bool pedAreaInsert(QSqlDatabase& db, long netId, const char* table, const char* idColumn, const PedestrianRegion& area,
                   PedAreaCommon common, const QStringList& ownColumns, const PedAreaBinder& bindOwn,
                   bool ownTransaction)
{
    // Begun before the query exists, so a failure here leaves nothing to undo. Without
    // ownTransaction this step is skipped and the insert takes part in the transaction of the
    // caller.
    if (ownTransaction && !DBTools_V6::beginOwnTransaction(db))
        return false;
    // The own columns follow the common ones and must not repeat any of them, because values are
    // bound by name and a name can hold only one value.
    const QStringList columns = pedAreaCommonColumns(idColumn, common) + ownColumns;
    // Kept outside the block so that the result is still there once the query has been destroyed.
    bool ok = false;
    {
        // The block ends the life of the query before finishOwnTransaction runs. An open statement
        // can hinder a commit or rollback on some drivers.
        QSqlQuery query(db);
        // One list gives both halves of the statement. join puts its separator only between the
        // names, so the first colon stands in the text itself: the columns a and b become (a, b)
        // values(:a, :b).
        const bool prepared = query.prepare(
            QStringLiteral("insert into %1(%2) values(:%3)")
                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))));
        if (prepared) {
            pedAreaBindCommon(query, netId, idColumn, area, common);
            // The binder is called here, before the function returns, and is not stored. That is
            // why the writers can let their lambdas capture the area by reference.
            bindOwn(query);
            query.exec();
        }
        // The validation stands on the left of the condition so that it runs even when the
        // statement was not prepared; the other way round it would be skipped.
        ok = DBTools_V6::validateQuery(query) && prepared;
    }
    // When the transaction is this function's own, the result is that of ending it, with ok
    // telling it how the insert went. Otherwise a false result leaves it to the caller to roll
    // back.
    return ownTransaction ? DBTools_V6::finishOwnTransaction(db, ok) : ok;
}

// Selects the network's row of the area; false when the statement fails or finds none.
bool pedAreaSelectRow(QSqlQuery& query, const char* table, const char* idColumn, long netId, long id)
{
    // Both conditions are needed, since rows of several networks share the table. An id that
    // exists only in another network counts as not found.
    const bool prepared = query.prepare(QStringLiteral("select * from %1 where netId = :netId and %2 = :id")
                                            .arg(QLatin1String(table), QLatin1String(idColumn)));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":id"), qlonglong(id));
    // On success the query stands on the row and the caller reads from it. This is why the query
    // is passed in and not created here: a local one would be gone before the record could be
    // filled.
    return prepared && query.exec() && query.next();
}

// Appends the network's ids of the table in ascending order; the network id is a number
// written into the statement.
bool pedAreaSelectIds(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids)
{
    QSqlQuery query(db);
    // The first arg call fills %1 in both places and %2; the second then fills %3, the lowest
    // marker left. For network 3 and side walks the text is select pedestrianSideWalkId from
    // PedestrianSideWalk where netId = 3 order by pedestrianSideWalkId.
    query.exec(QStringLiteral("select %1 from %2 where netId = %3 order by %1")
                   .arg(QLatin1String(idColumn), QLatin1String(table))
                   .arg(qlonglong(netId)));
    // A failed select is not active, so nothing is appended. Otherwise the ids go behind those
    // already in the list.
    while (query.isActive() && query.next())
        ids.append(long(query.value(0).toLongLong()));
    // Evaluated after the rows have been walked through. With a false result the list may hold
    // part of the ids.
    return DBTools_V6::validateQuery(query);
}

// Rectangles, ellipses and triangles share their layout: the common columns and rect.
template <typename Area>
bool pedAreaInsertRectKind(QSqlDatabase& db, long netId, const char* table, const char* idColumn, const Area& area,
                           bool ownTransaction)
{
    // The name in the list and the placeholder in the lambda have to match, rect and :rect. Any
    // Area type with a rect member that derives from PedestrianRegion fits this template.
    return pedAreaInsert(
        db, netId, table, idColumn, area, pedAreaAllCommon, {QStringLiteral("rect")},
        [&area](QSqlQuery& query) { query.bindValue(QStringLiteral(":rect"), GeometryBlob::encodeRect(area.rect)); },
        ownTransaction);
}

// Counterpart of pedAreaInsertRectKind. The type has to be named by the caller, as it appears only
// in the return type and cannot be deduced from the arguments.
template <typename Area>
Area* pedAreaSelectRectKind(QSqlDatabase& db, long netId, const char* table, const char* idColumn, long id)
{
    QSqlQuery query(db);
    if (!pedAreaSelectRow(query, table, idColumn, netId, id))
        return nullptr;
    // Allocated only after a row was found, so the early return leaks nothing. The caller becomes
    // the owner.
    auto* area = new Area;
    PedestrianRowReader::read(query, *area);
    return area;
}

} // namespace

// ------------------------------------------------------------------------------------
// Rectangles, ellipses, triangles
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeRectArea(const PedestrianRectArea& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // The record type is deduced from area, but table and id column are plain text and have to be
    // given to match it. The reader and lister of the kind must use the same two names.
    return pedAreaInsertRectKind(db, netId(), "PedestrianRectArea", "pedestrianRectAreaId", area, ownTransaction);
}

PedestrianRectArea* PedestrianStoreV6::readRectArea(long id)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectRectKind<PedestrianRectArea>(db, netId(), "PedestrianRectArea", "pedestrianRectAreaId", id);
}

bool PedestrianStoreV6::appendRectAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // Lists the rectangles of this store's network only; those of other networks in the same table
    // are left out.
    return pedAreaSelectIds(db, netId(), "PedestrianRectArea", "pedestrianRectAreaId", ids);
}

bool PedestrianStoreV6::writeEllipseArea(const PedestrianEllipseArea& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Same layout as the rectangle row; only the table and the id column change.
    return pedAreaInsertRectKind(db, netId(), "PedestrianEllipseArea", "pedestrianEllipseAreaId", area, ownTransaction);
}

PedestrianEllipseArea* PedestrianStoreV6::readEllipseArea(long id)
{
    QSqlDatabase& db = connection();
    // The template argument decides which read overload fills the record, and the table name
    // decides where the row comes from. The two must name the same kind.
    return pedAreaSelectRectKind<PedestrianEllipseArea>(db, netId(), "PedestrianEllipseArea", "pedestrianEllipseAreaId",
                                                        id);
}

bool PedestrianStoreV6::appendEllipseAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianEllipseArea", "pedestrianEllipseAreaId", ids);
}

bool PedestrianStoreV6::writeTriangleArea(const PedestrianTriangleArea& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Triangles are written through their rect as well, with all common columns including the
    // three flags.
    return pedAreaInsertRectKind(db, netId(), "PedestrianTriangleArea", "pedestrianTriangleAreaId", area,
                                 ownTransaction);
}

PedestrianTriangleArea* PedestrianStoreV6::readTriangleArea(long id)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectRectKind<PedestrianTriangleArea>(db, netId(), "PedestrianTriangleArea",
                                                         "pedestrianTriangleAreaId", id);
}

bool PedestrianStoreV6::appendTriangleAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianTriangleArea", "pedestrianTriangleAreaId", ids);
}

// ------------------------------------------------------------------------------------
// Fan shapes
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeFanShapeArea(const PedestrianFanShapeArea& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // The names listed here and the placeholders bound in the lambda must agree one for one. A new
    // column goes into both, and PedestrianRowReader has to know it for the value to be loaded
    // again.
    return pedAreaInsert(
        db, netId(), "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", area, pedAreaAllCommon,
        {QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("startAngle"), QStringLiteral("sweepAngle")},
        [&area](QSqlQuery& query) {
            query.bindValue(QStringLiteral(":r1"), area.r1);
            query.bindValue(QStringLiteral(":r2"), area.r2);
            query.bindValue(QStringLiteral(":startAngle"), area.startAngle);
            query.bindValue(QStringLiteral(":sweepAngle"), area.sweepAngle);
        },
        ownTransaction);
}

PedestrianFanShapeArea* PedestrianStoreV6::readFanShapeArea(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Leaves before a record is created when the network has no such fan shape or the select
    // fails; both cases give null.
    if (!pedAreaSelectRow(query, "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", netId(), id))
        return nullptr;
    // From here the row is known to exist, and the new record is passed to the caller, who has to
    // delete it.
    auto* area = new PedestrianFanShapeArea;
    PedestrianRowReader::read(query, *area);
    return area;
}

bool PedestrianStoreV6::appendFanShapeAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", ids);
}

// ------------------------------------------------------------------------------------
// Polygons
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writePolygonArea(const PedestrianPolygonArea& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Uses the full set of common columns, so a polygon can carry the obstacle, boarding and
    // alighting flags like the simple shapes.
    return pedAreaInsert(
        db, netId(), "PedestrianPolygonArea", "pedestrianPolygonAreaId", area, pedAreaAllCommon,
        {QStringLiteral("polygon")},
        [&area](QSqlQuery& query) {
            // The points are packed into one blob, which keeps the area to a single row and a
            // single insert.
            query.bindValue(QStringLiteral(":polygon"), GeometryBlob::encodePolygon(area.polygon));
        },
        ownTransaction);
}

PedestrianPolygonArea* PedestrianStoreV6::readPolygonArea(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The polygon is part of the selected row, so no second query is needed once this one has
    // succeeded.
    if (!pedAreaSelectRow(query, "PedestrianPolygonArea", "pedestrianPolygonAreaId", netId(), id))
        return nullptr;
    auto* area = new PedestrianPolygonArea;
    PedestrianRowReader::read(query, *area);
    return area;
}

bool PedestrianStoreV6::appendPolygonAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianPolygonArea", "pedestrianPolygonAreaId", ids);
}

// ------------------------------------------------------------------------------------
// Side walks
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeSideWalk(const PedestrianSideWalk& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // With pedAreaNoFlags the flag columns are neither named nor bound, while expectSpeedFactor
    // stays. Flags set on the record are therefore not stored for a side walk.
    return pedAreaInsert(
        db, netId(), "PedestrianSideWalk", "pedestrianSideWalkId", area, pedAreaNoFlags,
        {QStringLiteral("mainControlPoints"), QStringLiteral("leftControlPoints"), QStringLiteral("rightControlPoints"),
         QStringLiteral("width")},
        [&area](QSqlQuery& query) {
            // Each of the three point lists is encoded independently, so nothing here requires
            // them to have the same number of points.
            query.bindValue(QStringLiteral(":mainControlPoints"), GeometryBlob::encodePolygon(area.mainControlPoints));
            query.bindValue(QStringLiteral(":leftControlPoints"), GeometryBlob::encodePolygon(area.leftControlPoints));
            query.bindValue(QStringLiteral(":rightControlPoints"),
                            GeometryBlob::encodePolygon(area.rightControlPoints));
            query.bindValue(QStringLiteral(":width"), area.width);
        },
        ownTransaction);
}

PedestrianSideWalk* PedestrianStoreV6::readSideWalk(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // The query was created above and stays alive until the record is filled, which
    // pedAreaSelectRow relies on.
    if (!pedAreaSelectRow(query, "PedestrianSideWalk", "pedestrianSideWalkId", netId(), id))
        return nullptr;
    auto* area = new PedestrianSideWalk;
    PedestrianRowReader::read(query, *area);
    return area;
}

bool PedestrianStoreV6::appendSideWalkIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianSideWalk", "pedestrianSideWalkId", ids);
}

// ------------------------------------------------------------------------------------
// Crosswalks
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeCrossWalk(const PedestrianCrossWalk& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // A crosswalk shares the reduced common set with side walks. Its width, angle and red light
    // factor are own columns next to the common expectSpeedFactor.
    return pedAreaInsert(
        db, netId(), "PedestrianCrossWalk", "pedestrianCrossWalkId", area, pedAreaNoFlags,
        {QStringLiteral("startPoint"), QStringLiteral("endPoint"), QStringLiteral("width"),
         QStringLiteral("redLightSpeedFactor"), QStringLiteral("crossWalkAngle")},
        [&area](QSqlQuery& query) {
            // The two end points are separate blobs in the same encoding as the common pos column.
            query.bindValue(QStringLiteral(":startPoint"), GeometryBlob::encodePoint(area.startPoint));
            query.bindValue(QStringLiteral(":endPoint"), GeometryBlob::encodePoint(area.endPoint));
            query.bindValue(QStringLiteral(":width"), area.width);
            query.bindValue(QStringLiteral(":redLightSpeedFactor"), area.redLightSpeedFactor);
            query.bindValue(QStringLiteral(":crossWalkAngle"), area.crossWalkAngle);
        },
        ownTransaction);
}

PedestrianCrossWalk* PedestrianStoreV6::readCrossWalk(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // Looks in the current network only, so the same crosswalk id in another network has no effect
    // on the result.
    if (!pedAreaSelectRow(query, "PedestrianCrossWalk", "pedestrianCrossWalkId", netId(), id))
        return nullptr;
    auto* area = new PedestrianCrossWalk;
    PedestrianRowReader::read(query, *area);
    return area;
}

bool PedestrianStoreV6::appendCrossWalkIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return pedAreaSelectIds(db, netId(), "PedestrianCrossWalk", "pedestrianCrossWalkId", ids);
}

// ------------------------------------------------------------------------------------
// Stair regions
// ------------------------------------------------------------------------------------

bool PedestrianStoreV6::writeQueueRegion(const PedestrianQueueRegion& area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    // Takes the smallest common set. Apart from the eight common columns the row has eleven of its
    // own, which gives nineteen in all, and each of the eleven names below needs its bindValue in
    // the lambda.
    return pedAreaInsert(
        db, netId(), "PedestrianQueueRegion", "pedestrianQueueRegionId", area, pedAreaNoFlagsNoSpeed,
        {QStringLiteral("stairType"), QStringLiteral("endLayerId"), QStringLiteral("startPoint"),
         QStringLiteral("endPoint"), QStringLiteral("width"), QStringLiteral("startConnectionAreaLength"),
         QStringLiteral("endConnectionAreaLength"), QStringLiteral("transmissionSpeed"), QStringLiteral("headroom"),
         QStringLiteral("clearWidth"), QStringLiteral("showOnTop")},
        [&area](QSqlQuery& query) {
            query.bindValue(QStringLiteral(":stairType"), area.stairType);
            // The second layer is an own column, as the common set has only layerId. It is cast
            // because QVariant has no constructor for long.
            query.bindValue(QStringLiteral(":endLayerId"), qlonglong(area.endLayerId));
            query.bindValue(QStringLiteral(":startPoint"), GeometryBlob::encodePoint(area.startPoint));
            query.bindValue(QStringLiteral(":endPoint"), GeometryBlob::encodePoint(area.endPoint));
            query.bindValue(QStringLiteral(":width"), area.width);
            query.bindValue(QStringLiteral(":startConnectionAreaLength"), area.startConnectionAreaLength);
            query.bindValue(QStringLiteral(":endConnectionAreaLength"), area.endConnectionAreaLength);
            // Bound as it stands on the record; no expectSpeedFactor is written beside it for this
            // kind.
            query.bindValue(QStringLiteral(":transmissionSpeed"), area.transmissionSpeed);
            query.bindValue(QStringLiteral(":headroom"), area.headroom);
            query.bindValue(QStringLiteral(":clearWidth"), area.clearWidth);
            query.bindValue(QStringLiteral(":showOnTop"), area.showOnTop);
        },
        ownTransaction);
}

PedestrianQueueRegion* PedestrianStoreV6::readQueueRegion(long id)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    // This reader does not look for the table first. In a file without stair regions the select
    // fails and the result is null, the same as for an unknown id.
    if (!pedAreaSelectRow(query, "PedestrianQueueRegion", "pedestrianQueueRegionId", netId(), id))
        return nullptr;
    auto* area = new PedestrianQueueRegion;
    PedestrianRowReader::read(query, *area);
    return area;
}

// The one lister in this file that checks for its table, so a file without stair regions gives
// true and leaves the list unchanged. It runs its own select and does not go through
// pedAreaSelectIds.
bool PedestrianStoreV6::appendQueueRegionIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // Older files have no stair regions at all. The probe works on every driver (the
    // SQLite-only probe would hide a server database's stair regions).
    if (!DBTools_V6::tableExists(db, QStringLiteral("PedestrianQueueRegion")))
        return true;
    QSqlQuery query(db);
    // Here the network id is a bound value, whereas pedAreaSelectIds writes it into the text. Both
    // select the same rows in the same ascending order.
    query.prepare(QStringLiteral("select pedestrianQueueRegionId from PedestrianQueueRegion where netId = :netId "
                                 "order by pedestrianQueueRegionId"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    query.exec();
    // The test for an active query keeps the loop from running after a failed select; the error is
    // then left to the validation below.
    while (query.isActive() && query.next())
        ids.append(long(query.value(0).toLongLong()));
    // The outcome is taken through DbFailureList, after the loop, so ids already appended stay in
    // the list even when the result is false.
    return DbFailureList::validateQuery(query);
}
