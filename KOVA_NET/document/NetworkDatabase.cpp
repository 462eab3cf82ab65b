#include "NetworkDatabase.h"

#include <QPointF>
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "CustomerNet.h"
#include "DictionaryStore.h"
#include "IKovaModel.h"
#include "IModelNet.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "LogStore.h"
#include "Net.h"
#include "NetCallees.h"
#include "NetFileScramble.h"
#include "NetFileStamp.h"
#include "NetStore.h"
#include "NetStoreV6.h"
#include "NetworkFile.h"
#include "NetworkLayout.h"
#include "NetworkStores.h"
#include "SettingsStore.h"

namespace NetworkDatabase {

namespace {

const QString kStamp = QStringLiteral("yyyyMMddHHmmss");

} // namespace

void configureConnection(const QJsonObject& config)
{
    const QJsonValue driver = config.value(QStringLiteral("__dbdriver"));
    if (driver.isUndefined() || driver.isNull())
        return;
    DbConnectionSettings& settings = NetworkFile::ofOpenNetwork().settings();
    settings.driver = driver.toString();
    settings.host = config.value(QStringLiteral("__dbhost")).toString();
    const QJsonValue port = config.value(QStringLiteral("__dbport"));
    settings.port = port.isDouble() ? port.toInt() : 0;
    settings.name = config.value(QStringLiteral("__dbname")).toString();
    settings.user = config.value(QStringLiteral("__dbuser")).toString();
    settings.password = config.value(QStringLiteral("__dbpassword")).toString();
}

bool inFiles()
{
    return NetworkFile::ofOpenNetwork().settings().inFile();
}

bool onServer()
{
    return NetworkFile::ofOpenNetwork().settings().onServer();
}

QString configuredName()
{
    return NetworkFile::ofOpenNetwork().settings().name;
}

QMap<QString, QString> pluginTables()
{
    CustomerNet* const customer = NetCallees::pluginNet();
    return customer ? customer->customerTableDDL() : QMap<QString, QString>();
}

NetRowOwners netRowOwners()
{
    NetRowOwners owners;
    owners.plugin = NetCallees::pluginNet();
    owners.models = NetCallees::modelNet();
    return owners;
}

bool openFile(NetworkFile& file, QSqlDatabase& db, const QString& path, bool keepServerConnection)
{
    file.setPluginTables(pluginTables());
    return file.open(db, path, false, keepServerConnection);
}

// The open network's file stamp moves to the connection opened again (NetFileStamp).
bool reopen(QSqlDatabase& db, const QString& path)
{
    NetworkFile& file = NetworkFile::ofOpenNetwork();
    return NetFileStamp::reopening(db, path, [&] { return openFile(file, db, path); });
}

bool reopenPlain(QSqlDatabase& db, const QString& path)
{
    NetworkFile& file = NetworkFile::ofOpenNetwork();
    return NetFileStamp::reopening(db, path, [&] {
        return openFile(file, db, path) ||
               (NetFileScramble::toggleByKey1(path, file.schemaVersion()) && openFile(file, db, path));
    });
}

bool nextSharedId(QSqlDatabase& db, long& id)
{
    return IdTable(db).drawShared(id).recorded();
}

bool writeLogRow(QSqlDatabase& db, long netId, const QString& operation, const QDateTime& when, bool withPlugin,
                 QString* failure)
{
    const QString stamp = when.toString(kStamp);
    NetworkStores stores(db, netId);
    KovaPlugin* const plugin = withPlugin ? NetCallees::plugin() : nullptr;
    const StoreReply<bool> written =
        plugin ? stores.logStore().logInfoWithPlugin(operation, stamp, plugin->name(), plugin->version(), plugin->uuid(),
                                                     plugin->pluginFileName())
               : stores.logStore().logInfo(operation, stamp);
    if (failure)
        *failure = written.failed() ? written.failures().last().errorText : QString();
    return written.recorded();
}

QList<Logger> readLogRows(QSqlDatabase& db, long netId)
{
    return NetworkStores(db, netId).logStore().selectLogger().recorded();
}

bool writeLogRows(QSqlDatabase& db, long netId, const QList<Logger>& rows, const QString& operation,
                  const QDateTime& when)
{
    NetworkStores stores(db, netId);
    LogStore& log = stores.logStore();
    bool ok = true;
    for (const Logger& entry : rows)
        ok = ok && log.logInfo(entry).recorded();
    return ok && log.logInfo(operation, when.toString(kStamp)).recorded();
}

bool storeBackgroundMapShown(QSqlDatabase& db)
{
    return NetworkStores(db, gNet.id()).settingsStore().updateConfigIfShowBackgroundMap(true).recorded();
}

bool storeGridShown(QSqlDatabase& db)
{
    return NetworkStores(db, gNet.id()).settingsStore().updateConfigIfShowGrid(true).recorded();
}

bool storeDisplayFlags(QSqlDatabase& db)
{
    bool ok = storeBackgroundMapShown(db);
    ok = storeGridShown(db) && ok;
    return ok;
}

void createServerNetwork(QSqlDatabase& db, long netId, const QString& name, bool englishTexts)
{
    const Net defaults;
    NetStoreV6(db, netId, 6)
        .insertNet(name, QPointF(0, 0), defaults.mSourceType, defaults.mBackgroundUrl, QString(), false, true)
        .recorded();
    NetworkStores(db, netId).dictionaryStore().initDictionary(englishTexts).recorded();
    NetworkStores(db, netId).netStore().selectNetById().recorded();
}

long nextServerNetworkId(QSqlDatabase& db)
{
    QSqlQuery maxId(db);
    if (!maxId.exec(QStringLiteral("select max(NetId) from Net")) || !maxId.next())
        return -1;
    return long(maxId.value(0).toInt() + 1); // a null maximum counts as 0
}

qint64 changedRows(const QSqlDatabase& db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        return -1;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select total_changes()")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool holdsSeveralNetworks(QSqlDatabase& db)
{
    return NetworkLayout::holdsSeveralNetworks(db);
}

int schemaVersion()
{
    return NetworkFile::ofOpenNetwork().schemaVersion();
}

} // namespace NetworkDatabase
