// Id lists of a network read: a table the file does not have reads as no rows, a select that fails
// for any other reason is a recorded failure, also inside a server transaction already aborted
// (where the catalogue cannot be asked either).
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "IdListReader.h"
#include "KovaTestSupport.h"
#include "test_db_v6_support.h"

namespace {

struct Recorded
{
    QList<CallDbResult> failures;
    CallDbResult::Sink sink()
    {
        return [this](const CallDbResult& failure) { failures.append(failure); };
    }
};

TEST(ReliabilityIdLists, OnlyAMissingTableReadsAsNoRowsOnSqlite)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("id_lists"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("create table Link (linkId integer)")));
        ASSERT_TRUE(query.exec(QStringLiteral("insert into Link values (3), (1)")));

        Recorded recorded;
        QList<long> ids;
        EXPECT_TRUE(IdListReader::append(db, QStringLiteral("Gone"), QStringLiteral("select id from Gone"), ids,
                                         recorded.sink()));
        EXPECT_TRUE(ids.isEmpty());
        EXPECT_TRUE(recorded.failures.isEmpty());

        EXPECT_FALSE(IdListReader::append(db, QStringLiteral("Link"), QStringLiteral("select noSuchColumn from Link"),
                                          ids, recorded.sink()));
        EXPECT_TRUE(ids.isEmpty());
        EXPECT_EQ(recorded.failures.size(), 1);

        EXPECT_TRUE(IdListReader::append(db, QStringLiteral("Link"),
                                         QStringLiteral("select linkId from Link order by linkId"), ids,
                                         recorded.sink()));
        EXPECT_EQ(ids, (QList<long>{1, 3}));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("id_lists"));
}

TEST(ReliabilityIdLists, AFailedSelectInAnAbortedServerTransactionIsAFailure)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    dbv6test::PgDatabase pg(QStringLiteral("id_lists_pg"));
    ASSERT_TRUE(pg.isOpen()) << pg.error().toStdString();
    QSqlDatabase& db = pg.db();
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("create table Link (linkId bigint)")));
    ASSERT_TRUE(query.exec(QStringLiteral("insert into Link values (1)")));

    Recorded recorded;
    QList<long> ids;
    // A missing table outside a transaction still reads as no rows.
    EXPECT_TRUE(
        IdListReader::append(db, QStringLiteral("Gone"), QStringLiteral("select id from Gone"), ids, recorded.sink()));
    EXPECT_TRUE(recorded.failures.isEmpty());

    // The transaction is aborted, as by a statement timeout: the id select fails and so would
    // the catalogue; the list must not come back empty with success.
    ASSERT_TRUE(db.transaction());
    EXPECT_FALSE(query.exec(QStringLiteral("select 1 / 0")));
    EXPECT_FALSE(IdListReader::append(db, QStringLiteral("Link"), QStringLiteral("select linkId from Link"), ids,
                                      recorded.sink()));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(recorded.failures.size(), 1);
    db.rollback();
}

} // namespace
