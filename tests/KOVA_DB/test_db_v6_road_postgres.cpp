// Links, lanes and connectors of a multi-network database on a PostgreSQL server: two
// networks with the same ids round trip unchanged, JSON columns hold text, and a failed
// writer with its own transaction leaves nothing. Skipped when no server is configured
// (PGHOST unset).
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSqlQuery>

#include <memory>

#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "GuideArrow.h"
#include "LayerDbInfo.h"
#include "LayerStoreV6.h"
#include "Link.h"
#include "NetStoreV6.h"
#include "RoadStoreV6.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using namespace dbv6road;
using dbv6test::PgDatabase;

namespace {

// The base class provides db(); this class only passes it the name for its database.
class DbV6RoadPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6RoadPostgres() : PostgresV6Test(QStringLiteral("dbv6road_pg")) {}
};

} // namespace

TEST_F(DbV6RoadPostgres, TwoNetworksWithTheSameIdsRoundTrip)
{
    // With true, the first link of each network carries lane restrictions, and the upgrade columns
    // are compared with the values written instead of with defaults.
    roundTripTwoNetworks(db(), true);
}

TEST_F(DbV6RoadPostgres, JsonColumnsHoldText)
{
    Link* link = makeLink(1, 1, 1, 1, 0, 1, false);
    ASSERT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(link, true).recorded());
    // The match is character for character with Qt's compact form, so a column that changed
    // spacing or key order would fail here.
    EXPECT_EQ(
        dbv6test::scalar(db(), QStringLiteral("select centerLinePointsJson from Link where NetId = 1")).toString(),
        QString::fromUtf8(QJsonDocument(link->centerLinePointsJson).toJson(QJsonDocument::Compact)));
    delete link;
}

TEST_F(DbV6RoadPostgres, FailedWritersWithOwnTransactionLeaveNothing)
{
    addVehicleTypes(db(), 1);
    // Ids are laid out by hand: this link takes vertices 1 to 3 and lanes 1 and 2, the next one
    // vertices 4 to 6 and lanes 5 and 6.
    Link* from = makeLink(1, 1, 1, 1, 0, 2, true);
    Link* to = makeLink(1, 2, 4, 5, 80, 2, false);
    ASSERT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(to, true).recorded());
    // The same vertex ids again: the server aborts the transaction at the first failure.
    Link* clash = makeLink(1, 3, 4, 9, 0, 2, true);
    // Link 3 has unused link, node and lane ids (lanes 9 and 10), so only vertices 4 to 6 collide
    // with those of the stored link.
    EXPECT_FALSE(RoadStoreV6(db(), 1, 6).insertLink(clash, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(dbv6test::scalar(db(), QStringLiteral("select count(*) from Link where linkID = 3")).toInt(), 0);
    // The clashing link is the restricted one and the stored link has no restrictions, so any row
    // here would be left over from the failed write.
    EXPECT_EQ(dbv6test::scalar(db(), QStringLiteral("select count(*) from LaneLimitChange")).toInt(), 0);

    // Succeeds only if the aborted transaction was rolled back, because PostgreSQL rejects further
    // statements until then.
    ASSERT_TRUE(RoadStoreV6(db(), 1, 6).insertLink(from, true).recorded());
    Connector* connector = makeConnector(1, 1, from, to, 1, 0);
    ASSERT_TRUE(RoadStoreV6(db(), 1, 6).insertConnector(connector, true).recorded());
    // The connector id 1 repeats, but its lane connections would be 10 and 11. If they outlived
    // the failure, the count below would be 4 instead of 2.
    Connector* again = makeConnector(1, 1, from, to, 10, 0);
    EXPECT_FALSE(RoadStoreV6(db(), 1, 6).insertConnector(again, true).recorded());
    EXPECT_EQ(dbv6test::scalar(db(), QStringLiteral("select count(*) from LaneConnector")).toInt(), 2);
    // The connection is usable afterwards.
    EXPECT_EQ(dbv6test::scalar(db(), QStringLiteral("select count(*) from Connector")).toInt(), 1);

    // The connectors are deleted before the links, whose lanes their lane connections refer to.
    delete again;
    delete connector;
    delete clash;
    delete from;
    delete to;
}

TEST_F(DbV6RoadPostgres, NetworkRowsAreasArrowsAndLayers)
{
    ASSERT_TRUE(NetStoreV6(db(), 3, 6)
                    .insertNet(QString(), QPointF(1.5, 2.5), QStringLiteral("KOVARI"), QString(), QStringLiteral("{}"),
                               true, true)
                    .recorded());
    // Network 3 already exists, so this is refused. Both error lists are still expected to be
    // empty at the end of the test.
    EXPECT_FALSE(
        NetStoreV6(db(), 3, 6)
            .insertNet(QStringLiteral("again"), QPointF(), QStringLiteral("KOVARI"), QString(), QString(), false, true)
            .recorded());
    ASSERT_TRUE(NetStoreV6(db(), 3, 6)
                    .updateNet(QStringLiteral("路网"), QStringLiteral("src"), QStringLiteral("OSM"), QString(), 3, 4,
                               QStringLiteral("说明"), QString(), false, true)
                    .recorded());
    EXPECT_EQ(dbv6test::scalar(db(), QStringLiteral("select caption from Net where NetId = 3")).toString(),
              QStringLiteral("说明"));

    ConnectorArea area;
    area.connAreaId = 2;
    area.name = QStringLiteral("区域");
    EXPECT_TRUE(RoadStoreV6(db(), 1, 6).insertConnectorArea(&area, true).recorded());
    // No lane 7 is stored in this test, so the arrow can be read back by id only.
    GuideArrow arrow;
    arrow.guideArrowID = 4;
    arrow.laneID = 7;
    arrow.arrowType = 2;
    EXPECT_TRUE(RoadStoreV6(db(), 1, 6).insertGuideArrow(&arrow, true).recorded());
    LayerDbInfo layer;
    layer.id = 9;
    // The two flags get opposite values, so reading one in place of the other would fail.
    layer.visible = false;
    layer.locked = true;
    EXPECT_TRUE(LayerStoreV6(db(), 1, 6).insertLayerInfo(layer, true).recorded());

    std::unique_ptr<ConnectorArea> readArea(RoadStoreV6(db(), 1, 6).connectorArea(2).recorded());
    EXPECT_EQ(readArea->name, QStringLiteral("区域"));
    std::unique_ptr<GuideArrow> readArrow(RoadStoreV6(db(), 1, 6).guideArrow(4).recorded());
    ASSERT_NE(readArrow, nullptr);
    EXPECT_EQ(readArrow->arrowType, 2);
    QList<long> ids;
    EXPECT_TRUE(LayerStoreV6(db(), 1, 6).selectLayerConfigInfoIds(ids).recorded()); // the server's own catalogue
    EXPECT_EQ(ids, QList<long>{9});
    std::unique_ptr<LayerDbInfo> readLayer(LayerStoreV6(db(), 1, 6).selectLayerConfigInfo(9).recorded());
    ASSERT_NE(readLayer, nullptr);
    EXPECT_FALSE(readLayer->visible);
    EXPECT_TRUE(readLayer->locked);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}
