// Saving a road-work zone: its row in RoadWorkZone and one row per lane entry in
// RoadWorkZoneWithLane, with the network id first from schema 6 on.
#include <QSqlError>
#include <QSqlQuery>

#include <spdlog/spdlog.h>

#include "AppVersionManager.h"
#include "DBTools.h"
#include "GRoadWorkZone.h"
#include "KovaDbGlobals.h"
#include "Net.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"

namespace roadwork_zone_storage {

const QString kShortColumns =
    QStringLiteral("roadWorkZoneId,name,location,zoneLength,limitSpeed,roadID,roadName,roadType");
const QString kLongColumns =
    kShortColumns +
    QStringLiteral(",borrowed,upCautionLength,upTransitionLength,upBufferLength,downTransitionLength,"
                   "downTerminationLength,dispUpCautionLogo,dispUpTransitionLogo,dispBufferLogo,"
                   "dispDownTransitionLogo,dispTerminationLogo,duration,startTime,roadWorkZoneStartName,"
                   "confluenceName,limitedSpeedName,driveName,fenceName,roadWorkZoneEndName,"
                   "removeLimitedSpeedName,createCPUTime");

// "insert into RoadWorkZone(<columns>) values(:<column>, ...)", NetId first when asked.
QString zoneStatement(const QString& columns, bool withNetId)
{
    QStringList names = columns.split(QLatin1Char(','));
    if (withNetId)
        names.prepend(QStringLiteral("NetId"));
    QStringList placeholders;
    for (const QString& column : names)
        placeholders << QLatin1Char(':') + column;
    return QStringLiteral("insert into RoadWorkZone(%1) values(%2)")
        .arg(names.join(QLatin1Char(',')), placeholders.join(QLatin1Char(',')));
}

// The columns from "borrowed" on are written while the release's major version text does not
// sort before the character of code 4 (the database layer reads them back under the same test).
bool releaseWritesLongForm()
{
    const QString major = AppVersionManager().currVersion().majorVersion;
    return !major.isEmpty() && !(QString(QChar(4)) > major);
}

bool execLogged(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    spdlog::debug("road-work zone: {} failed: {}", what, query.lastError().text().toStdString());
    return false;
}

} // namespace roadwork_zone_storage

using namespace roadwork_zone_storage;

bool GRoadWorkZone::insertRecord(QSqlDatabase& db)
{
    const RoadWorkZone* r = mpRoadWorkZone;
    if (r->roadWorkZoneId <= 0)
        return false;
    const bool withNetId = DBTools::selectDbVersion(gDB) >= 6;
    const long netId = gNet.id();

    QSqlQuery query(db);
    query.prepare(zoneStatement(releaseWritesLongForm() ? kLongColumns : kShortColumns, withNetId));
    if (withNetId)
        query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":roadWorkZoneId"), qlonglong(r->roadWorkZoneId));
    query.bindValue(QStringLiteral(":name"), r->name.isEmpty() ? QString::number(r->roadWorkZoneId) : r->name);
    query.bindValue(QStringLiteral(":location"), r->location);
    query.bindValue(QStringLiteral(":zoneLength"), r->zoneLength);
    query.bindValue(QStringLiteral(":limitSpeed"), r->limitSpeed);
    query.bindValue(QStringLiteral(":roadID"), qlonglong(r->roadID));
    query.bindValue(QStringLiteral(":roadName"), QString::number(r->roadID));
    query.bindValue(QStringLiteral(":roadType"), r->roadType);
    query.bindValue(QStringLiteral(":borrowed"), r->borrowed);
    query.bindValue(QStringLiteral(":upCautionLength"), r->upCautionLength);
    query.bindValue(QStringLiteral(":upTransitionLength"), r->upTransitionLength);
    query.bindValue(QStringLiteral(":upBufferLength"), r->upBufferLength);
    query.bindValue(QStringLiteral(":downTransitionLength"), r->downTransitionLength);
    query.bindValue(QStringLiteral(":downTerminationLength"), r->downTerminationLength);
    query.bindValue(QStringLiteral(":dispUpCautionLogo"), r->dispUpCautionLogo);
    query.bindValue(QStringLiteral(":dispUpTransitionLogo"), r->dispUpTransitionLogo);
    query.bindValue(QStringLiteral(":dispBufferLogo"), r->dispBufferLogo);
    query.bindValue(QStringLiteral(":dispDownTransitionLogo"), r->dispDownTransitionLogo);
    query.bindValue(QStringLiteral(":dispTerminationLogo"), r->dispTerminationLogo);
    query.bindValue(QStringLiteral(":duration"), qint32(r->duration));
    query.bindValue(QStringLiteral(":startTime"), qint32(r->startTime));
    query.bindValue(QStringLiteral(":roadWorkZoneStartName"), r->roadWorkZoneStartName);
    query.bindValue(QStringLiteral(":confluenceName"), r->confluenceName);
    query.bindValue(QStringLiteral(":limitedSpeedName"), r->limitedSpeedName);
    query.bindValue(QStringLiteral(":driveName"), r->driveName);
    query.bindValue(QStringLiteral(":fenceName"), r->fenceName);
    query.bindValue(QStringLiteral(":roadWorkZoneEndName"), r->roadWorkZoneEndName);
    query.bindValue(QStringLiteral(":removeLimitedSpeedName"), r->removeLimitedSpeedName);
    query.bindValue(QStringLiteral(":createCPUTime"), qlonglong(r->createCPUTime));
    if (!execLogged(query, "zone row"))
        return false;

    // Every lane row is checked on its own: an early failure must not hide behind a later
    // success.
    QSqlQuery laneQuery(db);
    laneQuery.prepare(withNetId
                          ? QStringLiteral("insert into RoadWorkZoneWithLane(NetId,roadWorkZoneId, laneNumber, "
                                           "toLaneNumber) values(:NetId,:roadWorkZoneId,:laneNumber,:toLaneNumber)")
                          : QStringLiteral("insert into RoadWorkZoneWithLane(roadWorkZoneId, laneNumber, "
                                           "toLaneNumber) values(:roadWorkZoneId,:laneNumber,:toLaneNumber)"));
    for (const ZoneLane* entry : r->lanes) {
        if (withNetId)
            laneQuery.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
        laneQuery.bindValue(QStringLiteral(":roadWorkZoneId"), qlonglong(r->roadWorkZoneId));
        laneQuery.bindValue(QStringLiteral(":laneNumber"), entry->laneNumber);
        laneQuery.bindValue(QStringLiteral(":toLaneNumber"), entry->toLaneNumber);
        if (!execLogged(laneQuery, "lane row"))
            return false;
    }
    return true;
}
