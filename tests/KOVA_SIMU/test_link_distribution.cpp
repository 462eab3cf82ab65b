// Links over the driving workers: the runs of links in place order and the greedy balance of
// vehicle counts, the record order, the fitting of partitions to the workers, and the manager's
// distribution of a sample network both ways.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "ClusterHooks.h"
#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FakeKovaCluster.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "IConjDsWithKova.h"
#include "IDistributedManager.h"
#include "IKovaCluster.h"
#include "KovaDbGlobals.h"
#include "KovaTestNetInterface.h"
#include "KovaTestSupport.h"
#include "LinkDistribution.h"
#include "Net.h"
#include "NetworkFile.h"
#include "SampleNets.h"
#include "ThreadTestRig.h"
#include "VehicleDrivingManagerTask.h"

namespace test_link_distribution {

struct GreedyCase
{
    const char* name;
    QVector<int> counts; // vehicle counts of the records, in distribution order
    int workers;
    QVector<int> expected;
};

class GreedyTest : public kovatest::TestWithParam<GreedyCase>
{};

TEST_P(GreedyTest, AssignsEachRecordToTheLeastLoadedWorker)
{
    const GreedyCase c = GetParam();
    EXPECT_EQ(LinkDistribution::assignGreedy(c.counts, c.workers), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreedyTest,
                         ::testing::Values(
                             // The N fullest links go one to each worker, then the least loaded takes the next.
                             GreedyCase{"balanced", {9, 7, 4, 3, 2, 1}, 3, {0, 1, 2, 2, 1, 2}},
                             // Equal loads go to the lowest index.
                             GreedyCase{"ties", {5, 3, 2, 1}, 2, {0, 1, 1, 0}},
                             // Every link empty: workers 1..N-1 one link each, worker 0 all the others.
                             GreedyCase{"all empty", {0, 0, 0, 0, 0, 0}, 3, {0, 1, 2, 0, 0, 0}},
                             // Fewer full links than workers: later empty links go to the lowest worker with load 0.
                             GreedyCase{"few full", {4, 0, 0, 0, 0}, 3, {0, 1, 2, 1, 1}},
                             // Loads of 10000 and more are never chosen; all at the ceiling gives worker 0.
                             GreedyCase{"ceiling", {12000, 10000, 3}, 2, {0, 1, 0}},
                             GreedyCase{"below ceiling", {12000, 7, 3}, 2, {0, 1, 1}},
                             GreedyCase{"one worker", {3, 2, 1}, 1, {0, 0, 0}},
                             // Without a driving worker nothing is assigned (and nothing divides by the count).
                             GreedyCase{"no worker", {3, 2}, 0, {-1, -1}}, GreedyCase{"no link", {}, 4, {}}),
                         [](const ::testing::TestParamInfo<GreedyCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(QLatin1Char(' '), QLatin1Char('_'));
                             return name.toStdString();
                         });

TEST(LinkDistributionPlaces, ZOrderKeepsBlocksTogetherAndOneCellInItsGivenOrder)
{
    struct Case
    {
        const char* name;
        QVector<QPointF> points;
        double cell;
        QVector<int> expected;
    };
    // A 4 x 4 grid given row by row: each 2 x 2 block comes whole, the blocks in Z order.
    QVector<QPointF> grid;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grid.append(QPointF(x, y));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"grid", grid, 1, {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15}},
        // Counted from the least x and y, so a grid below 0 orders as the same grid above it.
        {"negative", {{-3, -3}, {-4, -4}, {-4, -3}, {-3, -4}}, 1, {1, 3, 2, 0}},
        // Points in one cell keep their order; cells of 10 units.
        {"one cell", {{5, 1}, {1, 5}, {3, 3}, {15, 0}}, 10, {0, 1, 2, 3}},
        {"coarse cells", {{15, 0}, {5, 1}, {1, 5}}, 10, {1, 2, 0}},
        // A point that is not finite counts as the least; a cell not above 0 as 1.
        {"not finite", {{2, 2}, {nan, 1}, {1, 1}}, 0, {1, 2, 0}},
        {"empty", {}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkDistribution::placeOrder(c.points, c.cell), c.expected) << c.name;
}

TEST(LinkDistributionRuns, EachWorkerTakesOneRunNearTheFairShare)
{
    struct Case
    {
        const char* name;
        QVector<int> counts; // vehicle counts of the records, in place order
        int workers;
        QVector<int> expected;
    };
    const Case cases[] = {
        {"balanced", {3, 1, 2, 2, 4, 0, 3, 1}, 2, {0, 0, 0, 0, 1, 1, 1, 1}},
        // A record goes where its middle vehicle falls: the heavy first one to the second share.
        {"one heavy", {10, 1, 1, 1}, 3, {1, 2, 2, 2}},
        {"no vehicles", {0, 0, 0, 0, 0}, 2, {0, 0, 0, 1, 1}},
        {"more workers than records", {2, 2}, 4, {1, 3}},
        {"one worker", {1, 2, 3}, 1, {0, 0, 0}},
        {"no worker", {1, 2}, 0, {-1, -1}},
        {"no record", {}, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkDistribution::assignRuns(c.counts, c.workers), c.expected) << c.name;

    // Of any counts: the workers non-decreasing along the order, every one within its fair share
    // and the largest record.
    std::mt19937 random(98);
    for (int round = 0; round < 200; ++round) {
        const int workers = 1 + int(random() % 9);
        QVector<int> counts(int(random() % 60));
        for (int& count : counts)
            count = random() % 4 == 0 ? 0 : int(random() % 12);
        const QVector<int> assigned = LinkDistribution::assignRuns(counts, workers);
        ASSERT_EQ(assigned.size(), counts.size());
        QVector<long long> load(workers, 0);
        long long total = 0;
        int largest = 0;
        for (int i = 0; i < counts.size(); ++i) {
            ASSERT_GE(assigned.at(i), 0);
            ASSERT_LT(assigned.at(i), workers);
            if (i > 0)
                ASSERT_GE(assigned.at(i), assigned.at(i - 1)) << "round " << round;
            load[assigned.at(i)] += counts.at(i);
            total += counts.at(i);
            largest = std::max(largest, counts.at(i));
        }
        for (int w = 0; w < workers; ++w)
            EXPECT_LE(load.at(w), std::ceil(double(total) / workers) + largest) << "round " << round;
    }
}

TEST(LinkDistributionOrder, FullerLinksFirstAndEqualCountsKeepSceneOrder)
{
    EXPECT_EQ(LinkDistribution::recordOrder({1, 5, 0, 5, 2}), (QVector<int>{1, 3, 4, 0, 2}));
    EXPECT_EQ(LinkDistribution::recordOrder({}), QVector<int>{});
}

TEST(LinkDistributionPartitions, SurplusPartitionsJoinTheWorkersInTurn)
{
    struct Case
    {
        QList<QList<long>> partitions;
        int workers;
        QList<QList<long>> expected;
    };
    const Case cases[] = {
        {{{1, 2}, {3}, {4, 5}, {6}}, 2, {{1, 2, 4, 5}, {3, 6}}},
        {{{1}, {2}}, 3, {{1}, {2}}},
        {{{1}, {2}, {3}}, 1, {{1, 2, 3}}},
        {{{1}}, 0, {}},
        {{}, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkDistribution::fitPartitions(c.partitions, c.workers), c.expected);
}

// The crossroads sample in a fresh network file, with the real network interface.
class SampleDistributionTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mScene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = mScene.get();
        const QString path = kovatest::tempRoot() + QStringLiteral("/distribution.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
        mNet = std::make_unique<kovatest::NetInterfaceScope>();
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(gpKovaInterface->netInterface());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
    }
    void TearDown() override
    {
        mNet.reset();
        mScene.reset();
        gpScene = nullptr;
    }

    std::unique_ptr<GraphicsScene> mScene;
    std::unique_ptr<kovatest::NetInterfaceScope> mNet;
};

// The manager's distribution after batch 0 (no vehicle yet), and the same records after batch 5.
QList<QList<GLink*>> distributionOfACrossroadsRun(bool byPlace, QList<QList<GLink*>>* afterBatchFive)
{
    VehicleDrivingManagerTask::setLinksByPlace(byPlace);
    struct Restore
    {
        ~Restore() { VehicleDrivingManagerTask::setLinksByPlace(true); }
    } restore;
    threadtest::ThreadRig<> rig(3);
    rig.mConfig.distrLinkByMetis = true; // the default distribution turns it off
    QList<QList<GLink*>> afterBatchZero;
    const auto linksOfEveryWorker = [&rig] {
        QList<QList<GLink*>> lists;
        for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving)) {
            QList<GLink*> links;
            for (LinkWithVehicles* record : qAsConst(worker->linkWithVehicles()))
                links.append(record->mpGLink);
            lists.append(links);
        }
        return lists;
    };
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        // afterOneStep precedes the distribution of its batch: batch 1 sees batch 0's result.
        if (batch == 1)
            afterBatchZero = linksOfEveryWorker();
        if (batch >= 5)
            rig.mManager->setStopped(true);
    };
    rig.start();
    EXPECT_TRUE(rig.finish());
    EXPECT_FALSE(rig.mConfig.distrLinkByMetis);
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving))
        EXPECT_TRUE(worker->gConnectors().isEmpty());
    *afterBatchFive = linksOfEveryWorker();
    return afterBatchZero;
}

TEST_F(SampleDistributionTest, BatchZeroSpreadsEveryLinkOnceAndTheAssignmentHolds)
{
    const QList<GLink*> sceneLinks = gpScene->mlGLink;
    ASSERT_GE(sceneLinks.size(), 3);
    {
        SCOPED_TRACE("greedy");
        QList<QList<GLink*>> later;
        const QList<QList<GLink*>> first = distributionOfACrossroadsRun(false, &later);
        ASSERT_EQ(first.size(), 3);
        // No vehicle yet: workers 1 and 2 one link each, worker 0 all the others, in scene order.
        EXPECT_EQ(first.at(1), QList<GLink*>{sceneLinks.at(1)});
        EXPECT_EQ(first.at(2), QList<GLink*>{sceneLinks.at(2)});
        QList<GLink*> rest = sceneLinks.mid(3);
        rest.prepend(sceneLinks.at(0));
        EXPECT_EQ(first.at(0), rest);
        EXPECT_EQ(later, first); // kept for the whole run
    }
    {
        SCOPED_TRACE("by place");
        QList<QList<GLink*>> later;
        const QList<QList<GLink*>> first = distributionOfACrossroadsRun(true, &later);
        ASSERT_EQ(first.size(), 3);
        // No vehicle yet: runs of equal length (within one), every link once.
        QList<GLink*> all;
        for (const QList<GLink*>& links : first) {
            EXPECT_LE(std::abs(links.size() - sceneLinks.size() / 3), 1);
            all.append(links);
        }
        QList<GLink*> sortedAll = all, sortedScene = sceneLinks;
        std::sort(sortedAll.begin(), sortedAll.end());
        std::sort(sortedScene.begin(), sortedScene.end());
        EXPECT_EQ(sortedAll, sortedScene);
        EXPECT_EQ(later, first);
    }
}
// A cluster library of two processes: this one drives the links it is given.
class FakeConj : public IConjDsWithKova
{
public:
    bool distributeLinks(QList<long>& linkIds) override
    {
        linkIds = mLinks;
        return true;
    }
    bool isInnerSec(long sectionId) override { return mLinks.contains(sectionId); }
    bool handleVehiOutSection(IVehicle*, long linkId) override { return !mLinks.contains(linkId); }
    QList<long> mLinks;
};

using FakeCluster = simutest::FakeKovaCluster<FakeConj>;

TEST(ClusterHooksTest, WithoutTheLibraryEverySectionIsThisProcesssAndNothingIsHandedOver)
{
    gpKovaCluster = nullptr;
    QList<long> links{7};
    EXPECT_TRUE(ClusterHooks::isInnerSec(5));
    EXPECT_FALSE(ClusterHooks::isDistributed());
    EXPECT_FALSE(ClusterHooks::distributeLinks(links));
    EXPECT_EQ(links, QList<long>{7});
    EXPECT_FALSE(ClusterHooks::handleVehiOutSection(nullptr, 5));

    // Loaded, but no distributed run started: nothing is supplied.
    FakeCluster cluster;
    cluster.mManager->mConj->mLinks = {5};
    gpKovaCluster = &cluster;
    EXPECT_FALSE(ClusterHooks::isDistributed());
    EXPECT_FALSE(ClusterHooks::distributeLinks(links));
    EXPECT_TRUE(ClusterHooks::isInnerSec(5));
    EXPECT_FALSE(ClusterHooks::isInnerSec(6));
    EXPECT_TRUE(ClusterHooks::handleVehiOutSection(nullptr, 6));
    gpKovaCluster = nullptr;
}

TEST_F(SampleDistributionTest, ADistributedRunSpreadsOnlyThisProcesssLinks)
{
    const QList<GLink*> sceneLinks = gpScene->mlGLink;
    ASSERT_GE(sceneLinks.size(), 4);
    FakeCluster cluster;
    cluster.mManager->start();
    cluster.mManager->mConj->mLinks = {sceneLinks.at(1)->id(), sceneLinks.at(3)->id(), 999999};
    gpKovaCluster = &cluster;

    threadtest::ThreadRig<> rig(2);
    rig.stopAfterBatch(2);
    rig.start();
    ASSERT_TRUE(rig.finish());
    gpKovaCluster = nullptr;

    // One partition: its existing links spread over the workers, the missing id skipped.
    QList<GLink*> assigned;
    for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving)) {
        ASSERT_EQ(worker->linkWithVehicles().size(), 1);
        assigned.append(worker->linkWithVehicles().first()->mpGLink);
    }
    EXPECT_EQ(assigned, (QList<GLink*>{sceneLinks.at(1), sceneLinks.at(3)}));
}
} // namespace test_link_distribution
