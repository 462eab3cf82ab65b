/*
 * Builds the menu and tool-bar entries of the road-work-zone model and switches them on and off.
 * init() makes both map tools, then one action bound to each, and last the switch, whose saved
 * state is applied at once to the actions and to gpModelManager. Later clicks on the switch run
 * through switchModel(), which also stores the choice. A static registration at the end pairs the
 * model type with the factory for this object.
 */
#include "RoadWorkZoneModelGui.h"

#include <QAction>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "GMapToolEditReconstruction.h"
#include "GMapToolEditRoadWorkZone.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "ModelActionSupport.h"
#include "ModelGuiFactories.h"
#include "ModelManager.h"
#include "ModelToolBarSupport.h"
#include "ModelTypes.h"
#include "NetworkSettings.h"
#include "RunSignalModelSimu.h"
#include "SimulateConfiguration.h"

namespace {
const QString kRoadWorkZoneModelKey = QStringLiteral("roadWorkZoneModel");
} // namespace

RoadWorkZoneModelGui::RoadWorkZoneModelGui() = default;

RoadWorkZoneModelGui::~RoadWorkZoneModelGui()
{
    // Members are destroyed after this body, so both tools are still alive here. The view has to
    // let go of whichever is current, or it would keep a pointer to a deleted tool.
    if (gpView)
        for (GMapTool* tool :
             {static_cast<GMapTool*>(mpZoneTool.get()), static_cast<GMapTool*>(mpReconstructionTool.get())})
            if (tool && gpView->mapTool() == tool)
                gpView->unsetMapTool(tool);
}

void RoadWorkZoneModelGui::init(bool)
{
    GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
    // A filled mActions marks a completed first call, so a repeated init() adds no second set of
    // actions.
    if (!gui || !mActions.isEmpty())
        return;
    QMenu* controlMenu = findSubMenu(gui->netMenu(), QStringLiteral("netTrafficControlMenu"), true);
    QToolBar* netBar = gui->netToolBar();
    QAction* accident = findToolBarAction(netBar, QStringLiteral("actionAccidentZone"));
    // The parent chosen here deletes the actions: the tool bar's window, else the main window, and
    // this object only when there is neither.
    QObject* parent = netBar && netBar->parentWidget() ? static_cast<QObject*>(netBar->parentWidget())
                      : gui->mainWindow()              ? static_cast<QObject*>(gui->mainWindow())
                                                       : static_cast<QObject*>(this);
    mpZoneTool = std::make_unique<GMapToolEditRoadWorkZone>();
    mpReconstructionTool = std::make_unique<GMapToolEditReconstruction>();
    const struct
    {
        const char* objectName;
        QString text;
        const char* icon;
        GMapTool* tool;
    } rows[] = {
        {"actionRoadWorkZone", tr("临时施工区"), ":/Resources/images/images/editWorkZone.gif", mpZoneTool.get()},
        {"actionReconstruction", tr("创建借道施工"), ":/Resources/images/images/reconstruction.png",
         mpReconstructionTool.get()},
    };
    for (const auto& row : rows) {
        auto* action = new QAction(QIcon(QLatin1String(row.icon)), row.text, parent);
        action->setObjectName(QLatin1String(row.objectName));
        action->setCheckable(false);
        action->setAutoRepeat(true);
        insertActionBefore(netBar, action, accident);
        if (controlMenu)
            controlMenu->addAction(action);
        mActions.append(action);
        bindActionToMapTool(this, action, row.tool);
    }

    QMenu* switches = findSubMenu(gui->pluginMenu(), QStringLiteral("menuActiveModel"), false);
    // Without the host's switch menu the setup ends here: the saved choice is not read and the
    // model manager is not told.
    if (!switches)
        return;
    mpSwitch = switches->addAction(tr("施工改扩建"));
    mpSwitch->setCheckable(true);
    mpSwitch->setEnabled(true);
    const bool active = NetworkSettings::ofOpenNetwork().runSettings.modelsActived.contains(kRoadWorkZoneModelKey);
    mpSwitch->setChecked(active);
    setActionsEnabled(active);
    if (gpModelManager)
        gpModelManager->activeModel(ModelTypes::roadWorkZoneModel, active);
    // setChecked() does not emit triggered, so the state restored above is not written back
    // through switchModel().
    connect(mpSwitch, &QAction::triggered, this, &RoadWorkZoneModelGui::switchModel);
}

void RoadWorkZoneModelGui::switchModel()
{
    // Qt flips the check mark before it emits triggered, so isChecked() already gives the new
    // state.
    const bool on = mpSwitch && mpSwitch->isChecked();
    setActionsEnabled(on);
    if (gpModelManager)
        gpModelManager->activeModel(ModelTypes::roadWorkZoneModel, on);
    rememberModelSwitch(kRoadWorkZoneModelKey, on);
}

QList<QAction*> RoadWorkZoneModelGui::actions()
{
    return liveActions(mActions);
}

void RoadWorkZoneModelGui::beforeStartSim()
{
    setActionsEnabled(false);
}

void RoadWorkZoneModelGui::afterStopSim()
{
    setActionsEnabled(true);
}

void RoadWorkZoneModelGui::setActionsEnabled(bool enabled)
{
    // The window can delete the actions before this object goes, which turns the QPointers in
    // mActions null; the loop therefore runs over actions().
    for (QAction* action : actions())
        action->setEnabled(enabled);
}

namespace {
const ModelGuiRegistration
    roadWorkZoneModelGuiRegistration(ModelTypes::roadWorkZoneModel,
                                     makeGuiJoinedToRun<RunSignalModelSimu, RoadWorkZoneModelGui>);
} // namespace
