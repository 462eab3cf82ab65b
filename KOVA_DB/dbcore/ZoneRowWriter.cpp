/*
 * Fills the named placeholders of prepared statements from detector and speed-area records, and
 * writes the interval and vehicle-type rows below an area. The bind overloads only set values; the
 * statement text, its preparation and its execution belong to the caller. writeReduceSpeedRows
 * combines them: it walks the intervals of an area, binds each row and executes it through the run
 * callback it is given. No state is kept between calls. The placeholder names match the column
 * names ZoneRowReader looks up, so the two must change together.
 */
#include "ZoneRowWriter.h"

#include <QSqlQuery>
#include <QVariant>

#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"

// Qt binds a null QString as SQL NULL, which a NOT NULL column refuses. A null text is therefore
// exchanged for a non-null literal, while other texts pass through unchanged.
QString ZoneRowWriter::notNullText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The statement must use these placeholder names; their order in it does not matter. Ids are
// widened to qlonglong because QVariant has no constructor for long, and the call would be
// ambiguous. Any further placeholder in the statement is left for the caller to bind.
void ZoneRowWriter::bind(QSqlQuery& query, const VehicleDetector& detector)
{
    query.bindValue(QStringLiteral(":vehicleDetectorId"), qlonglong(detector.vehicleDetectorId));
    query.bindValue(QStringLiteral(":signalGroupID"), qlonglong(detector.signalGroupID));
    query.bindValue(QStringLiteral(":name"), notNullText(detector.name));
    query.bindValue(QStringLiteral(":phaseNumber"), detector.phaseNumber);
    query.bindValue(QStringLiteral(":roadId"), qlonglong(detector.roadId));
    query.bindValue(QStringLiteral(":roadType"), notNullText(detector.roadType));
    query.bindValue(QStringLiteral(":laneNumber"), detector.laneNumber);
    // Bound as a number in every case, so a row written from here holds no NULL in this column and
    // the reader will replace the record's value with it.
    query.bindValue(QStringLiteral(":toLaneNumber"), detector.toLaneNumber);
    query.bindValue(QStringLiteral(":length"), detector.length);
    query.bindValue(QStringLiteral(":distToTerminal"), detector.distToTerminal);
    query.bindValue(QStringLiteral(":type"), notNullText(detector.type));
    query.bindValue(QStringLiteral(":maxGreen"), detector.maxGreen);
}

// Sets the complete list of collector values at each call, so one prepared query can be reused for
// many collectors without a value of the previous one remaining.
void ZoneRowWriter::bind(QSqlQuery& query, const VehicleDrivInfoCollector& collector)
{
    query.bindValue(QStringLiteral(":collecterID"), qlonglong(collector.collecterID));
    query.bindValue(QStringLiteral(":name"), notNullText(collector.name));
    query.bindValue(QStringLiteral(":roadID"), qlonglong(collector.roadID));
    query.bindValue(QStringLiteral(":laneNumber"), collector.laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), collector.toLaneNumber);
    query.bindValue(QStringLiteral(":x"), collector.x);
    query.bindValue(QStringLiteral(":y"), collector.y);
    query.bindValue(QStringLiteral(":z"), collector.z);
    query.bindValue(QStringLiteral(":distance"), collector.distance);
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(collector.dataInterval));
    query.bindValue(QStringLiteral(":startTime"), qlonglong(collector.startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(collector.endTime));
}

// Times and intervals are widened to 64 bits for binding, but ZoneRowReader narrows them to int
// again, so the int range remains the usable one.
void ZoneRowWriter::bind(QSqlQuery& query, const VehicleQueueCounter& counter)
{
    query.bindValue(QStringLiteral(":queueCounterID"), qlonglong(counter.queueCounterID));
    query.bindValue(QStringLiteral(":name"), notNullText(counter.name));
    query.bindValue(QStringLiteral(":roadID"), qlonglong(counter.roadID));
    query.bindValue(QStringLiteral(":laneNumber"), counter.laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), counter.toLaneNumber);
    query.bindValue(QStringLiteral(":x"), counter.x);
    query.bindValue(QStringLiteral(":y"), counter.y);
    query.bindValue(QStringLiteral(":z"), counter.z);
    query.bindValue(QStringLiteral(":distance"), counter.distance);
    query.bindValue(QStringLiteral(":speedLowLimit"), counter.speedLowLimit);
    query.bindValue(QStringLiteral(":speedUpLimit"), counter.speedUpLimit);
    query.bindValue(QStringLiteral(":maxDistInterval"), counter.maxDistInterval);
    query.bindValue(QStringLiteral(":maxQueueLength"), counter.maxQueueLength);
    query.bindValue(QStringLiteral(":startTime"), qlonglong(counter.startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(counter.endTime));
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(counter.dataInterval));
    query.bindValue(QStringLiteral(":countInterval"), qlonglong(counter.countInterval));
}

// The start and end sections of the measured stretch are bound side by side in one row. The
// "teminal" spelling has to agree with the statement, since a value bound to a name the statement
// lacks does not reach the column.
void ZoneRowWriter::bind(QSqlQuery& query, const VehicleTravelDetector& detector)
{
    query.bindValue(QStringLiteral(":detectorId"), qlonglong(detector.detectorId));
    query.bindValue(QStringLiteral(":name"), notNullText(detector.name));
    query.bindValue(QStringLiteral(":startRoadId"), qlonglong(detector.startRoadId));
    query.bindValue(QStringLiteral(":start_laneNumber"), detector.start_laneNumber);
    query.bindValue(QStringLiteral(":start_toLaneNumber"), detector.start_toLaneNumber);
    query.bindValue(QStringLiteral(":startDist"), detector.startDist);
    query.bindValue(QStringLiteral(":startX"), detector.startX);
    query.bindValue(QStringLiteral(":startY"), detector.startY);
    query.bindValue(QStringLiteral(":teminalRoadId"), qlonglong(detector.teminalRoadId));
    query.bindValue(QStringLiteral(":teminal_laneNumber"), detector.teminal_laneNumber);
    query.bindValue(QStringLiteral(":teminal_toLaneNumber"), detector.teminal_toLaneNumber);
    query.bindValue(QStringLiteral(":teminalDist"), detector.teminalDist);
    query.bindValue(QStringLiteral(":teminalX"), detector.teminalX);
    query.bindValue(QStringLiteral(":teminalY"), detector.teminalY);
    query.bindValue(QStringLiteral(":startTime"), qlonglong(detector.startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(detector.endTime));
    query.bindValue(QStringLiteral(":dataInterval"), qlonglong(detector.dataInterval));
    query.bindValue(QStringLiteral(":shortestDistance"), detector.shortestDistance);
}

// Covers the area's own row only. Its intervals and their vehicle types are written by
// writeReduceSpeedRows.
void ZoneRowWriter::bind(QSqlQuery& query, const ReduceSpeedArea& area)
{
    query.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(area.reduceSpeedAreaID));
    query.bindValue(QStringLiteral(":name"), notNullText(area.name));
    query.bindValue(QStringLiteral(":location"), area.location);
    query.bindValue(QStringLiteral(":areaLength"), area.areaLength);
    query.bindValue(QStringLiteral(":roadID"), qlonglong(area.roadID));
    query.bindValue(QStringLiteral(":laneNumber"), area.laneNumber);
    query.bindValue(QStringLiteral(":toLaneNumber"), area.toLaneNumber);
}

// The area id is taken from the interval itself, not from the area that holds it, so it must be
// set correctly before writing.
void ZoneRowWriter::bind(QSqlQuery& query, const ReduceSpeedInterval& interval)
{
    query.bindValue(QStringLiteral(":intervalID"), qlonglong(interval.intervalID));
    query.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(interval.reduceSpeedAreaID));
    query.bindValue(QStringLiteral(":startTime"), qlonglong(interval.startTime));
    query.bindValue(QStringLiteral(":endTime"), qlonglong(interval.endTime));
}

// Both parent ids come from this record. They must already equal the ids of the interval and area
// it hangs under, as nothing here compares them.
void ZoneRowWriter::bind(QSqlQuery& query, const ReduceSpeedVehiType& type)
{
    query.bindValue(QStringLiteral(":reduceSpeedVehiTypeId"), qlonglong(type.reduceSpeedVehiTypeId));
    query.bindValue(QStringLiteral(":reduceSpeedAreaID"), qlonglong(type.reduceSpeedAreaID));
    query.bindValue(QStringLiteral(":vehicleTypeCode"), qlonglong(type.vehicleTypeCode));
    query.bindValue(QStringLiteral(":avgSpeed"), type.avgSpeed);
    query.bindValue(QStringLiteral(":speedSD"), type.speedSD);
    query.bindValue(QStringLiteral(":reduceSpeedIntervalId"), qlonglong(type.reduceSpeedIntervalId));
}

// Writes the intervals of an area and the vehicle types of each, but not the area row. Each
// prepared flag is passed on to run with its query. A failure does not end the walk: if the first
// of two intervals fails, the second is still tried and the result is false. Rows that succeeded
// are not undone here, so that is up to the caller. An area without intervals gives true.
bool ZoneRowWriter::writeReduceSpeedRows(const ReduceSpeedArea& area, QSqlQuery& intervalQuery, bool intervalPrepared,
                                         QSqlQuery& typeQuery, bool typePrepared,
                                         const std::function<bool(QSqlQuery&, bool)>& run)
{
    bool ok = true;
    for (const ReduceSpeedInterval* interval : qAsConst(area.intervals)) {
        // A null entry makes the result false and is skipped along with its vehicle types, which
        // cannot be reached without it.
        if (!interval) {
            ok = false;
            continue;
        }
        bind(intervalQuery, *interval);
        // run stands before ok on purpose: with the operands swapped, && would skip execution of
        // all rows after the first failure.
        ok = run(intervalQuery, intervalPrepared) && ok;

        // Reached even when the interval's own row failed, so its vehicle types are still
        // attempted. The interval goes first so that its row exists when the types refer to it.
        for (const ReduceSpeedVehiType* type : interval->vehiTypes) {
            if (!type) {
                ok = false;
                continue;
            }
            // The same query serves all types of all intervals; each bind overwrites the values of
            // the row before it.
            bind(typeQuery, *type);
            ok = run(typeQuery, typePrepared) && ok;
        }
    }
    return ok;
}
