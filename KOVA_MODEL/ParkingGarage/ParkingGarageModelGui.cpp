/*
 * Builds the parking tool bar, its menus and the switch that turns the model on or off, and hands
 * the map view the tool behind a clicked action. init makes the tools before the actions, since
 * each action is tied to its tool and shown in both the tool bar and the routing menu. A click
 * runs activateMapTool; the switch runs switchModel, which brings the widgets, the model manager
 * and the stored configuration to the same state.
 */
#include "ParkingGarageModelGui.h"

#include <QAction>
#include <QIcon>
#include <QJsonObject>
#include <QMenu>
#include <QToolBar>

#include "GParkingDecisionPoint.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelTypes.h"
#include "ParkingMapTools.h"
#include "SimulateConfiguration.h"

namespace {
const QString kParkingKey = QStringLiteral("parkingGarage");
const QString kToolBarKey = QStringLiteral("__showtoolbar_parking");

} // namespace

ParkingGarageModelGui::ParkingGarageModelGui() = default;

// The tools die with this object, so the view must let go of one it is still using; a tool that is
// not the view's current one needs no call.
ParkingGarageModelGui::~ParkingGarageModelGui()
{
    for (const auto& tool : {mpDeciPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
        if (tool && gpView && gpView->mapTool() == tool)
            gpView->unsetMapTool(tool);
}

void ParkingGarageModelGui::init(bool)
{
    // Returning here leaves nothing half built, so a call made before the interface exists can be
    // repeated later, while an existing tool bar blocks a second build.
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

    mpDeciPointTool = std::make_unique<GMapToolEditParkingDeciPoint>();
    mpAddRouteTool = std::make_unique<GMapToolEditParkingRouter>(true);
    mpDelRouteTool = std::make_unique<GMapToolDelParkingRouter>();
    struct Row
    {
        const char* objectName;
        QString text;
        const char* icon;
        GMapTool* tool;
    };
    // The region drawing tool and the parking-time window are not built yet: no
    // action for them.
    const Row rows[] = {
        {"actionParkingDeciPoint", tr("停车决策点"), ":/ParkingGarage/resource/addPGD.png", mpDeciPointTool.get()},
        {"actionParkingDeciAddRouting", tr("新建停车决策路径"), ":/ParkingGarage/resource/addPGR.png",
         mpAddRouteTool.get()},
        {"actionParkingDeciDelRouting", tr("删除停车决策路径"), ":/ParkingGarage/resource/delPGR.png",
         mpDelRouteTool.get()},
    };
    for (const Row& row : rows) {
        auto* action = new QAction(QIcon(QLatin1String(row.icon)), row.text, mpToolBar->parent());
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        mpToolBar->addAction(action);
        mpRoutingMenu->addAction(action);
        mActions.append(action);
        row.tool->setAction(action);
        // The lambda outlives rows, a local array, so it captures the tool pointer by value and
        // not the row.
        GMapTool* tool = row.tool;
        connect(action, &QAction::triggered, this, [this, action, tool] { activateMapTool(action, tool); });
    }
    if (netMenu)
        netMenu->addSeparator();

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, title, kToolBarKey);

    QMenu* switches =
        gui->pluginMenu() ? gui->pluginMenu()->findChild<QMenu*>(QStringLiteral("menuActiveModel")) : nullptr;
    // Without the switch menu none of this runs, and init leaves the enabled state of the tool bar
    // and menu alone.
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
        // Connected to triggered, which setChecked does not emit, so setting the entry's first
        // state never rewrites the configuration.
        connect(mpSwitchEntry, &QAction::triggered, this, &ParkingGarageModelGui::switchModel);
    }
}

QList<QAction*> ParkingGarageModelGui::actions()
{
    return liveActions(mActions);
}

GMapTool* ParkingGarageModelGui::mapToolOf(QAction* action) const
{
    // Null tools are passed over, so before init has made them the answer is null.
    for (GMapTool* tool : {mpDeciPointTool.get(), mpAddRouteTool.get(), mpDelRouteTool.get()})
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
    // Only one key is replaced in the configuration read back, so the others are written with the
    // values they had.
    QJsonObject config = ModelManager::readConfig();
    config.insert(QStringLiteral("__models_actived"), activeModelsConfigText());
    ModelManager::writeConfig(config);
}

void ParkingGarageModelGui::activateMapTool(QAction* action, GMapTool* tool)
{
    GraphicsView* view = gpView;
    if (!view || !tool)
        return;
    view->setMapTool(tool);
    // An action that is not checkable cannot show as checked, so this comes before setChecked.
    // When a checked action is clicked again, Qt toggles it off before triggered, and
    // setChecked(true) turns it back on while its tool is active.
    action->setCheckable(true);
    action->setChecked(true);
    if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
        gui->checkToolButtons(false, action);
    view->setCursor(Qt::ArrowCursor);
}
