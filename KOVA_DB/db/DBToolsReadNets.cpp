// The reader of every link's points of a single-network database (selectLinksVertex).
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbRowValue.h"
#include "IdListReader.h"
#include "Link.h"
#include "LinkType.h"
#include "Net.h"
#include "RecordChecks.h"
#include "Vertex.h"

QHash<long, QList<Vertex*>> DBTools::mhLinkVertex;

namespace {

// Value of a column of the current row by name, ignoring letter case; an invalid
// QVariant (reads as 0, false or "") when the row has no such column.
QVariant readNetsColumn(const QSqlQuery& query, const QString& column)
{
    const int index = query.record().indexOf(column);
    return index < 0 ? QVariant() : query.value(index);
}
} // namespace

bool DBTools::selectLinksVertex(QSqlDatabase& db, long netId)
{
    Q_UNUSED(netId)
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select l.LinkId, l.Num, v.* from LinkVertex as l join Vertex as v "
                                   "on l.VertexID = v.VertexID order by l.LinkId, l.Num")))
        return true;
    while (query.next()) {
        const long linkId = static_cast<long>(query.value(0).toLongLong());
        auto* vertex = new Vertex;
        vertex->vertexID = static_cast<long>(readNetsColumn(query, QStringLiteral("vertexID")).toLongLong());
        vertex->x = readNetsColumn(query, QStringLiteral("x")).toDouble();
        vertex->y = readNetsColumn(query, QStringLiteral("y")).toDouble();
        mhLinkVertex[linkId].append(vertex);
    }
    return true;
}
