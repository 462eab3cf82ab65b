// The travel-time detector editor: edits a detector whose two sections the map tool has just
// placed (any close but a save takes both items out again) or an existing one; a save appends one
// undo step. Made once by the main window (its parent), re-parented to the desktop at openings.
// Owns the saved copy of an existing detector's record until a save hands it to the undo step.
// GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "TravelDetectorForm.h"

class GVehicleTravelDetector;
class VehicleTravelDetector;

class KOVA_WIN_EXPORT VehicleTravelDetectorEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleTravelDetectorEditor(QWidget* parent = nullptr);
    ~VehicleTravelDetectorEditor() override;

    // created: the map tool has just placed the detector (item = its end item).
    void openWindow(GVehicleTravelDetector* item, bool created);
    void emptyUi();
    GVehicleTravelDetector* currentItem() const { return mpItem; }

public slots:
    void save();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    GVehicleTravelDetector* createdRecently(GVehicleTravelDetector* item);
    void fillUi(VehicleTravelDetector* record) { mForm.fill(record, false); }
    void fillObject(VehicleTravelDetector* record) { mForm.read(record); }

    TravelDetectorForm mForm;
    GVehicleTravelDetector* mpItem = nullptr; // not owned
    bool mbCreated = false;
    VehicleTravelDetector* mpSavedCopy = nullptr; // owned
};
