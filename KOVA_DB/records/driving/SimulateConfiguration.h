// Settings and clock of one simulation run: period, output switches and folders,
// detector aggregation intervals, acceleration multiple, accuracy (steps per simulated
// second), seed, thread count, arrival distributions and the run's wall-clock
// bookkeeping. The process-wide instance (gSimuConfig) belongs to the simulation
// kernel; the GUI thread, the manager thread and the worker threads share it.
// Run-state fields that cross threads are atomics; changes of the acceleration
// multiple are serialised by the record's lock.
#pragma once
#include <QSet>
#include <QString>
#include <atomic>
#include <shared_mutex>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT SimulateConfiguration
{
public:
    SimulateConfiguration();
    SimulateConfiguration(const SimulateConfiguration&) = delete;
    SimulateConfiguration& operator=(const SimulateConfiguration&) = delete;
    ~SimulateConfiguration() = default;

    // Resets to the defaults; output folders, column lists, the active-model set,
    // recordPedestrianTrace, autoAcce, stop and batch-start times and the pause flag stay.
    void inital();

    // Simulated time of the run in ms: the batch clock, or with byCpuTime the wall
    // clock from the start to the current batch less the finished pauses.
    double simuTimeIntervalWithAcceMutiples() const;

    // Acceleration multiple truncated toward zero.
    int acceMultiples() const;
    // Sets the multiple (below 1 gives 1.0) under the write lock.
    void setAcceMultiples(int multiple);

    void setPauseAll(bool pause);
    bool isPauseAll() const { return pauseAll; }
    // Finished pauses, plus the running one while paused (ms).
    qint64 pauseTimeLength() const;
    void setPauseTimeLength(double ms) { mPauseTimeLength = static_cast<qint64>(ms); }
    // Closes a pause still open when the run stops.
    void recordStopDateTime();
    void initPauseDateTime();
    void initStartDateTime();
    void initBatchNumber() { mBatchNumber = 0; }

    int batchNumber() const { return mBatchNumber; }
    void setBatchNumber(int number) { mBatchNumber = number; }
    qint64 startMSecsSinceEpoch() const { return mStartMSecsSinceEpoch; }
    void setStartMSecsSinceEpoch(qint64 ms) { mStartMSecsSinceEpoch = ms; }
    qint64 stopMSecsSinceEpoch() const { return mStopMSecsSinceEpoch; }
    void setStopMSecsSinceEpoch(qint64 ms) { mStopMSecsSinceEpoch = ms; }
    qint64 currPeriodStartMSecsSinceEpoch() const { return mCurrPeriodStartMSecsSinceEpoch; }
    void setCurrPeriodStartMSecsSinceEpoch(qint64 ms) { mCurrPeriodStartMSecsSinceEpoch = ms; }

    // Length of the run, simulated s; 0 = no limit. A plug-in simulator may change it on the
    // manager thread while the GUI thread's refresh timer reads it.
    std::atomic<int> simuTimeInterval{0};
    bool recordTrace = false; // write vehicle trajectories at stop
    bool recordPedestrianTrace = false;
    QString traceDirPath; // "__tracedirpath"
    QString traceHeader;  // "__traceheader", columns separated by ","
    bool recordSignalLampStatus = false;
    QString signalLampStatusDirPath;
    QString signalLampStatusHeader;
    QSet<QString> modelsActived;     // keys of the switched-on built-in models
    bool vehiDistWithPossion = true; // Poisson (true) or uniform vehicle arrivals
    bool pedestrianDistWithPossion = true;
    int vehiCollectDataInterval = 0; // s; 0 = each detector's own interval
    int vehiQueueDataInterval = 0;
    int vehiTravelDataInterval = 0;
    int maxIntervalForAggrData = 0;          // s, computed by the kernel at run start
    std::atomic<double> mAcceMultiples{1.0}; // pacing multiple; change through setAcceMultiples
    bool autoAcce = false;                   // dialog-only switch
    int simuAccuracy = 20;                   // batches per simulated second, at least 1
    bool byCpuTime = false;                  // simulated time follows the wall clock
    bool writeSimuResult = true;
    std::atomic<double> lastStepMSecs{10.0}; // ms, length of the last batch
    quint32 randSeed = 0;
    int threadCount = 1;
    int efficiency = 1;
    bool distrLinkByMetis = false;
    std::atomic<bool> stepByStep{false};
    std::atomic<qint64> mStartMSecsSinceEpoch{0};           // ms since the epoch
    std::atomic<qint64> mStopMSecsSinceEpoch{0};            // ms since the epoch
    std::atomic<qint64> mCurrPeriodStartMSecsSinceEpoch{0}; // ms since the epoch
    std::atomic<qint64> pauseStartMSecsSinceEpoch{0};       // 0 when not paused
    std::atomic<qint64> mPauseTimeLength{0};                // ms of finished pauses
    std::atomic<bool> pauseAll{false};
    std::atomic<int> mBatchNumber{0};

private:
    std::shared_mutex mLock; // guards changes of the acceleration multiple
};
