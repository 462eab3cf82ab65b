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

bool DBTools::insertNetRow(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                           const QString& backgroundUrl, const QString& otherAttrs, bool ownTransaction)
{
    // The name as it will be stored, so that an empty name cannot add a second "KOVARI".
    const QString storedName = name.isEmpty() ? QStringLiteral("KOVARI") : name;
    {
        QSqlQuery existing(db);
        existing.prepare(QStringLiteral("select NetId from Net where name = :name"));
        existing.bindValue(QStringLiteral(":name"), storedName);
        existing.exec();
        // A failed look-up cannot rule out a duplicate: nothing is written.
        if (!validateQuery(existing) || existing.next())
            return false;
    }

    if (ownTransaction && !beginTransaction(db))
        return false;
    const bool withCenter = tableHasField(db, QStringLiteral("Net"), QStringLiteral("centerX"));
    // A multi-network Net table requires the default mark; these forms never write a
    // default network.
    const bool withDefaultMark = tableHasField(db, QStringLiteral("Net"), QStringLiteral("isDefault"));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("insert into Net(NetId, name, %1sourceType, backgroundUrl, otherAttrsJson%2) "
                                 "values(:NetId, :name, %3:sourceType, :backgroundUrl, :otherAttrsJson%4)")
                      .arg(withCenter ? QStringLiteral("centerX, centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", isDefault") : QString(),
                           withCenter ? QStringLiteral(":centerX, :centerY, ") : QString(),
                           withDefaultMark ? QStringLiteral(", :isDefault") : QString()));
    if (withCenter) {
        query.bindValue(QStringLiteral(":centerX"), center.x());
        query.bindValue(QStringLiteral(":centerY"), center.y());
    }
    if (withDefaultMark)
        query.bindValue(QStringLiteral(":isDefault"), QStringLiteral("F"));
    query.bindValue(QStringLiteral(":NetId"), qlonglong(netId));
    query.bindValue(QStringLiteral(":name"), storedName);
    query.bindValue(QStringLiteral(":sourceType"), sourceType);
    query.bindValue(QStringLiteral(":backgroundUrl"), backgroundUrl);
    query.bindValue(QStringLiteral(":otherAttrsJson"), otherAttrs);
    const bool ok = dbtransit::execTransitRecorded(query);
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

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
    return ownTransaction ? finishRoadTransaction(db, ok) : ok;
}

// ------------------------------------------------------------------------------------
// Network rows
// ------------------------------------------------------------------------------------

bool DBTools::insertNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                        const QString& backgroundUrl, const QString& otherAttrs, bool ownTransaction)
{
    if (isMultiNetDatabase(db))
        return DBTools_V6::insertNet(db, netId, name, center, sourceType, backgroundUrl, otherAttrs, false,
                                     ownTransaction);
    return insertNetRow(db, netId, name, center, sourceType, backgroundUrl, otherAttrs, ownTransaction);
}

bool DBTools::insertNet(QSqlDatabase& db, long netId, const QString& name, QPointF center, const QString& sourceType,
                        const QString& backgroundUrl, const QJsonObject& otherAttrs, bool ownTransaction)
{
    const QString text = QString::fromUtf8(QJsonDocument(otherAttrs).toJson(QJsonDocument::Compact));
    return insertNetRow(db, netId, name, center, sourceType, backgroundUrl, text, ownTransaction);
}

bool DBTools::insertNet(QSqlDatabase& db, bool ownTransaction)
{
    return insertNet(db, gNet.id(), gNet.netName(), QPointF(gNet.mCenterX, gNet.mCenterY), gNet.mSourceType,
                     gNet.mBackgroundUrl, gNet.otherAttrs(), ownTransaction);
}
