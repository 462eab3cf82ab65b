// The layers of a multi-network database.
#include "DBTools_V6.h"

#include <QSqlError>
#include <QSqlQuery>

#include "DbFailureList.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "LayerDbInfo.h"

// ------------------------------------------------------------------------------------
// Layers
// ------------------------------------------------------------------------------------

bool DBTools_V6::insertLayerInfo(QSqlDatabase& db, long netId, LayerDbInfo info, bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction(db))
        return false;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into LayerInfo(netId, id, name, height, visible, locked) "
                                 "values(:netId, :id, :name, :height, :visible, :locked)"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":id"), qlonglong(info.id));
    query.bindValue(QStringLiteral(":name"), info.name);
    query.bindValue(QStringLiteral(":height"), info.height);
    query.bindValue(QStringLiteral(":visible"), info.visible);
    query.bindValue(QStringLiteral(":locked"), info.locked);
    query.exec();
    const bool ok = validateQuery(query);
    if (ownTransaction)
        return finishOwnTransaction(db, ok);
    return ok;
}

LayerDbInfo* DBTools_V6::selectLayerConfigInfo(QSqlDatabase& db, long netId, long layerId)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select * from LayerInfo where netId = :netId and id = :id"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":id"), qlonglong(layerId));
    if (!query.exec() || !query.next())
        return nullptr;
    auto* info = new LayerDbInfo;
    info->id = static_cast<long>(columnValue(query, QStringLiteral("id")).toLongLong());
    info->name = columnValue(query, QStringLiteral("name")).toString();
    info->height = columnValue(query, QStringLiteral("height")).toDouble();
    info->visible = columnValue(query, QStringLiteral("visible")).toBool();
    info->locked = columnValue(query, QStringLiteral("locked")).toBool();
    return info;
}

bool DBTools_V6::selectLayerConfigInfoIds(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // Asked of the connection's own catalogue, so that a server's layers are found too.
    if (!tableExists(db, QStringLiteral("LayerInfo")))
        return true;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select id from LayerInfo where netId = %1 order by id").arg(qlonglong(netId)));
    const bool ok = validateQuery(query);
    while (ok && query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}
