#include "TollStationModelSimu.h"

#include <QCoreApplication>
#include <QHash>
#include <QVarLengthArray>
#include <QVector>

#include <cmath>
#include <mutex>

#include "CustomerGraphicsObject.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "NetItemType.h"
#include "SimuInterface.h"
#include "TollDecisionStore.h"
#include "TollLaneSim.h"
#include "TollStation.h"

namespace {

// The decision store, taken once when the library is loaded: the hooks reach it with a load
// instead of a call per use.
TollDecisionStore& gTollDecisions = tollDecisionStore();
// The stations, taken the same way (the list itself is never replaced).
QVector<TollStation*>& gTollStations = tollStationStore();

// The stepping vehicle's decision (TollDecisionStore::decisionOfStepping): read from the slot
// here when it holds one under the key, else asked of the store.
const VehicleTollDecision* steppingDecision(IVehicle* vehicle)
{
    const TollDecisionStore& store = gTollDecisions;
    void* kept = nullptr;
    // Written out rather than through GVehicle::modelSlotOf: four instructions fewer a call here.
    if (store.slotsReadable() && store.vehicleSlot() >= 0)
        if (GVehicle* own = GVehicle::gvehileByInterface(vehicle))
            if (own->modelSlot(store.vehicleSlot(), store.vehicleSlotKey(), kept))
                return static_cast<const VehicleTollDecision*>(kept);
    return store.decisionOfStepping(vehicle);
}

// The road entry the hooks of this thread were last answered (TollRoadFlags::find).
KOVA_SIMU_STEP_THREAD TollRoadFlags::RoadMemo tRoadMemo KOVA_SIMU_STEP_TLS = {0, 0, nullptr};

NetInterface* netInterface()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

qint64 nowMs()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuTimeIntervalWithAcceMutiples() : 0;
}

// The vehicle's front reference: distance in its road + half its length + 1 m (scene units).
double frontOf(IVehicle* vehicle, IVehicleDriving* driving, double scale)
{
    return driving->currDistanceInRoad() + vehicle->length() / 2 + 1.0 / scale;
}

bool anySegments()
{
    for (TollStation* station : qAsConst(gTollStations))
        if (!station->linkSegments.isEmpty())
            return true;
    return false;
}

// Whether any station has toll segments on the road (findSegment finds none elsewhere).
bool anySegmentsOn(qint64 roadId, bool onLink)
{
    for (TollStation* station : qAsConst(gTollStations))
        if (onLink ? station->linkSegments.contains(roadId) : station->connectorSegments.contains(roadId))
            return true;
    return false;
}

// Every lane number of a link of laneCount lanes but the one given (none when it is not one of
// them). The usual link widths share lists made once, so no call builds one.
QList<int> everyLaneBut(int laneCount, int except)
{
    constexpr int kSharedWidths = 16;
    static const QVector<QVector<QList<int>>> shared = [] {
        QVector<QVector<QList<int>>> table(kSharedWidths + 1);
        for (int n = 0; n <= kSharedWidths; ++n) {
            table[n].resize(n + 1); // the last: every lane
            for (int k = 0; k <= n; ++k)
                for (int i = 0; i < n; ++i)
                    if (i != k)
                        table[n][k].append(i);
        }
        return table;
    }();
    if (laneCount >= 0 && laneCount <= kSharedWidths)
        return shared.at(laneCount).at(except >= 0 && except < laneCount ? except : laneCount);
    QList<int> lanes;
    for (int i = 0; i < laneCount; ++i)
        if (i != except)
            lanes.append(i);
    return lanes;
}

// Acceleration that brings speed v to vt over rem (scene units); at rem 0 the vehicle is at the
// point and stops.
double approachAcce(double vt, double v, double rem)
{
    if (rem <= 0)
        return v < 0.01 ? 0.0 : -v * v / 0.01;
    return (vt * vt - v * v) / (2 * rem);
}

// The decision point items (a selected one shows its routes) and, at a run start, the toll lane
// items (a selected one shows its handles) lose their selection when the run tables are built.
// GUI thread only.
void deselectTollItems(bool tollLanesToo)
{
    if (!gpScene)
        return;
    for (CustomerGraphicsObject* item : qAsConst(gpScene->mlCustomerItem)) {
        const int type = item->type();
        if (type == NetItemType::GTollDeciPoint || (tollLanesToo && type == NetItemType::GTollLane))
            item->setSelected(false);
    }
}

} // namespace

void TollStationModelSimu::beforeStart(bool&)
{
    NetInterface* net = netInterface();
    mScale = net && net->sceneScale() > 0 ? net->sceneScale() : 1.0;
    TollLaneSim::rebuildAll(net, mScale);
    tollDecisionStore().resetTollDecisions(net);
    mLastUpdateSecond = 0;
    mNoTollObjects = nothingToDecide();
    mLimitLinks.clear();
    for (TollStation* station : qAsConst(gTollStations))
        if (const TollStation::LaneIndex* index = station->currentLaneIndex())
            for (auto it = index->byRoad.cbegin(); it != index->byRoad.cend(); ++it)
                mLimitLinks.insert(it.key());
    for (const auto& approach : tollLaneSimTables().approachMap)
        for (const auto& link : approach.second.links)
            mLimitLinks.insert(link.first);
    rebuildRoadFlags();
    deselectTollItems(true);
    emit beforeSimulateStart();
}

void TollStationModelSimu::rebuildRoadFlags()
{
    mRoads.clear();
    mRoadPoints.clear();
    mAnySegments = false;
    const QVector<TollStation*>& stations = gTollStations;
    QHash<qint64, TollRoadPoints*> pointsByRoad;
    {
        // The first station's toll lanes by road, with their points, while its index holds.
        TollStation& station = *stations.first();
        std::shared_lock<std::shared_mutex> guard(station.lock);
        if (const TollStation::LaneIndex* index = station.currentLaneIndex())
            for (auto it = index->byRoad.cbegin(); it != index->byRoad.cend(); ++it) {
                mRoadPoints.push_back(TollRoadPoints::of(it.key(), it.value()));
                pointsByRoad.insert(it.key(), &mRoadPoints.back());
                mRoads.add(it.key(), TollRoadFlags::TollLanes, nullptr, &mRoadPoints.back());
            }
    }
    const double scale = tollLaneSimTables().scale; // as TollLaneSim::firstSegmentAhead divides
    for (TollStation* station : stations) {
        const bool first = station == stations.first();
        mAnySegments = mAnySegments || !station->linkSegments.isEmpty();
        for (auto it = station->linkSegments.cbegin(); it != station->linkSegments.cend(); ++it) {
            const TollRoadFlags::SegmentsByLane* byLane =
                first ? TollLaneSim::linkSegmentsByLane(*station, it.key()) : nullptr;
            TollRoadPoints* points = nullptr;
            if (byLane) {
                points = pointsByRoad.value(it.key());
                if (!points) {
                    mRoadPoints.emplace_back();
                    points = &mRoadPoints.back();
                    pointsByRoad.insert(it.key(), points);
                }
                points->takeSegments(*byLane, scale);
            }
            mRoads.add(it.key(), TollRoadFlags::LinkSegments, byLane, points);
        }
        for (auto it = station->connectorSegments.cbegin(); it != station->connectorSegments.cend(); ++it)
            mRoads.add(it.key(), TollRoadFlags::ConnectorSegments);
    }
    for (const qint64 link : qAsConst(mLimitLinks))
        mRoads.add(link, TollRoadFlags::LaneLimits);
    const TollDecisionStore& store = tollDecisionStore();
    for (auto it = store.simInfoByLink.cbegin(); it != store.simInfoByLink.cend(); ++it)
        mRoads.add(it.key(), TollRoadFlags::Decisions);
    for (auto it = store.linkChoices.cbegin(); it != store.linkChoices.cend(); ++it)
        mRoads.add(it.key(), TollRoadFlags::Decisions);
    const auto& zones = tollLaneSimTables().eventZones;
    for (auto it = zones.cbegin(); it != zones.cend(); ++it)
        mRoads.add(it.key(), TollRoadFlags::EventZones);
    mRoadsValid = true;
}

bool TollStationModelSimu::roadPointsChanged() const
{
    TollStation& station = tollStation();
    std::shared_lock<std::shared_mutex> guard(station.lock);
    for (const TollRoadPoints& road : mRoadPoints)
        if (road.changedSince())
            return true;
    return false;
}

const TollRoadPoints* TollStationModelSimu::pointsOn(const TollStation& station, const TollRoadFlags::Entry* road) const
{
    if (!road || !road->points || !road->points->listsTollLanes || &station != gTollStations.constFirst() ||
        !station.currentLaneIndex())
        return nullptr;
    return road->points;
}

const TollRoadPoints* TollStationModelSimu::roadPoints(qint64 roadId) const
{
    return pointsOn(tollStation(), roadEntry(roadId));
}

inline const TollRoadFlags::Entry* TollStationModelSimu::roadEntry(qint64 roadId, TollRoadFlags::RoadMemo& memo) const
{
    const TollRoadFlags::Entry* entry = nullptr;
    if (!mRoadsValid || mRoads.remembered(roadId, memo, entry))
        return entry;
    return roadEntryPastMemo(roadId, memo);
}

const TollRoadFlags::Entry* TollStationModelSimu::roadEntryPastMemo(qint64 roadId, TollRoadFlags::RoadMemo& memo) const
{
    return mRoads.find(roadId, memo);
}

inline bool TollStationModelSimu::limitsMayApplyOn(const TollRoadFlags::Entry* road) const
{
    if (!mRoadsValid || (road && (road->flags & TollRoadFlags::LaneLimits) != 0))
        return true;
    for (TollStation* station : qAsConst(gTollStations))
        if (!station->currentLaneIndex())
            return true; // the lanes changed during the run
    return false;
}

inline bool TollStationModelSimu::segmentsOn(const TollRoadFlags::Entry* road, qint64 roadId, bool onLink) const
{
    if (!mRoadsValid)
        return anySegmentsOn(roadId, onLink);
    return road && (road->flags & (onLink ? TollRoadFlags::LinkSegments : TollRoadFlags::ConnectorSegments)) != 0;
}

const TollSegment* TollStationModelSimu::segmentAt(const TollStation& station, const TollRoadFlags::Entry* road,
                                                   qint64 roadId, int laneNumber, bool onLink, double distance) const
{
    if (!mRoadsValid || !onLink || laneNumber < 0 || &station != gTollStations.constFirst())
        return TollLaneSim::findSegment(station, roadId, laneNumber, onLink, distance);
    // The entry's points hold the lanes' segments exactly when it has segmentsByLane.
    const TollRoadPoints* points = road ? road->points : nullptr;
    return points ? points->firstSegmentAhead(laneNumber, distance) : nullptr;
}

void TollStationModelSimu::afterStop()
{
    mNoTollObjects = false;
    mRoadsValid = false;
    mRoads.clear();
    mRoadPoints.clear();
    for (TollStation* station : qAsConst(gTollStations))
        station->dropLaneIndex();
    tollDecisionStore().forgetVehicleSlots(); // no vehicle of the run reads its slot again
    emit afterSimulateStop();
}

bool TollStationModelSimu::nothingToDecide()
{
    const TollDecisionStore& store = tollDecisionStore();
    return tollLaneSimTables().simInfos.isEmpty() && !anySegments() && store.simInfoByLink.isEmpty() &&
           store.linkChoices.isEmpty() && !store.anyDecision.load();
}

void TollStationModelSimu::afterOneStep()
{
    if (!mNoTollObjects) {
        tollDecisionStore().decidePending();
        tollDecisionStore().growDecisionIndex();
        for (TollStation* station : qAsConst(gTollStations))
            station->growServiceIndex();
        // A toll point added, moved or removed since the last batch (or a toll lane's place or
        // service changed): the hooks read the records' new places from the next batch on.
        if (mRoadsValid && roadPointsChanged())
            rebuildRoadFlags();
    }
    const qint64 second = nowMs() / 1000;
    if (second - mLastUpdateSecond <= 1)
        return;
    mLastUpdateSecond = second;
    if (TollLaneSim::updateTimeWindows(second)) {
        tollDecisionStore().rebuildTollDecisionData(netInterface());
        // This is the manager thread: the scene hears of the rebuild on the thread this object
        // lives on, the GUI thread's (a call by name: nothing of ours is made here for the other
        // thread to delete).
        QMetaObject::invokeMethod(this, "deselectDecisionPoints", Qt::QueuedConnection);
        mNoTollObjects = nothingToDecide();
        rebuildRoadFlags();
    }
}

void TollStationModelSimu::deselectDecisionPoints()
{
    deselectTollItems(false);
}

void TollStationModelSimu::afterStep(IVehicle* vehicle)
{
    if (mNoTollObjects)
        return;
    if (mRoadsValid) {
        // Vehicles are decided only on links with a toll decision point or a link choice, and
        // keep their decision: most are answered before the store's tables are asked.
        const TollRoadFlags::Entry* road = roadEntry(vehicle->roadId(), tRoadMemo);
        if (!road || (road->flags & TollRoadFlags::Decisions) == 0)
            return;
        const VehicleTollDecision* known = steppingDecision(vehicle);
        if (known && known->decided)
            return;
    }
    tollDecisionStore().decideTollLane(vehicle, mScale, nowMs() / 1000);
}

bool TollStationModelSimu::calcAcce(IVehicle* vehicle, double& acce)
{
    if (mNoTollObjects)
        return false;
    const qint64 roadId = vehicle->roadId();
    const bool onLink = vehicle->roadIsLink();
    const TollRoadFlags::Entry* road = roadEntry(roadId, tRoadMemo);
    const VehicleTollDecision* decision = nullptr;
    if (!segmentsOn(road, roadId, onLink) || !(decision = steppingDecision(vehicle)))
        return false;
    IVehicleDriving* driving = vehicle->vehicleDriving();
    if (!driving)
        return false;
    const double d = frontOf(vehicle, driving, mScale);
    for (TollStation* station : qAsConst(gTollStations)) {
        const TollSegment* segment =
            segmentAt(*station, road, roadId, driving->laneNumber(), onLink, driving->currDistanceInRoad());
        if (!segment)
            continue;
        const double g = segment->location / mScale - d;
        if (!(g < 0 && std::abs(g) < (segment->length + 3) / mScale))
            continue;
        const int type = static_cast<int>(vehicle->vehicleTypeCode());
        const double vTarget = TollLaneSim::passingSpeed(*segment, *decision, vehicle->id(), type);
        if (const TollRoadPoints* points = pointsOn(*station, road)) {
            const TollLanePlaces* lane = points->lane(segment->tollLaneId);
            if (!lane)
                return false;
            return tollPointApproachAcce(*station, *lane, vehicle, decision, decision->tollType, mScale, d,
                                         vehicle->currSpeed(), vTarget, nowMs(), acce);
        }
        const TollLane* lane = TollStations::tollLaneOnRoad(*station, roadId, segment->tollLaneId);
        if (!lane)
            return false;
        return tollPointApproachAcce(*station, TollLanePlaces::of(*lane), vehicle, decision, decision->tollType, mScale,
                                     d, vehicle->currSpeed(), vTarget, nowMs(), acce);
    }
    return false;
}

bool TollStationModelSimu::tollPointApproachAcce(TollStation& station, const TollLanePlaces& lane, IVehicle* vehicle,
                                                 const VehicleTollDecision* decision, int tollType, double scale,
                                                 double d, double v, double vTarget, qint64 now, double& acce)
{
    const double m = 1.0 / scale;
    const double gap = vehicle->vehiDistFront();
    const double laneEnd = (lane.location + lane.length) * m;
    const int state = decision ? TollLaneSim::serviceState(station, lane.id, vehicle, *decision, now)
                               : TollLaneSim::serviceState(station, lane.id, vehicle, now);
    if (state == 2) {
        if (tollType == TollType::Manual || gap < 3 * m)
            return false;
        const double rem = laneEnd - d;
        if (rem > 0 && vTarget < v) {
            acce = (vTarget * vTarget - v * v) / (2 * rem);
            return true;
        }
        return false;
    }
    if (state == 1) {
        vehicle->setColor(TollLaneSim::serviceColour());
        acce = 0;
        return true;
    }

    const TollPointPlace* cur = nullptr;
    QVarLengthArray<const TollPointPlace*, 8> ahead;
    auto sort = [&](const TollPointPlace* p) {
        if ((p->location - 1) * m < d && d < (p->location + p->length + 1) * m)
            cur = p;
        else if (d < (p->location + 1) * m)
            ahead.append(p);
    };
    for (const TollPointPlace& point : lane.points)
        if (point.enabled && (point.tollType & tollType) != 0)
            sort(&point);
    if ((lane.points.empty() || !cur) && ahead.isEmpty()) {
        // No point of the lane serves the vehicle's type: it takes the type of the points.
        for (const TollPointPlace& point : lane.points) {
            if (!point.enabled)
                continue;
            sort(&point);
            tollType = point.tollType;
        }
    }

    if (tollType == TollType::Electronic) {
        if (!cur) {
            // At its passing speed a vehicle covers more than the metre behind a point's end in
            // one step: a point whose end its front has passed is passed, not missed (else the
            // vehicle is never registered and its toll lane's load never drops).
            for (const TollPointPlace& point : lane.points)
                if (point.enabled && (point.tollType & TollType::Electronic) != 0 &&
                    (point.location + point.length) * m <= d)
                    cur = &point;
        }
        if (!cur || d * 100 < (cur->location + cur->length) * m * 100) {
            if (gap < 3 * m)
                return false;
            acce = approachAcce(vTarget, v, laneEnd - d);
            return true;
        }
        TollLaneSim::registerService(station, vehicle, lane.id, *cur->record, TollType::Electronic, now);
        acce = 0;
        return true;
    }

    // Manual: the leaders not yet served claim the points ahead, nearest first.
    int claimed = 0;
    for (IVehicle* leader = vehicle->vehicleFront(); leader && claimed < ahead.size();
         leader = leader->vehicleFront()) {
        if (TollLaneSim::serviceFinished(station, lane.id, leader->id(), now))
            break;
        ++claimed;
    }
    const int free = ahead.size() - claimed;
    if (free >= 1) {
        const TollPointPlace* target = ahead.at(free - 1);
        const double rem = (target->location + target->length) * m - d;
        if (rem > gap)
            return false;
        const double vt = rem > 0 && rem < 5 * m ? 0.0 : vTarget;
        acce = approachAcce(vt, v, rem);
        return true;
    }
    if (!cur)
        return false;
    const double rem = (cur->location + cur->length) * m - d;
    if (rem <= 0) {
        if (v < 0.01) {
            TollLaneSim::registerService(station, vehicle, lane.id, *cur->record, tollType, now);
            acce = 0;
            return true;
        }
        if (rem == 0)
            return false;
        acce = -v * v / 0.01;
        return true;
    }
    if (gap < rem)
        return false;
    if (rem >= 8 * m) {
        acce = (vTarget * vTarget - v * v) / (2 * rem);
        return true;
    }
    if (v < 1e-7)
        return false;
    acce = -v * v / (2 * rem);
    return true;
}

bool TollStationModelSimu::reSetSpeed(IVehicle* vehicle, double& speed)
{
    if (mNoTollObjects)
        return false;
    const qint64 roadId = vehicle->roadId();
    const bool onLink = vehicle->roadIsLink();
    const TollRoadFlags::Entry* road = roadEntry(roadId, tRoadMemo);
    const VehicleTollDecision* decision = nullptr;
    if (!segmentsOn(road, roadId, onLink) || !(decision = steppingDecision(vehicle)))
        return false;
    IVehicleDriving* driving = vehicle->vehicleDriving();
    if (!driving || vehicle->vehiDistFront() < 3 / mScale)
        return false;
    const double d = frontOf(vehicle, driving, mScale);
    for (TollStation* station : qAsConst(gTollStations)) {
        const TollSegment* segment =
            segmentAt(*station, road, roadId, driving->laneNumber(), onLink, driving->currDistanceInRoad());
        if (!segment)
            continue;
        const double length = segment->length / mScale;
        const double rem = (segment->location + segment->length + 0.5) / mScale - d;
        if (!(rem > 0 && rem < 300 / mScale))
            continue;
        if (decision->tollType == TollType::Manual && d > (segment->location - 3) / mScale)
            return false;
        const double target = decision->tollType == TollType::Manual
                                  ? TollLaneSim::kDefaultSpeed / (mScale * 3.6)
                                  : TollLaneSim::passingSpeed(*segment, *decision, vehicle->id(),
                                                              static_cast<int>(vehicle->vehicleTypeCode()));
        if (speed < target)
            return false;
        speed = rem > length ? speed - (speed - target) / (rem - length) : target;
        if (speed < target)
            speed = target;
        return true;
    }
    return false;
}

ILaneConnector* TollStationModelSimu::candidateLaneConnector(IVehicle* vehicle, ILaneConnector* proposed)
{
    const VehicleTollDecision* decision = nullptr;
    if (mNoTollObjects || !proposed || !(decision = steppingDecision(vehicle)))
        return proposed;
    if (decision->tollLaneLinkId == vehicle->roadId())
        gTollDecisions.clearDecided(vehicle->id(), vehicle);
    const auto& map = tollLaneSimTables().approachMap;
    const auto entry = map.find(decision->tollLaneId);
    if (entry == map.end())
        return proposed;
    ILane* current = vehicle->lane();
    const qint64 laneId = current ? current->id() : 0;
    auto leads = [&](ILaneConnector* lc) {
        return lc->fromLane() && lc->fromLane()->id() == laneId && lc->toLane() &&
               entry->second.laneIds.count(lc->toLane()->id()) > 0;
    };
    if (IConnector* connector = proposed->connector())
        for (ILaneConnector* lc : connector->laneConnectors())
            if (leads(lc))
                return lc;
    ILink* link = proposed->fromLane() ? proposed->fromLane()->link() : nullptr;
    if (link)
        for (IConnector* connector : link->toConnectors())
            for (ILaneConnector* lc : connector->laneConnectors())
                if (leads(lc))
                    return lc;
    return proposed;
}

void TollStationModelSimu::freeLaneChange(IVehicle* vehicle, bool& keepOn)
{
    IVehicleDriving* driving = mNoTollObjects ? nullptr : vehicle->vehicleDriving();
    if (!driving || !(mRoadsValid ? mAnySegments : anySegments())) {
        keepOn = true;
        return;
    }
    if (!vehicle->roadIsLink()) {
        keepOn = false;
        return;
    }
    const qint64 roadId = vehicle->roadId();
    const TollRoadFlags::Entry* road = roadEntry(roadId, tRoadMemo);
    if (!segmentsOn(road, roadId, true)) {
        keepOn = true;
        return;
    }
    const double d = frontOf(vehicle, driving, mScale);
    for (TollStation* station : qAsConst(gTollStations)) {
        const TollSegment* segment = segmentAt(*station, road, roadId, driving->laneNumber(), true, d);
        if (segment && (segment->location + segment->length + 3) / mScale - d > 0) {
            keepOn = false;
            return;
        }
    }
    keepOn = true;
}

void TollStationModelSimu::beforeToLeftFreely(IVehicle* vehicle, bool& keepOn)
{
    freeLaneChange(vehicle, keepOn);
}

void TollStationModelSimu::beforeToRightFreely(IVehicle* vehicle, bool& keepOn)
{
    freeLaneChange(vehicle, keepOn);
}

bool TollStationModelSimu::calcChangeLaneSafeDist(IVehicle* vehicle, double& dist)
{
    if (mNoTollObjects)
        return false;
    const qint64 roadId = vehicle->roadId();
    const VehicleTollDecision* decision = nullptr;
    if (!limitsMayApplyOn(roadEntry(roadId, tRoadMemo)) || !(decision = steppingDecision(vehicle)) ||
        decision->tollLaneLinkId != roadId)
        return false;
    dist = 0;
    return true;
}

QList<int> TollStationModelSimu::calcLimitedLaneNumber(IVehicle* vehicle)
{
    if (mNoTollObjects || !vehicle->roadIsLink())
        return {};
    const qint64 roadId = vehicle->roadId();
    const TollRoadFlags::Entry* road = roadEntry(roadId, tRoadMemo);
    if (!limitsMayApplyOn(road))
        return {}; // neither a toll lane nor an approach to one on the link
    const VehicleTollDecision* decision = steppingDecision(vehicle);
    if (!decision)
        return undecidedLimitedLanes(vehicle, road);
    // Nothing below changes which driving state or road the vehicle has: each is asked once.
    IVehicleDriving* driving = vehicle->vehicleDriving();
    if (driving) {
        // Near a road-work or accident zone the vehicle must be free to leave its lane.
        const bool zones = !mRoadsValid || (road && (road->flags & TollRoadFlags::EventZones) != 0);
        const double toEvent =
            zones ? TollLaneSim::distToEvent(roadId, driving->currDistanceInRoad()) : TollLaneSim::kNoEventDistance;
        if (toEvent < 15 / mScale)
            return {};
    }
    if (roadId != decision->tollLaneLinkId) {
        const TollApproachLinkLanes* lanes = tollLaneSimTables().approachLanes(decision->tollLaneId, roadId);
        return lanes ? lanes->otherLaneNumbers : QList<int>();
    }
    ISection* section = vehicle->section();
    ILink* link = section ? section->castToLink() : nullptr;
    if (!driving || !link)
        return {};
    const double pos = driving->currDistanceInRoad();
    const int laneCount = link->laneCount();
    const TollRoadPoints* points = mRoadsValid && road && road->segmentsByLane ? road->points : nullptr;
    const QVector<QVector<TollSegment>>* byLane =
        mRoadsValid ? (road ? road->segmentsByLane : nullptr) : TollLaneSim::linkSegmentsByLane(tollStation(), roadId);
    bool any = false;
    qint64 start = 0;
    qint64 end = 0;
    const std::size_t tabled = points ? points->segmentsByLane.size() : 0;
    if (points && !points->spans.empty() && byLane && std::size_t(laneCount) >= tabled &&
        std::size_t(byLane->size()) >= tabled) {
        // The link's lanes are the table's: the span by a search over the segments' ends.
        const TollRoadPoints::SegmentSpan& span = points->segmentSpanAt(pos);
        any = span.any;
        start = span.start;
        end = span.end;
        byLane = nullptr;
    }
    for (int i = 0; byLane && i < laneCount && i < byLane->size(); ++i) {
        const TollSegment* segment =
            points ? points->firstSegmentAhead(i, pos) : TollLaneSim::firstSegmentAhead(byLane->at(i), pos);
        if (!segment)
            continue;
        const qint64 s = static_cast<qint64>(segment->location);
        const qint64 e = static_cast<qint64>(segment->location + segment->length);
        start = any ? std::min(start, s) : s;
        end = any ? std::max(end, e) : e;
        any = true;
    }
    if (!any)
        return {};
    const qint64 lo = static_cast<qint64>((start - 10) / mScale);
    const qint64 hi = static_cast<qint64>(end / mScale);
    if (pos > hi)
        return {};
    // A decision whose toll lane the run does not know limits no lane; asked only here, where the
    // answer is no longer empty anyway.
    const TollLane* lane = tollLaneOf(*decision);
    if (!lane)
        return {};
    if (lo < pos && pos < hi)
        return everyLaneBut(laneCount, driving->laneNumber());
    if (decision->mtcOnEtcLane) {
        // roadId is the decision's toll lane link here.
        if (const TollRoadPoints* points = tollStation().id == 1 ? pointsOn(tollStation(), road) : nullptr)
            for (std::size_t i = 0; i < points->lanes.size(); ++i)
                if (points->lanes[i].record.data() == lane)
                    return points->manualOnElectronicLimits[i];
        QList<int> limited = TollStations::inactiveTollLaneNumbers(1, decision->tollLaneLinkId);
        limited.append(lane->laneNumber);
        limited += TollStations::etcOnlyLaneNumbers(decision->tollLaneLinkId);
        return limited;
    }
    const int target = lane->laneNumber != -1 ? lane->laneNumber : static_cast<int>(decision->laneNumber);
    return everyLaneBut(laneCount, target);
}

QList<int> TollStationModelSimu::undecidedLimitedLanes(IVehicle* vehicle, const TollRoadFlags::Entry* road)
{
    if (tollLaneSimTables().simInfos.isEmpty())
        return {}; // no toll lane in the run (the table does not change while the workers drive)
    IVehicleDriving* driving = vehicle->vehicleDriving();
    if (!driving)
        return {};
    const qint64 roadId = vehicle->roadId();
    const double d = frontOf(vehicle, driving, mScale);
    for (TollStation* station : qAsConst(gTollStations)) {
        const TollRoadPoints* points = pointsOn(*station, road);
        if (!points && !TollStations::hasTollLaneOnLink(*station, roadId))
            return {};
        const TollSegment* segment = segmentAt(*station, road, roadId, driving->laneNumber(), true, d);
        if (!segment)
            continue;
        const double start = (segment->location - 10) / mScale;
        if (d < start)
            return points ? points->inactiveLaneNumbers : TollStations::inactiveTollLaneNumbers(station->id, roadId);
        // A front exactly 10 m before the toll lane is held by neither rule.
        if (start < d && d < (segment->location + segment->length + 3) / mScale) {
            ILink* link = vehicle->section() ? vehicle->section()->castToLink() : nullptr;
            return everyLaneBut(link ? link->laneCount() : 0, driving->laneNumber());
        }
        return {};
    }
    return {};
}
