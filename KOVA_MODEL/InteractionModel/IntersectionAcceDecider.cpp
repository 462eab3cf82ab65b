/*
 * Decides in each step which vehicles near the crossing points of lane connectors have to yield,
 * and hands the resulting braking to the workers. beforeStart builds the run's tables;
 * afterOneStep gathers the candidates of each lane connector, notes yield and wait targets per
 * area and turns them into an acceleration in the vehicle's slot; calcAcce looks that slot up.
 * Memos carry the number of the step they were made in and count only while it equals mStep, so
 * they need no clearing. The slot table may be replaced when it grows, which must not happen while
 * workers drive.
 */
#include "IntersectionAcceDecider.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutexLocker>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "IConnector.h"
#include "IConnectorArea.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "InteractionModelParameterProvider.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "NetDisplayConfig.h"
#include "NetInterface.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "SimuInterface.h"
#include "VehicleDriving.h"
#include "VehicleOtherPropertyType.h"
#include "VehicleSupervisor.h"

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kStartAcceleration = 8.0; // scene units per second squared, of the travel-time estimate
constexpr quint64 kStaleAcceSteps = 100;   // steps between the removals of stale step vehicles
// A power of two, because the slot search masks the hash with the capacity minus one; doubling
// keeps it one.
constexpr size_t kInitialVehicleSlots = 4096;

NetInterface* currentNet()
{
    return gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
}

// Leaves value untouched when the key is missing or holds something other than a boolean, so a
// switch then keeps the state it had before, also from an earlier run.
void readSwitch(const QJsonObject& config, const char* key, bool& value)
{
    const QJsonValue entry = config.value(QLatin1String(key));
    if (entry.isBool())
        value = entry.toBool();
}

VehicleDriving* drivingOf(IVehicle* vehicle)
{
    GVehicle* g = GVehicle::iToGVehicle(vehicle);
    return g ? g->driver() : nullptr;
}
} // namespace

IntersectionAcceDecider::IntersectionAcceDecider(QSharedPointer<InteractionModelParameterProvider> provider)
    : mpParamProvider(std::move(provider))
{
    takeRunContext();
}

// Turns the metre thresholds into scene units. The constructor calls it so that they are set
// before the first run, and beforeStart calls it again to take the settings of the run about to
// begin. A simuAccuracy of 10 gives a step of 0.1; zero or a negative value counts as 1, which
// keeps the division defined.
void IntersectionAcceDecider::takeRunContext()
{
    mrStopGap = m2p(2.0);
    mrStoppedSpeed = m2p(1.0);
    mrBlockingGap = m2p(4.0);
    mrSafeMargin = m2p(1.8);
    mrSlowSpeed = m2p(1.5);
    mrExtraStop = m2p(0.01);
    mrStepSeconds = 1.0 / std::max(1, RunContext::settings().simuAccuracy);
}

// ---- Run set-up and end ----

void IntersectionAcceDecider::beforeStart()
{
    const QJsonObject config = gpKovaInterface ? gpKovaInterface->config() : QJsonObject();
    // With this switch off nothing is built, and afterOneStep, calcAcce and afterStop return at
    // once as well.
    readSwitch(config, "__enableinteractionsolution", mbEnableInteraction);
    if (!mbEnableInteraction)
        return;
    readSwitch(config, "__enableavoiddeadlock", mbEnableAvoidDeadlock);
    takeRunContext();
    // Comes before buildRunStructure, whose entries keep pointers into the provider's tables. The
    // new seed lets the draws of every run begin at the same point of the sequence.
    mpParamProvider->verifyParamValidity();
    mpParamProvider->reSeedRandomGenerator();
    // Vehicle objects of an earlier run may come back from the pool as other vehicles.
    mhWaitingState.clear();
    clearSlots();
    // The run's lane connectors, crossing points and crosswalk crossings are the run start's work,
    // not the first step's (without a network yet, the first step builds them). The crosswalk
    // crossings first: each lane connector's entry notes whether it has any.
    buildCrosswalkCrossings();
    buildRunStructure();
}

void IntersectionAcceDecider::afterStop()
{
    if (!mbEnableInteraction)
        return;
    clearRunStructure();
    clearSlots();
    mhCrosswalkVehis.clear();
    mpPedestriansManager = nullptr;
    // The recoloured set and its count change together under the lock: calcAcce looks at the count
    // without locking and takes a positive one as a reason to search the set.
    QMutexLocker lock(&mMutex);
    mhLcCrosswalkCrossings.clear();
    mhRecoloredVehis.clear();
    mRecoloredCount.store(0, std::memory_order_release);
}

// These tables refer to each other by index, so they are emptied together; one left over would
// hold indices into vectors that are gone. The provider's revision starts at 1 and grows, so the 0
// set here makes the next takeRules look up every rule again.
void IntersectionAcceDecider::clearRunStructure()
{
    mLaneConnectors.clear();
    mhLaneConnectorIndex.clear();
    mFromLinks.clear();
    mFromLanes.clear();
    mLaneEntryStart.clear();
    mLaneEntries.clear();
    mEntryApproachingStep.clear();
    mEntryCandidatesStep.clear();
    mhEntriesByConnector.clear();
    mEntryBusyStep.clear();
    mRulesRevision = 0;
    mAreas.clear();
    mLaneMemos.clear();
    mhLaneSlot.clear();
    mStepLists = VehicleSupervisor::ListTables();
    mbStepListsTaken = false;
    mCrossPointDists.clear();
    mhCrossPointDistSlot.clear();
    mbRunStructureBuilt = false;
}

// ---- Per-step driver ----

void IntersectionAcceDecider::afterOneStep()
{
    if (!mbEnableInteraction)
        return;
    // The counter moves before anything else: all memos of the last step, and the accelerations
    // the workers have been reading, turn stale at once without being touched.
    ++mStep;
    mhAreaWaitTable.clear();
    // Stale entries go now and then (vehicles leave the network; their objects may come back).
    if (mStep % kStaleAcceSteps == 0) {
        mhStepVehicles.clear();
    }
    // Room for the objects the workers inserted in the last step.
    if (mVehicleSlotCount.load(std::memory_order_relaxed) * 2 >= mVehicleSlotCapacity)
        growSlots(std::max<size_t>(mVehicleSlotCapacity * 2, kInitialVehicleSlots));
    mDeadlockBreaker.clearReleased();
    mhCrosswalkVehis.clear();
    mbShowColors = NetworkSettings::ofOpenNetwork().display.vehicleInteractionShown;

    // Leaving here imposes nothing: the wait table has just been emptied and the accelerations in
    // the slots carry an older step number.
    if (!currentNet())
        return;
    if (!mbRunStructureBuilt)
        buildRunStructure();
    // The kernel's lists do not change while the step is decided (no worker drives): one look.
    mStepLists = RunContext::vehicles().listTables();
    mbStepListsTaken = true;
    takeRules();
    // Has to run before the loop, because isBusy answers from these marks, also for a crossing
    // lane connector whose own turn comes later. It reads mStepLists, so it cannot move above the
    // line that takes them.
    markBusyEntries();
    for (const AreaEntry& area : qAsConst(mAreas))
        for (int index : area.laneConnectors) {
            LaneConnectorEntry& entry = mLaneConnectors[index];
            // Asked before the busy test, so that a lane connector with no vehicle within reach
            // still gets this call.
            if (mpPedestriansManager && entry.crossesCrosswalk)
                yieldAtCrosswalksFromAfar(entry, area.key);
            // Without vehicles there is nothing to count or decide.
            if (!isBusy(index))
                continue;
            const Candidates& candidates = candidatesOf(entry);
            // The waiting counts are brought up to date before the decisions, which read them to
            // shorten the time gap a patient vehicle asks for.
            updateWaitingState(candidates.bookkeeping);
            if (candidates.approaching.isEmpty())
                continue;
            const QVector<IVehicle*>& approaching = candidates.approaching;
            // Crossing points whose crossing lane connector has nobody approaching are passed over:
            // deciding there changes nothing.
            mToDecide.clear();
            for (int c = 0; c < entry.crossPoints.size(); ++c)
                if (!nobodyToYieldTo(entry.crossPoints.at(c)))
                    mToDecide.append(c);
            for (int i = 0; i < approaching.size(); ++i) {
                IVehicle* vehicle = approaching.at(i);
                // The first occurrence stands for the vehicle, as a look-up in the list finds it.
                const int index = approaching.indexOf(vehicle);
                if (!mToDecide.isEmpty()) {
                    // One view serves all crossing points of the vehicle, as it depends on the
                    // vehicle and its place in the list but not on the point.
                    const SelfView self = selfView(vehicle, approaching, index);
                    for (int c : qAsConst(mToDecide))
                        decide(vehicle, self, entry.crossPoints.at(c), area.key);
                }
                if (mpPedestriansManager)
                    yieldAtCrosswalks(vehicle, entry.laneConnector, area.key);
                // Runs even when no crossing point is left to decide: standing close behind a
                // stopped leader is a reason to wait of its own.
                recordBlockingLeader(vehicle, approaching, index, area.key);
            }
        }
    // Dropped before the workers go on, so that their next change does not copy the lists.
    mStepLists = VehicleSupervisor::ListTables();
    mbStepListsTaken = false;
    // Comes before the accelerations are worked out, so that the wait table is applied as the
    // breaker leaves it.
    if (mbEnableAvoidDeadlock)
        mDeadlockBreaker.breakDeadlocks(mhAreaWaitTable);
    applyImposedAcce();
}

// ---- The run's fixed structure ----

IntersectionAcceDecider::LaneConnectorEntry IntersectionAcceDecider::makeEntry(ILaneConnector* laneConnector) const
{
    // Collects what stays fixed about a lane connector during a run. Without a from-lane it
    // returns early and the remaining fields keep their defaults; collectCandidates then takes
    // just the vehicles on the lane connector itself.
    LaneConnectorEntry entry;
    entry.laneConnector = laneConnector;
    entry.item = GLaneConnector::iToGLaneConnector(laneConnector);
    entry.connectorItem = entry.item ? GConnector::iToGConnector(entry.item->connector()) : nullptr;
    entry.fromLane = laneConnector->fromLane();
    if (!entry.fromLane)
        return entry;
    entry.fromLaneId = entry.fromLane->id();
    if (GLane* laneItem = GLane::iToGLane(entry.fromLane))
        entry.fromLinkId = laneItem->gLink() ? laneItem->gLink()->id() : -1;
    entry.fromLink = entry.fromLane->link();
    // The from-link's effective distance in scene units. A value of 0, whether stored or for want
    // of a link, switches off the look at upstream vehicles.
    entry.reach = entry.fromLink ? m2p(mpParamProvider->getEffectiveDistance(entry.fromLink->id())) : 0.0;
    entry.fromLaneLength = entry.fromLane->length(Default);
    // Counts the lane connectors that leave the same lane. With a count of 1 headedFor needs no
    // further question; a lane that feeds a straight and a turning lane connector counts 2, and
    // the vehicle's route has to tell which one it takes.
    if (entry.fromLink)
        for (IConnector* connector : entry.fromLink->toConnectors())
            for (ILaneConnector* lc : connector->laneConnectors())
                entry.leavingFromLane += lc->fromLane() == entry.fromLane;
    if (IConnector* connector = laneConnector->connector()) {
        entry.connectorId = connector->id();
        entry.listedByConnector = connector->laneConnectors().contains(laneConnector);
    }
    entry.crossesCrosswalk = mhLcCrosswalkCrossings.contains(laneConnector);
    return entry;
}

IntersectionAcceDecider::CrossPointEntry IntersectionAcceDecider::makeCrossPointEntry(const Online::CrossPoint& record)
{
    CrossPointEntry entry;
    entry.record = record;
    entry.key = InteractionModelParameterProvider::getCrossPointId(record);
    entry.ownDistSlot = distSlot(entry.key, record.mpMainLaneConnector);
    entry.otherDistSlot = distSlot(entry.key, record.mpLaneConnector);
    takeRule(entry);
    return entry;
}

void IntersectionAcceDecider::takeRule(CrossPointEntry& cp) const
{
    // Without a rule there is no solution either; decide then works with equal right of way, a
    // patience of 1 and no extra time interval.
    cp.rule = mpParamProvider->relationshipOf(cp.key);
    cp.solution = cp.rule ? mpParamProvider->solutionOf(*cp.rule) : nullptr;
}

// In most steps this is one comparison. After a change in the provider the pointers kept in the
// entries may no longer be valid, so every entry looks up its rule and solution again before
// decide reads them.
void IntersectionAcceDecider::takeRules()
{
    if (mRulesRevision == mpParamProvider->rulesRevision())
        return;
    for (LaneConnectorEntry& entry : mLaneConnectors)
        for (CrossPointEntry& cp : entry.crossPoints)
            takeRule(cp);
    mRulesRevision = mpParamProvider->rulesRevision();
}

// Gives one slot to each pair of crossing point key and lane connector. Records that agree in both
// share the slot and therefore the distance. The slot is appended first and its index is the size
// minus one, so the first pair gets 0.
int IntersectionAcceDecider::distSlot(const CrossPointId& key, ILaneConnector* laneConnector)
{
    const auto found = mhCrossPointDistSlot.constFind(qMakePair(key, laneConnector));
    if (found != mhCrossPointDistSlot.cend())
        return *found;
    mCrossPointDists.append(DistSlot());
    return *mhCrossPointDistSlot.insert(qMakePair(key, laneConnector), mCrossPointDists.size() - 1);
}

// Measures on the first request and keeps the result for the run. The record that asks first fixes
// the distance for all records sharing the slot, even if their points differ slightly.
double IntersectionAcceDecider::crossPointDist(int slot, const Online::CrossPoint& record,
                                               ILaneConnector* laneConnector)
{
    DistSlot& entry = mCrossPointDists[slot];
    if (!entry.known) {
        entry.dist = crossPointDistOnLaneConnector(record, laneConnector);
        entry.known = true;
    }
    return entry.dist;
}

// Works in passes: the lane connectors of all areas, then their crossing points, which may add
// entries for lane connectors outside the areas, then the slots of the from-lanes, and last the
// flat lists and the distances. The flag is set at the very end, so a call without a network
// leaves the work to a later step.
void IntersectionAcceDecider::buildRunStructure()
{
    clearRunStructure();
    NetInterface* net = currentNet();
    if (!net)
        return;
    for (IConnectorArea* area : net->allConnectorArea()) {
        AreaEntry areaEntry;
        areaEntry.key = QString::number(area->id());
        for (IConnector* connector : area->allConnector())
            for (ILaneConnector* laneConnector : connector->laneConnectors()) {
                areaEntry.laneConnectors.append(mLaneConnectors.size());
                mhLaneConnectorIndex.insert(laneConnector, mLaneConnectors.size());
                mLaneConnectors.append(makeEntry(laneConnector));
            }
        mAreas.append(areaEntry);
    }
    // Crossing points, asked of the network once per run; a crossing lane connector outside
    // every area still gets an entry for its candidates.
    const int areaEntries = mLaneConnectors.size();
    // The bound is taken before the loop because the body appends entries. Those belong to no
    // area, so no decision starts from them and they need no crossing points of their own.
    for (int i = 0; i < areaEntries; ++i) {
        const QList<Online::CrossPoint> records = net->crossPoints(mLaneConnectors[i].laneConnector);
        // Filled apart and assigned after the inner loop: appending to mLaneConnectors can move
        // its elements, so no reference into it may be held meanwhile.
        QVector<CrossPointEntry> crossPoints(records.size());
        for (int r = 0; r < records.size(); ++r) {
            const Online::CrossPoint& record = records.at(r);
            CrossPointEntry& cp = crossPoints[r];
            cp = makeCrossPointEntry(record);
            auto other = mhLaneConnectorIndex.constFind(record.mpLaneConnector);
            if (other == mhLaneConnectorIndex.cend() && record.mpLaneConnector) {
                other = mhLaneConnectorIndex.insert(record.mpLaneConnector, mLaneConnectors.size());
                mLaneConnectors.append(makeEntry(record.mpLaneConnector));
            }
            // Stays -1 when the record names no crossing lane connector; nobodyToYieldTo and
            // decide test for that before using it as an index.
            cp.otherEntry = other == mhLaneConnectorIndex.cend() ? -1 : *other;
        }
        mLaneConnectors[i].crossPoints = crossPoints;
    }
    // One memo per from-lane, shared by the lane connectors leaving it.
    mEntryBusyStep.fill(0, mLaneConnectors.size());
    mEntryApproachingStep.fill(0, mLaneConnectors.size());
    mEntryCandidatesStep.fill(0, mLaneConnectors.size());
    QHash<long, int> fromLinkIndex;
    QVector<QVector<FromLane>> lanesByLink;
    QVector<QVector<int>> entriesBySlot;
    for (int i = 0; i < mLaneConnectors.size(); ++i) {
        LaneConnectorEntry& entry = mLaneConnectors[i];
        // Tells the entries that markBusyEntries knows from those makeEntry builds on the spot.
        // For the latter the lists have to be looked up directly, since nobody has noted them.
        entry.inRun = true;
        if (entry.item && entry.connectorItem)
            mhEntriesByConnector[entry.connectorItem].append(qMakePair(entry.item, i));
        if (!entry.fromLane)
            continue;
        auto slot = mhLaneSlot.constFind(entry.fromLaneId);
        if (slot == mhLaneSlot.cend()) {
            slot = mhLaneSlot.insert(entry.fromLaneId, mLaneMemos.size());
            auto link = fromLinkIndex.constFind(entry.fromLinkId);
            if (link == fromLinkIndex.cend()) {
                link = fromLinkIndex.insert(entry.fromLinkId, mFromLinks.size());
                mFromLinks.append(FromLink{entry.fromLinkId, 0, 0});
                lanesByLink.append(QVector<FromLane>());
            }
            // Reach and length come from the first entry seen for this lane. They depend on the
            // from-link and the from-lane alone, so the other lane connectors leaving the lane
            // would give the same values.
            lanesByLink[*link].append(FromLane{entry.fromLaneId, mLaneMemos.size(), entry.reach, entry.fromLaneLength});
            mLaneMemos.append(StepVehicles());
            entriesBySlot.append(QVector<int>());
        }
        entry.fromLaneSlot = *slot;
        entriesBySlot[entry.fromLaneSlot].append(i);
    }
    // Flattens the nested lists. The lanes of a link stand in mFromLanes from firstLane on,
    // laneCount of them. The entries of slot s stand in mLaneEntries from mLaneEntryStart[s] up
    // to, but not including, mLaneEntryStart[s + 1]. With 2 entries in slot 0 and 3 in slot 1 the
    // starts are 0, 2 and 5; the closing 5 is what the append after the loop adds, and without it
    // the last slot would have no end.
    for (int l = 0; l < mFromLinks.size(); ++l) {
        mFromLinks[l].firstLane = mFromLanes.size();
        mFromLinks[l].laneCount = lanesByLink[l].size();
        mFromLanes += lanesByLink[l];
    }
    for (const QVector<int>& entries : qAsConst(entriesBySlot)) {
        mLaneEntryStart.append(mLaneEntries.size());
        mLaneEntries += entries;
    }
    mLaneEntryStart.append(mLaneEntries.size());
    settleCrossPointDists();
    mbRunStructureBuilt = true;
}

// Fixes beforehand each distance whose value cannot depend on which decision asks first, because
// all records naming the slot give the same one. Where they differ the slot stays unknown until
// crossPointDist is asked, and the crossing points using it stay unsettled, which keeps
// nobodyToYieldTo from skipping them.
void IntersectionAcceDecider::settleCrossPointDists()
{
    // Every value each slot could be given in the run, from the records that name it.
    struct Offer
    {
        int count = 0;
        double dist = 0;
        bool agree = true;
    };
    QVector<Offer> offers(mCrossPointDists.size());
    const auto offer = [&](int slot, const Online::CrossPoint& record, ILaneConnector* laneConnector) {
        if (slot < 0 || slot >= offers.size())
            return;
        const double dist = crossPointDistOnLaneConnector(record, laneConnector);
        Offer& o = offers[slot];
        // The first offer sets the value and later ones must equal it exactly: 12.5 and 12.5
        // agree, while 12.5 and 12.5001 leave the slot open.
        if (o.count++ == 0)
            o.dist = dist;
        else if (!(o.dist == dist))
            o.agree = false;
    };
    for (const LaneConnectorEntry& entry : qAsConst(mLaneConnectors))
        for (const CrossPointEntry& cp : entry.crossPoints) {
            offer(cp.ownDistSlot, cp.record, cp.record.mpMainLaneConnector);
            offer(cp.otherDistSlot, cp.record, cp.record.mpLaneConnector);
        }
    for (int slot = 0; slot < offers.size(); ++slot)
        if (offers[slot].count > 0 && offers[slot].agree && !mCrossPointDists[slot].known)
            mCrossPointDists[slot] = DistSlot{true, offers[slot].dist};
    for (LaneConnectorEntry& entry : mLaneConnectors)
        for (CrossPointEntry& cp : entry.crossPoints)
            cp.settled = mCrossPointDists[cp.ownDistSlot].known && mCrossPointDists[cp.otherDistSlot].known;
}

// Answers true just where decide would return without a record and without drawing a random
// number. Passing such a point over therefore leaves the order of the later draws, and with it the
// run's results, unchanged.
bool IntersectionAcceDecider::nobodyToYieldTo(const CrossPointEntry& cp)
{
    // A distance still unknown is fixed by the first decision that asks for it: that one is made.
    if (!cp.settled)
        return false;
    if (cp.otherEntry < 0 || cp.otherEntry >= mLaneConnectors.size())
        return false;
    if (!isBusy(cp.otherEntry))
        return true;
    // When the crossing lane connector has been gathered in this step, the two step numbers answer
    // without touching its large entry; otherwise it is gathered now and the result is kept for
    // its own turn.
    if (mEntryCandidatesStep[cp.otherEntry] == mStep && mStep != 0)
        return mEntryApproachingStep[cp.otherEntry] != mStep;
    return candidatesOf(mLaneConnectors[cp.otherEntry]).approaching.isEmpty();
}

// ---- Gathering and measuring ----

void IntersectionAcceDecider::markBusyEntries()
{
    // A lane connector has candidates only when its own list holds a vehicle or its from-lane
    // one within reach of the lane's end (the same reach for every lane connector leaving it).
    if (!mStepLists.linksWithVehicles.isEmpty())
        for (const FromLink& link : qAsConst(mFromLinks)) {
            const auto lists = mStepLists.laneVehicles.constFind(link.linkId);
            if (lists == mStepLists.laneVehicles.cend())
                continue;
            for (int l = link.firstLane; l < link.firstLane + link.laneCount; ++l) {
                const FromLane& lane = mFromLanes.at(l);
                const auto list = lists->constFind(lane.laneId);
                if (list == lists->cend() || list->isEmpty())
                    continue;
                StepVehicles& memo = mLaneMemos[lane.slot];
                // Points into mStepLists, which afterOneStep drops at its end. The step number
                // beside it keeps the pointer from being followed in a later step.
                memo.laneList = &*list;
                memo.laneListStep = mStep;
                // Without a reach the lane's list is still noted, but its vehicles make no lane
                // connector busy; vehicles on the lane connector itself can still do so below.
                if (lane.reach == 0.0)
                    continue;
                scanUpstream(takeLaneVehicles(memo), lane.reach, lane.length, memo);
                if (memo.upstream.isEmpty())
                    continue;
                // Marks every lane connector leaving the lane, whichever one the vehicle is going
                // to take; headedFor sorts that out when the candidates are collected.
                for (int e = mLaneEntryStart.at(lane.slot); e < mLaneEntryStart.at(lane.slot + 1); ++e)
                    mEntryBusyStep[mLaneEntries.at(e)] = mStep;
            }
        }
    for (GConnector* connector : qAsConst(mStepLists.connectorsWithVehicles)) {
        const auto lists = mStepLists.laneConnectorVehicles.constFind(connector);
        const auto entries = mhEntriesByConnector.constFind(connector);
        if (lists == mStepLists.laneConnectorVehicles.cend() || entries == mhEntriesByConnector.cend())
            continue;
        for (const QPair<GLaneConnector*, int>& item : *entries) {
            const auto list = lists->constFind(item.first);
            if (list == lists->cend() || list->isEmpty())
                continue;
            LaneConnectorEntry& entry = mLaneConnectors[item.second];
            entry.ownList = &*list;
            entry.ownListStep = mStep;
            mEntryBusyStep[item.second] = mStep;
        }
    }
}

// Gathers the lane's vehicles that have a driver, once per step for all entries sharing the slot.
// An entry without a slot goes through mScratchLane, which the next such call overwrites, so the
// returned reference has to be used before then. In step 0 no memo is trusted, as 0 also means
// never filled.
const QVector<IVehicle*>& IntersectionAcceDecider::vehiclesOnLane(const LaneConnectorEntry& entry)
{
    const bool memoised = entry.fromLaneSlot >= 0 && entry.fromLaneSlot < mLaneMemos.size();
    StepVehicles& memo = memoised ? mLaneMemos[entry.fromLaneSlot] : mScratchLane;
    if (!memoised || memo.step != mStep || mStep == 0) {
        memo.step = mStep;
        memo.vehicles.clear();
        if (entry.inRun && mbStepListsTaken)
            return takeLaneVehicles(memo);
        // The lists are fetched here just when the step's own are not at hand. The local copy
        // keeps them alive for the length of the look-up.
        const VehicleSupervisor::ListTables lists =
            mbStepListsTaken ? VehicleSupervisor::ListTables() : RunContext::vehicles().listTables();
        const auto& lanes = mbStepListsTaken ? mStepLists.laneVehicles : lists.laneVehicles;
        const auto link = lanes.constFind(entry.fromLinkId);
        if (link != lanes.cend()) {
            const auto lane = link->constFind(entry.fromLaneId);
            if (lane != link->cend())
                for (GVehicle* v : *lane)
                    if (v->driver())
                        memo.vehicles.append(v);
        }
    }
    return memo.vehicles;
}

// Gathers at most once per step, whether the lane connector's own turn or a crossing one asks
// first. A fresh gathering resets positionsStep, so that positionsOf measures the new list and not
// the old one.
const IntersectionAcceDecider::Candidates& IntersectionAcceDecider::candidatesOf(LaneConnectorEntry& entry)
{
    if (entry.candidatesStep != mStep || mStep == 0) {
        collectCandidates(entry, entry.candidates);
        entry.candidatesStep = mStep;
        entry.candidates.positionsStep = 0;
        // The index is worked out from the entry's address, which has a meaning only for elements
        // of mLaneConnectors; inRun and the range are checked before it is used.
        const qptrdiff index = &entry - mLaneConnectors.constData();
        if (entry.inRun && index >= 0 && index < mEntryCandidatesStep.size()) {
            mEntryCandidatesStep[index] = mStep;
            if (!entry.candidates.approaching.isEmpty())
                mEntryApproachingStep[index] = mStep;
        }
    }
    return entry.candidates;
}

// Kept apart from candidatesOf because many lane connectors are gathered without any vehicle
// having to measure itself against them.
const IntersectionAcceDecider::Candidates& IntersectionAcceDecider::positionsOf(LaneConnectorEntry& entry)
{
    candidatesOf(entry);
    Candidates& candidates = entry.candidates;
    if (candidates.positionsStep != mStep || mStep == 0) {
        takePositions(candidates);
        candidates.positionsStep = mStep;
    }
    return candidates;
}

void IntersectionAcceDecider::takePositions(Candidates& candidates)
{
    // Both lists run parallel to approaching: index k stands for the same vehicle in all three,
    // which the search in decide relies on.
    candidates.positions.clear();
    candidates.lengths.clear();
    for (IVehicle* vehicle : qAsConst(candidates.approaching)) {
        candidates.positions.append(vehiPosInLaneObj(vehicle));
        candidates.lengths.append(vehicle->length(Default));
    }
}

// Fills two lists. Approaching holds the vehicles on the lane connector, then at most one from the
// from-lane; bookkeeping holds all upstream vehicles within reach and those on the lane connector,
// whatever their route. The order in approaching matters: selfView and recordBlockingLeader take
// the element before a vehicle as the one ahead of it.
void IntersectionAcceDecider::collectCandidates(const LaneConnectorEntry& entry, Candidates& result)
{
    result.approaching.clear();
    result.bookkeeping.clear();
    if (entry.inRun && mbStepListsTaken) {
        // The list of a busy lane connector, found when it was marked.
        if (entry.ownListStep == mStep && entry.ownList)
            for (GVehicle* v : *entry.ownList)
                result.approaching.append(v);
    } else if (entry.item && entry.connectorItem) {
        const VehicleSupervisor::ListTables lists =
            mbStepListsTaken ? VehicleSupervisor::ListTables() : RunContext::vehicles().listTables();
        const auto& connectors = mbStepListsTaken ? mStepLists.laneConnectorVehicles : lists.laneConnectorVehicles;
        const auto connector = connectors.constFind(entry.connectorItem);
        if (connector != connectors.cend()) {
            const auto laneConnector = connector->constFind(entry.item);
            if (laneConnector != connector->cend())
                for (GVehicle* v : *laneConnector)
                    result.approaching.append(v);
        }
    }
    if (!entry.fromLane || entry.reach == 0.0) {
        result.bookkeeping = result.approaching;
        return;
    }
    // Upstream vehicles go first in the bookkeeping list, the last found first.
    const bool memoised = entry.fromLaneSlot >= 0 && entry.fromLaneSlot < mLaneMemos.size() && mStep != 0;
    StepVehicles& memo = memoised ? mLaneMemos[entry.fromLaneSlot] : mScratchLane;
    // Uses again the scan made by markBusyEntries or by another lane connector leaving the same
    // lane; another reach or lane length asks for a new one.
    if (!memoised || memo.upstreamStep != mStep || memo.upstreamReach != entry.reach ||
        memo.upstreamLaneLength != entry.fromLaneLength)
        scanUpstream(vehiclesOnLane(entry), entry.reach, entry.fromLaneLength, memo);
    // Appended element by element: the list keeps its own storage from step to step.
    result.bookkeeping.reserve(memo.upstream.size() + result.approaching.size());
    for (IVehicle* u : qAsConst(memo.upstream))
        result.bookkeeping.append(u);
    for (IVehicle* v : qAsConst(result.approaching))
        result.bookkeeping.append(v);
    IVehicle* nearest = memo.nearest;
    // The driving object is not null here, as scanUpstream passes over vehicles without one. Just
    // the vehicle nearest to the lane's end can join: if it is headed elsewhere, the one behind it
    // does not take its place.
    if (nearest && nearest->vehicleDriving()->tracingType() == 0 && headedFor(entry, nearest))
        result.approaching.append(nearest);
}

// Goes from the cheapest answer to the next. A sole lane connector needs no question; a vehicle
// with a route is matched by the id of its next road, one without by the lane connector it has
// chosen. The route names a connector, not a lane connector, so two lane connectors of one
// connector leaving the same lane both match. A link with the same id number is ruled out by
// isLink.
bool IntersectionAcceDecider::headedFor(const LaneConnectorEntry& entry, IVehicle* vehicle) const
{
    if (entry.leavingFromLane <= 1)
        return true;
    if (IRouting* routing = vehicle->routing()) {
        ISection* next = routing->nextRoad(entry.fromLink);
        return next && entry.listedByConnector && next->id() == entry.connectorId && !next->isLink();
    }
    if (VehicleDriving* driving = drivingOf(vehicle))
        return driving->roadAndSegm().mpLaneConnector == entry.item;
    return false;
}

// Copies from the list noted by markBusyEntries. A lane without a list from this step counts as
// empty.
const QVector<IVehicle*>& IntersectionAcceDecider::takeLaneVehicles(StepVehicles& memo)
{
    memo.step = mStep;
    memo.vehicles.clear();
    if (memo.laneListStep == mStep && memo.laneList)
        for (GVehicle* v : *memo.laneList)
            if (v->driver())
                memo.vehicles.append(v);
    return memo.vehicles;
}

// Keeps the vehicles whose distance to the lane's end is below reach and remembers the closest. On
// a lane of 100 with a reach of 30, vehicles at 60, 75 and 90 are 40, 25 and 10 from the end: the
// last two are kept and the one at 90 is the nearest. The reach and length used are stored too, so
// that collectCandidates can tell whether the result fits its entry.
void IntersectionAcceDecider::scanUpstream(const QVector<IVehicle*>& vehicles, double reach, double laneLength,
                                           StepVehicles& memo)
{
    memo.upstreamStep = mStep;
    memo.upstreamReach = reach;
    memo.upstreamLaneLength = laneLength;
    memo.upstream.clear();
    memo.nearest = nullptr;
    double nearestDist = laneLength;
    for (IVehicle* u : vehicles) {
        IVehicleDriving* driving = u->vehicleDriving();
        if (!driving)
            continue;
        const double toEnd = laneLength - driving->currDistanceInRoad(Default);
        if (toEnd < reach) {
            memo.upstream.append(u);
            if (toEnd < nearestDist) {
                nearestDist = toEnd;
                memo.nearest = u;
            }
        }
    }
    std::reverse(memo.upstream.begin(), memo.upstream.end());
}

// A vehicle enters with a count of 0 when it is slower than mrSlowSpeed and gains one at each
// later visit while still slow. Driving faster does not forget it at once: the entry goes when the
// vehicle is on a link lane other than the place where it was entered. A short roll forward on the
// same lane, or the way over the lane connector, keeps the count.
void IntersectionAcceDecider::updateWaitingState(const QVector<IVehicle*>& vehicles)
{
    for (IVehicle* q : vehicles) {
        const double speed = q->currSpeed(Default);
        auto it = mhWaitingState.find(q);
        if (it != mhWaitingState.end()) {
            if (speed > mrSlowSpeed) {
                if (q->roadIsLink() && static_cast<void*>(q->lane()) != it->laneObject)
                    mhWaitingState.erase(it);
            } else {
                ++it->steps;
            }
        } else if (speed < mrSlowSpeed) {
            void* where = q->roadIsLink() ? static_cast<void*>(q->lane()) : static_cast<void*>(q->laneConnector());
            mhWaitingState.insert(q, WaitingState{where, 0});
        }
    }
}

// Gives one axis for a lane and the lane connectors after it, with 0 at the start of the lane
// connector. On a lane 100 long a vehicle at 80 gets -20, and 5 into the lane connector it gets 5,
// so positions compare directly with the distances of crossing points. A vehicle that has not
// started gives 0, which is not kept.
double IntersectionAcceDecider::vehiPosInLaneObj(IVehicle* vehicle)
{
    if (!vehicle)
        return 0;
    // A vehicle stands on one lane object during a step, so its position is kept by vehicle.
    StepPosition* cached = &slotOf(vehicle)->position;
    if (cached->step == mStep && mStep != 0)
        return cached->position;
    if (!vehicle->isStarted())
        return 0;
    ILane* lane = vehicle->roadIsLink() ? vehicle->lane() : nullptr;
    ILaneConnector* laneConnector = lane ? nullptr : vehicle->laneConnector();
    if (!lane && !laneConnector)
        return 0;
    const double position = lane ? lane->distToStartPoint(vehicle->pos(Default), Default) - lane->length(Default)
                                 : laneConnector->distToStartPoint(vehicle->pos(Default), Default);
    *cached = StepPosition{mStep, position};
    return position;
}

double IntersectionAcceDecider::crossPointDistOnLaneConnector(const Online::CrossPoint& cp,
                                                              ILaneConnector* laneConnector)
{
    return laneConnector ? laneConnector->distToStartPoint(cp.mCrossPoint, Default) : 0.0;
}

bool IntersectionAcceDecider::onVirtualLane(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    return driving && driving->motion().virtualLaneIndex() >= 0;
}

// On a virtual lane the neighbours come from the virtual copy. gapToLeader chooses by the same
// test, so the leader and the gap belong together.
IVehicle* IntersectionAcceDecider::leaderOf(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    if (!driving)
        return nullptr;
    if (driving->motion().virtualLaneIndex() >= 0)
        return driving->neighbours().virtualCopy().mpFront;
    return vehicle->vehicleFront();
}

double IntersectionAcceDecider::gapToLeader(IVehicle* vehicle)
{
    VehicleDriving* driving = drivingOf(vehicle);
    // Without a driving object the gap is infinite, so no test for a short gap can succeed.
    if (!driving)
        return kInfinity;
    if (driving->motion().virtualLaneIndex() >= 0)
        return driving->neighbours().virtualCopy().mDistFront;
    return vehicle->vehiDistFront(Default);
}

// On a link lane the leader must already be on a lane connector leaving that very lane; a leader
// still on the link gives false and selfView turns to the candidate list. On a lane connector the
// leader must share it, or be on a lane object that comes from the same lane.
bool IntersectionAcceDecider::isLeaderOnSameApproach(IVehicle* vehicle)
{
    IVehicle* leader = leaderOf(vehicle);
    if (!leader)
        return false;
    if (vehicle->roadIsLink()) {
        ILaneConnector* leaderConnector = leader->roadIsLink() ? nullptr : leader->laneConnector();
        return leaderConnector && static_cast<ILaneObject*>(leaderConnector->fromLane()) == vehicle->laneObj();
    }
    ILaneObject* own = vehicle->laneObj();
    ILaneObject* other = leader->laneObj();
    if (own && own == other)
        return true;
    return own && other && own->fromLaneObject() == other->fromLaneObject();
}

// Time to cover x when the vehicle speeds up by kStartAcceleration to its desired speed and then
// holds it; b is the distance used for speeding up. From rest with a desired speed of 16, b is 256
// / 16 = 16: a distance of 24 takes 2 + 8 / 16 = 2.5 seconds, and a distance of 4 ends while
// speeding up, after sqrt(64) / 8 = 1 second. decide passes no negative x, as it returns earlier
// when either gap is below the margin.
double IntersectionAcceDecider::travelTime(IVehicle* vehicle, double x)
{
    IVehicleDriving* driving = vehicle ? vehicle->vehicleDriving() : nullptr;
    if (!driving)
        return 0;
    const double v = vehicle->currSpeed(Default);
    const double a = driving->desirSpeed(Default);
    // Already at or above the desired speed, the vehicle is taken to keep its speed. Standing with
    // a desired speed of 0 it never arrives, hence infinity instead of a division by zero.
    if (v >= a)
        return v > 0 ? x / v : kInfinity;
    const double b = (a * a - v * v) / (2 * kStartAcceleration);
    if (x >= b)
        return (a - v) / kStartAcceleration + (x - b) / a;
    return (std::sqrt(2 * kStartAcceleration * x + v * v) - v) / kStartAcceleration;
}

// Here distToEnd is measured from the crossing point to the end of the lane connector. A red lamp
// on a lane holds the vehicle while it is on that lane. Any other red lamp holds it when the lamp
// stands before the point: 30 from the end against 20 for the point.
bool IntersectionAcceDecider::isHeldByRedLamp(IVehicle* vehicle, double distToEnd)
{
    VehicleDriving* driving = drivingOf(vehicle);
    GSignalLamp* lamp = driving ? static_cast<GSignalLamp*>(driving->ahead().lamp()) : nullptr;
    if (!lamp || lamp->lampColor() != QColor(Qt::red))
        return false;
    ILaneObject* where = lamp->laneObject();
    if (where && where->isLane())
        return vehicle->laneObj() == where;
    return lamp->distToEnd() > distToEnd;
}

// ---- Rules ----

int IntersectionAcceDecider::remember(IVehicle* vehicle)
{
    // The wait table knows vehicles by number. Keeping the object beside the number for this step
    // spares vehicleById the way through the simulation interface.
    const long id = vehicle->id();
    StepVehicle& entry = mhStepVehicles[id];
    entry.step = mStep;
    entry.vehicle = vehicle;
    return static_cast<int>(id);
}

// A number not remembered in this step is asked of the simulation interface. The result can be
// null, so callers have to test it.
IVehicle* IntersectionAcceDecider::vehicleById(long id) const
{
    const auto found = mhStepVehicles.constFind(id);
    if (found != mhStepVehicles.cend() && found->step == mStep && found->vehicle)
        return found->vehicle;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->getVehicle(id) : nullptr;
}

// The record is made on first use, so merely asking for one puts the vehicle into the area's wait
// table; call it when there is something to note.
WaitEntry& IntersectionAcceDecider::recordOf(const QString& areaKey, IVehicle* vehicle)
{
    return mhAreaWaitTable[areaKey][remember(vehicle)];
}

// The same decision for a caller that holds just the record: entry and view are made on the spot.
// A crossing lane connector unknown to the run gets -1, which makes decide gather its vehicles
// itself.
bool IntersectionAcceDecider::decideAtCrossPoint(IVehicle* vehicle, const QVector<IVehicle*>& candidates,
                                                 const Online::CrossPoint& cp, const QString& areaKey)
{
    CrossPointEntry entry = makeCrossPointEntry(cp);
    entry.otherEntry = mhLaneConnectorIndex.value(cp.mpLaneConnector, -1);
    return decide(vehicle, selfView(vehicle, candidates, candidates.indexOf(vehicle)), entry, areaKey);
}

// The limit is the rear of the vehicle ahead on the axis of vehiPosInLaneObj. Positions mean the
// vehicle's middle: at -20 with a length of 4 the front is at -18, and a gap of 6 puts the limit
// at -12. Crossing points beyond it are left to the vehicle ahead. Without a leader on the same
// approach, the previous candidate sets the limit for a vehicle on a link and off any virtual
// lane.
IntersectionAcceDecider::SelfView IntersectionAcceDecider::selfView(IVehicle* vehicle,
                                                                    const QVector<IVehicle*>& candidates, int index)
{
    SelfView self;
    self.position = vehiPosInLaneObj(vehicle);
    self.length = vehicle->length(Default);
    if (isLeaderOnSameApproach(vehicle)) {
        self.limited = true;
        self.limit = self.position + self.length / 2 + gapToLeader(vehicle);
    } else if (index >= 1 && vehicle->roadIsLink() && !onVirtualLane(vehicle)) {
        IVehicle* ahead = candidates.at(index - 1);
        self.limited = true;
        self.limit = vehiPosInLaneObj(ahead) - ahead->length(Default) / 2;
    }
    return self;
}

// Returns true when the vehicle has to yield, after adding a yield target with its braking. It
// tests the rule first, then the vehicle's own place, then looks for the crossing vehicle and
// compares times last. Random numbers are drawn after all tests that can do without them, the time
// interval before the braking distance; moving a draw would change all later ones of the run.
bool IntersectionAcceDecider::decide(IVehicle* vehicle, const SelfView& self, const CrossPointEntry& cp,
                                     const QString& areaKey)
{
    using Provider = InteractionModelParameterProvider;
    ILaneConnector* own = cp.record.mpMainLaneConnector;
    ILaneConnector* other = cp.record.mpLaneConnector;
    const double dSelf = crossPointDist(cp.ownDistSlot, cp.record, own);
    const double pSelf = self.position;
    const double lSelf = self.length;
    const Provider::InteractionParam* rule = cp.rule;
    // The dontCare mark sets the priority aside, not the conflict: the earlier arrival then
    // decides, as with EqualRightOfWay. An IgnoreConflict that is in force ends the matter here.
    const bool considered = !rule || !rule->dontCare;
    const int priority = rule ? rule->priorityType : Provider::EqualRightOfWay;
    if (considered && priority == Provider::IgnoreConflict)
        return false;
    // The rear is past the point by more than the margin: at position 12 with length 4 and a
    // margin of 1.8 the value is 8.2, so a point at 8 is behind the vehicle.
    if (pSelf - lSelf / 2 - mrSafeMargin > dSelf)
        return false;
    if (self.limited && dSelf > self.limit)
        return false;

    const double dOther = crossPointDist(cp.otherDistSlot, cp.record, other);
    Candidates uncached;
    // Uses the step's shared candidates where the lane connector has an entry. Just one without an
    // entry is gathered into the local object, which lives as long as this call.
    const Candidates* crossing = &uncached;
    // An idle lane connector has no candidates: nobody to yield to.
    if (cp.otherEntry >= 0 && cp.otherEntry < mLaneConnectors.size() && isBusy(cp.otherEntry))
        crossing = &positionsOf(mLaneConnectors[cp.otherEntry]);
    else if (cp.otherEntry >= 0 && cp.otherEntry < mLaneConnectors.size())
        return false;
    else if (other) {
        collectCandidates(makeEntry(other), uncached);
        takePositions(uncached);
    }
    IVehicle* q = nullptr;
    double lQ = kInfinity;
    const int crossingCount = crossing->approaching.size();
    const double* positions = crossing->positions.constData();
    const double* lengths = crossing->lengths.constData();
    // Chooses the crossing vehicle whose front is closest to the point, leaving out those already
    // past it. The distance can be negative: a vehicle of length 4 at 10 has its front 3 beyond a
    // point at 9 while still covering it, and it comes before any vehicle that has yet to arrive.
    for (int k = 0; k < crossingCount; ++k) {
        const double position = positions[k];
        const double length = lengths[k];
        if (position - length / 2 - mrSafeMargin > dOther)
            continue;
        const double front = dOther - position - length / 2;
        if (!q || front < lQ) {
            q = crossing->approaching.at(k);
            lQ = front;
        }
    }
    if (!q)
        return false;
    // Free distance from the vehicle's front to the point. Below the margin it can no longer stop
    // short with that margin, so it goes on.
    const double g = dSelf - pSelf - lSelf / 2;
    if (g < mrSafeMargin)
        return false;
    // The crossing vehicle covers the point or is about to, so priority and arrival times no
    // longer matter. No time interval is drawn on this way, and decide raises count for this kind
    // of yield alone.
    if (lQ < mrSafeMargin) {
        WaitEntry& record = recordOf(areaKey, vehicle);
        record.yieldTargets.append({remember(q), stopDecel(detailOf(cp, vehicle, q), vehicle, g)});
        ++record.count;
        return true;
    }

    // Times at which each vehicle reaches and clears the point. With g = 10, a length of 4 and a
    // margin of 1.8 the distances are 8.2 to arrive and 4 + 3.6 + 10 = 17.6 to clear. A vehicle
    // held by a red lamp before the point keeps infinity for both.
    double tInSelf = kInfinity, tOutSelf = kInfinity;
    if (!isHeldByRedLamp(vehicle, own->length(Default) - dSelf)) {
        tInSelf = travelTime(vehicle, g - mrSafeMargin);
        tOutSelf = travelTime(vehicle, lSelf + 2 * mrSafeMargin + g);
    }
    double tInQ = kInfinity, tOutQ = kInfinity;
    if (!isHeldByRedLamp(q, other->length(Default) - dOther)) {
        tInQ = travelTime(q, lQ - mrSafeMargin);
        tOutQ = travelTime(q, q->length(Default) + 2 * mrSafeMargin + lQ);
    }
    // The value -1 stands for overlapping times. If the vehicle needs the point from 5 to 8 and
    // the other from 1 to 3, the gap is 2; if the other needs it from 2 to 6, it stays -1. When
    // one of the two is held by a lamp the gap is infinite and nobody yields; when both are,
    // neither comparison holds and it stays -1.
    double timeGap = -1;
    if (tInSelf > tOutQ)
        timeGap = tInSelf - tOutQ;
    else if (tInQ > tOutSelf)
        timeGap = tInQ - tOutSelf;

    const InteractionDetailParam* detail = detailOf(cp, vehicle, q);
    // One draw of the run's generator per decision, as the braking distance below takes another.
    const double safeInterval = detail ? mpParamProvider->generateRandomKey(detail->safeTimeInterval) : 0.0;
    const double patience = detail ? detail->patienceFactor : 1.0;
    const auto waiting = mhWaitingState.constFind(vehicle);
    const int waitedSteps = waiting == mhWaitingState.cend() ? 0 : waiting->steps;
    // Waiting shortens the required interval unless patience is 1. After 1200 counted steps growth
    // is e, about 2.72; with a patience of 0.5 shrink is 1 - 1.72 * 0.5 = 0.14, so an interval of
    // 3 seconds falls to about 0.42. The floor of 0 below stops it from turning negative after
    // long waits; overlapping times, with their -1, still count as a conflict then.
    const double growth = std::exp(waitedSteps * 0.05 / 60);
    const double shrink = 1 - (growth - 1) * (1 - patience);
    const double required = std::max(shrink, 0.0) * safeInterval;
    if (timeGap >= required)
        return false;

    bool yields = true;
    // The from-lane with the smaller id is the first one. Between lanes 3 and 7 under
    // FirstHasPriority the vehicle from 3 drives on and the one from 7 yields; FirstYields turns
    // this round. A priority outside the enumeration leaves yields true.
    if (considered) {
        const long g1 = own->fromLane() ? own->fromLane()->id() : 0;
        const long j1 = other->fromLane() ? other->fromLane()->id() : 0;
        switch (priority) {
        case Provider::FirstHasPriority:
            yields = g1 >= j1;
            break;
        case Provider::FirstYields:
            yields = g1 < j1;
            break;
        case Provider::IgnoreConflict:
            yields = false;
            break;
        case Provider::EqualRightOfWay:
            // Written as a negation so that equal times, also two infinite ones, make the vehicle
            // yield.
            yields = !(tInSelf < tInQ);
            break;
        default:
            break;
        }
    } else {
        yields = !(tInSelf < tInQ);
    }
    if (!yields)
        return false;
    recordOf(areaKey, vehicle).yieldTargets.append({remember(q), stopDecel(detail, vehicle, g)});
    return true;
}

double IntersectionAcceDecider::stopDecelBeforeCrossPoint(const Online::CrossPoint& cp, IVehicle* vehicle,
                                                          IVehicle* other, double dist)
{
    return stopDecelBeforeCrossPoint(InteractionModelParameterProvider::getCrossPointId(cp), vehicle, other, dist);
}

// Looks the details up by key, so it also serves callers that have no entry of the run. A missing
// vehicle gives 0, that is no braking.
double IntersectionAcceDecider::stopDecelBeforeCrossPoint(const CrossPointId& key, IVehicle* vehicle, IVehicle* other,
                                                          double dist)
{
    if (!vehicle || !other)
        return 0;
    return stopDecel(mpParamProvider->detailOf(key, vehicle->vehicleTypeCode(), other->vehicleTypeCode()), vehicle,
                     dist);
}

// The order of the two vehicles counts: solutions are kept per ordered pair, with the deciding
// vehicle's type first.
const InteractionDetailParam* IntersectionAcceDecider::detailOf(const CrossPointEntry& cp, IVehicle* vehicle,
                                                                IVehicle* other) const
{
    return InteractionModelParameterProvider::detailIn(cp.solution, vehicle->vehicleTypeCode(),
                                                       other->vehicleTypeCode());
}

// Steady braking that ends after the distance d. The drawn braking distance sets the stopping
// place if it exceeds the margin and fits into dist; otherwise the vehicle stops the margin and
// mrExtraStop short. A speed of 10 with dist 22 and braking 2 gives d = 20 and -100 / 40 = -2.5.
// With no room left the answer is 0. The draw comes first, so a call with details uses one random
// number whatever it returns.
double IntersectionAcceDecider::stopDecel(const InteractionDetailParam* detail, IVehicle* vehicle, double dist)
{
    const double braking = m2p(detail ? mpParamProvider->generateRandomKey(detail->safeBrakingDist) : 2.0);
    double d = dist - mrSafeMargin - mrExtraStop;
    if (braking > mrSafeMargin && dist - braking >= 0)
        d = dist - braking;
    if (d <= 0)
        return 0;
    const double v = vehicle->currSpeed(Default);
    return -v * v / (2 * d);
}

void IntersectionAcceDecider::recordBlockingLeader(IVehicle* vehicle, const QVector<IVehicle*>& candidates,
                                                   const QString& areaKey)
{
    recordBlockingLeader(vehicle, candidates, candidates.indexOf(vehicle), areaKey);
}

// Notes a wait target when the vehicle ahead has nearly stopped and is closer than mrBlockingGap.
// If a leader is known it alone is judged, and a moving one ends the method without a look at the
// list. The previous candidate stands in just for a vehicle without a leader that is off any
// virtual lane.
void IntersectionAcceDecider::recordBlockingLeader(IVehicle* vehicle, const QVector<IVehicle*>& candidates, int index,
                                                   const QString& areaKey)
{
    if (IVehicle* leader = leaderOf(vehicle)) {
        if (leader->currSpeed(Default) < mrStoppedSpeed && gapToLeader(vehicle) < mrBlockingGap)
            recordOf(areaKey, vehicle).waitTarget = remember(leader);
        return;
    }
    if (onVirtualLane(vehicle))
        return;
    if (index < 1)
        return;
    IVehicle* ahead = candidates.at(index - 1);
    if (ahead->currSpeed(Default) < mrStoppedSpeed && vehiPosInLaneObj(ahead) - vehiPosInLaneObj(vehicle) -
                                                              ahead->length(Default) / 2 -
                                                              vehicle->length(Default) / 2 <
                                                          mrBlockingGap)
        recordOf(areaKey, vehicle).waitTarget = remember(ahead);
}

// ---- Imposed accelerations and the workers' answer ----

void IntersectionAcceDecider::applyImposedAcce()
{
    // A record can hold a wait target, yield targets or both. The braking behind the leader is
    // written first and the hardest yield replaces it if it is harder: with -3 for the leader and
    // yields of -2 and -5, the vehicle ends with -5. A waitTarget of -1 means none.
    for (auto area = mhAreaWaitTable.cbegin(); area != mhAreaWaitTable.cend(); ++area)
        for (auto entry = area->cbegin(); entry != area->cend(); ++entry) {
            IVehicle* vehicle = vehicleById(entry.key());
            if (!vehicle)
                continue;
            if (entry->waitTarget != -1) {
                IVehicle* leader = vehicleById(entry->waitTarget);
                if (!leader)
                    continue;
                // Measures as recordBlockingLeader did when it set the target: the leader's own
                // gap if there is a leader, otherwise the distance between the two bodies.
                const double gap = leaderOf(vehicle) ? gapToLeader(vehicle)
                                                     : vehiPosInLaneObj(leader) - vehiPosInLaneObj(vehicle) -
                                                           leader->length(Default) / 2 - vehicle->length(Default) / 2;
                double acce;
                // Stops mrStopGap behind the leader: with a gap of 22, a stop gap of 2 and a speed
                // of 10 the braking is -100 / 40 = -2.5.
                if (gap - mrStopGap > 0) {
                    const double v = vehicle->currSpeed(Default);
                    acce = -v * v / (2 * (gap - mrStopGap));
                } else {
                    // Too close to stop short of the gap: the hardest braking the vehicle has,
                    // never an infinite value that would reach its speed.
                    acce = -std::abs(vehicle->maxDece());
                }
                imposeAcce(vehicle, acce, 1);
            }
            if (!entry->yieldTargets.isEmpty()) {
                // Braking values are negative, so the smallest is the hardest.
                const auto strongest =
                    std::min_element(entry->yieldTargets.cbegin(), entry->yieldTargets.cend(),
                                     [](const YieldTarget& a, const YieldTarget& b) { return a.value < b.value; });
                const StepAcce* imposed = imposedOn(vehicle);
                if (!imposed || imposed->imposed.acce > strongest->value)
                    imposeAcce(vehicle, strongest->value, 2);
            }
        }
}

// Kind 1 is braking behind a leader, kind 2 yielding; calcAcce reads it to choose the colour.
// slotOf can replace the slot table, so this is no call for a worker.
void IntersectionAcceDecider::imposeAcce(IVehicle* vehicle, double acce, int kind)
{
    StepAcce& entry = slotOf(vehicle)->acce;
    entry.step = mStep;
    entry.imposed = ImposedAcce{acce, kind};
}

// A value from an earlier step counts as none, which is why nothing has to be wiped between steps.
// It looks up without inserting, so workers may ask it for vehicles that have no slot.
const IntersectionAcceDecider::StepAcce* IntersectionAcceDecider::imposedOn(IVehicle* vehicle) const
{
    const VehicleSlot* slot = findSlot(vehicle);
    return slot && slot->acce.step == mStep ? &slot->acce : nullptr;
}

QHash<IVehicle*, IntersectionAcceDecider::ImposedAcce> IntersectionAcceDecider::imposedAccelerations() const
{
    QHash<IVehicle*, ImposedAcce> current;
    for (size_t i = 0; i < mVehicleSlotCapacity; ++i) {
        const VehicleSlot& slot = mVehicleSlots[i];
        if (IVehicle* vehicle = slot.vehicle.load(std::memory_order_relaxed))
            if (slot.acce.step == mStep)
                current.insert(vehicle, slot.acce.imposed);
    }
    return current;
}

namespace {
size_t slotHash(const IVehicle* vehicle)
{
    // Heap objects are aligned, so the lowest bits of the address hardly differ and are dropped.
    // The unsigned product wraps, and the shift brings its better mixed upper bits to where the
    // mask takes them.
    const quint64 bits = reinterpret_cast<quintptr>(vehicle);
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}
} // namespace

// Linear probing: the search ends at the first empty slot. That holds because keys are not taken
// out singly; the table is cleared or rebuilt as a whole. The mask needs a capacity that is a
// power of two.
IntersectionAcceDecider::VehicleSlot* IntersectionAcceDecider::findSlot(IVehicle* vehicle) const
{
    if (mVehicleSlotCapacity == 0)
        return nullptr;
    const size_t mask = mVehicleSlotCapacity - 1;
    for (size_t i = slotHash(vehicle) & mask, probes = 0; probes < mVehicleSlotCapacity; i = (i + 1) & mask, ++probes) {
        IVehicle* key = mVehicleSlots[i].vehicle.load(std::memory_order_relaxed);
        if (key == vehicle)
            return &mVehicleSlots[i];
        if (!key)
            return nullptr;
    }
    return nullptr;
}

// Workers call this at the same time, so it never grows the table. Once three quarters are taken,
// 3072 of 4096, it still finds known vehicles but adds no new one, and callers have to be ready
// for null.
IntersectionAcceDecider::VehicleSlot* IntersectionAcceDecider::insertSlot(IVehicle* vehicle)
{
    if (mVehicleSlotCapacity == 0)
        return nullptr;
    // Kept at most three quarters full, so that probing stays short for the workers.
    if (mVehicleSlotCount.load(std::memory_order_relaxed) * 4 >= mVehicleSlotCapacity * 3)
        return findSlot(vehicle);
    const size_t mask = mVehicleSlotCapacity - 1;
    for (size_t i = slotHash(vehicle) & mask, probes = 0; probes < mVehicleSlotCapacity; i = (i + 1) & mask, ++probes) {
        IVehicle* key = mVehicleSlots[i].vehicle.load(std::memory_order_relaxed);
        // The exchange lets one thread claim the empty slot. The loser finds the winner's key in
        // key, so the test below notices when the slot now belongs to this very vehicle; otherwise
        // probing goes on.
        if (!key && mVehicleSlots[i].vehicle.compare_exchange_strong(key, vehicle, std::memory_order_relaxed)) {
            mVehicleSlotCount.fetch_add(1, std::memory_order_relaxed);
            return &mVehicleSlots[i];
        }
        if (key == vehicle)
            return &mVehicleSlots[i];
    }
    return nullptr;
}

IntersectionAcceDecider::VehicleSlot* IntersectionAcceDecider::slotOf(IVehicle* vehicle)
{
    if (VehicleSlot* slot = findSlot(vehicle))
        return slot;
    // Growing at half full keeps the following insert below its three-quarter bound, so callers
    // here use the result without a test. It also makes earlier slot pointers invalid, which
    // confines this method to times when no worker drives.
    if (mVehicleSlotCount.load(std::memory_order_relaxed) * 2 >= mVehicleSlotCapacity)
        growSlots(std::max<size_t>(mVehicleSlotCapacity * 2, kInitialVehicleSlots));
    return insertSlot(vehicle);
}

// Each key is placed anew because its place depends on the capacity. Position, acceleration and
// flag move with it, so what was stored in the current step stays good. The capacity must be a
// power of two and large enough to keep the old keys under insertSlot's bound, since its result is
// used untested.
void IntersectionAcceDecider::growSlots(size_t capacity)
{
    std::unique_ptr<VehicleSlot[]> old = std::move(mVehicleSlots);
    const size_t oldCapacity = mVehicleSlotCapacity;
    mVehicleSlots.reset(new VehicleSlot[capacity]);
    mVehicleSlotCapacity = capacity;
    mVehicleSlotCount.store(0, std::memory_order_relaxed);
    for (size_t i = 0; i < oldCapacity; ++i)
        if (IVehicle* vehicle = old[i].vehicle.load(std::memory_order_relaxed)) {
            VehicleSlot* slot = insertSlot(vehicle);
            slot->position = old[i].position;
            slot->acce = old[i].acce;
            slot->flag.store(old[i].flag.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
}

void IntersectionAcceDecider::clearSlots()
{
    // The capacity falls to 0 together with the array; findSlot and insertSlot test it before they
    // touch a slot.
    mVehicleSlots.reset();
    mVehicleSlotCapacity = 0;
    mVehicleSlotCount.store(0, std::memory_order_relaxed);
}

void IntersectionAcceDecider::flagChangedAcce(IVehicle* vehicle, bool answered)
{
    // The property is written only when it changes: the vehicle's property table is cold memory
    // for a worker, and the answer stays the same for most vehicles from step to step.
    const long id = vehicle->id();
    VehicleSlot* slot = id >= 0 ? insertSlot(vehicle) : nullptr;
    // Packs the id and the answer into one word: id 5 gives 23 when answered and 22 when not. The
    // added 2 keeps the word above 0 even for id 0. With the id inside, an object that comes back
    // as another vehicle has its property written again. A negative id or a full table leaves no
    // slot, and the property is then written each time.
    const quint64 word = static_cast<quint64>(id) * 4 + 2 + (answered ? 1 : 0);
    if (slot && slot->flag.load(std::memory_order_relaxed) == word)
        return;
    vehicle->setOtherProperty(VehicleOtherPropertyType::IntersectionAcceDeciderChangeAcce, answered);
    if (slot)
        slot->flag.store(word, std::memory_order_relaxed);
}

// Hands out what applyImposedAcce stored in this step. When it returns false, acce is left as the
// caller passed it.
bool IntersectionAcceDecider::calcAcce(IVehicle* vehicle, double& acce)
{
    if (!vehicle || !mbEnableInteraction)
        return false;
    QString color;
    bool answered = false;
    const StepAcce* imposed = imposedOn(vehicle);
    if (imposed) {
        acce = imposed->imposed.acce;
        answered = true;
        if (mbShowColors)
            color = vehicle->roadIsLink()
                        ? QStringLiteral("#4b5cc4")
                        : (imposed->imposed.kind == 1 ? QStringLiteral("#880000") : QStringLiteral("#EE0000"));
    } else if (mbShowColors && !vehicle->roadIsLink() && deadlockVictims().count(static_cast<int>(vehicle->id()))) {
        color = QStringLiteral("#000000");
    }
    if (!color.isEmpty()) {
        setDebugColor(vehicle, color);
    } else if (mRecoloredCount.load(std::memory_order_acquire) > 0) {
        // The set holds vehicles recoloured in earlier steps only (one thread answers a vehicle
        // in a step), so an empty set spares every worker the lock.
        QMutexLocker lock(&mMutex);
        // remove tells whether the vehicle was in the set, so its colour is put back once and not
        // in every later step.
        if (mhRecoloredVehis.remove(vehicle)) {
            mRecoloredCount.store(mhRecoloredVehis.size(), std::memory_order_release);
            const QVariant stored = vehicle->otherProperty(VehicleOtherPropertyType::VehicleOriginalColor);
            const QColor original = stored.canConvert<QColor>() ? stored.value<QColor>() : QColor();
            vehicle->setColor(original.name());
        }
    }
    if (answered) {
        if (IVehicleDriving* driving = vehicle->vehicleDriving())
            driving->setFollowingType(1, 0, nullptr);
    }
    flagChangedAcce(vehicle, answered);
    return answered;
}

void IntersectionAcceDecider::setDebugColor(IVehicle* vehicle, const QString& color)
{
    if (!mbShowColors)
        return;
    QMutexLocker lock(&mMutex);
    // The original colour is saved when the vehicle enters the set and not again: later its
    // current colour is already a debug colour, and saving that would lose the original.
    if (!mhRecoloredVehis.contains(vehicle)) {
        mhRecoloredVehis.insert(vehicle);
        mRecoloredCount.store(mhRecoloredVehis.size(), std::memory_order_release);
        if (GVehicle* g = GVehicle::iToGVehicle(vehicle))
            vehicle->setOtherProperty(VehicleOtherPropertyType::VehicleOriginalColor, QVariant(QColor(g->color())));
    }
    vehicle->setColor(color);
}
