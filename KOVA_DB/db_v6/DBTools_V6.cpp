// Frame of the multi-network layer: ids per network and table, statement and
// connection checks, the backup connection, the change log and the display switches.
#include "DBTools_V6.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Configuration.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "DbTransaction.h"
#include "IdListReader.h"
#include "Net.h"
#include "PendingRoadLanes.h"
#include "WriterTransaction.h"

QList<CallDbResult>& DBTools_V6::mlCallDbResult = DbFailureList::mlFailures;

void DBTools_V6::resetState()
{
    PendingRoadLanes::forget();
    DbFailureList::clear();
}
const char* const DBTools_V6::kBackupConnection = "kova_backup";

// ------------------------------------------------------------------------------------
// Checks
// ------------------------------------------------------------------------------------

void DBTools_V6::addCallDbResult(const CallDbResult& result)
{
    DbFailureList::add(result);
}

bool DBTools_V6::validateQuery(QSqlQuery& query)
{
    return DbFailureList::validateQuery(query);
}

bool DBTools_V6::validateDatabase(QSqlDatabase& db)
{
    return DbFailureList::validateDatabase(db);
}

// ------------------------------------------------------------------------------------
// Helpers
// ------------------------------------------------------------------------------------

QVariant DBTools_V6::columnValue(const QSqlQuery& query, const QString& column)
{
    return DbRowValue::column(query, column);
}

QSqlQuery& DBTools_V6::preparedStatement(QSqlDatabase& db, const QString& statement, std::unique_ptr<QSqlQuery>& own)
{
    return DbSchemaProbe::preparedStatement(db, statement, own);
}

bool DBTools_V6::tableExists(QSqlDatabase& db, const QString& table)
{
    return DbSchemaProbe::tableExists(db, table);
}

bool DBTools_V6::tableHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return DbSchemaProbe::tableHasColumn(db, table, column);
}

QStringList DBTools_V6::tableColumns(QSqlDatabase& db, const QString& table)
{
    return DbSchemaProbe::tableColumns(db, table);
}

bool DBTools_V6::appendNetIds(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids)
{
    return IdListReader::appendOfNetwork(db, netId, table, idColumn, ids, &DbFailureList::add);
}

bool DBTools_V6::beginOwnTransaction(QSqlDatabase& db)
{
    return DbTransaction::beginOwn(db);
}

bool DBTools_V6::expectedRowFound(QSqlQuery& row, const char* reader, long netId, long id)
{
    if (!DbFailureList::validateQuery(row))
        return false;
    if (row.next())
        return true;
    recordMissingRow(reader, netId, id, row.lastQuery());
    return false;
}

void DBTools_V6::recordMissingRow(const char* reader, long netId, long id, const QString& statement)
{
    const QString text =
        QStringLiteral("DBTools_V6::%1: no row of id %2 in network %3").arg(QLatin1String(reader)).arg(id).arg(netId);
    DbFailureList::add(CallDbResult(statement, id, text));
}

bool DBTools_V6::finishOwnTransaction(QSqlDatabase& db, bool ok)
{
    return DbTransaction::finishOwn(db, ok);
}

// ------------------------------------------------------------------------------------
// Id allocator
// ------------------------------------------------------------------------------------

bool DBTools_V6::getIDByTableName(QSqlDatabase& db, long netId, const QString& tableName, long& id)
{
    std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return reserveSqliteId(db, netId, tableName, id);
    if (driver == QLatin1String("QPSQL")) {
        // One sequence per table serves every network; tables without one share the
        // general sequence.
        if (DbIdentifier::isPlain(tableName) &&
            nextSequenceValue(db, QStringLiteral("seq_%1_id").arg(tableName.toLower()), id))
            return true;
        return nextSequenceValue(db, QStringLiteral("seq_table_id"), id);
    }
    // No allocator for other drivers: no id was delivered.
    qWarning() << "DBTools_V6::getIDByTableName: no id allocator for driver" << driver;
    return false;
}

bool DBTools_V6::reserveSqliteId(QSqlDatabase& db, long netId, const QString& tableName, long& id)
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

bool DBTools_V6::nextSequenceValue(QSqlDatabase& db, const QString& sequence, long& id)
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

// ------------------------------------------------------------------------------------
// Backup connection
// ------------------------------------------------------------------------------------

bool DBTools_V6::openDatabaseForBackup(QSqlDatabase& db, const QString& path, bool flag)
{
    Q_UNUSED(flag)
    const QString name = QString::fromLatin1(kBackupConnection);
    if (db.connectionName() == name) {
        db.close();
        db = QSqlDatabase();
    }
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setDatabaseName(path);
    db.open();
    return validateDatabase(db);
}
