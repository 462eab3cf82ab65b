// The main window's slots of the evaluation output configuration and the result charts: each
// window is made at its first opening and kept until the window is released. GUI thread only.
#include "KOVA.h"

#include "BusLineChartEditor.h"
#include "EvaluationConfigurationEditor.h"
#include "HeatMapSTCChartEditor.h"
#include "KovaWinGlobals.h"
#include "PedestrianTravelChartEditor.h"
#include "SimuRun.h"
#include "VehicleDrivinfoChartEditior.h"
#include "VehicleQueueChartEditior.h"
#include "VehicleTravelChartEditor.h"

EvaluationConfigurationEditor* KOVA::evaluationConfigurationEditor()
{
    // Later calls skip this block, so the run state set here is only a starting value;
    // lockWindowsForRun() keeps it current afterwards.
    if (!mpEvaluationConfigurationEditor) {
        mpEvaluationConfigurationEditor = new EvaluationConfigurationEditor(this);
        // A window first made during a run missed the lockWindowsForRun(true) call, so it takes
        // the state from the run itself. Without a run object the state is false.
        mpEvaluationConfigurationEditor->setSimuRunning(simuRun() && simuRun()->isRunning());
    }
    return mpEvaluationConfigurationEditor;
}

void KOVA::lockWindowsForRun(bool running)
{
    // The member is tested directly because the accessor would create the window just to lock it.
    if (mpEvaluationConfigurationEditor)
        mpEvaluationConfigurationEditor->setSimuRunning(running);
    lockSignalWindowsForRun(running);
    lockDemandWindowsForRun(running);
}

VehicleQueueChartEditior* KOVA::vehicleQueueChartEditor()
{
    if (!mpVehicleQueueChartEditior)
        mpVehicleQueueChartEditior = new VehicleQueueChartEditior(this);
    return mpVehicleQueueChartEditior;
}

VehicleTravelChartEditor* KOVA::vehicleTravelChartEditor()
{
    if (!mpVehicleTravelChartEditor)
        mpVehicleTravelChartEditor = new VehicleTravelChartEditor(this);
    return mpVehicleTravelChartEditor;
}

PedestrianTravelChartEditor* KOVA::pedestrianTravelChartEditor()
{
    if (!mpPedestrianTravelChartEditor)
        mpPedestrianTravelChartEditor = new PedestrianTravelChartEditor(this);
    return mpPedestrianTravelChartEditor;
}

VehicleDrivinfoChartEditior* KOVA::vehicleDrivinfoChartEditor()
{
    if (!mpVehicleDrivinfoChartEditior)
        mpVehicleDrivinfoChartEditior = new VehicleDrivinfoChartEditior(this);
    return mpVehicleDrivinfoChartEditior;
}

// The pointer tested here must be the one releaseChartWindows() resets, or a later call would
// return a deleted window.
BusLineChartEditor* KOVA::busLineChartEditor()
{
    if (!gpBusLineChartEditor)
        gpBusLineChartEditor = new BusLineChartEditor(this);
    return gpBusLineChartEditor;
}

HeatMapSTCChartEditor* KOVA::heatMapSTCChartEditor()
{
    if (!mpHeatMapSTCChartEditor)
        mpHeatMapSTCChartEditor = new HeatMapSTCChartEditor(this);
    return mpHeatMapSTCChartEditor;
}

// Going through the accessor means a new window has its run state before it opens.
void KOVA::editEvaluationConfig()
{
    evaluationConfigurationEditor()->openWindow();
}

void KOVA::vehiQueueChart()
{
    vehicleQueueChartEditor()->openWindow();
}

void KOVA::vehiTravelChart()
{
    vehicleTravelChartEditor()->openWindow();
}

void KOVA::pedestrianTravelChart()
{
    pedestrianTravelChartEditor()->openWindow();
}

void KOVA::vehiDrivinfoChart()
{
    vehicleDrivinfoChartEditor()->openWindow();
}

void KOVA::busLineChart()
{
    busLineChartEditor()->openWindow();
}

void KOVA::heatMapSTCChart()
{
    heatMapSTCChartEditor()->openWindow();
}

void KOVA::releaseChartWindows()
{
    // The pointer is taken by reference so that the reset reaches the caller's variable, and the
    // next accessor call then builds a new window. A window never opened is null, which delete
    // ignores, so a repeated release does nothing.
    auto release = [](auto*& window) {
        // The window is destroyed at once, not when control returns to the event loop, so this
        // must not run from a signal handler of one of these windows.
        delete window;
        window = nullptr;
    };
    release(mpEvaluationConfigurationEditor);
    release(mpVehicleQueueChartEditior);
    release(mpVehicleTravelChartEditor);
    release(mpPedestrianTravelChartEditor);
    release(mpVehicleDrivinfoChartEditior);
    release(gpBusLineChartEditor);
    release(mpHeatMapSTCChartEditor);
}
