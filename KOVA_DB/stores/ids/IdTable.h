// The id table of the open network: the next id per table name. A network file's ids are
// counted in memory above every id the file holds or the session handed out, and written into
// IDGenerater by the save only (writeBack), so that an edit, or one undone, leaves the file as it
// was; a PostgreSQL server draws from its sequences; a bulk import counts in memory, and its
// counters reach a file with the save as well (a server's when the import ends). The counters
// are shared by every connection and thread (DbIdTables) and one recursive lock serialises every
// user, loader threads included.
//
// An id table draws for the network open when it is made (the id of gNet) on the schema version
// kept for it (NetworkFile::schemaVersion), over the connection it is given: the caller's, not owned. Make
// one where the ids are drawn; the document's stores hold one (NetworkStores::idTable).
//
// Every call answers its failures with its value (StoreReply); nothing is recorded elsewhere.
#pragma once
#include <QSqlDatabase>
#include <QString>

#include "RecordStore.h"

class KOVA_DB_EXPORT IdTable : public RecordStore
{
public:
    explicit IdTable(QSqlDatabase& db);

    // The next id for tableName into id; false when none could be drawn.
    StoreReply<bool> draw(const QString& tableName, long& id)
    {
        return run([&] { return drawId(tableName, id); });
    }
    // An id of the general counter (the sequence seq_table_id on a server).
    StoreReply<bool> drawShared(long& id)
    {
        return run([&] { return drawSharedId(id); });
    }
    // Raises the IDGenerater rows of a file to the ids this session handed out (SQLite only; true
    // elsewhere), in a transaction of its own when ownTransaction. The save calls it.
    StoreReply<bool> writeBack(bool ownTransaction)
    {
        return run([&] { return writeBackReserved(ownTransaction); });
    }
    // Largest key value over the tables of a PostgreSQL schema ("" means "public"); 0 and true
    // on SQLite.
    StoreReply<bool> maxIdOfAllTables(long& maxId, const QString& schemaName)
    {
        return run([&] { return readMaxIdOfAllTables(maxId, schemaName); });
    }
    // Restarts the sequences of a PostgreSQL database above the ids its tables hold (those of
    // nets, links, lanes, connectors and vertices, and the general one above every key of the
    // schema, "" meaning "public"); true and nothing done on SQLite.
    StoreReply<bool> restartSequences(const QString& schemaName)
    {
        return run([&] { return restartServerSequences(schemaName); });
    }
    // Bulk-import mode: ids are counted in memory from the counters the network has. Switched
    // off, a network file keeps them in memory for its save (writeBack), nothing is written; a
    // server's IDGenerater rows take them then. Switching it off clears the layer's failure list
    // first: the reply carries the write-back's failures only. True when nothing changes.
    StoreReply<bool> setImporting(bool importing);
    static bool isImporting();

    // The next id of tableName in network netId of a database of several networks (a file counts
    // in memory as draw does, a server draws from "seq_<table>_id" or "seq_table_id"). False
    // (id 0 on SQLite, id unchanged otherwise) when no id could be drawn (recorded); callers
    // must not use it then.
    static bool drawOfNetwork(QSqlDatabase& db, long netId, const QString& tableName, long& id);

    // Key column of a table ("" for an unknown table).
    static QString keyColumn(const QString& tableName);
    // Largest key value stored in the table (of network netId on schema 6); 0 when none.
    static long maxStoredId(QSqlDatabase& db, long netId, const QString& tableName);

    // Test seam of the allocator: the nth draw from now on fails (false, a failure answered)
    // and every other draw behaves as usual; 0 switches it off. drawsForTest() counts the draws
    // since the last failDrawForTest. NetworkStores::resetState clears both.
    static void failDrawForTest(int nth);
    static int drawsForTest();

private:
    // drawOfNetwork by driver.
    static bool nextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id);
    bool drawId(const QString& tableName, long& id);
    bool drawFromSequences(const QString& tableName, long& id);
    bool drawSharedId(long& id);
    bool writeBackReserved(bool ownTransaction);
    bool readMaxIdOfAllTables(long& maxId, const QString& schemaName);
    bool switchImporting(bool importing);
    bool restartServerSequences(const QString& schemaName);
};
