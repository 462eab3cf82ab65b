#include "CallDbResult.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

CallDbResult::CallDbResult(const QString& statement, int insertId, const QString& errorText)
    : statement(statement), insertId(insertId), errorText(errorText)
{}

CallDbResult CallDbResult::refusal(const QString& reason)
{
    CallDbResult result(QString(), 0, reason);
    result.refusedRecord = true;
    return result;
}

bool CallDbResult::checkQuery(QSqlQuery& query, const Sink& sink)
{
    const QSqlError error = query.lastError();
    if (!error.isValid())
        return true;
    const QVariant insertId = query.lastInsertId();
    sink(CallDbResult(query.lastQuery(), insertId.isValid() ? insertId.toInt() : 0, error.text()));
    qDebug().noquote() << error.text();
    return false;
}

bool CallDbResult::checkDatabase(QSqlDatabase& db, const Sink& sink)
{
    const QSqlError error = db.lastError();
    if (error.isValid()) {
        sink(CallDbResult(QString(), 0, error.text()));
        return false;
    }
    if (db.driverName() != QLatin1String("QSQLITE"))
        return true;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select count(*) from IDGenerater"));
    return checkQuery(query, sink);
}
