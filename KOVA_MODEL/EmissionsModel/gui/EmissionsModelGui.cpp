/*
 * Creates the emissions windows, tool bar, menu and actions, and wires them to the simulation and
 * network parts. init() does this once, in a fixed order: windows first, then their connections,
 * then the actions that show them. Actions, menu and tool bar live under host widgets, so they are
 * tracked through QPointers, while the windows and the map tool are owned here. During a run the
 * actions in mActions are disabled. The evaluation-area action is also published in
 * emissionsState(), where startAreaTool() picks it up.
 */
#include "EmissionsModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

#include "EmissionsBaseConfigEditior.h"
#include "EmissionsHeatMapConfigEditior.h"
#include "EmissionsLineChartConfigEditior.h"
#include "EmissionsModelNet.h"
#include "EmissionsModelSimu.h"
#include "EmissionsRealTimeChartWidget.h"
#include "EmissionsRunChartEditor.h"
#include "EmissionsState.h"
#include "GEvaluateArea.h"
#include "GMapToolEditEvaluateArea.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelTypes.h"

EmissionsModelGui::EmissionsModelGui(EmissionsModelSimu* simu) : mpSimu(simu) {}

// The view must let go of the map tool before the tool's unique_ptr deletes it. The shared action
// pointer is cleared only if it is one of this object's actions, so a pointer set by someone else
// is left alone. The settings windows go before the live chart they refer to.
EmissionsModelGui::~EmissionsModelGui()
{
    if (mpAreaTool && gpView && gpView->mapTool() == mpAreaTool.get())
        gpView->unsetMapTool(mpAreaTool.get());
    if (emissionsState().areaAction && mAllActions.contains(emissionsState().areaAction))
        emissionsState().areaAction = nullptr;
    mpBaseConfig.reset();
    mpLineConfig.reset();
    mpHeatMapConfig.reset();
    mpRealTimeChart.reset();
    mpResultChart.reset();
    mpTraCalChart.reset();
}

void EmissionsModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    // mpBaseConfig doubles as the mark that the widgets exist, so a second call adds no duplicate
    // menus or connections.
    if (!gui || mpBaseConfig)
        return;
    // Without a main window (a script, a headless run) the model exists without any widget.
    mpBaseConfig = std::make_unique<EmissionsBaseConfigEditior>();
    mpLineConfig = std::make_unique<EmissionsLineChartConfigEditior>();
    mpHeatMapConfig = std::make_unique<EmissionsHeatMapConfigEditior>();
    mpRealTimeChart = std::make_unique<EmissionsRealTimeChartWidget>();
    // The chart has to exist before the two settings windows are given a pointer to it just below.
    mpRealTimeChart->setSimulation(mpSimu);
    mpBaseConfig->setLiveChart(mpRealTimeChart.get());
    mpLineConfig->setLiveChart(mpRealTimeChart.get());
    mpResultChart = std::make_unique<EmissionsResultChartEditior>();
    mpTraCalChart = std::make_unique<EmissionsTraCalChartEditior>();
    if (mpSimu) {
        connect(mpSimu, &EmissionsModelSimu::beforeSimulateStart, mpHeatMapConfig.get(),
                &EmissionsHeatMapConfigEditior::beforeSimStart);
        connect(mpSimu, &EmissionsModelSimu::beforeSimulateStart, mpRealTimeChart.get(),
                &EmissionsRealTimeChartWidget::beforeSimStart);
        connect(mpSimu, &EmissionsModelSimu::afterSimulateStop, mpHeatMapConfig.get(),
                &EmissionsHeatMapConfigEditior::afterSimEnd);
        connect(mpSimu, &EmissionsModelSimu::afterSimulateStop, mpRealTimeChart.get(),
                &EmissionsRealTimeChartWidget::afterSimEnd);
        // Sent on the simulation manager thread: the window queues the points and takes them on
        // the GUI thread.
        connect(mpSimu, &EmissionsModelSimu::sendLineChartData, mpRealTimeChart.get(),
                &EmissionsRealTimeChartWidget::queueLineChartData, Qt::DirectConnection);
    }
    // Each lookup may fail: no manager, no such model, or a network part of another type. The live
    // chart is then simply not told about loaded networks.
    IKovaModel* model = gpModelManager ? gpModelManager->findModel(ModelTypes::emissionsModel) : nullptr;
    if (auto* net = model ? dynamic_cast<EmissionsModelNet*>(model->modelNet()) : nullptr)
        connect(net, &EmissionsModelNet::sendLoadNetEnd, mpRealTimeChart.get(),
                &EmissionsRealTimeChartWidget::afterLoadNet);

    // Without a tool bar the windows remain, but no menu, action or map tool is made, so action()
    // finds nothing and startAreaTool() returns at once.
    mpToolBar = gui->addToolBar(QStringLiteral("emissions"));
    if (!mpToolBar)
        return;
    mpToolBar->setToolTip(gModelWords.mEmissions108);
    mpToolBar->setWindowTitle(gModelWords.mEmissions108);
    QMenu* netMenu = gui->netMenu();
    mpMenu = new QMenu(gModelWords.mEmissions108, netMenu);
    if (netMenu) {
        // The submenu goes in front of the first separator of the network menu. If there is none,
        // separator stays null and insertMenu() appends the submenu at the end.
        QAction* separator = nullptr;
        for (QAction* a : netMenu->actions())
            if (a->isSeparator()) {
                separator = a;
                break;
            }
        netMenu->insertMenu(separator, mpMenu);
    }

    // One row describes one action. The text is held by reference, which is enough because the
    // table is used only inside init(); the effect is copied into the signal connection and so
    // outlives the table.
    struct Row
    {
        const char* objectName;
        const QString& text;
        const char* icon;
        bool onToolBar;
        bool offInRuns;
        std::function<void()> effect;
    };
    // Captures the bare window pointer. This holds because the connections have this object as
    // context and the windows are owned by it.
    const auto shower = [](QWidget* window) { return [window] { window->show(); }; };
    const Row rows[] = {
        {"actionBaseConfigs", gModelWords.mEmissions109, "", false, true, shower(mpBaseConfig.get())},
        {"actionLineConfigs", gModelWords.mEmissions110, "", false, true, shower(mpLineConfig.get())},
        {"actionHeatMapConfigs", gModelWords.mEmissions111, ":/EmissionsModel/resource/heatMap.png", false, true,
         shower(mpHeatMapConfig.get())},
        {"actionEvaluateArea", gModelWords.mEmissions112, ":/EmissionsModel/resource/emSelect.svg", true, true,
         [this] { startAreaTool(); }},
        {"actionEmissionRealTimeChart", gModelWords.mEmissions113, ":/EmissionsModel/resource/emission.svg", true,
         false, shower(mpRealTimeChart.get())},
        {"actionEmissionResult", gModelWords.mEmissions114, "", false, true, shower(mpResultChart.get())},
        {"actionEmissionTraCal", gModelWords.mEmissions115, "", false, true, shower(mpTraCalChart.get())},
    };
    // The actions belong to the tool bar's parent, or to the tool bar if it has none, and not to
    // this object. They can therefore disappear first, which is why the lists store QPointers.
    QWidget* owner = mpToolBar->parentWidget() ? mpToolBar->parentWidget() : mpToolBar.data();
    for (const Row& row : rows) {
        const QString iconPath = QLatin1String(row.icon);
        auto* action = new QAction(iconPath.isEmpty() ? QIcon() : QIcon(iconPath), row.text, owner);
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        if (row.onToolBar)
            mpToolBar->addAction(action);
        mpMenu->addAction(action);
        mAllActions.append(action);
        // The live chart is the one row with offInRuns false, so its window can still be opened
        // while a simulation runs.
        if (row.offInRuns)
            mActions.append(action);
        connect(action, &QAction::triggered, this, row.effect);
    }
    // Looked up by object name, so this string must stay equal to the one in the table. It has to
    // follow the loop that fills mAllActions.
    emissionsState().areaAction = action(QStringLiteral("actionEvaluateArea"));
    mpAreaTool = std::make_unique<GMapToolEditEvaluateArea>(true);
    mpAreaTool->setAction(emissionsState().areaAction);
    if (netMenu)
        netMenu->addSeparator();

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, gModelWords.mEmissions108,
                                       QStringLiteral("__showtoolbar_emission"), ToolBarConfigRule::EntryCheckable);
    // The callback checks both pointers because the host may already have deleted the menu or the
    // tool bar when the switch is operated.
    mpSwitchEntry = bindModelSwitch(this, gui->pluginMenu(), gModelWords.mEmissions108, ModelTypes::emissionsModel,
                                    QStringLiteral("emissionsModel"), [this](bool on) {
                                        if (mpMenu)
                                            mpMenu->setEnabled(on);
                                        if (mpToolBar)
                                            mpToolBar->setEnabled(on);
                                    });
}

QAction* EmissionsModelGui::action(const QString& objectName) const
{
    for (QAction* a : liveActions(mAllActions))
        if (a->objectName() == objectName)
            return a;
    return nullptr;
}

// Does nothing unless the view, the tool and the shared action all exist. The action was created
// non-checkable, and setChecked() has no effect on such an action, so setCheckable(true) must come
// first. The cursor is set last, so the arrow replaces any cursor chosen while the tool was being
// activated.
void EmissionsModelGui::startAreaTool()
{
    GraphicsView* view = gpView;
    QAction* areaAction = emissionsState().areaAction;
    if (!view || !mpAreaTool || !areaAction)
        return;
    view->setMapTool(mpAreaTool.get()); // deactivates the previous tool and activates this one
    areaAction->setCheckable(true);
    areaAction->setChecked(true);
    if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
        gui->checkToolButtons(false, areaAction);
    view->setCursor(Qt::ArrowCursor);
}

QList<QAction*> EmissionsModelGui::actions()
{
    return liveActions(mActions);
}

void EmissionsModelGui::beforeStartSim()
{
    setActionsEnabled(false);
    // With the calculation on but the line chart off only the live chart window stays empty, which
    // a run may well want: the window's status bar says so.
    const EmissionsState& state = emissionsState();
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    QStatusBar* bar = gui ? gui->statusBar() : nullptr;
    // No timeout is passed, so the message stays until another one replaces it or the bar is
    // cleared.
    if (bar && state.openEmissions && !state.lineChart.isOpen)
        bar->showMessage(gModelWords.mEmissionsLineChartOff);
}

void EmissionsModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

// Works on actions(), that is on mActions, so the live chart action keeps its state both when a
// run starts and when it stops.
void EmissionsModelGui::setActionsEnabled(bool enabled)
{
    for (QAction* a : actions())
        a->setEnabled(enabled);
}

namespace {
std::unique_ptr<IModelGui> makeEmissionsModelGui(IKovaModel& model)
{
    // The cast is unchecked. It relies on this factory being registered for emissionsModel only,
    // whose simulation part has this type.
    auto* simu = static_cast<EmissionsModelSimu*>(model.modelSimu());
    auto gui = std::make_unique<EmissionsModelGui>(simu);
    ModelParts::connectRunSignals(simu, gui.get());
    return gui;
}

// A namespace-scope object, constructed during static initialisation, so the factory is registered
// for its model type without an explicit call.
const ModelGuiRegistration emissionsModelGuiRegistration(ModelTypes::emissionsModel, makeEmissionsModelGui);
} // namespace
