// The read-only properties window of one travel-time detector. Made once by the main window (its
// parent), re-parented to the desktop at each opening; writes nothing back. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "TravelDetectorForm.h"

class GVehicleTravelDetector;
class VehicleTravelDetector;

class KOVA_WIN_EXPORT VehicleTravelDetectorProperties : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleTravelDetectorProperties(QWidget* parent = nullptr);
    void openWindow(GVehicleTravelDetector* item);

public slots:
    void closeWindow();

private:
    void emptyUi() { mForm.empty(); }
    void fillUi(VehicleTravelDetector* record) { mForm.fill(record, true); }

    TravelDetectorForm mForm;
};
