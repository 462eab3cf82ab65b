// The 3D plug-in's 2D map tools: one tool and one checkable action per row of the map-tool table.
// Triggering an action installs its tool on the network view; a creation tool triggered a second
// time ends itself (the null tool, its action unchecked).
#include <QAction>

#include "GMapTool.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "MapTools3D.h"
#include "ModelActionSupport.h"
#include "MyopenglWidget.h"
#include "VynTraffic3DPlugin.h"
#include "gmaptooladdsurface.h"

void VynTraffic3DPlugin::addMapToolActions()
{
    if (!mMapTools.isEmpty())
        return;
    for (const MapTool3DEntry& entry : mapTool3DEntries()) {
        auto* action = new QAction(QIcon(QStringLiteral(":/KovaRiicon/icon/") + QLatin1String(entry.icon)),
                                   QString::fromUtf8(entry.text), this);
        action->setObjectName(QLatin1String(entry.objectName));
        action->setCheckable(true);
        GMapTool* tool = entry.make(vynNet());
        // The tool is installed before the tool bar's own handler runs.
        bindActionToMapTool(this, action, tool);
        const bool creation = entry.creationTool;
        connect(action, &QAction::triggered, this, [this, action, creation] { mapToolTriggered(action, creation); });
        if (auto* surfaces = qobject_cast<gmaptooladdsurface*>(tool))
            connect(action, &QAction::toggled, surfaces, [surfaces](bool on) {
                if (!on)
                    surfaces->clearPoints();
            });
        mMapTools << tool;
        mMapToolActions << action;
        mMapToolIdle << true;
    }
}

QList<QAction*> VynTraffic3DPlugin::mapToolActions() const
{
    QList<QAction*> actions;
    for (const QPointer<QAction>& action : mMapToolActions)
        if (action)
            actions << action.data();
    return actions;
}

void VynTraffic3DPlugin::mapToolTriggered(QAction* action, bool creationTool)
{
    const int index = mMapToolActions.indexOf(action);
    // The creation tools switch their mode of the 3D view too, when one is shown: the single
    // object's and the row's modes like the view modes, the surface's through its own switch.
    if (MyopenglWidget* v = creationTool ? view() : nullptr) {
        const QString name = action->objectName();
        if (name == QLatin1String("creatDatumMark")) {
            v->select3dBaselinePoint();
        } else if (name == QLatin1String("creatFlowerfed")) {
            v->selectflowered();
            v->clearArrayLine();
        } else if (name == QLatin1String("creatBaseFace")) {
            v->select3dBaseFace();
        }
    }
    if (creationTool && index >= 0) {
        bool& idle = mMapToolIdle[index];
        idle = !idle;
        if (idle) {
            // The second trigger ends the tool.
            GuiInterface* gui = gpKovaInterface ? gpKovaInterface->guiInterface() : nullptr;
            if (QAction* nullTool = gui ? gui->actionNullGMapTool() : nullptr)
                nullTool->activate(QAction::Trigger);
            else if (gpView)
                gpView->unsetMapTool(mMapTools.at(index));
            action->setChecked(false);
        }
    }
    for (int k = 0; k < mMapToolIdle.size(); ++k)
        if (k != index)
            mMapToolIdle[k] = true;
    for (QAction* other : toolActions())
        if (other != action)
            other->setChecked(false);
    showViewToolHint(action, view() != nullptr);
}

void VynTraffic3DPlugin::releaseMapTools()
{
    for (GMapTool* tool : qAsConst(mMapTools)) {
        if (gpView && gpView->mapTool() == tool)
            gpView->unsetMapTool(tool);
        delete tool;
    }
    mMapTools.clear();
    for (const QPointer<QAction>& action : qAsConst(mMapToolActions))
        delete action.data();
    mMapToolActions.clear();
    mMapToolIdle.clear();
}
