// Rows of the public-transport tables shared by the writers and readers of both database
// layers (single-network DBTools and multi-network DBTools_V6): the statements and column
// bindings of a bus station and of a bus line with its stops, passenger arrivals and route,
// and the records built from a selected row. A network key, when given, is bound to the
// NetId column the multi-network tables lead with; without one the statements are those of
// a single-network file. Columns are read by name, ignoring letter case; a column the row
// lacks or a NULL reads as 0 or empty text. Internal to KOVA_DB; static only, callable from
// any thread on that thread's own connection.
#pragma once

#include <QVariant>

class QSqlDatabase;
class QSqlQuery;
class BusLine;
class BusStation;
class BusStationLine;
class Link;
class PassengerArriving;

class TransitRows
{
public:
    // Writes the station row; net is the network key (invalid for a single-network file).
    // The failure of the statement is recorded; false then.
    static bool writeBusStation(QSqlDatabase& db, const BusStation& station, const QVariant& net);
    // Writes the line, then each stop followed by its passenger arrivals, then the route
    // numbered from 1; the first failed statement ends the call (recorded, false). With a
    // network key the arrival times are bound as the 32-bit values of the multi-network
    // columns.
    static bool writeBusLine(QSqlDatabase& db, const BusLine& line, const QVariant& net);

    static void read(const QSqlQuery& row, BusLine& line);
    // The station's link is looked up among gNet's registered links (null when not loaded).
    static void read(const QSqlQuery& row, BusStation& station);
    // Every column but linkID, which the caller knows from its select.
    static void read(const QSqlQuery& row, BusStationLine& stop);
    static void read(const QSqlQuery& row, PassengerArriving& passengers);

    // The link of gNet's link table with this id, or null; searched under gNet.tableLock().
    static Link* registeredLink(long linkId);

private:
    // A whole-number column as every reader converts it (DbRowValue::wholeOf).
    static qint64 whole(const QSqlQuery& row, const char* column);
};
