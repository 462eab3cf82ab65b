// The run information window: a read-only snapshot of the current run (simulated and paused
// time, total and running vehicles, simulation threads, a free text) handed over by the main
// window. It does not refresh itself; every openWindow() shows the values of that moment and
// says the time of day they were taken.
// The main window makes one instance without a parent and keeps it; closing only hides it.
// GUI thread only.
#pragma once
#include <QMainWindow>
#include <QString>

#include "KovaWinGlobal.h"
#include "RunInfo.h"

class QLabel;
class QPlainTextEdit;

class KOVA_WIN_EXPORT SimulateBaseInfo : public QMainWindow
{
    Q_OBJECT
public:
    explicit SimulateBaseInfo(QWidget* parent = nullptr);
    ~SimulateBaseInfo() override;

    // Replaces everything shown by the snapshot and shows the window.
    void openWindow(RunInfo info);

    // A duration in ms as "%1分%2秒" (whole minutes, then the seconds within the minute); empty
    // for 0 or less.
    static QString minutesAndSeconds(qint64 ms);

public slots:
    void closeWindow();

private:
    QLabel* mLblStartDateTime = nullptr;
    QLabel* mLblPauseTimeLength = nullptr;
    QLabel* mLblSimulateTimeLength = nullptr;
    QLabel* mLblVehiCount = nullptr;
    QLabel* mLblVehiCountRunning = nullptr;
    QLabel* mLblThreadCount = nullptr;
    QLabel* mLblTakenAt = nullptr;
    QPlainTextEdit* mTeInfo = nullptr;
};
