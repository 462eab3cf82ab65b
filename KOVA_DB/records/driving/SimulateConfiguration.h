// The state of one simulation run: its own copy of the network's run settings (RunSettings,
// taken when a run starts; the run's setters change the copy, never the network's settings) and
// the run's clock and bookkeeping (the batch number, the last batch's length, the wall-clock
// start, stop and pauses, the step-by-step switch, the longest aggregation interval). The run
// (SimuRun) owns it and RunContext hands it out; the GUI thread, the manager thread and the
// worker threads share it. Fields that cross threads are atomics.
#pragma once
#include <atomic>

#include "KovaDbGlobal.h"
#include "RunSettings.h"

class KOVA_DB_EXPORT SimulateConfiguration : public RunSettings
{
public:
    SimulateConfiguration() = default;
    SimulateConfiguration(const SimulateConfiguration&) = delete;
    SimulateConfiguration& operator=(const SimulateConfiguration&) = delete;
    ~SimulateConfiguration() = default;

    // The settings the run starts with; the clock stays.
    void takeSettings(const RunSettings& settings) { static_cast<RunSettings&>(*this) = settings; }
    // The clock and bookkeeping back to their values at load (the settings stay).
    void resetClock();

    // Simulated time of the run in ms: the batch clock, or with byCpuTime the wall
    // clock from the start to the current batch less the finished pauses.
    double simuTimeIntervalWithAcceMutiples() const { return simuTimeIntervalWithAcceMutiples(*this); }
    // The same clock under other settings' accuracy and time base (between runs, the open
    // network's).
    double simuTimeIntervalWithAcceMutiples(const RunSettings& settings) const;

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

    int maxIntervalForAggrData = 0;          // s, computed by the kernel at run start
    std::atomic<double> lastStepMSecs{10.0}; // ms, length of the last batch
    std::atomic<bool> stepByStep{false};
    std::atomic<qint64> mStartMSecsSinceEpoch{0};           // ms since the epoch
    std::atomic<qint64> mStopMSecsSinceEpoch{0};            // ms since the epoch
    std::atomic<qint64> mCurrPeriodStartMSecsSinceEpoch{0}; // ms since the epoch
    std::atomic<qint64> pauseStartMSecsSinceEpoch{0};       // 0 when not paused
    std::atomic<qint64> mPauseTimeLength{0};                // ms of finished pauses
    std::atomic<bool> pauseAll{false};
    std::atomic<int> mBatchNumber{0};
};
