// The store of public transport: bus stations and bus lines with their stops, passenger arrivals and route.
// TransitStoreV5 serves databases of one network (schema versions up to 5), TransitStoreV6 those of several (schema
// 6 and later, every row keyed by its network); NetworkStores makes the one the database needs. Every call answers
// its failures with its value (StoreReply). Writers: with ownTransaction a call runs in a transaction of its own,
// committed only when every statement succeeded and rolled back otherwise (a caller's open transaction is joined);
// without it the caller (the saver) owns the transaction. Failed statements of writers are recorded; readers read a
// failed select as no rows. Records returned are new and the caller's. Id lists append to the caller's list (never
// cleared) and answer false after a failed select, true with nothing appended when the file lacks the table.
// Threads: see RecordStore; gNet's link table is searched under gNet.tableLock() only.
#pragma once

#include "RecordStore.h"

class BusLine;
class BusStation;

class KOVA_DB_EXPORT TransitStore : public RecordStore
{
public:
    using RecordStore::RecordStore;

    // Bus stations: the station row with its kind word stored in English (a station without a link with link id
    // 0); the reader's station has its link from gNet's link table (none when not loaded), null without a row;
    // the list names only stations whose link row exists.
    StoreReply<bool> insertStation(BusStation* station, bool ownTransaction)
    {
        return run([&] { return writeStation(station, ownTransaction); });
    }
    StoreReply<BusStation*> station(long stationId)
    {
        return run([&] { return readStation(stationId); });
    }
    StoreReply<bool> stationIds(QList<long>& ids)
    {
        return run([&] { return appendStationIds(ids); });
    }

    // Bus lines: the line row, then its stops each followed by its passenger arrivals, then its route (serial
    // numbers from 1), each only after everything before succeeded; the first failed row ends the call. The
    // reader's line has the registered links of its route (gNet's link table) and its stops at stations on
    // those links in route order with their passenger arrivals; null without a row or when no route link is
    // registered. The caller owns the line and its station lines.
    StoreReply<bool> insertLine(BusLine* line, bool ownTransaction)
    {
        return run([&] { return writeLine(line, ownTransaction); });
    }
    StoreReply<BusLine*> line(long lineId)
    {
        return run([&] { return readLine(lineId); });
    }
    StoreReply<bool> lineIds(QList<long>& ids)
    {
        return run([&] { return appendLineIds(ids); });
    }

protected:
    virtual bool writeStation(BusStation* station, bool ownTransaction) = 0;
    virtual BusStation* readStation(long stationId) = 0;
    virtual bool appendStationIds(QList<long>& ids) = 0;
    virtual bool writeLine(BusLine* line, bool ownTransaction) = 0;
    virtual BusLine* readLine(long lineId) = 0;
    virtual bool appendLineIds(QList<long>& ids) = 0;
};
