// The road store's calls on both stored layouts (a single-network file and a multi-network
// one, each opened as the application opens it): every call answers the failures it met with
// its value and records them nowhere else until the caller hands them on, and the network
// read's begin and end answer theirs the same way.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

#include "DBTools.h"
#include "DbFailureList.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "RoadStore.h"
#include "test_db_core_support.h"
#include "test_db_v6_road_support.h"

using namespace dbcoretest;

namespace {

class RoadStoreLayouts : public DbCoreFixture, public testing::WithParamInterface<DbSchema::Generation>
{
protected:
    void SetUp() override
    {
        DbCoreFixture::SetUp();
        mPath = tempPath(QStringLiteral("road_store_%1.kova").arg(int(GetParam())));
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(GetParam()), mPath, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        DbFailureList::clear();
    }
    void TearDown() override
    {
        gNet.removeNet();
        Net::releaseNet();
        DbCoreFixture::TearDown();
    }

    bool multiNet() const { return GetParam() == DbSchema::MultiNetwork; }
    static QStringList texts(const QList<CallDbResult>& failures)
    {
        QStringList all;
        for (const CallDbResult& failure : failures)
            all << failure.statement + QLatin1Char('|') + failure.errorText;
        return all;
    }
    // Hands the reply's failures on and checks that the list then holds exactly them, in order.
    template <class T> void expectHandedOnInOrder(const StoreReply<T>& reply)
    {
        ASSERT_TRUE(DbFailureList::snapshot().isEmpty());
        reply.recorded();
        EXPECT_EQ(texts(DbFailureList::snapshot()), texts(reply.failures()));
        DbFailureList::clear();
    }

    QString mPath;
};

} // namespace

TEST_P(RoadStoreLayouts, EveryCallAnswersItsFailuresAndRecordsNothingElsewhere)
{
    NetworkStores stores(gDB, 1);
    ASSERT_EQ(stores.multiNet(), multiNet());
    RoadStore& road = stores.roadStore();
    std::unique_ptr<Link> link(dbv6road::makeLink(1, 7, 70, 70, 0, 2, false));
    const StoreReply<bool> written = road.insertLink(link.get(), true);
    ASSERT_TRUE(written.value());
    ASSERT_FALSE(written.failed()) << texts(written.failures()).join('\n').toStdString();

    // The same link again: its rows are taken, the writer's own transaction is rolled back.
    const StoreReply<bool> again = road.insertLink(link.get(), true);
    EXPECT_FALSE(again.value());
    ASSERT_TRUE(again.failed());
    EXPECT_TRUE(DbFailureList::snapshot().isEmpty());
    EXPECT_TRUE(gDB.transaction() && gDB.rollback()) << "a transaction was left open";
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from Link")).toInt(), 1);
    expectHandedOnInOrder(again);

    // A list whose select fails (the table holds none of the columns it names).
    ASSERT_TRUE(exec(gDB, QStringLiteral("drop table Connector")));
    ASSERT_TRUE(exec(gDB, QStringLiteral("create table Connector(other integer)")));
    QList<long> ids{42};
    const StoreReply<bool> listed = road.connectorIds(ids);
    EXPECT_FALSE(listed.value());
    ASSERT_TRUE(listed.failed());
    EXPECT_EQ(ids, QList<long>{42}); // appended to, never cleared
    expectHandedOnInOrder(listed);

    // A link list of a network that would hold more lanes than any real one: refused before a
    // link is read, on either layout, with nothing appended.
    for (long id = 8; id < 40; ++id) {
        std::unique_ptr<Link> more(dbv6road::makeLink(1, id, id * 10, id * 10, 0, 1, false));
        ASSERT_TRUE(road.insertLink(more.get(), false).recorded());
    }
    ASSERT_TRUE(exec(gDB, QStringLiteral("delete from Lane")));
    ASSERT_TRUE(exec(gDB, QStringLiteral("update Link set laneNumber = 32767")));
    QList<long> linkIds;
    const StoreReply<bool> tooMany = road.linkIds(linkIds);
    EXPECT_FALSE(tooMany.value());
    EXPECT_TRUE(linkIds.isEmpty());
    ASSERT_TRUE(tooMany.failed());
    expectHandedOnInOrder(tooMany);
}

TEST_P(RoadStoreLayouts, NetworkReadAnswersItsFailures)
{
    // Begun while the caller holds a transaction open on the connection: refused, so that the
    // read's end cannot commit the caller's work; the caller's transaction is left as it was.
    ASSERT_TRUE(gDB.transaction());
    ASSERT_TRUE(exec(gDB, multiNet()
                              ? QStringLiteral("insert into ConnectorArea(netId, connAreaId, name) values(1, 5, 'x')")
                              : QStringLiteral("insert into ConnectorArea(connAreaId, name) values(5, 'x')")));
    const StoreReply<bool> refused = NetworkRead::begin(gDB);
    EXPECT_FALSE(refused.value());
    ASSERT_TRUE(refused.failed());
    expectHandedOnInOrder(refused);
    if (refused.value())
        NetworkRead::end(gDB); // as a read that began ends
    EXPECT_TRUE(gDB.rollback());
    EXPECT_EQ(scalar(gDB, QStringLiteral("select count(*) from ConnectorArea")).toInt(), 0);

    const StoreReply<bool> begun = NetworkRead::begin(gDB);
    EXPECT_TRUE(begun.value());
    EXPECT_FALSE(begun.failed());
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 1).roadStore().linkIds(ids).recorded());
    const StoreReply<bool> ended = NetworkRead::end(gDB);
    EXPECT_TRUE(ended.value());
    EXPECT_FALSE(ended.failed());
    EXPECT_TRUE(gDB.transaction() && gDB.rollback()) << "the read was left open";

    // The scope object records what its begin met.
    ASSERT_TRUE(gDB.transaction());
    {
        NetworkRead scope(gDB);
        EXPECT_FALSE(scope.isActive());
    }
    EXPECT_EQ(texts(DbFailureList::snapshot()), texts(refused.failures()));
    ASSERT_TRUE(gDB.rollback());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoadStoreLayouts, testing::Values(DbSchema::Current, DbSchema::MultiNetwork),
                         [](const testing::TestParamInfo<DbSchema::Generation>& info) {
                             return std::string(info.param == DbSchema::MultiNetwork ? "MultiNetwork"
                                                                                     : "SingleNetwork");
                         });
