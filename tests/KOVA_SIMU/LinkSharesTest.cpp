// The link records of a batch shared by the driving workers handed it: a worker takes its own
// records first, in its list's order, then the others' in turn, and over workers that walk at
// once every record is driven exactly once.
#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <thread>
#include <vector>

#include "KovaTestSupport.h"
#include "LinkShares.h"
#include "LinkWithVehicles.h"
#include "NetItemType.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"

namespace {

// Checks how the link records of a batch are handed out when several driving workers draw on them.
// The fixture builds workers with chosen record counts, and a test opens the shares over some of
// them, then walks from a worker's position until the walk returns null. Two tests walk on one
// thread to pin the order and who takes part; the last walks from eight threads at once and counts
// what was taken.
class LinkSharesTest : public kovatest::Test
{
protected:
    // Workers with the given numbers of records each; record r of worker w is records[w][r].
    void makeWorkers(const std::vector<int>& counts)
    {
        for (size_t w = 0; w < counts.size(); ++w) {
            mWorkers.push_back(std::make_unique<VehicleDrivingTask>(
                static_cast<long>(w), static_cast<int>(counts.size()), &mManager, NetItemType::GVehicleType));
            mRecords.emplace_back();
            for (int r = 0; r < counts[w]; ++r) {
                mRecords.back().push_back(std::make_unique<LinkWithVehicles>());
                // The worker's list holds a plain pointer; mRecords keeps ownership.
                mWorkers.back()->linkWithVehicles().append(mRecords.back().back().get());
            }
        }
    }
    // The order of the numbers matters: a worker's place in this list is the index its share and
    // its walk go by, not its own number.
    QList<VehicleDrivingTask*> workers(const std::vector<int>& which) const
    {
        QList<VehicleDrivingTask*> list;
        for (int w : which)
            list.append(mWorkers[static_cast<size_t>(w)].get());
        return list;
    }
    LinkWithVehicles* record(int worker, int index) const
    {
        return mRecords[static_cast<size_t>(worker)][static_cast<size_t>(index)].get();
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, mRecords before mWorkers, so the lists are
        // emptied first and no worker is left holding pointers to deleted records.
        for (auto& worker : mWorkers)
            worker->linkWithVehicles().clear();
    }

    SimulateConfiguration mConfig;
    // Declared after the configuration it is built from and before the workers, which are given
    // its address.
    VehicleDrivingManagerTask mManager{mConfig};
    std::vector<std::unique_ptr<VehicleDrivingTask>> mWorkers;
    std::vector<std::vector<std::unique_ptr<LinkWithVehicles>>> mRecords;
};

TEST_F(LinkSharesTest, AWorkerTakesItsOwnRecordsThenTheOthersInTurn)
{
    makeWorkers({2, 1, 2});
    LinkShares shares;
    shares.open(workers({0, 1, 2}));
    ASSERT_EQ(shares.indexOf(mWorkers[1].get()), 1);
    LinkShares::Walk walk(shares, 1);
    // From worker 1 the turn goes on to 2 and wraps round to 0, each list in its own order.
    const std::vector<LinkWithVehicles*> expected{record(1, 0), record(2, 0), record(2, 1), record(0, 0), record(0, 1)};
    std::vector<LinkWithVehicles*> taken;
    while (LinkWithVehicles* next = walk.next())
        taken.push_back(next);
    EXPECT_EQ(taken, expected);
    // The others find everything taken.
    EXPECT_EQ(LinkShares::Walk(shares, 0).next(), nullptr);
}

TEST_F(LinkSharesTest, AWorkerNotHandedTheBatchHasNoShareAndItsRecordsAreNotTaken)
{
    makeWorkers({1, 3});
    LinkShares shares;
    shares.open(workers({0}));
    EXPECT_EQ(shares.indexOf(mWorkers[1].get()), -1);
    LinkShares::Walk walk(shares, 0);
    EXPECT_EQ(walk.next(), record(0, 0));
    EXPECT_EQ(walk.next(), nullptr);
    // A new batch opens the shares afresh.
    shares.open(workers({1, 0}));
    EXPECT_EQ(shares.indexOf(mWorkers[1].get()), 0);
    // Worker 0 is now at index 1, and its record, taken in the batch before, can be taken again.
    EXPECT_EQ(LinkShares::Walk(shares, 1).next(), record(0, 0));
}

TEST_F(LinkSharesTest, WorkersWalkingAtOnceTakeEveryRecordExactlyOnce)
{
    // The counts add up to 150; worker 2 has no records, so it can only take from others.
    const std::vector<int> counts{40, 3, 0, 25, 60, 1, 9, 12};
    makeWorkers(counts);
    LinkShares shares;
    for (int batch = 0; batch < 50; ++batch) {
        shares.open(workers({0, 1, 2, 3, 4, 5, 6, 7}));
        std::vector<std::vector<LinkWithVehicles*>> taken(counts.size());
        std::vector<std::thread> threads;
        for (size_t w = 0; w < counts.size(); ++w)
            threads.emplace_back([&, w] {
                // Each thread appends only to its own, already allocated list, so the test needs
                // no lock.
                LinkShares::Walk walk(shares, static_cast<int>(w));
                while (LinkWithVehicles* next = walk.next())
                    taken[w].push_back(next);
            });
        for (std::thread& thread : threads)
            thread.join();
        QSet<LinkWithVehicles*> seen;
        int total = 0;
        for (const auto& list : taken)
            for (LinkWithVehicles* r : list) {
                seen.insert(r);
                ++total;
            }
        // Both checks are needed: one record missed and another taken twice would still total 150,
        // but leave 149 distinct.
        ASSERT_EQ(total, 150) << "batch " << batch;
        ASSERT_EQ(seen.size(), 150) << "batch " << batch;
    }
}

} // namespace
