// The road readers keep their statements and column probes per thread and connection:
// reading again after the table layout changed, after the connection was reopened on
// another file, and on a fresh connection of the same name must read what the file holds
// now, never what an earlier statement or probe saw.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace dbroadcachetest {

// A link with two vertices and the given number of lanes; ids derived from the link id.
Link* makeCacheLink(long id, int laneCount, const QString& name)
{
    auto* link = new Link;
    link->linkID = id;
    link->linkName = name;
    link->laneNumber = laneCount;
    link->laneWidth = 3.5;
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市快速路"));
    link->length = 100;
    link->mlVertex.append(new Vertex(id * 10 + 1, 0, 0));
    link->mlVertex.append(new Vertex(id * 10 + 2, 100, 0));
    link->mpStartNode->nodeID = id * 10 + 1;
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 10 + 2;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    for (int i = 0; i < laneCount; ++i) {
        auto* lane = new Lane;
        lane->laneID = id * 10 + 5 + i;
        lane->linkID = id;
        lane->serialNumber = i + 1;
        lane->width = 3.5;
        lane->actionType = gSpecialWords.getWord(QStringLiteral("机动车道"));
        lane->expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
        link->mlLane.append(lane);
    }
    return link;
}

class DbRoadCache : public kovatest::Test
{
protected:
    void SetUp() override { gNet.config()->scale = 1; }

    static QString freshFile(const QString& name)
    {
        const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
        QString error;
        EXPECT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        return path;
    }

    static void writeLink(long id, int lanes, const QString& name)
    {
        std::unique_ptr<Link> link(makeCacheLink(id, lanes, name));
        ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(link.get(), true).recorded());
    }

    static void forget()
    {
        gNet.removeNet();
        Net::releaseNet();
    }
};

TEST_F(DbRoadCache, ReadingAfterTheLaneLayoutChangedUsesTheNewColumns)
{
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, freshFile(QStringLiteral("layout.kova")), true));
    writeLink(1, 2, QStringLiteral("first"));
    Link* first = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->mlLane.size(), 2);

    // The older layout: no JSON columns, the serial number spelt "SerialNnumber".
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec("drop table Lane")) << query.lastError().text().toStdString();
    ASSERT_TRUE(query.exec("create table Lane (LaneID Bigint not null primary key, LinkID Bigint not null, "
                           "SerialNnumber Numeric(3) not null, Width Numeric(6,2) not null, ExpectTravelDirection "
                           "Varchar(32), ActionType Varchar(32))"));
    std::unique_ptr<Link> written(makeCacheLink(2, 2, QStringLiteral("second")));
    written->mlLane[0]->serialNumber = 2;
    written->mlLane[1]->serialNumber = 1;
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLink(written.get(), true).recorded());
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 0);

    Link* second = NetworkStores(gDB, 0).roadStore().link(2).recorded();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->mlLane.size(), 2);
    EXPECT_EQ(second->mlLane[0]->laneID, 26);
    EXPECT_EQ(second->mlLane[1]->laneID, 25);
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 0);
}

TEST_F(DbRoadCache, AConnectionReopenedOnAnotherFileReadsThatFile)
{
    const QString pathA = freshFile(QStringLiteral("a.kova"));
    const QString pathB = freshFile(QStringLiteral("b.kova"));
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, pathB, true));
    writeLink(1, 3, QStringLiteral("in b"));
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, pathA, true));
    writeLink(1, 1, QStringLiteral("in a"));

    Link* fromA = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    ASSERT_NE(fromA, nullptr);
    EXPECT_EQ(fromA->linkName, QStringLiteral("in a"));
    EXPECT_EQ(fromA->mlLane.size(), 1);
    forget();

    // The same connection object and driver, closed and opened on the other file.
    gDB.close();
    gDB.setDatabaseName(pathB);
    ASSERT_TRUE(gDB.open());
    Link* fromB = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    ASSERT_NE(fromB, nullptr);
    EXPECT_EQ(fromB->linkName, QStringLiteral("in b"));
    EXPECT_EQ(fromB->mlLane.size(), 3);
    forget();

    // Closed and opened again on the same file.
    gDB.close();
    ASSERT_TRUE(gDB.open());
    Link* again = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mlLane.size(), 3);
    forget();

    // A new connection of the same name (as openDatabase makes) on the first file.
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, pathA, true));
    Link* reopened = NetworkStores(gDB, 0).roadStore().link(1).recorded();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->linkName, QStringLiteral("in a"));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

TEST_F(DbRoadCache, AMissingTableIsStillRecordedAsAFailedRead)
{
    ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, freshFile(QStringLiteral("missing.kova")), true));
    writeLink(3, 2, QStringLiteral("x"));
    QSqlQuery query(gDB);
    ASSERT_TRUE(query.exec("drop table LaneLimitSpeed"));
    DBTools::mlCallDbResult.clear();
    Link* link = NetworkStores(gDB, 0).roadStore().link(3).recorded();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->mlLane.size(), 2);
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools::mlCallDbResult.last().statement.contains(QStringLiteral("LaneLimitSpeed")));
}

} // namespace dbroadcachetest
