// The heat-map settings window "排放实时热力图参数": heat maps on or off, refresh period, mode
// (during the run or at its end), gas, hot-spot radius and colour range, with the colour legend.
// OK changes the settings only. Made once by the emissions model's GUI part; GUI thread only.
#pragma once
#include <QList>

#include "EmissionsConfigWindow.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

class KOVA_MODEL_EXPORT EmissionsHeatMapConfigEditior : public EmissionsConfigWindow
{
    Q_OBJECT
public:
    explicit EmissionsHeatMapConfigEditior(QWidget* parent = nullptr);

    // The legend's three texts from top to bottom.
    static QStringList legendTexts();

public slots:
    void beforeSimStart() {}
    // A run has ended: with heat maps on, the shown controls are stored and the maps redrawn.
    void afterSimEnd();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void accept() override;

private:
    void storeControls();
    void refreshEvaluatedAreas();
    void enableControls(bool on);

    QCheckBox* mpOpen = nullptr;
    QSpinBox* mpRefresh = nullptr;
    QGroupBox* mpMode = nullptr;
    QRadioButton* mpRealTime = nullptr;
    QRadioButton* mpAtEnd = nullptr;
    QGroupBox* mpConfig = nullptr;
    QSpinBox* mpRadius = nullptr;
    QDoubleSpinBox* mpMax = nullptr;
    QDoubleSpinBox* mpMin = nullptr;
    QGroupBox* mpColor = nullptr;
    QGroupBox* mpGasBox = nullptr;
    QList<QRadioButton*> mGasButtons; // in the order of the five gases
};
