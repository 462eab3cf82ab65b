#include "NetworkRead.h"

#include <QObject>
#include <QSqlError>
#include <QSqlQuery>

#include "DbFailureList.h"
#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"
#include "WriterTransaction.h"

namespace {

// Gathers what call records into its reply, as a store call does.
template <class F> StoreReply<bool> gathered(F&& call)
{
    QList<CallDbResult> failures;
    bool value = false;
    {
        DbFailureList::Diversion diversion(failures);
        value = call();
    }
    return StoreReply<bool>(value, std::move(failures));
}

} // namespace

StoreReply<bool> NetworkRead::begin(QSqlDatabase& db)
{
    return gathered([&db] {
        const bool server = db.driverName() == QLatin1String("QPSQL");
        // Joined to a transaction the caller holds, the read's end would commit the caller's work.
        if (WriterTransaction::isOpen(db)) {
            DbFailureList::add(
                CallDbResult(QString(), 0,
                             QObject::tr("读取路网时连接 %1 上已有未结束的事务，未开始读取").arg(db.connectionName())));
            return false;
        }
        if (!WriterTransaction::begin(db, &DbFailureList::add))
            return false;
        // The first statement of the transaction fixes its moment: on the server the isolation
        // level, on SQLite a read that takes the shared lock now instead of at the first reader.
        QSqlQuery query(db);
        query.exec(server ? QStringLiteral("set transaction isolation level repeatable read")
                          : QStringLiteral("select count(*) from sqlite_master"));
        if (DbFailureList::validateQuery(query)) {
            DbSchemaProbe::hold();
            DbReadSnapshot::begin(db);
            return true;
        }
        query.finish();
        db.rollback();
        return false;
    });
}

StoreReply<bool> NetworkRead::end(QSqlDatabase& db)
{
    return gathered([&db] {
        DbReadSnapshot::end(db);
        // Statements prepared on this connection must not outlive it: a later connection of the
        // same name (the loader's clones of each pass) would run them on a closed one.
        if (!DbReadSnapshot::active(db))
            DbSchemaProbe::forget(db);
        DbSchemaProbe::release();
        if (!db.isOpen()) {
            // A connection lost in the read (the driver counts it closed): nothing to end on the
            // server, and the loss is the read's failure.
            DbFailureList::validateDatabase(db);
            return false;
        }
        if (db.commit())
            return true;
        // Through the check that reports a lost connection once.
        if (DbFailureList::validateDatabase(db))
            DbFailureList::add(CallDbResult(QString(), 0, db.lastError().text()));
        db.rollback();
        return false;
    });
}
