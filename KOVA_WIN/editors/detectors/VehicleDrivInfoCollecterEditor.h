// The data collector editor: places a new collector at a clicked point of a lane or lane
// connector, or edits an existing one; every save appends one undo step. Made once by the main
// window (its parent) and reused; it re-parents itself to the desktop at openings. Owns the saved
// copy of an existing collector's record until a save hands it to the undo step. GUI thread.
// Units: the record holds scene pixels; the window shows metres.
#pragma once
#include <QMainWindow>
#include <QPointF>

#include "KovaWinGlobal.h"

class GLane;
class GLaneConnector;
class GVehicleDrivInfoCollector;
class QLabel;
class QLineEdit;
class QPushButton;
class VehicleDrivInfoCollector;

class KOVA_WIN_EXPORT VehicleDrivInfoCollecterEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleDrivInfoCollecterEditor(QWidget* parent = nullptr);
    ~VehicleDrivInfoCollecterEditor() override;

    // Edits an existing collector.
    void openWindow(GVehicleDrivInfoCollector* item);
    // Places a new collector on a lane at the foot of the point (scene pixels).
    void openWindow(QPointF point, GLane* lane);
    // Places a new collector on a lane connector.
    void openWindow(QPointF point, GLaneConnector* laneConnector);
    // The lane-connector opening proper, on the lane connector the window holds.
    void openWindow(QPointF point, GLane* fromLane, GLane* toLane);
    void emptyUi();

    GVehicleDrivInfoCollector* currentItem() const { return mpItem; }

public slots:
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    GVehicleDrivInfoCollector* createdRecently();
    void fillUi(VehicleDrivInfoCollector* record);
    // A collector on a link's lane: its target lane field says it has none.
    void showNoTargetLane();
    void fillVDICollecterFromUi(VehicleDrivInfoCollector* record);
    // The template's times (or the defaults) for a new collector.
    void prepareNewCollector();
    // Shows the window; one that was closed opens centred over the main window.
    void showOverMainWindow();

    GVehicleDrivInfoCollector* mpItem = nullptr;     // not owned; null while placing a new one
    VehicleDrivInfoCollector* mpSavedCopy = nullptr; // owned
    QPointF mPoint;
    long mRoadId = 0;
    int mLaneNumber = 0;
    bool mbOnLane = true;
    GLane* mpLane = nullptr;
    GLaneConnector* mpLaneConnector = nullptr;

    QLabel* lblID = nullptr;
    QLineEdit* leName = nullptr;
    QLabel* lblRoadID = nullptr;
    QLineEdit* leDistance = nullptr;
    QLabel* lblLaneNumber = nullptr;
    QLabel* lblToLaneNumber = nullptr;
    QLineEdit* leStartTime = nullptr;
    QLineEdit* leEndTime = nullptr;
    QLineEdit* leDataInterval = nullptr;
};
