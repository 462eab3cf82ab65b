// The queue counter editor: edits a counter the map tool has just made (a cancel takes it out
// of the scene again) or an existing one; every save appends one undo step. Made once by the main
// window (its parent), re-parented to the desktop at openings. Owns the saved copy of an existing
// counter's record until a save hands it to the undo step. GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "QueueCounterForm.h"

class GVehicleQueueCounter;
class VehicleQueueCounter;

class KOVA_WIN_EXPORT VehicleQueueCounterEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleQueueCounterEditor(QWidget* parent = nullptr);
    ~VehicleQueueCounterEditor() override;

    // created: the map tool has just made the item and no save happened yet.
    void openWindow(GVehicleQueueCounter* item, bool created);
    void emptyUi();
    GVehicleQueueCounter* currentItem() const { return mpItem; }

public slots:
    void save();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void fillUi(VehicleQueueCounter* record) { mForm.fill(record); }
    void fillObject(VehicleQueueCounter* record) { mForm.read(record); }

    QueueCounterForm mForm;
    GVehicleQueueCounter* mpItem = nullptr; // not owned
    bool mbCreated = false;
    VehicleQueueCounter* mpSavedCopy = nullptr; // owned
};
