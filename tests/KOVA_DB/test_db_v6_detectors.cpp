// Detectors of a multi-network database (vehicle detectors with their vehicle types,
// data collectors, queue counters, travel-time detectors): two networks with the same
// ids round trip unchanged and stay apart, NULL columns read as their defaults, the id
// listers append, and failed writers with their own transaction leave nothing behind.
// On SQLite (a fresh schema-6 file) and on a PostgreSQL server (skipped without PGHOST).
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>
#include <memory>

#include "DBTools.h"
#include "DBTools_V6.h"
#include "DetectorStore.h"
#include "DetectorStoreV6.h"
#include "KovaTestSupport.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "ReduceSpeedArea.h"
#include "RoadStoreV6.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneStoreV6.h"
#include "test_db_record_compare.h"
#include "test_db_v6_road_support.h"
#include "test_db_v6_support.h"
#include "test_db_zones_support.h"

using dbv6test::exec;
using dbv6test::scalar;

namespace dbv6det {

using dbzonestest::VehicleTypeTable;

// A small network: the vehicle types, signal group 1 and link 1 with two lanes, which the
// detectors of the tests lie on. The link of network 1 is handed to gNet.
void addSmallNetwork(QSqlDatabase& db, long netId)
{
    // The type names come from the same VehicleTypeTable::name that makeVehicleDetector uses, so
    // names read back can be compared with the expected records.
    for (long code : {1L, 2L, 3L})
        dbv6test::addVehicleTypeRow(db, netId, code, VehicleTypeTable::name(code));
    // Signal group 1 is the group that makeVehicleDetector puts into signalGroupID, so each
    // network needs its own row for it.
    exec(db, QStringLiteral("insert into SignalGroup(NetId, signalGroupID, name, timeLength, startTime, endTime) "
                            "values(%1, 1, 'g', 90, 0, 3600)")
                 .arg(netId));
    Link* link = dbv6road::makeLink(netId, 1, 1, 1, 0, 2, false);
    EXPECT_TRUE(RoadStoreV6(db, netId, 6).insertLink(link, true).recorded());
    // Both networks use link id 1 and gNet finds links by id alone, so just one of the two can be
    // registered. For network 2 the object served only to write its rows and is deleted here; for
    // network 1 the pointer stays in gNet and must not be deleted.
    if (netId != 1) {
        delete link;
        return;
    }
    gNet.mhLink.insert(link->linkID, link);
    // The lanes are registered under their own ids next to the link. qAsConst keeps the range-for
    // from detaching the Qt container.
    for (Lane* lane : qAsConst(link->mlLane))
        gNet.mhLane.insert(lane->laneID, lane);
}

// Most values are built from the network id, so that a row read from the wrong network differs in
// many fields. Detector 1 gets phaseNumber 2, laneNumber 2, length 3.125 and distToTerminal
// 40.0625 in network 1, but 3, 1, 4.125 and 80.125 in network 2. These fractions are exact in
// binary, so they bring no rounding of their own. An empty code list gives a detector without
// vehicle types.
VehicleDetector makeVehicleDetector(long netId, long id, int toLaneNumber, const QList<long>& codes)
{
    VehicleDetector detector;
    detector.vehicleDetectorId = id;
    detector.name = QStringLiteral("检测器%1-%2").arg(id).arg(netId);
    detector.signalGroupID = 1;
    detector.phaseNumber = int(id + netId);
    detector.roadId = 1;
    detector.roadType = netId == 1 ? QStringLiteral("L") : QStringLiteral("C");
    // Gives lane 2 for network 1 and lane 1 for network 2, both within the two lanes of the link
    // from addSmallNetwork.
    detector.laneNumber = 1 + int(netId % 2);
    detector.toLaneNumber = toLaneNumber;
    detector.length = 2.125 + netId;
    detector.distToTerminal = 40.0625 * netId;
    detector.type = QStringLiteral("类型%1").arg(netId);
    detector.maxGreen = 60 + int(netId);
    for (long code : codes) {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = VehicleTypeTable::name(code); // as read from the table
        detector.vehicleTypes.append(type);
    }
    return detector;
}

// The id enters just collecterID and name; the network id moves most of the rest. Network 1 gives
// toLaneNumber 0, y -8.5 and dataInterval 60, network 2 gives 1, -17 and 120. The same arguments
// give the same record again, so the tests rebuild the expected value instead of storing it.
VehicleDrivInfoCollector makeCollector(long netId, long id)
{
    VehicleDrivInfoCollector collector;
    collector.collecterID = id;
    collector.name = QStringLiteral("采集器%1-%2").arg(id).arg(netId);
    collector.roadID = 1;
    collector.laneNumber = 2;
    collector.toLaneNumber = int(netId) - 1;
    collector.x = 12.34567 + netId;
    collector.y = -8.5 * netId;
    collector.z = 1.25;
    collector.distance = 33.75 + netId;
    collector.dataInterval = 60 * int(netId);
    collector.startTime = 5 + int(netId);
    collector.endTime = 7200 + int(netId);
    return collector;
}

// The speed limits move together with the network id, so the lower one stays below the upper one:
// 2.5 and 4.25 in network 1, 3.5 and 5.25 in network 2. Like makeCollector, it can be called again
// to get the expected record.
VehicleQueueCounter makeCounter(long netId, long id)
{
    VehicleQueueCounter counter;
    counter.queueCounterID = id;
    counter.name = QStringLiteral("排队%1-%2").arg(id).arg(netId);
    counter.roadID = 1;
    counter.laneNumber = 1;
    counter.toLaneNumber = int(netId);
    counter.x = 100.5 + netId;
    counter.y = 200.25;
    counter.z = 0.5 * netId;
    counter.distance = 55.5 + netId;
    counter.speedLowLimit = 1.5 + netId;
    counter.speedUpLimit = 3.25 + netId;
    counter.maxDistInterval = 25.5;
    counter.maxQueueLength = 450.75 + netId;
    counter.startTime = 10 * int(netId);
    counter.endTime = 1800 + int(netId);
    counter.dataInterval = 120;
    counter.countInterval = 2 + int(netId);
    return counter;
}

// The section starts on lane 1 and ends on lane 2 of the same link, with the start before the end:
// startDist is 11.5 or 12.5 against a fixed teminalDist of 50.75. Start and end values differ from
// each other, so swapped columns would show in the comparison.
VehicleTravelDetector makeTravelDetector(long netId, long id)
{
    VehicleTravelDetector detector;
    detector.detectorId = id;
    detector.name = QStringLiteral("行程%1-%2").arg(id).arg(netId);
    detector.startRoadId = 1;
    detector.start_laneNumber = 1;
    detector.start_toLaneNumber = int(netId) - 1;
    detector.startDist = 10.5 + netId;
    detector.startX = 1.125;
    detector.startY = 2.25 * netId;
    detector.teminalRoadId = 1;
    detector.teminal_laneNumber = 2;
    detector.teminal_toLaneNumber = 0;
    detector.teminalDist = 50.75;
    detector.teminalX = 60.5 + netId;
    detector.teminalY = -3.5;
    detector.startTime = 1 + int(netId);
    detector.endTime = 3000 + int(netId);
    detector.dataInterval = 150 + int(netId);
    detector.shortestDistance = 40.25 * netId;
    return detector;
}

// Gives the newest entry of the shared failure list as the message of a failed expectation. The
// empty check is needed because last() must not be called on an empty list.
std::string lastFailure()
{
    return DBTools::mlCallDbResult.isEmpty() ? std::string() : DBTools::mlCallDbResult.last().errorText.toStdString();
}

// Writes detectors with the same ids into networks 1 (inside the caller's transaction, as
// the saver writes) and 2 (each writer with its own transaction), reads each network back
// unchanged, and checks that an id of one network is not found in the other.
void roundTripTwoDetectorNetworks(QSqlDatabase& db)
{
    // Vehicle detectors 1 (types 1, 2, 3; on a link) and 2 (no types, to-lane 2); network 2
    // holds detector 1 only, with other values and type 2.
    const VehicleDetector vehicle[2][2] = {{makeVehicleDetector(1, 1, -1, {1, 2, 3}), makeVehicleDetector(1, 2, 2, {})},
                                           {makeVehicleDetector(2, 1, 1, {2}), VehicleDetector()}};
    // For network 1 one transaction spans all the writers, which are told not to open their own;
    // for network 2 each writer gets true and handles its transaction itself. An ASSERT that fails
    // in this helper leaves the helper, not the calling test.
    for (long net : {1L, 2L}) {
        const bool own = net == 2;
        if (!own)
            ASSERT_TRUE(db.transaction());
        for (long id : {1L, 2L}) {
            if (net == 2 && id == 2)
                continue;
            // The writer takes a non-const pointer, so it gets a copy. The array stays untouched
            // as the expected value for the comparison after reading.
            VehicleDetector detector = vehicle[net - 1][id - 1];
            EXPECT_TRUE(DetectorStoreV6(db, net, 6).insertVehicleDetector(&detector, own).recorded()) << lastFailure();
        }
        // Data collectors, queue counters and travel-time detectors 3 and 1, in that order.
        for (long id : {3L, 1L}) {
            // Id 3 is written before id 1, while the listers below must give 1, 3. The expected
            // order therefore cannot come from the order of insertion.
            EXPECT_TRUE(DetectorStoreV6(db, net, 6).insertCollector(makeCollector(net, id), own).recorded())
                << lastFailure();
            VehicleQueueCounter counter = makeCounter(net, id);
            EXPECT_TRUE(DetectorStoreV6(db, net, 6).insertQueueCounter(&counter, own).recorded()) << lastFailure();
            VehicleTravelDetector travel = makeTravelDetector(net, id);
            EXPECT_TRUE(DetectorStoreV6(db, net, 6).insertTravelDetector(&travel, own).recorded()) << lastFailure();
        }
        if (!own)
            ASSERT_TRUE(db.commit());
    }
    // A statement that failed without making its writer return false would still show up here. The
    // lists of both DBTools and DBTools_V6 must be empty before the rows are counted.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << lastFailure();
    EXPECT_TRUE(DBTools_V6::mlCallDbResult.isEmpty());

    // Three type rows for detector 1 of network 1, each with the network id.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DetectorVehiType where NetId = 1 and "
                                        "vehicleDetectorId = 1"))
                  .toInt(),
              3);
    // Detector 2 was built with an empty code list, so it has a detector row but no type rows.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DetectorVehiType where NetId = 1 and "
                                        "vehicleDetectorId = 2"))
                  .toInt(),
              0);
    // Counts the whole of network 2: one row, for type 2 of its detector 1. The three rows of
    // network 1's detector with the same id must not be counted in.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DetectorVehiType where NetId = 2")).toInt(), 1);

    for (long net : {1L, 2L}) {
        SCOPED_TRACE(QStringLiteral("network %1").arg(net).toStdString());
        QList<long> ids;
        EXPECT_TRUE(DetectorStoreV6(db, net, 6).vehicleDetectorIds(ids).recorded());
        // Network 1 lists both detectors, network 2 just its own. A lister that ignored the
        // network id would return three ids.
        EXPECT_EQ(ids, net == 1 ? (QList<long>{1, 2}) : QList<long>{1});
        for (long id : qAsConst(ids)) {
            // The reader hands over a heap object that the caller must delete, hence the
            // unique_ptr. It is null when the detector is not found, so the pointer is checked
            // before use.
            std::unique_ptr<VehicleDetector> read(DetectorStoreV6(db, net, 6).vehicleDetector(id).recorded());
            ASSERT_NE(read, nullptr);
            dbcompare::expectSameVehicleDetector(vehicle[net - 1][id - 1], *read);
        }
        for (auto lister :
             {&DetectorStore::collectorIds, &DetectorStore::queueCounterIds, &DetectorStore::travelDetectorIds}) {
            QList<long> kindIds;
            // The three listers share one signature, so a member pointer of DetectorStore picks
            // the one to call on the DetectorStoreV6 object. The outer parentheses are required
            // because a call binds tighter than the .* operator.
            EXPECT_TRUE((DetectorStoreV6(db, net, 6).*lister)(kindIds).recorded());
            EXPECT_EQ(kindIds, (QList<long>{1, 3}));
        }
        for (long id : {1L, 3L}) {
            // The collector comes back by value, so there is no pointer to check, unlike the two
            // kinds that follow.
            dbcompare::expectSameCollector(makeCollector(net, id),
                                           DetectorStoreV6(db, net, 6).collector(id).recorded());
            std::unique_ptr<VehicleQueueCounter> counter(DetectorStoreV6(db, net, 6).queueCounter(id).recorded());
            ASSERT_NE(counter, nullptr);
            dbcompare::expectSameQueueCounter(makeCounter(net, id), *counter);
            std::unique_ptr<VehicleTravelDetector> travel(DetectorStoreV6(db, net, 6).travelDetector(id).recorded());
            ASSERT_NE(travel, nullptr);
            dbcompare::expectSameTravelDetector(makeTravelDetector(net, id), *travel);
        }
    }

    // Ids that exist only in the other network (or nowhere).
    EXPECT_EQ(DetectorStoreV6(db, 2, 6).vehicleDetector(2).recorded(), nullptr);
    EXPECT_EQ(DetectorStoreV6(db, 1, 6).travelDetector(5).recorded(), nullptr);
    // Network 3 has no rows at all. The readers report a missing record in different ways: vehicle
    // and travel-time detectors give a null pointer, a collector gives a default record, and a
    // queue counter gives a non-null pointer to a default record. Callers have to test
    // accordingly.
    dbcompare::expectSameCollector(VehicleDrivInfoCollector(), DetectorStoreV6(db, 3, 6).collector(1).recorded());
    std::unique_ptr<VehicleQueueCounter> counter(DetectorStoreV6(db, 3, 6).queueCounter(1).recorded());
    ASSERT_NE(counter, nullptr);
    dbcompare::expectSameQueueCounter(VehicleQueueCounter(), *counter);
}

// A second writing of every kind with its own transaction fails, reports it and leaves the
// stored rows as they were; the connection stays usable.
void failedWritersLeaveNothing(QSqlDatabase& db)
{
    // This first record is kept apart from the second attempt, because the end of the function
    // compares the stored row with it.
    VehicleDetector detector = makeVehicleDetector(1, 1, -1, {1, 2});
    ASSERT_TRUE(DetectorStoreV6(db, 1, 6).insertVehicleDetector(&detector, true).recorded()) << lastFailure();
    VehicleQueueCounter counter = makeCounter(1, 1);
    ASSERT_TRUE(DetectorStoreV6(db, 1, 6).insertQueueCounter(&counter, true).recorded());
    VehicleTravelDetector travel = makeTravelDetector(1, 1);
    ASSERT_TRUE(DetectorStoreV6(db, 1, 6).insertTravelDetector(&travel, true).recorded());
    ASSERT_TRUE(DetectorStoreV6(db, 1, 6).insertCollector(makeCollector(1, 1), true).recorded());

    // The detector again with one more type, whose row alone would succeed.
    VehicleDetector again = makeVehicleDetector(1, 1, 2, {1, 2, 3});
    again.name = QStringLiteral("again");
    // Counter and travel detector are reused with the same ids, so their second insert collides
    // with the stored row. The changed name marks the second attempt and lets the queries below
    // tell it from the first.
    counter.name = travel.name = QStringLiteral("again");
    VehicleDrivInfoCollector collector = makeCollector(1, 1);
    collector.name = QStringLiteral("again");
    // One second attempt: a label for the trace, the writer to run, and the table whose rows are
    // counted afterwards.
    struct Case
    {
        const char* what;
        std::function<bool()> write;
        const char* table;
    };
    // The lambdas hold the local records by reference and run further down in this function, while
    // those records are still alive.
    const Case cases[] = {
        {"vehicle detector", [&] { return DetectorStoreV6(db, 1, 6).insertVehicleDetector(&again, true).recorded(); },
         "VehicleDetector"},
        {"collector", [&] { return DetectorStoreV6(db, 1, 6).insertCollector(collector, true).recorded(); },
         "VehicleDrivInfoCollecter"},
        {"queue counter", [&] { return DetectorStoreV6(db, 1, 6).insertQueueCounter(&counter, true).recorded(); },
         "VehicleQueueCounter"},
        {"travel-time detector",
         [&] { return DetectorStoreV6(db, 1, 6).insertTravelDetector(&travel, true).recorded(); },
         "VehicleTravelDetector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before each write, so the non-empty check two lines down speaks of this writer
        // and not of the one before it.
        DBTools::mlCallDbResult.clear();
        EXPECT_FALSE(c.write());
        EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
        // No network filter is needed, since this function has written detectors into network 1
        // alone.
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(c.table))).toInt(), 1);
        // A count of 1 would also result if the new row had replaced the old one; looking for the
        // new name rules that out.
        EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from %1 where name = 'again'").arg(QLatin1String(c.table)))
                      .toInt(),
                  0);
    }
    // The type row that succeeded on its own was rolled back with the rest.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from DetectorVehiType")).toInt(), 2);
    // No transaction was left open.
    EXPECT_TRUE(db.transaction());
    // The begin just above is the probe: SQLite refuses to begin a transaction inside an open one.
    // The probe is ended again here so that the read below runs outside it.
    EXPECT_TRUE(db.rollback());
    std::unique_ptr<VehicleDetector> read(DetectorStoreV6(db, 1, 6).vehicleDetector(1).recorded());
    ASSERT_NE(read, nullptr);
    // The stored detector must still have to-lane -1 and types 1 and 2, not the to-lane 2 and
    // three types of the second attempt.
    dbcompare::expectSameVehicleDetector(detector, *read);
}

// Null pointers are refused without touching the database.
void nullRecordsAreRefused(QSqlDatabase& db)
{
    EXPECT_FALSE(DetectorStoreV6(db, 1, 6).insertVehicleDetector(nullptr, true).recorded());
    EXPECT_FALSE(DetectorStoreV6(db, 1, 6).insertQueueCounter(nullptr, true).recorded());
    // Passing false covers the refusal when the transaction belongs to the caller; the two calls
    // above cover writers with their own.
    EXPECT_FALSE(DetectorStoreV6(db, 1, 6).insertTravelDetector(nullptr, false).recorded());
    // Beginning here would fail on SQLite if a refused writer had opened a transaction and left it
    // open.
    EXPECT_TRUE(db.transaction());
    EXPECT_TRUE(db.rollback());
}

// Records whose texts were never set (null QStrings) save into the not-null text columns
// as empty texts and read back empty, as they do on single-network files.
void unnamedRecordsSave(QSqlDatabase& db)
{
    VehicleDetector detector;
    detector.vehicleDetectorId = 7;
    // Qt binds a null QString as SQL NULL, which a not-null column rejects. These texts are
    // therefore set to null explicitly, whatever the constructor puts there.
    detector.name = QString();
    detector.roadType = QString();
    detector.type = QString();
    VehicleDrivInfoCollector collector;
    collector.collecterID = 7;
    collector.name = QString();
    VehicleQueueCounter counter;
    counter.queueCounterID = 7;
    VehicleTravelDetector travel;
    travel.detectorId = 7;
    ReduceSpeedArea area;
    area.reduceSpeedAreaID = 7;
    // The next three records rely on their constructors for a null name. If a default name were
    // introduced, the test would no longer cover the null case, and these checks would stop it.
    ASSERT_TRUE(counter.name.isNull());
    ASSERT_TRUE(travel.name.isNull());
    ASSERT_TRUE(area.name.isNull());

    EXPECT_TRUE(DetectorStoreV6(db, 1, 6).insertVehicleDetector(&detector, true).recorded());
    EXPECT_TRUE(DetectorStoreV6(db, 1, 6).insertCollector(collector, true).recorded());
    EXPECT_TRUE(DetectorStoreV6(db, 1, 6).insertQueueCounter(&counter, true).recorded());
    EXPECT_TRUE(DetectorStoreV6(db, 1, 6).insertTravelDetector(&travel, true).recorded());
    // The failure list is checked before the area is written and not again afterwards, because the
    // area's writer may add an entry as described below.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty());
    // The area has no intervals: its row is written even though the speed table of a
    // file not yet upgraded cannot take the speed statement (recorded, not run).
    EXPECT_TRUE(ZoneStoreV6(db, 1, 6).insertReduceSpeedArea(&area, true).recorded());

    // The id column is named differently in each table, so it travels with the table name into the
    // query.
    struct Row
    {
        const char* table;
        const char* idColumn;
    };
    const Row rows[] = {{"VehicleDetector", "vehicleDetectorId"},
                        {"VehicleDrivInfoCollecter", "collecterID"},
                        {"VehicleQueueCounter", "queueCounterID"},
                        {"VehicleTravelDetector", "detectorId"},
                        {"ReduceSpeedArea", "reduceSpeedAreaID"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.table);
        const QVariant name = scalar(db, QStringLiteral("select name from %1 where NetId = 1 and %2 = 7")
                                             .arg(QLatin1String(row.table), QLatin1String(row.idColumn)));
        // This check is the one that tells an empty text from NULL. A NULL variant also converts
        // to an empty string, so the comparison in the next line would pass for both.
        EXPECT_FALSE(name.isNull());
        EXPECT_EQ(name.toString(), QString());
    }
    // The road type was null as well, so it has to arrive as an empty text like the name.
    EXPECT_EQ(scalar(db, QStringLiteral("select roadType from VehicleDetector where NetId = 1 and vehicleDetectorId "
                                        "= 7"))
                  .toString(),
              QString());
    std::unique_ptr<VehicleDetector> read(DetectorStoreV6(db, 1, 6).vehicleDetector(7).recorded());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->name.isEmpty());
    EXPECT_TRUE(read->type.isEmpty());
}

} // namespace dbv6det

using namespace dbv6det;

namespace {

// googletest builds a new fixture object for each test, so each one starts from its own database
// with the two small networks and no detectors.
class DbV6Detectors : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mDb = dbv6test::createSqliteV6(QStringLiteral("dbv6det"));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // closed database.
        ASSERT_TRUE(mDb.isOpen());
        // The network rows come first, ahead of the rows that carry their ids as NetId.
        dbv6test::addNetworks(mDb, {1, 2});
        addSmallNetwork(mDb, 1);
        addSmallNetwork(mDb, 2);
    }

    int count(const QString& statement) { return scalar(mDb, statement).toInt(); }

    VehicleTypeTable mTypes;
    QSqlDatabase mDb;
};

} // namespace

TEST_F(DbV6Detectors, TwoNetworksWithTheSameIdsRoundTripAndStayApart)
{
    ASSERT_NE(gNet.mhLink.value(1), nullptr); // the road the detectors lie on
    roundTripTwoDetectorNetworks(mDb);
}

TEST_F(DbV6Detectors, RecordsWithoutNamesSaveWithEmptyTexts)
{
    unnamedRecordsSave(mDb);
}

TEST_F(DbV6Detectors, FailedWritersWithOwnTransactionLeaveNothing)
{
    failedWritersLeaveNothing(mDb);
}

// Runs on SQLite alone; the PostgreSQL fixture below repeats the other three shared functions.
TEST_F(DbV6Detectors, NullRecordsAreRefused)
{
    nullRecordsAreRefused(mDb);
}

// With false as the second argument the writer does not stop at its first failed statement and
// leaves the transaction to the caller. This works on SQLite, where a constraint failure undoes
// just that statement. PostgreSQL would refuse further statements until a rollback, so type 3
// could not go in there.
TEST_F(DbV6Detectors, DuplicateDetectorInCallersTransactionStillTriesItsTypeRows)
{
    VehicleDetector detector = makeVehicleDetector(1, 4, -1, {1, 2});
    VehicleDetector again = makeVehicleDetector(1, 4, -1, {1, 2, 3});
    ASSERT_TRUE(mDb.transaction());
    EXPECT_TRUE(DetectorStoreV6(mDb, 1, 6).insertVehicleDetector(&detector, false).recorded());
    EXPECT_FALSE(DetectorStoreV6(mDb, 1, 6).insertVehicleDetector(&again, false).recorded());
    // The detector row and the two repeated type rows failed; type 3 went in.
    EXPECT_EQ(DBTools::mlCallDbResult.size(), 3);
    // Types 1 and 2 come from the first write, type 3 from the second, although the second
    // returned false.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DetectorVehiType where NetId = 1 and vehicleDetectorId = 4")),
              3);
    // The caller's transaction is still open and decides.
    EXPECT_TRUE(mDb.rollback());
    // The rollback also removes the row of the first writer, which had reported success: with
    // false, success is not final until the caller commits.
    EXPECT_EQ(count(QStringLiteral("select count(*) from VehicleDetector")), 0);
}

// Rows are inserted by plain SQL because the record builders fill these columns with values. Each
// row leaves one or more numeric columns NULL and gives its neighbours distinct values, so a
// reader that took the wrong column would be noticed.
TEST_F(DbV6Detectors, NullColumnsReadAsDefaults)
{
    exec(mDb, QStringLiteral("insert into VehicleDetector(NetId, vehicleDetectorId, signalGroupID, name, phaseNumber, "
                             "roadId, roadType, laneNumber, toLaneNumber, length, distToTerminal, type, maxGreen) "
                             "values(1, 7, 1, 'd', 2, 1, 'L', 1, NULL, 3.5, 10, 't', 90)"));
    exec(mDb, QStringLiteral("insert into VehicleDrivInfoCollecter(NetId, collecterID, name, roadID, laneNumber, "
                             "toLaneNumber, x, y, z, distance, dataInterval, startTime, endTime) "
                             "values(1, 7, 'c', 1, 1, 0, 1, 2, 3, NULL, 60, 0, 100)"));
    exec(mDb, QStringLiteral("insert into VehicleQueueCounter(NetId, QueueCounterID, name, roadID, laneNumber, "
                             "toLaneNumber, x, y, z, speedLowLimit, speedUpLimit, maxDistInterval, maxQueueLength, "
                             "startTime, endTime, distance, dataInterval, countInterval) "
                             "values(1, 7, 'q', 1, 1, 0, 1, 2, NULL, 1, 2, 3, 4, 0, 100, 5, 60, 1)"));
    exec(mDb, QStringLiteral("insert into VehicleTravelDetector(NetId, detectorId, name, startRoadId, "
                             "start_laneNumber, start_toLaneNumber, startDist, startX, startY, teminalRoadId, "
                             "teminal_laneNumber, teminal_toLaneNumber, teminalDist, teminalX, teminalY, startTime, "
                             "endTime, dataInterval, shortestDistance) "
                             "values(1, 7, 't', 1, NULL, NULL, 1, 2, 3, 1, NULL, NULL, 4, 5, 6, 0, 100, 60, 7)"));

    std::unique_ptr<VehicleDetector> detector(DetectorStoreV6(mDb, 1, 6).vehicleDetector(7).recorded());
    ASSERT_NE(detector, nullptr);
    // A NULL to-lane of a vehicle detector reads as -1, not as 0 like the lanes of the travel-time
    // detector below. With road type L the detector then counts as lying on a link.
    EXPECT_EQ(detector->toLaneNumber, -1);
    EXPECT_TRUE(detector->isOnLink());
    EXPECT_DOUBLE_EQ(detector->length, 3.5);
    EXPECT_TRUE(detector->vehicleTypes.isEmpty());

    const VehicleDrivInfoCollector collector = DetectorStoreV6(mDb, 1, 6).collector(7).recorded();
    EXPECT_EQ(collector.collecterID, 7);
    EXPECT_DOUBLE_EQ(collector.distance, 0);
    // z stands just before the NULL distance in the insert and must keep its own value.
    EXPECT_DOUBLE_EQ(collector.z, 3);

    std::unique_ptr<VehicleQueueCounter> counter(DetectorStoreV6(mDb, 1, 6).queueCounter(7).recorded());
    EXPECT_EQ(counter->queueCounterID, 7);
    EXPECT_DOUBLE_EQ(counter->z, 0);
    // distance comes after endTime in the insert above, not beside z, and must still be read as 5.
    EXPECT_DOUBLE_EQ(counter->distance, 5);

    std::unique_ptr<VehicleTravelDetector> travel(DetectorStoreV6(mDb, 1, 6).travelDetector(7).recorded());
    ASSERT_NE(travel, nullptr);
    // Four lane columns were NULL in this row; one of the start and one of the end are checked.
    EXPECT_EQ(travel->start_laneNumber, 0);
    EXPECT_EQ(travel->teminal_toLaneNumber, 0);
    EXPECT_DOUBLE_EQ(travel->shortestDistance, 7);
}

// Code 9 has no row in the vehicle types of the network, which hold 1 to 3. The detector is still
// written with it, and on reading the code stays in the list as a second type instead of being
// dropped.
TEST_F(DbV6Detectors, UnknownVehicleTypeCodeReadsAsTheLookupsDefault)
{
    VehicleDetector detector = makeVehicleDetector(1, 1, -1, {2, 9});
    ASSERT_TRUE(DetectorStoreV6(mDb, 1, 6).insertVehicleDetector(&detector, true).recorded());
    std::unique_ptr<VehicleDetector> read(DetectorStoreV6(mDb, 1, 6).vehicleDetector(1).recorded());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->vehicleTypes.size(), 2);
    QStringList names;
    for (const VehicleType& type : read->vehicleTypes)
        names.append(type.vehicleTypeName);
    // Sorting makes the check independent of the order in which the types are read.
    names.sort();
    const VehicleType missing = VehicleType::findVeicleType(ghVehicleType, 9L);
    // The expected list is fixed with the default's name in front, so it relies on that name
    // sorting before the name of type 2.
    EXPECT_EQ(names, (QStringList{missing.vehicleTypeName, VehicleTypeTable::name(2)}));
}

TEST_F(DbV6Detectors, IdListersAppendAndSurviveAMissingTable)
{
    VehicleDetector detector = makeVehicleDetector(1, 5, -1, {});
    ASSERT_TRUE(DetectorStoreV6(mDb, 1, 6).insertVehicleDetector(&detector, true).recorded());
    // The list starts with a foreign entry: the lister must add 5 behind 42 and not clear the
    // list, so a caller who wants just the stored ids has to pass an empty one.
    QList<long> ids{42};
    EXPECT_TRUE(DetectorStoreV6(mDb, 1, 6).vehicleDetectorIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{42, 5}));

    exec(mDb, QStringLiteral("drop table VehicleQueueCounter"));
    ids = {42};
    // The query cannot work without its table, yet the lister returns true and leaves the list as
    // it was. Its result therefore does not tell an empty table from a missing one.
    EXPECT_TRUE(DetectorStoreV6(mDb, 1, 6).queueCounterIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{42});
    // With the table gone the reader still gives an object with id 0, the same answer as for an
    // unknown id.
    std::unique_ptr<VehicleQueueCounter> counter(DetectorStoreV6(mDb, 1, 6).queueCounter(1).recorded());
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->queueCounterID, 0);
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()); // readers are not checked
}

namespace {

// Runs the shared functions on a PostgreSQL server; the base class supplies the connection and
// decides whether the tests can run.
class DbV6DetectorsPostgres : public dbv6test::PostgresV6Test
{
protected:
    DbV6DetectorsPostgres() : PostgresV6Test(QStringLiteral("dbv6det_pg")) {}
    void SetUp() override
    {
        PostgresV6Test::SetUp();
        // A skip or a failure in the base SetUp returns from that function alone, so this one has
        // to check for itself before it uses the connection.
        if (!ready())
            return;
        // Created here and not as a plain member, so it exists just when the server is ready.
        mTypes = std::make_unique<VehicleTypeTable>();
        addSmallNetwork(mPg->db(), 1);
        addSmallNetwork(mPg->db(), 2);
    }

    std::unique_ptr<VehicleTypeTable> mTypes;
};

} // namespace

TEST_F(DbV6DetectorsPostgres, TwoNetworksWithTheSameIdsRoundTripAndStayApart)
{
    roundTripTwoDetectorNetworks(db());
}

// PostgreSQL rejects further statements in a transaction after one has failed. The count queries
// that follow each failed write can therefore work only if the writer has already rolled back.
TEST_F(DbV6DetectorsPostgres, FailedWritersWithOwnTransactionLeaveNothing)
{
    failedWritersLeaveNothing(db());
}

// PostgreSQL keeps an empty text and NULL apart, so the not-null columns accept these records only
// when the null texts are written as empty ones.
TEST_F(DbV6DetectorsPostgres, RecordsWithoutNamesSaveWithEmptyTexts)
{
    unnamedRecordsSave(db());
}
