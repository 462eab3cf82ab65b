// GUI part of the toll station model: its tool bar "tollStation", the menu "收费站" in the
// network menu, the submenu "收费路径" in the routing menu, the view-menu entry that shows or hides
// the tool bar, and the six actions. Owned by TollStationModel; GUI thread only.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "IModelGui.h"
#include "KovaModelGlobal.h"

class GMapTool;
class ParkingTimeDisWin;
class QAction;
class TollLaneListWin;
class QMenu;
class QToolBar;

class KOVA_MODEL_EXPORT TollStationModelGui : public QObject, public IModelGui
{
    Q_OBJECT

public:
    TollStationModelGui();
    ~TollStationModelGui() override;

    // Builds the tool bar, menus and actions through the host's GUI interface; without one
    // nothing happens. The argument is not used.
    void init(bool enabled) override;
    // The six actions in creation order.
    QList<QAction*> actions() override;

    QToolBar* toolBar() const;
    QMenu* tollMenu() const;
    QMenu* routingMenu() const;
    QAction* viewEntry() const;
    // The map tool of an action (null for the window actions).
    GMapTool* mapToolOf(QAction* action) const;
    // The two windows, null before their action was first triggered.
    ParkingTimeDisWin* distributionWindow() const;
    TollLaneListWin* laneListWindow() const;

public slots:
    // Editing is off from run start to run end.
    void beforeStartSim();
    void afterStopSim();
    void setActionsEnabled(bool enabled);

private:
    // The action's tool becomes the view's map tool.
    // The action's window is made on first use, reloaded and shown.
    void openWindow(QAction* action);

    QPointer<QToolBar> mpToolBar; // owned by the main window
    QPointer<QMenu> mpTollMenu;
    QPointer<QMenu> mpRoutingMenu;
    QPointer<QAction> mpViewEntry;
    QList<QPointer<QAction>> mActions; // children of the main window
    // The four map tools, made once with their actions and kept with the part.
    std::unique_ptr<GMapTool> mpTollLaneTool;
    std::unique_ptr<GMapTool> mpDecisionPointTool;
    std::unique_ptr<GMapTool> mpAddRouteTool;
    std::unique_ptr<GMapTool> mpDelRouteTool;
    // Children of the main window, deleted with this part unless the window went first.
    QPointer<ParkingTimeDisWin> mpDistributionWin;
    QPointer<TollLaneListWin> mpLaneListWin;
};
