// The plan of the manager's lists keeps its per-road tables from one list to the next and clears
// only what the last list touched: a plan made after others must be the plan a fresh planner
// makes of the same list, whatever lists came before (a writer or reader left over from a longer
// list would make a vehicle follow one that is not in its list). Whatever the list, every two
// vehicles whose reaches meet are driven in list order. Driven by the manager's thread and
// helpers, no vehicle starts before every vehicle it follows is done, and each is driven once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CrossroadsVehiclesFixture.h"
#include "CustomerSimulator.h"
#include "DependentDriving.h"
#include "GConnector.h"
#include "GraphicsScene.h"
#include "JunctionAdjacency.h"
#include "LaneChanger.h"
#include "NetUnits.h"
#include "SimulatorHooks.h"
#include "Trace.h"
#include "VehicleSupervisor.h"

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
    // A vehicle at each of the given distances on each of the first two lanes of three approaches
    // and an exit.
    std::vector<GVehicle*> placeOnCrossroadsLanes(const std::function<std::vector<double>(double length)>& distances)
    {
        QList<GLink*> links;
        for (int entry = 0; entry < std::min(3, mBuilt.entryLinks.size()); ++entry)
            links.append(GLink::iToGLink(mBuilt.entryLinks.at(entry)));
        links.append(GLink::iToGLink(mBuilt.exitLinks.first()));
        std::vector<GVehicle*> vehicles;
        for (GLink* link : qAsConst(links)) {
            const std::vector<double> along = distances(link->length());
            for (int laneIndex = 0; laneIndex < std::min(2, link->mlGLane.size()); ++laneIndex)
                for (double dist : along)
                    vehicles.push_back(placeOnLink(link, laneIndex, dist));
        }
        return vehicles;
    }
    // On each lane of three approaches and an exit: at the stop line (it may enter the junction),
    // within the look across it, at the start (behind the junction of an exit) and half-way; a
    // few of them with neighbours on other roads and lanes from earlier steps (their roads are
    // read too).
    std::vector<GVehicle*> placeAcrossCrossroads()
    {
        const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
        std::vector<GVehicle*> vehicles = placeOnCrossroadsLanes([&](double length) {
            return std::vector<double>{length - m(2), length - m(40), m(5), length / 2};
        });
        const size_t n = vehicles.size();
        for (size_t i = 0; i < n; i += 8) {
            vehicles[i]->driver()->neighbours().write()->mpFront = vehicles[(i + 9) % n];
            vehicles[(i + 4) % n]->driver()->neighbours().write()->mpLRear = vehicles[(i + 1) % n];
        }
        return vehicles;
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

// A planner keeps its per-object records from plan to plan and empties a record only when a plan
// first names its object, telling the records of earlier plans by their vehicle stamps. Whatever
// changed since its last plan (the list, a vehicle's place, the network's adjacency) and wherever
// its stamps wrap (before a plan, within it, at its last vehicle), its plan must be the one a
// fresh planner makes of the same list.
TEST_F(DependentPlanTest, AReusedPlannerPlansAsAFreshOneWhateverItPlannedBefore)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const double length = lane(0)->length();
    const double step = m(10);
    // Near the junction (they write it), farther back (they read it), far back (their link only).
    const std::vector<GVehicle*> v = {
        place(0, length - m(3)),
        place(1, length - m(40)),
        place(0, m(5)),
        placeOn(1, 0, GLink::iToGLink(mBuilt.entryLinks.at(1))->length() - 2),
        placeOn(1, 1, m(20)),
        place(1, length - m(1)),
        place(0, length - m(20)),
    };
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6};
    constexpr unsigned kLast = std::numeric_limits<unsigned>::max();
    struct Case
    {
        const char* name;
        std::vector<int> before, list; // the planner's last list and the one planned now
        unsigned stamp = 0;            // the stamps go on from here (0: as they are)
        int moved = -1;                // a vehicle of v put 30 m back between the two plans
        bool otherAdjacency = false;   // the list is planned over an adjacency built anew
    };
    const Case cases[] = {
        {"the same list again", all, all},
        {"a vehicle left the list", all, {0, 1, 2, 4, 5, 6}},
        {"a vehicle entered the list", {0, 2, 5}, {0, 2, 3, 5}},
        {"another order", all, {6, 5, 4, 3, 2, 1, 0}},
        {"a vehicle moved back from the junction", all, all, 0, 0},
        {"a new adjacency of the same network", all, {1, 3, 5, 0}, 0, -1, true},
        {"stamps wrap before the plan", all, all, kLast},
        {"stamps wrap within the plan", all, all, kLast - 3},
        {"stamps wrap at the last vehicle", all, all, kLast - 6},
        {"stamps wrap within a shorter list", {0, 5, 6}, {6, 0, 5, 1}, kLast - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto listOf = [&](const std::vector<int>& indexes) {
            QList<GVehicle*> list;
            for (int i : indexes)
                list.append(v[static_cast<size_t>(i)]);
            return list;
        };
        DependentDriving reused;
        reused.plan(listOf(c.before), adjacency, step);
        const double movedFrom = c.moved >= 0 ? v[static_cast<size_t>(c.moved)]->driver()->motion().distanceInRoad() : 0;
        if (c.moved >= 0)
            moveTo(v[static_cast<size_t>(c.moved)], 0, movedFrom - m(30));
        JunctionAdjacency other;
        if (c.otherAdjacency)
            other.build(gpScene);
        const JunctionAdjacency& now = c.otherAdjacency ? other : adjacency;
        if (c.stamp != 0)
            reused.skipStampsTo(c.stamp);
        const QList<GVehicle*> list = listOf(c.list);
        DependentDriving fresh;
        const int freshChains = fresh.plan(list, now, step);
        EXPECT_EQ(reused.plan(list, now, step), freshChains);
        for (int k = 0; k < list.size(); ++k) {
            EXPECT_EQ(reused.successorsOf(k), fresh.successorsOf(k)) << "vehicle " << k;
            EXPECT_EQ(reused.predecessorsOf(k), fresh.predecessorsOf(k)) << "vehicle " << k;
        }
        if (c.moved >= 0)
            moveTo(v[static_cast<size_t>(c.moved)], 0, movedFrom);
    }
}

TEST_F(DependentPlanTest, VehiclesWhoseReachesMeetAreDrivenInListOrder)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const std::vector<GVehicle*> vehicles = placeAcrossCrossroads();
    const size_t n = vehicles.size();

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

// What the hand-out test's step sees: when each list position's step began and ended on one
// counter shared by all threads, and how many steps run at once. The step of a vehicle waits a
// little for another one to run beside it, so that a vehicle handed out too early runs beside the
// one it follows, not merely after it by luck.
struct HandOutLog
{
    std::unordered_map<const GVehicle*, int> position;
    std::vector<std::atomic<int>> began, ended, steps;
    std::vector<std::thread::id> by; // the thread that drove each position (each written once)
    std::atomic<int> clock{0};
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};

    void reset(const QList<GVehicle*>& list)
    {
        position.clear();
        for (int k = 0; k < list.size(); ++k)
            position[list.at(k)] = k;
        began = std::vector<std::atomic<int>>(static_cast<size_t>(list.size()));
        ended = std::vector<std::atomic<int>>(static_cast<size_t>(list.size()));
        steps = std::vector<std::atomic<int>>(static_cast<size_t>(list.size()));
        by.assign(static_cast<size_t>(list.size()), std::thread::id());
    }
};
HandOutLog* gHandOutLog = nullptr;

void observedStep(GVehicle* vehicle, long, bool)
{
    HandOutLog& log = *gHandOutLog;
    const size_t k = static_cast<size_t>(log.position.at(vehicle));
    log.began[k] = ++log.clock;
    log.steps[k] += 1;
    log.by[k] = std::this_thread::get_id();
    if (++log.inside > 1)
        log.overlaps += 1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while (log.inside.load() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    --log.inside;
    log.ended[k] = ++log.clock;
}

// Helper threads as the driving workers are: woken by the run's announcement, they help until
// the list is done, then wait for the next one. slotted: each helps with its own queue of an
// owned list, helper i with slot i + 1, as the manager numbers its workers.
class Helpers
{
public:
    Helpers(DependentDriving& driving, int count, bool slotted = false) : mDriving(driving)
    {
        for (int i = 0; i < count; ++i)
            mThreads.emplace_back([this, slot = slotted ? i + 1 : -1] { loop(slot); });
    }
    ~Helpers()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mbStop = true;
        }
        mCondition.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }
    void announce()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            ++mGeneration;
        }
        mCondition.notify_all();
    }

private:
    void loop(int slot)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        unsigned long seen = 0;
        for (;;) {
            mCondition.wait(lock, [&] { return mbStop || mGeneration != seen; });
            if (mbStop)
                return;
            seen = mGeneration;
            lock.unlock();
            mDriving.help(slot);
            lock.lock();
        }
    }

    DependentDriving& mDriving;
    std::mutex mMutex;
    std::condition_variable mCondition;
    unsigned long mGeneration = 0;
    bool mbStop = false;
    std::vector<std::thread> mThreads;
};

TEST_F(DependentPlanTest, HelpersTakeNoVehicleBeforeTheVehiclesItFollows)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const std::vector<GVehicle*> vehicles = placeAcrossCrossroads();
    HandOutLog log;
    gHandOutLog = &log;
    // Lists of several lengths, every third a single vehicle (driven in order by the calling
    // thread alone); 1, 3 and 7 helpers.
    for (int helpers : {1, 3, 7}) {
        DependentDriving driving;
        driving.setStep(&observedStep);
        // Every helper is worth waking, however short the list and long its chain.
        driving.setWakeRule({1, false});
        Helpers threads(driving, helpers);
        std::mt19937 random(20261230u + static_cast<unsigned>(helpers));
        for (int round = 0; round < 6; ++round) {
            std::vector<GVehicle*> order = vehicles;
            std::shuffle(order.begin(), order.end(), random);
            order.resize(round % 3 == 2 ? 1 : order.size() - static_cast<size_t>(round % 3) * 5);
            QList<GVehicle*> list;
            for (GVehicle* vehicle : order)
                list.append(vehicle);
            const int chains = driving.plan(list, adjacency, step);
            if (list.size() > 1) {
                ASSERT_GT(chains, 1);
                ASSERT_LT(chains, list.size());
            }
            log.reset(list);
            driving.run(round + 1, false, helpers, [&](int) { threads.announce(); });
            for (int k = 0; k < list.size(); ++k) {
                const size_t p = static_cast<size_t>(k);
                ASSERT_EQ(log.steps[p].load(), 1) << helpers << " helpers, round " << round << ", position " << k;
                for (int next : driving.successorsOf(k))
                    EXPECT_LT(log.ended[p].load(), log.began[static_cast<size_t>(next)].load())
                        << helpers << " helpers, round " << round << ": position " << next << " began before " << k
                        << ", which it follows, ended";
            }
        }
    }
    gHandOutLog = nullptr;
    // The steps did run beside one another: a vehicle handed out too early would have been seen.
    EXPECT_GT(log.overlaps.load(), 0);
}

// Lists whose ready vehicles wait with the threads that own them, and lists of the one pool, in
// turn on one planner (as the manager drives its lane leaders, then its connector vehicles),
// whoever owns the vehicles: every vehicle is driven once and after every vehicle it follows,
// also by a helper that comes to a list late or stays on from the one before.
TEST_F(DependentPlanTest, ListsHandedOutByOwnerOrFromThePoolDriveEachVehicleOnceAfterWhatItFollows)
{
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const std::vector<GVehicle*> vehicles = placeAcrossCrossroads();
    HandOutLog log;
    gHandOutLog = &log;
    struct OwnerRule
    {
        const char* name;
        std::function<int(int k, int helpers)> owner;
    };
    const std::vector<OwnerRule> rules = {
        {"every vehicle the calling thread's", [](int, int) { return 0; }},
        {"round the threads", [](int k, int helpers) { return k % (helpers + 1); }},
        {"every vehicle the last helper's", [](int, int helpers) { return helpers; }},
        {"slots beyond the threads", [](int k, int helpers) { return 5 * helpers + k; }},
    };
    for (int helpers : {1, 3, 7}) {
        DependentDriving driving;
        driving.setStep(&observedStep);
        driving.setWakeRule({1, false});
        Helpers threads(driving, helpers, true);
        std::mt19937 random(20270102u + static_cast<unsigned>(helpers));
        for (int round = 0; round < 4 * static_cast<int>(rules.size()); ++round) {
            std::vector<GVehicle*> order = vehicles;
            std::shuffle(order.begin(), order.end(), random);
            order.resize(order.size() - static_cast<size_t>(round % 3) * 4);
            QList<GVehicle*> list;
            for (GVehicle* vehicle : order)
                list.append(vehicle);
            driving.plan(list, adjacency, step);
            const bool owned = round % 2 == 0;
            const OwnerRule& rule = rules[static_cast<size_t>(round / 2) % rules.size()];
            std::vector<int> owners;
            for (int k = 0; k < list.size(); ++k)
                owners.push_back(rule.owner(k, helpers));
            log.reset(list);
            driving.run(round + 1, false, helpers, [&](int) { threads.announce(); },
                        owned ? owners.data() : nullptr);
            const std::string what = std::to_string(helpers) + " helpers, round " + std::to_string(round) + ", " +
                                     (owned ? rule.name : "the pool");
            for (int k = 0; k < list.size(); ++k) {
                const size_t p = static_cast<size_t>(k);
                ASSERT_EQ(log.steps[p].load(), 1) << what << ", position " << k;
                for (int next : driving.successorsOf(k))
                    EXPECT_LT(log.ended[p].load(), log.began[static_cast<size_t>(next)].load())
                        << what << ": position " << next << " began before " << k << ", which it follows, ended";
            }
        }
    }
    gHandOutLog = nullptr;
    EXPECT_GT(log.overlaps.load(), 0);
}

// Helper threads as the manager calls them: each announced ticket wakes one thread, which helps
// with the open list; the tickets announced are counted.
class CalledHelpers
{
public:
    CalledHelpers(DependentDriving& driving, int count) : mDriving(driving)
    {
        for (int i = 0; i < count; ++i)
            mThreads.emplace_back([this] { loop(); });
    }
    ~CalledHelpers()
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mbStop = true;
        }
        mCondition.notify_all();
        for (std::thread& thread : mThreads)
            thread.join();
    }
    void announce(int count)
    {
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mTickets += count;
            mAnnounced += count;
        }
        mCondition.notify_all();
    }
    // Tickets announced since the last call.
    int takeAnnounced()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return std::exchange(mAnnounced, 0);
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            mCondition.wait(lock, [&] { return mbStop || mTickets > 0; });
            if (mbStop)
                return;
            --mTickets;
            lock.unlock();
            mDriving.help();
            lock.lock();
        }
    }

    DependentDriving& mDriving;
    std::mutex mMutex;
    std::condition_variable mCondition;
    int mTickets = 0;
    int mAnnounced = 0;
    bool mbStop = false;
    std::vector<std::thread> mThreads;
};

// A list calls no more helpers than its plan wants, and none when its chain is nearly the list
// or it is too short to share (the calling thread then drives every vehicle itself); however many
// are called, every vehicle is driven once and after every vehicle it follows.
TEST_F(DependentPlanTest, AListCallsOnlyTheHelpersItsPlanWants)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const double length = lane(0)->length();
    std::vector<GVehicle*> oneLane;
    for (int i = 0; i < 10; ++i)
        oneLane.push_back(place(0, length * (0.05 + 0.09 * i)));
    // Half-way along each lane of three approaches and an exit: the two lanes of a link follow
    // one another, the links do not.
    const std::vector<GVehicle*> halfWay =
        placeOnCrossroadsLanes([](double along) { return std::vector<double>{along / 2}; });
    const std::vector<GVehicle*> across = placeAcrossCrossroads();
    enum class Alone { Always, Never, Either };
    struct Case
    {
        const char* name;
        const std::vector<GVehicle*>* vehicles;
        DependentDriving::WakeRule rule;
        Alone alone; // whether the plan wants no helper
    };
    const Case cases[] = {
        {"one behind another on one lane", &oneLane, {1, true}, Alone::Always},
        {"half-way along the lanes, every vehicle worth a thread", &halfWay, {1, true}, Alone::Never},
        {"half-way along the lanes, too short to share", &halfWay, {}, Alone::Always},
        {"across the crossroads, every vehicle worth a thread", &across, {1, true}, Alone::Either},
        {"across the crossroads, the usual share", &across, {}, Alone::Either},
        {"across the crossroads, too short for 40 vehicles a thread", &across, {40, true}, Alone::Always},
    };
    HandOutLog log;
    gHandOutLog = &log;
    for (const Case& c : cases) {
        for (int helpers : {1, 2, 4, 8}) {
            DependentDriving driving;
            driving.setStep(&observedStep);
            driving.setWakeRule(c.rule);
            CalledHelpers threads(driving, helpers);
            std::mt19937 random(20261230u + static_cast<unsigned>(helpers));
            for (int round = 0; round < 3; ++round) {
                std::vector<GVehicle*> order = *c.vehicles;
                if (round > 0)
                    std::shuffle(order.begin(), order.end(), random);
                QList<GVehicle*> list;
                for (GVehicle* vehicle : order)
                    list.append(vehicle);
                driving.plan(list, adjacency, step);
                const int wanted = driving.helpersWanted(helpers);
                EXPECT_LE(wanted, helpers) << c.name;
                if (c.alone != Alone::Either)
                    EXPECT_EQ(wanted == 0, c.alone == Alone::Always)
                        << c.name << ", " << helpers << " helpers, round " << round;
                log.reset(list);
                driving.run(round + 1, false, helpers, [&](int count) { threads.announce(count); });
                const int announced = threads.takeAnnounced();
                EXPECT_LE(announced, wanted) << c.name << ", " << helpers << " helpers, round " << round;
                for (int k = 0; k < list.size(); ++k) {
                    const size_t p = static_cast<size_t>(k);
                    ASSERT_EQ(log.steps[p].load(), 1) << c.name << ", " << helpers << " helpers, position " << k;
                    if (wanted == 0)
                        EXPECT_EQ(log.by[p], std::this_thread::get_id()) << c.name << ", position " << k;
                    for (int next : driving.successorsOf(k))
                        EXPECT_LT(log.ended[p].load(), log.began[static_cast<size_t>(next)].load())
                            << c.name << ", " << helpers << " helpers, round " << round << ": position " << next
                            << " began before " << k << ", which it follows, ended";
                }
                if (wanted == 0)
                    EXPECT_EQ(announced, 0) << c.name;
            }
        }
    }
    gHandOutLog = nullptr;
}

// Chunk starts as the tests hold them: a helper takes its chunks slowly, and the planning thread
// waits a little at each of its chunks for a helper to be at one, so that the planning thread
// comes to chunks that helpers are still taking.
struct ChunkTiming
{
    std::thread::id planner = std::this_thread::get_id();
    std::atomic<int> helperChunks{0}; // taken by helpers
    std::atomic<int> atChunk{0};      // helpers at the start of a chunk now
};
ChunkTiming* gChunkTiming = nullptr;

void slowHelperChunks(int)
{
    ChunkTiming& timing = *gChunkTiming;
    if (std::this_thread::get_id() != timing.planner) {
        timing.helperChunks += 1;
        timing.atChunk += 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        timing.atChunk -= 1;
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while (timing.atChunk.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

// A planner whose every plan takes its reaches in the chunks `bounds` gives, on the calling
// thread and the helpers it calls.
struct SharedPlanner
{
    DependentDriving driving;
    CalledHelpers threads{driving, 3};
    explicit SharedPlanner(std::function<std::vector<int>(int count, int helpers)> bounds)
    {
        DependentDriving::ReachSplit split;
        split.bounds = std::move(bounds);
        driving.setReachSplit(split);
        driving.setChunkStart(&slowHelperChunks);
    }
    int plan(const QList<GVehicle*>& list, const JunctionAdjacency& adjacency, double step)
    {
        JunctionAdjacency::StepLimit limit;
        limit.common = step;
        return driving.plan(list, adjacency, limit, 3, [this](int count) { threads.announce(count); });
    }
};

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

// The most vehicles the rows join into one group, walking the edges both ways from each vehicle
// not yet reached.
int largestGroupOf(const std::vector<std::vector<int>>& rows)
{
    std::vector<std::vector<int>> both(rows.size());
    for (size_t j = 0; j < rows.size(); ++j)
        for (int k : rows[j]) {
            both[j].push_back(k);
            both[static_cast<size_t>(k)].push_back(static_cast<int>(j));
        }
    std::vector<bool> reached(rows.size(), false);
    int largest = 0;
    for (size_t start = 0; start < rows.size(); ++start) {
        if (reached[start])
            continue;
        std::vector<size_t> open = {start};
        reached[start] = true;
        int size = 0;
        while (!open.empty()) {
            const size_t j = open.back();
            open.pop_back();
            ++size;
            for (int k : both[j])
                if (!reached[static_cast<size_t>(k)]) {
                    reached[static_cast<size_t>(k)] = true;
                    open.push_back(static_cast<size_t>(k));
                }
        }
        largest = std::max(largest, size);
    }
    return largest;
}

// The plan's tables are built for speed (per-object state, reader lists through shared cells, kept
// between plans); whatever the list, its edges must be exactly those of the rule above: no edge
// lost (a reader left out of a list), none added (a reader or writer of an earlier list). The
// largest group the plan reports is the one those edges join.
TEST_F(DependentPlanTest, ThePlanHasExactlyTheEdgesOfThePairwiseRule)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    std::vector<GVehicle*> vehicles = placeOnCrossroadsLanes([&](double length) {
        return std::vector<double>{length - m(1), length - m(3), length - m(30), length - m(62), m(4), length / 2};
    });
    const size_t n = vehicles.size();
    for (size_t i = 0; i < n; i += 5) {
        vehicles[i]->driver()->neighbours().write()->mpFront = vehicles[(i + 7) % n];
        vehicles[(i + 2) % n]->driver()->neighbours().write()->mpRRear = vehicles[(i + 11) % n];
    }
    // Two vehicles on no road the adjacency knows.
    for (size_t i : {size_t(3), n / 2})
        vehicles[i]->driver()->motion().reset();

    std::mt19937 random(20261230u);
    DependentDriving planner;
    // The same lists planned with their reaches in chunks, cut anew every round.
    ChunkTiming timing;
    gChunkTiming = &timing;
    std::vector<int> cuts;
    SharedPlanner shared([&cuts](int, int) { return cuts; });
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
            EXPECT_EQ(planner.successorsOf(j), expected[static_cast<size_t>(j)])
                << "round " << round << ", vehicle " << j;
            for (int k : expected[static_cast<size_t>(j)])
                ++predecessors[static_cast<size_t>(k)];
        }
        for (int k = 0; k < list.size(); ++k)
            EXPECT_EQ(planner.predecessorsOf(k), predecessors[static_cast<size_t>(k)])
                << "round " << round << ", vehicle " << k;
        EXPECT_EQ(planner.largestGroup(), largestGroupOf(expected)) << "round " << round;
        // Uneven chunks: from 1 to 6 cuts at random places.
        cuts = {0, list.size()};
        for (int c = 0; c <= round % 6; ++c)
            cuts.push_back(std::uniform_int_distribution<int>(0, list.size())(random));
        std::sort(cuts.begin(), cuts.end());
        shared.plan(list, adjacency, step);
        ASSERT_EQ(shared.driving.reachChunksPlanned(), static_cast<int>(cuts.size()) - 1) << "round " << round;
        for (int j = 0; j < list.size(); ++j)
            EXPECT_EQ(shared.driving.successorsOf(j), expected[static_cast<size_t>(j)])
                << "in chunks, round " << round << ", vehicle " << j;
    }
    gChunkTiming = nullptr;
    EXPECT_GT(timing.helperChunks.load(), 0);
    DependentDriving empty;
    empty.plan(QList<GVehicle*>(), adjacency, m(10));
    EXPECT_EQ(empty.largestGroup(), 0);
}

// A list's plan may take its vehicles' reaches in chunks on several threads and build the edges
// from their records afterwards on the planning thread. Whatever the chunks (one vehicle each,
// more chunks than vehicles, uneven, one for the whole list), wherever vehicles on roads the
// adjacency does not know stand, and whatever the planner planned before, the plan must be the
// one of a thread alone: the same edges, chains and groups. Helpers take their chunks slowly, so
// that the planning thread comes to chunks still being taken.
TEST_F(DependentPlanTest, AListPlannedInChunksOfReachesIsThePlanOfOneThread)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double step = NetUnits::metresToPixels(10);
    const std::vector<GVehicle*> known = placeAcrossCrossroads();
    std::vector<GVehicle*> unknown;
    for (int i = 0; i < 3; ++i) {
        unknown.push_back(place(i % 2, lane(0)->length() * (0.2 + 0.3 * i)));
        unknown.back()->driver()->motion().reset(); // on no road the adjacency knows
    }
    const int all = static_cast<int>(known.size());
    using Bounds = std::vector<int>;
    const auto halves = [](int n) { return Bounds{0, n / 2, n}; };
    const auto ofOne = [](int n) {
        Bounds bounds;
        for (int k = 0; k <= n; ++k)
            bounds.push_back(k);
        return bounds;
    };
    const auto moreThanVehicles = [](int n) { // an empty chunk before and after every vehicle
        Bounds bounds = {0};
        for (int k = 0; k <= n; ++k) {
            bounds.push_back(k);
            bounds.push_back(k);
        }
        return bounds;
    };
    const auto uneven = [](int n) { return Bounds{0, 1, 2, std::max(n - 3, 2), n}; };
    const auto whole = [](int n) { return Bounds{0, n}; };
    struct Case
    {
        const char* name;
        int knownCount;               // the first vehicles of `known`, in a shuffled order
        std::vector<int> unknownAt;   // list positions of vehicles on unknown roads (-1: the last)
        std::function<Bounds(int)> bounds;
    };
    const Case cases[] = {
        {"one vehicle", 1, {}, whole},
        {"one vehicle, chunks beside it empty", 1, {}, moreThanVehicles},
        {"one vehicle on an unknown road", 0, {0}, whole},
        {"unknown roads at the start, middle and end, in halves", all, {0, all / 2, -1}, halves},
        {"an unknown road at the start, chunks of one", all, {0}, ofOne},
        {"an unknown road in the middle, chunks of one", all, {all / 2}, ofOne},
        {"an unknown road at the end, chunks of one", all, {-1}, ofOne},
        {"more chunks than vehicles", 7, {3}, moreThanVehicles},
        {"uneven chunks, unknown roads at their edges", all, {1, 2, -1}, uneven},
        {"one chunk for the whole list", all, {all / 3}, whole},
        {"two vehicles, chunks of one", 2, {}, ofOne},
    };
    ChunkTiming timing;
    gChunkTiming = &timing;
    std::mt19937 random(20261231u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVehicle*> order = known;
        std::shuffle(order.begin(), order.end(), random);
        order.resize(static_cast<size_t>(c.knownCount));
        for (size_t u = 0; u < c.unknownAt.size(); ++u) {
            const int at = c.unknownAt[u] < 0 ? static_cast<int>(order.size()) : c.unknownAt[u];
            order.insert(order.begin() + at, unknown[u]);
        }
        QList<GVehicle*> list, reversed;
        for (GVehicle* vehicle : order) {
            list.append(vehicle);
            reversed.prepend(vehicle);
        }
        DependentDriving alone;
        const int chains = alone.plan(list, adjacency, step);
        // Planned after another list, whose records the plan's chunks hold until they are taken
        // anew.
        SharedPlanner shared([&c](int n, int) { return c.bounds(n); });
        shared.plan(reversed, adjacency, step);
        EXPECT_EQ(shared.plan(list, adjacency, step), chains);
        EXPECT_EQ(shared.driving.reachChunksPlanned(), static_cast<int>(c.bounds(list.size()).size()) - 1);
        for (int k = 0; k < list.size(); ++k) {
            EXPECT_EQ(shared.driving.successorsOf(k), alone.successorsOf(k)) << "vehicle " << k;
            EXPECT_EQ(shared.driving.predecessorsOf(k), alone.predecessorsOf(k)) << "vehicle " << k;
        }
        EXPECT_EQ(shared.driving.largestGroup(), alone.largestGroup());
    }
    gChunkTiming = nullptr;
    // Helpers did take chunks: a record read before its chunk was done would have been seen.
    EXPECT_GT(timing.helperChunks.load(), 0);
}

// The lane leaders' reaches may be taken ahead of the plan, by the workers that hand them back,
// each worker's into records of its own, and given to the plan in the list's order (the manager
// sorts the handed-back leaders by id). Whatever the split among workers and the order, with
// vehicles on roads the adjacency does not know and vehicles whose neighbour stands on such a road
// (their reaches are left to the plan), and reaches missing for a worker's vehicles, the plan must
// be the one of a thread alone. A reach taken before one of the vehicles it names moved onto
// another road is stale, and the plan from it is not the plan of the list as it now stands.
TEST_F(DependentPlanTest, AListPlannedFromReachesTakenAheadIsThePlanOfOneThread)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const JunctionAdjacency::Distances distances = JunctionAdjacency::distancesNow();
    JunctionAdjacency::StepLimit limit;
    limit.common = NetUnits::metresToPixels(10);
    const std::vector<GVehicle*> known = placeAcrossCrossroads();
    const int all = static_cast<int>(known.size());
    std::vector<GVehicle*> unknown;
    for (int i = 0; i < 2; ++i) {
        unknown.push_back(place(i % 2, lane(0)->length() * (0.2 + 0.3 * i)));
        unknown.back()->driver()->motion().reset(); // on no road the adjacency knows
    }
    // A vehicle whose front neighbour stands on a road the adjacency does not know.
    GVehicle* besideUnknown = placeOn(1, 0, lane(0)->length() / 3);
    besideUnknown->driver()->neighbours().write()->mpFront = unknown[0];
    // A follower on the link of a listed vehicle half-way along it, not in the list (a worker
    // steps it), named by that vehicle's record.
    GVehicle* follower = placeOn(0, 0, NetUnits::metresToPixels(1));
    GVehicle* reader = known[3];
    ASSERT_EQ(reader->driver()->motion().ownRoad(), follower->driver()->motion().ownRoad());
    reader->driver()->neighbours().write()->mpRear = follower;
    const auto moveFollower = [follower](ISection* road) {
        follower->driver()->motion().change([road](RoadAndSegmIndex& p) { p.mpRoad = road; });
    };
    enum class Fault { None, NeighbourMoved };
    struct Case
    {
        const char* name;
        int workers;      // the list's vehicles dealt round to that many workers' records
        bool shuffled;    // given to the plan in another order than the workers took them
        bool withUnknown; // vehicles on unknown roads, and one beside such a vehicle, in the list
        int missingOf;    // this worker's records are missing (-1: none): the plan takes those
        Fault fault;
    };
    const Case cases[] = {
        {"one worker, list order", 1, false, false, -1, Fault::None},
        {"three workers, shuffled", 3, true, false, -1, Fault::None},
        {"eight workers, shuffled, unknown roads", 8, true, true, -1, Fault::None},
        {"two workers, one's records missing", 2, true, true, 1, Fault::None},
        {"a neighbour moved onto another road after the take", 3, true, false, -1, Fault::NeighbourMoved},
    };
    std::mt19937 random(20261231u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVehicle*> vehicles = known;
        if (c.withUnknown) {
            vehicles.insert(vehicles.begin() + all / 3, unknown[0]);
            vehicles.insert(vehicles.begin() + all / 2, besideUnknown);
            vehicles.push_back(unknown[1]);
        }
        const int n = static_cast<int>(vehicles.size());
        // Each vehicle's worker and place in its records, as the workers hand them back.
        std::vector<QList<GVehicle*>> handed(static_cast<size_t>(c.workers));
        std::vector<std::pair<int, int>> source(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            const int w = k % c.workers;
            source[static_cast<size_t>(k)] = {w, handed[static_cast<size_t>(w)].size()};
            handed[static_cast<size_t>(w)].append(vehicles[static_cast<size_t>(k)]);
        }
        std::vector<DependentDriving::TakenReaches> taken(static_cast<size_t>(c.workers));
        for (int w = 0; w < c.workers; ++w)
            DependentDriving::takeReaches(handed[static_cast<size_t>(w)], adjacency, limit, distances,
                                          taken[static_cast<size_t>(w)]);
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        if (c.shuffled)
            std::shuffle(order.begin(), order.end(), random);
        QList<GVehicle*> list;
        std::vector<DependentDriving::GivenReach> given;
        for (int k : order) {
            const auto [w, i] = source[static_cast<size_t>(k)];
            list.append(vehicles[static_cast<size_t>(k)]);
            given.push_back(w == c.missingOf ? DependentDriving::GivenReach()
                                             : DependentDriving::givenReach(taken[static_cast<size_t>(w)], i));
            if (vehicles[static_cast<size_t>(k)] == besideUnknown)
                EXPECT_EQ(given.back().objects, nullptr) << "its reach reads the started flag of a neighbour";
        }
        // The follower's step takes it onto the exit, whose vehicles the reader's reach now meets.
        ISection* const road = follower->driver()->motion().ownRoad();
        if (c.fault == Fault::NeighbourMoved)
            moveFollower(GLink::iToGLink(mBuilt.exitLinks.first()));
        DependentDriving alone, ahead;
        alone.plan(list, adjacency, limit);
        ahead.plan(list, adjacency, limit, given.data());
        moveFollower(road);
        EXPECT_EQ(ahead.samePlanAs(alone), c.fault == Fault::None);
    }
}

// The largest group is the most vehicles the rule's edges join: vehicles half-way along each lane of
// the approaches and the exit join only their own link's; two at the stop lines join some links'
// groups through the junction; one vehicle alone is a group of one.
TEST_F(DependentPlanTest, TheLargestGroupIsTheMostVehiclesTheRulesEdgesJoin)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 3);
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const std::vector<GVehicle*> halfWay = placeOnCrossroadsLanes([&](double length) {
        return std::vector<double>{length / 2, length / 2 + m(20)};
    });
    std::vector<GVehicle*> atStopLines = halfWay;
    for (int entry : {0, 2})
        atStopLines.push_back(placeOn(entry, 0, GLink::iToGLink(mBuilt.entryLinks.at(entry))->length() - m(2)));
    struct Case
    {
        const char* name;
        std::vector<GVehicle*> vehicles;
        bool severalGroups; // the case must have more than one group to show anything
    };
    const Case cases[] = {
        {"half-way", halfWay, true},
        {"two at the stop lines", atStopLines, true},
        {"alone", {halfWay.front()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<GVehicle*> list;
        for (GVehicle* vehicle : c.vehicles)
            list.append(vehicle);
        const double step = m(10);
        DependentDriving planner;
        planner.plan(list, adjacency, step);
        const int expected = largestGroupOf(successorsByTheRule(list, adjacency, step));
        ASSERT_TRUE(!c.severalGroups || expected < list.size()) << expected;
        ASSERT_GE(expected, 1);
        EXPECT_EQ(planner.largestGroup(), expected);
    }
}

// A reach names the roads as the network joins them: a vehicle half-way on an approach only its
// own link; one within the look across also the junction ahead and the starts of the lanes the
// approach's lane connectors lead to, and of no other lane (the links themselves from a virtual
// lane); one at the stop line whose step may take it
// through the junction writes the junction and every link leaving it, and reads the junctions at
// those links' ends. The plan's tests above take the reach as given, so a reach that lost or
// misplaced a road ahead would pass them.
TEST_F(DependentPlanTest, AReachNamesTheRoadsTheNetworkJoinsAhead)
{
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const QList<GLink*>& links = gpScene->mlGLink;
    const int linkCount = links.size();
    const int startBase = adjacency.firstStartObject();
    // A lane's start object -> its link.
    std::unordered_map<int, int> linkOfStart;
    for (int i = 0; i < linkCount; ++i)
        for (GLane* each : qAsConst(links.at(i)->mlGLane))
            linkOfStart[adjacency.startObjectOf(each->id())] = i;
    const double length = lane(0)->length();
    // The links the approach's connectors lead to: each leaves the junction at its end.
    std::set<int> ahead;
    for (GConnector* connector : qAsConst(mLink->mlToGConnector))
        if (connector && connector->toGLink())
            ahead.insert(links.indexOf(connector->toGLink()));
    ASSERT_FALSE(ahead.empty());
    const int own = links.indexOf(mLink);
    // The starts of the lanes the approach's lane connectors lead to: fewer than the lanes of the
    // links ahead, since a turn leads to one lane of its exit.
    std::set<int> ledTo;
    size_t lanesAhead = 0;
    for (GConnector* connector : qAsConst(mLink->mlToGConnector))
        for (GLaneConnector* lc : connector ? connector->gLaneConnectors() : QList<GLaneConnector*>())
            if (lc && lc->toGLane())
                ledTo.insert(adjacency.startObjectOf(lc->toGLane()->id()));
    for (int link : ahead)
        lanesAhead += static_cast<size_t>(links.at(link)->mlGLane.size());
    ASSERT_LT(ledTo.size(), lanesAhead);

    struct Case
    {
        const char* name;
        double dist;
        double stepMetres;
        bool virtualLane;
        bool writesAhead; // the junction and the links leaving it
        bool readsAhead;  // the junction and the starts of the lanes the approach leads to
    };
    const Case cases[] = {
        {"half-way, a short step", length / 2, 1, false, false, false},
        {"within the look across", length - m(40), 1, false, false, true},
        {"within the look across on a virtual lane", length - m(40), 1, true, false, true},
        {"at the stop line, a step through the junction", length - m(1), 80, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* vehicle = place(0, c.dist);
        if (c.virtualLane)
            vehicle->driver()->motion().setVirtualLaneIndex(0);
        JunctionAdjacency::Reach reach;
        ASSERT_TRUE(adjacency.reachOf(vehicle, m(c.stepMetres), reach));
        std::set<int> writtenLinks, writtenJunctions, writtenStarts, readLinks, readJunctions, readStarts;
        const auto sort = [&](int object, std::set<int>& links, std::set<int>& junctions, std::set<int>& starts) {
            if (object < linkCount)
                links.insert(object);
            else if (object < startBase)
                junctions.insert(object);
            else
                starts.insert(linkOfStart.at(object));
        };
        for (int object : reach.writes)
            sort(object, writtenLinks, writtenJunctions, writtenStarts);
        for (int object : reach.reads)
            sort(object, readLinks, readJunctions, readStarts);
        // Every link leaving the junction is written, or its start read, as a whole; the
        // approach's connectors reach some of them.
        EXPECT_EQ(writtenLinks.count(own), 1u);
        if (c.writesAhead)
            EXPECT_TRUE(std::includes(writtenLinks.begin(), writtenLinks.end(), ahead.begin(), ahead.end()));
        else
            EXPECT_EQ(writtenLinks, std::set<int>{own});
        if (c.readsAhead) {
            EXPECT_TRUE(std::includes(readStarts.begin(), readStarts.end(), ahead.begin(), ahead.end()));
            EXPECT_EQ(readStarts.count(own), 0u);
            std::set<int> readLaneStarts;
            for (int object : reach.reads)
                if (object >= startBase)
                    readLaneStarts.insert(object);
            EXPECT_EQ(readLaneStarts, ledTo);
        } else {
            EXPECT_TRUE(readStarts.empty());
        }
        // The links ahead themselves are read only from a virtual lane, whose strips read their
        // lanes' lists.
        if (c.virtualLane)
            EXPECT_TRUE(std::includes(readLinks.begin(), readLinks.end(), ahead.begin(), ahead.end()));
        else
            EXPECT_TRUE(readLinks.empty());
        // No nearest-to-start record names a vehicle no rebuild has seen.
        EXPECT_TRUE(writtenStarts.empty());
        // A vehicle on a virtual lane counts as at its link's end and keeps the junction behind it.
        if (c.virtualLane)
            continue;
        // One junction ahead is written when the step may enter it; the junctions beyond the
        // leaving links are read, never written.
        EXPECT_EQ(writtenJunctions.size(), c.writesAhead ? 1u : 0u);
        // The approach's start is far behind each of them: not read.
        if (c.writesAhead)
            EXPECT_GE(readJunctions.size(), 1u); // the exits' ends
        else
            EXPECT_EQ(readJunctions.size(), c.readsAhead ? 1u : 0u); // the one ahead
    }
}

// A vehicle's step may read the neighbours its earlier steps found before it looks them up again:
// its reach reads the road of each neighbour on another road, however far it is from the
// junctions, and each such road once is enough; neighbours on its own road add nothing to the
// road it writes. A running neighbour on a road the adjacency does not know leaves the reach
// unknown.
TEST_F(DependentPlanTest, AReachReadsTheRoadsOfItsNeighboursOnOtherRoads)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    ASSERT_FALSE(mBuilt.exitLinks.isEmpty());
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const QList<GLink*>& links = gpScene->mlGLink;
    GLink* other = GLink::iToGLink(mBuilt.entryLinks.at(1));
    GLink* exit = GLink::iToGLink(mBuilt.exitLinks.first());
    const int own = links.indexOf(mLink), otherLink = links.indexOf(other), exitLink = links.indexOf(exit);
    ASSERT_GE(own, 0);
    GVehicle* vehicle = place(0, lane(0)->length() / 2);
    GVehicle* ownFront = place(0, lane(0)->length() / 2 + m(20));
    GVehicle* otherFront = placeOnLink(other, 0, other->length() / 2);
    GVehicle* otherRear = placeOnLink(other, 1, m(10));
    GVehicle* exitRear = placeOnLink(exit, 0, m(10));
    GVehicle* nowhere = placeOnLink(other, 0, m(30));
    nowhere->driver()->motion().reset();
    // Neighbours in the order of the record: front, rear, left front, left rear, right front,
    // right rear.
    const auto setNeighbours = [vehicle](const std::vector<GVehicle*>& six) {
        auto record = vehicle->driver()->neighbours().write();
        record->mpFront = six[0];
        record->mpRear = six[1];
        record->mpLFront = six[2];
        record->mpLRear = six[3];
        record->mpRFront = six[4];
        record->mpRRear = six[5];
    };
    struct Case
    {
        const char* name;
        std::vector<GVehicle*> neighbours;
        std::set<int> readLinks;
        bool known = true;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"on its own link", {ownFront}, {}},
        {"on another approach", {nullptr, nullptr, otherFront}, {otherLink}},
        {"two on one other approach", {nullptr, nullptr, otherFront, otherRear}, {otherLink}},
        {"on two other roads", {otherFront, nullptr, nullptr, nullptr, nullptr, exitRear}, {otherLink, exitLink}},
        {"one on its own link and one elsewhere", {ownFront, exitRear, nullptr, otherRear}, {otherLink, exitLink}},
        {"elsewhere, then on its own link", {nullptr, nullptr, otherFront, nullptr, ownFront}, {otherLink}},
        {"a running one on no known road", {nowhere}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GVehicle*> six = c.neighbours;
        six.resize(6, nullptr);
        setNeighbours(six);
        JunctionAdjacency::Reach reach;
        ASSERT_EQ(adjacency.reachOf(vehicle, m(1), reach), c.known);
        if (!c.known)
            continue;
        const std::set<int> writes(reach.writes.begin(), reach.writes.end());
        std::set<int> readLinks;
        for (int object : reach.reads)
            if (object < links.size() && !writes.count(object))
                readLinks.insert(object);
        EXPECT_EQ(writes, std::set<int>{own});
        EXPECT_EQ(readLinks, c.readLinks);
    }
    setNeighbours(std::vector<GVehicle*>(6, nullptr));
}

// Across a link short enough the look goes on past its end: a vehicle near the end of the link
// before it reads the starts of the lanes of the short link its own lane connectors lead to and,
// past them, the starts after every lane of the short link, since a step through the junction
// lands there and may switch lanes before it looks past the short link's end. The starts no lane
// connector of either link leads to stay unread.
TEST_F(DependentPlanTest, AcrossAShortLinkTheLookReadsTheStartsAfterEveryLaneOfIt)
{
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    // Two-lane links far from the crossroads.
    const auto link = [&](double from, double to, double y) {
        return GLink::iToGLink(net()->createLink3D({QVector3D(m(from), m(y), 0), QVector3D(m(to), m(y), 0)}, 2));
    };
    GLink* before = link(0, 200, 2000);
    GLink* shortLink = link(210, 230, 2000);
    GLink* straight = link(240, 440, 2000);
    GLink* side = link(240, 440, 2030);
    ASSERT_TRUE(before && shortLink && straight && side);
    ASSERT_LT(shortLink->length(), m(JunctionAdjacency::kLookAcrossMetres));
    // Into the short link's lane 1 only; from its lane 1 straight on, from its lane 2 to the side.
    ASSERT_NE(net()->createConnector(before->id(), shortLink->id(), {1}, {1}), nullptr);
    ASSERT_NE(net()->createConnector(shortLink->id(), straight->id(), {1}, {1}), nullptr);
    ASSERT_NE(net()->createConnector(shortLink->id(), side->id(), {2}, {2}), nullptr);
    gpScene->buildRelations();
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto startOf = [&](GLink* of, int laneIndex) { return adjacency.startObjectOf(of->mlGLane.at(laneIndex)->id()); };

    GVehicle* vehicle = placeOnLink(before, 0, before->length() - m(20));
    JunctionAdjacency::Reach reach;
    ASSERT_TRUE(adjacency.reachOf(vehicle, m(1), reach));
    std::set<int> readStarts;
    for (int object : reach.reads)
        if (object >= adjacency.firstStartObject())
            readStarts.insert(object);
    EXPECT_EQ(readStarts, (std::set<int>{startOf(shortLink, 0), startOf(straight, 0), startOf(side, 1)}));
}

// A step through a junction onto a link short enough to be looked across lands there and looks
// past that link's end as a vehicle near it does, one junction beyond what the road it steps from
// joins: its reach names those records, or the step has no reach and keeps list order with every
// vehicle. Steps that land on a long link keep their reach, and so does the step of a vehicle a
// plug-in is asked about (a hook that moves it to another lane of its link writes the link, which
// the reach writes).
TEST_F(DependentPlanTest, AStepOntoAShortLinkOrAskingAPlugInNamesWhatItReadsOrKeepsListOrder)
{
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    // Two-lane links far from the crossroads: a way cut at close nodes, and a plain street.
    const auto link = [&](double from, double to, double y) {
        return GLink::iToGLink(net()->createLink3D({QVector3D(m(from), m(y), 0), QVector3D(m(to), m(y), 0)}, 2));
    };
    GLink* before = link(0, 200, 2000);
    GLink* first = link(201, 206, 2000);
    GLink* second = link(207, 219, 2000);
    GLink* after = link(220, 420, 2000);
    GLink* street = link(0, 200, 2100);
    GLink* longLink = link(201, 401, 2100);
    GLink* beyond = link(402, 600, 2100);
    ASSERT_TRUE(before && first && second && after && street && longLink && beyond);
    for (const auto& [from, to] : {std::pair<GLink*, GLink*>{before, first},
                                   {first, second},
                                   {second, after},
                                   {street, longLink},
                                   {longLink, beyond}})
        ASSERT_NE(net()->createConnector(from->id(), to->id(), {1, 2}, {1, 2}), nullptr);
    gpScene->buildRelations();
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const std::vector<int> afterStarts = {adjacency.startObjectOf(after->mlGLane.at(0)->id()),
                                          adjacency.startObjectOf(after->mlGLane.at(1)->id())};
    const auto laneConnectorOf = [](GLink* from) {
        return from->mlToGConnector.isEmpty() ? nullptr : from->mlToGConnector.first()->gLaneConnectors().value(0);
    };
    CustomerSimulator simulator;
    SimulatorHookSet oneHook = SimulatorHookSet::none();
    oneHook.set(SimulatorHook::afterStep);

    enum class Place { NearEnd, AtEnd, OnLaneConnector };
    enum class Hooks { NoSimulator, None, One, Lamps };
    struct Case
    {
        const char* name;
        GLink* link;
        Place place;
        double stepMetres;
        Hooks hooks;
        std::vector<int> reads; // what the step may read: named by the reach unless it has none
        bool known;             // the reach is kept (false: it may or may not be)
    };
    const Case cases[] = {
        {"within the look across, no step through the junction",
         before,
         Place::NearEnd,
         1,
         Hooks::NoSimulator,
         {},
         true},
        {"a step through the junction onto a short link", before, Place::AtEnd, 5, Hooks::NoSimulator, afterStarts,
         false},
        {"on a lane connector before a short link", before, Place::OnLaneConnector, 1, Hooks::NoSimulator, afterStarts,
         false},
        {"a step through the junction onto a long link", street, Place::AtEnd, 5, Hooks::NoSimulator, {}, true},
        {"on a lane connector before a long link", street, Place::OnLaneConnector, 1, Hooks::NoSimulator, {}, true},
        {"a simulator that answers no hook", street, Place::NearEnd, 1, Hooks::None, {}, true},
        {"a simulator that answers only the lamps' hook", street, Place::NearEnd, 1, Hooks::Lamps, {}, true},
        {"a simulator asked after the step", street, Place::NearEnd, 1, Hooks::One, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GVehicle* vehicle =
            placeOnLink(c.link, 0, c.place == Place::NearEnd ? c.link->length() - m(20) : c.link->length() - m(1));
        if (c.place == Place::OnLaneConnector) {
            GLaneConnector* lc = laneConnectorOf(c.link);
            ASSERT_NE(lc, nullptr);
            ASSERT_TRUE(vehicle->driver()->moveToLaneConnector(lc, lc->length() / 2));
        }
        SimulatorHookSet hooks = SimulatorHookSet::none();
        if (c.hooks == Hooks::One)
            hooks = oneHook;
        if (c.hooks == Hooks::Lamps)
            hooks.set(SimulatorHook::calcLampColor);
        vehicle->driver()->plugin().take(c.hooks == Hooks::NoSimulator ? nullptr : &simulator, hooks, false);
        JunctionAdjacency::Reach reach;
        const bool known = adjacency.reachOf(vehicle, m(c.stepMetres), reach);
        vehicle->driver()->plugin().take(nullptr, SimulatorHookSet::all(), false);
        if (c.known)
            EXPECT_TRUE(known);
        if (!known)
            continue;
        // A vehicle on a link writes the link (links are the first objects, in the scene's order).
        if (c.place != Place::OnLaneConnector)
            EXPECT_EQ(reach.writes.front(), gpScene->mlGLink.indexOf(c.link));
        const std::set<int> named(reach.reads.begin(), reach.reads.end());
        for (int object : c.reads)
            EXPECT_EQ(named.count(object), 1u) << "object " << object << " is read but not named";
    }
}

// What a leader within the look across reads of a link after the junction is what the
// nearest-to-start records of that link's lanes and of the lane connectors into them name, and
// only of the lanes its own link's lane connectors lead to: the records, fixed from one rebuild to
// the next, and the vehicles they name. Of that link's leaders in the list, the reader follows (or
// goes before) exactly those a record of such a lane names: a vehicle alone on its lane, the
// rear-most vehicle of its old lane while a lane change keeps it listed there, the rear-most
// vehicle of a lane connector at the rebuild. The front-most vehicle of a queue is named by no
// record, and one named only by the records of a lane no lane connector of the reader's link leads
// to (the other lane of a turn's exit) is free of the reader.
TEST_F(DependentPlanTest, TheLookAcrossAJunctionKeepsOrderWithTheVehiclesTheRecordsAheadName)
{
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    // The lane numbers of each exit the approach's lane connectors lead to, and a lane connector
    // of the approach's lane 0 into each exit.
    std::map<GLink*, std::set<int>> reached;
    std::map<GLink*, GLaneConnector*> fromFirstLane;
    for (GConnector* connector : qAsConst(mLink->mlToGConnector))
        for (GLaneConnector* lc : connector ? connector->gLaneConnectors() : QList<GLaneConnector*>())
            if (GLink* exit = lc && lc->toGLane() ? connector->toGLink() : nullptr) {
                reached[exit].insert(exit->mlGLane.indexOf(lc->toGLane()));
                if (lc->fromGLane() == lane(0) && !fromFirstLane.count(exit))
                    fromFirstLane[exit] = lc;
            }
    // Straight on: both lanes led to. A turn: one of two, with a lane connector from lane 0.
    GLink* straight = nullptr;
    GLink* turn = nullptr;
    for (const auto& [exit, lanes] : reached) {
        if (exit->mlGLane.size() != 2 || !fromFirstLane.count(exit))
            continue;
        if (lanes.size() == 2 && !straight)
            straight = exit;
        else if (lanes.size() == 1 && !turn)
            turn = exit;
    }
    ASSERT_NE(straight, nullptr);
    ASSERT_NE(turn, nullptr);
    enum class Entry { None, ApproachLaneConnector, OtherApproachLaneConnector };
    struct Case
    {
        const char* name;
        bool toTurn;     // on the turn's exit, else on the one straight on
        int lane;        // of the exit's lanes: 0 is one the approach leads to, 1 the other
        int listedIn;    // a lane change from this lane, still listed there (-1: none)
        bool queued;     // a vehicle behind it on its lane
        Entry entered;   // on a lane connector into the exit at the rebuild, on the exit since
        bool named;      // a record names it
        bool ordered;    // the plan orders it with the reader
    };
    const Case cases[] = {
        {"alone on its lane", false, 0, -1, false, Entry::None, true, true},
        {"the front-most of a queue", false, 0, -1, true, Entry::None, false, false},
        {"listed in its old lane by a lane change, queued on its new one", false, 1, 0, true, Entry::None, true, true},
        {"the rear-most of a lane connector at the rebuild, on the exit since", false, 0, -1, false,
         Entry::ApproachLaneConnector, true, true},
        {"a turn: alone on the lane led to", true, 0, -1, false, Entry::None, true, true},
        {"a turn: alone on the lane not led to", true, 1, -1, false, Entry::None, true, false},
        {"a turn: listed in the lane led to by a lane change, queued on the other", true, 1, 0, true, Entry::None,
         true, true},
        {"a turn: the rear-most of the approach's lane connector at the rebuild, on the exit since", true, 0, -1,
         false, Entry::ApproachLaneConnector, true, true},
        {"a turn: the rear-most of another approach's lane connector into the lane not led to", true, 1, -1, false,
         Entry::OtherApproachLaneConnector, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLink* exit = c.toTurn ? turn : straight;
        // The exit's lanes by the case's numbering: the one led to first.
        int lanes[2] = {0, 1};
        if (c.toTurn && !reached[exit].count(0))
            std::swap(lanes[0], lanes[1]);
        const auto exitLane = [&](int laneIndex) { return exit->mlGLane.at(laneIndex); };
        // A vehicle of the exit at dist along its lane.
        const auto onExit = [&](int laneIndex, double dist) {
            GLink* approach = mLink;
            mLink = exit;
            GVehicle* vehicle = place(laneIndex, dist);
            mLink = approach;
            return vehicle;
        };
        // The lane connector the vehicle is on at the rebuild: the approach's lane 0 one, or one of
        // another approach into the case's lane.
        GLaneConnector* into = nullptr;
        if (c.entered == Entry::ApproachLaneConnector)
            into = fromFirstLane[exit];
        if (c.entered == Entry::OtherApproachLaneConnector)
            for (GConnector* connector : qAsConst(gpScene->mlGConnector))
                if (connector && connector->toGLink() == exit && connector->fromGLink() != mLink)
                    for (GLaneConnector* lc : connector->gLaneConnectors())
                        if (!into && lc && lc->toGLane() == exitLane(lanes[c.lane]))
                            into = lc;
        ASSERT_EQ(into != nullptr, c.entered != Entry::None);
        const int laneNow = into ? exit->mlGLane.indexOf(into->toGLane()) : lanes[c.lane];
        ASSERT_EQ(laneNow, lanes[c.lane]);
        // The registry forgets the vehicles of the case before, whose pool places the case takes.
        releaseVehicles();
        RunContext::vehicles().removeAll();
        // On the approach 20 m before its end: its front search looks into the junction and on.
        GVehicle* reader = place(0, lane(0)->length() - m(20));
        GVehicle* ahead = nullptr;
        if (into) {
            ahead = RunContext::vehicles().pools().vehicles().acquire();
            ahead->init(into, new Vehicle(VehicleType()));
            ahead->startDriving();
            mVehicles.append(ahead);
        } else {
            ahead = onExit(laneNow, m(60));
        }
        if (c.listedIn >= 0) {
            const int from = lanes[c.listedIn];
            LaneChanger& changer = ahead->driver()->laneChanger();
            // Its lane index already switched.
            changer.setTracingType(laneNow > from ? VehicleDriving::ToLeftLane : VehicleDriving::ToRightLane);
            changer.setLaneSwitchedOnTrace(true);
            changer.trace().lay(
                Trace::LaneChange,
                {QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0), QPointF(4, 0), QPointF(5, 0)}, 0, 0);
            changer.setTraceSegment(1);
        }
        if (c.queued)
            onExit(laneNow, m(20));
        RunContext::vehicles().calcGVehicleOnLane();
        RunContext::vehicles().calcGVehicleOnLaneConnector();
        bool namedByARecord = into && RunContext::vehicles().laneConnectorNearestToStart(into).vehicle == ahead;
        for (int laneIndex : {0, 1})
            namedByARecord =
                namedByARecord || RunContext::vehicles().laneNearestToStart(exitLane(laneIndex)->id()).vehicle == ahead;
        ASSERT_EQ(namedByARecord, c.named);
        if (into) {
            // Its step of the connector list takes it onto the exit's lane, 1 m on.
            RunContext::vehicles().remove(ahead, false);
            ahead->driver()->motion().setRoadId(exit->id());
            ahead->driver()->motion().change([&](RoadAndSegmIndex& p) {
                p = RoadAndSegmIndex();
                p.mpRoad = exit;
            });
            GLink* approach = mLink;
            mLink = exit;
            moveTo(ahead, laneNow, m(1));
            mLink = approach;
            RunContext::vehicles().put(ahead, exit, true);
        }
        for (bool readerFirst : {true, false}) {
            const QList<GVehicle*> list =
                readerFirst ? QList<GVehicle*>{reader, ahead} : QList<GVehicle*>{ahead, reader};
            DependentDriving planner;
            planner.plan(list, adjacency, m(1));
            EXPECT_EQ(planner.successorsOf(0), c.ordered ? std::vector<int>{1} : std::vector<int>{})
                << (readerFirst ? "reader first" : "reader second");
        }
    }
}

// A vehicle on a link leaving the crossroads reads the crossroads junction only while its back may
// still lie across a lane connector of it (its centre less than its length and the margin from
// the link's start) or it is on a virtual lane. One farther on leaves the junction out, and a
// vehicle that may enter the junction (but not get through it) reads of that link only the
// nearest-to-start records of its lanes and the vehicles they name: the far one keeps its order
// with the entrant while a record names it (alone on its lane, as the rebuild finds it), and is
// free of it otherwise, their steps touching nothing of each other.
TEST_F(DependentPlanTest, AVehiclePastTheJunctionItCameFromLeavesItOutYetKeepsItsOrderWithItsEntrants)
{
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const QList<GLink*>& links = gpScene->mlGLink;
    const int linkCount = links.size();
    const double step = m(2);
    GLink* exit = nullptr;
    for (GConnector* connector : qAsConst(mLink->mlToGConnector))
        if (!exit && connector && connector->toGLink())
            exit = connector->toGLink();
    ASSERT_NE(exit, nullptr);
    const int exitObject = links.indexOf(exit);
    const double margin = m(JunctionAdjacency::kMarginMetres);
    ASSERT_GT(exit->length(), m(40));
    // Where the vehicle's centre stands, from its length (the pool's vehicles differ in length).
    using Place = std::function<double(double length)>;
    struct Case
    {
        const char* name;
        Place dist;
        bool virtualLane;
        bool readsJunction;
    };
    const Case cases[] = {
        {"its back on the lane connector", [](double length) { return length / 2; }, false, true},
        {"its back just short of the margin past the start", [&](double length) { return length + margin - m(0.5); },
         false, true},
        {"its back just past the margin", [&](double length) { return length + margin + m(0.5); }, false, false},
        {"half-way", [&](double) { return exit->length() / 2; }, false, false},
        {"half-way on a virtual lane", [&](double) { return exit->length() / 2; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool named : {false, true}) {
            SCOPED_TRACE(named ? "named by its lane's record" : "named by no record");
            releaseVehicles();
            RunContext::vehicles().removeAll();
            // At the stop line of the approach: it may enter the crossroads junction, which it
            // writes, but not get through it.
            GVehicle* entering = place(0, lane(0)->length() - m(1));
            GVehicle* vehicle = placeOnLink(exit, 0, m(20));
            {
                GLink* approach = mLink;
                mLink = exit;
                moveTo(vehicle, 0, c.dist(vehicle->vehicleRecord()->mLength));
                mLink = approach;
            }
            if (named) {
                RunContext::vehicles().calcGVehicleOnLane();
                RunContext::vehicles().calcGVehicleOnLaneConnector();
            }
            if (c.virtualLane)
                vehicle->driver()->motion().setVirtualLaneIndex(0);
            JunctionAdjacency::Reach enteringReach;
            ASSERT_TRUE(adjacency.reachOf(entering, step, enteringReach));
            std::vector<int> junctions;
            std::copy_if(enteringReach.writes.begin(), enteringReach.writes.end(), std::back_inserter(junctions),
                         [&](int object) { return object >= linkCount && object < adjacency.firstStartObject(); });
            ASSERT_EQ(junctions.size(), 1u);
            const int junction = junctions.front();
            ASSERT_EQ(std::count(enteringReach.writes.begin(), enteringReach.writes.end(), exitObject), 0);
            JunctionAdjacency::Reach reach;
            ASSERT_TRUE(adjacency.reachOf(vehicle, step, reach));
            EXPECT_EQ(std::count(reach.reads.begin(), reach.reads.end(), junction), c.readsJunction ? 1 : 0);
            EXPECT_EQ(std::count(reach.writes.begin(), reach.writes.end(), exitObject), 1);
            const bool ordered = c.readsJunction || named;
            // Whichever comes first in the list, the other follows it, or neither follows the other.
            for (bool enteringFirst : {true, false}) {
                const QList<GVehicle*> list =
                    enteringFirst ? QList<GVehicle*>{entering, vehicle} : QList<GVehicle*>{vehicle, entering};
                DependentDriving planner;
                planner.plan(list, adjacency, step);
                EXPECT_EQ(planner.successorsOf(0), ordered ? std::vector<int>{1} : std::vector<int>{})
                    << (enteringFirst ? "entering first" : "entering second");
                EXPECT_EQ(planner.predecessorsOf(1), ordered ? 1 : 0);
            }
        }
    }
}

// A link's lane leaders all write the whole link, and no record per lane could let the two leaders
// of a two-lane link go free of each other: a leader's step at full refresh looks for its side
// neighbours on the lane beside it (the lane's list and the positions of the vehicles a search
// passes over), and the other leader, that lane's front-most vehicle, is among them whenever the
// searcher stands ahead of it or behind it with no vehicle of that lane between; what the other
// leader's step writes (its position, or the lane's list once it leaves the link) changes what
// the search finds. Each one's step reads what the other's writes, so the plan must drive them in
// list order, whichever comes first.
TEST_F(DependentPlanTest, TheLeadersOfATwoLaneLinkReadEachOtherSoTheyKeepListOrder)
{
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const auto m = [](double metres) { return NetUnits::metresToPixels(metres); };
    const double length = std::min(lane(0)->length(), lane(1)->length());
    struct Case
    {
        const char* name;
        double onRight, onLeft; // the leaders' distances along lanes 0 and 1
        bool leaves;            // the writer's step takes it off the link, else 1 m on
    };
    const Case cases[] = {
        {"side by side at the stop line", length - m(2), length - m(3), false},
        {"a car length apart", m(100), m(92), false},
        {"far apart on the link", m(30), length - m(20), false},
        {"one leaves the link past the stop line", length - m(1), length - m(6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int writerLane : {0, 1}) {
            SCOPED_TRACE(writerLane == 0 ? "the right-hand leader writes" : "the left-hand leader writes");
            releaseVehicles();
            GVehicle* right = place(0, c.onRight);
            GVehicle* left = place(1, c.onLeft);
            RunContext::vehicles().calcGVehicleOnLane();
            GVehicle* writer = writerLane == 0 ? right : left;
            GVehicle* reader = writerLane == 0 ? left : right;
            const auto seen = [&] {
                const VehicleSupervisor::BothSides both = RunContext::vehicles().neighboursOnBothSides(reader);
                const VehicleSupervisor::SideNeighbours& side = writerLane == 0 ? both.right : both.left;
                return std::make_tuple(side.front, side.frontDist, side.rear, side.rearDist);
            };
            const auto before = seen();
            EXPECT_TRUE(std::get<0>(before) == writer || std::get<2>(before) == writer);
            if (c.leaves)
                RunContext::vehicles().remove(writer, false);
            else
                moveTo(writer, writerLane, writer->driver()->motion().distanceInRoad() + m(1));
            EXPECT_NE(seen(), before) << "the search beside did not meet the other leader";
            for (bool writerFirst : {true, false}) {
                const QList<GVehicle*> list =
                    writerFirst ? QList<GVehicle*>{writer, reader} : QList<GVehicle*>{reader, writer};
                DependentDriving planner;
                planner.plan(list, adjacency, m(2));
                EXPECT_EQ(planner.successorsOf(0), std::vector<int>{1})
                    << (writerFirst ? "writer first" : "reader first");
            }
        }
    }
}

} // namespace
