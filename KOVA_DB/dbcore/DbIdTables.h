// The id tables both schema layers allocate from: reserved id blocks per network and
// table, the highest id known per network and table, the key column of each table, and
// the one lock that serialises every user of them (loader threads included).
#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <mutex>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT DbIdTables
{
public:
    DbIdTables() = delete;

    // The lock of the allocators and of the tables below (recursive: an allocator may
    // probe a maximum while holding it).
    static std::recursive_mutex& idMutex();
    // Key column of a table: the one the database declares (mhTablePK, filled by the
    // schema-5 layer's metadata) or else the fixed list; "" for an unknown table.
    static QString keyColumn(const QString& tableName);
    // Largest key value stored in the table (of network netId when multiNet); 0 when
    // none, when the select fails or for a table without a plain key column.
    static long maxId(QSqlDatabase& db, long netId, const QString& tableName, bool multiNet);

    // Network id -> allocator name -> ids reserved and not yet handed out (ascending).
    static QHash<long, QHash<QString, QList<long>>> mhId;
    // Network id -> allocator name -> highest id reserved (block mode) or counted (import).
    static QHash<long, QHash<QString, long>> mhNetMaxId;
    // Table name -> key column declared by the database.
    static QHash<QString, QString> mhTablePK;
};
