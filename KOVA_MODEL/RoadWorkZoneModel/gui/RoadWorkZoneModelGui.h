// GUI part of the road-work-zone model: the actions "actionRoadWorkZone" and "actionReconstruction"
// (network tool bar in front of "actionAccidentZone", traffic-control menu), each bound to its map
// tool, off during a run, and the switch "施工改扩建" in the host's model menu, which turns the
// model and its actions on or off and remembers the choice in "__models_actived". Owned by
// RoadWorkZoneModel; owns its map tools (made once with the actions; they own the editors); the
// actions belong to the tool bar's window. GUI thread only.
#pragma once
#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"

class GMapToolEditReconstruction;
class GMapToolEditRoadWorkZone;
class QAction;

class KOVA_MODEL_EXPORT RoadWorkZoneModelGui : public QObject, public IModelGui
{
    Q_OBJECT
public:
    RoadWorkZoneModelGui();
    // Releases the tools (and with them the two editors), not the actions.
    ~RoadWorkZoneModelGui() override;

    // Builds the actions, their tools and the switch through the host's GUI interface (once;
    // nothing without one).
    void init(bool enabled) override;
    // The two actions in creation order.
    QList<QAction*> actions() override;

    QAction* switchEntry() const { return mpSwitch; }
    GMapToolEditRoadWorkZone* zoneTool() const { return mpZoneTool.get(); }
    GMapToolEditReconstruction* reconstructionTool() const { return mpReconstructionTool.get(); }

public slots:
    void beforeStartSim();
    void afterStopSim();

private:
    void setActionsEnabled(bool enabled);
    void switchModel();

    QList<QPointer<QAction>> mActions;
    QPointer<QAction> mpSwitch;
    std::unique_ptr<GMapToolEditRoadWorkZone> mpZoneTool;
    std::unique_ptr<GMapToolEditReconstruction> mpReconstructionTool;
};
