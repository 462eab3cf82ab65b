// The multi-network layer on a PostgreSQL server: sequences as id source, a failed
// probe that must not break the caller's transaction, the settings writers (whose
// column probe must not rely on the SQLite catalogue), the change log and the removal.
// Skipped when no server is configured (PGHOST unset).
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "IdTable.h"
#include "KovaTestSupport.h"
#include "LogStoreV6.h"
#include "Logger.h"
#include "RemovalStoreV6.h"
#include "RunSettings.h"
#include "SettingsStoreV6.h"
#include "test_db_v6_settings_cases.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

// GoogleTest builds a new fixture for each test, so mPg is opened in SetUp and released with the
// fixture. A test may therefore drop or alter sequences and columns through db() without restoring
// them at its end.
class DbV6Postgres : public kovatest::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so mPg stays null
        // and db() is not reached.
        if (!PgDatabase::serverConfigured())
            GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
        QString error;
        // A fatal failure in SetUp also keeps the body from running. Networks 1 and 2 are the ones
        // the tests below work on.
        ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6_pg"), {1, 2}, &error)) << error.toStdString();
    }

    // Dereferences mPg without a check, so it may be called only after SetUp has opened the
    // database.
    QSqlDatabase& db() { return mPg->db(); }
    std::unique_ptr<PgDatabase> mPg;
};

} // namespace

TEST_F(DbV6Postgres, IdsComeFromTheTableSequenceOrTheGeneralOne)
{
    // The two sequences start far apart so that the drawn number tells which one served the call:
    // 40 and up is Link's own, 7 is the general one.
    exec(db(), QStringLiteral("alter sequence seq_link_id restart with 40"));
    exec(db(), QStringLiteral("alter sequence seq_table_id restart with 7"));
    long id = 0;
    ASSERT_TRUE(IdTable::drawOfNetwork(db(), 1, QStringLiteral("Link"), id));
    // "restart with 40" makes 40 itself the next value handed out, not 41.
    EXPECT_EQ(id, 40);
    // One sequence serves every network.
    ASSERT_TRUE(IdTable::drawOfNetwork(db(), 2, QStringLiteral("Link"), id));
    EXPECT_EQ(id, 41);
    // A table without a sequence of its own draws from the general one.
    ASSERT_TRUE(IdTable::drawOfNetwork(db(), 1, QStringLiteral("GuideArrow"), id));
    EXPECT_EQ(id, 7);
    // Ids drawn from a server sequence leave no entry in the shared map.
    EXPECT_TRUE(DBTools::mhId.isEmpty());
}

TEST_F(DbV6Postgres, MissingSequencesFailWithoutSpoilingTheTransaction)
{
    // Both sequences go, so neither the table's own nor the general fallback can supply an id for
    // Link.
    exec(db(), QStringLiteral("drop sequence seq_link_id"));
    exec(db(), QStringLiteral("drop sequence seq_table_id"));
    // PostgreSQL refuses further statements in a transaction once one has failed. Drawing from a
    // missing sequence inside the transaction would therefore make the insert below fail as well.
    ASSERT_TRUE(db().transaction());
    // 12 is a marker value: a failed draw must leave the caller's variable as it was.
    long id = 12;
    EXPECT_FALSE(IdTable::drawOfNetwork(db(), 1, QStringLiteral("Link"), id));
    EXPECT_EQ(id, 12);
    // The transaction is still usable.
    EXPECT_TRUE(exec(db(), QStringLiteral("insert into Vertex(NetId, vertexID, x, y, z) values(1, 1, 0, 0, 0)")));
    EXPECT_TRUE(db().commit());
    // Committing an aborted transaction ends in a rollback on PostgreSQL, so the row is counted
    // afterwards instead of relying on the commit's result alone.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from Vertex")).toInt(), 1);
}

TEST_F(DbV6Postgres, RunSettingsRoundTrip)
{
    // A server table without the pedestrian switch gets it added through the server's catalogue.
    exec(db(), QStringLiteral("alter table SimulateConfiguration drop column recordPedestrianTrace"));
    dbv6cases::runSettingsRoundTrip(db());
    EXPECT_TRUE(DBTools_V6::tableHasColumn(db(), QStringLiteral("SimulateConfiguration"),
                                           QStringLiteral("recordPedestrianTrace")));
}

TEST_F(DbV6Postgres, RunSettingsInsideTheSaversTransaction)
{
    // The settings are written while the caller's transaction is open, so any probe the writer
    // makes has to succeed or be avoided; one failed statement would cost the caller the whole
    // save.
    ASSERT_TRUE(db().transaction());
    RunSettings settings;
    settings.simuTimeInterval = 1800;
    EXPECT_TRUE(SettingsStoreV6(db(), 2, 6).saveSimuConfiguration(settings, false).recorded());
    EXPECT_TRUE(db().commit());
    EXPECT_EQ(
        scalar(db(), QStringLiteral("select simuTimeInterval from SimulateConfiguration where NetId = 2")).toInt(),
        1800);
    // The list collects failed database calls, so it must be empty even though the save itself
    // already reported success.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

TEST_F(DbV6Postgres, LaneChangeSets)
{
    // The steps and expectations sit in dbv6cases, which receives only the connection; look there
    // when one of these settings tests fails.
    dbv6cases::laneChangeSets(db());
}

TEST_F(DbV6Postgres, CarFollowing)
{
    dbv6cases::carFollowing(db());
}

TEST_F(DbV6Postgres, SceneConfigurationStoresTheMapAsBase64)
{
    dbv6cases::sceneConfiguration(db());
}

TEST_F(DbV6Postgres, ChangeLogAndRemoval)
{
    // Each entry goes through a store object of its own, so the numbering cannot rest on a member
    // counter of one object.
    EXPECT_TRUE(LogStoreV6(db(), 1, 6).logInfo(QStringLiteral("create"), QStringLiteral("20241001120000")).recorded());
    EXPECT_TRUE(LogStoreV6(db(), 1, 6).logInfo(QStringLiteral("save"), QStringLiteral("20241001120100")).recorded());
    QList<Logger> entries;
    entries += LogStoreV6(db(), 1, 6).selectLogger().recorded();
    ASSERT_EQ(entries.size(), 2);
    // The second entry has id 2 although another object wrote it. The size check above must stay
    // fatal, because at(1) needs two entries.
    EXPECT_EQ(entries.at(1).logID, 2);

    // Both networks get rows with the same ids, so only the network column tells them apart. A
    // delete by id alone would also take the rows of network 2.
    for (long net : {1L, 2L}) {
        exec(db(), QStringLiteral("insert into GuideArrow(NetId, guideArrowId, laneID, length, distToTerminal, "
                                  "arrowType) values(%1, 1, 1, 6, 9, 0)")
                       .arg(net));
        exec(db(), QStringLiteral("insert into Vertex(NetId, vertexID, x, y, z) values(%1, 1, 0, 0, 0)").arg(net));
        exec(db(), QStringLiteral("insert into SignalMainLine(netId, SignalMainLineId, name, Mainlines) "
                                  "values(%1, 1, 'm', '[]')")
                       .arg(net));
    }
    // Saved twice inside the saver's transaction.
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(db().transaction());
        // The transaction opened above belongs to the test, which goes on writing in it and
        // commits it itself.
        EXPECT_TRUE(RemovalStoreV6(db(), 1, 6).removeNetData(false, NetRowOwners()).recorded());
        EXPECT_TRUE(exec(db(), QStringLiteral("insert into SignalMainLine(netId, SignalMainLineId, name, Mainlines) "
                                              "values(1, 1, 'm', '[]')")));
        EXPECT_TRUE(db().commit());
    }
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from GuideArrow where NetId = 1")).toInt(), 0);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from GuideArrow where NetId = 2")).toInt(), 1);
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from Vertex where NetId = 2")).toInt(), 1);
    // One row of network 1 from the last save plus the untouched row of network 2. Had the removal
    // left main lines behind, the repeated insert would have clashed or the count would be higher.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from SignalMainLine")).toInt(), 2);
    // The two log entries written at the start outlive both removals: the change log is not part
    // of the data a save replaces.
    EXPECT_EQ(scalar(db(), QStringLiteral("select count(*) from Logger where NetId = 1")).toInt(), 2);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}
