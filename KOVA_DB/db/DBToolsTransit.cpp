// Writers of single-network databases for public transport (bus stations, bus lines with
// their stops, passenger arrivals and route), drawing layers and network rows. Each hands
// its call to DBTools_V6 on a database of schema 6 or later, except the object and global
// forms of insertNet, which run their own statement on every schema.
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "LayerDbInfo.h"
#include "Link.h"
#include "Net.h"

namespace dbtransit {

// Runs a bound statement and records its failure.
inline bool execTransitRecorded(QSqlQuery& query)
{
    query.exec();
    return DBTools::validateQuery(query);
}

} // namespace dbtransit

// ------------------------------------------------------------------------------------
// Bus stations and lines
// ------------------------------------------------------------------------------------

// ------------------------------------------------------------------------------------
// Layers
// ------------------------------------------------------------------------------------

bool DBTools::insertLayerInfo(QSqlDatabase& db, long netId, LayerDbInfo info, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertLayerInfo(db, netId, info, ownTransaction);
    if (ownTransaction && !beginTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into LayerInfo(id, name, height, visible, locked) "
                                 "values(:id, :name, :height, :visible, :locked)"));
    query.bindValue(QStringLiteral(":id"), qlonglong(info.id));
    query.bindValue(QStringLiteral(":name"), info.name);
    query.bindValue(QStringLiteral(":height"), info.height);
    query.bindValue(QStringLiteral(":visible"), info.visible);
    query.bindValue(QStringLiteral(":locked"), info.locked);
    const bool ok = dbtransit::execTransitRecorded(query);
    return ownTransaction ? (commitOrRollback(db, ok) && validateDatabase(db)) : ok;
}
