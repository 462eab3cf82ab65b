// The road readers of multi-network databases fetch the rows of many links, connectors and
// connector areas in one statement per table inside a network read. On a multi-network file
// and on a PostgreSQL server they must build the same records and record the same failures
// as reading each record with its own statements outside such a read, whatever the database
// holds: equal sort keys (whose order only the per-record statements decide), gaps in the
// ids, refused records, missing optional tables, and on a file ids that are not whole
// numbers. (A statement that fails is left out on the server: inside the read's transaction
// every later statement fails too, window or not.) On the server they are also read by the
// reader thread of the window's open, on a connection of its own at the read's snapshot. The
// server cases are skipped without a configured server (PGHOST).
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>

#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "DbSharedRead.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkRead.h"
#include "NetworkStores.h"
#include "PendingRoadLanes.h"
#include "RoadReaderThread.h"
#include "RoadStore.h"
#include "test_db_road_read_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"

namespace {

constexpr int kLinks = 40;

struct WindowCase
{
    const char* name;
    QStringList statements;
    bool fileOnly;
};

// Networks 1 and 2 with the same ids: links 1 to kLinks (every fifth restricted), chained by
// connectors, and connector areas 1 to kLinks / 2 in network 1; then the statements.
void writeNetworks(QSqlDatabase& db, const QStringList& statements)
{
    ASSERT_TRUE(db.transaction());
    for (long netId : {1L, 2L}) {
        dbv6road::addVehicleTypes(db, netId);
        QList<Link*> links;
        QList<Connector*> connectors;
        for (long id = 1; id <= kLinks; ++id)
            links.append(dbv6road::makeLink(netId, id, id * 10, id * 10, id * 100.0, 2, id % 5 == 0));
        for (long id = 1; id < kLinks; ++id)
            connectors.append(dbv6road::makeConnector(netId, id, links[id - 1], links[id], id * 10, id * 100.0));
        EXPECT_TRUE(NetworkStores(db, netId).roadStore().insertLinks(links, false).recorded());
        EXPECT_TRUE(NetworkStores(db, netId).roadStore().insertConnectors(connectors, false).recorded());
        qDeleteAll(connectors);
        qDeleteAll(links);
    }
    QSqlQuery query(db);
    for (long id = 1; id <= kLinks / 2; ++id)
        EXPECT_TRUE(query.exec(
            QStringLiteral("insert into ConnectorArea(netId, connAreaId, name) values(1, %1, 'area %1')").arg(id)));
    ASSERT_TRUE(db.commit());
    for (const QString& statement : statements)
        ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    dbv6test::clearCallResults();
}

const WindowCase kCases[] = {
    {"plain", {}, false},
    {"two lanes with one serial number", {"update Lane set serialNumber = 1 where NetId = 1 and laneID = 71"}, false},
    {"a vertex with a second order number", {"update LinkVertex set num = 1 where NetId = 1 and vertexID = 92"}, false},
    {"two lane-change restrictions of one id at one location",
     {"insert into LaneLimitChange(id, name, laneId, location, length, distToLeft, distToRight, allowForcedChange, "
      "fullLane, direction, netId) select id, 'second', laneId, location, length + 1, distToLeft, distToRight, "
      "allowForcedChange, fullLane, direction, netId from LaneLimitChange where netId = 1 and laneId = 100"},
     false},
    {"two speed limits of one id",
     {"insert into LaneLimitSpeed(id, laneId, maxSpeed, minSpeed, vehicleTypeCode, netId) select id, laneId, "
      "maxSpeed + 5, minSpeed, vehicleTypeCode, netId from LaneLimitSpeed where netId = 1 and laneId = 150"},
     false},
    {"gaps in the ids", {"delete from Link where NetId = 1 and linkID in (3, 4, 5, 17)"}, false},
    {"a link vertex without its vertex row", {"delete from Vertex where NetId = 1 and vertexID = 111"}, false},
    {"end nodes shared by links and a link ending where it starts",
     {"update Link set StartNodeID = 22 where NetId = 1 and linkID = 3",
      "update Link set StartNodeID = 22, EndNodeID = 22 where NetId = 1 and linkID = 4",
      "update Link set EndNodeID = StartNodeID where NetId = 1 and linkID = 7"},
     false},
    {"a link with one vertex", {"delete from LinkVertex where NetId = 1 and linkID = 13 and num > 1"}, false},
    {"a vertex a million kilometres away", {"update Vertex set x = 1e12 where NetId = 1 and vertexID = 121"}, false},
    {"a link without lanes of no buildable count",
     {"delete from Lane where NetId = 1 and linkID = 14",
      "update Link set laneNumber = 0 where NetId = 1 and linkID = 14"},
     false},
    {"a connector without lane connectors", {"delete from LaneConnector where NetId = 1 and connID = 20"}, false},
    // The reader thread reads the links in two ranges, from position kLinks / 2 on on a second
    // connection: failures of both ranges come out in the list's order.
    {"vertices a million kilometres away in both reader ranges",
     {"update Vertex set x = 1e12 where NetId = 1 and vertexID in (121, 301)"},
     false},
    {"refused links on both sides of the reader ranges' border",
     {"update Vertex set x = 1e12 where NetId = 1 and vertexID in (201, 211)",
      "delete from Lane where NetId = 1 and linkID = 22",
      "update Link set laneNumber = 0 where NetId = 1 and linkID = 22"},
     false},
    {"gaps in the ids across the reader ranges' border",
     {"delete from Link where NetId = 1 and linkID in (19, 20, 21, 23, 38)"},
     false},
    {"a barred code without its vehicle type",
     {"insert into ConnectorLimitVehicle(NetId, connID, vehicleTypeCode) values(1, 3, 77)"},
     false},
    {"a missing lane-change table", {"drop table LaneLimitChange"}, false},
    {"a missing speed table", {"drop table LaneLimitSpeed"}, false},
    {"gaps in the area ids", {"delete from ConnectorArea where netId = 1 and connAreaId in (2, 9, 10)"}, false},
    {"an area with an empty name", {"update ConnectorArea set name = '' where netId = 1 and connAreaId = 11"}, false},
    {"a link row id that is a real number",
     {"update Link set linkID = 11.5 where NetId = 1 and linkID = 11",
      "update Lane set linkID = 11.5 where NetId = 1 and linkID = 11",
      "update LinkVertex set linkID = 11.5 where NetId = 1 and linkID = 11"},
     true},
    {"a connector row id that is a real number",
     {"update Connector set connID = 25.5 where NetId = 1 and connID = 25",
      "update LaneConnector set connID = 25.5 where NetId = 1 and connID = 25"},
     true},
    {"an area row id that is a text",
     {"update ConnectorArea set connAreaId = 'x7' where netId = 1 and connAreaId = 7"},
     true},
    {"a missing barred-type table", {"drop table LaneLimitVehicle"}, true},
};

// Each case on a database of its own made by open (false when it could not be made), read
// both ways and compared.
template <class Open> void readEachCaseBothWays(bool server, Open open)
{
    for (const WindowCase& c : kCases) {
        if (server && c.fileOnly)
            continue;
        SCOPED_TRACE(c.name);
        QSqlDatabase* db = open();
        ASSERT_NE(db, nullptr);
        writeNetworks(*db, c.statements);
        if (testing::Test::HasFatalFailure())
            return;
        dbroadread::RoadRead own = dbroadread::readRoad(*db, 1, false);
        const dbroadread::RoadRead held = dbroadread::readRoad(*db, 1, true);
        dbroadread::expectSameRoadRead(own, held, false);
        if (server) {
            // The window's open of a server network reads them on a reader thread.
            SCOPED_TRACE("through the reader thread");
            const dbroadread::RoadRead ahead = dbroadread::readRoadThroughReader(*db, 1);
            dbroadread::expectSameRoadRead(own, ahead, false);
            if (std::string(c.name) == "plain")
                EXPECT_TRUE(ahead.connectorsFromLinksReader);
        }
        if (std::string(c.name) == "plain") {
            // The sound network reads whole: nothing recorded but the ids no row has.
            EXPECT_EQ(std::count(own.links.begin(), own.links.end(), nullptr), 2);
            EXPECT_EQ(std::count(own.connectors.begin(), own.connectors.end(), nullptr), 1);
        }
    }
}

class DbV6RoadWindow : public kovatest::Test
{
protected:
    void SetUp() override { dbv6road::resetNet(); }
    void TearDown() override
    {
        dbv6road::resetNet();
        if (mDb.isValid())
            dbv6test::closeConnection(mDb);
        mPg.reset();
    }

    QSqlDatabase mDb;
    std::unique_ptr<dbv6test::PgDatabase> mPg;
};

} // namespace

TEST_F(DbV6RoadWindow, FileReadsWhatEachRecordOnItsOwnStatementsReads)
{
    readEachCaseBothWays(false, [this]() -> QSqlDatabase* {
        if (mDb.isValid())
            dbv6test::closeConnection(mDb);
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6window"));
        if (!mDb.isOpen())
            return nullptr;
        dbv6test::addNetworks(mDb, {1, 2});
        dbv6road::addUpgradeColumns(mDb, true);
        // The areas' table as the server has it (files of this layout are made without it).
        dbv6test::exec(mDb,
                       QStringLiteral("create table if not exists ConnectorArea(netId Bigint not null, "
                                      "connAreaId Bigint not null, name Varchar, primary key(netId, connAreaId))"));
        return &mDb;
    });
}

TEST_F(DbV6RoadWindow, ServerReadsWhatEachRecordOnItsOwnStatementsReads)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    readEachCaseBothWays(true, [this]() -> QSqlDatabase* {
        mPg.reset();
        QString error;
        if (!dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6window_pg"), {1, 2}, &error)) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        return &mPg->db();
    });
}

// The server's window statements are spelt otherwise than the file's (key look-ups the
// planner cannot turn into scans of whole tables): a network read on the server builds what a
// file holding the same rows builds with each record on its own statements.
TEST_F(DbV6RoadWindow, ServerWindowsReadWhatAFileWithTheSameRowsReads)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    for (const WindowCase& c : kCases) {
        if (c.fileOnly)
            continue;
        SCOPED_TRACE(c.name);
        if (mDb.isValid())
            dbv6test::closeConnection(mDb);
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6window"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        dbv6road::addUpgradeColumns(mDb, true);
        dbv6test::exec(mDb,
                       QStringLiteral("create table if not exists ConnectorArea(netId Bigint not null, "
                                      "connAreaId Bigint not null, name Varchar, primary key(netId, connAreaId))"));
        writeNetworks(mDb, c.statements);
        if (HasFatalFailure())
            return;
        dbroadread::RoadRead file = dbroadread::readRoad(mDb, 1, false);
        dbv6road::resetNet();

        mPg.reset();
        QString error;
        ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6window_pg"), {1, 2}, &error))
            << error.toStdString();
        writeNetworks(mPg->db(), c.statements);
        if (HasFatalFailure())
            return;
        const dbroadread::RoadRead server = dbroadread::readRoad(mPg->db(), 1, true);
        dbroadread::expectSameRoadRead(file, server, false);
        dbv6road::resetNet();
    }
}

// A reader thread whose connections the server cuts (the first range's, the second's or both):
// the records whose rows it holds are served as read, the loss is recorded once (when the loader
// takes the first record that struck a loss, in the list's order) and that record and every
// later one are null, as on the load's own connection. A reader given a snapshot no read
// exports serves nothing and records nothing: the loader reads the records itself then.
TEST_F(DbV6RoadWindow, ServerReaderCutOffRecordsTheLossOnceAndOneThatCannotJoinServesNothing)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    QString error;
    ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6reader_pg"), {1, 2}, &error)) << error.toStdString();
    QSqlDatabase& db = mPg->db();
    writeNetworks(db, {});
    QList<long> ids;
    ASSERT_TRUE(NetworkStores(db, 1).roadStore().linkIds(ids).recorded());
    ASSERT_EQ(ids.size(), kLinks);
    struct CutReset
    {
        ~CutReset() { RoadReaderThread::cutConnectionBeforeForTest(RoadReaderThread::Kind::Links, -1); }
    } reset;
    const int second = RoadReaderThread::secondRangeBegin(kLinks);
    ASSERT_GT(second, 2);
    ASSERT_LT(second, kLinks - 2);
    // A range's first read fetches the rows of 32 links ahead: a connection cut after it holds
    // its range's rows costs no record.
    struct CutCase
    {
        const char* name;
        int cut; // positions cut before (-1: none)
        int alsoCut;
        int firstLost; // the first null record (kLinks: none)
    };
    const CutCase cases[] = {
        {"the first range's, before its first record", 0, -1, 0},
        {"the second range's, before its first record", second, -1, second},
        {"both, before their first records", 0, second, 0},
        {"the first range's once its rows are held, and the second's", 2, second, second},
        {"the first range's once its rows are held", 2, -1, kLinks},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        dbv6road::resetNet();
        NetworkRead scope(db);
        const QString snapshot = DbSharedRead::exportSnapshot(db);
        ASSERT_FALSE(snapshot.isEmpty());
        dbv6test::clearCallResults();
        RoadReaderThread::cutConnectionBeforeForTest(RoadReaderThread::Kind::Links, c.cut, c.alsoCut);
        QList<Link*> links;
        int firstRecorded = -1; // the position whose take recorded the first failure
        {
            RoadReaderThread reader(db.connectionName(), snapshot, 1, RoadReaderThread::Kind::Links, ids);
            reader.start();
            for (long id : qAsConst(ids)) {
                bool served = false;
                links.append(reader.takeLink(id, &served));
                EXPECT_TRUE(served) << id;
                if (firstRecorded < 0 && !DBTools::mlCallDbResult.isEmpty())
                    firstRecorded = links.size() - 1;
            }
        }
        RoadReaderThread::cutConnectionBeforeForTest(RoadReaderThread::Kind::Links, -1);
        ASSERT_EQ(links.size(), kLinks);
        // The rows read ahead before the cut still serve their records; the first record that
        // needs the server again is the first lost, with every one after it.
        const int firstLost = int(std::find(links.begin(), links.end(), nullptr) - links.begin());
        EXPECT_EQ(firstLost, c.firstLost);
        EXPECT_EQ(std::count(links.begin(), links.end(), nullptr), kLinks - firstLost);
        // What is handed over is in gNet, nothing else.
        EXPECT_EQ(gNet.mhLink.size(), firstLost);
        QStringList texts;
        for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
            texts << failure.errorText;
        if (c.firstLost == kLinks) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('\n')).toStdString();
            continue;
        }
        EXPECT_EQ(firstRecorded, firstLost);
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts.first().contains(QStringLiteral("与数据库服务器的连接已断开")))
            << texts.first().toStdString();
        // The load's own connection reads on in its read.
        QList<long> connectorIds;
        EXPECT_TRUE(NetworkStores(db, 1).roadStore().connectorIds(connectorIds).recorded());
        EXPECT_EQ(connectorIds.size(), kLinks - 1);
    }
    dbv6road::resetNet();
    dbv6test::clearCallResults();
    {
        NetworkRead scope(db);
        RoadReaderThread stale(db.connectionName(), QStringLiteral("00000003-00000002-1"), 1,
                               RoadReaderThread::Kind::Links, ids);
        stale.start();
        bool served = true;
        EXPECT_EQ(stale.takeLink(ids.first(), &served), nullptr);
        EXPECT_FALSE(served);
        EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
        EXPECT_NE(NetworkStores(db, 1).roadStore().link(ids.first()).recorded(), nullptr);
    }
}

// A reader of the connectors that has read its whole list before the loader takes the first
// record serves every record it read, in the list's order: the loader reads none of them again
// (a second read of a connector would put a new record in gNet's table in place of the
// reader's). A connector read again all the same replaces the earlier record in the table and
// parks that one for the release, which frees it.
TEST_F(DbV6RoadWindow, ServerReaderOfConnectorsServesWhatItReadBeforeTheLoaderTookAny)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    QString error;
    ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6connreader_pg"), {1, 2}, &error))
        << error.toStdString();
    QSqlDatabase& db = mPg->db();
    writeNetworks(db, {});
    QList<long> linkIds;
    ASSERT_TRUE(NetworkStores(db, 1).roadStore().linkIds(linkIds).recorded());
    QList<long> ids;
    ASSERT_TRUE(NetworkStores(db, 1).roadStore().connectorIds(ids).recorded());
    ASSERT_EQ(ids.size(), kLinks - 1);
    QList<Connector*> connectors;
    {
        NetworkRead scope(db);
        for (long id : qAsConst(linkIds))
            NetworkStores(db, 1).roadStore().link(id).recorded();
        PendingRoadLanes::complete();
        const QString snapshot = DbSharedRead::exportSnapshot(db);
        ASSERT_FALSE(snapshot.isEmpty());
        RoadReaderThread reader(db.connectionName(), snapshot, 1, RoadReaderThread::Kind::Connectors, ids);
        reader.start();
        ASSERT_TRUE(reader.wait(120000)); // every record read and queued, the reader's run over
        for (long id : qAsConst(ids)) {
            bool served = false;
            connectors.append(reader.takeConnector(id, &served));
            EXPECT_TRUE(served) << id;
        }
    }
    EXPECT_FALSE(connectors.contains(nullptr));
    {
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        EXPECT_EQ(gNet.mhConnector.size(), ids.size());
        for (Connector* connector : qAsConst(connectors))
            if (connector)
                EXPECT_EQ(gNet.mhConnector.value(connector->connID), connector) << connector->connID;
        EXPECT_TRUE(Net::mlConnectorTemp.isEmpty());
    }

    Connector* first = connectors.first();
    ASSERT_NE(first, nullptr);
    Connector* again = NetworkStores(db, 1).roadStore().connector(ids.first()).recorded();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, first);
    EXPECT_EQ(gNet.mhConnector.value(ids.first()), again);
    EXPECT_EQ(Net::mlConnectorTemp, QList<Connector*>{first});
}

// The links' reader goes on with the connectors of its own id list; the open's own list, read on
// the open's connection, failed (none, or the part read before the failure: the open is then
// refused). The reader serves none of them; those the open reads again replace the reader's
// records in gNet's table, which park the replaced ones, and the rest stay in the table: the
// release of the network frees every connector the reader read (the address sanitizer's leak
// check sees one that nobody frees).
TEST_F(DbV6RoadWindow, ConnectorsTheLinksReaderReadForAnOpenWhoseOwnListFailedGoWithTheNetwork)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    QString error;
    ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6refusedconn_pg"), {1, 2}, &error))
        << error.toStdString();
    QSqlDatabase& db = mPg->db();
    writeNetworks(db, {});
    QList<long> linkIds;
    ASSERT_TRUE(NetworkStores(db, 1).roadStore().linkIds(linkIds).recorded());
    QList<long> connectorIds;
    ASSERT_TRUE(NetworkStores(db, 1).roadStore().connectorIds(connectorIds).recorded());
    ASSERT_EQ(connectorIds.size(), kLinks - 1);
    struct Case
    {
        const char* name;
        int readByTheOpen; // of the open's list before it failed
    };
    const Case cases[] = {{"the list failed whole", 0}, {"the list failed half-way", (kLinks - 1) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbv6road::resetNet();
        const QList<long> openList = connectorIds.mid(0, c.readByTheOpen);
        {
            NetworkRead scope(db);
            const QString snapshot = DbSharedRead::exportSnapshot(db);
            ASSERT_FALSE(snapshot.isEmpty());
            RoadReaderThread reader(db.connectionName(), snapshot, 1, RoadReaderThread::Kind::Links, linkIds, true);
            reader.start();
            for (long id : qAsConst(linkIds)) {
                bool served = false;
                reader.takeLink(id, &served);
                EXPECT_TRUE(served) << id;
            }
            PendingRoadLanes::complete();
            ASSERT_TRUE(reader.wait(120000)); // its connectors read and queued, its run over
            {
                std::lock_guard<std::mutex> lock(gNet.tableLock());
                EXPECT_EQ(gNet.mhConnector.size(), connectorIds.size());
            }
            EXPECT_FALSE(reader.continueWithConnectors(openList));
            for (long id : openList)
                EXPECT_NE(NetworkStores(db, 1).roadStore().connector(id).recorded(), nullptr) << id;
        }
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        EXPECT_EQ(gNet.mhConnector.size(), connectorIds.size());
        EXPECT_EQ(Net::mlConnectorTemp.size(), openList.size());
    }
    dbv6road::resetNet();
    EXPECT_TRUE(Net::mlConnectorTemp.isEmpty());
}

// Links without lane rows get lanes whose ids the loader's thread draws as it takes them. With
// the links read in two ranges at once, the ids still come in the order of the links: here the
// second range's reader has parked its first link before the loader takes the first range's.
TEST_F(DbV6RoadWindow, ServerReaderDrawsGeneratedLaneIdsInTheOrderOfTheLinks)
{
    if (!dbv6test::PgDatabase::serverConfigured())
        GTEST_SKIP() << "no PostgreSQL server configured (PGHOST)";
    QString error;
    ASSERT_TRUE(dbv6test::openPostgresV6(mPg, QStringLiteral("dbv6reader_pg"), {1, 2}, &error)) << error.toStdString();
    QSqlDatabase& db = mPg->db();
    const QList<long> generated = {6, 19, 21, 31};
    writeNetworks(db, {QStringLiteral("delete from Lane where NetId = 1 and linkID in (6, 19, 21, 31)")});
    // Ids no row has before link 19 keep the first range's reader busy: the second range's has
    // parked link 21 long before the first's parks link 19.
    QList<long> ids;
    for (long id = 1; id <= 18; ++id)
        ids << id;
    for (long id = 1000; id < 1200; ++id)
        ids << id;
    ids << 19 << 20;
    for (long id = 21; id <= kLinks; ++id)
        ids << id;
    for (long id = 2000; id < 2200; ++id)
        ids << id;
    ASSERT_EQ(RoadReaderThread::secondRangeBegin(ids.size()), ids.indexOf(21));
    auto next = std::make_shared<long>(100000);
    Link::setLaneIdAllocator([next](long& id) {
        id = ++*next;
        return true;
    });
    // The readers leave the lanes to the thread of gDB, the load's connection.
    struct LoadConnection
    {
        QSqlDatabase saved = gDB;
        ~LoadConnection()
        {
            gDB = saved;
            Link::setLaneIdAllocator({});
        }
    } loadConnection;
    gDB = db;
    QList<Link*> links;
    {
        NetworkRead scope(db);
        const QString snapshot = DbSharedRead::exportSnapshot(db);
        ASSERT_FALSE(snapshot.isEmpty());
        RoadReaderThread reader(db.connectionName(), snapshot, 1, RoadReaderThread::Kind::Links, ids);
        reader.start();
        for (long id : qAsConst(ids)) {
            // Link 21 waits for its lanes once the second range's reader has read on to link 22
            // (a bounded wait: a reader that never gets there fails elsewhere, not here).
            bool parked = id != generated.first();
            for (int turn = 0; !parked && turn < 1000000; ++turn) {
                QThread::yieldCurrentThread();
                std::lock_guard<std::mutex> lock(gNet.tableLock());
                parked = gNet.mhLink.contains(22);
            }
            bool served = false;
            links.append(reader.takeLink(id, &served));
            EXPECT_TRUE(served) << id;
        }
    }
    PendingRoadLanes::complete();
    QList<long> drawn;
    EXPECT_EQ(links.size() - links.count(nullptr), kLinks);
    for (Link* link : qAsConst(links)) {
        if (link && generated.contains(link->linkID))
            for (Lane* lane : qAsConst(link->mlLane))
                drawn << lane->laneID;
    }
    QList<long> expected;
    for (long id = 100001; id <= 100008; ++id)
        expected << id;
    EXPECT_EQ(drawn, expected);
    // What the two ranges recorded, in the list's order: the ids no row has.
    QStringList recorded;
    for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
        recorded << failure.errorText;
    QStringList missing;
    for (long id : qAsConst(ids))
        if (id > kLinks)
            missing << QStringLiteral("DBTools_V6::selectLinkByID: no row of id %1 in network 1").arg(id);
    EXPECT_EQ(recorded, missing);
}
