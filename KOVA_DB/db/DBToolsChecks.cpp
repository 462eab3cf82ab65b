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
