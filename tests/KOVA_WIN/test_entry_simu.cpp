// The simulation interface that plug-ins and scripts drive a run with: start, pause, single
// steps, resume and stop go through the main window's run control to the kernel, on the
// crossroads sample network in the window's scene.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>
#include <thread>

#include "Configuration.h"
#include "CustomerSimulator.h"
#include "GraphicsScene.h"
#include "GuiInterfaceApp.h"
#include "IKovaModel.h"
#include "IVehicleDrivingManagerTask.h"
#include "KOVA.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaInterfaceApp.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestNetInterface.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "ModelTypes.h"
#include "SampleNets.h"
#include "SimuInterface.h"
#include "SimuInterfaceApp.h"
#include "SimulateConfiguration.h"

namespace {
// A plug-in that writes one result file of its own after the kernel's and notes what the
// simulation interface reports while the results are written and once the run has stopped.
class ResultWatchingSimulator : public CustomerSimulator
{
public:
    bool reSetSimuResultDir(QString& dir) override
    {
        dir = mRoot;
        return true;
    }
    void writeSimuResult(QString dir) override
    {
        mRunningWhileWriting = mpSimu->isRunning();
        mResultFile = dir + QStringLiteral("/plugin.txt");
        QFile file(mResultFile);
        if (file.open(QIODevice::WriteOnly))
            file.write("written\n");
        mWritten = true;
    }
    void afterStop() override { mRunningAfterStop = mpSimu->isRunning(); }

    SimuInterface* mpSimu = nullptr;
    QString mRoot;
    QString mResultFile;
    std::atomic<bool> mWritten{false};
    bool mRunningWhileWriting = false;
    bool mRunningAfterStop = true;
};

class ResultWatchingPlugin : public KovaPlugin
{
public:
    CustomerSimulator* customerSimulator() override { return &mSimulator; }
    ResultWatchingSimulator mSimulator;
};

class SimuInterfaceAppTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        mSavedSettings = kovatest::runSettings();
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().simuTimeInterval = 0; // no end: the test stops the run
        kovatest::runSettings().threadCount = 1;
        kovatest::runSettings().setAcceMultiples(1000000); // the pacing never waits
        kovatest::runSettings().writeSimuResult = false;

        openWindowWithCrossroads(QStringLiteral("crossroads-simuif.kova"));
    }
    void TearDown() override
    {
        if (mSimu)
            mSimu->stopSimu();
        delete mWindow;
        kovatest::runClock().setPauseAll(false);
        kovatest::runSettings() = mSavedSettings;
    }

    // A window whose scene holds the crossroads sample, in a new network file.
    void openWindowWithCrossroads(const QString& fileName)
    {
        mWindow = new KOVA(nullptr, 1, nullptr, Qt::WindowFlags(), true, QJsonObject());
        ASSERT_NO_FATAL_FAILURE(mainwintest::openCrossroadsNetwork(fileName));
        mSimu = gpKovaInterface->simuInterface();
    }

    // Processes events until the condition holds; false when it never does.
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int turn = 0; turn < 60000 && !condition(); ++turn) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
        }
        return condition();
    }

    KOVA* mWindow = nullptr;
    SimuInterface* mSimu = nullptr;
    RunSettings mSavedSettings;
};
} // namespace

TEST_F(SimuInterfaceAppTest, NothingRunsOrPausesBeforeTheFirstStartEvenWithThePauseFlagSet)
{
    ASSERT_NE(mSimu, nullptr);
    EXPECT_EQ(mSimu->vehicleDrivingManagerTask(), nullptr);
    EXPECT_TRUE(mSimu->vehicleDrivingTasks().isEmpty());
    kovatest::runClock().setPauseAll(true);
    EXPECT_FALSE(mSimu->isRunning());
    EXPECT_FALSE(mSimu->isPausing());
}

TEST_F(SimuInterfaceAppTest, StartPauseStepResumeAndStopThroughTheWindow)
{
    ASSERT_NE(mSimu, nullptr);
    mSimu->startSimu();
    ASSERT_TRUE(mSimu->isRunning());
    EXPECT_NE(mSimu->vehicleDrivingManagerTask(), nullptr);
    EXPECT_FALSE(mSimu->vehicleDrivingTasks().isEmpty());
    EXPECT_FALSE(mSimu->isPausing());
    ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() > 3; })) << "the run advances";

    // A step while running pauses first, then runs on to the step's batch and holds: the
    // manager waits one batch ahead of the run's batch number. Each further step advances
    // exactly one batch.
    IVehicleDrivingManagerTask* manager = mSimu->vehicleDrivingManagerTask();
    ASSERT_NE(manager, nullptr);
    const auto holding = [&] { return manager->currBatchNumber() == mSimu->batchNumber() + 1; };
    mSimu->stepSimu();
    EXPECT_TRUE(mSimu->isRunning());
    ASSERT_TRUE(waitFor(holding));
    // The batch number reads the batch reached: it moves once the step's batch has run.
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        const long before = mSimu->batchNumber();
        mSimu->stepSimu();
        ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() == before + 1; })) << "one batch per step";
        ASSERT_TRUE(waitFor(holding));
        EXPECT_EQ(mSimu->batchNumber(), before + 1) << "and no further";
    }
    // Five steps asked for in a row are five batches, however quickly they come.
    {
        const long before = mSimu->batchNumber();
        for (int step = 0; step < 5; ++step)
            mSimu->stepSimu();
        ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() == before + 5; })) << mSimu->batchNumber() - before;
        ASSERT_TRUE(waitFor(holding));
        EXPECT_EQ(mSimu->batchNumber(), before + 5) << "and no further";
    }

    // Run on freely, then pause and resume through the toggle.
    mSimu->startSimu();
    long held = manager->currBatchNumber();
    ASSERT_TRUE(waitFor([&] { return manager->currBatchNumber() > held + 2; })) << "running on";
    mSimu->pauseSimuOrNot();
    EXPECT_TRUE(mSimu->isPausing());
    mSimu->pauseSimuOrNot();
    EXPECT_FALSE(mSimu->isPausing());
    held = manager->currBatchNumber();
    ASSERT_TRUE(waitFor([&] { return manager->currBatchNumber() > held + 2; })) << "resumed";

    mSimu->stopSimu();
    EXPECT_FALSE(mSimu->isRunning());
    EXPECT_FALSE(mSimu->isPausing());
}

TEST_F(SimuInterfaceAppTest, AnyPeriodIsStoredAsGiven)
{
    ASSERT_NE(mSimu, nullptr);
    for (long period : {600L, 0L, -5L}) {
        mSimu->setSimuIntervalScheming(period);
        EXPECT_EQ(mSimu->simuIntervalScheming(), period);
    }
}

TEST_F(SimuInterfaceAppTest, AWindowReleasedWithItsNetworkLeavesTheMemoryPoolsUsable)
{
    // The lane points and vehicles of the first window's scene go back to the shared pools when
    // it is released; the next window's network takes nodes from them again.
    mSimu->startSimu();
    ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() > 3; }));
    mSimu->stopSimu();
    delete mWindow;
    mWindow = nullptr;
    mSimu = nullptr;

    openWindowWithCrossroads(QStringLiteral("crossroads-second.kova"));
    ASSERT_NE(mSimu, nullptr);
    mSimu->startSimu();
    ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() > 3; })) << "the second window runs";
}

TEST_F(SimuInterfaceAppTest, ModelsCannotBeSwitchedWhileTheWindowRuns)
{
    gpKovaInterface->initData();
    ASSERT_NE(gpModelManager, nullptr);
    // The built-in tools model when this build has it, a bare model otherwise.
    if (!gpModelManager->findModel(ModelTypes::toolsModel))
        ASSERT_TRUE(gpModelManager->addModel(new IKovaModel, ModelTypes::toolsModel));
    ASSERT_NE(gpModelManager->findModel(ModelTypes::toolsModel), nullptr);

    mSimu->startSimu();
    ASSERT_TRUE(mSimu->isRunning());
    gpModelManager->activeModel(ModelTypes::toolsModel, false);
    EXPECT_NE(gpModelManager->findModel(ModelTypes::toolsModel), nullptr) << "refused while running";
    mSimu->pauseSimu();
    gpModelManager->activeModel(ModelTypes::toolsModel, false);
    EXPECT_NE(gpModelManager->findModel(ModelTypes::toolsModel), nullptr) << "refused while paused";

    mSimu->stopSimu();
    gpModelManager->activeModel(ModelTypes::toolsModel, false);
    EXPECT_EQ(gpModelManager->findModel(ModelTypes::toolsModel), nullptr) << "taken once the run has stopped";
}

TEST_F(SimuInterfaceAppTest, TheRunIsReportedStoppedOnlyOnceItsResultsAreWritten)
{
    // A script that polls isRunning() from its own thread and leaves when it turns false must
    // find the run's result files in place.
    ResultWatchingPlugin plugin;
    plugin.mSimulator.mpSimu = mSimu;
    plugin.mSimulator.mRoot = kovatest::tempRoot() + QStringLiteral("/simuif-results");
    QDir().mkpath(plugin.mSimulator.mRoot);
    kovatest::usePlugin(&plugin);
    kovatest::runSettings().writeSimuResult = true;

    mSimu->startSimu();
    ASSERT_TRUE(mSimu->isRunning());
    ASSERT_TRUE(waitFor([&] { return mSimu->batchNumber() > 3; }));
    std::atomic<bool> writtenWhenSeenStopped{false};
    std::atomic<bool> seenStopped{false};
    std::thread poller([&] {
        while (mSimu->isRunning())
            std::this_thread::yield();
        writtenWhenSeenStopped = plugin.mSimulator.mWritten.load();
        seenStopped = true;
    });
    mSimu->stopSimu();
    poller.join();
    kovatest::usePlugin(nullptr);

    EXPECT_TRUE(seenStopped);
    EXPECT_TRUE(writtenWhenSeenStopped) << "the poller saw the run stopped before its results were written";
    EXPECT_TRUE(plugin.mSimulator.mRunningWhileWriting) << "results are written while the run is still reported";
    EXPECT_FALSE(plugin.mSimulator.mRunningAfterStop);
    EXPECT_FALSE(mSimu->isRunning());
    EXPECT_TRUE(QFile::exists(plugin.mSimulator.mResultFile));
    kovatest::removeFolder(plugin.mSimulator.mRoot);
}
