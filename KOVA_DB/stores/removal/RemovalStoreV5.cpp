// The removal of the network of a single-network database.
#include "RemovalStoreV5.h"

#include <QStringList>

#include "CustomerNet.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSchema.h"
#include "IModelNet.h"

bool RemovalStoreV5::removeRows(bool ownTransaction, const NetRowOwners& owners)
{
    QSqlDatabase& db = connection();
    // A caller's open transaction is joined, never rolled back or closed.
    if (ownTransaction && !beginWriterTransaction()) {
        DbFailureList::validateDatabase(db);
        return false;
    }

    // The plug-in's and the models' writes join the transaction; a failure they record fails the
    // save (the store gathers what they record).
    QList<CallDbResult> theirs;
    {
        DbFailureList::Diversion diversion(theirs);
        if (owners.plugin)
            owners.plugin->deleteCustomerData();
        if (owners.models)
            owners.models->deleteCustomerData();
    }
    for (const CallDbResult& failure : qAsConst(theirs))
        DbFailureList::add(failure);
    bool ok = theirs.isEmpty();

    QStringList tables = DbSchema::networkTables();
    tables += DbSchema::looselyKeyedNetworkTables();
    // Every delete is checked. A table an older file does not have holds no rows to delete.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    for (const QString& name : qAsConst(tables)) {
        if (!ok)
            break;
        if (sqlite && !DBTools::hasTable(db, name))
            continue;
        ok = execChecked(QStringLiteral("delete from %1").arg(name));
    }
    return ownTransaction ? commitOrRollback(ok) : ok;
}
