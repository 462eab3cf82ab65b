#include "IdListReader.h"

#include <QSqlQuery>
#include <QStringList>

#include "DbRowValue.h"

namespace IdListReader {

bool append(QSqlDatabase& db, const QString& table, const QString& statement, QList<long>& ids,
            const CallDbResult::Sink& sink, IdConversion toId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement)) {
        if (!db.tables(QSql::Tables).contains(table, Qt::CaseInsensitive))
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

} // namespace IdListReader
