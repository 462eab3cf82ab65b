// The dialog of the ten global parameters of the pedestrian model (the record the pedestrian
// model's manager holds). OK replaces the manager's whole record; a field left as shown keeps
// the stored number (a stored 6 for the maximum speed is shown clamped as 4.5 and kept as 6).
// While a simulation runs OK stores nothing: a notice says so and the dialog closes. Made once by the main window as
// its child and run modally per opening. GUI thread.
#pragma once
#include <QDialog>
#include <array>

#include "KovaWinGlobal.h"
#include "PedestrianEditorSupport.h"

class QDoubleSpinBox;
class QSpinBox;

class KOVA_WIN_EXPORT PedestrianModelParamEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianModelParamEditor(QWidget* parent = nullptr);
    ~PedestrianModelParamEditor() override;

    // Shows the manager's values and runs the dialog modally; its result.
    int openWindow();

private slots:
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    std::array<QDoubleSpinBox*, 9> mlDoubleBoxes{};
    QSpinBox* mpDensityBox = nullptr;
    std::array<PedestrianEditorSupport::ShownValue, 10> mlShown;
};
