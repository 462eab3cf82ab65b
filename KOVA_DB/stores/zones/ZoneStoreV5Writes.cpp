// The writer of reduced-speed areas on single-network databases: the area with its intervals and per-type
// speeds. Schema-5 stores are SQLite files, so the statements use SQLite's dialect ("insert or replace").

#include "ZoneStoreV5.h"

#include <QSqlQuery>

#include "DbFailureList.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "ZoneRowWriter.h"

namespace reducespeedwrite {

// Runs a prepared statement and records its failure; a statement that could not be
// prepared is recorded as well and counts as failed.
inline bool execPrepared(QSqlQuery& query, bool prepared)
{
    if (prepared)
        query.exec();
    return DbFailureList::validateQuery(query) && prepared;
}

} // namespace reducespeedwrite

bool ZoneStoreV5::writeReduceSpeedArea(ReduceSpeedArea* area, bool ownTransaction)
{
    QSqlDatabase& db = connection();
    if (!area)
        return false;
    if (ownTransaction && !beginWriterTransaction())
        return false;
    bool ok = true;
    {
        QSqlQuery query(db);
        const bool prepared = query.prepare(QStringLiteral(
            "insert into ReduceSpeedArea(reduceSpeedAreaID, name, location, areaLength, roadID, laneNumber, "
            "toLaneNumber) values(:reduceSpeedAreaID, :name, :location, :areaLength, :roadID, :laneNumber, "
            ":toLaneNumber)"));
        ZoneRowWriter::bind(query, *area);
        ok = reducespeedwrite::execPrepared(query, prepared);

        // Interval and speed rows replace stored rows of the same key; each statement is
        // prepared once and every row is tried.
        QSqlQuery intervalQuery(db);
        const bool intervalPrepared = intervalQuery.prepare(
            QStringLiteral("insert or replace into ReduceSpeedInterval(intervalID, reduceSpeedAreaID, startTime, "
                           "endTime) values(:intervalID, :reduceSpeedAreaID, :startTime, :endTime)"));
        QSqlQuery typeQuery(db);
        const bool typePrepared = typeQuery.prepare(QStringLiteral(
            "insert or replace into ReduceSpeedVehiType(reduceSpeedVehiTypeId, reduceSpeedAreaID, vehicleTypeCode, "
            "avgSpeed, speedSD, reduceSpeedIntervalId) values(:reduceSpeedVehiTypeId, :reduceSpeedAreaID, "
            ":vehicleTypeCode, :avgSpeed, :speedSD, :reduceSpeedIntervalId)"));
        ok = ZoneRowWriter::writeReduceSpeedRows(*area, intervalQuery, intervalPrepared, typeQuery, typePrepared,
                                                 reducespeedwrite::execPrepared) &&
             ok;
    }
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}
