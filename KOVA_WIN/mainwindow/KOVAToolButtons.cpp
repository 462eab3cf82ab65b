// The map-tool actions as one group of radio buttons, the status hint of the command slots, the
// "查看" toggles, the undo button and leaving the view's map tool (the tools and their modes are
// MapToolController's).
#include "KOVA.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "CustomerGui.h"
#include "GDecisionPoint.h"
#include "GMapTool.h"
#include "GMapToolRun.h"
#include "GRouting.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "HeadlessHost.h"
#include "IKovaModel.h"
#include "IModelGui.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "MapToolController.h"
#include "MenuScrollableProxyStyle.h"

namespace {

using FormAction = QAction* Ui_KOVAClass::*;

// The mode buttons, checked and unchecked together.
const FormAction kModeButtons[] = {
    &Ui_KOVAClass::actionPan,
    &Ui_KOVAClass::actionSelectRectangle,
    &Ui_KOVAClass::actionCalcDistance,
    &Ui_KOVAClass::actionCalculateScale,
    &Ui_KOVAClass::actionAddVertex,
    &Ui_KOVAClass::actionCreateGLink,
    &Ui_KOVAClass::actionCreateConnector,
    &Ui_KOVAClass::actionDeleteRoute,
    &Ui_KOVAClass::actionNewDeciPoint,
    &Ui_KOVAClass::actionNewRoute,
    &Ui_KOVAClass::actionGudeArrowEditor,
    &Ui_KOVAClass::actionRun,
    &Ui_KOVAClass::actionStepSimu,
    &Ui_KOVAClass::actionNewDeparturePoint,
    &Ui_KOVAClass::actionSignalLamp,
    &Ui_KOVAClass::actionDrivInfoCollecter,
    &Ui_KOVAClass::actionQueueCounter,
    &Ui_KOVAClass::actionTravelDetector,
    &Ui_KOVAClass::actionDetectorEditor,
    &Ui_KOVAClass::actionReduceSpeedArea,
    &Ui_KOVAClass::actionBusStation,
    &Ui_KOVAClass::actionBusLine,
    &Ui_KOVAClass::actionCutGLink,
    &Ui_KOVAClass::actionAccidentZone,
    &Ui_KOVAClass::actionInteractionSetting,
    &Ui_KOVAClass::actionRectPdArea,
    &Ui_KOVAClass::actionEllipsePdArea,
    &Ui_KOVAClass::actionTrianglePdArea,
    &Ui_KOVAClass::actionFanShapePdArea,
    &Ui_KOVAClass::actionPolygonArea,
    &Ui_KOVAClass::actionSideWalk,
    &Ui_KOVAClass::actionCrossWalk,
    &Ui_KOVAClass::actionQueueRegionArea,
    &Ui_KOVAClass::actionPedestrianGenerator,
    &Ui_KOVAClass::actionPedestrianPath,
    &Ui_KOVAClass::actionPedestrianPathEndPoint,
    &Ui_KOVAClass::actionPedestrianDecisionPoint,
    &Ui_KOVAClass::action_signalControlScheme,
};

// Gives the plugin's buttons, or an empty list without a plugin or its GUI part, so callers can
// loop without a test. The list is asked for anew at each call and can hold null entries, which
// checkToolButtons skips.
QList<QAction*> pluginActions()
{
    KovaPlugin* plugin = HeadlessHost::plugin();
    if (plugin && plugin->customerGui())
        return plugin->customerGui()->actions();
    return {};
}

QList<QAction*> modelActions()
{
    IKovaModel* models = HeadlessHost::models();
    if (models && models->modelGui())
        return models->modelGui()->actions();
    return {};
}

} // namespace

// Has to run before the buttons can show a checked state. The two actions left out keep whatever
// the form gives them, although checkToolButtons still passes them its state.
void KOVA::checkableToolButtons()
{
    for (FormAction a : kModeButtons) {
        if (a != &Ui_KOVAClass::actionCalcDistance && a != &Ui_KOVAClass::action_signalControlScheme)
            (ui.*a)->setCheckable(true);
    }
    ui.actionLayer->setCheckable(true);
}

void KOVA::checkToolButtons(bool checked)
{
    checkToolButtons(checked, nullptr);
}

// Puts the whole group into one state and clears what the previous mode left behind. A mode
// command calls it first and then checks its own button, as panMode does; in the other order its
// button would be cleared again. setChecked emits toggled() but not triggered(), so slots
// connected to triggered() do not run from here.
void KOVA::checkToolButtons(bool checked, QAction* pException)
{
    // Ends hand panning or the rubber band. panMode and selectRanctangleMode set their own drag
    // mode after this call for that reason.
    if (mpView)
        mpView->setDragMode(QGraphicsView::NoDrag);
    // pException is not consulted for the form's buttons; it only spares plugin and model actions.
    for (FormAction a : kModeButtons)
        (ui.*a)->setChecked(checked);
    for (QAction* a : pluginActions()) {
        if (a && (!pException || a != pException))
            a->setChecked(checked);
    }
    for (QAction* a : modelActions()) {
        if (!a)
            continue;
        // Unlike a plugin's exception, which is merely left alone, a model's one is also announced
        // in the status bar and recorded as the triggered action.
        if (pException && a == pException)
            messageToolButton(a);
        else
            a->setChecked(checked);
    }
    // Selection marks of decision points and their routings go whatever the value of checked, so
    // the next mode starts without them.
    if (gpScene) {
        for (GDecisionPoint* point : gpScene->mlGDecisionPoint) {
            point->setSelected(false);
            for (GRouting* routing : point->mlGRouting)
                routing->selectGLinkAndGConnector(false);
        }
    }
    if (mpView)
        mpView->mpCurrentItem = nullptr;
}

void KOVA::doCheckToolButtons(bool checked)
{
    checkToolButtons(checked);
}

void KOVA::setActionTriggered(QAction* pAction)
{
    mpActionTriggered = pAction;
}

QAction* KOVA::actionTriggered()
{
    return mpActionTriggered;
}

// Command slots call this last, after checking their button and installing their tool, because the
// branches test that state: an actionPan not yet checked would miss its panning hint. A null
// sender, or one that is not an action, clears the message and records null.
void KOVA::messageToolButton(QObject* sender)
{
    QAction* action = qobject_cast<QAction*>(sender);
    // A map tool that became active says how it is used; other commands name themselves.
    GMapTool* tool = action ? mpMapTools->mapToolFor(action) : nullptr;
    if (tool && mpView && mpView->mapTool() == tool && !qobject_cast<GMapToolRun*>(tool))
        ui.statusBar->showMessage(MapToolController::mapToolHint(action));
    else if (action && action->isChecked() && (action == ui.actionPan || action == ui.actionSelectRectangle))
        ui.statusBar->showMessage(tr("%1：%2").arg(action->toolTip(), action == ui.actionPan
                                                                         ? tr("按住左键拖动平移视图")
                                                                         : tr("按住左键拉出矩形，选中完全落在其中的对象")));
    else if (action && action->isCheckable())
        ui.statusBar->showMessage(tr("菜单或工具栏选项：%1").arg(action->toolTip()));
    else
        ui.statusBar->showMessage(QString());
    setActionTriggered(action);
}

// isVisible() is false for a bar whose window is not shown, so the ticks match the bars only once
// the window is on screen.
void KOVA::checkToolBarStatus()
{
    ui.actionToolFile->setChecked(ui.fileToolBar->isVisible());
    ui.actionToolOper->setChecked(ui.operToolBar->isVisible());
    ui.actionToolNetEdit->setChecked(ui.netToolBar->isVisible());
    ui.actionToolOperInfo->setChecked(ui.operInfoToolBar->isVisible());
    ui.actionToolNetConfig->setChecked(ui.systemToolBar->isVisible());
    ui.actionToolSimu->setChecked(ui.simuToolBar->isVisible());
    ui.actionToolPedestrian->setChecked(ui.pedestrianToolBar->isVisible());
}

// Builds the undo button with two parts: a click triggers actionOperBack, the arrow opens the
// history menu.
void KOVA::initToolButton()
{
    ui.operInfoToolBar->clear();
    mpOperBackButton = new QToolButton();
    mpOperBackButton->setPopupMode(QToolButton::MenuButtonPopup);
    mpOperBackMenu = new QMenu();
    // The style is a child of the window; the destructor deletes the menu before the children go.
    MenuScrollableProxyStyle* style = new MenuScrollableProxyStyle();
    style->setParent(this);
    mpOperBackMenu->setStyle(style);
    mpOperBackButton->setMenu(mpOperBackMenu);
    // The platform's undo key (Ctrl+Z here) beside the view's Ctrl+Backspace. There is no redo.
    ui.actionOperBack->setShortcuts(QKeySequence::Undo);
    mpOperBackButton->setDefaultAction(ui.actionOperBack);
    // The tool bar takes ownership of the button. checkOperInfo returns early while this bar has
    // no actions, so the history depends on this line.
    ui.operInfoToolBar->addWidget(mpOperBackButton);
    // The menu starts empty and is refilled each time it is about to open, so it lists the records
    // of that moment.
    connect(mpOperBackMenu, SIGNAL(aboutToShow()), this, SLOT(checkOperInfo()));
    mpOperBackMenu->setTitle(tr("撤回"));
    mpOperBackMenu->setIcon(ui.actionOperBack->icon());
    // The same menu object also becomes a submenu of the edit menu, so both places show one
    // history and are enabled together by refreshDisplay.
    QMenu* editMenu = gpKovaInterface && gpKovaInterface->guiInterface() ? gpKovaInterface->guiInterface()->editorMenu()
                                                                         : ui.editorMenu;
    if (editMenu)
        editMenu->insertMenu(ui.actionCalcDistance, mpOperBackMenu);
}

// Also called directly, on Esc and after a network is read; sender() is then whatever signal is
// being handled, or null.
void KOVA::nullGMapTool()
{
    mpMapTools->leaveMapTool(sender());
}
