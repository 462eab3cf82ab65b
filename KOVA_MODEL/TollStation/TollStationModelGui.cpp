/*
 * Builds the toll tool bar, the toll menu and the toll route submenu in the host's main window and
 * enables or disables their actions around a run. One table of rows drives it: each row becomes a
 * single action that is shared by the tool bar and one menu, so changing its state shows in both
 * places. Without a host interface or a tool bar, init stops early and the menus stay unset.
 */
#include "TollStationModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GuiInterface.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"

namespace {
const QString kToolBarKey = QStringLiteral("__showtoolbar_junction"); // shared with the junction tool bar

// The text is a reference into the global word table, so a row copies no string; the rows are
// needed only while init runs.
struct ActionRow
{
    const char* objectName;
    const QString& text;
    const char* icon;
    bool mapTool; // placed in the routing submenu, else in the toll menu
};
} // namespace

TollStationModelGui::~TollStationModelGui()
{
    // The toll lane list window and the distribution window: not built yet (they will be owned here).
}

void TollStationModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    if (!gui)
        return;
    mpToolBar = gui->addToolBar(QStringLiteral("tollStation"));
    if (!mpToolBar)
        return;
    mpToolBar->setToolTip(gModelWords.mToll057);
    mpToolBar->setWindowTitle(gModelWords.mToll057);

    QMenu* netMenu = gui->netMenu();
    mpTollMenu = new QMenu(gModelWords.mToll057, netMenu);
    if (netMenu) {
        QAction* firstSeparator = nullptr;
        // The toll menu goes in front of the first separator, at the end of the first group. With
        // no separator the pointer stays null, and insertMenu then appends.
        for (QAction* action : netMenu->actions()) {
            if (action->isSeparator()) {
                firstSeparator = action;
                break;
            }
        }
        netMenu->insertMenu(firstSeparator, mpTollMenu);
    }
    if (QMenu* routing = gui->routingMenu())
        mpRoutingMenu = routing->addMenu(tr("收费路径"));

    const ActionRow rows[] = {
        {"actionTollStation", gModelWords.mToll058, ":/TollStation/resource/tollLane.png", false},
        {"actionDeciPoint", gModelWords.mToll059, ":/TollStation/resource/tollDeci.png", true},
        {"actionDeciRouting", gModelWords.mToll060, ":/TollStation/resource/addrouting.png", true},
        {"actionDeciDelRouting", gModelWords.mToll061, ":/TollStation/resource/delrouting.png", true},
        {"actionTollTimeDis", gModelWords.mToll062, ":/TollStation/resource/waitTime3.svg", false},
        {"actionTollLaneList", gModelWords.mToll063, ":/TollStation/resource/tolllaneList.png", false},
    };
    // The actions belong to the tool bar's parent where there is one, so they do not die with the
    // tool bar alone.
    QObject* actionParent = mpToolBar->parentWidget() ? static_cast<QObject*>(mpToolBar->parentWidget())
                                                      : static_cast<QObject*>(mpToolBar.data());
    for (const ActionRow& row : rows) {
        auto* action = new QAction(QIcon(QLatin1String(row.icon)), row.text, actionParent);
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        mpToolBar->addAction(action);
        mActions.append(action);
        // Map tools (toll lanes, decision points, toll routes) and the two windows they open:
        // not built yet, so triggering an action does nothing.
        if (row.mapTool) {
            // Without a routing menu in the host, the map tools are reachable from the tool bar
            // only. For example, actionDeciPoint goes to the routing submenu and actionTollStation
            // to the toll menu.
            if (mpRoutingMenu)
                mpRoutingMenu->addAction(action);
        } else {
            mpTollMenu->addAction(action);
        }
    }
    if (netMenu)
        netMenu->addSeparator();

    mpViewEntry = bindToolBarViewEntry(this, gui->viewMenu(), mpToolBar, gModelWords.mToll057, kToolBarKey);
}

QToolBar* TollStationModelGui::toolBar() const
{
    return mpToolBar;
}

QMenu* TollStationModelGui::tollMenu() const
{
    return mpTollMenu;
}

QMenu* TollStationModelGui::routingMenu() const
{
    return mpRoutingMenu;
}

QAction* TollStationModelGui::viewEntry() const
{
    return mpViewEntry;
}

QList<QAction*> TollStationModelGui::actions()
{
    return liveActions(mActions);
}

void TollStationModelGui::beforeStartSim()
{
    // Keeps the toll actions from being triggered while a run goes; afterStopSim must follow to
    // give them back.
    setActionsEnabled(false);
}

void TollStationModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

void TollStationModelGui::setActionsEnabled(bool enabled)
{
    for (QAction* action : actions())
        action->setEnabled(enabled);
}
