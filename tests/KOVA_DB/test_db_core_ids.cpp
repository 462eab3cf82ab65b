// The id allocator: ids of a file counted in memory and written by the save only, rows missing
// or behind the stored ids, import mode, the sequences of a server, unsupported drivers, and ids
// drawn from several threads under the one lock.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

#include "DBTools.h"
#include "DbIdTables.h"
#include "IdTable.h"
#include "KovaTestDb.h"
#include "Net.h"
#include "NetworkFile.h"
#include "test_db_core_support.h"

using namespace dbcoretest;

namespace {

class DbCoreIds : public DbCoreFixture
{
protected:
    void openFile(const QString& name)
    {
        mPath = tempPath(name);
        createCoreFile(mPath);
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }
    qlonglong row(const QString& table)
    {
        const QVariant value =
            scalar(gDB, QStringLiteral("select ID from IDGenerater where TableName = '%1'").arg(table));
        return value.isValid() ? value.toLongLong() : -1;
    }
    long next(const QString& table)
    {
        long id = -1;
        EXPECT_TRUE(IdTable(gDB).draw(table, id).recorded());
        return id;
    }
    QString mPath;
};

// A draw writes nothing into the file, whichever "__cacheid" says; the save's write-back raises
// the row to the last id handed out, and a row raised behind the allocator is continued above.
TEST_F(DbCoreIds, DrawsLeaveTheFileAsItWasAndTheSaveWritesTheCounter)
{
    for (const bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "__cacheid true" : "__cacheid false");
        openFile(QStringLiteral("blocks.kova"));
        NetworkFile::ofOpenNetwork().settings().apply(QJsonObject{{QStringLiteral("__cacheid"), cached}});
        const qlonglong opened = row(QStringLiteral("Vertex"));
        for (long expected = 1; expected <= 150; ++expected)
            ASSERT_EQ(next(QStringLiteral("Vertex")), expected);
        EXPECT_EQ(row(QStringLiteral("Vertex")), opened);
        ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
        EXPECT_EQ(row(QStringLiteral("Vertex")), 150);
        exec(gDB, QStringLiteral("update IDGenerater set ID = 5000 where TableName = 'Vertex'"));
        EXPECT_EQ(next(QStringLiteral("Vertex")), 5001);
        // A row above the session's counter stays.
        exec(gDB, QStringLiteral("update IDGenerater set ID = 9000 where TableName = 'Vertex'"));
        ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
        EXPECT_EQ(row(QStringLiteral("Vertex")), 9000);
        kovatest::resetDatabaseState();
    }
}

// The tests' seam: exactly the nth draw from now fails, recorded; the counter continues after it.
TEST_F(DbCoreIds, TestSeamFailsExactlyTheNthDraw)
{
    openFile(QStringLiteral("seam.kova"));
    DBTools::mlCallDbResult.clear();
    IdTable::failDrawForTest(2);
    EXPECT_EQ(next(QStringLiteral("Vertex")), 1);
    long id = -1;
    EXPECT_FALSE(IdTable(gDB).draw(QStringLiteral("Vertex"), id).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(next(QStringLiteral("Vertex")), 2);
    EXPECT_EQ(IdTable::drawsForTest(), 3);
    IdTable::failDrawForTest(0);
    EXPECT_EQ(next(QStringLiteral("Vertex")), 3);
    EXPECT_EQ(IdTable::drawsForTest(), 1);
}

// Where the counter row stands and which ids the table already holds decide the next id;
// ids in the table are never handed out again (also when the row is missing).
TEST_F(DbCoreIds, NextIdStartsAboveRowAndStoredIds)
{
    struct Case
    {
        const char* name;
        int rowValue;        // < 0: no row
        qlonglong storedMax; // 0: table empty
        long firstId;
    };
    const Case cases[] = {
        {"no row, empty table", -1, 0, 1},
        {"no row, stored ids", -1, 57, 58},
        {"row behind stored ids", 250, 300, 301},
        {"row ahead of stored ids", 500, 300, 501},
        // Ids past 32 bits are ids: not cut to another number, which the next id would repeat.
        {"stored ids past 32 bits", 500, 3000000000LL, 3000000001L},
        {"stored ids past 32 bits, no row", -1, 4294967296LL, 4294967297L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openFile(QStringLiteral("rows.kova"));
        if (c.rowValue >= 0)
            exec(gDB, QStringLiteral("insert into IDGenerater values('Link', %1)").arg(c.rowValue));
        if (c.storedMax > 0) {
            exec(gDB, QStringLiteral("insert into Link(linkID) values(3)"));
            exec(gDB, QStringLiteral("insert into Link(linkID) values(%1)").arg(c.storedMax));
        }
        EXPECT_EQ(next(QStringLiteral("Link")), c.firstId);
        EXPECT_EQ(row(QStringLiteral("Link")), c.rowValue);
        // The save writes the row, making it when the file has none.
        ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
        EXPECT_EQ(row(QStringLiteral("Link")), c.firstId);
        kovatest::resetDatabaseState();
    }
}

TEST_F(DbCoreIds, NamesCountIndependently)
{
    openFile(QStringLiteral("names.kova"));
    EXPECT_EQ(next(QStringLiteral("Link")), 1);
    EXPECT_EQ(next(QStringLiteral("Connector")), 1);
    EXPECT_EQ(next(QStringLiteral("Link")), 2);
}

// The file opened again continues after the last id the save wrote; opened again without a save it
// continues after the ids the session handed out (its network may hold them unsaved).
TEST_F(DbCoreIds, AnOpenContinuesAfterTheIdsTheSessionHandedOut)
{
    openFile(QStringLiteral("close.kova"));
    const qlonglong opened = row(QStringLiteral("Lane"));
    for (int i = 0; i < 40; ++i)
        next(QStringLiteral("Lane"));
    EXPECT_EQ(row(QStringLiteral("Lane")), opened);
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_EQ(row(QStringLiteral("Lane")), 40);
    EXPECT_EQ(next(QStringLiteral("Lane")), 41);
    ASSERT_TRUE(IdTable(gDB).writeBack(false).recorded());
    EXPECT_EQ(row(QStringLiteral("Lane")), 41);
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    EXPECT_EQ(next(QStringLiteral("Lane")), 42);

    // 42 .. 45 handed out and not saved: the same file opened again goes on above them.
    for (int i = 0; i < 3; ++i)
        next(QStringLiteral("Lane"));
    closeAllConnections();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, false));
    EXPECT_EQ(row(QStringLiteral("Lane")), 41);
    EXPECT_EQ(next(QStringLiteral("Lane")), 46);
    // Another file starts from its own counters.
    openFile(QStringLiteral("other.kova"));
    EXPECT_EQ(next(QStringLiteral("Lane")), 1);
}

// A file of one network counts one set of ids, whichever network id was current at a draw (a read
// draws before it knows the network's id): no id is handed out twice, and the save writes them all.
TEST_F(DbCoreIds, AFileOfOneNetworkCountsOneSetWhateverTheNetworkId)
{
    openFile(QStringLiteral("one-set.kova"));
    const long savedNet = gNet.mId;
    gNet.mId = -1;
    const long duringRead = next(QStringLiteral("Lane"));
    gNet.mId = 1;
    const long afterRead = next(QStringLiteral("Lane"));
    EXPECT_GT(afterRead, duringRead);
    gNet.mId = -1;
    const long later = next(QStringLiteral("Lane"));
    EXPECT_GT(later, afterRead);
    gNet.mId = 1;
    const bool written = IdTable(gDB).writeBack(true).recorded();
    gNet.mId = savedNet;
    ASSERT_TRUE(written);
    EXPECT_EQ(row(QStringLiteral("Lane")), later);
}

TEST_F(DbCoreIds, FailedWriteBackIsReportedAndRolledBack)
{
    openFile(QStringLiteral("writeback.kova"));
    const qlonglong opened = row(QStringLiteral("Lane"));
    next(QStringLiteral("Lane"));
    next(QStringLiteral("Node"));
    for (const char* when : {"insert", "update"})
        exec(gDB, QStringLiteral("create trigger refuse_node_%1 before %1 on IDGenerater when new.TableName = 'Node' "
                                 "begin select raise(abort, 'refused'); end")
                      .arg(QLatin1String(when)));
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Nothing of the failed write-back was kept.
    EXPECT_EQ(row(QStringLiteral("Lane")), opened);
    EXPECT_FALSE(gDB.rollback()); // no transaction left open
}

TEST_F(DbCoreIds, ImportModeCountsInMemoryAndTheSaveWritesItsCounters)
{
    openFile(QStringLiteral("import.kova"));
    exec(gDB, QStringLiteral("insert into IDGenerater values('Link', 20)"));
    IdTable(gDB).setImporting(true).recorded();
    IdTable(gDB).setImporting(true).recorded(); // no change
    EXPECT_TRUE(IdTable::isImporting());
    // Switching on took one id per row (Link 21, Vertex 1), in memory.
    EXPECT_EQ(row(QStringLiteral("Link")), 20);
    long previous = 21;
    for (int i = 0; i < 1000; ++i) {
        const long id = next(QStringLiteral("Link"));
        ASSERT_EQ(id, previous + 1);
        previous = id;
    }
    EXPECT_EQ(row(QStringLiteral("Link")), 20);
    // A name without a row continues above the ids its table holds.
    exec(gDB, QStringLiteral("insert into Lane(laneID, linkID) values(77, 1)"));
    EXPECT_EQ(next(QStringLiteral("Lane")), 78);

    IdTable(gDB).setImporting(false).recorded();
    IdTable(gDB).setImporting(false).recorded(); // no change
    EXPECT_FALSE(IdTable::isImporting());
    EXPECT_TRUE(DBTools::mhId.isEmpty());
    // The end of the import writes nothing into the file; the ids go on above the import's,
    // and the save's write-back stores the counters.
    EXPECT_EQ(row(QStringLiteral("Link")), 20);
    EXPECT_EQ(next(QStringLiteral("Link")), 1022);
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_EQ(row(QStringLiteral("Link")), 1022);
    EXPECT_EQ(row(QStringLiteral("Lane")), 78);
}

// Table names in IDGenerater are file content: they are bound, never pasted.
TEST_F(DbCoreIds, HostileTableNamesInTheFileStayData)
{
    openFile(QStringLiteral("hostile.kova"));
    const QString hostile = QStringLiteral("x'; drop table Link; --");
    QSqlQuery insert(gDB);
    insert.prepare(QStringLiteral("insert into IDGenerater(TableName, ID) values(:name, 5)"));
    insert.bindValue(QStringLiteral(":name"), hostile);
    ASSERT_TRUE(insert.exec());
    insert.finish();
    IdTable(gDB).setImporting(true).recorded();
    long id = 0;
    EXPECT_TRUE(IdTable(gDB).draw(hostile, id).recorded());
    IdTable(gDB).setImporting(false).recorded();
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_TRUE(DBTools::hasTable(gDB, QStringLiteral("Link")));
    QSqlQuery query(gDB);
    query.prepare(QStringLiteral("select ID from IDGenerater where TableName = :name"));
    query.bindValue(QStringLiteral(":name"), hostile);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toLongLong(), id);
    EXPECT_EQ(IdTable::maxStoredId(gDB, 0, hostile), 0);
}

TEST_F(DbCoreIds, KeyColumnsComeFromTheDatabaseThenTheFixedList)
{
    EXPECT_EQ(IdTable::keyColumn(QStringLiteral("PedestrianType")), QStringLiteral("pedestrianTypeId"));
    EXPECT_EQ(IdTable::keyColumn(QStringLiteral("PedestrianTravelDetector")),
              QStringLiteral("pedestrianTravelDetectorId"));
    EXPECT_TRUE(IdTable::keyColumn(QStringLiteral("NoSuchTable")).isEmpty());
    EXPECT_TRUE(DbIdTables::tableKeys().contains(QStringLiteral("NoSuchTable")));
}

// Key columns are those of the database open now, not of one opened before.
TEST_F(DbCoreIds, KeyColumnsFollowTheDatabaseOpened)
{
    const struct
    {
        const char* file;
        const char* keyColumn;
    } files[] = {{"first-keys.kova", "firstKey"}, {"second-keys.kova", "secondKey"}};
    for (const auto& f : files) {
        const QString path = tempPath(QString::fromLatin1(f.file));
        createCoreFile(path);
        QSqlDatabase db = openSqlite(path, QStringLiteral("dbcore_keys"));
        exec(db, QStringLiteral("create table Extra (%1 Bigint not null primary key)").arg(f.keyColumn));
        closeConnection(db);
    }
    for (const auto& f : files) {
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, tempPath(QString::fromLatin1(f.file)), true));
        EXPECT_EQ(IdTable::keyColumn(QStringLiteral("Extra")), QString::fromLatin1(f.keyColumn)) << f.file;
        closeAllConnections();
    }
}

TEST_F(DbCoreIds, UnsupportedDriverIsAFailure)
{
    QSqlDatabase none;
    long id = 99;
    EXPECT_FALSE(IdTable(none).draw(QStringLiteral("Link"), id).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(IdTable(none).drawShared(id).recorded());
}

TEST_F(DbCoreIds, GeneralCounterServesGetId)
{
    openFile(QStringLiteral("general.kova"));
    long id = 0;
    ASSERT_TRUE(IdTable(gDB).drawShared(id).recorded());
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_EQ(row(QStringLiteral("General")), 1);
}

// Loader threads draw ids through their own clones; the one lock keeps them unique.
TEST_F(DbCoreIds, ThreadsDrawDistinctIds)
{
    openFile(QStringLiteral("threads.kova"));
    QSet<long> ids;
    int failures = 0;
    std::mutex mutex;
    QList<kovatest::WorkerThread*> threads;
    for (int t = 0; t < 4; ++t) {
        threads.append(new kovatest::WorkerThread([&]() {
            QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
            for (int i = 0; i < 250; ++i) {
                long id = 0;
                const bool ok = IdTable(clone).draw(QStringLiteral("Vertex"), id).recorded();
                std::lock_guard<std::mutex> lock(mutex);
                if (!ok)
                    ++failures;
                ids.insert(id);
            }
            DBTools::removeThreadConnection(clone);
        }));
    }
    for (kovatest::WorkerThread* thread : threads)
        thread->start();
    for (kovatest::WorkerThread* thread : threads) {
        thread->finish();
        delete thread;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(ids.size(), 1000);
    ASSERT_TRUE(IdTable(gDB).writeBack(true).recorded());
    EXPECT_EQ(row(QStringLiteral("Vertex")), 1000);
}

TEST_F(DbCoreIds, ServerSequencesWithSharedFallback)
{
    if (!PgScratchDatabase::serverConfigured())
        GTEST_SKIP() << "PGHOST not set";
    PgScratchDatabase scratch;
    ASSERT_TRUE(scratch.created()) << scratch.error().toStdString();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("dbcore_pg"));
    db.setHostName(env.value(QStringLiteral("PGHOST")));
    db.setPort(env.value(QStringLiteral("PGPORT"), QStringLiteral("5432")).toInt());
    db.setUserName(env.value(QStringLiteral("PGUSER")));
    db.setPassword(env.value(QStringLiteral("PGPASSWORD")));
    db.setDatabaseName(scratch.name());
    ASSERT_TRUE(db.open());
    NetworkFile::ofOpenNetwork().setSchemaVersion(5);
    {
        long id = 0;
        // No sequence at all: a failure, and the caller's transaction survives it.
        ASSERT_TRUE(db.transaction());
        EXPECT_FALSE(IdTable(db).draw(QStringLiteral("Link"), id).recorded());
        EXPECT_FALSE(IdTable(db).drawShared(id).recorded());
        exec(db, QStringLiteral("create sequence seq_link_id start 40"));
        exec(db, QStringLiteral("create sequence seq_table_id start 900"));
        ASSERT_TRUE(db.commit());

        ASSERT_TRUE(IdTable(db).draw(QStringLiteral("Link"), id).recorded());
        EXPECT_EQ(id, 40);
        ASSERT_TRUE(IdTable(db).draw(QStringLiteral("Vertex"), id).recorded());
        EXPECT_EQ(id, 900);
        ASSERT_TRUE(IdTable(db).drawShared(id).recorded());
        EXPECT_EQ(id, 901);
        // The write-back is an SQLite matter.
        EXPECT_TRUE(IdTable(db).writeBack(true).recorded());
    }
    closeConnection(db);
}

} // namespace
