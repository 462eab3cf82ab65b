// Saving a road-work zone: its row in RoadWorkZone and one row per lane entry in
// RoadWorkZoneWithLane, with the network id first from schema 6 on. Every row is checked on its
// own: an early failure must not hide behind a later success.
#include "AppVersionManager.h"
#include "GRoadWorkZone.h"
#include "KovaDbGlobals.h"
#include "DbConnections.h"
#include "NetworkLayout.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneRows.h"

namespace roadwork_zone_storage {

// The columns from "borrowed" on are written while the release's major version text does not
// sort before the character of code 4 (the database layer reads them back under the same test).
bool releaseWritesLongForm()
{
    const QString major = AppVersionManager().currVersion().majorVersion;
    return !major.isEmpty() && !(QString(QChar(4)) > major);
}

} // namespace roadwork_zone_storage

bool GRoadWorkZone::insertRecord(QSqlDatabase& db)
{
    const RoadWorkZone* r = mpRoadWorkZone;
    if (r->roadWorkZoneId <= 0)
        return false;
    const bool withNetId = NetworkLayout::holdsSeveralNetworks(gDB);
    const qlonglong id = r->roadWorkZoneId;

    ZoneRows::Columns columns{
        {QStringLiteral("roadWorkZoneId"), id},
        {QStringLiteral("name"), r->name.isEmpty() ? QString::number(id) : r->name},
        {QStringLiteral("location"), r->location},
        {QStringLiteral("zoneLength"), r->zoneLength},
        {QStringLiteral("limitSpeed"), r->limitSpeed},
        {QStringLiteral("roadID"), qlonglong(r->roadID)},
        {QStringLiteral("roadName"), QString::number(r->roadID)},
        {QStringLiteral("roadType"), r->roadType},
    };
    if (roadwork_zone_storage::releaseWritesLongForm()) {
        columns << ZoneRows::Columns{
            {QStringLiteral("borrowed"), r->borrowed},
            {QStringLiteral("upCautionLength"), r->upCautionLength},
            {QStringLiteral("upTransitionLength"), r->upTransitionLength},
            {QStringLiteral("upBufferLength"), r->upBufferLength},
            {QStringLiteral("downTransitionLength"), r->downTransitionLength},
            {QStringLiteral("downTerminationLength"), r->downTerminationLength},
            {QStringLiteral("dispUpCautionLogo"), r->dispUpCautionLogo},
            {QStringLiteral("dispUpTransitionLogo"), r->dispUpTransitionLogo},
            {QStringLiteral("dispBufferLogo"), r->dispBufferLogo},
            {QStringLiteral("dispDownTransitionLogo"), r->dispDownTransitionLogo},
            {QStringLiteral("dispTerminationLogo"), r->dispTerminationLogo},
            {QStringLiteral("duration"), qint32(r->duration)},
            {QStringLiteral("startTime"), qint32(r->startTime)},
            {QStringLiteral("roadWorkZoneStartName"), r->roadWorkZoneStartName},
            {QStringLiteral("confluenceName"), r->confluenceName},
            {QStringLiteral("limitedSpeedName"), r->limitedSpeedName},
            {QStringLiteral("driveName"), r->driveName},
            {QStringLiteral("fenceName"), r->fenceName},
            {QStringLiteral("roadWorkZoneEndName"), r->roadWorkZoneEndName},
            {QStringLiteral("removeLimitedSpeedName"), r->removeLimitedSpeedName},
            {QStringLiteral("createCPUTime"), qlonglong(r->createCPUTime)},
        };
    }
    if (!ZoneRows::insertRow(db, QStringLiteral("RoadWorkZone"), columns, withNetId))
        return false;
    for (const ZoneLane* entry : r->lanes) {
        const ZoneRows::Columns lane{{QStringLiteral("roadWorkZoneId"), id},
                                     {QStringLiteral("laneNumber"), entry->laneNumber},
                                     {QStringLiteral("toLaneNumber"), entry->toLaneNumber}};
        if (!ZoneRows::insertRow(db, QStringLiteral("RoadWorkZoneWithLane"), lane, withNetId))
            return false;
    }
    return true;
}
