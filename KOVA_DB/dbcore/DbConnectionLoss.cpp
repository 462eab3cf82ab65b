#include "DbConnectionLoss.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <mutex>

#include "DbFailureList.h"
#include "ServerClientCalls.h"

namespace {

// A connection is known by its handle; its note goes when the client library frees it, so a
// handle made again at the same address starts without one.
using LossKey = quintptr;

struct NotedLosses
{
    std::mutex mutex;
    QHash<LossKey, QString> texts;
};

NotedLosses& notedLosses()
{
    static NotedLosses losses;
    return losses;
}

LossKey lossKeyOf(PGconn* connection)
{
    return reinterpret_cast<quintptr>(connection);
}

int onLostConnectionEvent(PGEventId id, void* info, void*)
{
    if (id == PGEVT_CONNDESTROY)
        DbConnectionLoss::forget(static_cast<PGEventConnDestroy*>(info)->conn);
    return 1;
}

} // namespace

pg_conn* DbConnectionLoss::serverHandle(const QSqlDriver* driver)
{
    // Not isOpen(): the driver counts a connection whose link broke as closed, and the handle
    // is what tells why.
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

bool DbConnectionLoss::isLost(const QSqlDriver* driver)
{
    PGconn* connection = serverHandle(driver);
    return connection && serverclient::status(connection) == CONNECTION_BAD;
}

QString DbConnectionLoss::unknownCommitOutcomeText()
{
    return QObject::tr("提交时与数据库服务器的连接断开，保存结果未知：网络可能已经保存，也可能没有保存。"
                       "请重新连接并打开该网络查看后再保存");
}

void DbConnectionLoss::recordCommitFailure(QSqlDatabase& db)
{
    if (isLost(db.driver())) {
        DbFailureList::add(CallDbResult(QStringLiteral("COMMIT"), 0, unknownCommitOutcomeText()));
        DbFailureList::validateDatabase(db);
        return;
    }
    const QString driverText = db.lastError().isValid() ? db.lastError().text().trimmed() : QString();
    DbFailureList::add(CallDbResult(QStringLiteral("COMMIT"), 0,
                                    driverText.isEmpty() ? QObject::tr("提交保存失败，网络未保存") : driverText));
}

bool DbConnectionLoss::failureToRecord(const QSqlDriver* driver, const QString& error, QString& text)
{
    PGconn* connection = serverHandle(driver);
    if (!connection) {
        text = error;
        return true;
    }
    NotedLosses& losses = notedLosses();
    std::lock_guard<std::mutex> lock(losses.mutex);
    QString& noted = losses.texts[lossKeyOf(connection)];
    if (noted.isEmpty()) {
        serverclient::registerEventProc(connection, &onLostConnectionEvent, "kova connection loss", nullptr);
        // The client library's own words say why (the driver's, after the first failure, only
        // that it has no connection).
        const QString cause = QString::fromLocal8Bit(serverclient::errorMessage(connection)).trimmed();
        noted = QObject::tr("与数据库服务器的连接已断开，其后的操作均未执行: %1")
                    .arg(cause.isEmpty() ? error.trimmed() : cause);
    } else if (DbFailureList::contains(noted))
        return false;
    text = noted;
    return true;
}

void DbConnectionLoss::noteCause(pg_conn* connection, const QString& text)
{
    if (!connection)
        return;
    NotedLosses& losses = notedLosses();
    std::lock_guard<std::mutex> lock(losses.mutex);
    losses.texts.insert(lossKeyOf(connection), text);
}

void DbConnectionLoss::forget(pg_conn* connection)
{
    NotedLosses& losses = notedLosses();
    std::lock_guard<std::mutex> lock(losses.mutex);
    losses.texts.remove(lossKeyOf(connection));
}
