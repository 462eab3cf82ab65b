/*
 * Prepares one statement, binds the values to its placeholders in list order and runs it, handing
 * the query to DbFailureList whether or not it could be prepared.
 */
#include "ModelStatements.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include "DbFailureList.h"

namespace modelsql {

bool runBound(QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        DbFailureList::validateQuery(query);
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.exec();
    return DbFailureList::validateQuery(query);
}

} // namespace modelsql
