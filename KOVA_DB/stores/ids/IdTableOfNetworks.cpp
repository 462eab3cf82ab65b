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
    // A file is written by its save only (writeBack): its ids are counted in memory.
    if (driver == QLatin1String("QSQLITE"))
        return DbIdTables::drawInMemory(db, netId, tableName, true, id);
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
