#include "SimulateConfiguration.h"

#include <QDateTime>
#include <QThread>
#include <mutex>

SimulateConfiguration::SimulateConfiguration()
{
    inital();
}

void SimulateConfiguration::inital()
{
    simuTimeInterval = 0;
    recordTrace = false;
    recordSignalLampStatus = false;
    vehiDistWithPossion = true;
    pedestrianDistWithPossion = true;
    vehiCollectDataInterval = 0;
    vehiQueueDataInterval = 0;
    vehiTravelDataInterval = 0;
    maxIntervalForAggrData = 0;
    mAcceMultiples = 1.0;
    simuAccuracy = 20;
    byCpuTime = false;
    writeSimuResult = true;
    lastStepMSecs = 10.0;
    randSeed = 0;
    const int ideal = QThread::idealThreadCount();
    threadCount = ideal > 1 ? ideal - 1 : ideal;
    efficiency = 1;
    distrLinkByMetis = false;
    stepByStep = false;
    mStartMSecsSinceEpoch = 0;
    pauseStartMSecsSinceEpoch = 0;
    mPauseTimeLength = 0;
    mBatchNumber = 0;
}

double SimulateConfiguration::simuTimeIntervalWithAcceMutiples() const
{
    if (byCpuTime)
        return static_cast<double>(mCurrPeriodStartMSecsSinceEpoch - mPauseTimeLength - mStartMSecsSinceEpoch);
    // Every writer keeps the accuracy at least 1; guard against a zero divisor anyway.
    const int accuracy = simuAccuracy > 0 ? simuAccuracy : 1;
    return 1000.0 / accuracy * mBatchNumber;
}

int SimulateConfiguration::acceMultiples() const
{
    return static_cast<int>(mAcceMultiples.load());
}

void SimulateConfiguration::setAcceMultiples(int multiple)
{
    std::unique_lock<std::shared_mutex> guard(mLock);
    if (static_cast<double>(multiple) == mAcceMultiples.load())
        return;
    mAcceMultiples = multiple < 1 ? 1.0 : static_cast<double>(multiple);
}

void SimulateConfiguration::setPauseAll(bool pause)
{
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
    if (byCpuTime)
        mAcceMultiples = 1.0;
}
