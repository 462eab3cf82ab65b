/*
 * Writes bus stations and bus lines as table rows and fills the same kinds of object from rows.
 * The writers serve both schemas: a valid net value adds a leading NetId column, an invalid one
 * leaves it out. writeBusLine goes from the line to its stops with their passenger arrivals and
 * then to the route, stopping at the first failure. The read overloads each fill one object from
 * the current row and leave its child lists to the caller. Colliding vocabularies are avoided by
 * storing type words through gSpecialWords and converting them back on reading.
 */
#include "TransitRows.h"

#include <QSqlQuery>
#include <QStringList>

#include <mutex>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "DbFailureList.h"
#include "DbRowColumns.h"
#include "DbRowValue.h"
#include "Link.h"
#include "Net.h"
#include "PassengerArriving.h"
#include "SpecialWords.h"

namespace transitrows {

// "insert into <table>(<columns>) values(:<columns>)", led by NetId when the row carries a
// network key. Table and column names come from the fixed lists below only.
QString insertStatement(const char* table, const QStringList& columns, bool withNet)
{
    // Columns and markers are built from the same list, so they cannot drift apart. For
    // BusLineRoad with a network: "insert into BusLineRoad(NetId, busLineID, serialNumber, roadID)
    // values(:NetId, :busLineID, :serialNumber, :roadID)". The binding code must use these same
    // names.
    QStringList names;
    if (withNet)
        names << QStringLiteral("NetId");
    names += columns;
    QStringList markers;
    for (const QString& name : qAsConst(names))
        markers << QLatin1Char(':') + name;
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(QLatin1String(table), names.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

// The bool of exec is dropped on purpose of the next call: validateQuery inspects the executed
// query, and its verdict is what the writers return and stop on.
bool execRecorded(QSqlQuery& query)
{
    query.exec();
    return DbFailureList::validateQuery(query);
}

} // namespace transitrows

// ------------------------------------------------------------------------------------
// Writing
// ------------------------------------------------------------------------------------

bool TransitRows::writeBusStation(QSqlDatabase& db, const BusStation& station, const QVariant& net)
{
    // Only a default-constructed QVariant counts as "no network". A typed but null QVariant is
    // still valid and would select the form with NetId.
    const bool withNet = net.isValid();
    QSqlQuery query(db);
    query.prepare(transitrows::insertStatement(
        "BusStation",
        {QStringLiteral("busStationID"), QStringLiteral("linkID"), QStringLiteral("name"), QStringLiteral("laneNumber"),
         QStringLiteral("length"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("type")},
        withNet));
    if (withNet)
        query.bindValue(QStringLiteral(":NetId"), net);
    query.bindValue(QStringLiteral(":busStationID"), qlonglong(station.busStationID));
    // A station without a link is stored with link id 0.
    query.bindValue(QStringLiteral(":linkID"), qlonglong(station.mpLink ? station.mpLink->linkID : 0));
    query.bindValue(QStringLiteral(":name"), station.name);
    query.bindValue(QStringLiteral(":laneNumber"), station.laneNumber);
    query.bindValue(QStringLiteral(":length"), station.length);
    query.bindValue(QStringLiteral(":x"), station.x);
    query.bindValue(QStringLiteral(":y"), station.y);
    // read() for a station applies trEnToZh to the same column, so the two must change together.
    query.bindValue(QStringLiteral(":type"), gSpecialWords.trZhToEn(station.type));
    return transitrows::execRecorded(query);
}

// Returns true only if every insert succeeded; a line without stops and links writes just its
// BusLine row. No transaction is opened here, so rows written before a failure are undone only if
// the caller runs this inside a transaction and rolls it back.
bool TransitRows::writeBusLine(QSqlDatabase& db, const BusLine& line, const QVariant& net)
{
    const bool withNet = net.isValid();
    bool ok = true;
    {
        // The inner block closes this query before the statements for the stops are prepared.
        QSqlQuery query(db);
        query.prepare(transitrows::insertStatement(
            "BusLine",
            {QStringLiteral("busLineID"), QStringLiteral("name"), QStringLiteral("length"),
             QStringLiteral("dischargeFreq"), QStringLiteral("dischargeStartTime"), QStringLiteral("dischargeEndTime"),
             QStringLiteral("startX"), QStringLiteral("startY"), QStringLiteral("endX"), QStringLiteral("endY"),
             QStringLiteral("desirSpeed"), QStringLiteral("speedSD"), QStringLiteral("passCountAtStartTime")},
            withNet));
        if (withNet)
            query.bindValue(QStringLiteral(":NetId"), net);
        query.bindValue(QStringLiteral(":busLineID"), qlonglong(line.busLineID));
        query.bindValue(QStringLiteral(":name"), line.name);
        query.bindValue(QStringLiteral(":length"), line.length);
        query.bindValue(QStringLiteral(":dischargeFreq"), line.dischargeFreq);
        query.bindValue(QStringLiteral(":dischargeStartTime"), line.dischargeStartTime);
        query.bindValue(QStringLiteral(":dischargeEndTime"), line.dischargeEndTime);
        query.bindValue(QStringLiteral(":startX"), line.startX);
        query.bindValue(QStringLiteral(":startY"), line.startY);
        query.bindValue(QStringLiteral(":endX"), line.endX);
        query.bindValue(QStringLiteral(":endY"), line.endY);
        query.bindValue(QStringLiteral(":desirSpeed"), line.desirSpeed);
        query.bindValue(QStringLiteral(":speedSD"), line.speedSD);
        query.bindValue(QStringLiteral(":passCountAtStartTime"), line.passCountAtStartTime);
        ok = transitrows::execRecorded(query);
    }

    // Stops, each followed by its passenger arrivals; the first failure ends both loops.
    if (ok) {
        // Both statements are prepared once, ahead of the loops, and run again with new values for
        // each row. Qt keeps bound values between runs, so a column left out of the binding below
        // would silently repeat the previous row's value.
        QSqlQuery stop(db);
        stop.prepare(transitrows::insertStatement("BusStationLine",
                                                  {QStringLiteral("stationLineID"), QStringLiteral("busStationID"),
                                                   QStringLiteral("busLineID"), QStringLiteral("parkingTime"),
                                                   QStringLiteral("leavingPercent"), QStringLiteral("getOnTimePerson"),
                                                   QStringLiteral("getOutTimePerson")},
                                                  withNet));
        QSqlQuery arrival(db);
        arrival.prepare(transitrows::insertStatement("BusStationPassengerArriving",
                                                     {QStringLiteral("passengerArrivingID"),
                                                      QStringLiteral("stationLineID"), QStringLiteral("startTime"),
                                                      QStringLiteral("endTime"), QStringLiteral("passengerCount")},
                                                     withNet));
        // A null stop is skipped and writes nothing, arrivals included.
        for (const BusStationLine* stationLine : qAsConst(line.mlStationLine)) {
            if (!stationLine)
                continue;
            if (withNet)
                stop.bindValue(QStringLiteral(":NetId"), net);
            stop.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
            stop.bindValue(QStringLiteral(":busStationID"), qlonglong(stationLine->busStationID));
            // The stop's own busLineID is stored, not line.busLineID, so the two must agree for
            // the stop to belong to this line.
            stop.bindValue(QStringLiteral(":busLineID"), qlonglong(stationLine->busLineID));
            stop.bindValue(QStringLiteral(":parkingTime"), stationLine->parkingTime);
            stop.bindValue(QStringLiteral(":leavingPercent"), stationLine->leavingPercent);
            stop.bindValue(QStringLiteral(":getOnTimePerson"), stationLine->getOnTimePerson);
            stop.bindValue(QStringLiteral(":getOutTimePerson"), stationLine->getOutTimePerson);
            // The assignment inside the test is intended: ok carries the failure out of the loop
            // and later holds back the route. The stop row goes in before its arrivals, which
            // refer to it by stationLineID.
            if (!(ok = transitrows::execRecorded(stop)))
                break;
            for (const PassengerArriving* passengers : stationLine->mlPassengerArriving) {
                if (!passengers)
                    continue;
                // The two schemas get the times in different widths: 32-bit int with a network
                // key, 64-bit without. With a network key the times must therefore fit an int.
                if (withNet) {
                    arrival.bindValue(QStringLiteral(":NetId"), net);
                    arrival.bindValue(QStringLiteral(":startTime"), static_cast<int>(passengers->startTime));
                    arrival.bindValue(QStringLiteral(":endTime"), static_cast<int>(passengers->endTime));
                } else {
                    arrival.bindValue(QStringLiteral(":startTime"), qlonglong(passengers->startTime));
                    arrival.bindValue(QStringLiteral(":endTime"), qlonglong(passengers->endTime));
                }
                arrival.bindValue(QStringLiteral(":passengerArrivingID"), qlonglong(passengers->passengerArrivingID));
                // Taken from the enclosing stop, which ties the arrival to the row just written.
                arrival.bindValue(QStringLiteral(":stationLineID"), qlonglong(stationLine->stationLineID));
                arrival.bindValue(QStringLiteral(":passengerCount"), passengers->passengerCount);
                if (!(ok = transitrows::execRecorded(arrival)))
                    break;
            }
            // The break above leaves only the arrivals loop; this one ends the loop over the stops
            // as well.
            if (!ok)
                break;
        }
    }

    // The route, numbered from 1, only after the line and every stop were written.
    if (ok) {
        QSqlQuery road(db);
        road.prepare(transitrows::insertStatement(
            "BusLineRoad", {QStringLiteral("busLineID"), QStringLiteral("serialNumber"), QStringLiteral("roadID")},
            withNet));
        // Restarts at 0 for each line and is raised before use, so the first link gets 1. The
        // number records the link's place in mlLink, since rows by themselves carry no order.
        int serialNumber = 0;
        for (const Link* link : qAsConst(line.mlLink)) {
            if (withNet)
                road.bindValue(QStringLiteral(":NetId"), net);
            road.bindValue(QStringLiteral(":busLineID"), qlonglong(line.busLineID));
            road.bindValue(QStringLiteral(":serialNumber"), ++serialNumber);
            // A null link is stored as road 0 and still uses up a number, unlike a null stop.
            // Links 10, null, 30 give the rows (1, 10), (2, 0), (3, 30).
            road.bindValue(QStringLiteral(":roadID"), qlonglong(link ? link->linkID : 0));
            if (!(ok = transitrows::execRecorded(road)))
                break;
        }
    }
    return ok;
}

// ------------------------------------------------------------------------------------
// Reading
// ------------------------------------------------------------------------------------

qint64 TransitRows::whole(const QSqlQuery& row, const char* column)
{
    const QVariant value = DbRowValue::column(row, QLatin1String(column));
    return DbRowValue::wholeOf(value);
}

// The lock covers only the look-up, not later use of the link, which the caller does not own. Must
// not be called with gNet.tableLock() already held, since a std::mutex cannot be taken twice by
// one thread.
Link* TransitRows::registeredLink(long linkId)
{
    std::lock_guard<std::mutex> lock(gNet.tableLock());
    return gNet.getLinkById(linkId);
}

// Fills the line's own columns only. mlStationLine and mlLink are not touched, so the caller has
// to add the stops and the route from their own tables.
void TransitRows::read(const QSqlQuery& row, BusLine& line)
{
    const auto real = [&row](const char* column) { return DbRowValue::column(row, QLatin1String(column)).toDouble(); };
    line.busLineID = static_cast<long>(whole(row, "busLineID"));
    line.name = DbRowValue::column(row, QStringLiteral("name")).toString();
    line.length = real("length");
    line.desirSpeed = real("desirSpeed");
    line.speedSD = real("speedSD");
    line.startX = real("startX");
    line.startY = real("startY");
    line.endX = real("endX");
    line.endY = real("endY");
    line.dischargeFreq = static_cast<int>(whole(row, "dischargeFreq"));
    line.dischargeStartTime = static_cast<int>(whole(row, "dischargeStartTime"));
    line.dischargeEndTime = static_cast<int>(whole(row, "dischargeEndTime"));
    line.passCountAtStartTime = static_cast<int>(whole(row, "passCountAtStartTime"));
}

void TransitRows::read(const QSqlQuery& row, BusStation& station)
{
    station.busStationID = static_cast<long>(whole(row, "busStationID"));
    station.name = DbRowValue::column(row, QStringLiteral("name")).toString();
    station.laneNumber = static_cast<int>(whole(row, "laneNumber"));
    station.length = DbRowValue::column(row, QStringLiteral("length")).toDouble();
    station.x = DbRowValue::column(row, QStringLiteral("x")).toDouble();
    station.y = DbRowValue::column(row, QStringLiteral("y")).toDouble();
    station.type = gSpecialWords.trEnToZh(DbRowValue::column(row, QStringLiteral("type")).toString());
    // The stored id is resolved to a pointer right away, so the links must be in gNet before the
    // stations are read.
    station.mpLink = registeredLink(static_cast<long>(whole(row, "linkID")));
}

// Keeps the station and the line as plain ids and looks neither up, so stops can be read before
// the objects they name. mlPassengerArriving is left as it is.
void TransitRows::read(const QSqlQuery& row, BusStationLine& stop)
{
    stop.stationLineID = static_cast<long>(whole(row, "stationLineID"));
    stop.busStationID = static_cast<long>(whole(row, "busStationID"));
    stop.busLineID = static_cast<long>(whole(row, "busLineID"));
    stop.parkingTime = static_cast<int>(whole(row, "parkingTime"));
    stop.leavingPercent = DbRowValue::column(row, QStringLiteral("leavingPercent")).toDouble();
    stop.getOnTimePerson = DbRowValue::column(row, QStringLiteral("getOnTimePerson")).toDouble();
    stop.getOutTimePerson = DbRowValue::column(row, QStringLiteral("getOutTimePerson")).toDouble();
}

void TransitRows::read(const QSqlQuery& row, PassengerArriving& passengers)
{
    passengers.passengerArrivingID = static_cast<long>(whole(row, "passengerArrivingID"));
    // Both times are read at 64 bits and narrowed to long, so rows written in either width come
    // back alike.
    passengers.startTime = static_cast<long>(whole(row, "startTime"));
    passengers.endTime = static_cast<long>(whole(row, "endTime"));
    passengers.passengerCount = static_cast<int>(whole(row, "passengerCount"));
}
