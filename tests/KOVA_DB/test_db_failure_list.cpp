// The one failure list of the database layer: a failed statement of either schema layer,
// reached through the front class or directly, ends in DBTools::mlCallDbResult and in the
// text the save report (logError) writes.
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbFailureList.h"
#include "DbFailureLog.h"
#include "KovaGlobals.h"
#include "KovaTestSupport.h"
#include "LogStore.h"
#include "LogStoreV6.h"
#include "Net.h"
#include "NetworkStores.h"
#include "test_db_v6_support.h"

using namespace dbv6test;

namespace {

class DbFailureListTest : public kovatest::Test
{
protected:
    void TearDown() override { closeConnection(mDb); }

    // The failure is in the list the save report reads (which DBTools_V6 names too), it
    // names the table, and the report's text carries it.
    void expectFailureNaming(const QString& table)
    {
        ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
        const CallDbResult& failure = DBTools::mlCallDbResult.last();
        EXPECT_TRUE(failure.statement.contains(table) || failure.errorText.contains(table))
            << failure.statement.toStdString() << " / " << failure.errorText.toStdString();
        EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), DBTools::mlCallDbResult.size());
        const QString report =
            DbFailureLog::text(DbFailureList::snapshot(), QStringLiteral("net"), QStringLiteral("stamp"));
        EXPECT_TRUE(report.contains(failure.errorText)) << report.toStdString();
    }

    QSqlDatabase mDb;
};

const QString kDate = QStringLiteral("20260101120000");

struct LayerCase
{
    const char* name;
    bool multiNet;                                     // schema-6 file, else schema 5
    std::function<bool(QSqlDatabase& db)> failingCall; // runs after Logger is dropped
};

TEST_F(DbFailureListTest, AFailureOfEitherLayerReachesTheSaveReport)
{
    const QList<LayerCase> cases = {
        {"schema-5 writer", false,
         [](QSqlDatabase& db) {
             return NetworkStores(db, 1).logStore().logInfo(QStringLiteral("save"), kDate).recorded();
         }},
        {"schema-6 writer through the front", true,
         [](QSqlDatabase& db) {
             return NetworkStores(db, 1).logStore().logInfo(QStringLiteral("save"), kDate).recorded();
         }},
        {"schema-6 writer called directly", true,
         [](QSqlDatabase& db) { return LogStoreV6(db, 1, 6).logInfo(QStringLiteral("save"), kDate).recorded(); }},
        {"schema-6 statement check", true,
         [](QSqlDatabase& db) {
             QSqlQuery query(db);
             query.exec(QStringLiteral("select * from Logger"));
             return DBTools_V6::validateQuery(query);
         }},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearCallResults();
        closeConnection(mDb);
        if (c.multiNet) {
            mDb = createSqliteV6(QStringLiteral("failure_list"));
            addNetworks(mDb, {1});
        } else {
            const QString path = dbcoretest::tempPath(QStringLiteral("failure_list_v5.db"));
            dbcoretest::createCoreFile(path);
            mDb = dbcoretest::openSqlite(path, QStringLiteral("failure_list"));
        }
        ASSERT_TRUE(mDb.isOpen());
        ASSERT_TRUE(exec(mDb, QStringLiteral("drop table Logger")));
        EXPECT_FALSE(c.failingCall(mDb));
        expectFailureNaming(QStringLiteral("Logger"));
    }
}

TEST_F(DbFailureListTest, ClearingEitherNameEmptiesTheOneList)
{
    DBTools::addCallDbResult(CallDbResult(QStringLiteral("select 1"), 0, QStringLiteral("first")));
    ASSERT_EQ(DBTools_V6::mlCallDbResult.size(), 1);
    DBTools_V6::mlCallDbResult.clear();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

} // namespace

namespace {

QStringList textsOf(const QList<CallDbResult>& failures)
{
    QStringList texts;
    for (const CallDbResult& failure : failures)
        texts << failure.errorText;
    return texts;
}

void record(const char* text)
{
    DbFailureList::add(CallDbResult(QString(), 0, QString::fromLatin1(text)));
}

} // namespace

// A read's or save's collection gathers what every thread records meanwhile (a loader thread, the
// statement watchdog), while the layer's list reads as it would without it; when it ends the list
// is what it would have been (emptied by a clear() meanwhile).
TEST(DbFailureCollection, GathersEveryThreadsFailuresAndHandsThemOn)
{
    struct Case
    {
        const char* name;
        bool clearInside;
        QStringList gathered;
        QStringList after;
    };
    const Case cases[] = {
        {"kept", false, {"mine", "worker's"}, {"before", "mine", "worker's"}},
        {"cleared", true, {"worker's"}, {"worker's"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DbFailureList::clear();
        record("before");
        QStringList gathered;
        {
            DbFailureList::Collection collection;
            record("mine");
            if (c.clearInside)
                DbFailureList::clear();
            std::thread([] { record("worker's"); }).join();
            gathered = textsOf(collection.failures());
            EXPECT_EQ(textsOf(DbFailureList::snapshot()), c.after);
            EXPECT_EQ(DbFailureList::contains(QStringLiteral("before")), !c.clearInside);
            EXPECT_TRUE(DbFailureList::contains(QStringLiteral("worker's")));
        }
        EXPECT_EQ(gathered, c.gathered);
        EXPECT_EQ(textsOf(DbFailureList::snapshot()), c.after);
    }
    DbFailureList::clear();
}

TEST(DbFailureCollection, NestsAndLeavesDiversionsTheirOwn)
{
    DbFailureList::clear();
    DbFailureList::Collection outer;
    record("outer");
    QList<CallDbResult> diverted;
    {
        DbFailureList::Collection inner;
        record("inner");
        {
            DbFailureList::Diversion diversion(diverted);
            record("diverted");
        }
        EXPECT_EQ(textsOf(outer.failures()), QStringList{"outer"});
        EXPECT_EQ(textsOf(inner.failures()), QStringList{"inner"});
    }
    EXPECT_EQ(textsOf(outer.failures()), (QStringList{"outer", "inner"}));
    EXPECT_EQ(textsOf(diverted), QStringList{"diverted"});
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << "the layer's list gets them when the outer one ends";
    DbFailureList::clear(); // the layer's list too, when the outer one ends
}
