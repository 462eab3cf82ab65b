// The plan of the manager's lists keeps its per-road tables from one list to the next and clears
// only what the last list touched: a plan made after others must be the plan a fresh planner
// makes of the same list, whatever lists came before (a writer or reader left over from a longer
// list would make a vehicle follow one that is not in its list). Whatever the list, every two
// vehicles whose reaches meet are driven in list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "CrossroadsVehiclesFixture.h"
#include "DependentDriving.h"
#include "GraphicsScene.h"
#include "JunctionAdjacency.h"
#include "NetUnits.h"

namespace {

class DependentPlanTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // A started vehicle on entry link `entry`, dist pixels from the start of its lane.
    GVehicle* placeOn(int entry, int laneIndex, double dist)
    {
        return placeOnLink(GLink::iToGLink(mBuilt.entryLinks.at(entry)), laneIndex, dist);
    }
    GVehicle* placeOnLink(GLink* link, int laneIndex, double dist)
    {
        GLink* first = mLink;
        mLink = link;
        GVehicle* vehicle = place(laneIndex, dist);
        mLink = first;
        return vehicle;
    }
};

// Whether the two reaches touch one object with a write on either side.
bool reachesMeet(const JunctionAdjacency::Reach& a, const JunctionAdjacency::Reach& b)
{
    const auto shares = [](const std::vector<int>& x, const std::vector<int>& y) {
        return std::any_of(x.begin(), x.end(), [&](int o) { return std::find(y.begin(), y.end(), o) != y.end(); });
    };
    return shares(a.writes, b.writes) || shares(a.writes, b.reads) || shares(a.reads, b.writes);
}

TEST_F(DependentPlanTest, APlanAfterOtherListsIsTheFreshPlanOfItsList)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double length = lane(0)->length();
    const double step = NetUnits::metresToPixels(10);
    // Near the junction (they write it), farther back (they read it), far back (their link only).
    const std::vector<GVehicle*> v = {
        place(0, length - NetUnits::metresToPixels(3)),
        place(1, length - NetUnits::metresToPixels(40)),
        place(0, NetUnits::metresToPixels(5)),
        placeOn(1, 0, GLink::iToGLink(mBuilt.entryLinks.at(1))->length() - 2),
        placeOn(1, 1, NetUnits::metresToPixels(20)),
        place(1, length - NetUnits::metresToPixels(1)),
    };
    const std::vector<std::vector<int>> lists = {{0, 1, 2, 3, 4, 5}, {3}, {5, 0}, {1, 3, 0, 5, 2, 4}, {4, 1},
                                                 {0, 1, 2, 3, 4, 5}, {2}};
    DependentDriving reused;
    for (size_t l = 0; l < lists.size(); ++l) {
        QList<GVehicle*> list;
        for (int i : lists[l])
            list.append(v[static_cast<size_t>(i)]);
        DependentDriving fresh;
        const int freshChains = fresh.plan(list, adjacency, step);
        EXPECT_EQ(reused.plan(list, adjacency, step), freshChains) << "list " << l;
        for (int k = 0; k < list.size(); ++k)
            EXPECT_EQ(reused.predecessorsOf(k), fresh.predecessorsOf(k)) << "list " << l << ", vehicle " << k;
    }
    // The vehicles near the junction and the one behind them on the same approach follow one
    // another; the whole list is not one chain (the far vehicles of the second approach).
    QList<GVehicle*> all;
    for (GVehicle* vehicle : v)
        all.append(vehicle);
    DependentDriving planner;
    const int chains = planner.plan(all, adjacency, step);
    EXPECT_GE(chains, 2);
    EXPECT_LT(chains, static_cast<int>(all.size()));
}

TEST_F(DependentPlanTest, VehiclesWhoseReachesMeetAreDrivenInListOrder)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    // On each lane of two approaches and an exit: at the stop line (it may enter the junction),
    // within the look across it, at the start (behind the junction of an exit) and far back.
    QList<GLink*> links;
    for (int entry = 0; entry < std::min(3, mBuilt.entryLinks.size()); ++entry)
        links.append(GLink::iToGLink(mBuilt.entryLinks.at(entry)));
    links.append(GLink::iToGLink(mBuilt.exitLinks.first()));
    std::vector<GVehicle*> vehicles;
    for (GLink* link : qAsConst(links)) {
        const double length = link->length();
        for (int laneIndex = 0; laneIndex < std::min(2, link->mlGLane.size()); ++laneIndex)
            for (double dist : {length - m(2), length - m(40), m(5), length / 2})
                vehicles.push_back(placeOnLink(link, laneIndex, dist));
    }
    // Neighbours from earlier steps on other roads and lanes: their roads are read too.
    const size_t n = vehicles.size();
    for (size_t i = 0; i < n; i += 8) {
        vehicles[i]->driver()->mNeighborVehicle.mpFront = vehicles[(i + 9) % n];
        vehicles[(i + 4) % n]->driver()->mNeighborVehicle.mpLRear = vehicles[(i + 1) % n];
    }

    std::mt19937 random(20261229u);
    DependentDriving planner;
    for (int round = 0; round < 12; ++round) {
        std::vector<GVehicle*> order = vehicles;
        std::shuffle(order.begin(), order.end(), random);
        order.resize(n - static_cast<size_t>(round % 4) * 3); // lists of several lengths
        QList<GVehicle*> list;
        for (GVehicle* vehicle : order)
            list.append(vehicle);
        const int chains = planner.plan(list, adjacency, step);
        // Which later vehicles each one is driven before: the plan's edges, closed.
        const int count = list.size();
        std::vector<std::vector<bool>> before(static_cast<size_t>(count),
                                              std::vector<bool>(static_cast<size_t>(count)));
        std::vector<int> longest(static_cast<size_t>(count), 1);
        for (int k = count; k-- > 0;) {
            for (int next : planner.successorsOf(k)) {
                ASSERT_GT(next, k) << "round " << round << ": an edge back in the list";
                before[static_cast<size_t>(k)][static_cast<size_t>(next)] = true;
                for (int j = next + 1; j < count; ++j)
                    if (before[static_cast<size_t>(next)][static_cast<size_t>(j)])
                        before[static_cast<size_t>(k)][static_cast<size_t>(j)] = true;
                longest[static_cast<size_t>(k)] =
                    std::max(longest[static_cast<size_t>(k)], longest[static_cast<size_t>(next)] + 1);
            }
        }
        EXPECT_EQ(chains, *std::max_element(longest.begin(), longest.end())) << "round " << round;
        std::vector<JunctionAdjacency::Reach> reaches(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(adjacency.reachOf(list.at(k), step, reaches[static_cast<size_t>(k)]));
        int met = 0;
        for (int j = 0; j < count; ++j)
            for (int k = j + 1; k < count; ++k)
                if (reachesMeet(reaches[static_cast<size_t>(j)], reaches[static_cast<size_t>(k)])) {
                    ++met;
                    EXPECT_TRUE(before[static_cast<size_t>(j)][static_cast<size_t>(k)])
                        << "round " << round << ": list positions " << j << " and " << k << " meet but are not ordered";
                }
        // Not everything meets: the plan leaves some vehicles free of each other.
        EXPECT_GT(met, 0) << "round " << round;
        EXPECT_LT(chains, count) << "round " << round;
    }
}

// The plan's successor rows as the rule says them, pair by pair: vehicle j goes before a later k
// when an object is written by both and nobody writes it between them, written by one and read by
// the other (an object a vehicle writes counts as written only) with no write between them, or
// when one of them is on a road the adjacency does not know (then k follows every vehicle since
// the last such vehicle before it, that one included, and every vehicle after k follows k).
std::vector<std::vector<int>> successorsByTheRule(const QList<GVehicle*>& list, const JunctionAdjacency& adjacency,
                                                  double step)
{
    const int count = list.size();
    std::vector<bool> known(static_cast<size_t>(count));
    std::vector<std::set<int>> writes(static_cast<size_t>(count)), reads(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        JunctionAdjacency::Reach reach;
        known[static_cast<size_t>(k)] = adjacency.reachOf(list.at(k), step, reach);
        writes[static_cast<size_t>(k)].insert(reach.writes.begin(), reach.writes.end());
        for (int object : reach.reads)
            if (!writes[static_cast<size_t>(k)].count(object))
                reads[static_cast<size_t>(k)].insert(object);
    }
    const auto writtenBetween = [&](int object, int j, int k) {
        for (int i = j + 1; i < k; ++i)
            if (known[static_cast<size_t>(i)] && writes[static_cast<size_t>(i)].count(object))
                return true;
        return false;
    };
    std::vector<std::vector<int>> rows(static_cast<size_t>(count));
    int lastUnknown = -1;
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < k; ++j) {
            bool follows = j == lastUnknown || (!known[static_cast<size_t>(k)] && j > lastUnknown);
            if (!follows && known[static_cast<size_t>(j)] && known[static_cast<size_t>(k)]) {
                const std::set<int>&wj = writes[static_cast<size_t>(j)], &rj = reads[static_cast<size_t>(j)];
                const std::set<int>&wk = writes[static_cast<size_t>(k)], &rk = reads[static_cast<size_t>(k)];
                for (int object : wk)
                    follows = follows || ((wj.count(object) || rj.count(object)) && !writtenBetween(object, j, k));
                for (int object : rk)
                    follows = follows || (wj.count(object) && !writtenBetween(object, j, k));
            }
            if (follows)
                rows[static_cast<size_t>(j)].push_back(k);
        }
        if (!known[static_cast<size_t>(k)])
            lastUnknown = k;
    }
    return rows;
}

// The plan's tables are built for speed (per-object state, reader lists through shared cells, kept
// between plans); whatever the list, its edges must be exactly those of the rule above: no edge
// lost (a reader left out of a list), none added (a reader or writer of an earlier list).
TEST_F(DependentPlanTest, ThePlanHasExactlyTheEdgesOfThePairwiseRule)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    QList<GLink*> links;
    for (int entry = 0; entry < std::min(3, mBuilt.entryLinks.size()); ++entry)
        links.append(GLink::iToGLink(mBuilt.entryLinks.at(entry)));
    links.append(GLink::iToGLink(mBuilt.exitLinks.first()));
    std::vector<GVehicle*> vehicles;
    for (GLink* link : qAsConst(links)) {
        const double length = link->length();
        for (int laneIndex = 0; laneIndex < std::min(2, link->mlGLane.size()); ++laneIndex)
            for (double dist : {length - m(1), length - m(3), length - m(30), length - m(62), m(4), length / 2})
                vehicles.push_back(placeOnLink(link, laneIndex, dist));
    }
    const size_t n = vehicles.size();
    for (size_t i = 0; i < n; i += 5) {
        vehicles[i]->driver()->mNeighborVehicle.mpFront = vehicles[(i + 7) % n];
        vehicles[(i + 2) % n]->driver()->mNeighborVehicle.mpRRear = vehicles[(i + 11) % n];
    }
    // Two vehicles on no road the adjacency knows.
    for (size_t i : {size_t(3), n / 2})
        vehicles[i]->driver()->motion().reset();

    std::mt19937 random(20261230u);
    DependentDriving planner;
    for (int round = 0; round < 24; ++round) {
        std::vector<GVehicle*> order = vehicles;
        std::shuffle(order.begin(), order.end(), random);
        order.resize(n - static_cast<size_t>(round % 5) * 4);
        QList<GVehicle*> list;
        for (GVehicle* vehicle : order)
            list.append(vehicle);
        const double step = m(round % 3 == 0 ? 60 : 10);
        planner.plan(list, adjacency, step);
        const std::vector<std::vector<int>> expected = successorsByTheRule(list, adjacency, step);
        std::vector<int> predecessors(static_cast<size_t>(list.size()), 0);
        for (int j = 0; j < list.size(); ++j) {
            EXPECT_EQ(planner.successorsOf(j), expected[static_cast<size_t>(j)]) << "round " << round << ", vehicle " << j;
            for (int k : expected[static_cast<size_t>(j)])
                ++predecessors[static_cast<size_t>(k)];
        }
        for (int k = 0; k < list.size(); ++k)
            EXPECT_EQ(planner.predecessorsOf(k), predecessors[static_cast<size_t>(k)]) << "round " << round << ", vehicle " << k;
    }
}

} // namespace
