// The road store of single-network databases on a fresh copy of the schema-5 template:
// round trips of connector areas and guide arrows, own-transaction roll-back, the
// readers' edge cases, older layouts, and reading in a worker thread on a cloned
// connection. (Links and connectors round trip on every back end in
// test_db_roundtrips.cpp.)
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cmath>
#include <memory>

#include "Configuration.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GuideArrow.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "PendingRoadLanes.h"
#include "RoadStore.h"
#include "SpecialWords.h"
#include "Vertex.h"
#include "test_db_record_compare.h"

namespace {

QJsonObject polyline(double x0, double y0, double x1, double y1, double z)
{
    QJsonArray data;
    data.append(QJsonObject{{"x", x0}, {"y", y0}, {"z", z}});
    data.append(QJsonObject{{"x", x1}, {"y", y1}, {"z", z}});
    return QJsonObject{{"data", data}};
}

QVariant scalarOf(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

bool execOn(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    const bool ok = query.exec(statement);
    EXPECT_TRUE(ok) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

// A link with two vertices from (0, 0) to (length, 0) and the given lanes; every id is
// derived from the link id, so links of one test never share an id.
Link* makeLink(long id, int laneCount, double length = 100)
{
    auto* link = new Link;
    link->linkID = id;
    link->linkName = QStringLiteral("道路%1").arg(id);
    link->laneNumber = laneCount;
    link->laneWidth = 3.5;
    link->laneColor = QStringLiteral("#ABCDEF");
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市快速路"));
    link->length = length;
    link->curvature = 0.5;
    link->nonLinearCoefficient = 0.25;
    link->linkSaturationFlow = 1800;
    link->linkTrafficFlow = 900;
    link->desiredSpeed = 16.5;
    link->limitSpeed = 22.25;
    link->minSpeed = 5.5;
    link->addValue = 1.5;
    link->mbAutoZ = false;
    link->mlVertex.append(new Vertex(id * 10 + 1, 0, 0));
    link->mlVertex.append(new Vertex(id * 10 + 2, length, 0));
    link->mlVertex.first()->z = 1.25;
    link->mlVertex.last()->z = 1.25;
    link->mpStartNode->nodeID = id * 10 + 1;
    link->mpStartNode->nodeName = QString(); // becomes the node id
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 10 + 2;
    link->mpEndNode->nodeName = QStringLiteral("终点");
    link->mpEndNode->mpVertex = link->mlVertex.last();
    link->centerLinePointsJson = polyline(0, 0, length, 0, 1.25);
    link->otherAttrsJson = QJsonObject{{"note", "link"}, {"level", 2}};
    for (int i = 0; i < laneCount; ++i) {
        auto* lane = new Lane;
        lane->laneID = id * 10 + 5 + i;
        lane->linkID = id;
        lane->serialNumber = i + 1;
        lane->width = 3.25 + i;
        lane->actionType = gSpecialWords.getWord(QStringLiteral("机动车道"));
        lane->expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
        lane->emergencyLane = i == 1;
        lane->centerLinePointsJson = polyline(0, 1.75 + i * 3.5, length, 1.75 + i * 3.5, 1.25);
        lane->leftBreakPointsJson = polyline(0, 3.5 + i * 3.5, length, 3.5 + i * 3.5, 1.25);
        lane->rightBreakPointsJson = polyline(0, i * 3.5, length, i * 3.5, 1.25);
        if (i == 0)
            lane->otherAttrsJson = QJsonObject{{"markings", "solid"}};
        link->mlLane.append(lane);
    }
    return link;
}

// Each test gets a fresh copy of the schema-5 template opened as gDB and an empty gNet.
class DbRoadTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mPath = kovatest::tempRoot() + QStringLiteral("/road.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        gNet.config()->scale = 1;
    }

    // Forgets the registered records, as a fresh load does.
    static void forgetLoadedNetwork()
    {
        gNet.removeNet();
        Net::releaseNet();
    }

    QString mPath;
};

// The round trips of links and connectors run on every back end: test_db_roundtrips.cpp.

TEST_F(DbRoadTest, ConnectorAreasAndGuideArrowsRoundTrip)
{
    std::unique_ptr<Link> link(makeLink(3, 1));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(link.get(), true).recorded());

    ConnectorArea north;
    north.connAreaId = 4;
    north.name = QStringLiteral("北口");
    ConnectorArea south;
    south.connAreaId = 2;
    south.name = QStringLiteral("南口");
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnectorAreas({&north, &south}, true).recorded());
    QList<ConnectorArea*> areas = NetworkStores(gDB, 0).roadStore().connectorAreas().recorded();
    ASSERT_EQ(areas.size(), 2);
    EXPECT_EQ(areas[0]->connAreaId, 2);
    EXPECT_EQ(areas[0]->name, south.name);
    EXPECT_EQ(areas[1]->connAreaId, 4);
    EXPECT_EQ(areas[1]->name, north.name);
    qDeleteAll(areas);
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().connectorArea(77).recorded(), nullptr);

    GuideArrow onLane;
    onLane.guideArrowID = 8;
    onLane.laneID = link->mlLane[0]->laneID;
    onLane.length = 6.5;
    onLane.distToTerminal = 12.25;
    onLane.arrowType = 3;
    GuideArrow orphan = onLane;
    orphan.guideArrowID = 9;
    orphan.laneID = 12345; // no such lane
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertGuideArrow(&onLane, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertGuideArrow(&orphan, false).recorded());

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).roadStore().guideArrowIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{8});
    std::unique_ptr<GuideArrow> read(NetworkStores(gDB, 0).roadStore().guideArrow(8).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->laneID, onLane.laneID);
    EXPECT_DOUBLE_EQ(read->length, 6.5);
    EXPECT_DOUBLE_EQ(read->distToTerminal, 12.25);
    EXPECT_EQ(read->arrowType, 3);
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().guideArrow(10).recorded(), nullptr);
}

TEST_F(DbRoadTest, OwnTransactionRollsBackEveryRowOfAFailedWrite)
{
    std::unique_ptr<Link> first(makeLink(1, 1));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(first.get(), true).recorded());

    // A second link whose lane reuses the first link's lane id: the lane row fails.
    std::unique_ptr<Link> clash(makeLink(2, 1));
    clash->mlLane[0]->laneID = first->mlLane[0]->laneID;
    EXPECT_FALSE(NetworkStores(gDB, 0).roadStore().insertLink(clash.get(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_FALSE(DBTools::mlCallDbResult.last().errorText.isEmpty());
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Link where LinkID = 2").toInt(), 0);
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Vertex where VertexID in (21, 22)").toInt(), 0);
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Node where nodeID in (21, 22)").toInt(), 0);
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Link").toInt(), 1);
    EXPECT_TRUE(gDB.transaction()) << "a transaction was left open";
    gDB.rollback();

    // The list writer rolls back the links written before the failing one.
    std::unique_ptr<Link> third(makeLink(3, 1));
    QList<Link*> links{third.get(), clash.get()};
    EXPECT_FALSE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Link").toInt(), 1);

    // A failing connector row (unknown duplicate id) rolls back its lane connectors.
    std::unique_ptr<Link> target(makeLink(4, 1));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(target.get(), true).recorded());
    Connector connector(60, first.get(), target.get());
    connector.mlLaneConnector.append(new LaneConnector(&connector, first->mlLane[0], target->mlLane[0]));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnector(&connector, true).recorded());
    Connector again(60, first.get(), target.get());
    again.mlLaneConnector.append(new LaneConnector(&again, target->mlLane[0], first->mlLane[0]));
    EXPECT_FALSE(NetworkStores(gDB, 0).roadStore().insertConnector(&again, true).recorded());
    EXPECT_EQ(scalarOf(gDB, "select count(*) from LaneConnector").toInt(), 1);

    // Without an own transaction the caller decides: rows of the healthy statements stay
    // in the caller's transaction until it rolls back.
    ASSERT_TRUE(gDB.transaction());
    EXPECT_FALSE(NetworkStores(gDB, 0).roadStore().insertLink(clash.get(), false).recorded());
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Link where LinkID = 2").toInt(), 1);
    ASSERT_TRUE(gDB.rollback());
    EXPECT_EQ(scalarOf(gDB, "select count(*) from Link where LinkID = 2").toInt(), 0);
}

TEST_F(DbRoadTest, ReaderEdgeCases)
{
    std::unique_ptr<Link> lonely(makeLink(1, 1));
    delete lonely->mlVertex.takeLast();
    lonely->mpEndNode->mpVertex = nullptr;
    lonely->centerLinePointsJson = QJsonObject();
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(lonely.get(), true).recorded());
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().link(1).recorded(), nullptr);
    EXPECT_EQ(gNet.getLinkById(1), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().link(404).recorded(), nullptr);

    // No lane rows: generated lanes (ids from the allocator), the stored lane count kept.
    std::unique_ptr<Link> bare(makeLink(2, 0));
    bare->laneNumber = 2;
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(bare.get(), true).recorded());
    Link* generated = NetworkStores(gDB, 0).roadStore().link(2).recorded();
    ASSERT_NE(generated, nullptr);
    EXPECT_DOUBLE_EQ(generated->laneNumber, 2);
    ASSERT_EQ(generated->mlLane.size(), 2);
    EXPECT_GT(generated->mlLane[0]->laneID, 0);
    EXPECT_NE(generated->mlLane[0]->laneID, generated->mlLane[1]->laneID);

    // Stored values the writer never produces: unreadable JSON, real weights and sizes,
    // a retired link-type word, an empty travel direction, a centre line whose heights
    // do not match the vertices.
    std::unique_ptr<Link> from(makeLink(3, 2));
    std::unique_ptr<Link> to(makeLink(4, 1));
    QList<Link*> links{from.get(), to.get()};
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());
    Connector connector(70, from.get(), to.get());
    connector.mlLaneConnector.append(new LaneConnector(&connector, from->mlLane[0], to->mlLane[0]));
    connector.mlLaneConnector.append(new LaneConnector(&connector, from->mlLane[1], to->mlLane[0]));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnector(&connector, true).recorded());
    execOn(gDB, "update LaneConnector set weight = 2.7 where connID = 70");
    execOn(gDB, "update Connector set extSize = 3.9, otherAttrsJson = '[1, 2]', leftBreakPointsJson = 'no json' "
                "where ConnID = 70");
    execOn(gDB, "update Link set LinkType = '城市主要干道', centerLinePointsJson = '{\"data\":[{\"z\":9}]}' "
                "where LinkID = 3");
    execOn(gDB,
           QStringLiteral("update Lane set ExpectTravelDirection = '' where LaneID = %1").arg(from->mlLane[1]->laneID));

    Link* readFrom = NetworkStores(gDB, 0).roadStore().link(3).recorded();
    ASSERT_NE(readFrom, nullptr);
    EXPECT_EQ(readFrom->linkType, gSpecialWords.roads.mArterialRoad);
    EXPECT_NEAR(readFrom->mlVertex[0]->z, 1.25, dbcompare::kTolerance);
    EXPECT_EQ(readFrom->mlLane[1]->expectTravelDirection, gSpecialWords.trEnToZh(QStringLiteral("FreeRunning")));

    // The end link is not registered yet: no connector, nothing entered.
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().connector(70).recorded(), nullptr);
    EXPECT_EQ(gNet.getConnectorById(70), nullptr);
    ASSERT_NE(NetworkStores(gDB, 0).roadStore().link(4).recorded(), nullptr);
    Connector* read = NetworkStores(gDB, 0).roadStore().connector(70).recorded();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->extSize, 3);
    EXPECT_TRUE(read->otherAttrsJson.isEmpty());
    EXPECT_TRUE(read->leftBreakPointsJson.isEmpty());
    ASSERT_EQ(read->mlLaneConnector.size(), 2);
    EXPECT_EQ(read->mlLaneConnector[0]->weight, 2);

    // A connector whose lane connectors all name unregistered lanes is dropped.
    execOn(gDB, "update LaneConnector set StartLaneID = StartLaneID + 900000 where connID = 70");
    EXPECT_EQ(NetworkStores(gDB, 0).roadStore().connector(70).recorded(), nullptr);
    EXPECT_EQ(gNet.getConnectorById(70), read); // the earlier entry stays
}

TEST_F(DbRoadTest, LoaderThreadReadsOnItsOwnCloneAndDefersLaneGeneration)
{
    std::unique_ptr<Link> full(makeLink(1, 2));
    std::unique_ptr<Link> bare(makeLink(2, 0));
    bare->laneNumber = 3;
    QList<Link*> links{full.get(), bare.get()};
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());

    Link* readFull = nullptr;
    Link* readBare = nullptr;
    bool cloneOpen = false;
    auto* worker = new kovatest::WorkerThread([&] {
        QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(gDB);
        cloneOpen = clone.isOpen();
        if (cloneOpen) {
            readFull = NetworkStores(clone, 0).roadStore().link(1).recorded();
            readBare = NetworkStores(clone, 0).roadStore().link(2).recorded();
        }
        DBTools::removeThreadConnection(clone);
    });
    worker->start();
    ASSERT_TRUE(worker->finish(30000));
    delete worker;

    ASSERT_TRUE(cloneOpen);
    ASSERT_NE(readFull, nullptr);
    ASSERT_NE(readBare, nullptr);
    EXPECT_EQ(readFull->mlLane.size(), 2);
    // The worker did not draw lane ids on gDB: the link waits for its lanes.
    EXPECT_TRUE(readBare->mlLane.isEmpty());
    EXPECT_EQ(PendingRoadLanes::complete(), 1);
    EXPECT_EQ(readBare->mlLane.size(), 3);
    EXPECT_EQ(PendingRoadLanes::complete(), 0);
}

} // namespace

namespace {

// A file of an older layout: lanes without JSON columns or emergency flag, with the
// serial-number column spelt "SerialNnumber".
TEST_F(DbRoadTest, OlderLaneLayoutIsWrittenAndReadInItsOwnColumns)
{
    execOn(gDB, "drop table Lane");
    execOn(gDB, "create table Lane (LaneID Bigint not null primary key, LinkID Bigint not null, "
                "SerialNnumber Numeric(3) not null, Width Numeric(6,2) not null, ExpectTravelDirection Varchar(32), "
                "ActionType Varchar(32))");
    std::unique_ptr<Link> written(makeLink(5, 2));
    // Stored in the reverse order of the list: the reader orders by the stored number.
    written->mlLane[0]->serialNumber = 2;
    written->mlLane[1]->serialNumber = 1;
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(written.get(), true).recorded());
    EXPECT_EQ(scalarOf(gDB, "select SerialNnumber from Lane where LaneID = 55").toInt(), 2);
    EXPECT_EQ(scalarOf(gDB, "select ActionType from Lane where LaneID = 55").toString(),
              gSpecialWords.trZhToEn(written->mlLane[0]->actionType));

    Link* read = NetworkStores(gDB, 0).roadStore().link(5).recorded();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->mlLane.size(), 2);
    EXPECT_EQ(read->mlLane[0]->laneID, 56);
    EXPECT_EQ(read->mlLane[0]->serialNumber, 1);
    EXPECT_EQ(read->mlLane[1]->laneID, 55);
    EXPECT_EQ(read->mlLane[1]->serialNumber, 2);
    EXPECT_FALSE(read->mlLane[0]->emergencyLane);
    EXPECT_EQ(read->mlLane[1]->actionType, written->mlLane[0]->actionType);
}

} // namespace

namespace {

// On a multi-network file the writers and readers hand over to the multi-network layer:
// rows carry the network id and are read back through it.
TEST_F(DbRoadTest, MultiNetworkFileIsServedByTheMultiNetworkLayer)
{
    gDB.close();
    gDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QString path = kovatest::tempRoot() + QStringLiteral("/multi.kova");
    QString error;
    ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::MultiNetwork), path, &error))
        << error.toStdString();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));

    std::unique_ptr<Link> from(makeLink(1, 1));
    std::unique_ptr<Link> to(makeLink(2, 1));
    QList<Link*> links{from.get(), to.get()};
    ASSERT_TRUE(NetworkStores(gDB, 3).roadStore().insertLinks(links, true).recorded());
    Connector connector(50, from.get(), to.get());
    connector.mlLaneConnector.append(new LaneConnector(&connector, from->mlLane[0], to->mlLane[0]));
    ASSERT_TRUE(NetworkStores(gDB, 3).roadStore().insertConnector(&connector, true).recorded());
    EXPECT_EQ(scalarOf(gDB, "select NetId from Link where LinkID = 2").toLongLong(), 3);
    EXPECT_EQ(scalarOf(gDB, "select NetId from Connector where ConnID = 50").toLongLong(), 3);

    ASSERT_NE(NetworkStores(gDB, 3).roadStore().link(1).recorded(), nullptr);
    ASSERT_NE(NetworkStores(gDB, 3).roadStore().link(2).recorded(), nullptr);
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 3).roadStore().connectorIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{50});
    Connector* read = NetworkStores(gDB, 3).roadStore().connector(50).recorded();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mlLaneConnector.size(), 1);
}

} // namespace

namespace {

// Files whose Link and Connector tables carry a road id: a road id of 0 becomes the
// record's own id, in the record and in the row, and is read back.
TEST_F(DbRoadTest, RoadIdColumnsTakeTheOwnIdWhenUnset)
{
    execOn(gDB, "alter table Link add column roadid Bigint default 0");
    execOn(gDB, "alter table Connector add column roadId Bigint default 0");
    gDB.close();
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    ASSERT_TRUE(DBTools::mbLinkHasRoadId);

    std::unique_ptr<Link> from(makeLink(1, 1));
    std::unique_ptr<Link> to(makeLink(2, 1));
    to->roadId = 77;
    QList<Link*> links{from.get(), to.get()};
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(links, true).recorded());
    EXPECT_EQ(from->roadId, 1);
    Connector connector(50, from.get(), to.get());
    connector.roadId = 0;
    connector.mlLaneConnector.append(new LaneConnector(&connector, from->mlLane[0], to->mlLane[0]));
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnector(&connector, true).recorded());
    EXPECT_EQ(connector.roadId, 50);

    Link* readFrom = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    Link* readTo = NetworkStores(gDB, 0).roadStore().link(2).recorded();
    ASSERT_NE(readFrom, nullptr);
    ASSERT_NE(readTo, nullptr);
    EXPECT_EQ(readFrom->roadId, 1);
    EXPECT_EQ(readTo->roadId, 77);
    Connector* read = NetworkStores(gDB, 0).roadStore().connector(50).recorded();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->roadId, 50);
}

} // namespace
