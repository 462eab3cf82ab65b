#include "IdListReader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "DbRowChecks.h"
#include "DbRowValue.h"

namespace IdListReader {

bool append(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids,
            const CallDbResult::Sink& sink, IdConversion toId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        // Only the engine's own "no such table" means a file of an earlier release. Asking the
        // catalogue instead fails as well inside a transaction the server aborted (after a
        // statement timeout, say), and an empty answer would turn a failed read into "no rows".
        const QSqlError error = query.lastError();
        const QString driver = db.driverName();
        bool missing = false;
        if (driver == QLatin1String("QPSQL"))
            missing = error.nativeErrorCode() == QLatin1String("42P01"); // undefined_table
        else if (driver == QLatin1String("QSQLITE"))
            missing = error.databaseText().contains(QLatin1String("no such table"), Qt::CaseInsensitive);
        else
            missing = !db.tables(QSql::Tables).contains(table, Qt::CaseInsensitive);
        if (missing)
            return true;
        return CallDbResult::checkQuery(query, sink);
    }
    QList<long> read;
    while (query.next())
        read.append(static_cast<long>(toId ? toId(query.value(0)) : DbRowValue::wholeOf(query.value(0))));
    // A row that cannot be stepped over (a damaged page) ends the select with an error.
    if (!CallDbResult::checkQuery(query, sink))
        return false;
    ids.append(read);
    return true;
}

bool appendChecked(QSqlDatabase& db, long netId, const QString& table, const QString& statement, QList<long>& ids,
                   const CallDbResult::Sink& sink, IdConversion toId)
{
    return DbRowChecks::checkBeforeRead(db, netId, sink) && append(db, table, statement, ids, sink, toId);
}

bool appendOfNetwork(QSqlDatabase& db, long netId, const char* table, const char* idColumn, QList<long>& ids,
                     const CallDbResult::Sink& sink)
{
    const QString column = QLatin1String(idColumn);
    return appendChecked(db, netId, QLatin1String(table),
                         QStringLiteral("select %1 from %2 where NetId = %3 order by %1")
                             .arg(column, QLatin1String(table), QString::number(qlonglong(netId))),
                         ids, sink);
}

} // namespace IdListReader
