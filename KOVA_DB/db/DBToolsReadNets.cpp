// Readers of single-network databases for link ids, link types and link points, and
// the readers and writers of the network rows (Net table). Link ids and link types are
// handed to DBTools_V6 on a database of schema 6 or later; the network-row functions run
// the same statements for every version.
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

bool DBTools::selectLinkIDs(QSqlDatabase& db, long netId, QList<long>& ids)
{
    // A network whose links would hold more lanes than any real one is refused before a link
    // is read (the lanes and their graphics would take minutes and gigabytes first).
    QList<long> read;
    const bool multiNet = isMultiNetDatabase(db);
    const bool ok = multiNet ? DBTools_V6::selectLinkIDs(db, netId, read)
                             : IdListReader::appendChecked(db, -1, QStringLiteral("Link"),
                                                           QStringLiteral("select LinkID from Link order by LinkID"),
                                                           read, &DbFailureList::add, &DbRowValue::wholeOf);
    if (!ok || (!read.isEmpty() && !RecordChecks::linkLanesWithinBound(db, multiNet ? netId : -1)))
        return false;
    ids.append(read);
    return true;
}

bool DBTools::selectLinkType(QSqlDatabase& db, long netId, QList<LinkType>& types)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::selectLinkType(db, netId, types);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from LinkType order by linkTypeID")))
        return true;
    while (query.next()) {
        LinkType type;
        type.linkTypeID = static_cast<long>(readNetsColumn(query, QStringLiteral("linkTypeID")).toLongLong());
        type.typeName = DbRowValue::linkTypeWord(readNetsColumn(query, QStringLiteral("typeName")).toString());
        type.trafficCapacity = readNetsColumn(query, QStringLiteral("trafficCapacity")).toInt();
        type.trafficSpeed = readNetsColumn(query, QStringLiteral("trafficSpeed")).toDouble();
        type.limitSpeed = readNetsColumn(query, QStringLiteral("limitSpeed")).toDouble();
        type.minSpeed = readNetsColumn(query, QStringLiteral("minSpeed")).toDouble();
        types.append(type);
    }
    return true;
}

QList<Link*> DBTools::selectLinks(QSqlDatabase& db, long netId)
{
    QList<long> ids;
    selectLinkIDs(db, netId, ids);
    QList<Link*> links;
    for (long id : ids) {
        if (Link* link = selectLinkByID(db, netId, id))
            links.append(link);
    }
    return links;
}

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
