// The evaluation's lane steps, conflicts, aggregation and histories on synthetic samples: the
// worked cases as tables.
#include <gtest/gtest.h>

#include "JunctionAlgorithm.h"
#include "JunctionCrossroadsFixture.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"

namespace junctiontest {
namespace {

// One sample of a vehicle on a link lane at a whole second.
struct S
{
    int vehicle;
    int second;
    double speed;
    // Falls towards 0 at the end of the lane and is negative beyond it.
    double distToEnd;
    // The connector the vehicle goes on to, looked up in ghConnectorTurnTypes; 0 matches no turn
    // in these tests.
    int nextRoad = 0;
    int typeCode = 1;
};

// An algorithm with one link (id 1) of two lanes and the samples filed on lane (1, lane).
class LaneSteps : public ::testing::Test
{
protected:
    // Both lanes are declared, so lane 1 gets results even when samples are filed on lane 0 only.
    void SetUp() override { algorithm.mNetworkLanes = {{1, 2}}; }
    void add(const S& s, int lane = 0)
    {
        auto sample = VehicleSamplePtr::create();
        sample->vehicleId = s.vehicle;
        sample->simuTimeMs = s.second * 1000;
        sample->speed = s.speed;
        sample->distToEnd = s.distToEnd;
        sample->nextRoadId = s.nextRoad;
        sample->vehicleTypeCode = s.typeCode;
        sample->roadId = 1;
        sample->laneNumber = lane;
        // Filed by lane, then vehicle, then time in milliseconds. Samples with the same three keys
        // are appended to one list, so a case has to start from a cleared snapshot.
        algorithm.mSampleSnapshot[LaneKey(1, lane)][s.vehicle][s.second * 1000].append(sample);
    }
    void addAll(const QVector<S>& samples, int lane = 0)
    {
        for (const S& s : samples)
            add(s, lane);
    }
    JunctionAlgorithm algorithm;
};

TEST_F(LaneSteps, PassVolumeCountsVehiclesThatReachedTheEnd)
{
    struct Case
    {
        const char* what;
        QVector<S> samples;
        int passes;
    } cases[] = {
        {"latest at 30.0", {{1, 10, 5, 80}, {1, 11, 5, 30.0}}, 1},
        {"latest at 30.01", {{1, 10, 5, 80}, {1, 11, 5, 30.01}}, 0},
        {"signs change", {{1, 10, 5, 80}, {1, 11, 5, -40}}, 1},
        {"one sample at 0", {{1, 10, 0, 0}}, 1},
        {"one sample far away", {{1, 10, 5, 200}}, 0},
    };
    for (const Case& c : cases) {
        // The cases reuse vehicle 1 and the same seconds, so the reset has to drop the earlier
        // samples as well as the memory of who has already passed.
        algorithm.resetEvaluationData(); // each case is the first interval of a run
        addAll(c.samples);
        algorithm.computePassVolume();
        EXPECT_EQ(algorithm.mhPassVolumeData.value(LaneKey(1, 0)).total, c.passes) << c.what;
        EXPECT_EQ(algorithm.mhPassVolumeData.value(LaneKey(1, 1)).total, 0) << "the other lane: " << c.what;
    }

    // A vehicle waiting within reach of the stop line over three intervals passes once; after an
    // interval away from the lane it counts again.
    algorithm.resetEvaluationData();
    const int waiting[] = {1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // Only the snapshot is emptied between intervals. A full reset would also forget that
        // vehicle 1 has been counted, and it would count again in each interval.
        algorithm.mSampleSnapshot.clear();
        addAll({{1, 10 + 30 * i, 0, 12}, {1, 11 + 30 * i, 0, 12}});
        algorithm.computePassVolume();
        EXPECT_EQ(algorithm.mhPassVolumeData.value(LaneKey(1, 0)).total, waiting[i]) << "interval " << i;
    }
    algorithm.mSampleSnapshot.clear();
    // Vehicle 2 fills an interval in which vehicle 1 is missing from the lane. That absence is
    // what lets vehicle 1 count again when it returns at 25, and the total of 1 there covers the
    // last interval alone.
    addAll({{2, 100, 5, 80}, {2, 101, 5, 20}});
    algorithm.computePassVolume();
    algorithm.mSampleSnapshot.clear();
    addAll({{1, 130, 5, 25}});
    algorithm.computePassVolume();
    EXPECT_EQ(algorithm.mhPassVolumeData.value(LaneKey(1, 0)).total, 1) << "back after an interval away";
}

TEST_F(LaneSteps, PassesIntoTurnsGiveTheLaneTurnShares)
{
    // These tables are global and this fixture does not restore them, so the test empties them at
    // its end.
    ghConnectorTurnTypes.insert(101, TurnDirection::Left);
    ghConnectorTurnTypes.insert(102, TurnDirection::Straight);
    ghConnectorTurnTypes.insert(103, TurnDirection::Right);
    // Lane 0: three into the left turn, one straight on, one into a connector of no turn, one of
    // an unknown type code. Lane 1: one each.
    addAll({{1, 10, 5, 0, 101},
            {2, 10, 5, 0, 101},
            {3, 10, 5, 0, 101},
            {4, 10, 5, 0, 102},
            {5, 10, 5, 0, 999},
            {6, 10, 5, 0, 0, 9}});
    // One vehicle into each of the three turns gives 1/3 each, expected as 0.33, so the shares of
    // this lane add up to 0.99 and not 1.
    addAll({{7, 10, 5, 0, 101}, {8, 10, 5, 0, 102}, {9, 10, 5, 0, 103}}, 1);
    algorithm.computePassVolume();
    // Works on the passes just counted, so it has to follow computePassVolume().
    algorithm.computeLaneTurnShares();

    const PassVolumeData lane0 = algorithm.mhPassVolumeData.value(LaneKey(1, 0));
    EXPECT_EQ(lane0.total, 6);
    EXPECT_EQ(lane0.byVehicleType[0], 5) << "code 9 counts in the total only";
    const QHash<int, double> shares0 = ghLaneTurnShares.value(LaneKey(1, 0));
    // Vehicles 5 and 6 go into no known turn and stay out of the divisor: 3 of 4 turn left and 1
    // of 4 goes straight on, although the total is 6.
    EXPECT_DOUBLE_EQ(shares0.value(TurnDirection::Left), 0.75);
    EXPECT_DOUBLE_EQ(shares0.value(TurnDirection::Straight), 0.25);
    EXPECT_FALSE(shares0.contains(TurnDirection::Right));
    for (int type : {TurnDirection::Left, TurnDirection::Straight, TurnDirection::Right})
        EXPECT_DOUBLE_EQ(ghLaneTurnShares.value(LaneKey(1, 1)).value(type), 0.33);
    ghConnectorTurnTypes.clear();
    ghLaneTurnShares.clear();
}

TEST_F(LaneSteps, StopsAndDelayPerVehicle)
{
    struct Case
    {
        const char* what;
        QVector<S> samples;
        // In the order stops per vehicle, delay in seconds per vehicle, vehicle count. A slow span
        // of 2000 ms is no stop, yet the vehicle still counts. Slow samples at 10 s and 40 s with
        // movement between them make one stop of 30 s, as the span runs from the first slow sample
        // to the last.
        LaneStopsData expected;
    } cases[] = {
        // Slow at 10 to 13 s: a stop of 3 s; the vehicle counts once (it did not pass).
        {"span 3000 ms", {{1, 10, 1, 50}, {1, 11, 1, 50}, {1, 12, 1, 50}, {1, 13, 1, 50}}, {1, 3, 1}},
        {"span 2000 ms", {{1, 10, 1, 50}, {1, 11, 1, 50}, {1, 12, 1, 50}}, {0, 0, 1}},
        {"1.38 m/s is slow", {{1, 10, 1.38, 50}, {1, 14, 1.38, 50}}, {1, 4, 1}},
        {"1.39 m/s is not", {{1, 10, 1.39, 50}, {1, 14, 1.39, 50}}, {0, 0, 0}},
        {"at the stop line", {{1, 10, 0, 0}, {1, 14, 0, -1}}, {0, 0, 0}},
        {"slow twice, moving between", {{1, 10, 1, 80}, {1, 20, 10, 60}, {1, 40, 1, 50}}, {1, 30, 1}},
    };
    for (const Case& c : cases) {
        algorithm.mSampleSnapshot.clear();
        addAll(c.samples);
        // The passes of the interval are part of the divisor of the stop step, so they are counted
        // first.
        algorithm.computePassVolume();
        algorithm.computeLaneStops();
        const LaneStopsData got = algorithm.mhLaneStopsPerVeh.value(LaneKey(1, 0));
        EXPECT_DOUBLE_EQ(got.stopsPerVeh, c.expected.stopsPerVeh) << c.what;
        EXPECT_DOUBLE_EQ(got.delayPerVeh, c.expected.delayPerVeh) << c.what;
        EXPECT_EQ(got.vehicleCount, c.expected.vehicleCount) << c.what;
    }
}

TEST_F(LaneSteps, StopsDivideBySlowVehiclesAndPasses)
{
    // Two stopped, one slow only, seven passing without being slow: n = 10.
    for (int v = 1; v <= 2; ++v)
        addAll({{v, 10, 1, 50}, {v, 14, 1, 50}});
    // A single slow sample has no span, so this vehicle adds to the divisor but neither a stop nor
    // a delay.
    addAll({{3, 10, 1, 50}});
    for (int v = 4; v <= 10; ++v)
        addAll({{v, 10, 10, 0}});
    algorithm.computePassVolume();
    algorithm.computeLaneStops();
    const LaneStopsData got = algorithm.mhLaneStopsPerVeh.value(LaneKey(1, 0));
    // Two stops over 3 slow and 7 passing vehicles give 2 / 10; the delays of 4 s each give 8 /
    // 10.
    EXPECT_DOUBLE_EQ(got.stopsPerVeh, 0.2);
    EXPECT_DOUBLE_EQ(got.delayPerVeh, 0.8);
    EXPECT_EQ(got.vehicleCount, 10);
}

TEST_F(LaneSteps, QueueIsMeasuredEveryTenSecondsFromTheFirstQueueSample)
{
    // Vehicle 1 is slow from 10 s to 35 s; vehicles 2 and 3 only at 10 to 13 s and 30 to 33 s;
    // vehicle 4 slow only at 25 s to 28 s (never at a sampling time); vehicle 5 only 3 samples.
    for (int t = 10; t <= 35; ++t)
        add({1, t, 0.5, t < 30 ? 12.5 : 50.0});
    // At 10 s vehicles 1, 2 and 3 stand at 12.5, 40.254 and 33.0: three queued, length 40.25 after
    // rounding.
    for (int t = 10; t <= 13; ++t) {
        add({2, t, 0.5, 40.254});
        add({3, t, 0.5, 33.0});
    }
    // At 30 s vehicle 1 stands at 50 and vehicle 2 at 8: two queued, length 50.
    for (int t = 30; t <= 33; ++t)
        add({2, t, 0.5, 8.0});
    // Slow for 3000 ms and so long enough to queue, but the measuring times 10, 20 and 30 s all
    // miss it.
    for (int t = 25; t <= 28; ++t)
        add({4, t, 0.5, 90.0});
    for (int t = 10; t <= 12; ++t)
        add({5, t, 0.5, 95.0}, 1);
    algorithm.computeLaneQueues();
    const LaneQueueData lane0 = algorithm.mhLaneMaxQueue.value(LaneKey(1, 0));
    EXPECT_DOUBLE_EQ(lane0.maxQueueLength, 50.0) << "40.25 at 10 s, then 50 at 30 s; 90 at 25 s unseen";
    // The two maxima are kept apart: the length comes from 30 s, the number of vehicles from 10 s.
    EXPECT_EQ(lane0.maxQueuedVehicles, 3);
    const LaneQueueData lane1 = algorithm.mhLaneMaxQueue.value(LaneKey(1, 1));
    EXPECT_DOUBLE_EQ(lane1.maxQueueLength, 0.0) << "a span of 2000 ms is no queue";
    EXPECT_EQ(lane1.maxQueuedVehicles, 0);

    algorithm.mSampleSnapshot.clear();
    for (int t = 10; t <= 13; ++t)
        add({1, t, 0.5, 12.3456});
    algorithm.computeLaneQueues();
    // Lengths are rounded to two decimals, 12.3456 to 12.35.
    EXPECT_DOUBLE_EQ(algorithm.mhLaneMaxQueue.value(LaneKey(1, 0)).maxQueueLength, 12.35);
}

TEST_F(LaneSteps, SpeedPrefersTheStopLineWithMoreThanTenRecords)
{
    struct Case
    {
        const char* what;
        QVector<S> samples;
        LaneSpeedData expected;
    };
    // Both sets sit around the limit of more than ten records near the stop line. Ten records at
    // 4.99 are not enough, so the far vehicle at speed 12 joins the mean: (10 x 2 + 12) / 11 =
    // 2.909, expected as 2.91. With eleven records only the near ones count, and the mean is 2.
    QVector<S> tenNear, elevenNear;
    for (int i = 0; i < 10; ++i)
        tenNear.append({i + 1, 10, 2, 4.99});
    tenNear.append({20, 10, 12, 100});
    for (int i = 0; i < 11; ++i)
        elevenNear.append({i % 2 + 1, 10 + i / 2, 2, -2.0});
    // At exactly 5.0 the vehicle is no longer near, otherwise its speed of 12 would pull the mean
    // above 2.
    elevenNear.append({20, 10, 12, 5.0});
    const Case cases[] = {
        {"two vehicles, no record", {{1, 10, 8.12, 50}, {2, 10, 8.126, 50}}, {8.12, 2}},
        {"ten records", tenNear, {(10 * 2 + 12) / 11.0 + 0.0009, 11}},
        {"eleven records from six seconds", elevenNear, {2, 6}},
    };
    for (const Case& c : cases) {
        algorithm.mSampleSnapshot.clear();
        addAll(c.samples);
        algorithm.computeLaneSpeeds();
        const LaneSpeedData got = algorithm.mhLaneSpeed.value(LaneKey(1, 0));
        EXPECT_NEAR(got.avgSpeed, c.expected.avgSpeed, 0.005) << c.what;
        EXPECT_EQ(got.observationCount, c.expected.observationCount) << c.what;
        const LaneSpeedData empty = algorithm.mhLaneSpeed.value(LaneKey(1, 1));
        // A lane without samples still gets a speed; the count of 0 is what tells it from a
        // measured one.
        EXPECT_DOUBLE_EQ(empty.avgSpeed, 33.0) << "a lane without samples";
        EXPECT_EQ(empty.observationCount, 0);
    }
}

TEST(JunctionHistories, CumulativeValuesWeighIntervalsByFlow)
{
    auto result = newEvaluationResult();
    const double flows[] = {120, 60};
    const double delays[] = {10, 40};
    const double queues[] = {5, 12};
    for (int i = 0; i < 2; ++i) {
        // Keyed by indicator number: 1 is the flow, 2 the queue, 3 the delay and 5 the conflicts.
        result->hIndicators = {{1, flows[i]}, {3, delays[i]}, {2, queues[i]}, {5, 2}};
        JunctionAlgorithm::appendIntervalHistory(result);
        JunctionAlgorithm::updateCumulativeIndicators(result);
    }
    // The third interval carries a queue only. Flow and delay gain no entry, so the mean flow
    // stays (120 + 60) / 2 = 90 and is not pulled down to 60 by a missing value.
    result->hIndicators = {{2, 7}};
    JunctionAlgorithm::appendIntervalHistory(result);
    JunctionAlgorithm::updateCumulativeIndicators(result);
    EXPECT_DOUBLE_EQ(result->hCumulative.value(1), 90);
    EXPECT_DOUBLE_EQ(result->hCumulative.value(3), 20) << "(120 x 10 + 60 x 40) / 180";
    // The queue keeps the running maximum, so the 7 of the third interval leaves it at 12.
    EXPECT_EQ(result->hCumulativeHistory.value(2), (QVector<double>{5, 12, 12}));
    EXPECT_FALSE(result->hCumulative.contains(5)) << "conflicts have no whole-run value";
    // An interval without the indicator adds no entry, so histories can differ in length.
    EXPECT_EQ(result->hIndicatorHistory.value(5).size(), 2);

    // Without a flow there is no weight to divide by, and the weighted values have to read 0.
    // value() also gives 0 for an absent key, so this does not tell a stored 0 from a missing one.
    auto noFlow = newEvaluationResult();
    noFlow->hIndicators = {{3, 10}, {8, 30}};
    JunctionAlgorithm::appendIntervalHistory(noFlow);
    JunctionAlgorithm::updateCumulativeIndicators(noFlow);
    EXPECT_DOUBLE_EQ(noFlow->hCumulative.value(3), 0);
    EXPECT_DOUBLE_EQ(noFlow->hCumulative.value(8), 0);
    JunctionAlgorithm::appendIntervalHistory(nullptr); // a null holder does nothing
    EXPECT_DOUBLE_EQ(newEvaluationResult()->hIndicators.value(6), 0.0) << "indicator 6 is never computed";
}

// The aggregation and the conflict step on a junction over the crossroads.
class JunctionAggregation : public JunctionCrossroadsFixture
{
protected:
    void SetUp() override
    {
        JunctionCrossroadsFixture::SetUp();
        junction = drawJunction(20, QStringLiteral("J"));
        addConnectorTurns(junction);
        // aggregateJunctionResults() and computeConflicts() are given no junction, so the junction
        // has to be registered here to be reached.
        gmJunctions.insert(junction->getId(), junction);
        junction->resetEvaluationResults();
        gpJunctionAlgorithm->takeNetworkLanes();
    }
    JunctionData& data() { return *junction->junctionData; }
    // An entry lane of the junction with its direction and its first turn type.
    void firstEntryLane(LaneKey& lane, int& direction, int& turnType)
    {
        QList<LaneKey> lanes = data().hLaneTurnTypes.keys();
        // The keys of a hash come in no fixed order; sorting picks the same lane in every run. The
        // list must not be empty, as its first element is taken unchecked.
        std::sort(lanes.begin(), lanes.end());
        lane = lanes.first();
        direction = data().hLinkDirections.value(lane.first);
        turnType = data().hLaneTurnTypes.value(lane).first();
    }
    GJunction* junction = nullptr;
};

TEST_F(JunctionAggregation, FlowsAreScaledToTheHourExceptTheNamedTurns)
{
    LaneKey lane;
    int direction = 0, turnType = 0;
    firstEntryLane(lane, direction, turnType);
    JunctionAlgorithm& algorithm = *gpJunctionAlgorithm;
    struct Case
    {
        int intervalMs;
        // Intervals per hour as a whole number: 3600 / 30 = 120, and 3600 / 70 = 51.4 is cut to
        // 51, so five vehicles become 600 and 255 per hour.
        double factor;
    } cases[] = {{30000, 120}, {70000, 51}};
    for (const Case& c : cases) {
        junction->resetEvaluationResults();
        // The named turns are emptied as well, so that the second case expects its own 5 vehicles
        // and not a sum with the first.
        for (const auto& turn : data().mTurnConnectors)
            turn->turnResult->clear();
        algorithm.evaluationInterval = c.intervalMs;
        algorithm.mhPassVolumeData.clear();
        algorithm.mhPassVolumeData.insert(lane, PassVolumeData{5, {}});
        ghLaneTurnShares.clear();
        // The whole lane goes into one turn, so turn, approach and junction must all show the same
        // flow.
        ghLaneTurnShares[lane][turnType] = 1.0;
        algorithm.mhLaneSpeed.clear();
        algorithm.mhLaneSpeed.insert(lane, LaneSpeedData{10, 5});
        algorithm.aggregateJunctionResults(30);

        const auto turnResult = data().hTurnResults.value(qMakePair(direction, turnType));
        EXPECT_DOUBLE_EQ(turnResult->hIndicators.value(1), 5 * c.factor) << c.intervalMs;
        EXPECT_DOUBLE_EQ(turnResult->hIndicators.value(8), 10) << "speed weighed by the interval's count";
        EXPECT_DOUBLE_EQ(data().hApproachResults.value(direction)->hIndicators.value(1), 5 * c.factor);
        EXPECT_DOUBLE_EQ(data().junctionResult->hIndicators.value(1), 5 * c.factor);
        EXPECT_DOUBLE_EQ(data().junctionResult->time, 30);
        double named = 0;
        for (const auto& turn : data().mTurnConnectors)
            named += turn->turnResult->hIndicators.value(1);
        // Summed over the named turns, the 5 vehicles appear once and without the hourly factor.
        EXPECT_DOUBLE_EQ(named, 5) << "named turns keep vehicle counts";
        for (const auto& other : data().hApproachResults)
            EXPECT_TRUE(other->hIndicators.contains(1)) << "every approach gets a flow, 0 without lanes";
    }
}

TEST_F(JunctionAggregation, IntervalValuesAreClearedAtTheHandOver)
{
    LaneKey lane;
    int direction = 0, turnType = 0;
    firstEntryLane(lane, direction, turnType);
    JunctionAlgorithm& algorithm = *gpJunctionAlgorithm;
    // Every vehicle at 10 m/s in two intervals: each interval's mean stays 10.
    for (int interval = 0; interval < 2; ++interval) {
        algorithm.mhPassVolumeData.insert(lane, PassVolumeData{10, {}});
        ghLaneTurnShares[lane][turnType] = 1.0;
        algorithm.mhLaneSpeed.insert(lane, LaneSpeedData{10, 10});
        // The order is part of the test: aggregate, append to the histories, then reset. Values
        // left over from the first interval would mix into the second, and the histories would no
        // longer read 10, 10.
        algorithm.aggregateJunctionResults(30.0 * (interval + 1));
        algorithm.updateResultHistories();
        algorithm.resetEvaluationData();
    }
    for (const auto& turn : data().mTurnConnectors) {
        // Only the named turns fed by this lane and turn type received vehicles; the others are
        // passed over.
        if (!turn->vecEntryLanes.contains(lane) || turn->turnKey.second != turnType)
            continue;
        EXPECT_EQ(turn->turnResult->hIndicatorHistory.value(1), (QVector<double>{10, 10}));
        EXPECT_EQ(turn->turnResult->hIndicatorHistory.value(8), (QVector<double>{10, 10}));
    }
    const auto junctionResult = data().junctionResult;
    EXPECT_EQ(junctionResult->hIndicatorHistory.value(8), (QVector<double>{10, 10}));
    EXPECT_TRUE(junctionResult->hIndicators.isEmpty());
    ghLaneTurnShares.clear();
}

TEST_F(JunctionAggregation, ConflictsAndPetAtAConflictPoint)
{
    auto point = QSharedPointer<JunctionConflictPoint>::create();
    point->id = 1;
    point->connectorId = 11;
    point->fromLinkId = 1;
    point->otherConnectorId = 12;
    point->otherFromLinkId = 2;
    // Together with the vehicle length of 4.0 this sets the bound seen in the cases: 12 - 4 / 2 =
    // 10. At 9.9 the rear is past the crossing, at 10.0 it is not yet.
    point->distToEnd = 12;
    point->otherDistToEnd = 12;
    data().mConflictPoints.insert(1, point);
    JunctionAlgorithm& algorithm = *gpJunctionAlgorithm;
    // Indexing alone creates the empty entry, and that is enough.
    algorithm.mSampleSnapshot[LaneKey(1, 0)]; // the step runs only with link samples
    const auto passing = [](int vehicle, int ms, double distToEnd) {
        auto sample = VehicleSamplePtr::create();
        sample->vehicleId = vehicle;
        sample->simuTimeMs = ms;
        sample->length = 4.0;
        sample->distToEnd = distToEnd;
        return sample;
    };
    // Both limits exclude their own value: 1.0 s apart is no conflict but still a PET event, and
    // 10 s apart is neither. The vehicle expected in the event is the one that crossed first, with
    // a tie going to the main side.
    struct Case
    {
        const char* what;
        int mainMs, otherMs;
        double otherDistToEnd;
        int conflicts;
        int pets;
        double pet;
        int firstVehicle;
    } cases[] = {
        {"0.8 s apart", 10000, 10800, 9.9, 1, 1, 0.8, 1},
        {"1.0 s apart", 10000, 11000, 9.9, 0, 1, 1.0, 1},
        {"equal times: the main side first", 10000, 10000, 9.9, 1, 1, 0.0, 1},
        {"other side earlier", 12000, 10000, 9.9, 0, 1, 2.0, 2},
        {"10 s apart", 10000, 20000, 9.9, 0, 0, 0, 0},
        {"the other rear not past the crossing", 10000, 10000, 10.0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        glPetEvents.clear();
        data().junctionResult->hIndicators.clear();
        point->mConflictSamples.clear();
        algorithm.hConnectorSampleSnapshot.clear();
        // The first and third parts of the key match the connector and from-link ids of the
        // conflict point, which is how each side finds its samples.
        algorithm.hConnectorSampleSnapshot[{11, 0, 1}][1] = {passing(1, c.mainMs, 9.0)};
        algorithm.hConnectorSampleSnapshot[{12, 0, 2}][2] = {passing(2, c.otherMs, c.otherDistToEnd)};
        algorithm.computeConflicts(30.7);
        EXPECT_EQ(point->conflictCount, c.conflicts) << c.what;
        // The default of -1 tells a missing indicator from a computed 0.
        EXPECT_DOUBLE_EQ(data().junctionResult->hIndicators.value(5, -1), c.conflicts) << c.what;
        // The samples are filed under the whole second, so a time of 30.7 is found at 30.
        EXPECT_EQ(point->mConflictSamples.value(30).size(), c.conflicts) << c.what;
        // Stops the test here on a wrong count, because first() below needs a non-empty list.
        ASSERT_EQ(glPetEvents.size(), c.pets) << c.what;
        if (c.pets) {
            EXPECT_NEAR(glPetEvents.first().pet, c.pet, 1e-9) << c.what;
            EXPECT_EQ(glPetEvents.first().vehicleId, c.firstVehicle) << c.what;
            EXPECT_EQ(glPetEvents.first().junctionId, junction->getId());
        }
    }
    // Three vehicles on one side and two on the other, all within a second: six conflicts.
    algorithm.hConnectorSampleSnapshot.clear();
    // The vehicles cross at 10100, 10200 and 10300 ms on one side and at 10400 and 10500 ms on the
    // other. The widest gap is 400 ms, so each of the 3 x 2 pairs conflicts.
    for (int v = 1; v <= 3; ++v)
        algorithm.hConnectorSampleSnapshot[{11, 0, 1}][v] = {passing(v, 10000 + v * 100, 0)};
    for (int v = 4; v <= 5; ++v)
        algorithm.hConnectorSampleSnapshot[{12, 0, 2}][v] = {passing(v, 10000 + v * 100, 0)};
    algorithm.computeConflicts(60);
    EXPECT_EQ(point->conflictCount, 6);
    // A side without samples: no conflicts in that interval.
    algorithm.hConnectorSampleSnapshot.remove({12, 0, 2});
    algorithm.computeConflicts(90);
    // The count has to be written as 0 and not left at the 6 of the interval before.
    EXPECT_EQ(point->conflictCount, 0);
    glPetEvents.clear();
}

} // namespace
} // namespace junctiontest
