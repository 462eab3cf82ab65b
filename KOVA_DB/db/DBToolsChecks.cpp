// Statement and connection checks, the failure list and the table probes.
#include "DBTools.h"

#include <QDebug>
#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "Configuration.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbSchemaProbe.h"
#include "Net.h"
#include "SpecialWords.h"
#include "WriterTransaction.h"

namespace {
// The PRAGMA listing a table's columns; false for a name that is not a plain identifier
// (SQLite has no way to bind it).
bool dbCoreTableInfo(QSqlDatabase& db, QSqlQuery& query, const QString& table)
{
    QString tableText;
    return DbIdentifier::quote(db, table, tableText) &&
           query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tableText));
}
} // namespace

void DBTools::addCallDbResult(const CallDbResult& result)
{
    DbFailureList::add(result);
}

bool DBTools::validateQuery(QSqlQuery& query)
{
    return DbFailureList::validateQuery(query);
}

bool DBTools::validateDatabase(QSqlDatabase& db)
{
    return DbFailureList::validateDatabase(db);
}

}






