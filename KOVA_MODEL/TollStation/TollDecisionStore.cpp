/*
 * Chooses a toll lane and toll type for vehicles nearing a toll station, and answers later queries
 * about the choice. rebuildTollDecisionData prepares tables per link; decideTollLane only queues a
 * snapshot while vehicles are stepped, and decidePending then works the queue off in vehicle id
 * order, choosing by configured shares or least load. Decisions are kept in a map under the lock
 * and published in an index read without it; the map answers only after the index refused a
 * record. Vehicle slots and a per-thread last look-up shortcut repeated queries, voided by a new
 * key or generation.
 */
#include "TollDecisionStore.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>

#include "GRouting.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "IDecisionPoint.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "LCStruct.h"
#include "NetInterface.h"
#include "ShareCounting.h"
#include "TollLaneSim.h"
#include "TollStation.h"

// The table keeps the address of the record inside mRecords, so elements there must not move when
// another is added. A changed decision becomes a new record and the old one is not overwritten, so
// a reader still holding it does not see it change halfway.
bool TollDecisionIndex::publish(long vehicleId, const VehicleTollDecision& decision)
{
    mRecords.push_back(decision);
    if (mTable.assign(vehicleId, &mRecords.back()))
        return true;
    mRecords.pop_back(); // never published
    return false;
}

// Destroys the old records first, so pointers obtained from the index before this call must no
// longer be used. Records superseded by a later publish go with them, since the map holds one
// decision per vehicle.
bool TollDecisionIndex::rebuild(const QHash<long, VehicleTollDecision>& decisions)
{
    mRecords.clear();
    mTable.reset(static_cast<std::size_t>(decisions.size()));
    // publish stands left of the && in the loop, so it runs for the remaining decisions even after
    // one failed.
    bool all = true;
    for (auto it = decisions.cbegin(); it != decisions.cend(); ++it)
        all = publish(it.key(), it.value()) && all;
    return all;
}

void TollDecisionIndex::clear()
{
    if (mTable.size() > 0) {
        mRecords.clear();
        mTable.reset(0);
    }
}

// The slot number is taken once and kept for the store's life. A negative number switches the
// per-vehicle cache off, which is why it is tested before each use.
TollDecisionStore::TollDecisionStore() : mSlot(GVehicle::takeModelSlot()), mSlotKey(GVehicle::nextModelSlotKey()) {}

TollDecisionStore& tollDecisionStore()
{
    static TollDecisionStore store;
    return store;
}

namespace {

// Candidates of one choice keyed by descending toll lane id, with the lanes of the vehicle's link
// that lead to each.
template <typename T> using ByDescendingId = std::map<qint64, std::pair<T, QList<int>>, std::greater<qint64>>;

// found separates a toll lane with no entry for this link from one whose entry lists no lanes;
// both return an empty list.
QList<int> leadingLanes(qint64 tollLaneId, qint64 linkId, bool& found)
{
    const TollApproachLinkLanes* lanes = tollLaneSimTables().approachLanes(tollLaneId, linkId);
    found = lanes != nullptr;
    return lanes ? lanes->leadingLaneNumbers : QList<int>();
}

// Finds or creates the interval with exactly these bounds, so the vehicle type rows and the ETC
// rows of one path and interval meet in one object. Overlapping intervals stay separate in order
// of first appearance, which is the order decide tries them in. The reference stays good when the
// list grows, since the list holds pointers.
TollTimeIntervalDis& intervalOf(TollDeciSimInfo& target, qint64 routingId, qint64 start, qint64 end)
{
    QList<std::shared_ptr<TollTimeIntervalDis>>& list = target.intervalsByRouting[routingId];
    for (const auto& interval : qAsConst(list))
        if (interval->startTime == start && interval->endTime == end)
            return *interval;
    auto interval = std::make_shared<TollTimeIntervalDis>();
    interval->startTime = start;
    interval->endTime = end;
    list.append(interval);
    return *interval;
}

} // namespace

// The tables are rebuilt without a lock, and decideTollLane reads them without one, so this must
// not run while vehicles are being stepped.
void TollDecisionStore::resetTollDecisions(NetInterface* net)
{
    {
        std::unique_lock<std::shared_mutex> guard(lock);
        decisions.clear();
        mIndex.clear();
        mOverflow = false;
        // Voids the last look-up of every thread, which is compared with this number.
        ++mGeneration;
        forgetVehicleSlots();
        anyDecision = false;
    }
    {
        const std::lock_guard<std::mutex> guard(mPendingMutex);
        mPending.clear();
    }
    rebuildTollDecisionData(net);
}

// A null record leaves the target without intervals and its other fields as they were.
void TollDecisionStore::buildTollDeciSimInfo(TollDeciSimInfo& target, const TollDecisionPoint* record)
{
    target.intervalsByRouting.clear();
    if (!record)
        return;
    target.id = record->id;
    target.linkId = record->linkID;
    target.location = record->location;
    for (const StaticPathVehicleDis& row : record->vehicleDisList) {
        VehicleDisInfo& info =
            intervalOf(target, row.routingID, row.startTime, row.endTime).vehicleDis[static_cast<int>(row.vehicleCode)];
        for (const StaticPathVehicleDisDetail& d : row.details) {
            std::shared_ptr<VehicleDisDetail> existing;
            for (const auto& detail : qAsConst(info.details))
                if (detail->tollLaneId == d.tollLaneID)
                    existing = detail;
            // A toll lane listed again keeps its first place in the list and takes the later
            // share.
            if (existing) {
                existing->prop = d.prop;
                continue;
            }
            auto detail = std::make_shared<VehicleDisDetail>();
            detail->tollLaneId = d.tollLaneID;
            const QSharedPointer<TollLane> lane = TollStations::findTollLane(d.tollLaneID);
            // A toll lane that is missing or disabled stays in the list but takes no link, lane
            // number or share from the row.
            if (lane && lane->ENABLED) {
                detail->tollLaneLinkId = lane->roadID;
                detail->laneNumber = lane->laneNumber;
                detail->prop = d.prop;
            }
            info.details.append(detail);
        }
        // Summed only after all details are in, so a replaced share counts once. The sum scales
        // the realised shares: weights 3 and 1 give 4, and half of the vehicles then compares as 2
        // against the weights.
        info.propSum = 0;
        for (const auto& detail : qAsConst(info.details))
            info.propSum += detail->prop;
    }
    for (const StaticPathToTollEtcConfig& row : record->etcConfigs) {
        TollTimeIntervalDis& interval = intervalOf(target, row.routingID, row.startTime, row.endTime);
        if (interval.tollTypes.contains(row.tollLaneID)) {
            interval.tollTypes[row.tollLaneID].etcRatio = row.etcRatio;
            continue;
        }
        // A point of type Both counts on both sides, so the two counts can add up to more than the
        // number of enabled points.
        int etcPoints = 0;
        int mtcPoints = 0;
        if (const QSharedPointer<TollLane> lane = TollStations::findTollLane(row.tollLaneID)) {
            for (const auto& point : qAsConst(lane->tollPoints)) {
                if (!point->enabled)
                    continue;
                etcPoints += point->tollType == TollType::Electronic || point->tollType == TollType::Both;
                mtcPoints += point->tollType == TollType::Manual || point->tollType == TollType::Both;
            }
        }
        const double r = row.etcRatio;
        TollTypeDis dis;
        dis.etcRatio = r;
        // Each share is a weight, a toll type and a count. With an etcRatio of 0.3 the weights of
        // types 2, 1 and 3 are 0, 1, 0 when the enabled points are manual only; 0.3, 0.7, 0 when
        // both kinds exist; and 0.3, 0, 0.7 without a manual point. A toll lane that was not found
        // has zero counts and takes the last case.
        if (mtcPoints > 0 && etcPoints == 0)
            dis.shares = {{0, 2, 0}, {1.0, 1, 0}, {0, 3, 0}};
        else if (mtcPoints > 0)
            dis.shares = {{r, 2, 0}, {1 - r, 1, 0}, {0, 3, 0}};
        else
            dis.shares = {{r, 2, 0}, {0, 1, 0}, {1 - r, 3, 0}};
        interval.tollTypes.insert(row.tollLaneID, dis);
    }
}

// The decision points go first, because the toll lane loop looks them up by link. The map has one
// entry per link, so a link is served by one toll decision point.
void TollDecisionStore::rebuildTollDecisionData(NetInterface* net)
{
    simInfoByLink.clear();
    for (const auto& point : qAsConst(points)) {
        auto info = std::make_shared<TollDeciSimInfo>();
        buildTollDeciSimInfo(*info, point.get());
        simInfoByLink.insert(info->linkId, info);
    }
    linkChoices.clear();
    const TollLaneSimTables& tables = tollLaneSimTables();
    for (const QSharedPointer<TollLane>& lane : TollStations::allTollLanes()) {
        if (!lane->ENABLED)
            continue;
        const std::shared_ptr<TollLaneSimInfo> candidate = tables.simInfos.value(lane->ID);
        if (!candidate)
            continue; // its road is gone (logged by the lane tables)
        const std::shared_ptr<TollDeciSimInfo> point = simInfoByLink.value(lane->roadID);
        // The comparison is made 0.5 past the toll lane's start, so a decision point level with
        // that start still counts as lying before it. Such a toll lane is offered on its own link
        // only; upstream links are not searched.
        if (point && tables.m2p(lane->location + 0.5) > point->location) {
            // A toll decision point on the same link lies before the toll lane.
            TollLinkChoice& choice = linkChoices[lane->roadID];
            choice.linkId = lane->roadID;
            choice.candidates.append(candidate);
            continue;
        }
        ILink* link = net ? net->findLink(lane->roadID) : nullptr;
        if (!link)
            continue;
        // Without such a point, the choice is offered on each upstream link whose connector leads
        // into the toll lane's own lane, and below on the toll lane's link itself.
        for (IConnector* connector : link->fromConnectors()) {
            bool leads = false;
            for (ILaneConnector* lc : connector->laneConnectors())
                leads = leads || (lc->toLane() && lc->toLane()->id() == lane->laneID);
            ILink* from = connector->fromLink();
            if (!leads || !from)
                continue;
            TollLinkChoice& choice = linkChoices[from->id()];
            choice.linkId = from->id();
            choice.candidates.append(candidate);
            collectRoutingCandidates(net, choice, connector, lane->laneID, candidate);
        }
        TollLinkChoice& own = linkChoices[link->id()];
        own.linkId = link->id();
        own.candidates.append(candidate);
    }
}

void TollDecisionStore::collectRoutingCandidates(NetInterface* net, TollLinkChoice& choice, IConnector* connector,
                                                 qint64 tollLaneLaneId,
                                                 const std::shared_ptr<TollLaneSimInfo>& candidate)
{
    const double scale = tollLaneSimTables().scale;
    // net is not null here: the caller found the toll lane's link through it.
    for (IDecisionPoint* point : net->decisionPoints()) {
        // Vehicles may choose only beyond this location. With a scale of 0.1, 8.0 / scale is 80,
        // so a decision point at 500 gives 580. When several lie on the link, the last one in the
        // list sets it.
        if (point->link() && point->link()->id() == choice.linkId)
            choice.location = point->distance() + 8.0 / scale;
        for (IRouting* routing : point->routings()) {
            GRouting* g = GRouting::iToGRouting(routing);
            if (!g)
                continue;
            // Builds the list on demand, so this pass may change the routings it looks at.
            if (g->mlRoad.isEmpty())
                g->buildRoadList();
            if (!g->contain(connector))
                continue;
            // One lane pair ending in the toll lane's lane is enough; without the break a routing
            // with several such pairs would list the candidate more than once.
            for (const LCStruct* lcs : g->mhLCStruct.values(connector->id())) {
                if (lcs && lcs->laneID2 == tollLaneLaneId) {
                    choice.candidatesByRouting[routing->id()].append(candidate);
                    break;
                }
            }
        }
    }
}

// Only takes a snapshot of the vehicle and queues it. The choice changes counters and loads that
// the next choice depends on, so it is left to decidePending, where the order does not depend on
// thread timing.
void TollDecisionStore::decideTollLane(IVehicle* vehicle, double scale, qint64 nowSec)
{
    if (!vehicle->roadIsLink())
        return;
    TollVehicleView v;
    v.id = vehicle->id();
    v.roadId = vehicle->roadId();
    v.onLink = true;
    {
        // Most vehicles are on links without toll decisions: answered without a lock (the run
        // tables do not change while the workers drive).
        if (!simInfoByLink.contains(v.roadId) && !linkChoices.contains(v.roadId))
            return;
        // A vehicle keeps its decision: nothing else of it is needed.
        const VehicleTollDecision* known = decisionOfStepping(vehicle);
        if (known && known->decided)
            return;
    }
    IVehicleDriving* driving = vehicle->vehicleDriving();
    v.hasDriving = driving != nullptr;
    const double length = vehicle->length();
    // With distance 100, length 45 and scale 0.1 the front is 100 + 22.5 + 15 = 137.5. Without a
    // driving object front and lane number are not filled in, so the choosing code tests
    // hasDriving before it uses them.
    if (driving) {
        v.front = driving->currDistanceInRoad() + length / 2 + 1.5 / scale;
        v.laneNumber = driving->laneNumber();
    }
    IRouting* routing = vehicle->routing();
    v.routingId = routing ? routing->id() : 0;
    v.vehicleTypeCode = static_cast<int>(vehicle->vehicleTypeCode());
    // Hundredths as a whole number: a length of 45.5 gives 4550. Integer loads add up the same in
    // whatever order vehicles come and go.
    v.length100 = static_cast<qint64>(length * 100);
    const std::lock_guard<std::mutex> guard(mPendingMutex);
    mPending.push_back({v, vehicle, scale, nowSec});
}

void TollDecisionStore::decidePending()
{
    std::vector<Pending> due;
    {
        // The swap empties the queue and ends the lock at once, so deciding does not hold up
        // threads that queue more.
        const std::lock_guard<std::mutex> guard(mPendingMutex);
        due.swap(mPending);
    }
    // The queue is in the order the threads reached it. Each choice changes what the next one
    // sees, so without the sort the same run could give different results.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.view.id < b.view.id; });
    // The vehicles were stepped in this batch: their pooled objects are still there (a finished
    // one may already carry another vehicle, which setSlotOrForget tells by the id).
    mSettingSlots = true;
    // While the flag is set, storeDecision leaves the other vehicles' slots alone; only the
    // vehicle just handled has changed, and its slot is refreshed here.
    for (const Pending& p : due) {
        decide(p.view, p.scale, p.nowSec);
        setSlotOrForget(p.vehicle, p.view.id);
    }
    mSettingSlots = false;
}

void TollDecisionStore::decide(const TollVehicleView& v, double, qint64 nowSec)
{
    if (!v.onLink)
        return;
    {
        // Tested again because an earlier entry of the same batch may have decided this vehicle.
        // The look-up can take the shared lock itself, so it has to finish before the exclusive
        // lock is taken below.
        VehicleTollDecision known;
        if (findTollDecision(v.id, known) && known.decided)
            return;
    }
    std::unique_lock<std::shared_mutex> guard(lock);
    const std::shared_ptr<TollDeciSimInfo> info = simInfoByLink.value(v.roadId);
    if (!info) {
        chooseLeastLoadedTollLane(v);
        return;
    }
    // The vehicle has not reached the point yet. Nothing is stored, so it stays undecided and can
    // be queued again in a later step.
    if (!v.hasDriving || info->location > v.front)
        return;
    const auto intervals = info->intervalsByRouting.constFind(v.routingId);
    if (intervals == info->intervalsByRouting.cend()) {
        chooseLeastLoadedTollLane(v);
        return;
    }
    for (const auto& interval : intervals.value()) {
        // Both ends are exclusive: an interval from 300 to 600 applies from second 301 to 599.
        const bool applies = (interval->startTime == 0 && interval->endTime == 0) ||
                             (interval->startTime < nowSec && nowSec < interval->endTime);
        if (!applies)
            continue;
        const auto dis = interval->vehicleDis.find(v.vehicleTypeCode);
        // An interval without shares for this vehicle type is passed over; a later one that also
        // applies may still have them.
        if (dis == interval->vehicleDis.end())
            continue;
        chooseTollLaneByProportion(v, dis.value(), *interval);
        return;
    }
    chooseLeastLoadedTollLane(v);
}

// best is the toll lane the shares call for, c the one the vehicle can well reach from its lane.
// With weights 0.6 for A and 0.4 for B, four vehicles that can reach both get A, A, B, A: at the
// third, A has realised 2/3 and is no longer behind, at the fourth 2/4 and is again. Runs under
// the exclusive lock held by decide, since it changes counters.
void TollDecisionStore::chooseTollLaneByProportion(const TollVehicleView& v, VehicleDisInfo& dis,
                                                   TollTimeIntervalDis& interval)
{
    // Raised before the comparison, so the divisor is at least 1 and includes this vehicle.
    dis.assignedTotal += 1;
    std::shared_ptr<VehicleDisDetail> best;
    std::shared_ptr<VehicleDisDetail> standby;
    float bestProp = 0.0f;
    QList<int> bestLanes;
    ByDescendingId<std::shared_ptr<VehicleDisDetail>> laneSets;
    // Owed vehicles count as served, so a toll lane passed over once is not called for again on
    // account of the same vehicle.
    for (const auto& d : qAsConst(dis.details)) {
        // Float division: an integer quotient would stay 0 and let the largest share take all.
        const float realised =
            static_cast<float>(static_cast<float>(d->assignedCount + d->owedCount) /
                               static_cast<float>(dis.assignedTotal) * static_cast<float>(dis.propSum));
        bool becameBest = false;
        // Of the toll lanes behind their share, the greatest share wins; the strict comparison
        // keeps the first on ties.
        if (static_cast<float>(d->prop) > realised && static_cast<float>(d->prop) > bestProp) {
            best = d;
            bestProp = static_cast<float>(d->prop);
            bestLanes.clear();
            standby.reset();
            becameBest = true;
        }
        bool found = false;
        const QList<int> lanes = leadingLanes(d->tollLaneId, v.roadId, found);
        if (found) {
            laneSets[d->tollLaneId] = {d, lanes};
            if (becameBest)
                bestLanes += lanes;
        }
        if (!best && d->prop > 0) {
            best = d;
            standby = d;
        }
    }
    if (!best)
        return; // tried again in the next step
    std::shared_ptr<VehicleDisDetail> c;
    // With 20 vehicles owed, best is taken even if the vehicle's lane does not lead there. This
    // limits the debt: it grows only when another toll lane is taken instead.
    if (bestLanes.contains(v.laneNumber) || best->owedCount >= 20) {
        c = best;
    } else {
        // Preference: the most owed toll lane that the vehicle's lane leads to, then a
        // neighbouring one owed strictly more, then any that its lane leads to, and best last. The
        // map runs by descending id, so exact ends as the lowest matching id.
        qint64 maxOwed = 0;
        std::shared_ptr<VehicleDisDetail> exact;
        bool flagged = false;
        QList<std::shared_ptr<VehicleDisDetail>> nearLanes;
        for (auto& entry : laneSets) {
            const auto& d = entry.second.first;
            if (d->prop <= 0)
                continue;
            QList<int> lanes = entry.second.second;
            if (lanes.contains(v.laneNumber)) {
                exact = d;
                if (d->owedCount > maxOwed) {
                    c = d;
                    maxOwed = d->owedCount;
                    flagged = true;
                }
            }
            std::sort(lanes.begin(), lanes.end());
            // A toll lane is appended once for each leading lane within one of the vehicle's;
            // repeats do not change the maximum sought below.
            for (int l : qAsConst(lanes))
                if (std::abs(l - v.laneNumber) < 2)
                    nearLanes.append(d);
        }
        for (const auto& d : qAsConst(nearLanes)) {
            if (d->owedCount > maxOwed) {
                c = d;
                maxOwed = d->owedCount;
                flagged = true;
            }
        }
        if (!flagged)
            c = exact ? exact : best;
    }
    if (c != best) {
        if (best != standby)
            best->owedCount += 1;
        if (c->owedCount != 0)
            c->owedCount -= 1;
    }
    c->assignedCount += 1;

    TollTypeDis& types = interval.tollTypes[c->tollLaneId];
    types.total += 1;
    // Built in the order of types.shares, so the index that pick returns can be used on that list.
    QVector<double> props;
    QVector<qint64> counts;
    for (const TollTypeShare& share : qAsConst(types.shares)) {
        props.append(share.prop);
        counts.append(share.count);
    }
    const int pick = ShareCounting::pick(props, counts, types.total, types.propSum);
    int tollType = TollType::Manual;
    bool mtcOnEtcLane = false;
    const std::shared_ptr<TollLaneSimInfo> lane = tollLaneSimTables().simInfos.value(c->tollLaneId);
    if (pick >= 0) {
        types.shares[pick].count += 1;
        tollType = types.shares.at(pick).tollType;
        // A share of type Both is stored as Manual with mtcOnEtcLane set, so a decision from this
        // branch never carries Both.
        if (tollType == TollType::Both) {
            tollType = TollType::Manual;
            mtcOnEtcLane = true;
        }
    } else if (lane) {
        // No ETC share configured for this lane: its points decide, as for undirected vehicles.
        tollType = defaultTollType(*lane);
    }
    storeDecision(v.id, {c->tollLaneId, c->tollLaneLinkId, c->laneNumber, v.routingId, tollType, mtcOnEtcLane, true});
    // Vehicles directed by shares load the toll lane as well, so chooseLeastLoadedTollLane sees
    // them in its comparison.
    if (lane)
        lane->assignedLength += v.length100;
}

// Called by decide with the exclusive lock held. Whenever it returns early nothing is stored, and
// the vehicle stays undecided.
void TollDecisionStore::chooseLeastLoadedTollLane(const TollVehicleView& v)
{
    const auto found = linkChoices.constFind(v.roadId);
    if (found == linkChoices.cend() || !v.hasDriving)
        return;
    const TollLinkChoice& choice = found.value();
    if (!(choice.location < v.front))
        return;
    QVector<std::shared_ptr<TollLaneSimInfo>> candidates;
    // A vehicle without a routing may take any candidate of the link. One with a routing is
    // limited to the toll lanes its routing reaches, and gets no decision if there are none.
    if (v.routingId <= 0) {
        candidates = choice.candidates;
    } else {
        const auto byRouting = choice.candidatesByRouting.constFind(v.routingId);
        if (byRouting == choice.candidatesByRouting.cend())
            return;
        candidates = byRouting.value();
    }
    using Candidate = std::shared_ptr<TollLaneSimInfo>;
    QHash<TollLaneSimInfo*, qint64> loads;
    Candidate best;
    QList<int> bestLanes;
    ByDescendingId<Candidate> laneSets;
    for (const Candidate& t : qAsConst(candidates)) {
        // The load is the length assigned and not yet departed: 13500 assigned and 9000 departed
        // leave 4500. It is read once per candidate, so all comparisons below use the same figures
        // even if a counter moves meanwhile.
        const qint64 load = t->assignedLength.load() - t->departedLength.load();
        loads.insert(t.get(), load);
        if (!best || load < loads.value(best.get())) {
            best = t;
            bestLanes.clear();
        }
        bool has = false;
        const QList<int> lanes = leadingLanes(t->tollLaneId, v.roadId, has);
        if (has) {
            laneSets[t->tollLaneId] = {t, lanes};
            if (t == best)
                bestLanes += lanes;
        }
    }
    if (!best)
        return;
    Candidate c;
    if (bestLanes.contains(v.laneNumber)) {
        c = best;
    } else {
        QList<Candidate> nearLanes;
        for (const auto& entry : laneSets) {
            const Candidate& t = entry.second.first;
            const QList<int>& lanes = entry.second.second;
            // A toll lane straight ahead is accepted with up to 1000 more load than the best,
            // which is 10 length units: a best of 4500 admits 5500. The first match by descending
            // id wins.
            if (lanes.contains(v.laneNumber) && loads.value(t.get()) <= loads.value(best.get()) + 1000) {
                c = t;
                break;
            }
            for (int l : lanes)
                if (std::abs(l - v.laneNumber) < 2)
                    nearLanes.append(t);
        }
        if (!c) {
            c = best;
            // best already has the smallest load, so a neighbouring toll lane replaces it only at
            // an equal load, and the last such one is kept.
            for (const Candidate& t : qAsConst(nearLanes))
                if (loads.value(t.get()) <= loads.value(c.get()))
                    c = t;
        }
    }
    const int tollType = defaultTollType(*c);
    // Stored with routing id 0, unlike a decision made by shares, which keeps the vehicle's
    // routing.
    storeDecision(v.id, {c->tollLaneId, c->tollLaneLinkId, c->laneNumber, 0, tollType, false, true});
    c->assignedLength += v.length100;
}

// Takes the enabled point picked least often, the first on ties, and Manual when there is none
// below 999 picks. Each call counts as a pick, so it must be made once per decision.
int TollDecisionStore::defaultTollType(TollLaneSimInfo& lane)
{
    TollPoint* picked = nullptr;
    for (const auto& point : qAsConst(lane.tollPoints))
        if (point->enabled && point->pickCount < 999 && (!picked || point->pickCount < picked->pickCount))
            picked = point.data();
    if (!picked)
        return TollType::Manual;
    picked->pickCount += 1;
    if (picked->tollType != TollType::Both)
        return picked->tollType;
    // A point of type Both alternates: with the toggle false it gives Electronic and sets it, the
    // next pick gives Manual and clears it.
    const bool before = picked->mixedToggle;
    picked->mixedToggle = !before;
    return before ? TollType::Manual : TollType::Electronic;
}

void TollDecisionStore::clearDecided(long vehicleId, IVehicle* stepping)
{
    std::unique_lock<std::shared_mutex> guard(lock);
    const auto it = decisions.find(vehicleId);
    if (it == decisions.end())
        return;
    // The decision stays in the map and the index with its toll lane, but no longer stops
    // decideTollLane from queuing the vehicle again.
    it->decided = false;
    if (!mIndex.publish(vehicleId, it.value()))
        mOverflow = true;
    ++mGeneration;
    setSlotOrForget(stepping, vehicleId);
}

namespace {

// The station whose lane list the decisions' toll lanes come from, taken once when the library is
// loaded (it is never replaced nor freed).
const TollStation& gFirstStation = tollStation();

} // namespace

// The stored pointer is used only while the lane list has the version read when the decision was
// stored. After a change it may be stale, so the toll lane is looked up again by its id.
const TollLane* tollLaneOf(const VehicleTollDecision& decision)
{
    if (decision.tollLaneListVersion == gFirstStation.laneListVersion.load(std::memory_order_acquire))
        return decision.tollLane;
    return TollStations::tollLaneById(decision.tollLaneId);
}

// The caller must hold the exclusive lock. The map entry is what the index is rebuilt from and
// what answers when the index is full, so it is written even if publishing succeeds.
void TollDecisionStore::storeDecision(long vehicleId, const VehicleTollDecision& chosen)
{
    // The version first: a list changed during the look-up leaves the record unread.
    VehicleTollDecision decision = chosen;
    decision.tollLaneListVersion = gFirstStation.laneListVersion.load(std::memory_order_acquire);
    decision.tollLane = TollStations::tollLaneById(decision.tollLaneId);
    decisions.insert(vehicleId, decision);
    if (!mIndex.publish(vehicleId, decision))
        mOverflow = true;
    // Raised after the record is in place: a thread that sees the new number searches again and
    // finds the new decision.
    ++mGeneration;
    anyDecision = true;
    if (!mSettingSlots)
        forgetVehicleSlots();
}

void TollDecisionStore::setSlotOrForget(IVehicle* vehicle, long vehicleId)
{
    // If the object now carries another vehicle, its slot cannot stand for this one, and voiding
    // all slots is the remaining way to drop an outdated pointer.
    GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(vehicle) : nullptr;
    if (own && own->id() == vehicleId)
        own->setModelSlot(mSlot, mSlotKey.load(std::memory_order_relaxed),
                          const_cast<VehicleTollDecision*>(mIndex.find(vehicleId)));
    else
        forgetVehicleSlots();
}

// A slot value counts only under the key it was stored with, so a new key voids the slots of all
// vehicles without visiting them.
void TollDecisionStore::forgetVehicleSlots()
{
    mSlotKey.store(GVehicle::nextModelSlotKey(), std::memory_order_relaxed);
}

const VehicleTollDecision* TollDecisionStore::decisionOfStepping(IVehicle* vehicle) const
{
    if (!anyDecision.load(std::memory_order_acquire))
        return nullptr;
    GVehicle* own = mSlot >= 0 ? GVehicle::gvehileByInterface(vehicle) : nullptr;
    // After an overflow, a miss in the index no longer proves that there is no decision, so the
    // slot is bypassed and the fuller look-up is used.
    if (!own || mOverflow.load(std::memory_order_acquire))
        return decisionOf(vehicle->id());
    // Read before the search: if the key changes meanwhile, the result is filed under the old key
    // and not served later.
    const quint64 key = mSlotKey.load(std::memory_order_relaxed);
    void* kept = nullptr;
    if (own->modelSlot(mSlot, key, kept))
        return static_cast<const VehicleTollDecision*>(kept);
    // A null result is kept in the slot too, so a vehicle without a decision is not searched for
    // at each query.
    const VehicleTollDecision* found = mIndex.find(own->id());
    own->setModelSlot(mSlot, key, const_cast<VehicleTollDecision*>(found));
    return found;
}

namespace {

// The last look-up of this thread: the hooks of one vehicle step ask for one vehicle in a row.
struct LastLookUp
{
    const TollDecisionStore* store = nullptr;
    long vehicleId = 0;
    quint64 generation = 0;
    bool found = false;
    VehicleTollDecision decision;
};
// One per thread, so it is read and written without a lock. Misses are remembered as well, through
// found.
thread_local LastLookUp tLastLookUp;

} // namespace

// out is written only when a decision is found; otherwise the caller's value stays.
bool TollDecisionStore::findTollDecision(long vehicleId, VehicleTollDecision& out) const
{
    if (!anyDecision.load(std::memory_order_acquire))
        return false;
    // Read before the search, so a decision stored during it raises the number and the remembered
    // result is not used again.
    const quint64 generation = mGeneration.load(std::memory_order_acquire);
    LastLookUp& last = tLastLookUp;
    if (last.store == this && last.vehicleId == vehicleId && last.generation == generation) {
        if (last.found)
            out = last.decision;
        return last.found;
    }
    last.store = this;
    last.vehicleId = vehicleId;
    last.generation = generation;
    last.found = findInIndexOrTable(vehicleId, last.decision);
    if (last.found)
        out = last.decision;
    return last.found;
}

// A pointer into the index holds until the index is rebuilt or cleared. The fallback points into
// this thread's last look-up, which its next look-up of another vehicle overwrites, so callers
// should use the result at once.
const VehicleTollDecision* TollDecisionStore::decisionOf(long vehicleId) const
{
    if (!anyDecision.load(std::memory_order_acquire))
        return nullptr;
    if (const VehicleTollDecision* found = mIndex.find(vehicleId))
        return found;
    if (!mOverflow.load(std::memory_order_acquire))
        return nullptr;
    VehicleTollDecision copy;
    return findTollDecision(vehicleId, copy) ? &tLastLookUp.decision : nullptr;
}

bool TollDecisionStore::findInIndexOrTable(long vehicleId, VehicleTollDecision& out) const
{
    if (const VehicleTollDecision* found = mIndex.find(vehicleId)) {
        out = *found;
        return true;
    }
    // Without an overflow the index has every decision, so a miss is final and the lock is not
    // needed.
    if (!mOverflow.load(std::memory_order_acquire))
        return false;
    std::shared_lock<std::shared_mutex> guard(lock);
    const auto it = decisions.constFind(vehicleId);
    if (it == decisions.cend())
        return false;
    out = it.value();
    return true;
}

// Rebuilding destroys the records, so this must run when no thread still holds a pointer from
// decisionOf or decisionOfStepping.
void TollDecisionStore::growDecisionIndex()
{
    std::unique_lock<std::shared_mutex> guard(lock);
    if (!mOverflow && !mIndex.crowded())
        return;
    // The flag stays set if some decision still finds no place, and look-ups then keep falling
    // back to the map.
    mOverflow = !mIndex.rebuild(decisions);
    ++mGeneration;
    forgetVehicleSlots(); // every record is a new one
}

// A null point is ignored; a point with an id already present replaces the earlier one.
void TollDecisionStore::insertDecisionPoint(const std::shared_ptr<TollDecisionPoint>& point)
{
    if (point)
        points.insert(point->id, point);
}

void TollDecisionStore::removeRoutingsToTollLane(qint64 tollLaneId)
{
    for (const auto& point : qAsConst(points)) {
        for (int i = 0; i < point->routings.size(); ++i) {
            // At most one routing is removed from each point, the first that leads to the toll
            // lane.
            if (point->routings.at(i)->tollLaneID == tollLaneId) {
                point->routings.removeAt(i);
                break;
            }
        }
    }
}

// An id of 0 switches its test off, so routings can be removed by link, by connector or by either.
// Passing 0 for both removes nothing.
void TollDecisionStore::removeRoutingsThrough(qint64 linkId, qint64 connectorId)
{
    for (const auto& point : qAsConst(points)) {
        point->routings.erase(
            std::remove_if(point->routings.begin(), point->routings.end(),
                           [&](const std::shared_ptr<TollRouting>& r) {
                               const bool onLink =
                                   linkId != 0 && std::any_of(r->links.cbegin(), r->links.cend(),
                                                              [&](const auto& l) { return l->linkID == linkId; });
                               const bool onConnector =
                                   connectorId != 0 &&
                                   std::any_of(r->laneConnectors.cbegin(), r->laneConnectors.cend(),
                                               [&](const auto& c) { return c->connID == connectorId; });
                               return onLink || onConnector;
                           }),
            point->routings.end());
    }
}

// The tables are emptied before the lock is taken, so no vehicle may be stepped meanwhile. This is
// the one place that holds both mutexes; code that nests them elsewhere must keep this order to
// avoid a deadlock.
void TollDecisionStore::clear()
{
    points.clear();
    simInfoByLink.clear();
    linkChoices.clear();
    std::unique_lock<std::shared_mutex> guard(lock);
    decisions.clear();
    mIndex.clear();
    mOverflow = false;
    ++mGeneration;
    forgetVehicleSlots();
    anyDecision = false;
    const std::lock_guard<std::mutex> pending(mPendingMutex);
    mPending.clear();
}
