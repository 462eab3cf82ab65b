// Whole networks through the multi-network road writers and readers: many links and
// connectors written in multi-row statements (more rows than one statement takes) and read
// back inside a network read, where the readers fetch the rows of the following ids ahead,
// in ascending, descending and shuffled order, by loader threads on clones, and outside a
// network read; the same on a PostgreSQL server. Also the multi-row insert itself: values
// bound as given across statements, and nothing written after a failed statement; and the
// connector areas, written many to a statement up to the first missing one.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbRowBatch.h"
#include "DbSchemaProbe.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "RoadStore.h"
#include "Vertex.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using namespace dbv6road;
using dbv6test::exec;
using dbv6test::scalar;

namespace {

// More link rows than one multi-row statement takes (the link row has two dozen columns),
// and far more vertex and lane rows.
constexpr long kLinks = 130;

struct BulkNetwork
{
    long id = 0;
    QList<Link*> links;
    QList<Connector*> connectors;

    ~BulkNetwork()
    {
        qDeleteAll(connectors);
        qDeleteAll(links);
    }
};

// Links 1..kLinks (every fifth restricted) joined in a chain by connectors; the networks
// use the same ids and differ in their geometry.
void makeNetwork(long netId, BulkNetwork& net)
{
    net.id = netId;
    const double dx = netId * 10000.0;
    for (long id = 1; id <= kLinks; ++id)
        net.links.append(makeLink(netId, id, id * 10, id * 10, dx + id * 100, 2, id % 5 == 0));
    for (long id = 1; id < kLinks; ++id)
        net.connectors.append(makeConnector(netId, id, net.links[id - 1], net.links[id], id * 10, dx));
}

// Writes both networks in one transaction, as a save does.
void writeNetworks(QSqlDatabase& db, BulkNetwork (&nets)[2])
{
    ASSERT_TRUE(db.transaction());
    for (BulkNetwork& net : nets) {
        addVehicleTypes(db, net.id);
        EXPECT_TRUE(NetworkStores(db, net.id).roadStore().insertLinks(net.links, false).recorded());
        EXPECT_TRUE(NetworkStores(db, net.id).roadStore().insertConnectors(net.connectors, false).recorded());
    }
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(DBTools::mlCallDbResult.isEmpty()) << DBTools::mlCallDbResult.first().errorText.toStdString();
}

enum class Order { Ascending, Descending, Shuffled };

// Reads every link, then every connector of the network in the given order, and compares
// each with what was written.
void readAndCompare(QSqlDatabase& db, const BulkNetwork& net, Order order)
{
    resetNet();
    QList<long> ids;
    for (long id = 1; id <= kLinks; ++id)
        ids.append(id);
    if (order == Order::Descending)
        std::reverse(ids.begin(), ids.end());
    if (order == Order::Shuffled)
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    for (long id : ids) {
        Link* read = NetworkStores(db, net.id).roadStore().link(id).recorded();
        ASSERT_NE(read, nullptr) << "link " << id;
        dbcompare::expectSameLink(*net.links[id - 1], *read);
    }
    for (long id : ids) {
        if (id == kLinks)
            continue;
        Connector* read = NetworkStores(db, net.id).roadStore().connector(id).recorded();
        ASSERT_NE(read, nullptr) << "connector " << id;
        sortLaneConnectors(net.connectors[id - 1]);
        dbcompare::expectSameConnector(*net.connectors[id - 1], *read);
    }
    EXPECT_EQ(gNet.mhLink.size(), kLinks);
    EXPECT_EQ(gNet.mhConnector.size(), kLinks - 1);
}

// Both networks in the given orders inside one network read, and outside any.
void roundTripInOrders(QSqlDatabase& db, const QList<Order>& orders)
{
    BulkNetwork nets[2];
    makeNetwork(1, nets[0]);
    makeNetwork(2, nets[1]);
    writeNetworks(db, nets);
    {
        NetworkRead read(db);
        ASSERT_TRUE(read.isActive());
        for (Order order : orders) {
            for (const BulkNetwork& net : nets) {
                SCOPED_TRACE(testing::Message() << "inside a read, network " << net.id << ", order " << int(order));
                readAndCompare(db, net, order);
            }
        }
    }
    for (const BulkNetwork& net : nets) {
        SCOPED_TRACE(testing::Message() << "outside a read, network " << net.id);
        readAndCompare(db, net, Order::Ascending);
    }
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    resetNet();
}

// Connector areas written many to a statement: lists of several statements' worth with a
// remainder, and a missing area, which ends the list after the areas before it. Network 2's
// areas are written in two calls under one schema-probe hold, as a save writes them, and
// network 1's (the same ids, other names) stay apart.
struct AreaListCase
{
    const char* name;
    int count;
    int missingAt; // -1: none
};

const AreaListCase kAreaListCases[] = {
    {"empty", 0, -1},
    {"one", 1, -1},
    {"one statement's worth", 333, -1},
    {"three statements, the last short", 700, -1},
    {"missing in the second statement", 700, 400},
    {"missing first", 5, 0},
};

void writeAndCheckAreaLists(QSqlDatabase& db)
{
    // The table the in-place upgrade adds to a file (the server's schema has it).
    exec(db,
         QStringLiteral("create table if not exists ConnectorArea (connAreaId bigint not null, name varchar(32) not "
                        "null, netId bigint not null default 0, primary key (netId, connAreaId))"));
    for (const AreaListCase& c : kAreaListCases) {
        SCOPED_TRACE(c.name);
        exec(db, QStringLiteral("delete from ConnectorArea"));
        std::vector<ConnectorArea> records(size_t(c.count) * 2);
        QList<ConnectorArea*> first, second[2];
        for (int i = 0; i < c.count; ++i) {
            for (int net = 0; net < 2; ++net) {
                ConnectorArea& area = records[size_t(i) * 2 + size_t(net)];
                // Ids out of order: the rows follow the list, not the ids.
                area.connAreaId = (i * 7919) % 100003 + 1;
                area.name = QStringLiteral("区 %1 '%2").arg(net + 1).arg(i);
                (net == 0 ? first : second[i < c.count / 2 ? 0 : 1]).append(&area);
            }
        }
        const bool complete = c.missingAt < 0;
        if (!complete) {
            first[c.missingAt] = nullptr;
            const int half = c.count / 2;
            (c.missingAt < half ? second[0][c.missingAt] : second[1][c.missingAt - half]) = nullptr;
        }
        ASSERT_TRUE(db.transaction());
        EXPECT_EQ(NetworkStores(db, 1).roadStore().insertConnectorAreas(first, false).recorded(), complete);
        {
            const DbSchemaProbe::Hold probes;
            const bool firstHalf = NetworkStores(db, 2).roadStore().insertConnectorAreas(second[0], false).recorded();
            EXPECT_EQ(firstHalf, complete || c.missingAt >= c.count / 2);
            if (firstHalf)
                EXPECT_EQ(NetworkStores(db, 2).roadStore().insertConnectorAreas(second[1], false).recorded(), complete);
        }
        ASSERT_TRUE(db.commit());
        dbv6test::clearCallResults();

        const int stored = complete ? c.count : c.missingAt;
        for (long net = 1; net <= 2; ++net) {
            QSqlQuery rows(db);
            rows.prepare(QStringLiteral("select connAreaId, name from ConnectorArea where netId = ?"));
            rows.addBindValue(qlonglong(net));
            ASSERT_TRUE(rows.exec());
            QStringList got, expected;
            while (rows.next())
                got << QStringLiteral("%1 %2").arg(rows.value(0).toLongLong()).arg(rows.value(1).toString());
            for (int i = 0; i < stored; ++i) {
                const ConnectorArea& area = records[size_t(i) * 2 + size_t(net - 1)];
                expected << QStringLiteral("%1 %2").arg(area.connAreaId).arg(area.name);
            }
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected) << "network " << net;
        }
    }
}

class DbV6Bulk : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6bulk"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        addUpgradeColumns(mDb, true);
    }

    QSqlDatabase mDb;
};

class DbV6BulkPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6BulkPostgres() : PostgresV6Test(QStringLiteral("dbv6bulk_pg")) {}
};

} // namespace

TEST_F(DbV6Bulk, WholeNetworksRoundTripInEveryReadOrder)
{
    roundTripInOrders(mDb, {Order::Ascending, Order::Descending, Order::Shuffled});
}

TEST_F(DbV6BulkPostgres, WholeNetworksRoundTrip)
{
    if (!ready())
        return;
    // The orders are the reader's matter, tried on SQLite.
    roundTripInOrders(db(), {Order::Ascending});
}

TEST_F(DbV6Bulk, LoaderThreadsEachReadAShareInsideTheirOwnRead)
{
    BulkNetwork nets[2];
    makeNetwork(1, nets[0]);
    makeNetwork(2, nets[1]);
    writeNetworks(mDb, nets);
    resetNet();
    constexpr int kThreads = 4;
    std::atomic<int> missing{0};
    const auto runPhase = [&](bool links) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(mDb);
                NetworkRead::begin(clone).recorded();
                const long count = links ? kLinks : kLinks - 1;
                for (long id = 1 + count * t / kThreads; id <= count * (t + 1) / kThreads; ++id) {
                    if (links ? !NetworkStores(clone, 2).roadStore().link(id).recorded()
                              : !NetworkStores(clone, 2).roadStore().connector(id).recorded())
                        ++missing;
                }
                NetworkRead::end(clone).recorded();
                DBTools::removeThreadConnection(clone);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    };
    runPhase(true);
    runPhase(false);
    EXPECT_EQ(missing.load(), 0);
    ASSERT_EQ(gNet.mhLink.size(), kLinks);
    for (const Link* link : qAsConst(nets[1].links))
        dbcompare::expectSameLink(*link, *gNet.getLinkById(link->linkID));
    ASSERT_EQ(gNet.mhConnector.size(), kLinks - 1);
    for (Connector* connector : qAsConst(nets[1].connectors)) {
        sortLaneConnectors(connector);
        dbcompare::expectSameConnector(*connector, *gNet.mhConnector.value(connector->connID));
    }
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    resetNet();
}

TEST_F(DbV6Bulk, ReadInsideANetworkReadSeesMissingRowsAndItsOwnWrites)
{
    // Links 1, 3 and 4: one fetch ahead covers ids 1 to 4.
    QList<Link*> links{makeLink(1, 1, 10, 10, 0, 2, false), makeLink(1, 3, 30, 30, 300, 2, false),
                       makeLink(1, 4, 40, 40, 400, 2, false)};
    ASSERT_TRUE(NetworkStores(mDb, 1).roadStore().insertLinks(links, true).recorded());
    resetNet();
    {
        NetworkRead read(mDb);
        ASSERT_NE(NetworkStores(mDb, 1).roadStore().link(1).recorded(), nullptr);
        // A row the id list named and the network lacks is a recorded failure.
        EXPECT_EQ(NetworkStores(mDb, 1).roadStore().link(2).recorded(), nullptr);
        ASSERT_EQ(DBTools::mlCallDbResult.size(), 1);
        EXPECT_TRUE(DBTools::mlCallDbResult.first().errorText.contains(QLatin1String("no row of id 2")));
        dbv6test::clearCallResults();
        // A link written on the same connection during the read is found afterwards.
        Link* added = makeLink(1, 2, 20, 20, 200, 2, false);
        QList<Link*> more{added};
        ASSERT_TRUE(NetworkStores(mDb, 1).roadStore().insertLinks(more, false).recorded());
        Link* again = NetworkStores(mDb, 1).roadStore().link(2).recorded();
        ASSERT_NE(again, nullptr);
        dbcompare::expectSameLink(*added, *again);
        links.append(added);
        EXPECT_NE(NetworkStores(mDb, 1).roadStore().link(4).recorded(), nullptr);
    }
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    resetNet();
    qDeleteAll(links);
}

TEST_F(DbV6Bulk, ALinkThatFailsItsChecksEndsTheListAfterTheLinksBeforeIt)
{
    QList<Link*> links{makeLink(1, 1, 10, 10, 0, 2, false), makeLink(1, 2, 20, 20, 200, 2, false),
                       makeLink(1, 3, 30, 30, 300, 2, false)};
    links[1]->mlVertex.first()->x = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(NetworkStores(mDb, 1).roadStore().insertLinks(links, false).recorded());
    ASSERT_TRUE(mDb.commit());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select group_concat(linkID) from Link")).toString(), QStringLiteral("1"));
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from LinkVertex")).toInt(), 3);
    qDeleteAll(links);
}

TEST_F(DbV6Bulk, RowBatchBindsEveryValueAcrossStatementsAndStopsAtAFailure)
{
    exec(mDb, QStringLiteral("create table BatchProbe(k integer primary key, t text, r real, b blob)"));
    // Four columns: 249 rows to a statement, so 600 rows take three.
    {
        DbRowBatch batch(mDb, QStringLiteral("BatchProbe"),
                         {QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("r"), QStringLiteral("b")});
        for (int k = 0; k < 600; ++k)
            batch << k << QStringLiteral("it's ?%1 '); drop table Link; --").arg(k) << k / 4.0
                  << (k % 2 ? QVariant(QByteArray("\0x?", 3)) : QVariant());
        EXPECT_TRUE(batch.finish());
    }
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from BatchProbe")).toInt(), 600);
    QSqlQuery rows(mDb);
    ASSERT_TRUE(rows.exec(QStringLiteral("select k, t, r, b from BatchProbe order by k")));
    for (int k = 0; rows.next(); ++k) {
        ASSERT_EQ(rows.value(0).toInt(), k);
        EXPECT_EQ(rows.value(1).toString(), QStringLiteral("it's ?%1 '); drop table Link; --").arg(k));
        EXPECT_DOUBLE_EQ(rows.value(2).toDouble(), k / 4.0);
        EXPECT_EQ(rows.value(3).isNull(), k % 2 == 0);
        if (k % 2)
            EXPECT_EQ(rows.value(3).toByteArray(), QByteArray("\0x?", 3));
    }
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from Link")).toInt(), 0);

    // Keys 1000.. then a taken key in the second statement: the first statement's rows
    // stay, nothing after the failure is written.
    DbRowBatch batch(mDb, QStringLiteral("BatchProbe"), {QStringLiteral("k"), QStringLiteral("t")});
    for (int k = 0; k < 1200; ++k)
        batch << (k == 600 ? 5 : 1000 + k) << QStringLiteral("x");
    EXPECT_FALSE(batch.finish());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from BatchProbe where k >= 1000")).toInt(), 499);
}

TEST_F(DbV6Bulk, ConnectorAreasGoManyToAStatementUpToTheFirstMissingOne)
{
    writeAndCheckAreaLists(mDb);
}

TEST_F(DbV6BulkPostgres, ConnectorAreasGoManyToAStatementUpToTheFirstMissingOne)
{
    if (!ready())
        return;
    writeAndCheckAreaLists(db());
}
