// The open network's database: its connection settings, opening it with its checks, the kept
// schema version, and the probes of its layout. The vouches a probe hands to the open that
// follows it (DbOpenRefusal) live here too: they share the file's identity and the open's checks.
#include "NetworkFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>

#include <mutex>

#include "DBTools.h"
#include "RoadRows.h"
#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbOpenRefusal.h"
#include "DbSchemaProbe.h"
#include "DbSharedRead.h"
#include "DbStatementWatchdog.h"
#include "NetworkLayout.h"
#include "SchemaChecks.h"
#include "SchemaUpgrade.h"
#include "FileHelper.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ServerClientCalls.h"

namespace {

using StoredDbVersion = NetworkLayout::StoredVersion;

// The identity of a file as a probe saw it: device, inode, size and time of the last change (not
// of its status: the open gives the owner write permission before it reads), SQLite's change
// counter (the header's bytes 24 to 27, counted up by every write transaction of
// a file in rollback-journal mode) and the size and time of its write-ahead log: a write that
// keeps the size within one tick of the file system's clock still changes the counter or the log.
struct FileState
{
    QString path;
    QList<qint64> marks;
    bool operator==(const FileState& o) const { return path == o.path && marks == o.marks; }
};

bool statMarks(const QByteArray& name, QList<qint64>& marks)
{
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    marks << qint64(info.st_dev) << qint64(info.st_ino) << qint64(info.st_size) << qint64(info.st_mtim.tv_sec)
          << qint64(info.st_mtim.tv_nsec);
    return true;
}

FileState fileState(const QString& path)
{
    FileState state;
    if (path.isEmpty())
        return state;
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    QList<qint64> marks;
    if (!statMarks(name, marks))
        return state;
    QFile file(QFile::decodeName(name));
    if (!file.open(QIODevice::ReadOnly))
        return state;
    const QByteArray header = file.read(28);
    marks << (header.size() == 28 ? qint64(quint8(header[24])) << 24 | qint64(quint8(header[25])) << 16 |
                                        qint64(quint8(header[26])) << 8 | qint64(quint8(header[27]))
                                  : -1);
    if (!statMarks(name + "-wal", marks))
        marks << -1;
    state.path = QFile::decodeName(name);
    state.marks = marks;
    return state;
}

std::mutex& vouchMutex()
{
    static std::mutex mutex;
    return mutex;
}

FileState& vouchedFile()
{
    static FileState state;
    return state;
}

// The reason a file cannot be opened as it is, or empty: SQLite's integrity check of the file,
// then a network table the file lost, then the version row, then whether that version matches the layout of the id
// table (multi-network files number ids per network). Reads only. A file a probe vouched for, unchanged since, has
// passed the integrity check already.
QString openRefusal(QSqlDatabase& db, const StoredDbVersion& stored, bool integrityChecked = false)
{
    if (db.driverName() == QLatin1String("QSQLITE") && !integrityChecked) {
        // The whole check, not the quick one: the quick check never compares an index with its
        // table, and an index that lacks rows makes the readers' lookups (lanes of a link, lane
        // connectors of a connector, counts) answer with fewer rows and no failure. On the
        // 10,000-link file both take about as long as one read of its pages. At most 10 problems
        // are listed, so a badly damaged file is refused without a walk through every fault.
        QSqlQuery check(db);
        QStringList problems;
        if (check.exec(QStringLiteral("PRAGMA integrity_check(10)"))) {
            while (check.next())
                problems.append(check.value(0).toString());
        } else {
            problems.append(check.lastError().text());
        }
        if (problems != QStringList{QStringLiteral("ok")})
            return QObject::tr("网络文件已损坏: %1").arg(problems.mid(0, 3).join(QStringLiteral("; ")));
    }
    // The network table came with the links' network id and point-list columns (the upgrade
    // adds them together): a file that has those but no Net lost the table, and the upgrade
    // would write an empty one, with the current network's row, into the user's file on open.
    if (db.driverName() == QLatin1String("QSQLITE") && !NetworkLayout::hasTable(db, QStringLiteral("Net")) &&
        NetworkLayout::hasTable(db, QStringLiteral("Link")) &&
        (NetworkLayout::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("NetId")) ||
         NetworkLayout::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("centerLinePointsJson"))))
        return QObject::tr("路网文件缺少表 %1").arg(QStringLiteral("Net"));
    // A server that went away while the version and the tables were asked answers nothing
    // right: the loss is the reason, not what the unanswered questions would suggest.
    if (DbConnectionLoss::isLost(db.driver()))
        return QObject::tr("与数据库服务器的连接已断开");
    if (stored.state == StoredDbVersion::Invalid)
        return QObject::tr("网络数据库的版本记录 (DbVersion) 无效: \"%1\"").arg(stored.text);
    // A server database whose version cannot be read would be served by the single-network
    // statements and mix or remove the rows of every network it holds.
    if (db.driverName() != QLatin1String("QSQLITE") && stored.state != StoredDbVersion::Valid)
        return QObject::tr("无法读取网络数据库的版本 (DbVersion)");
    // The same holds for a file laid out for several networks (ids numbered per network): read
    // as version 0 it would show every network as network 1, and removing that one would empty
    // them all. Only a file of the single-network layout may lack its version row.
    if (stored.state != StoredDbVersion::Valid &&
        db.tables(QSql::Tables).contains(QStringLiteral("IDGenerater"), Qt::CaseInsensitive) &&
        NetworkLayout::tableHasColumn(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId")))
        return QObject::tr("无法读取网络数据库的版本 (DbVersion)");
    if (stored.state == StoredDbVersion::Valid && stored.version <= NetworkFile::kNewestSchema &&
        db.tables(QSql::Tables).contains(QStringLiteral("IDGenerater"), Qt::CaseInsensitive)) {
        const bool multiNetLayout =
            NetworkLayout::tableHasColumn(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId"));
        if (DbConnectionLoss::isLost(db.driver()))
            return QObject::tr("与数据库服务器的连接已断开");
        if (multiNetLayout != (stored.version >= 6))
            return QObject::tr("网络数据库的版本 %1 与其表结构不符").arg(stored.version);
    }
    return QString();
}

// The application's configuration (empty without an application interface: the settings keep
// their values).
QJsonObject applicationConfiguration()
{
    return gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
}

// Records a refusal of the open and writes it to the log.
void refuse(const QString& text)
{
    DbFailureList::add(CallDbResult(QString(), 0, text));
    qWarning().noquote() << text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

QString DbConnectionSettings::serverConnectOptions() const
{
    // Options of the server's client library, separated by ';' for the driver.
    QStringList options;
    if (connectTimeout > 0)
        options << QStringLiteral("connect_timeout=%1").arg(connectTimeout);
    const bool keepalives = keepaliveIdle > 0 && keepaliveInterval > 0 && keepaliveCount > 0;
    options << QStringLiteral("keepalives=%1").arg(keepalives ? 1 : 0);
    if (keepalives) {
        options << QStringLiteral("keepalives_idle=%1").arg(keepaliveIdle)
                << QStringLiteral("keepalives_interval=%1").arg(keepaliveInterval)
                << QStringLiteral("keepalives_count=%1").arg(keepaliveCount);
        // Data sent and never acknowledged (a host gone in the middle of a statement)
        // ends the connection after as long as the keepalives take.
        const qint64 window = keepaliveIdle + qint64(keepaliveInterval) * keepaliveCount;
        options << QStringLiteral("tcp_user_timeout=%1").arg(window * 1000);
    }
    if (statementTimeout > 0)
        options << QStringLiteral("options='-c statement_timeout=%1'").arg(qint64(statementTimeout) * 1000);
    return options.join(QLatin1Char(';'));
}

void DbConnectionSettings::apply(const QJsonObject& config)
{
    // A key present with a non-null value replaces the setting; a value of another JSON
    // type than text gives an empty text.
    const auto take = [&config](const char* key, QString& setting) {
        const QJsonValue value = config.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return;
        setting = value.toString();
    };
    take("__dbdriver", driver);
    take("__dbhost", host);
    take("__dbname", name);
    take("__dbuser", user);
    take("__dbpassword", password);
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
    takeSeconds("__dbconnecttimeout", connectTimeout);
    takeSeconds("__dbkeepaliveidle", keepaliveIdle);
    takeSeconds("__dbkeepaliveinterval", keepaliveInterval);
    takeSeconds("__dbkeepalivecount", keepaliveCount);
    takeSeconds("__dbstatementtimeout", statementTimeout);
    const QJsonValue cacheId = config.value(QLatin1String("__cacheid"));
    if (!cacheId.isUndefined() && !cacheId.isNull())
        DbIdTables::mbCachedId = cacheId.toBool(false);
}

// ---------------------------------------------------------------------------------------------
// The open network's file
// ---------------------------------------------------------------------------------------------

NetworkFile& NetworkFile::ofOpenNetwork()
{
    static NetworkFile file;
    return file;
}

void NetworkFile::reset()
{
    mSettings = DbConnectionSettings();
    mSchemaVersion = 2;
    mPluginTables.clear();
}

bool NetworkFile::keepsServerConnection(QSqlDatabase& db) const
{
    const DbConnectionSettings& s = mSettings;
    if (!s.onServer() || !db.isOpen() || db.driverName() != s.driver ||
        db.connectionName() != QLatin1String(QSqlDatabase::defaultConnection) || db.hostName() != s.host ||
        db.port() != s.port || db.databaseName() != s.name || db.userName() != s.user || db.password() != s.password ||
        db.connectOptions() != s.serverConnectOptions())
        return false;
    // A connection the server ended while it sat idle still looks open until a statement finds
    // out: one that does not answer now is replaced, as if nothing had been kept.
    PGconn* connection = DbConnectionLoss::serverHandle(db.driver());
    if (!connection || !serverclient::available() || serverclient::status(connection) != CONNECTION_OK)
        return false;
    // The read a probe of the network judged in and holds for this open stays with it.
    const PGTransactionStatusType idle = DbSharedRead::holds(db) ? PQTRANS_INTRANS : PQTRANS_IDLE;
    if (serverclient::transactionStatus(connection) != idle)
        return false;
    QSqlQuery query(db);
    const bool answered = query.exec(QStringLiteral("select 1")) && query.next() && query.value(0).toInt() == 1;
    query.finish();
    return answered && serverclient::status(connection) == CONNECTION_OK &&
           serverclient::transactionStatus(connection) == idle;
}

void NetworkFile::connect(QSqlDatabase& db, bool keepServerConnection) const
{
    if (keepServerConnection && keepsServerConnection(db)) {
        guard(db);
        return;
    }
    const QString connectionName = QLatin1String(QSqlDatabase::defaultConnection);
    db = QSqlDatabase();
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
    db = QSqlDatabase::addDatabase(mSettings.driver);
    db.setHostName(mSettings.host);
    db.setPort(mSettings.port);
    db.setDatabaseName(mSettings.name);
    db.setUserName(mSettings.user);
    db.setPassword(mSettings.password);
    if (mSettings.onServer())
        db.setConnectOptions(mSettings.serverConnectOptions());
    if (db.open())
        guard(db);
}

void NetworkFile::guard(QSqlDatabase& db) const
{
    DbStatementWatchdog::watch(db, mSettings.statementTimeout);
}

QSqlDatabase NetworkFile::cloneForThread(const QSqlDatabase& source) const
{
    QSqlDatabase clone = DBTools::cloneConnectionForThread(source);
    if (clone.isOpen())
        guard(clone);
    return clone;
}

bool NetworkFile::open(QSqlDatabase& db, const QString& path, bool clearIdCache, bool keepServerConnection)
{
    DbFailureList::clear();
    mSettings.apply(applicationConfiguration());
    const bool sqlite = mSettings.inFile();
    // Key columns and table names describe the database opened before, and so do its ids
    // unless the same database is opened again.
    DBTools::forgetOpenedDatabase(sqlite ? QStringLiteral("file:") + QFileInfo(path).absoluteFilePath()
                                         : QStringLiteral("%1:%2:%3/%4")
                                               .arg(mSettings.driver, mSettings.host)
                                               .arg(mSettings.port)
                                               .arg(path.isEmpty() ? mSettings.name : path));

    if (path.isEmpty() && sqlite)
        return false;
    if (sqlite) {
        // The SQLite driver would create an empty file for a missing path.
        // Judged without opening: a named pipe would block the open, a folder or a device is no file.
        const QString notFile = FileHelper::notRegularFileReason(path);
        if (!notFile.isEmpty()) {
            refuse(QFileInfo::exists(path) ? QStringLiteral("网络文件%1: %2").arg(notFile, path)
                                           : QObject::tr("网络文件不存在: %1").arg(path));
            return false;
        }
        mSettings.name = path;
    }

    connect(db, keepServerConnection);
    // Road column probes kept for an earlier open of this connection and file are not this one's.
    dbioroad::forgetRoadColumns(db);

    const int failuresBefore = DbFailureList::mlFailures.size();
    if (!DbFailureList::validateDatabase(db)) {
        // The driver's text names the host or file, never the password.
        const QString reason = DbFailureList::mlFailures.size() > failuresBefore
                                   ? DbFailureList::mlFailures.last().errorText
                                   : db.lastError().text();
        qWarning().noquote() << QObject::tr("无法打开网络数据库 %1: %2").arg(mSettings.name, reason);
        db.close();
        return false;
    }

    // Refused before anything is written: a damaged file, a version row that is not a
    // whole number in range or that contradicts the tables the file holds.
    const StoredDbVersion stored = NetworkLayout::readVersion(db);
    const QString refusal = openRefusal(db, stored, sqlite && DbOpenRefusal::isVouched(path));
    if (!refusal.isEmpty()) {
        refuse(QStringLiteral("%1: %2").arg(refusal, mSettings.name));
        db.close();
        return false;
    }
    const long version = stored.state == StoredDbVersion::Valid ? stored.version : 0;
    if (version > kNewestSchema) {
        refuse(QObject::tr("网络数据库版本 %1 高于本软件支持的版本 %2: %3")
                   .arg(version)
                   .arg(kNewestSchema)
                   .arg(mSettings.name));
        db.close();
        return false;
    }
    mSchemaVersion = static_cast<int>(version);

    if (clearIdCache) {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        DbIdTables::mhId.clear();
        DbIdTables::mhNetMaxId.clear();
    }

    // SQLite files are brought up to the current table set before any record is read. The
    // upgrade never writes DbVersion, so the kept version is the one read above.
    if (db.driverName() == QLatin1String("QSQLITE"))
        SchemaUpgrade::updateDatabase(db, mPluginTables);

    SchemaChecks::judgeIsInter(db);
    DBTools::mbLinkHasRoadId = NetworkLayout::tableHasColumn(db, QStringLiteral("Link"), QStringLiteral("roadid"));
    DBTools::mbConnectorHasAreaId = NetworkLayout::tableHasColumn(db, QStringLiteral("Connector"), QStringLiteral("connAreaId"));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Probes
// ---------------------------------------------------------------------------------------------

QString NetworkFile::serverOpenRefusal(QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QString();
    return openRefusal(db, NetworkLayout::readVersion(db));
}

void NetworkFile::upgradeCopy(QSqlDatabase& copy) const
{
    SchemaUpgrade::updateProbeCopy(copy, mPluginTables);
}

// ---------------------------------------------------------------------------------------------
// A probe's vouch for the open that follows it
// ---------------------------------------------------------------------------------------------

QString DbOpenRefusal::of(QSqlDatabase& db)
{
    const StoredDbVersion stored = NetworkLayout::readVersion(db);
    const QString refusal = openRefusal(db, stored);
    if (!refusal.isEmpty() || stored.state != StoredDbVersion::Valid || stored.version <= NetworkFile::kNewestSchema)
        return refusal;
    return QObject::tr("网络数据库版本 %1 高于本软件支持的版本 %2").arg(stored.version).arg(NetworkFile::kNewestSchema);
}

void DbOpenRefusal::vouch(const QString& path)
{
    const FileState state = fileState(path);
    std::lock_guard<std::mutex> lock(vouchMutex());
    vouchedFile() = state;
}

bool DbOpenRefusal::isVouched(const QString& path)
{
    const FileState state = fileState(path);
    std::lock_guard<std::mutex> lock(vouchMutex());
    return !state.path.isEmpty() && vouchedFile() == state;
}

bool DbOpenRefusal::takeVouch(const QString& path)
{
    const FileState state = fileState(path);
    std::lock_guard<std::mutex> lock(vouchMutex());
    const bool vouched = !state.path.isEmpty() && vouchedFile() == state;
    vouchedFile() = FileState();
    return vouched;
}

void DbOpenRefusal::forgetVouch()
{
    std::lock_guard<std::mutex> lock(vouchMutex());
    vouchedFile() = FileState();
}

long DbOpenRefusal::storedVersion(QSqlDatabase& db)
{
    return NetworkLayout::storedVersion(db);
}
