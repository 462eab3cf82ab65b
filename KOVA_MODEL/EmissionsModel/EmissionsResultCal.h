// A background task that reads one saved real-time result folder back into chart series: per
// requested gas and evaluation area the increments and the running totals, summed over the
// requested vehicle types. Made by the real-time result window, one per chosen folder, run once on
// its pool, which deletes it; it reads its own copies and the window's area objects (kept until the
// pool is idle). Signals reach the GUI thread queued; cancleCal runs on the GUI thread.
#pragma once
#include <QHash>
#include <QObject>
#include <QRunnable>
#include <QStringList>
#include <atomic>
#include <memory>

#include "EmissionsLineSeriesData.h"
#include "KovaModelGlobal.h"
#include "VehicleType.h"

class GEvaluateArea;

class KOVA_MODEL_EXPORT EmissionsResultCal : public QObject, public QRunnable
{
    Q_OBJECT
public:
    EmissionsResultCal(int index, const QString& folder, const QStringList& gases,
                       const QHash<int, GEvaluateArea*>& areas, const QHash<long, VehicleType>& vehicleTypes,
                       QObject* parent = nullptr);
    ~EmissionsResultCal() override;

    void run() override;
    // False when the basic-information file is missing, unreadable or names no usable step rate.
    bool calculate();

    const EmissionsLineSeriesData& seriesData() const { return mSeriesData; }
    int expectedRows() const { return mExpectedRows; }
    int progressStep() const { return mProgressStep; }

    // The task's cancel flag, for the window to set while the task runs on its pool.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return mpCancel; }
    bool cancelled() const { return *mpCancel; }
    // Set as the last thing run does: the window deletes the task on the GUI thread afterwards.
    bool finished() const { return mFinished.load(std::memory_order_acquire); }

public slots:
    void cancleCal();

signals:
    void sendProDiaSize(int size);
    void sendProDiaValue(int value);
    void sendCompleted(int index, bool isCancle);
    void sendLineSeriesData(EmissionsLineSeriesData mLineSeriesData);

private:
    bool readBasicInfo();
    void readAreaCsv(const QString& path, EmissionSeriesByGas& target, int areaId);

    int mIndex;
    QString mFolder;
    // Set by cancleCal or by the window through cancelFlag (it never touches a running task).
    std::atomic<bool> mFinished{false};
    std::shared_ptr<std::atomic<bool>> mpCancel = std::make_shared<std::atomic<bool>>(false);
    int mExpectedRows = 0;
    int mRowsRead = 0;
    int mProgressStep = 1; // at least 1
    int mSimuAccuracy = 5;
    int mSimuTime = 0;
    QStringList mGases;
    QHash<int, GEvaluateArea*> mAreas;
    QHash<long, VehicleType> mVehicleTypes;
    EmissionsLineSeriesData mSeriesData;
};
