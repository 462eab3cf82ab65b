// Writers of the pedestrian records on single-network databases: types, compositions,
// the eight area kinds, path points, decision points, paths, the configurations of start
// and decision points, travel-time detectors and the model parameters. One row per call;
// table and column names are fixed names of this file, every value is bound. Blob
// columns hold the data-stream form of the records in the stream's default settings.
#include "PedestrianStoreV5.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "DbFailureList.h"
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

// Goes through qlonglong because QVariant has no constructor for long, whose width differs by
// platform: 32 bits on Windows, 64 bits on 64-bit Linux. An id is therefore bound as a 64-bit
// integer everywhere. New id columns in this file should use this function too.
QVariant idValue(long id)
{
    return QVariant(qlonglong(id));
}

// The placement columns that close the row of every area kind.
Columns placementColumns(const PedestrianRegion& area)
{
    // Only pos is encoded as a blob; elevation and rotation are bound as plain values. The names
    // given here serve as column name and, with a colon in front, as placeholder name in writeRow,
    // so a renamed column is changed in this one place for all eight area kinds.
    return Columns{
        {"pos", GeometryBlob::encodePoint(area.pos)}, {"elevation", area.elevation}, {"rotation", area.rotation}};
}

// Rectangles, ellipses, triangles, fan shapes and polygons: id, layer, name, colour, the
// three flags and the speed factor, then the shape columns, then the placement.
Columns areaColumns(const char* idColumn, const PedestrianRegion& area, const Columns& shape)
{
    // The id column comes first under the name the caller passes, as each area table names its key
    // differently. The order of the entries only decides the order inside the insert statement;
    // the statement names its columns, so the order in the table itself does not matter.
    Columns columns{{idColumn, idValue(area.id)},
                    {"layerId", idValue(area.layerId)},
                    {"name", area.name},
                    {"color", area.color},
                    {"isObstacle", area.isObstacle},
                    {"isBoardingArea", area.isBoardingArea},
                    {"isAlightingArea", area.isAlightingArea},
                    {"expectSpeedFactor", area.expectSpeedFactor}};
    // A shape column must not reuse one of the names above or one of the placement names. Values
    // are bound by column name, so two entries with one name would share a placeholder.
    columns += shape;
    columns += placementColumns(area);
    return columns;
}

} // namespace dbpedwrite

// Builds and runs one named-column insert, and every writer of this class ends here. For table T
// with the columns a and b, the text becomes insert into T(a, b) values(:a, :b), and the two
// values are then bound to :a and :b. The result is true only when the statement was prepared,
// passed validation and, with ownTransaction, the transaction was finished successfully.
bool PedestrianStoreV5::writeRow(const char* table, const QList<QPair<const char*, QVariant>>& columns,
                                 bool ownTransaction)
{
    QSqlDatabase& db = connection();
    QStringList names;
    QStringList markers;
    // Names and markers grow in the same pass, so the nth marker belongs to the nth column name.
    // That pairing is what puts each value into its own column.
    for (const auto& column : columns) {
        names << QLatin1String(column.first);
        markers << QLatin1Char(':') + QLatin1String(column.first);
    }
    // Without ownTransaction nothing is begun here and the row belongs to whatever transaction the
    // caller holds, which the caller must also end. When a requested transaction cannot begin, the
    // method leaves before any statement has been built.
    if (ownTransaction && !beginWriterTransaction())
        return false;
    // Declared outside the block below because the outcome has to outlive the query it is taken
    // from.
    bool ok = false;
    {
        // The query lives only in this inner block, so it is destroyed before the transaction is
        // finished. A statement that is still open can hinder a commit or rollback on some
        // drivers.
        QSqlQuery query(db);
        // Table and column names are put in as text, as SQL placeholders can stand for values
        // only. The arg call with three arguments replaces all markers in one pass, so inserted
        // text is not searched for further markers.
        const bool prepared = query.prepare(
            QStringLiteral("insert into %1(%2) values(%3)")
                .arg(QLatin1String(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
        if (prepared) {
            // Binding by name needs the same spelling as the markers built above; both are made
            // from column.first with a leading colon.
            for (const auto& column : columns)
                query.bindValue(QLatin1Char(':') + QLatin1String(column.first), column.second);
            // The return value is not needed here, as the outcome is read back from the query by
            // the validation that follows.
            query.exec();
        }
        // A statement that could not be prepared carries its error as well.
        ok = DbFailureList::validateQuery(query) && prepared;
    }
    // With ownTransaction the answer of finishWriterTransaction is returned instead of ok, so the
    // caller learns how the transaction ended and not just how the insert went.
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

// ------------------------------------------------------------------------------------
// Types and compositions
// ------------------------------------------------------------------------------------

bool PedestrianStoreV5::writeType(const PedestrianType& type, bool ownTransaction)
{
    // The columns come from the PedestrianRowWriter overload for this record type, so the table
    // named here has to have every column which that overload returns. The same holds for the
    // other writers that take their columns from there.
    return writeRow("PedestrianType", PedestrianRowWriter::columns(type, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

bool PedestrianStoreV5::writeComposition(const PedestrianComposition& composition, bool ownTransaction)
{
    // The row is found again by its compositionCode column, which is the key that readComposition
    // and appendCompositionIds use.
    return writeRow("PedestrianComposition", PedestrianRowWriter::columns(composition, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

// ------------------------------------------------------------------------------------
// Areas
// ------------------------------------------------------------------------------------

bool PedestrianStoreV5::writeRectArea(const PedestrianRectArea& area, bool ownTransaction)
{
    // The id column name must be the one readRectArea and appendRectAreaIds select by; a different
    // spelling here would make the insert and the lookup disagree. The shape adds the single
    // column rect.
    return writeRow(
        "PedestrianRectArea",
        dbpedwrite::areaColumns("pedestrianRectAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

bool PedestrianStoreV5::writeEllipseArea(const PedestrianEllipseArea& area, bool ownTransaction)
{
    // The row has the same columns as a rectangle apart from the id column. Nothing in it tells
    // the kind of shape; only the table it stands in does, so the table name must not be mixed up
    // with that of the rectangles.
    return writeRow(
        "PedestrianEllipseArea",
        dbpedwrite::areaColumns("pedestrianEllipseAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

bool PedestrianStoreV5::writeTriangleArea(const PedestrianTriangleArea& area, bool ownTransaction)
{
    // The triangle too is stored through its rect alone, without a column for corner points.
    return writeRow(
        "PedestrianTriangleArea",
        dbpedwrite::areaColumns("pedestrianTriangleAreaId", area, {{"rect", GeometryBlob::encodeRect(area.rect)}}),
        ownTransaction);
}

bool PedestrianStoreV5::writeFanShapeArea(const PedestrianFanShapeArea& area, bool ownTransaction)
{
    // This shape is held in four plain columns and has no rect and no blob of its own; the only
    // blob in the row is pos from the placement columns.
    return writeRow(
        "PedestrianFanShapeArea",
        dbpedwrite::areaColumns(
            "pedestrianFanShapeAreaId", area,
            {{"r1", area.r1}, {"r2", area.r2}, {"startAngle", area.startAngle}, {"sweepAngle", area.sweepAngle}}),
        ownTransaction);
}

bool PedestrianStoreV5::writePolygonArea(const PedestrianPolygonArea& area, bool ownTransaction)
{
    // The whole polygon goes into one blob, so an area stays one row however many points it has,
    // and there is no child table to write in step with it.
    return writeRow("PedestrianPolygonArea",
                    dbpedwrite::areaColumns("pedestrianPolygonAreaId", area,
                                            {{"polygon", GeometryBlob::encodePolygon(area.polygon)}}),
                    ownTransaction);
}

bool PedestrianStoreV5::writeSideWalk(const PedestrianSideWalk& area, bool ownTransaction)
{
    // The list is spelled out here because areaColumns would add isObstacle, isBoardingArea and
    // isAlightingArea, which are not among the columns written for a side walk. The three lists of
    // control points use the same polygon encoding as polygon areas, one blob each.
    dbpedwrite::Columns columns{{"pedestrianSideWalkId", dbpedwrite::idValue(area.id)},
                                {"layerId", dbpedwrite::idValue(area.layerId)},
                                {"name", area.name},
                                {"color", area.color},
                                {"expectSpeedFactor", area.expectSpeedFactor},
                                {"mainControlPoints", GeometryBlob::encodePolygon(area.mainControlPoints)},
                                {"leftControlPoints", GeometryBlob::encodePolygon(area.leftControlPoints)},
                                {"rightControlPoints", GeometryBlob::encodePolygon(area.rightControlPoints)},
                                {"width", area.width}};
    // Placement is appended from the shared function, so side walks, crosswalks and queue regions
    // store it in the same form as the simple shapes do.
    columns += dbpedwrite::placementColumns(area);
    return writeRow("PedestrianSideWalk", columns, ownTransaction);
}

bool PedestrianStoreV5::writeCrossWalk(const PedestrianCrossWalk& area, bool ownTransaction)
{
    // Like a side walk, a crosswalk is written without the three flags. It keeps expectSpeedFactor
    // and has redLightSpeedFactor as a separate column; neither is derived from the other here.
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
    return writeRow("PedestrianCrossWalk", columns, ownTransaction);
}

bool PedestrianStoreV5::writeQueueRegion(const PedestrianQueueRegion& area, bool ownTransaction)
{
    // Neither the flags nor expectSpeedFactor are written for this kind; transmissionSpeed is a
    // column of its own. The region refers to two layers, layerId and endLayerId, and both pass
    // through idValue like every other id.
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
    columns += dbpedwrite::placementColumns(area);
    return writeRow("PedestrianQueueRegion", columns, ownTransaction);
}

// ------------------------------------------------------------------------------------
// Path points, decision points and paths
// ------------------------------------------------------------------------------------

bool PedestrianStoreV5::writeStartPoint(const PedestrianPathStartPoint& point, bool ownTransaction)
{
    // Only the row of the point itself is written. The configuration of a start point is a
    // separate row in another table, written by writeStartPointConfig.
    return writeRow("PedestrianPathStartPoint", PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

bool PedestrianStoreV5::writeMiddlePoint(const PedestrianPathMiddlePoint& point, bool ownTransaction)
{
    // Middle points have a table of their own, so start, middle and end points are listed and
    // looked up separately by the readers.
    return writeRow("PedestrianPathMiddlePoint", PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

bool PedestrianStoreV5::writeEndPoint(const PedestrianPathEndPoint& point, bool ownTransaction)
{
    return writeRow("PedestrianPathEndPoint", PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

bool PedestrianStoreV5::writeDecisionPoint(const PedestrianDecisionPoint& point, bool ownTransaction)
{
    // As with start points, the configuration is not part of this row; writeDecisionPointConfig
    // has to be called for it.
    return writeRow("PedestrianDecisionPoint", PedestrianRowWriter::columns(point, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

bool PedestrianStoreV5::writePath(const PedestrianPathData& path, bool ownTransaction)
{
    // The table is called PedestrianPath although the record type is PedestrianPathData; readPath
    // and appendPathIds use the same table name.
    return writeRow("PedestrianPath", PedestrianRowWriter::columns(path, PedestrianRowWriter::Ids::Wide),
                    ownTransaction);
}

// ------------------------------------------------------------------------------------
// Configurations of start and decision points
// ------------------------------------------------------------------------------------

bool PedestrianStoreV5::writeStartPointConfig(const PedestrianPathStartPointConfigInfo& config, bool ownTransaction)
{
    // The row is looked up later by pedestrianPathStartPointId, so the id of the start point is
    // what links the configuration to its point.
    return writeRow("PedestrianPathStartPointConfigInfo",
                    PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

bool PedestrianStoreV5::writeDecisionPointConfig(const PedestrianDecisionPointConfigInfo& config, bool ownTransaction)
{
    // Works like the start point configuration, with pedestrianDecisionPointId as the key the
    // reader uses.
    return writeRow("PedestrianDecisionPointConfigInfo",
                    PedestrianRowWriter::columns(config, PedestrianRowWriter::Ids::Wide), ownTransaction);
}

// ------------------------------------------------------------------------------------
// Travel-time detectors and model parameters
// ------------------------------------------------------------------------------------

bool PedestrianStoreV5::writeTravelDetector(PedestrianTravelDetector* detector, bool ownTransaction)
{
    // A null detector is refused before writeRow is entered, so no transaction is begun and
    // nothing is written.
    if (!detector)
        return false;
    // The row writer is called here without a choice of id form, unlike for the points and paths
    // above.
    return writeRow("PedestrianTravelDetector", PedestrianRowWriter::columns(*detector), ownTransaction);
}

bool PedestrianStoreV5::writeModelParam(const PedestrianModelParam& param, bool ownTransaction)
{
    // Each call inserts a row and does not update one that is already there. readModelParam has no
    // key to select by and takes the first row it gets.
    return writeRow("PedestrianModelParam", PedestrianRowWriter::columns(param), ownTransaction);
}
