// Toll decisions and toll lane draws on hand-made run tables: configured lane and ETC shares met
// by counting, interval bounds, the least-loaded rule, the default toll type, the quota draws of
// service times and passing speeds, and the toll lanes' time windows.
#include <gtest/gtest.h>

#include <QVector>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "IVehicle.h"
#include "TollDecisionStore.h"
#include "TollLaneSim.h"
#include "TollLaneStore.h"
#include "TollParkingTimeDis.h"
#include "TollRoadFlags.h"
#include "TollStation.h"

namespace toll_decisions_test {

constexpr qint64 kApproach = 50; // link carrying the decision point
constexpr qint64 kPlaza = 60;

class TollDecisionTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        TollStations::clear();
        tollLaneStore().clear();
        tollDecisionStore().clear();
        tollLaneSimTables().simInfos.clear();
        tollLaneSimTables().approachMap.clear();
        tollLaneSimTables().scale = 1.0;
    }

    // A toll lane on plaza lane `number` with one enabled point per type given, reachable from
    // approach lanes `from`.
    QSharedPointer<TollLane> addLane(qint64 id, int number, const QList<int>& pointTypes, const QList<int>& from)
    {
        auto lane = QSharedPointer<TollLane>::create();
        lane->ID = id;
        lane->roadID = kPlaza;
        lane->laneNumber = number;
        lane->isOnLink = true;
        lane->ENABLED = true;
        for (int type : pointTypes) {
            auto point = QSharedPointer<TollPoint>::create();
            point->tollType = type;
            point->enabled = true;
            lane->tollPoints.append(point);
        }
        TollStations::addTollLane(lane);
        auto info = std::make_shared<TollLaneSimInfo>();
        info->tollLaneId = id;
        info->tollLaneLinkId = kPlaza;
        info->laneNumber = number;
        info->tollPoints = lane->tollPoints;
        tollLaneSimTables().simInfos.insert(id, info);
        tollLaneSimTables().approachMap[id].links[kApproach].leadingLaneNumbers = from;
        return lane;
    }

    // The decision point on the approach with the given shares for vehicle type 1 on unrouted
    // vehicles, in the interval.
    void configure(const QList<QPair<qint64, double>>& shares, const QList<QPair<qint64, double>>& etcRatios,
                   qint64 start = 0, qint64 end = 0)
    {
        auto point = std::make_shared<TollDecisionPoint>();
        point->id = 1;
        point->linkID = kApproach;
        point->location = 20;
        StaticPathVehicleDis dis;
        dis.startTime = start;
        dis.endTime = end;
        dis.vehicleCode = 1;
        for (const auto& s : shares)
            dis.details.append({0, 0, 1, s.first, s.second});
        point->vehicleDisList.append(dis);
        for (const auto& e : etcRatios) {
            StaticPathToTollEtcConfig config;
            config.startTime = start;
            config.endTime = end;
            config.tollLaneID = e.first;
            config.etcRatio = e.second;
            point->etcConfigs.append(config);
        }
        tollDecisionStore().insertDecisionPoint(point);
        tollDecisionStore().rebuildTollDecisionData(nullptr);
    }

    // Decides vehicles id0 .. id0 + n - 1 on approach lane `lane` past the point.
    QVector<VehicleTollDecision> decideMany(int n, int lane = 0, qint64 nowSec = 10, long id0 = 1)
    {
        QVector<VehicleTollDecision> out;
        for (long id = id0; id < id0 + n; ++id) {
            TollVehicleView v;
            v.id = id;
            v.roadId = kApproach;
            v.onLink = true;
            v.hasDriving = true;
            v.front = 30;
            v.laneNumber = lane;
            v.vehicleTypeCode = 1;
            v.length100 = 450;
            tollDecisionStore().decide(v, 1.0, nowSec);
            VehicleTollDecision d;
            d.tollLaneId = -1;
            tollDecisionStore().findTollDecision(id, d);
            out.append(d);
        }
        return out;
    }
};

TEST_F(TollDecisionTest, LaneSharesAreMetByCountingLargestFirst)
{
    addLane(3, 0, {TollType::Manual}, {0, 1});
    addLane(7, 1, {TollType::Manual}, {0, 1});
    configure({{3, 0.2}, {7, 0.8}}, {});
    const QVector<VehicleTollDecision> decided = decideMany(10);
    EXPECT_EQ(decided.first().tollLaneId, 7) << "the largest share is served first";
    EXPECT_EQ(std::count_if(decided.begin(), decided.end(), [](const auto& d) { return d.tollLaneId == 3; }), 2);
    EXPECT_EQ(std::count_if(decided.begin(), decided.end(), [](const auto& d) { return d.tollLaneId == 7; }), 8);
    for (const auto& d : decided)
        EXPECT_EQ(d.tollLaneLinkId, kPlaza);
}

TEST_F(TollDecisionTest, EtcSharesByThePointsOfTheLane)
{
    struct Case
    {
        const char* name;
        QList<int> points;
        double ratio;
        int etc;          // ETC vehicles of 10
        int mtcOnEtcLane; // MTC vehicles sent to a lane without manual service
    };
    const Case cases[] = {
        {"manual and electronic points", {TollType::Manual, TollType::Electronic}, 0.8, 8, 0},
        {"a point serving both", {TollType::Both}, 0.8, 8, 0},
        {"electronic points only", {TollType::Electronic}, 0.8, 8, 2},
        {"manual points only", {TollType::Manual}, 0.8, 0, 0},
    };
    for (const Case& c : cases) {
        reset();
        addLane(4, 0, c.points, {0});
        configure({{4, 1.0}}, {{4, c.ratio}});
        for (int block = 0; block < 3; ++block) {
            const QVector<VehicleTollDecision> decided = decideMany(10, 0, 10, 1 + block * 10);
            EXPECT_EQ(std::count_if(decided.begin(), decided.end(),
                                    [](const auto& d) { return d.tollType == TollType::Electronic; }),
                      c.etc)
                << c.name << ", block " << block;
            EXPECT_EQ(std::count_if(decided.begin(), decided.end(), [](const auto& d) { return d.mtcOnEtcLane; }),
                      c.mtcOnEtcLane)
                << c.name;
        }
    }
}

TEST_F(TollDecisionTest, AnIntervalAppliesStrictlyInsideItsBounds)
{
    addLane(4, 0, {TollType::Manual}, {0});
    configure({{4, 1.0}}, {}, 100, 200);
    // Outside the interval the default rule applies; the plaza link has no choice of it here.
    const struct
    {
        qint64 now;
        bool decided;
    } cases[] = {{100, false}, {101, true}, {199, true}, {200, false}};
    long id = 1;
    for (const auto& c : cases) {
        const VehicleTollDecision d = decideMany(1, 0, c.now, id++).first();
        EXPECT_EQ(d.tollLaneId == 4, c.decided) << "at " << c.now;
    }
}

TEST_F(TollDecisionTest, LeastLoadedLaneByDefaultAndItsPointsGiveTheType)
{
    addLane(3, 0, {TollType::Both}, {0});
    addLane(7, 1, {TollType::Manual}, {0});
    tollDecisionStore().rebuildTollDecisionData(nullptr); // no network: candidates on the plaza link only
    TollLinkChoice& choice = tollDecisionStore().linkChoices[kApproach];
    choice.linkId = kApproach;
    choice.candidates = {tollLaneSimTables().simInfos.value(3), tollLaneSimTables().simInfos.value(7)};
    const std::shared_ptr<TollLaneSimInfo> loaded = tollLaneSimTables().simInfos.value(3);
    ASSERT_TRUE(loaded);
    loaded->assignedLength.store(900);

    const QVector<VehicleTollDecision> decided = decideMany(4);
    // Lane 7 (load 0) takes vehicles until its load passes lane 3's; equal loads keep the first.
    EXPECT_EQ(decided.at(0).tollLaneId, 7);
    EXPECT_EQ(decided.at(1).tollLaneId, 7);
    EXPECT_EQ(decided.at(2).tollLaneId, 3);
    EXPECT_EQ(decided.at(2).tollType, TollType::Electronic) << "a point serving both alternates, ETC first";
    EXPECT_EQ(decided.at(3).tollLaneId, 7);
    EXPECT_EQ(tollLaneSimTables().simInfos.value(7)->assignedLength.load(), 3 * 450);
}

TEST_F(TollDecisionTest, ADecidedVehicleIsDecidedAgainOnlyAfterItsFlagIsCleared)
{
    addLane(3, 0, {TollType::Manual}, {0});
    addLane(7, 1, {TollType::Manual}, {0});
    configure({{3, 0.5}, {7, 0.5}}, {});
    EXPECT_EQ(decideMany(1).first().tollLaneId, 3);
    EXPECT_EQ(decideMany(1).first().tollLaneId, 3) << "still decided: the counters do not move";
    tollDecisionStore().clearDecided(1);
    EXPECT_EQ(decideMany(1).first().tollLaneId, 7);
}

TEST_F(TollDecisionTest, EveryDecisionIsFoundAsTheIndexFillsOverflowsAndGrows)
{
    addLane(3, 0, {TollType::Manual}, {0});
    addLane(7, 1, {TollType::Manual}, {0});
    configure({{3, 0.5}, {7, 0.5}}, {});
    // Ids as the generation points give them (point * 100000 + count), two points interleaved,
    // more of them than the first table holds, and the one id no slot can carry.
    QVector<long> ids;
    for (long count = 1; count <= 1500; ++count) {
        ids.append(3 * 100000 + count);
        ids.append(8 * 100000 + count);
    }
    ids.append(std::numeric_limits<long>::min());
    for (long id : ids)
        decideMany(1, 0, 10, id);
    // Shares of one half each are met by counting: the lanes alternate, 3 first.
    auto expectAll = [&](const char* when) {
        for (int i = 0; i < ids.size(); ++i) {
            VehicleTollDecision d;
            ASSERT_TRUE(tollDecisionStore().findTollDecision(ids.at(i), d)) << when << ", vehicle " << ids.at(i);
            EXPECT_EQ(d.tollLaneId, i % 2 == 0 ? 3 : 7) << when << ", vehicle " << ids.at(i);
            EXPECT_EQ(d.decided, i % 3 != 0) << when << ", vehicle " << ids.at(i);
        }
        VehicleTollDecision none;
        EXPECT_FALSE(tollDecisionStore().findTollDecision(5 * 100000 + 1, none)) << when;
    };
    for (int i = 0; i < ids.size(); i += 3)
        tollDecisionStore().clearDecided(ids.at(i));
    expectAll("before the index grew");
    tollDecisionStore().growDecisionIndex(); // between batches
    expectAll("after it grew");
    // Cleared vehicles are decided again, and the new decision replaces the old one.
    const VehicleTollDecision again = decideMany(1, 0, 10, ids.first()).first();
    EXPECT_TRUE(again.decided);
    VehicleTollDecision found;
    ASSERT_TRUE(tollDecisionStore().findTollDecision(ids.first(), found));
    EXPECT_TRUE(found.decided);
    EXPECT_EQ(found.tollLaneId, again.tollLaneId);
}

TEST_F(TollDecisionTest, TheHooksDecisionIsTheLookedUpCopyAsDecisionsChangeOverflowAndGrow)
{
    addLane(3, 0, {TollType::Manual}, {0});
    addLane(7, 1, {TollType::Manual}, {0});
    configure({{3, 0.5}, {7, 0.5}}, {});
    auto expectSame = [](long id, const char* when) {
        VehicleTollDecision copy;
        const bool found = tollDecisionStore().findTollDecision(id, copy);
        const VehicleTollDecision* d = tollDecisionStore().decisionOf(id);
        ASSERT_EQ(d != nullptr, found) << when << ", vehicle " << id;
        if (!d)
            return;
        EXPECT_EQ(d->tollLaneId, copy.tollLaneId) << when << ", vehicle " << id;
        EXPECT_EQ(d->tollLaneLinkId, copy.tollLaneLinkId) << when << ", vehicle " << id;
        EXPECT_EQ(d->laneNumber, copy.laneNumber) << when << ", vehicle " << id;
        EXPECT_EQ(d->routingId, copy.routingId) << when << ", vehicle " << id;
        EXPECT_EQ(d->tollType, copy.tollType) << when << ", vehicle " << id;
        EXPECT_EQ(d->mtcOnEtcLane, copy.mtcOnEtcLane) << when << ", vehicle " << id;
        EXPECT_EQ(d->decided, copy.decided) << when << ", vehicle " << id;
    };
    EXPECT_EQ(tollDecisionStore().decisionOf(1), nullptr) << "no decision yet";
    // More decisions than the first index holds: the last ones are answered from the store's own
    // table until the index grows between batches.
    QVector<long> ids;
    for (long id = 1; id <= 1100; ++id)
        ids.append(id);
    for (long id : ids)
        decideMany(1, 0, 10, id);
    auto expectAll = [&](const char* when) {
        for (long id : ids)
            expectSame(id, when);
        expectSame(5000, when);
    };
    expectAll("as the index overflowed");
    // A decision cleared during a batch: the record a hook holds keeps what it read, the next
    // look-up sees the change, on both sides of the overflow.
    for (long id : {ids.first(), ids.last()}) {
        const VehicleTollDecision* held = tollDecisionStore().decisionOf(id);
        ASSERT_TRUE(held);
        VehicleTollDecision before = *held;
        tollDecisionStore().clearDecided(id);
        if (id == ids.first()) {
            EXPECT_TRUE(held->decided) << "the held record is not written over";
            EXPECT_EQ(held->tollLaneId, before.tollLaneId);
        }
        ASSERT_TRUE(tollDecisionStore().decisionOf(id));
        EXPECT_FALSE(tollDecisionStore().decisionOf(id)->decided) << "vehicle " << id;
    }
    expectAll("after clearing two");
    tollDecisionStore().growDecisionIndex(); // between batches
    expectAll("after the index grew");
    // The cleared vehicles are decided again: a new record replaces the old one.
    decideMany(1, 0, 10, ids.first());
    decideMany(1, 0, 10, ids.last());
    expectAll("after deciding them again");
    ASSERT_TRUE(tollDecisionStore().decisionOf(ids.first()));
    EXPECT_TRUE(tollDecisionStore().decisionOf(ids.first())->decided);
}

TEST_F(TollDecisionTest, LaneLookUpsFollowTheLaneListAfterTheRunStart)
{
    const auto first = addLane(3, 0, {TollType::Electronic}, {0});
    const auto closed = addLane(7, 2, {TollType::Manual}, {0});
    closed->ENABLED = false; // out of service by its window
    TollLaneSim::rebuildTollLaneTables(tollStation(), nullptr, {});
    EXPECT_EQ(TollStations::findTollLane(3), first);
    EXPECT_TRUE(TollStations::hasTollLaneOnLink(tollStation(), kPlaza));
    EXPECT_EQ(TollStations::tollLaneOnRoad(tollStation(), kPlaza, 7), closed.data());
    EXPECT_EQ(TollStations::tollLaneOnRoad(tollStation(), kApproach, 7), nullptr);
    EXPECT_EQ(TollStations::inactiveTollLaneNumbers(1, kPlaza), QList<int>{2});
    EXPECT_EQ(TollStations::etcOnlyLaneNumbers(kPlaza), QList<int>{0});

    // A script changes the lanes during the run: the look-ups see the change at once.
    TollStations::removeTollLane(first);
    EXPECT_FALSE(TollStations::findTollLane(3));
    EXPECT_TRUE(TollStations::etcOnlyLaneNumbers(kPlaza).isEmpty());
    TollStations::removeTollLane(closed);
    EXPECT_FALSE(TollStations::hasTollLaneOnLink(tollStation(), kPlaza));
    auto added = QSharedPointer<TollLane>::create();
    added->ID = 9;
    added->roadID = kApproach;
    added->ENABLED = false;
    added->laneNumber = 1;
    TollStations::addTollLane(added);
    EXPECT_EQ(TollStations::findTollLane(9), added);
    EXPECT_EQ(TollStations::tollLaneOnRoad(tollStation(), kApproach, 9), added.data());
    EXPECT_EQ(TollStations::inactiveTollLaneNumbers(1, kApproach), QList<int>{1});
}

// A vehicle as the service registry reads it: its id, type and colour.
class ServedVehicle : public IVehicle
{
public:
    long id() override { return mId; }
    long vehicleTypeCode() override { return mType; }
    QString color() override { return mColour; }
    void setColor(QString colour) override { mColour = colour; }
    double length(UnitOfMeasure) override { return 4.5; }
    long mId = 0;
    long mType = 1;
    QString mColour = QStringLiteral("#123456");
};

TEST(TollServiceIndexTest, TheStepsLookUpsAnswerAsTheRegistryAsItFillsOverflowsGrowsAndEmpties)
{
    TollStation& station = tollStation();
    station.clearServices();
    TollPoint point;
    // What the registry itself says, as the look-ups read it under the lock.
    auto registryState = [&](qint64 lane, long id, qint64 now) {
        const TollServiceRecord* r = nullptr;
        const auto l = station.serviceRegistry.constFind(lane);
        if (l != station.serviceRegistry.cend() && l->contains(id))
            r = &*l->constFind(id);
        if (!r)
            return 0;
        const double over = static_cast<double>(now - r->startMs) - r->serviceSeconds * 1000.0;
        return over <= 0 ? 1 : 2;
    };
    auto registryFinished = [&](qint64 lane, long id, qint64 now) {
        const auto l = station.serviceRegistry.constFind(lane);
        return l != station.serviceRegistry.cend() && l->contains(id) &&
               static_cast<double>(now - l->value(id).startMs) > l->value(id).serviceSeconds * 1000.0;
    };
    // Vehicles 1 .. 1100 served on toll lane 3 (manual, 3 s) at 1000 ms, every third of them on
    // lane 7 (electronic) as well at 2000 ms: more services than the first index holds.
    std::vector<ServedVehicle> vehicles(1100);
    auto serve = [&](long first, long last) {
        for (long id = first; id <= last; ++id) {
            ServedVehicle& v = vehicles[std::size_t(id - 1)];
            v.mId = id;
            TollLaneSim::registerService(station, &v, 3, point, TollType::Manual, 1000);
            if (id % 3 == 0)
                TollLaneSim::registerService(station, &v, 7, point, TollType::Electronic, 2000);
        }
    };
    auto expectAsTheRegistry = [&](const char* when) {
        for (long id = 1; id <= 1101; ++id) {
            ServedVehicle probe;
            probe.mId = id;
            for (qint64 lane : {3, 7, 11})
                for (qint64 now : {500, 1000, 2000, 4000, 4100, 4300, 9000}) {
                    ASSERT_EQ(TollLaneSim::serviceState(station, lane, &probe, now), registryState(lane, id, now))
                        << when << ", vehicle " << id << ", lane " << lane << " at " << now << " ms";
                    ASSERT_EQ(TollLaneSim::serviceFinished(station, lane, id, now), registryFinished(lane, id, now))
                        << when << ", vehicle " << id << ", lane " << lane << " at " << now << " ms";
                }
        }
    };
    expectAsTheRegistry("with no service");
    serve(1, 300);
    expectAsTheRegistry("with 400 services");
    serve(301, 1100);
    expectAsTheRegistry("once the index refused services");
    station.growServiceIndex(); // between batches
    expectAsTheRegistry("after the index grew");
    // Served again: the first service stays.
    TollLaneSim::registerService(station, &vehicles[0], 3, point, TollType::Manual, 8000);
    expectAsTheRegistry("after a second registration");
    // Past 200 ms after its end, a finished vehicle gets its colour back from the record.
    ServedVehicle& first = vehicles[0];
    first.mColour = QStringLiteral("#000000");
    EXPECT_EQ(TollLaneSim::serviceState(station, 3, &first, 9000), 2);
    EXPECT_EQ(first.mColour, QStringLiteral("#123456"));
    station.clearServices();
    expectAsTheRegistry("after the registry was emptied");
}

TEST_F(TollDecisionTest, TheServiceStateADecisionKeepsIsTheLookUpsAsServicesEnterGrowAndEmpty)
{
    addLane(3, 0, {TollType::Manual}, {0});
    addLane(7, 1, {TollType::Manual}, {0});
    configure({{3, 0.5}, {7, 0.5}}, {});
    // Vehicles 1 .. 600 with decisions: more services than the first service index keeps without
    // growing.
    constexpr long kVehicles = 600;
    decideMany(kVehicles);
    TollStation& station = tollStation();
    station.clearServices();
    TollPoint point;
    std::vector<ServedVehicle> vehicles(kVehicles);
    for (long id = 1; id <= kVehicles; ++id)
        vehicles[std::size_t(id - 1)].mId = id;
    auto serve = [&](long first, long last, qint64 lane, qint64 now) {
        for (long id = first; id <= last; ++id)
            TollLaneSim::registerService(station, &vehicles[std::size_t(id - 1)], lane, point, TollType::Manual, now);
    };
    // Each vehicle's hooks ask through its decision, which keeps what it found between the steps;
    // the answer must be the look-up's. A lane asked several times in a row answers from the kept
    // service from the second time on.
    auto askThroughDecisions = [&](qint64 lane, qint64 now, const char* when) {
        for (long id = 1; id <= kVehicles; ++id) {
            const VehicleTollDecision* decision = tollDecisionStore().decisionOf(id);
            ASSERT_TRUE(decision) << "vehicle " << id;
            ServedVehicle& v = vehicles[std::size_t(id - 1)];
            const int byId = TollLaneSim::serviceState(station, lane, &v, now);
            ASSERT_EQ(TollLaneSim::serviceState(station, lane, &v, *decision, now), byId)
                << when << ", vehicle " << id << ", lane " << lane << " at " << now << " ms";
        }
    };
    const struct
    {
        const char* when;
        qint64 lane; // kept by every decision across the change
        std::function<void()> change;
    } steps[] = {
        {"with no service", 3, [] {}},
        {"once half the vehicles are served on lane 3", 3, [&] { serve(1, kVehicles / 2, 3, 1000); }},
        {"once the rest are served on lane 3", 3, [&] { serve(kVehicles / 2 + 1, kVehicles, 3, 1000); }},
        {"once the index grew between batches", 3, [&] { station.growServiceIndex(); }},
        {"once some are served on lane 7 as well", 7, [&] { serve(1, 50, 7, 8000); }},
        {"once the registry was emptied", 3, [&] { station.clearServices(); }},
        {"once some are served again after that", 7, [&] { serve(10, 20, 7, 10000); }},
    };
    for (const auto& step : steps) {
        askThroughDecisions(step.lane, 4100, step.when);
        step.change();
        askThroughDecisions(step.lane, 4100, step.when);
        for (qint64 lane : {3, 7, 11})
            for (qint64 now : {500, 1000, 4100, 9000, 12000})
                askThroughDecisions(lane, now, step.when);
    }
}

TEST(TollDrawListTest, SharesAreDrawnByQuotaAndDefaultsCoverMissingTypes)
{
    TollParkingTimeDis set;
    TollParkingTime part;
    part.vehicleType = 1;
    part.timeDisList = {{4, 0.2, 0}, {8, 0.3, 0}, {12, 0.5, 0}};
    part.speedDisList = {{36, 1.0, 0}};
    set.parkingTimeList.append(part);

    TollDrawList times;
    times.load(&set, false, 1.0);
    QVector<double> drawn;
    for (int i = 0; i < 10; ++i) {
        double v = 0;
        ASSERT_TRUE(times.draw(1, v));
        drawn.append(v);
    }
    EXPECT_EQ(drawn.first(), 12);
    EXPECT_EQ(drawn.count(4), 2);
    EXPECT_EQ(drawn.count(8), 3);
    EXPECT_EQ(drawn.count(12), 5);
    double none = 0;
    EXPECT_FALSE(times.draw(2, none));

    tollLaneSimTables().scale = 2.0; // metres per scene unit
    TollPoint point;
    point.serviceTimes = std::make_shared<TollDrawList>();
    EXPECT_EQ(TollLaneSim::serviceTime(point, 0), 5.0);
    EXPECT_EQ(TollLaneSim::serviceTime(point, 3), 3.0);

    TollSegment segment;
    segment.passingSpeeds = std::make_shared<TollDrawList>();
    segment.passingSpeeds->load(&set, true, 2.0);
    segment.speedByVehicle = std::make_shared<TollSegment::SpeedCache>();
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 11, 1), 36 / (2.0 * 3.6));
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 12, 1), 36 / (2.0 * 3.6));
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 13, 1), 36 / (2.0 * 3.6)) << "kept per vehicle";
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 14, 1), 36 / (2.0 * 3.6));
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 15, 2), 10 / (2.0 * 3.6));
    segment.passingSpeeds->load(nullptr, true, 2.0);
    EXPECT_DOUBLE_EQ(TollLaneSim::passingSpeed(segment, 16, 1), 15 / (2.0 * 3.6));
    tollLaneSimTables().scale = 1.0;
}

// The passing speed a vehicle's decision keeps against what the segments' caches hold for it, as
// the vehicle moves from segment to segment and a segment's cache is made anew (a new run).
TEST(TollPassingSpeedTest, TheSpeedADecisionKeepsIsTheOneItsSegmentsCacheHolds)
{
    tollLaneSimTables().scale = 2.0; // metres per scene unit
    auto speeds = [](double kmh) {
        TollParkingTimeDis set;
        TollParkingTime part;
        part.vehicleType = 1;
        part.speedDisList = {{kmh, 1.0, 0}};
        set.parkingTimeList.append(part);
        auto list = std::make_shared<TollDrawList>();
        list->load(&set, true, 2.0);
        return list;
    };
    auto cache = [](quint64 serial) {
        auto made = std::make_shared<TollSegment::SpeedCache>();
        made->serial = serial;
        return made;
    };
    TollSegment first;
    first.passingSpeeds = speeds(36);
    first.speedByVehicle = cache(901);
    TollSegment second;
    second.passingSpeeds = speeds(54);
    second.speedByVehicle = cache(902);
    TollSegment unnumbered; // a cache without a serial keeps nothing in the decision
    unnumbered.passingSpeeds = speeds(18);
    unnumbered.speedByVehicle = cache(0);
    TollSegment alsoUnnumbered;
    alsoUnnumbered.passingSpeeds = speeds(63);
    alsoUnnumbered.speedByVehicle = cache(0);
    TollSegment uncached; // no cache: the default speed
    uncached.passingSpeeds = speeds(72);

    const long vehicle = 41;
    VehicleTollDecision decision;
    const struct
    {
        const char* what;
        std::function<void()> change;
        TollSegment* on;
        double kmh;
    } steps[] = {
        {"drawn on the first segment", [] {}, &first, 36},
        {"read again there", [] {}, &first, 36},
        {"on the second segment", [] {}, &second, 54},
        {"back on the first", [] {}, &first, 36},
        {"on a segment whose cache has no serial", [] {}, &unnumbered, 18},
        {"its distribution changed: the drawn speed stays", [&] { unnumbered.passingSpeeds = speeds(27); }, &unnumbered,
         18},
        {"on another segment whose cache has no serial", [] {}, &alsoUnnumbered, 63},
        {"on a segment without a cache", [] {}, &uncached, TollLaneSim::kDefaultSpeedType1},
        {"the first segment's cache made anew with another distribution",
         [&] {
             first.passingSpeeds = speeds(45);
             first.speedByVehicle = cache(903);
         },
         &first, 45},
        {"the decision stored again", [&] { decision = VehicleTollDecision(); }, &first, 45},
    };
    for (const auto& step : steps) {
        step.change();
        const double byCache = TollLaneSim::passingSpeed(*step.on, vehicle, 1);
        EXPECT_DOUBLE_EQ(byCache, step.kmh / (2.0 * 3.6)) << step.what;
        EXPECT_EQ(TollLaneSim::passingSpeed(*step.on, decision, vehicle, 1), byCache) << step.what;
        EXPECT_EQ(TollLaneSim::passingSpeed(*step.on, decision, vehicle, 1), byCache) << step.what << " (asked again)";
    }
    tollLaneSimTables().scale = 1.0;
}

TEST(TollEventZoneTest, DistanceToTheNearestZoneAheadOrAround)
{
    auto& zones = tollLaneSimTables().eventZones;
    zones.clear();
    zones[5] = {{100, 20}, {300, 10}};
    const struct
    {
        double at;
        double distance;
    } cases[] = {{50, 50}, {99.5, 0}, {110, -10}, {125, 175}, {305, -5}, {320, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(TollLaneSim::distToEvent(5, c.at), c.distance) << "at " << c.at;
    EXPECT_EQ(TollLaneSim::distToEvent(6, 0), 1000) << "another link";
    zones.clear();
}

TEST(TollIdTableTest, EveryIdKeepsItsValueAsTheTableGrows)
{
    TollIdTable<qint64> table;
    EXPECT_EQ(table.find(1), nullptr) << "an empty table";
    // Ids close together (as the network gives them), ids far apart and negative ones, more than
    // the first table holds.
    QVector<qint64> ids;
    for (qint64 id = 100; id < 400; ++id)
        ids.append(id);
    for (qint64 k = 1; k <= 100; ++k)
        ids.append(k << 32);
    ids.append(-5);
    ids.append(std::numeric_limits<qint64>::min());
    ids.append(0);
    for (qint64 id : ids)
        table.findOrAdd(id) = id ^ 0x5a5a;
    table.findOrAdd(150) += 1; // an existing id is found, not added
    EXPECT_EQ(table.size(), ids.size());
    for (qint64 id : ids) {
        const qint64* value = table.find(id);
        ASSERT_NE(value, nullptr) << "id " << id;
        EXPECT_EQ(*value, (id ^ 0x5a5a) + (id == 150 ? 1 : 0)) << "id " << id;
    }
    for (qint64 absent : {qint64(99), qint64(400), qint64(101) << 32, qint64(-6)})
        EXPECT_EQ(table.find(absent), nullptr) << "id " << absent;
    table.clear();
    EXPECT_EQ(table.find(100), nullptr);
    EXPECT_EQ(table.size(), 0);
}

TEST(TollRoadFlagsTest, ARoadCollectsTheFlagsAddedForIt)
{
    TollRoadFlags roads;
    TollRoadFlags::SegmentsByLane segments(2);
    TollRoadFlags::SegmentsByLane others(3);
    // Link and connector ids may coincide: a road holds the flags of both.
    roads.add(7, TollRoadFlags::LinkSegments, &segments);
    roads.add(7, TollRoadFlags::ConnectorSegments);
    roads.add(7, TollRoadFlags::LaneLimits);
    roads.add(8, 0); // no flag: no entry
    roads.add(9, TollRoadFlags::EventZones);
    const TollRoadFlags::Entry* seven = roads.find(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->flags, TollRoadFlags::LinkSegments | TollRoadFlags::ConnectorSegments | TollRoadFlags::LaneLimits);
    EXPECT_EQ(seven->segmentsByLane, &segments) << "kept by the flags added without segments";
    roads.add(7, TollRoadFlags::Decisions, &others);
    EXPECT_EQ(seven->segmentsByLane, &others) << "replaced by later segments";
    EXPECT_EQ(roads.flagsOf(7, TollRoadFlags::ConnectorSegments | TollRoadFlags::EventZones),
              TollRoadFlags::ConnectorSegments);
    EXPECT_EQ(roads.flagsOf(9, TollRoadFlags::LinkSegments), 0u);
    EXPECT_EQ(roads.find(8), nullptr);
    EXPECT_EQ(roads.size(), 2);
}

TEST(TollRoadFlagsTest, TheMemoAnswersAsTheProbeAsTheTableChanges)
{
    TollRoadFlags roads;
    TollRoadFlags other;
    other.add(7, TollRoadFlags::EventZones);
    TollRoadFlags::RoadMemo memo = {0, 0, nullptr};
    // Asks as a hook does (the memo, else the probe) and compares with the probe.
    auto expectAsTheProbe = [&](const TollRoadFlags& table, qint64 id, const char* when) {
        const TollRoadFlags::Entry* asked = nullptr;
        if (!table.remembered(id, memo, asked))
            asked = table.find(id, memo);
        EXPECT_EQ(asked, table.find(id)) << when << ": road " << id;
        const TollRoadFlags::Entry* kept = nullptr;
        EXPECT_TRUE(table.remembered(id, memo, kept) && kept == asked) << when << ": road " << id << " kept";
    };
    const struct
    {
        const char* when;
        std::function<void()> change;
    } steps[] = {
        {"with the first flags",
         [&] {
             roads.add(7, TollRoadFlags::LinkSegments);
             roads.add(9, TollRoadFlags::Decisions);
         }},
        {"once a road got its first flag", [&] { roads.add(11, TollRoadFlags::LaneLimits); }},
        {"once a road got another flag", [&] { roads.add(9, TollRoadFlags::EventZones); }},
        {"once the table was made anew",
         [&] {
             roads.clear();
             roads.add(9, TollRoadFlags::EventZones);
             roads.add(13, TollRoadFlags::LinkSegments);
         }},
    };
    for (const auto& step : steps) {
        expectAsTheProbe(roads, 11, step.when); // the memo holds road 11 across the change
        step.change();
        for (const qint64 id : {qint64(11), qint64(7), qint64(9), qint64(13)}) {
            // Each twice, the second time from the memo.
            expectAsTheProbe(roads, id, step.when);
            expectAsTheProbe(roads, id, step.when);
            // A memo filled by another table answers nothing there.
            expectAsTheProbe(other, id, step.when);
        }
        // The memo, last filled by the other table, holds road 13 for it only.
        const TollRoadFlags::Entry* kept = nullptr;
        EXPECT_FALSE(roads.remembered(13, memo, kept)) << step.when;
    }
    EXPECT_NE(roads.serial(), other.serial());
}

TEST_F(TollDecisionTest, TimeWindowsSwitchLanesStrictlyInside)
{
    const auto lane = addLane(3, 0, {TollType::Manual}, {0});
    lane->startSimSec = 100;
    lane->endSimSec = 200;
    lane->ENABLED = false;
    const struct
    {
        qint64 second;
        bool enabled;
        bool changed;
    } steps[] = {{2, false, false}, {100, false, false}, {101, true, true}, {150, true, false}, {200, false, true}};
    for (const auto& s : steps) {
        EXPECT_EQ(TollLaneSim::updateTimeWindows(s.second), s.changed) << "at " << s.second;
        EXPECT_EQ(lane->ENABLED, s.enabled) << "at " << s.second;
    }
}

} // namespace toll_decisions_test
