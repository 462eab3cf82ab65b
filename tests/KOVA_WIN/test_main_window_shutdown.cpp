// Closing and releasing the main window: the save question only for a network with content, a
// cancelled close that keeps the window open, the one-time release, and a release during a run
// that stops the run and waits for its threads before the interface, the models and the scene go.
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>

#include <condition_variable>
#include <mutex>

#include "CustomerSimulator.h"
#include "DBTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IKovaModel.h"
#include "IVehicleDrivingManagerTask.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaTestCallees.h"
#include "KovaTestHost.h"
#include "KovaTestRunSettings.h"
#include "MainWindowTestSupport.h"
#include "ModelManager.h"
#include "OneOper.h"
#include "RunContext.h"
#include "RunController.h"
#include "SimuRun.h"

namespace {

using mainwintest::MainWindowTest;

// Checks that a close with no content goes straight through: the window hides, the close signal
// comes once, and the scripted dialogs have recorded no question.
TEST_F(MainWindowTest, ClosingAnEmptyNetworkAsksNothing)
{
    KOVA* w = build();
    w->show();
    int closeEvents = 0;
    QObject::connect(w, &KOVA::forCloseEvent, [&closeEvents]() { ++closeEvents; });
    EXPECT_TRUE(w->close());
    EXPECT_EQ(closeEvents, 1);
    EXPECT_TRUE(mDialogs.mlAsked.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowTest, ClosingANetworkWithEditsAsksAndCancelKeepsTheWindowOpen)
{
    KOVA* w = build();
    w->show();
    // The first show opens the temporary network from a timer: edit only once it is open.
    QElapsedTimer opening;
    opening.start();
    // Both conditions count: an open database under a name without ".tmp" is not yet the network
    // this test may edit.
    const auto temporaryNetworkOpen = [] { return gDB.isOpen() && gDB.databaseName().contains(QLatin1String(".tmp")); };
    // The timer that opens the network fires only while events are processed, so the loop pumps
    // them instead of sleeping, and gives up after 30000 ms.
    while (!temporaryNetworkOpen() && opening.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(temporaryNetworkOpen());
    gpScene->mlOneOper.append(new OneOper(QStringLiteral("edit"))); // a recorded edit, no link
    int closeEvents = 0;
    QObject::connect(w, &KOVA::forCloseEvent, [&closeEvents]() { ++closeEvents; });

    // The answer has to be in place beforehand, because close() asks its question and takes the
    // answer before it returns.
    mDialogs.mAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closeEvents, 1); // also after a cancelled close
    // Each recorded question is the dialog's title and its text joined by "|"; the one-entry list
    // also shows that it was asked once.
    EXPECT_EQ(mDialogs.mlAsked, QStringList({"提示信息|是否保存数据"}));

    mDialogs.mAnswer = QMessageBox::No;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    // One signal from the cancelled close plus one from the accepted close.
    EXPECT_EQ(closeEvents, 2);
}

TEST_F(MainWindowTest, ReleaseRunsOnceAndClearsTheLibraryPointers)
{
    KOVA* w = build();
    w->doReleaseAll();
    EXPECT_TRUE(w->isReleased());
    EXPECT_EQ(gpScene, nullptr);
    EXPECT_EQ(gpView, nullptr);
    EXPECT_EQ(w->view(), nullptr);
    EXPECT_EQ(RunContext::simulators(), nullptr);
    EXPECT_EQ(w->simuRun(), nullptr);
    w->doReleaseAll(); // nothing more; the destructor neither
}

// What happens during the release, in order.
struct ReleaseLog
{
    // Guards entries and steps, which the run's threads may change while the test thread waits or
    // reads.
    std::mutex mutex;
    // Signalled after a step but not by add(), so a test can wait for steps with it, not for a log
    // entry.
    std::condition_variable changed;
    QStringList entries;
    int steps = 0;

    void add(const QString& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries << entry;
    }
};

class RecordingSimulator : public CustomerSimulator
{
public:
    explicit RecordingSimulator(ReleaseLog& log) : mLog(log) {}
    // The inner block ends the lock before the notification, so the woken test thread does not run
    // straight into a mutex that is still held.
    void afterOneStep() override
    {
        {
            std::lock_guard<std::mutex> lock(mLog.mutex);
            ++mLog.steps;
        }
        mLog.changed.notify_all();
    }
    void afterStop() override
    {
        // Looks at the globals at the moment the run stops: if either pointer is already null, the
        // other text is logged and the comparison of the entries in the test fails.
        mLog.add(gpScene && gpModelManager ? QStringLiteral("run stopped, scene and models there")
                                           : QStringLiteral("run stopped late"));
    }

private:
    ReleaseLog& mLog;
};

class RecordingPlugin : public KovaPlugin
{
public:
    explicit RecordingPlugin(ReleaseLog& log) : mSimulator(log) {}
    CustomerSimulator* customerSimulator() override { return &mSimulator; }

private:
    // Held by value, so the pointer given out by customerSimulator() is valid just as long as the
    // plugin itself.
    RecordingSimulator mSimulator;
};

// The application interface, destroyed by the release.
class RecordingHost : public kovatest::KovaTestHost
{
public:
    explicit RecordingHost(ReleaseLog& log) : mLog(log) {}
    ~RecordingHost() override { mLog.add(QStringLiteral("interface gone")); }

private:
    ReleaseLog& mLog;
};

class RecordingModel : public IKovaModel
{
public:
    explicit RecordingModel(ReleaseLog& log) : mLog(log) {}
    // Shows when the manager's models go; the test expects this entry after the interface's.
    ~RecordingModel() override { mLog.add(QStringLiteral("model gone")); }

private:
    ReleaseLog& mLog;
};

TEST_F(MainWindowTest, ReleaseDuringARunStopsAndWaitsBeforeReleasingAnything)
{
    ReleaseLog log;
    // Declared after the log, so it is destroyed first and its simulator's reference to the log
    // stays valid.
    RecordingPlugin plugin(log);
    kovatest::usePlugin(&plugin);
    // Made with new and not deleted here, since the release destroys it; the "interface gone"
    // entry proves that.
    gpKovaInterface = new RecordingHost(log);
    gpModelManager = new ModelManager();
    gpModelManager->addModel(new RecordingModel(log), ModelTypes::toolsModel);
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
    kovatest::runSettings().setAcceMultiples(100);

    KOVA* w = build();
    ASSERT_TRUE(w->simuRun()->start());
    {
        std::unique_lock<std::mutex> lock(log.mutex);
        // The predicate is checked before waiting, so steps made earlier count too. The lock must
        // end with this block: a run thread blocked on the mutex in afterOneStep() could not
        // finish, and the release below waits for it.
        ASSERT_TRUE(log.changed.wait_for(lock, std::chrono::seconds(60), [&log] { return log.steps >= 2; }));
    }
    // Exit during the run, answered No: nothing happens.
    mDialogs.mAnswer = QMessageBox::No;
    // Called by name because the slot is private. The assertion covers the call itself; the effect
    // of the answer is checked by the next two lines.
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "exitApp"));
    EXPECT_EQ(mDialogs.mlAsked, QStringList({"提示信息|仿真尚未结束，是否停止？"}));
    EXPECT_TRUE(w->simuRun()->isRunning());

    w->doReleaseAll();
    // Only after the release, so that the simulator still gets its afterStop(), but before the
    // local plugin goes out of scope.
    kovatest::usePlugin(nullptr);
    // Read without the lock, as the run's threads have ended by now. The exact list checks the
    // order and that each event happened once.
    EXPECT_EQ(log.entries, QStringList({"run stopped, scene and models there", "interface gone", "model gone"}));
    EXPECT_EQ(gpKovaInterface, nullptr);
    EXPECT_EQ(gpModelManager, nullptr);
}

} // namespace

namespace {

using mainwintest::MainWindowTest;

TEST_F(MainWindowTest, WaitingForTheRunsThreadsEndsThemAndReturnsAtOnceWithoutARun)
{
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
    kovatest::runSettings().setAcceMultiples(100);
    gpModelManager = new ModelManager();
    KOVA* w = build();
    // Covers the case without a manager to wait for: a wait that did not return would hang the
    // test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w->runController(), "checkIfStop")); // no run yet: returns

    ASSERT_TRUE(w->simuRun()->start());
    IVehicleDrivingManagerTask* manager = w->simuRun()->vehicleDrivingManagerTask();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->running());
    ASSERT_TRUE(QMetaObject::invokeMethod(&w->runController(), "checkIfStop"));
    EXPECT_FALSE(manager->running()) << "the manager is told to stop and waited for";
    // Triggering a disabled QAction does nothing, so the action is enabled first to make sure the
    // stop command is really sent.
    w->form().actionStop->setEnabled(true);
    w->form().actionStop->trigger();
    EXPECT_FALSE(w->simuRun()->isRunning());
}

// Unlike the release test, this one goes through close(), so the scene and the models must still
// exist after the run has stopped.
TEST_F(MainWindowTest, ClosingDuringAPausedRunResumesStopsAndThenAsks)
{
    ReleaseLog log;
    RecordingPlugin plugin(log);
    kovatest::usePlugin(&plugin);
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().setAcceMultiples(100);
    gpModelManager = new ModelManager();
    KOVA* w = build();
    w->show();
    // The first show opens the temporary network from a timer: edit only once it is open.
    QElapsedTimer opening;
    opening.start();
    const auto temporaryNetworkOpen = [] { return gDB.isOpen() && gDB.databaseName().contains(QLatin1String(".tmp")); };
    while (!temporaryNetworkOpen() && opening.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(temporaryNetworkOpen());
    gpScene->mlOneOper.append(new OneOper(QStringLiteral("edit")));

    // Started by the action rather than by start(), so the window's own command runs and its
    // controls follow the run.
    w->form().actionRun->trigger();
    ASSERT_TRUE(w->simuRun()->isRunning());
    EXPECT_FALSE(w->tabWidget()->isTabEnabled(0)) << "no map import while a run goes on";
    {
        // The lock is given back before the pause and the close, because the simulator's callbacks
        // need the same mutex.
        std::unique_lock<std::mutex> lock(log.mutex);
        ASSERT_TRUE(log.changed.wait_for(lock, std::chrono::seconds(60), [&log] { return log.steps >= 1; }));
    }
    w->form().actionPause->trigger();
    ASSERT_TRUE(kovatest::runClock().isPauseAll());
    EXPECT_FALSE(w->form().actionStop->isEnabled()); // no stop while paused

    // Answers the save question, the one question expected below: the close stops the paused run
    // without asking about it.
    mDialogs.mAnswer = QMessageBox::No;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->simuRun()->isRunning());
    // The pause has to be lifted as well, or the clock would still be paused after the run is
    // over.
    EXPECT_FALSE(kovatest::runClock().isPauseAll());
    EXPECT_EQ(log.entries, QStringList({"run stopped, scene and models there"})); // stopped once, by the close
    EXPECT_EQ(mDialogs.mlAsked, QStringList({"提示信息|是否保存数据"}));
    // The window outlives this function's locals, so the pointer to the plugin is withdrawn before
    // the plugin is destroyed.
    kovatest::usePlugin(nullptr);
}

} // namespace
