// The aggregation interval settings ("集计数据间隔设置"): the intervals (s) over which data
// collectors, queue counters and travel-time detectors aggregate in a run. It edits the open
// network's run settings (NetworkSettings) and, on OK, writes its settings row. A run reads the
// intervals, so they are read-only while one goes on. The main window makes one instance at its
// first opening, with itself as parent, and keeps it; closing only hides it. GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class QLineEdit;

class KOVA_WIN_EXPORT EvaluationConfigurationEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit EvaluationConfigurationEditor(QWidget* parent = nullptr);
    ~EvaluationConfigurationEditor() override;

    // Loads the three intervals and shows the window.
    void openWindow();
    // Makes the inputs read-only (running true) or editable again.
    void setSimuRunning(bool running);

private slots:
    // Takes over the three values (text that is not a whole number counts as 0), writes the
    // settings row and closes; a failed write is reported and the window stays open. During a
    // run it only says that the intervals cannot change now.
    void save();
    void closeWindow();

private:
    QLineEdit* mLeCollect = nullptr;
    QLineEdit* mLeQueue = nullptr;
    QLineEdit* mLeTravel = nullptr;
    bool mbRunning = false;
};
