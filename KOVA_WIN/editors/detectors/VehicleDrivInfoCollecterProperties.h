// The read-only properties window of one data collector. Made once by the main window (its
// parent), re-parented to the desktop at each opening; writes nothing back. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GVehicleDrivInfoCollector;
class QLabel;
class QLineEdit;

class KOVA_WIN_EXPORT VehicleDrivInfoCollecterProperties : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleDrivInfoCollecterProperties(QWidget* parent = nullptr);
    void openWindow(GVehicleDrivInfoCollector* item);

public slots:
    void closeWindow();

private:
    void emptyUi();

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
