/*
 * Builds links and connectors with predictable ids and values, writes them for two networks that
 * share the same ids, and checks that reading gives the same records back. The ids repeat between
 * networks while most other values depend on the network id, so a query that forgets the network
 * shows up as a wrong value. The round trip writes links before the connector that joins them,
 * then empties the global gNet before reading each network, because the readers register what they
 * load there. Where the upgrade columns are absent, the expected records are first changed to the
 * defaults that reading gives. Records made here belong to the caller; those read back are left to
 * gNet.
 */
#include "test_db_v6_road_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSqlQuery>

#include <algorithm>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "RoadStoreV6.h"
#include "Vertex.h"
#include "test_db_record_compare.h"
#include "test_db_v6_support.h"

namespace dbv6road {

namespace {

QJsonObject points(const QList<QVector3D>& list)
{
    // The points are wrapped as {"data": [{"x":…, "y":…, "z":…}]}, and each float is widened to
    // double, the number type of Qt's JSON.
    QJsonArray data;
    for (const QVector3D& p : list)
        data.append(QJsonObject{{"x", double(p.x())}, {"y", double(p.y())}, {"z", double(p.z())}});
    return QJsonObject{{"data", data}};
}

// A float as the records hold points.
double f(double value)
{
    // Rounding through float first makes the expected value equal to what comes back from a
    // QVector3D: 30.3 becomes about 30.2999992, which would not compare equal to the double 30.3.
    return double(float(value));
}

} // namespace

void resetNet()
{
    // Empties the network before the instance is released. Settings such as the scale have to be
    // set again afterwards, as the round trip does.
    gNet.removeNet();
    Net::releaseNet();
}

// Gives a different name for the same code in networks 1 and 2: code 2 is 大客车 in network 1 and 大货车
// in network 2. Both arguments must be at least 1, since 0 would give the index -1; network 3
// repeats the names of network 1.
QString vehicleTypeName(long netId, long code)
{
    static const char* const kNames[2][2] = {{"小客车", "大客车"}, {"小货车", "大货车"}};
    return QString::fromUtf8(kNames[(netId - 1) % 2][(code - 1) % 2]);
}

void addVehicleTypes(QSqlDatabase& db, long netId)
{
    // These are the two codes that makeLink and makeConnector use in their vehicle limits, so a
    // test that writes restricted records calls this for each network.
    for (long code : {1L, 2L})
        dbv6test::addVehicleTypeRow(db, netId, code, vehicleTypeName(netId, code));
}

void addUpgradeColumns(QSqlDatabase& db, bool keyedRestrictions)
{
    // Goes into the %1 at the end of both CREATE TABLE statements. It is either a further column,
    // with its leading comma, or nothing, which gives restriction tables without a network id.
    const QString netColumn = keyedRestrictions ? QStringLiteral(", netId Bigint not null default 0") : QString();
    // The defaults matter to the tests: rows that exist already take them, and they agree with
    // what readsWithoutUpgradeColumns expects, such as 'T' for an automatic z.
    const QStringList statements = {
        QStringLiteral("ALTER TABLE Link ADD COLUMN autoZ Char(1) NOT NULL DEFAULT 'T'"),
        QStringLiteral("ALTER TABLE Lane ADD COLUMN emergencyLane INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE Connector ADD COLUMN ext1 Numeric(6,2) NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE Connector ADD COLUMN ext2 Numeric(6,2) NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE Connector ADD COLUMN extSize BIGINT NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE Connector ADD COLUMN connAreaId Bigint not null default 0"),
        QStringLiteral("CREATE TABLE LaneLimitChange ([id] Bigint NOT NULL, [name] VARCHAR(32) null, [laneId] Bigint "
                       "NOT NULL, [location] Numeric(12, 2) NOT NULL, [length] Numeric(12, 2) NOT NULL, [distToLeft] "
                       "Numeric(6, 2) NOT NULL, [distToRight] Numeric(6, 2) NOT NULL, [allowForcedChange] BOOL NOT "
                       "NULL, [fullLane] BOOL NOT NULL, [direction] int NOT NULL%1)")
            .arg(netColumn),
        QStringLiteral("CREATE TABLE LaneLimitSpeed ([id] Bigint NOT NULL, [laneId] Bigint NOT NULL, [maxSpeed] "
                       "Numeric(12, 2) NOT NULL, [minSpeed] Numeric(12, 2) NOT NULL, [vehicleTypeCode] int NOT NULL%1)")
            .arg(netColumn),
    };
    for (const QString& statement : statements)
        dbv6test::exec(db, statement);
}

// The caller owns the link and must leave room between ids: vertices take firstVertexId to
// firstVertexId + 2, lanes firstLaneId to firstLaneId + laneCount - 1. dx shifts the geometry
// along x, and restricted gives the first lane its vehicle, lane change and speed limits.
Link* makeLink(long netId, long id, long firstVertexId, long firstLaneId, double dx, int laneCount, bool restricted)
{
    auto* link = new Link;
    link->linkID = id;
    link->netId = netId;
    link->linkName = QStringLiteral("路段%1-%2").arg(id).arg(netId);
    // Left at 0 for the writer to fill in; the round trip expects 1 after the insert.
    link->roadId = 0;
    link->laneNumber = laneCount;
    link->laneWidth = 3.5 + netId * 0.1;
    link->laneColor = QStringLiteral("a0b0c%1").arg(netId);
    link->linkType = QStringLiteral("城市主干道");
    link->curvature = 0.5;
    link->nonLinearCoefficient = 0.25 * netId;
    link->linkSaturationFlow = 1800 + netId;
    link->linkTrafficFlow = 900;
    link->desiredSpeed = 55.5;
    link->limitSpeed = 70 + netId;
    link->minSpeed = 15;
    link->addValue = 1.5;
    // The opposite of the value read when the column is absent, so a lost autoZ would be noticed.
    link->mbAutoZ = false;

    // The x values pass through f because they are computed as doubles, and the points and the
    // JSON have to hold the same floats.
    const QList<QVector3D> centre = {QVector3D(f(dx + 0.125), 0.5f, 0.25f), QVector3D(f(dx + 30.3), 10.7f, 1.0f),
                                     QVector3D(f(dx + 60.6), 0.1f, 1.5f)};
    for (int i = 0; i < centre.size(); ++i) {
        auto* vertex = new Vertex(firstVertexId + i, centre[i].x(), centre[i].y());
        // The constructor call takes only x and y, so the height is set separately.
        vertex->z = centre[i].z();
        link->mlVertex.append(vertex);
    }
    link->centerLinePointsJson = points(centre);
    link->otherAttrsJson = QJsonObject{{"note", QStringLiteral("n%1").arg(netId)}, {"k", dx}};
    // Node ids follow from the link id: link 1 has nodes 11 and 12. The start node gets no name,
    // so that the round trip can check that the writer supplies "11".
    link->mpStartNode->nodeID = id * 10 + 1;
    // The nodes share the first and last Vertex objects of the link and do not hold copies.
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 10 + 2;
    link->mpEndNode->nodeName = QStringLiteral("终点%1").arg(netId);
    link->mpEndNode->mpVertex = link->mlVertex.last();

    for (int i = 1; i <= laneCount; ++i) {
        auto* lane = new Lane;
        lane->laneID = firstLaneId + i - 1;
        lane->linkID = id;
        lane->serialNumber = i;
        // Differs by lane and network: lane 1 of network 1 is 3.25 + 0.125 + 1 = 4.375 wide.
        lane->width = f(3.25 + i * 0.125 + netId);
        lane->actionType = QStringLiteral("机动车道");
        lane->expectTravelDirection = QStringLiteral("自由行驶");
        // Lane centres lie 3.5 apart and their borders 1.75 to each side, so neighbours share a
        // border: lane 1 runs from 1.75 to 5.25 and lane 2 from 5.25 to 8.75.
        const float off = float(i * 3.5);
        lane->centerLinePointsJson = points({QVector3D(f(dx), off, 0.25f), QVector3D(f(dx + 60.6), off + 0.5f, 1.5f)});
        lane->leftBreakPointsJson = points({QVector3D(f(dx), off + 1.75f, 0), QVector3D(f(dx + 60.6), off + 1.75f, 0)});
        lane->rightBreakPointsJson =
            points({QVector3D(f(dx), off - 1.75f, 0), QVector3D(f(dx + 60.6), off - 1.75f, 0)});
        // Only the second lane gets extra attributes, so both an empty and a filled column are
        // covered.
        if (i == 2)
            lane->otherAttrsJson = QJsonObject{{"lane", i}, {"net", double(netId)}};
        lane->emergencyLane = i == 1;
        if (restricted && i == 1) {
            for (long code : {1L, 2L}) {
                VehicleType type;
                type.vehicleTypeCode = code;
                type.vehicleTypeName = vehicleTypeName(netId, code);
                lane->mlLimitVehicleType.append(type);
            }
            _LaneLimitChange change;
            // For lane 1 this gives 11 in network 1 and 12 in network 2, whereas the speed limit
            // id below is 11 in both and can only be told apart by its network.
            change.id = lane->laneID * 10 + netId;
            change.name = QStringLiteral("禁止变道%1").arg(netId);
            change.laneId = lane->laneID;
            change.location = 5.5;
            change.length = 20.25 + netId;
            change.distToLeft = 0.5;
            change.distToRight = 0.75;
            change.allowForcedChange = true;
            change.fullLane = false;
            change.direction = 2;
            lane->mlLimitChange.append(change);
            LaneLimitSpeed speed;
            speed.id = lane->laneID * 10 + 1;
            speed.laneId = lane->laneID;
            speed.minSpeed = 10;
            speed.maxSpeed = 60 + netId;
            // The speed limit covers code 1 only, although the lane's vehicle limits list both
            // codes.
            speed.vehicleTypeCode = 1;
            lane->mlLimitSpeed.append(speed);
        }
        link->mlLane.append(lane);
    }
    // The link's borders are those of its outermost lanes.
    if (!link->mlLane.isEmpty()) {
        // Offsets grow with the serial number, so the last lane is the leftmost and the first lane
        // the rightmost.
        link->leftBreakPointsJson = link->mlLane.last()->leftBreakPointsJson;
        link->rightBreakPointsJson = link->mlLane.first()->rightBreakPointsJson;
    }
    // Comes after the geometry is complete. The length is not set by hand here, and the round trip
    // compares the stored one with it.
    link->calcuLength();
    return link;
}

// The caller owns the connector, and both links must outlive its use because the lane connections
// point at their lanes. The from link needs at least two lanes and the to link at least one.
Connector* makeConnector(long netId, long id, Link* from, Link* to, long firstLaneConnId, double dx)
{
    auto* connector = new Connector(id, from, to);
    connector->roadId = 0;
    connector->connName = QStringLiteral("连接段%1-%2").arg(id).arg(netId);
    connector->length = 12.5 + netId;
    connector->curvature = 0.3;
    connector->nonLinearCoefficient = 0.2;
    connector->color = QStringLiteral("ff000%1").arg(netId);
    connector->desiredSpeed = 40;
    connector->limitSpeed = 50 + netId;
    connector->leftBreakPointsJson = points({QVector3D(f(dx + 60.6), 5.25f, 0), QVector3D(f(dx + 80.2), 5.5f, 0)});
    connector->rightBreakPointsJson = points({QVector3D(f(dx + 60.6), -1.75f, 0), QVector3D(f(dx + 80.2), -1.5f, 0)});
    connector->otherAttrsJson = QJsonObject{{"c", double(id)}, {"net", double(netId)}};
    connector->ext1 = 1.5;
    connector->ext2 = 2.5 + netId;
    connector->extSize = 3;
    // Gives 8 and 9 for networks 1 and 2, never the 0 that is read when the column is absent.
    connector->connAreaId = 7 + netId;
    connector->mlLimitVehicleType.append(ConnectorLimitVehicle{2, vehicleTypeName(netId, 2)});

    // Written leaving lane 2 first, so that reading has to order them.
    const QList<QPair<int, int>> pairs = {{1, 0}, {0, 0}};
    // Ids follow the order of writing, not of the lanes: with a first id of 1, the connection from
    // lane 2 gets 1 and the one from lane 1 gets 2. Reading in id order would therefore give the
    // wrong sequence.
    long laneConnId = firstLaneConnId;
    for (const auto& pair : pairs) {
        auto* laneConnector = new LaneConnector(connector, from->mlLane.at(pair.first), to->mlLane.at(pair.second));
        laneConnector->laneConnID = laneConnId++;
        // Ties the weight to the lane left, 4 for lane 2 and 3 for lane 1, so swapped connections
        // are visible.
        laneConnector->weight = 3 + pair.first;
        laneConnector->centerLinePointsJson =
            points({QVector3D(f(dx + 60.6), float(pair.first), 1.5f), QVector3D(f(dx + 80.2), 0.25f, 1.5f)});
        laneConnector->leftBreakPointsJson = points({QVector3D(f(dx + 60.6), 1.75f, 0)});
        laneConnector->rightBreakPointsJson = points({QVector3D(f(dx + 60.6), -1.75f, 0)});
        if (pair.first == 1)
            laneConnector->otherAttrsJson = QJsonObject{{"lc", QStringLiteral("左转%1").arg(netId)}};
        connector->mlLaneConnector.append(laneConnector);
    }
    return connector;
}

void sortLaneConnectors(Connector* connector)
{
    std::stable_sort(connector->mlLaneConnector.begin(), connector->mlLaneConnector.end(),
                     [](const LaneConnector* a, const LaneConnector* b) {
                         // Compares the lane being left, so the connections written as lanes 2, 1
                         // become 1, 2, the order expected from reading.
                         return a->mpFromLane->serialNumber < b->mpFromLane->serialNumber;
                     });
}

// Changes the expected link, not the one read. It must run after the link has been written, or the
// writer would be given the defaults too.
void readsWithoutUpgradeColumns(Link& link)
{
    link.mbAutoZ = true;
    for (Lane* lane : qAsConst(link.mlLane))
        lane->emergencyLane = false;
}

void readsWithoutUpgradeColumns(Connector& connector)
{
    // These four values come from columns added by the upgrade, and makeConnector sets them all to
    // something other than 0.
    connector.ext1 = 0;
    connector.ext2 = 0;
    connector.extSize = 0;
    connector.connAreaId = 0;
}

// With withOptional false, the links carry no lane restrictions and the upgrade columns are
// expected to read as defaults. An ASSERT that fails here leaves only this function, so the
// calling test goes on and the final cleanup is not reached.
void roundTripTwoNetworks(QSqlDatabase& db, bool withOptional)
{
    // A scale other than 1 makes a missing or doubled conversion between stored metres and the
    // record's length visible.
    const double scale = 0.5;
    struct Network
    {
        long id;
        QList<Link*> links;
        Connector* connector = nullptr;
    };
    Network nets[2] = {{1, {}}, {2, {}}};
    for (Network& net : nets) {
        addVehicleTypes(db, net.id);
        // Moves network 2 by 1000 along x, so its coordinates cannot be taken for those of network
        // 1.
        const double dx = net.id == 1 ? 0.0 : 1000.0;
        // The same ids in both networks; the second network's links are longer by one lane.
        net.links.append(makeLink(net.id, 1, 1, 1, dx, 2 + int(net.id) - 1, withOptional));
        // Starts at vertex 4 and lane 5, clear of the first link, which uses vertices 1 to 3 and
        // at most lanes 1 to 3.
        net.links.append(makeLink(net.id, 2, 4, 5, dx + 80, 2, false));
        net.connector = makeConnector(net.id, 1, net.links[0], net.links[1], 1, dx);
    }

    gNet.config()->scale = scale;
    // Network 1 inside the caller's transaction, as the saver writes.
    ASSERT_TRUE(db.transaction());
    // Links go in before the connector, whose lane connections refer to their lanes.
    for (Link* link : qAsConst(nets[0].links))
        EXPECT_TRUE(RoadStoreV6(db, 1, 6).insertLink(link, false).recorded());
    EXPECT_TRUE(RoadStoreV6(db, 1, 6).insertConnector(nets[0].connector, false).recorded());
    ASSERT_TRUE(db.commit());
    // Network 2 with each writer's own transaction.
    for (Link* link : qAsConst(nets[1].links))
        EXPECT_TRUE(RoadStoreV6(db, 2, 6).insertLink(link, true).recorded());
    EXPECT_TRUE(RoadStoreV6(db, 2, 6).insertConnector(nets[1].connector, true).recorded());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty())
        << (DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString());
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    // What the writers completed in the records, and the stored metre length.
    EXPECT_EQ(nets[0].links[0]->roadId, 1);
    EXPECT_EQ(nets[0].links[0]->mpStartNode->nodeName, QStringLiteral("11"));
    EXPECT_EQ(nets[1].connector->roadId, 1);
    // Reads the column directly, since a reader that reversed a wrong conversion would hide it.
    // The tolerance leaves room for rounding in the stored number.
    EXPECT_NEAR(
        dbv6test::scalar(db, QStringLiteral("select length from Link where NetId = 2 and linkID = 1")).toDouble(),
        nets[1].links[0]->length * scale, 0.01);

    for (Network& net : nets) {
        SCOPED_TRACE(QStringLiteral("network %1").arg(net.id).toStdString());
        // Both networks use the same ids, so objects loaded for network 1 must be gone before
        // network 2 is read. The reset also drops the scale, which is why it is set again.
        resetNet();
        gNet.config()->scale = scale;
        QList<long> linkIds;
        EXPECT_TRUE(RoadStoreV6(db, net.id, 6).linkIds(linkIds).recorded());
        EXPECT_EQ(linkIds, (QList<long>{1, 2}));
        for (int i = 0; i < net.links.size(); ++i) {
            Link* read = RoadStoreV6(db, net.id, 6).link(net.links[i]->linkID).recorded();
            ASSERT_NE(read, nullptr);
            // The link read is the very object registered in gNet, so it is not deleted here; the
            // same holds for its lanes and the connector.
            EXPECT_EQ(gNet.getLinkById(read->linkID), read);
            for (Lane* lane : qAsConst(read->mlLane))
                EXPECT_EQ(gNet.mhLane.value(lane->laneID), lane);
            // By now both networks have been written, so changing the expected records no longer
            // affects the database.
            if (!withOptional)
                readsWithoutUpgradeColumns(*net.links[i]);
            dbcompare::expectSameLink(*net.links[i], *read);
        }
        QList<long> connectorIds;
        EXPECT_TRUE(RoadStoreV6(db, net.id, 6).connectorIds(connectorIds).recorded());
        EXPECT_EQ(connectorIds, QList<long>{1});
        // Read after the links, so the lanes it joins are already registered in gNet.
        Connector* read = RoadStoreV6(db, net.id, 6).connector(1).recorded();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(gNet.getConnectorById(1), read);
        // The expected connector still holds its connections in the order of writing, lane 2
        // first, and has to be sorted before the comparison.
        sortLaneConnectors(net.connector);
        if (!withOptional)
            readsWithoutUpgradeColumns(*net.connector);
        dbcompare::expectSameConnector(*net.connector, *read);
    }
    // Leaves an empty gNet for the next test. The loop after it frees only the records made for
    // writing, each connector before its links.
    resetNet();
    for (Network& net : nets) {
        delete net.connector;
        qDeleteAll(net.links);
    }
}

} // namespace dbv6road
