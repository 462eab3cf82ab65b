/*
 * Builds the junction model's share of the main window and owns the windows opened from it. init
 * does the construction in one pass: first the windows, then their connections to the model's
 * simulation and network parts, and last the tool bar, menus and actions that open them. Some
 * windows are also published through global pointers, which the hooks filled at the end of the
 * file read at call time, so the destructor has to withdraw them. During a run the actions held in
 * mActions are disabled. Static initialisers register the GUI factory and fill the hooks before
 * any instance exists.
 */
#include "JunctionModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GMapToolEditJunctionArea.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "JunctionBuildPathEditor.h"
#include "JunctionBuildPathFlowBaseEditor.h"
#include "JunctionBuildPathFlowResultWidget.h"
#include "JunctionBuildPathResultWidget.h"
#include "JunctionChartConfigEditor.h"
#include "JunctionEvaluationConfigEditor.h"
#include "JunctionEvaluationResultEditor.h"
#include "JunctionHeatMapConfigEditor.h"
#include "JunctionModelNet.h"
#include "JunctionModelSimu.h"
#include "JunctionRealTimeChartWidget.h"
#include "JunctionWindowHooks.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "ModelActionSupport.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelTypes.h"
#include "SimulateConfiguration.h"

namespace {
const QString kJunctionToolBarKey = QStringLiteral("__showtoolbar_junction");
const QString kJunctionModelKey = QStringLiteral("junctionModel");

} // namespace

JunctionModelGui::JunctionModelGui() = default;

// The body runs before the unique_ptr members are destroyed, so the hooks find null instead of a
// deleted window. A global is reset only while it still names this object's window; one that
// another instance has published stays. If init never ran, the owned pointers are null and the
// comparisons do no harm.
JunctionModelGui::~JunctionModelGui()
{
    if (gpJunctionBuildPathEditor == mpBuildPathEditor.get())
        gpJunctionBuildPathEditor = nullptr;
    if (gpJunctionBuildPathResultWidget == mpBuildPathResult.get())
        gpJunctionBuildPathResultWidget = nullptr;
    if (gpJunctionBuildPathFlowResultWidget == mpPathFlowResult.get())
        gpJunctionBuildPathFlowResultWidget = nullptr;
    if (gpJunctionRealTimeChartWidget == mpLiveCharts.get())
        gpJunctionRealTimeChartWidget = nullptr;
    if (gpJunctionHeatMapEditor == mpHeatMapConfig.get())
        gpJunctionHeatMapEditor = nullptr;
    // startAreaTool gave the view a plain pointer to the tool, so an active tool must be taken out
    // of the view before mpAreaTool deletes it.
    if (mpAreaTool && gpView && gpView->mapTool() == mpAreaTool.get())
        gpView->unsetMapTool(mpAreaTool.get());
}

// Taking the two menus out and inserting them again directly before the separator makes them the
// last ones in front of it. For example edit, evaluation, X, separator becomes X, edit,
// evaluation, separator. Running it twice gives the same order.
void JunctionModelGui::moveMenusBehindTheOthers(QMenu* netMenu)
{
    if (!mpEditMenu || !netMenu)
        return;
    // init creates both menus together with the same parent, so the test of mpEditMenu above
    // stands for both.
    for (QMenu* menu : {mpEditMenu.data(), mpEvaluationMenu.data()})
        netMenu->removeAction(menu->menuAction());
    // Both menus go before the same separator, so the one inserted second ends up behind the
    // first. With a null separator QMenu::insertMenu appends at the end of the menu.
    QAction* separator = firstMenuSeparator(netMenu);
    for (QMenu* menu : {mpEditMenu.data(), mpEvaluationMenu.data()})
        netMenu->insertMenu(separator, menu);
}

void JunctionModelGui::init(bool)
{
    // The tool bar doubles as the mark that init has already run: while it exists, another call
    // changes nothing, so actions and connections are not made twice.
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (!gui || mpToolBar)
        return;
    // The windows are made here, not at construction: without a main window (a script, a headless
    // run) the model exists without any widget.
    mpEvaluationConfig = std::make_unique<JunctionEvaluationConfigEditor>();
    mpBuildPathEditor = std::make_unique<JunctionBuildPathEditor>();
    mpBuildPathResult = std::make_unique<JunctionBuildPathResultWidget>();
    // The editor gets a plain pointer while both windows belong to this object. Members are
    // destroyed in reverse order of declaration, so the result window goes before the editor that
    // refers to it. The path flow pair below follows the same pattern.
    mpBuildPathEditor->setResultWidget(mpBuildPathResult.get());
    gpJunctionBuildPathEditor = mpBuildPathEditor.get();
    gpJunctionBuildPathResultWidget = mpBuildPathResult.get();
    mpPathFlowDialog = std::make_unique<JunctionBuildPathFlowBaseEditor>();
    mpPathFlowResult = std::make_unique<JunctionBuildPathFlowResultWidget>();
    mpPathFlowDialog->setResultWidget(mpPathFlowResult.get());
    gpJunctionBuildPathFlowResultWidget = mpPathFlowResult.get();
    mpResultEditor = std::make_unique<JunctionEvaluationResultEditor>();
    mpLiveCharts = std::make_unique<JunctionRealTimeChartWidget>();
    gpJunctionRealTimeChartWidget = mpLiveCharts.get();
    mpLineChartConfig = std::make_unique<JunctionLineChartConfigEditior>();
    mpBarChartConfig = std::make_unique<JunctionBarChartConfigEditior>();
    mpHeatMapConfig = std::make_unique<JunctionHeatMapConfigEditior>();
    gpJunctionHeatMapEditor = mpHeatMapConfig.get();
    // The live charts and the heat map follow the runs of the model's simulation part.
    IKovaModel* model = gpModelManager ? gpModelManager->findModel(ModelTypes::junctionModel) : nullptr;
    // The simulation part is looked up once, here. If the model manager does not know the model
    // yet, or the part has another type, the windows still open but receive no start or stop of a
    // run, and nothing connects them later.
    if (auto* simu = model ? dynamic_cast<JunctionModelSimu*>(model->modelSimu()) : nullptr) {
        connect(simu, &JunctionModelSimu::beforeSimulateStart, mpLiveCharts.get(),
                &JunctionRealTimeChartWidget::beforeSimStart);
        connect(simu, &JunctionModelSimu::afterSimulateStop, mpLiveCharts.get(),
                &JunctionRealTimeChartWidget::afterSimEnd);
        connect(simu, &JunctionModelSimu::beforeSimulateStart, mpHeatMapConfig.get(),
                &JunctionHeatMapConfigEditior::beforeSimStart);
        connect(simu, &JunctionModelSimu::afterSimulateStop, mpHeatMapConfig.get(),
                &JunctionHeatMapConfigEditior::afterSimEnd);
    }
    if (auto* net = model ? dynamic_cast<JunctionModelNet*>(model->modelNet()) : nullptr)
        connect(net, &JunctionModelNet::sendLoadNetEnd, mpLiveCharts.get(), &JunctionRealTimeChartWidget::afterLoadNet);
    // If the host gives no tool bar, init ends here: the windows and their global pointers exist,
    // but there are no menus or actions to open them, and mActions stays empty.
    mpToolBar = gui->addToolBar(QStringLiteral("junction"));
    if (!mpToolBar)
        return;
    mpToolBar->setToolTip(gModelWords.mJunction174);
    mpToolBar->setWindowTitle(gModelWords.mJunction174);

    QMenu* netMenu = gui->netMenu();
    mpEditMenu = new QMenu(QStringLiteral("编辑交叉口节点"), netMenu);
    mpEvaluationMenu = new QMenu(QStringLiteral("交叉口节点评价"), netMenu);
    if (netMenu) {
        QAction* separator = firstMenuSeparator(netMenu);
        netMenu->insertMenu(separator, mpEditMenu);
        netMenu->insertMenu(separator, mpEvaluationMenu);
    }

    // text is a reference into gModelWords, not a copy; this is sufficient because the rows are
    // used only inside init.
    struct Row
    {
        const char* objectName;
        const QString& text;
        const char* icon;
        QMenu* menu;
    };
    // The order of the rows is the order on the tool bar and within each menu. The first row must
    // stay the junction-area action, because mActions.first() is taken for it below. The object
    // names are compared again further down to find the window to open, so a name must be changed
    // in both places.
    const Row rows[] = {
        {"JunctionToolBar", gModelWords.mJunction183, ":/JunctionModel/resource/junctionIcon4.svg", mpEditMenu},
        {"BuildPathConfig", gModelWords.mJunction176, "", mpEditMenu},
        {"BuildPathFlowConfig", gModelWords.mJunction177, "", mpEditMenu},
        {"JunctionEvaluationConfig", gModelWords.mJunction178, "", mpEvaluationMenu},
        {"JunctionLineConfig", gModelWords.mJunction179, ":/JunctionModel/resource/LineChart.png", mpEvaluationMenu},
        {"JunctionBarConfig", gModelWords.mJunction180, ":/JunctionModel/resource/junction.svg", mpEvaluationMenu},
        {"JunctionHeatMap", gModelWords.mJunction181, ":/JunctionModel/resource/HeatMapChart.png", mpEvaluationMenu},
        {"JunctionChart", gModelWords.mJunction182, ":/JunctionModel/resource/junction.svg", mpEvaluationMenu},
        {"JunctionEvaluationResultEditor", gModelWords.mJunction184, ":/JunctionModel/resource/junction.svg",
         mpEvaluationMenu},
    };
    for (const Row& row : rows) {
        const QString iconPath = QLatin1String(row.icon);
        // The tool bar is the parent and deletes the action; the menu only shows the same object.
        // Enabling or disabling it therefore takes effect in both places at once.
        auto* action = new QAction(iconPath.isEmpty() ? QIcon() : QIcon(iconPath), row.text, mpToolBar);
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        mpToolBar->addAction(action);
        row.menu->addAction(action);
        if (action->objectName() != QLatin1String("JunctionChart")) // the live charts stay open in a run
            mActions.append(action);
    }
    // Relies on the first row having gone into mActions, which holds for any row not named
    // JunctionChart.
    mpAreaAction = mActions.first();
    setJunctionAreaAction(mpAreaAction);
    mpAreaTool = std::make_unique<GMapToolEditJunctionArea>(true);
    mpAreaTool->setAction(mpAreaAction);
    connect(mpAreaAction, &QAction::triggered, this, [this] { startAreaTool(); });
    // actions() leaves out the live-chart action, which is why that one is connected separately
    // from the tool bar's own list below. The junction-area action matches none of these names, as
    // it was connected above. An action whose name matches no branch does nothing when clicked.
    for (QAction* action : actions()) {
        if (action->objectName() == QLatin1String("JunctionEvaluationConfig"))
            connect(action, &QAction::triggered, mpEvaluationConfig.get(), &JunctionEvaluationConfigEditor::showEditor);
        else if (action->objectName() == QLatin1String("BuildPathConfig"))
            connect(action, &QAction::triggered, mpBuildPathEditor.get(), &JunctionBuildPathEditor::open);
        else if (action->objectName() == QLatin1String("BuildPathFlowConfig"))
            connect(action, &QAction::triggered, mpPathFlowDialog.get(), &JunctionBuildPathFlowBaseEditor::showDialog);
        else if (action->objectName() == QLatin1String("JunctionEvaluationResultEditor"))
            connect(action, &QAction::triggered, mpResultEditor.get(), &JunctionEvaluationResultEditor::openWindow);
        else if (action->objectName() == QLatin1String("JunctionLineConfig"))
            connect(action, &QAction::triggered, mpLineChartConfig.get(), &QWidget::show);
        else if (action->objectName() == QLatin1String("JunctionBarConfig"))
            connect(action, &QAction::triggered, mpBarChartConfig.get(), &QWidget::show);
        else if (action->objectName() == QLatin1String("JunctionHeatMap"))
            connect(action, &QAction::triggered, mpHeatMapConfig.get(), &QWidget::show);
    }
    for (QAction* action : mpToolBar->actions())
        if (action->objectName() == QLatin1String("JunctionChart"))
            connect(action, &QAction::triggered, mpLiveCharts.get(), &QWidget::show);

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, gModelWords.mJunction174, kJunctionToolBarKey);

    // The switch acts on the tool bar and the edit menu, not on the evaluation menu. The pointers
    // are tested at each call because these widgets can be deleted by their parents before this
    // object goes.
    mpSwitchEntry = bindModelSwitch(this, gui->pluginMenu(), gModelWords.mJunction174, ModelTypes::junctionModel,
                                    kJunctionModelKey, [this](bool on) {
                                        if (mpToolBar)
                                            mpToolBar->setEnabled(on);
                                        if (mpEditMenu)
                                            mpEditMenu->setEnabled(on);
                                    });
}

// Makes the area tool the view's current map tool and then shows its action as pressed. Without a
// view it returns before touching the action, so the button does not look active with no tool
// behind it.
void JunctionModelGui::startAreaTool()
{
    GraphicsView* view = gpView;
    if (!view || !mpAreaTool)
        return;
    view->setMapTool(mpAreaTool.get()); // deactivates the previous tool and activates this one
    // init made the action uncheckable, so it has to become checkable before it can show a checked
    // state.
    mpAreaAction->setCheckable(true);
    mpAreaAction->setChecked(true);
    if (GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr)
        gui->checkToolButtons(false, mpAreaAction);
    view->setCursor(Qt::ArrowCursor);
}

// setActionsEnabled and init use the returned pointers without a null test, so the list may hold
// only actions that still exist; mActions itself keeps guarded pointers that turn null when the
// tool bar deletes an action.
QList<QAction*> JunctionModelGui::actions()
{
    return liveActions(mActions);
}

void JunctionModelGui::beforeStartSim()
{
    setActionsEnabled(false);
}

// Enables the whole list without regard to how each action stood before the run, since
// beforeStartSim records no earlier state.
void JunctionModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

void JunctionModelGui::setActionsEnabled(bool enabled)
{
    for (QAction* action : actions())
        action->setEnabled(enabled);
}

namespace {
// Its two menus go behind those the other models put in front of the network menu's separator.
void moveJunctionMenus(IModelGui* part, GuiInterface* gui)
{
    if (auto* junctionGui = dynamic_cast<JunctionModelGui*>(part))
        junctionGui->moveMenusBehindTheOthers(gui->netMenu());
}

// Constructed when the library is loaded. The last argument is the step that puts the junction
// menus behind those of the other models, so it has to run after those menus have been inserted.
const ModelGuiRegistration junctionModelGuiRegistration(ModelTypes::junctionModel,
                                                        makeGuiJoinedToRun<JunctionModelSimu, JunctionModelGui>,
                                                        moveJunctionMenus);

// The windows the network and simulation sides reach through their hooks.
JunctionModelGui* liveJunctionGui()
{
    // Looked up anew at each call, so a model that has gone gives null and no stale pointer is
    // kept. A model without a GUI part also gives null.
    IKovaModel* model = gpModelManager ? gpModelManager->findModel(ModelTypes::junctionModel) : nullptr;
    return model ? dynamic_cast<JunctionModelGui*>(model->modelGui()) : nullptr;
}

// The lambdas capture nothing and read the global pointers when they are called. They can
// therefore be filled before any window exists, and a call made without windows, as in a headless
// run, does nothing or returns false.
bool fillJunctionWindowHooks()
{
    JunctionWindowHooks& hooks = junctionWindowHooks();
    hooks.rebuildLiveCharts = [] {
        if (gpJunctionRealTimeChartWidget)
            gpJunctionRealTimeChartWidget->updateChartLayerout();
    };
    // The charts draw from the evaluation passed in, while the heat map is only told to apply its
    // colours. Either window may be absent without stopping the other.
    hooks.showEvaluation = [](const EvaluationHandOver& evaluation) {
        if (gpJunctionRealTimeChartWidget)
            gpJunctionRealTimeChartWidget->refreshCharts(evaluation);
        if (gpJunctionHeatMapEditor)
            gpJunctionHeatMapEditor->applyHeatMapColours();
    };
    // The result tells the caller whether a window took over the work; false means nothing was
    // applied.
    hooks.applyStaticPathsInWindow = [] {
        if (!gpJunctionBuildPathResultWidget)
            return false;
        gpJunctionBuildPathResultWidget->applyBuildPath();
        return true;
    };
    // The path flow dialog has no global pointer of its own, so it is reached through the live GUI
    // part. It is null until init has made the windows.
    hooks.applyPathFlowsInWindow = [] {
        JunctionModelGui* gui = liveJunctionGui();
        if (!gui || !gui->pathFlowDialog())
            return false;
        gui->pathFlowDialog()->applyBuildPathFlowResult();
        return true;
    };
    return true;
}

// The variable exists for its initialiser, which runs the filling once at load time.
const bool junctionWindowHooksFilled = fillJunctionWindowHooks();
} // namespace
