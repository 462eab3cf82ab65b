// Writers of the pedestrian records on single-network databases: types, compositions,
// the eight area kinds, path points, decision points, paths, the configurations of start
// and decision points, travel-time detectors and the model parameters. One row per call;
// table and column names are fixed names of this file, every value is bound. Blob
// columns hold the data-stream form of the records in the stream's default settings.
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "GeometryBlob.h"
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
#include "PedestrianRowWriter.h"
#include "PedestrianSideWalk.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTriangleArea.h"
#include "PedestrianType.h"

namespace dbpedwrite {

using Columns = PedestrianRowWriter::Columns;

// QVariant has no constructor for long, and a plain long would be ambiguous between the int and
// the 64-bit overloads. The cast picks the 64-bit one, so an id binds the same way whether long
// has 32 or 64 bits on the platform.
QVariant idValue(long id)
{
    return QVariant(qlonglong(id));
}

// The placement columns that close the row of every area kind.
Columns placementColumns(const PedestrianRegion& area)
{
    // Takes the common base, so an area of any kind can be passed without a conversion. The
    // position becomes a blob through GeometryBlob, while elevation and rotation are bound as
    // plain values.
    return Columns{
        {"pos", GeometryBlob::encodePoint(area.pos)}, {"elevation", area.elevation}, {"rotation", area.rotation}};
}

// Rectangles, ellipses, triangles, fan shapes and polygons: id, layer, name, colour, the
// three flags and the speed factor, then the shape columns, then the placement.
Columns areaColumns(const char* idColumn, const PedestrianRegion& area, const Columns& shape)
{
    // The id column differs per table, so the caller supplies its name. The list keeps the bare
    // pointer and not a copy of the text, so the name has to outlive the insert; the callers here
    // pass string literals, which do.
    Columns columns{{idColumn, idValue(area.id)},
                    {"layerId", idValue(area.layerId)},
                    {"name", area.name},
                    {"color", area.color},
                    {"isObstacle", area.isObstacle},
                    {"isBoardingArea", area.isBoardingArea},
                    {"isAlightingArea", area.isAlightingArea},
                    {"expectSpeedFactor", area.expectSpeedFactor}};
    // The shape columns sit between the eight common ones and the three of the placement. A
    // rectangle adds one and ends with 8 + 1 + 3 = 12 columns, a fan shape adds four and ends with
    // 15. No name may occur twice in the joined list, since each name becomes both a column and a
    // marker of the insert.
    columns += shape;
    columns += placementColumns(area);
    return columns;
}

} // namespace dbpedwrite

// The single place where the writers of this file reach a single-network database. The statement
// is built from the column list alone, so adding a column to a record means adding one pair to its
// list; the table must already have that column, or the statement fails. With ownTransaction false
// the caller keeps control of the transaction, and the result tells it only whether this row was
// written.
bool DBTools::insertPedestrianRow(QSqlDatabase& db, const char* table,
                                  const QList<QPair<const char*, QVariant>>& columns, bool ownTransaction)
{
    // Names and markers are filled in the same pass, so the n-th marker stands for the n-th
    // column. The table's own column order does not matter, because the insert names its columns.
    QStringList names;
    QStringList markers;
    for (const auto& column : columns) {
        names << QLatin1String(column.first);
        markers << QLatin1Char(':') + QLatin1String(column.first);
    }
    // When the transaction cannot be started nothing has been written, so there is nothing to
    // finish and the method leaves at once.
    if (ownTransaction && !beginTransaction(db))
        return false;
    bool ok = false;
    {
        // The query lives in a block of its own, so it is destroyed and its statement released
        // before the transaction is finished below. Only ok is carried out of the block.
        QSqlQuery query(db);
        // For a rectangle the text starts with insert into
        // PedestrianRectArea(pedestrianRectAreaId, layerId, and continues in values with
        // :pedestrianRectAreaId, :layerId and so on. Table and column names cannot be bound as
        // values, which is why they are put into the text and must come from constants. The
        // three-argument form of arg replaces all the places in one pass, so inserted text is not
        // searched for further places.
        const bool prepared = query.prepare(
            QStringLiteral("insert into %1(%2) values(%3)")
                .arg(QLatin1String(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
        // Binding goes by marker name, built exactly as above with the leading colon; a different
        // spelling here would leave the marker without its value. An unprepared statement is not
        // executed, and validateQuery below still sees it.
        if (prepared) {
            for (const auto& column : columns)
                query.bindValue(QLatin1Char(':') + QLatin1String(column.first), column.second);
            query.exec();
        }
        // A statement that could not be prepared carries its error as well.
        ok = validateQuery(query) && prepared;
    }
    // With an own transaction, finishRoadTransaction receives the outcome and its answer becomes
    // the result, so a problem while finishing can reach the caller too. Otherwise the outcome of
    // the statement is returned as it is and the transaction stays open for the caller.
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Types and compositions
// ------------------------------------------------------------------------------------

bool DBTools::insertPedestrianType(QSqlDatabase& db, long netId, PedestrianType type, bool ownTransaction)
{
    // The kind of database is checked before anything else, here and in the other writers: the
    // multi-network form has its own writer, which gets all arguments unchanged, ownTransaction
    // included. The network id is used only on that way, as the rows written below carry no
    // network column.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianType(db, netId, type, ownTransaction);
    return insertPedestrianRow(db, "PedestrianType", PedestrianRowWriter::columns(type, PedestrianRowWriter::Ids::Wide),
                               ownTransaction);
}

// The column list comes from PedestrianRowWriter, as for types, path points and paths, so this
// method fixes only the table. The id form Ids::Wide is passed wherever that writer asks for one
// in this file; mixing forms between tables would let the ids of related rows differ in kind.
bool DBTools::insertPedestrianComposition(QSqlDatabase& db, long netId, PedestrianComposition composition,
                                          bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianComposition(db, netId, composition, ownTransaction);
    return insertPedestrianRow(db, "PedestrianComposition",
                               PedestrianRowWriter::columns(composition, PedestrianRowWriter::Ids::Wide),
                               ownTransaction);
}

// ------------------------------------------------------------------------------------
// Areas
// ------------------------------------------------------------------------------------

bool DBTools::insertRectPedestrianArea(QSqlDatabase& db, long netId, PedestrianRectArea area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertRectPedestrianArea(db, netId, area, ownTransaction);
    // The record is handed over as its base region, from which the common columns are read; the
    // rectangle itself is the only part the base does not hold and travels as a one-entry shape
    // list.
    return insertPedestrianRow(
        db, "PedestrianRectArea",
        dbpedwrite::areaColumns("pedestrianRectAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

// Has the same shape column as the rectangle, a blob named rect. Nothing in the row says that it
// is an ellipse: the table alone carries the kind, so a row must go to the table of its own type.
bool DBTools::insertEllipsePedestrianArea(QSqlDatabase& db, long netId, PedestrianEllipseArea area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertEllipsePedestrianArea(db, netId, area, ownTransaction);
    return insertPedestrianRow(
        db, "PedestrianEllipseArea",
        dbpedwrite::areaColumns("pedestrianEllipseAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

// A triangle is stored through a rectangle as well, so its corners are not in the row; a reader
// has to derive them from rect and the placement columns.
bool DBTools::insertTrianglePedestrianArea(QSqlDatabase& db, long netId, PedestrianTriangleArea area,
                                           bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertTrianglePedestrianArea(db, netId, area, ownTransaction);
    return insertPedestrianRow(
        db, "PedestrianTriangleArea",
        dbpedwrite::areaColumns("pedestrianTriangleAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

// The one area of this group without a shape blob. Its two radii and two angles are plain columns,
// so they can be read and compared in SQL, unlike the encoded shapes.
bool DBTools::insertFanShapePedestrianArea(QSqlDatabase& db, long netId, PedestrianFanShapeArea area,
                                           bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertFanShapePedestrianArea(db, netId, area, ownTransaction);
    return insertPedestrianRow(
        db, "PedestrianFanShapeArea",
        dbpedwrite::areaColumns(
            "pedestrianFanShapeAreaId", area,
            {{"r1", area.r1}, {"r2", area.r2}, {"startAngle", area.startAngle}, {"sweepAngle", area.sweepAngle}}),
        ownTransaction);
}

// The number of corners is not limited by the table, since the whole polygon goes into one blob.
// Its points and the pos column are written separately, and neither is adjusted to the other here.
bool DBTools::insertPolygonPedestrianArea(QSqlDatabase& db, long netId, PedestrianPolygonArea area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPolygonPedestrianArea(db, netId, area, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPolygonArea",
                               dbpedwrite::areaColumns("pedestrianPolygonAreaId", area,
                                                       {{"polygon", GeometryBlob::encodePolygon(area.polygon)}}),
                               ownTransaction);
}

bool DBTools::insertSideWalkPedestrianArea(QSqlDatabase& db, long netId, PedestrianSideWalk area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertSideWalkPedestrianArea(db, netId, area, ownTransaction);
    // Built by hand because areaColumns would add the obstacle, boarding and alighting flags,
    // which this insert does not name. The three lines of control points are separate blobs, and
    // their lengths are not compared here. With the placement the row has 9 + 3 = 12 columns.
    dbpedwrite::Columns columns{{"pedestrianSideWalkId", dbpedwrite::idValue(area.id)},
                                {"layerId", dbpedwrite::idValue(area.layerId)},
                                {"name", area.name},
                                {"color", area.color},
                                {"expectSpeedFactor", area.expectSpeedFactor},
                                {"mainControlPoints", GeometryBlob::encodePolygon(area.mainControlPoints)},
                                {"leftControlPoints", GeometryBlob::encodePolygon(area.leftControlPoints)},
                                {"rightControlPoints", GeometryBlob::encodePolygon(area.rightControlPoints)},
                                {"width", area.width}};
    columns += dbpedwrite::placementColumns(area);
    return insertPedestrianRow(db, "PedestrianSideWalk", columns, ownTransaction);
}

bool DBTools::insertCrossWalkPedestrianArea(QSqlDatabase& db, long netId, PedestrianCrossWalk area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertCrossWalkPedestrianArea(db, netId, area, ownTransaction);
    // Like the side walk, this row leaves out the three area flags, so it cannot use areaColumns.
    // The two ends are stored as separate point blobs, and crossWalkAngle is written as the record
    // holds it, not worked out from them; a caller that moves an end has to keep the angle in
    // step. The placement brings the row to 10 + 3 = 13 columns.
    dbpedwrite::Columns columns{{"pedestrianCrossWalkId", dbpedwrite::idValue(area.id)},
                                {"layerId", dbpedwrite::idValue(area.layerId)},
                                {"name", area.name},
                                {"color", area.color},
                                {"expectSpeedFactor", area.expectSpeedFactor},
                                {"startPoint", GeometryBlob::encodePoint(area.startPoint)},
                                {"endPoint", GeometryBlob::encodePoint(area.endPoint)},
                                {"width", area.width},
                                {"redLightSpeedFactor", area.redLightSpeedFactor},
                                {"crossWalkAngle", area.crossWalkAngle}};
    columns += dbpedwrite::placementColumns(area);
    return insertPedestrianRow(db, "PedestrianCrossWalk", columns, ownTransaction);
}

bool DBTools::insertPedestrianQueueRegion(QSqlDatabase& db, long netId, PedestrianQueueRegion area, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianQueueRegion(db, netId, area, ownTransaction);
    // The only area here with two layers: layerId and endLayerId are both written, also when they
    // are equal. There is no speed factor column; transmissionSpeed is written instead. With the
    // placement the row has 15 + 3 = 18 columns.
    dbpedwrite::Columns columns{{"pedestrianQueueRegionId", dbpedwrite::idValue(area.id)},
                                {"stairType", area.stairType},
                                {"layerId", dbpedwrite::idValue(area.layerId)},
                                {"endLayerId", dbpedwrite::idValue(area.endLayerId)},
                                {"name", area.name},
                                {"color", area.color},
                                {"startPoint", GeometryBlob::encodePoint(area.startPoint)},
                                {"endPoint", GeometryBlob::encodePoint(area.endPoint)},
                                {"width", area.width},
                                {"startConnectionAreaLength", area.startConnectionAreaLength},
                                {"endConnectionAreaLength", area.endConnectionAreaLength},
                                {"transmissionSpeed", area.transmissionSpeed},
                                {"headroom", area.headroom},
                                {"clearWidth", area.clearWidth},
                                {"showOnTop", area.showOnTop}};
    // The placement has to be added before the insert is built, because the statement names just
    // the columns present in the list at that moment.
    columns += dbpedwrite::placementColumns(area);
    return insertPedestrianRow(db, "PedestrianQueueRegion", columns, ownTransaction);
}

// ------------------------------------------------------------------------------------
// Path points, decision points and paths
// ------------------------------------------------------------------------------------

bool DBTools::insertPedestrianPathStartPoint(QSqlDatabase& db, long netId, PedestrianPathStartPoint point,
                                             bool ownTransaction)
{
    // Start, middle and end points share one pattern and differ in the table and in the overload
    // of columns that the record type selects. A changed record type therefore changes the written
    // columns without any change in the call.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianPathStartPoint(db, netId, point, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPathStartPoint",
                               PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

bool DBTools::insertPedestrianPathMiddlePoint(QSqlDatabase& db, long netId, PedestrianPathMiddlePoint point,
                                              bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianPathMiddlePoint(db, netId, point, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPathMiddlePoint",
                               PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

bool DBTools::insertPedestrianPathEndPoint(QSqlDatabase& db, long netId, PedestrianPathEndPoint point,
                                           bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianPathEndPoint(db, netId, point, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPathEndPoint",
                               PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

// Writes the row of the point alone. Its configuration goes through
// insertPedestrianDecisionPointConfigInfo, so a caller that wants both or neither should open one
// transaction and pass false for ownTransaction to both calls.
bool DBTools::insertPedestrianDecisionPoint(QSqlDatabase& db, long netId, PedestrianDecisionPoint point,
                                            bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianDecisionPoint(db, netId, point, ownTransaction);
    return insertPedestrianRow(db, "PedestrianDecisionPoint",
                               PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

// One call gives one row here too, so whatever the path refers to is not inserted along with it.
// The path is taken by value, and the caller's record stays as it was.
bool DBTools::insertPedestrianPath(QSqlDatabase& db, long netId, PedestrianPathData path, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianPath(db, netId, path, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPath", PedestrianRowWriter::columns(path, PedestrianRowWriter::Ids::Wide),
                               ownTransaction);
}

// ------------------------------------------------------------------------------------
// Configurations of start and decision points
// ------------------------------------------------------------------------------------

bool DBTools::insertPedestrianPathStartPointConfigInfo(QSqlDatabase& db, long netId,
                                                       PedestrianPathStartPointConfigInfo config, bool ownTransaction)
{
    // The configuration has a table of its own beside PedestrianPathStartPoint. This method does
    // not check that the start point is already stored; if the schema demands it, a missing one
    // shows up as a failed statement and the result is false.
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianPathStartPointConfigInfo(db, netId, config, ownTransaction);
    return insertPedestrianRow(db, "PedestrianPathStartPointConfigInfo",
                               PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

bool DBTools::insertPedestrianDecisionPointConfigInfo(QSqlDatabase& db, long netId,
                                                      PedestrianDecisionPointConfigInfo config, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianDecisionPointConfigInfo(db, netId, config, ownTransaction);
    return insertPedestrianRow(db, "PedestrianDecisionPointConfigInfo",
                               PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

// ------------------------------------------------------------------------------------
// Travel-time detectors and model parameters
// ------------------------------------------------------------------------------------

bool DBTools::insertPedestrianTravelDetector(QSqlDatabase& db, long netId, PedestrianTravelDetector* detector,
                                             bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianTravelDetector(db, netId, detector, ownTransaction);
    // The detector is the one record passed by pointer. A null one is refused before a transaction
    // is begun, so the database stays untouched; the check stands after the multi-network branch,
    // which receives the pointer as it came. The detector is only read on the way below and stays
    // the caller's.
    if (!detector)
        return false;
    return insertPedestrianRow(db, "PedestrianTravelDetector", PedestrianRowWriter::columns(*detector), ownTransaction);
}

// Plain insert, not an update: a second call adds another row, or fails if the table has a key
// that forbids it. A caller that replaces the parameters has to remove the old row first.
bool DBTools::insertPedestrianModelParam(QSqlDatabase& db, long netId, PedestrianModelParam param, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertPedestrianModelParam(db, netId, param, ownTransaction);
    return insertPedestrianRow(db, "PedestrianModelParam", PedestrianRowWriter::columns(param), ownTransaction);
}
