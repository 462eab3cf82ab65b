/*
 * Prepares the databases the multi-network tests run against and fills them with a few rows. On
 * SQLite, createSqliteV6 copies the built-in template if there is one, and createV6Tables then
 * adds the tables it lacks. On PostgreSQL, a PgDatabase creates and later drops a database of its
 * own, while openPostgresV6 has DbSchema create the tables and then adds the network rows. Most
 * set-up errors surface as test failures; the PostgreSQL path instead hands its reason back as
 * text, so its caller decides.
 */
#include "test_db_v6_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "NetworkFile.h"

namespace dbv6test {

namespace {

// The ":/" prefix is a path inside Qt's compiled-in resources, not on disk, so the template is
// there only when the resource is linked into the binary.
const char* const kTemplateV6 = ":/Resources/EmptyNet/EmptyNet/EmptyNet_V4_V6.0.0";

// Schema-6 layouts of the tables the tests touch; "%BLOB%" is the driver's byte type.
const char* const kV6Tables[] = {
    "CREATE TABLE IF NOT EXISTS DbVersion (versionId Bigint not null primary key, appVersion Varchar(32) not null, "
    "updateContent Varchar(1024) not null, updateSql TEXT not null, updateDate Varchar(8) not null)",
    "CREATE TABLE IF NOT EXISTS IDGenerater (NetId Bigint not null, TableName Varchar(64) not null, "
    "ID Bigint not null, primary key (NetId, TableName))",
    "CREATE TABLE IF NOT EXISTS Net (NetId Bigint not null primary key, name Varchar(128) not null, "
    "sourceUrl Varchar(256), sourceType Varchar(64) not null, backgroundUrl Varchar(256), "
    "centerX Numeric(12,6) not null, centerY Numeric(12,6) not null, caption Varchar(10240), "
    "otherAttrsJson Varchar(102400), isDefault Varchar(1) not null)",
    "CREATE TABLE IF NOT EXISTS Logger (NetId Bigint not null, logID Bigint not null, "
    "appVersionName Varchar(32) not null, appVersionDate Varchar(32) not null, pluginUuid Varchar(256), "
    "pluginName Varchar(32), pluginFileName Varchar(64), pluginVersion Varchar(32), operation Varchar(256) not null, "
    "operDate Char(14) not null, primary key (NetId, logID))",
    "CREATE TABLE IF NOT EXISTS Configuration (NetId Bigint not null, sceneWidth Numeric(10,2), "
    "sceneHeight Numeric(10,2), scale Numeric(10,2) not null, backgroundMap %BLOB%, showBackgroundMap Char(1), "
    "showGrid Char(1), saveDate %DATE%)",
    "CREATE TABLE IF NOT EXISTS NetDisplayConfig (NetId Bigint not null, backgroundmapposx Numeric(15,5) not null, "
    "backgroundmapposy Numeric(15,5) not null, centerx Numeric(15,5), centery Numeric(15,5), "
    "scale Numeric(15,5) not null, otherAttrsJson Varchar(102400) not null)",
    "CREATE TABLE IF NOT EXISTS SimulateConfiguration (NetId Bigint not null, simuTimeInterval INTEGER not null, "
    "recordTrace Char(1) not null default 'F', vehiCollectDataInterval INTEGER not null default 0, "
    "vehiQueueDataInterval INTEGER not null default 0, vehiTravelDataInterval INTEGER not null default 0, "
    "acceMultiples INTEGER not null default 1, simuAccuracy INTEGER not null default 20, "
    "randSeed INTEGER not null default 0)",
    "CREATE TABLE IF NOT EXISTS ChangeLaneModelParam (NetId Bigint not null, modelParamID Bigint not null, "
    "headBeit0 Numeric(12,6) not null, headBeit1Coef Numeric(12,6) not null, headBeit2Coef Numeric(12,6) not null, "
    "headBeit3Coef Numeric(12,6) not null, headBeit4Coef Numeric(12,6) not null, "
    "headRandParam Numeric(12,6) not null, headDistParam Numeric(12,6) not null, lagBeit0 Numeric(12,6) not null, "
    "lagBeit1Coef Numeric(12,6) not null, lagBeit2Coef Numeric(12,6) not null, lagBeit3Coef Numeric(12,6) not null, "
    "lagBeit4Coef Numeric(12,6) not null, lagRandParam Numeric(12,6) not null, lagDistParam Numeric(12,6) not null, "
    "primary key (NetId, modelParamID))",
    "CREATE TABLE IF NOT EXISTS DriveFollowedModelParam (NetId Bigint not null, modelParamID Bigint not null, "
    "maxAcce Numeric(6,2) not null, safeTimeInterval Numeric(6,2) not null, desireDece Numeric(6,2) not null, "
    "spaceBetween Numeric(6,2) not null, alfa Numeric(6,2) not null, beit Numeric(6,2) not null, "
    "primary key (NetId, modelParamID))",
    "CREATE TABLE IF NOT EXISTS DriveFollowedModelParamOVM (NetId Bigint not null, modelParamID Bigint not null, "
    "hc Numeric(12,2) not null, alpha Numeric(12,2) not null, primary key (NetId, modelParamID))",
    "CREATE TABLE IF NOT EXISTS DriveFollowedModelParamWiedemann74 (NetId Bigint not null, "
    "modelParamID Bigint not null, AXAdd Numeric(12,2), AXMult Numeric(12,2), BXAdd Numeric(12,2), "
    "BXMult Numeric(12,2), EXAdd Numeric(12,2), EXMult Numeric(12,2), OPDVAdd Numeric(12,2), OPDVMult Numeric(12,2), "
    "CX Numeric(12,2), BNULLMult Numeric(12,2), BMAXadd Numeric(12,2), BMINadd Numeric(12,2), "
    "primary key (NetId, modelParamID))",
    "CREATE TABLE IF NOT EXISTS DriveFollowedModelParamWiedemann99 (NetId Bigint not null, "
    "modelParamID Bigint not null, CC0 Numeric(12,2), CC1 Numeric(12,2), CC2 Numeric(12,2), CC3 Numeric(12,2), "
    "CC4 Numeric(12,2), CC5 Numeric(12,2), CC6 Numeric(12,2), BNULLmult Numeric(12,2), BMAXadd Numeric(12,2), "
    "BMINadd Numeric(12,2), primary key (NetId, modelParamID))",
    "CREATE TABLE IF NOT EXISTS Vertex (NetId Bigint not null, vertexID Bigint not null, x Numeric(15,5) not null, "
    "y Numeric(15,5) not null, z Numeric(15,5) not null, primary key (NetId, vertexID))",
};

// Fills in the two type placeholders by driver. The Configuration table's "saveDate %DATE%"
// becomes "saveDate Date" on SQLite and "saveDate timestamp" on PostgreSQL; a statement without
// placeholders passes through unchanged.
QString dialect(const QSqlDatabase& db, const char* statement)
{
    // Any driver other than QSQLITE gets the PostgreSQL type names.
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    return QString::fromLatin1(statement)
        .replace(QStringLiteral("%BLOB%"), sqlite ? QStringLiteral("BLOB") : QStringLiteral("bytea"))
        .replace(QStringLiteral("%DATE%"), sqlite ? QStringLiteral("Date") : QStringLiteral("timestamp"));
}

} // namespace

// Can be run on a database that already holds some of the tables: "IF NOT EXISTS" leaves those as
// they are, columns and rows included, and creates the rest.
void createV6Tables(QSqlDatabase& db)
{
    for (const char* statement : kV6Tables)
        exec(db, dialect(db, statement));
    // versionId is the primary key, so a second insert of version 6 would fail. The count lets a
    // copied template, or a repeated call, keep the row it has.
    if (!scalar(db, QStringLiteral("select count(*) from DbVersion where versionId = 6")).toInt())
        exec(db, QStringLiteral("insert into DbVersion(versionId, appVersion, updateContent, updateSql, updateDate) "
                                "values(6, 'EmptyNet_V4_V6.0.0', '', '', '20240907')"));
}

QSqlDatabase createSqliteV6(const QString& connectionName, QString* pathOut)
{
    // HasFailure() covers the whole running test, so the earlier state is kept to tell a failure
    // of this set-up from one that happened before it.
    const bool failedBefore = ::testing::Test::HasFailure();
    // The random UUID gives each call a file of its own, so databases made within one test do not
    // collide.
    const QString path =
        kovatest::tempRoot() + QStringLiteral("/v6-%1.kova").arg(QUuid::createUuid().toString(QUuid::Id128));
    // The built-in template, when the library carries it; tables it lacks are added.
    if (QFile::exists(QLatin1String(kTemplateV6))) {
        EXPECT_TRUE(QFile::copy(QLatin1String(kTemplateV6), path));
        // Files copied out of Qt resources come out read-only; without write permission SQLite
        // could not create tables or insert rows.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QSqlDatabase db = connectionName.isEmpty() ? QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"))
                                               : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // SQLite creates the file on opening when no template was copied, so both paths arrive here
    // with a usable database.
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    // Test files need no durability; this keeps table set-up fast.
    exec(db, QStringLiteral("PRAGMA synchronous = OFF"));
    // The rollback journal is kept in memory rather than switched off, because the tests of
    // failing writers still depend on rollback.
    exec(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    createV6Tables(db);
    // A file that was not made whole (a full disk) is handed back closed, for the caller's
    // isOpen() check to stop the case before a reader meets the missing tables.
    if (!failedBefore && ::testing::Test::HasFailure()) {
        ADD_FAILURE() << "the test file " << path.toStdString() << " was not made whole";
        // Reached only when this call caused the first failure of the test; with an earlier
        // failure the database is returned as it stands.
        db.close();
    }
    if (pathOut)
        *pathOut = path;
    return db;
}

// Names follow the id, so id 2 becomes "net2". A failed insert, such as a duplicate id, is
// reported as a test failure and the loop goes on with the next id.
void addNetworks(QSqlDatabase& db, const QList<long>& ids)
{
    for (long id : ids) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("insert into Net(NetId, name, sourceType, centerX, centerY, isDefault) "
                                     "values(:id, :name, 'KOVARI', 0, 0, 'F')"));
        // QVariant has no constructor for plain long, so the id is converted to qlonglong to avoid
        // an ambiguous call.
        query.bindValue(QStringLiteral(":id"), qlonglong(id));
        query.bindValue(QStringLiteral(":name"), QStringLiteral("net%1").arg(id));
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }
}

// VehicleType is not among the tables createV6Tables makes, so it must already exist in the
// database, for instance from the template.
void addVehicleTypeRow(QSqlDatabase& db, long netId, long code, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("insert into VehicleType(NetId, vehicleTypeCode, vehicleTypeName) values(:net, :code, :name)"));
    query.bindValue(QStringLiteral(":net"), qlonglong(netId));
    query.bindValue(QStringLiteral(":code"), qlonglong(code));
    query.bindValue(QStringLiteral(":name"), name);
    EXPECT_TRUE(query.exec());
}

// A PGHOST that is set but empty counts as no server, just like an unset one.
bool PgDatabase::serverConfigured()
{
    return !qEnvironmentVariableIsEmpty("PGHOST");
}

// Works in two steps, since a database must exist before it can be connected to: an admin
// connection creates it, then mDb opens it. Each failure stores its text in mError and returns
// early, leaving isOpen() false, so callers must check that before using db().
PgDatabase::PgDatabase(const QString& connectionName)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The prefix plus 16 hex digits makes 25 characters, well under PostgreSQL's limit of 63. The
    // name stays lower case, which matters because an unquoted name in CREATE DATABASE is folded
    // to lower case while the connection uses it as written.
    mName = QStringLiteral("kovatest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    mAdminConnection = connectionName + QStringLiteral("_admin");
    auto configure = [&env](QSqlDatabase& db, const QString& name) {
        db.setHostName(env.value(QStringLiteral("PGHOST")));
        db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
        db.setUserName(env.value(QStringLiteral("PGUSER")));
        db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
        db.setDatabaseName(name);
    };
    {
        // Only this local handle ends with the block. The connection stays registered and open
        // under mAdminConnection, so the destructor can use it for the drop.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), mAdminConnection);
        configure(admin, QStringLiteral("postgres"));
        if (!admin.open()) {
            mError = admin.lastError().text();
            return;
        }
        QSqlQuery create(admin);
        // mName is generated here from hex digits only.
        if (!create.exec(QStringLiteral("CREATE DATABASE %1").arg(mName))) {
            mError = create.lastError().text();
            return;
        }
    }
    mDb = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    configure(mDb, mName);
    if (!mDb.open()) {
        mError = mDb.lastError().text();
        return;
    }
    QSqlQuery quiet(mDb);
    // Stops notices such as "relation already exists, skipping" for this session only.
    quiet.exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

PgDatabase::~PgDatabase()
{
    // The test's own connection has to go first, as PostgreSQL refuses to drop a database that
    // still has sessions connected. mDb is invalid when the constructor returned before adding it.
    if (mDb.isValid())
        closeConnection(mDb);
    if (QSqlDatabase::contains(mAdminConnection)) {
        {
            // Passing false fetches the connection without trying to open it, so a server that
            // could not be reached is not tried again here.
            QSqlDatabase admin = QSqlDatabase::database(mAdminConnection, false);
            if (admin.isOpen()) {
                QSqlQuery drop(admin);
                drop.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(mName));
            }
            admin.close();
        }
        // Must stay outside the inner block: Qt wants no QSqlDatabase or QSqlQuery left on a
        // connection when its name is removed, and the block's end destroys both.
        QSqlDatabase::removeDatabase(mAdminConnection);
    }
}

// The lists are static and shared by the whole process, so entries left from one test would upset
// another's checks for an empty list or an exact size.
void clearCallResults()
{
    DBTools::mlCallDbResult.clear();
    DBTools_V6::mlCallDbResult.clear();
}

// Copies the values from the handle itself, so the settings match what the test opened, including
// a generated database name or SQLite file path.
void nameInLayerSettings(const QSqlDatabase& db)
{
    NetworkFile::ofOpenNetwork().settings().driver = db.driverName();
    NetworkFile::ofOpenNetwork().settings().host = db.hostName();
    NetworkFile::ofOpenNetwork().settings().port = db.port();
    NetworkFile::ofOpenNetwork().settings().name = db.databaseName();
    NetworkFile::ofOpenNetwork().settings().user = db.userName();
    NetworkFile::ofOpenNetwork().settings().password = db.password();
}

// errorOut must not be null, as it is written without a check. On false, pg still holds the
// object, and its destructor cleans up whatever had been created.
bool openPostgresV6(std::unique_ptr<PgDatabase>& pg, const QString& connectionName, const QList<long>& networks,
                    QString* errorOut)
{
    pg = std::make_unique<PgDatabase>(connectionName);
    if (!pg->isOpen()) {
        *errorOut = pg->error();
        return false;
    }
    if (!DbSchema::createPostgresTables(pg->db(), errorOut))
        return false;
    // Has to follow the table creation, since it inserts into Net. A row that fails here shows up
    // as a test failure, not in the return value.
    addNetworks(pg->db(), networks);
    return true;
}

} // namespace dbv6test
