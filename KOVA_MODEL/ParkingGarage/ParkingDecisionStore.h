// The parking decision logic: the decision point items by id, the run-time quota records per
// link built from them, and each vehicle's latest decision. Shares are met by counting (never
// by chance): a vehicle is accepted for an option while the option's share exceeds the fraction
// of earlier vehicles that got it. One process-wide instance (parkingDecisionStore()). Edits run
// on the GUI thread; prepareRun before the workers start, rebuildSimInfos on the manager thread
// between batches, decideParking on the workers (the decisions written under a read-write lock and
// read through a lock-free index by vehicle id, the counters atomic).
#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "KovaModelGlobal.h"
#include "ParkingDecision.h"
#include "VehicleIdIndex.h"

class GParkingDecisionPoint;
class GParkingRegion;
class IRouting;
class IVehicle;

struct ParkingTimeShare
{
    int time = 0; // s
    double prop = 0;
    std::atomic<int> drawn{0};
    ParkingTimeShare(int t, double p) : time(t), prop(p) {}
};

// A parking-time distribution as a quota: the k-th draw takes the entry furthest below its share.
struct KOVA_MODEL_EXPORT ParkingTimeDisSim
{
    double total = 0;
    std::atomic<qint64> draws{0};
    std::deque<ParkingTimeShare> times;
    // Parking time in whole seconds; 0 without an entry of positive share.
    int draw();
};

struct ParkingRegionDisSim
{
    std::atomic<int> assigned{0};
    qint64 parkingRoutingID = 0;
    qint64 parkingGarageID = 0;
    double prop = 0;
    std::shared_ptr<ParkingTimeDisSim> timeDis;
    qint64 parkingSelection = 0;
    double stallLength = 0; // m; 0 when the region has no stall of the type
};

struct ParkingVehiTypeDisSim
{
    double share = 0; // shares of the type whose region is open
    std::atomic<qint64> accepted{0};
    std::atomic<qint64> seen{0};
    std::deque<ParkingRegionDisSim> regions;
    // Vehicles of the type pass the point one at a time, so that the counts meet the share.
    std::mutex lock;
};

struct ParkingVehicleDisInfo
{
    qint64 startTime = 0;
    qint64 endTime = 0;
    std::atomic<qint64> vehicleCount{0};
    std::map<int, ParkingVehiTypeDisSim> byVehicleType;
};

struct ParkingDeciSimInfo
{
    const ParkingDecisionPoint* point = nullptr;
    // Windows per static path; key 0 for vehicles without a route.
    std::map<qint64, std::deque<ParkingVehicleDisInfo>> timeDisByRouting;
    // The shares the cars seen at the point brought, summed over its routes and windows, and
    // the cars it accepted: a car is accepted while the accepted count stays below that sum,
    // rounded to the nearest car. Counted per route key, the first car of every route was
    // accepted, so where many routes carry a few cars each far more than the share parked.
    std::mutex quotaLock;
    double shareSeen = 0;
    qint64 accepted = 0;
};

struct ParkingVehicleDecision
{
    qint64 parkingGarageID = -1; // -1: the vehicle does not park
    std::shared_ptr<ParkingTimeDisSim> timeDis;
    qint64 parkingSelection = 0;
    qint64 parkingDeciPointID = 0;
    qint64 parkingRoutingID = 0;
    const ParkingDecisionPoint* point = nullptr;
};

namespace parkingquota {
// A window of start 0 and end 0 applies at all times; any other only strictly between its bounds.
inline bool windowApplies(qint64 start, qint64 end, qint64 t)
{
    return (start == 0 && end == 0) || (start < t && t < end);
}

// The entry to take next among weights w with use counts u, N uses including this one, total T:
// the largest weight still under its quota (w > u / N * T in single precision), the first on
// ties; failing that the first entry of positive weight; -1 when no weight is positive.
template <typename Entries, typename Weight, typename Uses>
int pick(const Entries& entries, qint64 n, double total, Weight weight, Uses uses)
{
    int best = -1;
    float bestWeight = 0;
    int i = 0;
    for (const auto& e : entries) {
        const double w = weight(e);
        const float quota =
            static_cast<float>(static_cast<float>(uses(e)) / static_cast<float>(n)) * static_cast<float>(total);
        if (w > quota && w > bestWeight) {
            best = i;
            bestWeight = static_cast<float>(w);
        } else if (best < 0 && w > 0) {
            best = i;
        }
        ++i;
    }
    return best;
}
} // namespace parkingquota

class KOVA_MODEL_EXPORT ParkingDecisionStore
{
public:
    ParkingDecisionStore();

    // Decision point items by id (not owned; the scene owns them).
    QHash<qint64, GParkingDecisionPoint*> decisionPointItems;

    // --- Edits (GUI thread) ---
    void insertDecisionPoint(GParkingDecisionPoint* item);
    GParkingDecisionPoint* findDecisionPointItem(qint64 id) const;
    GParkingDecisionPoint* findDecisionPointOnLink(qint64 linkId) const;
    // The point leaves the store and its rows are deleted at the next save.
    bool removeDecisionPoint(GParkingDecisionPoint* item);
    void restoreDecisionPoint(GParkingDecisionPoint* item);
    // The item is being destroyed: it leaves the store, nothing else.
    void forget(GParkingDecisionPoint* item);
    void addParkingRouting(qint64 pointId, const ParkingRouting& routing);
    bool hasRoutingToRegion(qint64 pointId, qint64 regionId) const;
    void removeRoutingToRegion(qint64 pointId, qint64 regionId);
    void removeRouting(qint64 pointId, qint64 routingId);
    void removeRoutingsToRegion(qint64 regionId);
    void clear();

    // --- Run ---
    void prepareRun();
    void rebuildSimInfos();
    // The vehicle's decision at the decision point of its link, or null (not yet at the point,
    // no point, or no window for its static path). The pointer stays valid until prepareRun.
    const ParkingVehicleDecision* decideParking(IVehicle* vehicle, IRouting* routing, qint64 routingId);
    // The vehicle's latest decision, or null; any thread, no lock while the index holds every
    // decision.
    const ParkingVehicleDecision* decisionOf(qint64 vehicleId) const;
    // What decisionOf(vehicle->id()) answers, for the hooks of the vehicle being stepped (its own
    // thread only): a kernel vehicle keeps its decision's address (or that it has none) in its
    // model slot, found by id once under the slots' key and set whenever its decision is stored,
    // so the later hooks reach it with no look-up. Decisions stay put until they are emptied,
    // which takes a new key, as does a decision stored for a vehicle that is not itself a kernel
    // vehicle with that id.
    const ParkingVehicleDecision* decisionOfStepping(IVehicle* vehicle) const;
    // What an inline reach of the slots reads (decisionOfStepping's first part): the slot number
    // (-1: none) and the key.
    int vehicleSlot() const { return mSlot; }
    quint64 vehicleSlotKey() const { return mSlotKey.load(std::memory_order_relaxed); }
    // A new key for the vehicles' slots: every vehicle finds its decision by id again.
    void forgetVehicleSlots();
    // Raised whenever a decision is stored or the decisions are emptied (any thread): an answer
    // the lane limits kept from a decision holds while the count stays.
    quint64 changeCount() const { return mChangeCount.load(std::memory_order_relaxed); }
    // Lets the decision index grow when it filled up (between batches, no worker running).
    void growDecisionIndex();
    bool hasSimInfoOn(qint64 linkId) const { return mSimInfosByLink.count(linkId) > 0; }

private:
    // Stores the decision of the stepping vehicle under its id (vehicle->id()).
    const ParkingVehicleDecision* storeDecision(IVehicle* vehicle, const ParkingVehicleDecision& d);

    std::unordered_map<qint64, std::shared_ptr<ParkingDeciSimInfo>> mSimInfosByLink;
    void clearDecisions();

    std::unordered_map<qint64, std::unique_ptr<ParkingVehicleDecision>> mVehicleDecisions;
    mutable std::shared_mutex mLock;
    std::atomic<quint64> mChangeCount{0};
    VehicleIdIndex<ParkingVehicleDecision> mDecisionIndex; // when it overflowed, look-ups also ask mVehicleDecisions
    // The vehicles' slot for their decisions (-1: none, look-ups by id) and its key.
    const int mSlot;
    std::atomic<quint64> mSlotKey;
};

KOVA_MODEL_EXPORT ParkingDecisionStore& parkingDecisionStore();

// The route with that id from the decision point to the region: its one link when both lie on
// the same link, else the links (numbered from 1) and connectors of the network's shortest
// route between the two links. False when no route joins them.
KOVA_MODEL_EXPORT bool buildParkingRouting(GParkingDecisionPoint* point, GParkingRegion* region, qint64 id,
                                           ParkingRouting& out);
