// Network rows, link types, connector areas, guide arrows and layers of a multi-network
// SQLite database.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <memory>

#include "ConnectorArea.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "GuideArrow.h"
#include "KovaTestSupport.h"
#include "LayerDbInfo.h"
#include "LayerStoreV6.h"
#include "LinkType.h"
#include "NetStoreV6.h"
#include "RoadStoreV6.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace {

// Each test gets its own fixture object, so mDb is set up anew by SetUp and a column dropped or a
// row added in one test is not carried over through this object to the next.
class DbV6RoadNets : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6roadnets"));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs its statements
        // on a closed database.
        ASSERT_TRUE(mDb.isOpen());
    }

    // The tables the in-place upgrade adds, with their network column last.
    void addUpgradeTables()
    {
        // Added by a separate call because one test needs both tables absent. The area and layer
        // ids carry no unique key here, so the same id can be stored once for each network.
        exec(mDb, QStringLiteral("CREATE TABLE ConnectorArea (connAreaId Bigint not null, name Varchar(32) not null, "
                                 "netId Bigint not null default 0)"));
        exec(mDb, QStringLiteral("CREATE TABLE LayerInfo (id Bigint not null, name Varchar(32), height Float not "
                                 "null, visible INTEGER not null, locked INTEGER not null, netId Bigint not null "
                                 "default 0)"));
    }

    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6RoadNets, NetworkRowsAreAddedOnceAndRewritten)
{
    // The name is a null string, and the row is expected to take the source type KOVARI as its
    // name instead. The last argument asks the writer to run its own transaction; the one before
    // it becomes isDefault, stored as 'T' or 'F'.
    ASSERT_TRUE(NetStoreV6(mDb, 1, 6)
                    .insertNet(QString(), QPointF(1.5, -2.25), QStringLiteral("KOVARI"), QStringLiteral("bg.png"),
                               QStringLiteral("{\"a\":1}"), true, true)
                    .recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select name from Net where NetId = 1")).toString(), QStringLiteral("KOVARI"));
    EXPECT_EQ(scalar(mDb, QStringLiteral("select isDefault from Net where NetId = 1")).toString(), QStringLiteral("T"));
    // insertNet takes no source address, so the column is still NULL until updateNet fills it.
    EXPECT_TRUE(scalar(mDb, QStringLiteral("select sourceUrl from Net where NetId = 1")).isNull());
    // A taken id is refused and the row stays.
    EXPECT_FALSE(
        NetStoreV6(mDb, 1, 6)
            .insertNet(QStringLiteral("other"), QPointF(), QStringLiteral("X"), QString(), QString(), false, false)
            .recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from Net")).toInt(), 1);

    // The network id comes from the store's constructor and is not among the arguments. Each value
    // differs from what the insert wrote, so a column left out of the update shows up below.
    ASSERT_TRUE(NetStoreV6(mDb, 1, 6)
                    .updateNet(QStringLiteral("路网"), QStringLiteral("src"), QStringLiteral("OSM"),
                               QStringLiteral("b2.png"), 3.5, 4.5, QStringLiteral("说明"), QStringLiteral("{}"), false,
                               true)
                    .recorded());
    // All columns are read by position in one row, which catches two neighbouring strings being
    // bound the wrong way round. The indexes below follow the select list, so both must change
    // together.
    QSqlQuery row(mDb);
    ASSERT_TRUE(row.exec(QStringLiteral("select name, sourceUrl, sourceType, backgroundUrl, centerX, centerY, caption, "
                                        "otherAttrsJson, isDefault from Net where NetId = 1")));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("路网"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("src"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("OSM"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("b2.png"));
    EXPECT_DOUBLE_EQ(row.value(4).toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(row.value(5).toDouble(), 4.5);
    EXPECT_EQ(row.value(6).toString(), QStringLiteral("说明"));
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("{}"));
    EXPECT_EQ(row.value(8).toString(), QStringLiteral("F"));
    // Releases the open SELECT before the ALTER TABLE below, since SQLite can refuse a schema
    // change on a table that a statement is still reading.
    row.finish();

    // Without the caption column every other column is still rewritten.
    exec(mDb, QStringLiteral("ALTER TABLE Net DROP COLUMN caption"));
    // The caption "lost" has no column to go to, yet the update must still succeed and replace the
    // name.
    EXPECT_TRUE(NetStoreV6(mDb, 1, 6)
                    .updateNet(QStringLiteral("n2"), QString(), QStringLiteral("OSM"), QString(), 0, 0,
                               QStringLiteral("lost"), QString(), true, false)
                    .recorded());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select name from Net where NetId = 1")).toString(), QStringLiteral("n2"));
    // Neither the refused duplicate id nor the update without a caption column may leave an entry
    // in the error list.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

// Contrast with the taken id in the previous test: here the statement itself fails, and the
// failure has to appear in the error list.
TEST_F(DbV6RoadNets, FailedNetworkInsertWithOwnTransactionIsReported)
{
    // A NULL source type violates the table: reported and nothing written.
    EXPECT_FALSE(NetStoreV6(mDb, 5, 6)
                     .insertNet(QStringLiteral("n"), QPointF(), QString(), QString(), QString(), false, true)
                     .recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(scalar(mDb, QStringLiteral("select count(*) from Net")).toInt(), 0);
    // SQLite does not nest plain transactions, so this can only begin if the failed writer has
    // already ended its own.
    EXPECT_TRUE(mDb.transaction());
    EXPECT_TRUE(mDb.rollback());
}

TEST_F(DbV6RoadNets, LinkTypesReadInTheApplicationsWords)
{
    // Type 2 is inserted before type 1 and network 2 has a type 1 as well, so the expected result
    // depends on both ordering by id and filtering by network.
    exec(mDb, QStringLiteral("insert into LinkType(NetId, linkTypeID, typeName, trafficCapacity, trafficSpeed, "
                             "limitSpeed, minSpeed) values(1, 2, '次要干道', 1200, 40, 50, 10), "
                             "(1, 1, '城市主干道', 1800, 60.5, 70, 20), (2, 1, 'x', 1, 1, 1, 1)"));
    QList<LinkType> types;
    EXPECT_TRUE(RoadStoreV6(mDb, 1, 6).linkTypes(types).recorded());
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0].linkTypeID, 1);
    EXPECT_EQ(types[0].typeName, QStringLiteral("城市主干道"));
    EXPECT_EQ(types[0].trafficCapacity, 1800);
    EXPECT_DOUBLE_EQ(types[0].trafficSpeed, 60.5);
    // The stored 次要干道 comes back as 城市次干道, while 城市主干道 in the row before is already in the
    // expected wording and stays as it is.
    EXPECT_EQ(types[1].typeName, QStringLiteral("城市次干道"));
    EXPECT_DOUBLE_EQ(types[1].minSpeed, 10);
}

TEST_F(DbV6RoadNets, AreasArrowsAndLayersPerNetwork)
{
    addUpgradeTables();
    // Both networks store the same ids 3, 4 and 9 with different contents. Network 1 is written
    // without a transaction of the writer's own and network 2 with one, so both ways of writing
    // are covered.
    for (long net : {1L, 2L}) {
        ConnectorArea area;
        area.connAreaId = 3;
        area.name = QStringLiteral("区域%1").arg(net);
        EXPECT_TRUE(RoadStoreV6(mDb, net, 6).insertConnectorArea(&area, net == 2).recorded());
        GuideArrow arrow;
        arrow.guideArrowID = 4;
        arrow.laneID = 7;
        // Gives 6.5 for network 1 and 7.5 for network 2, so a read that ignored the network would
        // return a wrong length.
        arrow.length = 5.5 + net;
        arrow.distToTerminal = 12.25;
        arrow.arrowType = int(net);
        EXPECT_TRUE(RoadStoreV6(mDb, net, 6).insertGuideArrow(&arrow, net == 2).recorded());
        LayerDbInfo layer;
        layer.id = 9;
        layer.name = QStringLiteral("图层%1").arg(net);
        layer.height = 2.5 * net;
        // Visible and locked are opposites within a network and swap between the two, which
        // exposes mixed-up flags as well as mixed-up networks.
        layer.visible = net == 1;
        layer.locked = net == 2;
        EXPECT_TRUE(LayerStoreV6(mDb, net, 6).insertLayerInfo(layer, net == 2).recorded());
    }
    // Only network 1 has the arrow's lane.
    exec(mDb, QStringLiteral("insert into Lane(NetId, laneID, linkID, serialNumber, width) values(1, 7, 1, 1, 3)"));

    for (long net : {1L, 2L}) {
        SCOPED_TRACE(net);
        QList<long> ids;
        EXPECT_TRUE(RoadStoreV6(mDb, net, 6).connectorAreaIds(ids).recorded());
        EXPECT_EQ(ids, QList<long>{3});
        // The reader hands over a new object that the caller owns, hence the unique_ptr around
        // this and the later reads.
        std::unique_ptr<ConnectorArea> area(RoadStoreV6(mDb, net, 6).connectorArea(3).recorded());
        EXPECT_EQ(area->connAreaId, 3);
        EXPECT_EQ(area->name, QStringLiteral("区域%1").arg(net));

        ids.clear();
        EXPECT_TRUE(RoadStoreV6(mDb, net, 6).guideArrowIds(ids).recorded());
        // The id list depends on the lane as well as the arrow: network 2 stored arrow 4 but has
        // no lane 7, so its list is empty.
        EXPECT_EQ(ids, net == 1 ? QList<long>{4} : QList<long>{});
        std::unique_ptr<GuideArrow> arrow(RoadStoreV6(mDb, net, 6).guideArrow(4).recorded());
        ASSERT_NE(arrow, nullptr); // read by id even without its lane
        EXPECT_EQ(arrow->laneID, 7);
        EXPECT_DOUBLE_EQ(arrow->length, 5.5 + net);
        EXPECT_DOUBLE_EQ(arrow->distToTerminal, 12.25);
        EXPECT_EQ(arrow->arrowType, int(net));

        ids.clear();
        EXPECT_TRUE(LayerStoreV6(mDb, net, 6).selectLayerConfigInfoIds(ids).recorded());
        EXPECT_EQ(ids, QList<long>{9});
        std::unique_ptr<LayerDbInfo> layer(LayerStoreV6(mDb, net, 6).selectLayerConfigInfo(9).recorded());
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->name, QStringLiteral("图层%1").arg(net));
        EXPECT_DOUBLE_EQ(layer->height, 2.5 * net);
        EXPECT_EQ(layer->visible, net == 1);
        EXPECT_EQ(layer->locked, net == 2);
    }
    // Missing rows: a default area, no arrow, no layer.
    std::unique_ptr<ConnectorArea> none(RoadStoreV6(mDb, 1, 6).connectorArea(99).recorded());
    // An unknown area yields a default object instead of null, unlike arrows and layers, so
    // callers have to look at connAreaId to tell the cases apart.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->connAreaId, 0);
    EXPECT_TRUE(none->name.isEmpty());
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).guideArrow(99).recorded(), nullptr);
    // Layer 9 exists in networks 1 and 2 only, so asking for it in network 3 shows that the id
    // alone is not enough to find it.
    EXPECT_EQ(LayerStoreV6(mDb, 3, 6).selectLayerConfigInfo(9).recorded(), nullptr);
    // A missing row is an ordinary answer and must not be recorded as an error in either list.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6RoadNets, WithoutTheUpgradeTables)
{
    // No LayerInfo table: no layers and success. No ConnectorArea table: a failed write.
    QList<long> ids;
    // Reading treats the absent table as having no layers, whereas the area insert below has to
    // report its absent table.
    EXPECT_TRUE(LayerStoreV6(mDb, 1, 6).selectLayerConfigInfoIds(ids).recorded());
    EXPECT_TRUE(ids.isEmpty());
    ConnectorArea area;
    area.connAreaId = 1;
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertConnectorArea(&area, true).recorded());
    // This failure is recorded in the DBTools_V6 list, while the failed network insert earlier was
    // checked in the DBTools list.
    EXPECT_FALSE(DBTools_V6::mlCallDbResult.isEmpty());
    // Beginning a new transaction shows that the failed insert did not leave its own one open.
    EXPECT_TRUE(mDb.transaction());
    EXPECT_TRUE(mDb.rollback());
}
