// Readers of link ids, link types, link points and network rows, and the network-row
// writers of DBTools: on a fresh copy of the schema-5 template (named like a network file
// with a dotted suffix) and on a multi-network database, where the link readers are served
// by the multi-network layer and the network-row functions run their own statements.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchema.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "LinkType.h"
#include "Net.h"
#include "NetStore.h"
#include "NetStoreV6.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "Node.h"
#include "RoadStore.h"
#include "SpecialWords.h"
#include "Vertex.h"
#include "test_db_core_support.h"

namespace {

// A straight link from (0, 0) to (100, 0) with one lane; ids derived from the link id.
Link* readNetsLink(long id)
{
    // Link 30 gets points and nodes 301 and 302 and lane 305. Factor ten keeps the ids of
    // different links apart, so several of these links can be stored in one database. The caller
    // owns the returned link.
    auto* link = new Link;
    link->linkID = id;
    link->linkName = QStringLiteral("道路%1").arg(id);
    link->laneNumber = 1;
    link->laneWidth = 3.5;
    link->linkType = gSpecialWords.getWord(QStringLiteral("城市快速路"));
    link->length = 100;
    link->mbAutoZ = false;
    link->mlVertex.append(new Vertex(id * 10 + 1, 0, 0));
    // The end point has y = 5, and the link point test reads exactly that value back.
    link->mlVertex.append(new Vertex(id * 10 + 2, 100, 5));
    // The height is deliberately not 0: the link point test expects linkPoints to deliver 0
    // although the points it started from carry 1.25.
    link->mlVertex.first()->z = 1.25;
    link->mlVertex.last()->z = 1.25;
    // The nodes exist as soon as the Link is constructed. They only get ids here and point at the
    // link's own first and last vertices, not at copies of them.
    link->mpStartNode->nodeID = id * 10 + 1;
    link->mpStartNode->mpVertex = link->mlVertex.first();
    link->mpEndNode->nodeID = id * 10 + 2;
    link->mpEndNode->mpVertex = link->mlVertex.last();
    auto* lane = new Lane;
    lane->laneID = id * 10 + 5;
    lane->linkID = id;
    lane->serialNumber = 1;
    lane->width = 3.5;
    lane->actionType = gSpecialWords.getWord(QStringLiteral("机动车道"));
    lane->expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
    link->mlLane.append(lane);
    return link;
}

// A fresh copy of a template opened as gDB, an empty gNet and no link points.
class DbReadNetsTest : public kovatest::Test
{
protected:
    // The file name has two dots, so the test of network rows can tell "city" from "city.main". A
    // failed ASSERT in openCopy leaves only that function, but gtest skips the test body after a
    // fatal failure in SetUp.
    void SetUp() override { openCopy(DbSchema::Current, QStringLiteral("city.main.kova")); }

    void openCopy(DbSchema::Generation generation, const QString& fileName)
    {
        // The old connection goes first, then the network in memory, and only then is a new file
        // copied and opened. The multi-network test relies on this when it calls openCopy a second
        // time to replace the file opened by SetUp.
        closeDb();
        gNet.removeNet();
        Net::releaseNet();
        gNet.config()->scale = 1;
        mPath = kovatest::tempRoot() + QLatin1Char('/') + fileName;
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(generation), mPath, &error)) << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
    }

    static void closeDb()
    {
        // gDB must give up its handle before the connections are removed, because Qt regards a
        // connection as still in use while a QSqlDatabase refers to it. The loop removes every
        // named connection, not just the one behind gDB.
        if (gDB.isValid())
            gDB.close();
        gDB = QSqlDatabase();
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    // Replaces the template's network rows by two of the test's own.
    static void fillNetRows()
    {
        // Id 4 is inserted before id 2, so a list expected in id order cannot pass by echoing the
        // order of insertion. The doubled quote is SQL escaping; the stored name is O'Brien with
        // one quote.
        dbcoretest::exec(gDB, "delete from Net");
        dbcoretest::exec(
            gDB, "insert into Net(NetId, name, sourceUrl, sourceType, backgroundUrl, centerX, centerY, "
                 "otherAttrsJson) values(4, 'O''Brien', 'http://src/4', 'OSM', 'bg4.png', 1.5, -2.5, '{\"a\":4}')");
        dbcoretest::exec(
            gDB, "insert into Net(NetId, name, sourceUrl, sourceType, backgroundUrl, centerX, centerY, "
                 "otherAttrsJson) values(2, 'alpha', 'http://src/2', 'KOVARI', 'bg2.png', 10, 20, '{\"a\":2}')");
    }

    // Path of the open copy below the temporary root, set by openCopy.
    QString mPath;
};

TEST_F(DbReadNetsTest, LinkIdsAreAppendedInAscendingOrderAndEveryLinkIsRead)
{
    // The ids are written as 30, 10, 20 so that the ascending order expected below has to come
    // from the reader. The unique_ptrs keep ownership, and the list only borrows the pointers.
    std::unique_ptr<Link> a(readNetsLink(30)), b(readNetsLink(10)), c(readNetsLink(20));
    QList<Link*> written{a.get(), b.get(), c.get()};
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(written, true).recorded());

    // The 99 shows that linkIds appends: what is already in the list stays in front and takes no
    // part in the ordering.
    QList<long> ids{99};
    EXPECT_TRUE(NetworkStores(gDB, 7).roadStore().linkIds(ids).recorded()); // the network id does not filter schema 5
    EXPECT_EQ(ids, (QList<long>{99, 10, 20, 30}));

    const QList<Link*> links = NetworkStores(gDB, 0).roadStore().links().recorded();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0]->linkID, 10);
    EXPECT_EQ(links[1]->linkID, 20);
    EXPECT_EQ(links[2]->linkID, 30);
    EXPECT_EQ(links[1]->mlVertex.size(), 2);

    // A link with fewer than two points cannot be read and is left out.
    dbcoretest::exec(gDB, "delete from LinkVertex where LinkID = 20 and VertexID = 202");
    // Resets the network in memory so that the second reading does not mix with the objects of the
    // first.
    gNet.removeNet();
    Net::releaseNet();
    const QList<Link*> again = NetworkStores(gDB, 0).roadStore().links().recorded();
    // Point 202 is the second point of link 20 (20 * 10 + 2). Without it the link is down to one
    // point, and links 10 and 30 remain.
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0]->linkID, 10);
    EXPECT_EQ(again[1]->linkID, 30);

    // A network without its link table lists nothing and says so: no network file lacks it.
    dbcoretest::exec(gDB, "alter table Link rename to LinkGone");
    QList<long> none;
    // Emptied first so that the entry looked at below belongs to this call and not to an earlier
    // one.
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(NetworkStores(gDB, 0).roadStore().linkIds(none).recorded());
    EXPECT_TRUE(none.isEmpty());
    // Fatal on purpose, since first() must not be called on an empty list. The expected text says
    // that the table Link is missing.
    ASSERT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(DBTools::mlCallDbResult.first().errorText.contains(QStringLiteral("缺少表 Link")))
        << DBTools::mlCallDbResult.first().errorText.toStdString();
}

TEST_F(DbReadNetsTest, LinkTypesAreReadInIdOrderWithApplicationWords)
{
    dbcoretest::exec(gDB, "delete from LinkType");
    // The template's own link types have just been deleted, so exactly the three rows below can
    // come back. The statement is prepared once and bound anew for each row.
    QSqlQuery insert(gDB);
    insert.prepare("insert into LinkType(linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed) "
                   "values(:id, :name, :capacity, 50.5, 70.25, 10)");
    // Each row pairs the text put into the table with the word the reader must return for it. The
    // ids 12, 3, 7 are out of order so that the sorting by id shows.
    const struct
    {
        long id;
        QString stored;
        QString expected;
    } rows[] = {
        {12, gSpecialWords.trZhToEn(gSpecialWords.roads.mFreeway), gSpecialWords.roads.mFreeway}, // English word
        {3, QStringLiteral("城市主要干道"), gSpecialWords.roads.mArterialRoad},             // retired word
        {7, gSpecialWords.roads.mSecondaryRoad, gSpecialWords.roads.mSecondaryRoad},
    };
    for (const auto& row : rows) {
        // QVariant has no constructor for long, so the id is converted to a type it accepts.
        insert.bindValue(":id", qlonglong(row.id));
        insert.bindValue(":name", row.stored);
        // The capacity depends on the id, 1200 for type 12, so a capacity taken from another row
        // would be noticed.
        insert.bindValue(":capacity", int(row.id * 100));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }

    QList<LinkType> types;
    EXPECT_TRUE(NetworkStores(gDB, 0).roadStore().linkTypes(types).recorded());
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types[0].linkTypeID, 3);
    EXPECT_EQ(types[0].typeName, gSpecialWords.roads.mArterialRoad);
    EXPECT_EQ(types[1].linkTypeID, 7);
    EXPECT_EQ(types[1].typeName, gSpecialWords.roads.mSecondaryRoad);
    EXPECT_EQ(types[2].linkTypeID, 12);
    EXPECT_EQ(types[2].typeName, gSpecialWords.roads.mFreeway);
    EXPECT_EQ(types[2].trafficCapacity, 1200);
    EXPECT_DOUBLE_EQ(types[2].trafficSpeed, 50.5);
    EXPECT_DOUBLE_EQ(types[2].limitSpeed, 70.25);
    EXPECT_DOUBLE_EQ(types[2].minSpeed, 10);
}

TEST_F(DbReadNetsTest, LinkPointsAreGatheredPerLinkInNumberOrderWithZeroHeight)
{
    std::unique_ptr<Link> a(readNetsLink(5)), b(readNetsLink(6));
    QList<Link*> written{a.get(), b.get()};
    ASSERT_TRUE(NetworkStores(gDB, 0).roadStore().insertLinks(written, true).recorded());
    // Reverse the stored order of link 5's points.
    dbcoretest::exec(gDB, "update LinkVertex set Num = 10 - Num where LinkID = 5");
    // An entry already present is appended to.
    QHash<long, QList<Vertex*>> points;
    // Link 6 starts with a vertex of its own. After the call it must hold three: this one, then 61
    // and 62 from the database.
    points[6].append(new Vertex(1, 0, 0));
    // Deletes the vertices at the end of the test, also when an ASSERT returns early. It holds a
    // reference to the hash and is declared after it, so it is destroyed while the hash still
    // exists.
    struct Owned
    {
        QHash<long, QList<Vertex*>>& points;
        ~Owned()
        {
            for (const QList<Vertex*>& vertices : qAsConst(points))
                qDeleteAll(vertices);
        }
    } owned{points};

    EXPECT_TRUE(NetworkStores(gDB, 0).roadStore().linkPoints(points).recorded());
    ASSERT_EQ(points.size(), 2);
    const QList<Vertex*> five = points.value(5);
    ASSERT_EQ(five.size(), 2);
    // Replacing Num by 10 - Num turns the smaller number into the larger one. Point 52 therefore
    // comes before 51, which an order by vertex id would not give.
    EXPECT_EQ(five[0]->vertexID, 52);
    EXPECT_DOUBLE_EQ(five[0]->x, 100);
    EXPECT_DOUBLE_EQ(five[0]->y, 5);
    EXPECT_DOUBLE_EQ(five[0]->z, 0);
    EXPECT_EQ(five[1]->vertexID, 51);
    const QList<Vertex*> six = points.value(6);
    ASSERT_EQ(six.size(), 3);
    EXPECT_EQ(six[1]->vertexID, 61);
    EXPECT_EQ(six[2]->vertexID, 62);
}

TEST_F(DbReadNetsTest, NetworkRowsAreFoundByIdByNameAndListed)
{
    fillNetRows();
    // Set to true beforehand, so the false expected below proves that the reader writes the flag
    // even when the column is missing.
    gNet.mIsDefault = true;

    // The second argument of NetworkStores is the network id, and selectNetById looks for that id.
    // It fills the global gNet and returns its address, not a new object.
    Net* byId = NetworkStores(gDB, 4).netStore().selectNetById().recorded();
    ASSERT_EQ(byId, &gNet);
    EXPECT_EQ(gNet.mId, 4);
    EXPECT_EQ(gNet.mName, QStringLiteral("city")); // the file name up to its first dot
    EXPECT_EQ(gNet.mSourceType, QStringLiteral("OSM"));
    EXPECT_EQ(gNet.mSourceUrl, QStringLiteral("http://src/4"));
    EXPECT_EQ(gNet.mBackgroundUrl, QStringLiteral("bg4.png"));
    EXPECT_EQ(gNet.mOtherAttrsJson, QStringLiteral("{\"a\":4}"));
    EXPECT_DOUBLE_EQ(gNet.mCenterX, 1.5);
    EXPECT_DOUBLE_EQ(gNet.mCenterY, -2.5);
    EXPECT_FALSE(gNet.mIsDefault); // no isDefault column in a single-network file

    // An unknown id gives a null pointer and leaves gNet as the last successful look-up filled it,
    // hence still id 4.
    EXPECT_EQ(NetworkStores(gDB, 77).netStore().selectNetById().recorded(), nullptr);
    EXPECT_EQ(gNet.mId, 4);
    // selectNetId only answers whether the row exists. Id 3 lies between the two stored ids and
    // must still count as absent.
    EXPECT_TRUE(NetworkStores(gDB, 2).netStore().selectNetId().recorded());
    EXPECT_FALSE(NetworkStores(gDB, 3).netStore().selectNetId().recorded());

    // By name: the name is bound, so a quote finds exactly its row; the stored name is kept.
    ASSERT_EQ(NetworkStores(gDB, -1).netStore().selectNetIdByName(QStringLiteral("O'Brien")).recorded(), &gNet);
    EXPECT_EQ(gNet.mId, 4);
    EXPECT_EQ(gNet.mName, QStringLiteral("O'Brien"));
    // Pasted into the statement text, this name would make the condition true for every row. As a
    // bound value it is an ordinary string that matches no name.
    EXPECT_EQ(NetworkStores(gDB, -1).netStore().selectNetIdByName(QStringLiteral("x' or '1'='1")).recorded(), nullptr);
    ASSERT_EQ(NetworkStores(gDB, -1).netStore().selectNetIdByName(QString()).recorded(), &gNet); // the smallest id
    EXPECT_EQ(gNet.mId, 2);
    EXPECT_EQ(gNet.mName, QStringLiteral("alpha"));
    EXPECT_DOUBLE_EQ(gNet.mCenterX, 10);

    EXPECT_EQ(NetworkStores(gDB, -1).netStore().selectMaxNetId().recorded(), 4);
    const QList<Net> nets = NetworkStores(gDB, -1).netStore().selectNets().recorded();
    ASSERT_EQ(nets.size(), 2);
    EXPECT_EQ(nets[0].mId, 2);
    // The list keeps the stored name, whereas selectNetById puts the name of the file in its
    // place.
    EXPECT_EQ(nets[0].mName, QStringLiteral("alpha"));
    EXPECT_EQ(nets[1].mId, 4);
    EXPECT_EQ(nets[1].mOtherAttrsJson, QStringLiteral("{\"a\":4}"));

    dbcoretest::exec(gDB, "delete from Net");
    // An empty table gives 0 and a missing table, tested below, gives -1, so a caller can tell the
    // two cases apart.
    EXPECT_EQ(NetworkStores(gDB, -1).netStore().selectMaxNetId().recorded(), 0);
    EXPECT_EQ(NetworkStores(gDB, -1).netStore().selectNetIdByName(QString()).recorded(), nullptr);

    // Without a Net table every reader reads as no rows.
    dbcoretest::exec(gDB, "drop table Net");
    EXPECT_EQ(NetworkStores(gDB, -1).netStore().selectMaxNetId().recorded(), -1);
    EXPECT_TRUE(NetworkStores(gDB, -1).netStore().selectNets().recorded().isEmpty());
    EXPECT_FALSE(NetworkStores(gDB, 2).netStore().selectNetId().recorded());
    EXPECT_EQ(NetworkStores(gDB, 2).netStore().selectNetById().recorded(), nullptr);
}

TEST_F(DbReadNetsTest, DefaultFlagReadsTrueOnlyForT)
{
    fillNetRows();
    dbcoretest::exec(gDB, "alter table Net add column isDefault Varchar(1)");
    // The stored values are pieces of SQL with their own quotes, which lets the same update
    // statement write both strings and a real null.
    const struct
    {
        const char* stored;
        bool expected;
    } cases[] = {{"'T'", true}, {"'F'", false}, {"''", false}, {"null", false}};
    for (const auto& c : cases) {
        dbcoretest::exec(gDB, QStringLiteral("update Net set isDefault = %1 where NetId = 2").arg(c.stored));
        // gNet starts with the opposite of the expected value, so a reader that leaves the flag
        // alone fails in every case.
        gNet.mIsDefault = !c.expected;
        ASSERT_NE(NetworkStores(gDB, 2).netStore().selectNetById().recorded(), nullptr);
        EXPECT_EQ(gNet.mIsDefault, c.expected) << c.stored;
        // The look-up by name leaves the flag as it is.
        gNet.mIsDefault = !c.expected;
        ASSERT_NE(NetworkStores(gDB, -1).netStore().selectNetIdByName(QStringLiteral("alpha")).recorded(), nullptr);
        EXPECT_EQ(gNet.mIsDefault, !c.expected) << c.stored;
    }
}

TEST_F(DbReadNetsTest, DetailedUpdateWritesTheAttributes)
{
    fillNetRows();
    const QJsonObject attrs{{"k", "v"}, {"n", 3}};
    // The last argument decides whether updateNet runs its own transaction: true here, false
    // further down where the test has already opened one. The name is left empty on purpose.
    EXPECT_TRUE(
        NetworkStores(gDB, 2)
            .netStore()
            .updateNet(QString(), QPointF(7.5, 8.5), QStringLiteral("OSM"), QStringLiteral("map.png"), attrs, true)
            .recorded());
    // An empty name is not stored as such; the row gets this fallback name instead.
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 2").toString(), QStringLiteral("KOVARI"));
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerX from Net where NetId = 2").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerY from Net where NetId = 2").toDouble(), 8.5);
    EXPECT_EQ(dbcoretest::scalar(gDB, "select sourceType from Net where NetId = 2").toString(), QStringLiteral("OSM"));
    EXPECT_EQ(dbcoretest::scalar(gDB, "select backgroundUrl from Net where NetId = 2").toString(),
              QStringLiteral("map.png"));
    const QString stored = dbcoretest::scalar(gDB, "select otherAttrsJson from Net where NetId = 2").toString();
    // QJsonObject keeps its keys sorted, so the compact text is the same each time and can be
    // compared as a string.
    EXPECT_EQ(stored, QString::fromUtf8(QJsonDocument(attrs).toJson(QJsonDocument::Compact)));
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 4").toString(), QStringLiteral("O'Brien"));

    // Inside the caller's transaction.
    ASSERT_TRUE(gDB.transaction());
    EXPECT_TRUE(NetworkStores(gDB, 4)
                    .netStore()
                    .updateNet(QStringLiteral("new'name"), QPointF(1, 2), QStringLiteral("KOVARI"), QString(),
                               QJsonObject(), false)
                    .recorded());
    // The commit can only succeed if updateNet left the caller's transaction open.
    ASSERT_TRUE(gDB.commit());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 4").toString(), QStringLiteral("new'name"));
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
}

TEST_F(DbReadNetsTest, DetailedUpdateLeavesOutAMissingCentreAndReportsFailures)
{
    dbcoretest::exec(gDB, "drop table Net");
    dbcoretest::exec(gDB, "create table Net(NetId Bigint not null primary key, name Varchar(128) not null, "
                          "sourceUrl Varchar(256), sourceType Varchar(64), backgroundUrl Varchar(256), "
                          "otherAttrsJson Varchar(1024))");
    dbcoretest::exec(gDB, "insert into Net(NetId, name) values(1, 'one')");
    // The table built above has no centre columns, so the point (3, 4) has nowhere to go. The
    // update must still succeed and write the other attributes.
    EXPECT_TRUE(
        NetworkStores(gDB, 1)
            .netStore()
            .updateNet(QStringLiteral("uno"), QPointF(3, 4), QStringLiteral("OSM"), QString(), QJsonObject(), true)
            .recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 1").toString(), QStringLiteral("uno"));
    ASSERT_NE(NetworkStores(gDB, 1).netStore().selectNetById().recorded(), nullptr);
    // A missing centre column reads as 0, not as the 3 passed to the update.
    EXPECT_DOUBLE_EQ(gNet.mCenterX, 0);

    // A failed statement is recorded, answered false and leaves no transaction open.
    dbcoretest::exec(gDB, "drop table Net");
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(NetworkStores(gDB, 1)
                     .netStore()
                     .updateNet(QStringLiteral("x"), QPointF(), QString(), QString(), QJsonObject(), true)
                     .recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // SQLite does not nest transactions, so a new one can only start if the failed update has
    // closed its own. The rollback then ends this probe.
    EXPECT_TRUE(gDB.transaction());
    gDB.rollback();
}

TEST_F(DbReadNetsTest, WriteBackDoesNothingOnASingleNetworkFile)
{
    fillNetRows();
    gNet.mName = QStringLiteral("changed");
    gNet.mCenterX = 99;
    // This overload takes its values from gNet instead of from arguments. On a single-network file
    // it answers true and still leaves the row unchanged, so true does not prove that something
    // was written.
    EXPECT_TRUE(NetworkStores(gDB, 2).netStore().updateNet(true).recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 2").toString(), QStringLiteral("alpha"));
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerX from Net where NetId = 2").toDouble(), 10);
}

TEST_F(DbReadNetsTest, MultiNetworkDatabaseHandsLinkReadersOverAndKeepsNetworkStatements)
{
    openCopy(DbSchema::MultiNetwork, QStringLiteral("multi.kova"));
    // Both networks exist before links are stored in them. The flag before the last differs
    // between the two calls: it makes network 3 the default one, which the read through
    // selectNetById confirms below.
    ASSERT_TRUE(NetStoreV6(gDB, 3, 6)
                    .insertNet(QStringLiteral("three"), QPointF(1, 2), QStringLiteral("KOVARI"), QString(),
                               QStringLiteral("{}"), true, true)
                    .recorded());
    ASSERT_TRUE(NetStoreV6(gDB, 8, 6)
                    .insertNet(QStringLiteral("eight"), QPointF(), QStringLiteral("KOVARI"), QString(),
                               QStringLiteral("{}"), false, true)
                    .recorded());
    std::unique_ptr<Link> a(readNetsLink(1)), b(readNetsLink(2));
    QList<Link*> inThree{a.get()};
    QList<Link*> inEight{b.get()};
    ASSERT_TRUE(NetworkStores(gDB, 3).roadStore().insertLinks(inThree, true).recorded());
    ASSERT_TRUE(NetworkStores(gDB, 8).roadStore().insertLinks(inEight, true).recorded());

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 3).roadStore().linkIds(ids).recorded());
    // Here the network id does filter: link 2 belongs to network 8 and must not appear. On schema
    // 5 the same reader ignores the id.
    EXPECT_EQ(ids, QList<long>{1});

    dbcoretest::exec(gDB,
                     "insert into LinkType(NetId, linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, "
                     "minSpeed) values(8, 40, '城市主要干道', 1, 2, 3, 4)");
    QList<LinkType> types;
    EXPECT_TRUE(NetworkStores(gDB, 8).roadStore().linkTypes(types).recorded());
    ASSERT_FALSE(types.isEmpty());
    // Other types may come before it, so only the last one is checked; 40 is the id inserted
    // above.
    EXPECT_EQ(types.last().linkTypeID, 40);
    EXPECT_EQ(types.last().typeName, gSpecialWords.roads.mArterialRoad);
    for (const LinkType& type : types)
        EXPECT_NE(type.linkTypeID, 0);

    ASSERT_NE(NetworkStores(gDB, 3).netStore().selectNetById().recorded(), nullptr);
    EXPECT_TRUE(gNet.mIsDefault);
    EXPECT_EQ(gNet.mName, QStringLiteral("multi")); // still the file name on SQLite
    // At least 8 and not exactly 8, because rows already in the template were not deleted.
    EXPECT_GE(NetworkStores(gDB, -1).netStore().selectMaxNetId().recorded(), 8);

    // The write-back stores gNet's attributes in the network's row.
    gNet.mName = QStringLiteral("renamed");
    gNet.mCenterX = 42;
    // The flag was true after the read, so the F expected in the row must come from this
    // write-back.
    gNet.mIsDefault = false;
    EXPECT_TRUE(NetworkStores(gDB, 3).netStore().updateNet(true).recorded());
    EXPECT_EQ(dbcoretest::scalar(gDB, "select name from Net where NetId = 3").toString(), QStringLiteral("renamed"));
    EXPECT_DOUBLE_EQ(dbcoretest::scalar(gDB, "select centerX from Net where NetId = 3").toDouble(), 42);
    EXPECT_EQ(dbcoretest::scalar(gDB, "select isDefault from Net where NetId = 3").toString(), QStringLiteral("F"));
}

} // namespace
