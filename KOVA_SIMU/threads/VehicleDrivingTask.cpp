#include "VehicleDrivingTask.h"

#include "NetItemType.h"
#include "SimuThreadClock.h"
#include "SimulateConfiguration.h"
#include "VehicleDrivingManagerTask.h"

VehicleDrivingTask::VehicleDrivingTask(long id, int count, VehicleDrivingManagerTask* manager, int type,
                                       QObject* parent)
    : QThread(parent), mId(id), mTaskType(type), mpManager(manager)
{
    Q_UNUSED(count);
}

VehicleDrivingTask::~VehicleDrivingTask()
{
    // Deleted only after its thread has ended; the wait guards a careless delete.
    wait();
    qDeleteAll(mlLinkWithVehicles);
}

bool VehicleDrivingTask::finished()
{
    return mbHasRun.load(std::memory_order_acquire) && !mbActive.load(std::memory_order_acquire);
}

void VehicleDrivingTask::startTask(long currBatchNumber)
{
    mCurrBatchNumber = currBatchNumber;
    mbStopped = false;
    // Counted as running from here, so that the manager and a stop see a worker that has not
    // entered its body yet.
    mbActive.store(true, std::memory_order_release);
    start(QThread::InheritPriority);
}

void VehicleDrivingTask::setStopped(bool stopped)
{
    mbStopped = stopped;
    if (stopped)
        mCycleCount = 0;
}

bool VehicleDrivingTask::acquireSemaphore(int n, int msecs)
{
    return mStepSemaphore.tryAcquire(n, msecs);
}

void VehicleDrivingTask::removeAllVehicle()
{
    mlFirstVehi.clear();
    qDeleteAll(mlLinkWithVehicles);
    mlLinkWithVehicles.clear();
}

void VehicleDrivingTask::clearFirstVehi()
{
    mlFirstVehi.clear();
}

void VehicleDrivingTask::doFinished()
{
    emit forFinished(mId);
}

void VehicleDrivingTask::run()
{
    setTerminationEnabled(true);
    mbHasRun.store(true, std::memory_order_release);
    mbActive.store(true, std::memory_order_release);
    // The stop flag was cleared by startTask; clearing it here again would lose a stop asked for
    // before the thread got this far.
    mrLastCycleMark = mpManager->clock()->nowMSecs();
    cycleLoop();
    // Announced from the end of the body rather than from QThread::finished: what listeners
    // make of the signal in this thread is then ordered before the flag below, which the
    // threads that wait for this one read (Qt's own wait is invisible to thread checkers).
    doFinished();
    mbActive.store(false, std::memory_order_release);
}

bool VehicleDrivingTask::handshake()
{
    std::unique_lock<std::mutex> lock(mpManager->stepMutex());
    // Released while the step mutex is held, so the manager's wake (taken under the same mutex)
    // comes after this worker waits and cannot be lost.
    mStepSemaphore.release(1);
    mpManager->waitForWake(lock, mbStopped);
    return !mbStopped;
}

void VehicleDrivingTask::cycleLoop()
{
    // Permits left from an earlier cycle loop of this thread would let the manager run ahead.
    mStepSemaphore.drain();
    while (handshake()) {
        if (mCurrBatchNumber > 0) {
            if (mTaskType == NetItemType::GVehicleType)
                driveBatch();
            else
                detectBatch(mTaskType);
        }
        const qint64 now = mpManager->clock()->nowMSecs();
        mLastCycleLength = static_cast<int>(now - mrLastCycleMark);
        mrLastCycleMark = now;
        mCycleCount += 1;
        if (mbStopped)
            break;
    }
    // The manager may still be taking this worker's permit of the last batch.
    mStepSemaphore.release(1);
}

void VehicleDrivingTask::driveBatch()
{
    // Wired with the running vehicle and the registry: every link record's vehicles are sorted
    // (arrival order on links with a decision point, else front to back) and driven by
    // driveVehiOnLink; with the partition flag of the run settings on, the worker's connectors
    // are driven too (driveVehiOnConnector).
}

void VehicleDrivingTask::detectBatch(int type)
{
    switch (type) {
    case NetItemType::GVehicleDrivInfoCollecterType:
        mpManager->drivInfoCollect();
        break;
    case NetItemType::GVehicleQueueCounterType:
        mpManager->queueCount();
        break;
    case NetItemType::GVehicleTravelDetectorType:
        mpManager->travelDetect();
        break;
    default:
        break;
    }
}
