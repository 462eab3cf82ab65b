// Inside a network read the link reader of a single-network file fetches the rows of many
// links in one statement per table. Whatever the file holds, it must build the same links and
// record the same failures as reading each link with its own statements outside such a read:
// equal sort keys (whose order only the per-link statements decide), ids
// that are not whole numbers, refused links, gaps in the ids and missing tables; for links,
// connectors and connector areas.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <QFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "Configuration.h"
#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "SpecialWords.h"
#include "Vertex.h"
#include "test_db_road_read_compare.h"

namespace dbroadwindowtest {

// Link id with two lanes (ids id * 10 + 1, + 2), three vertices, restrictions of every kind
// on its first lane when id is even.
Link* makeWindowLink(long id)
{
    // The ids follow from the link id, and the test's SQL relies on that: link 7 has lanes 71 and
    // 72 and vertices 71 to 73. Lanes and vertices may share numbers because they are stored in
    // different tables, and the step of ten keeps the links apart.
    auto* link = new Link;
    link->linkID = id;
    link->linkName = QStringLiteral("link %1").arg(id);
    link->laneNumber = 2;
    link->laneWidth = 3.5;
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市快速路"));
    link->length = 200;
    link->mlVertex.append(new Vertex(id * 10 + 1, 0, id * 20));
    link->mlVertex.append(new Vertex(id * 10 + 2, 100, id * 20 + 1));
    link->mlVertex.append(new Vertex(id * 10 + 3, 200, id * 20));
    // The end nodes take the ids of the first and last vertices and point at those same objects,
    // so the vertices have to be in the list first.
    link->mpStartNode->nodeID = id * 10 + 1;
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 10 + 3;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    for (int i = 0; i < 2; ++i) {
        auto* lane = new Lane;
        lane->laneID = id * 10 + 1 + i;
        lane->linkID = id;
        lane->serialNumber = i + 1;
        lane->width = 3.5 + i * 0.25;
        lane->actionType = gSpecialWords.getWord(QStringLiteral("机动车道"));
        lane->expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
        link->mlLane.append(lane);
    }
    if (id % 2 == 0) {
        Lane* lane = link->mlLane.first();
        // Codes are added in descending order, so a read that sorts them gives another order than
        // the one written.
        for (long code : {2, 1}) {
            VehicleType type;
            type.vehicleTypeCode = code;
            lane->mlLimitVehicleType.append(type);
        }
        for (int k = 0; k < 2; ++k) {
            _LaneLimitChange change;
            change.id = id * 100 + k;
            change.name = QStringLiteral("change %1").arg(k);
            change.laneId = lane->laneID;
            // Locations fall as the ids rise: link 4 gets change 400 at 80 and change 401 at 50,
            // both on lane 41. Setting every location of that lane to 50 therefore moves just the
            // first one and produces a tie.
            change.location = 80 - 30 * k;
            change.length = 10;
            change.direction = k;
            lane->mlLimitChange.append(change);
        }
        for (int k = 0; k < 2; ++k) {
            LaneLimitSpeed speed;
            speed.id = id * 100 + k;
            speed.laneId = lane->laneID;
            speed.maxSpeed = 60 - k * 20;
            speed.vehicleTypeCode = 1 + k;
            lane->mlLimitSpeed.append(speed);
        }
    }
    return link;
}

// Builds a complete file through the road store and then alters it with plain SQL, which can bring
// about contents that the store's own writing would not give, such as fractional ids or missing
// tables. The file stays open on gDB for the reads that follow.
class DbRoadWindow : public kovatest::Test
{
protected:
    void SetUp() override { gNet.config()->scale = 1; }

    // A file from the template with links 1 to count, then the statements run on it.
    void makeFile(const QString& name, int count, const QStringList& statements)
    {
        const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        // One transaction for the whole file.
        ASSERT_TRUE(gDB.transaction());
        // Holds the links until the connectors are written, because each connector is built from
        // pointers to two of them and to their lanes.
        std::vector<std::unique_ptr<Link>> links;
        for (long id = 1; id <= count; ++id) {
            links.emplace_back(makeWindowLink(id));
            // Passing false leaves the transaction to the begin and commit in this function.
            ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(links.back().get(), false).recorded());
        }
        // Connector id + 500 from link id to link id + 1, both lane pairs, barred types on
        // every third.
        for (long id = 1; id < count; ++id) {
            // Link ids start at 1 and the vector at 0, so link id is at id - 1 and the next link
            // at id. The loop stops before count, which has no successor: 40 links give connectors
            // 501 to 539.
            Link* from = links.at(id - 1).get();
            Link* to = links.at(id).get();
            Connector connector(id + 500, from, to);
            for (int i = 0; i < 2; ++i) {
                // The lanes are crossed: the first lane leads to the second lane of the next link,
                // and the second to the first.
                auto* lc = new LaneConnector(&connector, from->mlLane.at(i), to->mlLane.at(1 - i));
                lc->laneConnID = (id + 500) * 10 + i;
                lc->weight = i + 1;
                connector.mlLaneConnector.append(lc);
            }
            // This covers connectors 503, 506 and so on, so the files hold connectors both with
            // and without barred types. Code 4 is added before 2, again not in ascending order.
            if (id % 3 == 0)
                for (int code : {4, 2}) {
                    ConnectorLimitVehicle type;
                    type.vehicleTypeCode = code;
                    connector.mlLimitVehicleType.append(type);
                }
            ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertConnector(&connector, false).recorded());
        }
        // Areas 1 to count / 2.
        QSqlQuery query(gDB);
        // Both %1 markers are filled by the one arg call, so area 3 is named "area 3".
        for (long id = 1; id <= count / 2; ++id)
            ASSERT_TRUE(query.exec(
                QStringLiteral("insert into ConnectorArea(connAreaId, name) values(%1, 'area %1')").arg(id)));
        // Committed before the alterations, so each statement works on finished rows and outside
        // this transaction.
        ASSERT_TRUE(gDB.commit());
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << ": " << query.lastError().text().toStdString();
        DBTools::mlCallDbResult.clear();
    }

    static void forget()
    {
        gNet.removeNet();
        Net::releaseNet();
    }
};

// The read with each record on its own statements is the reference, and the read inside a network
// read has to match it. Every case starts from a new file, so no alteration carries over to the
// next one.
TEST_F(DbRoadWindow, ReadsWhatEachLinkOnItsOwnStatementsReads)
{
    // The numbers in the statements come from the id rules above. Lane 72 is the second lane of
    // link 7, so giving it serial number 1 ties it with lane 71; vertices 132 and 133 are the last
    // two of link 13, so only 131 remains. For a fractional id the child rows are changed as well,
    // so that they still belong to their parent.
    const struct
    {
        const char* name;
        // Run in the order listed, which matters where one builds on another. In the case with two
        // rows of one area, the table is renamed and recreated without a key, refilled, and given
        // a second row 5; area 11 gets a row with a NULL name before its named row is deleted,
        // which leaves only the NULL one.
        QStringList statements;
    } cases[] = {
        {"plain", {}},
        {"two lanes with one serial number", {"update Lane set SerialNumber = 1 where LaneID = 72"}},
        {"two changes at one location", {"update LaneLimitChange set location = 50 where laneId = 41"}},
        {"a vertex with a second order number", {"update LinkVertex set Num = 1 where VertexID = 92"}},
        {"a link row id that is a real number",
         {"update Link set LinkID = 11.5 where LinkID = 11", "update Lane set LinkID = 11.5 where LinkID = 11"}},
        {"a link with one vertex", {"delete from LinkVertex where VertexID in (132, 133)"}},
        {"a link without lanes of no buildable count",
         {"delete from Lane where LinkID = 14", "update Link set laneNumber = 0 where LinkID = 14"}},
        {"gaps in the ids", {"delete from Link where LinkID in (3, 4, 5, 17)"}},
        {"a connector row id that is a real number",
         {"update Connector set ConnID = 510.5 where ConnID = 510",
          "update LaneConnector set connID = 510.5 where connID = 510"}},
        {"a connector without lane connectors", {"delete from LaneConnector where connID = 520"}},
        {"a barred code without its vehicle type",
         {"insert into ConnectorLimitVehicle(ConnID, VehicleTypeCode) values(503, 77)"}},
        {"a missing connector barred-type table", {"drop table ConnectorLimitVehicle"}},
        {"a missing speed table", {"drop table LaneLimitSpeed"}},
        {"a missing lane-change table", {"drop table LaneLimitChange"}},
        {"an area row id that is a real number", {"update ConnectorArea set connAreaId = 3.5 where connAreaId = 3"}},
        {"an area row id that is a text", {"update ConnectorArea set connAreaId = 'x7' where connAreaId = 7"}},
        {"gaps in the area ids", {"delete from ConnectorArea where connAreaId in (2, 9, 10)"}},
        {"two rows of one area and a name of NULL",
         {"alter table ConnectorArea rename to OldArea", "create table ConnectorArea(connAreaId Bigint, name Varchar)",
          "insert into ConnectorArea select * from OldArea", "insert into ConnectorArea values(5, 'second five')",
          "insert into ConnectorArea values(11, NULL)",
          "delete from ConnectorArea where connAreaId = 11 and name is not NULL"}},
        {"a missing area table", {"drop table ConnectorArea"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With 40 links the file has areas 1 to 20 and connectors up to 539, enough for every id
        // the cases name, while 1000 and 5000 stay free for readRoad to ask for in vain.
        makeFile(QStringLiteral("window.kova"), 40, c.statements);
        // Not const, because the comparison writes the lane connector ids of the other read into
        // it.
        dbroadread::RoadRead own = dbroadread::readRoad(gDB, 0, false);
        const dbroadread::RoadRead held = dbroadread::readRoad(gDB, 0, true);
        // Lane connector ids are drawn when read, not stored.
        dbroadread::expectSameRoadRead(own, held, true);
        forget();
        // All cases use one file name, so the connection is closed and its handle dropped before
        // the file is removed; the next makeFile copies the template to the same path.
        gDB.close();
        gDB = QSqlDatabase();
        QFile::remove(kovatest::tempRoot() + QStringLiteral("/window.kova"));
    }
}

} // namespace dbroadwindowtest
