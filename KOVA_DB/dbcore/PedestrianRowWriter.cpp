/*
 * Turns pedestrian records into ordered lists of column names and values, which the code that
 * builds the statement walks to name its columns and bind their values. Ids of the records that
 * take an Ids argument go through idValue, so one place decides how they are bound. Positions
 * become blobs through GeometryBlob, and nested data becomes a blob through the record's own
 * method, so one record stays one row however much it holds. Nothing here touches a database or
 * changes a record.
 */
#include "PedestrianRowWriter.h"

#include "GeometryBlob.h"
#include "PedestrianComposition.h"
#include "PedestrianDecisionPoint.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathEndPoint.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPoint.h"
#include "PedestrianPathStartPointConfigInfo.h"
#include "PedestrianTravelDetector.h"
#include "PedestrianType.h"

// QVariant has no constructor for long, so passing one directly would be ambiguous; the cast picks
// the 64-bit type whatever the width of long on the platform. The second parameter is unnamed
// because Ids has a single value, so there is nothing to choose between yet.
QVariant PedestrianRowWriter::idValue(long id, Ids)
{
    return QVariant(qlonglong(id));
}

// The column names are string literals, so the raw pointers in the list stay valid after the list
// is copied or outlives the record.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianType& type, Ids ids)
{
    return {{"pedestrianTypeCode", idValue(type.pedestrianTypeCode, ids)},
            {"pedestrianTypeName", type.pedestrianTypeName},
            {"radius", type.radius},
            {"radiusStandardDeviation", type.radiusStandardDeviation},
            {"desiredSpeed", type.desiredSpeed},
            {"desiredSpeedStandardDeviation", type.desiredSpeedStandardDeviation},
            {"weight", type.weight},
            {"weightStandardDeviation", type.weightStandardDeviation}};
}

// All details of the composition go into one blob column, so saving replaces them together and no
// detail rows have to be kept in step.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianComposition& composition, Ids ids)
{
    return {{"compositionCode", idValue(composition.compositionCode, ids)},
            {"compositionName", composition.compositionName},
            {"compositionDetail", composition.detailsToBlob()}};
}

// The position is one blob column, not an x and a y column, so SQL cannot compare or filter by
// coordinate.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianPathStartPoint& point, Ids ids)
{
    return {{"pedestrianPathStartPointId", idValue(point.id, ids)},
            {"areaId", idValue(point.areaId, ids)},
            {"name", point.name},
            {"pos", GeometryBlob::encodePoint(point.pos)}};
}

// The table has had a name column all along; writing it keeps the name the point was given
// across a save and a reload.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianDecisionPoint& point, Ids ids)
{
    return {{"pedestrianDecisionPointId", idValue(point.id, ids)},
            {"areaId", idValue(point.areaId, ids)},
            {"name", point.name},
            {"pos", GeometryBlob::encodePoint(point.pos)}};
}

// Unlike start and decision points, an end point has no name entry in its list.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianPathEndPoint& point, Ids ids)
{
    return {{"pedestrianPathEndPointId", idValue(point.id, ids)},
            {"areaId", idValue(point.areaId, ids)},
            {"pos", GeometryBlob::encodePoint(point.pos)}};
}

PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianPathMiddlePoint& point, Ids ids)
{
    return {{"pedestrianPathMiddlePointId", idValue(point.id, ids)},
            {"areaId", idValue(point.areaId, ids)},
            {"pos", GeometryBlob::encodePoint(point.pos)}};
}

// The start and end points have id columns of their own, while the middle points, whose number
// varies, share one blob. SQL can therefore look up a path by its ends but not by a middle point.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianPathData& path, Ids ids)
{
    return {{"pedestrianPathId", idValue(path.pedestrianPathId, ids)},
            {"pedestrianPathStartPointId", idValue(path.pedestrianPathStartPointId, ids)},
            {"pedestrianPathEndPointId", idValue(path.pedestrianPathEndPointId, ids)},
            {"pedestrianPathMiddlePointIds", path.middlePointIdsToBlob()}};
}

PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianPathStartPointConfigInfo& config, Ids ids)
{
    return {{"pedestrianPathStartPointId", idValue(config.id, ids)}, {"configInfo", config.toBlob()}};
}

// The same double storage of the id applies here, so the key column and the blob must be written
// together.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianDecisionPointConfigInfo& config, Ids ids)
{
    return {{"pedestrianDecisionPointId", idValue(config.id, ids)}, {"configInfo", config.toBlob()}};
}

// No Ids argument is taken, and the three ids are bound without idValue. The two positions are
// four plain number columns, not point blobs as for the path points.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianTravelDetector& detector)
{
    return {{"pedestrianTravelDetectorId", detector.pedestrianTravelDetectorId},
            {"name", detector.name},
            {"startRegionId", detector.startRegionId},
            {"endRegionId", detector.endRegionId},
            {"startRecordTime", detector.startRecordTime},
            {"endRecordTime", detector.endRecordTime},
            {"dataInterval", detector.dataInterval},
            {"startPosX", detector.startPosX},
            {"startPosY", detector.startPosY},
            {"endPosX", detector.endPosX},
            {"endPosY", detector.endPosY}};
}

// The list has no id column, so nothing in it tells which row is meant; that is left to the code
// that builds the statement.
PedestrianRowWriter::Columns PedestrianRowWriter::columns(const PedestrianModelParam& param)
{
    return {{"maxSpeed", param.maxSpeed},
            {"maxAcce", param.maxAcce},
            {"reachFinalTargetRadius", param.reachFinalTargetRadius},
            {"reachMiddleTargetRadius", param.reachMiddleTargetRadius},
            {"reachTempTargetRadius", param.reachTempTargetRadius},
            {"detectNewTargetIntervalWhenReachTemp", param.detectNewTargetIntervalWhenReachTemp},
            {"detectNewTargetIntervalWhenDetouring", param.detectNewTargetIntervalWhenDetouring},
            {"meshSideLength", param.meshSideLength},
            {"repulsiveForceStartStandard", param.repulsiveForceStartStandard},
            {"densityTooHighStandard", param.densityTooHighStandard}};
}
