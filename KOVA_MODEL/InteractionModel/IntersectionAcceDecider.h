// The interaction model's per-step yielding decider. At a run start it reads its switches and
// verifies the parameters; every step (simulation manager thread, while the workers wait) it
// walks the connector areas, gathers the vehicles approaching each lane connector, decides who
// gives way at each crossing point, records who is queued behind a stopped vehicle, breaks
// waiting cycles and turns the result into one imposed acceleration per vehicle; the worker
// threads then read that answer through calcAcce. Owned by the model's simulation part through a
// QSharedPointer. Lengths and positions are scene units, speeds scene units per second,
// accelerations scene units per second squared unless said otherwise.
#pragma once
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSharedPointer>
#include <QVector>
#include <atomic>
#include <limits>
#include <memory>
#include <set>

#include "CrossPointId.h"
#include "DeadlockBreaker.h"
#include "InteractionModelParameterProvider.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"
#include "VehicleSupervisor.h"

class IVehicle;
class ILane;
class ILaneConnector;
class ILink;
class GConnector;
class GLaneConnector;
class InteractionModelParameterProvider;
class PedestriansManager;
class TGraphicsCrossWalkItem;
class GVehicle;

class KOVA_MODEL_EXPORT IntersectionAcceDecider
{
public:
    // The acceleration a vehicle must take this step.
    struct ImposedAcce
    {
        double acce = 0;
        int kind = 0; // 1: stop behind a blocking leader, 2: the strongest yielding constraint
    };
    struct WaitingState
    {
        void* laneObject = nullptr; // the lane or lane connector where the vehicle became slow
        int steps = 0;
    };

    explicit IntersectionAcceDecider(QSharedPointer<InteractionModelParameterProvider> provider);
    IntersectionAcceDecider(const IntersectionAcceDecider&) = delete;
    IntersectionAcceDecider& operator=(const IntersectionAcceDecider&) = delete;

    // GUI thread, before the run's threads drive: also finds the run's lane connectors and their
    // crossing points.
    void beforeStart();
    // Simulation manager thread, once per step while the workers wait.
    void afterOneStep();
    // GUI thread, after the run.
    void afterStop();
    // Worker threads, after afterOneStep: the imposed acceleration of the vehicle, if any.
    bool calcAcce(IVehicle* vehicle, double& acce);

    bool interactionEnabled() const { return mbEnableInteraction; }
    bool avoidDeadlockEnabled() const { return mbEnableAvoidDeadlock; }
    // The step's results (read between steps).
    const WaitGraphs& waitTable() const { return mhAreaWaitTable; }
    QHash<IVehicle*, ImposedAcce> imposedAccelerations() const;
    const std::set<int>& deadlockVictims() const { return mDeadlockBreaker.released(); }

    // The rules, also used on their own by the tests.
    // True when it added a constraint for the vehicle at the crossing point of its lane connector.
    bool decideAtCrossPoint(IVehicle* vehicle, const QVector<IVehicle*>& candidates, const Online::CrossPoint& cp,
                            const QString& areaKey);
    void recordBlockingLeader(IVehicle* vehicle, const QVector<IVehicle*>& candidates, const QString& areaKey);
    // Deceleration that stops the vehicle before a crossing point dist ahead of its front.
    double stopDecelBeforeCrossPoint(const Online::CrossPoint& cp, IVehicle* vehicle, IVehicle* other, double dist);
    double stopDecelBeforeCrossPoint(const CrossPointId& key, IVehicle* vehicle, IVehicle* other, double dist);
    // Fills the imposed accelerations from the wait table.
    void applyImposedAcce();
    // Seconds to cover x scene units from the current speed, accelerating at 8 up to the desired speed.
    static double travelTime(IVehicle* vehicle, double x);

    // Where a lane connector's centre line crosses a crosswalk's (scene units along each).
    struct CrosswalkCrossing
    {
        QPointF point;
        ILaneConnector* laneConnector = nullptr;
        TGraphicsCrossWalkItem* crosswalk = nullptr;
        long crosswalkId = 0;
        double crosswalkWidth = 0; // m, taken at run start
        double distOnLaneConnector = 0;
        double distOnCrosswalk = 0;
    };
    const QHash<ILaneConnector*, QList<CrosswalkCrossing>>& crosswalkCrossings() const
    {
        return mhLcCrosswalkCrossings;
    }
    // The crosswalk rule for a vehicle approaching on the lane connector: it stops short of a
    // crosswalk while a pedestrian on it walks into its way (pedestrian step's lists).
    void yieldAtCrosswalks(IVehicle* vehicle, ILaneConnector* laneConnector, const QString& areaKey);
    // The vehicles whose body overlaps the crosswalk's band this step (pedestrian step, manager
    // thread, after this model's step).
    QList<IVehicle*> getVehiclesOnCrossWalk(long crosswalkId) const { return mhCrosswalkVehis.value(crosswalkId); }

private:
    struct Candidates
    {
        QVector<IVehicle*> approaching; // on the lane connector, then the nearest upstream vehicle headed for it
        QVector<IVehicle*> bookkeeping; // upstream vehicles first, then those on the lane connector
        // Position (vehiPosInLaneObj) and length of each approaching vehicle, in its order, taken
        // once per step when a crossing lane connector first reads them (positionsStep).
        QVector<double> positions;
        QVector<double> lengths;
        quint64 positionsStep = 0;
    };
    // What the crossing-point rule reads of the vehicle it decides for, the same at every
    // crossing point of its lane connector in a step, so taken once per vehicle.
    struct SelfView
    {
        double position = 0; // vehiPosInLaneObj
        double length = 0;
        // The crossing point is out of the vehicle's reach when it lies beyond this position: behind
        // its leader on the same approach, or behind the candidate ahead of it on the link.
        bool limited = false;
        double limit = 0;
    };
    // A crossing point as seen from one of its lane connectors, with what stays fixed for a run.
    struct CrossPointEntry
    {
        Online::CrossPoint record;
        CrossPointId key;
        bool settled = false; // both distances below were known from the run start
        // Distances of the crossing point from the start of the record's main and other lane
        // connector (scene units): slots of mCrossPointDists, shared by the records of the same
        // crossing point seen from either lane connector and filled at first use in the run.
        int ownDistSlot = -1;
        int otherDistSlot = -1;
        int otherEntry = -1; // index of the other lane connector in mLaneConnectors, -1 outside the run
        // The crossing point's rule and its solution as the provider holds them, taken again
        // whenever the provider's rules change (null when it has none).
        const InteractionModelParameterProvider::InteractionParam* rule = nullptr;
        const InteractionModelParameterProvider::Solution* solution = nullptr;
    };
    // What the gathering needs of one lane connector. The network and the effective distances do
    // not change while a run goes on, so all but the memoised candidates are taken at the run
    // start.
    struct LaneConnectorEntry
    {
        ILaneConnector* laneConnector = nullptr;
        GLaneConnector* item = nullptr;
        GConnector* connectorItem = nullptr;
        ILane* fromLane = nullptr;
        long fromLinkId = 0;   // of the from-lane's link item, as the vehicle lists key it
        int fromLaneSlot = -1; // in mLaneMemos while the run's structure stands
        ILink* fromLink = nullptr;
        long fromLaneId = 0;
        double reach = 0;          // effective distance of the from-link, scene units
        double fromLaneLength = 0; // scene units
        int leavingFromLane = 0;   // lane connectors that leave the from-lane at its link's end
        long connectorId = 0;
        bool listedByConnector = false; // it has a connector that lists it (a routed vehicle's test)
        bool crossesCrosswalk = false;  // it has crosswalk crossings
        QVector<CrossPointEntry> crossPoints;
        quint64 candidatesStep = 0; // the step whose candidates are kept below (0: none)
        Candidates candidates;
        bool inRun = false; // one of mLaneConnectors
        // The kernel's list of the step (in mStepLists) of this lane connector, marked with the
        // step that found it holding vehicles; an unmarked one holds none.
        const QList<GVehicle*>* ownList = nullptr;
        quint64 ownListStep = 0;
    };
    struct AreaEntry
    {
        QString key; // the connector area id in decimal
        QVector<int> laneConnectors;
    };

    LaneConnectorEntry makeEntry(ILaneConnector* laneConnector) const;
    CrossPointEntry makeCrossPointEntry(const Online::CrossPoint& record);
    int distSlot(const CrossPointId& key, ILaneConnector* laneConnector);
    // The crossing point's distance along the lane connector; the first record that asks for a
    // slot in a run gives its value (the two records of a crossing point may differ in the last
    // digits, and a run keeps the one it met first).
    double crossPointDist(int slot, const Online::CrossPoint& record, ILaneConnector* laneConnector);
    void buildRunStructure();
    void clearRunStructure();
    // Marks the run's lane connectors on or behind which the kernel's lists of the step may hold
    // vehicles; the others have no candidates.
    void markBusyEntries();
    // Whether the entry was marked in this step; every entry counts as busy outside a step.
    bool isBusy(int index) const
    {
        return !mbStepListsTaken || index >= mEntryBusyStep.size() || mEntryBusyStep[index] == mStep;
    }
    // Takes each crossing point's rule and solution again when the provider's rules changed.
    void takeRules();
    void takeRule(CrossPointEntry& cp) const;
    const InteractionDetailParam* detailOf(const CrossPointEntry& cp, IVehicle* vehicle, IVehicle* other) const;
    double stopDecel(const InteractionDetailParam* detail, IVehicle* vehicle, double dist);
    // The step's candidates of the lane connector: computed once per step for the run's entries.
    const Candidates& candidatesOf(LaneConnectorEntry& entry);
    void collectCandidates(const LaneConnectorEntry& entry, Candidates& result);
    // Whether a vehicle on the entry's from-lane drives on to the entry's lane connector.
    bool headedFor(const LaneConnectorEntry& entry, IVehicle* vehicle) const;
    // The crosswalk rule for the first vehicle of the from-lane when the candidate list does not
    // reach it: a fast vehicle must see a crosswalk from as far as it needs to stop.
    void yieldAtCrosswalksFromAfar(LaneConnectorEntry& entry, const QString& areaKey);
    SelfView selfView(IVehicle* vehicle, const QVector<IVehicle*>& candidates, int index);
    // The approaching vehicles' positions and lengths, taken at the first call of the step.
    const Candidates& positionsOf(LaneConnectorEntry& entry);
    // True when deciding at the crossing point this step cannot give way nor leave a trace: both
    // distances are known and the crossing lane connector of the run has nobody approaching.
    bool nobodyToYieldTo(const CrossPointEntry& cp);
    QVector<int> mToDecide; // the crossing points of the lane connector being decided, by index
    // Fills every distance slot whose records all give the same value at the run start, so that
    // the order of first use in the run cannot matter for it.
    void settleCrossPointDists();
    bool decide(IVehicle* vehicle, const SelfView& self, const CrossPointEntry& cp, const QString& areaKey);
    void recordBlockingLeader(IVehicle* vehicle, const QVector<IVehicle*>& candidates, int index,
                              const QString& areaKey);
    void takePositions(Candidates& candidates);
    void updateWaitingState(const QVector<IVehicle*>& vehicles);
    double vehiPosInLaneObj(IVehicle* vehicle);
    double crossPointDistOnLaneConnector(const Online::CrossPoint& cp, ILaneConnector* laneConnector);
    static IVehicle* leaderOf(IVehicle* vehicle);
    static double gapToLeader(IVehicle* vehicle);
    static bool isLeaderOnSameApproach(IVehicle* vehicle);
    static bool onVirtualLane(IVehicle* vehicle);
    static bool isHeldByRedLamp(IVehicle* vehicle, double distToEnd);
    const QVector<IVehicle*>& vehiclesOnLane(const LaneConnectorEntry& entry);
    WaitEntry& recordOf(const QString& areaKey, IVehicle* vehicle);
    int remember(IVehicle* vehicle);
    IVehicle* vehicleById(long id) const;
    void setDebugColor(IVehicle* vehicle, const QString& color);
    void takeRunContext();

    // Per-step memos, marked with the step that filled them rather than emptied every step, so
    // the gathering allocates nothing per vehicle once the run has settled.
    struct StepPosition
    {
        quint64 step = 0;
        double position = 0;
    };
    struct StepVehicles
    {
        quint64 step = 0;
        QVector<IVehicle*> vehicles;
        // The kernel's list of the step (in mStepLists) of the lane, marked as ownList is.
        const QList<GVehicle*>* laneList = nullptr;
        quint64 laneListStep = 0;
        // The from-lane's vehicles within reach of its end, the last found first, and the nearest
        // of them: the same for every lane connector leaving the lane, so scanned once per step
        // for a reach and lane length (the lane connectors of one from-lane share both).
        quint64 upstreamStep = 0;
        double upstreamReach = 0;
        double upstreamLaneLength = 0;
        QVector<IVehicle*> upstream;
        IVehicle* nearest = nullptr;
    };
    // Scans a from-lane's vehicles for those within reach of its end into memo (its upstream fields).
    void scanUpstream(const QVector<IVehicle*>& vehicles, double reach, double laneLength, StepVehicles& memo);
    // The driving vehicles of a run's lane from the list found when it was marked.
    const QVector<IVehicle*>& takeLaneVehicles(StepVehicles& memo);
    quint64 mStep = 0;
    QVector<StepVehicles> mLaneMemos; // a from-lane's driving vehicles, by slot
    QHash<long, int> mhLaneSlot;      // lane id -> slot in mLaneMemos
    StepVehicles mScratchLane;        // for a lane connector outside the run's structure
    // The kernel's vehicle lists of the step, taken once at its start and dropped at its end.
    VehicleSupervisor::ListTables mStepLists;
    bool mbStepListsTaken = false;
    QVector<LaneConnectorEntry> mLaneConnectors; // the run's lane connectors, in area order
    QHash<ILaneConnector*, int> mhLaneConnectorIndex;
    // What the busy marking walks every step, as the kernel's lists key them: the from-lanes
    // grouped by link, with what the upstream scan needs; the entries of each lane slot
    // (mLaneEntryStart[slot] up to the next slot's start in mLaneEntries); the lane connectors of
    // each connector (item, entry); and the step that last marked each entry busy.
    struct FromLane
    {
        long laneId = 0;
        int slot = -1;
        double reach = 0;  // of the lane's link, scene units
        double length = 0; // scene units
    };
    struct FromLink
    {
        long linkId = 0;
        int firstLane = 0; // in mFromLanes
        int laneCount = 0;
    };
    QVector<FromLink> mFromLinks;
    QVector<FromLane> mFromLanes;
    QVector<int> mLaneEntryStart;
    QVector<int> mLaneEntries;
    QHash<GConnector*, QVector<QPair<GLaneConnector*, int>>> mhEntriesByConnector;
    QVector<quint64> mEntryBusyStep;
    // The step whose candidates of the entry were found with a vehicle approaching, beside the
    // step they were taken (both dense, so that a crossing lane connector is judged without
    // touching its entry).
    QVector<quint64> mEntryApproachingStep;
    QVector<quint64> mEntryCandidatesStep;
    quint64 mRulesRevision = 0; // of the provider, when the rules were last taken (0: not yet)
    QVector<AreaEntry> mAreas;
    bool mbRunStructureBuilt = false;
    struct DistSlot
    {
        bool known = false;
        double dist = 0;
    };
    QVector<DistSlot> mCrossPointDists;
    QHash<QPair<CrossPointId, ILaneConnector*>, int> mhCrossPointDistSlot;
    WaitGraphs mhAreaWaitTable; // connector area id (decimal) -> vehicle id -> what it waits for
    // An imposed acceleration, marked with the step that imposed it: an entry of an earlier step
    // is stale. Kept rather than emptied every step, so that a vehicle imposed on again costs no
    // allocation.
    struct StepAcce
    {
        quint64 step = 0;
        ImposedAcce imposed;
    };
    void imposeAcce(IVehicle* vehicle, double acce, int kind);
    // What the decider keeps per vehicle object, in an open-addressing table keyed by the object
    // (a few thousand at most: the kernel pools them), so that a look-up touches one entry rather
    // than a hash's chain. The manager thread inserts and grows while no worker drives and writes
    // the step's position and imposed acceleration; the workers read those in calcAcce and may
    // insert an object they answer (the key is taken with a compare-and-swap) to keep its flag.
    struct VehicleSlot
    {
        std::atomic<IVehicle*> vehicle{nullptr};
        StepPosition position;
        StepAcce acce;
        // The "changed acceleration" property last written from calcAcce: the vehicle's id times
        // four, plus 2, plus the value (0: never written). The id tells a pooled object's next
        // vehicle, whose properties start empty.
        std::atomic<quint64> flag{0};
    };
    std::unique_ptr<VehicleSlot[]> mVehicleSlots;
    size_t mVehicleSlotCapacity = 0; // a power of two, or 0 before the first insertion
    std::atomic<size_t> mVehicleSlotCount{0};
    VehicleSlot* findSlot(IVehicle* vehicle) const;
    // Inserts the vehicle when there is room (any thread; null when the table is too full).
    VehicleSlot* insertSlot(IVehicle* vehicle);
    // The vehicle's slot, the table grown first when needed (manager thread).
    VehicleSlot* slotOf(IVehicle* vehicle);
    void growSlots(size_t capacity);
    void clearSlots();
    // The acceleration imposed on the vehicle this step, or null (worker threads).
    const StepAcce* imposedOn(IVehicle* vehicle) const;
    // Stores whether calcAcce answered in the vehicle's properties (worker threads).
    void flagChangedAcce(IVehicle* vehicle, bool answered);
    QHash<IVehicle*, WaitingState> mhWaitingState;
    // Vehicles named in this step's wait table by id: the imposed accelerations find them here
    // rather than asking the simulation interface for each id.
    // Marked with the step, as the imposed accelerations are.
    struct StepVehicle
    {
        quint64 step = 0;
        IVehicle* vehicle = nullptr;
    };
    QHash<long, StepVehicle> mhStepVehicles;
    QSet<IVehicle*> mhRecoloredVehis;    // guarded by mMutex
    std::atomic<int> mRecoloredCount{0}; // its size, written under mMutex, read without
    QMutex mMutex;
    DeadlockBreaker mDeadlockBreaker;
    QSharedPointer<InteractionModelParameterProvider> mpParamProvider;
    bool mbEnableInteraction = true;
    bool mbEnableAvoidDeadlock = true;
    bool mbShowColors = false; // the display setting, taken every step
    // The constants in scene units, taken once per run (the scale is fixed during a run).
    double mrStopGap = 0;      // 2 m kept behind a blocking leader
    double mrStoppedSpeed = 0; // 1 m/s: a slower leader counts as stopped
    double mrBlockingGap = 0;  // 4 m: a stopped leader this close blocks
    double mrSafeMargin = 0;   // 1.8 m around a crossing point
    double mrSlowSpeed = 0;    // 1.5 m/s: the waiting bookkeeping's threshold
    double mrExtraStop = 0;    // 0.01 m short of the safety margin
    double mrStepSeconds = 0;  // simulated seconds per step
    // Crosswalk crossings of the run by lane connector, ascending along it; the pedestrian
    // manager of the run (null without the pedestrian model); the vehicles on each crosswalk
    // this step, by crosswalk id.
    void buildCrosswalkCrossings();
    QHash<ILaneConnector*, QList<CrosswalkCrossing>> mhLcCrosswalkCrossings;
    PedestriansManager* mpPedestriansManager = nullptr;
    QHash<long, QList<IVehicle*>> mhCrosswalkVehis;
};
