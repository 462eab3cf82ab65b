// The allocator of databases of several networks: ids per network and table.
#include "IdTable.h"

#include <QDebug>
#include <QObject>
#include <QSqlQuery>

#include <algorithm>
#include <mutex>

#include "CallDbResult.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"

bool IdTable::drawOfNetwork(QSqlDatabase& db, long netId, const QString& tableName, long& id)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return reserveNetworkId(db, netId, tableName, id);
    if (driver == QLatin1String("QPSQL")) {
        // One sequence per table serves every network; tables without one share the
        // general sequence.
        if (DbIdentifier::isPlain(tableName) &&
            nextSequenceValue(db, QStringLiteral("seq_%1_id").arg(tableName.toLower()), id))
            return true;
        return nextSequenceValue(db, QStringLiteral("seq_table_id"), id);
    }
    // No allocator for other drivers: no id was delivered.
    qWarning() << "IdTable::drawOfNetwork: no id allocator for driver" << driver;
    return false;
}

bool IdTable::reserveNetworkId(QSqlDatabase& db, long netId, const QString& tableName, long& id)
{
    QList<long>& cache = DbIdTables::mhId[netId][tableName];
    bool reserved = true;
    if (cache.isEmpty()) {
        reserved = false;
        QSqlQuery select(db);
        const bool selectPrepared = select.prepare(
            QStringLiteral("select ID from IDGenerater where NetId = :netId and TableName = :tableName"));
        select.bindValue(QStringLiteral(":netId"), qlonglong(netId));
        select.bindValue(QStringLiteral(":tableName"), tableName);
        const bool selected = selectPrepared && select.exec();
        DbFailureList::validateQuery(select);
        if (selected) {
            const bool hasRow = select.next();
            const long stored = hasRow ? select.value(0).toLongLong() : 0;
            const bool counterIsWhole = !hasRow || select.value(0).userType() != QMetaType::Double;
            select.finish();
            // Never hand out an id at or below one already stored in the table or
            // reserved earlier in this session, whether or not the counter row exists.
            long& known = DbIdTables::mhNetMaxId[netId][tableName];
            const long floor = std::max(DbIdTables::maxId(db, netId, tableName, true), known);
            const long base = std::max(stored, floor);
            // Past the bound the counter cannot grow by a block without leaving the integer
            // range (SQLite would store it as a REAL).
            if (!counterIsWhole || base >= DbIdTables::kMaxIdCounter) {
                DbFailureList::add(CallDbResult(QStringLiteral("IDGenerater"), 0,
                                                QObject::tr("表 %1 的编号计数 %2 超出范围 (0 .. %3)")
                                                    .arg(tableName)
                                                    .arg(base)
                                                    .arg(DbIdTables::kMaxIdCounter)));
                id = 0;
                return false;
            }
            QSqlQuery write(db);
            bool writePrepared = false;
            if (hasRow)
                writePrepared = write.prepare(
                    QStringLiteral("update IDGenerater set ID = :id where NetId = :netId and TableName = :tableName"));
            else
                writePrepared = write.prepare(QStringLiteral("insert into IDGenerater(NetId, TableName, ID) "
                                                             "values(:netId, :tableName, :id)"));
            write.bindValue(QStringLiteral(":id"), qlonglong(base + kIdBlockSize));
            write.bindValue(QStringLiteral(":netId"), qlonglong(netId));
            write.bindValue(QStringLiteral(":tableName"), tableName);
            if (writePrepared)
                write.exec();
            if (DbFailureList::validateQuery(write)) {
                for (long i = 1; i <= kIdBlockSize; ++i)
                    cache.append(base + i);
                known = base + kIdBlockSize;
                reserved = true;
            }
        }
    }
    if (cache.isEmpty()) {
        id = 0;
        return false;
    }
    id = cache.takeFirst();
    return reserved;
}

bool IdTable::nextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id)
{
    // Ask the catalogue first: a failing nextval would abort the caller's transaction.
    QSqlQuery probe(db);
    const bool probePrepared =
        probe.prepare(QStringLiteral("select c.relname from pg_class c where c.relkind = 'S' and c.relname = :name "
                                     "and pg_table_is_visible(c.oid)"));
    probe.bindValue(QStringLiteral(":name"), sequence);
    if (!(probePrepared && probe.exec()) || !probe.next()) {
        DbFailureList::validateQuery(probe);
        return false;
    }
    probe.finish();
    QString sequenceText;
    if (!DbIdentifier::quote(db, sequence, sequenceText, true))
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select nextval('%1')").arg(sequenceText)) || !query.next()) {
        DbFailureList::validateQuery(query);
        return false;
    }
    id = query.value(0).toLongLong();
    return true;
}
