// What the two windows that chart saved runs share: up to five run folders picked with their file
// buttons, the union of the gases, vehicle types and evaluation areas they list offered as tick
// lists, one background task per folder on the window's own pool with a progress dialog that
// cancels them, and the chart window drawn when every task has completed. The real-time window
// reads the runs' real-time files (EmissionsResultCal), the trajectory window recomputes them from
// the saved trajectories (EmissionsTraCal). Made once by the emissions model's GUI part; GUI
// thread only. The area objects the tasks read live until the pool is idle.
#pragma once
#include <QHash>
#include <QList>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "EmissionsLineSeriesData.h"
#include "KovaModelGlobal.h"
#include "VehicleType.h"

class EmissionsResultChartWidget;
class GEvaluateArea;
class QLineEdit;
class QListWidget;
class QProgressDialog;
class QRadioButton;
class QPushButton;
class QToolButton;

class KOVA_MODEL_EXPORT EmissionsRunChartEditor : public QWidget
{
    Q_OBJECT
public:
    ~EmissionsRunChartEditor() override;

    EmissionsResultChartWidget* chartWidget() const { return mpChart; }
    QProgressDialog* progressDialog() const { return mpProgress; }
    QThreadPool& taskPool() { return mPool; }
    QToolButton* fileButton(int number) const { return mFileButtons.value(number - 1); }
    QLineEdit* fileField(int number) const { return mFileFields.value(number - 1); }
    QListWidget* gasList() const { return mpGasList; }
    QListWidget* vehicleList() const { return mpVehicleList; }
    QListWidget* areaList() const { return mpAreaList; }
    QRadioButton* totalsButton() const { return mpTotals; }
    QPushButton* chartButton() const { return mpSure; }
    const QList<bool>& taskDone() const { return mTaskDone; }
    // Ticks the entry of that name in the list (as the user's click does).
    static bool tick(QListWidget* list, const QString& name, bool on = true);

signals:
    void sendCancleProDia();

public slots:
    void addProSize(int size);
    void addTraCalProDiaValue(int value);
    void afterTraCalCompleted(int mTaskIndex, bool isCancle);
    void doErrorInfo(int mTaskIndex, QString errorInfo);

protected:
    enum class Source { RealTime, Trajectories };
    EmissionsRunChartEditor(Source source, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QString chooseResultFolder();
    void loadResultFolder(const QString& folder, QLineEdit* field);
    void fillChoiceLists(const QStringList& areaNames, const QStringList& vehicleNames, const QStringList& gasNames);
    void fillList(QListWidget* list, QHash<QString, bool>& ticks, const QStringList& names);
    void startCharts();
    void startTask(int index, const QString& folder, const QStringList& gases, const QHash<int, GEvaluateArea*>& areas,
                   const QHash<long, VehicleType>& vehicleTypes);
    void showNotice(const QString& text);
    void clearChoices();
    QStringList folders() const;

    Source mSource;
    QList<QLineEdit*> mFileFields;
    QList<QToolButton*> mFileButtons;
    QListWidget* mpGasList = nullptr;
    QListWidget* mpVehicleList = nullptr;
    QListWidget* mpAreaList = nullptr;
    QRadioButton* mpTotals = nullptr;
    QPushButton* mpSure = nullptr;
    QProgressDialog* mpProgress = nullptr;
    QList<bool> mTaskDone;
    int mGeneration = 0; // the current "图表"; reports of earlier tasks are dropped
    // The tasks started, deleted here on the GUI thread once finished (not by the pool on its
    // thread, where the toolkit would free their connections while queued reports still use them).
    struct Task
    {
        std::unique_ptr<QObject> object;
        std::function<bool()> finished;
    };
    std::vector<Task> mTasks;
    void deleteFinishedTasks();
    // Any thread: a task's report, run on the GUI thread by takeReports.
    void postReport(std::function<void()> report);
    Q_INVOKABLE void takeReports();
    std::mutex mReportLock;
    std::vector<std::function<void()>> mReports;            // under mReportLock
    bool mReportPosted = false;                             // under mReportLock
    QList<std::shared_ptr<std::atomic<bool>>> mCancelFlags; // of the current calculation's tasks
    int mPendingProgress = 0;
    bool mSettingProgress = false;
    QThreadPool mPool;
    QHash<QString, bool> mGasChecked;
    QHash<QString, bool> mVehicleChecked;
    QHash<QString, bool> mAreaChecked;
    QStringList mLoadedFolders;
    QHash<int, GEvaluateArea*> mResultAreas; // owned
    QHash<long, VehicleType> mResultVehicleTypes;
    EmissionsResultChartWidget* mpChart = nullptr;
};

// "排放计算结果(实时数据)": saved runs charted from their real-time files.
class KOVA_MODEL_EXPORT EmissionsResultChartEditior : public EmissionsRunChartEditor
{
    Q_OBJECT
public:
    explicit EmissionsResultChartEditior(QWidget* parent = nullptr) : EmissionsRunChartEditor(Source::RealTime, parent)
    {}
};

// "排放计算结果(轨迹数据)": saved runs recomputed from their trajectories and charted.
class KOVA_MODEL_EXPORT EmissionsTraCalChartEditior : public EmissionsRunChartEditor
{
    Q_OBJECT
public:
    explicit EmissionsTraCalChartEditior(QWidget* parent = nullptr)
        : EmissionsRunChartEditor(Source::Trajectories, parent)
    {}
};
