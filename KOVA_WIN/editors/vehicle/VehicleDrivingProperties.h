// The running vehicle window: speed, road and lane, gaps to the neighbours, car-following and
// lane-change state and the plug-in's text of one running vehicle, the neighbours shown in turn,
// the values re-read, and one driving step on demand while the run is paused. The vehicle shown
// becomes the driving logic's debug vehicle. The window holds the vehicle by id and looks it up
// in the vehicle registry at every use, so a vehicle that has left the network (or a stopped
// run) only clears the values. Made once by the main window without parent; GUI thread.
// Units: the kernel holds pixels and pixels per second; the window shows metres and km/h.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GVehicle;
class QLabel;
class QPlainTextEdit;

class KOVA_WIN_EXPORT VehicleDrivingProperties : public QMainWindow
{
    Q_OBJECT

public:
    VehicleDrivingProperties();
    ~VehicleDrivingProperties() override;

    // Holds the vehicle (null: none) and shows it.
    void openWindow(GVehicle* vehicle);
    void showVehicleInfo(GVehicle* vehicle);
    void clearInfo();
    long heldVehicleId() const { return mHeldId; }
    // The held vehicle when it is still running, else null.
    GVehicle* heldVehicle() const;

public slots:
    void closeWindow();
    void vehicleSelf();
    void vehicleFont();
    void vehicleRear();
    void vehicleLFont();
    void vehicleLRear();
    void vehicleRFont();
    void vehicleRRear();
    void reCalculate();
    void refresh();

private:
    // Shows the held vehicle's neighbour of that kind (0 front ... 5 right-rear).
    void showNeighbour(int which);

    long mHeldId = 0; // 0: no vehicle held
    QList<QLabel*> mlValue;
    QLabel* lblSpeed = nullptr;
    QLabel* lblHeadwayFront = nullptr;
    QLabel* lblChangeLaneInfo = nullptr;
    QLabel* lblRoadID = nullptr;
    QLabel* lblRoadLength = nullptr;
    QLabel* lblDistToLastP = nullptr;
    QLabel* lblDistanceFront = nullptr;
    QLabel* lblDistanceRear = nullptr;
    QLabel* lblVehiCount = nullptr;
    QLabel* lblDistLFront = nullptr;
    QLabel* lblDistLRear = nullptr;
    QLabel* lblVehiCountLL = nullptr;
    QLabel* lblDistRFront = nullptr;
    QLabel* lblDistRRear = nullptr;
    QLabel* lblVehiCountRL = nullptr;
    QLabel* lblFollowingType = nullptr;
    QLabel* lblTracingType = nullptr;
    QLabel* lblLaneNumber = nullptr;
    QPlainTextEdit* teInfo = nullptr;
};
