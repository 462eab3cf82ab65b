// Round trips of the records that lie on the road network, on every back end (a schema-5
// file, a schema-6 file, a schema-6 database on the server; see test_db_backends.h),
// written and read through the DBTools front functions: signal controllers with their
// plans, phases and colour steps, signal lamps and crosswalk lamps, bus stations and bus
// lines with their stops and passenger arrivals, every detector kind, and reduced-speed
// areas with their intervals and speeds. What only one layout does stays with that
// layout's tests.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QSqlQuery>

#include <memory>
#include <mutex>

#include "BusLine.h"
#include "BusStation.h"
#include "BusStationLine.h"
#include "CrossWalkSignalLamp.h"
#include "DBTools.h"
#include "DetectorStore.h"
#include "Lane.h"
#include "Link.h"
#include "Net.h"
#include "NetworkStores.h"
#include "PassengerArriving.h"
#include "ReduceSpeedArea.h"
#include "ReduceSpeedInterval.h"
#include "ReduceSpeedVehiType.h"
#include "RoadStore.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SignalStore.h"
#include "SpecialWords.h"
#include "TransitStore.h"
#include "VehicleDetector.h"
#include "VehicleDrivInfoCollector.h"
#include "VehicleQueueCounter.h"
#include "VehicleTravelDetector.h"
#include "VehicleType.h"
#include "ZoneStore.h"
#include "test_db_backends.h"
#include "test_db_record_compare.h"
#include "test_db_signals_support.h"
#include "test_db_v6_road_support.h"
#include "test_db_zones_support.h"

using dbbackend::DbBackendTest;

namespace dbfacilityroundtrip {

using ControllerPtr = std::unique_ptr<SignalController, void (*)(SignalController*)>;

// Builds a stop on the heap for the caller to free. The parking time depends on the id, so two
// stops of one line differ: 101 % 7 = 3 gives 15, and 102 % 7 = 4 gives 16. The stop's linkID is
// not set here; a test that compares it must fill it in first.
BusStationLine* makeFacilityStop(long id, long stationId, long lineId, const QList<PassengerArriving*>& arrivals)
{
    auto* stop = new BusStationLine;
    stop->stationLineID = id;
    stop->busStationID = stationId;
    stop->busLineID = lineId;
    stop->parkingTime = 12 + static_cast<int>(id % 7);
    // These fractions are exact in binary, so storing them as doubles loses nothing and the value
    // read can equal the value written.
    stop->leavingPercent = 25.5;
    stop->getOnTimePerson = 2.25;
    stop->getOutTimePerson = 1.75;
    stop->mlPassengerArriving = arrivals;
    return stop;
}

// A line read back, with the stops it holds (a line does not own them itself).
struct FacilityLineDeleter
{
    void operator()(BusLine* line) const
    {
        // The stops go first, because the list that names them is a member of the line and goes
        // with it. The test for null guards that access; the delete alone would not need it.
        if (line)
            qDeleteAll(line->mlStationLine);
        delete line;
    }
};
using FacilityLinePtr = std::unique_ptr<BusLine, FacilityLineDeleter>;

// Keeps the objects a test builds alive until its body has ended. Ownership is split three ways:
// registered links belong to gNet, unregistered ones to mUnregistered, and stops to mStops. An
// object put in two of these would be freed twice.
class DbFacilityRoundTrip : public DbBackendTest
{
protected:
    ~DbFacilityRoundTrip() override
    {
        // This body runs once the test's local objects are gone, so no line under test still
        // points at the stops freed here. The links in mUnregistered go after it, when the members
        // are destroyed.
        dbsignaltest::resetSignalNet();
        qDeleteAll(mStops);
    }

    // Link <id> (two lanes from firstLaneId) written to the network; registered in gNet's
    // tables (which then own it) unless asked otherwise.
    Link* addLink(long id, long firstLaneId, bool registered = true)
    {
        // The third argument is ten times the link id (10, 20 and 990 for links 1, 2 and 99),
        // which keeps the numbers of different links apart. The two lanes count up from
        // firstLaneId, so 501 also gives 502.
        Link* link = dbv6road::makeLink(kNetId, id, id * 10, firstLaneId, 0, 2, false);
        // An EXPECT rather than an ASSERT, since GoogleTest's fatal assertions need a function
        // returning void. After a failed insert the test therefore goes on with a link that has no
        // row.
        EXPECT_TRUE(NetworkStores(gDB, kNetId).roadStore().insertLink(link, true).recorded()) << failures();
        if (!registered) {
            // The row exists, but gNet cannot find the link. The fixture owns the object, so the
            // raw pointer returned stays usable for the whole test.
            mUnregistered.emplace_back(link);
            return link;
        }
        // The lock is held until the return and covers both tables, so whoever takes the same lock
        // cannot see the link without its lanes.
        std::lock_guard<std::mutex> lock(gNet.tableLock());
        gNet.mhLink.insert(id, link);
        for (Lane* lane : qAsConst(link->mlLane))
            gNet.mhLane.insert(lane->laneID, lane);
        return link;
    }
    // Stops handed to a line under test are destroyed with the fixture.
    BusStationLine* stop(long id, long stationId, long lineId, const QList<PassengerArriving*>& arrivals = {})
    {
        mStops.append(makeFacilityStop(id, stationId, lineId, arrivals));
        return mStops.last();
    }
    // Joins the recorded failures for an assertion message and leaves the list as it is. Old
    // entries show up again until a test clears mlCallDbResult.
    static std::string failures()
    {
        std::string text;
        for (const CallDbResult& failure : qAsConst(DBTools::mlCallDbResult))
            text += failure.errorText.toStdString() + '\n';
        return text;
    }
    // Probes by opening a transaction and rolling it straight back, so the probe itself leaves
    // none behind. Where the database refuses a second begin, the first call is false and the
    // rollback is skipped, leaving the open transaction untouched.
    bool noTransactionLeftOpen() { return gDB.transaction() && gDB.rollback(); }
    // A statement's rows, first column, as text.
    QStringList column(const QString& statement)
    {
        // A statement that fails marks the test as failed and yields an empty list. Rows come in
        // the statement's own order, so a caller that compares a list of several rows needs an
        // "order by".
        QStringList values;
        QSqlQuery query(gDB);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next())
            values.append(query.value(0).toString());
        return values;
    }

    // Plain pointers, because the line under test lists the same stops; the destructor frees them.
    QList<BusStationLine*> mStops;
    // Links kept out of gNet's tables, which would otherwise own them.
    std::vector<std::unique_ptr<Link>> mUnregistered;
};

// The steps depend on each other: the controller is read back before any lamp is built, because
// reading it puts phases 72 and 73 into gNet and the lamps point at those loaded phases. Each part
// writes records, checks the raw rows, then reads the records back and compares.
TEST_P(DbFacilityRoundTrip, SignalControllerLampsAndCrossWalkLamp)
{
    ControllerPtr written(dbsignaltest::makeSignalController(7), dbsignaltest::destroyController);
    // A plan whose controller id was never set is stored under the controller holding it.
    written->plans().at(0)->trafficLightId = 0;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertController(written.get(), true).recorded())
        << failures();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures();
    EXPECT_TRUE(noTransactionLeftOpen());
    // Both plans must count here. Had the plan with controller id 0 been stored as it stood, only
    // one row would match.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SignalPlan where TrafficLightId = 7")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NweSignalPhase where NweSignalPhaseId = 74 and "
                                   "SignalPlanId = 70")),
              1);
    // Serial numbers restart at 1 for every phase; colour words are stored in English.
    EXPECT_EQ(column(QStringLiteral("select serialNumber from SignalColor order by signalPhaseID, serialNumber")),
              (QStringList{"1", "2", "3", "1", "2", "3"}));
    EXPECT_EQ(scalar(QStringLiteral("select color from SignalColor where signalPhaseID = 72 and serialNumber = 3"))
                  .toString(),
              gSpecialWords.trZhToEn(QStringLiteral("红")));
    // A null controller writes nothing.
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertController(nullptr, true).recorded());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TrafficLight")), 1);

    QList<long> ids{99};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().controllerIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{99, 7})); // appended
    // The pointer stays raw, since gNet holds the same object, as checked below. A smart pointer
    // here would be a second owner, and would free the phases the lamps still use.
    SignalController* read = NetworkStores(gDB, kNetId).signalStore().controller(7).recorded();
    ASSERT_NE(read, nullptr);
    dbcompare::expectSameController(*written, *read);
    ASSERT_EQ(read->plans().size(), 2);
    EXPECT_EQ(gNet.mhSignalController.value(7), read);
    SignalPhase* p72 = gNet.getSignalPhaseById(72);
    SignalPhase* p73 = gNet.getSignalPhaseById(73);
    // Fatal on purpose: both phases are used in the lamps below, and a null one would make those
    // checks meaningless.
    ASSERT_TRUE(p72 && p73);
    // Compares addresses, so the phase found through gNet has to be the very object in the second
    // plan's list and not an equal copy.
    EXPECT_EQ(p73, read->plans().at(1)->phaseList().at(1));
    // The tree read is owned from the controller down: the plans are its QObject children and the
    // phases their plan's, so that deleting the controller frees them all.
    for (SignalPlan* plan : read->plans()) {
        EXPECT_EQ(plan->parent(), read);
        for (SignalPhase* phase : qAsConst(plan->phaseList()))
            EXPECT_EQ(phase->parent(), plan);
    }
    // An unknown id reads as null and leaves gNet alone.
    EXPECT_EQ(NetworkStores(gDB, kNetId).signalStore().controller(8).recorded(), nullptr);
    EXPECT_EQ(gNet.mhSignalController.size(), 1);

    // Lamps on lanes 501 and 502 of link 1: one with two phases and a to-lane, one bare.
    addLink(1, 501);
    // The phases are listed as 73 then 72, against the order of their ids, so a writer or reader
    // that sorted them would be noticed. The stored text must be "73,72".
    SignalLamp lamp;
    lamp.signalLampID = 11;
    lamp.name = QStringLiteral("灯11");
    lamp.signalPhase = p73;
    lamp.phases = {p73, p72};
    lamp.TrafficLightId = 7;
    lamp.laneID = 501;
    lamp.toLaneID = 502;
    lamp.x = 12.25;
    lamp.y = -3.5;
    lamp.z = 1.75;
    // Only the id and the lane are set; the rest keeps the record's defaults, which must survive
    // the round trip too.
    SignalLamp bare;
    bare.signalLampID = 12;
    bare.laneID = 502;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertLamp(&lamp, true).recorded()) << failures();
    ASSERT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertLamp(&bare, true).recorded()) << failures();
    // A null lamp counts as success and adds no row; the id list read further down still holds
    // just 11 and 12.
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertLamp(nullptr, true).recorded());
    EXPECT_EQ(scalar(QStringLiteral("select signalPhaseIDs from SignalLamp where signalLampID = 11")).toString(),
              QStringLiteral("73,72"));
    // A lamp without a phase is stored with -1 as its phase id, not with 0 or NULL.
    EXPECT_EQ(scalar(QStringLiteral("select signalPhaseID from SignalLamp where signalLampID = 12")).toLongLong(), -1);
    // QString compares a null string equal to an empty one, so this accepts either NULL or empty
    // text in the column.
    EXPECT_EQ(scalar(QStringLiteral("select signalPhaseIDs from SignalLamp where signalLampID = 12")).toString(),
              QString());
    // The same lamp twice: recorded, false, and the own transaction closed again.
    DBTools::mlCallDbResult.clear();
    EXPECT_FALSE(NetworkStores(gDB, kNetId).signalStore().insertLamp(&bare, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(noTransactionLeftOpen());
    // Drops the failure that was just provoked, so that later checks and messages speak only of
    // later calls.
    DBTools::mlCallDbResult.clear();

    ids.clear();
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().lampIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{11, 12}));
    // Unlike the controller, a lamp read here belongs to the caller, so it is held in a
    // unique_ptr. The phases it points at stay with the loaded controller.
    std::unique_ptr<SignalLamp> readLamp(NetworkStores(gDB, kNetId).signalStore().lamp(11).recorded());
    ASSERT_NE(readLamp, nullptr);
    dbcompare::expectSameSignalLamp(lamp, *readLamp);
    EXPECT_EQ(readLamp->signalPhase, p73); // the loaded phases, not copies
    EXPECT_EQ(readLamp->phases, lamp.phases);
    std::unique_ptr<SignalLamp> readBare(NetworkStores(gDB, kNetId).signalStore().lamp(12).recorded());
    ASSERT_NE(readBare, nullptr);
    dbcompare::expectSameSignalLamp(bare, *readBare);

    CrossWalkSignalLamp crossLamp;
    crossLamp.id = 31;
    crossLamp.name = QStringLiteral("人行灯");
    crossLamp.signalPhase = p73;
    crossLamp.phases = {p73, p72};
    crossLamp.trafficLightId = 7;
    crossLamp.crossWalkId = 40;
    crossLamp.pos = QPointF(12.5, -7.25);
    // A unit vector (0.36 + 0.64 = 1) whose parts have no exact binary form, unlike the position,
    // so it also tries values that are already rounded to float.
    crossLamp.direction = QVector2D(0.6f, -0.8f);
    ASSERT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertCrossWalkLamp(&crossLamp, true).recorded())
        << failures();
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().insertCrossWalkLamp(nullptr, true).recorded());
    // The id is taken by the insert above, so this one must return false. The failure list was
    // cleared after the repeated lamp, so what it holds next does not come from there.
    EXPECT_FALSE(NetworkStores(gDB, kNetId).signalStore().insertCrossWalkLamp(&crossLamp, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(noTransactionLeftOpen());
    // The position is stored as two big-endian doubles.
    QByteArray pos;
    {
        // Builds the expected bytes with Qt's own stream, whose defaults are big-endian and double
        // precision: two doubles of 8 bytes make 16. The inner block ends the stream before the
        // bytes are compared.
        QDataStream stream(&pos, QIODevice::WriteOnly);
        stream << crossLamp.pos;
    }
    EXPECT_EQ(pos.size(), 16);
    EXPECT_EQ(scalar(QStringLiteral("select pos from CrossWalkTrafficLight")).toByteArray(), pos);
    EXPECT_EQ(scalar(QStringLiteral("select signalPhaseIDs from CrossWalkTrafficLight")).toString(),
              QStringLiteral("73,72"));

    ids.clear();
    EXPECT_TRUE(NetworkStores(gDB, kNetId).signalStore().crossWalkLampIds(ids).recorded());
    EXPECT_EQ(ids, QList<long>{31});
    std::unique_ptr<CrossWalkSignalLamp> readCross(
        NetworkStores(gDB, kNetId).signalStore().crossWalkLamp(31).recorded());
    ASSERT_NE(readCross, nullptr);
    // With no QObject parent the lamp has the caller as its one owner, which is what lets the
    // unique_ptr delete it.
    EXPECT_EQ(readCross->parent(), nullptr);
    dbcompare::expectSameCrossWalkLamp(crossLamp, *readCross);
    EXPECT_EQ(readCross->signalPhase, p73);
    EXPECT_EQ(NetworkStores(gDB, kNetId).signalStore().crossWalkLamp(36).recorded(), nullptr);
}

// Uses three links to separate what is stored from what is loaded: a and b are in both places,
// ghost only in the database. Stations are written before the line because its stops name them,
// and the link a stop lies on follows from its station.
TEST_P(DbFacilityRoundTrip, BusStationsAndALineWithStopsArrivalsAndRoute)
{
    // Link lengths are stored multiplied by the scale, so 1 keeps the stored numbers equal to
    // those in memory.
    gNet.config()->scale = 1;
    Link* a = addLink(1, 101);
    Link* b = addLink(2, 201);
    Link* ghost = addLink(99, 991, false); // stored, but the loader never registered it

    BusStation station(a, 2);
    station.busStationID = 31;
    station.name = QStringLiteral("人民广场");
    station.length = 45.5;
    station.x = 12.25;
    station.y = -8.5;
    station.type = gSpecialWords.getWord(QStringLiteral("港湾式"));
    ASSERT_TRUE(NetworkStores(gDB, kNetId).transitStore().insertStation(&station, true).recorded()) << failures();
    BusStation onB(b, 1);
    onB.busStationID = 32;
    onB.name = QStringLiteral("站32");
    onB.type = gSpecialWords.getWord(QStringLiteral("路侧式"));
    ASSERT_TRUE(NetworkStores(gDB, kNetId).transitStore().insertStation(&onB, true).recorded()) << failures();
    // This station's link has a row but is not in gNet. Its id is therefore listed, yet the
    // station reads back without a link.
    BusStation away(ghost, 1);
    away.busStationID = 33;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).transitStore().insertStation(&away, true).recorded()) << failures();
    // A station whose link row does not exist is not listed.
    BusStation orphan(nullptr, 1);
    // Saving without a link succeeds. The effect shows later, in the id list: 31, 32 and 33 are
    // there and 34 is not.
    orphan.busStationID = 34;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).transitStore().insertStation(&orphan, true).recorded()) << failures();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures();
    // A taken id is refused and recorded; no station is no row.
    EXPECT_FALSE(NetworkStores(gDB, kNetId).transitStore().insertStation(&station, true).recorded());
    EXPECT_FALSE(DBTools::mlCallDbResult.isEmpty());
    EXPECT_TRUE(noTransactionLeftOpen());
    // A null station returns false, whereas a null controller or lamp returns true. Callers cannot
    // treat the stores alike here.
    EXPECT_FALSE(NetworkStores(gDB, kNetId).transitStore().insertStation(nullptr, true).recorded());
    DBTools::mlCallDbResult.clear();
    EXPECT_EQ(scalar(QStringLiteral("select type from BusStation where busStationID = 31")).toString(),
              gSpecialWords.trZhToEn(station.type));

    BusLine line;
    line.busLineID = 5;
    line.name = QStringLiteral("1路");
    line.length = 1234.5;
    line.dischargeFreq = 120;
    line.dischargeStartTime = 30;
    line.dischargeEndTime = 1800;
    line.startX = 1.5;
    line.startY = -2.5;
    line.endX = 301.25;
    line.endY = 42.75;
    line.desirSpeed = 12.5;
    line.speedSD = 2.5;
    line.passCountAtStartTime = 7;
    // The unregistered link sits in the middle, so the reader has to drop it and still join the
    // links on either side in order.
    line.mlLink = {a, ghost, b};
    // The stop on B is listed first; the readers order stops by route link.
    line.mlStationLine = {
        stop(101, 32, 5, {new PassengerArriving(1001, 0, 600, 10), new PassengerArriving(1002, 600, 1200, 20)}),
        stop(102, 31, 5, {new PassengerArriving(1003, 0, 3600, 5)})};
    ASSERT_TRUE(NetworkStores(gDB, kNetId).transitStore().insertLine(&line, true).recorded()) << failures();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures();
    EXPECT_TRUE(noTransactionLeftOpen());
    // The route's serial numbers count from 1 in route order.
    EXPECT_EQ(column(QStringLiteral("select roadID from BusLineRoad where busLineID = 5 order by serialNumber")),
              (QStringList{"1", "99", "2"}));
    // Three roads with a highest number of 3 fit counting from 1; counting from 0 would end at 2.
    EXPECT_EQ(count(QStringLiteral("select max(serialNumber) from BusLineRoad")), 3);

    // Read back as the loader does, with the links in gNet.
    QList<long> ids{77};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).transitStore().stationIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{77, 31, 32, 33})); // appended
    std::unique_ptr<BusStation> readStation(NetworkStores(gDB, kNetId).transitStore().station(31).recorded());
    ASSERT_NE(readStation, nullptr);
    dbcompare::expectSameBusStation(station, *readStation);
    EXPECT_EQ(readStation->mpLink, a);
    std::unique_ptr<BusStation> readOnB(NetworkStores(gDB, kNetId).transitStore().station(32).recorded());
    ASSERT_NE(readOnB, nullptr);
    dbcompare::expectSameBusStation(onB, *readOnB);
    // Read directly, a station whose link is not loaded has none.
    std::unique_ptr<BusStation> unlinked(NetworkStores(gDB, kNetId).transitStore().station(33).recorded());
    ASSERT_NE(unlinked, nullptr);
    // The expected record gives up its link, because the reader looks link 99 up in gNet and finds
    // nothing.
    away.mpLink = nullptr;
    dbcompare::expectSameBusStation(away, *unlinked);
    EXPECT_EQ(NetworkStores(gDB, kNetId).transitStore().station(404).recorded(), nullptr);

    ids = {42};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).transitStore().lineIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{42, 5}));
    FacilityLinePtr read(NetworkStores(gDB, kNetId).transitStore().line(5).recorded());
    ASSERT_NE(read, nullptr);
    const BusLine& r = *read;
    // The written line still has three links and its stops in the other order, so the route and
    // the stops get their own checks below.
    dbcompare::expectSameBusLine(line, r);
    // The unregistered road is left out of the route; A's stop comes before B's.
    EXPECT_EQ(r.mlLink, (QList<Link*>{a, b}));
    ASSERT_EQ(r.mlStationLine.size(), 2);
    // Fills in the link the reader derives from each stop's station: stop 102 is at station 31 on
    // link 1, stop 101 at station 32 on link 2. Link 1 comes first on the route, so the written
    // stops are compared crosswise, index 1 with 0 and 0 with 1.
    line.mlStationLine[1]->linkID = 1;
    line.mlStationLine[0]->linkID = 2;
    dbcompare::expectSameBusStop(*line.mlStationLine[1], *r.mlStationLine[0]);
    dbcompare::expectSameBusStop(*line.mlStationLine[0], *r.mlStationLine[1]);
    EXPECT_EQ(NetworkStores(gDB, kNetId).transitStore().line(404).recorded(), nullptr);
}

// Saves one record of each kind, and a second vehicle detector for the NULL case, before reading
// any back. The test adds no links: the road ids 7 and 8 are plain numbers to the detector
// records.
TEST_P(DbFacilityRoundTrip, EveryDetectorKind)
{
    // Never used by name again, but it has to exist before the detector is read, because the type
    // names come from the vehicle type table. Being declared first, it is also the last local to
    // be destroyed.
    dbzonestest::VehicleTypeTable types;
    VehicleDetector detector;
    detector.vehicleDetectorId = 21;
    detector.name = QStringLiteral("检测器");
    detector.signalGroupID = 4;
    detector.phaseNumber = 2;
    detector.roadId = 7;
    detector.roadType = QStringLiteral("C");
    detector.laneNumber = 1;
    detector.toLaneNumber = -1;
    detector.length = 2.125;
    detector.distToTerminal = 35.5;
    detector.type = QStringLiteral("presence");
    detector.maxGreen = 75;
    for (long code : {1L, 2L, 3L}) {
        VehicleType type;
        type.vehicleTypeCode = code;
        type.vehicleTypeName = dbzonestest::VehicleTypeTable::name(code); // as read from the table
        detector.vehicleTypes.append(type);
    }
    ASSERT_TRUE(NetworkStores(gDB, kNetId).detectorStore().insertVehicleDetector(&detector, true).recorded())
        << failures();
    EXPECT_EQ(count(QStringLiteral("select count(*) from DetectorVehiType where vehicleDetectorId = 21")), 3);
    // One without vehicle types, its to-lane NULL in the row (read as the record's -1).
    VehicleDetector bare;
    bare.vehicleDetectorId = 22;
    bare.name = QStringLiteral("b");
    bare.type = QStringLiteral("t");
    // Written as 2 and then overwritten with NULL in the row, so the -1 expected on reading can
    // only come from how the reader treats NULL, not from the value saved.
    bare.toLaneNumber = 2;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).detectorStore().insertVehicleDetector(&bare, true).recorded()) << failures();
    ASSERT_TRUE(QSqlQuery(gDB).exec(
        QStringLiteral("update VehicleDetector set toLaneNumber = NULL where vehicleDetectorId = 22")));
    bare.toLaneNumber = -1;

    // The numeric fields of this record all differ, so two columns swapped in the insert or the
    // read would not go unnoticed.
    VehicleDrivInfoCollector collector;
    collector.collecterID = 11;
    collector.name = QStringLiteral("采集器");
    collector.roadID = 7;
    collector.laneNumber = 2;
    collector.toLaneNumber = 3;
    collector.x = 101.125;
    collector.y = -20.5;
    collector.z = 1.25;
    collector.distance = 33.75;
    collector.dataInterval = 120;
    collector.startTime = 5;
    collector.endTime = 1800;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).detectorStore().insertCollector(collector, true).recorded()) << failures();

    VehicleQueueCounter counter;
    counter.queueCounterID = 12;
    counter.name = QString(); // a counter without a name still saves
    counter.roadID = 8;
    counter.laneNumber = 1;
    counter.toLaneNumber = 2;
    counter.x = 5.5;
    counter.y = 6.5;
    counter.z = 0.5;
    counter.speedLowLimit = 1.5;
    counter.speedUpLimit = 2.75;
    counter.maxDistInterval = 20.25;
    counter.maxQueueLength = 400.5;
    counter.distance = 44.25;
    counter.startTime = 10;
    counter.endTime = 900;
    counter.dataInterval = 60;
    counter.countInterval = 3;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).detectorStore().insertQueueCounter(&counter, true).recorded()) << failures();

    VehicleTravelDetector travel;
    travel.detectorId = 13;
    travel.name = QStringLiteral("行程时间");
    // The start and end halves carry different values (road 7 against 8, lanes 1 and 2 against 3
    // and 4), so a mix-up between the two halves shows in the comparison.
    travel.startRoadId = 7;
    travel.start_laneNumber = 1;
    travel.start_toLaneNumber = 2;
    travel.startDist = 10.5;
    travel.startX = 1.125;
    travel.startY = 2.25;
    travel.teminalRoadId = 8;
    travel.teminal_laneNumber = 3;
    travel.teminal_toLaneNumber = 4;
    travel.teminalDist = 90.5;
    travel.teminalX = 3.375;
    travel.teminalY = 4.5;
    travel.startTime = 2;
    travel.endTime = 3000;
    travel.dataInterval = 150;
    travel.shortestDistance = 250.75;
    ASSERT_TRUE(NetworkStores(gDB, kNetId).detectorStore().insertTravelDetector(&travel, true).recorded())
        << failures();
    // One look at the failure list covers the five inserts above, including any failure that was
    // recorded although the call returned true.
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures();
    EXPECT_TRUE(noTransactionLeftOpen());

    QList<long> ids{5};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).detectorStore().vehicleDetectorIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{5, 21, 22})); // appended, not cleared
    std::unique_ptr<VehicleDetector> read(NetworkStores(gDB, kNetId).detectorStore().vehicleDetector(21).recorded());
    ASSERT_NE(read, nullptr);
    dbcompare::expectSameVehicleDetector(detector, *read);
    std::unique_ptr<VehicleDetector> readBare(
        NetworkStores(gDB, kNetId).detectorStore().vehicleDetector(22).recorded());
    ASSERT_NE(readBare, nullptr);
    dbcompare::expectSameVehicleDetector(bare, *readBare);

    // A collector is returned by value, so there is no pointer to test for null first, as there is
    // for the other kinds.
    dbcompare::expectSameCollector(collector, NetworkStores(gDB, kNetId).detectorStore().collector(11).recorded());
    std::unique_ptr<VehicleQueueCounter> readCounter(
        NetworkStores(gDB, kNetId).detectorStore().queueCounter(12).recorded());
    ASSERT_NE(readCounter, nullptr);
    dbcompare::expectSameQueueCounter(counter, *readCounter);
    std::unique_ptr<VehicleTravelDetector> readTravel(
        NetworkStores(gDB, kNetId).detectorStore().travelDetector(13).recorded());
    ASSERT_NE(readTravel, nullptr);
    dbcompare::expectSameTravelDetector(travel, *readTravel);
}

// Saves an area together with its intervals and speeds in one call. The rows of both child tables
// are counted before reading, so a part that was never written is told apart from one lost by the
// reader.
TEST_P(DbFacilityRoundTrip, ReducedSpeedAreaWithIntervalsAndSpeeds)
{
    dbzonestest::AreaPtr area = dbzonestest::makeArea(3);
    ASSERT_TRUE(NetworkStores(gDB, kNetId).zoneStore().insertReduceSpeedArea(area.get(), true).recorded())
        << failures();
    EXPECT_TRUE(DBTools::mlCallDbResult.isEmpty()) << failures();
    EXPECT_TRUE(noTransactionLeftOpen());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ReduceSpeedInterval where reduceSpeedAreaID = 3")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ReduceSpeedVehiType where reduceSpeedAreaID = 3")), 4);

    dbzonestest::AreaPtr read(NetworkStores(gDB, kNetId).zoneStore().reduceSpeedArea(3).recorded());
    ASSERT_NE(read, nullptr);
    dbcompare::expectSameReduceSpeedArea(*area, *read);
    // An id without a row gives null rather than an empty area, so callers must test the pointer
    // before using it.
    EXPECT_EQ(NetworkStores(gDB, kNetId).zoneStore().reduceSpeedArea(77).recorded(), nullptr);
    QList<long> ids{99};
    EXPECT_TRUE(NetworkStores(gDB, kNetId).zoneStore().reduceSpeedAreaIds(ids).recorded());
    EXPECT_EQ(ids, (QList<long>{99, 3})); // appended
}

// TEST_P only defines the cases; this line makes them run, once for each back end in the list,
// with the namer supplying the suffix that tells the runs apart in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, DbFacilityRoundTrip, testing::ValuesIn(dbbackend::allBackends()),
                         dbbackend::BackendNamer());

} // namespace dbfacilityroundtrip
