// Shares met by counting and the garages' run-time preparation: the quota choice of regions and
// parking times (the worked cases), the window bounds, our own draws on a Mersenne Twister
// (pinned), the attractions of the stall strategies, stall reservations and the refusal of a
// stall strategy outside 0 to 3.
#include <QVector>

#include "ParkingRandom.h"
#include "ParkingStreetFixture.h"

namespace parking_decision_test {

// One candidate for the quota choice: w is its weight, which need not be normalised, and u counts
// how often it has been chosen so far.
struct Weighted
{
    double w;
    qint64 u = 0;
};

// The entries chosen by `count` successive uses.
QList<int> choices(QVector<Weighted> entries, int count)
{
    // The entries are taken by value, so the counts raised here stay local and a case table can be
    // reused. The total is summed once because the weights do not change between uses.
    double total = 0;
    for (const Weighted& e : entries)
        total += e.w;
    QList<int> out;
    for (int n = 1; n <= count; ++n) {
        // The pick gets the 1-based number of the current use together with the counts from the
        // uses before it, so a count may only be raised after its pick. An index of -1 means
        // nothing could be chosen; it is recorded, but no count moves.
        const int i = parkingquota::pick(
            entries, n, total, [](const Weighted& e) { return e.w; }, [](const Weighted& e) { return e.u; });
        out.append(i);
        if (i >= 0)
            ++entries[i].u;
    }
    return out;
}

TEST(ParkingQuota, WorkedCases)
{
    // Each expected list can be reproduced by taking the first entry whose count is still below n
    // * w / total. For 0.3 and 0.2 the first entry has 2 uses at n = 3, not below 1.8, so the
    // second is taken; at n = 4 the limit is 2.4 and the first is taken again. After five uses the
    // counts stand at 3 to 2, exactly the shares.
    struct Case
    {
        QVector<Weighted> entries;
        QList<int> expected;
    } cases[] = {
        {{{0.3}, {0.2}}, {0, 0, 1, 0, 1}},              // regions A and B
        {{{70}, {30}}, {0, 0, 0, 1, 0, 0, 1, 0, 0, 1}}, // parking times 70 / 30
        {{{50}, {50}}, {0, 1, 0, 1, 0, 1}},             // alternate, the first first
        {{{0}, {0}}, {-1, -1}},                         // no positive weight
        {{{0}, {1}}, {1, 1, 1}},                        // the only positive weight
    };
    for (const Case& c : cases)
        EXPECT_EQ(choices(c.entries, c.expected.size()), c.expected);
}

TEST(ParkingQuota, ParkingTimeDrawsFollowTheShares)
{
    // The total is set by hand and has to match the shares added below, 70 + 30. The counts live
    // in the object between draws, which is why ten calls give the 70 / 30 sequence of the worked
    // cases, here as parking times instead of indexes.
    ParkingTimeDisSim dis;
    dis.total = 100;
    dis.times.emplace_back(60, 70);
    dis.times.emplace_back(300, 30);
    QList<int> drawn;
    for (int i = 0; i < 10; ++i)
        drawn.append(dis.draw());
    EXPECT_EQ(drawn, (QList<int>{60, 60, 60, 300, 60, 60, 300, 60, 60, 300}));
    // Without any parking time the draw yields 0 rather than failing.
    ParkingTimeDisSim empty;
    EXPECT_EQ(empty.draw(), 0);
}

TEST(ParkingQuota, WindowBoundsAreOpen)
{
    // A window of 0 to 0 sets no limit, so even 99999 applies. Otherwise both ends are excluded: 0
    // to 3600 applies at 1 and 3599 but not at 0 or 3600.
    struct Case
    {
        qint64 start, end, t;
        bool applies;
    } cases[] = {{0, 0, 0, true},    {0, 0, 99999, true},   {0, 3600, 0, false},    {0, 3600, 3600, false},
                 {0, 3600, 1, true}, {0, 3600, 3599, true}, {100, 200, 100, false}, {100, 200, 150, true}};
    for (const Case& c : cases)
        EXPECT_EQ(parkingquota::windowApplies(c.start, c.end, c.t), c.applies)
            << c.start << "-" << c.end << " at " << c.t;
}

TEST(ParkingRandomDraws, SameSequenceOnEveryBuild)
{
    // The engine's outputs are fixed by the standard; the mappings are ours.
    ParkingRandom stalls(123456);
    QList<int> indexes;
    for (int i = 0; i < 8; ++i)
        indexes.append(stalls.index(6));
    EXPECT_EQ(indexes, (QList<int>{0, 3, 5, 5, 1, 4, 5, 4}));
    // A fresh generator with the same seed, so the values pinned here do not depend on how many
    // indexes were drawn above. The two normal draws advance one sequence and must stay in this
    // order.
    ParkingRandom blocking(123456);
    const double first = blocking.normal(3, 1);
    const double second = blocking.normal(3, 1);
    EXPECT_NEAR(first, 3.4691122999071862, 1e-12);
    EXPECT_NEAR(second, 2.7171366556713368, 1e-12);
    ParkingRandom flat(7);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound 1 is excluded. Both kinds of draw alternate on one generator, so each is
        // checked at many points of the sequence.
        const double c = flat.canonical();
        ASSERT_GE(c, 0);
        ASSERT_LT(c, 1);
        ASSERT_LT(flat.index(3), 3);
    }
    ParkingRandom constant(123456);
    EXPECT_EQ(constant.normal(5, 0), 5) << "variance 0: every blocking time is the mean";
}

class ParkingGarageTest : public parkingtest::ParkingStreetFixture
{
protected:
    RoadsideParkingGarage* garage() { return roadsideParkingGarageStore().garageOfRegion(region()->id()); }

    // Replaces the region's stalls and strategy through the exchange record, as an edit from
    // outside would. The stalls stand 6 m apart from 150.1 m, so six of them end with one at 180.1
    // m. Attractions are only checked after the garages have been reset, so callers reset after
    // this.
    void remake(int stalls, int strategy, int first = 0, int mid = 0, int last = 0)
    {
        Online::ParkingLot::DynaParkingRegion d = region()->dynaParkingRegion();
        d.findParkingStallStrategy = strategy;
        d.firstParkingStallAttract = first;
        d.middleParkingStallAttract = mid;
        d.lastParkingStallAttract = last;
        d.parkingStalls.clear();
        for (int i = 0; i < stalls; ++i)
            d.parkingStalls.append({0, static_cast<int>(mStreet.carType), 150.1 + 6 * i});
        ASSERT_TRUE(net()->updateParkingRegion(d));
    }
    QList<double> attractions()
    {
        QList<double> out;
        for (GParkingStall* s : region()->stallItems())
            out.append(s->attraction());
        return out;
    }
};

TEST_F(ParkingGarageTest, AttractionsOfThePreferenceStrategy)
{
    // The values run evenly from first to middle and from middle to last. Five stalls step by 2:
    // 1, 3, 5, 7, 9. An even number has two middle stalls that both get 5, so six give 1, 3, 5, 5,
    // 7, 9, and a single stall gets the middle value.
    struct Case
    {
        int stalls;
        QList<double> expected;
    } cases[] = {{1, {5}}, {4, {1, 5, 5, 9}}, {5, {1, 3, 5, 7, 9}}, {6, {1, 3, 5, 5, 7, 9}}};
    for (const Case& c : cases) {
        remake(c.stalls, 3, 1, 5, 9);
        roadsideParkingGarageStore().resetRoadsideParkingGarages();
        EXPECT_EQ(attractions(), c.expected) << c.stalls << " stalls";
    }
}

TEST_F(ParkingGarageTest, EvenStrategyGivesTheSameOrderInEveryRun)
{
    remake(6, 1);
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    const QList<double> once = attractions();
    // A second reset must restart the draws; if it continued the earlier sequence, the order of
    // the stalls could differ from run to run.
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    EXPECT_EQ(attractions(), once);
    for (double a : once) {
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 6);
    }
    EXPECT_EQ(garage()->freeStallCount(), 6);
    EXPECT_EQ(garage()->unreservedStallCount(), 6);
    EXPECT_EQ(garage()->blockingTimes().size(), 1000);
    EXPECT_EQ(garage()->blockingTimes().first(), 3) << "variance 0";
}

TEST_F(ParkingGarageTest, DistancesUpstreamAndTheLanesThatCannotReachTheRegion)
{
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    // Starts at a value no distance can have, so the check below proves that the call wrote it.
    double distance = -1;
    ASSERT_TRUE(garage()->entryForRoad(street()->id(), true, distance));
    EXPECT_EQ(distance, samplenets::kParkingRegionStart);
    EXPECT_FALSE(garage()->entryForRoad(exitLink()->id(), true, distance)) << "downstream";
    EXPECT_EQ(garage()->closedLanesByLink().value(street()->id()), QList<int>{1}) << "every lane but the access lane";
    EXPECT_TRUE(roadsideParkingGarageStore().isGarageOpen(region()->id()));
    // The result tells whether any garage changed state, not whether one is open: the garage is
    // open already and stays so.
    EXPECT_FALSE(roadsideParkingGarageStore().updateGarageOpenFlags(2));
}

// The exchange record hands out the region's own attraction beside its stalls' attractions.
TEST_F(ParkingGarageTest, TheExchangeRecordCarriesTheRegionsAttraction)
{
    for (int attract : {0, 7, -3}) {
        // Written straight to the record, so only the way out through the exchange record is
        // tested. The negative value must come through unclamped.
        region()->record()->attract = attract;
        const Online::ParkingLot::DynaParkingRegion d = region()->dynaParkingRegion();
        EXPECT_EQ(d.attract, attract);
        EXPECT_EQ(d.parkingType, region()->record()->parkingType);
        EXPECT_EQ(d.startTime, region()->record()->startTime);
    }
}

TEST_F(ParkingGarageTest, StrategyOutsideZeroToThreeIsRefusedWhereItIsSet)
{
    // The two values lie just outside either end of the range. A refusal returns null and must
    // leave nothing half done: the stored strategy is still 2 and no second region exists.
    Online::ParkingLot::DynaParkingRegion d = region()->dynaParkingRegion();
    for (int strategy : {-1, 4}) {
        d.findParkingStallStrategy = strategy;
        EXPECT_EQ(net()->updateParkingRegion(d), nullptr) << strategy;
        EXPECT_EQ(net()->createParkingRegion(d), nullptr) << strategy;
    }
    EXPECT_EQ(region()->record()->findParkingStallStrategy, 2) << "unchanged";
    EXPECT_EQ(net()->parkingRegions().size(), 1);
}

TEST_F(ParkingGarageTest, OpenFlagsFollowTheOperatingHoursWithStrictBounds)
{
    // The hours are set before the reset, which leaves the garage closed. At 10 it is still
    // closed, so nothing changes and the result is false; at 12 it opens and at 20 it closes, and
    // both changes return true.
    region()->record()->startTime = 10;
    region()->record()->endTime = 20;
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    EXPECT_FALSE(garage()->isOpen());
    EXPECT_FALSE(roadsideParkingGarageStore().updateGarageOpenFlags(10));
    EXPECT_TRUE(roadsideParkingGarageStore().updateGarageOpenFlags(12));
    EXPECT_TRUE(garage()->isOpen());
    EXPECT_TRUE(roadsideParkingGarageStore().updateGarageOpenFlags(20));
    EXPECT_FALSE(garage()->isOpen());
}

} // namespace parking_decision_test
