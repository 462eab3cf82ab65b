// The junction evaluation's run: the crossing-point index and the junctions' conflict points
// (network load), the per-step conflict sampling (manager thread), and the evaluation thread with
// its start, its ordered steps and the hand-over to the GUI thread.
#include <QLoggingCategory>
#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <chrono>

#include "GConnector.h"
#include "GJunction.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "ISection.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "JunctionAlgorithm.h"
#include "JunctionEvaluationRecords.h"
#include "JunctionRecords.h"
#include "JunctionVehicleSample.h"
#include "JunctionWindowHooks.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "ModelCrossPoints.h"
#include "NetInterface.h"
#include "SimuInterface.h"
#include "VehicleSupervisor.h"

IntervalSampleRecords gSampleRecords;
std::mutex gSampledDataMutex;
QList<TtcEvent> glTtcEvents;
QList<PetEvent> glPetEvents;
std::atomic<int> gCurrentSimuTimeMs{0};

// Overwrites each field, so a sample object can be used again without values of an earlier vehicle
// showing through. Speed goes through p2m, while distances and length are stored as the vehicle
// gives them. A vehicle without a driving object still gives a sample, with zero distances and
// lane number 0.
void fillVehicleSample(VehicleSample& sample, IVehicle* vehicle, int simuTimeMs, bool withNextRoad, bool onUpstreamLane)
{
    IVehicleDriving* driving = vehicle->vehicleDriving();
    sample.vehicleId = static_cast<int>(vehicle->id());
    sample.simuTimeMs = simuTimeMs;
    sample.vehicleTypeCode = static_cast<int>(vehicle->vehicleTypeCode());
    sample.speed = p2m(vehicle->currSpeed());
    sample.distInRoad = driving ? driving->currDistanceInRoad() : 0.0;
    sample.distToEnd = driving ? driving->distToEndpoint(false, true) : 0.0;
    sample.roadId = static_cast<int>(vehicle->roadId());
    sample.laneNumber = driving ? driving->laneNumber() : 0;
    // Stays 0 when the caller did not ask for the next road as well as when there is none, so a
    // reader cannot tell the two apart.
    sample.nextRoadId = 0;
    if (withNextRoad && driving)
        if (ISection* next = driving->getNextRoad())
            sample.nextRoadId = static_cast<int>(next->id());
    sample.onUpstreamLane = onUpstreamLane;
    sample.length = vehicle->length();
    sample.acce = vehicle->acce();
}

void IntervalSampleRecords::clear()
{
    onLinks.clear();
    onConnectors.clear();
}

// Files the flat list by lane, vehicle and step time. Each record is copied into a shared sample
// of its own, so the result stays valid after evaluationLoop clears the record buffer and gives it
// back for reuse.
LinkLaneSamples IntervalSampleRecords::linkSamples() const
{
    LinkLaneSamples samples;
    for (const VehicleSample& sample : onLinks)
        samples[LaneKey(sample.roadId, sample.laneNumber)][sample.vehicleId][sample.simuTimeMs].append(
            VehicleSamplePtr::create(sample));
    return samples;
}

ConnectorSamples IntervalSampleRecords::connectorSamples() const
{
    // In the order the run took them: the hashes come out as they did when the run filed each
    // sample at once.
    ConnectorSamples samples;
    // The braces fill ConnectorSampleKey by position: connector, lane number, link. All three are
    // plain ints, so swapped values would compile and file the samples under a wrong key.
    for (const ConnectorSampleRecord& record : onConnectors)
        samples[{record.sample.roadId, record.fromLaneNumber, record.fromLinkId}][record.sample.vehicleId].append(
            VehicleSamplePtr::create(record.sample));
    return samples;
}

// The evaluation's timing lines: debug level, off unless asked for.
Q_LOGGING_CATEGORY(junctionEvaluationLog, "kovari.junction.evaluation", QtInfoMsg)

namespace {
// The latest arrival at a crossing paired into TTC samples (the arrival value of appendArrivals).
constexpr double kArrivalHorizon = 20;

NetInterface* networkInterface()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}
SimuInterface* simulationInterface()
{
    return gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
}
} // namespace

JunctionAlgorithm::JunctionAlgorithm() : QObject(nullptr)
{
    // Emitted on the evaluation thread; the handler runs queued on the thread that owns this object.
    connect(this, &JunctionAlgorithm::calculationFinished, this, &JunctionAlgorithm::onCalculationFinished,
            Qt::UniqueConnection);
}

// The flag is set under mQueueMutex so that the loop cannot miss it between testing its condition
// and going to sleep. An evaluation in progress runs to its end, those still queued are dropped,
// and the join keeps the thread from outliving the members it uses.
JunctionAlgorithm::~JunctionAlgorithm()
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mStopping = true;
    }
    mQueueChanged.notify_all();
    if (mEvaluationThread.joinable())
        mEvaluationThread.join();
}

// ---- Crossing points and conflict points ----

void JunctionAlgorithm::buildCrossPointIndex()
{
    hLaneConnectorCrossPoints.clear();
    mCrossingLaneConnectors.clear();
    mCrossPointOrder.clear();
    for (const Online::CrossPoint& point : collectNetworkCrossPoints(networkInterface())) {
        auto& points = hLaneConnectorCrossPoints[point.mpMainLaneConnector];
        // An empty list means operator[] has just made the entry, so each main lane connector
        // enters mCrossPointOrder once, at its first appearance. buildSamplingPlan walks that list
        // and so does not depend on the hash's order.
        if (points.isEmpty())
            mCrossPointOrder.append(point.mpMainLaneConnector);
        points.append(point);
        mCrossingLaneConnectors.insert(point.mpMainLaneConnector);
        mCrossingLaneConnectors.insert(point.mpLaneConnector);
    }
}

// Creates the junction's conflict points, numbered from 1. It does nothing when the junction
// already has points or the crossing index is empty, so buildCrossPointIndex has to come first and
// points must be cleared before they can be rebuilt.
void JunctionAlgorithm::buildTurnData(GJunction* junction)
{
    if (!junction)
        return;
    JunctionData& data = *junction->junctionData;
    if (!data.mConflictPoints.isEmpty() || hLaneConnectorCrossPoints.isEmpty())
        return;
    QSet<long> visited;
    int next = 1;
    // By connector id, not in the hash's order: the points get the same numbers in every process.
    QList<int> connectorIds = data.hConnectors.keys();
    std::sort(connectorIds.begin(), connectorIds.end());
    for (int connectorId : qAsConst(connectorIds)) {
        IConnector* connector = data.hConnectors.value(connectorId);
        if (!connector)
            continue;
        for (ILaneConnector* laneConnector : connector->laneConnectors()) {
            for (const Online::CrossPoint& crossing : hLaneConnectorCrossPoints.value(laneConnector)) {
                // A crossing is listed from both of its sides, and this set keeps it from giving
                // two points. If A and B cross, A's turn makes the point with A as main; on B's
                // turn A is already visited and the crossing is skipped.
                visited.insert(laneConnector->id());
                ILaneConnector* other = crossing.mpLaneConnector;
                if (!other || visited.contains(other->id()))
                    continue;
                auto point = QSharedPointer<JunctionConflictPoint>::create();
                ILaneConnector* main = crossing.mpMainLaneConnector;
                point->fromLinkId = static_cast<int>(main->fromLane()->link()->id());
                point->fromLaneNumber = main->fromLane()->number();
                point->toLinkId = static_cast<int>(main->toLane()->link()->id());
                point->toLaneNumber = main->toLane()->number();
                point->connectorId = static_cast<int>(connector->id());
                // The crossing's distance is measured from the start of the lane connector, so the
                // rest is length minus distance, cut to whole units: a length of 30.7 and a
                // distance of 12.2 leave 18.5, stored as 18.
                point->distToEnd = static_cast<int>(main->length() - crossing.mrDistance);
                IConnector* otherConnector = other->connector();
                point->otherConnectorId = otherConnector ? static_cast<int>(otherConnector->id()) : 0;
                point->otherFromLinkId = static_cast<int>(other->fromLane()->link()->id());
                point->otherFromLaneNumber = other->fromLane()->number();
                point->otherToLinkId = static_cast<int>(other->toLane()->link()->id());
                point->otherToLaneNumber = other->toLane()->number();
                // The other lane connector's own distance to the crossing stands in its entry that
                // points back to main. The start value -1 marks "no such entry", which gives an
                // otherDistToEnd of 0; a found distance of 0 still counts and gives the full
                // length.
                double otherDistance = -1;
                for (const Online::CrossPoint& back : hLaneConnectorCrossPoints.value(other))
                    if (back.mpLaneConnector == main)
                        otherDistance = back.mrDistance;
                point->otherDistToEnd = otherDistance < 0 ? 0 : static_cast<int>(other->length() - otherDistance);
                point->point = crossing.mCrossPoint;
                point->id = next++;
                data.mConflictPoints.insert(point->id, point);
            }
        }
    }
}

// ---- Per-step conflict sampling ----

void JunctionAlgorithm::resetSamplingPlan()
{
    mSamplingPlanBuilt = false;
    mSampledLaneConnectors.clear();
    mSampledLanes.clear();
    mSampledConnectors.clear();
    mSampledLinks.clear();
    mhSampledConnectorIndex.clear();
    mhSampledLinkIndex.clear();
    mSampledCrossings.clear();
    mConflictVehicles.clear();
    mMainArrivals.clear();
    mOtherArrivals.clear();
}

// Resolves the crossings once into flat lists linked by index, so that a simulation step needs no
// walk through the network. Lane connectors that leave the same lane share one SampledLane, and
// the vehicles waiting there are therefore collected once per step.
void JunctionAlgorithm::buildSamplingPlan()
{
    resetSamplingPlan();
    // Set before the work and whatever it finds, so a network without usable crossings is not
    // planned again at every step.
    mSamplingPlanBuilt = true;
    // The lane connectors of the junctions that cross another lane connector.
    QSet<ILaneConnector*> inJunctions;
    for (GJunction* junction : qAsConst(gmJunctions))
        for (GConnector* connectorItem : qAsConst(junction->junctionData->hConnectors)) {
            IConnector* connector = connectorItem;
            if (!connector)
                continue;
            for (ILaneConnector* laneConnector : connector->laneConnectors())
                if (mCrossingLaneConnectors.contains(laneConnector))
                    inJunctions.insert(laneConnector);
        }
    QHash<ILaneConnector*, int> sampledIndex;
    QHash<long, int> laneIndex; // by lane id
    // Gives the index of a lane connector in mSampledLaneConnectors, adding it with its lane, link
    // and connector on first use. The result is -1, with nothing added, when its item, from-lane,
    // link or connector is missing.
    const auto sampled = [&](ILaneConnector* laneConnector) {
        const auto known = sampledIndex.constFind(laneConnector);
        if (known != sampledIndex.cend())
            return *known;
        GLaneConnector* item = GLaneConnector::iToGLaneConnector(laneConnector);
        ILane* fromLane = laneConnector->fromLane();
        GConnector* connector = GConnector::iToGConnector(laneConnector->connector());
        if (!item || !fromLane || !fromLane->link() || !connector)
            return -1;
        SampledLaneConnector entry;
        entry.laneConnector = item;
        const long laneId = fromLane->id();
        auto lane = laneIndex.find(laneId);
        if (lane == laneIndex.end()) {
            lane = laneIndex.insert(laneId, mSampledLanes.size());
            SampledLane record;
            record.laneId = laneId;
            mSampledLanes.append(record);
            const long linkId = fromLane->link()->id();
            auto link = mhSampledLinkIndex.find(linkId);
            if (link == mhSampledLinkIndex.end()) {
                link = mhSampledLinkIndex.insert(linkId, mSampledLinks.size());
                mSampledLinks.append(SampledSection());
            }
            // Members of a link are indexes into mSampledLanes, whereas members of a connector,
            // filled further down, are indexes into mSampledLaneConnectors. The two must not be
            // mixed, although both kinds use SampledSection.
            mSampledLinks[*link].members.append(*lane);
        }
        entry.lane = *lane;
        auto section = mhSampledConnectorIndex.find(connector);
        if (section == mhSampledConnectorIndex.end()) {
            section = mhSampledConnectorIndex.insert(connector, mSampledConnectors.size());
            mSampledConnectors.append(SampledSection());
        }
        // Taken before the append below, so it is the position the new entry will have.
        const int index = mSampledLaneConnectors.size();
        mSampledConnectors[*section].members.append(index);
        mSampledLaneConnectors.append(entry);
        sampledIndex.insert(laneConnector, index);
        return index;
    };
    const auto connectorIdOf = [](ILaneConnector* laneConnector) {
        IConnector* connector = laneConnector->connector();
        return connector ? static_cast<int>(connector->id()) : 0;
    };
    for (ILaneConnector* main : qAsConst(mCrossPointOrder))
        for (const Online::CrossPoint& point : hLaneConnectorCrossPoints.value(main)) {
            ILaneConnector* a = point.mpMainLaneConnector;
            ILaneConnector* b = point.mpLaneConnector;
            // Both sides must belong to junctions; a crossing with a lane connector outside them
            // is left out of the sampling.
            if (!a || !b || !inJunctions.contains(a) || !inJunctions.contains(b))
                continue;
            const int mainIndex = sampled(a);
            const int otherIndex = sampled(b);
            if (mainIndex < 0 || otherIndex < 0)
                continue;
            mSampledCrossings.append({mainIndex, otherIndex, point.mrDistance, connectorIdOf(a), connectorIdOf(b)});
        }
    // Both sides of a crossing are paired at the distance along its main lane connector.
    QVector<bool> seen(mSampledLanes.size(), false);
    for (const SampledCrossing& crossing : qAsConst(mSampledCrossings))
        for (int side : {crossing.main, crossing.other}) {
            const int lane = mSampledLaneConnectors.at(side).lane;
            SampledLane& record = mSampledLanes[lane];
            // The smallest distance over all crossings reached from this lane. With crossings at
            // 12 and 7 it ends as 7. The seen flag lets the first distance replace the initial
            // value, which would otherwise take part in the minimum.
            record.nearestCrossing =
                seen.at(lane) ? std::min(record.nearestCrossing, crossing.distance) : crossing.distance;
            seen[lane] = true;
        }
}

// Gathers the step's relevant vehicles into the one list mConflictVehicles. Each planned lane
// connector and lane keeps only its slice of it, as first and count, stamped with the step it
// belongs to. sampleConflicts must call this before it looks at any slice.
void JunctionAlgorithm::collectLaneConnectorVehicles()
{
    if (!mSamplingPlanBuilt)
        buildSamplingPlan();
    // A new step number makes the slices of earlier steps stale at once, without visiting them.
    // Anyone reading first and count has to compare the step first, since the list they point into
    // is cleared here.
    ++mSamplingStep;
    mConflictVehicles.clear();
    if (mSampledCrossings.isEmpty() || !simulationInterface())
        return;
    // Copies what the pairing needs into a plain record, so appendArrivals can go over the same
    // vehicle for several crossings without asking the vehicle again.
    const auto record = [this](IVehicle* vehicle, bool onUpstreamLane) {
        IVehicleDriving* driving = vehicle->vehicleDriving();
        mConflictVehicles.append({static_cast<int>(vehicle->id()), driving ? driving->currDistanceInRoad() : 0.0,
                                  p2m(vehicle->currSpeed()), onUpstreamLane});
    };
    // The kernel's lists stand still between steps; only the sections it lists vehicles on are
    // looked at.
    const VehicleSupervisor::ListTables lists = RunContext::vehicles().listTables();
    for (GConnector* connector : lists.connectorsWithVehicles) {
        const auto planned = mhSampledConnectorIndex.constFind(connector);
        if (planned == mhSampledConnectorIndex.cend())
            continue;
        SampledSection& section = mSampledConnectors[*planned];
        const auto table = lists.laneConnectorVehicles.constFind(connector);
        // The stamp also guards against a connector listed twice in one step, whose vehicles would
        // otherwise be appended again.
        if (section.step == mSamplingStep || table == lists.laneConnectorVehicles.cend())
            continue;
        section.step = mSamplingStep;
        for (int index : qAsConst(section.members)) {
            SampledLaneConnector& laneConnector = mSampledLaneConnectors[index];
            const auto vehicles = table->constFind(laneConnector.laneConnector);
            if (vehicles == table->cend() || vehicles->isEmpty())
                continue;
            laneConnector.step = mSamplingStep;
            laneConnector.first = mConflictVehicles.size();
            for (GVehicle* vehicle : *vehicles)
                record(vehicle, false);
            // Counted from the list's growth, so the slice covers exactly what was appended since
            // first was taken.
            laneConnector.count = mConflictVehicles.size() - laneConnector.first;
        }
    }
    for (long linkId : lists.linksWithVehicles) {
        const auto planned = mhSampledLinkIndex.constFind(linkId);
        if (planned == mhSampledLinkIndex.cend())
            continue;
        SampledSection& section = mSampledLinks[*planned];
        const auto table = lists.laneVehicles.constFind(linkId);
        if (section.step == mSamplingStep || table == lists.laneVehicles.cend())
            continue;
        section.step = mSamplingStep;
        for (int index : qAsConst(section.members)) {
            SampledLane& lane = mSampledLanes[index];
            const auto vehicles = table->constFind(lane.laneId);
            if (vehicles == table->cend())
                continue;
            lane.step = mSamplingStep;
            lane.first = mConflictVehicles.size();
            for (GVehicle* vehicle : *vehicles) {
                IVehicleDriving* driving = vehicle->vehicleDriving();
                if (!driving)
                    continue;
                // A vehicle that cannot arrive at its lane's nearest crossing within the horizon
                // arrives at none of them (appendArrivals): the distance to the stop line, the
                // costly question, is asked only of the others.
                const double reach = driving->currDistanceInRoad() + lane.nearestCrossing;
                // With a reach of 100, a speed of 4 gives 25 and the vehicle is skipped; a speed
                // of 5 gives 20 and it is kept. The floor of 0.1 avoids a division by zero for a
                // standing vehicle. A reach of zero or less is not skipped here, because a farther
                // crossing may still give a positive value.
                if (reach > 0 && !(reach / std::max(p2m(vehicle->currSpeed()), 0.1) <= kArrivalHorizon))
                    continue;
                if (driving->distToEndpoint(false, true) <= 20)
                    record(vehicle, true);
            }
            // Vehicles may have been passed over above, so the size of the lane's vehicle list
            // would be too large here.
            lane.count = mConflictVehicles.size() - lane.first;
        }
    }
}

// (vehicle id, arrival value) of the vehicles heading for a crossing at the given distance along
// the lane connector: those on it, then those near its lane's stop line.
void JunctionAlgorithm::appendArrivals(const SampledLaneConnector& laneConnector, double distance,
                                       QVector<Arrival>& arrivals) const
{
    // The caller's buffer is used again for one crossing after another; without this, arrivals of
    // the previous crossing would be paired too.
    arrivals.clear();
    const auto add = [&](int first, int count) {
        for (int i = first; i < first + count; ++i) {
            const ConflictVehicle& vehicle = mConflictVehicles.at(i);
            const double v = vehicle.onUpstreamLane ? vehicle.distInRoad + distance : vehicle.distInRoad - distance;
            if (v <= 0)
                continue;
            const double a = v / std::max(vehicle.speed, 0.1);
            // The limit itself is included, as in the early test of collectLaneConnectorVehicles.
            // The two must use the same formula and limit, or that test would drop vehicles this
            // one accepts.
            if (a <= kArrivalHorizon)
                arrivals.append({vehicle.vehicleId, a});
        }
    };
    // A slice with an older stamp points into a list that has since been refilled, so it is
    // skipped instead of read.
    if (laneConnector.step == mSamplingStep)
        add(laneConnector.first, laneConnector.count);
    const SampledLane& lane = mSampledLanes.at(laneConnector.lane);
    if (lane.step == mSamplingStep)
        add(lane.first, lane.count);
}

// For each arrival in from, looks for the first entry of to with a strictly larger value and
// records the gap if it is within ttcLimit. Equal values give no event.
void JunctionAlgorithm::pairArrivals(const QVector<Arrival>& from, const QVector<Arrival>& to, int connectorId, int now)
{
    for (const Arrival& first : from)
        for (const Arrival& candidate : to)
            if (candidate.second > first.second) {
                // With a first value of 3.0 and candidates 2.5 and 4.5, the candidate 2.5 is
                // passed over and 4.5 gives a gap of 1.5.
                const double gap = candidate.second - first.second;
                if (gap <= ttcLimit)
                    glTtcEvents.append({first.first, candidate.first, gap, now, connectorId});
                // The search ends at the first larger value even when its gap is over the limit,
                // so one arrival gives at most one event per call.
                break;
            }
}

// The manager thread's work for one step: collect the vehicles, then go through the planned
// crossings and turn the arrivals on their two sides into TTC events.
void JunctionAlgorithm::sampleConflicts()
{
    collectLaneConnectorVehicles();
    if (mConflictVehicles.isEmpty())
        return;
    SimuInterface* simu = simulationInterface();
    const int now = simu ? static_cast<int>(simu->simuTimeIntervalWithAcceMutiples()) : gCurrentSimuTimeMs.load();
    // True when a vehicle is on the lane connector or was collected on the lane before it. A
    // crossing needs vehicles on both sides for a pair, so most of the work is avoided when one
    // side is empty.
    const auto holdsVehicles = [this](const SampledLaneConnector& laneConnector) {
        const SampledLane& lane = mSampledLanes.at(laneConnector.lane);
        return (laneConnector.step == mSamplingStep && laneConnector.count > 0) ||
               (lane.step == mSamplingStep && lane.count > 0);
    };
    for (const SampledCrossing& crossing : qAsConst(mSampledCrossings)) {
        const SampledLaneConnector& main = mSampledLaneConnectors.at(crossing.main);
        const SampledLaneConnector& other = mSampledLaneConnectors.at(crossing.other);
        if (!holdsVehicles(main) || !holdsVehicles(other))
            continue;
        appendArrivals(main, crossing.distance, mMainArrivals);
        appendArrivals(other, crossing.distance, mOtherArrivals);
        // Two calls are needed because pairArrivals only finds later arrivals in its second list.
        // With 3.0 on the main side and 4.5 on the other, this call records the gap of 1.5 under
        // the main connector, and the next one finds nothing later than 4.5.
        pairArrivals(mMainArrivals, mOtherArrivals, crossing.mainConnectorId, now);
        pairArrivals(mOtherArrivals, mMainArrivals, crossing.otherConnectorId, now);
    }
}

// ---- Evaluation thread ----

void JunctionAlgorithm::takeNetworkLanes()
{
    mNetworkLanes.clear();
    if (NetInterface* net = networkInterface())
        for (ILink* link : net->links())
            mNetworkLanes.append({static_cast<int>(link->id()), link->laneCount()});
}

// Swaps the live records for an empty buffer and queues the full one. The two mutexes are taken
// one after the other and never together, so no lock order arises between them here.
void JunctionAlgorithm::startEvaluationTask(double fSimuTime)
{
    // The interval's samples leave the live stores here, so each evaluation gets exactly its own
    // interval however late the previous hand-over runs, and the simulation never waits for an
    // evaluation in progress.
    QueuedEvaluation evaluation{fSimuTime, {}};
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        // A spare comes back from evaluationLoop emptied but with its storage, which saves the run
        // from growing a new buffer. When none is free, a fresh empty one goes live.
        if (!mSpareRecords.empty()) {
            evaluation.records = std::move(mSpareRecords.back());
            mSpareRecords.pop_back();
        }
    }
    {
        std::lock_guard<std::mutex> samples(gSampledDataMutex);
        // Exchanges only the buffers, not the samples, so the mutex is held briefly however long
        // the interval was.
        std::swap(evaluation.records, gSampleRecords);
    }
    std::lock_guard<std::mutex> lock(mQueueMutex);
    // The thread is started by the first interval and then kept. Its loop begins by locking
    // mQueueMutex, so it waits until the evaluation below is queued.
    if (!mEvaluationThread.joinable())
        mEvaluationThread = std::thread([this] { evaluationLoop(); });
    mQueued.push_back(std::move(evaluation));
    // The evaluation loop and waitForEvaluations sleep on the same condition variable; waking just
    // one thread could reach the wrong one.
    mQueueChanged.notify_all();
}

// Handles the queue first in, first out on a single thread, so intervals are evaluated in the
// order they were handed in. mQueueMutex is released during the evaluation, which lets the
// simulation queue further intervals meanwhile.
void JunctionAlgorithm::evaluationLoop()
{
    std::unique_lock<std::mutex> lock(mQueueMutex);
    for (;;) {
        mQueueChanged.wait(lock, [this] { return mStopping || !mQueued.empty(); });
        if (mStopping)
            return;
        QueuedEvaluation evaluation = std::move(mQueued.front());
        mQueued.pop_front();
        // Raised before the unlock: otherwise waitForEvaluations could find the queue empty and
        // return while this evaluation is still running.
        mBusy = true;
        lock.unlock();
        // The keyed stores are built as arguments, before process takes evaluationMutex, so
        // readers of the results are not held up by the filing.
        process(evaluation.time, evaluation.records.linkSamples(), evaluation.records.connectorSamples());
        evaluation.records.clear();
        lock.lock();
        mSpareRecords.push_back(std::move(evaluation.records));
        mBusy = false;
        mQueueChanged.notify_all();
    }
}

// Blocks until the queue is empty and nothing is in progress, or until the object is being
// destroyed. The caller must not hold evaluationMutex, which process needs to finish. The queued
// calculationFinished may still be undelivered on return; the results then wait in mHandOvers.
void JunctionAlgorithm::waitForEvaluations()
{
    std::unique_lock<std::mutex> lock(mQueueMutex);
    mQueueChanged.wait(lock, [this] { return mStopping || (mQueued.empty() && !mBusy); });
}

void JunctionAlgorithm::process(double fSimuTime, LinkLaneSamples linkSamples, ConnectorSamples connectorSamples)
{
    std::lock_guard<std::mutex> lock(evaluationMutex);
    mSampleSnapshot = std::move(linkSamples);
    hConnectorSampleSnapshot = std::move(connectorSamples);
    // Without link samples or junctions the steps are left out and the previous results stay in
    // the holders. The snapshots above are replaced in either case.
    if (!mSampleSnapshot.isEmpty() && !gmJunctions.isEmpty()) {
        using Clock = std::chrono::steady_clock;
        const auto msOf = [](Clock::time_point t) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
        };
        const Clock::time_point start = Clock::now();
        qCDebug(junctionEvaluationLog).noquote()
            << QStringLiteral("开始计算 computeJunctionEvaluation，时间:") << msOf(start) << "ms";
        // Has to come before the measures, which would otherwise meet the previous interval's
        // indicators.
        clearIntervalValues();
        computePassVolume();
        computeLaneQueues();
        computeLaneStops();
        computeLaneSpeeds();
        computeConflicts(fSimuTime);
        computeLaneTurnShares();
        aggregateJunctionResults(fSimuTime);
        updateResultHistories();
        // Comes after the steps that fill the results and histories, since it copies them as they
        // stand.
        keepForHandOver();
        const Clock::time_point end = Clock::now();
        qCDebug(junctionEvaluationLog).noquote()
            << QStringLiteral("结束计算 computeJunctionEvaluation，时间:") << msOf(end) << "ms";
        qCDebug(junctionEvaluationLog).noquote()
            << QStringLiteral("computeJunctionEvaluation 耗时:")
            << std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count() << QStringLiteral("毫秒");
    }
    // Sent even when nothing was computed, and while evaluationMutex is still held. The queued
    // delivery matters: a direct call would make handOverEvaluations lock the same mutex twice on
    // this thread.
    emit calculationFinished();
}

// Copies this evaluation's results into an EvaluationHandOver, so they can still be shown after a
// later evaluation has cleared the holders. Reads the holders without locking, so the caller must
// hold evaluationMutex, as process does.
void JunctionAlgorithm::keepForHandOver()
{
    const auto copyOf = [](const QSharedPointer<JunctionEvaluationResult>& result) {
        // Stays null for a null result, so the tables keep their entries without a result as they
        // are.
        QSharedPointer<JunctionEvaluationResult> copy;
        if (result) {
            copy = newEvaluationResult();
            copy->time = result->time;
            copy->hIndicators = result->hIndicators;
            copy->hCumulative = result->hCumulative;
        }
        return copy;
    };
    EvaluationHandOver evaluation;
    for (GJunction* junction : qAsConst(gmJunctions)) {
        const JunctionData& data = *junction->junctionData;
        JunctionData& shown = evaluation.junctions[data.id];
        shown.id = data.id;
        shown.name = data.name;
        shown.junctionResult = copyOf(data.junctionResult);
        // Copied tables with their values replaced keep the holders' order, which the windows'
        // categories and bars follow.
        shown.hApproachResults = data.hApproachResults;
        // The non-const begin() detaches the table from the junction's own one, so putting copies
        // in here leaves the junction's holders in place.
        for (auto it = shown.hApproachResults.begin(); it != shown.hApproachResults.end(); ++it)
            it.value() = copyOf(it.value());
        shown.hTurnResults = data.hTurnResults;
        for (auto it = shown.hTurnResults.begin(); it != shown.hTurnResults.end(); ++it)
            it.value() = copyOf(it.value());
    }
    // Taken inside evaluationMutex here and in handOverEvaluations alike; the opposite order
    // anywhere would risk a deadlock.
    std::lock_guard<std::mutex> lock(mHandOverMutex);
    mHandOvers.push_back(std::move(evaluation));
}

void JunctionAlgorithm::onCalculationFinished()
{
    handOverEvaluations();
}

// Shows the finished evaluations, oldest first. One call takes all that are waiting, so when three
// evaluations finish before the first signal is handled, that signal shows three and the other two
// find nothing.
void JunctionAlgorithm::handOverEvaluations()
{
    std::lock_guard<std::mutex> lock(evaluationMutex);
    std::deque<EvaluationHandOver> finished;
    {
        std::lock_guard<std::mutex> handOvers(mHandOverMutex);
        finished.swap(mHandOvers);
    }
    // Nothing when the evaluations since the last hand-over had no samples or no junctions, or
    // when an earlier signal took them.
    if (finished.empty() || gmJunctions.isEmpty())
        return;
    // The live charts take each evaluation's own copies; the heat map reads the holders, under
    // the evaluation's mutex. The interval values stay until the next evaluation clears them;
    // the live stores were emptied when each evaluation took its samples.
    mHandingOver = true;
    // While mHandingOver is set, lockEvaluationResults gives windows called from here an empty
    // lock. This thread already holds evaluationMutex, which is not recursive, so a second lock
    // would never return.
    for (const EvaluationHandOver& evaluation : finished)
        showJunctionEvaluation(evaluation);
    mHandingOver = false;
    // Still under evaluationMutex, so the evaluation thread cannot be filling these stores at the
    // same time.
    clearEvaluationInputs();
}

// An empty lock is not a failure: either there is no algorithm, or the hand-over up the call chain
// already holds the mutex. The flag is not tied to a thread, so callers belong on the thread that
// runs handOverEvaluations.
std::unique_lock<std::mutex> lockEvaluationResults()
{
    JunctionAlgorithm* algorithm = gpJunctionAlgorithm.data();
    if (!algorithm || algorithm->handingOver())
        return {};
    return std::unique_lock<std::mutex>(algorithm->evaluationMutex);
}

// Prepares for a new run. It does not lock evaluationMutex or empty the queue, so no evaluation
// may be in progress or waiting, which waitForEvaluations can ensure. mCountedPasses is cleared
// here and not with the interval's inputs, so it carries over from one interval to the next.
void JunctionAlgorithm::resetEvaluationData()
{
    {
        std::lock_guard<std::mutex> handOvers(mHandOverMutex);
        mHandOvers.clear(); // a run's evaluations are not shown in the next one
    }
    clearEvaluationInputs();
    mCountedPasses.clear();
    clearIntervalValues();
}

// Drops the samples and per-lane measures but none of the junctions' results. A sample that a
// ConflictSample refers to lives on through its shared pointer.
void JunctionAlgorithm::clearEvaluationInputs()
{
    mSampleSnapshot.clear();
    hConnectorSampleSnapshot.clear();
    mhPassVolumeData.clear();
    mhLaneStopsPerVeh.clear();
    mhLaneMaxQueue.clear();
    mhLaneSpeed.clear();
}

// Empties hIndicators and leaves hCumulative and the result objects themselves in place, so the
// run's totals continue and pointers to the holders stay valid. Null holders are passed over.
void JunctionAlgorithm::clearIntervalValues()
{
    const auto clearInterval = [](const QSharedPointer<JunctionEvaluationResult>& result) {
        if (result)
            result->hIndicators.clear();
    };
    for (GJunction* junction : qAsConst(gmJunctions)) {
        JunctionData& data = *junction->junctionData;
        clearInterval(data.junctionResult);
        for (const auto& result : qAsConst(data.hApproachResults))
            clearInterval(result);
        for (const auto& result : qAsConst(data.hTurnResults))
            clearInterval(result);
        // A named turn's row describes its own interval too: without this its counts and maxima
        // would run on over the run while its means divide by the run's count.
        for (const auto& turn : qAsConst(data.mTurnConnectors))
            if (turn)
                clearInterval(turn->turnResult);
    }
}
