// Readers and id listers of the pedestrian records on single-network databases. A row
// is turned into a record by PedestrianRowReader, the same code the multi-network layer
// uses, so a record reads alike whatever the schema. Table and column names are fixed
// names of this file; ids are bound. Every reader works on the connection it is given
// only (loader threads pass their own clones).
#include "PedestrianStoreV5.h"

#include <QSqlQuery>
#include <QVariant>

#include "DBTools.h"
#include "DbSchemaProbe.h"
#include "PedestrianComposition.h"
#include "PedestrianCrossWalk.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianEllipseArea.h"
#include "PedestrianFanShapeArea.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianPolygonArea.h"
#include "PedestrianQueueRegion.h"
#include "PedestrianRectArea.h"
#include "PedestrianRowReader.h"
#include "PedestrianSideWalk.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTriangleArea.h"
#include "PedestrianType.h"

namespace dbpedread {

// The record of the row whose idColumn equals id, or null when the select fails or finds
// no row (nothing recorded).
template <typename Record> Record* selectById(QSqlDatabase& db, const char* table, const char* idColumn, long id)
{
    // The query is bound to the connection passed in, not to the default connection of Qt. That
    // matters for loader threads, as a Qt database connection may only be used from the thread
    // that created it.
    QSqlQuery query(db);
    // The outcome is kept because the checks come after the binding. Table and column are fixed
    // names put in as text; only the id is a bound value.
    const bool prepared = query.prepare(
        QStringLiteral("select * from %1 where %2 = :id").arg(QLatin1String(table), QLatin1String(idColumn)));
    // The cast gives QVariant a type it has a constructor for and matches the 64-bit form in which
    // the ids are written.
    query.bindValue(QStringLiteral(":id"), qlonglong(id));
    // The tests run from left to right, so a statement that was not prepared is never executed.
    // The call to next is needed even for a single row, because a fresh result stands before its
    // first record. A failed select and an unknown id both give null, so a caller cannot tell them
    // apart from the result.
    if (!(prepared && query.exec() && query.next()))
        return nullptr;
    // Created only once a row is known to exist, so the null path has nothing to free. No pointer
    // to the record is kept here; the caller owns it and has to delete it.
    auto* record = new Record;
    // Reads from the row the query now stands on. The overload is chosen by the record type, so a
    // new record type needs its own read function before this template can be used with it.
    PedestrianRowReader::read(query, *record);
    return record;
}

// Appends the table's ids in ascending order. A database made before the kind existed has
// no such table: true without ids. The table is looked up in the driver's catalogue, which
// answers on every driver.
bool listIds(QSqlDatabase& db, const char* table, const char* idColumn, QList<long>& ids)
{
    // Without this test the select on a missing table would fail, and an old database would be
    // reported as an error. The list is left as it was in that case.
    if (!DbSchemaProbe::tableExists(db, QLatin1String(table)))
        return true;
    QSqlQuery query(db);
    // The marker %1 occurs twice and both places are filled with the id column. For paths the text
    // becomes select pedestrianPathId from PedestrianPath order by pedestrianPathId.
    query.exec(QStringLiteral("select %1 from %2 order by %1").arg(QLatin1String(idColumn), QLatin1String(table)));
    // A select that failed leaves the query inactive, so the loop is skipped and the check below
    // decides the result.
    while (query.isActive() && query.next())
        ids.append(long(query.value(0).toLongLong())); // 64-bit ids, as the rows are read
    // Checked after the loop and not before it. Ids appended before a failure stay in the list, so
    // the list is complete only when the result is true.
    return DBTools::validateQuery(query);
}

} // namespace dbpedread

// ------------------------------------------------------------------------------------
// Areas
// ------------------------------------------------------------------------------------

PedestrianRectArea* PedestrianStoreV5::readRectArea(long id)
{
    QSqlDatabase& db = connection();
    // The table and id column must be the pair that writeRectArea inserts with. The template
    // argument picks the record type and with it the row reader; all the keyed readers below
    // follow this pattern.
    return dbpedread::selectById<PedestrianRectArea>(db, "PedestrianRectArea", "pedestrianRectAreaId", id);
}

// Ids are added behind those already in the list, which is not cleared, so one list can collect
// from several calls. The ascending order holds within what one call adds, not for the list as a
// whole.
bool PedestrianStoreV5::appendRectAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianRectArea", "pedestrianRectAreaId", ids);
}

PedestrianEllipseArea* PedestrianStoreV5::readEllipseArea(long id)
{
    QSqlDatabase& db = connection();
    // Rectangles, ellipses and triangles have the same shape column, so it is the table name that
    // keeps the kinds apart. A wrong table here would go with a wrong id column and the select
    // would fail.
    return dbpedread::selectById<PedestrianEllipseArea>(db, "PedestrianEllipseArea", "pedestrianEllipseAreaId", id);
}

bool PedestrianStoreV5::appendEllipseAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianEllipseArea", "pedestrianEllipseAreaId", ids);
}

PedestrianTriangleArea* PedestrianStoreV5::readTriangleArea(long id)
{
    QSqlDatabase& db = connection();
    // An id is looked up in the triangle table only; the id of another area kind is not searched
    // for elsewhere.
    return dbpedread::selectById<PedestrianTriangleArea>(db, "PedestrianTriangleArea", "pedestrianTriangleAreaId", id);
}

bool PedestrianStoreV5::appendTriangleAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianTriangleArea", "pedestrianTriangleAreaId", ids);
}

PedestrianFanShapeArea* PedestrianStoreV5::readFanShapeArea(long id)
{
    QSqlDatabase& db = connection();
    // The shape is read back from the columns r1, r2, startAngle and sweepAngle that
    // writeFanShapeArea fills.
    return dbpedread::selectById<PedestrianFanShapeArea>(db, "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", id);
}

bool PedestrianStoreV5::appendFanShapeAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", ids);
}

PedestrianPolygonArea* PedestrianStoreV5::readPolygonArea(long id)
{
    QSqlDatabase& db = connection();
    // The polygon comes back from a single blob in the row, so one select is enough for the whole
    // area.
    return dbpedread::selectById<PedestrianPolygonArea>(db, "PedestrianPolygonArea", "pedestrianPolygonAreaId", id);
}

bool PedestrianStoreV5::appendPolygonAreaIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPolygonArea", "pedestrianPolygonAreaId", ids);
}

PedestrianSideWalk* PedestrianStoreV5::readSideWalk(long id)
{
    QSqlDatabase& db = connection();
    // All three lists of control points stand in the same row as blobs, so no further select is
    // needed for them.
    return dbpedread::selectById<PedestrianSideWalk>(db, "PedestrianSideWalk", "pedestrianSideWalkId", id);
}

bool PedestrianStoreV5::appendSideWalkIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianSideWalk", "pedestrianSideWalkId", ids);
}

PedestrianCrossWalk* PedestrianStoreV5::readCrossWalk(long id)
{
    QSqlDatabase& db = connection();
    return dbpedread::selectById<PedestrianCrossWalk>(db, "PedestrianCrossWalk", "pedestrianCrossWalkId", id);
}

bool PedestrianStoreV5::appendCrossWalkIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // The ids returned here are the ones readCrossWalk accepts, as both work on the same column.
    return dbpedread::listIds(db, "PedestrianCrossWalk", "pedestrianCrossWalkId", ids);
}

PedestrianQueueRegion* PedestrianStoreV5::readQueueRegion(long id)
{
    QSqlDatabase& db = connection();
    return dbpedread::selectById<PedestrianQueueRegion>(db, "PedestrianQueueRegion", "pedestrianQueueRegionId", id);
}

bool PedestrianStoreV5::appendQueueRegionIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // In a database without this table the call gives true and no ids, so a loader can go through
    // all area kinds without asking first which ones exist.
    return dbpedread::listIds(db, "PedestrianQueueRegion", "pedestrianQueueRegionId", ids);
}

// ------------------------------------------------------------------------------------
// Types, compositions and model parameters
// ------------------------------------------------------------------------------------

PedestrianType* PedestrianStoreV5::readType(long code)
{
    QSqlDatabase& db = connection();
    // Types are keyed by pedestrianTypeCode and not by a column ending in Id. The code is bound
    // and compared like any other id.
    return dbpedread::selectById<PedestrianType>(db, "PedestrianType", "pedestrianTypeCode", code);
}

bool PedestrianStoreV5::appendTypeIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // The list is filled with type codes, in spite of the word ids in the name, and each of them
    // can be passed to readType.
    return dbpedread::listIds(db, "PedestrianType", "pedestrianTypeCode", ids);
}

PedestrianComposition* PedestrianStoreV5::readComposition(long code)
{
    QSqlDatabase& db = connection();
    // Compositions are keyed by compositionCode, the one key column in this file that does not
    // carry the table name in its own.
    return dbpedread::selectById<PedestrianComposition>(db, "PedestrianComposition", "compositionCode", code);
}

bool PedestrianStoreV5::appendCompositionIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianComposition", "compositionCode", ids);
}

// There is no id to select by, so selectById cannot be used and the query is run directly. The
// first row is taken and further rows are ignored; as the select has no order by, which row comes
// first is up to the database. An empty table gives null, just as a failed select does.
PedestrianModelParam* PedestrianStoreV5::readModelParam()
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!(query.exec(QStringLiteral("select * from PedestrianModelParam")) && query.next()))
        return nullptr;
    // Handed over to the caller, as with the records from selectById.
    auto* param = new PedestrianModelParam;
    PedestrianRowReader::read(query, *param);
    return param;
}

// ------------------------------------------------------------------------------------
// Path points, decision points and paths
// ------------------------------------------------------------------------------------

PedestrianPathStartPoint* PedestrianStoreV5::readStartPoint(long id)
{
    QSqlDatabase& db = connection();
    // Gives the point without its configuration, which has to be fetched by readStartPointConfig
    // under the same id.
    return dbpedread::selectById<PedestrianPathStartPoint>(db, "PedestrianPathStartPoint", "pedestrianPathStartPointId",
                                                           id);
}

bool PedestrianStoreV5::appendStartPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPathStartPoint", "pedestrianPathStartPointId", ids);
}

PedestrianDecisionPoint* PedestrianStoreV5::readDecisionPoint(long id)
{
    QSqlDatabase& db = connection();
    // Here too the configuration is a separate record, read with the id of the decision point.
    return dbpedread::selectById<PedestrianDecisionPoint>(db, "PedestrianDecisionPoint", "pedestrianDecisionPointId",
                                                          id);
}

bool PedestrianStoreV5::appendDecisionPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianDecisionPoint", "pedestrianDecisionPointId", ids);
}

PedestrianPathEndPoint* PedestrianStoreV5::readEndPoint(long id)
{
    QSqlDatabase& db = connection();
    return dbpedread::selectById<PedestrianPathEndPoint>(db, "PedestrianPathEndPoint", "pedestrianPathEndPointId", id);
}

bool PedestrianStoreV5::appendEndPointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPathEndPoint", "pedestrianPathEndPointId", ids);
}

PedestrianPathMiddlePoint* PedestrianStoreV5::readMiddlePoint(long id)
{
    QSqlDatabase& db = connection();
    // Start, middle and end points each have their own table and id column, so the caller has to
    // know the kind of a point before it can read it.
    return dbpedread::selectById<PedestrianPathMiddlePoint>(db, "PedestrianPathMiddlePoint",
                                                            "pedestrianPathMiddlePointId", id);
}

bool PedestrianStoreV5::appendMiddlePointIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPathMiddlePoint", "pedestrianPathMiddlePointId", ids);
}

PedestrianPathData* PedestrianStoreV5::readPath(long id)
{
    QSqlDatabase& db = connection();
    // The table name differs from the record type: rows of PedestrianPath become
    // PedestrianPathData records.
    return dbpedread::selectById<PedestrianPathData>(db, "PedestrianPath", "pedestrianPathId", id);
}

bool PedestrianStoreV5::appendPathIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPath", "pedestrianPathId", ids);
}

// ------------------------------------------------------------------------------------
// Configurations of start and decision points
// ------------------------------------------------------------------------------------

PedestrianPathStartPointConfigInfo* PedestrianStoreV5::readStartPointConfig(long startPointId)
{
    QSqlDatabase& db = connection();
    // The key is the id of the start point, not an id of the configuration itself. Should several
    // rows carry that id, only the first one the select returns is read.
    return dbpedread::selectById<PedestrianPathStartPointConfigInfo>(db, "PedestrianPathStartPointConfigInfo",
                                                                     "pedestrianPathStartPointId", startPointId);
}

// What is listed are the ids of start points that have a configuration row. A start point without
// one does not appear here although appendStartPointIds lists it.
bool PedestrianStoreV5::appendStartPointConfigIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianPathStartPointConfigInfo", "pedestrianPathStartPointId", ids);
}

PedestrianDecisionPointConfigInfo* PedestrianStoreV5::readDecisionPointConfig(long decisionPointId)
{
    QSqlDatabase& db = connection();
    // Follows the start point case, with the id of the decision point as the key. Null also covers
    // a point that simply has no configuration row.
    return dbpedread::selectById<PedestrianDecisionPointConfigInfo>(db, "PedestrianDecisionPointConfigInfo",
                                                                    "pedestrianDecisionPointId", decisionPointId);
}

bool PedestrianStoreV5::appendDecisionPointConfigIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // The listed values are decision point ids and can be passed on to readDecisionPointConfig as
    // they are.
    return dbpedread::listIds(db, "PedestrianDecisionPointConfigInfo", "pedestrianDecisionPointId", ids);
}

// ------------------------------------------------------------------------------------
// Travel-time detectors
// ------------------------------------------------------------------------------------

PedestrianTravelDetector* PedestrianStoreV5::readTravelDetector(long id)
{
    QSqlDatabase& db = connection();
    // The detector is a new object that belongs to the caller. Null means no row or a failed
    // select, the same as for the other kinds.
    return dbpedread::selectById<PedestrianTravelDetector>(db, "PedestrianTravelDetector", "pedestrianTravelDetectorId",
                                                           id);
}

bool PedestrianStoreV5::appendTravelDetectorIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    return dbpedread::listIds(db, "PedestrianTravelDetector", "pedestrianTravelDetectorId", ids);
}
