/*
 * Adds the tools model's three drawing tools, for lane-change restrictions, texts and pictures, to
 * the main window. init creates the tools first, then one action per tool from a small table,
 * places it in a toolbar and a menu and binds it to its tool. This part owns the tools, while the
 * actions belong to a widget of the window where there is one. The actions are disabled when a
 * simulation starts and enabled again when it stops.
 */
#include "ToolsModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GLimitLane.h"
#include "GMapNetImage.h"
#include "GMapNetText.h"
#include "GMapToolLimitLane.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelActionSupport.h"
#include "ModelGuiFactories.h"
#include "ModelToolBarSupport.h"
#include "RunSignalModelSimu.h"

ToolsModelGui::ToolsModelGui() = default;

// The body runs before the members are destroyed, so the tool pointers are still valid for
// comparison with the view's current tool. The action registered with GLimitLane is withdrawn here
// too, since that static setting would otherwise outlive this part.
ToolsModelGui::~ToolsModelGui()
{
    GLimitLane::setLimitLaneAction(nullptr);
    // The view must not keep a tool that goes with this part.
    if (gpView)
        for (GMapTool* tool : {static_cast<GMapTool*>(mpLimitLaneTool.get()), static_cast<GMapTool*>(mpTextTool.get()),
                               static_cast<GMapTool*>(mpImageTool.get())})
            if (tool && gpView->mapTool() == tool)
                gpView->unsetMapTool(tool);
}

void ToolsModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    // Without a user interface there is nothing to attach to. The second test makes a repeated
    // call harmless: new tools would replace the ones the existing actions are bound to, and each
    // button would appear twice.
    if (!gui || !mActions.isEmpty())
        return;
    QMenu* assistMenu = findSubMenu(gui->netMenu(), QStringLiteral("netAssistMenu"), false);
    QMenu* controlMenu = findSubMenu(gui->netMenu(), QStringLiteral("netTrafficControlMenu"), false);
    QToolBar* netBar = gui->netToolBar();
    QToolBar* operBar = gui->operToolBar();
    QAction* busStation = findToolBarAction(netBar, QStringLiteral("actionBusStation"));
    QAction* reduceSpeed = findToolBarAction(netBar, QStringLiteral("actionReduceSpeedArea"));
    QWidget* window = gui->mainWindow();

    // The tools must exist before the table below, which stores plain pointers to them.
    mpLimitLaneTool = std::make_unique<GMapToolLimitLane>();
    mpTextTool = std::make_unique<GMapNetText>(window);
    mpImageTool = std::make_unique<GMapNetImage>(window);
    const struct
    {
        const char* objectName;
        QString text;
        const char* icon;
        QToolBar* toolBar;
        QAction* before;
        QMenu* menu;
        GMapTool* tool;
    } rows[] = {
        {"addLimitLane", tr("限制变道"), ":/TollStation/resource/limitLane.svg", netBar, reduceSpeed, controlMenu,
         mpLimitLaneTool.get()},
        {"addNetText", tr("添加文字"), ":/TollStation/resource/AddFront.svg", operBar, busStation, assistMenu,
         mpTextTool.get()},
        {"addAddNetImg", tr("添加图片"), ":/TollStation/resource/AddImg.svg", operBar, busStation, assistMenu,
         mpImageTool.get()},
    };
    for (const auto& row : rows) {
        // The parent is the toolbar's parent widget if it has one, otherwise the main window, and
        // this object as the last resort. An action can thus be destroyed with the window while
        // this part still exists.
        QObject* parent = row.toolBar && row.toolBar->parentWidget()
                              ? static_cast<QObject*>(row.toolBar->parentWidget())
                          : window ? static_cast<QObject*>(window)
                                   : static_cast<QObject*>(this);
        auto* action = new QAction(QIcon(QLatin1String(row.icon)), row.text, parent);
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        insertActionBefore(row.toolBar, action, row.before);
        if (row.menu)
            row.menu->addAction(action);
        mActions.append(action);
        bindActionToMapTool(this, action, row.tool);
    }
    // Relies on the table order: the restriction action must stay the first row, or GLimitLane
    // would be given the action of another tool.
    GLimitLane::setLimitLaneAction(mActions.first());
}

QList<QAction*> ToolsModelGui::actions()
{
    return liveActions(mActions);
}

void ToolsModelGui::beforeStartSim()
{
    setActionsEnabled(false);
}

void ToolsModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

void ToolsModelGui::setActionsEnabled(bool enabled)
{
    // Goes through actions() instead of the stored list, so that it gets the same filtered list
    // callers do.
    for (QAction* action : actions())
        action->setEnabled(enabled);
}

namespace {
// A namespace-scope object, constructed during static initialisation when the library is loaded.
// Its constructor receives the model type and the factory, so no other code here has to call for
// the registration.
const ModelGuiRegistration toolsModelGuiRegistration(ModelTypes::toolsModel,
                                                     makeGuiJoinedToRun<RunSignalModelSimu, ToolsModelGui>);
} // namespace
