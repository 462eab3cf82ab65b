// The dialog of one stair region (escalator, staircase or conveyer between two layers): the type
// and the colour take effect on the item at once and are put back when the user leaves; the
// other fields are written on OK. A field left as shown keeps the stored number. While a
// simulation runs OK stores nothing (a notice; type and colour go back). Remembers the stair of
// its last opening (the stair drawing tool copies from it). Made once by the main window as its
// child, run modally per opening. GUI thread.
#pragma once
#include <QColor>
#include <QDialog>

#include "KovaWinGlobal.h"
#include "PedestrianEditorSupport.h"

class IGraphicsRegionItem;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGraphicsQueueRegionItem;

class KOVA_WIN_EXPORT PedestrianStairEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianStairEditor(QWidget* parent = nullptr);
    ~PedestrianStairEditor() override;

    // Fills the dialog from the stair and runs it modally; a null or locked stair opens nothing.
    void openWindow(TGraphicsQueueRegionItem* item);

    TGraphicsQueueRegionItem* mpCurrentStairRegion = nullptr; // null once its item was destroyed
    TGraphicsQueueRegionItem* mpStairRegion = nullptr;        // the item of the last opening

    void reject() override;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void on_colorPushButton_clicked();
    void onTypeChanged(int index);
    void onRegionToBeDestroyed(IGraphicsRegionItem* region);

private:
    void showColour(const QColor& colour);

    QColor mOriginalColor;
    int mOriginalStairType = 0;
    bool mbFilling = false;
    PedestrianEditorSupport::ShownValue mTransmissionSpeed;
    PedestrianEditorSupport::ShownValue mClearWidth;
    PedestrianEditorSupport::ShownValue mHeadroom;

    QLabel* mpIdLabel = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QComboBox* mpTypeBox = nullptr;
    QLabel* mpDirectionLabel = nullptr;
    QDoubleSpinBox* mpTransmissionSpeedBox = nullptr;
    QDoubleSpinBox* mpClearWidthBox = nullptr;
    QDoubleSpinBox* mpHeadroomBox = nullptr;
    QComboBox* mpStartLayerBox = nullptr;
    QComboBox* mpEndLayerBox = nullptr;
    QPushButton* mpColorButton = nullptr;
    QCheckBox* mpShowOnTopBox = nullptr;
};
