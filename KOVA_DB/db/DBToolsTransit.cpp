// Writers of single-network databases for public transport (bus stations, bus lines with
// their stops, passenger arrivals and route), drawing layers and network rows. Each hands
// its call to DBTools_V6 on a database of schema 6 or later, except the object and global
// forms of insertNet, which run their own statement on every schema.
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "LayerDbInfo.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace dbtransit {

// Runs a bound statement and records its failure.
inline bool execTransitRecorded(QSqlQuery& query)
{
    query.exec();
    return DBTools::validateQuery(query);
}

// The Net row shared by the text and object forms of insertNet (no version dispatch).
bool insertTransitNetRow(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                         const QString& backgroundUrl, const QString& otherAttrs, bool ownTransaction)
{
    // The name as it will be stored, so that an empty name cannot add a second "KOVARI".
    const QString storedName = name.isEmpty() ? QStringLiteral("KOVARI") : name;
    {
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("select NetId from Net where name = :name"));
        existing.bindValue(QStringLiteral(":name"), storedName);
        existing.exec();
        // A failed look-up cannot rule out a duplicate: nothing is written.
        if (!DBTools::validateQuery(existing) || existing.next())
            return false;
    }

    if (ownTransaction && !db.transaction()) {
        DBTools::addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
        return false;
    }
    const bool withCenter = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
    // A multi-network Net table requires the default mark; these forms never write a
    // default network.
    const bool withDefaultMark = DBTools::tableHasField(db, QStringLiteral("Net"), QStringLiteral("isDefault"));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, %1sourceType, backgroundUrl, otherAttrsJson%2) "
                                 "values(:NetId, :name, %3:sourceType, :backgroundUrl, :otherAttrsJson%4)")
                      .arg(withCenter ? QStringLiteral("centerX, centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", isDefault") : QString(),
                           withCenter ? QStringLiteral(":centerX, :centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", :isDefault") : QString()));
    if (withCenter) {
        query.bindValue(QStringLiteral(":centerX"), center.x());
        query.bindValue(QStringLiteral(":centerY"), center.y());
    }
    if (withDefaultMark)
        query.bindValue(QStringLiteral(":isDefault"), QStringLiteral("F"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":name"), storedName);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"), otherAttrs);
    const bool ok = execTransitRecorded(query);
    if (!ownTransaction)
        return ok;
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        DBTools::addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
        db.rollback();
        return false;
    }
    return DBTools::validateDatabase(db);
}

} // namespace dbtransit

// ------------------------------------------------------------------------------------
// Bus stations and lines
// ------------------------------------------------------------------------------------

bool DBTools::insertBusStation(QSqlDatabase& db, long netId, BusStation* station, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertBusStation(db, netId, station, ownTransaction);
    if (!station)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into BusStation(busStationID, linkID, name, laneNumber, length, x, y, type) "
                                 "values(:busStationID, :linkID, :name, :laneNumber, :length, :x, :y, :type)"));
    query.bindValue(QStringLiteral(":busStationID"), qlonglong(station->busStationID));
    query.bindValue(QStringLiteral(":linkID"), qlonglong(station->mpLink ? station->mpLink->linkID : 0));
    query.bindValue(QStringLiteral(":name"), station->name);
    query.bindValue(QStringLiteral(":laneNumber"), station->laneNumber);
    query.bindValue(QStringLiteral(":length"), station->length);
    query.bindValue(QStringLiteral(":x"), station->x);
    query.bindValue(QStringLiteral(":y"), station->y);
    query.bindValue(QStringLiteral(":type"), gSpecialWords.trZhToEn(station->type));
    const bool ok = dbtransit::execTransitRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

bool DBTools::insertBusLine(QSqlDatabase& db, long netId, BusLine* line, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertBusLine(db, netId, line, ownTransaction);
    if (!line)
        return false;
    if (ownTransaction && !beginTransaction(db))
        return false;

    bool ok = true;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "insert into BusLine(busLineID, name, length, dischargeFreq, dischargeStartTime, dischargeEndTime, "
            "startX, startY, endX, endY, desirSpeed, speedSD, passCountAtStartTime) values(:busLineID, :name, "
            ":length, :dischargeFreq, :dischargeStartTime, :dischargeEndTime, :startX, :startY, :endX, :endY, "
            ":desirSpeed, :speedSD, :passCountAtStartTime)"));
        query.bindValue(QStringLiteral(":busLineID"), qlonglong(line->busLineID));
        query.bindValue(QStringLiteral(":name"), line->name);
        query.bindValue(QStringLiteral(":length"), line->length);
        query.bindValue(QStringLiteral(":dischargeFreq"), line->dischargeFreq);
        query.bindValue(QStringLiteral(":dischargeStartTime"), line->dischargeStartTime);
        query.bindValue(QStringLiteral(":dischargeEndTime"), line->dischargeEndTime);
        query.bindValue(QStringLiteral(":startX"), line->startX);
        query.bindValue(QStringLiteral(":startY"), line->startY);
        query.bindValue(QStringLiteral(":endX"), line->endX);
        query.bindValue(QStringLiteral(":endY"), line->endY);
        query.bindValue(QStringLiteral(":desirSpeed"), line->desirSpeed);
        query.bindValue(QStringLiteral(":speedSD"), line->speedSD);
        query.bindValue(QStringLiteral(":passCountAtStartTime"), line->passCountAtStartTime);
        ok = dbtransit::execTransitRecorded(query);
    }

    // Stops, each followed by its passenger arrivals; the first failure ends the call.
    if (ok) {
        QSqlQuery stop(db);
        stop.prepare(QStringLiteral("insert into BusStationLine(stationLineID, busStationID, busLineID, parkingTime, "
                                    "leavingPercent, getOnTimePerson, getOutTimePerson) values(:stationLineID, "
                                    ":busStationID, :busLineID, :parkingTime, :leavingPercent, :getOnTimePerson, "
                                    ":getOutTimePerson)"));
        QSqlQuery arrival(db);
        arrival.prepare(QStringLiteral("insert into BusStationPassengerArriving(passengerArrivingID, stationLineID, "
                                       "startTime, endTime, passengerCount) values(:passengerArrivingID, "
                                       ":stationLineID, :startTime, :endTime, :passengerCount)"));
        for (const BusStationLine* stationLine : qAsConst(line->mlStationLine)) {
            if (!stationLine)
                continue;
            stop.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
            stop.bindValue(QStringLiteral(":busStationID"), qlonglong(stationLine->busStationID));
            stop.bindValue(QStringLiteral(":busLineID"), qlonglong(stationLine->busLineID));
            stop.bindValue(QStringLiteral(":parkingTime"), stationLine->parkingTime);
            stop.bindValue(QStringLiteral(":leavingPercent"), stationLine->leavingPercent);
            stop.bindValue(QStringLiteral(":getOnTimePerson"), stationLine->getOnTimePerson);
            stop.bindValue(QStringLiteral(":getOutTimePerson"), stationLine->getOutTimePerson);
            if (!(ok = dbtransit::execTransitRecorded(stop)))
                break;
            for (const PassengerArriving* passengers : stationLine->mlPassengerArriving) {
                if (!passengers)
                    continue;
                arrival.bindValue(QStringLiteral(":passengerArrivingID"), qlonglong(passengers->passengerArrivingID));
                arrival.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
                arrival.bindValue(QStringLiteral(":startTime"), qlonglong(passengers->startTime));
                arrival.bindValue(QStringLiteral(":endTime"), qlonglong(passengers->endTime));
                arrival.bindValue(QStringLiteral(":passengerCount"), passengers->passengerCount);
                if (!(ok = dbtransit::execTransitRecorded(arrival)))
                    break;
            }
            if (!ok)
                break;
        }
    }

    // The route, numbered from 1, only after the line and every stop were written.
    if (ok) {
        QSqlQuery road(db);
        road.prepare(QStringLiteral("insert into BusLineRoad(busLineID, serialNumber, roadID) "
                                    "values(:busLineID, :serialNumber, :roadID)"));
        int serialNumber = 0;
        for (const Link* link : qAsConst(line->mlLink)) {
            road.bindValue(QStringLiteral(":busLineID"), qlonglong(line->busLineID));
            road.bindValue(QStringLiteral(":serialNumber"), ++serialNumber);
            road.bindValue(QStringLiteral(":roadID"), qlonglong(link ? link->linkID : 0));
            if (!(ok = dbtransit::execTransitRecorded(road)))
                break;
        }
    }
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Layers
// ------------------------------------------------------------------------------------

bool DBTools::insertLayerInfo(QSqlDatabase& db, long netId, LayerDbInfo info, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertLayerInfo(db, netId, info, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into LayerInfo(id, name, height, visible, locked) "
                                 "values(:id, :name, :height, :visible, :locked)"));
    query.bindValue(QStringLiteral(":id"), qlonglong(info.id));
    query.bindValue(QStringLiteral(":name"), info.name);
    query.bindValue(QStringLiteral(":height"), info.height);
    query.bindValue(QStringLiteral(":visible"), info.visible);
    query.bindValue(QStringLiteral(":locked"), info.locked);
    const bool ok = dbtransit::execTransitRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Network rows
// ------------------------------------------------------------------------------------

bool DBTools::insertNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                        const QString& backgroundUrl, const QString& otherAttrs, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertNet(db, netId, name, center, sourceType, backgroundUrl, otherAttrs, false,
                                     ownTransaction);
    return dbtransit::insertTransitNetRow(db, netId, name, center, sourceType, backgroundUrl, otherAttrs,
                                          ownTransaction);
}

bool DBTools::insertNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                        const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
{
    const QString text = QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact));
    return dbtransit::insertTransitNetRow(db, netId, name, center, sourceType, backgroundUrl, text, ownTransaction);
}

bool DBTools::insertNet(QSqlDatabase& db, bool ownTransaction)
{
    return insertNet(db, gNet.id(), gNet.netName(), QPointF(gNet.mCenterX, gNet.mCenterY), gNet.mSourceType,
                     gNet.mBackgroundUrl, gNet.otherAttrs(), ownTransaction);
}
