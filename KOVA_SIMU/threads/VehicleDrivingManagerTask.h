// The simulation manager thread: owns the batch. It sets a run up, then batch after batch waits
// until every worker has finished the previous batch (one wait, woken by the last worker handed
// the batch to leave it, then one permit of each worker's step semaphore), does the serial work
// of the batch in a fixed order (vehicles handed back by the workers, the moves onto other roads
// the hooks asked inside the batch's steps (StepMoves), pause, the plug-in's
// parameters, generation, pacing to real time, lamps, detectors and zones, model and plug-in
// hooks, the link distribution, end of the period), advances the
// batch number, drives the vehicles on connectors and wakes every worker with one broadcast under
// the step mutex; the driving workers handed the batch share their link records (LinkShares).
// While the workers drive it may run the detector and zone pass a second time and tells listeners
// to refresh. The handed-back lane leaders and the connector vehicles give the
// results of driving them one after another; each is driven once the vehicles before it whose
// steps touch what its step touches are driven (DependentDriving), and with more than one driving
// worker the workers, waiting for the next batch, take ready ones too. With one worker the manager
// drives them alone, so that the run keeps to one core.
//
// Ownership: the run class creates a manager for every fresh run and deletes it after the run;
// the manager holds its workers by pointer and does not own them. Threads: run() is the manager
// thread; the interface accessors, setStopped, setBatchNumber and the wiring calls are the GUI
// thread's; the handshake members are shared with the workers. Cross-thread values are
// atomics or guarded by standard-library locks.
//
// Time enters through a SimuThreadClock (the system clock unless a test sets its own), so the
// pacing, the polls and the stop waits can be driven without real sleeping.
#pragma once
#include <QList>
#include <QThread>
#include <QVarLengthArray>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "BatchPartTimes.h"
#include "DependentDriving.h"
#include "DetectorKindRuns.h"
#include "HelperPass.h"
#include "IVehicleDrivingManagerTask.h"
#include "JunctionAdjacency.h"
#include "KovaSimuGlobal.h"
#include "LampColorSimulator.h"
#include "LinkRecordRefill.h"
#include "LinkShares.h"
#include "OnlineRecords.h"
#include "StepMoves.h"
#include "WakeSignal.h"
#include "WorkersInBatch.h"

class CustomerSimulator;
class DepartureGeneration;
class GLink;
class GVehicle;
class SimuThreadClock;
class SimulateConfiguration;
class VehicleDrivingTask;
struct LinkWithVehicles;

class KOVA_SIMU_EXPORT VehicleDrivingManagerTask : public QThread, public IVehicleDrivingManagerTask
{
    Q_OBJECT

public:
    // Wait for one worker's permit in a batch, ms: the bound of the wait for a worker that was not
    // handed the batch (idle or ended), and the interval of the warnings about a worker that is
    // still inside it.
    static constexpr int PermitWaitMSecs = 5000;

    // The manager of runs of the run state config (the run's, or a test's own), which must outlive
    // the manager; its vehicles read the same state through RunContext.
    explicit VehicleDrivingManagerTask(SimulateConfiguration& config, QObject* parent = nullptr);
    ~VehicleDrivingManagerTask() override;

    // --- Wiring (GUI thread, while the thread is not running) ---
    // Empty the respective list, then take the given workers in order.
    void appendVehicleDrivingTask(QList<VehicleDrivingTask*>& tasks);
    void appendVehicleDetectTask(QList<VehicleDrivingTask*>& tasks);
    // Starts the thread (inherited priority); the manager counts as running from this call on.
    void startRun();
    // The clock of pacing, polls and waits (null: the system clock); not owned.
    void setClock(SimuThreadClock* clock);
    // The limit of one permit wait (ms; PermitWaitMSecs unless changed).
    void setPermitWaitMSecs(int msecs) { mPermitWaitMSecs = msecs; }

    SimulateConfiguration& config() { return mConfig; }
    SimuThreadClock* clock() const { return mpClock; }
    // Time the batches were held in pauses, on this manager's clock (ms); the workers leave it out
    // of their cycle lengths, as a paused worker is not a slow one.
    qint64 pausedMSecs() const { return mPausedMSecs.load(); }
    // True while the batches are held in a pause: no vehicle moves until the pause ends.
    bool holdingInPause() const { return mbVehiclesPaused.load(); }

    // --- Step handshake of the workers ---
    std::mutex& stepMutex() { return mStepMutex; }
    // With stepMutex held by lock: waits until the next wake of the workers, or returns at once
    // when stopped is set (then no wake can be lost to a stop). A driving worker (helps) drives
    // ready vehicles of the manager's lists while it waits.
    // helper: the driving worker that waits (null: it does not help).
    void waitForWake(std::unique_lock<std::mutex>& lock, const std::atomic<bool>& stopped,
                     const VehicleDrivingTask* helper = nullptr);
    // The workers handed the current batch that are still inside it (opened by every wake; a
    // worker leaving a batch it was handed counts itself out).
    WorkersInBatch& workersInBatch() { return mWorkersInBatch; }
    // Whether the managers of later runs drive their lane leaders and connector vehicles each as
    // soon as those it follows are driven, with the workers' help (true), or one after another on
    // their own thread (tests compare the two).
    static void setDrivingInWaves(bool waves) { sbDrivingInWaves = waves; }
    // Whether the lane leaders of later runs wait, once ready, each with the driving worker that
    // handed it back, whose links' vehicles it follows (on by default: that worker's cache holds
    // much of what its step reads); off: in one pool, longest chain first, taken by any thread.
    // Which thread drives a vehicle never changes its reads (DependentDriving::run).
    static void setLeadersByWorker(bool on) { sbLeadersByWorker = on; }
    // Benchmarks: the later runs hand their leaders out the two ways in turn, batch after batch
    // (BatchPartTimes::leaderWaySeconds times each way).
    static void setLeaderWaysInTurn(bool on) { sbLeaderWaysInTurn = on; }
    // Whether the links of later runs go to the driving workers in runs of links that lie
    // together (on by default: what a link's vehicles read of the roads ahead, and the lane leaders
    // their worker hands back, were then mostly written on that worker's core); off: each link to
    // the worker with the fewest vehicles so far, heaviest first. Which worker drives a link never
    // changes what a run computes (LinkShares.h).
    static void setLinksByPlace(bool on) { sbLinksByPlace = on; }
    // Whether the between-batch passes of later runs that fall into independent items (the due lamps
    // by controller, the detector kinds, the lane-list walk in chunks of links) are shared with the
    // waiting driving workers when there are several and enough items (on by default); off: the
    // manager works them alone. What a run computes is the same.
    static void setPassesOnHelpers(bool on) { sbPassesOnHelpers = on; }
    // From how many items later runs share such a pass (tests: from one on); the defaults are
    // kHelperPassDueLamps due lamps, kHelperPassLinks links of the lane-list rebuild's walk.
    static constexpr int kHelperPassDueLamps = 32;
    static constexpr int kHelperPassLinks = 1024;
    static void setHelperPassesFrom(int dueLamps, int links)
    {
        sHelperPassDueLamps = dueLamps;
        sHelperPassLinks = links;
    }
    // How the plans of the later runs' lists take their vehicles' reaches: on this thread alone
    // (Never), in chunks shared with the waiting driving workers for the long lists (LongLists,
    // the default: DependentDriving::ReachSplit's length, up to three helpers), or for every list
    // of two or more (Always: tests compare the results). The plans are the same either way. A
    // lane leaders' list planned from the reaches its workers took (setWorkerReaches) is not
    // shared: its plan only builds the edges.
    // Measured on a shared machine (10 x 10 grid, four and eight workers): at a load of 6 to 10
    // the long lists' plans took a fifth to a third less wall time; under a load above the
    // machine's cores, calling the helpers cost the manager more than their share saved it.
    enum class PlanSharing { Never, LongLists, Always };
    static void setPlanSharing(PlanSharing sharing) { sPlanSharing = sharing; }
    // Whether the driving workers of later runs take the reaches of the lane leaders they hand
    // back, at the end of their link pass, for the manager's plan of the leaders (on by default;
    // off: the plan takes them itself). The plan is the same either way. Checking: every plan made
    // from the workers' reaches is made again from the manager's own, and a plan that differs is
    // counted (workerReachMismatches, of workerReachChecks), process-wide; for tests.
    static void setWorkerReaches(bool on) { sbWorkerReaches = on; }
    static void setCheckingWorkerReaches(bool on) { sbCheckingWorkerReaches = on; }
    static long long workerReachMismatches() { return sWorkerReachMismatches.load(); }
    static long long workerReachChecks() { return sWorkerReachChecks.load(); }
    // Over the manager's runs (manager thread): the leaders' lists planned from the workers'
    // reaches, and those whose workers' reaches were dropped (a road changed in the pass, or the
    // step limit or the distances did; the plan took every reach itself).
    long long leaderListsFromWorkerReaches() const { return mWorkerReachLists; }
    long long workerReachesDropped() const { return mWorkerReachesDropped; }
    // What the driving workers take their handed-back leaders' reaches with in the current batch
    // (wanted false: they take none). Written by the manager between batches.
    struct PassReaches
    {
        bool wanted = false;
        JunctionAdjacency::StepLimit limit;
        JunctionAdjacency::Distances distances;
    };
    const PassReaches& passReaches() const { return mPassReaches; }
    const JunctionAdjacency& adjacency() const { return mAdjacency; }
    // Over the manager's runs (manager thread): the sum of the longest chains of its vehicles that
    // follow one another, one per list driven, and the vehicles of those lists.
    long long chainsDriven() const { return mDependent.chainsPlanned(); }
    long long vehiclesDrivenAlongside() const { return mDependent.vehiclesPlanned(); }
    // The shape of the plans of the manager's two lists over its runs (manager thread), taken
    // only by managers whose run started after setMeasuringPlanShape(true) (a benchmark's
    // figures: each plan's largest group costs a pass over its edges).
    enum ManagerList { LaneLeaders, ConnectorVehicles, ManagerListCount };
    struct PlanShape
    {
        long long lists = 0;         // lists planned
        long long vehicles = 0;      // their vehicles
        long long largestGroups = 0; // sum of each list's largest group (DependentDriving::largestGroup)
        double groupShares = 0;      // sum of each list's largest group over its vehicles
        long long chains = 0;        // sum of each list's longest chain
        int longestChain = 0;        // the longest of any list
    };
    static void setMeasuringPlanShape(bool measuring) { sbMeasuringPlanShape = measuring; }
    const PlanShape& planShape(ManagerList list) const { return mPlanShapes[list]; }
    // The batch whose workers take the phase-start records of their links' vehicles (and of the
    // vehicles they read on other roads) as they drive, or -1: in a batch the manager hands over
    // without link records to drive (a partitioned run, a stop), a vehicle is read as it stands,
    // as nobody records it. Written between batches, read by the driving workers in the batch.
    long phaseStartBatch() const { return mPhaseStartBatch.load(std::memory_order_relaxed); }
    // The link records of the batch, shared by the driving workers handed it (LinkShares.h).
    LinkShares& linkShares() { return mLinkShares; }
    // Wall time of the batch loop's parts over the manager's runs (read after the run).
    const BatchPartTimes& partTimes() const { return mPartTimes; }

    // --- IVehicleDrivingManagerTask ---
    bool finished() override;
    // Started (startRun) and not yet at the end of run().
    bool running() override { return mbActive.load(std::memory_order_acquire); }
    // The run's set-up is over (the plug-in's run settings are in the run's settings): from then on
    // the run's thread reads the settings the set-up wrote (the period, the multiple) without a lock.
    bool isSetUp() const { return mbSetUp.load(std::memory_order_acquire); }
    // No vehicle of the run is driven now, nor until the manager goes on: it holds for a pause at the
    // start of a batch (every vehicle callback of the batches before has returned), or waits for a
    // single step to be asked for. Any thread.
    bool quiet() const { return holdingInPause() || mbAwaitingStep.load(std::memory_order_acquire); }
    long currBatchNumber() override { return mBatchNumber.load(); }
    // The manager's, the run settings' and every driving worker's batch number; the step target
    // follows it.
    void setBatchNumber(long number) override;
    // One more batch in single-step mode (GUI thread): the manager runs up to the batch target,
    // which every call raises by one, and holds there. The batch reached stays in the run settings.
    // The manager waiting for the step wakes at once.
    void requestStep();
    // A manager waiting for a single step wakes at once to a stop.
    void setStopped(bool stopped) override;
    // Single-step mode was left (a start after single steps): a manager waiting for a step goes on.
    void stepModeLeft() { notifyStepWaiter(); }
    bool isStoppeed() override { return mbStopped.load(); }
    double acceMultiplesReally() override;
    long long timeOnBatchNumber(long batchNumber) override;
    double batchIntervalReally() override { return mrLastBatchLength.load(); }
    void releaseVehiclesAndDetecInfos() override;
    // Gives a vehicle's speed samples and trace points back to their pools, takes it out of the
    // scene and frees its dynamic information; a script's objects of the vehicle and its driving
    // state are invalidated. Called for every vehicle that goes back to the pool.
    static void releaseVehicleData(GVehicle* vehicle);
    // The departure generation the manager's runs use: the run object's, which outlives the
    // manager (a manager a test makes without one uses its own). Before the manager starts.
    void useDepartures(DepartureGeneration& departures) { mpDepartures = &departures; }

    // --- Detector passes, run by the detector workers and by the manager itself ---
    // The pass of one detector kind's row at the batch's time, holding the kind's lock while it
    // runs, so one detector kind is never processed by two threads at once.
    void detectorPass(const DetectorKindRun& run);

    // Poisson (true) or evenly spaced arrivals at departure points for the run; false at process
    // start, taken from the simulation settings key at every run start when the value exists.
    // Empties the per-run tables of every detector item of the scene (collectors, queue counters,
    // travel-time and vehicle detectors).
    static void releaseDetectorRunState();
    // In runs without result output: frees every vehicle of the chain that left the network
    // (stop time above 0) after driving more than 10 m, more than maxIntervalSeconds + 10 s before
    // nowMs, and hands its node back to the pool; no aggregation interval can still need it.
    // Such a vehicle that left more recently keeps waiting, without its samples and standstill
    // records (its counters stay). Off the scene's thread, a vehicle whose item a toolkit scene
    // still holds waits too, until the GUI thread has taken the item out (RunController's refresh
    // does for a vehicle off the network): the pool never hands out a vehicle the scene may still
    // paint, and this thread changes no item of a live scene.
    // Manager thread only (it alone unlinks nodes from the chain).
    static void removeVehiFromMem(long nowMs, int maxIntervalSeconds);
    // Held shared by a thread other than the manager's while it walks the chain's vehicles during
    // a run (the window's refresh reads their driving state); removeVehiFromMem holds it
    // exclusively while it hands finished vehicles back to their pool, so such a walk never meets
    // a vehicle that is being freed or, from its node, built anew. The GUI thread only tries it
    // and skips the walk when it cannot have it: the manager, holding it, calls the script hooks,
    // which may wait for the GUI thread.
    static std::shared_mutex& finishedReleaseLock();
    static bool vehiDistWithPossion();
    static void setVehiDistWithPossion(bool poisson);

signals:
    void signSimuOvertime();
    void forParallelSimu();
    void forRefreshVehicles();

protected:
    void run() override;
    // The routine of one detector kind, called under that kind's lock.
    virtual void runDetectorPass(const DetectorKindRun& run);
    // The worker has been inside the batch for waitedMSecs and the batch still waits for it
    // (manager thread, at every bound of the wait for the batch to end). Logs a warning.
    virtual void reportLateWorker(VehicleDrivingTask* task, long long waitedMSecs);

private:
    // The departure generation of the run (see useDepartures).
    DepartureGeneration& departures();
    void setUpRun();
    // The run's lamp step: what it keeps between batches lives as long as the run.
    LampColorSimulator mLamps;
    // One pass of the loop; true when the run has been stopped and its workers have ended.
    bool runBatch();
    void waitForDrivingWorkers();
    // Waits until every worker handed the batch has left it, then takes one permit of each worker.
    void takePermits();
    // The one wait for the workers handed the batch: until the last has left it, however long it
    // takes, or until none of those still inside is running; a warning for each one still inside
    // at every bound.
    void waitForWorkersOut();
    // One permit of the worker, after waitForWorkersOut: taken without waiting from a worker that
    // was handed the batch; any other worker costs at most one bounded wait.
    void takePermit(VehicleDrivingTask* task);
    void holdWhilePaused();
    void applyPlugInParameters();
    // The plug-in's two car-following parameter sets (kinds 0 and 1), into the run's settings.
    void applyFollowingParams();
    void generateVehicles();
    void pace();
    void detectorAndZonePass();
    QVarLengthArray<int, 8> mSharedKinds; // of detectorAndZonePass: the kinds shared with the helpers
    void advanceBatch();
    void wakeWorkers();
    // Tells every worker to stop, wakes them and waits until all have ended.
    void stopWorkers();
    // Wakes the workers waiting for a wake or for help, so that they see their stop flags.
    void nudgeWorkers();
    bool anyWorkerRunning() const;

    void distributeLinkForTaskThread();
    void distributeLinkForTaskThread(const QList<long>& linkIds);
    // Deletes every driving worker's link records and empties its connector list.
    void clearWorkerLinks();
    // Assigns the records by the greedy rule (records are given in any order).
    void assignRecords(QList<LinkWithVehicles*> records);
    // Moves link records between the driving workers when their vehicle counts have drifted
    // apart, so that each worker drives a fair share of the batch's vehicles (the assignment made
    // at batch 0 sees empty links only). Which worker drives a link does not change what a run
    // computes: a worker's vehicles read only vehicles of their own link, the lane leaders that
    // look beyond it are handed back to the manager.
    void rebalanceLinks();
    LinkWithVehicles* makeLinkRecord(GLink* link) const;
    // Drives the vehicles with the results of driving them in list order: each once those it
    // follows are driven, on the manager thread and (with more than one) the driving workers that
    // wait for the next batch.
    // given: the list's reaches as the workers took them (null: the plan takes them).
    // owners: each vehicle's driving worker as DependentDriving::run takes them (null: none).
    void driveVehi(const QList<GVehicle*>& vehicles, ManagerList list,
                   const DependentDriving::GivenReach* given = nullptr, const int* owners = nullptr);
    void planDependent(const QList<GVehicle*>& vehicles, ManagerList list, const DependentDriving::GivenReach* given);
    // The step limit of the plans made now.
    JunctionAdjacency::StepLimit stepLimitNow() const;
    // Takes the handed-back leaders off the workers' lists into handedBack, by id, with the slot
    // of the worker that handed each back in mOwners; true when mSortedGiven holds their reaches
    // as the workers took them, in that order.
    bool takeHandedBack(QList<GVehicle*>& handedBack);

    SimulateConfiguration& mConfig;
    SimuThreadClock* mpClock;
    int mPermitWaitMSecs = PermitWaitMSecs;

    mutable std::mutex mInfoMutex;  // guards mlBatchStartTime
    QList<qint64> mlBatchStartTime; // ms since the epoch; the run's start at index 0
    QList<VehicleDrivingTask*> mlDrivingTask;
    QList<VehicleDrivingTask*> mlDetectTask;
    QList<QList<long>> mlTaskLinkIds; // link partitions of the cluster library, one per worker
    std::mutex mStepMutex;
    WakeSignal mStepCondition; // the detector workers wait on it for the wake
    // The driving workers wait on this one, for the wake or a call for help: a call wakes only as
    // many as it has tickets for, and no detector worker takes one of its notifications.
    WakeSignal mHelpCondition;
    quint64 mWakeGeneration = 0; // guarded by mStepMutex; counts the wakes
    int mHelpTickets = 0;        // guarded by mStepMutex; workers still to help with the open list or plan
    // Calls that many waiting driving workers to help the dependent driving, one ticket each (any
    // thread, mStepMutex not held).
    void callHelpers(int helpers);
    static std::atomic<bool> sbDrivingInWaves;
    bool mbDrivingInWaves = true; // taken at run start
    static std::atomic<PlanSharing> sPlanSharing;
    int mPlanHelpers = 0; // of the driving workers, how many may take a plan's reaches; at run start
    static std::atomic<bool> sbMeasuringPlanShape;
    bool mbMeasuringPlanShape = false; // taken at run start
    PlanShape mPlanShapes[ManagerListCount];
    JunctionAdjacency mAdjacency; // of the run's network, built at run start
    DependentDriving mDependent;
    // Moves onto other roads that hooks ask inside the batch's steps, made at its end.
    StepMoves mStepMoves;
    std::atomic<long> mPhaseStartBatch{-1};
    QVector<GConnector*> mRegisteredConnectors; // the connector list's, kept from batch to batch
    // The handed-back leaders with their ids, each read once for the sort, and their places in
    // mGiven (and mOwnerAt), kept from batch to batch.
    struct HandedBack
    {
        long id;
        GVehicle* vehicle;
        int given;
    };
    std::vector<HandedBack> mHandedBackById;
    // The helper slot of the worker that handed each back, in the workers' order and by id (with
    // more than one driving worker).
    std::vector<int> mOwnerAt, mOwners;
    static std::atomic<bool> sbLeadersByWorker, sbLeaderWaysInTurn;
    bool mbLeadersByWorker = true;   // taken at run start
    bool mbLeaderWaysInTurn = false; // taken at run start
    static std::atomic<bool> sbLinksByPlace;
    bool mbLinksByPlace = true; // taken at run start
    static std::atomic<bool> sbPassesOnHelpers;
    bool mbPassesOnHelpers = true; // taken at run start
    static std::atomic<int> sHelperPassDueLamps;
    static std::atomic<int> sHelperPassLinks;
    // The passes shared with the waiting driving workers (the driving workers take their items when
    // they take a ticket of the call).
    HelperPass mHelperPass;
    // Works the pass's items through on this thread and the waiting driving workers (slot 0 this
    // thread, the workers from 1).
    void runOnHelpers(int count, const ItemWork& work);
    // Hands the records to the driving workers in runs of place order (their lists' order).
    void assignRuns(const QList<LinkWithVehicles*>& records);
    // Appends each record to the list of its worker (workers: one a record; -1 deletes it).
    void handOutRecords(const QList<LinkWithVehicles*>& records, const QVector<int>& workers);
    // Each record, heaviest first, to the worker with the fewest vehicles so far (`load` is
    // reused as the tally).
    void rebalanceGreedy(QList<LinkWithVehicles*>& records, QVector<long>& load);
    std::vector<DependentDriving::GivenReach> mGiven, mSortedGiven;
    static std::atomic<bool> sbWorkerReaches;
    static std::atomic<bool> sbCheckingWorkerReaches;
    static std::atomic<long long> sWorkerReachMismatches, sWorkerReachChecks;
    bool mbWorkerReaches = false; // taken at run start
    bool mbCheckingWorkerReaches = false; // taken at run start
    PassReaches mPassReaches;
    DependentDriving mCheckPlanner; // checking: the plan from the manager's own reaches
    long long mWorkerReachLists = 0;
    long long mWorkerReachesDropped = 0;
    LinkShares mLinkShares; // opened by every wake
    BatchPartTimes mPartTimes;
    QList<VehicleDrivingTask*> mlHandedOver; // driving workers handed the batch, wake after wake
    WorkersInBatch mWorkersInBatch;          // driving and detector workers handed the batch
    std::atomic<long> mBatchNumber{0};
    // The last batch single steps asked for; it follows the batches run while not stepping.
    std::atomic<long> mStepTarget{0};
    // What the manager waiting for a single step is woken by: a raised target, a stop, the step
    // mode left (the waiter looks at the three; the notifier changes them before it notifies).
    std::mutex mStepRequestMutex;
    std::condition_variable mStepRequested;
    void notifyStepWaiter();
    std::atomic<qint64> mPausedMSecs{0};
    std::atomic<bool> mbStopped{true};
    qint64 mrLastBatchMark = 0;               // ms since the epoch, manager thread
    std::atomic<double> mrLastBatchLength{0}; // ms
    int mLastSleep = 0;                       // ms, uncapped
    bool mbLinkDistributed = false;
    bool mbLinksPartitioned = false;                           // the links came from several partitions: kept as given
    LinkRecordRefill mLinkRefill;                              // the link records' refill between batches
    std::vector<QList<LinkWithVehicles*>*> mWorkerRecordLists; // its scratch: each worker's records
    std::atomic<bool> mbVehiclesPaused{false};
    bool mbOvertimeSignalled = false;
    CustomerSimulator* mpCustomerSimulator = nullptr;
    Online::SimuConfig mRunConfig;     // the plug-in's run configuration record of this run
    std::mt19937 mGenerator;           // Poisson arrivals of the run, seeded with 0
    DepartureGeneration* mpDepartures = nullptr;         // see useDepartures
    std::unique_ptr<DepartureGeneration> mOwnDepartures; // the manager's own, when given none
    std::mutex mDetectorMutex[int(DetectorKind::VehicleDetector) + 1]; // one per detector kind
    std::atomic<bool> mbActive{false}; // inside run()
    std::atomic<bool> mbHasRun{false};
    std::atomic<bool> mbSetUp{false}; // lowered by startRun, raised at the end of setUpRun
    // Waits for a single step to be asked for (manager thread).
    std::atomic<bool> mbAwaitingStep{false};

    // --- The plug-in's dynamic parameters (departure demand, route shares, signal timings) ---
public:
    // True once the plug-in's dispatch or flow-ratio parameters have changed the network's
    // records during this manager's runs (the window then refuses to pause or save).
    bool isDynaSetted() const { return mbDynaSetted.load(); }
    void setDynaSetted(bool set) { mbDynaSetted = set; }
    // Manager thread, between batches: rewrite the records with the time base of this moment.
    void reSetDispatchParameters(const QList<Online::DispatchInterval>& params);
    void reSetFlowRatioParameters(const QList<Online::DecipointFlowRatioByInterval>& params);
    void reSetSignalContralParameters(const QList<Online::SignalContralParam>& params);

private:
    std::atomic<bool> mbDynaSetted{false};
};
