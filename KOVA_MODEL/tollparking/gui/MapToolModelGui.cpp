/*
 * Keeps the tool bar, actions and map tools of a model's GUI part and switches the actions off
 * while a simulation runs. addToolBarAction records each action it makes in mActions, the list
 * that actions() and the switching work on. Map tools are found through the action they carry.
 */
#include "MapToolModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include "GMapTool.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelToolBarSupport.h"

MapToolModelGui::MapToolModelGui() = default;

// The tools are destroyed with the members, after this body, so the view has to let go of them
// here or it would keep a pointer to a deleted tool.
MapToolModelGui::~MapToolModelGui()
{
    if (!gpView)
        return;
    for (GMapTool* tool : {mpObjectTool.get(), mpDecisionPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
        if (tool && gpView->mapTool() == tool)
            gpView->unsetMapTool(tool);
}

QList<QAction*> MapToolModelGui::actions()
{
    return liveActions(mActions);
}

QToolBar* MapToolModelGui::toolBar() const
{
    return mpToolBar;
}

QMenu* MapToolModelGui::routingMenu() const
{
    return mpRoutingMenu;
}

QAction* MapToolModelGui::viewEntry() const
{
    return mpViewEntry;
}

GMapTool* MapToolModelGui::mapToolOf(QAction* action) const
{
    // A tool that has not been made is null and is passed over.
    for (GMapTool* tool : {mpObjectTool.get(), mpDecisionPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
        if (tool && action && tool->action() == action)
            return tool;
    return nullptr;
}

void MapToolModelGui::beforeStartSim()
{
    setActionsEnabled(false);
}

void MapToolModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

void MapToolModelGui::setActionsEnabled(bool enabled)
{
    for (QAction* action : actions())
        action->setEnabled(enabled);
}

QAction* MapToolModelGui::addToolBarAction(QObject* parent, const char* objectName, const QString& text,
                                           const char* icon)
{
    auto* action = new QAction(QIcon(QLatin1String(icon)), text, parent);
    action->setObjectName(QLatin1String(objectName));
    action->setCheckable(false);
    action->setAutoRepeat(true);
    // The tool bar must exist before the first action is added. mActions holds guarded pointers,
    // so an action deleted with its parent leaves a null entry, not a dangling one.
    mpToolBar->addAction(action);
    mActions.append(action);
    return action;
}

void MapToolModelGui::markActionInUse(QAction* action)
{
    // Checkable comes first, because Qt lets only checkable actions be checked.
    action->setCheckable(true);
    action->setChecked(true);
    if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
        gui->checkToolButtons(false, action);
    if (gpView)
        gpView->setCursor(Qt::ArrowCursor);
}
