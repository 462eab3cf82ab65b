/*
 * Reads and replaces the JSON document over the shared connection gDB. Both calls check first that
 * the database is open; the write also turns away a database of several networks, then creates the
 * table if needed, empties it and inserts one row, all in one transaction.
 */
#include "InteractionSqlOperate.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "DbConnections.h"
#include "NetworkLayout.h"

namespace {
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

QJsonObject InteractionSqlOperate::readConfigJson()
{
    if (!gDB.isOpen())
        return QJsonObject();
    QSqlQuery query(gDB);
    // A missing table makes exec fail and an empty one makes next fail; both end in the empty
    // object, so a caller cannot tell these cases apart.
    if (!query.exec(QStringLiteral("SELECT jsonData FROM ") + tableName()) || !query.next())
        return QJsonObject();
    const QJsonDocument document = QJsonDocument::fromJson(query.value(0).toByteArray());
    return document.isObject() ? document.object() : QJsonObject();
}

bool InteractionSqlOperate::writeConfigJson(const QJsonObject& document, QString* error)
{
    if (!gDB.isOpen()) {
        setError(error, QStringLiteral("no network database is open"));
        return false;
    }
    if (NetworkLayout::holdsSeveralNetworks(gDB)) {
        setError(error, QStringLiteral("a database of several networks keeps no interaction rules"));
        return false;
    }
    // Without a transaction a failure after the DELETE would leave the table without its row.
    if (!gDB.transaction()) {
        setError(error, gDB.lastError().text());
        return false;
    }
    QSqlQuery query(gDB);
    bool ok = query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS InteractionConfig (jsonData BLOB)")) &&
              query.exec(QStringLiteral("DELETE FROM InteractionConfig"));
    if (ok) {
        ok = query.prepare(QStringLiteral("INSERT OR REPLACE INTO InteractionConfig (jsonData) VALUES (:config_data)"));
        if (ok) {
            query.bindValue(QStringLiteral(":config_data"), QJsonDocument(document).toJson(QJsonDocument::Indented));
            ok = query.exec();
        }
    }
    if (ok && gDB.commit())
        return true;
    // Taken before the rollback. When the commit is what failed, the query itself carries no error
    // and the connection's text is reported.
    setError(error, query.lastError().isValid() ? query.lastError().text() : gDB.lastError().text());
    gDB.rollback();
    return false;
}
