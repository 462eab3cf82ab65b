// Zone and detector writers and readers of DBTools on a fresh copy of the schema-5
// template (the detector and reduced-speed area round trips every back end shares are in
// test_db_roundtrips_facilities): missing rows, the network id a single-network file
// ignores, the replace semantics of an area's interval and speed rows, read-only cases of
// accident, limited and road-work zones and reconstructions written with plain SQL, the id listers (also on a
// file without the optional zone tables), own-transaction roll-back, and the hand-over to
// the multi-network layer on a schema-6 file.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

#include "AccidentZone.h"
#include "AccidentZoneInterval.h"
#include "DBTools.h"
#include "DBTools_V6.h"
#include "DbSchema.h"
#include "DetectorStore.h"
#include "KovaTestSupport.h"
#include "LimitedZone.h"
#include "NetworkFile.h"
#include "NetworkStores.h"
#include "PassagewayLanePoint.h"
#include "Reconstruction.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadWorkZone.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneLane.h"
#include "ZoneStore.h"
#include "ZoneStoreV6.h"
#include "test_db_core_support.h"
#include "test_db_record_compare.h"
#include "test_db_v6_support.h"
#include "test_db_zones_support.h"

namespace test_db_zones {

using dbcoretest::exec;
using dbcoretest::scalar;

// An empty where gives a plain count of the whole table; otherwise the condition is appended after
// the word where, so callers pass the bare condition such as NetId = 2. Both texts go into the
// statement unquoted and unchecked, so they have to be valid SQL as they stand.
int countOf(QSqlDatabase& db, const QString& table, const QString& where = QString())
{
    // The two-argument form of arg fills both placeholders in one pass, so a percent sign followed
    // by a digit inside the condition is not taken for a placeholder.
    return scalar(db, QStringLiteral("select count(*) from %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
        .toInt();
}

using dbzonestest::makeArea;

// Each test gets a fresh copy of the schema-5 template opened as gDB.
class DbZonesTest : public kovatest::Test
{
protected:
    // The order matters: the template is copied to the path, that copy is opened as gDB, and the
    // version is selected on the open connection before a test uses the stores. A failed ASSERT
    // here ends SetUp and googletest then skips the test body, so no test runs on a half-prepared
    // database.
    void SetUp() override
    {
        mPath = kovatest::tempRoot() + QStringLiteral("/zones.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), mPath, &error))
            << error.toStdString();
        // gDB is shared with code outside the fixture, so it has to point at this test's copy
        // before the first statement runs.
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, mPath, true));
        // The expectations below are those of the single-network layer; with a version of 6 or
        // more the stores would filter by network and the tests that pass odd network ids would
        // fail.
        ASSERT_EQ(DBTools::selectDbVersion(gDB), 5);
        // The interval table of accident zones is added when a file is opened; make sure
        // it is there whatever the upgrade does.
        exec(gDB, QStringLiteral("CREATE TABLE IF NOT EXISTS AccidentZoneInterval (intervalID Bigint not null, "
                                 "accidentZoneID Bigint not null, startTime Bigint not null, endTime Bigint not "
                                 "null, zoneLength Numeric(9, 3) not null, location Numeric(9, 3) not null, "
                                 "limitedSpeed Numeric(9, 2) not null, controlLength Numeric(9, 2) not null, "
                                 "lAccidentZoneWithLaneNumber TEXT not null, primary key (intervalID))"));
    }

    // A link row and a connector row that detectors can stand on.
    void addRoads(long linkId, long connectorId)
    {
        // Two things vary between callers at most: the ids. The remaining values are fixed
        // fillers, here two lanes on a link of length 100, because the listers are tested on
        // whether the road row exists.
        exec(gDB, QStringLiteral("insert into Link(LinkID, NetId, StartNodeID, EndNodeID, laneNumber, LaneWidth, "
                                 "LaneColor, LinkType, Length, DesiredSpeed, MinSpeed) values(%1, 0, 1, 2, 2, "
                                 "3.5, '#FFFFFF', 'Freeway', 100, 20, 0)")
                      .arg(linkId));
        // The first arg call fills %1 with the connector id, the second puts the link id into both
        // places of %2. The connector therefore starts and ends on the same link, and one link row
        // is enough: addRoads(7, 70) stores link 7 and connector 70 from 7 to 7.
        exec(gDB, QStringLiteral("insert into Connector(ConnID, StartLinkID, EndLinkID, ConnName, DesiredSpeed) "
                                 "values(%1, %2, %2, 'c', 20)")
                      .arg(connectorId)
                      .arg(linkId));
    }

    // Path of the database copy that SetUp makes and opens.
    QString mPath;
};

// ------------------------------------------------------------------------------------
// Detectors
// ------------------------------------------------------------------------------------

TEST_F(DbZonesTest, MissingDetectorRowsGiveNullOrDefaults)
{
    // A default-constructed object supplies the expected values, so the test keeps holding if a
    // default in the class changes.
    const VehicleDrivInfoCollector defaults;
    // The collector comes back by value, so a missing row cannot show itself as null. A caller can
    // tell it only by the fields still having their defaults.
    const VehicleDrivInfoCollector c = NetworkStores(gDB, 0).detectorStore().collector(99).recorded();
    EXPECT_EQ(c.collecterID, defaults.collecterID);
    EXPECT_EQ(c.name, defaults.name);
    EXPECT_EQ(c.dataInterval, defaults.dataInterval);

    // The reader hands out a raw pointer that the caller has to free, hence the unique_ptr here
    // and in the tests below.
    std::unique_ptr<VehicleQueueCounter> q(NetworkStores(gDB, 0).detectorStore().queueCounter(99).recorded());
    ASSERT_NE(q, nullptr); // never null
    const VehicleQueueCounter counterDefaults;
    EXPECT_EQ(q->queueCounterID, 0);
    EXPECT_DOUBLE_EQ(q->maxQueueLength, counterDefaults.maxQueueLength);

    // These two readers signal a missing row with null, unlike the queue counter above, so their
    // callers have to test the pointer before using it.
    EXPECT_EQ(NetworkStores(gDB, 0).detectorStore().travelDetector(99).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).detectorStore().vehicleDetector(99).recorded(), nullptr);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()); // readers record nothing
}

// The second argument of the insert methods decides who owns the transaction. With true the store
// opens one and undoes it on failure; with false the caller decides what happens to the rows
// already written. Both ways are checked here, each with a repeated key as the failure.
TEST_F(DbZonesTest, FailedRowRollsTheOwnTransactionBack)
{
    // The second vehicle-type row repeats a key: nothing of the detector stays.
    VehicleDetector detector;
    detector.vehicleDetectorId = 31;
    detector.name = QStringLiteral("d");
    detector.type = QStringLiteral("t");
    VehicleType type;
    type.vehicleTypeCode = 2;
    // Both entries carry code 2 for the same detector 31, so the first can be stored and the
    // second collides with it.
    detector.vehicleTypes = {type, type};
    EXPECT_FALSE(NetworkStores(gDB, 0).detectorStore().insertVehicleDetector(&detector, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    // Zero in both tables shows that the roll-back covers the detector row as well as the first
    // vehicle-type row, not just the row that failed.
    EXPECT_EQ(countOf(gDB, QStringLiteral("VehicleDetector")), 0);
    EXPECT_EQ(countOf(gDB, QStringLiteral("DetectorVehiType")), 0);

    // A second save of an area with its own transaction fails on the area row and leaves
    // the stored intervals and speeds as they were.
    auto area = makeArea(4);
    ASSERT_TRUE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(area.get(), true).recorded());
    // The list of recorded errors grows across calls. It is emptied so that the size checked below
    // counts the second save alone.
    DBTools::mlCallDbResult.clear();
    // Same area id with another speed argument: the key still collides, while a speed row that
    // slipped through would no longer read 8.5.
    auto changed = makeArea(4, 5.0);
    EXPECT_FALSE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(changed.get(), true).recorded());
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 1);
    EXPECT_DOUBLE_EQ(
        scalar(gDB, "select avgSpeed from ReduceSpeedVehiType where reduceSpeedVehiTypeId = 400").toDouble(), 8.5);

    // The same failures inside the caller's transaction leave the decision to the caller.
    DBTools::mlCallDbResult.clear();
    // Apart from the id the detector keeps its defaults; the key is all this part needs.
    VehicleTravelDetector travel;
    travel.detectorId = 41;
    // The test opens the transaction itself and passes false to both inserts, so the store must
    // neither commit nor roll back.
    ASSERT_TRUE(gDB.transaction());
    EXPECT_TRUE(NetworkStores(gDB, 0).detectorStore().insertTravelDetector(&travel, false).recorded());
    // The same record again repeats key 41. The failure is reported through the return value and
    // the error list, yet the transaction stays usable: the commit below succeeds and the first
    // row is kept.
    EXPECT_FALSE(NetworkStores(gDB, 0).detectorStore().insertTravelDetector(&travel, false).recorded());
    ASSERT_TRUE(gDB.commit());
    EXPECT_EQ(countOf(gDB, QStringLiteral("VehicleTravelDetector")), 1);
    // One entry, from the second insert; the successful first one adds nothing.
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 1);

    // Null records are refused without writing.
    EXPECT_FALSE(NetworkStores(gDB, 0).detectorStore().insertVehicleDetector(nullptr, true).recorded());
    EXPECT_FALSE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(nullptr, true).recorded());
    EXPECT_FALSE(NetworkStores(gDB, 0).detectorStore().insertQueueCounter(nullptr, false).recorded());
}

// ------------------------------------------------------------------------------------
// Reduced-speed areas
// ------------------------------------------------------------------------------------

// A single-network file ignores the network id the readers are given.
TEST_F(DbZonesTest, ReadersIgnoreTheNetworkId)
{
    // Everything is written through network 0 and read through stores made for 5 and 9. Had the
    // readers filtered by that number, the collector would come back with defaults and the area as
    // null.
    VehicleDrivInfoCollector collector;
    collector.collecterID = 11;
    collector.name = QStringLiteral("采集器");
    collector.dataInterval = 120;
    ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertCollector(collector, true).recorded());
    // The non-ASCII name is part of the comparison, so the text has to survive the trip through
    // the database too.
    dbcompare::expectSameCollector(collector, NetworkStores(gDB, 5).detectorStore().collector(11).recorded());
    auto area = makeArea(3);
    ASSERT_TRUE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(area.get(), true).recorded());
    dbzonestest::AreaPtr read(NetworkStores(gDB, 9).zoneStore().reduceSpeedArea(3).recorded());
    ASSERT_NE(read, nullptr);
    dbcompare::expectSameReduceSpeedArea(*area, *read);
    // The lister has to ignore the network id in the same way as the reader, or a loader would
    // find no ids to read.
    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 9).zoneStore().reduceSpeedAreaIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{3});
}

TEST_F(DbZonesTest, SavingAnAreaAgainReplacesItsIntervalAndSpeedRows)
{
    // Inside the caller's transaction (as the saver runs it): the area row repeats its key
    // and fails, the interval and speed rows replace the stored ones.
    auto area = makeArea(6);
    // With false the store does no roll-back of its own, which is what lets the replaced rows
    // below survive the failed area row.
    ASSERT_TRUE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(area.get(), false).recorded());
    auto changed = makeArea(6, 2.0);
    // Marks the second interval, so the check on interval 61 can tell the new row from the stored
    // one.
    changed->intervals[1]->endTime = 1500;
    // The result is false although rows were replaced. False therefore means that at least one
    // statement failed, not that nothing was written.
    EXPECT_FALSE(NetworkStores(gDB, 0).zoneStore().insertReduceSpeedArea(changed.get(), false).recorded());
    // The interval and speed rows reuse ids that are already stored. Had they been plainly
    // inserted, each collision would have added an entry of its own.
    ASSERT_EQ(DBTools::mlCallDbResult.size(), 1); // only the area row
    EXPECT_EQ(countOf(gDB, QStringLiteral("ReduceSpeedArea")), 1);
    // One area holds two intervals and four speed rows, so unchanged counts mean the second save
    // replaced rows and neither added nor lost some.
    EXPECT_EQ(countOf(gDB, QStringLiteral("ReduceSpeedInterval")), 2);
    EXPECT_EQ(countOf(gDB, QStringLiteral("ReduceSpeedVehiType")), 4);
    // The value 1500 was set on the second interval of the changed area, so reading it back proves
    // that the new rows are the ones kept.
    EXPECT_EQ(scalar(gDB, "select endTime from ReduceSpeedInterval where intervalID = 61").toInt(), 1500);
    EXPECT_DOUBLE_EQ(
        scalar(gDB, "select avgSpeed from ReduceSpeedVehiType where reduceSpeedVehiTypeId = 602").toDouble(), 10.5);
}

// ------------------------------------------------------------------------------------
// Zones written by the facility items (plain SQL here)
// ------------------------------------------------------------------------------------

TEST_F(DbZonesTest, AccidentZoneWithLanesAndIntervals)
{
    // The fractions used, such as 12.5 and 40.25, are exact in binary, so they lose nothing in the
    // float fields of the zone.
    exec(gDB, QStringLiteral("insert into AccidentZone(accidentZoneId, name, location, zoneLength, roadId, roadType, "
                             "duration, startTime, limitedSpeed) values(5, '事故区', 12.5, 40.25, 7, 'connector', "
                             "900, 60, 4.5)"));
    // Lanes go in as 3, 1, 2. Reading them back as 1, 2, 3 then comes from the reader's sorting
    // and not from the order of insertion.
    for (const char* row : {"(5, 3, -1)", "(5, 1, -1)", "(5, 2, -1)"})
        exec(gDB, QStringLiteral("insert into AccidentZoneWithLane(accidentZoneId, laneNumber, toLaneNumber) values") +
                      QLatin1String(row));
    // One stored interval together with the lane numbers the reader should make of its text, so
    // that input and expectation stay side by side.
    struct IntervalRow
    {
        int id;
        int start;
        // Text for the lAccidentZoneWithLaneNumber column, a JSON array in the normal case.
        const char* lanes;
        // The order of the array counts: "[3,1]" has to come back as 3, 1 and is not sorted,
        // unlike the lanes of the zone itself.
        QList<int> expected;
    };
    // Inserted in the order 3, 1, 2, 4 with starts 600, 0, 300, 900. Sorted by start this gives 1,
    // 2, 3, 4, the order expected below.
    const IntervalRow rows[] = {
        {3, 600, "[3,1]", {3, 1}},
        {1, 0, "[1,2,3]", {1, 2, 3}},
        {2, 300, "{\"a\":1}", {}}, // not an array: no lane numbers
        {4, 900, "", {}},
    };
    for (const IntervalRow& row : rows) {
        QSqlQuery insert(gDB);
        // Bound values carry the lane text unchanged, including the quotes and braces of the row
        // that is not an array.
        insert.prepare(
            QStringLiteral("insert into AccidentZoneInterval(intervalID, accidentZoneID, startTime, endTime, "
                           "zoneLength, location, limitedSpeed, controlLength, "
                           "lAccidentZoneWithLaneNumber) values(:id, 5, :start, :end, 20.5, 3.25, 2.5, "
                           "45.5, :lanes)"));
        insert.bindValue(QStringLiteral(":id"), row.id);
        insert.bindValue(QStringLiteral(":start"), row.start);
        // Ends lie 299 after the start, so interval 1 covers 0 to 299 and interval 2 begins at
        // 300. The intervals do not overlap, and the end can be checked below from the start
        // alone.
        insert.bindValue(QStringLiteral(":end"), row.start + 299);
        insert.bindValue(QStringLiteral(":lanes"), QString::fromUtf8(row.lanes));
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    }

    // The second pass asks for network 3 and must give the same zone, since a schema-5 file holds
    // a single network.
    for (long netId : {0L, 3L}) {
        std::unique_ptr<AccidentZone> zone(NetworkStores(gDB, netId).zoneStore().accidentZone(5).recorded());
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->accidentZoneId, 5);
        EXPECT_EQ(zone->name, QStringLiteral("事故区"));
        EXPECT_FLOAT_EQ(zone->location, 12.5f);
        EXPECT_FLOAT_EQ(zone->zoneLength, 40.25f);
        EXPECT_EQ(zone->roadId, 7);
        EXPECT_EQ(zone->roadType, QStringLiteral("connector"));
        EXPECT_EQ(zone->mDuration, 900);
        EXPECT_EQ(zone->startTime, 60);
        EXPECT_DOUBLE_EQ(zone->limitedSpeed, 4.5);
        // The size is asserted before the loop, because indexing past the end of a shorter list
        // would crash the test instead of failing it. The same holds for the intervals below.
        ASSERT_EQ(zone->lanes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(zone->lanes[i]->zoneId, 5);
            EXPECT_EQ(zone->lanes[i]->laneNumber, i + 1); // ordered by lane number
            EXPECT_EQ(zone->lanes[i]->toLaneNumber, -1);
        }
        ASSERT_EQ(zone->intervals.size(), 4);
        const int expectedOrder[] = {1, 2, 3, 4}; // by start time
        for (int i = 0; i < 4; ++i) {
            const AccidentZoneInterval* interval = zone->intervals[i];
            EXPECT_EQ(interval->mIntervalId, expectedOrder[i]);
            EXPECT_EQ(interval->mAccidentZoneId, 5);
            EXPECT_EQ(interval->mEndTime, interval->mStartTime + 299);
            EXPECT_FLOAT_EQ(interval->param->length, 20.5f);
            EXPECT_FLOAT_EQ(interval->param->location, 3.25f);
            EXPECT_DOUBLE_EQ(interval->param->limitedSpeed, 2.5);
            EXPECT_DOUBLE_EQ(interval->param->controlLength, 45.5);
            // The insert above has no such column, so true does not come from the stored row; an
            // interval that was read counts as applied.
            EXPECT_TRUE(interval->applied);
            // The rows array is in insertion order while the intervals are sorted, so the expected
            // lanes are looked up by id and not by index.
            for (const IntervalRow& row : rows) {
                if (row.id == interval->mIntervalId)
                    EXPECT_EQ(interval->param->laneNumbers, row.expected) << "interval " << row.id;
            }
        }
    }
    // Zones and intervals are numbered separately, and no zone 6 was stored; a missing zone gives
    // null.
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().accidentZone(6).recorded(), nullptr);

    QList<long> ids;
    // One id is expected although the zone has three lanes and four intervals: the lister gives
    // one entry per zone, not one per child row.
    EXPECT_TRUE(NetworkStores(gDB, 0).zoneStore().accidentZoneIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{5});
}

TEST_F(DbZonesTest, AccidentZoneWithoutIntervalTableStillReads)
{
    // Removes the table that SetUp made sure of, which gives the state of a file that never had
    // it. The zone row must still be read, with an empty interval list instead of a failure.
    exec(gDB, QStringLiteral("drop table AccidentZoneInterval"));
    // The limited speed is left out on purpose, so that the default of the column fills it.
    exec(gDB, QStringLiteral("insert into AccidentZone(accidentZoneId, name, location, zoneLength, roadId, roadType) "
                             "values(8, 'a', 1, 2, 3, 'link')"));
    std::unique_ptr<AccidentZone> zone(NetworkStores(gDB, 0).zoneStore().accidentZone(8).recorded());
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->intervals.isEmpty());
    EXPECT_TRUE(zone->lanes.isEmpty());
    EXPECT_DOUBLE_EQ(zone->limitedSpeed, 10.0); // the column default of the template
}

TEST_F(DbZonesTest, LimitedZoneCutsItsRoadIdAndOrdersItsLanes)
{
    // The road id is stored as 12.7 to show what the reader does with a fraction.
    exec(gDB, QStringLiteral("insert into LimitedZone(limitedZoneId, name, location, zoneLength, limitSpeed, roadId, "
                             "roadType) values(9, '限速区', 10.5, 50.25, 8.75, 12.7, 'link')"));
    // Lane 2 is stored before lane 1. Each has its own target lane, so a reader that sorted one
    // column without the other would be noticed: the pairs have to stay 1 to 3 and 2 to 4.
    exec(gDB, QStringLiteral("insert into LimitedZoneWithLane(limitedZoneId, laneNumber, toLaneNumber) values(9, 2, "
                             "4)"));
    exec(gDB, QStringLiteral("insert into LimitedZoneWithLane(limitedZoneId, laneNumber, toLaneNumber) values(9, 1, "
                             "3)"));
    std::unique_ptr<LimitedZone> zone(NetworkStores(gDB, 0).zoneStore().limitedZone(9).recorded());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->limitedZoneId, 9);
    EXPECT_EQ(zone->name, QStringLiteral("限速区"));
    EXPECT_DOUBLE_EQ(zone->location, 10.5);
    EXPECT_DOUBLE_EQ(zone->zoneLength, 50.25);
    EXPECT_DOUBLE_EQ(zone->limitSpeed, 8.75);
    // 12.7 is cut to 12; rounding would give 13 and point to another road.
    EXPECT_EQ(zone->roadId, 12);
    EXPECT_EQ(zone->roadType, QStringLiteral("link"));
    ASSERT_EQ(zone->lanes.size(), 2);
    EXPECT_EQ(zone->lanes[0]->laneNumber, 1);
    EXPECT_EQ(zone->lanes[0]->toLaneNumber, 3);
    EXPECT_EQ(zone->lanes[1]->laneNumber, 2);
    EXPECT_EQ(zone->lanes[1]->toLaneNumber, 4);
    EXPECT_EQ(zone->lanes[1]->zoneId, 9);
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().limitedZone(10).recorded(), nullptr);

    QList<long> ids;
    EXPECT_TRUE(NetworkStores(gDB, 0).zoneStore().limitedZoneIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{9});
}

TEST_F(DbZonesTest, RoadWorkZoneAndReconstructionReadEveryColumn)
{
    // The insert statements of this test name no columns, so the values follow the column order of
    // the template's tables. A column added to or moved in one of these tables means changing the
    // matching statement here.
    exec(gDB, QStringLiteral(
                  "insert into RoadWorkZone values(14, '施工区', 20.5, 80.25, 11.5, 7.9, '路', 'link', 1, 1.5, 2.5, "
                  "3.5, 4.5, 5.5, 1, 0, 1, 0, 1, 1200, 30, 's', 'c', 'l', 'd', 'f', 'e', 'r', 1700000000123)"));
    // Lane 2 goes in before lane 1, so the ascending order checked below has to come from the
    // reader.
    exec(gDB, QStringLiteral("insert into RoadWorkZoneWithLane values(14, 2, -1)"));
    exec(gDB, QStringLiteral("insert into RoadWorkZoneWithLane values(14, 1, -1)"));
    // The values from 1.5 to 8.5 are all different, so two columns swapped in the reader would
    // show up. Zone 14 is the one stored above; no limited zone 9 is inserted, as the reader hands
    // on that number without needing the row.
    exec(gDB, QStringLiteral("insert into Reconstruction values(15, 14, 9, 60.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, "
                             "8.5, 100, 2000, 2)"));
    // Point 52 has number 2 and is stored before point 51 with number 1, so the reader has to put
    // them in order.
    exec(gDB, QStringLiteral("insert into PassagewayLanePoint values(52, 15, 101, 1, 1.5, 2.5, 3.5, 2)"));
    exec(gDB, QStringLiteral("insert into PassagewayLanePoint values(51, 15, 101, 0, 0.5, 1.5, 2.5, 1)"));

    std::unique_ptr<RoadWorkZone> zone(NetworkStores(gDB, 0).zoneStore().roadWorkZone(14).recorded());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->roadWorkZoneId, 14);
    EXPECT_EQ(zone->name, QStringLiteral("施工区"));
    EXPECT_DOUBLE_EQ(zone->location, 20.5);
    EXPECT_DOUBLE_EQ(zone->zoneLength, 80.25);
    EXPECT_DOUBLE_EQ(zone->limitSpeed, 11.5);
    EXPECT_EQ(zone->roadID, 7); // 7.9 cut toward zero
    EXPECT_EQ(zone->roadName, QStringLiteral("路"));
    EXPECT_EQ(zone->roadType, QStringLiteral("link"));
    // The helper gets nothing but the zone, so its expected values are fixed inside it. Changing
    // the insert above may require changing the helper as well.
    dbzonestest::expectStoredRoadWorkDetails(*zone);
    EXPECT_EQ(zone->duration, 1200);
    EXPECT_EQ(zone->startTime, 30);
    EXPECT_EQ(zone->roadWorkZoneStartName, QStringLiteral("s"));
    ASSERT_EQ(zone->lanes.size(), 2);
    EXPECT_EQ(zone->lanes[0]->laneNumber, 1);
    EXPECT_EQ(zone->lanes[1]->laneNumber, 2);

    std::unique_ptr<Reconstruction> reconstruction(NetworkStores(gDB, 0).zoneStore().reconstruction(15).recorded());
    ASSERT_NE(reconstruction, nullptr);
    EXPECT_EQ(reconstruction->reconstructionId, 15);
    EXPECT_EQ(reconstruction->roadWorkZoneId, 14);
    EXPECT_EQ(reconstruction->limitedZoneId, 9);
    EXPECT_DOUBLE_EQ(reconstruction->passagewayLength, 60.5);
    EXPECT_DOUBLE_EQ(reconstruction->R, 1.5);
    EXPECT_DOUBLE_EQ(reconstruction->V, 2.5);
    EXPECT_DOUBLE_EQ(reconstruction->phih, 3.5);
    EXPECT_DOUBLE_EQ(reconstruction->ih, 4.5);
    EXPECT_DOUBLE_EQ(reconstruction->Da, 5.5);
    EXPECT_DOUBLE_EQ(reconstruction->Dn, 6.5);
    EXPECT_DOUBLE_EQ(reconstruction->Dc, 7.5);
    EXPECT_DOUBLE_EQ(reconstruction->length, 8.5);
    EXPECT_EQ(reconstruction->startDateTime, 100);
    EXPECT_EQ(reconstruction->endDateTime, 2000);
    EXPECT_EQ(reconstruction->borrowedNum, 2);
    ASSERT_EQ(reconstruction->passagewayLanePoints.size(), 2);
    const PassagewayLanePoint* first = reconstruction->passagewayLanePoints[0];
    EXPECT_EQ(first->passagewayLanePointId, 51); // ordered by number
    EXPECT_EQ(first->reconstructionId, 15);
    EXPECT_EQ(first->laneId, 101);
    EXPECT_EQ(first->status, 0);
    EXPECT_DOUBLE_EQ(first->x, 0.5);
    EXPECT_DOUBLE_EQ(first->y, 1.5);
    EXPECT_DOUBLE_EQ(first->z, 2.5);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(reconstruction->passagewayLanePoints[1]->number, 2);

    // Both readers answer an unknown id with null, as those of the accident and limited zones do.
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().roadWorkZone(99).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().reconstruction(99).recorded(), nullptr);
    QList<long> zoneIds;
    QList<long> reconstructionIds;
    // Each lister gives the id of its main row once, although two lanes and two lane points hang
    // on these rows.
    EXPECT_TRUE(NetworkStores(gDB, 0).zoneStore().roadWorkZoneIds(zoneIds).recorded());
    EXPECT_TRUE(NetworkStores(gDB, 0).zoneStore().reconstructionIds(reconstructionIds).recorded());
    EXPECT_EQ(zoneIds, QList<long>{14});
    EXPECT_EQ(reconstructionIds, QList<long>{15});
}

TEST_F(DbZonesTest, RoadWorkZoneOfAnOlderTableReadsMissingColumnsAsEmpty)
{
    // The template's table is replaced by one with eight columns, as against the 29 values of the
    // previous test. The reader must cope with the absent columns instead of failing the whole
    // zone.
    exec(gDB, QStringLiteral("drop table RoadWorkZoneWithLane"));
    exec(gDB, QStringLiteral("drop table RoadWorkZone"));
    exec(gDB, QStringLiteral("CREATE TABLE RoadWorkZone (roadWorkZoneId BIGINT not null, name VARCHAR(32) not null, "
                             "location Numeric(12, 2) not null, zoneLength Numeric(12, 2) not null, limitSpeed "
                             "Numeric(12, 2) not null, roadID BIGINT not null, roadName VARCHAR(32) null, roadType "
                             "VARCHAR(32) not null, primary key (roadWorkZoneId))"));
    // The road name is NULL, so the test covers a column that exists without a value next to
    // columns that do not exist.
    exec(gDB, QStringLiteral("insert into RoadWorkZone values(3, 'w', 1, 2, 3, 4, NULL, 'link')"));
    std::unique_ptr<RoadWorkZone> zone(NetworkStores(gDB, 0).zoneStore().roadWorkZone(3).recorded());
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->roadID, 4);
    // QString compares a null and an empty string as equal, so this accepts either; the point is
    // that no other text appears.
    EXPECT_EQ(zone->roadName, QString());
    // Absent columns read as the zero of their kind: 0 for numbers, false for flags, an empty
    // string for text.
    EXPECT_EQ(zone->duration, 0);
    EXPECT_FALSE(zone->borrowed);
    EXPECT_EQ(zone->fenceName, QString());
    EXPECT_EQ(zone->createCPUTime, 0);
    EXPECT_TRUE(zone->lanes.isEmpty()); // the lane table is gone: no lanes
}

// ------------------------------------------------------------------------------------
// Id listers
// ------------------------------------------------------------------------------------

TEST_F(DbZonesTest, DetectorListersSkipDetectorsOffStoredRoads)
{
    addRoads(7, 70);
    // Collectors and queue counters stand on one road and use startRoad; endRoad matters to travel
    // detectors alone.
    struct Row
    {
        long id;
        long startRoad;
        long endRoad;
    };
    // Roads: 7 is a link, 70 a connector, 8 and 80 are gone.
    const Row rows[] = {{1, 7, 70}, {2, 8, 7}, {3, 70, 80}, {4, 70, 7}};
    // Each row is stored as three kinds of detector under the same id, so the three listers can be
    // compared on the same roads.
    for (const Row& row : rows) {
        VehicleDrivInfoCollector collector;
        collector.collecterID = row.id;
        collector.roadID = row.startRoad;
        // The insert accepts a road that does not exist, as with road 8 in row 2. The filtering is
        // left to the listers.
        ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertCollector(collector, false).recorded());
        VehicleQueueCounter counter;
        counter.queueCounterID = row.id;
        counter.roadID = row.startRoad;
        ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertQueueCounter(&counter, false).recorded());
        VehicleTravelDetector travel;
        travel.detectorId = row.id;
        travel.startRoadId = row.startRoad;
        travel.teminalRoadId = row.endRoad;
        ASSERT_TRUE(NetworkStores(gDB, 0).detectorStore().insertTravelDetector(&travel, false).recorded());
    }
    QList<long> collectors;
    QList<long> counters;
    QList<long> travels;
    EXPECT_TRUE(NetworkStores(gDB, 0).detectorStore().collectorIds(collectors).recorded());
    EXPECT_TRUE(NetworkStores(gDB, 0).detectorStore().queueCounterIds(counters).recorded());
    EXPECT_TRUE(NetworkStores(gDB, 0).detectorStore().travelDetectorIds(travels).recorded());
    // Row 2 drops out because its road 8 is not stored. Rows 3 and 4 stay because road 70 is found
    // among the connectors, so both road tables are looked at.
    EXPECT_EQ(collectors, (QList<long>{1, 3, 4}));
    EXPECT_EQ(counters, (QList<long>{1, 3, 4}));
    // A travel detector needs both ends. Row 1 runs from 7 to 70 and row 4 from 70 to 7; row 2
    // starts on the missing 8, and row 3 ends on the missing 80.
    EXPECT_EQ(travels, (QList<long>{1, 4}));

    // Not listed, but still read when asked by id.
    std::unique_ptr<VehicleQueueCounter> counter(NetworkStores(gDB, 0).detectorStore().queueCounter(2).recorded());
    // This reader gives an object even for a missing row, so a non-null pointer would prove
    // nothing. The id 2 and the road 8 show that the stored row was found.
    EXPECT_EQ(counter->queueCounterID, 2);
    EXPECT_EQ(counter->roadID, 8);
}

TEST_F(DbZonesTest, ZoneListersOnAFileWithoutTheOptionalTables)
{
    // Tables whose rows refer to others are dropped first, such as the lane points before the
    // reconstructions and the lanes before their zones.
    for (const char* table :
         {"PassagewayLanePoint", "Reconstruction", "RoadWorkZoneWithLane", "RoadWorkZone", "AccidentZoneInterval",
          "AccidentZoneWithLane", "AccidentZone", "LimitedZoneWithLane", "LimitedZone"})
        exec(gDB, QStringLiteral("drop table %1").arg(QLatin1String(table)));

    using Lister = StoreReply<bool> (ZoneStore::*)(QList<long>&);
    // The four listers share one signature, so pointers to them let a single loop put the same
    // demands on each.
    const Lister listers[] = {&ZoneStore::accidentZoneIds, &ZoneStore::limitedZoneIds, &ZoneStore::roadWorkZoneIds,
                              &ZoneStore::reconstructionIds};
    for (Lister lister : listers) {
        // The list starts with a made-up id. Finding it unchanged shows that a lister neither
        // clears the caller's list nor adds to it when its table is absent.
        QList<long> ids{42};
        // A missing table counts as success with nothing to list. The parentheses around the
        // member selection are needed because a call binds tighter than the pointer-to-member
        // operator.
        EXPECT_TRUE((NetworkStores(gDB, 0).zoneStore().*lister)(ids).recorded());
        EXPECT_EQ(ids, QList<long>{42});
    }
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    // The readers follow the same rule and treat a missing table like a missing row.
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().accidentZone(1).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().limitedZone(1).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().roadWorkZone(1).recorded(), nullptr);
    EXPECT_EQ(NetworkStores(gDB, 0).zoneStore().reconstruction(1).recorded(), nullptr);
}

TEST_F(DbZonesTest, ZoneListerReportsAFailedStatement)
{
    // A table of that name without the id column: the statement fails and is recorded.
    exec(gDB, QStringLiteral("drop table Reconstruction"));
    // The table exists this time, so the tolerance for absent tables does not apply and the
    // failing select must be reported.
    exec(gDB, QStringLiteral("create table Reconstruction(other integer)"));
    QList<long> ids{1};
    // Compare with the absent table above: here the result is false and one error is recorded,
    // while the caller's list is left alone in both cases.
    EXPECT_FALSE(NetworkStores(gDB, 0).zoneStore().reconstructionIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{1});
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 1);
}

// ------------------------------------------------------------------------------------
// Schema 6: hand-over
// ------------------------------------------------------------------------------------

class DbZonesV6Test : public kovatest::Test
{
protected:
    // Prepares a multi-network database with networks 1 and 2, the two ids the tests below use. It
    // has its own connection, so these tests do not touch gDB.
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("zonesv6"));
        ASSERT_TRUE(mDb.isOpen());
        dbv6test::addNetworks(mDb, {1, 2});
        // A lower version would send the stores to the single-network layer, where the checks on
        // separate networks make no sense.
        ASSERT_GE(DBTools::selectDbVersion(mDb), 6);
    }

    // Connection to the schema-6 database; the tests pass it to NetworkStores in place of gDB.
    QSqlDatabase mDb;
};

TEST_F(DbZonesV6Test, WritersAndReadersHandOverToTheMultiNetworkLayer)
{
    dbzonestest::VehicleTypeTable types;
    VehicleDetector detector;
    detector.vehicleDetectorId = 3;
    detector.name = QStringLiteral("d");
    detector.type = QStringLiteral("t");
    VehicleType type;
    type.vehicleTypeCode = 2;
    detector.vehicleTypes.append(type);
    ASSERT_TRUE(NetworkStores(mDb, 2).detectorStore().insertVehicleDetector(&detector, true).recorded());
    // Counting with the condition on NetId proves that the network id given to the store reached
    // both the detector row and its vehicle-type row.
    EXPECT_EQ(countOf(mDb, QStringLiteral("VehicleDetector"), QStringLiteral("NetId = 2")), 1);
    EXPECT_EQ(countOf(mDb, QStringLiteral("DetectorVehiType"), QStringLiteral("NetId = 2")), 1);

    // The speed table as the in-place upgrade leaves it (with ids and intervals).
    exec(mDb, QStringLiteral("DROP TABLE ReduceSpeedVehiType"));
    // The key joins NetId with the row id, so two networks may use the same speed row id.
    exec(mDb, QStringLiteral("CREATE TABLE ReduceSpeedVehiType (NetId Bigint not null, reduceSpeedVehiTypeId Bigint "
                             "not null, reduceSpeedAreaID Bigint not null, vehicleTypeCode Bigint not null, "
                             "avgSpeed Numeric(6, 2) not null, speedSD Numeric(6, 2) not null, "
                             "reduceSpeedIntervalId Bigint not null default 0, primary key (NetId, "
                             "reduceSpeedVehiTypeId))"));
    auto area = makeArea(5);
    ASSERT_TRUE(NetworkStores(mDb, 2).zoneStore().insertReduceSpeedArea(area.get(), true).recorded());
    // Two intervals with two speed rows each make four, all of them under network 2.
    EXPECT_EQ(countOf(mDb, QStringLiteral("ReduceSpeedVehiType"), QStringLiteral("NetId = 2")), 4);

    QList<long> ids1;
    QList<long> ids2;
    // Detector 3 was written for network 2. Network 1 must list nothing, although the row is in
    // the same table.
    EXPECT_TRUE(NetworkStores(mDb, 1).detectorStore().vehicleDetectorIds(ids1).recorded());
    EXPECT_TRUE(NetworkStores(mDb, 2).detectorStore().vehicleDetectorIds(ids2).recorded());
    EXPECT_TRUE(ids1.isEmpty());
    EXPECT_EQ(ids2, QList<long>{3});
    // Reading by id has to respect the network as well: id 3 exists in the file, but not for
    // network 1.
    EXPECT_EQ(NetworkStores(mDb, 1).detectorStore().vehicleDetector(3).recorded(), nullptr);
    std::unique_ptr<VehicleDetector> read(NetworkStores(mDb, 2).detectorStore().vehicleDetector(3).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->vehicleTypes.size(), 1);
    // The area was saved for network 2, so the zone store must hide it from network 1 just as the
    // detector store does.
    EXPECT_EQ(NetworkStores(mDb, 1).zoneStore().reduceSpeedArea(5).recorded(), nullptr);
}

// Each network of a multi-network file counts its ids from 1, so two networks can hold an accident zone of the same
// id. The store the network loader reads through gives each network its own zone, lanes and intervals only.
TEST_F(DbZonesV6Test, AccidentZoneOfASharedIdIsReadFromItsOwnNetworkOnly)
{
    for (int net : {1, 2}) {
        // The network number fills all three places of %1: the network id, the name and the whole
        // part of the length. Network 1 gets z1 with length 1.5, network 2 gets z2 with 2.5, so
        // the two zones with id 5 can be told apart.
        exec(mDb, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                                 "roadType) values(%1, 5, 'z%1', 1, %1.5, 3, 'link')")
                      .arg(net));
    }
    // Network 1 has lane 1 and one interval at 100, network 2 lanes 2 and 3 and one interval at 200.
    exec(mDb, QStringLiteral("insert into AccidentZoneWithLane(netId, accidentZoneId, laneNumber, toLaneNumber) "
                             "values(1, 5, 1, -1), (2, 5, 3, -1), (2, 5, 2, -1)"));
    // Both intervals name accident zone 5, so the network id is all that separates them. Start and
    // lane follow the network: 100 and lane 1 for network 1, 200 and lane 2 for network 2.
    exec(mDb, QStringLiteral("insert into AccidentZoneInterval(netId, intervalID, accidentZoneID, startTime, endTime, "
                             "zoneLength, location, limitedSpeed, controlLength, lAccidentZoneWithLaneNumber) "
                             "values(1, 1, 5, 100, 199, 1, 1, 1, 1, '[1]'), (2, 2, 5, 200, 299, 1, 1, 1, 1, '[2]')"));
    // Only network 1 has zone 7.
    exec(mDb, QStringLiteral("insert into AccidentZone(netId, accidentZoneId, name, location, zoneLength, roadId, "
                             "roadType) values(1, 7, 'only1', 1, 2, 3, 'link')"));

    // Indexed by network id, which starts at 1; the empty first entry just fills index 0. The
    // lanes of network 2 were stored as 3, 2 and are expected in ascending order.
    const QList<int> lanesOf[] = {{}, {1}, {2, 3}};
    for (int net : {1, 2}) {
        // Adds the network id to the message of a failed check, which would otherwise not tell the
        // two passes apart.
        SCOPED_TRACE(net);
        std::unique_ptr<AccidentZone> zone(NetworkStores(mDb, net).zoneStore().accidentZone(5).recorded());
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->name, QStringLiteral("z%1").arg(net));
        EXPECT_FLOAT_EQ(zone->zoneLength, net + 0.5f);
        QList<int> lanes;
        for (const ZoneLane* lane : zone->lanes)
            lanes.append(lane->laneNumber);
        // A lane query by zone id alone would give 1, 2, 3 for both networks.
        EXPECT_EQ(lanes, lanesOf[net]);
        // Without the network condition both intervals of zone 5 would turn up here.
        ASSERT_EQ(zone->intervals.size(), 1);
        EXPECT_EQ(zone->intervals[0]->mIntervalId, net);
        EXPECT_EQ(zone->intervals[0]->mStartTime, net * 100);
        EXPECT_EQ(zone->intervals[0]->param->laneNumbers, QList<int>{net});
    }
    // The temporary unique_ptr frees the zone once it has been compared. The next line expects
    // null, so it needs no owner.
    EXPECT_NE(std::unique_ptr<AccidentZone>(NetworkStores(mDb, 1).zoneStore().accidentZone(7).recorded()), nullptr);
    EXPECT_EQ(NetworkStores(mDb, 2).zoneStore().accidentZone(7).recorded(), nullptr);

    QList<long> ids1;
    QList<long> ids2;
    EXPECT_TRUE(NetworkStores(mDb, 1).zoneStore().accidentZoneIds(ids1).recorded());
    EXPECT_TRUE(NetworkStores(mDb, 2).zoneStore().accidentZoneIds(ids2).recorded());
    // Id 5 appears once in each list although the table holds it twice, and 7 is listed for
    // network 1 alone.
    EXPECT_EQ(ids1, (QList<long>{5, 7}));
    EXPECT_EQ(ids2, QList<long>{5});
}

} // namespace test_db_zones
