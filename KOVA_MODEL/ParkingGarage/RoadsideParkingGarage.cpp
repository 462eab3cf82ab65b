/*
 * Runs roadside parking during a simulation: each garage wraps one region, hands its stalls to
 * vehicles and knows the roads leading to it, while a store owns the garages and the vehicles'
 * parking records. resetRoadsideParkingGarages() prepares a run: it drops old records, has
 * prepareForRun() rebuild stall order, counters, blocking times and upstream tables, and sets the
 * open flags. After that reserveStall() and preReserveStall() hand out stalls under mStallLock.
 * Records are found through a vehicle's slot or the index, with the locked map behind them, and a
 * renewed slot key voids the slots together.
 */
#include "RoadsideParkingGarage.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IVehicle.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "ParkingDecisionStore.h"
#include "ParkingRandom.h"
#include "ParkingRegionStore.h"

namespace {

constexpr std::uint32_t kStallSeed = 123456;
constexpr int kBlockingTimeCount = 1000;

NetInterface* parkingNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

} // namespace

qint64 RoadsideParkingGarage::regionId() const
{
    return mpRegion->record()->ID;
}

bool RoadsideParkingGarage::entryForRoad(qint64 roadId, bool isLink, double& distance) const
{
    const QHash<qint64, double>& table = isLink ? mLinkDistances : mConnectorDistances;
    const auto it = table.constFind(roadId);
    if (it == table.constEnd())
        return false;
    distance = it.value();
    return true;
}

// Strategies 1 and 3 give the stalls attractions and sort them highest first; under 0 and 2 they
// keep the region's order with attraction 0. chooseStall() relies on this order.
void RoadsideParkingGarage::prepareForRun()
{
    mpRegion->parkingStallPosChange();
    const ParkingRegion& r = *mpRegion->record();
    mFree = 0;
    mUnreserved = 0;
    mClosedLanesByLink.clear();
    mStalls = mpRegion->stallItems();
    const int n = mStalls.size();
    // h is the index of the middle stall, or of the first of two middle ones. With first, middle
    // and last attraction 10, 20 and 40, five stalls give h = 2, steps w = 5 and x = 10, and the
    // values 10, 15, 20, 30, 40; six give 10, 15, 20, 20, 30, 40. With one or two stalls h is 0
    // and each takes the middle value.
    const int h = n % 2 == 0 ? n / 2 - 1 : n / 2;
    const double w = h > 0 ? double(r.midAttract - r.firstAttract) / h : 0;
    const double x = h > 0 ? double(r.lastAttract - r.midAttract) / h : 0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        GParkingStall* s = mStalls.at(i);
        s->calRoadInfo();
        s->setUsed(false);
        s->setReserved(false);
        ++mFree;
        ++mUnreserved;
        double a = 0;
        if (r.findParkingStallStrategy == 3) {
            if (i < h)
                a = r.firstAttract + i * w;
            else if (i == h || (n % 2 == 0 && i == h + 1))
                a = r.midAttract;
            else if (i == n - 1)
                a = r.lastAttract;
            else
                a = r.midAttract + (++k) * x;
        }
        s->setAttraction(a);
    }
    if (r.findParkingStallStrategy == 1) {
        ParkingRandom random(kStallSeed);
        for (GParkingStall* s : qAsConst(mStalls))
            s->setAttraction(random.index(n) + 1);
    }
    if (r.findParkingStallStrategy == 1 || r.findParkingStallStrategy == 3)
        std::stable_sort(mStalls.begin(), mStalls.end(),
                         [](GParkingStall* a, GParkingStall* b) { return a->attraction() > b->attraction(); });
    mBlockingTimes.clear();
    mBlockingCursor = 0;
    ParkingRandom random(kStallSeed);
    // A negative variance counts as 0, so the square root stays a number.
    const double sd = std::sqrt(std::max(0.0, r.variance));
    for (int i = 0; i < kBlockingTimeCount; ++i)
        mBlockingTimes.append(random.normal(r.menaValue, sd));
    mLinkDistances.clear();
    mConnectorDistances.clear();
    mLinkDistances.insert(r.linkID, r.location);
    NetInterface* net = parkingNet();
    ILink* link = net ? net->findLink(r.linkID) : nullptr;
    if (!link)
        return;
    QSet<qint64> links, connectors;
    walkUpstream(r.linkID, std::trunc(r.location), links, connectors);
    QList<ILane*> lanes = link->lanes();
    const int access = mpRegion->accessLane();
    if (access >= 0 && access < lanes.size()) {
        QSet<qint64> visited;
        walkLanes(lanes.at(access)->id(), std::trunc(r.location), true, visited);
    }
    // Up to here the table holds ids of lanes that lead to the region; this turns each list into
    // the indexes of the link's other lanes. With lane ids 11, 12 and 13 and 12 in the list, it
    // becomes 0 and 2.
    for (auto it = mClosedLanesByLink.begin(); it != mClosedLanesByLink.end(); ++it) {
        ILink* l = net->findLink(it.key());
        QList<int> closed;
        const QList<ILane*> laneList = l ? l->lanes() : QList<ILane*>();
        for (int i = 0; i < laneList.size(); ++i)
            if (!it.value().contains(static_cast<int>(laneList.at(i)->id())))
                closed.append(i);
        it.value() = closed;
    }
}

// Works depth first against the traffic and truncates each sum. From 120, a connector of length
// 30.5 is entered at 150 and a link of 400 behind it at 550. Roads past 500 are still entered in
// the tables, but the walk goes no further from them.
void RoadsideParkingGarage::walkUpstream(qint64 linkId, double distance, QSet<qint64>& links, QSet<qint64>& connectors)
{
    if (distance > 500 || links.contains(linkId))
        return;
    links.insert(linkId);
    NetInterface* net = parkingNet();
    ILink* link = net ? net->findLink(linkId) : nullptr;
    if (!link)
        return;
    for (IConnector* c : link->fromConnectors()) {
        ILink* from = c->fromLink();
        if (!from)
            break;
        const double cd = std::trunc(distance + c->length(Metric));
        mConnectorDistances.insert(c->id(), cd);
        if (cd > 500 || connectors.contains(c->id()))
            continue;
        connectors.insert(c->id());
        const double fd = std::trunc(cd + from->length(Metric));
        mLinkDistances.insert(from->id(), fd);
        walkUpstream(from->id(), fd, links, connectors);
    }
}

// Follows lane connectors upstream from the access lane. A link counts once, with the lane by
// which the walk first gets there. x grows by the length of each link behind the first, connectors
// left out: from 200, links of 800 and 700 give 1000 and 1700. The second is past 1500, so its
// lane is recorded but nothing behind it is.
void RoadsideParkingGarage::walkLanes(qint64 laneId, double x, bool first, QSet<qint64>& links)
{
    NetInterface* net = parkingNet();
    ILane* lane = net ? net->findLane(laneId) : nullptr;
    ILink* link = lane ? lane->link() : nullptr;
    if (!link || links.contains(link->id()))
        return;
    links.insert(link->id());
    mClosedLanesByLink[link->id()].append(static_cast<int>(laneId));
    if (!first)
        x += link->length(Metric);
    if (x > 1500)
        return;
    for (IConnector* c : link->fromConnectors())
        for (ILaneConnector* lc : c->laneConnectors())
            if (lc->toLane() && lc->toLane()->id() == laneId && lc->fromLane())
                walkLanes(lc->fromLane()->id(), x, false, links);
}

// With reservedToo set, reserved stalls are left out as well as used ones; without it only the
// used flag counts. Finding a stall and flagging it must be one step, so reserveStall() and
// preReserveStall() hold mStallLock around both.
GParkingStall* RoadsideParkingGarage::chooseStall(long vehicleType, bool reservedToo)
{
    QList<GParkingStall*> candidates;
    for (GParkingStall* s : qAsConst(mStalls))
        if (s->record()->parkingStallType == vehicleType && !s->used() && (!reservedToo || !s->reserved()))
            candidates.append(s);
    if (candidates.isEmpty())
        return nullptr;
    const int strategy = mpRegion->record()->findParkingStallStrategy;
    if (strategy == 0) {
        // The generator is made anew with a seed from the region id (region 7 gives 1008), so the
        // draw starts afresh at each call.
        ParkingRandom random(static_cast<std::uint32_t>(regionId() + 1001));
        return candidates.at(random.index(candidates.size()));
    }
    // The first candidate is the most attractive one under 1 and 3, and the first in region order
    // under 2.
    if (strategy >= 1 && strategy <= 3)
        return candidates.first();
    return nullptr;
}

// Goes round the list drawn in prepareForRun(), so with 1000 values call 1001 gets the first
// again. The fraction is cut off: 59.9 gives 59.
int RoadsideParkingGarage::nextBlockingTime()
{
    if (mBlockingTimes.isEmpty())
        return 0;
    const qint64 c = mBlockingCursor++;
    return static_cast<int>(std::trunc(mBlockingTimes.at(static_cast<int>(c % mBlockingTimes.size()))));
}

// State 2 marks a vehicle with a stall, state 1 one that waits. A failed try leaves the vehicle
// waiting, except under an invalid strategy, which leaves `info` as it was.
bool RoadsideParkingGarage::reserveStall(IVehicle* vehicle, ParkingVehicleInfo& info)
{
    const auto queue = [&] {
        if (info.state == 1)
            return;
        info.state = 1;
        info.preReserved = false;
        info.garage = this;
        info.vehicle = vehicle;
    };
    if (!ParkingRegion::validStrategy(mpRegion->record()->findParkingStallStrategy))
        return false;
    // A quick test without the lock; a count above 0 does not promise a stall of the right type,
    // so chooseStall() may still find none.
    if (mFree.load() < 1) {
        queue();
        return false;
    }
    std::unique_lock<std::mutex> lock(mStallLock);
    GParkingStall* stall = chooseStall(vehicle->vehicleTypeCode(), false);
    if (!stall) {
        lock.unlock();
        queue();
        return false;
    }
    stall->setUsed(true);
    info.state = 2;
    info.garage = this;
    info.vehicle = vehicle;
    info.preReserved = false;
    info.stall = stall;
    --mFree;
    --mUnreserved;
    info.blockingTime = nextBlockingTime();
    return true;
}

// `info` is marked before the checks, so a failed attempt leaves it with preReserved set and this
// garage, but no new stall. Success lowers mUnreserved and not mFree, as the stall is not yet in
// use.
bool RoadsideParkingGarage::preReserveStall(IVehicle* vehicle, ParkingVehicleInfo& info)
{
    info.preReserved = true;
    info.garage = this;
    info.vehicle = vehicle;
    if (mUnreserved.load() < 1)
        return false;
    std::lock_guard<std::mutex> lock(mStallLock);
    GParkingStall* stall = chooseStall(vehicle->vehicleTypeCode(), true);
    if (!stall)
        return false;
    stall->setReserved(true);
    info.stall = stall;
    --mUnreserved;
    info.blockingTime = nextBlockingTime();
    return true;
}

// The counters belong to the garage named in `info`, which need not be this one. `info` keeps its
// stall, so a second call would raise them again: call it once for each stall given up.
void RoadsideParkingGarage::releaseStall(ParkingVehicleInfo& info)
{
    if (!info.stall || !info.garage)
        return;
    info.stall->setUsed(false);
    info.stall->setReserved(false);
    ++info.garage->mFree;
    ++info.garage->mUnreserved;
}

// ---------------------------------------------------------------------------------------------
// Store

RoadsideParkingGarageStore::RoadsideParkingGarageStore()
    : mSlot(GVehicle::takeModelSlot()), mSlotKey(GVehicle::nextModelSlotKey())
{}

RoadsideParkingGarageStore& roadsideParkingGarageStore()
{
    static RoadsideParkingGarageStore store;
    return store;
}

void RoadsideParkingGarageStore::sortByLocation()
{
    noteChange();
    std::stable_sort(mGarages.begin(), mGarages.end(), [](const auto& a, const auto& b) {
        return a->region()->record()->location < b->region()->record()->location;
    });
    // Where two garages share a region id, the one with the lower location is found.
    mById.clear();
    for (const auto& g : mGarages)
        if (!mById.contains(g->regionId()))
            mById.insert(g->regionId(), g.get());
}

bool RoadsideParkingGarageStore::addRoadsideParkingGarage(GParkingRegion* region)
{
    if (!region || garageOfRegion(region->record()->ID))
        return false;
    mGarages.push_back(std::make_unique<RoadsideParkingGarage>(region));
    sortByLocation();
    return true;
}

// The queued deletion is dropped even when the garage was already present, or the next save would
// delete the region's rows.
void RoadsideParkingGarageStore::restoreRoadsideParkingGarage(GParkingRegion* region)
{
    addRoadsideParkingGarage(region);
    if (region)
        parkingRegionStore().unqueueDeletion(region->record()->ID);
}

bool RoadsideParkingGarageStore::removeRoadsideParkingGarage(GParkingRegion* region)
{
    for (auto it = mGarages.begin(); it != mGarages.end(); ++it) {
        if ((*it)->region() != region)
            continue;
        // The region must outlive its garage: its record is still read below for the routings and
        // the deletion queue.
        mGarages.erase(it);
        sortByLocation();
        parkingDecisionStore().removeRoutingsToRegion(region->record()->ID);
        parkingRegionStore().queueDeletion(*region->record());
        return true;
    }
    return false;
}

void RoadsideParkingGarageStore::forget(GParkingRegion* region)
{
    mGarages.erase(
        std::remove_if(mGarages.begin(), mGarages.end(), [region](const auto& g) { return g->region() == region; }),
        mGarages.end());
    noteChange();
}

RoadsideParkingGarage* RoadsideParkingGarageStore::garageOfRegion(qint64 regionId) const
{
    return mById.value(regionId, nullptr);
}

GParkingRegion* RoadsideParkingGarageStore::findRegionById(qint64 id) const
{
    RoadsideParkingGarage* g = garageOfRegion(id);
    return g ? g->region() : nullptr;
}

bool RoadsideParkingGarageStore::isGarageOpen(qint64 id) const
{
    RoadsideParkingGarage* g = garageOfRegion(id);
    return g && g->isOpen();
}

void RoadsideParkingGarageStore::clear()
{
    mGarages.clear();
    mById.clear();
    mInLaneRegions.clear();
    mInLaneSources.clear();
    clearVehicleRecords();
}

// The index and the vehicles' slots hold plain pointers to the records dropped here, so they have
// to be voided along with the map, or a lookup could return a record that is gone.
void RoadsideParkingGarageStore::clearVehicleRecords()
{
    std::unique_lock<std::shared_mutex> lock(mVehicleLock);
    mVehicles.clear();
    mVehicleIndex.reset(0);
    forgetVehicleSlots();
    noteChange();
}

void RoadsideParkingGarageStore::resetRoadsideParkingGarages()
{
    clearVehicleRecords();
    for (const auto& g : mGarages) {
        g->prepareForRun();
        const ParkingRegion& r = *g->region()->record();
        // A region from 0 to 3600 starts open; one that begins at 600 starts closed until
        // updateGarageOpenFlags() opens it.
        g->setOpen(r.startTime <= 0 && r.endTime >= 2);
    }
    takeInLaneRegions(inLaneSources());
}

RoadsideParkingGarageStore::InLaneSource RoadsideParkingGarageStore::inLaneSource(const RoadsideParkingGarage& g)
{
    const ParkingRegion& r = *g.region()->record();
    return {g.region(), r.ID, r.linkID, r.laneNumber, r.location, r.length, r.parkingStallPos};
}

std::vector<RoadsideParkingGarageStore::InLaneSource> RoadsideParkingGarageStore::inLaneSources() const
{
    std::vector<InLaneSource> sources;
    sources.reserve(mGarages.size());
    for (const auto& g : mGarages)
        sources.push_back(inLaneSource(*g));
    return sources;
}

// Only regions of position 0 are sorted in by link and lane, but the sources are kept whole as the
// snapshot refreshInLaneRegions() compares with. Pointers handed out by inLaneRegionsOn() before
// this call no longer hold.
void RoadsideParkingGarageStore::takeInLaneRegions(std::vector<InLaneSource> sources)
{
    noteChange();
    mInLaneRegions.clear();
    for (const InLaneSource& source : sources) {
        if (source.position != 0)
            continue;
        InLaneRegionsOnLink& link = mInLaneRegions[source.linkId];
        const InLaneRegionPlace place{source.regionId, source.location, source.length};
        if (source.laneNumber < 0) {
            link.outsideLanes.push_back(place);
            continue;
        }
        // The lane number is the index: a region in lane 2 makes the list at least three long.
        if (link.byLane.size() <= std::size_t(source.laneNumber))
            link.byLane.resize(std::size_t(source.laneNumber) + 1);
        link.byLane[std::size_t(source.laneNumber)].push_back(place);
    }
    const auto byLocation = [](const InLaneRegionPlace& a, const InLaneRegionPlace& b) {
        return a.location < b.location;
    };
    for (InLaneRegionsOnLink& link : mInLaneRegions)
        for (std::vector<InLaneRegionPlace>& lane : link.byLane)
            std::stable_sort(lane.begin(), lane.end(), byLocation);
    mInLaneSources = std::move(sources);
}

bool RoadsideParkingGarageStore::refreshInLaneRegions()
{
    // Compared in place: most batches find every region where it was.
    bool same = mGarages.size() == mInLaneSources.size();
    for (std::size_t i = 0; same && i < mGarages.size(); ++i)
        same = inLaneSource(*mGarages[i]) == mInLaneSources[i];
    if (same)
        return false;
    takeInLaneRegions(inLaneSources());
    return true;
}

// Both bounds are exclusive: a region from 600 to 1200 is closed at 600 and at 1200 and open at
// 601.
bool RoadsideParkingGarageStore::updateGarageOpenFlags(qint64 t)
{
    bool changed = false;
    for (const auto& g : mGarages) {
        const ParkingRegion& r = *g->region()->record();
        const bool open = r.startTime < t && t < r.endTime;
        if (open != g->isOpen()) {
            g->setOpen(open);
            changed = true;
        }
    }
    return changed;
}

const InLaneRegionsOnLink* RoadsideParkingGarageStore::inLaneRegionsOn(qint64 linkId) const
{
    const auto it = mInLaneRegions.constFind(linkId);
    return it == mInLaneRegions.constEnd() ? nullptr : &it.value();
}

void RoadsideParkingGarageStore::storeVehicleRecord(const ParkingVehicleInfo& info)
{
    std::unique_lock<std::shared_mutex> lock(mVehicleLock);
    const long id = info.vehicle->id();
    noteChange();
    // An existing record is overwritten in place, so pointers to it in the index and the slots
    // stay good; only a new one has to be published.
    std::shared_ptr<ParkingVehicleInfo>& slot = mVehicles[id];
    if (!slot) {
        slot = std::make_shared<ParkingVehicleInfo>(info);
        mVehicleIndex.publish(id, slot.get());
        // Stored in the vehicle's own hooks: its slot now names the record.
        GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(info.vehicle) : nullptr;
        // If the vehicle's own slot cannot be set, the slots are voided together instead, because
        // one may still hold the earlier answer that there is no record.
        if (own && own->id() == id)
            own->setModelSlot(mSlot, mSlotKey.load(std::memory_order_relaxed), slot.get());
        else
            forgetVehicleSlots();
    } else {
        *slot = info;
    }
    slot->vehicleId = id;
}

ParkingVehicleInfo* RoadsideParkingGarageStore::recordOfStepping(IVehicle* vehicle, bool waitingToo) const
{
    GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(vehicle) : nullptr;
    if (!own)
        return findVehicleRecord(vehicle->id(), waitingToo);
    const quint64 key = mSlotKey.load(std::memory_order_relaxed);
    void* kept = nullptr;
    ParkingVehicleInfo* record = nullptr;
    if (own->modelSlot(mSlot, key, kept)) {
        record = static_cast<ParkingVehicleInfo*>(kept);
    } else {
        // Looked up with waiting vehicles included, and a null is kept too, so the slot serves
        // both kinds of call; the state is tested on return.
        record = findVehicleRecord(own->id(), true);
        own->setModelSlot(mSlot, key, record);
    }
    return record && (waitingToo || record->state != 1) ? record : nullptr;
}

// Reads the other vehicle's slot without filling it, unlike recordOfStepping().
ParkingVehicleInfo* RoadsideParkingGarageStore::recordOfOther(GVehicle* other, bool waitingToo) const
{
    void* kept = nullptr;
    if (mSlot < 0 || !other->modelSlot(mSlot, mSlotKey.load(std::memory_order_relaxed), kept))
        return findVehicleRecord(other->id(), waitingToo);
    auto* record = static_cast<ParkingVehicleInfo*>(kept);
    return record && (waitingToo || record->state != 1) ? record : nullptr;
}

void RoadsideParkingGarageStore::forgetVehicleSlots()
{
    mSlotKey.store(GVehicle::nextModelSlotKey(), std::memory_order_relaxed);
}

// The index is read without taking mVehicleLock. A miss there is final unless the index has
// overflowed; only then is the map searched.
ParkingVehicleInfo* RoadsideParkingGarageStore::findVehicleRecord(qint64 vehicleId, bool waitingToo) const
{
    ParkingVehicleInfo* record = mVehicleIndex.find(static_cast<long>(vehicleId));
    if (!record && mVehicleIndex.overflowed()) {
        std::shared_lock<std::shared_mutex> lock(mVehicleLock);
        const auto it = mVehicles.constFind(vehicleId);
        record = it == mVehicles.constEnd() ? nullptr : it.value().get();
    }
    return record && (waitingToo || record->state != 1) ? record : nullptr;
}

// The records keep their addresses and only the index is built anew, so the vehicles' slots stay
// valid.
void RoadsideParkingGarageStore::growVehicleIndex()
{
    if (!mVehicleIndex.needsRebuild())
        return;
    std::unique_lock<std::shared_mutex> lock(mVehicleLock);
    mVehicleIndex.reset(static_cast<std::size_t>(mVehicles.size()));
    for (auto it = mVehicles.cbegin(); it != mVehicles.cend(); ++it)
        mVehicleIndex.publish(static_cast<long>(it.key()), it.value().get());
}

// The copied pointers share ownership, so a record in the list outlives clearVehicleRecords().
QList<std::shared_ptr<ParkingVehicleInfo>> RoadsideParkingGarageStore::vehicleRecords() const
{
    std::shared_lock<std::shared_mutex> lock(mVehicleLock);
    return mVehicles.values();
}
