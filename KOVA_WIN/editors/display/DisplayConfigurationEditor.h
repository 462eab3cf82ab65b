// The display options window: which kinds of network objects the view draws (mostly during a
// run), twelve switches of the open network's display settings. Holds no copy: an opening shows
// the settings, a save writes them in memory (they reach the network file with the display
// settings). Made once by the main window as its child. GUI thread; the conflict-zone colouring switch is read by the
// simulation threads and written atomically.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class NetDisplayConfig;
class QCheckBox;

class KOVA_WIN_EXPORT DisplayConfigurationEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit DisplayConfigurationEditor(QWidget* parent = nullptr);
    ~DisplayConfigurationEditor() override;

    void openWindow();
    void fillUi(NetDisplayConfig& config);
    void fillObj();

public slots:
    void save();
    void closeWindow();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QCheckBox* cbxVehicle_InteractionStatus_DispOrNot = nullptr;
    QCheckBox* cbxDC_Simu_DispOrNot = nullptr;
    QCheckBox* cbxQC_Simu_DispOrNot = nullptr;
    QCheckBox* cbxTC_Simu_DispOrNot = nullptr;
    QCheckBox* boxSL_Id_DispOrNot = nullptr;
    QCheckBox* cbxSL_Simu_DispOrNot = nullptr;
    QCheckBox* cbxRS_Simu_DispOrNot = nullptr;
    QCheckBox* cbxBusS_Simu_DispOrNot = nullptr;
    QCheckBox* cbxTollLane_Simu_DispOrNot = nullptr;
    QCheckBox* cbxTollLaneLab_Simu_DispOrNot = nullptr;
    QCheckBox* cbxTollPoint_Simu_DispOrNot = nullptr;
    QCheckBox* cbxRoadWorkZoneLogo_DispOrNot = nullptr;
};
