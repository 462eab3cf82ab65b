// The drawing layers of multi-network databases.
#include "LayerStoreV6.h"

#include <QSqlQuery>
#include <QVariant>

#include "DbFailureList.h"
#include "DbRowValue.h"
#include "DbSchemaProbe.h"
#include "LayerDbInfo.h"

// Keeps the drawing layers of several networks in one LayerInfo table: the insert and both selects
// carry the store's network id, so equal layer ids of two networks are not mixed up. Writing opens
// the transaction first, inserts, and hands the outcome to the step that ends it. Reading one
// layer gives null for a missing row and for a failed query alike, whereas listing the ids reports
// a failed query as false.
bool LayerStoreV6::writeLayer(const LayerDbInfo& info, bool ownTransaction)
{
    if (ownTransaction && !beginOwnTransaction())
        return false;
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("insert into LayerInfo(netId, id, name, height, visible, locked) "
                                 "values(:netId, :id, :name, :height, :visible, :locked)"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    bindLayer(query, info);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    return ownTransaction ? finishOwnTransaction(ok) : ok;
}

LayerDbInfo* LayerStoreV6::readLayer(long layerId)
{
    QSqlQuery query(connection());
    // Both keys are needed: by the id alone, layer 3 of another network could be returned.
    query.prepare(QStringLiteral("select * from LayerInfo where netId = :netId and id = :id"));
    query.bindValue(QStringLiteral(":netId"), qlonglong(netId()));
    query.bindValue(QStringLiteral(":id"), qlonglong(layerId));
    if (!query.exec() || !query.next())
        return nullptr;
    auto* info = new LayerDbInfo;
    info->id = static_cast<long>(DbRowValue::column(query, QStringLiteral("id")).toLongLong());
    info->name = DbRowValue::column(query, QStringLiteral("name")).toString();
    info->height = DbRowValue::column(query, QStringLiteral("height")).toDouble();
    info->visible = DbRowValue::column(query, QStringLiteral("visible")).toBool();
    info->locked = DbRowValue::column(query, QStringLiteral("locked")).toBool();
    return info;
}

bool LayerStoreV6::appendLayerIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    // Asked of the connection's own catalogue, so that a server's layers are found too.
    if (!DbSchemaProbe::tableExists(db, QStringLiteral("LayerInfo")))
        return true;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select id from LayerInfo where netId = %1 order by id").arg(qlonglong(netId())));
    const bool ok = DbFailureList::validateQuery(query);
    // Skipped after a failed select; the ids are appended, so what the caller's list already held
    // stays in front.
    while (ok && query.next())
        ids.append(static_cast<long>(query.value(0).toLongLong()));
    return ok;
}
