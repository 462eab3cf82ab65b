#include "DbSharedRead.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>

#include <mutex>
#include <utility>

#include "DbConnectionLoss.h"
#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"
#include "ServerClientCalls.h"

namespace {

// The read kept by hold: its connection by name, by the driver object and by the client
// library's handle (a connection opened again under the same name has neither), and its snapshot.
struct HeldRead
{
    QString connection;
    const QSqlDriver* driver = nullptr;
    const pg_conn* handle = nullptr;
    QString snapshot;
};

std::mutex& heldMutex()
{
    static std::mutex mutex;
    return mutex;
}

HeldRead& heldRead()
{
    static HeldRead held;
    return held;
}

bool isHeldBy(const HeldRead& held, const QSqlDatabase& db)
{
    return held.handle && db.isOpen() && db.connectionName() == held.connection && db.driver() == held.driver &&
           DbConnectionLoss::serverHandle(db.driver()) == held.handle;
}

// The held read, forgotten, when db holds it at snapshot; an empty one otherwise.
HeldRead takeHeld(const QSqlDatabase& db, const QString& snapshot)
{
    std::lock_guard<std::mutex> lock(heldMutex());
    HeldRead& held = heldRead();
    if (!isHeldBy(held, db) || held.snapshot != snapshot)
        return HeldRead();
    return std::exchange(held, HeldRead());
}

} // namespace

QString DbSharedRead::exportSnapshot(QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QPSQL") || !DbReadSnapshot::active(db))
        return QString();
    // Not inside a save point: the server exports no snapshot from a subtransaction.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select pg_export_snapshot()")) && query.next())
        return query.value(0).toString();
    return QString();
}

void DbSharedRead::abandon(QSqlDatabase& db)
{
    DbReadSnapshot::end(db);
    if (!DbReadSnapshot::active(db))
        DbSchemaProbe::forget(db);
    DbSchemaProbe::release();
    db.rollback();
}

bool DbSharedRead::join(QSqlDatabase& db, const QString& snapshot, bool readOnly)
{
    // The name goes into the statement's text (the command takes no bound value): only the
    // server's own form of it, hexadecimal groups joined by "-".
    static const QRegularExpression form(QStringLiteral("^[0-9A-Fa-f]+(-[0-9A-Fa-f]+)*$"));
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen() || !form.match(snapshot).hasMatch())
        return false;
    const HeldRead held = takeHeld(db, snapshot);
    if (held.handle) {
        if (!serverclient::available() || serverclient::transactionStatus(held.handle) != PQTRANS_INTRANS) {
            db.rollback();
            return false;
        }
        DbSchemaProbe::hold();
        DbReadSnapshot::begin(db);
        return true;
    }
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    if (!query.exec(readOnly ? QStringLiteral("set transaction isolation level repeatable read read only")
                             : QStringLiteral("set transaction isolation level repeatable read")) ||
        !query.exec(QStringLiteral("set transaction snapshot '%1'").arg(snapshot))) {
        db.rollback();
        return false;
    }
    DbSchemaProbe::hold();
    DbReadSnapshot::begin(db);
    return true;
}

void DbSharedRead::hold(QSqlDatabase& db, const QString& snapshot)
{
    std::lock_guard<std::mutex> lock(heldMutex());
    heldRead() = HeldRead();
    if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen())
        return;
    heldRead() = HeldRead{db.connectionName(), db.driver(), DbConnectionLoss::serverHandle(db.driver()), snapshot};
}

bool DbSharedRead::holds(const QSqlDatabase& db)
{
    std::lock_guard<std::mutex> lock(heldMutex());
    const HeldRead& held = heldRead();
    return isHeldBy(held, db) && serverclient::available() &&
           serverclient::transactionStatus(held.handle) == PQTRANS_INTRANS;
}

void DbSharedRead::releaseHeld()
{
    HeldRead held;
    {
        std::lock_guard<std::mutex> lock(heldMutex());
        held = std::exchange(heldRead(), HeldRead());
    }
    if (!held.handle || !QSqlDatabase::contains(held.connection))
        return;
    QSqlDatabase db = QSqlDatabase::database(held.connection, false);
    if (isHeldBy(held, db))
        db.rollback();
}
