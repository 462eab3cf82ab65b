// The read-only properties window of one queue counter. Made once by the main window (its
// parent), re-parented to the desktop at each opening; writes nothing back. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "QueueCounterForm.h"

class GVehicleQueueCounter;
class VehicleQueueCounter;

class KOVA_WIN_EXPORT VehicleQueueCounterProperties : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleQueueCounterProperties(QWidget* parent = nullptr);
    void openWindow(GVehicleQueueCounter* item);

public slots:
    void closeWindow();

private:
    void emptyUi() { mForm.empty(); }
    void fillUi(VehicleQueueCounter* record) { mForm.fill(record); }

    QueueCounterForm mForm;
};
