// A street grid run long enough for vehicles to change lanes in the queues before its crossings
// gives the same result files, trajectories and lamp states included, on one worker and on four,
// and twice on four. A vehicle driven by a worker that reads a vehicle of another link (through
// the lane connector ahead, or a leader that has left its link) must see that vehicle as it stood
// when the workers started, not before or after its step as the order of the links or thread
// timing had it (a speed apart in the sixth decimal that grew into other trajectories).
// The same grid with a plug-in that changes lanes through the interface keeps every lane list a
// fresh sort of its vehicles after every batch, on one worker and on four.
// The manager's lists of lane leaders and connector vehicles driven in the order their plans
// allow that keeps least of list order give the results of one worker, which drives them in list
// order: two vehicles whose steps touch something their plan's reaches leave out would be driven
// the other way round wherever the plan leaves them free, and the results would part.
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <atomic>
#include <mutex>

#include "CustomerSimulator.h"
#include "DependentDriving.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "ISection.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaModelRunFixture.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "SampleNets.h"
#include "SimuResultWriter.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleSupervisor.h"

namespace worker_counts_test {

// A plug-in whose simulator is a Simulator.
// The between-batch passes shared with the waiting workers from their default sizes on again.
void restoreHelperPasses()
{
    VehicleDrivingManagerTask::setHelperPassesFrom(VehicleDrivingManagerTask::kHelperPassDueLamps,
                                                   VehicleDrivingManagerTask::kHelperPassLinks);
}

template <class Simulator> class PluginOf : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    Simulator mSimulator;
};

// The plug-in of the run for the scope.
struct InstalledPlugin
{
    explicit InstalledPlugin(KovaPlugin* plugin) { kovatest::usePlugin(plugin); }
    ~InstalledPlugin() { kovatest::usePlugin(nullptr); }
    InstalledPlugin(const InstalledPlugin&) = delete;
    InstalledPlugin& operator=(const InstalledPlugin&) = delete;
};

class GridWorkerCountTest : public kovatest::ModelRunFixture
{
protected:
    Sample initialSample() const override { return Sample::None; }

    void SetUp() override
    {
        mSaved = {kovatest::runSettings().simuAccuracy, kovatest::runSettings().recordTrace,
                  kovatest::runSettings().recordSignalLampStatus, kovatest::runSettings().signalLampStatusDirPath,
                  kovatest::runSettings().signalLampStatusHeader};
        ModelRunFixture::SetUp();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().recordTrace = true;
        kovatest::runSettings().recordSignalLampStatus = true;
        mLampDir = kovatest::tempRoot() + QStringLiteral("/grid-lamp-states");
        kovatest::removeFolder(mLampDir);
        kovatest::runSettings().signalLampStatusDirPath = mLampDir;
        kovatest::runSettings().signalLampStatusHeader =
            SimuResultWriter::signalLampStatusColumnNames().join(',') + '\n';
        mBuilt = samplenets::buildGrid(net(), kFlowPerEntry, kSize);
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        kovatest::removeFolder(mLampDir);
        kovatest::runSettings().simuAccuracy = mSaved.accuracy;
        kovatest::runSettings().recordTrace = mSaved.trace;
        kovatest::runSettings().recordSignalLampStatus = mSaved.lamps;
        kovatest::runSettings().signalLampStatusDirPath = mSaved.lampDir;
        kovatest::runSettings().signalLampStatusHeader = mSaved.lampHeader;
    }

    // Crossings along a side and the demand per entry (vehicles per hour): queues on the
    // approaches at red, in which vehicles change lanes near the stop lines.
    static constexpr int kSize = 4;
    static constexpr int kFlowPerEntry = 600;
    // Simulated seconds: a worker that read a vehicle another worker was stepping parted the runs
    // at 136 s; a lane-change state read the same way at 306 s.
    static constexpr int kSeconds = 360;

    QString mLampDir;
    struct
    {
        int accuracy;
        bool trace, lamps;
        QString lampDir, lampHeader;
    } mSaved{};
};

TEST_F(GridWorkerCountTest, ResultFilesAreTheSameOnOneAndFourWorkers)
{
    const QMap<QString, QByteArray> files = expectRunsAlikeOnOneAndFourWorkers(kSeconds, {mLampDir});
    bool trajectories = false;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it)
        trajectories =
            trajectories || (it.key().endsWith(QStringLiteral("轨迹_车辆轨迹.csv")) && it.value().size() > 0);
    EXPECT_TRUE(trajectories) << "no trajectory file among " << files.size() << " files";
}

// The manager's lists driven in another order their plans allow, planned with their reaches
// taken in chunks by the waiting workers for every list, or the lane leaders' planned from the
// reaches their workers took at the end of their link passes; the due lamps and the lane-list walk
// shared with the waiting workers in every batch (the walk's lists numbered again on the manager's
// thread, as when a vehicle is found on two links): the results are the one-worker run's, and each
// plan from the workers' reaches is the plan from the manager's own.
TEST_F(GridWorkerCountTest, ResultFilesAreTheSameWhenEveryListIsDrivenLatestFirstOrPlannedInChunks)
{
    const QString inOrder = runFor(kSeconds, 1);
    ASSERT_FALSE(inOrder.isEmpty()) << "the one-worker run did not start";
    const QMap<QString, QByteArray> expected = kovatest::resultFiles(inOrder);
    kovatest::removeFolder(inOrder);
    struct Case
    {
        const char* name;
        bool latestFirst;
        VehicleDrivingManagerTask::PlanSharing sharing;
        bool workerReaches;
        bool checked; // every leaders' plan from the workers' reaches made again from the manager's
        bool everyPassShared = false; // the due lamps and the lane lists shared with the workers from one on
        bool numberedAgain = false;   // and every shared lane-list walk numbering every list again
    };
    const Case cases[] = {
        {"four workers, every list latest first", true, VehicleDrivingManagerTask::PlanSharing::LongLists, true, false},
        {"four workers, every plan's reaches in chunks", false, VehicleDrivingManagerTask::PlanSharing::Always, false,
         false},
        {"four workers, the leaders' plans from the workers' reaches, checked", false,
         VehicleDrivingManagerTask::PlanSharing::Never, true, true},
        {"four workers, every due lamp and lane-list walk shared with the waiting workers", false,
         VehicleDrivingManagerTask::PlanSharing::LongLists, true, false, true},
        {"four workers, every lane-list walk shared and its lists numbered again on the manager's thread", false,
         VehicleDrivingManagerTask::PlanSharing::LongLists, true, false, true, true},
    };
    for (const Case& c : cases) {
        struct Switches
        {
            explicit Switches(const Case& c)
            {
                DependentDriving::setDrivingLatestFirst(c.latestFirst);
                VehicleDrivingManagerTask::setPlanSharing(c.sharing);
                VehicleDrivingManagerTask::setWorkerReaches(c.workerReaches);
                VehicleDrivingManagerTask::setCheckingWorkerReaches(c.checked);
                if (c.everyPassShared)
                    VehicleDrivingManagerTask::setHelperPassesFrom(1, 1);
                VehicleSupervisor::setNumberingEveryListAgain(c.numberedAgain);
            }
            ~Switches()
            {
                DependentDriving::setDrivingLatestFirst(false);
                VehicleDrivingManagerTask::setPlanSharing(VehicleDrivingManagerTask::PlanSharing::LongLists);
                VehicleDrivingManagerTask::setWorkerReaches(true);
                VehicleDrivingManagerTask::setCheckingWorkerReaches(false);
                restoreHelperPasses();
                VehicleSupervisor::setNumberingEveryListAgain(false);
            }
        };
        QString folder;
        const long long checksBefore = VehicleDrivingManagerTask::workerReachChecks();
        const long long mismatchesBefore = VehicleDrivingManagerTask::workerReachMismatches();
        const std::uint64_t numberedBefore = VehicleSupervisor::rebuildsNumberedAgain();
        {
            const Switches on(c);
            folder = runFor(kSeconds, 4);
        }
        ASSERT_FALSE(folder.isEmpty()) << c.name << ": the run did not start";
        if (c.numberedAgain)
            EXPECT_GT(VehicleSupervisor::rebuildsNumberedAgain() - numberedBefore, 0u) << c.name;
        if (c.checked) {
            // Most batches' leaders were planned from the workers' reaches, each plan the manager's own.
            EXPECT_GT(VehicleDrivingManagerTask::workerReachChecks() - checksBefore, kSeconds * 10 / 2) << c.name;
            EXPECT_EQ(VehicleDrivingManagerTask::workerReachMismatches() - mismatchesBefore, 0) << c.name;
        }
        kovatest::expectSameFiles(expected, kovatest::resultFiles(folder), c.name);
        kovatest::removeFolder(folder);
    }
}

// A plug-in that asks some vehicles for a lane change after their steps, through the interface,
// on the threads that step them: the lane lists rebuilt after every batch must still be a fresh
// sort of each lane's vehicles, on one worker and on four.
class LaneChangingSimulator : public CustomerSimulator
{
public:
    void afterStep(IVehicle* vehicle) override
    {
        ++mCalls;
        IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
        if (!driving)
            return;
        {
            // Whether the vehicles' lane numbers change at all (a vehicle is stepped by one thread
            // at a time, but the record is shared).
            std::lock_guard<std::mutex> guard(mLock);
            auto last = mLanes.find(vehicle->id());
            if (last != mLanes.end() && last.value() != driving->laneNumber())
                ++mLaneNumberChanges;
            mLanes.insert(vehicle->id(), driving->laneNumber());
        }
        if (vehicle->id() % 3 != 0)
            return;
        if (vehicle->id() % 2 == 0)
            driving->toLeftLane(true);
        else
            driving->toRightLane(true);
    }
    std::atomic<long> mCalls{0};
    std::mutex mLock;
    QHash<long, int> mLanes; // each vehicle's lane number after its last step
    long mLaneNumberChanges = 0;
};

using LaneChangingPlugin = PluginOf<LaneChangingSimulator>;

TEST_F(GridWorkerCountTest, LaneListsAreAFreshSortAfterEveryBatchWhileAPlugInChangesLanes)
{
    LaneChangingPlugin plugin;
    const InstalledPlugin installed(&plugin);
    // The last run shares every lane-list walk with the waiting workers (vehicles changing lanes are
    // on two lanes of a link at once).
    for (const int workers : {1, 4, -4}) {
        SCOPED_TRACE(workers);
        const std::uint64_t unlikeBefore = VehicleSupervisor::rebuiltListsUnlikeAFreshSort();
        const std::uint64_t checkedBefore = VehicleSupervisor::rebuildsChecked();
        const long callsBefore = plugin.mSimulator.mCalls;
        VehicleSupervisor::setCheckingRebuilds(true);
        if (workers < 0)
            VehicleDrivingManagerTask::setHelperPassesFrom(1, 1);
        const QString folder = runFor(120, std::abs(workers));
        restoreHelperPasses();
        VehicleSupervisor::setCheckingRebuilds(false);
        EXPECT_FALSE(folder.isEmpty()) << "the run did not start";
        // Every batch's lists were checked (the switch reaches the run's own registry).
        EXPECT_GE(VehicleSupervisor::rebuildsChecked() - checkedBefore, 120u * 10);
        EXPECT_GT(plugin.mSimulator.mCalls - callsBefore, 0) << "the plug-in was not asked";
        EXPECT_GT(plugin.mSimulator.mLaneNumberChanges, 0) << "no vehicle changed lanes";
        EXPECT_EQ(VehicleSupervisor::rebuiltListsUnlikeAFreshSort() - unlikeBefore, 0u);
    }
}

// A grid whose streets between crossings are cut into links of 5 to 30 m joined end to end, as the
// map import cuts a way at close nodes: a step through a junction lands on a link so short that
// its look ahead reaches over the next junction to the records beyond it, and the manager's lists
// must keep the one-worker order there too. A plug-in that moves vehicles to another lane or onto
// another road inside their steps, through the interface, must not part the runs either.
class ShortLinkWorkerCountTest : public kovatest::ModelRunFixture
{
protected:
    Sample initialSample() const override { return Sample::None; }

    void SetUp() override
    {
        mSaved = {kovatest::runSettings().simuAccuracy, kovatest::runSettings().recordTrace};
        ModelRunFixture::SetUp();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().recordTrace = true;
        mBuilt = samplenets::buildGridOfShortLinks(net(), kFlowPerEntry, kSize, kBlockLength, {5, 12, 8, 30, 6});
        ASSERT_TRUE(mBuilt.ok()) << mBuilt.error.toStdString();
    }
    void TearDown() override
    {
        ModelRunFixture::TearDown();
        kovatest::runSettings().simuAccuracy = mSaved.accuracy;
        kovatest::runSettings().recordTrace = mSaved.trace;
    }

    struct Case
    {
        const char* name;
        int workers;
        bool latestFirst;
        bool everyPassShared = false; // the due lamps and the lane lists shared with the workers from one on
    };
    // The one-worker run's files, then each case's against them.
    void expectCasesAlike(int seconds)
    {
        const QString inOrder = runFor(seconds, 1);
        ASSERT_FALSE(inOrder.isEmpty()) << "the one-worker run did not start";
        const QMap<QString, QByteArray> expected = kovatest::resultFiles(inOrder);
        kovatest::removeFolder(inOrder);
        bool trajectories = false;
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            trajectories =
                trajectories || (it.key().endsWith(QStringLiteral("轨迹_车辆轨迹.csv")) && it.value().size() > 0);
        EXPECT_TRUE(trajectories) << "no trajectory file among " << expected.size() << " files";
        const Case cases[] = {
            {"two workers", 2, false},
            {"four workers", 4, false},
            {"eight workers", 8, false},
            {"two workers, every list latest first", 2, true},
            {"eight workers, every list latest first", 8, true},
            {"four workers, every due lamp and lane-list walk shared with the waiting workers", 4, false, true},
        };
        for (const Case& c : cases) {
            DependentDriving::setDrivingLatestFirst(c.latestFirst);
            if (c.everyPassShared)
                VehicleDrivingManagerTask::setHelperPassesFrom(1, 1);
            const QString folder = runFor(seconds, c.workers);
            restoreHelperPasses();
            DependentDriving::setDrivingLatestFirst(false);
            ASSERT_FALSE(folder.isEmpty()) << c.name << ": the run did not start";
            kovatest::expectSameFiles(expected, kovatest::resultFiles(folder), c.name);
            kovatest::removeFolder(folder);
        }
    }

    // Crossings along a side, the streets between them (m) and the demand per entry (vehicles
    // per hour): queues over several pieces of each street at red.
    static constexpr int kSize = 3;
    static constexpr double kBlockLength = 90;
    static constexpr int kFlowPerEntry = 700;
    static constexpr int kSeconds = 300;

    struct
    {
        int accuracy;
        bool trace;
    } mSaved{};
};

TEST_F(ShortLinkWorkerCountTest, ResultFilesAreTheSameOnOneTwoFourAndEightWorkersAndLatestFirst)
{
    expectCasesAlike(kSeconds);
}

// Moves every fifth vehicle, in its own step, to the other lane of its link at the same distance:
// a move the vehicle's step makes through the interface, onto lists of the link its reach writes.
class LaneMovingSimulator : public CustomerSimulator
{
public:
    void afterStep(IVehicle* vehicle) override
    {
        IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
        if (!driving || vehicle->id() % 5 != 0)
            return;
        ISection* road = driving->getCurrRoad();
        ILink* link = road && road->isLink() ? road->castToLink() : nullptr;
        if (!link)
            return;
        for (ILane* other : link->lanes())
            if (other && other->number() != driving->laneNumber() &&
                driving->moveToLane(other, driving->currDistanceInRoad(Metric), Metric)) {
                mMoves.fetch_add(1);
                return;
            }
    }
    std::atomic<long> mMoves{0};
};

using LaneMovingPlugin = PluginOf<LaneMovingSimulator>;

TEST_F(ShortLinkWorkerCountTest, ResultFilesAreTheSameWhileAPlugInMovesVehiclesToAnotherLaneInTheirSteps)
{
    LaneMovingPlugin plugin;
    const InstalledPlugin installed(&plugin);
    expectCasesAlike(120);
    EXPECT_GT(plugin.mSimulator.mMoves.load(), 0) << "no vehicle was moved";
}

// Moves vehicles onto other roads inside the steps, through the interface: once each, some
// vehicles past the middle of their link onto the start of a lane connector leaving their lane,
// some on a lane connector onto a third of the lane after it, some onto the middle of a lane of a
// link elsewhere in the network (whose vehicles another worker may be stepping), and the vehicle
// behind some others (a move of another vehicle than the stepped one) onto the start of a lane
// connector ahead of it. No reach names such a road in advance: the runs must not part all the
// same.
class RoadMovingSimulator : public CustomerSimulator
{
public:
    // Every run moves the same vehicles.
    void afterStart() override
    {
        std::lock_guard<std::mutex> guard(mLock);
        mMoved.clear();
    }
    // Asked after every step, not only the first ten of each vehicle.
    void initVehicle(IVehicle* vehicle) override
    {
        if (vehicle)
            vehicle->setSteps_afterStep(1);
    }
    void afterStep(IVehicle* vehicle) override
    {
        IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
        if (!driving)
            return;
        const long id = vehicle->id();
        ISection* road = driving->getCurrRoad();
        if (!road)
            return;
        ILane* lane = road->isLink() ? vehicle->lane() : nullptr;
        if (id % 7 == 3 && lane && driving->currDistanceInRoad() > lane->length() / 2 && firstTime(id))
            for (ILaneConnector* next : lane->toLaneConnectors())
                if (next && driving->moveToLaneConnector(next, 0)) {
                    mOntoConnectors.fetch_add(1);
                    break;
                }
        if (id % 7 == 5 && !road->isLink() && firstTime(id))
            if (ILaneConnector* on = vehicle->laneConnector())
                if (ILane* after = on->toLane())
                    if (driving->moveToLane(after, after->length() / 3))
                        mOntoLinks.fetch_add(1);
        if (id % 3 == 1 && lane && !mFarLanes.isEmpty() && firstTime(id)) {
            ILane* far = mFarLanes.at(int((id / 3) % mFarLanes.size()));
            if (far && far->link() != road->castToLink() && driving->moveToLane(far, far->length() / 2))
                mFar.fetch_add(1);
        }
        if (id % 11 == 0 && road->isLink()) {
            // Only a vehicle behind on the same link, which no other thread steps meanwhile.
            IVehicle* rear = vehicle->vehicleRear();
            IVehicleDriving* rearDriving = rear ? rear->vehicleDriving() : nullptr;
            ILane* rearLane = rearDriving && rearDriving->getCurrRoad() == road ? rear->lane() : nullptr;
            if (rearLane && firstTime(rear->id() + kOthers))
                for (ILaneConnector* next : rearLane->toLaneConnectors())
                    if (next && rearDriving->moveToLaneConnector(next, 0)) {
                        mOthers.fetch_add(1);
                        break;
                    }
        }
    }
    std::atomic<long> mOntoConnectors{0}, mOntoLinks{0}, mOthers{0}, mFar{0};
    QList<ILane*> mFarLanes; // set before the runs

private:
    static constexpr long kOthers = 1L << 40; // keys of the moves of other vehicles
    // True the first time the key is asked (each vehicle's steps ask in their order).
    bool firstTime(long key)
    {
        std::lock_guard<std::mutex> guard(mLock);
        if (mMoved.contains(key))
            return false;
        mMoved.insert(key);
        return true;
    }
    std::mutex mLock;
    QSet<long> mMoved;
};

using RoadMovingPlugin = PluginOf<RoadMovingSimulator>;

TEST_F(ShortLinkWorkerCountTest, ResultFilesAreTheSameWhileAPlugInMovesVehiclesOntoOtherRoadsInTheSteps)
{
    RoadMovingPlugin plugin;
    for (ILink* link : qAsConst(mBuilt.links))
        plugin.mSimulator.mFarLanes.append(link->lanes());
    const InstalledPlugin installed(&plugin);
    expectCasesAlike(120);
    EXPECT_GT(plugin.mSimulator.mFar.load(), 0) << "no vehicle was moved onto a link elsewhere";
    EXPECT_GT(plugin.mSimulator.mOntoConnectors.load(), 0) << "no vehicle was moved onto a lane connector";
    EXPECT_GT(plugin.mSimulator.mOntoLinks.load(), 0) << "no vehicle was moved onto a link";
    EXPECT_GT(plugin.mSimulator.mOthers.load(), 0) << "no vehicle moved another one";
}

} // namespace worker_counts_test
