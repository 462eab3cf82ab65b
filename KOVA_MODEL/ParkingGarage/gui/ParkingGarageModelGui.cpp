/*
 * Hangs the parking model's tools, menus and on/off switch into the host's windows and keeps the
 * switch in step with the network's run settings. init builds the tool bar and menus first, then
 * the map tools, then one action per table row that either activates a tool on the view or opens
 * the parking-time window. The switch state is read from the run settings at the end of init;
 * later clicks go through switchModel, which updates the widgets, the model manager, the run
 * settings and the saved configuration.
 */
#include "ParkingGarageModelGui.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QToolBar>

#include "GMapToolEditRoadside.h"
#include "GParkingDecisionPoint.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelTypes.h"
#include "NetworkSettings.h"
#include "ParkingGarageModelSimu.h"
#include "ParkingGarageTimeDisWin.h"
#include "ParkingMapTools.h"
#include "SimulateConfiguration.h"

namespace {
// init tests this key and switchModel inserts or removes it, so both must use the same text for
// the switch to reflect the stored state.
const QString kParkingKey = QStringLiteral("parkingGarage");
const QString kToolBarKey = QStringLiteral("__showtoolbar_parking");

} // namespace

ParkingGarageModelGui::ParkingGarageModelGui() = default;

ParkingGarageModelGui::~ParkingGarageModelGui()
{
    // The pointer is null if the window was never opened or is already destroyed, and deleting
    // null does nothing.
    delete mpTimeDisWin;
    // Menus made while the interface had no menu to hang them on belong to nobody else.
    for (QMenu* menu : {mpParkingMenu.data(), mpRoutingMenu.data()})
        if (menu && !menu->parent())
            delete menu;
}

void ParkingGarageModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    // An existing tool bar means an earlier call did the work, so a second call adds no duplicate
    // menus or actions. A call made without the interface builds nothing and can be repeated
    // later.
    if (!gui || mpToolBar)
        return;
    const QString title = tr("停车场");
    mpToolBar = gui->addToolBar(QStringLiteral("ParkingGarage"));
    if (!mpToolBar)
        return;
    mpToolBar->setToolTip(title);
    mpToolBar->setWindowTitle(title);
    QMenu* netMenu = gui->netMenu();
    mpParkingMenu = new QMenu(title, netMenu);
    if (netMenu)
        netMenu->insertMenu(firstMenuSeparator(netMenu), mpParkingMenu);
    QMenu* routes = gui->routingMenu();
    mpRoutingMenu = new QMenu(tr("停车路径"), routes);
    if (routes)
        routes->addMenu(mpRoutingMenu);

    // The tools must exist before the table below is filled, because its rows copy their raw
    // pointers. Ownership stays with the unique_ptr members.
    mpObjectTool = std::make_unique<GMapToolEditRoadside>();
    mpDecisionPointTool = std::make_unique<GMapToolEditParkingDeciPoint>();
    mpAddRouteTool = std::make_unique<GMapToolEditParkingRouter>(true);
    mpDelRouteTool = std::make_unique<GMapToolDelParkingRouter>();
    struct Row
    {
        const char* objectName;
        QString text;
        const char* icon;
        QMenu* menu;
        GMapTool* tool; // null: the parking-time window
    };
    const Row rows[] = {
        {"actionParkingGarage", tr("停车区域"), ":/ParkingGarage/resource/addPGArea.png", mpParkingMenu,
         mpObjectTool.get()},
        {"actionParkingDeciPoint", tr("停车决策点"), ":/ParkingGarage/resource/addPGD.png", mpRoutingMenu,
         mpDecisionPointTool.get()},
        {"actionParkingDeciAddRouting", tr("新建停车决策路径"), ":/ParkingGarage/resource/addPGR.png", mpRoutingMenu,
         mpAddRouteTool.get()},
        {"actionParkingDeciDelRouting", tr("删除停车决策路径"), ":/ParkingGarage/resource/delPGR.png", mpRoutingMenu,
         mpDelRouteTool.get()},
        {"actionGarageParkTimeDis", tr("停车时间分布"), ":/TollStation/resource/waitTime.png", mpParkingMenu, nullptr},
    };
    // Each row gives one action that is also put into the row's menu. The last row has no tool, so
    // its action opens the window and skips the tool wiring.
    for (const Row& row : rows) {
        QAction* action = addToolBarAction(mpToolBar->parent(), row.objectName, row.text, row.icon);
        row.menu->addAction(action);
        GMapTool* tool = row.tool;
        if (!tool) {
            connect(action, &QAction::triggered, this, [this, action] { showTimeDisWindow(action); });
            continue;
        }
        tool->setAction(action);
        connect(action, &QAction::triggered, this, [this, action, tool] { activateMapTool(action, tool); });
    }
    if (netMenu)
        netMenu->addSeparator();

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, title, kToolBarKey,
                                       ToolBarConfigRule::EntryCheckable);

    // Without a menu of this name no switch is made, and init then neither enables nor disables
    // the bar and menu, nor tells the model manager.
    QMenu* switches =
        gui->pluginMenu() ? gui->pluginMenu()->findChild<QMenu*>(QStringLiteral("menuActiveModel")) : nullptr;
    if (switches) {
        const bool on = NetworkSettings::ofOpenNetwork().runSettings.modelsActived.contains(kParkingKey);
        mpSwitchEntry = switches->addAction(title);
        mpSwitchEntry->setCheckable(true);
        mpSwitchEntry->setEnabled(true);
        mpSwitchEntry->setChecked(on);
        mpToolBar->setEnabled(on);
        mpParkingMenu->setEnabled(on);
        if (gpModelManager)
            gpModelManager->activeModel(ModelTypes::parkingGarage, on);
        // setChecked does not emit triggered, so the state is applied by hand above, and building
        // the GUI does not rewrite the configuration.
        connect(mpSwitchEntry, &QAction::triggered, this, &ParkingGarageModelGui::switchModel);
    }
}

void ParkingGarageModelGui::switchModel(bool on)
{
    if (mpParkingMenu)
        mpParkingMenu->setEnabled(on);
    if (mpToolBar)
        mpToolBar->setEnabled(on);
    if (gpModelManager)
        gpModelManager->activeModel(ModelTypes::parkingGarage, on);
    if (on)
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.insert(kParkingKey);
    else
        NetworkSettings::ofOpenNetwork().runSettings.modelsActived.remove(kParkingKey);
    // The whole configuration is read, one entry replaced and everything written back, so the
    // other entries are kept.
    QJsonObject config = ModelManager::readConfig();
    config.insert(QStringLiteral("__models_actived"), activeModelsConfigText());
    ModelManager::writeConfig(config);
}

void ParkingGarageModelGui::showTimeDisWindow(QAction* action)
{
    markActionInUse(action);
    showWindow(mpTimeDisWin, &ParkingGarageTimeDisWin::refreshData);
}

void ParkingGarageModelGui::activateMapTool(QAction* action, GMapTool* tool)
{
    GraphicsView* view = gpView;
    // Leaving early also skips the marking, so an action is not shown in use when no tool was set.
    if (!view || !tool)
        return;
    view->setMapTool(tool);
    markActionInUse(action);
}

namespace {
// Constructing this object during static initialisation registers the factory, so no other code
// here has to call it.
const ModelGuiRegistration
    parkingGarageGuiRegistration(ModelTypes::parkingGarage,
                                 makeGuiJoinedToRun<ParkingGarageModelSimu, ParkingGarageModelGui>);
} // namespace
