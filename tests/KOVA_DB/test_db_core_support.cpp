/*
 * Builds the databases that the tests run against and gives them small tools to query those
 * databases, read and write files and record Qt messages. Two builders turn a list of statements
 * into a schema: one makes a single-network SQLite file whose optional columns follow
 * CoreFileOptions, the other makes tables keyed by NetId on SQLite or PostgreSQL. Statements go
 * through exec(), which reports a failure to googletest, while scalar() stays silent and returns
 * an invalid value. MessageCapture and PgScratchDatabase do their work in constructor and
 * destructor, so a test needs to keep the object alive for as long as it uses the result.
 */
#include "test_db_core_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "KovaTestDb.h"
#include "KovaTestSupport.h"

namespace dbcoretest {

// Only joins the strings with a slash: nothing is created or checked, so the returned path may
// name a file that does not exist yet.
QString tempPath(const QString& fileName)
{
    return kovatest::tempRoot() + QLatin1Char('/') + fileName;
}

QSqlDatabase openSqlite(const QString& path, const QString& name)
{
    // Qt keeps connections in a process-wide registry by name. Adding a name that is already in
    // use replaces the earlier connection, so connections that must live side by side need
    // different names.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed open the test is marked as failed, but the caller still receives the closed
    // handle.
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}


void closeAllConnections()
{
    kovatest::closeAllDbConnections();
}

// A failing statement marks the running test as failed and prints the SQL with the driver's
// message, but execution goes on. Use it for set-up statements that must succeed, not for ones
// whose failure is the point of a test.
bool exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    const bool ok = query.exec(statement);
    EXPECT_TRUE(ok) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

// Returns the first column of the first row. A failed statement and an empty result both give an
// invalid QVariant, which toInt() turns into 0 and toString() into an empty string, and neither
// marks the test as failed.
QVariant scalar(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

// An unreadable or missing file gives an empty array, the same result as an empty file. A caller
// that must tell them apart has to check for the file itself.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the whole content. The ASSERT needs the void return type and leaves only this function,
// so after a failed open the calling test continues with its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs in a fixed order: remove the old file, create the tables, insert the seed rows, add the
// version row, close. The options only leave out columns or the version row; the tables themselves
// are the same in each variant.
void createCoreFile(const QString& path, const CoreFileOptions& options)
{
    // The create statements have no "if not exists", so tables left from an earlier file at this
    // path would make them fail.
    QFile::remove(path);
    QSqlDatabase db = openSqlite(path, QStringLiteral("dbcore_create"));
    // An optional column is a %1 at the end of its column list, filled with the column or with
    // nothing: without linkHasRoadId the Link statement ends in "linkName Varchar(32))". The
    // SimulateConfiguration row names its columns, so it fits with and without
    // recordPedestrianTrace. The DriveFollowedModelParam rows are positional with seven values, so
    // adding a column to that table means changing them too.
    const QStringList statements = {
        "create table DbVersion (versionId Bigint not null primary key, appVersion Varchar(32) not null, "
        "updateContent Varchar(1024) not null, updateSql TEXT not null, updateDate Varchar(8) not null)",
        "create table IDGenerater (TableName Varchar(32) not null primary key, ID Bigint not null)",
        QStringLiteral("create table Link (linkID Bigint not null primary key, linkName Varchar(32)%1)")
            .arg(options.linkHasRoadId ? QStringLiteral(", roadid Bigint") : QString()),
        "create table Lane (laneID Bigint not null primary key, linkID Bigint not null)",
        "create table Vertex (VertexID Bigint not null primary key, x Numeric(15,5), y Numeric(15,5))",
        QStringLiteral("create table Connector (ConnID Bigint not null primary key, connName Varchar(32)%1)")
            .arg(options.connectorAreaId ? QStringLiteral(", connAreaId Bigint not null default 0") : QString()),
        "create table LinkType (linkTypeID Bigint not null primary key, typeName Varchar(32) not null)",
        "create table Logger (logID Bigint not null primary key, appVersionName Varchar(32) not null, "
        "appVersionDate Varchar(32) not null, operation Varchar(256) not null, operDate Char(14) not null, "
        "pluginUuid Varchar(256), pluginName Varchar(32), pluginFileName Varchar(64), pluginVersion Varchar(32))",
        "create table BusStationPassengerArriving (passengerArrivingID Bigint not null primary key, "
        "stationLineID Bigint not null, startTime Bigint, endTime Bigint, passengerCount INTEGER)",
        "create table Configuration (sceneWidth Numeric(10,2), sceneHeight Numeric(10,2), scale Numeric(10,2), "
        "showGrid Char(1), showBackgroundMap Char(1), backgroundMap BLOB, saveDate DATETIME, scaleFactor Float)",
        "create table NetDisplayConfig (backgroundmapposx Float, backgroundmapposy Float, centerx Float, "
        "centery Float, scale Float, otherAttrsJson TEXT)",
        QStringLiteral("create table SimulateConfiguration (simuTimeInterval INTEGER not null, recordTrace Char(1), "
                       "vehiCollectDataInterval INTEGER, vehiQueueDataInterval INTEGER, vehiTravelDataInterval "
                       "INTEGER, acceMultiples INTEGER, simuAccuracy INTEGER, randSeed INTEGER%1)")
            .arg(options.pedestrianTrace ? QStringLiteral(", recordPedestrianTrace Integer not null default 0")
                                         : QString()),
        "create table ChangeLaneModelParam (modelParamID Bigint not null primary key, headBeit0 Numeric(12,6), "
        "headBeit1Coef Numeric(12,6), headBeit2Coef Numeric(12,6), headBeit3Coef Numeric(12,6), "
        "headBeit4Coef Numeric(12,6), headRandParam Numeric(12,6), headDistParam Numeric(12,6), "
        "lagBeit0 Numeric(12,6), lagBeit1Coef Numeric(12,6), lagBeit2Coef Numeric(12,6), lagBeit3Coef Numeric(12,6), "
        "lagBeit4Coef Numeric(12,6), lagRandParam Numeric(12,6), lagDistParam Numeric(12,6))",
        "create table DriveFollowedModelParam (modelParamID Bigint not null primary key, maxAcce Numeric(6,2), "
        "safeTimeInterval Numeric(6,2), desireDece Numeric(6,2), spaceBetween Numeric(6,2), alfa Numeric(6,2), "
        "beit Numeric(6,2))",
        "create table DriveFollowedModelParamOVM (modelParamID Bigint not null primary key, hc Float, alpha Float)",
        "insert into IDGenerater(TableName, ID) values('Vertex', 0)",
        "insert into LinkType(linkTypeID, typeName) values(4, '高速路')",
        "insert into DriveFollowedModelParam values(1, 5, 1.5, 2, 2, 4, 2)",
        "insert into DriveFollowedModelParam values(2, 3, 1.5, 1.5, 0.5, 4, 2)",
        "insert into SimulateConfiguration(simuTimeInterval, recordTrace, vehiCollectDataInterval, "
        "vehiQueueDataInterval, vehiTravelDataInterval, acceMultiples, simuAccuracy, randSeed) "
        "values(3600, 'F', 0, 0, 0, 1, 20, 0)",
    };
    // List order matters, since the inserts at the end need their tables. A failed statement does
    // not stop the loop, so one run shows the errors of the later statements as well.
    for (const QString& statement : statements)
        exec(db, statement);
    // Version 5 gives the row (5, 'test', 'test', '', '20260101'). With -1 the DbVersion table
    // exists but stays empty, which is different from a file that lacks the table.
    if (options.version >= 0) {
        exec(db,
             QStringLiteral("insert into DbVersion values(%1, 'test', 'test', '', '20260101')").arg(options.version));
    }
    // Frees the name "dbcore_create" for the next call and releases the file before the test opens
    // it through its own connection.
    closeConnection(db);
}

// Same frame as createCoreFile(), with a connection name of its own. The table list lives in
// createMultiNetTables() so that a PostgreSQL database can be filled from the same statements.
void createMultiNetFile(const QString& path)
{
    QFile::remove(path);
    QSqlDatabase db = openSqlite(path, QStringLiteral("dbcore_create6"));
    createMultiNetTables(db);
    closeConnection(db);
}

// Expects a database without these tables, as nothing is dropped first. Here keys are pairs such
// as (NetId, modelParamID), so two networks can use the same modelParamID. The connection stays
// open and belongs to the caller.
void createMultiNetTables(QSqlDatabase& db)
{
    // The driver name decides the SQL dialect, so the caller passes no flag for it.
    const bool server = db.driverName() == QLatin1String("QPSQL");
    QStringList statements = {
        "create table DbVersion (versionId Bigint not null primary key, appVersion Varchar(32) not null, "
        "updateContent Varchar(1024) not null, updateSql TEXT not null, updateDate Varchar(8) not null)",
        "insert into DbVersion values(6, '6', 'test', '', '20230202')",
        "create table IDGenerater (NetId Bigint not null, TableName Varchar(64) not null, ID Bigint not null, "
        "primary key (NetId, TableName))",
        "create table Net (NetId Bigint not null primary key, name Varchar(128) not null, sourceUrl Varchar(256), "
        "sourceType Varchar(64) not null, backgroundUrl Varchar(256), centerX Numeric(12,6) not null, "
        "centerY Numeric(12,6) not null, caption Varchar(10240), otherAttrsJson Varchar(102400), "
        "isDefault Varchar(1) not null)",
        "create table Configuration (NetId Bigint not null, sceneWidth Numeric(10,2), sceneHeight Numeric(10,2), "
        "scale Numeric(10,2) not null, backgroundMap BLOB, showBackgroundMap Char(1), showGrid Char(1), saveDate Date)",
        "create table VehicleTraceOption (NetId Bigint not null, recordTrace Char(1) not null, startTime Char(1) not "
        "null, endTime Char(1) not null, acce Char(1) not null, timeIntervalToFront Char(1) not null, distToFront "
        "Char(1) not null, timeInterval Char(1) not null, distance Char(1) not null, delay Char(1) not null, roadId "
        "Char(1) not null, laneIdOrNumber Char(1) not null, linkOrConnector Char(1) not null, vehiIdFront Char(1) not "
        "null, vehiSpeedFront Char(1) not null)",
        "create table DriveFollowedModelParam (NetId Bigint, modelParamID Bigint, maxAcce Numeric(6,2) not null, "
        "safeTimeInterval Numeric(6,2) not null, desireDece Numeric(6,2) not null, spaceBetween Numeric(6,2) not "
        "null, alfa Numeric(6,2) not null, beit Numeric(6,2) not null, primary key (NetId, modelParamID))",
        "create table DriveFollowedModelParamOVM (NetId Bigint, modelParamID Bigint, hc Float, alpha Float, "
        "primary key (NetId, modelParamID))",
        "create table DriveFollowedModelParamWiedemann74 (NetId Bigint, modelParamID Bigint, AXAdd Float, AXMult "
        "Float, BXAdd Float, BXMult Float, EXAdd Float, EXMult Float, OPDVAdd Float, OPDVMult Float, CX Float, "
        "BNULLMult Float, BMAXadd Float, BMINadd Float, primary key (NetId, modelParamID))",
        "create table DriveFollowedModelParamWiedemann99 (NetId Bigint, modelParamID Bigint, CC0 Float, CC1 Float, "
        "CC2 Float, CC3 Float, CC4 Float, CC5 Float, CC6 Float, BNULLmult Float, BMAXadd Float, BMINadd Float, "
        "primary key (NetId, modelParamID))",
        "create table ChangeLaneModelParam (NetId Bigint, modelParamID Bigint, headBeit0 Numeric(12,6) not null, "
        "headBeit1Coef Numeric(12,6) not null, headBeit2Coef Numeric(12,6) not null, headBeit3Coef Numeric(12,6) "
        "not null, headBeit4Coef Numeric(12,6) not null, headRandParam Numeric(12,6) not null, headDistParam "
        "Numeric(12,6) not null, lagBeit0 Numeric(12,6) not null, lagBeit1Coef Numeric(12,6) not null, lagBeit2Coef "
        "Numeric(12,6) not null, lagBeit3Coef Numeric(12,6) not null, lagBeit4Coef Numeric(12,6) not null, "
        "lagRandParam Numeric(12,6) not null, lagDistParam Numeric(12,6) not null, primary key (NetId, modelParamID))",
        "create table SimulateConfiguration (NetId Bigint not null, simuTimeInterval INTEGER not null, recordTrace "
        "Char(1) not null default 'F', vehiCollectDataInterval INTEGER not null default 0, vehiQueueDataInterval "
        "INTEGER not null default 0, vehiTravelDataInterval INTEGER not null default 0, acceMultiples INTEGER not "
        "null default 1, simuAccuracy INTEGER not null default 20, randSeed INTEGER not null default 0, "
        "recordPedestrianTrace Integer not null default 0)",
        "create table LinkType (NetId Bigint, linkTypeID Bigint, typeName Varchar(32) not null, trafficCapacity "
        "INTEGER not null, trafficSpeed Numeric(6,2) not null, limitSpeed Numeric(6,2) not null, minSpeed "
        "Numeric(6,2) not null, desiredSpeed Numeric(6,2), primary key (NetId, linkTypeID))",
        "create table VehicleType (NetId Bigint, vehicleTypeCode Bigint, vehicleTypeName Varchar(32) not null, "
        "Length Numeric(6,2), lengthSD Numeric(6,2), width Numeric(6,2), widthSD Numeric(6,2), avgSpeed "
        "Numeric(6,2), speedSD Numeric(6,2), maxSpeed Numeric(6,2), avgAcce Numeric(6,2), acceSD Numeric(6,2), "
        "maxAcce Numeric(6,2), avgDece Numeric(6,2), deceSD Numeric(6,2), maxDece Numeric(6,2), commercialVehicle "
        "INTEGER default 0, maxPassengerCapacity INTEGER default 1, primary key (NetId, vehicleTypeCode))",
        "create table VehicleConstitutent (NetId Bigint, vehicleConsCode Bigint, name Varchar(32) not null, "
        "IsDefault Char(1) not null, primary key (NetId, vehicleConsCode))",
        "create table VehicleConsDetail (NetId Bigint, vehicleConsCode Bigint, vehicleTypeCode Bigint, proportion "
        "Numeric(6,2) not null, primary key (NetId, vehicleTypeCode, vehicleConsCode))",
        "create table Logger (NetId Bigint not null, logID Bigint not null, appVersionName Varchar(32) not null, "
        "appVersionDate Varchar(32) not null, pluginUuid Varchar(256), pluginName Varchar(32), pluginFileName "
        "Varchar(64), pluginVersion Varchar(32), operation Varchar(256) not null, operDate Char(14) not null, "
        "primary key (NetId, logID))",
    };
    // Iterates by value because the text may be changed below before it is run.
    for (QString statement : statements) {
        // PostgreSQL has no BLOB type; its binary type is bytea. "backgroundMap BLOB" becomes
        // "backgroundMap bytea", and the leading space in the pattern ties the match to the start
        // of a word.
        if (server)
            statement.replace(QStringLiteral(" BLOB"), QStringLiteral(" bytea"));
        exec(db, statement);
    }
}

namespace {
// A Qt message handler is a plain function and cannot carry an object, so the list it fills has to
// be reachable from file scope. Null means that no capture is running.
QStringList* gDbCoreCaptured = nullptr;
QtMessageHandler gDbCorePreviousHandler = nullptr;

// Keeps the text and drops type and context. The previous handler is not called, so captured
// messages do not reach the usual output.
void dbCoreCaptureHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (gDbCoreCaptured)
        gDbCoreCaptured->append(message);
}
} // namespace

// The list is created before the handler is installed, so the very first message already has a
// place to go. List and previous handler exist once per process, so keep one MessageCapture alive
// at a time.
MessageCapture::MessageCapture()
{
    gDbCoreCaptured = new QStringList;
    gDbCorePreviousHandler = qInstallMessageHandler(dbCoreCaptureHandler);
}

// Goes in reverse: the old handler returns first, so later messages no longer come to this list,
// and then the list is freed. Resetting the pointer makes the null checks above work again.
MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(gDbCorePreviousHandler);
    delete gDbCoreCaptured;
    gDbCoreCaptured = nullptr;
}

// Returns a copy, so a result taken earlier does not grow with later messages.
QStringList MessageCapture::messages() const
{
    return gDbCoreCaptured ? *gDbCoreCaptured : QStringList();
}

// Looks for text as a case-sensitive part of a single message; text that is spread over two
// messages is not found.
bool MessageCapture::contains(const QString& text) const
{
    for (const QString& message : messages()) {
        if (message.contains(text))
            return true;
    }
    return false;
}

// Checks only that PGHOST is set and that Qt has the QPSQL driver. It does not connect, so an
// unreachable server shows up later through created() and error().
bool PgScratchDatabase::serverConfigured()
{
    return qEnvironmentVariableIsSet("PGHOST") && QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
}

namespace {
QSqlDatabase dbCoreAdminConnection(const QString& connectionName)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    admin.setHostName(env.value(QStringLiteral("PGHOST")));
    admin.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
    admin.setUserName(env.value(QStringLiteral("PGUSER")));
    admin.setPassword(env.value(QStringLiteral("PGPASSWORD")));
    // The session has to be in some other existing database, because the scratch one does not
    // exist before "create database", and PostgreSQL refuses to drop the database a session is
    // connected to.
    admin.setDatabaseName(QStringLiteral("postgres"));
    // The result is left in the handle: the constructor reads it back with isOpen() and takes the
    // reason from lastError().
    admin.open();
    return admin;
}
} // namespace

// Never fails the test itself. With no server configured, the name and the error stay empty; after
// a failed connection or statement, error() holds the driver's text. In both cases created() is
// false.
PgScratchDatabase::PgScratchDatabase()
{
    if (!serverConfigured())
        return;
    // Process id plus random number, for example kova_core_4321_987654, keeps parallel runs and
    // several objects in one process apart. Lower-case letters, digits and underscores need no
    // quoting in the SQL.
    mName = QStringLiteral("kova_core_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate());
    {
        // The inner block destroys the handle and the query before removeDatabase(), which
        // otherwise warns that the connection is still in use.
        QSqlDatabase admin = dbCoreAdminConnection(QStringLiteral("dbcore_pg_admin"));
        if (!admin.isOpen()) {
            mError = admin.lastError().text();
        } else {
            QSqlQuery query(admin);
            mCreated = query.exec(QStringLiteral("create database %1").arg(mName));
            if (!mCreated)
                mError = query.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dbcore_pg_admin"));
}

// Useful only after created() returned true. A failed open marks the test as failed and still
// returns the handle; closing the connection and removing its name is left to the caller.
QSqlDatabase PgScratchDatabase::open(const QString& connectionName) const
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(env.value(QStringLiteral("PGHOST")));
    db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
    db.setUserName(env.value(QStringLiteral("PGUSER")));
    db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
    db.setDatabaseName(mName);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    return db;
}

// Drops only what this object created; mCreated is false when the constructor found no server or
// failed.
PgScratchDatabase::~PgScratchDatabase()
{
    if (!mCreated)
        return;
    {
        QSqlDatabase admin = dbCoreAdminConnection(QStringLiteral("dbcore_pg_admin"));
        QSqlQuery query(admin);
        // "force" ends sessions that a test left open on the scratch database, which would
        // otherwise block the drop. "if exists" accepts a database that is already gone.
        query.exec(QStringLiteral("drop database if exists %1 with (force)").arg(mName));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dbcore_pg_admin"));
}

} // namespace dbcoretest
