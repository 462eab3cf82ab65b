/*
 * Keeps the clock of a run: simulated time comes from the batch number or, with byCpuTime, from
 * wall-clock stamps less the pauses. Pausing stamps a start, and resuming or stopping adds the
 * elapsed time to the finished total that the clock subtracts.
 */
#include "SimulateConfiguration.h"

#include <QDateTime>

void SimulateConfiguration::resetClock()
{
    maxIntervalForAggrData = 0;
    lastStepMSecs = 10.0;
    stepByStep = false;
    mStartMSecsSinceEpoch = 0;
    pauseStartMSecsSinceEpoch = 0;
    mPauseTimeLength = 0;
    mBatchNumber = 0;
}

double SimulateConfiguration::simuTimeIntervalWithAcceMutiples(const RunSettings& settings) const
{
    if (settings.byCpuTime)
        return static_cast<double>(mCurrPeriodStartMSecsSinceEpoch - mPauseTimeLength - mStartMSecsSinceEpoch);
    // Every writer keeps the accuracy at least 1; guard against a zero divisor anyway.
    const int accuracy = settings.simuAccuracy > 0 ? settings.simuAccuracy : 1;
    // At accuracy 20 a batch lasts 50 ms, so batch 30 gives 1500 ms; the double division keeps
    // fractions for accuracies such as 3.
    return 1000.0 / accuracy * mBatchNumber;
}

void SimulateConfiguration::setPauseAll(bool pause)
{
    // A repeated pause would move the open pause's start and lose time; a repeated resume would
    // add the span since the epoch.
    if (pause == pauseAll)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (pause) {
        pauseStartMSecsSinceEpoch = now;
    } else {
        mPauseTimeLength += now - pauseStartMSecsSinceEpoch;
        pauseStartMSecsSinceEpoch = 0;
    }
    pauseAll = pause;
}

qint64 SimulateConfiguration::pauseTimeLength() const
{
    if (!pauseAll)
        return mPauseTimeLength;
    // The open pause goes into the result only, so repeated calls don't count it twice.
    const double running = static_cast<double>(QDateTime::currentMSecsSinceEpoch() - pauseStartMSecsSinceEpoch);
    return static_cast<qint64>(static_cast<double>(mPauseTimeLength) + running);
}

void SimulateConfiguration::recordStopDateTime()
{
    if (!pauseAll)
        return;
    mPauseTimeLength += QDateTime::currentMSecsSinceEpoch() - pauseStartMSecsSinceEpoch;
    pauseStartMSecsSinceEpoch = 0;
    pauseAll = false;
}

void SimulateConfiguration::initPauseDateTime()
{
    mPauseTimeLength = 0;
    pauseStartMSecsSinceEpoch = 0;
    pauseAll = false;
}

void SimulateConfiguration::initStartDateTime()
{
    mStartMSecsSinceEpoch = 0;
    mBatchNumber = 0;
    // Simulated time follows the wall clock here, so the multiple goes back to 1.
    if (byCpuTime)
        mAcceMultiples = 1.0;
}
