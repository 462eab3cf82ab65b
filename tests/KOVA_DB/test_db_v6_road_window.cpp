// The road readers of multi-network databases fetch the rows of many links, connectors and
// connector areas in one statement per table inside a network read. On a multi-network file
// and on a PostgreSQL server they must build the same records and record the same failures
// as reading each record with its own statements outside such a read, whatever the database
// holds: equal sort keys (whose order only the per-record statements decide), gaps in the
// ids, refused records, missing optional tables, and on a file ids that are not whole
// numbers. (A statement that fails is left out on the server: inside the read's transaction
// every later statement fails too, window or not.) The server cases are skipped without a
// configured server (PGHOST).
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

#include "Connector.h"
#include "ConnectorArea.h"
#include "DBTools.h"
#include "KovaTestSupport.h"
#include "Link.h"
#include "Net.h"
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
        EXPECT_TRUE(DBTools::insertLinks(db, netId, links, false));
        EXPECT_TRUE(DBTools::insertConnectors(db, netId, connectors, false));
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
    {"a link with one vertex", {"delete from LinkVertex where NetId = 1 and linkID = 13 and num > 1"}, false},
    {"a vertex a million kilometres away", {"update Vertex set x = 1e12 where NetId = 1 and vertexID = 121"}, false},
    {"a link without lanes of no buildable count",
     {"delete from Lane where NetId = 1 and linkID = 14",
      "update Link set laneNumber = 0 where NetId = 1 and linkID = 14"},
     false},
    {"a connector without lane connectors", {"delete from LaneConnector where NetId = 1 and connID = 20"}, false},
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
