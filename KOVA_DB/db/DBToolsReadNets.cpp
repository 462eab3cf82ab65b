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

// The attributes of a Net row that both network look-ups take into gNet.
void readNetsCommonAttributes(const QSqlQuery& query, Net& net)
{
    net.mName = readNetsColumn(query, QStringLiteral("name")).toString();
    net.mSourceType = readNetsColumn(query, QStringLiteral("sourceType")).toString();
    net.mSourceUrl = readNetsColumn(query, QStringLiteral("sourceUrl")).toString();
    net.mOtherAttrsJson = readNetsColumn(query, QStringLiteral("otherAttrsJson")).toString();
    net.mBackgroundUrl = readNetsColumn(query, QStringLiteral("backgroundUrl")).toString();
    net.mCenterX = readNetsColumn(query, QStringLiteral("centerX")).toDouble();
    net.mCenterY = readNetsColumn(query, QStringLiteral("centerY")).toDouble();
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

long DBTools::selectMaxNetId(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select max(NetId) from Net")) || !query.next())
        return -1;
    return static_cast<long>(query.value(0).toLongLong());
}

Net* DBTools::selectNetById(QSqlDatabase& db, long netId)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from Net where NetId = %1").arg(qlonglong(netId))) || !query.next())
        return nullptr;
    gNet.mId = netId;
    readNetsCommonAttributes(query, gNet);
    // A network file is named after its network: the file name up to its first dot.
    if (db.driverName() == QLatin1String("QSQLITE"))
        gNet.mName = QFileInfo(db.databaseName()).baseName();
    gNet.mIsDefault = readNetsColumn(query, QStringLiteral("isDefault")).toString() == QLatin1String("T");
    return &gNet;
}

bool DBTools::selectNetId(QSqlDatabase& db, long netId)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("select * from Net where NetId = %1").arg(qlonglong(netId))) && query.next();
}

Net* DBTools::selectNetIdByName(QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    if (name.isEmpty()) {
        query.exec(QStringLiteral("select * from Net order by netId"));
    } else {
        query.prepare(QStringLiteral("select * from Net where name = :name"));
        query.bindValue(QStringLiteral(":name"), name);
        query.exec();
    }
    if (!query.isActive() || !query.next())
        return nullptr;
    gNet.mId = static_cast<long>(readNetsColumn(query, QStringLiteral("NetId")).toLongLong());
    readNetsCommonAttributes(query, gNet);
    return &gNet;
}

QList<Net> DBTools::selectNets(QSqlDatabase& db)
{
    QList<Net> nets;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select * from Net order by NetId")))
        return nets;
    while (query.next()) {
        Net net;
        net.mId = static_cast<long>(readNetsColumn(query, QStringLiteral("NetId")).toLongLong());
        net.mName = readNetsColumn(query, QStringLiteral("name")).toString();
        net.mOtherAttrsJson = readNetsColumn(query, QStringLiteral("otherAttrsJson")).toString();
        nets.append(net);
    }
    return nets;
}

bool DBTools::updateNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                        const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
{
    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool withCenter = tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
    QSqlQuery query(db);
    if (withCenter) {
        query.prepare(QStringLiteral("update Net set name = :name, centerX = :centerX, centerY = :centerY, "
                                     "sourceType = :sourceType, backgroundUrl = :backgroundUrl, "
                                     "otherAttrsJson = :otherAttrsJson where NetId = %1")
                          .arg(qlonglong(netId)));
        query.bindValue(QStringLiteral(":centerX"), center.x());
        query.bindValue(QStringLiteral(":centerY"), center.y());
    } else {
        query.prepare(QStringLiteral("update Net set name = :name, sourceType = :sourceType, "
                                     "backgroundUrl = :backgroundUrl, otherAttrsJson = :otherAttrsJson "
                                     "where NetId = %1")
                          .arg(qlonglong(netId)));
    }
    query.bindValue(QStringLiteral(":name"), name.isEmpty() ? QStringLiteral("KOVARI") : name);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"),
                    QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact)));
    query.exec();
    // A failed update is not committed.
    const bool ok = validateQuery(query);
    return ownTransaction ? commitOrRollback(db, ok) : ok;
}

bool DBTools::updateNet(QSqlDatabase& db, long netId, bool ownTransaction)
{
    if (!isMultiNetDatabase(db))
        return true;
    return DBTools_V6::updateNet(db, netId, gNet.mName, gNet.mSourceUrl, gNet.mSourceType, gNet.mBackgroundUrl,
                                 gNet.mCenterX, gNet.mCenterY, gNet.mCaption, gNet.mOtherAttrsJson, gNet.mIsDefault,
                                 ownTransaction);
}
