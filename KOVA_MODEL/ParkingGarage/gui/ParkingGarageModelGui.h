// GUI part of the roadside parking model: the tool bar "ParkingGarage" with its
// view-menu entry, the menu "停车场" in the network menu with the region drawing
// tool and the parking-time window, the submenu "停车路径" in the routing menu
// with the decision point and route tools, and the switch "停车场" in
// "menuActiveModel". Owned by ParkingGarageModel; GUI
// thread only. Its actions are off during a run.
#pragma once
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include "KovaModelGlobal.h"
#include "MapToolModelGui.h"
#include "ParkingGarageTimeDisWin.h"

class KOVA_MODEL_EXPORT ParkingGarageModelGui : public MapToolModelGui
{
    Q_OBJECT

public:
    ParkingGarageModelGui();
    ~ParkingGarageModelGui() override;

    // Builds everything through the host's GUI interface; without one nothing
    // happens.
    void init(bool enabled) override;

    QMenu* parkingMenu() const { return mpParkingMenu; }
    QAction* switchEntry() const { return mpSwitchEntry; }
    // Null until "停车时间分布" was first triggered.
    ParkingGarageTimeDisWin* timeDisWindow() const { return mpTimeDisWin; }

public slots:
    // The switch: menus and tool bar, the model manager, "__models_actived".
    void switchModel(bool on);

private:
    void activateMapTool(QAction* action, GMapTool* tool);
    void showTimeDisWindow(QAction* action);

    QPointer<QMenu> mpParkingMenu;
    QPointer<QAction> mpSwitchEntry;
    QPointer<ParkingGarageTimeDisWin> mpTimeDisWin;
};
