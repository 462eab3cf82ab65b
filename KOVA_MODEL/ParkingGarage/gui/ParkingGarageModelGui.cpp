#include "ParkingGarageModelGui.h"

#include <QAction>
#include <QIcon>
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
#include "ParkingGarageModelSimu.h"
#include "ParkingGarageTimeDisWin.h"
#include "ParkingMapTools.h"
#include "SimulateConfiguration.h"

namespace {
const QString kParkingKey = QStringLiteral("parkingGarage");
const QString kToolBarKey = QStringLiteral("__showtoolbar_parking");

} // namespace

ParkingGarageModelGui::ParkingGarageModelGui() = default;

ParkingGarageModelGui::~ParkingGarageModelGui()
{
    delete mpTimeDisWin;
    // Menus made while the interface had no menu to hang them on belong to nobody else.
    for (QMenu* menu : {mpParkingMenu.data(), mpRoutingMenu.data()})
        if (menu && !menu->parent())
            delete menu;
    for (const auto& tool : {mpRegionTool.get(), mpDeciPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
        if (tool && gpView && gpView->mapTool() == tool)
            gpView->unsetMapTool(tool);
}

void ParkingGarageModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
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

    mpRegionTool = std::make_unique<GMapToolEditRoadside>();
    mpDeciPointTool = std::make_unique<GMapToolEditParkingDeciPoint>();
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
         mpRegionTool.get()},
        {"actionParkingDeciPoint", tr("停车决策点"), ":/ParkingGarage/resource/addPGD.png", mpRoutingMenu,
         mpDeciPointTool.get()},
        {"actionParkingDeciAddRouting", tr("新建停车决策路径"), ":/ParkingGarage/resource/addPGR.png", mpRoutingMenu,
         mpAddRouteTool.get()},
        {"actionParkingDeciDelRouting", tr("删除停车决策路径"), ":/ParkingGarage/resource/delPGR.png", mpRoutingMenu,
         mpDelRouteTool.get()},
        {"actionGarageParkTimeDis", tr("停车时间分布"), ":/TollStation/resource/waitTime.png", mpParkingMenu, nullptr},
    };
    for (const Row& row : rows) {
        auto* action = new QAction(QIcon(QLatin1String(row.icon)), row.text, mpToolBar->parent());
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        mpToolBar->addAction(action);
        row.menu->addAction(action);
        mActions.append(action);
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

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, title, kToolBarKey);

    QMenu* switches =
        gui->pluginMenu() ? gui->pluginMenu()->findChild<QMenu*>(QStringLiteral("menuActiveModel")) : nullptr;
    if (switches) {
        const bool on = gSimuConfig.modelsActived.contains(kParkingKey);
        mpSwitchEntry = switches->addAction(title);
        mpSwitchEntry->setCheckable(true);
        mpSwitchEntry->setEnabled(true);
        mpSwitchEntry->setChecked(on);
        mpToolBar->setEnabled(on);
        mpParkingMenu->setEnabled(on);
        if (gpModelManager)
            gpModelManager->activeModel(ModelTypes::parkingGarage, on);
        connect(mpSwitchEntry, &QAction::triggered, this, &ParkingGarageModelGui::switchModel);
    }
}

QList<QAction*> ParkingGarageModelGui::actions()
{
    return liveActions(mActions);
}

GMapTool* ParkingGarageModelGui::mapToolOf(QAction* action) const
{
    for (GMapTool* tool : {mpRegionTool.get(), mpDeciPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
        if (tool && action && tool->action() == action)
            return tool;
    return nullptr;
}

void ParkingGarageModelGui::setActionsEnabled(bool enabled)
{
    for (QAction* action : actions())
        action->setEnabled(enabled);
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
        gSimuConfig.modelsActived.insert(kParkingKey);
    else
        gSimuConfig.modelsActived.remove(kParkingKey);
    QJsonObject config = ModelManager::readConfig();
    config.insert(QStringLiteral("__models_actived"), activeModelsConfigText());
    ModelManager::writeConfig(config);
}

void ParkingGarageModelGui::showTimeDisWindow(QAction* action)
{
    action->setCheckable(true);
    action->setChecked(true);
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (gui)
        gui->checkToolButtons(false, action);
    if (gpView)
        gpView->setCursor(Qt::ArrowCursor);
    if (!mpTimeDisWin)
        mpTimeDisWin = new ParkingGarageTimeDisWin(gui ? gui->mainWindow() : nullptr);
    mpTimeDisWin->refreshData();
    mpTimeDisWin->show();
}

void ParkingGarageModelGui::activateMapTool(QAction* action, GMapTool* tool)
{
    GraphicsView* view = gpView;
    if (!view || !tool)
        return;
    view->setMapTool(tool);
    action->setCheckable(true);
    action->setChecked(true);
    if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
        gui->checkToolButtons(false, action);
    view->setCursor(Qt::ArrowCursor);
}

namespace {
const ModelGuiRegistration
    parkingGarageGuiRegistration(ModelTypes::parkingGarage,
                                 makeGuiJoinedToRun<ParkingGarageModelSimu, ParkingGarageModelGui>);
} // namespace
