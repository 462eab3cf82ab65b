/*
 * Builds the toll station's tool bar, menus and actions inside the host's main window and connects
 * each action to what it starts. A table in init drives the work: each row becomes an action,
 * which gets either a map tool owned by this part or a window opened on demand. The windows are
 * held through guarded pointers because their parent may delete them first. init must run before
 * the menus can be used, and it stops early when the host offers no GUI or no tool bar.
 */
#include "TollStationModelGui.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KOVA_MODEL_Words.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelActionSupport.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ParkingTimeDisWin.h"
#include "TollLaneListWin.h"
#include "TollMapTools.h"
#include "TollRouteTools.h"
#include "TollStationModelSimu.h"

namespace {
const QString kToolBarKey = QStringLiteral("__showtoolbar_junction"); // shared with the junction tool bar

// One line of the table in init. The text is a reference to a member of gModelWords, so a row
// copies no string and must not outlive those words.
struct ActionRow
{
    const char* objectName;
    const QString& text;
    const char* icon;
    bool mapTool; // placed in the routing submenu, else in the toll menu
};
} // namespace

ParkingTimeDisWin* TollStationModelGui::distributionWindow() const
{
    return mpDistributionWin;
}

TollLaneListWin* TollStationModelGui::laneListWindow() const
{
    return mpLaneListWin;
}

TollStationModelGui::TollStationModelGui() = default;

// A guarded pointer turns null when the main window has already deleted its child, and deleting
// null does nothing, so neither order of destruction deletes a window twice.
TollStationModelGui::~TollStationModelGui()
{
    delete mpDistributionWin.data();
    delete mpLaneListWin.data();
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
        // The toll menu goes in front of the first separator. Without a separator the pointer
        // stays null, and insertMenu then appends the menu at the end.
        QAction* firstSeparator = nullptr;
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

    // The order of the rows is the order in which actions are created and added to their menus.
    // The object names are also the keys compared below and in openWindow, so a renamed row needs
    // the same change there.
    const ActionRow rows[] = {
        {"actionTollStation", gModelWords.mToll058, ":/TollStation/resource/tollLane.png", false},
        {"actionDeciPoint", gModelWords.mToll059, ":/TollStation/resource/tollDeci.png", true},
        {"actionDeciRouting", gModelWords.mToll060, ":/TollStation/resource/addrouting.png", true},
        {"actionDeciDelRouting", gModelWords.mToll061, ":/TollStation/resource/delrouting.png", true},
        {"actionTollTimeDis", gModelWords.mToll062, ":/TollStation/resource/waitTime3.svg", false},
        {"actionTollLaneList", gModelWords.mToll063, ":/TollStation/resource/tolllaneList.png", false},
    };
    // The actions belong to the tool bar's parent widget if it has one, else to the tool bar
    // itself. The casts give both branches of the conditional one common type.
    QObject* actionParent = mpToolBar->parentWidget() ? static_cast<QObject*>(mpToolBar->parentWidget())
                                                      : static_cast<QObject*>(mpToolBar.data());
    for (const ActionRow& row : rows) {
        QAction* action = addToolBarAction(actionParent, row.objectName, row.text, row.icon);
        // Stays null for the two rows that open a window; that is how the connection below is
        // chosen.
        GMapTool* tool = nullptr;
        if (action->objectName() == QLatin1String("actionTollStation")) {
            mpObjectTool = std::make_unique<GMapToolEdit>();
            tool = mpObjectTool.get();
        } else if (action->objectName() == QLatin1String("actionDeciPoint")) {
            mpDecisionPointTool = std::make_unique<GMapToolEditPoint>();
            tool = mpDecisionPointTool.get();
        } else if (action->objectName() == QLatin1String("actionDeciRouting")) {
            mpAddRouteTool = std::make_unique<GMapToolEditTollRouter>(true);
            tool = mpAddRouteTool.get();
        } else if (action->objectName() == QLatin1String("actionDeciDelRouting")) {
            mpDelRouteTool = std::make_unique<GMapToolDelTollRouter>(true);
            tool = mpDelRouteTool.get();
        }
        if (tool) {
            bindActionToMapTool(this, action, tool);
        } else {
            // With this part as the context object, the connection ends when the part is
            // destroyed, so the lambda cannot run on a dead object.
            connect(action, &QAction::triggered, this, [this, action] { openWindow(action); });
        }
        // The flag decides only the menu, not whether a tool exists: actionTollStation has a map
        // tool but carries false, so it lands in the toll menu. Without a routing menu the flagged
        // actions are left out of the menus.
        if (row.mapTool) {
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

// Any action other than actionTollTimeDis opens the lane list, so a further window action needs
// its own branch here. The member function passed along is the one that reloads that window's
// content.
void TollStationModelGui::openWindow(QAction* action)
{
    markActionInUse(action);
    if (action->objectName() == QLatin1String("actionTollTimeDis"))
        showWindow(mpDistributionWin, &ParkingTimeDisWin::loadData);
    else
        showWindow(mpLaneListWin, &TollLaneListWin::refreshView);
}

QMenu* TollStationModelGui::tollMenu() const
{
    return mpTollMenu;
}

namespace {
// The toll GUI part hears of a run's start and stop on the thread that starts and stops it.
const ModelGuiRegistration
    tollStationGuiRegistration(ModelTypes::tollStation,
                               makeGuiJoinedToRun<TollStationModelSimu, TollStationModelGui, Qt::DirectConnection>);
} // namespace
