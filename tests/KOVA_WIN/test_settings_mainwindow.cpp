// The main window with its simulation settings dialog and run information window: the dialog
// opens with the thread count and accuracy free while no run goes on and locks the run inputs
// during a run; the run information shows the workers of the run and the run log, which the next
// report no longer holds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaScriptedDialogs.h"
#include "KovaSimuGlobals.h"
#include "KovaTestNetInterface.h"
#include "VehicleDrivingManagerTask.h"
#include "KovaTestRunSettings.h"
#include "KovaTestSupport.h"
#include "MainWindowTestSupport.h"
#include "Net.h"
#include "NetworkFile.h"
#include "RunController.h"
#include "SampleNets.h"
#include "SecondaryWindows.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "SimulateConfigurationEditor.h"
#include "VehicleDriving.h"

namespace test_settings_mainwindow {

class MainWindowRunInfoTest : public kovatest::Test
{
protected:
    MainWindowRunInfoTest()
    {
        KovaDialogService::setInstance(&mDialogs);
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
    }
    ~MainWindowRunInfoTest() override
    {
        if (mWindow->simuRun()->isRunning())
            mWindow->runController().doStopSimu();
        delete mWindow;
    }
    void invoke(const char* slot) { ASSERT_TRUE(mainwintest::invokeCommand(mWindow, slot)) << slot; }
    QString report() const
    {
        return mWindow->runController()
            .simulateBaseInfo()
            ->findChild<QPlainTextEdit*>(QStringLiteral("teInfo"))
            ->toPlainText();
    }
    // The lines after the process heading.
    QString processSection() const { return report().section(QStringLiteral("过程信息：\n"), 1); }
    QWidget* input(const char* name) const
    {
        return mWindow->runController().simulateConfigurationEditor()->findChild<QWidget*>(QLatin1String(name));
    }

    KovaScriptedDialogs mDialogs;
    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowRunInfoTest, TheSettingsDialogIsLockedForTheLengthOfARun)
{
    invoke("simuConfigMode");
    SimulateConfigurationEditor* editor = mWindow->runController().simulateConfigurationEditor();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->parentWidget(), mWindow);
    for (const char* name : {"leSimuInterval", "cbxThreadCount", "spbAccuracy", "leRandSeed"})
        EXPECT_TRUE(input(name)->isEnabled()) << name;
    editor->closeWindows();

    kovatest::runSettings().simuTimeInterval = 0; // runs until stopped
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().setAcceMultiples(100);
    mWindow->runController().doStartSimu();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    invoke("simuConfigMode");
    for (const char* name : {"leSimuInterval", "cbxThreadCount", "spbAccuracy", "leRandSeed"})
        EXPECT_FALSE(input(name)->isEnabled()) << name;
    EXPECT_TRUE(input("leAcceMutiplesMax")->isEnabled());
    editor->closeWindows();

    mWindow->runController().doStopSimu();
    EXPECT_FALSE(mWindow->simuRun()->isRunning());
    for (const char* name : {"leSimuInterval", "leRandSeed"})
        EXPECT_TRUE(input(name)->isEnabled()) << name;
}

TEST_F(MainWindowRunInfoTest, TheRunInformationShowsTheWorkersAndEmptiesTheRunLog)
{
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().setAcceMultiples(100);
    mWindow->runController().doStartSimu();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    mWindow->runController().doThreadFinished(42); // a worker's end as its signal reports it

    invoke("simuBaseInfo");
    SimulateBaseInfo* window = mWindow->runController().simulateBaseInfo();
    EXPECT_TRUE(window->isVisible());
    // Centred over the main window, as the other windows open, not on its menus; it says when
    // its values were taken, since they do not follow the run.
    EXPECT_EQ(window->pos(), SecondaryWindows::centredOver(mWindow, window));
    EXPECT_NE(window->pos(), mWindow->geometry().topLeft());
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblTakenAt"))->text().contains(QStringLiteral("打开窗口时的数值")));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblThreadCount"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(report().contains(QStringLiteral("第0号线程计算周期"))) << report().toStdString();
    EXPECT_TRUE(report().contains(QStringLiteral("第1号线程计算周期"))) << report().toStdString();
    EXPECT_TRUE(processSection().contains(QStringLiteral("第42号线结束"))) << report().toStdString();
    EXPECT_EQ(mWindow->simuRun()->runInfo().mValue6, 2);

    invoke("simuBaseInfo");
    EXPECT_TRUE(processSection().isEmpty()) << "the log went with the first report";

    // The workers of the run report their ends into the log; each end arrives as a queued
    // signal once its thread has finished (the limit only ends a broken run).
    mWindow->runController().doStopSimu();
    QString logged;
    QElapsedTimer waited;
    waited.start();
    while (!(logged.contains(QStringLiteral("第0号线结束")) && logged.contains(QStringLiteral("第1号线结束"))) &&
           waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        invoke("simuBaseInfo");
        logged += processSection();
    }
    EXPECT_EQ(logged.count(QStringLiteral("号线结束")), 2) << logged.toStdString();
}

TEST_F(MainWindowRunInfoTest, TheFormFollowsTheRunCommands)
{
    struct Step
    {
        const char* command;
        // Expected states of actionNewFile, actionSaveOther, actionRun, actionStepSimu, actionPause,
        // actionStop, actionLayer and the recent-files menu.
        bool states[8];
    };
    const char* names[] = {"actionNewFile", "actionSaveOther", "actionRun",   "actionStepSimu",
                           "actionPause",   "actionStop",      "actionLayer", "menuRecentOpen"};
    const Step steps[] = {
        {"runMode", {false, false, false, false, true, true, false, false}},
        {"pauseMode", {false, false, true, true, false, false, false, false}},
        {"runMode", {false, false, false, false, true, true, false, false}},
        {"stopMode", {true, true, true, false, false, false, true, true}},
        {"runStepMode", {false, true, true, false, true, true, true, true}}, // can be paused, stopped
        {"stopMode", {true, true, true, false, false, false, true, true}},
        {"runStepMode", {false, true, true, false, true, true, true, true}},
        {"pauseMode", {false, true, true, true, false, false, true, true}},
        {"stopMode", {true, true, true, false, false, false, true, true}},
    };
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().setAcceMultiples(100);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        invoke(step.command);
        for (int i = 0; i < 8; ++i) {
            auto* widget = mWindow->findChild<QObject*>(QLatin1String(names[i]));
            ASSERT_NE(widget, nullptr) << names[i];
            EXPECT_EQ(widget->property("enabled").toBool(), step.states[i]) << names[i];
        }
    }
}

TEST_F(MainWindowRunInfoTest, ARunThatEndsWithItsPeriodFreesTheForm)
{
    invoke("simuConfigMode");
    mWindow->runController().simulateConfigurationEditor()->closeWindows();
    kovatest::runSettings().simuTimeInterval = 1;
    kovatest::runSettings().simuAccuracy = 10;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().setAcceMultiples(100);
    invoke("runMode");
    EXPECT_FALSE(input("leSimuInterval")->isEnabled());
    mWindow->simuRun()->exec(); // until the run stops itself

    EXPECT_FALSE(mWindow->simuRun()->isRunning());
    EXPECT_TRUE(input("leSimuInterval")->isEnabled());
    EXPECT_TRUE(mWindow->findChild<QAction*>(QStringLiteral("actionNewFile"))->isEnabled());
    EXPECT_FALSE(mWindow->findChild<QAction*>(QStringLiteral("actionStop"))->isEnabled());
    // The status bar says where the results went: whole in its tooltip, and in the room its
    // fields leave with the run's own folder (its start time) at the end: a long path loses its
    // beginning, and where the room is short the words shorten.
    const QString folder = mWindow->simuRun()->lastResultDir();
    ASSERT_FALSE(folder.isEmpty());
    const QString whole = QStringLiteral("仿真结果已写入：%1").arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    EXPECT_EQ(mWindow->statusBar()->toolTip(), whole);
    const QString shown = mWindow->statusBar()->currentMessage();
    EXPECT_TRUE(shown == whole || shown.contains(QChar(0x2026)) || shown.startsWith(QStringLiteral("结果：")))
        << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("仿真结果已写入：")) || shown.startsWith(QStringLiteral("结果：")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QDir::separator() + QFileInfo(QDir::cleanPath(folder)).fileName()))
        << shown.toStdString();
}
TEST_F(MainWindowRunInfoTest, TheRunInformationLineShowsWholeSecondsAndTheMultiple)
{
    struct Case
    {
        int accuracy;
        int batch;
        double pauseMs;
        int multiple;
        const char* line;
    };
    const Case cases[] = {
        {1000, 59999, 999, 7,
         "仿真加速:7倍,仿真时间:59秒,暂停时间:0秒,总车数:0辆,运行车数:0辆,总行人数:0,运行人数:0人"},
        {20, 72000, 61000, 1,
         "仿真加速:1倍,仿真时间:3600秒,暂停时间:61秒,总车数:0辆,运行车数:0辆,总行人数:0,运行人数:0人"},
        {10, 0, 0, 250, "仿真加速:250倍,仿真时间:0秒,暂停时间:0秒,总车数:0辆,运行车数:0辆,总行人数:0,运行人数:0人"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        kovatest::runSettings().simuAccuracy = c.accuracy;
        kovatest::runClock().setBatchNumber(c.batch);
        kovatest::runClock().setPauseTimeLength(c.pauseMs);
        kovatest::runSettings().setAcceMultiples(c.multiple);
        invoke("doRefreshVehicles");
        EXPECT_EQ(mWindow->runInfoEdit()->text().toStdString(), c.line);
    }
}

// The run information line shows from its first character, and whole where the window has the
// room (a 1600-pixel window holds the longest lines a run gives, three- and four-digit numbers);
// the field never takes the room of the bar's messages in a narrower window.
TEST_F(MainWindowRunInfoTest, TheRunInformationLineShowsWholeFromItsFirstCharacter)
{
    struct Case
    {
        int width;
        int multiple;
        int batch; // steps of 50 ms
        double pauseMs;
        bool whole;
    };
    const Case cases[] = {{800, 20, 2960, 0, false},
                          {1280, 20, 2960, 0, false},
                          {1600, 20, 2960, 0, true},
                          {1600, 1000, 71980, 3599000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        mWindow->resize(c.width, 900);
        mWindow->show();
        kovatest::runSettings().simuAccuracy = 20;
        kovatest::runClock().setBatchNumber(c.batch);
        kovatest::runClock().setPauseTimeLength(c.pauseMs);
        kovatest::runSettings().setAcceMultiples(c.multiple);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const int windowWidth = mWindow->width();
        invoke("doRefreshVehicles");
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QLineEdit* edit = mWindow->runInfoEdit();
        const QString text = edit->text();
        ASSERT_TRUE(text.startsWith(QStringLiteral("仿真加速:"))) << text.toStdString();
        EXPECT_EQ(edit->cursorPosition(), 0) << "the field shows the line from its first character";
        EXPECT_EQ(mWindow->width(), windowWidth) << "the field does not widen the window";
        if (!c.whole)
            continue;
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        EXPECT_GE(edit->width() - 2 * (frame + 2), edit->fontMetrics().horizontalAdvance(text))
            << "the field is " << edit->width() << " pixels wide";
    }
}

TEST_F(MainWindowRunInfoTest, ARunRefreshesTheRunInformationLineOnItsTimer)
{
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().threadCount = 1;
    kovatest::runSettings().setAcceMultiples(100);
    mWindow->runInfoEdit()->clear();
    mWindow->runController().doStartSimu();
    ASSERT_TRUE(mWindow->simuRun()->isRunning());
    // The limit only ends a broken refresh.
    QElapsedTimer waited;
    waited.start();
    while (mWindow->runInfoEdit()->text().isEmpty() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(mWindow->runInfoEdit()->text().startsWith(QStringLiteral("仿真加速:100倍,")))
        << mWindow->runInfoEdit()->text().toStdString();
    mWindow->runController().doStopSimu();
}

TEST_F(MainWindowRunInfoTest, AWorkerRestartIsRefusedOutOfRangeAndForAStoppedWorker)
{
    kovatest::runSettings().simuTimeInterval = 0;
    kovatest::runSettings().threadCount = 2;
    kovatest::runSettings().setAcceMultiples(100);
    mWindow->runController().doStartSimu();
    mWindow->runController().doStopSimu();                            // the workers are told to stop
    const QString afterStop = mWindow->statusBar()->currentMessage(); // where the results went
    for (long id : {-1L, 2L, 0L, 1L}) {
        SCOPED_TRACE(id);
        mWindow->runController().doThreadNotRunning(id);
        EXPECT_EQ(mWindow->statusBar()->currentMessage(), afterStop); // nothing restarted, nothing said
    }
}
// The crossroads sample in the window's scene, run: the refresh puts the vehicles that started into
// the scene where their driving state has them; the stop takes every vehicle item away again.
class MainWindowRefreshTest : public kovatest::Test
{
protected:
    void SetUp() override
    {
        KovaDialogService::setInstance(&mDialogs);
        const QString path = kovatest::tempRoot() + QStringLiteral("/crossroads.kova");
        QString error;
        ASSERT_TRUE(DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error))
            << error.toStdString();
        ASSERT_TRUE(NetworkFile::ofOpenNetwork().open(gDB, path, true));
        gNet.config()->scale = 1;
        mWindow = new KOVA(nullptr, 0, nullptr, Qt::WindowFlags(), true, QJsonObject());
        const samplenets::SampleNetwork built = samplenets::buildCrossroads(&mHost.net());
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
    }
    void TearDown() override
    {
        if (mWindow && mWindow->simuRun()->isRunning())
            mWindow->runController().doStopSimu();
        // The window releases the application interface it was given; this one is the test's.
        gpKovaInterface = nullptr;
        delete mWindow;
    }
    static QList<GVehicle*> shownVehicles()
    {
        QList<GVehicle*> shown;
        if (gpScene && gpScene->scene())
            for (QGraphicsItem* item : gpScene->scene()->items())
                if (auto* vehicle = dynamic_cast<GVehicle*>(item))
                    shown << vehicle;
        return shown;
    }

    // A run of two workers started from the window, paused once the refresh shows at least
    // `atLeast` vehicles (the limit only ends a broken run), and refreshed once more.
    void startAndPauseWithVehicles(int atLeast)
    {
        kovatest::runSettings().simuTimeInterval = 0;
        kovatest::runSettings().simuAccuracy = 10;
        kovatest::runSettings().threadCount = 2;
        kovatest::runSettings().setAcceMultiples(200);
        mWindow->runController().doStartSimu();
        ASSERT_TRUE(mWindow->simuRun()->isRunning());
        QElapsedTimer waited;
        waited.start();
        while (shownVehicles().size() < atLeast && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(mWindow->simuRun()->pause());
        // The pause takes hold at the end of the batch in progress: until then the run's threads
        // still drive the vehicles the case goes on to change.
        auto* manager = dynamic_cast<VehicleDrivingManagerTask*>(mWindow->simuRun()->vehicleDrivingManagerTask());
        ASSERT_NE(manager, nullptr);
        waited.restart();
        while (!manager->holdingInPause() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(manager->holdingInPause());
        QCoreApplication::processEvents();
        ASSERT_TRUE(mainwintest::invokeCommand(mWindow, "doRefreshVehicles"));
    }

    // A started vehicle that the refresh shows, of a run started and paused as above (null when
    // none).
    GVehicle* startedVehicleOfAPausedRun()
    {
        startAndPauseWithVehicles(1);
        GVehicle* vehicle = nullptr;
        if (!HasFatalFailure())
            for (GVehicle* shown : shownVehicles())
                if (shown->isStarted())
                    vehicle = shown;
        return vehicle;
    }

    KovaScriptedDialogs mDialogs;
    kovatest::NetInterfaceScope mHost;
    KOVA* mWindow = nullptr;
};

TEST_F(MainWindowRefreshTest, StartedVehiclesAreShownInTheSceneUntilTheStop)
{
    startAndPauseWithVehicles(3);
    if (HasFatalFailure())
        return;

    const QList<GVehicle*> shown = shownVehicles();
    ASSERT_GE(shown.size(), 3);
    for (GVehicle* vehicle : shown) {
        EXPECT_TRUE(vehicle->isStarted());
        EXPECT_TRUE(vehicle->isVisible());
    }
    EXPECT_TRUE(mWindow->runInfoEdit()->text().contains(QStringLiteral("运行车数:%1辆").arg(shown.size())))
        << mWindow->runInfoEdit()->text().toStdString();

    mWindow->runController().doStopSimu();
    EXPECT_TRUE(shownVehicles().isEmpty());
}

TEST_F(MainWindowRefreshTest, TheRefreshShowsAStartedVehicleLeftHiddenInTheScene)
{
    // A vehicle that enters while already in the scene stays hidden on its driving thread (the
    // toolkit's items are the GUI thread's): the refresh shows it.
    startAndPauseWithVehicles(1);
    if (HasFatalFailure())
        return;
    QList<GVehicle*> hidden;
    for (GVehicle* vehicle : shownVehicles())
        if (vehicle->isStarted()) {
            vehicle->setVisible(false);
            hidden << vehicle;
        }
    ASSERT_FALSE(hidden.isEmpty());
    ASSERT_TRUE(mainwintest::invokeCommand(mWindow, "doRefreshVehicles"));
    for (GVehicle* vehicle : hidden)
        EXPECT_TRUE(vehicle->isVisible());
    mWindow->runController().doStopSimu();
}

TEST_F(MainWindowRefreshTest, TheRefreshAddsAStartedVehicleToTheSceneOnlyUnderTheHandOverLock)
{
    // A driving thread entering a vehicle looks, under the scene's hand-over lock, whether the
    // toolkit scene holds it before it shows it: the refresh's own add of a started vehicle must
    // wait for that look.
    GVehicle* vehicle = startedVehicleOfAPausedRun();
    if (HasFatalFailure())
        return;
    ASSERT_NE(vehicle, nullptr);
    gpScene->scene()->removeItem(vehicle);
    std::atomic<bool> refreshing{false};
    std::atomic<bool> held{false};
    bool addedWhileHeld = true;
    std::thread looker([&] {
        std::shared_lock<std::shared_mutex> handOver = gpScene->handOverLock();
        held = true;
        while (!refreshing)
            std::this_thread::yield();
        // Time for a refresh that does not wait to add the vehicle.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        addedWhileHeld = vehicle->scene() != nullptr;
    });
    while (!held)
        std::this_thread::yield();
    refreshing = true;
    ASSERT_TRUE(mainwintest::invokeCommand(mWindow, "doRefreshVehicles"));
    looker.join();
    EXPECT_FALSE(addedWhileHeld);
    EXPECT_EQ(vehicle->scene(), gpScene->scene());
    mWindow->runController().doStopSimu();
}

TEST_F(MainWindowRefreshTest, TheRefreshDrawsTheSizeAHookChangedOnADrivingThread)
{
    // A script's per-vehicle hook lengthens a vehicle on its driving thread: the kernel drives
    // with the new size at once, the item (the GUI thread's) is drawn with it from the refresh.
    GVehicle* vehicle = startedVehicleOfAPausedRun();
    if (HasFatalFailure())
        return;
    ASSERT_NE(vehicle, nullptr);
    const QRectF body = vehicle->shape().boundingRect();
    const double length = vehicle->length(Default);
    std::thread([vehicle, length] { vehicle->setLength(2 * length, true, Default); }).join();
    EXPECT_DOUBLE_EQ(vehicle->length(Default), 2 * length) << "the kernel has it at once";
    EXPECT_EQ(vehicle->shape().boundingRect(), body) << "the item waits for the refresh";
    ASSERT_TRUE(mainwintest::invokeCommand(mWindow, "doRefreshVehicles"));
    EXPECT_NEAR(vehicle->shape().boundingRect().height(), 2 * body.height(), 1e-9);
    EXPECT_NEAR(vehicle->shape().boundingRect().width(), 2 * body.width(), 1e-9);
    mWindow->runController().doStopSimu();
}

TEST_F(MainWindowRefreshTest, TheRefreshTakesAStoppedVehicleOutOfTheSceneWhereverItStopped)
{
    // The manager hands a finished vehicle back to its pool only once its item is out of the
    // scene, and only the GUI thread takes it out: the refresh does for every vehicle that is not
    // driving, also one whose stop left its road set (a stop called on the vehicle itself).
    GVehicle* vehicle = startedVehicleOfAPausedRun();
    if (HasFatalFailure())
        return;
    ASSERT_NE(vehicle, nullptr);
    vehicle->stopDriving();
    ASSERT_FALSE(vehicle->isStarted());
    ASSERT_NE(vehicle->driver()->roadAndSegm().mpRoad, nullptr);
    ASSERT_EQ(vehicle->scene(), gpScene->scene());
    ASSERT_TRUE(mainwintest::invokeCommand(mWindow, "doRefreshVehicles"));
    EXPECT_EQ(vehicle->scene(), nullptr);
    EXPECT_FALSE(shownVehicles().contains(vehicle));
    mWindow->runController().doStopSimu();
}
} // namespace test_settings_mainwindow
