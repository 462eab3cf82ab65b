// The road-work-zone editor: occupied lanes, name, speed limit, start and end time, the six section
// lengths and the seven signs of a zone the road-work-zone tool has just placed (create mode) or of
// an existing one (edit mode, on a deep copy kept for undo). Saving checks the form, records one
// undo step and writes the form into the record and the item; sign choices apply at once. One
// window for the application (gpRoadWorkZoneEditor), made and destroyed by the road-work-zone tool.
// GUI thread only. The record holds scene units and scene units per second; the form shows metres
// and km/h.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

class GRoadWorkZone;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class RoadWorkZone;
class RoadWorkZoneTableModel;

class KOVA_MODEL_EXPORT RoadWorkZoneEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit RoadWorkZoneEditor(QWidget* parent = nullptr);
    ~RoadWorkZoneEditor() override;

    void openWindow(GRoadWorkZone* item, bool isNew);
    GRoadWorkZone* item() const { return mpItem; }
    bool isNew() const { return mbNew; }
    RoadWorkZoneTableModel* laneModel() const { return mpLaneModel; }

public slots:
    void save();
    void closeWindow();
    void doLogoChanged(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillUi();
    void fillObject();
    bool checkInputs();
    bool checkDistanceToLinkEnds();
    GRoadWorkZone* findSpeedSourceZone();
    void applyLogo(int kind, int index);
    void warn(const QString& text);
    // A new zone that was not confirmed leaves the scene with its signs and is destroyed.
    void discardNew();

    bool mbNew = true;
    GRoadWorkZone* mpItem = nullptr;
    RoadWorkZoneTableModel* mpLaneModel = nullptr;
    RoadWorkZone* mpBackup = nullptr; // owned until an undo step takes it
    bool mbShownBefore = false;

    QTableView* mpLanes = nullptr;
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QLabel* mpDistToStart = nullptr;
    QLineEdit* mpLength = nullptr;
    QLineEdit* mpLimitSpeed = nullptr;
    QLineEdit* mpStartTime = nullptr;
    QLineEdit* mpEndTime = nullptr;
    QLineEdit* mpUpCaution = nullptr;
    QLineEdit* mpUpTransition = nullptr;
    QLineEdit* mpUpBuffer = nullptr;
    QLineEdit* mpWorkLength = nullptr;
    QLineEdit* mpDownTransition = nullptr;
    QLineEdit* mpDownTermination = nullptr;
    QList<QComboBox*> mSignBoxes; // by sign kind 0..6
};

extern KOVA_MODEL_EXPORT RoadWorkZoneEditor* gpRoadWorkZoneEditor;
