// The settings readers that run the same statements on every layout, the multi-network one
// keeping to the store's network.
#include "SettingsStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "Configuration.h"
#include "NetDisplayConfig.h"

namespace {
// The settings row of table: the store's network's on a multi-network database, the one row
// otherwise. False without a row or when the select fails.
bool selectSettingsRow(QSqlDatabase& db, const QString& table, bool multiNet, long netId, QSqlQuery& query)
{
    query.setForwardOnly(true);
    bool ok = false;
    if (multiNet) {
        ok = query.prepare(QStringLiteral("select * from %1 where NetId = :netId").arg(table));
        query.bindValue(QStringLiteral(":netId"), static_cast<qlonglong>(netId));
        ok = ok && query.exec();
    } else {
        ok = query.exec(QStringLiteral("select * from %1").arg(table));
    }
    return ok && query.next();
}

// A server keeps the background image as Base64 text, a file as its bytes.
QByteArray storedImage(const QSqlDatabase& db, const QVariant& map)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return QByteArray::fromBase64(map.toString().toLatin1());
    return map.toByteArray();
}
} // namespace

bool SettingsStore::readConfiguration(Configuration& configuration)
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!selectSettingsRow(db, QStringLiteral("Configuration"), schema() >= 6, netId(), query)) {
        configuration.sceneWidth = 100000;
        configuration.sceneHeight = 100000;
        configuration.scale = 1;
        configuration.showBackgroundMap = true;
        configuration.showGrid = true;
        configuration.scaleFactor = 1;
        return true;
    }
    const double sceneWidth = query.value(QStringLiteral("sceneWidth")).toDouble();
    const double sceneHeight = query.value(QStringLiteral("sceneHeight")).toDouble();
    // 600 x 400 is the placeholder size of a template row: such a row keeps the size the
    // configuration already has.
    if (sceneWidth != 600 && sceneHeight != 400) {
        configuration.sceneWidth = sceneWidth;
        configuration.sceneHeight = sceneHeight;
    }
    configuration.scale = query.value(QStringLiteral("scale")).toDouble();
    configuration.showGrid = query.value(QStringLiteral("showGrid")).toString() == QLatin1String("T");
    configuration.showBackgroundMap = query.value(QStringLiteral("showBackgroundMap")).toString() == QLatin1String("T");
    configuration.scaleFactor = query.value(QStringLiteral("scaleFactor")).toDouble();
    // The row is the network's own, so its image is the network's.
    configuration.backgroundMap = storedImage(db, query.value(QStringLiteral("backgroundMap")));
    return true;
}

bool SettingsStore::readDisplay(NetDisplayConfig& display)
{
    display.init();
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    if (!selectSettingsRow(db, QStringLiteral("NetDisplayConfig"), schema() > 5, netId(), query))
        return true;
    const QSqlRecord row = query.record();
    display.backgroundMapPos = QPointF(row.value(QStringLiteral("backgroundmapposx")).toDouble(),
                                       row.value(QStringLiteral("backgroundmapposy")).toDouble());
    display.centerPos =
        QPointF(row.value(QStringLiteral("centerx")).toDouble(), row.value(QStringLiteral("centery")).toDouble());
    display.scale = row.value(QStringLiteral("scale")).toDouble();
    const QJsonDocument doc = QJsonDocument::fromJson(row.value(QStringLiteral("otherAttrsJson")).toString().toUtf8());
    display.parseJsonObj(doc.isObject() ? doc.object() : QJsonObject());
    return true;
}

QByteArray SettingsStore::readBackgroundMap()
{
    QSqlDatabase& db = connection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement =
        schema() >= 6
            ? QStringLiteral("select backgroundMap from Configuration where NetId = %1").arg(qlonglong(netId()))
            : QStringLiteral("select backgroundMap from Configuration");
    if (!query.exec(statement) || !query.next())
        return QByteArray();
    return storedImage(db, query.value(0));
}
