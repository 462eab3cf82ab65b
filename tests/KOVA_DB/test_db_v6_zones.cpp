// Traffic zones of a multi-network database: each zone kind read from rows of two
// networks that share ids, child rows in their order, columns older files lack, the id
// listers, and the reduced-speed area writer (round trip, failures, rollback), on an
// SQLite schema-6 file and, when a server is configured, on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <iterator>
#include <memory>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "KovaTestSupport.h"
#include "LimitedZone.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "ZoneLane.h"
#include "ZoneStore.h"
#include "ZoneStoreV6.h"
#include "test_db_record_compare.h"
#include "test_db_v6_support.h"
#include "test_db_zones_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace {

using dbzonestest::AreaPtr;

// The statement must select a single number such as a count(*). A value that does not convert
// becomes 0 through toInt, so a check for 0 rows also depends on the table and column names being
// spelled right.
int count(QSqlDatabase& db, const QString& statement)
{
    return scalar(db, statement).toInt();
}

// Tables and columns the in-place upgrade gives an SQLite schema-6 file: the accident
// zone's timing columns, the interval table (network column last, keyed by its id), the
// road-work zone's columns and the vehicle-type speeds with ids and intervals.
void addZoneUpgrade(QSqlDatabase& db, bool roadWorkColumns)
{
    // The order matters: each DROP precedes the CREATE of the same table. SQLite adds a NOT NULL
    // column only with a non-null default, hence the DEFAULT in every ADD COLUMN, and it cannot
    // add a column to a primary key, so ReduceSpeedVehiType is rebuilt to get its new key.
    // Rebuilding discards rows, so the upgrade has to run before a test inserts any.
    // AccidentZoneInterval is keyed by intervalID alone, so here two networks cannot use the same
    // interval id.
    QStringList statements = {
        "ALTER TABLE AccidentZone ADD COLUMN duration BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE AccidentZone ADD COLUMN startTime BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE AccidentZone ADD COLUMN limitedSpeed Numeric(9, 3) NOT NULL DEFAULT 20.0",
        "ALTER TABLE AccidentZone ADD COLUMN controlLength Numeric(9, 3) NOT NULL DEFAULT 50.0",
        // Files opened by earlier builds carry the interval table in this form.
        "DROP TABLE IF EXISTS AccidentZoneInterval",
        "CREATE TABLE AccidentZoneInterval (intervalID Bigint not null, accidentZoneID Bigint not null, "
        "startTime Bigint not null, endTime Bigint not null, zoneLength Numeric(9, 3) not null, "
        "location Numeric(9, 3) not null, limitedSpeed Numeric(9, 2) not null, controlLength Numeric(9, 2) not null, "
        "lAccidentZoneWithLaneNumber TEXT not null, netId Bigint not null default 0, primary key (intervalID))",
        "DROP TABLE ReduceSpeedVehiType",
        "CREATE TABLE ReduceSpeedVehiType (NetId Bigint not null, reduceSpeedVehiTypeId Bigint not null, "
        "reduceSpeedAreaID Bigint not null, vehicleTypeCode Bigint not null, avgSpeed Numeric(6, 2) not null, "
        "speedSD Numeric(6, 2) not null, reduceSpeedIntervalId Bigint not null default 0, "
        "primary key (NetId, reduceSpeedVehiTypeId))",
    };
    // With false, RoadWorkZone keeps the columns of the bare file. That is enough for tests that
    // insert only the basic road-work columns or none at all; addRoadWorkZones with allColumns set
    // needs true on SQLite.
    if (roadWorkColumns) {
        statements << "ALTER TABLE RoadWorkZone ADD COLUMN borrowed INTEGER NOT NULL DEFAULT 0";
        for (const char* column : {"upCautionLength", "upTransitionLength", "upBufferLength", "downTransitionLength",
                                   "downTerminationLength"})
            statements << QStringLiteral("ALTER TABLE RoadWorkZone ADD COLUMN %1 Numeric(9, 3) NOT NULL DEFAULT 0")
                              .arg(QLatin1String(column));
        // The flags are INTEGER columns, so the TRUE and FALSE literals of the inserts are stored
        // as 1 and 0.
        for (const char* column : {"dispUpCautionLogo", "dispUpTransitionLogo", "dispBufferLogo",
                                   "dispDownTransitionLogo", "dispTerminationLogo"})
            statements << QStringLiteral("ALTER TABLE RoadWorkZone ADD COLUMN %1 INTEGER NOT NULL DEFAULT 0")
                              .arg(QLatin1String(column));
        statements << "ALTER TABLE RoadWorkZone ADD COLUMN duration BIGINT NOT NULL DEFAULT 0"
                   << "ALTER TABLE RoadWorkZone ADD COLUMN startTime BIGINT NOT NULL DEFAULT 0";
        // Each pair holds a column name and its default text. The defaults are not empty, so a
        // reader that gives empty names can only be looking at a file without these columns.
        const char* const names[][2] = {
            {"roadWorkZoneStartName", "roadWorkZoneStart"},
            {"confluenceName", "leftConfluence"},
            {"limitedSpeedName", "limitedSpeed40"},
            {"driveName", "leftDrive"},
            {"fenceName", "fence"},
            {"roadWorkZoneEndName", "roadWorkZoneEnd"},
            {"removeLimitedSpeedName", "removeLimited40"},
        };
        for (const auto& name : names)
            statements << QStringLiteral("ALTER TABLE RoadWorkZone ADD COLUMN %1 VARCHAR(32) NOT NULL DEFAULT '%2'")
                              .arg(QLatin1String(name[0]), QLatin1String(name[1]));
        statements << "ALTER TABLE RoadWorkZone ADD COLUMN createCPUTime BIGINT NOT NULL DEFAULT 0";
    }
    // The statements run one at a time in list order, because the Qt SQLite driver does not accept
    // several statements in one call.
    for (const QString& statement : statements)
        exec(db, statement);
}

// ------------------------------------------------------------------------------------
// Rows of both networks (same zone ids; values differ by network)
// ------------------------------------------------------------------------------------

void addAccidentZones(QSqlDatabase& db)
{
    // The network number is spliced into the digits themselves. For network 2, '%1.5' becomes
    // location 2.5, '7%1' road 72, '120%1' duration 1202 and '30%1' start time 302. The zone id
    // stays 5 in both networks, so a query that forgets the network would return the wrong values.
    for (int net : {1, 2}) {
        exec(db, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                                "roadType, duration, startTime, limitedSpeed, controlLength) values(%1, 5, 'az%1', "
                                "%1.5, 40.25, 7%1, 'connector', 120%1, 30%1, 4.5, 60.5)")
                     .arg(net));
        // Lanes written out of order; intervals out of start-time order.
        exec(db, QStringLiteral("insert into AccidentZoneWithLane(netId, accidentZoneId, laneNumber, toLaneNumber) "
                                "values(%1, 5, 3, 4), (%1, 5, 1, %1)")
                     .arg(net));
        // The ids are 11 and 12 for network 1 and 21 and 22 for network 2, distinct because the
        // SQLite interval table is keyed by intervalID alone. The lower id has the later start
        // time (500 against 100), so ordering by id and ordering by start time give different
        // results.
        exec(db, QStringLiteral("insert into AccidentZoneInterval(netId, intervalID, accidentZoneID, startTime, "
                                "endTime, zoneLength, location, limitedSpeed, controlLength, "
                                "lAccidentZoneWithLaneNumber) values(%1, %2, 5, 500, 900, 12.5, 3.25, 2.5, 7.5, "
                                "'[3,1]'), (%1, %3, 5, 100, 400, 8.5, 1.5, 1.25, 6.5, '[1,2,3]')")
                     .arg(net)
                     .arg(net * 10 + 1)
                     .arg(net * 10 + 2));
    }
    // A zone of network 1 only, without lanes and intervals.
    exec(db, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                            "roadType) values(1, 6, 'bare', 0, 10, 1, 'link')"));
}

// A stored road id with a fraction: SQLite keeps 12.7 in its Bigint column, a server's
// bigint would round it, so there the whole part is stored.
QString fractionalRoadId(const QSqlDatabase& db)
{
    // Both forms have to read back as road 12, so one set of checks serves both databases.
    // PostgreSQL would round 12.7 to 13 on storing it, while SQLite keeps a number that does not
    // convert to an integer without loss as it is.
    return db.driverName() == QLatin1String("QSQLITE") ? QStringLiteral("12.7") : QStringLiteral("12");
}

void addLimitedZones(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        // The first placeholder also supplies the decimal of the speed limit: 11.1 for network 1
        // and 11.2 for network 2. The second takes the road id as literal text, so the fraction
        // reaches the database unchanged.
        exec(db, QStringLiteral("insert into LimitedZone(NetId, limitedZoneId, name, location, zoneLength, "
                                "limitSpeed, roadId, roadType) values(%1, 8, 'lz%1', 2.5, 33.5, 11.%1, %2, "
                                "'connector')")
                     .arg(net)
                     .arg(fractionalRoadId(db)));
        exec(db, QStringLiteral("insert into LimitedZoneWithLane(NetId, limitedZoneId, laneNumber, toLaneNumber) "
                                "values(%1, 8, 2, -1), (%1, 8, 1, -1)")
                     .arg(net));
    }
    // Only network 2 gets lane 3. If the lanes were read without regard to the network, network 1
    // would show it too, along with duplicates of lanes 1 and 2.
    exec(db, QStringLiteral("insert into LimitedZoneWithLane(NetId, limitedZoneId, laneNumber, toLaneNumber) "
                            "values(2, 8, 3, -1)"));
}

// With allColumns the insert names every upgrade column, so on SQLite addZoneUpgrade(db, true)
// must have run first. Otherwise only the columns of the bare file are named and the insert works
// without the upgrade.
void addRoadWorkZones(QSqlDatabase& db, bool allColumns)
{
    for (int net : {1, 2}) {
        if (allColumns) {
            // The display flags alternate between TRUE and FALSE and the five lengths all differ,
            // so two neighbouring columns swapped by a reader show up. The duration becomes 9001
            // or 9002 and the start time 601 or 602. The createCPUTime value needs more than 32
            // bits.
            exec(db, QStringLiteral(
                         "insert into RoadWorkZone(netId, roadWorkZoneId, name, location, zoneLength, limitSpeed, "
                         "roadID, roadName, roadType, borrowed, upCautionLength, upTransitionLength, upBufferLength, "
                         "downTransitionLength, downTerminationLength, dispUpCautionLogo, dispUpTransitionLogo, "
                         "dispBufferLogo, dispDownTransitionLogo, dispTerminationLogo, duration, startTime, "
                         "roadWorkZoneStartName, confluenceName, limitedSpeedName, driveName, fenceName, "
                         "roadWorkZoneEndName, removeLimitedSpeedName, createCPUTime) values(%1, 4, 'rw%1', 5.5, "
                         "80.25, 16.5, %2, 'road%1', 'link', TRUE, 1.5, 2.5, 3.5, 4.5, 5.5, TRUE, FALSE, TRUE, "
                         "FALSE, TRUE, 900%1, 60%1, 's%1', 'c', 'l', 'd', 'f', 'e', 'r', 1700000000123)")
                         .arg(net)
                         .arg(fractionalRoadId(db)));
        } else {
            exec(db, QStringLiteral("insert into RoadWorkZone(netId, roadWorkZoneId, name, location, zoneLength, "
                                    "limitSpeed, roadID, roadName, roadType) values(%1, 4, 'rw%1', 5.5, 80.25, 16.5, "
                                    "%2, 'road%1', 'link')")
                         .arg(net)
                         .arg(fractionalRoadId(db)));
        }
        // The lane number equals the network number, so each zone must come back with exactly one
        // lane, and that lane tells which network it was read from.
        exec(db, QStringLiteral("insert into RoadWorkZoneWithLane(netId, roadWorkZoneId, laneNumber, toLaneNumber) "
                                "values(%1, 4, %1, -1)")
                     .arg(net));
    }
}

// The points get numbers 2, 0 and 1 for ids 31, 32 and 33. Ordered by number they read 32, 33, 31,
// which neither the insertion order nor the id order would give.
void addReconstructions(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        exec(db, QStringLiteral("insert into Reconstruction(NetId, reconstructionId, roadWorkZoneId, limitedZoneId, "
                                "passagewayLength, R, V, phih, ih, Da, Dn, Dc, length, startDateTime, endDateTime, "
                                "borrowedNum) values(%1, 9, 4, 8, 66.5, 1.5, 2.5, 0.25, 0.125, 3.5, 4.5, 5.5, 70.5, "
                                "10%1, 7200, 2)")
                     .arg(net));
        // Points stored out of their order along the passage.
        exec(db, QStringLiteral("insert into PassagewayLanePoint(NetId, passagewayLanePointId, reconstructionId, "
                                "laneId, status, x, y, z, number) values(%1, 31, 9, 77, 1, 10.5, 20.5, 0.5, 2), "
                                "(%1, 32, 9, 77, 0, 1.5, 2.5, 0, 0), (%1, 33, 9, 78, 2, 5.5, 6.5, 0.25, 1)")
                     .arg(net));
    }
    // A fourth point for network 2 alone makes the two lists differ in length, so points leaking
    // from one network into the other are noticed.
    exec(db, QStringLiteral("insert into PassagewayLanePoint(NetId, passagewayLanePointId, reconstructionId, laneId, "
                            "status, x, y, z, number) values(2, 34, 9, 79, 0, 0, 0, 0, 3)"));
}

// ------------------------------------------------------------------------------------
// Checks shared by the SQLite and PostgreSQL cases
// ------------------------------------------------------------------------------------

void expectAccidentZones(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        // The trace adds the network number to any failure message from this pass of the loop,
        // since the same lines run for both networks.
        SCOPED_TRACE(net);
        // The reader returns a raw pointer that the caller has to delete, so it goes straight into
        // a unique_ptr. An assertion that leaves the function early then does not leak the zone.
        std::unique_ptr<AccidentZone> zone(ZoneStoreV6(db, net, 6).accidentZone(5).recorded());
        // A failed ASSERT returns only from this helper, not from the test that called it. It is
        // needed here because the lines below dereference the pointer.
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->accidentZoneId, 5);
        EXPECT_EQ(zone->name, QStringLiteral("az%1").arg(net));
        EXPECT_FLOAT_EQ(zone->location, net + 0.5f);
        EXPECT_FLOAT_EQ(zone->zoneLength, 40.25f);
        // The stored digits '7%1' give 71 and 72, which is 70 + net; the duration and start time
        // below follow the same pattern.
        EXPECT_EQ(zone->roadId, 70 + net);
        EXPECT_EQ(zone->roadType, QStringLiteral("connector"));
        EXPECT_EQ(zone->mDuration, 1200 + net);
        EXPECT_EQ(zone->startTime, 300 + net);
        EXPECT_DOUBLE_EQ(zone->limitedSpeed, 4.5);
        EXPECT_DOUBLE_EQ(zone->controlLength, 60.5);

        // The lanes were inserted as 3, then 1, and must come back by ascending lane number. Lane
        // 1 leads to lane 1 in network 1 and to lane 2 in network 2, which ties the child rows to
        // the right network.
        ASSERT_EQ(zone->lanes.size(), 2);
        EXPECT_EQ(zone->lanes[0]->zoneId, 5);
        EXPECT_EQ(zone->lanes[0]->laneNumber, 1);
        EXPECT_EQ(zone->lanes[0]->toLaneNumber, net);
        EXPECT_EQ(zone->lanes[1]->laneNumber, 3);
        EXPECT_EQ(zone->lanes[1]->toLaneNumber, 4);

        ASSERT_EQ(zone->intervals.size(), 2);
        // The interval starting at 100 comes first although its id is the higher one: 12 before 11
        // in network 1, 22 before 21 in network 2.
        const AccidentZoneInterval* first = zone->intervals[0];
        EXPECT_EQ(first->mIntervalId, net * 10 + 2);
        EXPECT_EQ(first->mAccidentZoneId, 5);
        EXPECT_EQ(first->mStartTime, 100);
        EXPECT_EQ(first->mEndTime, 400);
        EXPECT_FLOAT_EQ(first->param->length, 8.5f);
        EXPECT_FLOAT_EQ(first->param->location, 1.5f);
        EXPECT_DOUBLE_EQ(first->param->limitedSpeed, 1.25);
        EXPECT_DOUBLE_EQ(first->param->controlLength, 6.5);
        EXPECT_EQ(first->param->laneNumbers, (QList<int>{1, 2, 3}));
        // An interval that comes from the database already has applied set to true.
        EXPECT_TRUE(first->applied);
        EXPECT_EQ(zone->intervals[1]->mStartTime, 500);
        // The stored text is '[3,1]', so the lane numbers keep the order of the text and are not
        // sorted, unlike the lane rows of the zone.
        EXPECT_EQ(zone->intervals[1]->param->laneNumbers, (QList<int>{3, 1}));
        // The zone keeps its own values; the intervals do not overwrite them here.
        EXPECT_FLOAT_EQ(zone->zoneLength, 40.25f);
    }
    std::unique_ptr<AccidentZone> bare(ZoneStoreV6(db, 1, 6).accidentZone(6).recorded());
    ASSERT_TRUE(bare);
    // A zone without child rows gives empty lists and is still returned; the absence of lanes or
    // intervals is no failure.
    EXPECT_TRUE(bare->lanes.isEmpty());
    EXPECT_TRUE(bare->intervals.isEmpty());
    // Zone 6 exists in network 1 only, so network 2 must get null, just as an id that no network
    // has does.
    EXPECT_EQ(ZoneStoreV6(db, 2, 6).accidentZone(6).recorded(), nullptr);
    EXPECT_EQ(ZoneStoreV6(db, 1, 6).accidentZone(404).recorded(), nullptr);
}

void expectLimitedZones(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        SCOPED_TRACE(net);
        std::unique_ptr<LimitedZone> zone(ZoneStoreV6(db, net, 6).limitedZone(8).recorded());
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->limitedZoneId, 8);
        EXPECT_EQ(zone->name, QStringLiteral("lz%1").arg(net));
        EXPECT_DOUBLE_EQ(zone->location, 2.5);
        EXPECT_DOUBLE_EQ(zone->zoneLength, 33.5);
        // 11.1 and 11.2 have no exact binary form, hence the tolerance. The other values, such as
        // 2.5 and 33.5, are exact in binary and can be compared more strictly.
        EXPECT_NEAR(zone->limitSpeed, 11 + net / 10.0, 1e-6);
        EXPECT_EQ(zone->roadId, 12); // 12.7 truncated
        EXPECT_EQ(zone->roadType, QStringLiteral("connector"));
        QList<int> lanes;
        // qAsConst keeps the range loop from detaching, and so copying, the implicitly shared Qt
        // list.
        for (const ZoneLane* lane : qAsConst(zone->lanes)) {
            EXPECT_EQ(lane->zoneId, 8);
            EXPECT_EQ(lane->toLaneNumber, -1);
            lanes << lane->laneNumber;
        }
        // The lanes were stored as 2, 1 and, for network 2, 3. Collecting the numbers into a list
        // checks their order and their count in one comparison.
        EXPECT_EQ(lanes, net == 1 ? (QList<int>{1, 2}) : (QList<int>{1, 2, 3}));
    }
    // No zone is ever added for network 3, so an id that exists in both other networks must still
    // give null.
    EXPECT_EQ(ZoneStoreV6(db, 3, 6).limitedZone(8).recorded(), nullptr);
}

void expectRoadWorkZones(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        SCOPED_TRACE(net);
        std::unique_ptr<RoadWorkZone> zone(ZoneStoreV6(db, net, 6).roadWorkZone(4).recorded());
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->roadWorkZoneId, 4);
        EXPECT_EQ(zone->name, QStringLiteral("rw%1").arg(net));
        EXPECT_DOUBLE_EQ(zone->location, 5.5);
        EXPECT_DOUBLE_EQ(zone->zoneLength, 80.25);
        EXPECT_DOUBLE_EQ(zone->limitSpeed, 16.5);
        // The road id was stored with a fraction on SQLite, as for the limited zones, and must
        // lose it by truncation, not by rounding to 13.
        EXPECT_EQ(zone->roadID, 12);
        EXPECT_EQ(zone->roadName, QStringLiteral("road%1").arg(net));
        dbzonestest::expectStoredRoadWorkDetails(*zone);
        EXPECT_EQ(zone->duration, 9000 + net);
        EXPECT_EQ(zone->startTime, 600 + net);
        EXPECT_EQ(zone->roadWorkZoneStartName, QStringLiteral("s%1").arg(net));
        ASSERT_EQ(zone->lanes.size(), 1);
        // This is lane 1 for network 1 and lane 2 for network 2, matching the single row that each
        // network was given.
        EXPECT_EQ(zone->lanes[0]->laneNumber, net);
    }
}

void expectReconstructions(QSqlDatabase& db)
{
    for (int net : {1, 2}) {
        SCOPED_TRACE(net);
        std::unique_ptr<Reconstruction> rec(ZoneStoreV6(db, net, 6).reconstruction(9).recorded());
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->reconstructionId, 9);
        EXPECT_EQ(rec->roadWorkZoneId, 4);
        EXPECT_EQ(rec->limitedZoneId, 8);
        EXPECT_DOUBLE_EQ(rec->passagewayLength, 66.5);
        EXPECT_DOUBLE_EQ(rec->R, 1.5);
        EXPECT_DOUBLE_EQ(rec->V, 2.5);
        EXPECT_DOUBLE_EQ(rec->phih, 0.25);
        EXPECT_DOUBLE_EQ(rec->ih, 0.125);
        EXPECT_DOUBLE_EQ(rec->Da, 3.5);
        EXPECT_DOUBLE_EQ(rec->Dn, 4.5);
        EXPECT_DOUBLE_EQ(rec->Dc, 5.5);
        EXPECT_DOUBLE_EQ(rec->length, 70.5);
        EXPECT_EQ(rec->startDateTime, 100 + net);
        EXPECT_EQ(rec->endDateTime, 7200);
        EXPECT_EQ(rec->borrowedNum, 2);
        QList<int> ids, numbers;
        for (const PassagewayLanePoint* point : qAsConst(rec->passagewayLanePoints)) {
            ids << point->passagewayLanePointId;
            numbers << point->number;
            EXPECT_EQ(point->reconstructionId, 9);
        }
        // Ordered by number, the points of both networks begin 32, 33, 31; network 2 adds point
        // 34, whose number is 3.
        EXPECT_EQ(ids, net == 1 ? (QList<int>{32, 33, 31}) : (QList<int>{32, 33, 31, 34}));
        EXPECT_EQ(numbers, net == 1 ? (QList<int>{0, 1, 2}) : (QList<int>{0, 1, 2, 3}));
        // Index 2 is point 31, which was inserted first but has number 2. Its coordinates are all
        // non-zero and differ from each other, so swapped axes would be seen.
        const PassagewayLanePoint* last = rec->passagewayLanePoints[2];
        EXPECT_EQ(last->laneId, 77);
        EXPECT_EQ(last->status, 1);
        EXPECT_DOUBLE_EQ(last->x, 10.5);
        EXPECT_DOUBLE_EQ(last->y, 20.5);
        EXPECT_DOUBLE_EQ(last->z, 0.5);
    }
    EXPECT_EQ(ZoneStoreV6(db, 3, 6).reconstruction(9).recorded(), nullptr);
}

// An area with three intervals; the first has no vehicle types. Ids shifted by network
// only where a test wants them to differ.
AreaPtr makeArea(long netId, long areaId, long idBase)
{
    AreaPtr area(new ReduceSpeedArea);
    area->reduceSpeedAreaID = areaId;
    area->name = QStringLiteral("减速区%1").arg(netId);
    area->location = 12.25 + netId;
    area->areaLength = 45.5;
    area->roadID = 30 + netId;
    area->laneNumber = 1;
    area->toLaneNumber = 2;
    // With an idBase of 100 the intervals get ids 100, 101 and 102 and cover 0 to 599, 600 to 1199
    // and 1200 to 1799. They are appended in ascending order of start time.
    for (int i = 0; i < 3; ++i) {
        auto* interval = new ReduceSpeedInterval;
        interval->intervalID = idBase + i;
        interval->reduceSpeedAreaID = areaId;
        interval->startTime = i * 600;
        interval->endTime = i * 600 + 599;
        // Interval i gets i vehicle types: none, one and two, so an area has three in all. The row
        // counts in the tests below rely on that total.
        for (int t = 0; i > 0 && t < i; ++t) {
            auto* type = new ReduceSpeedVehiType;
            // An idBase of 100 gives the type ids 110, 120 and 121. They stay unique within the
            // area because an interval never has ten types.
            type->reduceSpeedVehiTypeId = idBase + 10 * i + t;
            type->reduceSpeedAreaID = areaId;
            type->vehicleTypeCode = t + 1;
            // For network 1 the speeds are 9.25, 17.5 and 18.5. Steps of a quarter fit the two
            // decimals of the column and are exact in binary, so they survive the round trip
            // unchanged.
            type->avgSpeed = 8.25 * i + t + netId;
            type->speedSD = 1.5 + t;
            // The link is copied from the interval's id at this moment. A test that changes an
            // interval's id later leaves the old id in its vehicle types.
            type->reduceSpeedIntervalId = interval->intervalID;
            interval->vehiTypes.append(type);
        }
        area->intervals.append(interval);
    }
    return area;
}

// Network 1 with the writer's own transaction, network 2 (same ids) inside the caller's.
void roundTripAreas(QSqlDatabase& db)
{
    // Both areas share the area id, the interval ids and the type ids, so the second insert
    // succeeds only if the keys of all three tables include the network.
    AreaPtr first = makeArea(1, 3, 100);
    AreaPtr second = makeArea(2, 3, 100);
    EXPECT_TRUE(ZoneStoreV6(db, 1, 6).insertReduceSpeedArea(first.get(), true).recorded());
    // The writer is told not to manage a transaction for network 2, so the caller begins and
    // commits it. Nothing of that area is final until the commit below.
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(ZoneStoreV6(db, 2, 6).insertReduceSpeedArea(second.get(), false).recorded());
    ASSERT_TRUE(db.commit());
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());

    AreaPtr read1(ZoneStoreV6(db, 1, 6).reduceSpeedArea(3).recorded());
    AreaPtr read2(ZoneStoreV6(db, 2, 6).reduceSpeedArea(3).recorded());
    // Both pointers must be checked before the comparisons dereference them.
    ASSERT_TRUE(read1 && read2);
    dbcompare::expectSameReduceSpeedArea(*first, *read1);
    dbcompare::expectSameReduceSpeedArea(*second, *read2);
    // Null is expected both for a network without areas and for an id that the network does not
    // have.
    EXPECT_FALSE(ZoneStoreV6(db, 3, 6).reduceSpeedArea(3).recorded());
    EXPECT_FALSE(ZoneStoreV6(db, 1, 6).reduceSpeedArea(4).recorded());

    // The 99 already in the list must stay in front, since the lister appends to what the caller
    // passes and does not clear it.
    QList<long> ids{99};
    EXPECT_TRUE(ZoneStoreV6(db, 1, 6).reduceSpeedAreaIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{99, 3}));
}

// With its own transaction a failed row leaves nothing of the area behind.
void failingWriterRollsBack(QSqlDatabase& db)
{
    // Area 7 with ids from 200 upwards does not meet the rows of roundTripAreas, which the
    // PostgreSQL case leaves in the same database.
    AreaPtr area = makeArea(1, 7, 200);
    // The third interval takes id 201 from the second. The clash comes only at the last interval,
    // so there are earlier rows of the area for the rollback to remove.
    area->intervals[2]->intervalID = area->intervals[1]->intervalID; // duplicate key
    EXPECT_FALSE(ZoneStoreV6(db, 1, 6).insertReduceSpeedArea(area.get(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // The three counts cover every table the writer fills. One left-over row in any of them would
    // mean that part of the area was kept.
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from ReduceSpeedArea where reduceSpeedAreaID = 7")), 0);
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from ReduceSpeedInterval where reduceSpeedAreaID = 7")), 0);
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from ReduceSpeedVehiType where reduceSpeedAreaID = 7")), 0);
    // The connection is usable again: a sound area is written afterwards.
    DBTools::mlCallDbResult.clear();
    // Writing through the same connection with a transaction of its own again shows that the
    // failed call ended the one it had begun.
    AreaPtr sound = makeArea(1, 8, 300);
    EXPECT_TRUE(ZoneStoreV6(db, 1, 6).insertReduceSpeedArea(sound.get(), true).recorded());
    AreaPtr read(ZoneStoreV6(db, 1, 6).reduceSpeedArea(8).recorded());
    ASSERT_TRUE(read);
    dbcompare::expectSameReduceSpeedArea(*sound, *read);
}

// ------------------------------------------------------------------------------------
// SQLite
// ------------------------------------------------------------------------------------

class DbV6Zones : public kovatest::Test
{
protected:
    // Each test gets a database in the bare schema-6 form and runs addZoneUpgrade itself where it
    // needs the newer columns. Only networks 1 and 2 are registered, and the tests use network 3
    // as one without data.
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6zones"));
        // GoogleTest does not run the test body after a fatal failure in SetUp, so no test works
        // on a closed connection.
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
    }

    QSqlDatabase mDb;
};

TEST_F(DbV6Zones, AccidentZonesWithLanesAndIntervalsInOrder)
{
    // The upgrade has to come first, because the inserts name the timing columns and the rebuilt
    // interval table.
    addZoneUpgrade(mDb, true);
    addAccidentZones(mDb);
    expectAccidentZones(mDb);
}

TEST_F(DbV6Zones, LaneNumberTextsOfIntervals)
{
    addZoneUpgrade(mDb, true);
    exec(mDb, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                             "roadType) values(1, 1, 'z', 0, 10, 1, 'link')"));
    struct Case
    {
        const char* text;
        QList<int> lanes;
    };
    // Only text holding a JSON array yields lanes, in the order of the array. Empty text, a JSON
    // object and text that is not JSON all give an empty list, and the interval itself is still
    // read.
    const Case cases[] = {
        {"[1,2,3]", {1, 2, 3}}, {"[3,1]", {3, 1}}, {"", {}}, {"{\"lanes\":[1]}", {}}, {"not json", {}}, {"[]", {}},
    };
    // The counter serves as start time and, plus one, as interval id. As the reader orders
    // intervals by start time, interval i of the zone belongs to case i.
    int start = 0;
    for (const Case& c : cases) {
        QSqlQuery query(mDb);
        query.prepare(QStringLiteral("insert into AccidentZoneInterval(netId, intervalID, accidentZoneID, startTime, "
                                     "endTime, zoneLength, location, limitedSpeed, controlLength, "
                                     "lAccidentZoneWithLaneNumber) values(1, :id, 1, :start, 0, 0, 0, 0, 0, :text)"));
        query.bindValue(QStringLiteral(":id"), start + 1);
        query.bindValue(QStringLiteral(":start"), start);
        // The text is bound as a value, so the quotes and braces in the cases need no escaping in
        // the statement.
        query.bindValue(QStringLiteral(":text"), QString::fromUtf8(c.text));
        ASSERT_TRUE(query.exec());
        ++start;
    }
    std::unique_ptr<AccidentZone> zone(ZoneStoreV6(mDb, 1, 6).accidentZone(1).recorded());
    ASSERT_TRUE(zone);
    // The sizes must agree before the loop uses the interval index on the array of cases.
    ASSERT_EQ(zone->intervals.size(), int(std::size(cases)));
    for (int i = 0; i < zone->intervals.size(); ++i)
        EXPECT_EQ(zone->intervals[i]->param->laneNumbers, cases[i].lanes) << cases[i].text;
}

TEST_F(DbV6Zones, AccidentZoneOfAnOlderFileReadsMissingColumnsAsZero)
{
    // No upgrade: no timing columns and no interval table. The zone is still read, with
    // duration 0 replacing the record's default, and without intervals.
    exec(mDb, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                             "roadType) values(1, 2, 'old', 1.5, 10, 3, 'link')"));
    std::unique_ptr<AccidentZone> zone(ZoneStoreV6(mDb, 1, 6).accidentZone(2).recorded());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->name, QStringLiteral("old"));
    EXPECT_EQ(zone->mDuration, 0);
    EXPECT_EQ(zone->startTime, 0);
    // The value is 0 and not the 20.0 that the upgrade sets as the column default, because a
    // column default has no effect while the column does not exist.
    EXPECT_DOUBLE_EQ(zone->limitedSpeed, 0);
    EXPECT_TRUE(zone->intervals.isEmpty());
}

TEST_F(DbV6Zones, LimitedZonesTruncateTheRoadId)
{
    addLimitedZones(mDb);
    expectLimitedZones(mDb);
}

TEST_F(DbV6Zones, RoadWorkZonesWithEveryColumn)
{
    // Passing true is required here: the full insert names all the road-work columns that the
    // upgrade adds.
    addZoneUpgrade(mDb, true);
    addRoadWorkZones(mDb, true);
    expectRoadWorkZones(mDb);
}

TEST_F(DbV6Zones, RoadWorkZoneWithoutTheUpgradeColumnsReadsZerosAndEmptyNames)
{
    // The upgrade is deliberately not run, so RoadWorkZone lacks the columns and the insert names
    // only those of the bare file.
    addRoadWorkZones(mDb, false);
    std::unique_ptr<RoadWorkZone> zone(ZoneStoreV6(mDb, 2, 6).roadWorkZone(4).recorded());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->name, QStringLiteral("rw2"));
    EXPECT_EQ(zone->roadID, 12);
    EXPECT_EQ(zone->duration, 0);
    EXPECT_EQ(zone->startTime, 0);
    EXPECT_FALSE(zone->borrowed || zone->dispUpCautionLogo || zone->dispUpTransitionLogo || zone->dispBufferLogo ||
                 zone->dispDownTransitionLogo || zone->dispTerminationLogo);
    EXPECT_DOUBLE_EQ(zone->upCautionLength, 0);
    // The names are empty and not the upgrade's defaults such as 'fence', which exist only once
    // the columns have been added.
    for (const QString& name :
         {zone->roadWorkZoneStartName, zone->confluenceName, zone->limitedSpeedName, zone->driveName, zone->fenceName,
          zone->roadWorkZoneEndName, zone->removeLimitedSpeedName})
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();
    EXPECT_EQ(zone->createCPUTime, 0);
    ASSERT_EQ(zone->lanes.size(), 1);
    EXPECT_EQ(zone->lanes[0]->laneNumber, 2);
}

TEST_F(DbV6Zones, ReconstructionsWithPointsInTheirOrder)
{
    addReconstructions(mDb);
    expectReconstructions(mDb);
}

TEST_F(DbV6Zones, IdListersAppendAscendingIdsOfTheirNetwork)
{
    addZoneUpgrade(mDb, false);
    for (int net : {1, 2}) {
        // Ids 4 and 17 exist in both networks, while 30 belongs to network 1 and 31 to network 2.
        // They are inserted out of order, so the test covers both the sorting and the network
        // filter.
        for (int id : {net == 1 ? 30 : 31, 4, 17}) {
            exec(mDb, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, "
                                     "roadId, roadType) values(%1, %2, 'a', 0, 1, 1, 'link')")
                          .arg(net)
                          .arg(id));
            exec(mDb, QStringLiteral("insert into LimitedZone(NetId, limitedZoneId, name, location, zoneLength, "
                                     "limitSpeed, roadId, roadType) values(%1, %2, 'l', 0, 1, 1, 1, 'link')")
                          .arg(net)
                          .arg(id));
            exec(mDb, QStringLiteral("insert into RoadWorkZone(netId, roadWorkZoneId, name, location, zoneLength, "
                                     "limitSpeed, roadID, roadName, roadType) values(%1, %2, 'r', 0, 1, 1, 1, '', "
                                     "'link')")
                          .arg(net)
                          .arg(id));
            exec(mDb, QStringLiteral("insert into Reconstruction(NetId, reconstructionId, roadWorkZoneId, "
                                     "limitedZoneId, passagewayLength, R, V, phih, ih, Da, Dn, Dc, length, "
                                     "startDateTime, endDateTime, borrowedNum) values(%1, %2, 0, 0, 0, 0, 0, 0, 0, 0, "
                                     "0, 0, 0, 0, 0, 1)")
                          .arg(net)
                          .arg(id));
            exec(mDb, QStringLiteral("insert into ReduceSpeedArea(NetId, reduceSpeedAreaID, name, location, "
                                     "areaLength, roadID, laneNumber, toLaneNumber) values(%1, %2, 'x', 0, 1, 1, 1, 1)")
                          .arg(net)
                          .arg(id));
        }
    }
    using Lister = StoreReply<bool> (ZoneStore::*)(QList<long>&);
    // The table pairs a label with a pointer to a ZoneStore member, so the same checks run for all
    // five listers. Such a pointer can be applied to a ZoneStoreV6 object because that class
    // derives from ZoneStore.
    const struct
    {
        const char* name;
        Lister lister;
    } listers[] = {
        {"accident", &ZoneStore::accidentZoneIds},         {"limited", &ZoneStore::limitedZoneIds},
        {"road work", &ZoneStore::roadWorkZoneIds},        {"reconstruction", &ZoneStore::reconstructionIds},
        {"reduced speed", &ZoneStore::reduceSpeedAreaIds},
    };
    for (const auto& entry : listers) {
        SCOPED_TRACE(entry.name);
        QList<long> ids{50, 2};
        // The parentheses around the .* expression are needed, since a function call binds more
        // tightly than the member pointer operator.
        EXPECT_TRUE((ZoneStoreV6(mDb, 2, 6).*entry.lister)(ids).recorded());
        EXPECT_EQ(ids, (QList<long>{50, 2, 4, 17, 31})); // not sorted together, not cleared
        ids.clear();
        // A network without zones is a success with an empty list, not a failure.
        EXPECT_TRUE((ZoneStoreV6(mDb, 3, 6).*entry.lister)(ids).recorded());
        EXPECT_TRUE(ids.isEmpty());
    }
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());
}

TEST_F(DbV6Zones, IdListersReportAFailedSelect)
{
    // Tables holding child rows are dropped before the tables they belong to, and Reconstruction
    // before the two zone tables whose ids it holds. This order also works where foreign keys are
    // enforced.
    for (const char* table : {"AccidentZoneWithLane", "AccidentZone", "LimitedZoneWithLane", "PassagewayLanePoint",
                              "Reconstruction", "LimitedZone", "RoadWorkZoneWithLane", "RoadWorkZone",
                              "ReduceSpeedVehiType", "ReduceSpeedInterval", "ReduceSpeedArea"})
        exec(mDb, QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
    QList<long> ids{7};
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).accidentZoneIds(ids).recorded());
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).limitedZoneIds(ids).recorded());
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).roadWorkZoneIds(ids).recorded());
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).reconstructionIds(ids).recorded());
    // Each of the four failed listers has recorded exactly one entry.
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 4);
    // The reduced-speed lister answers true whatever happened.
    EXPECT_TRUE(ZoneStoreV6(mDb, 1, 6).reduceSpeedAreaIds(ids).recorded());
    // The failed calls neither cleared the list nor added to it, so the caller's 7 is still its
    // only element.
    EXPECT_EQ(ids, QList<long>{7});
    // Readers give null without recording anything.
    EXPECT_EQ(ZoneStoreV6(mDb, 1, 6).accidentZone(1).recorded(), nullptr);
    EXPECT_EQ(ZoneStoreV6(mDb, 1, 6).roadWorkZone(1).recorded(), nullptr);
    EXPECT_EQ(ZoneStoreV6(mDb, 1, 6).reduceSpeedArea(1).recorded(), nullptr);
    // The count is still 4, so null from a reader can mean either a missing row or a failed
    // select, and the recorded results do not tell which.
    EXPECT_EQ(DBTools_V6::mlCallDbResult.size(), 4);
}

TEST_F(DbV6Zones, ReducedSpeedAreasOfTwoNetworksRoundTrip)
{
    addZoneUpgrade(mDb, false);
    roundTripAreas(mDb);
    // These are the three vehicle types that makeArea creates: none, one and two for its three
    // intervals.
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedVehiType where NetId = 2")), 3);
}

TEST_F(DbV6Zones, FailingWriterWithItsOwnTransactionRollsBack)
{
    addZoneUpgrade(mDb, false);
    failingWriterRollsBack(mDb);
}

TEST_F(DbV6Zones, FailingRowInsideTheCallersTransactionLeavesTheOtherRows)
{
    addZoneUpgrade(mDb, false);
    AreaPtr area = makeArea(1, 7, 200);
    // The second interval takes id 200 from the first, so its insert fails while the first and
    // third can still be written.
    area->intervals[1]->intervalID = area->intervals[0]->intervalID; // duplicate key
    ASSERT_TRUE(mDb.transaction());
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).insertReduceSpeedArea(area.get(), false).recorded());
    // The commit succeeds because SQLite undoes only the statement that broke the key and keeps
    // the transaction open. PostgreSQL would refuse further statements after such an error, so
    // this behaviour is checked on SQLite only.
    ASSERT_TRUE(mDb.commit());
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 1);
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedArea where reduceSpeedAreaID = 7")), 1);
    // The first and third intervals are stored; the duplicate is the one row missing.
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedInterval where reduceSpeedAreaID = 7")), 2);
    // All three vehicle types are present, including the one of the failed interval. The writer
    // therefore carries on after a failed row when the transaction is the caller's, and reports
    // the failure only through its answer and the single recorded entry.
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedVehiType where reduceSpeedAreaID = 7")), 3);
}

TEST_F(DbV6Zones, WriterOnATableWithoutIdColumnsFailsAndLeavesNothing)
{
    // The bare template's vehicle-type speeds have no id and interval columns.
    AreaPtr area = makeArea(1, 5, 400);
    // No key is duplicated here; the failure comes from columns that the table lacks. The zero
    // counts below show that the rollback works for this kind of error as well.
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).insertReduceSpeedArea(area.get(), true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedArea")), 0);
    EXPECT_EQ(count(mDb, QStringLiteral("select count(*) from ReduceSpeedInterval")), 0);
    // A null area is answered with false and is not dereferenced.
    EXPECT_FALSE(ZoneStoreV6(mDb, 1, 6).insertReduceSpeedArea(nullptr, true).recorded());
}

// ------------------------------------------------------------------------------------
// PostgreSQL
// ------------------------------------------------------------------------------------

class DbV6ZonesPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6ZonesPostgres() : PostgresV6Test(QStringLiteral("dbv6zones_pg")) {}
};

TEST_F(DbV6ZonesPostgres, EveryZoneKindOfTwoNetworks)
{
    QSqlDatabase& db = mPg->db();
    // addZoneUpgrade is not called, as its statements are written for an SQLite file. The inserts
    // name the upgrade columns all the same, so the PostgreSQL schema must already have them.
    addAccidentZones(db);
    addLimitedZones(db);
    addRoadWorkZones(db, true);
    addReconstructions(db);
    expectAccidentZones(db);
    expectLimitedZones(db);
    expectRoadWorkZones(db);
    expectReconstructions(db);
    QList<long> ids;
    EXPECT_TRUE(ZoneStoreV6(db, 1, 6).accidentZoneIds(ids).recorded());
    // Zone 5 is in both networks but is listed once, and zone 6 belongs to network 1 alone.
    EXPECT_EQ(ids, (QList<long>{5, 6}));
}

TEST_F(DbV6ZonesPostgres, ReducedSpeedAreasRoundTripAndRollBack)
{
    // The round trip must run first: it expects area 3 to be the only one of network 1, and
    // failingWriterRollsBack leaves area 8 in the same database.
    roundTripAreas(mPg->db());
    failingWriterRollsBack(mPg->db());
}

} // namespace
