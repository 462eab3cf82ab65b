/*
 * Holds the decision point items by ID for editing and decides during a run which vehicles park
 * and in which region. Edits change the items' records and queue removals in
 * parkingDecisionRecords(). prepareRun drops old decisions and turns the records into quota tables
 * per link, which decideParking reads and counts in as vehicles reach a point. Decisions are kept
 * per vehicle in mVehicleDecisions under mLock and found again through the vehicle's slot, then
 * the index, then the map. A new slot key makes all kept slots stale at once, so it must change
 * whenever decisions are freed.
 */
#include "ParkingDecisionStore.h"

#include <algorithm>
#include <mutex>

#include "GLink.h"
#include "GParkingDecisionPoint.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LaneStrip.h"
#include "NetInterface.h"
#include "ParkingDecisionRecords.h"
#include "ParkingTimeDisStore.h"
#include "RoadsideParkingGarage.h"
#include "SimuInterface.h"

ParkingDecisionStore::ParkingDecisionStore() : mSlot(GVehicle::takeModelSlot()), mSlotKey(GVehicle::nextModelSlotKey())
{}

ParkingDecisionStore& parkingDecisionStore()
{
    static ParkingDecisionStore store;
    return store;
}

int ParkingTimeDisSim::draw()
{
    const qint64 n = ++draws;
    const int i = parkingquota::pick(
        times, n, total, [](const ParkingTimeShare& e) { return e.prop; },
        [](const ParkingTimeShare& e) { return e.drawn.load(); });
    if (i < 0)
        return 0;
    ParkingTimeShare& chosen = times.at(static_cast<size_t>(i));
    ++chosen.drawn;
    return chosen.time;
}

// ---------------------------------------------------------------------------------------------
// Edits

void ParkingDecisionStore::insertDecisionPoint(GParkingDecisionPoint* item)
{
    if (item)
        decisionPointItems.insert(item->record()->id, item);
}

GParkingDecisionPoint* ParkingDecisionStore::findDecisionPointItem(qint64 id) const
{
    return id > 0 ? decisionPointItems.value(id, nullptr) : nullptr;
}

GParkingDecisionPoint* ParkingDecisionStore::findDecisionPointOnLink(qint64 linkId) const
{
    for (GParkingDecisionPoint* item : decisionPointItems)
        if (item->record()->linkID == linkId)
            return item;
    return nullptr;
}

// Queues a copy of the registered item's record and does not delete the item. Once the ID is
// unregistered, a second call queues nothing and returns false.
bool ParkingDecisionStore::removeDecisionPoint(GParkingDecisionPoint* item)
{
    if (!item)
        return false;
    const qint64 id = item->record()->id;
    if (GParkingDecisionPoint* registered = decisionPointItems.value(id, nullptr))
        parkingDecisionRecords().markRemoved(*registered->record());
    return decisionPointItems.remove(id) > 0;
}

void ParkingDecisionStore::restoreDecisionPoint(GParkingDecisionPoint* item)
{
    if (!item)
        return;
    insertDecisionPoint(item);
    parkingDecisionRecords().restoreRecord(*item->record());
}

// Compares pointers only and does not read the item, so it also works for one being destroyed.
// Unlike removeDecisionPoint it queues no rows for deletion.
void ParkingDecisionStore::forget(GParkingDecisionPoint* item)
{
    for (auto it = decisionPointItems.begin(); it != decisionPointItems.end();)
        it = it.value() == item ? decisionPointItems.erase(it) : std::next(it);
}

void ParkingDecisionStore::addParkingRouting(qint64 pointId, const ParkingRouting& routing)
{
    if (GParkingDecisionPoint* item = findDecisionPointItem(pointId))
        item->record()->routings.append(QSharedPointer<ParkingRouting>::create(routing));
}

bool ParkingDecisionStore::hasRoutingToRegion(qint64 pointId, qint64 regionId) const
{
    GParkingDecisionPoint* item = findDecisionPointItem(pointId);
    if (!item)
        return false;
    for (const auto& r : item->record()->routings)
        if (r->parkingGarageID == regionId)
            return true;
    return false;
}

void ParkingDecisionStore::removeRoutingToRegion(qint64 pointId, qint64 regionId)
{
    GParkingDecisionPoint* item = findDecisionPointItem(pointId);
    if (!item)
        return;
    for (const auto& r : item->record()->routings)
        if (r->parkingGarageID == regionId) {
            // The loop must end here, as removeRouting takes the entry out of the list it walks.
            // Only the first route to the region goes.
            removeRouting(pointId, r->id);
            return;
        }
}

void ParkingDecisionStore::removeRouting(qint64 pointId, qint64 routingId)
{
    GParkingDecisionPoint* item = findDecisionPointItem(pointId);
    if (!item)
        return;
    auto& routes = item->record()->routings;
    for (int i = 0; i < routes.size(); ++i)
        if (routes.at(i)->id == routingId) {
            routes.removeAt(i);
            break;
        }
    item->showRoutings(-1);
}

void ParkingDecisionStore::removeRoutingsToRegion(qint64 regionId)
{
    // Every route to the region (a file may hold two from one point).
    for (GParkingDecisionPoint* item : qAsConst(decisionPointItems)) {
        auto& routes = item->record()->routings;
        routes.erase(std::remove_if(routes.begin(), routes.end(),
                                    [regionId](const auto& r) { return r->parkingGarageID == regionId; }),
                     routes.end());
    }
}

void ParkingDecisionStore::clear()
{
    decisionPointItems.clear();
    mSimInfosByLink.clear();
    clearDecisions();
}

// Frees all decisions, so no pointer to one may be in use: decisionOf reads the index without the
// lock. The index is emptied and the slot key changed along with the map, or vehicles would still
// be handed freed decisions.
void ParkingDecisionStore::clearDecisions()
{
    std::unique_lock<std::shared_mutex> lock(mLock);
    mVehicleDecisions.clear();
    mDecisionIndex.reset(0);
    forgetVehicleSlots();
    mChangeCount.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// Run

void ParkingDecisionStore::prepareRun()
{
    clearDecisions();
    // The route items follow their records here, on the GUI thread: a rebuild during the run
    // runs on the manager thread and leaves the scene alone.
    for (GParkingDecisionPoint* item : qAsConst(decisionPointItems))
        item->showRoutings(0);
    rebuildSimInfos();
}

namespace {

// Adds one window's shares to info by vehicle type. A closed garage adds nothing to the type's
// share; a region that cannot be found adds no candidate.
void addParkingShares(const StaticPathTime& window, ParkingVehicleDisInfo& info)
{
    const RoadsideParkingGarageStore& garages = roadsideParkingGarageStore();
    for (const ParkingParam& q : window.params) {
        ParkingVehiTypeDisSim& type = info.byVehicleType[static_cast<int>(q.vehicleType)];
        if (garages.isGarageOpen(q.parkingGarageID))
            type.share += q.prop;
        GParkingRegion* region = garages.findRegionById(q.parkingGarageID);
        if (!region)
            continue;
        type.regions.emplace_back();
        ParkingRegionDisSim& c = type.regions.back();
        for (const auto& stall : region->record()->stalls)
            if (stall->parkingStallType == q.vehicleType) {
                c.stallLength = stall->parkingStallLength;
                break;
            }
        c.timeDis = std::make_shared<ParkingTimeDisSim>();
        const auto dis = parkingTimeDisStore().current.constFind(q.parkingTimeDisId);
        if (dis != parkingTimeDisStore().current.constEnd() &&
            (dis->id > 0 || ParkingTimeDisStore::isProvisional(dis->id)))
            for (const auto& entry : dis->parkingTimeList) {
                c.timeDis->total += entry.prop;
                c.timeDis->times.emplace_back(entry.time, entry.prop);
            }
        c.parkingRoutingID = q.parkingRoutingID;
        c.parkingGarageID = q.parkingGarageID;
        c.prop = q.prop;
        c.parkingSelection = q.parkingSelection;
    }
}

} // namespace

// Starts all quota counts afresh. decideParking reads the table without a lock, so no vehicle may
// be deciding meanwhile. Each entry points at its item's record, which must outlive it.
void ParkingDecisionStore::rebuildSimInfos()
{
    mSimInfosByLink.clear();
    for (GParkingDecisionPoint* item : qAsConst(decisionPointItems)) {
        const ParkingDecisionPoint* point = item->record();
        auto info = std::make_shared<ParkingDeciSimInfo>();
        info->point = point;
        for (const StaticPathTime& s : point->staticPathTimes) {
            std::deque<ParkingVehicleDisInfo>& windows = info->timeDisByRouting[s.routingID];
            ParkingVehicleDisInfo* w = nullptr;
            // Windows of one route with the same start and end are merged: two from 0 to 600 with
            // shares of 0.25 and 0.5 for one vehicle type, both for open garages, make one window
            // with 0.75.
            for (ParkingVehicleDisInfo& candidate : windows)
                if (candidate.startTime == s.startTime && candidate.endTime == s.endTime)
                    w = &candidate;
            if (!w) {
                windows.emplace_back();
                w = &windows.back();
                w->startTime = s.startTime;
                w->endTime = s.endTime;
            }
            addParkingShares(s, *w);
        }
        // One point per link takes part in the run; a later one on the same link would replace
        // this.
        mSimInfosByLink[point->linkID] = info;
    }
}

const ParkingVehicleDecision* ParkingDecisionStore::decisionOf(qint64 vehicleId) const
{
    // The index is read without the lock. A miss is final unless the index has overflowed; then
    // the map is searched.
    if (const ParkingVehicleDecision* d = mDecisionIndex.find(static_cast<long>(vehicleId)))
        return d;
    if (!mDecisionIndex.overflowed())
        return nullptr;
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto it = mVehicleDecisions.find(vehicleId);
    return it == mVehicleDecisions.end() ? nullptr : it->second.get();
}

const ParkingVehicleDecision* ParkingDecisionStore::decisionOfStepping(IVehicle* vehicle) const
{
    GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(vehicle) : nullptr;
    if (!own)
        return decisionOf(vehicle->id());
    // The key is read before the lookup. Should it change in between, the slot is written with the
    // old key and counts as stale next time.
    const quint64 key = mSlotKey.load(std::memory_order_relaxed);
    void* kept = nullptr;
    if (own->modelSlot(mSlot, key, kept))
        return static_cast<const ParkingVehicleDecision*>(kept);
    const ParkingVehicleDecision* found = decisionOf(own->id());
    // A null result is kept too, which spares vehicles without a decision the lookup on later
    // steps; storeDecision therefore has to replace it.
    own->setModelSlot(mSlot, key, const_cast<ParkingVehicleDecision*>(found));
    return found;
}

void ParkingDecisionStore::forgetVehicleSlots()
{
    mSlotKey.store(GVehicle::nextModelSlotKey(), std::memory_order_relaxed);
}

const ParkingVehicleDecision* ParkingDecisionStore::storeDecision(IVehicle* vehicle, const ParkingVehicleDecision& d)
{
    const qint64 vehicleId = vehicle->id();
    std::unique_lock<std::shared_mutex> lock(mLock);
    mChangeCount.fetch_add(1, std::memory_order_relaxed);
    // A vehicle's second decision overwrites the first in place, so the address in the index and
    // in the vehicle's slot stays right. Only a first decision has to be published.
    std::unique_ptr<ParkingVehicleDecision>& slot = mVehicleDecisions[vehicleId];
    if (!slot) {
        slot = std::make_unique<ParkingVehicleDecision>(d);
        mDecisionIndex.publish(static_cast<long>(vehicleId), slot.get());
        // Stored in the vehicle's own hooks: its slot now names the decision.
        GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(vehicle) : nullptr;
        // If the vehicle's own slot cannot be set, it may still hold a kept null that would hide
        // the new decision, so all slots are made stale.
        if (own && own->id() == vehicleId)
            own->setModelSlot(mSlot, mSlotKey.load(std::memory_order_relaxed), slot.get());
        else
            forgetVehicleSlots();
    } else {
        *slot = d;
    }
    return slot.get();
}

void ParkingDecisionStore::growDecisionIndex()
{
    if (!mDecisionIndex.needsRebuild())
        return;
    std::unique_lock<std::shared_mutex> lock(mLock);
    mDecisionIndex.reset(mVehicleDecisions.size());
    for (const auto& entry : mVehicleDecisions)
        mDecisionIndex.publish(static_cast<long>(entry.first), entry.second.get());
}

// Returns the earlier decision when the road has no point or this point has already decided, and
// null before the point is reached, when no window fits or when the vehicle is refused. A refusal
// is stored too, so later steps return that record instead of null.
const ParkingVehicleDecision* ParkingDecisionStore::decideParking(IVehicle* vehicle, IRouting* routing,
                                                                  qint64 routingId)
{
    const ParkingVehicleDecision* d = decisionOfStepping(vehicle);
    if (!vehicle->roadIsLink())
        return d;
    const auto found = mSimInfosByLink.find(vehicle->roadId());
    if (found == mSimInfosByLink.end())
        return d;
    ParkingDeciSimInfo& info = *found->second;
    const ParkingDecisionPoint& point = *info.point;
    // Each vehicle is counted once per point; without this check every further step would add to
    // the quotas.
    if (d && d->parkingDeciPointID == point.id)
        return d;
    const double scale = lanestrip::sceneScale();
    // Front of the vehicle in scene units, plus 1.5 m of lead. With a scale of 0.1, a distance of
    // 480 and a length of 50 this is 480 + 25 + 15 = 520: a point at 520 is reached, one at 521 is
    // not.
    const double front = vehicle->vehicleDriving()->currDistanceInRoad() + 0.5 * vehicle->length() + 1.5 / scale;
    if (point.location > front)
        return nullptr;
    // A vehicle on a static route uses that route's windows. It falls back to those for vehicles
    // without one (key 0) if the link is not on its route, or if its route starts here and the
    // point's single window serves no route. Route 7 over links 1, 2 and 3 keeps key 7 on link 2
    // and gets 0 on link 9.
    qint64 key = routingId;
    if (routingId > 0 && routing) {
        const QList<ILink*> links = routing->getLinks();
        const bool startsHere = !links.isEmpty() && links.first()->id() == point.linkID;
        bool contains = false;
        for (ILink* l : links)
            contains = contains || l->id() == point.linkID;
        if (startsHere && point.staticPathTimes.size() == 1 && point.staticPathTimes.first().routingID <= 0)
            key = 0;
        else if (!startsHere && !contains)
            key = 0;
    }
    const auto windows = info.timeDisByRouting.find(key);
    if (windows == info.timeDisByRouting.end())
        return nullptr;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    // Milliseconds to whole seconds, the unit of the windows: 90500 gives 90.
    const qint64 t = simu ? simu->simuTimeIntervalWithAcceMutiples() / 1000 : 0;
    for (ParkingVehicleDisInfo& w : windows->second) {
        if (!parkingquota::windowApplies(w.startTime, w.endTime, t))
            continue;
        ++w.vehicleCount;
        const auto type = w.byVehicleType.find(static_cast<int>(vehicle->vehicleTypeCode()));
        if (type == w.byVehicleType.end())
            continue;
        ParkingVehiTypeDisSim& y = type->second;
        // Held over the counting and the pick, and through storeDecision on acceptance. The order
        // is y.lock, then quotaLock or mLock; code that holds either of those must not take
        // y.lock.
        std::unique_lock<std::mutex> counting(y.lock);
        ++y.seen;
        bool accept = false;
        {
            const std::lock_guard<std::mutex> quota(info.quotaLock);
            // The quota is pooled over the point's vehicle types and windows. With a share of
            // 0.25, shareSeen reaches 0.5 at the second vehicle, which is accepted, and 1.5 at the
            // sixth: one in four, evenly spread. A share of 0 accepts none.
            info.shareSeen += y.share;
            accept = y.share > 0 && info.shareSeen >= double(info.accepted) + 0.5;
            if (accept)
                ++info.accepted;
        }
        if (accept) {
            const qint64 accepted = ++y.accepted;
            const int i = parkingquota::pick(
                y.regions, accepted, y.share, [](const ParkingRegionDisSim& c) { return c.prop; },
                [](const ParkingRegionDisSim& c) { return c.assigned.load(); });
            if (i < 0)
                return nullptr;
            ParkingRegionDisSim& c = y.regions.at(static_cast<size_t>(i));
            ++c.assigned;
            ParkingVehicleDecision decision;
            // A vehicle longer than the stalls, say 5.2 m against 5 m, gets region -1. It has
            // still been counted against the region and keeps the rest of the decision.
            decision.parkingGarageID = vehicle->length() * scale <= c.stallLength ? c.parkingGarageID : -1;
            decision.timeDis = c.timeDis;
            decision.parkingSelection = c.parkingSelection;
            decision.parkingRoutingID = c.parkingRoutingID;
            decision.parkingDeciPointID = point.id;
            decision.point = &point;
            return storeDecision(vehicle, decision);
        }
        // Nothing more is counted for this type, so the lock goes before storeDecision waits for
        // mLock. The stored point ID marks the vehicle as decided; an acceptance in a later window
        // overwrites the refusal.
        counting.unlock();
        ParkingVehicleDecision none;
        none.parkingDeciPointID = point.id;
        storeDecision(vehicle, none);
    }
    return nullptr;
}

// Neither point nor region may be null. When no route is found the result is false and out holds
// its IDs but no links.
bool buildParkingRouting(GParkingDecisionPoint* point, GParkingRegion* region, qint64 id, ParkingRouting& out)
{
    out = ParkingRouting();
    out.id = id;
    out.parkingDeciPointID = point->record()->id;
    out.parkingGarageID = region->record()->ID;
    const auto addLink = [&](qint64 linkId) {
        auto l = QSharedPointer<ParkingRoutingLink>::create();
        l->routingID = id;
        l->linkID = linkId;
        l->num2 = out.links.size() + 1;
        out.links.append(l);
    };
    if (region->record()->linkID == point->record()->linkID) {
        addLink(point->record()->linkID);
        return true;
    }
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    IRouting* shortest = net && point->link() ? net->shortestRouting(point->link(), region->link()) : nullptr;
    if (!shortest)
        return false;
    const QList<ILink*> links = shortest->getLinks();
    for (int i = 0; i < links.size(); ++i) {
        addLink(links.at(i)->id());
        // Each pair of neighbouring links gets the first connector between them: links 4, 7 and 9
        // give num2 1, 2 and 3 and connectors for 4 to 7 and 7 to 9.
        if (i + 1 < links.size())
            for (IConnector* c : links.at(i)->toConnectors())
                if (c->toLink() == links.at(i + 1)) {
                    auto lc = QSharedPointer<ParkingRoutingLaneConnector>::create();
                    lc->routingID = id;
                    lc->connID = c->id();
                    out.laneConnectors.append(lc);
                    break;
                }
    }
    return true;
}
