// The pedestrian travel-time detector dialog: the name, recording window and aggregation
// interval of one detector, edited in place in its record (it reaches the database with the
// network). Made once by the main window as its child; run modally per opening. GUI thread.
// Times are whole simulated seconds.
#pragma once
#include <QDialog>

#include "KovaWinGlobal.h"

class PedestrianTravelDetector;
class QLabel;
class QLineEdit;
class QSpinBox;

class KOVA_WIN_EXPORT PedestrianTravelDetectorEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianTravelDetectorEditor(QWidget* parent = nullptr);
    ~PedestrianTravelDetectorEditor() override;

    // Fills the form from the record and runs the dialog modally. Nothing is shown for a missing
    // record or a detector whose second end is not placed yet (hasBothEnds false).
    // Wired with the pedestrian travel-time detector item: its openWindow(item) passes the item's
    // record and whether the item has its partner.
    void openRecord(PedestrianTravelDetector* record, bool hasBothEnds);
    PedestrianTravelDetector* record() const { return mpRecord; }

public slots:
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    PedestrianTravelDetector* mpRecord = nullptr; // not owned
    QLabel* idLabel = nullptr;
    QLineEdit* nameLineEdit = nullptr;
    QLabel* startRegionIdLabel = nullptr;
    QLabel* endRegionIdLabel = nullptr;
    QSpinBox* startTimeSpinBox = nullptr;
    QSpinBox* endTimeSpinBox = nullptr;
    QSpinBox* collectionTimeIntervalSpinBox = nullptr;
};
