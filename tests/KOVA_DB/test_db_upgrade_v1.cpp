// The upgrade of first-generation network files: a file made here gains the id rows above
// its stored ids, a flow ratio per routing, the settings, version, guide-arrow, log, trace
// and detector tables, keeps its rows, changes nothing when run again, and keeps a usable
// id table when the rebuild of that table fails.
#include <gtest/gtest.h>

#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "DBTools.h"
#include "FirstGenerationUpgrade.h"
#include "IdTable.h"
#include "test_db_core_support.h"
#include "test_db_upgrade_support.h"

using namespace dbcoretest;

namespace dbupgradev1test {

struct V1FileOptions
{
    int idRows = 1;                 // rows of IDGenerater before the upgrade (0 to 2)
    bool simulationSettings = true; // the file has SimulateConfiguration (without the pedestrian switch)
    bool brokenView = false;        // a view on a missing table, which makes table renames fail
    bool logger = true;             // the file has the operation log (without the plug-in columns)
};

// A network file of the first generation.
void createV1File(const QString& path, const V1FileOptions& options = V1FileOptions())
{
    QSqlDatabase db = openSqlite(path, QStringLiteral("v1_create"));
    QStringList statements = {
        "create table IDGenerater (TableName VARCHAR(32) NOT NULL, ID Bigint NOT NULL)",
        "create table Link (linkID Bigint not null primary key, linkName Varchar(32))",
        "insert into Link values(3, 'a'), (7, 'b')",
        "create table Lane (laneID Bigint not null primary key, linkID Bigint not null)",
        "insert into Lane values(11, 3)",
        "create table LaneConnector (connID Bigint not null, fromLaneID Bigint not null, toLaneID Bigint not null)",
        "insert into LaneConnector values(12, 1, 2), (9, 3, 4)",
        "create table Routing (routingID Bigint not null primary key, deciPointID Bigint not null, "
        "proportion Numeric(9, 2) not null)",
        "insert into Routing values(1, 1, 0.25), (2, 1, 0.5), (5, 1, 0.25)",
        "create table DriveFollowedModelParam (modelParamID Bigint not null primary key, maxAcce Numeric(6,2), "
        "safeTimeInterval Numeric(6,2), desireDece Numeric(6,2), spaceBetween Numeric(6,2), alfa Numeric(6,2), "
        "beit Numeric(6,2))",
        "insert into DriveFollowedModelParam values(1, 5, 1.5, 2, 2, 4, 2)",
    };
    if (options.logger) {
        statements << QStringLiteral("create table Logger (logID Bigint not null primary key, appVersionName "
                                     "Varchar(32) not null, appVersionDate Varchar(32) not null, operation "
                                     "Varchar(1000) not null, operDate Char(14) not null)")
                   << QStringLiteral("insert into Logger values(1, 'v1', '2015', 'saved', '20150101000000')");
    }
    if (options.idRows >= 1)
        statements << QStringLiteral("insert into IDGenerater values('Link', 5)");
    if (options.idRows >= 2)
        statements << QStringLiteral("insert into IDGenerater values('Lane', 50)");
    if (options.simulationSettings) {
        statements << QStringLiteral("create table SimulateConfiguration (simuTimeInterval Integer not null, "
                                     "recordTrace Char(1) not null default 'F')")
                   << QStringLiteral("insert into SimulateConfiguration values(1800, 'T')");
    }
    if (options.brokenView)
        statements << QStringLiteral("create view V1UpgradeBrokenView as select * from NoSuchTable");
    for (const QString& statement : statements)
        ASSERT_TRUE(exec(db, statement)) << statement.toStdString();
    closeConnection(db);
}

qlonglong idRow(QSqlDatabase& db, const char* name)
{
    return scalar(db, QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(QLatin1String(name)))
        .toLongLong();
}

using DbUpgradeV1 = DbCoreFixture;

TEST_F(DbUpgradeV1, FirstGenerationFileGainsTheSecondGenerationTablesAndRows)
{
    const QString path = tempPath(QStringLiteral("v1.kova"));
    createV1File(path);
    QSqlDatabase db = openSqlite(path, QStringLiteral("v1_upgrade"));
    FirstGenerationUpgrade::updateDatabase1x(db, {});

    // The id table: the 31 keys, each above the largest first-column value of its table;
    // the flow-ratio row has since reserved a block for the new ratio rows.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from IDGenerater")).toLongLong(), 33);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(distinct TableName) from IDGenerater")).toLongLong(), 33);
    EXPECT_EQ(idRow(db, "Link"), 7);
    EXPECT_EQ(idRow(db, "Lane"), 11);
    EXPECT_EQ(idRow(db, "LaneConnector"), 12);
    EXPECT_EQ(idRow(db, "Routing"), 5);
    EXPECT_EQ(idRow(db, "DriveFollowModelParam"), 0);
    EXPECT_EQ(idRow(db, "ParkingLot"), 0);
    EXPECT_EQ(idRow(db, "GuideArrow"), 0);
    EXPECT_GE(idRow(db, "RoutingFLowRatio"), 3);
    EXPECT_FALSE(DBTools::hasTable(db, QStringLiteral("IDGenerater_rebuild")));

    // The second car-following set.
    QSqlQuery drive(db);
    ASSERT_TRUE(drive.exec(QStringLiteral("select maxAcce, safeTimeInterval, desireDece, spaceBetween, alfa, beit "
                                          "from DriveFollowedModelParam where modelParamID = 2")));
    ASSERT_TRUE(drive.next());
    const double expected[] = {1, 1.5, 2, 0.5, 4, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(drive.value(i).toDouble(), expected[i]) << i;
    drive.finish();

    // One ratio per routing with its proportion over the whole day range, ids distinct.
    QSqlQuery ratios(db);
    ASSERT_TRUE(ratios.exec(QStringLiteral("select routingID, startDateTime, endDateTime, ratio, RoutingFLowRatioID "
                                           "from RoutingFLowRatio order by routingID")));
    const QList<QPair<int, double>> routings = {{1, 0.25}, {2, 0.5}, {5, 0.25}};
    QSet<qlonglong> ids;
    for (const auto& routing : routings) {
        ASSERT_TRUE(ratios.next()) << routing.first;
        EXPECT_EQ(ratios.value(0).toInt(), routing.first);
        EXPECT_EQ(ratios.value(1).toInt(), 1);
        EXPECT_EQ(ratios.value(2).toInt(), 9999999);
        EXPECT_DOUBLE_EQ(ratios.value(3).toDouble(), routing.second);
        EXPECT_GT(ratios.value(4).toLongLong(), 0);
        ids.insert(ratios.value(4).toLongLong());
    }
    EXPECT_FALSE(ratios.next());
    EXPECT_EQ(ids.size(), 3);
    ratios.finish();

    // Settings, version table, guide arrows, log, trace switches and detectors.
    EXPECT_TRUE(db.record(QStringLiteral("SimulateConfiguration")).contains(QStringLiteral("recordPedestrianTrace")));
    EXPECT_EQ(scalar(db, QStringLiteral("select simuTimeInterval || ':' || recordPedestrianTrace from "
                                        "SimulateConfiguration"))
                  .toString(),
              QStringLiteral("1800:0"));
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("DbVersion")));
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DbVersion")).toLongLong(), 0);
    EXPECT_EQ(DBTools::selectDbVersion(db), 0);
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("GuideArrow")));
    for (const char* column : {"pluginName", "pluginVersion", "pluginUuid", "pluginFileName"})
        EXPECT_TRUE(db.record(QStringLiteral("Logger")).contains(QLatin1String(column))) << column;
    QSqlQuery trace(db);
    ASSERT_TRUE(trace.exec(QStringLiteral("select * from VehicleTraceOption")));
    ASSERT_TRUE(trace.next());
    EXPECT_EQ(trace.record().count(), 14);
    for (int i = 0; i < trace.record().count(); ++i)
        EXPECT_EQ(trace.value(i).toString(), QStringLiteral("F")) << i;
    EXPECT_FALSE(trace.next());
    trace.finish();
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("VehicleDetector")));
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("DetectorVehiType")));

    // The file's own rows are kept.
    EXPECT_EQ(
        scalar(db, QStringLiteral("select group_concat(linkName, '') from (select * from Link order by 1)")).toString(),
        QStringLiteral("ab"));
    EXPECT_EQ(scalar(db, QStringLiteral("select operation from Logger")).toString(), QStringLiteral("saved"));
    // The table cache was read from the upgraded file.
    EXPECT_EQ(IdTable::keyColumn(QStringLiteral("RoutingFLowRatio")), QStringLiteral("RoutingFLowRatioID"));

    // Running it again adds nothing.
    const QStringList first = dbupgradesupport::snapshotWithRows(db);
    FirstGenerationUpgrade::updateDatabase1x(db, {});
    EXPECT_EQ(dbupgradesupport::snapshotWithRows(db), first);
    closeConnection(db);
}

TEST_F(DbUpgradeV1, OnlyAnIdTableOfAtMostOneRowIsRebuilt)
{
    struct Case
    {
        int rows;
        qlonglong expectedRows; // after the upgrade (the flow-ratio row added when missing)
        qlonglong linkId;
    };
    const Case cases[] = {
        {0, 33, 7}, {1, 33, 7}, {2, 5, 5}, // left alone: Link keeps its stored 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const QString path = tempPath(QStringLiteral("v1rows%1.kova").arg(c.rows));
        V1FileOptions options;
        options.idRows = c.rows;
        createV1File(path, options);
        QSqlDatabase db = openSqlite(path, QStringLiteral("v1_rows"));
        FirstGenerationUpgrade::updateDatabase1x(db, {});
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from IDGenerater")).toLongLong(), c.expectedRows);
        EXPECT_EQ(idRow(db, "Link"), c.linkId);
        closeConnection(db);
        DBTools::mhId.clear();
        DBTools::mhNetMaxId.clear();
    }
}

TEST_F(DbUpgradeV1, MissingSettingsAndLogTablesAreCreated)
{
    const QString path = tempPath(QStringLiteral("v1nosettings.kova"));
    V1FileOptions options;
    options.simulationSettings = false;
    options.logger = false;
    createV1File(path, options);
    QSqlDatabase db = openSqlite(path, QStringLiteral("v1_settings"));
    FirstGenerationUpgrade::updateDatabase1x(db, {});
    QSqlQuery settings(db);
    ASSERT_TRUE(settings.exec(QStringLiteral("select simuTimeInterval, recordTrace, recordPedestrianTrace, "
                                             "acceMultiples, simuAccuracy from SimulateConfiguration")));
    ASSERT_TRUE(settings.next());
    EXPECT_EQ(settings.value(0).toInt(), 3600);
    EXPECT_EQ(settings.value(1).toString(), QStringLiteral("F"));
    EXPECT_EQ(settings.value(2).toInt(), 0);
    EXPECT_EQ(settings.value(3).toInt(), 1);
    EXPECT_EQ(settings.value(4).toInt(), 20);
    EXPECT_FALSE(settings.next());
    settings.finish();

    const QSqlRecord logger = db.record(QStringLiteral("Logger"));
    for (const char* column : {"logID", "appVersionName", "appVersionDate", "operation", "operDate", "pluginName",
                               "pluginVersion", "pluginUuid", "pluginFileName"})
        EXPECT_TRUE(logger.contains(QLatin1String(column))) << column;
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from Logger")).toLongLong(), 0);
    closeConnection(db);
}

TEST_F(DbUpgradeV1, AFailedIdTableRebuildKeepsTheFileUsable)
{
    // The broken view makes the final rename of the rebuild fail, after the new table was
    // filled and the old one dropped inside the rebuild's transaction.
    const QString path = tempPath(QStringLiteral("v1fail.kova"));
    V1FileOptions options;
    options.brokenView = true;
    createV1File(path, options);
    QSqlDatabase db = openSqlite(path, QStringLiteral("v1_fail"));
    FirstGenerationUpgrade::updateDatabase1x(db, {});

    EXPECT_FALSE(DBTools::hasTable(db, QStringLiteral("IDGenerater_rebuild")));
    EXPECT_EQ(idRow(db, "Link"), 5);
    EXPECT_TRUE(db.transaction());
    db.rollback();
    // The other steps ran, and the id table still hands out ids.
    EXPECT_TRUE(DBTools::hasTable(db, QStringLiteral("DbVersion")));
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from RoutingFLowRatio")).toLongLong(), 3);
    long id = 0;
    EXPECT_TRUE(IdTable(db).draw(QStringLiteral("Link"), id).recorded());
    EXPECT_GT(id, 7);
    closeConnection(db);
}

} // namespace dbupgradev1test
