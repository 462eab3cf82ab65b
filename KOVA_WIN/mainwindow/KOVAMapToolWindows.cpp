// The windows of the map tools that the main window keeps, and the saved-file guard of the
// signal lamp and signal group commands.
#include "KOVA.h"
#include "NetFileController.h"

#include "BusStationEditor.h"
#include "CreatSignalLamp.h"
#include "CustomMessageBox.h"
#include "DecisionPointEditor.h"
#include "DeparturePointEditor.h"
#include "GraphicsScene.h"
#include "GuideArrowEditor.h"
#include "KovaDbGlobals.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "NetFileSafety.h"
#include "NetworkDatabase.h"
#include "ReduceSpeedAreaEditor.h"

DecisionPointEditor* KOVA::decisionPointEditor()
{
    if (!mpDecisionPointEditor)
        mpDecisionPointEditor = new DecisionPointEditor();
    return mpDecisionPointEditor;
}

GuideArrowEditor* KOVA::guideArrowEditor()
{
    if (!mpGuideArrowEditor)
        mpGuideArrowEditor = new GuideArrowEditor();
    return mpGuideArrowEditor;
}

CreatSignalLamp* KOVA::signalLampWindowMade()
{
    if (!mpCreatSignalLamp)
        mpCreatSignalLamp = new CreatSignalLamp();
    return mpCreatSignalLamp;
}

DeparturePointEditor* KOVA::departurePointEditorMade()
{
    if (!mpDeparturePointEditor)
        mpDeparturePointEditor = new DeparturePointEditor();
    return mpDeparturePointEditor;
}

ReduceSpeedAreaEditor* KOVA::reduceSpeedAreaEditorMade()
{
    if (!mpReduceSpeedAreaEditor)
        mpReduceSpeedAreaEditor = new ReduceSpeedAreaEditor(this);
    return mpReduceSpeedAreaEditor;
}

BusStationEditor* KOVA::busStationEditorMade()
{
    if (!gpBusStationEditor)
        gpBusStationEditor = new BusStationEditor(this);
    return gpBusStationEditor;
}

void KOVA::releaseMapToolWindows()
{
    // A decision point still waiting in its window goes with the window, before the scene.
    delete mpDecisionPointEditor;
    mpDecisionPointEditor = nullptr;
    delete mpGuideArrowEditor;
    mpGuideArrowEditor = nullptr;
}

bool KOVA::ensureSavedNetFile(SaveFailureBox failureBox)
{
    if (gDB.isOpen() && !(gsDbPath.isEmpty() && NetworkDatabase::inFiles()))
        return true;
    // A network with content is saved under a new name as it stands; creating an empty file
    // and loading it would drop what the user drew.
    bool saved = false;
    if (NetFileController::netHasContent()) {
        mpNetFiles->saveNetData(true);
        saved = gDB.isOpen() && !gsDbPath.isEmpty();
    } else if (mpNetFiles->createNetFile(tr("请保存路网文件"))) {
        mpNetFiles->saveNetData(false);
        saved = true;
    }
    if (!saved) {
        if (failureBox == SaveFailureBox::InformationYes)
            KovaDialogService::instance()->information(nullptr, tr("提示信息"), tr("保存路网失败"), QMessageBox::Yes);
        else
            KovaDialogService::instance()->question(nullptr, tr("提示信息"), tr("保存路网失败"), QMessageBox::No);
    }
    return false;
}

void KOVA::signalGroupManage()
{
    ensureSavedNetFile(SaveFailureBox::InformationYes);
}
