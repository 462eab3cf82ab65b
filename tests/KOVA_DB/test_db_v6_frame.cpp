// Multi-network frame: ids per network and table, statement and connection checks,
// the backup connection, the change log and the display switches (SQLite).
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <thread>
#include <vector>

#include "AppVersionManager.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbIdTables.h"
#include "IdTable.h"
#include "KovaTestSupport.h"
#include "LogStoreV6.h"
#include "Logger.h"
#include "Net.h"
#include "SettingsStoreV6.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

// Fixture that gives each test a database of its own with networks 1 and 2 already in it. The
// tests drive the id allocator, the statement checks, the change log and the settings store
// through mDb, and mostly read the tables back with plain SQL, so that what reached the file is
// checked apart from what a call reported. Tests that drop a table do so to force a failing
// statement.
class DbV6Frame : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = createSqliteV6(QStringLiteral("dbv6_frame"));
        addNetworks(mDb, {1, 2});
    }

    // Starts from -1, so a draw that reports success without setting the id cannot pass for a real
    // one. The check does not abort the test; the value is returned either way.
    long nextId(long netId, const QString& table)
    {
        long id = -1;
        EXPECT_TRUE(IdTable::drawOfNetwork(mDb, netId, table, id));
        return id;
    }
    // Reads the counter stored in the file, not the one kept in memory, so it lags behind nextId()
    // until save() has run. A missing row reads as 0.
    long counter(long netId, const QString& table)
    {
        return scalar(mDb, QStringLiteral("select ID from IDGenerater where NetId = %1 and TableName = '%2'")
                               .arg(netId)
                               .arg(table))
            .toLongLong();
    }
    // The counters written as a save writes them.
    void save() { ASSERT_TRUE(DbIdTables::raiseCountersDrawnSince(mDb, {}, true)); }
    // Writes the row past the allocator, which stands for ids that were stored before the
    // allocator first looked at the table.
    void addVertex(long netId, long id)
    {
        exec(mDb,
             QStringLiteral("insert into Vertex(NetId, vertexID, x, y, z) values(%1, %2, 0, 0, 0)").arg(netId).arg(id));
    }

    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6Frame, TestDatabasesStartFromTheBuiltInTemplate)
{
    // The template carries tables no test creates itself.
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/Resources/EmptyNet/EmptyNet/EmptyNet_V4_V6.0.0")));
    EXPECT_TRUE(DBTools_V6::tableExists(mDb, QStringLiteral("VehicleTraceOption")));
    EXPECT_EQ(DBTools::selectDbVersion(mDb), 6);
}

// ------------------------------------------------------------------------------------
// Id allocator
// ------------------------------------------------------------------------------------

// Ids are counted in memory: the file's counter stays until the save writes it, and a counter
// moved behind the allocator's back is continued above.
TEST_F(DbV6Frame, IdsAreCountedInMemoryAndWrittenWithTheSave)
{
    // Taken as a reference value, so the check after the draws asks only whether the row was left
    // alone.
    const long opened = counter(1, QStringLiteral("Vertex"));
    for (long expected = 1; expected <= 120; ++expected)
        ASSERT_EQ(nextId(1, QStringLiteral("Vertex")), expected);
    EXPECT_EQ(counter(1, QStringLiteral("Vertex")), opened);
    // "insert or replace" works whether or not the row exists yet. Memory stands at 120 by now and
    // the file says 5000.
    exec(mDb, QStringLiteral("insert or replace into IDGenerater(NetId, TableName, ID) values(1, 'Vertex', 5000)"));
    // The higher of the two counts wins and is continued by one: 5000 + 1, not 121.
    EXPECT_EQ(nextId(1, QStringLiteral("Vertex")), 5001);
    save();
    // The saved counter is the last id handed out, not the next free one.
    EXPECT_EQ(counter(1, QStringLiteral("Vertex")), 5001);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

// The first id is one above the larger of the stored counter and the largest id in the table. With
// counter 250 and vertex 400 it is 401; with counter 500 and vertex 300 it is 501. Relying on the
// counter alone would hand out ids that are already taken in the first case.
TEST_F(DbV6Frame, ReservationStartsAboveStoredIdsAndCounters)
{
    struct Case
    {
        const char* name;
        long storedCounter;   // -1: no IDGenerater row
        long largestStoredId; // 0: no vertex rows
        long expectedFirst;
    };
    const Case cases[] = {
        {"counter behind the table", 250, 400, 401},
        {"counter ahead of the table", 500, 300, 501},
        {"no row, empty table", -1, 0, 1},
        {"no row, table already holds ids", -1, 400, 401},
    };
    // Each case runs in a network of its own, 11 to 14, because counts kept in memory for one case
    // would otherwise carry over into the next.
    long netId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++netId;
        addNetworks(mDb, {netId});
        // For -1 the row is left out altogether, which is a different starting state from a row
        // holding 0.
        if (c.storedCounter >= 0)
            exec(mDb, QStringLiteral("insert into IDGenerater(NetId, TableName, ID) values(%1, 'Vertex', %2)")
                          .arg(netId)
                          .arg(c.storedCounter));
        if (c.largestStoredId > 0)
            addVertex(netId, c.largestStoredId);
        EXPECT_EQ(nextId(netId, QStringLiteral("Vertex")), c.expectedFirst);
        // The draw alone must not touch the file. The std::max turns the -1 of "no row" into the 0
        // that counter() returns for it.
        EXPECT_EQ(counter(netId, QStringLiteral("Vertex")), std::max(c.storedCounter, 0L));
        save();
        // Now the row holds the drawn id, and it was created if there was none: 250 becomes 401,
        // and a missing row becomes 1 or 401.
        EXPECT_EQ(counter(netId, QStringLiteral("Vertex")), std::max(c.storedCounter, c.expectedFirst));
    }
}

TEST_F(DbV6Frame, NetworksAndTablesCountIndependently)
{
    addVertex(1, 1);
    // Leaves a gap between 1 and 57. The next id is 58, since numbering goes on above the largest
    // id and does not fill gaps.
    addVertex(1, 57);
    // Row count before any draw. Drawing for a network and table without a row must not add one;
    // that is left to the save.
    const int rows = scalar(mDb, QStringLiteral("select count(*) from IDGenerater")).toInt();
    EXPECT_EQ(nextId(1, QStringLiteral("Vertex")), 58);
    // Network 2 starts at 1 although network 1 holds vertices.
    EXPECT_EQ(nextId(2, QStringLiteral("Vertex")), 1);
    EXPECT_EQ(nextId(2, QStringLiteral("Lane")), 1);
    EXPECT_EQ(nextId(1, QStringLiteral("Vertex")), 59);
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from IDGenerater")).toInt(), rows);
    // One save writes the counters of all three network and table pairs drawn from above.
    save();
    EXPECT_EQ(counter(1, QStringLiteral("Vertex")), 59);
    EXPECT_EQ(counter(2, QStringLiteral("Vertex")), 1);
    EXPECT_EQ(counter(2, QStringLiteral("Lane")), 1);
}

TEST_F(DbV6Frame, FailedReservationDeliversNoIdAndIsRecorded)
{
    exec(mDb, QStringLiteral("drop table IDGenerater"));
    // A value other than 0, so that the reset to 0 by the failed draw can be seen.
    long id = 77;
    EXPECT_FALSE(IdTable::drawOfNetwork(mDb, 1, QStringLiteral("Link"), id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Nothing was cached: a later call tries again (and fails again).
    EXPECT_FALSE(IdTable::drawOfNetwork(mDb, 1, QStringLiteral("Link"), id));
    EXPECT_EQ(id, 0);
}

TEST_F(DbV6Frame, ConnectionWithoutDriverDeliversNoId)
{
    // A default-constructed QSqlDatabase has no driver and is not valid, so no statement can be
    // run on it at all.
    QSqlDatabase none;
    long id = 5;
    EXPECT_FALSE(IdTable::drawOfNetwork(none, 1, QStringLiteral("Link"), id));
    // Here the id keeps its old value, while a draw that fails on the missing table sets it to 0.
    // Callers therefore have to go by the return value and not by the id.
    EXPECT_EQ(id, 5);
}

// ------------------------------------------------------------------------------------
// Checks
// ------------------------------------------------------------------------------------

TEST_F(DbV6Frame, ValidateQueryRecordsFailuresInTheOneFailureList)
{
    QSqlQuery good(mDb);
    good.exec(QStringLiteral("select count(*) from Net"));
    EXPECT_TRUE(DBTools_V6::validateQuery(good));
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    QSqlQuery bad(mDb);
    bad.exec(QStringLiteral("select * from NoSuchTable"));
    EXPECT_FALSE(DBTools_V6::validateQuery(bad));
    // Exactly one entry: the good query before it added nothing, and the bad one is recorded once.
    ASSERT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    const CallDbResult& r = DBTools_V6::mlCallDbResult.first();
    EXPECT_EQ(r.statement, QStringLiteral("select * from NoSuchTable"));
    EXPECT_EQ(r.insertId, 0);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("NoSuchTable")));
    // Both layers record into the one list the save report reads.
    ASSERT_EQ(DBTools::mlCallDbResult.size(), 1);
    EXPECT_EQ(DBTools::mlCallDbResult.first().statement, r.statement);
}

TEST_F(DbV6Frame, ValidateDatabaseProbesTheIdTable)
{
    EXPECT_TRUE(DBTools_V6::validateDatabase(mDb));
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    // The connection itself stays open. Only the probe statement, a count over IDGenerater, can
    // fail now, and its text is what ends up in the failure list.
    exec(mDb, QStringLiteral("drop table IDGenerater"));
    EXPECT_FALSE(DBTools_V6::validateDatabase(mDb));
    ASSERT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    EXPECT_EQ(DBTools_V6::mlCallDbResult.first().statement, QStringLiteral("select count(*) from IDGenerater"));
}

TEST_F(DbV6Frame, FailuresFromSeveralThreadsAreAllRecorded)
{
    // Loader threads check their statements on their own connections at the same time.
    constexpr int kThreads = 4;
    // 4 threads with 150 failures each must give 600 entries. An append lost between two threads
    // would make the final size smaller.
    constexpr int kPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            const QString name = QStringLiteral("dbv6_thread_%1").arg(t);
            {
                // Qt allows a connection to be used only in the thread that created it, so each
                // thread opens its own under its own name. The inner block ends the life of db
                // before removeDatabase(), which expects that no handle to the connection is left.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(QStringLiteral(":memory:"));
                db.open();
                for (int i = 0; i < kPerThread; ++i) {
                    QSqlQuery query(db);
                    // No such table exists in the empty in-memory database, so each pass produces
                    // one failure.
                    query.exec(QStringLiteral("select * from Missing%1").arg(t));
                    DBTools_V6::validateQuery(query);
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    // The list is read only after all threads have been joined; its size would still be changing
    // before that.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), kThreads * kPerThread);
}

// ------------------------------------------------------------------------------------
// Backup connection
// ------------------------------------------------------------------------------------

TEST_F(DbV6Frame, BackupConnectionLeavesTheDefaultConnectionAlone)
{
    QString mainPath;
    // The empty name makes this the default connection, the one that opening a backup must not
    // replace.
    QSqlDatabase main = createSqliteV6(QString(), &mainPath);
    addNetworks(main, {7});
    QString backupPath;
    {
        // Only the file is wanted here. It is created and closed again, and the handle goes out of
        // scope before the backup connection opens the same path.
        QSqlDatabase other = createSqliteV6(QStringLiteral("dbv6_other"), &backupPath);
        closeConnection(other);
    }
    QSqlDatabase backup;
    EXPECT_TRUE(DBTools_V6::openDatabaseForBackup(backup, backupPath, true));
    EXPECT_TRUE(backup.isOpen());
    EXPECT_EQ(backup.databaseName(), backupPath);
    // The default connection still answers from its own file.
    EXPECT_TRUE(main.isOpen());
    // Network 7 exists in the main file only, so the counts 1 and 0 show which file each
    // connection is reading.
    EXPECT_EQ(scalar(main, QStringLiteral("select count(*) from Net where NetId = 7")).toInt(), 1);
    EXPECT_EQ(scalar(backup, QStringLiteral("select count(*) from Net")).toInt(), 0);
    // Opening again replaces the backup connection only.
    EXPECT_TRUE(DBTools_V6::openDatabaseForBackup(backup, backupPath, false));
    EXPECT_TRUE(main.isOpen());
    closeConnection(backup);
    closeConnection(main);
}

// ------------------------------------------------------------------------------------
// Change log
// ------------------------------------------------------------------------------------

TEST_F(DbV6Frame, LogEntriesAreNumberedPerNetworkAndStampedWithTheRelease)
{
    // The expected stamp is taken from the running program, so the test holds for whatever release
    // it is built as.
    const AppVersion release = AppVersionManager().currVersion();
    EXPECT_TRUE(LogStoreV6(mDb, 1, 6).logInfo(QStringLiteral("create"), QStringLiteral("20241001120000")).recorded());
    EXPECT_TRUE(LogStoreV6(mDb, 2, 6).logInfo(QStringLiteral("create"), QStringLiteral("20241001120001")).recorded());
    // A gap: the next number follows the largest, gaps are not reused.
    exec(mDb, QStringLiteral("insert into Logger(NetId, logID, appVersionName, appVersionDate, operation, operDate) "
                             "values(1, 7, 'x', 'y', 'old', '20200101000000')"));
    EXPECT_TRUE(LogStoreV6(mDb, 1, 6)
                    .logInfoWithPlugin(QStringLiteral("save"), QStringLiteral("20241001130000"),
                                       QStringLiteral("PlugName"), QStringLiteral("1.2"), QStringLiteral("{uuid}"),
                                       QStringLiteral("libplug.so"))
                    .recorded());

    QList<Logger> net1;
    net1 += LogStoreV6(mDb, 1, 6).selectLogger().recorded();
    // Network 1 holds the entries 1, 7 and 8, read back in that order; the entry of network 2 must
    // not appear among them.
    ASSERT_EQ(net1.size(), 3);
    EXPECT_EQ(net1.at(0).logID, 1);
    EXPECT_EQ(net1.at(0).operation, QStringLiteral("create"));
    EXPECT_EQ(net1.at(0).appVersionName, release.versionName);
    EXPECT_EQ(net1.at(0).appVersionDate, release.versionDate);
    EXPECT_TRUE(net1.at(0).pluginName.isEmpty());
    EXPECT_EQ(net1.at(1).logID, 7);
    const Logger& plugged = net1.at(2);
    // One above the inserted 7, although 2 to 6 are free.
    EXPECT_EQ(plugged.logID, 8);
    EXPECT_EQ(plugged.operDate, QStringLiteral("20241001130000"));
    EXPECT_EQ(plugged.pluginName, QStringLiteral("PlugName"));
    EXPECT_EQ(plugged.pluginVersion, QStringLiteral("1.2"));
    EXPECT_EQ(plugged.pluginUuid, QStringLiteral("{uuid}"));
    EXPECT_EQ(plugged.pluginFileName, QStringLiteral("libplug.so"));

    QList<Logger> net2;
    net2 += LogStoreV6(mDb, 2, 6).selectLogger().recorded();
    ASSERT_EQ(net2.size(), 1);
    // Network 2 numbers from 1 on its own, untouched by the 7 in network 1.
    EXPECT_EQ(net2.at(0).logID, 1);
}

TEST_F(DbV6Frame, WholeEntriesAreCopiedUnchangedAndSelectAppends)
{
    Logger entry;
    // The table has no entry for network 2 yet, so automatic numbering would give 1. Reading 42
    // back shows that a whole entry keeps its own number.
    entry.logID = 42;
    entry.appVersionName = QStringLiteral("旧版本");
    entry.appVersionDate = QStringLiteral("20230101");
    entry.operation = QStringLiteral("save");
    entry.operDate = QStringLiteral("20230102030405");
    entry.pluginName = QStringLiteral("name");
    entry.pluginFileName = QStringLiteral("file");
    EXPECT_TRUE(LogStoreV6(mDb, 2, 6).logInfo(entry).recorded());

    QList<Logger> list;
    // A blank entry already in the list shows whether the result is added behind it or replaces
    // it.
    list.append(Logger());
    list += LogStoreV6(mDb, 1, 6).selectLogger().recorded(); // no entries: list unchanged
    EXPECT_EQ(list.size(), 1);
    list += LogStoreV6(mDb, 2, 6).selectLogger().recorded();
    ASSERT_EQ(list.size(), 2);
    const Logger& copy = list.at(1);
    EXPECT_EQ(copy.logID, 42);
    EXPECT_EQ(copy.appVersionName, entry.appVersionName);
    EXPECT_EQ(copy.operDate, entry.operDate);
    EXPECT_EQ(copy.pluginName, QStringLiteral("name"));
    EXPECT_EQ(copy.pluginFileName, QStringLiteral("file"));
    // Copying the same entry twice collides with its key and says so.
    EXPECT_FALSE(LogStoreV6(mDb, 2, 6).logInfo(entry).recorded());
}

TEST_F(DbV6Frame, FailedLogEntryIsReportedAndLeavesNoTransactionOpen)
{
    exec(mDb, QStringLiteral("drop table Logger"));
    EXPECT_FALSE(LogStoreV6(mDb, 1, 6).logInfo(QStringLiteral("save"), QStringLiteral("20241001120000")).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // The variant with plugin data is tried as well, since it has to end its transaction on
    // failure too.
    EXPECT_FALSE(LogStoreV6(mDb, 1, 6)
                     .logInfoWithPlugin(QStringLiteral("save"), QStringLiteral("20241001120000"), QString(), QString(),
                                        QString(), QString())
                     .recorded());
    // No transaction was left open: a new one can start.
    EXPECT_TRUE(mDb.transaction());
    // Ends the transaction that was opened only as a probe.
    mDb.rollback();
    QList<Logger> list;
    list += LogStoreV6(mDb, 1, 6).selectLogger().recorded();
    EXPECT_TRUE(list.isEmpty());
}

// ------------------------------------------------------------------------------------
// Display switches
// ------------------------------------------------------------------------------------

TEST_F(DbV6Frame, DisplaySwitchesUpdateTheCurrentNetworkOnly)
{
    // Both networks start with both switches on, so an update that reached the wrong row would
    // show up in network 1.
    for (long id : {1L, 2L})
        exec(mDb, QStringLiteral("insert into Configuration(NetId, scale, showBackgroundMap, showGrid) "
                                 "values(%1, 1, 'T', 'T')")
                      .arg(id));
    gNet.mId = 2;
    gNet.config()->showGrid = false;
    gNet.config()->showBackgroundMap = false;
    // The argument is not the value to store: true is passed, yet "F" is expected below, which
    // matches the switch set in gNet.config().
    EXPECT_TRUE(SettingsStoreV6(mDb, gNet.id(), 6).updateConfigIfShowGrid(true).recorded());
    EXPECT_TRUE(SettingsStoreV6(mDb, gNet.id(), 6).updateConfigIfShowBackgroundMap(false).recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select showGrid from Configuration where NetId = 2")).toString(), "F");
    EXPECT_EQ(scalar(mDb, QStringLiteral("select showBackgroundMap from Configuration where NetId = 2")).toString(),
              "F");
    EXPECT_EQ(scalar(mDb, QStringLiteral("select showGrid from Configuration where NetId = 1")).toString(), "T");
    // gNet is global and outlives this test, so its configuration is initialised again before
    // other tests use it.
    gNet.config()->init();

    exec(mDb, QStringLiteral("drop table Configuration"));
    EXPECT_FALSE(SettingsStoreV6(mDb, gNet.id(), 6).updateConfigIfShowGrid(true).recorded());
    EXPECT_TRUE(mDb.transaction()); // the failed update was rolled back
    mDb.rollback();
}

TEST_F(DbV6Frame, WriterOwnTransactionJoinsTheCallersOpenOne)
{
    exec(mDb, QStringLiteral("insert into Configuration(NetId, scale, showBackgroundMap, showGrid) "
                             "values(1, 1, 'T', 'T')"));
    gNet.mId = 1;
    gNet.config()->showGrid = false;
    // The caller's open transaction is joined, neither given up nor committed: the update
    // is seen inside it and the caller's roll-back takes it back.
    ASSERT_TRUE(mDb.transaction());
    EXPECT_TRUE(SettingsStoreV6(mDb, gNet.id(), 6).updateConfigIfShowGrid(true).recorded());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select showGrid from Configuration where NetId = 1")).toString(), "F");
    // SQLite does not nest transactions, so a refused start proves that the caller's is still
    // open. Had the writer committed or rolled back, this call would succeed.
    EXPECT_FALSE(mDb.transaction()); // still the caller's transaction
    ASSERT_TRUE(mDb.rollback());
    // Back to the value from before the transaction. An update committed by the writer would still
    // read "F" here.
    EXPECT_EQ(scalar(mDb, QStringLiteral("select showGrid from Configuration where NetId = 1")).toString(), "T");
    gNet.config()->init();
}
