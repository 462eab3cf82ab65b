/*
 * Turns the current row of a pedestrian query into a record, one read overload per record type.
 * The overloads fetch columns by name through the pedrowreader helpers, which settle how NULL,
 * text and damaged blobs come out; area overloads first call readRegion for the columns that areas
 * share. The caller must have moved the query onto a valid row, since nothing here steps or
 * executes it. Damaged points and rectangles are passed on as NaN for later checks, while refused
 * composition and configuration blobs are entered in DbFailureList.
 */
#include "PedestrianRowReader.h"

#include <QSqlQuery>
#include <QVariant>
#include <QtNumeric>

#include "DbFailureList.h"
#include "DbRowChecks.h"
#include "DbRowValue.h"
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
#include "PedestrianSideWalk.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianTriangleArea.h"
#include "PedestrianType.h"

namespace pedrowreader {

// The other helpers all fetch their value through this one, directly or by way of rowBlob, so the
// column lookup is decided in a single place.
QVariant rowValue(const QSqlQuery& row, const char* column)
{
    return DbRowValue::column(row, QLatin1String(column));
}

// Ids are 64-bit, as the columns are: an id past 32 bits (which the row checks accept) is the id,
// not another number that names no row (a start point of such an id lost itself and its path).
long rowId(const QSqlQuery& row, const char* column)
{
    // Uses the same conversion as the default of IdListReader, so an id taken from a list and the
    // id read from its row agree; a stored 7.9 is cut to 7 in both.
    return long(DbRowValue::wholeOf(pedrowreader::rowValue(row, column)));
}

double rowReal(const QSqlQuery& row, const char* column)
{
    // No success flag is asked for: NULL or text that is no number gives 0.0, which the caller
    // cannot tell from a stored zero.
    return pedrowreader::rowValue(row, column).toDouble();
}

QString rowText(const QSqlQuery& row, const char* column)
{
    return pedrowreader::rowValue(row, column).toString();
}

QByteArray rowBlob(const QSqlQuery& row, const char* column)
{
    // NULL becomes an empty array, while text becomes its UTF-8 bytes. The point and rectangle
    // readers rely on this to tell an absent value from one that cannot be decoded.
    return pedrowreader::rowValue(row, column).toByteArray();
}

// A path point's position, as an area's: a stored value that does not decode (text, a cut
// blob) reads as no number, which the point's reader names and leaves the point out for; only an
// absent one reads as the origin.
QPointF rowPoint(const QSqlQuery& row, const char* column)
{
    const QByteArray blob = pedrowreader::rowBlob(row, column);
    QPointF result;
    // Tested before decoding, because the decoder's refusal alone would not show whether the value
    // is absent or damaged. A blob of zero length counts as absent too.
    if (blob.isEmpty())
        return QPointF();
    // Both coordinates are replaced, so nothing of a half-decoded point gets through. NaN fails
    // each ordered comparison, so a test such as x >= low && x <= high rejects the point.
    if (!GeometryBlob::decodePoint(blob, result))
        return QPointF(qQNaN(), qQNaN());
    return result;
}

// A stored blob the record's decoder refused (a cut one, a count past its bytes) is named among
// the open's refused rows: the record reads without it, and a Save asks before it writes the
// record so.
void nameUndecoded(const QSqlQuery& row, const char* table, const char* key, const char* column, bool decoded)
{
    const QByteArray blob = pedrowreader::rowBlob(row, column);
    // The decoder has already run in the caller's argument list, and its result arrives as
    // decoded. An empty blob is not reported even if the decoder returned false, since then there
    // was no stored value to lose.
    if (decoded || blob.isEmpty())
        return;
    // At most the first 20 bytes are shown, as 40 hex digits, which keeps the message short for a
    // large blob; the bytes 01 02 0a appear as x'01020a'. The key is read from the row again, so
    // the message holds the id as stored.
    DbFailureList::add(CallDbResult::refusal(
        DbRowChecks::rowText(QLatin1String(table), pedrowreader::rowValue(row, key).toString(), QLatin1String(column),
                             QStringLiteral("x'%1'").arg(QString::fromLatin1(blob.left(20).toHex())),
                             QStringLiteral("无法解码"))));
}

// An area's position or rectangle: a stored value that does not decode (text, a cut blob) reads
// as no number, which the area's bounds check names and leaves the area out for; only an absent
// one reads as the origin.
QPointF rowAreaPoint(const QSqlQuery& row, const char* column)
{
    const QByteArray blob = pedrowreader::rowBlob(row, column);
    QPointF result;
    if (blob.isEmpty())
        return QPointF();
    // Takes the same steps as rowPoint, so a change to how a damaged position is marked has to be
    // made in both.
    if (!GeometryBlob::decodePoint(blob, result))
        return QPointF(qQNaN(), qQNaN());
    return result;
}

QRectF rowAreaRect(const QSqlQuery& row, const char* column)
{
    const QByteArray blob = pedrowreader::rowBlob(row, column);
    QRectF result;
    // The default rectangle lies at the origin with zero width and height, so an absent value has
    // finite numbers and passes a test for NaN.
    if (blob.isEmpty())
        return QRectF();
    // With NaN in all four numbers, QRectF::isValid is false as well, because it asks for a width
    // and height above zero.
    if (!GeometryBlob::decodeRect(blob, result))
        return QRectF(qQNaN(), qQNaN(), qQNaN(), qQNaN());
    return result;
}

QPolygonF rowPolygon(const QSqlQuery& row, const char* column)
{
    QPolygonF result;
    // The result is reset after a refusal so that no points of a partial decode remain. A caller
    // sees a damaged polygon as one without points, not as NaN coordinates.
    if (!GeometryBlob::decodePolygon(pedrowreader::rowBlob(row, column), result))
        result = QPolygonF();
    return result;
}

} // namespace pedrowreader

// Fills the part common to the areas. The name of the id column is passed in because it differs by
// table, and columns says which optional columns the table has. A field whose column is skipped
// keeps the value it had in area before the call.
void PedestrianRowReader::readRegion(const QSqlQuery& row, const char* idColumn, PedestrianRegion& area,
                                     RegionColumns columns)
{
    area.id = pedrowreader::rowId(row, idColumn);
    area.layerId = pedrowreader::rowId(row, "layerId");
    area.name = pedrowreader::rowText(row, "name");
    area.color = pedrowreader::rowText(row, "color");
    // All and NoFlags both read the speed factor; only NoFlagsNoSpeed leaves it out.
    if (columns != RegionColumns::NoFlagsNoSpeed)
        area.expectSpeedFactor = pedrowreader::rowReal(row, "expectSpeedFactor");
    if (columns == RegionColumns::All) {
        // QVariant::toBool takes a nonzero number as true; for text, an empty string, "0" and
        // "false" are false and anything else is true. NULL gives false.
        area.isObstacle = pedrowreader::rowValue(row, "isObstacle").toBool();
        area.isBoardingArea = pedrowreader::rowValue(row, "isBoardingArea").toBool();
        area.isAlightingArea = pedrowreader::rowValue(row, "isAlightingArea").toBool();
    }
    area.pos = pedrowreader::rowAreaPoint(row, "pos");
    area.elevation = pedrowreader::rowReal(row, "elevation");
    area.rotation = pedrowreader::rowReal(row, "rotation");
}

// ------------------------------------------------------------------------------------
// Areas
// ------------------------------------------------------------------------------------

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianRectArea& area)
{
    readRegion(row, "pedestrianRectAreaId", area, RegionColumns::All);
    area.rect = pedrowreader::rowAreaRect(row, "rect");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianEllipseArea& area)
{
    readRegion(row, "pedestrianEllipseAreaId", area, RegionColumns::All);
    area.rect = pedrowreader::rowAreaRect(row, "rect");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianTriangleArea& area)
{
    readRegion(row, "pedestrianTriangleAreaId", area, RegionColumns::All);
    area.rect = pedrowreader::rowAreaRect(row, "rect");
}

// This shape has no rectangle column: it is described by two radii and two angles, taken as stored
// without a check of their range or order.
void PedestrianRowReader::read(const QSqlQuery& row, PedestrianFanShapeArea& area)
{
    readRegion(row, "pedestrianFanShapeAreaId", area, RegionColumns::All);
    area.r1 = pedrowreader::rowReal(row, "r1");
    area.r2 = pedrowreader::rowReal(row, "r2");
    area.startAngle = pedrowreader::rowReal(row, "startAngle");
    area.sweepAngle = pedrowreader::rowReal(row, "sweepAngle");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPolygonArea& area)
{
    readRegion(row, "pedestrianPolygonAreaId", area, RegionColumns::All);
    area.polygon = pedrowreader::rowPolygon(row, "polygon");
}

// The three point lists are decoded independently, so one may come back empty while the others
// hold points; code that walks them together has to compare their sizes first.
void PedestrianRowReader::read(const QSqlQuery& row, PedestrianSideWalk& area)
{
    readRegion(row, "pedestrianSideWalkId", area, RegionColumns::NoFlags);
    area.mainControlPoints = pedrowreader::rowPolygon(row, "mainControlPoints");
    area.leftControlPoints = pedrowreader::rowPolygon(row, "leftControlPoints");
    area.rightControlPoints = pedrowreader::rowPolygon(row, "rightControlPoints");
    area.width = pedrowreader::rowReal(row, "width");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianCrossWalk& area)
{
    readRegion(row, "pedestrianCrossWalkId", area, RegionColumns::NoFlags);
    // Both ends are blobs of their own beside the pos that readRegion took, and either can be NaN
    // while the rest of the record is sound.
    area.startPoint = pedrowreader::rowAreaPoint(row, "startPoint");
    area.endPoint = pedrowreader::rowAreaPoint(row, "endPoint");
    area.width = pedrowreader::rowReal(row, "width");
    area.redLightSpeedFactor = pedrowreader::rowReal(row, "redLightSpeedFactor");
    area.crossWalkAngle = pedrowreader::rowReal(row, "crossWalkAngle");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianQueueRegion& area)
{
    // With NoFlagsNoSpeed the speed factor and the three flags are not fetched, so they stay as
    // the caller's object had them.
    readRegion(row, "pedestrianQueueRegionId", area, RegionColumns::NoFlagsNoSpeed);
    area.stairType = int(pedrowreader::rowValue(row, "stairType").toLongLong());
    // A second layer id, in addition to the layerId that readRegion has set.
    area.endLayerId = pedrowreader::rowId(row, "endLayerId");
    area.startPoint = pedrowreader::rowAreaPoint(row, "startPoint");
    area.endPoint = pedrowreader::rowAreaPoint(row, "endPoint");
    area.width = pedrowreader::rowReal(row, "width");
    area.startConnectionAreaLength = pedrowreader::rowReal(row, "startConnectionAreaLength");
    area.endConnectionAreaLength = pedrowreader::rowReal(row, "endConnectionAreaLength");
    area.transmissionSpeed = pedrowreader::rowReal(row, "transmissionSpeed");
    area.headroom = pedrowreader::rowReal(row, "headroom");
    area.clearWidth = pedrowreader::rowReal(row, "clearWidth");
    // Compared as a number, unlike the flags in readRegion: 1 and 2 give true, while 0, NULL and
    // text that is no number give false.
    area.showOnTop = pedrowreader::rowValue(row, "showOnTop").toLongLong() != 0;
}

// ------------------------------------------------------------------------------------
// Types, compositions and model parameters
// ------------------------------------------------------------------------------------

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianType& type)
{
    type.pedestrianTypeCode = pedrowreader::rowId(row, "pedestrianTypeCode");
    type.pedestrianTypeName = pedrowreader::rowText(row, "pedestrianTypeName");
    type.radius = pedrowreader::rowReal(row, "radius");
    type.radiusStandardDeviation = pedrowreader::rowReal(row, "radiusStandardDeviation");
    type.desiredSpeed = pedrowreader::rowReal(row, "desiredSpeed");
    type.desiredSpeedStandardDeviation = pedrowreader::rowReal(row, "desiredSpeedStandardDeviation");
    type.weight = pedrowreader::rowReal(row, "weight");
    type.weightStandardDeviation = pedrowreader::rowReal(row, "weightStandardDeviation");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianComposition& composition)
{
    composition.compositionCode = pedrowreader::rowId(row, "compositionCode");
    composition.compositionName = pedrowreader::rowText(row, "compositionName");
    // The argument is evaluated first, so the composition is already filled, or left without its
    // details, when nameUndecoded decides whether to record the failure. Code and name are kept
    // either way.
    pedrowreader::nameUndecoded(row, "PedestrianComposition", "compositionCode", "compositionDetail",
                  composition.detailsFromBlob(pedrowreader::rowBlob(row, "compositionDetail")));
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianModelParam& param)
{
    // Each field below is overwritten, so a NULL column ends as 0 and not as a default that param
    // held before.
    param.maxSpeed = pedrowreader::rowReal(row, "maxSpeed");
    param.maxAcce = pedrowreader::rowReal(row, "maxAcce");
    param.reachFinalTargetRadius = pedrowreader::rowReal(row, "reachFinalTargetRadius");
    param.reachMiddleTargetRadius = pedrowreader::rowReal(row, "reachMiddleTargetRadius");
    param.reachTempTargetRadius = pedrowreader::rowReal(row, "reachTempTargetRadius");
    param.detectNewTargetIntervalWhenReachTemp = pedrowreader::rowReal(row, "detectNewTargetIntervalWhenReachTemp");
    param.detectNewTargetIntervalWhenDetouring = pedrowreader::rowReal(row, "detectNewTargetIntervalWhenDetouring");
    param.meshSideLength = pedrowreader::rowReal(row, "meshSideLength");
    param.repulsiveForceStartStandard = pedrowreader::rowReal(row, "repulsiveForceStartStandard");
    param.densityTooHighStandard = int(pedrowreader::rowValue(row, "densityTooHighStandard").toLongLong());
}

// ------------------------------------------------------------------------------------
// Path points and paths
// ------------------------------------------------------------------------------------

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPathStartPoint& point)
{
    point.id = pedrowreader::rowId(row, "pedestrianPathStartPointId");
    point.areaId = pedrowreader::rowId(row, "areaId");
    point.name = pedrowreader::rowText(row, "name");
    // Uses the path-point helper, so a damaged position arrives as NaN with the id, area and name
    // still set, which lets a later check say which point it was.
    point.pos = pedrowreader::rowPoint(row, "pos");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianDecisionPoint& point)
{
    point.id = pedrowreader::rowId(row, "pedestrianDecisionPointId");
    point.areaId = pedrowreader::rowId(row, "areaId");
    point.name = pedrowreader::rowText(row, "name");
    point.pos = pedrowreader::rowPoint(row, "pos");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPathEndPoint& point)
{
    point.id = pedrowreader::rowId(row, "pedestrianPathEndPointId");
    point.areaId = pedrowreader::rowId(row, "areaId");
    // End points, like middle points, have no name read here, so only the id can identify one in a
    // message.
    point.pos = pedrowreader::rowPoint(row, "pos");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPathMiddlePoint& point)
{
    point.id = pedrowreader::rowId(row, "pedestrianPathMiddlePointId");
    point.areaId = pedrowreader::rowId(row, "areaId");
    point.pos = pedrowreader::rowPoint(row, "pos");
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPathData& path)
{
    // The start and end points are taken over as bare ids; whether such points exist is not
    // checked here.
    path.pedestrianPathId = pedrowreader::rowId(row, "pedestrianPathId");
    path.pedestrianPathStartPointId = pedrowreader::rowId(row, "pedestrianPathStartPointId");
    path.pedestrianPathEndPointId = pedrowreader::rowId(row, "pedestrianPathEndPointId");
    path.middlePointIdsFromBlob(pedrowreader::rowBlob(row, "pedestrianPathMiddlePointIds"));
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianPathStartPointConfigInfo& config)
{
    // The id column serves only to name the row in a failure message; the record itself is filled
    // from the blob alone.
    pedrowreader::nameUndecoded(row, "PedestrianPathStartPointConfigInfo", "pedestrianPathStartPointId", "configInfo",
                  config.fromBlob(pedrowreader::rowBlob(row, "configInfo")));
}

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianDecisionPointConfigInfo& config)
{
    pedrowreader::nameUndecoded(row, "PedestrianDecisionPointConfigInfo", "pedestrianDecisionPointId", "configInfo",
                  config.fromBlob(pedrowreader::rowBlob(row, "configInfo")));
}

// ------------------------------------------------------------------------------------
// Travel-time detectors
// ------------------------------------------------------------------------------------

void PedestrianRowReader::read(const QSqlQuery& row, PedestrianTravelDetector& detector)
{
    detector.pedestrianTravelDetectorId = pedrowreader::rowId(row, "pedestrianTravelDetectorId");
    detector.name = pedrowreader::rowText(row, "name");
    detector.startRegionId = pedrowreader::rowId(row, "startRegionId");
    detector.endRegionId = pedrowreader::rowId(row, "endRegionId");
    // The two times and the interval go through rowId for its whole-number conversion, though they
    // are not ids; a fraction is cut off.
    detector.startRecordTime = pedrowreader::rowId(row, "startRecordTime");
    detector.endRecordTime = pedrowreader::rowId(row, "endRecordTime");
    detector.dataInterval = pedrowreader::rowId(row, "dataInterval");
    // These positions are plain number columns rather than blobs, so the NaN marking does not
    // apply, and a NULL coordinate reads as 0.
    detector.startPosX = pedrowreader::rowReal(row, "startPosX");
    detector.startPosY = pedrowreader::rowReal(row, "startPosY");
    detector.endPosX = pedrowreader::rowReal(row, "endPosX");
    detector.endPosY = pedrowreader::rowReal(row, "endPosY");
}
