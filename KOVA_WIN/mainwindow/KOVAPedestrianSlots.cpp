// The pedestrian dialogs of the main window and the slots that open them, and the pedestrian
// area drawing tools. The dialogs are the window's children, made at their first use.
#include "KOVA.h"

#include <algorithm>

#include "IGraphicsRegionItem.h"
#include "PedestrianAreaTools.h"
#include "PedestrianCompositionEditor.h"
#include "PedestrianDecisionPointEditor.h"
#include "PedestrianModelAccess.h"
#include "PedestrianModelParamEditor.h"
#include "PedestrianPathStartPointEditor.h"
#include "PedestrianRegionEditor.h"
#include "PedestrianStairEditor.h"
#include "PedestrianTravelDetectorEditor.h"
#include "PedestrianTypeEditor.h"
#include "PedestriansManager.h"
#include "TGraphicsPedestrianDecisionPoint.h"
#include "TGraphicsPedestrianPathStartPoint.h"
#include "TGraphicsPedestrianTravelDetector.h"
#include "TGraphicsQueueRegionItem.h"

namespace {
// Takes the member pointer by reference, so the new dialog is stored in the member itself. With a
// copy the member would stay null and each call would make another dialog. A member set back to
// null gets a fresh dialog at the next call.
template <typename Dialog> Dialog* madeOnce(Dialog*& dialog, KOVA* window)
{
    if (!dialog)
        dialog = new Dialog(window);
    return dialog;
}
} // namespace

PedestrianRegionEditor* KOVA::pedestrianRegionEditor()
{
    return madeOnce(mpPedestrianRegionEditor, this);
}

PedestrianStairEditor* KOVA::pedestrianStairEditor()
{
    return madeOnce(mpPedestrianStairEditor, this);
}

PedestrianPathStartPointEditor* KOVA::pedestrianPathStartPointEditor()
{
    return madeOnce(mpPedestrianPathStartPointEditor, this);
}

PedestrianDecisionPointEditor* KOVA::pedestrianDecisionPointEditor()
{
    return madeOnce(mpPedestrianDecisionPointEditor, this);
}

PedestrianTypeEditor* KOVA::pedestrianTypeEditor()
{
    return madeOnce(mpPedestrianTypeEditor, this);
}

PedestrianCompositionEditor* KOVA::pedestrianCompositionEditor()
{
    return madeOnce(mpPedestrianCompositionEditor, this);
}

PedestrianModelParamEditor* KOVA::pedestrianModelParamEditor()
{
    return madeOnce(mpPedestrianModelParamEditor, this);
}

PedestrianTravelDetectorEditor* KOVA::pedestrianTravelDetectorEditor()
{
    return madeOnce(mpPedestrianTravelDetectorEditor, this);
}

// Each pointer is set to null after its delete because the getters test for null: otherwise they
// would hand out a deleted dialog. Deleting null does nothing, so dialogs never opened and
// repeated calls are harmless. The last edited areas are forgotten along with the area and stair
// dialogs, and new areas then find no template.
void KOVA::releasePedestrianEditors()
{
    delete mpPedestrianTravelDetectorEditor;
    mpPedestrianTravelDetectorEditor = nullptr;
    delete mpPedestrianRegionEditor;
    mpPedestrianRegionEditor = nullptr;
    delete mpPedestrianStairEditor;
    mpPedestrianStairEditor = nullptr;
    delete mpPedestrianPathStartPointEditor;
    mpPedestrianPathStartPointEditor = nullptr;
    delete mpPedestrianDecisionPointEditor;
    mpPedestrianDecisionPointEditor = nullptr;
    delete mpPedestrianTypeEditor;
    mpPedestrianTypeEditor = nullptr;
    delete mpPedestrianCompositionEditor;
    mpPedestrianCompositionEditor = nullptr;
    delete mpPedestrianModelParamEditor;
    mpPedestrianModelParamEditor = nullptr;
}

void KOVA::editPedestrianModelParamMode()
{
    pedestrianModelParamEditor()->openWindow();
}

void KOVA::editPedestrianTypeMode()
{
    pedestrianTypeEditor()->openWindow();
}

void KOVA::editPedestrianCompositionMode()
{
    pedestrianCompositionEditor()->openWindow();
}

// The order of the add calls gives the tools their numbers, from the rectangle as 23 to the queue
// area as 30, so a new tool put in between would shift those after it.
void KOVA::createPedestrianAreaTools(QList<GMapTool*>& tools)
{
    // Tools 23 to 30. New areas copy the attributes of the last area of their kind opened in the
    // area dialog (the stair tool: the stair dialog's), asked when each area is made.
    const PedestrianAreaTool::RegionTemplate lastEdited = [this](int type) -> IGraphicsRegionItem* {
        // Reads the member and not the getter, so drawing an area does not create the dialog. The
        // result is null while there is no dialog or no area of this type has been edited in it.
        return mpPedestrianRegionEditor ? mpPedestrianRegionEditor->mhLastEditedRegions.value(type, nullptr) : nullptr;
    };
    const auto add = [&tools](GMapTool* tool, QAction* action) {
        // mapToolFor() finds a tool by this action; without it the matching slot would not find
        // the tool.
        tool->setAction(action);
        tools.append(tool);
    };
    add(new GMapToolAddPedestrianRectArea(lastEdited), ui.actionRectPdArea);
    add(new GMapToolAddPedestrianEllipseArea(lastEdited), ui.actionEllipsePdArea);
    add(new GMapToolAddPedestrianTriangleArea(lastEdited), ui.actionTrianglePdArea);
    add(new GMapToolAddPedestrianFanShapeArea(lastEdited), ui.actionFanShapePdArea);
    add(new GMapToolAddPedestrianPolygonArea(lastEdited), ui.actionPolygonArea);
    add(new GMapToolAddPedestrianSideWalk(lastEdited), ui.actionSideWalk);
    add(new GMapToolAddPedestrianCrossWalk(lastEdited), ui.actionCrossWalk);
    // The stair dialog keeps a single region and not one for each type, so this template function
    // takes no type.
    add(new GMapToolAddPedestrianQueueArea(
            [this]() { return mpPedestrianStairEditor ? mpPedestrianStairEditor->mpStairRegion : nullptr; }),
        ui.actionQueueRegionArea);
}

// Needs the manager to exist already, since nothing here tries again later. Call it once for each
// manager: every call adds a connection, and the counts would be stored repeatedly. The connection
// ends with the manager, not with this window, so the window must outlive the manager's signals.
void KOVA::connectPedestrianRunInfo()
{
    PedestriansManager* manager = PedestrianModelAccess::manager();
    if (!manager)
        return;
    // Direct: the record is stored atomically and read by the run information's refresh.
    connect(
        manager, &PedestriansManager::sigPedestrianRunInfo, manager,
        [this](PedestrianRunInfo info) {
            // Negative counts become 0 before the conversion to unsigned: -1 would otherwise turn
            // into 4294967295. This runs in the thread that emits the signal, so no widget may be
            // touched here.
            setPedestrianRunInfo(quint32(std::max(0, info.totalCount)), quint32(std::max(0, info.runningCount)));
        },
        Qt::DirectConnection);
}
