// GUI part of the roadside parking model: the tool bar "ParkingGarage" with its
// view-menu entry, the menu "停车场" in the network menu with the region drawing
// tool and the parking-time window, the submenu "停车路径" in the routing menu
// with the decision point and route tools, and the switch "停车场" in
// "menuActiveModel". Owned by ParkingGarageModel; GUI
// thread only. Its actions are off during a run.
#pragma once
#include <QAction>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QToolBar>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"
#include "ParkingGarageTimeDisWin.h"

class GMapTool;

class KOVA_MODEL_EXPORT ParkingGarageModelGui : public QObject, public IModelGui
{
    Q_OBJECT

public:
    ParkingGarageModelGui();
    ~ParkingGarageModelGui() override;

    // Builds everything through the host's GUI interface; without one nothing
    // happens.
    void init(bool enabled) override;
    QList<QAction*> actions() override;

    QToolBar* toolBar() const { return mpToolBar; }
    QMenu* parkingMenu() const { return mpParkingMenu; }
    QMenu* routingMenu() const { return mpRoutingMenu; }
    QAction* switchEntry() const { return mpSwitchEntry; }
    GMapTool* mapToolOf(QAction* action) const;
    // Null until "停车时间分布" was first triggered.
    ParkingGarageTimeDisWin* timeDisWindow() const { return mpTimeDisWin; }

public slots:
    void beforeStartSim() { setActionsEnabled(false); }
    void afterStopSim() { setActionsEnabled(true); }
    void setActionsEnabled(bool enabled);
    // The switch: menus and tool bar, the model manager, "__models_actived".
    void switchModel(bool on);

private:
    void activateMapTool(QAction* action, GMapTool* tool);
    void showTimeDisWindow(QAction* action);

    QPointer<QToolBar> mpToolBar;
    QPointer<QMenu> mpParkingMenu;
    QPointer<QMenu> mpRoutingMenu;
    QPointer<QAction> mpViewEntry;
    QPointer<QAction> mpSwitchEntry;
    QList<QPointer<QAction>> mActions;
    QPointer<ParkingGarageTimeDisWin> mpTimeDisWin;
    std::unique_ptr<GMapTool> mpRegionTool;
    std::unique_ptr<GMapTool> mpDeciPointTool;
    std::unique_ptr<GMapTool> mpAddRouteTool;
    std::unique_ptr<GMapTool> mpDelRouteTool;
};
