// GUI part of the toll station model: its tool bar "tollStation", the menu "收费站" in the
// network menu, the submenu "收费路径" in the routing menu, the view-menu entry that shows or hides
// the tool bar, and the six actions. Owned by TollStationModel; GUI thread only.
#pragma once
#include <QPointer>

#include "KovaModelGlobal.h"
#include "MapToolModelGui.h"

class ParkingTimeDisWin;
class TollLaneListWin;
class QMenu;

class KOVA_MODEL_EXPORT TollStationModelGui : public MapToolModelGui
{
    Q_OBJECT

public:
    TollStationModelGui();
    ~TollStationModelGui() override;

    // Builds the tool bar, menus and the six actions through the host's GUI interface; without
    // one nothing happens. The argument is not used.
    void init(bool enabled) override;

    QMenu* tollMenu() const;
    // The two windows, null before their action was first triggered.
    ParkingTimeDisWin* distributionWindow() const;
    TollLaneListWin* laneListWindow() const;

private:
    // The action's window is made on first use, reloaded and shown.
    void openWindow(QAction* action);

    QPointer<QMenu> mpTollMenu;
    // Children of the main window, deleted with this part unless the window went first.
    QPointer<ParkingTimeDisWin> mpDistributionWin;
    QPointer<TollLaneListWin> mpLaneListWin;
};
