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
    // True while a network is read on any thread (DbReadSnapshot::begin .. end).
    static bool networkReadUnderway();
    // An id drawn while a network is read: above the table's counter in IDGenerater (of network
    // netId when multiNet), the largest id the table stores and every id known this session,
    // kept in memory only (mhNetMaxId), so that an open writes nothing to the file; a later
    // reservation starts above it. False (recorded) when the counter or the table's largest
    // id is past kMaxIdCounter or the select fails.
    static bool drawDuringRead(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet, long& id);

    // Network id -> allocator name -> ids reserved and not yet handed out (ascending).
    static QHash<long, QHash<QString, QList<long>>> mhId;
    // Network id -> allocator name -> highest id reserved (block mode) or counted (import).
    static QHash<long, QHash<QString, long>> mhNetMaxId;
    // Block mode of the allocator ("__cacheid" of the configuration): ids reserved 100 at a time.
    static bool mbCachedId;
    // Import mode of the allocator (IdTable::setImporting).
    static bool mbImporting;
    // Table name -> key column declared by the database.
    static QHash<QString, QString> mhTablePK;
    // Tables seen by learnTableKeys (its answers are kept until both are cleared).
    static QStringList mlTableName;

    // Learns the tables of an SQLite file and the key column each declares (the network id
    // column and the Net table's keys excepted) into mhTablePK, once: a later call answers from
    // what was learnt until mlTableName is cleared (a new open does).
    static void learnTableKeys(QSqlDatabase& db);
    // Keys of the first generation's id table in their order: the first keys of a new
    // network's id rows as well.
    static const QStringList& firstGenerationKeys();
    // A copy of mhTablePK, taken under the lock.
    static QHash<QString, QString> tableKeys();
};
