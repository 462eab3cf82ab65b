// The removal of one network of a multi-network database.
#include "RemovalStoreV6.h"

#include <QDebug>
#include <QSqlQuery>
#include <QVariant>

#include "CustomerNet.h"
#include "DbFailureList.h"
#include "DbIdentifier.h"
#include "DbSchema.h"
#include "DbSchemaProbe.h"
#include "KovaGlobals.h"

namespace {
// The table's name as statement text; false, recorded, for a name that is not plain.
bool quotedTable(const QSqlDatabase& db, const QString& table, QString& text)
{
    if (DbIdentifier::quote(db, table, text))
        return true;
    DbFailureList::add(CallDbResult(QString(), 0, QObject::tr("无效的表名: %1").arg(table)));
    return false;
}
} // namespace

bool RemovalStoreV6::deleteNetRows(const QString& table, const QStringList& existing)
{
    if (!existing.contains(table, Qt::CaseInsensitive))
        return true; // nothing stored, nothing to delete
    QSqlDatabase& db = connection();
    QString tableText;
    if (!quotedTable(db, table, tableText))
        return false;
    QSqlQuery query(db);
    const bool queryPrepared = query.prepare(QStringLiteral("delete from %1 where NetId = :netId").arg(tableText));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    if (queryPrepared)
        query.exec();
    return DbFailureList::validateQuery(query);
}

bool RemovalStoreV6::deleteLooselyKeyedRows(const QString& table, const QStringList& existing, bool onlyNetwork)
{
    if (!existing.contains(table, Qt::CaseInsensitive))
        return true;
    QSqlDatabase& db = connection();
    if (onlyNetwork) {
        // Every row belongs to this network, whatever its network column says.
        QString tableText;
        if (!quotedTable(db, table, tableText))
            return false;
        QSqlQuery query(db);
        query.exec(QStringLiteral("delete from %1").arg(tableText));
        return DbFailureList::validateQuery(query);
    }
    if (!DbSchemaProbe::tableHasColumn(db, table, QStringLiteral("NetId"))) {
        qWarning() << "removing a network:" << table
                   << "has no network column; its rows cannot be told apart and are kept";
        return true;
    }
    return deleteNetRows(table, existing);
}

bool RemovalStoreV6::lockNetworkForSave()
{
    QSqlDatabase& db = connection();
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    // The two-key form keeps these locks apart from any other user of the server's
    // advisory locks: the first key names this kind of lock ("KOVA").
    constexpr qint32 kSaveLockSpace = 0x4B4F5641;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select pg_advisory_xact_lock(:space, :net)"));
    query.bindValue(QStringLiteral(":space"), kSaveLockSpace);
    query.bindValue(QStringLiteral(":net"), static_cast<qint32>(netId()));
    query.exec();
    return DbFailureList::validateQuery(query);
}

bool RemovalStoreV6::removeRows(bool ownTransaction, const NetRowOwners& owners)
{
    QSqlDatabase& db = connection();
    if (ownTransaction) {
        // A caller's open transaction is joined, never rolled back or closed.
        if (!beginOwnTransaction())
            return false;
        if (!DbFailureList::validateDatabase(db))
            return finishOwnTransaction(false);
    }

    if (!lockNetworkForSave()) {
        if (ownTransaction)
            db.rollback();
        return false;
    }

    if (owners.plugin)
        owners.plugin->deleteCustomerData();

    // The first failed statement ends the removal.
    const QStringList existing = db.tables(QSql::Tables);
    bool ok = true;
    for (const QString& table : DbSchema::networkTables())
        ok = ok && deleteNetRows(table, existing);

    // Does the database hold any other network?
    bool onlyNetwork = false;
    if (ok) {
        QSqlQuery others(db);
        const bool othersPrepared = others.prepare(QStringLiteral("select count(*) from Net where NetId <> :netId"));
        others.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
        if (othersPrepared && others.exec() && others.next())
            onlyNetwork = others.value(0).toLongLong() == 0;
        else
            ok = DbFailureList::validateQuery(others);
    }
    // The loosely keyed tables are cleared too: otherwise the second save of the same
    // network collides with its own rows.
    for (const QString& table : DbSchema::looselyKeyedNetworkTables())
        ok = ok && deleteLooselyKeyedRows(table, existing, onlyNetwork);

    if (ownTransaction)
        return finishOwnTransaction(ok);
    return ok;
}
