#include "RunController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <shared_mutex>

#include <spdlog/spdlog.h>

#include "CustomerSimulator.h"
#include "EvaluationConfigurationEditor.h"
#include "GDeparturePoint.h"
#include "GMapTool.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "HeadlessHost.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "IVehicleDrivingManagerTask.h"
#include "IVehicleDrivingTask.h"
#include "KOVA.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "KovaStatusMessage.h"
#include "MapToolController.h"
#include "RoadAndSegmIndex.h"
#include "RunContext.h"
#include "SecondaryWindows.h"
#include "SimuRun.h"
#include "SimulateBaseInfo.h"
#include "SimulateConfiguration.h"
#include "SimulateConfigurationEditor.h"
#include "VehicleDriving.h"
#include "VehicleDrivingManagerTask.h"
#include "VehicleDrivingTask.h"
#include "VehicleSupervisor.h"

namespace {

// The texts keep the window's translation context.
QString kovaTr(const char* text)
{
    return QCoreApplication::translate("KOVA", text);
}

// The enabled state of the form's actions per run command: 1 on, 0 off, -1 left as it is. A run
// held after a single step can be paused and stopped like any other.
struct RunActionRow
{
    QAction* Ui_KOVAClass::*action;
    signed char state[4]; // run, single step, pause, stop
};

const RunActionRow kRunActionRows[] = {
    {&Ui_KOVAClass::actionNewFile, {0, 0, -1, 1}},      {&Ui_KOVAClass::actionOpenFile, {0, 0, -1, 1}},
    {&Ui_KOVAClass::actionSave, {0, 0, -1, 1}},         {&Ui_KOVAClass::actionSaveOther, {0, -1, -1, 1}},
    {&Ui_KOVAClass::actionEditConfig, {0, 0, -1, 1}},   {&Ui_KOVAClass::actionCalculateScale, {0, 0, -1, 1}},
    {&Ui_KOVAClass::actionRun, {0, -1, 1, 1}},          {&Ui_KOVAClass::actionStepSimu, {0, -1, 1, 0}},
    {&Ui_KOVAClass::actionPause, {1, 1, 0, 0}},         {&Ui_KOVAClass::actionStop, {1, 1, 0, 0}},
    {&Ui_KOVAClass::actionSimuConfig, {-1, -1, -1, 1}}, {&Ui_KOVAClass::actionInteractionSetting, {0, -1, -1, 1}},
    {&Ui_KOVAClass::actionLayer, {0, -1, -1, 1}},       {&Ui_KOVAClass::actionOperBack, {0, -1, -1, 1}},
};

QList<QAction*> runModelGuiActions()
{
    IKovaModel* models = HeadlessHost::models();
    if (models && models->modelGui())
        return models->modelGui()->actions();
    return {};
}

} // namespace

namespace {
QString runLogStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
} // namespace

namespace {
// A driving worker whose last cycle took longer than this is logged on every tick (ms).
constexpr int kSlowCycleMSecs = 5000;
} // namespace

RunController::RunController(KOVA& window, WindowHooks hooks) : mWindow(window), mHooks(std::move(hooks))
{
    // Run control goes through the kernel's run class, which finds the kernel's singletons.
    mpSimuRun = new SimuRun();
}

RunController::~RunController()
{
    releaseRun();
}

void RunController::releaseRun()
{
    // The run object waits for its threads (if any still run) and deletes them.
    delete mpSimuRun;
    mpSimuRun = nullptr;
}

void RunController::setRunFormState(RunCommand command)
{
    mFormState = command;
    GraphicsView* view = mWindow.view();
    if (view && view->mapTool())
        view->mapTool()->deactivate();
    mWindow.checkToolButtons(false);
    // Map tools: during a run only those that do not edit the network; after a stop all of them
    // (the viewing tools stay usable).
    for (GMapTool* tool : mWindow.mapToolController().mapTools())
        if (tool && tool->action())
            tool->action()->setEnabled(command == RunCommand::Stop || !tool->isEditTool());
    const int column = int(command);
    for (const RunActionRow& row : kRunActionRows)
        if (row.state[column] >= 0)
            (mWindow.form().*row.action)->setEnabled(row.state[column] == 1);
    if (command == RunCommand::Run || command == RunCommand::Stop) {
        mWindow.form().menuRecentOpen->setEnabled(command == RunCommand::Stop);
        for (QAction* action : runModelGuiActions())
            if (action)
                action->setEnabled(command == RunCommand::Stop);
        // No map import while a run goes on: the online-map page's tab is off until the stop.
        if (mHooks.enableMapImport)
            mHooks.enableMapImport(command == RunCommand::Stop);
    }
    if (command == RunCommand::Pause && view)
        view->setCursor(Qt::ArrowCursor);
    if (command != RunCommand::Pause) {
        lockSettingsForRun(command != RunCommand::Stop);
        if (command != RunCommand::Stop && view)
            view->setFocus(Qt::OtherFocusReason);
    }
}

void RunController::startSimu()
{
    if (!mpSimuRun)
        return;
    followRunEnd();
    mbStartingSimu = true;
    const bool started = mpSimuRun->start();
    mbStartingSimu = false;
    if (!started)
        return; // refused: the run's end already set the form back
    setRunFormState(RunCommand::Run);
    connectWorkerEnds();
    if (mHooks.afterStart)
        mHooks.afterStart();
}

void RunController::checkIfStop()
{
    if (mpSimuRun)
        mpSimuRun->checkIfStop();
}

void RunController::stopSimu()
{
    if (!mpSimuRun)
        return;
    followRunEnd();
    mbStoppingSimu = true;
    mpSimuRun->stop(); // its end sets the form back (runEnded)
    mbStoppingSimu = false;
}

void RunController::followRunEnd()
{
    // Also a run that ends by itself (its period is over, a refused start) frees the form.
    connect(mpSimuRun, &SimuRun::forFinishedSimu, this, &RunController::runEnded, Qt::UniqueConnection);
    connect(mpSimuRun, &SimuRun::forRefresh, this, &RunController::refreshOnTick, Qt::UniqueConnection);
}

void RunController::runEnded()
{
    setRunFormState(RunCommand::Stop);
    showResultFolder();
}

void RunController::showResultFolder()
{
    const QString folder = mpSimuRun ? mpSimuRun->lastResultDir() : QString();
    if (folder.isEmpty())
        return;
    // The folder is the workspace path joined with the run's own; a workspace given with a
    // trailing separator would show a doubled one.
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(folder));
    // The message shares the bar with its fields (at 1280 pixels they leave it under 300): a path
    // longer than the room left loses its leading folders, then the words shorten, and only then
    // the network's name loses its middle; the run's own folder (its start time) stays whole. The
    // whole text is the bar's tool tip while the message stays.
    kovaShowStatusFolder(mWindow.form().statusBar, kovaTr("仿真结果已写入：%1"), kovaTr("结果：%1"), shown);
    // At debug level and ASCII apart from the path: scripts read the program's standard output
    // (the default log goes there) line by line and in any locale.
    spdlog::debug("run results written to {}", shown.toStdString());
}

void RunController::run(QObject* sender)
{
    // The interaction tool's dialog is made before the run so that it hears the run's start and
    // stop and switches the conflict actions off meanwhile.
    if (mHooks.beforeRun)
        mHooks.beforeRun();
    startSimu();
    mWindow.messageToolButton(sender);
    mWindow.mapToolController().leaveMapTool(sender);
}

void RunController::runStep(QObject* sender)
{
    if (!mpSimuRun)
        return;
    // One more step of a run going step by step (a script stepping it, the step action again): the
    // form, the interaction dialog and the run's connections are as the first step left them.
    if (mpSimuRun->isRunning() && mpSimuRun->isStepping() && mFormState == RunCommand::Step) {
        mbStartingSimu = true;
        mpSimuRun->step();
        mbStartingSimu = false;
        mWindow.messageToolButton(sender);
        return;
    }
    if (mHooks.beforeRun)
        mHooks.beforeRun();
    followRunEnd();
    mbStartingSimu = true;
    const bool stepped = mpSimuRun->step();
    mbStartingSimu = false;
    if (stepped) {
        setRunFormState(RunCommand::Step);
        connectWorkerEnds();
    }
    mWindow.messageToolButton(sender);
    mWindow.mapToolController().leaveMapTool(sender);
}

void RunController::pause(QObject* sender)
{
    if (!mpSimuRun || !mpSimuRun->isRunning())
        return;
    if (mpSimuRun->pause()) // false (with its warning) while the plug-in steers the run's flows
        setRunFormState(RunCommand::Pause);
    mWindow.messageToolButton(sender);
    mWindow.mapToolController().leaveMapTool(sender);
}

void RunController::stop(QObject* sender)
{
    stopSimu();
    mWindow.messageToolButton(sender);
    mWindow.mapToolController().leaveMapTool(sender);
    showResultFolder(); // after the hints above, which clear the status bar
}

void RunController::runMode()
{
    run(sender());
}

void RunController::runStepMode()
{
    runStep(sender());
}

void RunController::pauseMode()
{
    pause(sender());
}

void RunController::stopMode()
{
    stop(sender());
}

void RunController::doStartSimu()
{
    run(sender());
}

void RunController::doStopSimu()
{
    stopMode();
}

SimulateConfigurationEditor* RunController::simulateConfigurationEditor()
{
    if (!mpSimulateConfigurationEditor) {
        mpSimulateConfigurationEditor = new SimulateConfigurationEditor(&mWindow);
        mpSimulateConfigurationEditor->setSimuRunning(mpSimuRun && mpSimuRun->isRunning());
    }
    return mpSimulateConfigurationEditor;
}

SimulateBaseInfo* RunController::simulateBaseInfo()
{
    if (!mpSimulateBaseInfo)
        mpSimulateBaseInfo = new SimulateBaseInfo(&mWindow);
    return mpSimulateBaseInfo;
}

void RunController::lockSettingsForRun(bool running)
{
    if (mpSimulateConfigurationEditor)
        mpSimulateConfigurationEditor->setSimuRunning(running);
    if (mHooks.lockWindowsForRun)
        mHooks.lockWindowsForRun(running);
}

void RunController::connectWorkerEnds()
{
    if (!mpSimuRun)
        return;
    for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks())
        if (auto* worker = dynamic_cast<VehicleDrivingTask*>(task))
            connect(worker, &VehicleDrivingTask::forFinished, this, &RunController::doThreadFinished,
                    Qt::UniqueConnection);
}

void RunController::simuConfigMode()
{
    // The thread count and the accuracy are fixed while a worker still runs.
    const bool idle = !(mpSimuRun && mpSimuRun->isRunning());
    SimulateConfigurationEditor* editor = simulateConfigurationEditor();
    editor->setCbxThreadCountEnabled(idle);
    editor->setSpbAcuracyEnabled(idle);
    editor->openWindow();
    mWindow.messageToolButton(sender());
}

void RunController::doThreadFinished(long id)
{
    mRunLog << runLogStamp() + QStringLiteral("  ") + kovaTr("第%1号线结束\n").arg(id);
}

void RunController::simuBaseInfo()
{
    const QList<IVehicleDrivingTask*> tasks =
        mpSimuRun ? mpSimuRun->vehicleDrivingTasks() : QList<IVehicleDrivingTask*>();
    RunInfo info;
    info.mValue3 = double(RunContext::clock().startMSecsSinceEpoch());
    info.mValue4 = qint64(RunContext::liveSimuTimeMs());
    info.mValue5 = RunContext::clock().pauseTimeLength();
    info.mValue6 = tasks.size();

    QString report;
    int finished = 0;
    int running = 0;
    int stopped = 0;
    for (IVehicleDrivingTask* task : tasks) {
        auto* worker = dynamic_cast<VehicleDrivingTask*>(task);
        if (!worker)
            continue;
        report += kovaTr("第%1号线程计算周期%3毫秒\n").arg(worker->id()).arg(worker->lastCycleLength());
        finished += worker->isFinished() ? 1 : 0;
        running += worker->isRunning() ? 1 : 0;
        stopped += worker->isStopped() ? 1 : 0;
    }

    int all = 0;
    int waiting = 0;
    int started = 0;
    int paused = 0;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        ++all;
        waiting += vehicle->isWaitingAtDeparturePoint() ? 1 : 0;
        started += vehicle->isStarted() ? 1 : 0;
        paused += vehicle->isPause() ? 1 : 0;
    }
    info.mValue1 = runVehicleTotal(all, waiting);
    info.mValue2 = started;

    QString text = runLogStamp() + QLatin1Char('\n');
    if (paused > 0)
        text += kovaTr("暂停车辆数：%1\n").arg(paused);
    text += kovaTr("正在运行仿真线程数：%1\n").arg(running);
    text += kovaTr("仿真结束线程数：%1\n").arg(finished);
    text += kovaTr("仿真停止状态线程数：%1\n").arg(stopped);
    text += report;
    text += kovaTr("\n过程信息：\n");
    text += mRunLog.join(QString());
    mRunLog.clear();
    info.mText = text;
    mpSimuRun->setRunInfo(info);

    SimulateBaseInfo* window = simulateBaseInfo();
    window->openWindow(mpSimuRun->runInfo());
    // Over the middle of the main window, not on its menus.
    window->move(SecondaryWindows::centredOver(&mWindow, window));
}

void RunController::doRefreshVehicles()
{
    refreshVehicles(false);
}

void RunController::refreshVehicles(bool turnItems)
{
    GraphicsView* view = mWindow.view();
    const QRectF visible = view ? view->mapToScene(view->rect()).boundingRect() : QRectF();
    const qint64 simulated = qint64(RunContext::liveSimuTimeMs());
    int all = 0;
    int waiting = 0;
    int running = 0;
    // The manager may be handing finished vehicles back to their pool, where the next vehicle made
    // builds a new driving state in the node: this tick is skipped, the next one refreshes.
    std::shared_lock<std::shared_mutex> walking(VehicleDrivingManagerTask::finishedReleaseLock(), std::try_to_lock);
    if (!walking.owns_lock())
        return;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        ++all;
        if (vehicle->isWaitingAtDeparturePoint())
            ++waiting;
        VehicleDriving* driving = vehicle->driver();
        if (vehicle->isStarted()) {
            // Under the hand-over lock: a driving thread entering the vehicle looks whether a
            // toolkit scene holds it before it shows it (GVehicle::showOnEntry).
            if (!vehicle->scene() && gpScene)
                gpScene->doSafeAddItem(vehicle);
            // What a script or a model changed on a driving thread: the size, colour, type and
            // picture (before the item shows) and the cache.
            vehicle->applyWantedLook();
            // One that entered while already in the scene was left hidden by its driving thread.
            if (vehicle->scene() && !vehicle->isVisible())
                vehicle->setVisible(true);
            vehicle->applyWantedCacheMode();
            if (driving) {
                const QPointF position(driving->motion().x(), driving->motion().y());
                // Vehicles out of sight keep their old item position.
                if (visible.contains(position) || visible.intersects(vehicle->drawnPolygon().boundingRect())) {
                    vehicle->setPos(position);
                    vehicle->setZValue(driving->motion().z() + 0.011);
                    if (turnItems && !vehicle->dynaInfo())
                        vehicle->setRotation(driving->angle());
                }
            }
            ++running;
        } else if (vehicle->scene() && gpScene) {
            // Not driving (off the network, or a stop that left its road set): a vehicle that is
            // not started draws nothing, and its start puts it back. Taken out here, on the
            // scene's thread, so that the manager may hand it back to its pool
            // (VehicleDrivingManagerTask::removeVehiFromMem waits for this).
            if (vehicle->isVisible())
                vehicle->setVisible(false);
            gpScene->removeItem(vehicle);
        }
    }
    // Counted with the chain, before a release can move vehicles from the chain to the freed.
    const qint64 total = runVehicleTotal(all, waiting);
    walking.unlock();
    if (gpScene)
        gpScene->update(gpScene->sceneRect());

    RunInfo info;
    info.mValue1 = total;
    info.mValue2 = running;
    info.mValue3 = double(RunContext::clock().startMSecsSinceEpoch());
    info.mValue4 = simulated;
    info.mValue5 = RunContext::clock().pauseTimeLength();
    showRunInfo(info);

    // The end of the period stops the run through the run class's own timer.
    if (mpSimuRun)
        for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks()) {
            auto* worker = dynamic_cast<VehicleDrivingTask*>(task);
            if (worker && !worker->isStopped() && worker->lastCycleLength() > kSlowCycleMSecs)
                mRunLog << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                               QStringLiteral("  ") +
                               kovaTr("第%1号线程运算周期超过%2秒\n").arg(worker->id()).arg(kSlowCycleMSecs / 1000);
        }
}

qint64 RunController::runVehicleTotal(int all, int entering)
{
    qint64 queued = 0;
    if (gpScene)
        for (GDeparturePoint* point : qAsConst(gpScene->mlGDeparturePoint))
            queued += point->notStartedCount();
    return qint64(RunContext::vehicles().releasedCount()) + queued + all - entering;
}

void RunController::showRunInfo(RunInfo& info)
{
    const quint64 pedestrians = mHooks.pedestrianCounters ? mHooks.pedestrianCounters() : 0;
    const QString text =
        kovaTr("仿真加速:%0倍,仿真时间:%1秒,暂停时间:%2秒,总车数:%3辆,运行车数:%4辆,总行人数:%5,运行人数:%6人")
            .replace(QStringLiteral("%0"), QString::number(RunContext::settings().acceMultiples()))
            .arg(info.mValue4 / 1000)
            .arg(info.mValue5 / 1000)
            .arg(info.mValue1)
            .arg(info.mValue2)
            .arg(quint32(pedestrians >> 32))
            .arg(quint32(pedestrians & 0xffffffffu));
    if (QLineEdit* edit = mWindow.runInfoEdit()) {
        edit->setText(text);
        // The field grows to hold the line as far as the window's width leaves room beside the
        // bar's other fields and the bar's messages (a result folder's name needs about 480
        // pixels); it never shrinks, so the bar does not jump as numbers lose digits, and never
        // makes the window wider. Where the room is short, the line shows from its first
        // character and loses its end, not its beginning.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        const int needed =
            edit->fontMetrics().horizontalAdvance(text) + 2 * (frame + 2) + margins.left() + margins.right() + 4;
        int room = mWindow.statusBar()->width() - 40 - 480; // the size grip, the spacing and the messages
        for (QWidget* other :
             std::initializer_list<QWidget*>{mWindow.scaleLabel(), mWindow.scaleEdit(), mWindow.mouseLabel(),
                                             mWindow.mouseEdit(), mWindow.runInfoLabel()})
            if (other)
                room -= other->width() + 4;
        const int width = std::min(needed, room);
        if (width > edit->minimumWidth()) {
            edit->setMaximumWidth(std::max(edit->maximumWidth(), width));
            edit->setMinimumWidth(width);
        }
        edit->setCursorPosition(0);
    }
}

void RunController::doThreadNotRunning(long id)
{
    const QList<IVehicleDrivingTask*> tasks =
        mpSimuRun ? mpSimuRun->vehicleDrivingTasks() : QList<IVehicleDrivingTask*>();
    if (id < 0 || id >= tasks.size())
        return;
    auto* worker = dynamic_cast<VehicleDrivingTask*>(tasks.at(int(id)));
    if (!worker || worker->isStopped())
        return;
    worker->start(QThread::InheritPriority);
    mWindow.statusBar()->showMessage(kovaTr("第%1号线程停止运行，已重启").arg(id));
}

void RunController::checkIfReStartSimu()
{
    CustomerSimulator* simulator = RunContext::pluginSimulator();
    if (!simulator || mbStartingSimu || mbStoppingSimu || !mpSimuRun)
        return;
    for (IVehicleDrivingTask* task : mpSimuRun->vehicleDrivingTasks())
        if (task && task->running())
            return;
    IVehicleDrivingManagerTask* manager = mpSimuRun->vehicleDrivingManagerTask();
    if (!manager || !manager->running())
        runMode();
}
