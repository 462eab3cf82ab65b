// Readers and id listers of the pedestrian records on single-network databases. A row
// is turned into a record by PedestrianRowReader, the same code the multi-network layer
// uses, so a record reads alike whatever the schema. Table and column names are fixed
// names of this file; ids are bound. Every reader works on the connection it is given
// only (loader threads pass their own clones).
#include <QSqlQuery>
#include <QVariant>

#include "DBTools.h"
#include "DBTools_V6.h"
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
    QSqlQuery query(db);
    // A placeholder can stand for a value but not for a table or column name, so those two are
    // pasted into the text and only the id is bound. With PedestrianType and pedestrianTypeCode
    // the statement reads: select * from PedestrianType where pedestrianTypeCode = :id.
    const bool prepared = query.prepare(
        QStringLiteral("select * from %1 where %2 = :id").arg(QLatin1String(table), QLatin1String(idColumn)));
    // QVariant has no constructor for long, so passing id as it is would be ambiguous; qlonglong
    // also keeps the full width where long has 64 bits.
    query.bindValue(QStringLiteral(":id"), qlonglong(id));
    // The tests run left to right: exec is not tried after a failed prepare, nor next after a
    // failed exec. A true next leaves the query on the first row, which is the only one used
    // should several rows carry the same id.
    if (!(prepared && query.exec() && query.next()))
        return nullptr;
    // The record is created only once a row is there, so the null return above leaves nothing to
    // free. Nothing here keeps the pointer: it passes to the caller, who must release it or hand
    // it on.
    auto* record = new Record;
    // The type of *record selects the matching read, so a new record kind needs a read in
    // PedestrianRowReader that accepts it. The query must already stand on the row.
    PedestrianRowReader::read(query, *record);
    return record;
}

// Appends the table's ids in ascending order. A database made before the kind existed has
// no such table: true without ids. The table is looked up in the driver's catalogue, which
// answers on every driver.
bool listIds(QSqlDatabase& db, const char* table, const char* idColumn, QList<long>& ids)
{
    // The probe separates an absent kind from a broken select: without it, the select on a missing
    // table would fail and the caller would get an error for an older database.
    if (!DbSchemaProbe::tableExists(db, QLatin1String(table)))
        return true;
    QSqlQuery query(db);
    // %1 appears twice and both places take the id column, so the list is sorted by the value it
    // returns. For PedestrianType this gives: select pedestrianTypeCode from PedestrianType order
    // by pedestrianTypeCode.
    query.exec(QStringLiteral("select %1 from %2 order by %1").arg(QLatin1String(idColumn), QLatin1String(table)));
    // After a failed exec the query is not active, so the loop is skipped. The list is not cleared
    // first: one that holds 4 and a table with 1 and 2 give 4, 1, 2, so only the appended part is
    // sorted.
    while (query.isActive() && query.next())
        ids.append(long(query.value(0).toLongLong())); // 64-bit ids, as the rows are read
    // The query is judged after the rows have been fetched. When this gives false, ids may already
    // have grown, so callers should go by the return value and not by the length of the list.
    return DBTools::validateQuery(query);
}

} // namespace dbpedread

// ------------------------------------------------------------------------------------
// Areas
// ------------------------------------------------------------------------------------

PedestrianRectArea* DBTools::selectPedestrianRectArea(QSqlDatabase& db, long netId, long id)
{
    // netId matters on this branch only: the single-network path below finds the record by its id
    // alone. The other selectors in this file divide the work the same way.
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianRectArea(db, netId, id);
    // The record type has to be named because Record occurs only in the template's return type.
    // Table and key column are separate arguments, so the names of another kind would compile and
    // then fill the wrong record.
    return dbpedread::selectById<PedestrianRectArea>(db, "PedestrianRectArea", "pedestrianRectAreaId", id);
}

// Lists the keys that selectPedestrianRectArea takes: on this path both use the
// pedestrianRectAreaId column, so the ids can be passed back one by one with the same db and
// netId.
bool DBTools::selectPedestrianRectAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianRectAreaIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianRectArea", "pedestrianRectAreaId", ids);
}

PedestrianEllipseArea* DBTools::selectPedestrianEllipseArea(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianEllipseArea(db, netId, id);
    return dbpedread::selectById<PedestrianEllipseArea>(db, "PedestrianEllipseArea", "pedestrianEllipseAreaId", id);
}

// True with nothing appended can mean an empty table or a database without this table; the result
// does not tell the two apart.
bool DBTools::selectPedestrianEllipseAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianEllipseAreaIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianEllipseArea", "pedestrianEllipseAreaId", ids);
}

PedestrianTriangleArea* DBTools::selectPedestrianTriangleArea(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianTriangleArea(db, netId, id);
    return dbpedread::selectById<PedestrianTriangleArea>(db, "PedestrianTriangleArea", "pedestrianTriangleAreaId", id);
}

bool DBTools::selectPedestrianTriangleAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianTriangleAreaIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianTriangleArea", "pedestrianTriangleAreaId", ids);
}

PedestrianFanShapeArea* DBTools::selectPedestrianFanShapeArea(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianFanShapeArea(db, netId, id);
    return dbpedread::selectById<PedestrianFanShapeArea>(db, "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", id);
}

bool DBTools::selectPedestrianFanShapeAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianFanShapeAreaIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianFanShapeArea", "pedestrianFanShapeAreaId", ids);
}

PedestrianPolygonArea* DBTools::selectPedestrianPolygonArea(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPolygonArea(db, netId, id);
    return dbpedread::selectById<PedestrianPolygonArea>(db, "PedestrianPolygonArea", "pedestrianPolygonAreaId", id);
}

bool DBTools::selectPedestrianPolygonAreaIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPolygonAreaIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPolygonArea", "pedestrianPolygonAreaId", ids);
}

// Side walks, like the crosswalks and queue regions below, go through the same template as the
// areas; the record type, the table and the key column are what sets the kinds apart here.
PedestrianSideWalk* DBTools::selectPedestrianSideWalk(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianSideWalk(db, netId, id);
    return dbpedread::selectById<PedestrianSideWalk>(db, "PedestrianSideWalk", "pedestrianSideWalkId", id);
}

bool DBTools::selectPedestrianSideWalkIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianSideWalkIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianSideWalk", "pedestrianSideWalkId", ids);
}

PedestrianCrossWalk* DBTools::selectPedestrianCrossWalk(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianCrossWalk(db, netId, id);
    return dbpedread::selectById<PedestrianCrossWalk>(db, "PedestrianCrossWalk", "pedestrianCrossWalkId", id);
}

// The single-network path gives the ids in ascending order whatever order the rows were stored in,
// so a loader meets the crosswalks in the same sequence on each read.
bool DBTools::selectPedestrianCrossWalkIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianCrossWalkIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianCrossWalk", "pedestrianCrossWalkId", ids);
}

PedestrianQueueRegion* DBTools::selectPedestrianQueueRegion(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianQueueRegion(db, netId, id);
    return dbpedread::selectById<PedestrianQueueRegion>(db, "PedestrianQueueRegion", "pedestrianQueueRegionId", id);
}

// The select has no distinct, so an id held by two rows would be listed twice, and
// selectPedestrianQueueRegion would return one and the same row for both.
bool DBTools::selectPedestrianQueueRegionIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianQueueRegionIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianQueueRegion", "pedestrianQueueRegionId", ids);
}

// ------------------------------------------------------------------------------------
// Types, compositions and model parameters
// ------------------------------------------------------------------------------------

PedestrianType* DBTools::selectPedestrianType(QSqlDatabase& db, long netId, long code)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianType(db, netId, code);
    return dbpedread::selectById<PedestrianType>(db, "PedestrianType", "pedestrianTypeCode", code);
}

// The list receives type codes, although the parameter is called ids; they are the values that
// selectPedestrianType expects.
bool DBTools::selectPedestrianTypeIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianTypeIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianType", "pedestrianTypeCode", ids);
}

// The key column is compositionCode, without the pedestrian prefix that the other key columns in
// this file have. A name formed by that pattern would make the select fail and the result null.
PedestrianComposition* DBTools::selectPedestrianComposition(QSqlDatabase& db, long netId, long code)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianComposition(db, netId, code);
    return dbpedread::selectById<PedestrianComposition>(db, "PedestrianComposition", "compositionCode", code);
}

bool DBTools::selectPedestrianCompositionIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianCompositionIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianComposition", "compositionCode", ids);
}

// Reads one parameter set for the whole network, so there is no id to look for and no matching id
// lister. Null stands for an empty table as well as for one that is missing or cannot be read, and
// the caller has to be ready for it.
PedestrianModelParam* DBTools::selectPedestrianModelParam(QSqlDatabase& db, long netId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianModelParam(db, netId);
    QSqlQuery query(db);
    // The first row is taken and there is no order by, so the result is well defined only while
    // the table holds a single row.
    if (!(query.exec(QStringLiteral("select * from PedestrianModelParam")) && query.next()))
        return nullptr;
    auto* param = new PedestrianModelParam;
    // The same row reader as in selectById, called directly because that template needs a key
    // column.
    PedestrianRowReader::read(query, *param);
    return param;
}

// ------------------------------------------------------------------------------------
// Path points, decision points and paths
// ------------------------------------------------------------------------------------

PedestrianPathStartPoint* DBTools::selectPedestrianPathStartPoint(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathStartPoint(db, netId, id);
    return dbpedread::selectById<PedestrianPathStartPoint>(db, "PedestrianPathStartPoint", "pedestrianPathStartPointId",
                                                           id);
}

// Start points and their configurations are kept in two tables under the same id column. This
// lists the points, including those that have no configuration.
bool DBTools::selectPedestrianPathStartPointIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathStartPointIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPathStartPoint", "pedestrianPathStartPointId", ids);
}

PedestrianDecisionPoint* DBTools::selectPedestrianDecisionPoint(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianDecisionPoint(db, netId, id);
    return dbpedread::selectById<PedestrianDecisionPoint>(db, "PedestrianDecisionPoint", "pedestrianDecisionPointId",
                                                          id);
}

bool DBTools::selectPedestrianDecisionPointIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianDecisionPointIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianDecisionPoint", "pedestrianDecisionPointId", ids);
}

PedestrianPathEndPoint* DBTools::selectPedestrianPathEndPoint(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathEndPoint(db, netId, id);
    return dbpedread::selectById<PedestrianPathEndPoint>(db, "PedestrianPathEndPoint", "pedestrianPathEndPointId", id);
}

bool DBTools::selectPedestrianPathEndPointIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathEndPointIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPathEndPoint", "pedestrianPathEndPointId", ids);
}

PedestrianPathMiddlePoint* DBTools::selectPedestrianPathMiddlePoint(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathMiddlePoint(db, netId, id);
    return dbpedread::selectById<PedestrianPathMiddlePoint>(db, "PedestrianPathMiddlePoint",
                                                            "pedestrianPathMiddlePointId", id);
}

bool DBTools::selectPedestrianPathMiddlePointIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathMiddlePointIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPathMiddlePoint", "pedestrianPathMiddlePointId", ids);
}

// The table is PedestrianPath while the record class is PedestrianPathData. The template ties
// neither name to the other, so renaming the class leaves the table name as it is.
PedestrianPathData* DBTools::selectPedestrianPath(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPath(db, netId, id);
    return dbpedread::selectById<PedestrianPathData>(db, "PedestrianPath", "pedestrianPathId", id);
}

bool DBTools::selectPedestrianPathIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPath", "pedestrianPathId", ids);
}

// ------------------------------------------------------------------------------------
// Configurations of start and decision points
// ------------------------------------------------------------------------------------

PedestrianPathStartPointConfigInfo* DBTools::selectPedestrianPathStartPointConfigInfo(QSqlDatabase& db, long netId,
                                                                                      long startPointId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathStartPointConfigInfo(db, netId, startPointId);
    // The row is found by the id of the start point it belongs to. Null therefore also describes a
    // start point for which nothing is configured. Only the first row is read, so this counts on
    // one row per start point.
    return dbpedread::selectById<PedestrianPathStartPointConfigInfo>(db, "PedestrianPathStartPointConfigInfo",
                                                                     "pedestrianPathStartPointId", startPointId);
}

// The appended values are start point ids, so the list names the points that have a configuration.
// With start points 1, 2 and 3 and rows for 1 and 3, it appends 1 and 3.
bool DBTools::selectPedestrianPathStartPointConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianPathStartPointConfigInfoIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianPathStartPointConfigInfo", "pedestrianPathStartPointId", ids);
}

PedestrianDecisionPointConfigInfo* DBTools::selectPedestrianDecisionPointConfigInfo(QSqlDatabase& db, long netId,
                                                                                    long decisionPointId)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianDecisionPointConfigInfo(db, netId, decisionPointId);
    return dbpedread::selectById<PedestrianDecisionPointConfigInfo>(db, "PedestrianDecisionPointConfigInfo",
                                                                    "pedestrianDecisionPointId", decisionPointId);
}

// As with start points, the listed values are the ids of the owners: each one fits
// selectPedestrianDecisionPoint as well as selectPedestrianDecisionPointConfigInfo.
bool DBTools::selectPedestrianDecisionPointConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianDecisionPointConfigInfoIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianDecisionPointConfigInfo", "pedestrianDecisionPointId", ids);
}

// ------------------------------------------------------------------------------------
// Travel-time detectors
// ------------------------------------------------------------------------------------

PedestrianTravelDetector* DBTools::selectPedestrianTravelDetector(QSqlDatabase& db, long netId, long id)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianTravelDetector(db, netId, id);
    return dbpedread::selectById<PedestrianTravelDetector>(db, "PedestrianTravelDetector", "pedestrianTravelDetectorId",
                                                           id);
}

// Where the database has no PedestrianTravelDetector table, listIds answers true with nothing
// appended, so the missing kind does not look like a read error.
bool DBTools::selectPedestrianTravelDetectorIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectPedestrianTravelDetectorIds(db, netId, ids);
    return dbpedread::listIds(db, "PedestrianTravelDetector", "pedestrianTravelDetectorId", ids);
}
