// Connection settings, opening a network database, the schema version and the
// connections of worker threads.
#include "DBTools.h"

#include <QDebug>
#include <QFileInfo>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbSchemaProbe.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"

QString DBTools::mDbDriver = QStringLiteral("QSQLITE");
QString DBTools::mDbHost = QStringLiteral("localhost");
int DBTools::mDbPort = 5432;
QString DBTools::mDbName;
QString DBTools::mDbUser;
QString DBTools::mDbPassword;
int DBTools::mDbConnectTimeout = 10;
int DBTools::mDbKeepaliveIdle = 10;
int DBTools::mDbKeepaliveInterval = 5;
int DBTools::mDbKeepaliveCount = 3;
int DBTools::mDbStatementTimeout = 300;

int DBTools::mDbVer = 2;
bool DBTools::mbCachedId = true;
bool DBTools::mbImporting = false;
bool DBTools::mbLinkHasRoadId = true;
bool DBTools::mbConnectorHasAreaId = true;

QHash<long, QHash<QString, QList<long>>>& DBTools::mhId = DbIdTables::mhId;
QHash<long, QHash<QString, long>>& DBTools::mhNetMaxId = DbIdTables::mhNetMaxId;
QHash<QString, QString>& DBTools::mhTablePK = DbIdTables::mhTablePK;
QStringList DBTools::mlTableName;
QList<CallDbResult>& DBTools::mlCallDbResult = DbFailureList::mlFailures;

DBTools::DBTools() : QObject(nullptr) {}

DBTools::~DBTools() = default;

QJsonObject DBTools::applicationConfiguration()
{
    if (gpKovaInterface)
        return gpKovaInterface->config();
    // Without an application interface there is no configuration: the settings keep
    // their values.
    return QJsonObject();
}

void DBTools::applyConfiguration(const QJsonObject& config)
{
    // A key present with a non-null value replaces the setting; a value of another JSON
    // type than text gives an empty text.
    const auto take = [&config](const char* key, QString& setting) {
        const QJsonValue value = config.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        setting = value.toString();
    };
    take("__dbdriver", mDbDriver);
    take("__dbhost", mDbHost);
    take("__dbname", mDbName);
    take("__dbuser", mDbUser);
    take("__dbpassword", mDbPassword);
    const auto takeSeconds = [&config](const char* key, int& setting) {
        const QJsonValue value = config.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        const double seconds = value.toDouble(-1);
        if (seconds >= 0 && seconds <= 86400 && seconds == static_cast<int>(seconds))
            setting = static_cast<int>(seconds);
        else
            qWarning().noquote() << QStringLiteral("configuration: %1 is not a number of seconds, kept %2")
                                        .arg(QLatin1String(key))
                                        .arg(setting);
    };
    takeSeconds("__dbconnecttimeout", mDbConnectTimeout);
    takeSeconds("__dbkeepaliveidle", mDbKeepaliveIdle);
    takeSeconds("__dbkeepaliveinterval", mDbKeepaliveInterval);
    takeSeconds("__dbkeepalivecount", mDbKeepaliveCount);
    takeSeconds("__dbstatementtimeout", mDbStatementTimeout);
    const QJsonValue cacheId = config.value(QLatin1String("__cacheid"));
    if (!cacheId.isUndefined() && !cacheId.isNull())
        mbCachedId = cacheId.toBool(false);
}

QString DBTools::serverConnectOptions()
{
    // Options of the server's client library, separated by ';' for the driver.
    QStringList options;
    if (mDbConnectTimeout > 0)
        options << QStringLiteral("connect_timeout=%1").arg(mDbConnectTimeout);
    const bool keepalives = mDbKeepaliveIdle > 0 && mDbKeepaliveInterval > 0 && mDbKeepaliveCount > 0;
    options << QStringLiteral("keepalives=%1").arg(keepalives ? 1 : 0);
    if (keepalives) {
        options << QStringLiteral("keepalives_idle=%1").arg(mDbKeepaliveIdle)
                << QStringLiteral("keepalives_interval=%1").arg(mDbKeepaliveInterval)
                << QStringLiteral("keepalives_count=%1").arg(mDbKeepaliveCount);
        // Data sent and never acknowledged (a host gone in the middle of a statement)
        // ends the connection after as long as the keepalives take.
        const qint64 window = mDbKeepaliveIdle + qint64(mDbKeepaliveInterval) * mDbKeepaliveCount;
        options << QStringLiteral("tcp_user_timeout=%1").arg(window * 1000);
    }
    if (mDbStatementTimeout > 0)
        options << QStringLiteral("options='-c statement_timeout=%1'").arg(qint64(mDbStatementTimeout) * 1000);
    return options.join(QLatin1Char(';'));
}

void DBTools::openDefaultConnection(QSqlDatabase& db)
{
    const QString connectionName = QLatin1String(QSqlDatabase::defaultConnection);
    db = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    db = QSqlDatabase::addDatabase(mDbDriver);
    db.setHostName(mDbHost);
    db.setPort(mDbPort);
    db.setDatabaseName(mDbName);
    db.setUserName(mDbUser);
    db.setPassword(mDbPassword);
    if (mDbDriver == QLatin1String("QPSQL"))
        db.setConnectOptions(serverConnectOptions());
    db.open();
}

bool DBTools::openDatabase(QSqlDatabase& db, const QString& path, bool clearIdCache)
{
    {
        std::lock_guard<std::recursive_mutex> lock(idMutex());
        mhId.clear();
        mhNetMaxId.clear();
    }
    mlCallDbResult.clear();

    applyConfiguration(applicationConfiguration());

    const bool sqlite = mDbDriver == QLatin1String("QSQLITE");
    if (path.isEmpty() && sqlite)
        return false;
    if (sqlite) {
        // The SQLite driver would create an empty file for a missing path.
        const QFileInfo info(path);
        if (!info.exists() || !info.isFile()) {
            const QString text = QObject::tr("网络文件不存在: %1").arg(path);
            addCallDbResult(CallDbResult(QString(), 0, text));
            qWarning().noquote() << text;
            return false;
        }
        mDbName = path;
    }

    openDefaultConnection(db);

    const int failuresBefore = mlCallDbResult.size();
    if (!validateDatabase(db)) {
        // The driver's text names the host or file, never the password.
        const QString reason =
            mlCallDbResult.size() > failuresBefore ? mlCallDbResult.last().errorText : db.lastError().text();
        qWarning().noquote() << QObject::tr("无法打开网络数据库 %1: %2").arg(mDbName, reason);
        db.close();
        return false;
    }

    // A server database whose version cannot be read would be served by the single-network
    // statements and mix or remove the rows of every network it holds: refused.
    if (!sqlite && !serverVersionReadable(db)) {
        const QString text = QObject::tr("无法读取网络数据库的版本 (DbVersion): %1").arg(mDbName);
        addCallDbResult(CallDbResult(QStringLiteral("select versionId from DbVersion"), 0, text));
        qWarning().noquote() << text;
        db.close();
        return false;
    }

    const long version = selectDbVersion(db);
    if (version > kNewestDbVersion) {
        const QString text = QObject::tr("网络数据库版本 %1 高于本软件支持的版本 %2: %3")
                                 .arg(version)
                                 .arg(kNewestDbVersion)
                                 .arg(mDbName);
        addCallDbResult(CallDbResult(QString(), 0, text));
        qWarning().noquote() << text;
        db.close();
        return false;
    }
    mDbVer = static_cast<int>(version);

    if (clearIdCache) {
        std::lock_guard<std::recursive_mutex> lock(idMutex());
        mhId.clear();
    }

    // SQLite files are brought up to the current table set before any record is read. The
    // upgrade never writes DbVersion, so mDbVer keeps the version read above.
    if (db.driverName() == QLatin1String("QSQLITE"))
        updateDatabase(db);

    judgeIsInter(db);
    mbLinkHasRoadId = tableHasField(db, QStringLiteral("Link"), QStringLiteral("roadid"));
    mbConnectorHasAreaId = tableHasField(db, QStringLiteral("Connector"), QStringLiteral("connAreaId"));
    return true;
}

bool DBTools::serverVersionReadable(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select versionId from DbVersion")) || !query.next())
        return false;
    bool number = false;
    query.value(0).toLongLong(&number);
    return number;
}

long DBTools::selectDbVersion(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from DbVersion"));
    if (!validateQuery(query))
        return 0;
    if (!query.next())
        return 0;
    // Stored as a 64-bit value, kept as a 32-bit one.
    return static_cast<long>(static_cast<qint32>(query.value(QStringLiteral("versionId")).toLongLong()));
}

int DBTools::dbVer()
{
    return mDbVer;
}

void DBTools::setDbVersion(int version)
{
    mDbVer = version;
}

bool DBTools::isMultiNetDatabase(QSqlDatabase& db)
{
    return static_cast<qint32>(selectDbVersion(db)) >= 6;
}

long DBTools::currentNetId()
{
    return gNet.id();
}

QSqlDatabase DBTools::cloneConnectionForThread(const QSqlDatabase& source)
{
    const QString name = QStringLiteral("clone_%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    // The by-name clone is the thread-safe form: it only reads the source's settings.
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(source.connectionName(), name);
    if (!clone.open())
        validateDatabase(clone);
    return clone;
}

void DBTools::removeThreadConnection(QSqlDatabase& clone)
{
    const QString name = clone.connectionName();
    clone.close();
    clone = QSqlDatabase();
    if (!name.isEmpty() && QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

bool DBTools::beginNetworkRead(QSqlDatabase& db)
{
    if (!beginTransaction(db))
        return false;
    // The first statement of the transaction fixes its moment: on the server the isolation
    // level, on SQLite a read that takes the shared lock now instead of at the first reader.
    const bool server = db.driverName() == QLatin1String("QPSQL");
    if (execChecked(db, server ? QStringLiteral("set transaction isolation level repeatable read")
                               : QStringLiteral("select count(*) from sqlite_master"))) {
        // The tables cannot change under the read: each schema probe is asked once.
        DbSchemaProbe::hold();
        return true;
    }
    db.rollback();
    return false;
}

bool DBTools::endNetworkRead(QSqlDatabase& db)
{
    DbSchemaProbe::release();
    if (db.commit())
        return true;
    addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    db.rollback();
    return false;
}

bool DBTools::execChecked(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    query.exec(statement);
    return validateQuery(query);
}

bool DBTools::beginTransaction(QSqlDatabase& db)
{
    if (db.transaction())
        return true;
    addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    return false;
}

bool DBTools::commitOrRollback(QSqlDatabase& db, bool ok)
{
    if (!ok) {
        db.rollback();
        return false;
    }
    if (db.commit())
        return true;
    addCallDbResult(CallDbResult(QString(), 0, db.lastError().text()));
    db.rollback();
    return false;
}
