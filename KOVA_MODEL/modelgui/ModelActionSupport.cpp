/*
 * Helpers that tie model actions to the host's menus, tool bars and map view. The host's view,
 * scene and interfaces are reached through global pointers at the moment of use and tested for
 * null there. A model switch changes the open network's active set first and then stores the text
 * that activeModelsConfigText derives from it.
 */
#include "ModelActionSupport.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QToolBar>

#include "GMapTool.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "NetworkSettings.h"
#include "SimuInterface.h"
#include "SimulateConfiguration.h"

void bindActionToMapTool(QObject* context, QAction* action, GMapTool* tool)
{
    if (!action || !tool)
        return;
    tool->setAction(action);
    // The tool is held as a plain pointer and must outlive the connection, which ends with context
    // or the action.
    QObject::connect(action, &QAction::triggered, context, [action, tool] {
        GraphicsView* view = gpView;
        if (!view)
            return;
        // The old tool is deactivated before the view gets the new one; triggering the same action
        // again therefore restarts its tool.
        if (GMapTool* current = view->mapTool())
            current->deactivate();
        view->setMapTool(tool);
        // Must precede setChecked, as only a checkable action shows a check mark.
        action->setCheckable(true);
        action->setChecked(true);
        if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
            gui->checkToolButtons(false, action);
        tool->activate();
        view->setCursor(Qt::ArrowCursor);
        if (gpScene)
            gpScene->update();
    });
}

QMenu* findSubMenu(QMenu* menu, const QString& objectName, bool last)
{
    if (!menu)
        return nullptr;
    QMenu* found = nullptr;
    // Direct children only, so a menu of the same name deeper down is not found.
    for (QMenu* child : menu->findChildren<QMenu*>(objectName, Qt::FindDirectChildrenOnly)) {
        found = child;
        if (!last)
            break;
    }
    return found;
}

QAction* findToolBarAction(QToolBar* toolBar, const QString& objectName)
{
    // No early exit: a later match replaces an earlier one.
    QAction* found = nullptr;
    if (toolBar)
        for (QAction* action : toolBar->actions())
            if (action->objectName() == objectName)
                found = action;
    return found;
}

void insertActionBefore(QToolBar* toolBar, QAction* action, QAction* before)
{
    if (!toolBar)
        return;
    if (before && toolBar->actions().contains(before))
        toolBar->insertAction(before, action);
    else
        toolBar->addAction(action);
}

bool modelRunActive()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu && simu->isRunning();
}

double hostScreenScaling()
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    const double scaling = gui ? gui->screenScaling() : 1.0;
    return scaling > 0 ? scaling : 1.0;
}

void rememberModelSwitch(const QString& key, bool on)
{
    if (on)
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.insert(key);
    else
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.remove(key);
    // Read anew and written back whole, so that the other entries survive the change of this one.
    QJsonObject config = ModelManager::readConfig();
    config.insert(QStringLiteral("__models_actived"), activeModelsConfigText());
    ModelManager::writeConfig(config);
}
