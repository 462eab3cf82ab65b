// The in-place upgrade that opening an SQLite network file runs: older files made here gain
// the missing tables and columns, current templates stay as they are, plug-in tables are
// created once, and a table rebuild never loses the original rows.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "CustomerNet.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "Net.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

// Every table and index with its stored CREATE text, then the row count of every table.
QStringList upgradeSnapshot(QSqlDatabase& db)
{
    QStringList lines;
    QStringList tables;
    QSqlQuery query(db);
    query.exec(QStringLiteral("select type, name, sql from sqlite_master order by type, name"));
    while (query.next()) {
        lines.append(QStringLiteral("%1|%2|%3")
                         .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString()));
        if (query.value(0).toString() == QLatin1String("table"))
            tables.append(query.value(1).toString());
    }
    for (const QString& table : tables) {
        lines.append(QStringLiteral("%1 rows %2")
                         .arg(table)
                         .arg(scalar(db, QStringLiteral("select count(*) from \"%1\"").arg(table)).toLongLong()));
    }
    return lines;
}

QStringList upgradeSnapshotOfFile(const QString& path)
{
    QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_snapshot"));
    const QStringList lines = upgradeSnapshot(db);
    closeConnection(db);
    return lines;
}

bool upgradeHasColumn(QSqlDatabase& db, const QString& table, const QString& column)
{
    return db.record(table).contains(column);
}

// A file of an early release: the core tables without the columns and tables that later
// releases added (no Net, no detector, display or RSU tables).
void createOldFile(const QString& path, int version = 5)
{
    QFile::remove(path);
    QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_create"));
    const QStringList statements = {
        "create table DbVersion (versionId Bigint not null primary key, appVersion Varchar(32) not null, "
        "updateContent Varchar(1024) not null, updateSql TEXT not null, updateDate Varchar(8) not null)",
        "create table IDGenerater (TableName Varchar(32) not null primary key, ID Bigint not null)",
        "create table Link (linkID Bigint not null primary key, linkName Varchar(32))",
        "create table Lane (laneID Bigint not null primary key, linkID Bigint not null)",
        "create table Connector (ConnID Bigint not null primary key, connName Varchar(32))",
        "create table LaneConnector (connID Bigint not null, fromLaneID Bigint not null, toLaneID Bigint not null)",
        "create table SignalLamp (signalLampID Bigint not null primary key, name Varchar(32))",
        "create table VehicleType (vehicleTypeCode Bigint not null primary key, vehicleTypeName Varchar(32))",
        "create table LinkType (linkTypeID Bigint not null primary key, typeName Varchar(32) not null)",
        "create table Configuration (sceneWidth Numeric(10,2), sceneHeight Numeric(10,2), scale Numeric(10,2))",
        "insert into IDGenerater(TableName, ID) values('Link', 100)",
        "insert into Link(linkID, linkName) values(1, 'a'), (2, 'b')",
        "insert into Lane(laneID, linkID) values(11, 1)",
        "insert into Connector(ConnID, connName) values(5, 'c')",
        "insert into VehicleType(vehicleTypeCode, vehicleTypeName) values(1, 'car')",
        "insert into Configuration values(600, 400, 1)",
        "insert into LinkType(linkTypeID, typeName) values(4, '高速路')",
    };
    for (const QString& statement : statements)
        ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
    ASSERT_TRUE(
        exec(db, QStringLiteral("insert into DbVersion values(%1, 'old', 'old', '', '20150101')").arg(version)));
    closeConnection(db);
}

class DbUpgradeFixture : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        mSavedNet = {gNet.mId, gNet.mName, gNet.mCenterX, gNet.mCenterY, gNet.mOtherAttrsJson};
    }
    void TearDown() override
    {
        gNet.mId = mSavedNet.id;
        gNet.mName = mSavedNet.name;
        gNet.mCenterX = mSavedNet.x;
        gNet.mCenterY = mSavedNet.y;
        gNet.mOtherAttrsJson = mSavedNet.other;
        gpKovaPlugin = nullptr;
        DbCoreFixture::TearDown();
    }

private:
    struct SavedNet
    {
        long id;
        QString name;
        double x;
        double y;
        QString other;
    } mSavedNet{};
};

using DbUpgradeOldFile = DbUpgradeFixture;

TEST_F(DbUpgradeOldFile, GainsTheNetworkDetectorDisplayTablesAndColumns)
{
    const QString path = tempPath(QStringLiteral("old.kova"));
    createOldFile(path);
    gNet.mId = 7;
    gNet.mName = QStringLiteral("旧网络");
    gNet.mCenterX = 12.5;
    gNet.mCenterY = -3;
    gNet.mOtherAttrsJson = QStringLiteral("{\"k\": 1}");

    const bool cacheWasEmpty = DBTools::tablePK().isEmpty();
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(DBTools::dbVer(), 5);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select versionId from DbVersion")).toLongLong(), 5);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from DbVersion")).toLongLong(), 1);

    for (const char* table : {"VehicleDetector", "DetectorVehiType", "Net", "NetDisplayConfig", "Rsu"})
        EXPECT_TRUE(DBTools::hasTable(gDB, QLatin1String(table))) << table;

    // The current network is the one row of Net.
    QSqlQuery net(gDB);
    ASSERT_TRUE(net.exec(QStringLiteral("select NetId, name, centerX, centerY, sourceType, otherAttrsJson from Net")));
    ASSERT_TRUE(net.next());
    EXPECT_EQ(net.value(0).toLongLong(), 7);
    EXPECT_EQ(net.value(1).toString(), QStringLiteral("旧网络"));
    EXPECT_DOUBLE_EQ(net.value(2).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(net.value(3).toDouble(), -3);
    EXPECT_EQ(net.value(4).toString(), QStringLiteral("KOVARI"));
    EXPECT_EQ(net.value(5).toString(), QStringLiteral("{\"k\":1}"));
    EXPECT_FALSE(net.next());
    net.finish();

    struct Column
    {
        const char* table;
        const char* column;
    };
    const Column added[] = {
        {"Link", "NetId"},
        {"Link", "centerLinePointsJson"},
        {"Link", "leftBreakPointsJson"},
        {"Link", "rightBreakPointsJson"},
        {"Link", "otherAttrsJson"},
        {"Link", "autoZ"},
        {"Connector", "leftBreakPointsJson"},
        {"Connector", "rightBreakPointsJson"},
        {"Connector", "otherAttrsJson"},
        {"Connector", "ext1"},
        {"Connector", "ext2"},
        {"Connector", "extSize"},
        {"Lane", "centerLinePointsJson"},
        {"Lane", "leftBreakPointsJson"},
        {"Lane", "rightBreakPointsJson"},
        {"Lane", "otherAttrsJson"},
        {"Lane", "emergencyLane"},
        {"LaneConnector", "centerLinePointsJson"},
        {"LaneConnector", "otherAttrsJson"},
        {"SignalLamp", "TrafficLightId"},
        {"SignalLamp", "signalPhaseIDs"},
        {"VehicleType", "commercialVehicle"},
        {"VehicleType", "maxPassengerCapacity"},
        {"Configuration", "scaleFactor"},
    };
    for (const Column& c : added)
        EXPECT_TRUE(upgradeHasColumn(gDB, QLatin1String(c.table), QLatin1String(c.column)))
            << c.table << "." << c.column;

    // Existing rows take the declared defaults.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Link where NetId = 0")).toLongLong(), 2);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select autoZ from Link where linkID = 1")).toString(), QStringLiteral("T"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select ext1 from Connector")).toDouble(), 0.0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select emergencyLane from Lane")).toInt(), 0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select commercialVehicle from VehicleType")).toInt(), 0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select maxPassengerCapacity from VehicleType")).toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select scaleFactor from Configuration")).toDouble(), 1.0);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select linkName from Link where linkID = 2")).toString(),
              QStringLiteral("b"));

    // The display table has exactly its default row.
    QSqlQuery display(gDB);
    ASSERT_TRUE(display.exec(QStringLiteral("select backgroundmapposx, backgroundmapposy, centerx, centery, scale, "
                                            "otherAttrsJson from NetDisplayConfig")));
    ASSERT_TRUE(display.next());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(display.value(i).toDouble(), 0.0);
    EXPECT_EQ(display.value(4).toDouble(), 1.0);
    EXPECT_EQ(display.value(5).toString(), QStringLiteral("{}"));
    EXPECT_FALSE(display.next());
    display.finish();

    // Id rows of the new id-keyed tables; the existing row is kept.
    for (const char* table : {"VehicleDetector", "Rsu"}) {
        const QVariant id = scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(table));
        EXPECT_TRUE(id.isValid() && !id.isNull()) << table;
        EXPECT_EQ(id.toLongLong(), 0) << table;
    }
    EXPECT_EQ(scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'Link'")).toLongLong(), 100);

    // The table cache is filled at the end (it is kept for the process once filled).
    if (cacheWasEmpty)
        EXPECT_EQ(DBTools::getIDName(QStringLiteral("Rsu")), QStringLiteral("rsuID"));

    // A second open finds everything in place and changes nothing.
    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    gNet.mId = 8;
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(upgradeSnapshot(gDB), first);
}

TEST_F(DbUpgradeOldFile, FileWithNetIsTakenToHaveItsGeometryColumns)
{
    const QString path = tempPath(QStringLiteral("withnet.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_net"));
        ASSERT_TRUE(
            exec(db, QStringLiteral("create table Net (NetId Bigint not null primary key, name Varchar(128))")));
        closeConnection(db);
    }
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("otherAttrsJson")));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Link"), QStringLiteral("NetId")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Net")).toLongLong(), 0);
    // The other steps still ran.
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("emergencyLane")));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Rsu")));
}

TEST_F(DbUpgradeOldFile, ColumnNamedInsideAnotherColumnCountsAsPresent)
{
    // The probe looks for the name anywhere in the stored CREATE text.
    const QString path = tempPath(QStringLiteral("substring.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_sub"));
        ASSERT_TRUE(exec(db, QStringLiteral("alter table Connector add column myext1x Integer")));
        closeConnection(db);
    }
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_FALSE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("ext1")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Connector"), QStringLiteral("ext2")));
}

// Templates of the current releases: opening changes neither tables nor rows.
class DbUpgradeTemplates : public DbUpgradeFixture, public ::testing::WithParamInterface<DbSchema::Generation>
{};

TEST_P(DbUpgradeTemplates, OpeningACurrentTemplateChangesNothing)
{
    const QString path = tempPath(QStringLiteral("template.kova"));
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(GetParam(), true), path, &error)) << error.toStdString();
    const QStringList before = upgradeSnapshotOfFile(path);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(DBTools::dbVer(), static_cast<int>(GetParam()));
    EXPECT_EQ(upgradeSnapshot(gDB), before);
}

INSTANTIATE_TEST_SUITE_P(DbUpgradeCurrent, DbUpgradeTemplates,
                         ::testing::Values(DbSchema::International, DbSchema::Current));

using DbUpgradeMultiNetwork = DbUpgradeFixture;

TEST_F(DbUpgradeMultiNetwork, GainsTheSameTablesWithoutIdRowsAndKeepsItsVersion)
{
    const QString path = tempPath(QStringLiteral("v6.kova"));
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork, true), path, &error))
        << error.toStdString();
    const bool hadRsu = upgradeSnapshotOfFile(path).join(QLatin1Char('\n')).contains(QLatin1String("|Rsu|"));
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(DBTools::dbVer(), 6);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select versionId from DbVersion")).toLongLong(), 6);
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Rsu")));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("NetDisplayConfig")));
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("Lane"), QStringLiteral("emergencyLane")));
    if (!hadRsu) {
        // The id table of a multi-network file needs a network id: the seed row fails.
        EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName = 'Rsu'")).toLongLong(),
                  0);
    }
    const QStringList first = upgradeSnapshot(gDB);
    closeAllConnections();
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(upgradeSnapshot(gDB), first);
}

// Plug-in tables.
class UpgradeTestCustomerNet : public CustomerNet
{
public:
    QMap<QString, QString> customerTableDDL() override { return mTables; }
    QMap<QString, QString> mTables;
};

class UpgradeTestPlugin : public KovaPlugin
{
public:
    CustomerNet* customerNet() override { return mNet; }
    CustomerNet* mNet = nullptr;
};

using DbUpgradePlugin = DbUpgradeFixture;

TEST_F(DbUpgradePlugin, CreatesMissingPluginTablesOnceWithIdRows)
{
    const QString path = tempPath(QStringLiteral("plugin.kova"));
    createOldFile(path);
    {
        QSqlDatabase db = openSqlite(path, QStringLiteral("upgrade_plugin"));
        ASSERT_TRUE(exec(db, QStringLiteral("create table PlugKept (id Bigint)")));
        closeConnection(db);
    }
    UpgradeTestCustomerNet customer;
    customer.mTables = {
        {QStringLiteral("PlugNew"), QStringLiteral("CREATE TABLE PlugNew (id Bigint not null primary key)")},
        {QStringLiteral("PlugKept"), QStringLiteral("CREATE TABLE PlugKept (other Bigint)")},
        {QStringLiteral("PlugBroken"), QStringLiteral("CREATE TABEL PlugBroken (id Bigint)")},
    };
    UpgradeTestPlugin plugin;

    // Without callbacks the step does nothing.
    gpKovaPlugin = &plugin;
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PlugNew")));
    closeAllConnections();

    plugin.mNet = &customer;
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("PlugNew")));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("PlugBroken")));
    const auto idRows = [](const char* table) {
        return scalar(gDB, QStringLiteral("select count(*) from IDGenerater where TableName = '%1'").arg(table))
            .toLongLong();
    };
    EXPECT_EQ(idRows("PlugNew"), 1);
    EXPECT_EQ(idRows("PlugKept"), 0);
    EXPECT_EQ(idRows("PlugBroken"), 0);
    EXPECT_TRUE(upgradeHasColumn(gDB, QStringLiteral("PlugKept"), QStringLiteral("id")));

    // Opening again adds no second id row.
    closeAllConnections();
    ASSERT_TRUE(DBTools::openDatabase(gDB, path, true));
    EXPECT_EQ(idRows("PlugNew"), 1);
}

using DbUpgradeServer = DbUpgradeFixture;

TEST_F(DbUpgradeServer, AServerDatabaseIsNeverUpgraded)
{
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    {
        QSqlDatabase db = scratch.open(QStringLiteral("upgrade_server"));
        ASSERT_TRUE(db.isOpen());
        ASSERT_TRUE(exec(db, QStringLiteral("create table dbversion (versionid bigint not null primary key, "
                                            "appversion varchar(32), updatecontent varchar(1024), updatesql text, "
                                            "updatedate varchar(8))")));
        ASSERT_TRUE(exec(db, QStringLiteral("insert into dbversion values(5, '5', '', '', '20230202')")));
        ASSERT_TRUE(exec(db, QStringLiteral("create table link (linkid bigint not null primary key)")));
        closeConnection(db);
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    DBTools::applyConfiguration(QJsonObject{{QStringLiteral("__dbdriver"), QStringLiteral("QPSQL")},
                                            {QStringLiteral("__dbhost"), env.value(QStringLiteral("PGHOST"))},
                                            {QStringLiteral("__dbname"), scratch.name()},
                                            {QStringLiteral("__dbuser"), env.value(QStringLiteral("PGUSER"))},
                                            {QStringLiteral("__dbpassword"), env.value(QStringLiteral("PGPASSWORD"))}});
    DBTools::mDbPort = env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt();
    ASSERT_TRUE(DBTools::openDatabase(gDB, QString(), true));
    EXPECT_EQ(DBTools::dbVer(), 5);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select string_agg(table_name, ',' order by table_name) from "
                                         "information_schema.tables where table_schema = current_schema()"))
                  .toString(),
              QStringLiteral("dbversion,link"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from information_schema.columns where table_name = 'link'"))
                  .toLongLong(),
              1);
    closeAllConnections();
}

// Table rebuilds: copy, check, then drop, in one transaction.
class DbUpgradeRebuild : public DbUpgradeFixture
{
protected:
    void SetUp() override
    {
        DbUpgradeFixture::SetUp();
        mPath = tempPath(QStringLiteral("rebuild.kova"));
        createOldFile(mPath);
        ASSERT_TRUE(DBTools::openDatabase(gDB, mPath, true));
        ASSERT_TRUE(exec(gDB, QStringLiteral("create table Pairs (a Bigint not null, b Varchar(8), "
                                             "constraint FK_OLD foreign key (a) references Link (linkID))")));
        ASSERT_TRUE(exec(gDB, QStringLiteral("insert into Pairs values(1, 'x'), (2, 'y'), (3, 'z')")));
        mBefore = upgradeSnapshot(gDB);
    }

    static QString createNew()
    {
        return QStringLiteral("CREATE TABLE Pairs1 (a Bigint not null primary key, b Varchar(8))");
    }
    static bool copyAll(QSqlDatabase& db, const QString& from, const QString& to)
    {
        return DBTools::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")});
    }

    QString mPath;
    QStringList mBefore;
};

TEST_F(DbUpgradeRebuild, ReplacesTheTableWithAllItsRows)
{
    ASSERT_TRUE(DBTools::rebuildTable(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs1"), createNew(), copyAll));
    EXPECT_FALSE(DBTools::hasTable(gDB, QStringLiteral("Pairs1")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select group_concat(b, '') from (select b from Pairs order by a)")),
              QVariant(QStringLiteral("xyz")));
    const QString sql = scalar(gDB, QStringLiteral("select sql from sqlite_master where name = 'Pairs'")).toString();
    EXPECT_FALSE(sql.contains(QLatin1String("FK_OLD")));
    EXPECT_TRUE(sql.contains(QLatin1String("primary key")));
}

TEST_F(DbUpgradeRebuild, AFailedRebuildLeavesTheOriginalIntact)
{
    struct Case
    {
        const char* what;
        const char* table;
        const char* newName;
        QString create;
        DBTools::RebuildCopy copy;
    };
    const Case cases[] = {
        {"copy reports failure", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase&, const QString&, const QString&) { return false; }},
        {"copy misses rows", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase& db, const QString& from, const QString& to) {
             return exec(db, QStringLiteral("insert into %1(a, b) select a, b from %2 where a < 3").arg(to, from));
         }},
        {"copy fails on a duplicate key", "Pairs", "Pairs1", createNew(),
         [](QSqlDatabase& db, const QString& from, const QString& to) {
             return DBTools::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")}) &&
                    DBTools::copyTableColumns(db, from, to, {QStringLiteral("a"), QStringLiteral("b")});
         }},
        {"new table cannot be made", "Pairs", "Pairs1", QStringLiteral("CREATE TABLE Pairs1 (a Bigint,"), copyAll},
        {"statement makes another table", "Pairs", "Pairs1", QStringLiteral("CREATE TABLE Other (a Bigint)"), copyAll},
        {"new name exists", "Pairs", "Link", createNew(), copyAll},
        {"name not an identifier", "Pairs; drop table Link", "Pairs1", createNew(), copyAll},
        {"same name", "Pairs", "pairs", createNew(), copyAll},
        {"missing table", "NoSuchTable", "Pairs1", createNew(), copyAll},
        {"no copy function", "Pairs", "Pairs1", createNew(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DBTools::rebuildTable(gDB, QLatin1String(c.table), QLatin1String(c.newName), c.create, c.copy));
        EXPECT_EQ(upgradeSnapshot(gDB), mBefore);
        // No transaction is left open.
        EXPECT_TRUE(gDB.transaction());
        gDB.rollback();
    }
}

TEST_F(DbUpgradeRebuild, CopyOfColumnsRefusesNamesThatAreNotIdentifiers)
{
    ASSERT_TRUE(exec(gDB, QStringLiteral("create table Pairs2 (a Bigint, b Varchar(8))")));
    EXPECT_FALSE(DBTools::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"), {}));
    EXPECT_FALSE(DBTools::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"),
                                           {QStringLiteral("a) select 1; --")}));
    EXPECT_FALSE(
        DBTools::copyTableColumns(gDB, QStringLiteral("Pairs x"), QStringLiteral("Pairs2"), {QStringLiteral("a")}));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Pairs2")).toLongLong(), 0);
    EXPECT_TRUE(
        DBTools::copyTableColumns(gDB, QStringLiteral("Pairs"), QStringLiteral("Pairs2"), {QStringLiteral("a")}));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Pairs2 where b is null")).toLongLong(), 3);
}

} // namespace
