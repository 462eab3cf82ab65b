// Run control from the main window through the kernel's run class (SimuRun): start or resume,
// single steps, pause and stop, and the state of the form around a run: which actions, map
// tools and model actions may be used while a run starts, steps, pauses and after it stopped.
// The run itself (plug-in and model questions, threads, results, release) is SimuRun's.
// GUI thread only.
#include "KOVA.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStatusBar>

#include <spdlog/spdlog.h>

#include "GMapTool.h"
#include "GraphicsView.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "KovaGlobals.h"
#include "SimuRun.h"

namespace {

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
    if (gpPubModel && gpPubModel->modelGui())
        return gpPubModel->modelGui()->actions();
    return {};
}

} // namespace

void KOVA::setRunFormState(RunCommand command)
{
    if (mpView && mpView->mapTool())
        mpView->mapTool()->deactivate();
    checkToolButtons(false);
    // Map tools: during a run only those that do not edit the network; after a stop all of them
    // (the viewing tools stay usable).
    for (GMapTool* tool : qAsConst(mlMapTool))
        if (tool && tool->action())
            tool->action()->setEnabled(command == RunCommand::Stop || !tool->isEditTool());
    const int column = int(command);
    for (const RunActionRow& row : kRunActionRows)
        if (row.state[column] >= 0)
            (ui.*row.action)->setEnabled(row.state[column] == 1);
    if (command == RunCommand::Run || command == RunCommand::Stop) {
        ui.menuRecentOpen->setEnabled(command == RunCommand::Stop);
        for (QAction* action : runModelGuiActions())
            if (action)
                action->setEnabled(command == RunCommand::Stop);
        // No map import while a run goes on: the online-map page's tab is off until the stop.
        if (mpTabWidget && mpOnlineMapContainer)
            mpTabWidget->setTabEnabled(mpTabWidget->indexOf(mpOnlineMapContainer), command == RunCommand::Stop);
    }
    if (command == RunCommand::Pause && mpView)
        mpView->setCursor(Qt::ArrowCursor);
    if (command != RunCommand::Pause) {
        lockSettingsForRun(command != RunCommand::Stop);
        if (command != RunCommand::Stop && mpView)
            mpView->setFocus(Qt::OtherFocusReason);
    }
}

void KOVA::startSimu()
{
    if (!mpSimuRun)
        return;
    followRunEnd();
    mbStartingSimu = true;
    const bool started = mpSimuRun->start();
    mbStartingSimu = false;
    if (!started)
        return; // refused: the run's end already set the form back
    ++mStartSimuCount;
    mbStepping = mpSimuRun->isStepping();
    setRunFormState(RunCommand::Run);
    connectWorkerEnds();
    connectParallelRunRequest();
}

void KOVA::checkIfStop()
{
    if (mpSimuRun)
        mpSimuRun->checkIfStop();
}

void KOVA::stopSimu()
{
    if (!mpSimuRun)
        return;
    followRunEnd();
    mbStoppingSimu = true;
    mpSimuRun->stop(); // its end sets the form back (runEnded)
    mbStoppingSimu = false;
    mbStepping = false;
}

void KOVA::followRunEnd()
{
    // Also a run that ends by itself (its period is over, a refused start) frees the form.
    connect(mpSimuRun, &SimuRun::forFinishedSimu, this, &KOVA::runEnded, Qt::UniqueConnection);
    connect(mpSimuRun, &SimuRun::forRefresh, this, &KOVA::refreshOnTick, Qt::UniqueConnection);
}

void KOVA::runEnded()
{
    mbStepping = false;
    setRunFormState(RunCommand::Stop);
    showResultFolder();
}

void KOVA::showResultFolder()
{
    const QString folder = mpSimuRun ? mpSimuRun->lastResultDir() : QString();
    if (folder.isEmpty())
        return;
    const QString text = tr("仿真结果已写入：%1").arg(QDir::toNativeSeparators(folder));
    ui.statusBar->showMessage(text);
    // At debug level and ASCII apart from the path: scripts read the program's standard output
    // (the default log goes there) line by line and in any locale.
    spdlog::debug("run results written to {}", QDir::toNativeSeparators(folder).toStdString());
}

void KOVA::runMode()
{
    // The interaction tool's dialog is made before the run so that it hears the run's start and
    // stop and switches the conflict actions off meanwhile.
    createInteractionDialog();
    startSimu();
    messageToolButton(sender());
    nullGMapTool();
}

void KOVA::runStepMode()
{
    if (!mpSimuRun)
        return;
    createInteractionDialog();
    followRunEnd();
    mbStartingSimu = true;
    const bool stepped = mpSimuRun->step();
    mbStartingSimu = false;
    if (stepped) {
        ++mStartSimuCount;
        mbStepping = mpSimuRun->isStepping();
        setRunFormState(RunCommand::Step);
        connectWorkerEnds();
    }
    messageToolButton(sender());
    nullGMapTool();
}

void KOVA::pauseMode()
{
    if (!mpSimuRun || !mpSimuRun->isRunning())
        return;
    if (mpSimuRun->pause()) // false (with its warning) while the plug-in steers the run's flows
        setRunFormState(RunCommand::Pause);
    messageToolButton(sender());
    nullGMapTool();
}

void KOVA::stopMode()
{
    stopSimu();
    messageToolButton(sender());
    nullGMapTool();
    showResultFolder(); // after the hints above, which clear the status bar
}

void KOVA::doStartSimu()
{
    runMode();
}

void KOVA::doStopSimu()
{
    stopMode();
}
