#include "CallDbResult.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include "DbConnectionLoss.h"

CallDbResult::CallDbResult(const QString& statement, int insertId, const QString& errorText)
    : statement(statement), insertId(insertId), errorText(errorText)
{}

CallDbResult CallDbResult::refusal(const QString& reason)
{
    CallDbResult result(QString(), 0, reason);
    result.refusedRecord = true;
    return result;
}

namespace {

// Hands a failure on, unless the connection is lost and its loss already reported: on a lost
// connection every statement fails at once, and a save of thousands of records would otherwise
// report (and log, and show) each of them.
void reportOnceIfLost(const QSqlDriver* driver, const QString& statement, int insertId, const QString& error,
                      const CallDbResult::Sink& sink)
{
    if (!DbConnectionLoss::isLost(driver)) {
        sink(CallDbResult(statement, insertId, error));
        qDebug().noquote() << error;
        return;
    }
    QString text;
    if (!DbConnectionLoss::failureToRecord(driver, error, text))
        return;
    sink(CallDbResult(statement, insertId, text));
    qDebug().noquote() << text;
}

} // namespace

// Both checks count a lost server connection as a failure, reported once per loss (see
// DbConnectionLoss).
bool CallDbResult::checkQuery(QSqlQuery& query, const Sink& sink)
{
    // On a lost connection the driver refuses statements without an error of the query's own:
    // the statement did not run, whatever the query says.
    const QSqlError error = query.lastError();
    const QSqlDriver* driver = query.driver();
    if (!error.isValid() && !(driver && !driver->isOpen() && DbConnectionLoss::isLost(driver)))
        return true;
    const QVariant insertId = query.lastInsertId();
    reportOnceIfLost(driver, query.lastQuery(), insertId.isValid() ? insertId.toInt() : 0, error.text(), sink);
    return false;
}

bool CallDbResult::checkDatabase(QSqlDatabase& db, const Sink& sink)
{
    const QSqlError error = db.lastError();
    if (error.isValid() || DbConnectionLoss::isLost(db.driver())) {
        reportOnceIfLost(db.driver(), QString(), 0, error.text(), sink);
        return false;
    }
    if (db.driverName() != QLatin1String("QSQLITE"))
        return true;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select count(*) from IDGenerater"));
    return checkQuery(query, sink);
}
