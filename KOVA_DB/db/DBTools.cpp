// Connection settings, opening a network database, the schema version and the
// connections of worker threads.
#include "DBTools.h"
#include "FileHelper.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "DBToolsRoadRows.h"
#include "DBTools_V6.h"
#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbOpenRefusal.h"
#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"
#include "DbSharedRead.h"
#include "DbStatementWatchdog.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "Net.h"
#include "SchemaChecks.h"
#include "SchemaUpgrade.h"
#include "ServerClientCalls.h"
#include "Vertex.h"
#include "WriterTransaction.h"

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
bool DBTools::mbLinkHasRoadId = true;
bool DBTools::mbConnectorHasAreaId = true;

namespace {

// What the DbVersion row says: nothing readable (no table, no row or a failed select),
// a whole number in 1 .. 2^31 - 1, or anything else (a fraction, text, NULL, a number out
// of that range), which no release has written.
struct StoredDbVersion
{
    enum State { Missing, Valid, Invalid } state = Missing;
    long version = 0;
    QString text; // the stored value as text, for messages
};

StoredDbVersion readStoredDbVersion(QSqlDatabase& db)
{
    StoredDbVersion stored;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select * from DbVersion"));
    if (!DBTools::validateQuery(query) || !query.next())
        return stored;
    const QVariant value = query.value(QStringLiteral("versionId"));
    stored.text = value.toString();
    stored.state = StoredDbVersion::Invalid;
    if (value.isNull())
        return stored;
    bool whole = false;
    qlonglong number = 0;
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toLongLong(&whole);
        break;
    case QMetaType::Double: {
        const double real = value.toDouble();
        whole = std::isfinite(real) && std::trunc(real) == real && std::fabs(real) <= 4e18;
        number = whole ? static_cast<qlonglong>(real) : 0;
        break;
    }
    default:
        number = value.toString().trimmed().toLongLong(&whole);
        break;
    }
    if (whole && number >= 1 && number <= std::numeric_limits<qint32>::max()) {
        stored.state = StoredDbVersion::Valid;
        stored.version = static_cast<long>(number);
    }
    return stored;
}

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
    if (db.driverName() == QLatin1String("QSQLITE") && !DBTools::hasTable(db, QStringLiteral("Net")) &&
        DBTools::hasTable(db, QStringLiteral("Link")) &&
        (DBTools::tableHasField(db, QStringLiteral("Link"), QStringLiteral("NetId")) ||
         DBTools::tableHasField(db, QStringLiteral("Link"), QStringLiteral("centerLinePointsJson"))))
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
        DBTools::tableHasField(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId")))
        return QObject::tr("无法读取网络数据库的版本 (DbVersion)");
    if (stored.state == StoredDbVersion::Valid && stored.version <= DBTools::kNewestDbVersion &&
        db.tables(QSql::Tables).contains(QStringLiteral("IDGenerater"), Qt::CaseInsensitive)) {
        const bool multiNetLayout = DBTools::tableHasField(db, QStringLiteral("IDGenerater"), QStringLiteral("NetId"));
        if (DbConnectionLoss::isLost(db.driver()))
            return QObject::tr("与数据库服务器的连接已断开");
        if (multiNetLayout != (stored.version >= 6))
            return QObject::tr("网络数据库的版本 %1 与其表结构不符").arg(stored.version);
    }
    return QString();
}

} // namespace

QHash<long, QHash<QString, QList<long>>>& DBTools::mhId = DbIdTables::mhId;
QHash<long, QHash<QString, long>>& DBTools::mhNetMaxId = DbIdTables::mhNetMaxId;
QHash<QString, QString>& DBTools::mhTablePK = DbIdTables::mhTablePK;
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
        DbIdTables::mbCachedId = cacheId.toBool(false);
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

bool DBTools::keptServerConnection(QSqlDatabase& db)
{
    if (mDbDriver != QLatin1String("QPSQL") || !db.isOpen() || db.driverName() != mDbDriver ||
        db.connectionName() != QLatin1String(QSqlDatabase::defaultConnection) || db.hostName() != mDbHost ||
        db.port() != mDbPort || db.databaseName() != mDbName || db.userName() != mDbUser ||
        db.password() != mDbPassword || db.connectOptions() != serverConnectOptions())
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

void DBTools::openDefaultConnection(QSqlDatabase& db, bool keepServerConnection)
{
    if (keepServerConnection && keptServerConnection(db)) {
        DbStatementWatchdog::watch(db, mDbStatementTimeout);
        return;
    }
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
    if (db.open())
        DbStatementWatchdog::watch(db, mDbStatementTimeout);
}

bool DBTools::openDatabase(QSqlDatabase& db, const QString& path, bool clearIdCache, bool keepServerConnection)
{
    {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        mhId.clear();
        mhNetMaxId.clear();
        // Key columns and table names describe the database opened before.
        mhTablePK.clear();
        DbIdTables::mlTableName.clear();
    }
    DbFailureList::clear();

    applyConfiguration(applicationConfiguration());

    const bool sqlite = mDbDriver == QLatin1String("QSQLITE");
    if (path.isEmpty() && sqlite)
        return false;
    if (sqlite) {
        // The SQLite driver would create an empty file for a missing path.
        // Judged without opening: a named pipe would block the open, a folder or a device is no file.
        const QString notFile = FileHelper::notRegularFileReason(path);
        if (!notFile.isEmpty()) {
            const QString text = QFileInfo::exists(path) ? QStringLiteral("网络文件%1: %2").arg(notFile, path)
                                                         : QObject::tr("网络文件不存在: %1").arg(path);
            addCallDbResult(CallDbResult(QString(), 0, text));
            qWarning().noquote() << text;
            return false;
        }
        mDbName = path;
    }

    openDefaultConnection(db, keepServerConnection);
    // Road column probes kept for an earlier open of this connection and file are not this one's.
    dbioroad::forgetRoadColumns(db);

    const int failuresBefore = mlCallDbResult.size();
    if (!validateDatabase(db)) {
        // The driver's text names the host or file, never the password.
        const QString reason =
            mlCallDbResult.size() > failuresBefore ? mlCallDbResult.last().errorText : db.lastError().text();
        qWarning().noquote() << QObject::tr("无法打开网络数据库 %1: %2").arg(mDbName, reason);
        db.close();
        return false;
    }

    // Refused before anything is written: a damaged file, a version row that is not a
    // whole number in range or that contradicts the tables the file holds.
    const StoredDbVersion stored = readStoredDbVersion(db);
    const QString refusal = openRefusal(db, stored, sqlite && DbOpenRefusal::isVouched(path));
    if (!refusal.isEmpty()) {
        const QString text = QStringLiteral("%1: %2").arg(refusal, mDbName);
        addCallDbResult(CallDbResult(QString(), 0, text));
        qWarning().noquote() << text;
        db.close();
        return false;
    }
    const long version = stored.state == StoredDbVersion::Valid ? stored.version : 0;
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
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        mhId.clear();
    }

    // SQLite files are brought up to the current table set before any record is read. The
    // upgrade never writes DbVersion, so mDbVer keeps the version read above.
    if (db.driverName() == QLatin1String("QSQLITE"))
        SchemaUpgrade::updateDatabase(db);

    SchemaChecks::judgeIsInter(db);
    mbLinkHasRoadId = tableHasField(db, QStringLiteral("Link"), QStringLiteral("roadid"));
    mbConnectorHasAreaId = tableHasField(db, QStringLiteral("Connector"), QStringLiteral("connAreaId"));
    return true;
}

QString DbOpenRefusal::of(QSqlDatabase& db)
{
    const StoredDbVersion stored = readStoredDbVersion(db);
    const QString refusal = openRefusal(db, stored);
    if (!refusal.isEmpty() || stored.state != StoredDbVersion::Valid || stored.version <= DBTools::kNewestDbVersion)
        return refusal;
    return QObject::tr("网络数据库版本 %1 高于本软件支持的版本 %2").arg(stored.version).arg(DBTools::kNewestDbVersion);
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
    const StoredDbVersion stored = readStoredDbVersion(db);
    return stored.state == StoredDbVersion::Valid ? stored.version : 0;
}

QString DBTools::serverOpenRefusal(QSqlDatabase& db)
{
    if (db.driverName() == QLatin1String("QSQLITE"))
        return QString();
    return openRefusal(db, readStoredDbVersion(db));
}

long DBTools::selectDbVersion(QSqlDatabase& db)
{
    const StoredDbVersion stored = readStoredDbVersion(db);
    return stored.state == StoredDbVersion::Valid ? stored.version : 0;
}

void DBTools::resetState()
{
    DbOpenRefusal::forgetVouch();
    mDbDriver = QStringLiteral("QSQLITE");
    mDbHost = QStringLiteral("localhost");
    mDbPort = 5432;
    mDbName.clear();
    mDbUser.clear();
    mDbPassword.clear();
    mDbConnectTimeout = 10;
    mDbKeepaliveIdle = 10;
    mDbKeepaliveInterval = 5;
    mDbKeepaliveCount = 3;
    mDbStatementTimeout = 300;
    mDbVer = 2;
    mbLinkHasRoadId = true;
    mbConnectorHasAreaId = true;
    {
        std::lock_guard<std::recursive_mutex> lock(DbIdTables::idMutex());
        DbIdTables::mbCachedId = true;
        DbIdTables::mbImporting = false;
        mhId.clear();
        mhNetMaxId.clear();
        mhTablePK.clear();
        DbIdTables::mlTableName.clear();
    }
    for (const QList<Vertex*>& vertices : qAsConst(mhLinkVertex))
        qDeleteAll(vertices);
    mhLinkVertex.clear();
    forgetPendingRoadLanes();
    DbFailureList::clear();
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
    return selectDbVersion(db) >= 6;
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
    if (clone.open())
        DbStatementWatchdog::watch(clone, mDbStatementTimeout);
    else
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
    const bool server = db.driverName() == QLatin1String("QPSQL");
    if (!beginTransaction(db))
        return false;
    // The first statement of the transaction fixes its moment: on the server the isolation
    // level, on SQLite a read that takes the shared lock now instead of at the first reader.
    if (execChecked(db, server ? QStringLiteral("set transaction isolation level repeatable read")
                               : QStringLiteral("select count(*) from sqlite_master"))) {
        // The tables cannot change under the read: each schema probe is asked once, and
        // the readers may fetch the rows of many records at once and keep them.
        DbSchemaProbe::hold();
        DbReadSnapshot::begin(db);
        return true;
    }
    db.rollback();
    return false;
}

bool DBTools::endNetworkRead(QSqlDatabase& db)
{
    DbReadSnapshot::end(db);
    // Statements prepared on this connection must not outlive it: a later connection of the
    // same name (the loader's clones of each pass) would run them on a closed one.
    if (!DbReadSnapshot::active(db))
        DbSchemaProbe::forget(db);
    DbSchemaProbe::release();
    if (!db.isOpen()) {
        // A connection lost in the read (the driver counts it closed): nothing to end on the
        // server, and the loss is the read's failure.
        validateDatabase(db);
        return false;
    }
    if (db.commit())
        return true;
    // Through the check that reports a lost connection once.
    if (validateDatabase(db))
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
    return WriterTransaction::begin(db, &DBTools::addCallDbResult);
}

bool DBTools::commitOrRollback(QSqlDatabase& db, bool ok)
{
    return WriterTransaction::finish(db, ok, &DBTools::addCallDbResult);
}
