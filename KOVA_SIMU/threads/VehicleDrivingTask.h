// One simulation worker thread. A driving worker (task type NetItemType::GVehicleType) moves the
// vehicles of the links the manager gave it, once per batch; a detector worker (task types
// 65546 data collectors, 65547 queue counters, 65548 travel-time detectors) runs its detector
// pass in every batch while the driving workers move vehicles. Each cycle begins with the step
// handshake on the manager's step mutex: the worker releases one permit of its step semaphore,
// counts itself out of the batch it was handed (the manager, woken by the last worker out, takes
// the permits, knowing every worker has finished its batch and waits) and sleeps on the
// manager's step condition until the manager wakes every worker for the next batch. From that
// wake until it releases its next permit the worker is inside the batch (insideBatch), and the
// manager starts no between-batch work before it is out, however long that takes.
//
// Ownership: the application (the run class) creates and deletes workers; the manager holds them
// by pointer. Threads: the flags and the batch number are written by the GUI thread and the
// manager and read by the worker (atomics); the link records and the first-vehicle list are
// written by the manager only while the worker waits at the handshake. In a batch the driving
// workers handed it share their link records (LinkShares): a worker done with its own takes the
// records the others have not started yet, and their lane leaders go on its own first-vehicle list.
#pragma once
#include <QList>
#include <QThread>
#include <atomic>

#include "DependentDriving.h"
#include "IVehicleDrivingTask.h"
#include "KovaSimuGlobal.h"
#include "LinkWithVehicles.h"
#include "PointerSet.h"
#include "StepSemaphore.h"

struct DetectorKindRun;
class GConnector;
class GLane;
class GLink;
class ISection;
class VirtualLane;
class GVehicle;
class VehicleDrivingManagerTask;

class KOVA_SIMU_EXPORT VehicleDrivingTask : public QThread, public IVehicleDrivingTask
{
    Q_OBJECT

public:
    // Id, the number of workers of its kind (not kept), its manager and its task type.
    VehicleDrivingTask(long id, int count, VehicleDrivingManagerTask* manager, int type, QObject* parent = nullptr);
    ~VehicleDrivingTask() override;

    // --- IVehicleDrivingTask ---
    long id() override { return mId; }
    // The thread has run and ended.
    bool finished() override;
    // Started (startTask) and not yet at the end of its body.
    bool running() override { return mbActive.load(std::memory_order_acquire); }
    bool outTime() override { return mbDrivFinished.load(); }
    int semaphoreAvailable() override { return mStepSemaphore.available(); }
    long currBatchNumber() override { return mCurrBatchNumber.load(); }
    // Batch number, stop flag cleared, thread started (inherited priority).
    void startTask(long currBatchNumber = 0) override;
    // Stop request; a stop also restarts the cycle count.
    void setStopped(bool stopped) override;

    bool isStopped() const { return mbStopped.load(); }
    int taskType() const { return mTaskType; }
    // Wall-clock length of the last cycle, paused time left out (ms).
    int lastCycleLength() const { return mLastCycleLength.load(); }
    // Cycles run since the last stop request.
    int cycleCount() const { return mCycleCount.load(); }
    // Written by the manager between batches (also by startTask).
    void setCurrBatchNumber(long batch) { mCurrBatchNumber = batch; }

    // Takes n permits of the step semaphore, waiting at most msecs (the manager's 5000 ms); true
    // when taken.
    bool acquireSemaphore(int n, int msecs = 5000);

    // --- Batch hand-over ---
    // Called by the manager as it wakes the workers, with its step mutex held: a worker waiting at
    // the handshake is handed the batch and counts as inside it from here; true when it was.
    bool handOverBatch();
    // Handed a batch and not done with it: its permit of the batch is not released yet and it may
    // still be moving vehicles (or running its detector pass). Any thread.
    bool insideBatch() const { return mbInsideBatch.load(std::memory_order_acquire); }

    // Frees the link records and empties the first-vehicle list (vehicles and links stay).
    void removeAllVehicle();
    void clearFirstVehi();

    // Link records and connectors, written by the manager's distribution between batches.
    QList<LinkWithVehicles*>& linkWithVehicles() { return mlLinkWithVehicles; }
    QList<GConnector*>& gConnectors() { return mlGConnector; }
    // Vehicles handed back to the manager in this batch (emptied by the manager between batches).
    QList<GVehicle*>& firstVehicles() { return mlFirstVehi; }
    // The reaches of the handed-back vehicles, one a vehicle in list order, taken once the worker's
    // link pass is done when the manager wants them (VehicleDrivingManagerTask::passReaches), with
    // the batch they were taken in; and whether a step of the pass moved a vehicle onto another
    // road (the reaches may then name a neighbour's road as it stood before). Written by the
    // worker in the batch, read by the manager between batches.
    const DependentDriving::TakenReaches& takenReaches() const { return mTakenReaches; }
    bool roadChangedInPass() const { return mbRoadChangedInPass; }

signals:
    // The worker's body has ended (emitted from the worker thread as its last act); carries the
    // worker id.
    void forFinished(const long& id);
    void forVehiGoinView(const GVehicle* vehicle);

public slots:
    // Emits forFinished with the worker id.
    void doFinished();

    // Drives the vehicles of one link in the given order, letting waiting vehicles enter (the
    // flag is unused; the workers pass false).
    void driveVehiOnLink(QList<GVehicle*> vehicles, bool unused);
    // Partitioned runs: the vehicles of the worker's connectors, farthest along first.
    void driveVehiOnConnector();
    void driveVehis(QList<GVehicle*>& vehicles);
    // The first handed-back vehicle other than the given one on its road and lane, or null.
    GVehicle* havingSpecialVehiOnLane(GVehicle* vehicle);

    // The link behind a road, null for a connector or none.
    static GLink* linkOf(ISection* road);

    // Orders of a link's vehicles: by position (farthest along first, then earlier start batch,
    // then smaller id), by arrival (earlier start batch, then smaller id), by distance only.
    static bool byPosition(GVehicle* a, GVehicle* b);
    static bool byArrival(GVehicle* a, GVehicle* b);
    static bool byDistance(GVehicle* a, GVehicle* b);

protected:
    void run() override;

    // The work of one batch of a driving worker (only called for batches above 0).
    virtual void driveBatch();
    // The detector pass of one batch of a detector worker (only called for batches above 0).
    virtual void detectBatch();

private:
    // Sorts the record's vehicles and drives them (the lane leaders that look beyond the link go
    // on this worker's first-vehicle list).
    void driveRecord(LinkWithVehicles* record);
    // Lets a vehicle waiting at the start of its entry link into the network when its lane has
    // room; true when it entered.
    bool tryEntry(GVehicle* vehicle);
    // Lets the vehicle in at the first point of its lane (or virtual lane).
    void enter(GVehicle* vehicle, GLane* lane, const VirtualLane* virtualLane);
    // The cycle loop shared by both kinds: drain, then handshake and batch work until stopped.
    void cycleLoop();
    // Releases one permit under the manager's step mutex and waits for the next wake; false when
    // the worker is to leave.
    bool handshake();
    // Out of the batch: the permit released, and counted out of the manager's workers in the
    // batch when it was handed one.
    void leaveBatch();
    // Puts a lane leader on the first-vehicle list unless it is on it already.
    void handBack(GVehicle* vehicle);

    QList<LinkWithVehicles*> mlLinkWithVehicles;
    QList<GConnector*> mlGConnector;
    QList<GVehicle*> mlFirstVehi;
    PointerSet mFirstVehiSet;             // the vehicles of mlFirstVehi, for handBack; worker thread only
    DependentDriving::TakenReaches mTakenReaches;
    bool mbRoadChangedInPass = false;
    qint64 mrLastCycleMark = 0;           // ms since the epoch, worker thread only
    qint64 mrLastPauseMark = 0;           // the manager's paused ms at that mark, worker thread only
    std::atomic<int> mLastCycleLength{0}; // ms
    std::atomic<long> mCurrBatchNumber{0};
    const long mId;
    const int mTaskType;
    const DetectorKindRun* const mpDetectorRun; // the row of a detector worker's kind; null for a driving worker
    std::atomic<bool> mbStopped{true};
    std::atomic<bool> mbDrivFinished{false};
    VehicleDrivingManagerTask* const mpManager;
    std::atomic<int> mCycleCount{0};
    StepSemaphore mStepSemaphore;
    bool mbAtHandshake = false; // released its permit and waits for a wake; guarded by the step mutex
    // Set by the manager's wake, cleared by the worker just before it releases the batch's permit.
    std::atomic<bool> mbInsideBatch{false};
    // Distances of the entry rules in scene units, taken once per batch.
    struct EntryRule
    {
        double waitBehindHandedBack = 0; // 20 m
        double gapWide = 0;              // 15 m, vehicles wider than 1.5 m on a virtual lane
        double gapNarrow = 0;            // 10 m
        double gapAhead = 0;             // 10 m to a leader
        double lookAhead = 0;            // 1000 m
        double narrowWidth = 0;          // 1.5 m
    } mEntryRule;
    std::atomic<bool> mbActive{false}; // inside run()
    std::atomic<bool> mbHasRun{false}; // run() has returned at least once
};
