// Run control from the main window through the kernel's run class (SimuRun): start or resume,
// single steps, pause and stop, with the state of the run actions. The live refresh of vehicles
// and run information and the run's display work join with the refresh and run-information
// windows.
#include "KOVA.h"

#include <QAction>

#include "SimuRun.h"

namespace {

// Enables the run actions for a state of the run.
void setRunActions(Ui_KOVAClass& ui, bool running, bool paused)
{
    ui.actionRun->setEnabled(!running || paused);
    ui.actionPause->setEnabled(running && !paused);
    ui.actionStop->setEnabled(running && !paused);
    ui.actionStepSimu->setEnabled(running);
}

} // namespace

void KOVA::startSimu()
{
    if (!mpSimuRun)
        return;
    mbStartingSimu = true;
    const bool started = mpSimuRun->start();
    mbStartingSimu = false;
    if (started)
        ++mStartSimuCount;
    mbStepping = mpSimuRun->isStepping();
    setRunActions(ui, mpSimuRun->isRunning(), false);
}

void KOVA::stopSimu()
{
    if (!mpSimuRun)
        return;
    mbStoppingSimu = true;
    mpSimuRun->stop();
    mbStoppingSimu = false;
    mbStepping = false;
    setRunActions(ui, false, false);
}

void KOVA::runMode()
{
    nullGMapTool();
    startSimu();
}

void KOVA::runStepMode()
{
    if (!mpSimuRun)
        return;
    nullGMapTool();
    if (mpSimuRun->step())
        ++mStartSimuCount;
    mbStepping = mpSimuRun->isStepping();
    setRunActions(ui, mpSimuRun->isRunning(), false);
}

void KOVA::pauseMode()
{
    if (!mpSimuRun || !mpSimuRun->isRunning())
        return;
    nullGMapTool();
    if (mpSimuRun->pause())
        setRunActions(ui, true, true);
}

void KOVA::stopMode()
{
    nullGMapTool();
    stopSimu();
}

void KOVA::doStartSimu()
{
    runMode();
}

void KOVA::doStopSimu()
{
    stopMode();
}
