// The simulation settings window: period, trajectory switches, acceleration multiple,
// calculation steps per simulated second, random seed and driving thread count of the next
// run. It edits the open network's run settings (NetworkSettings; the acceleration multiple also
// the copy of a run going on) and, on OK, writes the network's settings row at once. The main window makes one instance
// with itself as parent and keeps it; closing only hides it. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QString>

#include "KovaWinGlobal.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class KOVA_WIN_EXPORT SimulateConfigurationEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit SimulateConfigurationEditor(QWidget* parent = nullptr);
    ~SimulateConfigurationEditor() override;

    // Loads every input from the open network's run settings and shows the window.
    void openWindow();
    // Switches off (running true) or on the inputs a run may not change: period, vehicle
    // trajectories, accuracy, seed and thread count. Pedestrian trajectories and the
    // acceleration multiple stay editable.
    void setSimuRunning(bool running);
    void setCbxThreadCountEnabled(bool enabled);
    void setSpbAcuracyEnabled(bool enabled);

    // The thread counts offered: the logical processors less one, at least 1.
    static int maxThreadCount();

public slots:
    // The user clicked "不限时长": ticked, the period text becomes "0".
    void limitInterval();
    // The period text changed: "不限时长" is ticked unless it reads as a non-zero number.
    void intervalChanged();
    // Takes over what the user changed, writes the settings row and closes; a refused input
    // leaves everything as it was and the window open.
    void save();
    void closeWindows();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // Return and Escape released on any input act as on the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The inputs as the user left them: what save() compares with the state at opening, so
    // that only what was changed is written.
    struct FormState
    {
        bool unlimited = false;
        QString periodText;
        bool recordTrace = false;
        bool recordPedestrianTrace = false;
        bool autoAcce = false;
        QString acceText;
        int accuracy = 0;
        QString seedText;
        QString threadText;
    };
    FormState formState() const;
    void buildForm();
    // A key release Return or Escape; true when handled.
    bool handleKey(QKeyEvent* event);

    FormState mShown; // the state openWindow() left

    QLabel* mLblSimuInterval = nullptr;
    QLineEdit* mLeSimuInterval = nullptr;
    QCheckBox* mCkbNotLimit = nullptr;
    QGroupBox* mGrpRecordTrace = nullptr;
    QRadioButton* mRbtnRecordTraceYes = nullptr;
    QRadioButton* mRbtnRecordTraceNo = nullptr;
    QGroupBox* mGrpRecordPedestrianTrace = nullptr;
    QRadioButton* mRbtnRecordPedestrianTraceYes = nullptr;
    QRadioButton* mRbtnRecordPedestrianTraceNo = nullptr;
    QCheckBox* mChbAutoAcce = nullptr;
    QLineEdit* mLeAcceMutiplesMax = nullptr;
    QGroupBox* mGrpAccuracy = nullptr;
    QSpinBox* mSpbAccuracy = nullptr;
    QGroupBox* mGrpRandSeed = nullptr;
    QLineEdit* mLeRandSeed = nullptr;
    QGroupBox* mGrpThreadCount = nullptr;
    QComboBox* mCbxThreadCount = nullptr;
};
