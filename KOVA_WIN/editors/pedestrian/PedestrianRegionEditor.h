// The dialog of one pedestrian area (rectangle, ellipse, triangle, fan, polygon, side walk or
// crosswalk; stairs have their own dialog): colour, obstacle flag, width and crosswalk angle are
// applied at once as a preview and put back when the user leaves; the rest is applied on OK. A
// field left as shown keeps the stored number (an expected speed factor of 1.15 shows 115 % and
// stays 1.15). While a simulation runs OK stores nothing (a notice; the preview is put back).
// It remembers, per item type, the last area it was opened on (the drawing tools copy from it).
// Made once by the main window as its child, run modally per opening. GUI thread.
#pragma once
#include <QColor>
#include <QDialog>
#include <QHash>

#include "KovaWinGlobal.h"
#include "PedestrianEditorSupport.h"

class IGraphicsRegionItem;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class KOVA_WIN_EXPORT PedestrianRegionEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianRegionEditor(QWidget* parent = nullptr);
    ~PedestrianRegionEditor() override;

    // Fills the dialog from the area and runs it modally; a null or locked area opens nothing.
    void openWindow(IGraphicsRegionItem* item);
    IGraphicsRegionItem* region() const { return mpRegion; }

    // Item type (65556 to 65562) to the last area of that type the dialog was opened on; an entry
    // goes when its area is destroyed.
    QHash<int, IGraphicsRegionItem*> mhLastEditedRegions;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void on_ok_pushButton_clicked();
    void on_cancel_pushButton_clicked();
    void on_color_pushButton_clicked();
    void on_isObstacle_checkBox_stateChanged(int state);
    // Forgets an area about to be destroyed.
    void onRegionToBeDestroyed(IGraphicsRegionItem* region);

private:
    enum Kind { OtherArea, SideWalk, CrossWalk };
    Kind kindOf(IGraphicsRegionItem* item) const;
    void restorePreview();
    void onWidthChanged(double width);
    void onAngleChanged(double angle);
    void showColour(const QColor& colour);
    void showRow(int row, bool visible);

    IGraphicsRegionItem* mpRegion = nullptr;
    Kind mKind = OtherArea;
    bool mbFilling = false; // the fields are being filled: no preview
    bool mbConfirmed = false;
    QColor mOriginalColor;
    bool mbOriginalObstacle = false;
    double mrOriginalWidth = 5.0;
    double mrOriginalAngle = 0.0;
    PedestrianEditorSupport::ShownValue mExpectSpeed;
    PedestrianEditorSupport::ShownValue mElevation;
    PedestrianEditorSupport::ShownValue mWidth;
    PedestrianEditorSupport::ShownValue mAngle;
    PedestrianEditorSupport::ShownValue mRedLightSpeed;

    QGridLayout* mpGrid = nullptr;
    QLabel* mpTitleLabel = nullptr;
    QLabel* mpIdCaption = nullptr;
    QLabel* mpIdLabel = nullptr;
    QLabel* mpNameCaption = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QPushButton* mpColorButton = nullptr;
    QComboBox* mpLayerBox = nullptr;
    QSpinBox* mpExpectSpeedBox = nullptr;
    QDoubleSpinBox* mpElevationBox = nullptr;
    QCheckBox* mpBoardingBox = nullptr;
    QCheckBox* mpAlightingBox = nullptr;
    QCheckBox* mpObstacleBox = nullptr;
    QLabel* mpWidthCaption = nullptr;
    QDoubleSpinBox* mpWidthBox = nullptr;
    QDoubleSpinBox* mpAngleBox = nullptr;
    QSpinBox* mpRedLightBox = nullptr;
};
