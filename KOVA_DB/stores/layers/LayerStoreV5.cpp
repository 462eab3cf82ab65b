// The drawing layers of single-network databases.
#include "LayerStoreV5.h"

#include <QSqlQuery>
#include <QVariant>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbRowColumns.h"
#include "DbRowValue.h"
#include "LayerDbInfo.h"

// Writes one drawing layer as a row of LayerInfo, reads one back by id and lists the ids, with no
// network key because the database holds a single network. The writer opens its transaction before
// the insert and ends it with the insert's outcome. A look-up of one layer answers null for a
// missing row and for a failed query alike.
bool LayerStoreV5::writeLayer(const LayerDbInfo& info, bool ownTransaction)
{
    if (ownTransaction && !beginWriterTransaction())
        return false;
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("insert into LayerInfo(id, name, height, visible, locked) "
                                 "values(:id, :name, :height, :visible, :locked)"));
    bindLayer(query, info);
    query.exec();
    const bool ok = DbFailureList::validateQuery(query);
    return ownTransaction ? finishWriterTransaction(ok) : ok;
}

LayerDbInfo* LayerStoreV5::readLayer(long layerId)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select * from LayerInfo where id = :id"));
    query.bindValue(QStringLiteral(":id"), qlonglong(layerId));
    if (!query.exec() || !query.next())
        return nullptr;
    const DbRowColumns row(query);
    // Allocated only once a row is there, so the null return above leaves nothing to free.
    auto* info = new LayerDbInfo;
    info->id = static_cast<long>(row.whole(query, QStringLiteral("id")));
    info->name = row.text(query, QStringLiteral("name"));
    info->height = row.real(query, QStringLiteral("height"));
    info->visible = row.flag(query, QStringLiteral("visible"));
    info->locked = row.flag(query, QStringLiteral("locked"));
    return info;
}

bool LayerStoreV5::appendLayerIds(QList<long>& ids)
{
    QSqlDatabase& db = connection();
    if (!DBTools::hasTable(db, QStringLiteral("LayerInfo")))
        return true;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("select id from LayerInfo order by id"));
    const bool ok = DbFailureList::validateQuery(query);
    // A failed select is not stepped through, so ids stays as the caller passed it; otherwise the
    // new ids go behind the old ones.
    while (ok && query.next())
        ids.append(static_cast<long>(DbRowValue::wholeOf(query.value(0))));
    return ok;
}
