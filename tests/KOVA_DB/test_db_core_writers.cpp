// The database log and the settings writers of a single-network file: log numbering,
// the failed-statement text, rows that a failed save must keep, writers that roll back,
// and the removal of a network's rows.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QSqlQuery>

#include "AppVersionManager.h"
#include "ChangeLaneModelParam.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbFailureList.h"
#include "DbFailureLog.h"
#include "DriveFollowedModelParam.h"
#include "DriveFollowedModelParamOVM.h"
#include "IdTable.h"
#include "KovaTestSupport.h"
#include "LogStore.h"
#include "Logger.h"
#include "Net.h"
#include "NetDisplayConfig.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "RemovalStore.h"
#include "RunSettings.h"
#include "SettingsStore.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

// Starts each test with a fresh schema-5 file opened in the global gDB. The tests write through
// the stores and check the outcome with plain SQL on the same connection, so they see the rows and
// not what the stores remember.
class DbCoreWriters : public DbCoreFixture
{
protected:
    void SetUp() override
    {
        mPath = tempPath(QStringLiteral("writers.kova"));
        createCoreFile(mPath, mOptions);
        // A fatal failure in SetUp() makes googletest skip the test body, so no test runs on a gDB
        // that did not open.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }
    // A table that cannot be read also counts as 0, because scalar() then returns an invalid
    // value. An expected 0 therefore says something only while the table exists.
    qlonglong count(const QString& table)
    {
        return scalar(gDB, QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    }
    QString mPath;
    // Read once, when SetUp() creates the file. A derived fixture has to change it before it calls
    // this class's SetUp().
    CoreFileOptions mOptions;
};

// A new NetworkStores is made for each call, so the numbering has to come from the table and not
// from an object that is kept between calls.
TEST_F(DbCoreWriters, LogRowsAreNumberedAndStampedWithTheRelease)
{
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .logStore()
                    .logInfo(QStringLiteral("create"), QStringLiteral("20261216120000"))
                    .recorded());
    ASSERT_TRUE(
        NetworkStores(gDB, 0).logStore().logInfo(QStringLiteral("save"), QStringLiteral("20261216120100")).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .logStore()
                    .logInfoWithPlugin(QStringLiteral("save"), QStringLiteral("20261216120200"), QStringLiteral("Plug"),
                                       QStringLiteral("1.2"), QStringLiteral("{uuid}"), QStringLiteral("libplug.so"))
                    .recorded());
    // Three calls on an empty Logger give the ids 1, 2 and 3. The plain and the plugin variant
    // share one sequence, so the plugin row is number 3.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select max(logID) from Logger")).toInt(), 3);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select operation from Logger where logID = 2")).toString(),
              QStringLiteral("save"));
    // The expected stamp is read from AppVersionManager instead of being written here, so the test
    // stays valid when the release changes.
    const AppVersion release = AppVersionManager().currVersion();
    EXPECT_EQ(scalar(gDB, QStringLiteral("select appVersionName from Logger where logID = 1")).toString(),
              release.versionName);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select appVersionDate from Logger where logID = 1")).toString(),
              release.versionDate);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select pluginName from Logger where logID = 3")).toString(),
              QStringLiteral("Plug"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select pluginFileName from Logger where logID = 3")).toString(),
              QStringLiteral("libplug.so"));
}

// The log row written before a save does not touch the passenger arrivals: if the save
// fails afterwards, they are still there.
TEST_F(DbCoreWriters, LogRowKeepsPassengerArrivalsForAFailedSave)
{
    exec(gDB, QStringLiteral("insert into BusStationPassengerArriving values(1, 1, 0, 3600, 40)"));
    ASSERT_TRUE(
        NetworkStores(gDB, 0).logStore().logInfo(QStringLiteral("save"), QStringLiteral("20261216120000")).recorded());
    EXPECT_EQ(count(QStringLiteral("BusStationPassengerArriving")), 1);
}

TEST_F(DbCoreWriters, FailedLogRowIsReportedAndRolledBack)
{
    exec(gDB, QStringLiteral("drop table Logger"));
    // Same columns as the usual table plus a check that refuses the operation 'bad'. The insert
    // therefore fails because of its data, with table and columns in place.
    exec(gDB, QStringLiteral("create table Logger (logID Bigint primary key, appVersionName Varchar(32) not null, "
                             "appVersionDate Varchar(32) not null, operation Varchar(256) not null check "
                             "(operation <> 'bad'), operDate Char(14) not null, pluginUuid Varchar(256), pluginName "
                             "Varchar(32), pluginFileName Varchar(64), pluginVersion Varchar(32))"));
    EXPECT_FALSE(
        NetworkStores(gDB, 0).logStore().logInfo(QStringLiteral("bad"), QStringLiteral("20261216120000")).recorded());
    // The failure has to show in two places: in the returned result and in the process-wide list
    // that the failure log is written from.
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(QStringLiteral("Logger")), 0);
    EXPECT_FALSE(gDB.rollback()); // no transaction left open
    // Second kind of failure: with the table gone, the plugin variant must report it as well.
    exec(gDB, QStringLiteral("drop table Logger"));
    EXPECT_FALSE(
        NetworkStores(gDB, 0)
            .logStore()
            .logInfoWithPlugin(QStringLiteral("x"), QStringLiteral("y"), QString(), QString(), QString(), QString())
            .recorded());
}

// This overload takes a finished record, so id and release come from the record: the row keeps 12
// although the table is empty, and "old release" is not replaced by the running release.
TEST_F(DbCoreWriters, CopiedLogRowKeepsEveryField)
{
    Logger entry;
    entry.logID = 12;
    entry.appVersionName = QStringLiteral("old release");
    entry.appVersionDate = QStringLiteral("20200101");
    entry.operation = QStringLiteral("save");
    entry.operDate = QStringLiteral("20200102030405");
    entry.pluginName = QStringLiteral("name");
    entry.pluginFileName = QStringLiteral("file.so");
    entry.pluginUuid = QStringLiteral("{u}");
    entry.pluginVersion = QStringLiteral("2");
    ASSERT_TRUE(NetworkStores(gDB, 0).logStore().logInfo(entry).recorded());
    QSqlQuery query(gDB);
    // The column order here fixes the indexes used below: 0 is logID and 5 is pluginVersion. The
    // && next() makes an empty table fail at this point.
    ASSERT_TRUE(query.exec(QStringLiteral("select logID, appVersionName, pluginName, pluginFileName, pluginUuid, "
                                          "pluginVersion from Logger")) &&
                query.next());
    EXPECT_EQ(query.value(0).toInt(), 12);
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("old release"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("name"));
    EXPECT_EQ(query.value(3).toString(), QStringLiteral("file.so"));
    EXPECT_EQ(query.value(4).toString(), QStringLiteral("{u}"));
    EXPECT_EQ(query.value(5).toString(), QStringLiteral("2"));
}

TEST_F(DbCoreWriters, FailuresGoToTheNetworkLogFile)
{
    QSqlQuery bad(gDB);
    bad.exec(QStringLiteral("select * from NoSuchTableForTheLog"));
    // The statement fails on purpose. validateQuery() must return false and also record the
    // failure, since the snapshot on the next line is what ends up in the file.
    ASSERT_FALSE(DBTools::validateQuery(bad));
    DbFailureLog::write(gDB, DbFailureList::snapshot(), NetworkFile::ofOpenNetwork().settings().name);
    bool found = false;
    // The search covers the whole temporary folder and its subfolders, so the test does not depend
    // on the log's file name or place.
    QDirIterator it(kovatest::tempRoot(), QStringList{QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray text = readFile(it.next());
        // Both parts must be in the same file: the failed statement, and the network name followed
        // by two spaces as in the heading of the log text. The name "writers" comes from the file
        // writers.kova.
        if (text.contains("NoSuchTableForTheLog") && text.contains("writers  "))
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(DbCoreWriters, DisplaySettingsRowHoldsTheDisplayConfiguration)
{
    NetDisplayConfig display;
    display.init();
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .settingsStore()
                    .saveNetDisplayConfig(display, QPointF(1, 2), QPointF(30, 40), 0.5, true)
                    .recorded());
    // Changes one switch between the saves, so JSON left over from the first save would not match
    // the final comparison.
    display.link.name.shown = !display.link.name.shown;
    ASSERT_TRUE(NetworkStores(gDB, 0)
                    .settingsStore()
                    .saveNetDisplayConfig(display, QPointF(3, 4), QPointF(50, 60), 2, true)
                    .recorded());
    // The second save has to replace the first: still one row, now with centre x 50 instead of 30
    // and scale 2 instead of 0.5.
    EXPECT_EQ(count(QStringLiteral("NetDisplayConfig")), 1);
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select centerx from NetDisplayConfig")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select scale from NetDisplayConfig")).toDouble(), 2);
    const QJsonDocument stored = QJsonDocument::fromJson(
        scalar(gDB, QStringLiteral("select otherAttrsJson from NetDisplayConfig")).toString().toUtf8());
    // Compares parsed objects, so key order and spacing in the stored text do not matter.
    EXPECT_EQ(stored.object(), display.exportJsonObj());
}

// Needs no database and uses no fixture, so it clears the process-wide failure list itself, before
// and after.
TEST(DbCoreLogText, FailuresAreListedInOrder)
{
    DBTools::mlCallDbResult.clear();
    DBTools::addCallDbResult(CallDbResult(QStringLiteral("S"), 0, QStringLiteral("E1")));
    DBTools::addCallDbResult(CallDbResult(QString(), 0, QStringLiteral("E2")));
    DBTools::addCallDbResult(CallDbResult(QStringLiteral("T"), 12, QStringLiteral("E3")));
    // Entries are numbered from 1. The statement is quoted and left out when empty, and the id
    // line appears only for an id other than 0: entry 2 shrinks to "2" and "E2", while entry 3 has
    // "T", id:12 and E3.
    EXPECT_EQ(
        DbFailureLog::text(DbFailureList::snapshot(), QStringLiteral("net"), QStringLiteral("2026-12-16 12:00:00")),
        QStringLiteral("net  2026-12-16 12:00:00\n1\n\"S\"\nE1\n2\nE2\n3\n\"T\"\nid:12\nE3"));
    DBTools::mlCallDbResult.clear();
    // With no failures even the heading is left out, so the text is empty.
    EXPECT_EQ(DbFailureLog::text(DbFailureList::snapshot(), QStringLiteral("net"), QStringLiteral("t")), QString());
}

// The table is meant to hold exactly one row but has no key to enforce it. The test saves with one
// row, two rows and no row, and expects one row with the new values after each save.
TEST_F(DbCoreWriters, SimulationSettingsUpdateTheSingleRowOrReset)
{
    RunSettings settings;
    settings.simuTimeInterval = 7200;
    settings.recordTrace = true;
    settings.randSeed = 42;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveSimuConfiguration(settings, true).recorded());
    EXPECT_EQ(scalar(gDB, QStringLiteral("select simuTimeInterval from SimulateConfiguration")).toInt(), 7200);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select recordTrace from SimulateConfiguration")).toString(),
              QStringLiteral("T"));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select randSeed from SimulateConfiguration")).toInt(), 42);

    // Two rows, then none: the table is brought back to one row, which holds the record.
    settings.vehiCollectDataInterval = 300;
    // Changed before each save, 7200 to 5400 and back to 7200, so a value left from the previous
    // step cannot pass for a new one.
    settings.simuTimeInterval = 5400;
    // Selecting from the table itself doubles its single row. Nothing prevents this, as the table
    // has no primary key.
    exec(gDB, QStringLiteral("insert into SimulateConfiguration select * from SimulateConfiguration"));
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveSimuConfiguration(settings, true).recorded());
    EXPECT_EQ(count(QStringLiteral("SimulateConfiguration")), 1);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select simuTimeInterval from SimulateConfiguration")).toInt(), 5400);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select vehiCollectDataInterval from SimulateConfiguration")).toInt(), 300);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select randSeed from SimulateConfiguration")).toInt(), 42);
    exec(gDB, QStringLiteral("delete from SimulateConfiguration"));
    settings.simuTimeInterval = 7200;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveSimuConfiguration(settings, false).recorded());
    EXPECT_EQ(count(QStringLiteral("SimulateConfiguration")), 1);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select simuTimeInterval from SimulateConfiguration")).toInt(), 7200);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select recordTrace from SimulateConfiguration")).toString(),
              QStringLiteral("T"));

    // A table the statements cannot reach is a failure, not a success.
    exec(gDB, QStringLiteral("drop table SimulateConfiguration"));
    EXPECT_FALSE(NetworkStores(gDB, 0).settingsStore().saveSimuConfiguration(settings, true).recorded());
}

class DbCoreWritersOldSimu : public DbCoreWriters
{
protected:
    void SetUp() override
    {
        // Must come before the base SetUp(), which creates the file from these options; set
        // afterwards, it would have no effect on the table.
        mOptions.pedestrianTrace = false;
        DbCoreWriters::SetUp();
    }
};

// The file lacks the column that the setting needs. Saving has to add the column and store the
// value in the same call, so the test checks the schema and then the value 1.
TEST_F(DbCoreWritersOldSimu, MissingPedestrianTraceColumnIsAdded)
{
    RunSettings settings;
    settings.recordPedestrianTrace = true;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveSimuConfiguration(settings, true).recorded());
    EXPECT_TRUE(
        DBTools::tableHasField(gDB, QStringLiteral("SimulateConfiguration"), QStringLiteral("recordPedestrianTrace")));
    EXPECT_EQ(scalar(gDB, QStringLiteral("select recordPedestrianTrace from SimulateConfiguration")).toInt(), 1);
}

TEST_F(DbCoreWriters, CarFollowingSetsUpdateExistingRowsOnly)
{
    DriveFollowedModelParam param;
    // Set 2 is one of the two seeded rows and starts with maxAcce 3, so reading 2.75 proves that
    // the row was updated.
    param.modelParamID = 2;
    param.maxAcce = 2.75;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveDriveFollowedModelParam(param, true).recorded());
    EXPECT_DOUBLE_EQ(
        scalar(gDB, QStringLiteral("select maxAcce from DriveFollowedModelParam where modelParamID = 2")).toDouble(),
        2.75);
    DriveFollowedModelParamOVM ovm;
    // The OVM table is empty, so id 9 matches nothing. That counts as success, and no row is
    // inserted: a recorded() result does not prove that a row was written.
    ovm.modelParamID = 9;
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().saveDriveFollowedModelParamOVM(ovm, true).recorded());
    EXPECT_EQ(count(QStringLiteral("DriveFollowedModelParamOVM")), 0);
}

TEST_F(DbCoreWriters, LaneChangeSetsAreReplacedWholeOrNotAtAll)
{
    // The ids are set explicitly after construction, because they are the primary keys that the
    // checks below rely on.
    QList<ChangeLaneModelParam> params{ChangeLaneModelParam(1), ChangeLaneModelParam(2)};
    params[0].modelParamID = 1;
    params[1].modelParamID = 2;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveChangeLaneParam(params, true).recorded());
    EXPECT_EQ(count(QStringLiteral("ChangeLaneModelParam")), 2);

    // A duplicate key fails the second insert: the table keeps its two earlier rows.
    QList<ChangeLaneModelParam> duplicate{ChangeLaneModelParam(1), ChangeLaneModelParam(1)};
    // Both sets get key 5, so the first insert works and the second breaks the primary key. By
    // then the old rows 1 and 2 have to be restored: the count must be 2 again and the smallest id
    // 1, not 5.
    duplicate[0].modelParamID = 5;
    duplicate[1].modelParamID = 5;
    EXPECT_FALSE(NetworkStores(gDB, 0).settingsStore().saveChangeLaneParam(duplicate, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(QStringLiteral("ChangeLaneModelParam")), 2);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select min(modelParamID) from ChangeLaneModelParam")).toInt(), 1);

    // An empty list is a valid replacement: it clears the table and reports success.
    EXPECT_TRUE(NetworkStores(gDB, 0).settingsStore().saveChangeLaneParam({}, true).recorded());
    EXPECT_EQ(count(QStringLiteral("ChangeLaneModelParam")), 0);
}

TEST_F(DbCoreWriters, ConfigurationRowAndDisplaySwitches)
{
    Configuration* config = gNet.config();
    // The configuration belongs to the global gNet and outlives this test, so the width is
    // remembered here and put back at the end.
    const double savedWidth = config->sceneWidth;
    config->sceneWidth = 1234;
    config->showGrid = false;
    ASSERT_TRUE(NetworkStores(gDB, 0).settingsStore().saveConfiguration(true).recorded());
    // createCoreFile() creates the Configuration table without a row, so the save has to end with
    // exactly one.
    EXPECT_EQ(count(QStringLiteral("Configuration")), 1);
    EXPECT_DOUBLE_EQ(scalar(gDB, QStringLiteral("select sceneWidth from Configuration")).toDouble(), 1234);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select showGrid from Configuration")).toString(), QStringLiteral("F"));
    config->showGrid = true;
    // Flips the switch that was just stored as 'F'. The read-back must give 'T', which shows that
    // this narrower update reaches the existing row.
    ASSERT_TRUE(NetworkStores(gDB, gNet.id()).settingsStore().updateConfigIfShowGrid(true).recorded());
    EXPECT_EQ(scalar(gDB, QStringLiteral("select showGrid from Configuration")).toString(), QStringLiteral("T"));
    config->sceneWidth = savedWidth;
}

TEST_F(DbCoreWriters, RemovingANetworkKeepsSettingsTypesAndCounters)
{
    // A link, a lane on that link and a passenger arrival stand for the network's own rows; the
    // seeded LinkType and SimulateConfiguration rows stand for what must survive.
    exec(gDB, QStringLiteral("insert into Link(linkID) values(10)"));
    exec(gDB, QStringLiteral("insert into Lane(laneID, linkID) values(11, 10)"));
    exec(gDB, QStringLiteral("insert into BusStationPassengerArriving values(1, 1, 0, 3600, 40)"));
    long id = 0;
    // The seeded IDGenerater has a row for Vertex but none for Link. The drawn id is still
    // expected to follow linkID 10, which gives the 11 checked below.
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("Link"), id).recorded());
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded()); // as a save writes it
    ASSERT_TRUE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetRowOwners()).recorded());
    EXPECT_EQ(count(QStringLiteral("Link")), 0);
    EXPECT_EQ(count(QStringLiteral("Lane")), 0);
    EXPECT_EQ(count(QStringLiteral("BusStationPassengerArriving")), 0);
    EXPECT_EQ(count(QStringLiteral("LinkType")), 1);
    EXPECT_EQ(count(QStringLiteral("SimulateConfiguration")), 1);
    // The counter must outlive the rows it was derived from. If it were removed too, the empty
    // Link table would let numbering start again at a low id.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = 'Link'")).toInt(), 11);
    long after = 0;
    ASSERT_TRUE(IdTable(gDB).draw(QStringLiteral("Link"), after).recorded());
    // With no link left, the next id must still be above 11, so ids of removed links are not
    // handed out again.
    EXPECT_GT(after, id);
}

TEST_F(DbCoreWriters, FailedRemovalIsRolledBack)
{
    exec(gDB, QStringLiteral("insert into Link(linkID) values(10)"));
    exec(gDB, QStringLiteral("insert into Vertex(VertexID) values(3)"));
    // The trigger makes deleting from Vertex fail while the table and its row are intact. In
    // SQLite, raise(abort) undoes just the failing statement, so rows deleted earlier in the same
    // transaction return only through a rollback.
    exec(gDB, QStringLiteral("create trigger keep_vertex before delete on Vertex begin select raise(abort, 'kept'); "
                             "end"));
    EXPECT_FALSE(NetworkStores(gDB, 0).removalStore().removeNetData(true, NetRowOwners()).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // The link has no trigger to protect it, so finding it here shows that the removal is undone
    // as a whole.
    EXPECT_EQ(count(QStringLiteral("Link")), 1);
    EXPECT_EQ(count(QStringLiteral("Vertex")), 1);
}

// A database of schema version 6 is served by the multi-network layer: the front
// operations hand over, and the allocator keys its counters by the current network.
TEST_F(DbCoreWriters, MultiNetworkDatabasesAreHandedOver)
{
    // SetUp() has already opened writers.kova in gDB. That connection has to go before the same
    // global can serve the second file.
    closeAllConnections();
    const QString path = tempPath(QStringLiteral("multinet.kova"));
    createMultiNetFile(path);
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
    // The version comes from the DbVersion row that createMultiNetTables() inserts. The checks
    // after this line make sense only for version 6, hence ASSERT.
    ASSERT_EQ(NetworkFile::ofOpenNetwork().schemaVersion(), 6);
    ASSERT_TRUE(NetworkStores(gDB, 7)
                    .logStore()
                    .logInfo(QStringLiteral("create"), QStringLiteral("20261216120000"))
                    .recorded());
    // The id 7 given to NetworkStores must arrive in the NetId column, which the single-network
    // Logger does not have.
    EXPECT_EQ(scalar(gDB, QStringLiteral("select NetId from Logger")).toInt(), 7);

    // IdTable takes no network id here, so the test sets the current one on the global gNet for
    // the duration of the draw.
    const long savedNet = gNet.mId;
    gNet.mId = 4;
    long id = 0;
    // The result is kept in a variable and asserted only after gNet.mId is restored, because a
    // failing ASSERT leaves the test at once. The && skips writeBack() when nothing could be
    // drawn.
    const bool ok = IdTable(gDB).draw(QStringLiteral("Link"), id).recorded() &&
                    IdTable(gDB).writeBack(true).recorded(); // as a save writes it
    gNet.mId = savedNet;
    ASSERT_TRUE(ok);
    // The new file has no counter rows, so the first Link id is 1, and the stored counter must
    // carry network 4, not the 7 used for the log.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(scalar(gDB, QStringLiteral("select NetId from IDGenerater where TableName = 'Link'")).toInt(), 4);
}

} // namespace
