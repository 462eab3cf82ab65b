// A background task that recomputes one finished run's emissions from the trajectories it saved:
// every trajectory point of a chosen vehicle type on a road of a chosen evaluation area is looked
// up in the rate table (by the type's emission class from the run's "排放轨迹计算基本信息.json",
// speed and acceleration bucket) and adds one step's grams to the area's step. The series go to
// the chart window, and the run's real-time files are written again below "SimuResult(Emission)"
// with "(轨迹生成)". Made by the trajectory result window, one per chosen folder, run once on its
// pool, which deletes it; reads only its own copies, the rate table (never written while tasks
// run) and the window's area objects (which the window keeps until its pool is idle). Signals
// reach the GUI thread queued; cancelCal runs on the GUI thread.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "EmissionsLineSeriesData.h"
#include "EmissionsSqlOperate.h"
#include "KovaModelGlobal.h"
#include "VehicleType.h"

class GEvaluateArea;

// One step of the time grid: grams by area id, vehicle type code and gas.
struct EmissionStepTotals
{
    double time = 0; // seconds since the run's start
    QMap<int, QMap<long, QHash<QString, double>>> amounts;
};

class KOVA_MODEL_EXPORT EmissionsTraCal : public QObject, public QRunnable
{
    Q_OBJECT
public:
    EmissionsTraCal(int taskIndex, const QString& resultDir, const QHash<int, GEvaluateArea*>& areas,
                    const QHash<long, VehicleType>& vehicleTypes, QObject* parent = nullptr);
    ~EmissionsTraCal() override;

    void run() override;

    // The folder the task writes its files to (known once the run folder's path is split).
    QString outputFolder() const;
    const EmissionsLineSeriesData& seriesData() const { return mSeriesData; }

    // The task's cancel flag, for the window to set while the task runs on its pool.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return mpCancel; }
    bool cancelled() const { return *mpCancel; }
    // Set as the last thing run does: the window deletes the task on the GUI thread afterwards.
    bool finished() const { return mFinished.load(std::memory_order_acquire); }

public slots:
    void cancleCal();

signals:
    void sendErrorInfo(int mTaskIndex, QString errorInfo);
    void sendProDiaSize(int size);
    void sendProDiaValue(int value);
    void sendCompleted(int index, bool isCancle);
    void sendLineSeriesData(EmissionsLineSeriesData mLineSeriesData);
    // A message the window shows in a box over the main window (the task makes no widgets).
    void sendNoticeInfo(int mTaskIndex, QString text);

private:
    bool readCalBasicInfo();
    bool readVehicleBasicInfo();
    bool calcFromTrajectories();
    bool calcCumulative();
    void saveResults();
    void saveBasicInfoJson(const QString& path) const;
    void saveStepCsv(const QString& prefix, const std::vector<EmissionStepTotals>& steps) const;
    void countProgress();

    int mTaskIndex;
    QString mResultDir;
    // Set by cancleCal or by the window through cancelFlag (it never touches a running task).
    std::atomic<bool> mFinished{false};
    std::shared_ptr<std::atomic<bool>> mpCancel = std::make_shared<std::atomic<bool>>(false);
    int mProgressTotal = 0;
    int mProgressCount = 0;
    int mProgressStep = 1; // at least 1
    double mSimuAccuracy = 5.0;
    int mEndTimeMs = 0;
    QHash<int, GEvaluateArea*> mAreas;
    QHash<long, VehicleType> mVehicleTypes;
    QHash<long, EmissionVehicleEntry> mEmissionClassOfType;
    QHash<long, QString> mTypeNameOfVehicle;
    EmissionsLineSeriesData mSeriesData;
    std::vector<EmissionStepTotals> mCumSteps;
    std::vector<EmissionStepTotals> mNewSteps;
};
