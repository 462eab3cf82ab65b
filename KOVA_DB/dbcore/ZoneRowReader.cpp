/*
 * Turns the row a select currently stands on into the fields of a zone, speed-area or detector
 * record. Column values pass through value(), which finds the column through mColumns and takes
 * the content from mRow; the small typed accessors then convert it. Where the caller already knows
 * a parent's id it hands it in, and that id is copied into the child instead of being read. The
 * reader does not move the query: the caller steps it and calls a read once per row. No error is
 * reported from here, so a misspelt column name shows only as zeros or empty texts.
 */
#include "ZoneRowReader.h"

#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DbRowColumns.h"
#include "DbRowValue.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "ZoneLane.h"

// The query is held by reference, not copied, so it must outlive the reader. The column lookup
// belongs to the result set present now; after another statement is run on the same query, build a
// new reader.
ZoneRowReader::ZoneRowReader(const QSqlQuery& row) : mRow(row), mColumns(std::make_unique<DbRowColumns>(row))
{
    // The columns are looked up once per result set.
}

// Defined here because the unique_ptr needs the complete DbRowColumns to delete it, and the header
// only declares that class.
ZoneRowReader::~ZoneRowReader() = default;

// The other accessors all reach the row through this one. QLatin1String merely wraps the
// characters, so column must be a zero-terminated Latin-1 name.
QVariant ZoneRowReader::value(const char* column) const
{
    return mColumns->value(mRow, QLatin1String(column));
}

// Gives the full 64 bits. number() narrows this result to int, so a column read that way must stay
// within the int range, at most 2147483647.
qint64 ZoneRowReader::whole(const char* column) const
{
    return DbRowValue::wholeOf(value(column));
}

// What counts as true is decided in DbRowValue::flagOf, so a change there reaches each flag read
// for a road work zone.
bool ZoneRowReader::flag(const char* column) const
{
    return DbRowValue::flagOf(value(column));
}

// ------------------------------------------------------------------------------------
// Zones
// ------------------------------------------------------------------------------------

void ZoneRowReader::read(AccidentZone& zone) const
{
    zone.accidentZoneId = static_cast<long>(whole("accidentZoneId"));
    zone.name = text("name");
    // The cast to float keeps about seven significant digits: 1234.56789 comes back as roughly
    // 1234.5679. LimitedZone and RoadWorkZone take the same columns as double.
    zone.location = static_cast<float>(real("location"));
    zone.zoneLength = static_cast<float>(real("zoneLength"));
    zone.roadId = static_cast<long>(whole("roadId"));
    zone.roadType = text("roadType");
    zone.mDuration = number("duration");
    zone.startTime = number("startTime");
    zone.limitedSpeed = real("limitedSpeed");
    zone.controlLength = real("controlLength");
}

// The interval's param must already point to an object, because the length, position, speed and
// lane values are stored through it. The zone id is narrowed to int here.
void ZoneRowReader::read(AccidentZoneInterval& interval, long zoneId) const
{
    interval.mIntervalId = number("intervalID");
    interval.mAccidentZoneId = static_cast<int>(zoneId);
    interval.mStartTime = number("startTime");
    interval.mEndTime = number("endTime");
    interval.param->length = static_cast<float>(real("zoneLength"));
    interval.param->location = static_cast<float>(real("location"));
    interval.param->limitedSpeed = real("limitedSpeed");
    interval.param->controlLength = real("controlLength");
    // The lanes of an interval sit in one text column as JSON, which the record's own parser turns
    // into a list. A NULL reaches that parser as an empty text.
    interval.param->laneNumbers = AccidentZoneInterval::jsonStringToList(text("lAccidentZoneWithLaneNumber"));
    // Not a column: an interval that comes from the table is marked as applied by the act of
    // reading it.
    interval.applied = true;
}

void ZoneRowReader::read(LimitedZone& zone) const
{
    zone.limitedZoneId = static_cast<long>(whole("limitedZoneId"));
    zone.name = text("name");
    zone.location = real("location");
    zone.zoneLength = real("zoneLength");
    zone.limitSpeed = real("limitSpeed");
    // A stored 12.7 is road 12.
    zone.roadId = static_cast<int>(cut("roadId"));
    zone.roadType = text("roadType");
}

void ZoneRowReader::read(RoadWorkZone& zone) const
{
    zone.roadWorkZoneId = static_cast<long>(whole("roadWorkZoneId"));
    zone.name = text("name");
    zone.location = real("location");
    zone.zoneLength = real("zoneLength");
    zone.limitSpeed = real("limitSpeed");
    // Same whole-number conversion as the road of a limited zone: a stored 7.9 gives road 7.
    zone.roadID = static_cast<int>(cut("roadID"));
    zone.roadName = text("roadName");
    zone.roadType = text("roadType");
    // Older tables lack the columns from "borrowed" on: they read as 0, false or "".
    zone.borrowed = flag("borrowed");
    zone.upCautionLength = real("upCautionLength");
    zone.upTransitionLength = real("upTransitionLength");
    zone.upBufferLength = real("upBufferLength");
    zone.downTransitionLength = real("downTransitionLength");
    zone.downTerminationLength = real("downTerminationLength");
    zone.dispUpCautionLogo = flag("dispUpCautionLogo");
    zone.dispUpTransitionLogo = flag("dispUpTransitionLogo");
    zone.dispBufferLogo = flag("dispBufferLogo");
    zone.dispDownTransitionLogo = flag("dispDownTransitionLogo");
    zone.dispTerminationLogo = flag("dispTerminationLogo");
    zone.duration = number("duration");
    zone.startTime = number("startTime");
    zone.roadWorkZoneStartName = text("roadWorkZoneStartName");
    zone.confluenceName = text("confluenceName");
    zone.limitedSpeedName = text("limitedSpeedName");
    zone.driveName = text("driveName");
    zone.fenceName = text("fenceName");
    zone.roadWorkZoneEndName = text("roadWorkZoneEndName");
    zone.removeLimitedSpeedName = text("removeLimitedSpeedName");
    // Kept in 64 bits, unlike duration and startTime above, which are narrowed to int.
    zone.createCPUTime = whole("createCPUTime");
}

// Both zone ids are read from the row, not handed in by the caller, so the select has to return
// them; one left out reads as 0.
void ZoneRowReader::read(Reconstruction& reconstruction) const
{
    reconstruction.reconstructionId = number("reconstructionId");
    reconstruction.roadWorkZoneId = number("roadWorkZoneId");
    reconstruction.limitedZoneId = number("limitedZoneId");
    reconstruction.passagewayLength = real("passagewayLength");
    reconstruction.R = real("R");
    reconstruction.V = real("V");
    reconstruction.phih = real("phih");
    reconstruction.ih = real("ih");
    reconstruction.Da = real("Da");
    reconstruction.Dn = real("Dn");
    reconstruction.Dc = real("Dc");
    reconstruction.length = real("length");
    reconstruction.startDateTime = number("startDateTime");
    reconstruction.endDateTime = number("endDateTime");
    reconstruction.borrowedNum = number("borrowedNum");
}

// The owning reconstruction comes from the argument, so all points read in one loop carry the same
// id even if the select omits that column.
void ZoneRowReader::read(PassagewayLanePoint& point, int reconstructionId) const
{
    point.passagewayLanePointId = number("passagewayLanePointId");
    point.reconstructionId = reconstructionId;
    point.laneId = number("laneId");
    point.status = number("status");
    point.x = real("x");
    point.y = real("y");
    point.z = real("z");
    point.number = number("number");
}

void ZoneRowReader::read(ReduceSpeedArea& area) const
{
    area.reduceSpeedAreaID = static_cast<long>(whole("reduceSpeedAreaID"));
    area.name = text("name");
    area.roadID = static_cast<long>(whole("roadID"));
    area.laneNumber = number("laneNumber");
    area.toLaneNumber = number("toLaneNumber");
    area.location = real("location");
    area.areaLength = real("areaLength");
}

// The area id is the caller's. ZoneRowWriter binds the id held in the record, so an interval read
// here and written again stays under the area it was read for.
void ZoneRowReader::read(ReduceSpeedInterval& interval, long areaId) const
{
    interval.intervalID = static_cast<long>(whole("intervalID"));
    interval.startTime = static_cast<long>(whole("startTime"));
    interval.endTime = static_cast<long>(whole("endTime"));
    interval.reduceSpeedAreaID = areaId;
}

// Both parent keys come from the arguments: a row read for area 2 and interval 5 carries 2 and 5,
// whatever its own key columns hold.
void ZoneRowReader::read(ReduceSpeedVehiType& type, long areaId, long intervalId) const
{
    type.reduceSpeedVehiTypeId = static_cast<long>(whole("reduceSpeedVehiTypeId"));
    type.reduceSpeedAreaID = areaId;
    type.vehicleTypeCode = static_cast<long>(whole("vehicleTypeCode"));
    type.avgSpeed = real("avgSpeed");
    type.speedSD = real("speedSD");
    type.reduceSpeedIntervalId = intervalId;
}

// Allocates a new object at each call, which the caller must delete. A NULL toLaneNumber becomes 0
// here, whereas the vehicle detector's reader leaves its field untouched.
ZoneLane* ZoneRowReader::readLane(long zoneId) const
{
    return new ZoneLane(static_cast<int>(zoneId), number("laneNumber"), number("toLaneNumber"));
}

// ------------------------------------------------------------------------------------
// Detectors
// ------------------------------------------------------------------------------------

void ZoneRowReader::read(VehicleDetector& detector) const
{
    detector.vehicleDetectorId = static_cast<long>(whole("vehicleDetectorId"));
    detector.name = text("name");
    detector.signalGroupID = static_cast<long>(whole("signalGroupID"));
    detector.phaseNumber = number("phaseNumber");
    detector.roadId = static_cast<long>(whole("roadId"));
    detector.roadType = text("roadType");
    detector.laneNumber = number("laneNumber");
    // Fetched as a QVariant first, because number() would turn a NULL into 0 and lose the
    // difference. If the record was set to 2 beforehand, a NULL leaves 2 and a stored 3 replaces
    // it. The result therefore depends on the record passed in, so reusing one record for several
    // rows would carry over the previous row's lane.
    const QVariant toLane = value("toLaneNumber");
    if (!toLane.isNull())
        detector.toLaneNumber = static_cast<int>(DbRowValue::wholeOf(toLane));
    detector.length = real("length");
    detector.distToTerminal = real("distToTerminal");
    detector.type = text("type");
    detector.maxGreen = number("maxGreen");
}

// Takes the same columns that ZoneRowWriter binds for a collector, including the spelling
// collecterID. A field added on one side needs its counterpart on the other.
void ZoneRowReader::read(VehicleDrivInfoCollector& collector) const
{
    collector.collecterID = static_cast<long>(whole("collecterID"));
    collector.name = text("name");
    collector.roadID = static_cast<long>(whole("roadID"));
    collector.laneNumber = number("laneNumber");
    collector.toLaneNumber = number("toLaneNumber");
    collector.x = real("x");
    collector.y = real("y");
    collector.z = real("z");
    collector.distance = real("distance");
    collector.dataInterval = number("dataInterval");
    collector.startTime = number("startTime");
    collector.endTime = number("endTime");
}

// Position, distance and limits are taken as stored; x, y and z are not recomputed from the road
// and distance, nor is the lower speed limit compared with the upper.
void ZoneRowReader::read(VehicleQueueCounter& counter) const
{
    counter.queueCounterID = static_cast<long>(whole("queueCounterID"));
    counter.name = text("name");
    counter.roadID = static_cast<long>(whole("roadID"));
    counter.laneNumber = number("laneNumber");
    counter.toLaneNumber = number("toLaneNumber");
    counter.x = real("x");
    counter.y = real("y");
    counter.z = real("z");
    counter.distance = real("distance");
    counter.speedLowLimit = real("speedLowLimit");
    counter.speedUpLimit = real("speedUpLimit");
    counter.maxDistInterval = real("maxDistInterval");
    counter.maxQueueLength = real("maxQueueLength");
    counter.startTime = number("startTime");
    counter.endTime = number("endTime");
    counter.dataInterval = number("dataInterval");
    counter.countInterval = number("countInterval");
}

void ZoneRowReader::read(VehicleTravelDetector& detector) const
{
    detector.detectorId = static_cast<long>(whole("detectorId"));
    detector.name = text("name");
    detector.startRoadId = static_cast<long>(whole("startRoadId"));
    detector.start_laneNumber = number("start_laneNumber");
    detector.start_toLaneNumber = number("start_toLaneNumber");
    detector.startDist = real("startDist");
    detector.startX = real("startX");
    detector.startY = real("startY");
    // The spelling "teminal" is part of the column name and is also used by the writer's
    // placeholders. Changing it here alone would make these columns count as absent and read as 0.
    detector.teminalRoadId = static_cast<long>(whole("teminalRoadId"));
    detector.teminal_laneNumber = number("teminal_laneNumber");
    detector.teminal_toLaneNumber = number("teminal_toLaneNumber");
    detector.teminalDist = real("teminalDist");
    detector.teminalX = real("teminalX");
    detector.teminalY = real("teminalY");
    detector.startTime = number("startTime");
    detector.endTime = number("endTime");
    detector.dataInterval = number("dataInterval");
    detector.shortestDistance = real("shortestDistance");
}
