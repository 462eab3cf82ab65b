// The vehicle detector editor: name, signal group (a signal plan) and phase, length, distance
// to the lane end, maximum green, type and the vehicle types a detector counts. The detector map
// tool hands it new detectors (a close without saving takes them out of the scene again) and the
// main window existing ones. Made once, re-parented to the desktop at each opening; owns its table
// model. GUI thread. Units: the record holds scene pixels, the window shows metres.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GVehicleDetector;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class VehicleDetectorTableModel;

class KOVA_WIN_EXPORT VehicleDetectorEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VehicleDetectorEditor(QWidget* parent = nullptr);
    ~VehicleDetectorEditor() override;

    // isNew: the map tool has just made the item, which is not yet in the scene's detector list.
    void openWindow(GVehicleDetector* detector, bool isNew);
    GVehicleDetector* currentItem() const { return mpItem; }
    VehicleDetectorTableModel* tableModel() const { return mpModel; }

public slots:
    void doSignalGroupChanged(const QString& name);
    void closeWindow();
    void save();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void resetForm();
    // Takes the new detector out of the scene (recorded as a removal) and forgets it.
    void dropNewDetector();

    GVehicleDetector* mpItem = nullptr; // not owned
    bool mbNew = true;
    VehicleDetectorTableModel* mpModel = nullptr; // owned

    QLineEdit* leRoadId = nullptr;
    QLineEdit* leLaneNumber = nullptr;
    QLineEdit* leId = nullptr;
    QLineEdit* leName = nullptr;
    QComboBox* cmbSignalGroupName = nullptr;
    QComboBox* cmbPhaseNumber = nullptr;
    QLineEdit* leLength = nullptr;
    QLineEdit* leDist = nullptr;
    QLineEdit* leMaxGTime = nullptr;
    QRadioButton* radioButton1 = nullptr;
    QRadioButton* radioButton2 = nullptr;
    QRadioButton* radioButton3 = nullptr;
    QTableView* tableView = nullptr;
};
