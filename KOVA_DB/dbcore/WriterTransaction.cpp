#include "WriterTransaction.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <mutex>

#include <sqlite3.h>

#include "DbConnectionLoss.h"
#include "DbEngineHandle.h"

namespace {

struct OpenWriters
{
    std::mutex mutex;
    // Connection name -> the writer transactions open on it, innermost last: the savepoint
    // name of a joined one, an empty text for an own transaction.
    QHash<QString, QStringList> byConnection;
};

OpenWriters& openWriters()
{
    static OpenWriters writers;
    return writers;
}

// The engine's handle of an SQLite connection; null for other drivers.
sqlite3* sqliteHandle(QSqlDatabase& db)
{
    return static_cast<sqlite3*>(DbEngineHandle::of(db));
}

bool run(QSqlDatabase& db, const QString& statement, const CallDbResult::Sink& sink)
{
    QSqlQuery query(db);
    query.exec(statement);
    return sink ? CallDbResult::checkQuery(query, sink) : !query.lastError().isValid();
}

// The connection's error, through the check that reports a lost connection once; a failure
// without an error text of the driver's is still reported.
void reportConnectionError(QSqlDatabase& db, const CallDbResult::Sink& sink)
{
    if (CallDbResult::checkDatabase(db, sink))
        sink(CallDbResult(QString(), 0, db.lastError().text()));
}

void push(QSqlDatabase& db, const QString& savepoint)
{
    OpenWriters& writers = openWriters();
    std::lock_guard<std::mutex> lock(writers.mutex);
    writers.byConnection[db.connectionName()].append(savepoint);
}

// Outside any transaction nothing can be open: forgets entries a writer left behind.
void forgetOpenWriters(QSqlDatabase& db)
{
    OpenWriters& writers = openWriters();
    std::lock_guard<std::mutex> lock(writers.mutex);
    writers.byConnection.remove(db.connectionName());
}

QString nextSavepointName(QSqlDatabase& db)
{
    OpenWriters& writers = openWriters();
    std::lock_guard<std::mutex> lock(writers.mutex);
    return QStringLiteral("kova_writer_%1").arg(writers.byConnection.value(db.connectionName()).size() + 1);
}

} // namespace

namespace WriterTransaction {

bool isOpen(QSqlDatabase& db)
{
    if (sqlite3* handle = sqliteHandle(db))
        return sqlite3_get_autocommit(handle) == 0;
    if (!db.isOpen())
        return false;
    // A savepoint is only accepted inside a transaction block.
    if (!run(db, QStringLiteral("SAVEPOINT kova_probe"), nullptr))
        return false;
    run(db, QStringLiteral("RELEASE SAVEPOINT kova_probe"), nullptr);
    return true;
}

bool begin(QSqlDatabase& db, const CallDbResult::Sink& sink)
{
    const QString savepoint = nextSavepointName(db);
    bool joined = false;
    if (sqlite3* handle = sqliteHandle(db)) {
        joined = sqlite3_get_autocommit(handle) == 0;
        if (joined && !run(db, QStringLiteral("SAVEPOINT %1").arg(savepoint), sink))
            return false;
    } else if (db.isOpen()) {
        // Outside a transaction block the savepoint is refused (and changes nothing).
        joined = run(db, QStringLiteral("SAVEPOINT %1").arg(savepoint), nullptr);
    }
    if (joined) {
        push(db, savepoint);
        return true;
    }
    forgetOpenWriters(db);
    if (!db.transaction()) {
        if (sink)
            reportConnectionError(db, sink);
        return false;
    }
    push(db, QString());
    return true;
}

bool finish(QSqlDatabase& db, bool ok, const CallDbResult::Sink& sink)
{
    QString savepoint;
    bool known = false;
    {
        OpenWriters& writers = openWriters();
        std::lock_guard<std::mutex> lock(writers.mutex);
        auto it = writers.byConnection.find(db.connectionName());
        if (it != writers.byConnection.end() && !it->isEmpty()) {
            savepoint = it->takeLast();
            known = true;
            if (it->isEmpty())
                writers.byConnection.erase(it);
        }
    }
    if (known && !savepoint.isEmpty()) {
        // Joined: only the writer's own rows are at stake.
        if (ok && run(db, QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint), sink))
            return true;
        run(db, QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(savepoint), sink);
        run(db, QStringLiteral("RELEASE SAVEPOINT %1").arg(savepoint), sink);
        return false;
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    // A server lost during the commit may have stored the writer's rows or not: said so first.
    if (sink && DbConnectionLoss::isLost(db.driver()))
        sink(CallDbResult(QStringLiteral("COMMIT"), 0, DbConnectionLoss::unknownCommitOutcomeText()));
    if (sink)
        reportConnectionError(db, sink);
    db.rollback();
    return false;
}

} // namespace WriterTransaction
