// The run-time companion of one parking region: free and unreserved stall counts, the stall
// choice by the region's strategy, the blocking times drawn at run start, and for every road
// upstream of the region its distance to the region and the lanes that cannot reach it. All
// garages live in roadsideParkingGarageStore(), kept by region location, beside the table of
// the vehicles the model steers. Store operations run on the GUI thread while no run goes;
// reservations, releases and the vehicle records are touched by the worker threads (atomics, a
// mutex per garage, a read-write lock around the record table for its writers; the hooks read it
// through a lock-free index by vehicle id). Distances are metres.
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QVector>
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "KovaModelGlobal.h"
#include "ParkingDecision.h"
#include "RelaxedAtomic.h"
#include "VehicleIdIndex.h"

class GParkingRegion;
class GParkingStall;
class GVehicle;
class IVehicle;
class RoadsideParkingGarage;

// One steered vehicle; changed only by the worker that drives it once it is stored.
struct ParkingVehicleInfo
{
    // 0 assigned, 1 waiting for a stall, 2 stall taken, 3 stopped before entering, 4 entering,
    // 5 parked, 6 waiting to leave, 7 leaving, 8 back in the lane, 9 done or given up.
    // Other vehicles' workers read state and stall of the vehicle ahead: relaxed atomics.
    RelaxedAtomic<int> state = 0;
    long lastExitCheckBatch = -1;
    int exitCheckCount = 0;
    qint64 parkStartTime = 0; // simulated ms
    qint64 blockStartTime = 0;
    qint64 leaveTime = 0;
    int blockingTime = 0;   // s
    qint64 parkingTime = 0; // s
    RoadsideParkingGarage* garage = nullptr;
    RelaxedAtomic<GParkingStall*> stall = nullptr;
    IVehicle* vehicle = nullptr; // valid while the vehicle runs
    long vehicleId = 0;
    bool preReserved = false;
    QList<QSharedPointer<ParkingRoutingLink>> routeLinks;
};

class KOVA_MODEL_EXPORT RoadsideParkingGarage
{
public:
    explicit RoadsideParkingGarage(GParkingRegion* region) : mpRegion(region) {}

    GParkingRegion* region() const { return mpRegion; }
    qint64 regionId() const;
    bool isOpen() const { return mOpen.load(); }
    void setOpen(bool open) { mOpen.store(open); }
    qint64 freeStallCount() const { return mFree.load(); }
    qint64 unreservedStallCount() const { return mUnreserved.load(); }
    void addUnreserved(qint64 n) { mUnreserved += n; }
    void takeFree() { --mFree; }
    const QVector<double>& blockingTimes() const { return mBlockingTimes; }
    const QMap<qint64, QList<int>>& closedLanesByLink() const { return mClosedLanesByLink; }
    // Metres from the road's start to the region's start; false for a road not upstream.
    bool entryForRoad(qint64 roadId, bool isLink, double& distance) const;

    // Start of a run: stall order and attractions, counters, blocking times, distances.
    void prepareForRun();
    // A stall of the vehicle's type whose used flag is clear: state 2 and the stall's used flag
    // set; none free: the vehicle is queued (state 1). A strategy outside 0 to 3 chooses none and
    // leaves info alone.
    bool reserveStall(IVehicle* vehicle, ParkingVehicleInfo& info);
    // The same among stalls neither used nor reserved, setting the reserved flag; the state is
    // not changed.
    bool preReserveStall(IVehicle* vehicle, ParkingVehicleInfo& info);
    void releaseStall(ParkingVehicleInfo& info);

private:
    GParkingStall* chooseStall(long vehicleType, bool reservedToo);
    int nextBlockingTime();
    void walkUpstream(qint64 linkId, double distance, QSet<qint64>& links, QSet<qint64>& connectors);
    void walkLanes(qint64 laneId, double x, bool first, QSet<qint64>& links);

    GParkingRegion* mpRegion;
    std::atomic<bool> mOpen{true};
    std::atomic<qint64> mFree{0};
    std::atomic<qint64> mUnreserved{0};
    QVector<double> mBlockingTimes;
    std::atomic<qint64> mBlockingCursor{0};
    QMap<qint64, QList<int>> mClosedLanesByLink;
    QHash<qint64, double> mLinkDistances;
    QHash<qint64, double> mConnectorDistances;
    std::mutex mStallLock;
    QList<GParkingStall*> mStalls; // the region's stall items in the order of the stall choice
};

// A region inside a lane as the lane limits read it, copied from its record (metres).
struct InLaneRegionPlace
{
    qint64 regionId = 0;
    double location = 0; // from the lane start
    double length = 0;
};

// The in-lane regions of one link: per lane number (0 and up) by ascending location, regions of
// the same location in the store's order; regions whose lane number is negative close no lane
// but still count as standing on the link.
struct InLaneRegionsOnLink
{
    std::vector<std::vector<InLaneRegionPlace>> byLane;
    std::vector<InLaneRegionPlace> outsideLanes;
};

class KOVA_MODEL_EXPORT RoadsideParkingGarageStore
{
public:
    RoadsideParkingGarageStore();

    const std::vector<std::unique_ptr<RoadsideParkingGarage>>& garages() const { return mGarages; }
    bool isEmpty() const { return mGarages.empty(); }

    // A garage for the region; the store stays sorted by region location.
    bool addRoadsideParkingGarage(GParkingRegion* region);
    // Undo of a removal: the garage again, and the region's rows are no longer deleted.
    void restoreRoadsideParkingGarage(GParkingRegion* region);
    // The region's garage goes, the decision points forget their routes to it and its rows are
    // queued for deletion; false when it had none.
    bool removeRoadsideParkingGarage(GParkingRegion* region);
    // The garage goes without anything else (the item is being destroyed).
    void forget(GParkingRegion* region);
    RoadsideParkingGarage* garageOfRegion(qint64 regionId) const;
    GParkingRegion* findRegionById(qint64 id) const;
    bool isGarageOpen(qint64 id) const;
    void clear();

    // Start of a run: no vehicle records, every garage prepared and opened by its hours.
    void resetRoadsideParkingGarages();
    // Open flags for simulated second t (strict bounds); true when one changed.
    bool updateGarageOpenFlags(qint64 t);

    // The regions inside a lane (position 0) on the link, for the lane limits: per lane number
    // their places by ascending location (null for a link without one). Taken from the regions'
    // records at run start and again between batches when such a region was added, moved or
    // removed (refreshInLaneRegions); the workers read them without a lock.
    const InLaneRegionsOnLink* inLaneRegionsOn(qint64 linkId) const;
    // True when a region lies in one of the link's lanes (asked of every vehicle: a network
    // without such regions answers from the empty table).
    bool hasInLaneRegionOn(qint64 linkId) const { return !mInLaneRegions.isEmpty() && mInLaneRegions.contains(linkId); }
    // Manager thread between batches, no worker driving: takes the in-lane regions again when a
    // garage was added or removed or a region's link, lane, location, length or position differs
    // from what was taken; true when it did.
    bool refreshInLaneRegions();

    void storeVehicleRecord(const ParkingVehicleInfo& info);
    // The vehicle's record; a waiting one (state 1) only with waitingToo. Any thread, no lock
    // while the index holds every record; the record stays until the next run start.
    ParkingVehicleInfo* findVehicleRecord(qint64 vehicleId, bool waitingToo) const;
    // What findVehicleRecord(vehicle->id(), waitingToo) answers, for the hooks of the vehicle
    // being stepped (its own thread only): a kernel vehicle keeps its record's address (or that it
    // has none) in its model slot, found by id once under the slots' key and set whenever its
    // record is stored, so the later hooks reach it with no look-up. Records stay put until they
    // are emptied, which takes a new key, as does a record stored for a vehicle that is not
    // itself a kernel vehicle with the record's id.
    ParkingVehicleInfo* recordOfStepping(IVehicle* vehicle, bool waitingToo) const;
    // What findVehicleRecord(other->id(), waitingToo) answers for a vehicle beside the stepping
    // one (the one ahead of it or behind it): the answer its own hooks left in its slot under the
    // key, else the look-up by id. The other vehicle's slot is only read here: it is written in
    // that vehicle's own step and between batches, which the schedule puts wholly before or after
    // the step reading it (as it does for the record's own fields, read here too).
    ParkingVehicleInfo* recordOfOther(GVehicle* other, bool waitingToo) const;
    // A new key for the vehicles' slots: every vehicle finds its record by id again.
    void forgetVehicleSlots();
    // What an inline reach of the slots reads (recordOfStepping's first part): the slot number
    // (-1: none) and the key.
    int vehicleSlot() const { return mSlot; }
    quint64 vehicleSlotKey() const { return mSlotKey.load(std::memory_order_relaxed); }
    // Lets the record index grow when it filled up (between batches, no worker running).
    void growVehicleIndex();
    // Snapshot of the table (tests and statistics).
    QList<std::shared_ptr<ParkingVehicleInfo>> vehicleRecords() const;
    // Raised whenever a garage is added or removed, the in-lane regions are taken again or a
    // vehicle record is stored or the records are emptied (any thread): an answer the lane limits
    // kept from the store holds while the count stays. A record's own fields change in the
    // vehicle's hooks, on its thread, which the lane limits watch themselves.
    quint64 changeCount() const { return mChangeCount.load(std::memory_order_relaxed); }

private:
    void noteChange() { mChangeCount.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<quint64> mChangeCount{0};
    // Sorts by region location and re-indexes by region id.
    void sortByLocation();

    std::vector<std::unique_ptr<RoadsideParkingGarage>> mGarages;
    QHash<qint64, RoadsideParkingGarage*> mById;
    QHash<qint64, InLaneRegionsOnLink> mInLaneRegions;
    // What the in-lane regions were taken from: every garage's region with the fields read.
    struct InLaneSource
    {
        const GParkingRegion* region = nullptr;
        qint64 regionId = 0;
        qint64 linkId = 0;
        int laneNumber = 0;
        double location = 0;
        double length = 0;
        int position = 0;
        bool operator==(const InLaneSource& o) const
        {
            return region == o.region && regionId == o.regionId && linkId == o.linkId && laneNumber == o.laneNumber &&
                   location == o.location && length == o.length && position == o.position;
        }
    };
    std::vector<InLaneSource> mInLaneSources;
    static InLaneSource inLaneSource(const RoadsideParkingGarage& garage);
    std::vector<InLaneSource> inLaneSources() const;
    void takeInLaneRegions(std::vector<InLaneSource> sources);
    QHash<qint64, std::shared_ptr<ParkingVehicleInfo>> mVehicles; // every record; written with the index
    mutable std::shared_mutex mVehicleLock;
    VehicleIdIndex<ParkingVehicleInfo> mVehicleIndex; // when it overflowed, look-ups also ask mVehicles
    // The vehicles' slot for their records (-1: none, look-ups by id) and its key.
    const int mSlot;
    std::atomic<quint64> mSlotKey;
    // Empties the record table and its index (no worker running).
    void clearVehicleRecords();
};

KOVA_MODEL_EXPORT RoadsideParkingGarageStore& roadsideParkingGarageStore();
