// The id tables both schema layers allocate from: reserved id blocks per network and
// table, the highest id known per network and table, the key column of each table, and
// the one lock that serialises every user of them (loader threads included).
#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <mutex>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbIdTables
{
public:
    DbIdTables() = delete;

    // The lock of the allocators and of the tables below (recursive: an allocator may
    // probe a maximum while holding it).
    static std::recursive_mutex& idMutex();
    // Key column of a table: the one the database declares (mhTablePK, filled by
    // learnTableKeys) or else the fixed list; "" for an unknown table.
    static QString keyColumn(const QString& tableName);
    // Largest key value stored in the table (of network netId when multiNet); 0 when
    // none, when the select fails or for a table without a plain key column.
    static long maxId(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet);

    // Largest id counter an allocator accepts from a file or hands out: far above any real
    // network, exact as a double, and leaving room for a block above it, so that a counter is
    // never pushed past the integer range (SQLite would store it as a REAL).
    static constexpr qint64 kMaxIdCounter = qint64(1) << 53;
    // The next id of a network file's table: above the table's counter in IDGenerater (of
    // network netId when multiNet), the largest id the table stores and every id known this
    // session, kept in memory only (mhNetMaxId): neither a read nor an edit writes the file, the
    // save writes the counters (raiseStoredCounter). False (recorded) when the counter or the
    // table's largest id is past kMaxIdCounter or the select fails.
    static bool drawInMemory(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet, long& id);
    // Raises the IDGenerater row of tableName (of network netId when multiNet) to value, making
    // the row when the file has none; a row at or above value stays. False (recorded) when a
    // statement fails.
    static bool raiseStoredCounter(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet, long value);
    // The counters of mhNetMaxId, taken under the lock.
    static QHash<long, QHash<QString, long>> counted();
    // Raises the stored counter of every id counted above what before held (a step of an upgrade
    // that wrote rows with ids it drew): the file then holds the ids its rows use, as after a
    // save. False (recorded) when a statement fails.
    static bool raiseCountersDrawnSince(QSqlDatabase& db, const QHash<long, QHash<QString, long>>& before,
                                        bool multiNet);

    // Network id -> allocator name -> ids reserved and not yet handed out (ascending): left from
    // the block reservation, emptied by an open and the end of an import; nothing reserves now.
    static QHash<long, QHash<QString, QList<long>>> mhId;
    // Network id -> allocator name -> highest id handed out this session (in memory or in an import).
    static QHash<long, QHash<QString, long>> mhNetMaxId;
    // "__cacheid" of the configuration, as read. Kept for the configurations that name it: a file
    // counts its ids in memory and a server draws from its sequences whatever it says.
    static bool mbCachedId;
    // Import mode of the allocator (IdTable::setImporting).
    static bool mbImporting;
    // The database whose ids mhNetMaxId counts (DBTools::forgetOpenedDatabase).
    static QString msCountedDatabase;
    // Table name -> key column declared by the database.
    static QHash<QString, QString> mhTablePK;
    // Tables seen by learnTableKeys (its answers are kept until both are cleared).
    static QStringList mlTableName;

    // Learns the tables of an SQLite file and the key column each declares (the network id
    // column and the Net table's keys excepted; of a key of several columns the first) into mhTablePK, once: a later
    // call answers from what was learnt until mlTableName is cleared (a new open does).
    static void learnTableKeys(QSqlDatabase& db);
    // Keys of the first generation's id table in their order: the first keys of a new
    // network's id rows as well.
    static const QStringList& firstGenerationKeys();
    // A copy of mhTablePK, taken under the lock.
    static QHash<QString, QString> tableKeys();
};
