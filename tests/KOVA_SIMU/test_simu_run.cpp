// The headless run: start to the end of the period with the result folder, refused starts,
// single steps, pause and resume (also a pause asked for in the middle of a batch), the run
// switches of the application configuration, the worker count, and a run of the crossroads sample
// network.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <shared_mutex>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GLink.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "IVehicleDrivingManagerTask.h"
#include "IVehicleDrivingTask.h"
#include "KovaDbGlobals.h"
#include "KovaInterface.h"
#include "KovaResultFiles.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestCsv.h"
#include "KovaTestDb.h"
#include "KovaTestHost.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "NetDisplayConfig.h"
#include "NetworkFile.h"
#include "NetworkSettings.h"
#include "NetworkStores.h"
#include "RunContext.h"
#include "RunInfo.h"
#include "SampleNets.h"
#include "SimuInterface.h"
#include "SimuRun.h"
#include "SimuRunInterface.h"
#include "ThreadTestRig.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleType.h"
#include "VehicleTypeStore.h"

namespace test_simu_run {
using threadtest::FakeClock;

// Every call of the run's hooks, in order, from the plug-in ("plugin:...") and the models
// ("model:...").
class CallLog
{
public:
    void add(const QString& call)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mCalls.append(call);
    }
    QStringList calls() const
    {
        std::lock_guard<std::mutex> guard(mMutex);
        return mCalls;
    }
    int count(const QString& call) const { return calls().count(call); }

private:
    mutable std::mutex mMutex;
    QStringList mCalls;
};

class RunSimulator : public CustomerSimulator
{
public:
    explicit RunSimulator(CallLog& log) : mLog(log) {}
    void beforeStart(bool& keepOn) override
    {
        mLog.add(QStringLiteral("plugin:beforeStart"));
        keepOn = mbAllowStart;
    }
    void afterPause() override { mLog.add(QStringLiteral("plugin:afterPause")); }
    void afterStop() override
    {
        mLog.add(QStringLiteral("plugin:afterStop"));
        // What a script asks for at the end of a run.
        SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
        if (!simu)
            return;
        mCollected = simu->getVehisInfoAggregated();
        mQueued = simu->getVehisQueueAggregated();
        mTravelled = simu->getVehisTravelAggregated();
        mAskedAgain = simu->getVehisInfoAggregated().size() + simu->getVehisQueueAggregated().size() +
                      simu->getVehisTravelAggregated().size();
    }
    bool reSetSimuResultDir(QString& dir) override
    {
        dir = mResultRoot;
        return mbSetResultRoot;
    }
    void writeSimuResult(QString dir) override { mLog.add(QStringLiteral("plugin:writeSimuResult ") + dir); }
    QList<Online::DispatchInterval> calcDynaDispatchParameters() override
    {
        if (mOnDispatchAsk)
            mOnDispatchAsk();
        return {};
    }
    void afterOneStep() override
    {
        mAfterOneStep += 1;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mChanged.notify_all();
        }
        if (mOnAfterOneStep)
            mOnAfterOneStep();
    }
    // Gives up only when no batch ended for kGiveUp: a run that is slow (an instrumented build on a
    // loaded machine) but still going gets to a far batch; a hung one fails.
    bool waitForAfterOneStep(int count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (int seen = mAfterOneStep.load(); seen < count; seen = mAfterOneStep.load()) {
            if (!mChanged.wait_for(lock, threadtest::kGiveUp, [&] { return mAfterOneStep.load() != seen; }))
                return false;
        }
        return true;
    }

    // Called where the manager asks for new dispatch parameters: between batches, after a pause is
    // held and before the batch's vehicles are generated (manager thread).
    std::function<void()> mOnDispatchAsk;
    // Called at the end of afterOneStep (manager thread).
    std::function<void()> mOnAfterOneStep;
    bool mbAllowStart = true;
    bool mbSetResultRoot = false;
    QString mResultRoot;
    std::atomic<int> mAfterOneStep{0};
    QList<Online::VehiInfoAggregated> mCollected;
    QList<Online::VehiQueueAggregated> mQueued;
    QList<Online::VehiTravelAggregated> mTravelled;
    int mAskedAgain = -1;

private:
    CallLog& mLog;
    std::mutex mMutex;
    std::condition_variable mChanged;
};

class RunPlugin : public KovaPlugin
{
public:
    explicit RunPlugin(CallLog& log) : mSimulator(log) {}
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    RunSimulator mSimulator;
};

class RunModelSimu : public IModelSimu
{
public:
    explicit RunModelSimu(CallLog& log) : mLog(log) {}
    void beforeStart(bool& keepOn) override
    {
        mLog.add(QStringLiteral("model:beforeStart"));
        keepOn = mbAllowStart;
    }
    void afterStop() override
    {
        mLog.add(QStringLiteral("model:afterStop"));
        if (mpWatched)
            mLog.add(QStringLiteral("model:running after stop %1").arg(mpWatched->isRunning()));
    }
    void writeSimuResult(QString dir) override
    {
        mLog.add(QStringLiteral("model:writeSimuResult ") + dir);
        if (mpWatched)
            mLog.add(QStringLiteral("model:running while writing %1").arg(mpWatched->isRunning()));
    }
    bool mbAllowStart = true;
    SimuInterface* mpWatched = nullptr; // the interface whose answer the hooks note

private:
    CallLog& mLog;
};

class RunModel : public IKovaModel
{
public:
    explicit RunModel(CallLog& log) : mSimu(log) {}
    IModelSimu* modelSimu() override { return &mSimu; }
    RunModelSimu mSimu;
};

class SimuRunTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mConfig.simuAccuracy = 10;
        mConfig.setAcceMultiples(1);
        mConfig.threadCount = 2;
        kovatest::usePlugin(&mPlugin);
        kovatest::useModels(&mModel);
        mRun = std::make_unique<SimuRun>(mConfig);
        mRun->setClock(&mClock);
    }
    void TearDown() override
    {
        mRun.reset();
        kovatest::usePlugin(nullptr);
        kovatest::useModels(nullptr);
    }
    // The crossroads sample built through the builder's network interface into a scene of its
    // own, installed as gpScene; scene and interface live as long as the holder.
    struct CrossroadsScene
    {
        GraphicsScene scene{GraphicsScene::WithToolkitScene};
        kovatest::BuilderNetInterface net;
        samplenets::SampleNetwork built;
    };
    std::unique_ptr<CrossroadsScene> installCrossroads()
    {
        auto held = std::make_unique<CrossroadsScene>();
        gpScene = &held->scene;
        mHost.host().setNetInterface(&held->net);
        held->built = samplenets::buildCrossroads(gpKovaInterface->netInterface());
        return held;
    }
    // A fresh copy of the template opened as gDB; its file name names the result folder.
    void openNetworkFile(const QString& name)
    {
        const QString path = kovatest::tempRoot() + QLatin1Char('/') + name;
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
    }
    // A fresh network file with its vehicle types read (the departure points' compositions name
    // them), and the kernel's settings, which the departure points read too, of a run of the
    // given period on two workers that writes its results.
    void openRunNetwork(const QString& name, int periodSeconds)
    {
        openNetworkFile(name);
        if (HasFatalFailure())
            return;
        {
            std::unique_lock<std::shared_mutex> lock(VehicleType::mlock);
            ASSERT_TRUE(NetworkStores(gDB, gNet.id()).vehicleTypeStore().types(ghVehicleType).recorded());
        }
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().setAcceMultiples(1);
        kovatest::runSettings().threadCount = 2;
        kovatest::runSettings().writeSimuResult = true;
        kovatest::runSettings().simuTimeInterval = periodSeconds;
    }
    static QString startStamp()
    {
        return QDateTime::fromMSecsSinceEpoch(FakeClock::kStart).toString(QStringLiteral("yyyyMMddhhmmss"));
    }
    bool everyThreadEnded() const
    {
        IVehicleDrivingManagerTask* manager = mRun->vehicleDrivingManagerTask();
        if (!manager || manager->running() || !manager->finished())
            return false;
        for (IVehicleDrivingTask* task : mRun->vehicleDrivingTasks()) {
            if (task->running() || !task->finished())
                return false;
        }
        return true;
    }

    kovatest::TestHostScope mHost;
    SimulateConfiguration mConfig;
    FakeClock mClock;
    CallLog mLog;
    RunPlugin mPlugin{mLog};
    RunModel mModel{mLog};
    std::unique_ptr<SimuRun> mRun;
};

TEST_F(SimuRunTest, ARunEndsWithItsPeriodAndWritesIntoTheStampedFolder)
{
    struct Case
    {
        const char* name;
        bool setRoot;    // the plug-in's reSetSimuResultDir answer
        QString root;    // the folder it names
        bool expectRoot; // the named folder is used
    };
    const QString out = kovatest::tempRoot() + QStringLiteral("/out");
    QDir().mkpath(out);
    const Case cases[] = {{"plug-in names a folder", true, out, true},
                          {"plug-in answers false", false, out, false},
                          {"plug-in names nothing", true, QString(), false}};
    openNetworkFile(QStringLiteral("results.kova"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlugin.mSimulator.mbSetResultRoot = c.setRoot;
        mPlugin.mSimulator.mResultRoot = c.root;
        mConfig.simuTimeInterval = 2;
        FakeClock clock; // every run starts at the same stamp
        mRun->setClock(&clock);
        const int stopsBefore = mLog.count(QStringLiteral("plugin:afterStop"));

        ASSERT_TRUE(mRun->start());
        EXPECT_TRUE(mRun->isRunning());
        EXPECT_TRUE(NetworkSettings::ofOpenNetwork().display.simuRunning);
        mRun->exec();

        EXPECT_FALSE(mRun->isRunning());
        EXPECT_FALSE(NetworkSettings::ofOpenNetwork().display.simuRunning);
        EXPECT_TRUE(everyThreadEnded());
        const QString root = c.expectRoot ? c.root : kovatest::baseDir();
        const QString expected = mRun->lastResultDir();
        EXPECT_EQ(QDir::cleanPath(expected).toStdString(),
                  QDir::cleanPath(root + QStringLiteral("/SimuResult/results.kova/") + startStamp()).toStdString());
        EXPECT_TRUE(QFileInfo(expected).isDir());
        // The plug-in writes its results, then the models; the models hear the stop first.
        const QStringList calls = mLog.calls();
        const int plugInWrite = calls.indexOf(QStringLiteral("plugin:writeSimuResult ") + expected);
        const int modelWrite = calls.indexOf(QStringLiteral("model:writeSimuResult ") + expected);
        const int modelStop = calls.lastIndexOf(QStringLiteral("model:afterStop"));
        const int plugInStop = calls.lastIndexOf(QStringLiteral("plugin:afterStop"));
        EXPECT_TRUE(plugInWrite >= 0 && plugInWrite < modelWrite && modelWrite < modelStop && modelStop < plugInStop)
            << calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterStop")), stopsBefore + 1);
        EXPECT_EQ(mConfig.batchNumber(), 0);
        EXPECT_FALSE(mConfig.isPauseAll());
        kovatest::removeFolder(expected);
    }
    mRun->setClock(&mClock);
}

// The headless interface reports the run as running until its results are written: a script
// polling isRunning() finds the files once it answers false.
TEST_F(SimuRunTest, TheInterfaceReportsTheRunUntilItsResultsAreWritten)
{
    openNetworkFile(QStringLiteral("reported.kova"));
    SimuRunInterface simu(*mRun);
    mModel.mSimu.mpWatched = &simu;
    mConfig.simuTimeInterval = 2;
    ASSERT_TRUE(mRun->start());
    EXPECT_TRUE(simu.isRunning());
    mRun->exec();
    mModel.mSimu.mpWatched = nullptr;
    EXPECT_FALSE(simu.isRunning());
    EXPECT_EQ(mLog.count(QStringLiteral("model:running while writing 1")), 1) << mLog.calls().join('\n').toStdString();
    EXPECT_EQ(mLog.count(QStringLiteral("model:running after stop 0")), 1);
    kovatest::removeFolder(mRun->lastResultDir());
}

TEST_F(SimuRunTest, ARefusedStartStopsAtOnceAndStillTellsModelsAndPlugIn)
{
    for (bool plugInRefuses : {true, false}) {
        CallLog log;
        RunPlugin plugin(log);
        RunModel model(log);
        kovatest::usePlugin(&plugin);
        kovatest::useModels(&model);
        plugin.mSimulator.mbAllowStart = !plugInRefuses;
        model.mSimu.mbAllowStart = plugInRefuses; // only one of the two refuses
        SimuRun run(mConfig);

        EXPECT_FALSE(run.start());
        EXPECT_FALSE(run.isRunning());
        EXPECT_EQ(run.vehicleDrivingManagerTask(), nullptr);
        EXPECT_TRUE(run.lastResultDir().isEmpty());
        const QStringList expected =
            plugInRefuses
                ? QStringList{"plugin:beforeStart", "model:afterStop", "plugin:afterStop"}
                : QStringList{"plugin:beforeStart", "model:beforeStart", "model:afterStop", "plugin:afterStop"};
        EXPECT_EQ(log.calls(), expected);
        // The kernel follows what the host has loaded: hand it the fixture's again before these
        // go out of scope.
        kovatest::usePlugin(&mPlugin);
        kovatest::useModels(&mModel);
    }
}

// A host tells the kernel of one callee at a time, after it has let the old one go (a released
// plug-in, models made anew): a change of the one asks nothing of the other.
TEST_F(SimuRunTest, TellingTheKernelOfOneCalleeAsksNothingOfTheOther)
{
    struct CountingPlugin : RunPlugin
    {
        using RunPlugin::RunPlugin;
        CustomerSimulator* customerSimulator() override
        {
            ++asked;
            return RunPlugin::customerSimulator();
        }
        int asked = 0;
    };
    struct CountingModels : RunModel
    {
        using RunModel::RunModel;
        IModelSimu* modelSimu() override
        {
            ++asked;
            return RunModel::modelSimu();
        }
        int asked = 0;
    };
    CallLog log;
    CountingPlugin plugin(log);
    CountingModels models(log);
    kovatest::usePlugin(&plugin);
    kovatest::useModels(&models);
    ASSERT_GT(models.asked, 0);
    const int modelsAsked = models.asked;
    kovatest::usePlugin(nullptr);
    kovatest::usePlugin(&plugin);
    EXPECT_EQ(models.asked, modelsAsked) << "the models were asked when the plug-in changed";
    const int pluginAsked = plugin.asked;
    ASSERT_GT(pluginAsked, 0);
    kovatest::useModels(nullptr);
    kovatest::useModels(&models);
    EXPECT_EQ(plugin.asked, pluginAsked) << "the plug-in was asked when the models changed";
    EXPECT_EQ(RunContext::pluginSimulator(), &plugin.mSimulator);
    EXPECT_EQ(RunContext::modelSimulator(), &models.mSimu);
    kovatest::usePlugin(&mPlugin);
    kovatest::useModels(&mModel);
}

TEST_F(SimuRunTest, SingleStepsRunOneBatchEachAndAStopBeforeAnyWritesNoResults)
{
    openNetworkFile(QStringLiteral("steps.kova"));
    // From idle: a run in single-step mode; the fresh start sets the batch number back to 0.
    ASSERT_TRUE(mRun->step());
    EXPECT_TRUE(mRun->isStepping());
    ASSERT_TRUE(mClock.waitForSleeps(5, 10));
    EXPECT_EQ(mPlugin.mSimulator.mAfterOneStep.load(), 1); // batch 0
    for (int steps = 1; steps <= 3; ++steps) {
        const int waits = mClock.sleepsOf(5);
        ASSERT_TRUE(mRun->step());
        ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(steps + 1));
        ASSERT_TRUE(mClock.waitForSleeps(5, waits + 10));
        EXPECT_EQ(mPlugin.mSimulator.mAfterOneStep.load(), steps + 1);
    }
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:beforeStart")), 1) << "steps do not ask again";
    mRun->stop();
    EXPECT_FALSE(mRun->lastResultDir().isEmpty());

    // A stop while the first step waits: no batch counted, no results.
    ASSERT_TRUE(mRun->step());
    ASSERT_TRUE(mClock.waitForSleeps(5, mClock.sleepsOf(5) + 10));
    mRun->stop();
    EXPECT_TRUE(mRun->lastResultDir().isEmpty());
    EXPECT_FALSE(mRun->isStepping());
}

TEST_F(SimuRunTest, PauseHoldsAndRunResumesTheSameThreadsWithoutAskingAgain)
{
    ASSERT_TRUE(mRun->start());
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(3));
    IVehicleDrivingManagerTask* manager = mRun->vehicleDrivingManagerTask();

    ASSERT_TRUE(mRun->pause());
    EXPECT_TRUE(mConfig.isPauseAll());
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterPause")), 1);
    ASSERT_TRUE(mClock.waitForSleeps(10, 10));
    const int held = mPlugin.mSimulator.mAfterOneStep.load();
    ASSERT_TRUE(mClock.waitForSleeps(10, 30));
    EXPECT_EQ(mPlugin.mSimulator.mAfterOneStep.load(), held);

    ASSERT_TRUE(mRun->start()); // resume
    EXPECT_FALSE(mConfig.isPauseAll());
    EXPECT_EQ(mRun->vehicleDrivingManagerTask(), manager);
    EXPECT_EQ(mRun->startCount(), 2);
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:beforeStart")), 1);
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(held + 3));

    // A stop during a pause closes the pause.
    ASSERT_TRUE(mRun->pause());
    mRun->stop();
    EXPECT_FALSE(mConfig.isPauseAll());
    EXPECT_TRUE(everyThreadEnded());
}

// The window's pause and resume may come from the refresh of the last batch, after the manager
// ended the run at its period but before the end reached the window: the resume ends the run
// instead of starting the manager's thread again over the ended run.
TEST_F(SimuRunTest, AResumeAfterTheRunReachedItsPeriodStopsTheRun)
{
    mConfig.simuTimeInterval = 2;
    ASSERT_TRUE(mRun->start());
    IVehicleDrivingManagerTask* manager = mRun->vehicleDrivingManagerTask();
    ASSERT_TRUE(manager);
    for (int k = 0; k < 2000 && !manager->finished(); ++k)
        QThread::msleep(5); // no events: the end's queued stop does not arrive
    ASSERT_TRUE(manager->finished());
    ASSERT_TRUE(mRun->isRunning());

    ASSERT_TRUE(mRun->pause());
    EXPECT_FALSE(mRun->start()) << "nothing is resumed";
    EXPECT_EQ(mRun->startCount(), 1);
    EXPECT_FALSE(mRun->isRunning());
    EXPECT_FALSE(mConfig.isPauseAll());
    EXPECT_TRUE(everyThreadEnded());
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterStop")), 1);
    QCoreApplication::processEvents(); // the end's own stop finds the run stopped
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterStop")), 1);
}

TEST_F(SimuRunTest, APauseAskedForWhileIdleLeavesTheNextStartFresh)
{
    ASSERT_TRUE(mRun->pause());
    EXPECT_TRUE(mConfig.isPauseAll());
    EXPECT_EQ(mRun->vehicleDrivingManagerTask(), nullptr);

    ASSERT_TRUE(mRun->start());
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:beforeStart")), 1) << "a fresh start asks";
    EXPECT_FALSE(mConfig.isPauseAll());
    ASSERT_NE(mRun->vehicleDrivingManagerTask(), nullptr);
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(3));
    mRun->stop();
    EXPECT_TRUE(everyThreadEnded());
}

TEST_F(SimuRunTest, AFreshStartAfterAStopMakesNewThreads)
{
    ASSERT_TRUE(mRun->start());
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(2));
    mRun->stop();
    QPointer<QObject> firstManager = dynamic_cast<QObject*>(mRun->vehicleDrivingManagerTask());
    ASSERT_FALSE(firstManager.isNull());

    ASSERT_TRUE(mRun->start());
    EXPECT_TRUE(firstManager.isNull()) << "the last run's manager is deleted";
    EXPECT_TRUE(mRun->vehicleDrivingManagerTask()->running());
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(mPlugin.mSimulator.mAfterOneStep.load() + 2));
    mRun->stop();
}

// A callback that does not return (afterOneStep waiting for what nobody gives) holds the manager: the
// stop waits its bounded time, leaves the stop pending (the run no longer running, its results not
// yet written, a start refused) and returns; once the callback returns, the event loop ends the
// stop as it would have: the threads joined, the results written, afterStop called.
TEST_F(SimuRunTest, AStopHeldUpByACallbackReturnsAndEndsOnceTheCallbackReturns)
{
    std::mutex mutex;
    std::condition_variable released;
    bool letGo = false;
    std::atomic<bool> holding{false};
    mPlugin.mSimulator.mOnAfterOneStep = [&] {
        if (mPlugin.mSimulator.mAfterOneStep.load() != 3)
            return;
        holding = true;
        std::unique_lock<std::mutex> lock(mutex);
        released.wait_for(lock, threadtest::kGiveUp, [&] { return letGo; });
    };
    ASSERT_TRUE(mRun->start());
    ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(3));
    while (!holding)
        QThread::msleep(1);

    mRun->stop();
    EXPECT_TRUE(mRun->isStopPending());
    EXPECT_FALSE(mRun->isRunning());
    EXPECT_TRUE(mRun->isActive()) << "the results are not written yet";
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterStop")), 0);
    EXPECT_FALSE(mRun->start()) << "no start over the threads still in the callback";
    EXPECT_FALSE(mRun->step());

    QEventLoop loop;
    QObject::connect(mRun.get(), &SimuRun::forFinishedSimu, &loop, &QEventLoop::quit);
    {
        std::lock_guard<std::mutex> guard(mutex);
        letGo = true;
    }
    released.notify_all();
    QTimer::singleShot(std::chrono::milliseconds(threadtest::kGiveUp).count(), &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(mRun->isStopPending());
    EXPECT_FALSE(mRun->isActive());
    EXPECT_TRUE(everyThreadEnded());
    EXPECT_EQ(mLog.count(QStringLiteral("plugin:afterStop")), 1);
    EXPECT_FALSE(mRun->lastResultDir().isEmpty());
    mPlugin.mSimulator.mOnAfterOneStep = nullptr;
    ASSERT_TRUE(mRun->start()) << "a fresh start once the stop has ended";
    mRun->stop();
}

TEST_F(SimuRunTest, RunSwitchesComeFromTheApplicationConfiguration)
{
    struct Case
    {
        const char* name;
        QJsonObject config;
        bool byCpu;
        int efficiency;
        bool writeResults;
        bool metis;
    };
    const Case cases[] = {
        {"defaults", QJsonObject{{"other", 1}}, false, 1, true, false},
        {"all set",
         QJsonObject{
             {"__timebycpu", true}, {"__efficiency", 2}, {"__writesimuresult", false}, {"__distrlinkbymetis", true}},
         true, 2, false, true},
        {"strings and numbers", QJsonObject{{"__timebycpu", "true"}, {"__writesimuresult", 1}, {"__efficiency", 2.5}},
         false, 0, false, false},
        {"nulls count as absent", QJsonObject{{"__efficiency", QJsonValue()}, {"__writesimuresult", QJsonValue()}},
         false, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mConfig.byCpuTime = !c.byCpu;
        mConfig.efficiency = 7;
        mConfig.writeSimuResult = !c.writeResults;
        mConfig.distrLinkByMetis = !c.metis;
        mHost.host().setConfig(c.config);
        ASSERT_TRUE(mRun->start());
        EXPECT_EQ(mConfig.byCpuTime, c.byCpu);
        EXPECT_EQ(mConfig.efficiency, c.efficiency);
        EXPECT_EQ(mConfig.writeSimuResult, c.writeResults);
        mRun->stop();
    }
    // An empty configuration leaves the settings as they are.
    mHost.host().setConfig(QJsonObject());
    mConfig.efficiency = 3;
    mConfig.writeSimuResult = false;
    ASSERT_TRUE(mRun->start());
    mRun->stop();
    EXPECT_EQ(mConfig.efficiency, 3);
    EXPECT_FALSE(mConfig.writeSimuResult);
}

TEST_F(SimuRunTest, EveryRunHasAtLeastOneDrivingWorkerAndThreeDetectorWorkers)
{
    struct Case
    {
        int threadCount;
        int drivingWorkers;
    };
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{4, 4}}) {
        mConfig.threadCount = c.threadCount;
        ASSERT_TRUE(mRun->start());
        const QList<IVehicleDrivingTask*> tasks = mRun->vehicleDrivingTasks();
        ASSERT_EQ(tasks.size(), c.drivingWorkers) << "thread count " << c.threadCount;
        for (int i = 0; i < tasks.size(); ++i)
            EXPECT_EQ(tasks.at(i)->id(), i);
        ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(mPlugin.mSimulator.mAfterOneStep.load() + 3));
        mRun->stop();
        EXPECT_TRUE(everyThreadEnded());
    }
}

TEST_F(SimuRunTest, TheCrossroadsSampleRunsHeadlessToTheEndOfItsPeriod)
{
    openNetworkFile(QStringLiteral("crossroads.kova"));
    const std::unique_ptr<CrossroadsScene> crossroads = installCrossroads();
    ASSERT_TRUE(crossroads->built.ok()) << crossroads->built.error.toStdString();
    GraphicsScene& scene = crossroads->scene;

    mConfig.threadCount = 3;
    mConfig.simuTimeInterval = 5;
    ASSERT_TRUE(mRun->start());
    mRun->exec();

    EXPECT_TRUE(everyThreadEnded());
    EXPECT_GE(mPlugin.mSimulator.mAfterOneStep.load(), 50); // 5 s at 10 batches per second
    // Every link of the scene went to exactly one driving worker.
    QSet<GLink*> assigned;
    int records = 0;
    for (IVehicleDrivingTask* task : mRun->vehicleDrivingTasks()) {
        for (LinkWithVehicles* record : dynamic_cast<VehicleDrivingTask*>(task)->linkWithVehicles()) {
            assigned.insert(record->mpGLink);
            ++records;
        }
    }
    EXPECT_EQ(records, scene.mlGLink.size());
    EXPECT_EQ(assigned, QSet<GLink*>(scene.mlGLink.begin(), scene.mlGLink.end()));
    ASSERT_FALSE(mRun->lastResultDir().isEmpty());
    const QStringList files = QDir(mRun->lastResultDir()).entryList(QDir::Files, QDir::Name);
    // The result writer ran, then the run-conditions file right after it.
    EXPECT_TRUE(files.contains(QStringLiteral("排队计数器_车道关系.csv")))
        << files.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("运行环境及仿真用时.txt"))) << files.join(QLatin1Char('|')).toStdString();

    mRun.reset(); // the threads go before the scene
    mHost.host().setNetInterface(nullptr);
    gpScene = nullptr;
}

// A run's end closes the interval it stopped in: the aggregated files of every detector end that
// interval at the stop, and a script asking in afterStop gets it, once, for every detector: also
// for a 300 s run with the detectors' 300 s interval, which never reaches a second interval.
TEST_F(SimuRunTest, ARunsEndClosesItsLastAggregationInterval)
{
    struct Case
    {
        const char* what;
        int stopAfterBatches; // 0: the run ends with its period
    };
    for (const Case c : {Case{"stopped by the user after 153 s", 1530}, Case{"ended with its 300 s period", 0}}) {
        SCOPED_TRACE(c.what);
        // The case before left its records in the network store (its scene is gone): a second build
        // would draw the same ids and replace them there, unfreed.
        kovatest::resetDatabaseState();
        openRunNetwork(QStringLiteral("closing.kova"), 300);
        if (HasFatalFailure())
            return;
        GraphicsScene scene(GraphicsScene::WithToolkitScene);
        gpScene = &scene;
        kovatest::BuilderNetInterface net;
        mHost.host().setNetInterface(&net);
        // The run and its interface go before the scene.
        SimuRun run;
        run.setClock(&mClock);
        SimuRunInterface simu(run);
        mHost.host().setSimuInterface(&simu);
        // Also when an assertion ends the case early: the host keeps no pointer to this case's objects.
        const auto detach = qScopeGuard([this] {
            mHost.host().setSimuInterface(nullptr);
            mHost.host().setNetInterface(nullptr);
            gpScene = nullptr;
        });
        mPlugin.mSimulator.mAfterOneStep = 0;
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(gpKovaInterface->netInterface());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        ASSERT_FALSE(scene.mlGVehicleDrivInfoCollector.isEmpty());
        ASSERT_FALSE(scene.mlGVehicleQueueCounter.isEmpty());
        int travelPairs = 0;
        for (GVehicleTravelDetector* item : scene.mlGVehicleTravelDetector)
            travelPairs += item->isStartDetector() ? 0 : 1;
        ASSERT_GT(travelPairs, 0);

        ASSERT_TRUE(run.start());
        if (c.stopAfterBatches > 0) {
            ASSERT_TRUE(mPlugin.mSimulator.waitForAfterOneStep(c.stopAfterBatches));
            run.stop();
        }
        run.exec();
        const int lastSecond = int(run.runInfo().mValue4 / 1000);
        if (c.stopAfterBatches > 0) {
            EXPECT_GE(lastSecond, 153);
            EXPECT_LT(lastSecond, 300);
        } else {
            EXPECT_EQ(lastSecond, 300);
        }

        // The aggregated files: no interval reaches past the stop, the last ends at it.
        const QDir results(run.lastResultDir());
        for (const char* prefix : {"数据采集点_集计数据_", "排队计数器_集计数据_", "行程时间检测器_集计数据_"}) {
            const QStringList files =
                results.entryList({QString::fromUtf8(prefix) + QLatin1Char('*')}, QDir::Files, QDir::Name);
            ASSERT_FALSE(files.isEmpty()) << prefix;
            int rows = 0;
            for (const QString& name : files) {
                QFile file(results.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
                const QList<QStringList> records = kovatest::parseCsv(QString::fromUtf8(file.readAll()));
                for (int i = 1; i < records.size(); ++i) {
                    ++rows;
                    EXPECT_EQ(records.at(i).value(1), QStringLiteral("1")) << name.toStdString();
                    EXPECT_EQ(records.at(i).value(2).toInt(), lastSecond) << name.toStdString();
                }
            }
            EXPECT_GT(rows, 0) << prefix;
        }

        // afterStop: the closed interval of every detector, once.
        const RunSimulator& script = mPlugin.mSimulator;
        EXPECT_EQ(script.mCollected.size(), scene.mlGVehicleDrivInfoCollector.size());
        EXPECT_EQ(script.mQueued.size(), scene.mlGVehicleQueueCounter.size());
        EXPECT_EQ(script.mTravelled.size(), travelPairs);
        int vehicles = 0;
        for (const Online::VehiInfoAggregated& a : script.mCollected) {
            EXPECT_EQ(a.timeId, 1);
            EXPECT_EQ(a.fromTime, 1);
            EXPECT_EQ(a.toTime, lastSecond);
            vehicles += a.vehiCount;
        }
        EXPECT_GT(vehicles, 0);
        for (const Online::VehiQueueAggregated& a : script.mQueued) {
            EXPECT_EQ(a.timeId, 1);
            EXPECT_EQ(a.toTime, lastSecond);
        }
        for (const Online::VehiTravelAggregated& a : script.mTravelled) {
            EXPECT_EQ(a.timeId, 1);
            EXPECT_EQ(a.toTime, lastSecond);
        }
        EXPECT_EQ(script.mAskedAgain, 0);

        kovatest::removeFolder(run.lastResultDir());
    }
}

// A pause asked for while the manager does its work between two batches (here while the plug-in's
// dispatch hook, which comes before the batch's generation, is running) holds from the next batch
// on: the generation and bus dispatch of the batch still see the run going, so a run paused and
// resumed there writes what a run that went on writes.
TEST_F(SimuRunTest, APauseAskedForDuringABatchHoldsFromTheNextAndChangesNoResult)
{
    openRunNetwork(QStringLiteral("paused.kova"), 40);
    if (HasFatalFailure())
        return;
    kovatest::runSettings().recordTrace = true;
    const std::unique_ptr<CrossroadsScene> crossroads = installCrossroads();
    ASSERT_TRUE(crossroads->built.ok()) << crossroads->built.error.toStdString();

    constexpr long kPauseBatch = 21; // a batch with a generation pass (every tenth from 11)
    QMap<QString, QByteArray> unpaused;
    for (const bool pausing : {false, true}) {
        SCOPED_TRACE(pausing ? "paused and resumed" : "not paused");
        FakeClock clock;
        SimuRun run;
        run.setClock(&clock);
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false;
        VehicleDrivingManagerTask* waiting = nullptr; // the manager whose pass waits for the pause
        bool paused = false;
        bool accepted = false;
        long heldAt = -1;
        mPlugin.mSimulator.mOnDispatchAsk = [&] {
            auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(run.vehicleDrivingManagerTask());
            if (!pausing || asked || !manager || manager->currBatchNumber() != kPauseBatch)
                return;
            asked = true;
            std::unique_lock<std::mutex> lock(mutex);
            waiting = manager;
            // Until the pause is asked for: the pause itself returns once the manager holds, after
            // this pass.
            const auto giveUp = std::chrono::steady_clock::now() + threadtest::kGiveUp;
            while (!paused && !RunContext::livePaused() && std::chrono::steady_clock::now() < giveUp)
                changed.wait_for(lock, std::chrono::milliseconds(1));
        };
        // The user pauses on the application's thread while that pass waits; once the manager
        // holds, the user resumes. The application's thread learns of the pass through the mutex.
        QTimer user;
        user.setInterval(1);
        QObject::connect(&user, &QTimer::timeout, [&] {
            VehicleDrivingManagerTask* manager = nullptr;
            {
                std::lock_guard<std::mutex> guard(mutex);
                std::swap(manager, waiting);
            }
            if (!manager)
                return;
            user.stop();
            const bool ok = run.pause();
            {
                std::lock_guard<std::mutex> guard(mutex);
                paused = true;
                accepted = ok;
            }
            changed.notify_all();
            for (int i = 0; i < 20000 && !manager->holdingInPause(); ++i)
                QThread::msleep(1);
            heldAt = manager->holdingInPause() ? manager->currBatchNumber() : -1;
            run.start();
        });
        if (pausing)
            user.start();
        ASSERT_TRUE(run.start());
        run.exec();
        mPlugin.mSimulator.mOnDispatchAsk = nullptr;
        if (pausing) {
            EXPECT_TRUE(accepted);
            EXPECT_EQ(heldAt, kPauseBatch + 1) << "the pause holds from the next batch";
        }
        ASSERT_FALSE(run.lastResultDir().isEmpty());
        const QMap<QString, QByteArray> files = kovatest::resultFiles(run.lastResultDir());
        kovatest::removeFolder(run.lastResultDir());
        if (!pausing)
            unpaused = files;
        else
            kovatest::expectSameFiles(unpaused, files, "the run paused in batch 21");
    }
    EXPECT_GE(unpaused.size(), 3);
    mHost.host().setNetInterface(nullptr);
    gpScene = nullptr;
}
} // namespace test_simu_run
