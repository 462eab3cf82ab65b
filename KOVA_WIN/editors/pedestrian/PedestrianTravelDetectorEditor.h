// The pedestrian travel-time detector dialog: the name, recording window and aggregation
// interval of one detector, edited in place in its record (it reaches the database with the
// network). Made once by the main window as its child; run modally per opening. GUI thread.
// Times are whole simulated seconds.
#pragma once
#include <QDialog>
#include <QPointer>

#include "KovaWinGlobal.h"
#include "TGraphicsPedestrianTravelDetector.h"

class PedestrianTravelDetector;
class TGraphicsPedestrianTravelDetector;
class QLabel;
class QLineEdit;
class QSpinBox;

class KOVA_WIN_EXPORT PedestrianTravelDetectorEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianTravelDetectorEditor(QWidget* parent = nullptr);
    ~PedestrianTravelDetectorEditor() override;

    // The detector of one of its ends: nothing is shown for a null item, an end without a record
    // or one whose other end is not placed yet.
    void openWindow(TGraphicsPedestrianTravelDetector* item);
    // Fills the form from the record and runs the dialog modally. Nothing is shown for a missing
    // record or a detector whose second end is not placed yet (hasBothEnds false).
    void openRecord(PedestrianTravelDetector* record, bool hasBothEnds);
    PedestrianTravelDetector* record() const { return mpRecord; }
    TGraphicsPedestrianTravelDetector* item() const { return mpItem; }

public slots:
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    PedestrianTravelDetector* mpRecord = nullptr;       // not owned
    QPointer<TGraphicsPedestrianTravelDetector> mpItem; // the end it was opened for
    QLabel* idLabel = nullptr;
    QLineEdit* nameLineEdit = nullptr;
    QLabel* startRegionIdLabel = nullptr;
    QLabel* endRegionIdLabel = nullptr;
    QSpinBox* startTimeSpinBox = nullptr;
    QSpinBox* endTimeSpinBox = nullptr;
    QSpinBox* collectionTimeIntervalSpinBox = nullptr;
};
