// The "人行横道信号灯编辑" dialog: gives a crosswalk its pedestrian lights, one per walking
// direction, each with a name and a signal controller; a red arrow over the crosswalk shows the
// direction being worked on. The crosswalk creates, updates or removes its light items from the
// records the dialog hands it; new ids come from the "SignalLamp" allocator. No undo step.
// One instance, made by the main window at its first use and kept until it releases its edit
// windows. GUI thread only; runs modally.
#pragma once
#include <QDialog>
#include <QPointF>

#include "KovaWinGlobal.h"

class QCheckBox;
class QComboBox;
class QGraphicsPathItem;
class QLabel;
class QLineEdit;
class QPushButton;
class TGraphicsCrossWalkItem;
class TGraphicsTrafficLightItem;

class KOVA_WIN_EXPORT CreateCrossWalkSignalLamp : public QDialog
{
    Q_OBJECT

public:
    explicit CreateCrossWalkSignalLamp(QWidget* parent = nullptr);
    ~CreateCrossWalkSignalLamp() override;

    // A crosswalk clicked at a scene point with no light there: new lights go to the point.
    void openWindow(TGraphicsCrossWalkItem* crosswalk, QPointF point);
    // An existing light: its direction is shown and its name focused.
    void openWindow(TGraphicsTrafficLightItem* light);
    void loadData();
    void drawDirectionArrow(bool positive);
    void done(int result) override;

    QGraphicsPathItem* directionArrow() const { return mpArrow; }
    int rememberedController() const { return miRememberedController; }

private slots:
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    struct Side
    {
        QCheckBox* check = nullptr;
        QLabel* id = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* controller = nullptr;
    };
    // A fresh id for a side without a light; false (after the error box) when none is drawn.
    bool offerNewLight(Side& side);
    // The record of a checked side; null (after the question box) without a controller.
    class CrossWalkSignalLamp* recordOf(const Side& side, bool positive, bool* refused);

    TGraphicsTrafficLightItem* mpEditedLight = nullptr;
    TGraphicsCrossWalkItem* mpCrossWalk = nullptr;
    QPointF mClickPoint;                  // scene pixels
    QGraphicsPathItem* mpArrow = nullptr; // in the scene while the dialog is open; owned
    int miRememberedController = -1;
    QLabel* mpCrossWalkId = nullptr;
    Side mPositive;
    Side mNegative;
};
