// Links over the driving workers: the greedy balance of vehicle counts, the record order, the
// fitting of partitions to the workers, and the manager's distribution of a sample network.
#include <gtest/gtest.h>

#include <QSet>
#include <memory>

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

TEST_F(SampleDistributionTest, BatchZeroSpreadsEveryLinkOnceAndTheAssignmentHolds)
{
    threadtest::ThreadRig<> rig(3);
    rig.mConfig.distrLinkByMetis = true; // the default distribution turns it off
    QList<QList<GLink*>> afterBatchZero;
    rig.simulator().mOnAfterOneStep = [&](long batch) {
        // afterOneStep precedes the distribution of its batch: batch 1 sees batch 0's result.
        if (batch == 1) {
            for (threadtest::RecordingWorker* worker : qAsConst(rig.mDriving)) {
                QList<GLink*> links;
                for (LinkWithVehicles* record : qAsConst(worker->linkWithVehicles()))
                    links.append(record->mpGLink);
                afterBatchZero.append(links);
            }
        }
        if (batch >= 5)
            rig.mManager->setStopped(true);
    };
    rig.start();
    ASSERT_TRUE(rig.finish());

    const QList<GLink*> sceneLinks = gpScene->mlGLink;
    ASSERT_EQ(afterBatchZero.size(), 3);
    // No vehicle yet: workers 1 and 2 one link each, worker 0 all the others, in scene order.
    EXPECT_EQ(afterBatchZero.at(1), QList<GLink*>{sceneLinks.at(1)});
    EXPECT_EQ(afterBatchZero.at(2), QList<GLink*>{sceneLinks.at(2)});
    QList<GLink*> rest = sceneLinks.mid(3);
    rest.prepend(sceneLinks.at(0));
    EXPECT_EQ(afterBatchZero.at(0), rest);
    EXPECT_FALSE(rig.mConfig.distrLinkByMetis);
    // Kept for the whole run: the same records after batch 5.
    for (int w = 0; w < 3; ++w) {
        QList<GLink*> links;
        for (LinkWithVehicles* record : qAsConst(rig.mDriving.at(w)->linkWithVehicles()))
            links.append(record->mpGLink);
        EXPECT_EQ(links, afterBatchZero.at(w)) << "worker " << w;
        EXPECT_TRUE(rig.mDriving.at(w)->gConnectors().isEmpty());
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
