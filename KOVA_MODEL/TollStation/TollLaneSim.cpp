/*
 * Turns toll lane records and distribution sets into run tables before a run, then answers the
 * vehicles' look-ups from them. rebuildAll fixes the scale and the event zones first, then goes
 * station by station, walking the network upstream from each toll lane on a link and registering
 * segments on the roads that lead to it. During the run a hook finds its segment, gets a passing
 * speed that stays the same for that vehicle, and registers and follows its service. Segment
 * tables are read without a lock, so look-ups must not insert; draw lists, speed caches and the
 * service registry carry their own locks.
 */
#include "TollLaneSim.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include <spdlog/spdlog.h>

#include "CustomerGraphicsObject.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IVehicle.h"
#include "KovaNetGlobals.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "TollDecisionStore.h"
#include "TollParkingTimeDis.h"
#include "TollParkingTimeDisStore.h"
#include "TollStation.h"

TollLaneSimTables& tollLaneSimTables()
{
    static TollLaneSimTables tables;
    return tables;
}

// Both look-ups use find, because operator[] would insert an empty entry into a map that several
// threads may be reading.
const TollApproachLinkLanes* TollLaneSimTables::approachLanes(qint64 tollLaneId, qint64 linkId) const
{
    const auto lane = approachMap.find(tollLaneId);
    if (lane == approachMap.end())
        return nullptr;
    const auto link = lane->second.links.find(linkId);
    return link == lane->second.links.end() ? nullptr : &link->second;
}

// Speeds are divided by scale times 3.6: 36 km/h becomes 10 units per second at scale 1 and 20 at
// scale 0.5. Service times are taken as they are, so the scale has no effect on them. The details
// are copied with zero draw counts, so the set need not outlive the call and the quotas start
// afresh.
void TollDrawList::load(const TollParkingTimeDis* set, bool speeds, double scale)
{
    std::lock_guard<std::mutex> guard(mMutex);
    mList.clear();
    if (!set)
        return;
    for (const TollParkingTime& part : set->parkingTimeList) {
        TollDistribution dis;
        dis.vehicleType = part.vehicleType;
        if (speeds) {
            for (const SpeedDisDetail& d : part.speedDisList)
                dis.details.append({0, d.prop, d.limitSpeed / (scale * 3.6)});
        } else {
            for (const TimeDisDetail& d : part.timeDisList)
                dis.details.append({0, d.prop, d.time});
        }
        // The sum is kept because shares need not add up to 100; draw scales the realised fraction
        // by it before comparing.
        for (const TollDistributionDetail& d : qAsConst(dis.details))
            dis.propSum += d.prop;
        mList.append(dis);
    }
}

// With shares 70 and 30 the first seven draws give the details 1, 1, 1, 2, 1, 1, 2. At the fourth,
// the first detail stands at 3/4 x 100 = 75, above its 70, so the second is taken; at the fifth it
// is back at 3/5 x 100 = 60 and wins again as the larger share.
bool TollDrawList::draw(int vehicleType, double& value)
{
    std::lock_guard<std::mutex> guard(mMutex);
    for (TollDistribution& dis : mList) {
        if (dis.vehicleType != vehicleType)
            continue;
        // The draw in progress is counted already, which keeps the divisor below from being zero
        // on the first draw.
        const qint64 n = ++dis.drawCount;
        int choice = -1;
        bool qualified = false;
        float best = 0.0f;
        for (int i = 0; i < dis.details.size(); ++i) {
            const TollDistributionDetail& d = dis.details.at(i);
            // Single precision as the shares are counted elsewhere, so that equal inputs give
            // equal sequences.
            const float realised =
                static_cast<float>(d.drawCount) / static_cast<float>(n) * static_cast<float>(dis.propSum) * 100.0f;
            const float prop = static_cast<float>(d.prop);
            if (realised < prop * 100.0f && prop > best) {
                choice = i;
                best = prop;
                qualified = true;
            } else if (!qualified && choice < 0 && d.prop > 0) {
                // The fallback leaves best at 0, so a later detail that is below its share still
                // replaces it.
                choice = i;
            }
        }
        // Reached when the details are empty or none has a positive share; value is left untouched
        // and the callers use their defaults.
        if (choice < 0)
            return false;
        ++dis.details[choice].drawCount;
        value = dis.details.at(choice).value;
        return true;
    }
    return false;
}

// Returns a copy taken under the lock, so the caller can read it while workers go on drawing.
QVector<TollDistribution> TollDrawList::snapshot() const
{
    std::lock_guard<std::mutex> guard(mMutex);
    return mList;
}

namespace TollLaneSim {

namespace {

// The pointer leads into the map and is good only while the map lives unchanged; load copies what
// it needs from it.
const TollParkingTimeDis* setOf(const QMap<qint64, TollParkingTimeDis>& sets, qint64 id)
{
    const auto it = sets.constFind(id);
    return it == sets.cend() ? nullptr : &it.value();
}

// What one toll lane's rebuild walks with.
class LaneBuild
{
public:
    LaneBuild(TollStation& station, const QMap<qint64, TollParkingTimeDis>& sets, qint64 tollLaneId, qint64 speedDisId)
        : mStation(station), mSets(sets), mTollLaneId(tollLaneId), mSpeedDisId(speedDisId)
    {}

    // A link lane can hold segments of several toll lanes, while a connector holds one. The lists
    // are kept sorted by location because firstSegmentAhead returns the first match it meets.
    void registerSegment(bool onLink, const TollSegment& segment)
    {
        const double scale = tollLaneSimTables().scale;
        if (onLink) {
            TollSegment copy = segment;
            loadSpeeds(copy, scale);
            QVector<TollSegment>& list = mStation.linkSegments[copy.roadId][copy.laneNumber];
            list.append(copy);
            std::stable_sort(list.begin(), list.end(),
                             [](const TollSegment& a, const TollSegment& b) { return a.location < b.location; });
            return;
        }
        // Each connector keeps the segment of the nearest toll lane.
        TollSegment& entry = mStation.connectorSegments[segment.roadId][segment.laneNumber];
        // A new entry starts at location 100000, so the first toll lane to arrive normally takes
        // it; on equal distances the earlier one stays.
        if (entry.location <= segment.location)
            return;
        entry = segment;
        loadSpeeds(entry, scale);
    }

    // Records the lanes from which the toll lane is reached, up to 1500 m upstream.
    void laneWalk(ILane* lane, int distance, bool first, std::set<qint64>& visited)
    {
        ILink* link = lane ? lane->link() : nullptr;
        // The set holds links, not lanes: a link is recorded through the first of its lanes the
        // walk reaches, and a loop in the network ends here.
        if (!link || !visited.insert(link->id()).second)
            return;
        TollApproach& approach = tollLaneSimTables().approachMap[mTollLaneId];
        approach.laneIds.insert(lane->id());
        approach.links[link->id()].recordedLaneIds.append(lane->id());
        // The toll lane's own link counts only up to the toll lane, a distance the caller passes
        // in; upstream links count in full and connector lengths are left out. From 120 m, a link
        // of 400 m gives 520 and a further one of 1000 m gives 1520, where the walk stops after
        // having recorded that link.
        if (!first)
            distance = static_cast<int>(distance + link->length(UnitOfMeasure::Metric));
        if (distance >= 1501)
            return;
        for (IConnector* connector : link->fromConnectors())
            for (ILaneConnector* lc : connector->laneConnectors())
                if (lc->toLane() && lc->toLane()->id() == lane->id())
                    laneWalk(lc->fromLane(), distance, false, visited);
    }

    // Segments on the roads before the toll lane, up to roads entered within 1000 m.
    void segmentWalk(ILink* link, IConnector* connector, int distance, TollSegment& tmpl)
    {
        // The walk alternates between a link's incoming connectors and a connector's from-link,
        // adding both lengths. The distance runs from the start of the current road to the toll
        // lane: with the toll lane at 100 m, a connector of 20 m gets location 120 and the link of
        // 300 m before it gets 420.
        if (distance > 1000)
            return;
        // These visited sets belong to the build of one toll lane, so each road is expanded once
        // per toll lane even when several paths lead to it.
        if (link && mVisitedLinks.insert(link->id()).second) {
            for (IConnector* c : link->fromConnectors()) {
                const int d = static_cast<int>(distance + c->length(UnitOfMeasure::Metric));
                if (!c->fromLink())
                    break;
                tmpl.roadId = c->id();
                tmpl.location = d;
                // Connectors are filed under lane 0, the key findSegment reads for them.
                tmpl.laneNumber = 0;
                registerSegment(false, tmpl);
                segmentWalk(nullptr, c, d, tmpl);
            }
        }
        if (connector && mVisitedConnectors.insert(connector->id()).second) {
            ILink* from = connector->fromLink();
            if (!from)
                return;
            const int d = static_cast<int>(distance + from->length(UnitOfMeasure::Metric));
            tmpl.roadId = from->id();
            tmpl.location = d;
            tmpl.laneNumber = 0;
            // Relies on laneWalk having run for this toll lane: only lanes it recorded get a
            // segment, and without it the set would be empty.
            const TollApproach& approach = tollLaneSimTables().approachMap[mTollLaneId];
            for (ILane* lane : from->lanes()) {
                if (approach.laneIds.count(lane->id()) == 0)
                    continue;
                tmpl.laneNumber = lane->number();
                registerSegment(true, tmpl);
            }
            segmentWalk(from, nullptr, d, tmpl);
        }
    }

private:
    void loadSpeeds(TollSegment& segment, double scale)
    {
        // Each segment gets its own draw list and cache, so quotas are met per segment and a
        // vehicle may draw a different speed on the next road.
        segment.passingSpeeds = std::make_shared<TollDrawList>();
        segment.passingSpeeds->load(setOf(mSets, mSpeedDisId), true, scale);
        static std::atomic<quint64> serials{0};
        segment.speedByVehicle = std::make_shared<TollSegment::SpeedCache>();
        // Serials start at 1, which leaves 0 to mean "nothing kept". A serial identifies a cache
        // even if a later run places a new one at the same address.
        segment.speedByVehicle->serial = ++serials;
    }

    TollStation& mStation;
    const QMap<qint64, TollParkingTimeDis>& mSets;
    qint64 mTollLaneId;
    qint64 mSpeedDisId;
    std::set<qint64> mVisitedLinks;
    std::set<qint64> mVisitedConnectors;
};

ILane* laneOf(ILink* link, qint64 laneId)
{
    if (!link)
        return nullptr;
    for (ILane* lane : link->lanes())
        if (lane->id() == laneId)
            return lane;
    return nullptr;
}

} // namespace

// The scale must be set before the stations are rebuilt, since the speeds loaded for their
// segments are converted with it. A scale of zero or less is replaced by 1 to keep the divisions
// valid.
void rebuildAll(NetInterface* net, double scale)
{
    TollLaneSimTables& tables = tollLaneSimTables();
    tables.scale = scale > 0 ? scale : 1.0;
    tables.simInfos.clear();
    tables.approachMap.clear();
    // The zones are taken now: the workers must not read the scene's lists while a run goes.
    tables.eventZones.clear();
    if (gpScene)
        for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
            const int type = item->type();
            ISection* road = item->road();
            if ((type == NetItemType::GRoadWorkZoneType || type == NetItemType::GAccidentZoneType) &&
                item->isVisible() && road && road->isLink())
                tables.eventZones[road->id()].append({item->distToStartPoint(), item->length()});
        }
    // One copy of the sets serves the whole rebuild, and the pointers setOf returns lead into it.
    const QMap<qint64, TollParkingTimeDis> sets = tollParkingTimeDisStore().workingMap;
    for (TollStation* station : qAsConst(tollStationStore()))
        rebuildTollLaneTables(*station, net, sets);
}

// The result is negative inside a zone. For a zone starting at 200 with length 50, position 180
// gives 20, position 230 gives -30, and position 260 is past it and is ignored. A zone 1000 units
// or more ahead counts as none.
double distToEvent(qint64 linkId, double distanceInRoad)
{
    double best = kNoEventDistance;
    const auto& zones = tollLaneSimTables().eventZones;
    const auto onLink = zones.constFind(linkId);
    if (onLink == zones.cend())
        return best;
    for (const auto& zone : onLink.value()) {
        const double diff = zone.first - distanceInRoad;
        if ((diff >= 0 || std::abs(diff) <= zone.second) && diff < best)
            best = std::trunc(diff);
    }
    return best;
}

// Must run while no worker reads the tables, as it clears and refills them without a lock. The
// station lock is taken only around the toll lane list and the ENABLED flags.
void rebuildTollLaneTables(TollStation& station, NetInterface* net, const QMap<qint64, TollParkingTimeDis>& sets)
{
    TollLaneSimTables& tables = tollLaneSimTables();
    station.clearRunTables();
    QVector<QSharedPointer<TollLane>> lanes;
    quint64 version = 0;
    {
        std::shared_lock<std::shared_mutex> guard(station.lock);
        // The list and its version are read under one lock so that indexLanes gets a matching
        // pair; the copied list still points to the station's own records.
        lanes = station.tollLanes;
        version = station.laneListVersion.load();
    }
    station.indexLanes(lanes, version);
    for (const QSharedPointer<TollLane>& record : qAsConst(lanes)) {
        for (const auto& point : qAsConst(record->tollPoints)) {
            // Done before the link is looked up, so the points of a lane skipped below are reset
            // too.
            point->mixedToggle = false;
            point->pickCount = 0;
        }
        ILink* link = record->isOnLink && net ? net->findLink(record->roadID) : nullptr;
        ILane* lane = laneOf(link, record->laneID);
        if (record->isOnLink && !lane) {
            spdlog::warn("toll lane {}: its link {} or lane {} is gone; it takes no vehicle", record->ID,
                         record->roadID, record->laneID);
            continue;
        }
        // A new record per rebuild starts both length sums at zero, so the load of an earlier run
        // does not carry over.
        auto info = std::make_shared<TollLaneSimInfo>();
        info->tollLaneLinkId = record->roadID;
        info->tollLaneId = record->ID;
        info->tollPoints = record->tollPoints;
        info->laneNumber = lane ? lane->number() : record->laneNumber;
        info->laneId = record->laneID;
        tables.simInfos.insert(record->ID, info);
        {
            std::unique_lock<std::shared_mutex> guard(station.lock);
            // Gives the state before the first window update. The default window from 0 is on at
            // once, though updateTimeWindows would need a second above 0; a window from 600 to
            // 3600 starts switched off and is switched on by the update.
            record->ENABLED = record->startSimSec < 2 && record->startSimSec != record->endSimSec;
        }
        if (!record->isOnLink)
            continue; // a toll lane on a connector gets its run record only
        for (const auto& point : qAsConst(record->tollPoints)) {
            // If the set is missing the list stays empty and serviceTime returns its defaults.
            point->serviceTimes = std::make_shared<TollDrawList>();
            point->serviceTimes->load(setOf(sets, point->timeDisId), false, tables.scale);
        }
        TollSegment tmpl;
        tmpl.tollLaneId = record->ID;
        tmpl.roadId = record->roadID;
        tmpl.tollStationId = record->tollStationID;
        tmpl.location = record->location;
        tmpl.length = record->length;
        tmpl.laneNumber = lane->number();
        record->laneNumber = lane->number();
        LaneBuild build(station, sets, record->ID, record->limitSpeedDisId);
        // The toll lane's own segment goes in first, because segmentWalk overwrites the template's
        // road, location and lane.
        build.registerSegment(true, tmpl);
        std::set<qint64> visited;
        build.laneWalk(lane, static_cast<int>(record->location), true, visited);
        build.segmentWalk(link, nullptr, static_cast<int>(record->location), tmpl);
    }
    for (auto road = station.linkSegments.cbegin(); road != station.linkSegments.cend(); ++road) {
        // A copy indexed directly by lane number: segments on lanes 0 and 2 give three entries,
        // the middle one empty. The copies share speed caches with linkSegments, so a vehicle gets
        // the same speed through either table. It is made after the lane loop, when the lists are
        // complete and sorted.
        QVector<QVector<TollSegment>>& byLane = station.linkSegmentsByLane[road.key()];
        for (auto lane = road->cbegin(); lane != road->cend(); ++lane) {
            if (lane.key() < 0)
                continue; // looked up in linkSegments
            if (byLane.size() <= lane.key())
                byLane.resize(lane.key() + 1);
            byLane[lane.key()] = lane.value();
        }
    }
    for (auto& approach : tables.approachMap) {
        for (auto& entry : approach.second.links) {
            TollApproachLinkLanes& lanesOfLink = entry.second;
            const QList<qint64> recorded = lanesOfLink.recordedLaneIds;
            lanesOfLink.recordedLaneIds.clear();
            ILink* l = net ? net->findLink(entry.first) : nullptr;
            if (!l)
                continue;
            for (ILane* lane : l->lanes())
                (recorded.contains(lane->id()) ? lanesOfLink.leadingLaneNumbers : lanesOfLink.otherLaneNumbers)
                    .append(lane->number());
        }
    }
}

// On a connector the lane number and distance are ignored, since there is one segment per
// connector. The returned pointer leads into the station's tables and does not survive their next
// rebuild.
const TollSegment* findSegment(const TollStation& station, qint64 roadId, int laneNumber, bool onLink, double distance)
{
    // Look-ups never add entries: the workers share these tables.
    if (!onLink) {
        const auto road = station.connectorSegments.constFind(roadId);
        if (road == station.connectorSegments.cend())
            return nullptr;
        const auto seg = road->constFind(0);
        return seg == road->cend() ? nullptr : &seg.value();
    }
    const QVector<TollSegment>* segments = nullptr;
    if (laneNumber >= 0) {
        const auto road = station.linkSegmentsByLane.constFind(roadId);
        if (road == station.linkSegmentsByLane.cend() || laneNumber >= road->size())
            return nullptr;
        segments = &road->at(laneNumber);
    } else {
        const auto road = station.linkSegments.constFind(roadId);
        if (road == station.linkSegments.cend())
            return nullptr;
        const auto lane = road->constFind(laneNumber);
        if (lane == road->cend())
            return nullptr;
        segments = &lane.value();
    }
    return firstSegmentAhead(*segments, distance);
}

const QVector<QVector<TollSegment>>* linkSegmentsByLane(const TollStation& station, qint64 linkId)
{
    const auto road = station.linkSegmentsByLane.constFind(linkId);
    return road == station.linkSegmentsByLane.cend() ? nullptr : &road.value();
}

// Ends are converted from metres to scene units. At scale 0.5 a segment at 300 m with length 6 m
// ends at 612 units, so a vehicle at 610 still gets it and one at 612 gets the next. On an
// upstream road the end lies beyond the road itself, so the segment holds along its whole length.
const TollSegment* firstSegmentAhead(const QVector<TollSegment>& segments, double distance)
{
    const double scale = tollLaneSimTables().scale;
    for (const TollSegment& segment : segments)
        if (distance < (segment.location + segment.length) / scale)
            return &segment;
    return nullptr;
}

// Each call is a new draw that moves the quota on, so it should be asked once per service, as
// registerService does.
double serviceTime(const TollPoint& point, int vehicleTypeCode)
{
    double value = 0;
    if (point.serviceTimes && point.serviceTimes->draw(vehicleTypeCode, value))
        return value;
    return vehicleTypeCode == 0 ? kDefaultServiceCar : kDefaultService;
}

namespace {

double defaultPassingSpeed(int vehicleTypeCode)
{
    const double kmh = vehicleTypeCode == 1 ? kDefaultSpeedType1 : kDefaultSpeed;
    return kmh / (tollLaneSimTables().scale * 3.6);
}

// The speed the segment's cache holds for the vehicle, drawn and entered now when it holds none;
// false when it holds none and none can be drawn.
bool cachedPassingSpeed(const TollSegment& segment, long vehicleId, int vehicleTypeCode, double& value)
{
    // The lock is held from the look-up to the insert; otherwise two threads asking for one
    // vehicle could both draw, and the quota would count it twice. The draw list's lock is taken
    // inside this one.
    std::lock_guard<std::mutex> guard(segment.speedByVehicle->mutex);
    const auto it = segment.speedByVehicle->byVehicle.constFind(vehicleId);
    if (it != segment.speedByVehicle->byVehicle.cend()) {
        value = it.value();
        return true;
    }
    // A failed draw is not entered, so the caller's default is not mistaken for a drawn speed.
    if (!segment.passingSpeeds || !segment.passingSpeeds->draw(vehicleTypeCode, value))
        return false;
    segment.speedByVehicle->byVehicle.insert(vehicleId, value);
    return true;
}

} // namespace

double passingSpeed(const TollSegment& segment, long vehicleId, int vehicleTypeCode)
{
    if (!segment.speedByVehicle)
        return defaultPassingSpeed(vehicleTypeCode);
    // A vehicle's speed on a segment never changes once drawn, and the hooks of one vehicle
    // step ask for it in a row: this thread's last answer serves them without the lock.
    struct LastSpeed
    {
        quint64 serial = 0;
        long vehicleId = 0;
        double value = 0;
    };
    // One slot per thread, matched on both serial and vehicle. The serial is set when the cache is
    // made, so it can be read without the lock.
    thread_local LastSpeed last;
    const quint64 serial = segment.speedByVehicle->serial;
    if (last.serial == serial && serial != 0 && last.vehicleId == vehicleId)
        return last.value;
    double value = 0;
    if (!cachedPassingSpeed(segment, vehicleId, vehicleTypeCode, value))
        return defaultPassingSpeed(vehicleTypeCode);
    last = {serial, vehicleId, value};
    return value;
}

double passingSpeed(const TollSegment& segment, const VehicleTollDecision& decision, long vehicleId,
                    int vehicleTypeCode)
{
    if (!segment.speedByVehicle)
        return defaultPassingSpeed(vehicleTypeCode);
    const quint64 serial = segment.speedByVehicle->serial;
    // The vehicle is not compared because the decision belongs to it. Only the last segment's
    // speed is kept here; going back to an earlier segment finds its value again in that segment's
    // cache.
    if (serial != 0 && decision.passingSpeedSerial == serial)
        return decision.passingSpeedValue;
    double value = 0;
    if (!cachedPassingSpeed(segment, vehicleId, vehicleTypeCode, value))
        return defaultPassingSpeed(vehicleTypeCode);
    decision.passingSpeedSerial = serial;
    decision.passingSpeedValue = value;
    return value;
}

bool updateTimeWindows(qint64 second)
{
    bool changed = false;
    for (TollStation* station : qAsConst(tollStationStore())) {
        std::unique_lock<std::shared_mutex> guard(station->lock);
        for (const auto& lane : qAsConst(station->tollLanes)) {
            // Both ends are exclusive: a window from 10 to 20 is active from second 11 to second
            // 19.
            const bool active = lane->startSimSec < second && second < lane->endSimSec;
            if (lane->ENABLED != active) {
                lane->ENABLED = active;
                changed = true;
            }
        }
    }
    return changed;
}

namespace {

// The vehicle's service at the toll lane, or null: from the index without the lock; once the
// index refused a service, from the registry under the lock, copied into spare.
const TollServiceRecord* findService(const TollStation& station, qint64 tollLaneId, long vehicleId,
                                     TollServiceRecord& spare)
{
    // A vehicle's nodes are chained, one for each toll lane where it was indexed.
    for (const TollStation::ServiceNode* node = station.serviceIndex.find(vehicleId); node; node = node->next)
        if (node->tollLaneId == tollLaneId)
            return &node->record;
    if (!station.serviceIndex.overflowed())
        return nullptr;
    std::shared_lock<std::shared_mutex> guard(station.registryLock);
    const auto lane = station.serviceRegistry.constFind(tollLaneId);
    if (lane == station.serviceRegistry.cend())
        return nullptr;
    const auto it = lane->constFind(vehicleId);
    if (it == lane->cend())
        return nullptr;
    // Copied while the lock is held, because another registration may move the hash's entries
    // afterwards. The result then lives only as long as the caller's spare.
    spare = it.value();
    return &spare;
}

} // namespace

namespace {

int stateOf(const TollServiceRecord* service, IVehicle* vehicle, qint64 nowMs)
{
    if (!service)
        return 0;
    // For a start at 10000 ms and 3 s of service, 12900 gives -100 and state 1, 13100 gives 100
    // and state 2, and 13250 gives 250, which also restores the colour. An electronic pass with 0
    // seconds thus keeps its service colour for 200 ms.
    const double over = static_cast<double>(nowMs - service->startMs) - service->serviceSeconds * 1000.0;
    if (over <= 0)
        return 1;
    if (over <= 200)
        return 2;
    vehicle->setColor(service->savedColour);
    return 2;
}

} // namespace

int serviceState(TollStation& station, qint64 tollLaneId, IVehicle* vehicle, qint64 nowMs)
{
    TollServiceRecord spare;
    return stateOf(findService(station, tollLaneId, vehicle->id(), spare), vehicle, nowMs);
}

int serviceState(TollStation& station, qint64 tollLaneId, IVehicle* vehicle, const VehicleTollDecision& decision,
                 qint64 nowMs)
{
    // A kept null counts as an answer too, namely "not registered"; registerService resets the
    // generation so that it is not used after the vehicle has registered.
    if (decision.serviceGeneration == station.serviceGeneration && decision.serviceLaneId == tollLaneId)
        return stateOf(decision.service, vehicle, nowMs);
    TollServiceRecord spare;
    const TollServiceRecord* service = findService(station, tollLaneId, vehicle->id(), spare);
    // spare is a local of this call, so its address must not be stored in the decision; such an
    // answer is looked up again each time.
    if (service != &spare) {
        // The index's answer (a node, or none while it refused no service): it stands under the
        // generation until the vehicle registers anew.
        decision.serviceGeneration = station.serviceGeneration;
        decision.serviceLaneId = tollLaneId;
        decision.service = service;
    }
    return stateOf(service, vehicle, nowMs);
}

// Turns true at the same moment serviceState gives 2, but leaves the vehicle's colour alone. An
// unregistered vehicle counts as not finished.
bool serviceFinished(TollStation& station, qint64 tollLaneId, long vehicleId, qint64 nowMs)
{
    TollServiceRecord spare;
    const TollServiceRecord* service = findService(station, tollLaneId, vehicleId, spare);
    return service && static_cast<double>(nowMs - service->startMs) > service->serviceSeconds * 1000.0;
}

void registerService(TollStation& station, IVehicle* vehicle, qint64 tollLaneId, const TollPoint& point, int tollType,
                     qint64 nowMs)
{
    {
        // The check and the insert share one exclusive lock, so repeated calls register a vehicle
        // once and leave its start time, quota draw and length sum unchanged.
        std::unique_lock<std::shared_mutex> guard(station.registryLock);
        QHash<long, TollServiceRecord>& lane = station.serviceRegistry[tollLaneId];
        if (lane.contains(vehicle->id()))
            return;
        TollServiceRecord record;
        record.startMs = nowMs;
        // Must be read before setColor below, or the service colour itself would be restored at
        // the end.
        record.savedColour = vehicle->color();
        if (tollType == TollType::Electronic) {
            vehicle->setColor(serviceColour());
            record.serviceSeconds = 0;
        } else {
            // Any type other than Electronic dwells. The draw happens after the duplicate check,
            // so a repeated call uses up no quota.
            record.serviceSeconds = serviceTime(point, static_cast<int>(vehicle->vehicleTypeCode()));
        }
        lane.insert(vehicle->id(), record);
        // The registry is filled as well as the index, because findService falls back to it once
        // the index has refused a service.
        station.indexService(vehicle->id(), tollLaneId, record);
    }
    // What the vehicle's decision kept of its services (none here, most likely) no longer holds.
    if (const VehicleTollDecision* decision = tollDecisionStore().decisionOfStepping(vehicle))
        decision->serviceGeneration = 0;
    // Counted once per vehicle and toll lane thanks to the early return above; a length of 4.5
    // units adds 450. value() gives null for an unknown toll lane without inserting an entry.
    if (const auto info = tollLaneSimTables().simInfos.value(tollLaneId))
        info->departedLength += static_cast<qint64>(vehicle->length() * 100);
}

} // namespace TollLaneSim
