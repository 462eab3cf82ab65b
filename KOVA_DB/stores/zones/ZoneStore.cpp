// What the zone store layouts share: the lane rows of a zone, and the accident zone read of single-network files
// (no network filter; ZoneStoreV6 overrides it with the network's own rows).
#include "ZoneStore.h"

#include <QSqlQuery>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "ZoneLane.h"
#include "ZoneRowReader.h"

namespace zonestoreread {

// Runs a fixed statement with one id put in as a decimal number; false when it failed.
inline bool execWithId(QSqlQuery& query, const QString& statement, long id)
{
    return query.exec(statement.arg(qlonglong(id)));
}

} // namespace zonestoreread

QList<ZoneLane*> ZoneStore::laneRows(const QString& statement, long zoneId)
{
    QSqlDatabase& db = connection();
    QList<ZoneLane*> lanes;
    QSqlQuery query(db);
    if (!zonestoreread::execWithId(query, statement, zoneId))
        return lanes;
    const ZoneRowReader row(query);
    while (query.next())
        lanes.append(row.readLane(zoneId));
    return lanes;
}

AccidentZone* ZoneStore::readAccidentZone(long accidentZoneId)
{
    QSqlDatabase& db = connection();
    AccidentZone* zone = nullptr;
    {
        QSqlQuery query(db);
        if (!zonestoreread::execWithId(query, QStringLiteral("select * from AccidentZone where accidentZoneId = %1"),
                                       accidentZoneId) ||
            !query.next())
            return nullptr;
        zone = new AccidentZone;
        ZoneRowReader(query).read(*zone);
    }
    const long zoneId = zone->accidentZoneId;
    zone->lanes = laneRows(
        QStringLiteral("select * from AccidentZoneWithLane where accidentZoneId = %1 order by laneNumber"), zoneId);

    QSqlQuery query(db);
    if (zonestoreread::execWithId(
            query, QStringLiteral("select * from AccidentZoneInterval where accidentZoneId = %1 order by startTime"),
            zoneId)) {
        const ZoneRowReader row(query);
        while (query.next()) {
            auto* interval = new AccidentZoneInterval;
            row.read(*interval, zoneId);
            zone->intervals.append(interval);
        }
    }
    return zone;
}
