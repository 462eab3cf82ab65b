// Links, lanes and connectors of a multi-network SQLite database: round trips of two
// networks with the same ids, the columns and tables older files lack, failed writers
// that own their transaction, the reader's rules and loader threads on their own
// connections.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Configuration.h"
#include "Connector.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "NetworkFile.h"
#include "Link.h"
#include "Net.h"
#include "Node.h"
#include "PendingRoadLanes.h"
#include "RoadStoreV6.h"
#include "SpecialWords.h"
#include "Vertex.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

using namespace dbv6road;
using dbv6test::exec;
using dbv6test::scalar;

namespace {

// The reader registers what it loads in the global gNet, whereas objects from makeLink and
// makeConnector stay outside it. Tests therefore delete only what they built and leave the links
// and connectors they read alone.
class DbV6Road : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6road"), &mPath);
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        // The allocator is copied for each call: the counter lives outside it.
        auto nextLaneId = std::make_shared<long>(900);
        // Capturing the shared pointer by value keeps the counter alive after SetUp returns and
        // common to all copies of the function. The increment comes first, so the first id handed
        // out is 901, well above the lane ids 10 to 30 written by hand below.
        Link::setLaneIdAllocator([nextLaneId](long& id) {
            id = ++*nextLaneId;
            return true;
        });
    }

    // For statements that yield a single number, here row counts on the test's main connection.
    int count(const QString& statement) { return scalar(mDb, statement).toInt(); }

    QSqlDatabase mDb;
    QString mPath;
};

} // namespace

TEST_F(DbV6Road, TwoNetworksWithTheSameIdsRoundTripOnAnUpgradedFile)
{
    addUpgradeColumns(mDb, true);
    roundTripTwoNetworks(mDb, true);
}

TEST_F(DbV6Road, TwoNetworksRoundTripOnTheBareTemplate)
{
    // No autoZ, emergencyLane, extension or area columns: written without them, read as defaults.
    roundTripTwoNetworks(mDb, false);
}

TEST_F(DbV6Road, RestrictionsWithoutNetworkColumnRoundTripForOneNetwork)
{
    addUpgradeColumns(mDb, false);
    // The link below is built with vehicle restrictions (last argument true), so the vehicle types
    // of its network are put in place first.
    addVehicleTypes(mDb, 1);
    Link* link = makeLink(1, 3, 1, 1, 0, 2, true);
    ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(link, true).recorded());
    // The link from makeLink is not known to gNet, so this really reads the database and returns a
    // second object to compare with the first.
    Link* read = RoadStoreV6(mDb, 1, 6).link(3).recorded();
    ASSERT_NE(read, nullptr);
    dbcompare::expectSameLink(*link, *read);
    delete link;
}

TEST_F(DbV6Road, JsonColumnsHoldCompactUtf8Bytes)
{
    // The upgrade columns are not added here: the JSON columns of Link already belong to the bare
    // template.
    Link* link = makeLink(1, 1, 1, 1, 0, 1, false);
    ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(link, false).recorded());
    QSqlQuery query(mDb);
    // SQLite records a type with each value, not just with the column, so typeof shows how the
    // writer bound it. A bound string would be stored as text, even with the same content.
    ASSERT_TRUE(query.exec(QStringLiteral("select typeof(centerLinePointsJson), centerLinePointsJson, "
                                          "typeof(otherAttrsJson) from Link where NetId = 1")));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("blob"));
    // Compares byte for byte, so indented output would fail as well. QJsonObject keeps its keys
    // sorted, which makes the expected text repeatable.
    EXPECT_EQ(query.value(1).toByteArray(), QJsonDocument(link->centerLinePointsJson).toJson(QJsonDocument::Compact));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("blob"));
    delete link;
}

TEST_F(DbV6Road, FailedLinkWithOwnTransactionLeavesNothing)
{
    addUpgradeColumns(mDb, true);
    addVehicleTypes(mDb, 1);
    // A vertex row that is already taken makes the first statement fail.
    exec(mDb, QStringLiteral("insert into Vertex(NetId, vertexID, x, y, z) values(1, 2, 0, 0, 0)"));
    Link* link = makeLink(1, 1, 1, 1, 0, 2, true);
    // true gives the writer its own transaction, so it has to undo everything itself when a
    // statement fails.
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertLink(link, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // The one row left is the vertex inserted by hand; none of the link's own vertices remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Vertex")), 1);
    for (const char* table : {"Node", "Link", "Lane", "LinkVertex", "LaneLimitVehicle", "LaneLimitChange"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 0) << table;
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_TRUE(mDb.transaction());
    EXPECT_TRUE(mDb.rollback());
    delete link;
}

TEST_F(DbV6Road, FailedLinkInCallersTransactionWritesLanesButNoPointOrder)
{
    exec(mDb, QStringLiteral("insert into Vertex(NetId, vertexID, x, y, z) values(1, 2, 0, 0, 0)"));
    Link* link = makeLink(1, 1, 1, 1, 0, 3, false);
    ASSERT_TRUE(mDb.transaction());
    // With false the writer neither starts nor rolls back a transaction; that is up to the caller.
    // A failed insert in SQLite undoes only its own statement, so the writer can go on and the
    // transaction can still be committed.
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertLink(link, false).recorded());
    // Committing in spite of the failure makes the partial result visible, which the counts below
    // then pin down.
    ASSERT_TRUE(mDb.commit());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Lane")), 3);
    // The lanes are written even after a vertex failed, but the order of the points is not, as it
    // would refer to an incomplete set of vertices.
    EXPECT_EQ(count(QStringLiteral("select count(*) from LinkVertex")), 0);
    // The JSON columns follow only a good link row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Link where centerLinePointsJson is null")), 1);
    delete link;
}

TEST_F(DbV6Road, RestrictionsForAMissingTableAreReportedAndRolledBack)
{
    // The bare template has no LaneLimitChange table: the restriction would be lost.
    addVehicleTypes(mDb, 1);
    Link* link = makeLink(1, 1, 1, 1, 0, 2, true);
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertLink(link, true).recorded());
    bool reported = false;
    // Searches the whole list, because the position of this failure among the others is not part
    // of the rule.
    for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
        reported = reported || failure.errorText.contains(QLatin1String("LaneLimitChange"));
    EXPECT_TRUE(reported);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Link")), 0);
    // This table does exist, yet it must be empty too: restrictions are stored together with their
    // link or not at all.
    EXPECT_EQ(count(QStringLiteral("select count(*) from LaneLimitVehicle")), 0);
    delete link;
}

TEST_F(DbV6Road, LinkWithIdZeroIsStoredWithoutJsonColumns)
{
    addUpgradeColumns(mDb, true);
    Link* link = makeLink(1, 0, 1, 1, 0, 1, false);
    link->mbAutoZ = false;
    EXPECT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(link, false).recorded());
    // One row has to meet all three conditions: id 0 leaves out both JSON columns, while the plain
    // autoZ column is still written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from Link where centerLinePointsJson is null and "
                                   "otherAttrsJson is null and autoZ = 0")),
              1);
    delete link;
}

// Rules of the link reader on rows written by hand.
TEST_F(DbV6Road, ReaderRules)
{
    addUpgradeColumns(mDb, true);
    // The rows hold values the reader must correct. Link 1 claims 9 lanes and a length of 999, but
    // has three lane rows and vertices 10 apart in total. The last statement updates link 3, so it
    // has to follow the insert of that link.
    const QStringList rows = {
        // Link 1: lanes stored as 0, 2 and 5; centre line with text heights for its three vertices.
        QStringLiteral("insert into Link(NetId, linkID, StartNodeID, EndNodeID, roadId, laneNumber, laneWidth, "
                       "laneColor, linkType, length, desiredSpeed, minSpeed, centerLinePointsJson, autoZ) values(1, 1, "
                       "11, 12, 1, 9, 3.5, 'c', '高速公路', 999, 50, 20, '{\"data\":[{\"x\":0,\"y\":0,\"z\":\"1.5\"},"
                       "{\"x\":3,\"y\":4,\"z\":\"2.25\"},{\"x\":6,\"y\":8,\"z\":3}]}', 'T')"),
        QStringLiteral("insert into Vertex values(1, 1, 0, 0, 0), (1, 2, 3, 4, 0), (1, 3, 6, 8, 0)"),
        QStringLiteral("insert into LinkVertex values(1, 1, 1, 1), (1, 1, 2, 2), (1, 1, 3, 3)"),
        QStringLiteral("insert into Node values(1, 11, 1, 'a'), (1, 12, 3, 'b')"),
        QStringLiteral("insert into Lane(NetId, laneID, linkID, serialNumber, width, expectTravelDirection, "
                       "actionType, otherAttrsJson) values(1, 30, 1, 5, 3, '', 'x', 'not json'), "
                       "(1, 10, 1, 0, 3, 'a', 'x', null), (1, 20, 1, 2, 3, 'b', 'x', '{\"k\":1}')"),
        // Link 2: one vertex only. Link 3: no lane rows, a centre line one entry short.
        QStringLiteral("insert into Link(NetId, linkID, StartNodeID, EndNodeID, roadId, laneNumber, laneWidth, "
                       "laneColor, linkType, length, desiredSpeed, minSpeed) values(1, 2, 0, 0, 2, 1, 3, 'c', 't', 1, "
                       "50, 20), (1, 3, 0, 0, 3, 2, 3.25, 'c', '次要干道', 1, 50, 20)"),
        QStringLiteral("insert into Vertex values(1, 4, 0, 0, 0), (1, 5, 10, 0, 7), (1, 6, 20, 0, 8)"),
        QStringLiteral("insert into LinkVertex values(1, 2, 4, 1), (1, 3, 5, 1), (1, 3, 6, 2)"),
        QStringLiteral("update Link set centerLinePointsJson = '{\"data\":[{\"x\":0,\"y\":0,\"z\":\"9\"}]}' "
                       "where linkID = 3"),
    };
    for (const QString& row : rows)
        ASSERT_TRUE(exec(mDb, row));

    Link* link = RoadStoreV6(mDb, 1, 6).link(1).recorded();
    ASSERT_NE(link, nullptr);
    // Road type names in an older wording are mapped to the current one on reading; link 3 below
    // checks a second pair of names.
    EXPECT_EQ(link->linkType, QStringLiteral("高速路"));
    // The column holds the text 'T' here, which has to count as true just like a number would.
    EXPECT_TRUE(link->mbAutoZ);
    // From (0,0) to (3,4) is 5 and on to (6,8) another 5, which gives 10. The heights of 1.5, 2.25
    // and 3 add nothing to it.
    EXPECT_DOUBLE_EQ(link->length, 10.0); // recomputed from the vertices, scene units
    ASSERT_EQ(link->mlVertex.size(), 3);
    // The centre line has one entry per vertex, so its heights replace the zeros from the Vertex
    // rows. They may be strings, as for the first two points, or a number, as for the third.
    EXPECT_DOUBLE_EQ(link->mlVertex[0]->z, 1.5);
    EXPECT_DOUBLE_EQ(link->mlVertex[1]->z, 2.25);
    EXPECT_DOUBLE_EQ(link->mlVertex[2]->z, 3.0);
    EXPECT_EQ(link->mpStartNode->nodeName, QStringLiteral("a"));
    // Compares pointers: node 12 names vertex 3, and the node must share the link's own vertex
    // object instead of holding a copy. Moving one then moves the other.
    EXPECT_EQ(link->mpEndNode->mpVertex, link->mlVertex.last());
    ASSERT_EQ(link->mlLane.size(), 3);
    // The count follows the lane rows found, not the 9 stored with the link.
    EXPECT_EQ(link->laneNumber, 3);
    // The rows were inserted as 30, 10, 20 with serial numbers 5, 0, 2. Sorted by serial number
    // they become 10, 20, 30, and the gaps are closed to 1, 2, 3.
    const long expectedIds[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(link->mlLane[i]->laneID, expectedIds[i]);
        EXPECT_EQ(link->mlLane[i]->serialNumber, i + 1);
    }
    // Lane 30 was stored with an empty direction, which the reader replaces with the translated
    // default.
    EXPECT_EQ(link->mlLane[2]->expectTravelDirection, gSpecialWords.trEnToZh(QStringLiteral("FreeRunning")));
    EXPECT_TRUE(link->mlLane[2]->otherAttrsJson.isEmpty()); // did not parse
    EXPECT_EQ(link->mlLane[1]->otherAttrsJson.value(QLatin1String("k")).toInt(), 1);
    // A known link is returned without reading.
    exec(mDb, QStringLiteral("delete from Link where linkID = 1"));
    // The row is gone, so the same pointer can only come from gNet. Changes made to the table
    // after a link was read are therefore not seen by a later call.
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).link(1).recorded(), link);

    // A link needs more than one vertex. It is refused, and the next check makes sure that no
    // half-built link stays registered.
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).link(2).recorded(), nullptr);
    EXPECT_EQ(gNet.getLinkById(2), nullptr);
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).link(99).recorded(), nullptr);
    EXPECT_EQ(RoadStoreV6(mDb, 2, 6).link(3).recorded(), nullptr); // another network's id

    Link* built = RoadStoreV6(mDb, 1, 6).link(3).recorded();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->linkType, QStringLiteral("城市次干道"));
    // One centre line entry for two vertices cannot be matched up, so the whole line is ignored
    // for heights: the first vertex keeps its 7 and does not take the 9.
    EXPECT_DOUBLE_EQ(built->mlVertex[0]->z, 7.0); // heights kept: centre line is one entry short
    ASSERT_EQ(built->mlLane.size(), 2);           // made by Link::createLanes
    // The stored laneNumber of 2 and laneWidth of 3.25 serve as the pattern when a link has no
    // lane rows.
    EXPECT_DOUBLE_EQ(built->mlLane[0]->width, 3.25);
    // Lanes made this way must be registered like lanes that were read, or lookups by lane id
    // would miss them.
    EXPECT_EQ(gNet.mhLane.value(built->mlLane[1]->laneID), built->mlLane[1]);
}

TEST_F(DbV6Road, ConnectorReaderRules)
{
    Link* from = makeLink(1, 1, 1, 1, 0, 2, false);
    // The second link uses other numbers and another position, so that its rows do not clash with
    // those of the first link in the same network.
    Link* to = makeLink(1, 2, 4, 5, 80, 2, false);
    Connector* connector = makeConnector(1, 1, from, to, 1, 0);
    ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(from, false).recorded());
    ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(to, false).recorded());
    ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertConnector(connector, false).recorded());
    // A lane connector to a lane nobody knows, and a connector whose lanes are all unknown.
    exec(mDb, QStringLiteral("insert into LaneConnector(NetId, laneConnId, connID, startLaneID, endLaneID, weight) "
                             "values(1, 50, 1, 1, 777, 1), (1, 51, 2, 777, 778, 1)"));
    // Connector 2 itself is a valid row between two existing links; only its lane connector 51
    // points to lanes that do not exist.
    exec(mDb, QStringLiteral("insert into Connector(NetId, connID, StartlinkID, EndlinkID, connName, roadId, "
                             "desiredSpeed) values(1, 2, 1, 2, 'x', 2, 40)"));

    // Links not read yet: no connector.
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).connector(1).recorded(), nullptr);
    // A connector finds its links among those already loaded and does not load them, so links have
    // to be read first. The failed attempt above leaves nothing behind that would stop the later
    // one.
    ASSERT_NE(RoadStoreV6(mDb, 1, 6).link(1).recorded(), nullptr);
    ASSERT_NE(RoadStoreV6(mDb, 1, 6).link(2).recorded(), nullptr);

    Connector* read = RoadStoreV6(mDb, 1, 6).connector(1).recorded();
    ASSERT_NE(read, nullptr);
    // Row 50 also belongs to connector 1 but leads to the unknown lane 777, so it is dropped and
    // only the two written by the test remain.
    ASSERT_EQ(read->mlLaneConnector.size(), 2);
    // The lane connectors come back ordered by the serial number of the lane they start from,
    // whatever order the rows had.
    EXPECT_EQ(read->mlLaneConnector[0]->mpFromLane->serialNumber, 1);
    EXPECT_EQ(read->mlLaneConnector[1]->mpFromLane->serialNumber, 2);
    // The counter follows the lane connector read last (the database's order).
    const int counter = LaneConnector::generId.load();
    EXPECT_TRUE(counter == read->mlLaneConnector[0]->laneConnID + 1000000 ||
                counter == read->mlLaneConnector[1]->laneConnID + 1000000)
        << counter;
    // A connector left without a single usable lane connector is not returned, nor is it
    // registered in gNet.
    EXPECT_EQ(RoadStoreV6(mDb, 1, 6).connector(2).recorded(), nullptr);
    EXPECT_EQ(gNet.getConnectorById(2), nullptr);
    // Connector 1 of network 1 is loaded by now, yet a store for network 2 must not hand it out.
    EXPECT_EQ(RoadStoreV6(mDb, 2, 6).connector(1).recorded(), nullptr);

    // The connector goes before the links it was built from.
    delete connector;
    delete from;
    delete to;
}

TEST_F(DbV6Road, FailedConnectorRowSkipsLaneConnectorsAndRollsBack)
{
    addUpgradeColumns(mDb, true);
    Link* from = makeLink(1, 1, 1, 1, 0, 2, false);
    Link* to = makeLink(1, 2, 4, 5, 80, 2, false);
    Connector* connector = makeConnector(1, 1, from, to, 1, 0);
    exec(mDb, QStringLiteral("insert into Connector(NetId, connID, StartlinkID, EndlinkID, connName, roadId, "
                             "desiredSpeed) values(1, 1, 1, 2, 'taken', 1, 40)"));
    ASSERT_TRUE(mDb.transaction());
    // Unlike a link, which still writes its lanes after a failure, a connector stops at its own
    // row. Lane connectors written now would attach to the row named 'taken'.
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertConnector(connector, false).recorded());
    ASSERT_TRUE(mDb.commit());
    // The transaction was committed, so the zero means that nothing was written, not that
    // something was rolled back.
    EXPECT_EQ(count(QStringLiteral("select count(*) from LaneConnector")), 0);

    // With its own transaction, a failed lane connector takes the whole connector back.
    Connector* second = makeConnector(1, 2, from, to, 1, 0);
    // Lane connector id 2 is taken by connector 9, so the failure comes only after the row of the
    // second connector has been written. This way the rollback has something to undo.
    exec(mDb, QStringLiteral("insert into LaneConnector(NetId, laneConnId, connID, startLaneID) values(1, 2, 9, 1)"));
    EXPECT_FALSE(RoadStoreV6(mDb, 1, 6).insertConnector(second, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Connector where connID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ConnectorLimitVehicle")), 0);
    // Only the row inserted by hand is left.
    EXPECT_EQ(count(QStringLiteral("select count(*) from LaneConnector")), 1);

    delete second;
    delete connector;
    delete from;
    delete to;
}

TEST_F(DbV6Road, LoaderThreadsReadOnTheirOwnConnections)
{
    addUpgradeColumns(mDb, true);
    addVehicleTypes(mDb, 1);
    QList<Link*> written;
    // Ids in steps of 10 keep the rows of neighbouring links apart. Every third link carries
    // restrictions, so the threads read links with and without them.
    for (long id = 1; id <= 24; ++id) {
        Link* link = makeLink(1, id, id * 10, id * 10, double(id) * 100, 2, id % 3 == 0);
        ASSERT_TRUE(RoadStoreV6(mDb, 1, 6).insertLink(link, true).recorded());
        written.append(link);
    }
    // A link without lane rows: its lanes wait for gDB's thread.
    exec(mDb, QStringLiteral("delete from Lane where linkID = 24"));
    // The pending lanes are completed through the global gDB, so it has to point to the test
    // database for a while. Keep the checks up to its restoration non-fatal: an early return would
    // leave gDB changed and, before the joins, destroy running threads, which ends the program.
    QSqlDatabase savedGdb = gDB;
    gDB = mDb;

    std::atomic<int> nullLinks{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop goes on changing it. The counter and the source are taken
        // by reference, which holds because all threads are joined before this function returns.
        threads.emplace_back([t, &nullLinks, &source = mDb]() {
            // The clone is made by name; the loader thread never uses the source itself.
            QSqlDatabase clone = NetworkFile::ofOpenNetwork().cloneForThread(source);
            // Thread 0 reads 1, 5, up to 21 and thread 3 reads 4, 8, up to 24. Each link is read
            // by exactly one thread, while all four enter their results in gNet at the same time.
            for (long id = t + 1; id <= 24; id += 4) {
                if (!RoadStoreV6(clone, 1, 6).link(id).recorded())
                    ++nullLinks;
            }
            // A Qt database connection belongs to the thread that created it, so each loader
            // removes its own clone before it ends.
            DBTools::removeThreadConnection(clone);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nullLinks.load(), 0);
    EXPECT_EQ(gNet.mhLink.size(), 24);
    // The loader finds no lane rows for link 24 and only notes the link instead of creating lanes
    // on its own thread.
    EXPECT_TRUE(gNet.getLinkById(24)->mlLane.isEmpty());
    // Called on the test's thread after all loaders have ended; it returns the number of links it
    // completed, here just link 24.
    EXPECT_EQ(PendingRoadLanes::complete(), 1);
    EXPECT_EQ(gNet.getLinkById(24)->mlLane.size(), 2);
    // 23 links with two stored lanes each plus the two created for link 24 make 48.
    EXPECT_EQ(gNet.mhLane.size(), 23 * 2 + 2);
    // Link 24 is left out because its lanes were newly created and cannot equal the ones that were
    // deleted.
    for (int i = 0; i < 23; ++i)
        dbcompare::expectSameLink(*written[i], *gNet.getLinkById(written[i]->linkID));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    gDB = savedGdb;
    // The written links were never part of gNet, so the test frees them itself.
    qDeleteAll(written);
}
