// Toll decisions: which toll lane a vehicle approaching a toll plaza uses and whether it pays
// electronically (ETC) or manually (MTC). At a toll decision point the user's shares per static
// path, time interval and vehicle type are met by counting; every other vehicle takes the least
// loaded toll lane reachable from its link. No random numbers.
//
// The decision point records live in tollDecisionStore() (GUI thread while no run goes). The run
// tables are rebuilt at run start (before the workers run) and when a toll lane's window opens
// or closes (manager step, workers idle). Decisions are taken on the worker threads under the
// store's write lock; the hooks read them without a lock from the decision index, which the
// writer publishes into and which grows only while the workers are idle.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "KovaModelGlobal.h"
#include "TollDecision.h"
#include "VehicleIdIndex.h"

class IVehicle;
class NetInterface;
struct TollLane;
struct TollLaneSimInfo;
struct TollServiceRecord;

// Run form of the configured shares.
struct VehicleDisDetail
{
    qint64 tollLaneId = 0;
    qint64 tollLaneLinkId = 0; // 0 when the toll lane was missing or out of service
    int laneNumber = 0;
    qint64 assignedCount = 0;
    qint64 owedCount = 0; // owed to this lane by vehicles that could not reach it
    double prop = 0;      // 0 when the toll lane was missing or out of service
};
struct VehicleDisInfo
{
    double propSum = 0;
    qint64 assignedTotal = 0;
    QList<std::shared_ptr<VehicleDisDetail>> details;
};
struct TollTypeShare
{
    double prop = 0;
    int tollType = 0; // 2 ETC, 1 MTC, 3 MTC vehicle on a lane without manual service
    qint64 count = 0;
};
struct TollTypeDis
{
    double etcRatio = 0;
    double propSum = 1.0;
    QVector<TollTypeShare> shares; // ETC, MTC, third
    qint64 total = 0;
};
struct TollTimeIntervalDis
{
    qint64 startTime = 0;
    qint64 endTime = 0;
    QMap<int, VehicleDisInfo> vehicleDis;
    QMap<qint64, TollTypeDis> tollTypes;
};
struct TollDeciSimInfo
{
    qint64 id = 0;
    qint64 linkId = 0;
    double location = 0; // scene units
    QMap<qint64, QList<std::shared_ptr<TollTimeIntervalDis>>> intervalsByRouting;
};
struct TollLinkChoice
{
    qint64 linkId = 0;
    QVector<std::shared_ptr<TollLaneSimInfo>> candidates;
    QHash<qint64, QVector<std::shared_ptr<TollLaneSimInfo>>> candidatesByRouting;
    double location = 0; // scene units; 0 decides as soon as the vehicle is on the link
};

struct VehicleTollDecision
{
    qint64 tollLaneId = 0;
    qint64 tollLaneLinkId = 0;
    qint64 laneNumber = 0;
    qint64 routingId = 0; // 0 for the default rule
    int tollType = 1;     // 1 MTC, 2 ETC
    bool mtcOnEtcLane = false;
    bool decided = true;
    // Set when the decision is stored (TollDecisionStore): the toll lane's record as
    // TollStations::tollLaneById gave it while the station's lane list was at tollLaneListVersion;
    // tollLaneOf reads it as long as the list stays there.
    const TollLane* tollLane = nullptr;
    quint64 tollLaneListVersion = ~quint64(0);
    // The passing speed the vehicle last read on a segment (TollLaneSim::passingSpeed with the
    // decision): the serial of the segment's speed cache it came from (0: none yet) and the value
    // held there for the vehicle, which never changes under that serial. Written only in the
    // vehicle's own hooks, on its thread; a decision stored again starts without one.
    mutable quint64 passingSpeedSerial = 0;
    mutable double passingSpeedValue = 0;
    // The vehicle's service at a toll lane as TollLaneSim::serviceState last found it in the
    // station's index: the index's generation then (TollStation::serviceGeneration, 0: none kept),
    // the toll lane and the service (null: none there). A service never changes once entered and
    // only the vehicle's own registration enters one for it, which forgets what is kept here.
    // Written only in the vehicle's own hooks, on its thread; a decision stored again keeps none.
    mutable quint64 serviceGeneration = 0;
    mutable qint64 serviceLaneId = 0;
    mutable const TollServiceRecord* service = nullptr;
};

// The decision's toll lane record, as TollStations::tollLaneById(decision.tollLaneId) answers:
// the record taken when the decision was stored while the lane list has not changed since, else
// the look-up by id (any thread).
KOVA_MODEL_EXPORT const TollLane* tollLaneOf(const VehicleTollDecision& decision);

// What the decision reads of a vehicle (taken from IVehicle by decideTollLane).
struct TollVehicleView
{
    long id = 0;
    qint64 roadId = 0;
    bool onLink = false;
    bool hasDriving = false;
    double front = 0; // scene units: distance in road + half the length + 1.5 m
    qint64 routingId = 0;
    int laneNumber = 0;
    int vehicleTypeCode = 0;
    qint64 length100 = 0; // vehicle length in scene units x 100, truncated
};

// The vehicles' decisions by vehicle id, in a table that readers probe without a lock. One writer
// at a time (the store's write lock) enters and replaces decisions; the records a value points to
// live until the next rebuild. Only rebuild and clear, while no worker runs, replace the table.
class KOVA_MODEL_EXPORT TollDecisionIndex
{
public:
    // The vehicle's decision, or null (any thread).
    const VehicleTollDecision* find(long vehicleId) const { return mTable.find(vehicleId); }
    // Publishes the vehicle's decision (writer only); false when the table has no room left or
    // the id cannot be a key: the caller keeps the decision elsewhere.
    bool publish(long vehicleId, const VehicleTollDecision& decision);
    // Whether the table should grow before the next batch (more than half full).
    bool crowded() const { return mTable.crowded(); }
    // A table with room for every decision given and as many again (no worker runs); false when
    // one of them could not be published.
    bool rebuild(const QHash<long, VehicleTollDecision>& decisions);
    void clear();

private:
    VehicleIdIndex<const VehicleTollDecision> mTable;
    std::deque<VehicleTollDecision> mRecords;
};

class KOVA_MODEL_EXPORT TollDecisionStore
{
public:
    TollDecisionStore();

    // Decision point records by id (the scene items carry them once they exist).
    QHash<qint64, std::shared_ptr<TollDecisionPoint>> points;
    QHash<qint64, std::shared_ptr<TollDeciSimInfo>> simInfoByLink;
    QHash<long, VehicleTollDecision> decisions; // every decision; written with the index
    mutable std::shared_mutex lock;             // guards decisions and the counters of the run tables
    // Whether any vehicle was decided since the run started: without toll objects the hooks
    // answer from it without taking the lock.
    std::atomic<bool> anyDecision{false};
    QHash<qint64, TollLinkChoice> linkChoices;

    // Empties the decisions and rebuilds the run tables (run start).
    void resetTollDecisions(NetInterface* net);
    void rebuildTollDecisionData(NetInterface* net);
    static void buildTollDeciSimInfo(TollDeciSimInfo& target, const TollDecisionPoint* record);

    // Takes down what the decision reads of the vehicle, for decidePending (in the vehicle's own
    // hooks, on the thread stepping it: its decision so far is read through its slot).
    void decideTollLane(IVehicle* vehicle, double scale, qint64 nowSec);
    // Decides the vehicles taken down since the last call, by ascending id (between batches, no
    // worker running): the choices share counters and loads, so deciding them in the order the
    // workers came to them would make a run follow thread timing.
    void decidePending();
    void decide(const TollVehicleView& v, double scale, qint64 nowSec);
    // Marks the vehicle's decision undecided; the stepping vehicle itself, when given, has its
    // slot set to the new record (its own thread).
    void clearDecided(long vehicleId, IVehicle* stepping = nullptr);
    // A copy of the vehicle's decision; false when it has none.
    bool findTollDecision(long vehicleId, VehicleTollDecision& out) const;
    // The vehicle's decision, or null when it has none: what findTollDecision copies, for the
    // per-vehicle hooks (any thread, no lock and no copy while the index holds every decision).
    // A decision taken or changed later is a new record, and the records stay until the index is
    // rebuilt or cleared (no worker drives then): the pointer holds for the rest of the hook.
    // After the index overflowed it points to this thread's copy, valid until its next look-up.
    const VehicleTollDecision* decisionOf(long vehicleId) const;
    // What decisionOf(vehicle->id()) answers, for the hooks of the vehicle being stepped (its
    // own thread only): a kernel vehicle keeps its decision's record in its model slot, found by
    // id once under the slots' key and set again whenever this store publishes its decision, so
    // the later hooks reach it with no look-up. The key changes whenever a record may change
    // without its vehicle's slot being set (a decision taken with no vehicle at hand, the index
    // rebuilt, the decisions emptied, the run stopped); while the index has overflowed the
    // look-up by id answers.
    const VehicleTollDecision* decisionOfStepping(IVehicle* vehicle) const;
    // A new key for the vehicles' slots: every vehicle finds its decision by id again.
    void forgetVehicleSlots();
    // What an inline reach of the slots reads (decisionOfStepping's first part): the slot number
    // (-1: none), whether the slots may be read (no decision at all, or the index overflowed:
    // ask decisionOfStepping) and their key.
    int vehicleSlot() const { return mSlot; }
    bool slotsReadable() const
    {
        return anyDecision.load(std::memory_order_acquire) && !mOverflow.load(std::memory_order_acquire);
    }
    quint64 vehicleSlotKey() const { return mSlotKey.load(std::memory_order_relaxed); }
    // Lets the decision index grow when it filled up (between batches, no worker running).
    void growDecisionIndex();

    // Registry of decision point records; removing one drops nothing else.
    void insertDecisionPoint(const std::shared_ptr<TollDecisionPoint>& point);
    // Drops the first route to the toll lane from every decision point.
    void removeRoutingsToTollLane(qint64 tollLaneId);
    // Drops every toll route whose links name the link, or whose lane connectors name the
    // connector (an id of 0 matches nothing).
    void removeRoutingsThrough(qint64 linkId, qint64 connectorId);
    void clear();

    // The default toll type of a toll lane: the enabled point picked least (below 999 picks, the
    // first on ties) gives its type; a point serving both alternates, ETC first; none: MTC.
    static int defaultTollType(TollLaneSimInfo& lane);

private:
    // Records the vehicle's decision (under the write lock).
    void storeDecision(long vehicleId, const VehicleTollDecision& decision);
    // Sets the slot of the vehicle, when it is a kernel vehicle with that id, to its decision's
    // record; else takes a new key (its own thread, or between batches).
    void setSlotOrForget(IVehicle* vehicle, long vehicleId);
    bool findInIndexOrTable(long vehicleId, VehicleTollDecision& out) const;

    TollDecisionIndex mIndex;
    // Vehicles due for a decision in this batch, with the batch's second (decideTollLane).
    struct Pending
    {
        TollVehicleView view;
        IVehicle* vehicle = nullptr; // its slot is set when it is decided
        double scale = 1;
        qint64 nowSec = 0;
    };
    std::mutex mPendingMutex;
    std::vector<Pending> mPending;
    // Set when a decision could not enter the index: look-ups then also ask decisions.
    std::atomic<bool> mOverflow{false};
    // Raised whenever a decision is published or the decisions are emptied: a thread's copy of
    // the last decision it looked up holds while the count is the one it was taken at.
    std::atomic<quint64> mGeneration{0};
    // The vehicles' slot for the decision records (-1: none, look-ups by id) and its key.
    const int mSlot;
    std::atomic<quint64> mSlotKey;
    // Set while decidePending decides: it sets the decided vehicles' slots itself.
    bool mSettingSlots = false;

    void chooseTollLaneByProportion(const TollVehicleView& v, VehicleDisInfo& dis, TollTimeIntervalDis& interval);
    void chooseLeastLoadedTollLane(const TollVehicleView& v);
    void collectRoutingCandidates(NetInterface* net, TollLinkChoice& choice, class IConnector* connector,
                                  qint64 tollLaneLaneId, const std::shared_ptr<TollLaneSimInfo>& candidate);
};

KOVA_MODEL_EXPORT TollDecisionStore& tollDecisionStore();
