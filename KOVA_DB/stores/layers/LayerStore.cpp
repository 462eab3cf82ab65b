// What the layer stores of both layouts share.
#include "LayerStore.h"

#include <QSqlQuery>
#include <QVariant>

#include "LayerDbInfo.h"

// Fills the five placeholders that the inserts of both layouts name alike; a multi-network insert
// has to bind its network id itself.
void LayerStore::bindLayer(QSqlQuery& query, const LayerDbInfo& info)
{
    query.bindValue(QStringLiteral(":id"), qlonglong(info.id));
    query.bindValue(QStringLiteral(":name"), info.name);
    query.bindValue(QStringLiteral(":height"), info.height);
    query.bindValue(QStringLiteral(":visible"), info.visible);
    query.bindValue(QStringLiteral(":locked"), info.locked);
}
