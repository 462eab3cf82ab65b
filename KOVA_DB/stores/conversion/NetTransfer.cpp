// Two maintenance operations of the layer: moving from an SQLite network file to the
// PostgreSQL server named by the configuration, and rewriting the Chinese vocabulary
// words an older database stores into their English forms. Both run on the thread that
// owns the given connection (the GUI thread for gDB).
#include <QDateTime>
#include <QDebug>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>

#include "NetTransfer.h"

#include "DBTools.h"
#include "DbFailureList.h"
#include "FileHelper.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "SpecialWords.h"
#include "WriterTransaction.h"

namespace dbtransfer {

// Settings of the server connection as the configuration names them.
struct ServerSettings
{
    QString driver;
    QString host;
    int port = 0;
    QString name;
    QString user;
    QString password;
};

// The layer's settings with every "__pgdb" key that is present and not null copied over.
inline ServerSettings serverSettingsFrom(const QJsonObject& config)
{
    const DbConnectionSettings& kept = NetworkFile::ofOpenNetwork().settings();
    ServerSettings settings{kept.driver, kept.host, kept.port, kept.name, kept.user, kept.password};
    const auto take = [&config](const char* key, QString& setting) {
        const QJsonValue value = config.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            setting = value.toString();
    };
    take("__pgdbdriver", settings.driver);
    take("__pgdbhost", settings.host);
    take("__pgdbname", settings.name);
    take("__pgdbuser", settings.user);
    take("__pgdbpassword", settings.password);
    const QJsonValue port = config.value(QLatin1String("__pgdbport"));
    if (!port.isUndefined() && !port.isNull()) {
        // A number or a text holding one; anything else keeps the port.
        if (port.isDouble()) {
            settings.port = port.toInt(settings.port);
        } else {
            bool ok = false;
            const int value = port.toString().trimmed().toInt(&ok);
            if (ok)
                settings.port = value;
        }
    }
    return settings;
}

// The columns that hold vocabulary words, in the order they are rewritten.
struct WordColumn
{
    const char* table;
    const char* column;
};

constexpr WordColumn kWordColumns[] = {
    {"LinkType", "typeName"}, {"Link", "LinkType"},     {"Lane", "ExpectTravelDirection"},  {"Lane", "ActionType"},
    {"BusStation", "type"},   {"SignalColor", "color"}, {"VehicleType", "vehicleTypeName"},
};

} // namespace dbtransfer

bool NetTransfer::transToPostgreSql(QSqlDatabase& db, const NetRowOwners& owners)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return false;

    const QJsonObject config = FileHelper::readConfigFile();
    const dbtransfer::ServerSettings settings = dbtransfer::serverSettingsFrom(config);
    // While the layer is on SQLite its name setting is the path of the network file, so the
    // configuration itself must name the server's database, and the driver and host must
    // name a server. Otherwise opening "the server" would reopen (or create) a file and
    // clearing network 1 would wipe the user's network: refuse before anything changes.
    const QJsonValue configuredName = config.value(QLatin1String("__pgdbname"));
    if (settings.driver.isEmpty() || settings.driver == QLatin1String("QSQLITE") || settings.host.isEmpty() ||
        !configuredName.isString() || configuredName.toString().isEmpty()) {
        const QString text =
            QObject::tr("未配置PostgreSQL服务器(__pgdbdriver, __pgdbhost, __pgdbname), 不转换网络数据库");
        DbFailureList::add(CallDbResult(QString(), 0, text));
        qWarning().noquote() << text;
        return false;
    }

    if (db.isOpen())
        db.close();
    NetworkFile& file = NetworkFile::ofOpenNetwork();
    DbConnectionSettings& kept = file.settings();
    kept.driver = settings.driver;
    kept.host = settings.host;
    kept.port = settings.port;
    kept.name = settings.name;
    kept.user = settings.user;
    kept.password = settings.password;
    file.setSchemaVersion(3);

    file.connect(db);
    if (!DbFailureList::validateDatabase(db)) {
        // The driver's text names host and database, never the password.
        qWarning().noquote()
            << QObject::tr("无法连接PostgreSQL服务器 %1:%2/%3").arg(kept.host).arg(kept.port).arg(kept.name);
        return false;
    }
    return NetworkStores(db, 1).removalStore().removeNetData(true, owners).recorded();
}

bool NetTransfer::updateZhToEn(QSqlDatabase& db)
{
    if (!WriterTransaction::begin(db, &DbFailureList::add))
        return false;

    // The words are bound as values; table and column names come from the fixed list.
    const QMap<QString, QString>& words = gSpecialWords.words;
    bool ok = true;
    for (const dbtransfer::WordColumn& target : dbtransfer::kWordColumns) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("update %1 set %2 = :en where %2 = :zh")
                          .arg(QLatin1String(target.table), QLatin1String(target.column)));
        if (!DbFailureList::validateQuery(query)) {
            ok = false;
            break;
        }
        for (auto it = words.constBegin(); ok && it != words.constEnd(); ++it) {
            query.bindValue(QStringLiteral(":en"), it.value());
            query.bindValue(QStringLiteral(":zh"), it.key());
            query.exec();
            ok = DbFailureList::validateQuery(query);
        }
        if (!ok)
            break;
    }
    if (ok) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("update VehicleConstitutent set name = :en where name = :zh"));
        query.bindValue(QStringLiteral(":en"), QStringLiteral("Default"));
        query.bindValue(QStringLiteral(":zh"), QStringLiteral("默认"));
        query.exec();
        ok = DbFailureList::validateQuery(query);
    }
    if (ok) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("update DbVersion set versionId = :versionId, appVersion = :appVersion, "
                                     "updateContent = :updateContent, updateSql = :updateSql, updateDate = "
                                     ":updateDate"));
        query.bindValue(QStringLiteral(":versionId"), 3);
        query.bindValue(QStringLiteral(":appVersion"), QStringLiteral("3"));
        query.bindValue(QStringLiteral(":updateContent"), QStringLiteral(""));
        query.bindValue(QStringLiteral(":updateSql"), QStringLiteral(""));
        query.bindValue(QStringLiteral(":updateDate"),
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
        query.exec();
        ok = DbFailureList::validateQuery(query);
    }
    ok = ok && DbFailureList::validateDatabase(db);

    if (!ok)
        qWarning().noquote() << QObject::tr("词汇转换失败, 数据库未修改");
    if (!WriterTransaction::finish(db, ok, &DbFailureList::add))
        return false;
    gSpecialWords.setDbIsEnglish(true);
    return true;
}
