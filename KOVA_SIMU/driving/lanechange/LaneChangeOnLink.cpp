// Lane changes towards the target lane on a link: the target lanes the route continues from and
// the difference to them, the distance left for the change, the decision step that the tracing
// type runs on a link (changes towards the target lane first, free changes on a target lane)
// and the test whether staying behind a queue on the target lane is still reasonable. Runs in the
// worker thread that drives the vehicle.
#include "LaneChangeOnLink.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "CautionReactions.h"
#include "CustomerSimulator.h"
#include "DrivingPluginCalls.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "ISection.h"
#include "KovaGlobalNumeric.h"
#include "KovaGlobals.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "LaneChanger.h"
#include "LaneTypes.h"
#include "MotionState.h"
#include "NeighborVehicle.h"
#include "NetUnits.h"
#include "OtherVehicle.h"
#include "PluginPart.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SpecialWords.h"
#include "Vehicle.h"

namespace vdtl {
inline double m2p(double metres)
{
    return RunContext::metresToPixels(metres);
}

GLane* laneOf(GLink* link, int index)
{
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

IModelSimu* modelSimu()
{
    return RunContext::modelSimulator();
}

int laneCount(GLink* link)
{
    return link ? link->mlGLane.size() : 0;
}
} // namespace vdtl

double lanechange::LaneChangeOnLink::length() const
{
    return mOwn.record ? mOwn.record->mLength : 0;
}

bool lanechange::LaneChangeOnLink::isMotor() const
{
    return mOwn.record && mOwn.record->mWidth > RunContext::metresToPixels(1.5);
}

bool lanechange::LaneChangeOnLink::isBus() const
{
    return mOwn.vehicle && mOwn.vehicle->busLine();
}

cautions::CautionReactions::Vehicle lanechange::LaneChangeOnLink::cautionVehicle() const
{
    cautions::CautionReactions::Vehicle v;
    static_cast<cautions::CautionReactions::VehicleAsks&>(v) = mOwn.cautionAsks;
    v.typeCode = mOwn.record ? mOwn.record->mVehicleType.vehicleTypeCode : 0;
    v.length = length();
    v.laneNumber = mOwn.motion->laneNumber();
    v.targetLaneDiff = mOwn.change->targetLaneDiff();
    // The road as any thread reads it alone (the stepping thread, its only writer, gets the same).
    v.road = mOwn.motion->roadAlone();
    v.routeTargetLanes = mOwn.routeTargetLanes;
    return v;
}

cautions::CautionReactions lanechange::LaneChangeOnLink::zoneCautions() const
{
    return cautions::CautionReactions(mOwn.vehicle ? mOwn.vehicle->v2xDynaInfo() : nullptr);
}

bool lanechange::LaneChangeOnLink::judgeIfOnTargetLaneByVehiType(GLane* lane) const
{
    const long code = mOwn.record ? mOwn.record->mVehicleType.vehicleTypeCode : 0;
    const bool nonMotor = code == 5 || code == 6 || code == 7;
    const QString& type = lanetypes::of(lane);
    if (lanetypes::is(type, gSpecialWords.lanes.mMixedLane))
        return true;
    if (lanetypes::is(type, gSpecialWords.lanes.mNonMotorizedLane))
        return nonMotor;
    if (lanetypes::is(type, gSpecialWords.lanes.mMotorizedLane))
        return !nonMotor;
    if (lanetypes::is(type, gSpecialWords.lanes.mBusLane))
        return mOwn.record && mOwn.record->mVehicleType.vehicleTypeName.contains(gSpecialWords.vehicles.mBus);
    return true;
}

void lanechange::LaneChangeOnLink::judgeIfOnTargetLane(RoadAndSegmIndex& index, const OnLinkStep& step,
                                                       OnLinkAsks& asks)
{
    judgeTargetLanes(index, step, asks, asks.toEnd());
}

bool lanechange::LaneChangeOnLink::judgeTargetLanes(RoadAndSegmIndex& index, const OnLinkStep& step, OnLinkAsks& asks,
                                                    double toEnd)
{
    using vdtl::m2p;
    const MotionState& motion = *mOwn.motion;
    LaneChanger& change = *mOwn.change;
    CustomerSimulator* plugin = mOwn.plugin->simulator();
    GLink* link = runimage::gLink(index.mpRoad);
    IVehicle* self = mOwn.vehicle;
    const double L = length();
    const double p = motion.distanceInRoad();
    const bool bus = isBus();
    bool calledOut = false;
    // 1. Lanes the plug-ins close to the vehicle.
    QList<int> limited;
    if (link) {
        if (plugin && mOwn.plugin->overrides(SimulatorHook::calcLimitedLaneNumber)) {
            limited = plugin->calcLimitedLaneNumber(self);
            calledOut = true;
        }
        if (IModelSimu* model = vdtl::modelSimu()) {
            limited.append(model->calcLimitedLaneNumber(self));
            calledOut = true;
        }
        // The lanes the event zones close take the place of an empty list, or are added unless
        // the vehicle is cloud-checked.
        if (limited.isEmpty()) {
            limited = zoneCautions().re_calcLimitedLaneNumber(cautionVehicle());
        } else if (!(mOwn.vehicle && mOwn.vehicle->isCloudChecked())) {
            for (int lane : zoneCautions().re_calcLimitedLaneNumber(cautionVehicle()))
                if (!limited.contains(lane))
                    limited.append(lane);
        }
        // Not on an empty list: its begin() would allocate a list of its own in every step.
        if (limited.size() > 1)
            std::sort(limited.begin(), limited.end());
    }
    if (limited.isEmpty()) {
        // 2.1 Lanes closed to the vehicle type, noted near the start of the link.
        if (p < m2p(50) && change.typeClosedLanes().isEmpty())
            for (int i = 0; link && i < link->mlGLane.size(); ++i)
                if (!judgeIfOnTargetLaneByVehiType(link->mlGLane.at(i)))
                    change.noteTypeClosedLane(i);
        if (toEnd > m2p(50)) {
            // More than 50 m before the end: the lanes closed to the type leave the target lanes (all open
            // lanes when there were none), and are forgotten again when that would leave no target lane.
            change.leaveTypeClosedLanes(vdtl::laneCount(link));
            if (bus && step.station) {
                const int n = step.station->laneNumber();
                if (step.toStation < (motion.laneNumber() - n + 2) * m2p(30))
                    change.addTargetLane(n - 1);
            }
        } else if (toEnd < m2p(50) && mOwn.routeTargetLanes && !mOwn.routeTargetLanes->isEmpty()) {
            // 2.3 Near the end the route's own target lanes hold again.
            change.takeRouteTargets(*mOwn.routeTargetLanes);
            asks.routeTargetsTaken();
        }
    } else {
        // The lanes closed by the plug-in or the zones leave the target lanes; when none would remain, every
        // open lane is a target.
        change.closeLanes(limited, vdtl::laneCount(link));
    }

    // 4. The difference to the target lane.
    int d = 0;
    const double b = toEnd - L / 2;
    bool decided = false;
    if (bus && step.station) {
        const int stationLane = step.station->laneNumber() - 1;
        if (change.keepsToTargets(stationLane)) {
            d = stationLane - motion.laneNumber();
            decided = true;
        }
    } else if (bus) {
        if (b > m2p(100) && link) {
            for (int i = 0; i < link->mlGLane.size(); ++i)
                if (lanetypes::isBusLane(link->mlGLane.at(i))) {
                    d = i - motion.laneNumber();
                    break;
                }
        }
        decided = true;
    }
    if (!decided && mOwn.vehicle && mOwn.vehicle->isCommercialVehicle()) {
        long k = -1;
        if (IModelSimu* model = vdtl::modelSimu()) {
            calledOut = true;
            if (model->shouldHookUpPedestrian(self, k) && k != -1) {
                d = int(k) - motion.laneNumber();
                change.setTargetLanes({int(k)});
                decided = true;
            }
        }
    }
    if (!decided) {
        const bool onBusLane = link && lanetypes::isBusLane(vdtl::laneOf(link, motion.laneNumber()));
        const QList<int>& targets = change.targetLanes();
        const bool lacking = !change.keepsToTargets(motion.laneNumber());
        if (asks.followsRoute() || bus || !link || !onBusLane) {
            if (lacking) {
                const int t = change.distanceToNearestTarget(motion.laneNumber());
                const bool hasLeft = change.isTargetLane(motion.laneNumber() + t);
                const bool hasRight = change.isTargetLane(motion.laneNumber() - t);
                int chosen = targets.first();
                if (hasLeft != hasRight) {
                    chosen = hasLeft ? motion.laneNumber() + t : motion.laneNumber() - t;
                } else if (targets.size() > 1) {
                    const NeighborVehicle nb = asks.storedNeighbours();
                    int side = 0; // 1 left, -1 right
                    if (nb.mpLFront && nb.mpRFront)
                        side = nb.mDistLFront > nb.mDistRFront ? 1 : nb.mDistLFront < nb.mDistRFront ? -1 : 0;
                    else if (nb.mpLFront)
                        side = 1;
                    else if (nb.mpRFront)
                        side = -1;
                    if (side == 1 && hasLeft)
                        chosen = motion.laneNumber() + t;
                    else if (side == -1 && hasRight)
                        chosen = motion.laneNumber() - t;
                }
                d = chosen - motion.laneNumber();
            }
        } else if (lacking) {
            const long batch = mOwn.vehicle ? mOwn.vehicle->currBatchNumber() : 0;
            d = targets.at(int(batch % targets.size())) - motion.laneNumber();
        }
    }
    change.setTargetLaneDiff(d);
    return calledOut;
}

double lanechange::LaneChangeOnLink::distChangeLaneSafe(GBusStation* station, OnLinkAsks& asks)
{
    bool calledOut = false;
    return safeChangeDistance(station, asks, nullptr, calledOut);
}

double lanechange::LaneChangeOnLink::safeChangeDistance(GBusStation* station, OnLinkAsks& asks, const double* toEnd,
                                                        bool& calledOut)
{
    using vdtl::m2p;
    LaneChanger& change = *mOwn.change;
    CustomerSimulator* plugin = mOwn.plugin->simulator();
    const double previous = change.safeChangeDistance();
    const double L = length();
    const int d = std::abs(change.targetLaneDiff());
    IVehicle* self = mOwn.vehicle;
    double safe = 0;
    if (isBus() && station) {
        // 1. A bus towards its station.
        safe = station->distance() - mOwn.motion->distanceInRoad() - m2p(10) - L / 2 - d * L * 3.5;
        if (safe < 0)
            safe = m2p(1);
    } else {
        // 2. The distance to the end, or to an event ahead.
        double D = toEnd ? *toEnd : asks.toEnd();
        if (plugin && mOwn.plugin->overrides(SimulatorHook::calcDistToEventObj)) {
            calledOut = true;
            DrivingPluginCalls::askBothForms(
                D, RunContext::scale(), [&](double& x) { return plugin->calcDistToEventObj(self, x); },
                [&](double& x, UnitOfMeasure* unit) { return plugin->calcDistToEventObj(self, x, unit); });
        }
        const bool cloud = mOwn.vehicle && mOwn.vehicle->isCloudChecked();
        double zone = 0;
        if (!cloud && zoneCautions().re_calcDistToEventObj(zone) && zone < D)
            D = zone;
        safe = D - L / 2 - std::min(d, 2) * L * 3.5;
        if (IModelSimu* model = vdtl::modelSimu()) {
            calledOut = true;
            double lowered = safe;
            if (model->calcChangeLaneSafeDist(self, lowered) && lowered < safe)
                safe = lowered;
        }
        if (plugin && mOwn.plugin->overrides(SimulatorHook::calcChangeLaneSafeDist)) {
            calledOut = true;
            DrivingPluginCalls::askBothForms(
                safe, RunContext::scale(), [&](double& x) { return plugin->calcChangeLaneSafeDist(self, x); },
                [&](double& x, UnitOfMeasure* unit) { return plugin->calcChangeLaneSafeDist(self, x, unit); });
        }
        double zoneSafe = 0;
        if (!cloud && zoneCautions().re_calcChangeLaneSafeDist(cautionVehicle(), zoneSafe) && zoneSafe < safe)
            safe = zoneSafe;
    }
    change.setSafeChangeDistance(safe);
    // 3. A failed attempt with room again: the next road is chosen anew.
    if (previous < 0 && safe > m2p(100)) {
        asks.chooseNextRoad();
        calledOut = true;
    }
    return change.safeChangeDistance();
}

bool lanechange::LaneChangeOnLink::judgeChangeLaneFront(GVehicle* front, double& gap, OnLinkAsks& asks)
{
    using vdtl::m2p;
    if (!front || !front->driver())
        return false;
    const MotionState& motion = *mOwn.motion;
    const LaneChanger& change = *mOwn.change;
    const NeighborVehicle nb = asks.storedNeighbours();
    const double L = length();
    const double v = std::max(motion.speed(), 0.01);
    const double b = asks.toEnd() - L / 2;
    const int d = std::abs(change.targetLaneDiff());
    const double S = std::min(change.safeChangeDistance(), m2p(100));
    const double L3 = 3 * L;
    const QPointF own(motion.x(), motion.y());
    auto lengthOf = [](GVehicle* x) { return x->vehicleRecord() ? x->vehicleRecord()->mLength : 0; };
    // Whether the own leader, given the time the vehicle needs for distance, still stands beyond
    // the reach (px) ahead.
    auto leaderTest = [&](double distance, double reach) {
        GVehicle* leader = nb.mpFront;
        if (!leader)
            return false;
        return lengthOf(leader) / 2 + nb.mSpeedFront * (distance / v) + nb.mDistFront > reach;
    };
    ISection* road = asks.road();
    // 1. Walk the queue on the target lane from its vehicle beside this one.
    double r = -1000;
    bool walked = false;
    QList<GVehicle*> visited;
    for (GVehicle* x = front; x && x->driver();) {
        if (!x->isStarted() || othervehicle::position(x).mpRoad != road)
            break;
        if (othervehicle::speed(x) < RunContext::metresToPixels(5 / 3.6) && othervehicle::distFront(x) > L3) {
            // The end of a slow queue with room ahead of it.
            gap = QLineF(own, othervehicle::point(x)).length() - L / 2 - lengthOf(x) / 2;
            const double e = gap + lengthOf(x);
            if (S < e + L3)
                return false;
            if (e + L3 < nb.mDistFront)
                return true;
            if (!nb.mpFront)
                return false;
            return leaderTest(e, gap);
        }
        visited.append(x);
        GVehicle* next = othervehicle::leader(x);
        if (!next || !next->driver() || othervehicle::position(next).mpRoad != road)
            break;
        const double f = QLineF(own, othervehicle::point(next)).length();
        if (f <= r) {
            walked = true;
            break;
        }
        if (visited.contains(next))
            break;
        r = f;
        x = next;
    }
    // A queue walked to its end: a target gap ahead of it, or the leader's own test at that distance.
    if (walked) {
        if (r < nb.mDistFront)
            return true;
        if (nb.mpFront)
            return leaderTest(r, r);
    }
    // 3. Fallback.
    if (b > m2p(100) && change.safeChangeDistance() < nb.mDistFront)
        return true;
    if (nb.mpFront && b > d * m2p(250)) {
        if (motion.speed() < 2 * nb.mSpeedFront)
            return true;
        if (motion.speed() < 4 * nb.mSpeedFront)
            return nb.mpFront->driver() && othervehicle::distFront(nb.mpFront) > m2p(500);
    }
    return false;
}

int lanechange::LaneChangeOnLink::changeLaneOnLink(NeighborVehicle& snapshot, RoadAndSegmIndex& index,
                                                   const OnLinkStep& step, OnLinkAsks& asks, bool& endEvaluation)
{
    // A dozen lengths in metres on the way through: the scale is read once.
    const double metresPerPixel = RunContext::scale();
    auto m2p = [metresPerPixel](double metres) { return metres / metresPerPixel; };
    const MotionState& motion = *mOwn.motion;
    LaneChanger& change = *mOwn.change;
    const PluginPart& plugin = *mOwn.plugin;
    GVehicle* vehicle = mOwn.vehicle;
    endEvaluation = false;
    int result = Following;
    const double L = length();
    const double p = motion.distanceInRoad();
    const bool motor = isMotor();
    const bool bus = isBus();
    GLink* link = runimage::gLink(index.mpRoad);
    GLane* lane = vdtl::laneOf(link, motion.laneNumber());
    const bool busLane = lanetypes::isBusLane(lane);
    IVehicle* self = vehicle;
    auto started = [&] { return change.tracingType() != AlongLane; };
    auto hookDue = [&](SimulatorHook hook, int steps) { return plugin.overrides(hook) && asks.hookDue(steps); };

    // Past the first metre of the road: the target lanes and the safe lane-change distance are brought up to
    // date. The distance to the end is asked again only after the rules called out (to a plug-in, a model or
    // a new choice of the next road), which may have moved the vehicle; else it holds to the decision below.
    double keptToEnd = 0;
    bool toEndHolds = false;
    if (p > m2p(1)) {
        keptToEnd = asks.toEnd();
        if (judgeTargetLanes(index, step, asks, keptToEnd))
            keptToEnd = asks.toEnd();
        bool calledOut = false;
        safeChangeDistance(step.station, asks, &keptToEnd, calledOut);
        toEndHolds = !calledOut;
    }
    // 2. A bus towards its station.
    if (bus && step.station) {
        endEvaluation = true;
        if (p <= L / 2 + m2p(2))
            return result;
        judgeIfOnTargetLane(index, step, asks);
        const int d = change.targetLaneDiff();
        if (d == 0)
            return result;
        const bool left = d > 0;
        const double station = step.station->distance();
        const NeighborVehicle stored = asks.storedNeighbours();
        GVehicle* rear = left ? stored.mpLRear : stored.mpRRear;
        if (asks.acceptsGap(left, 'M'))
            asks.startChange(index, left, true);
        else if (p + L / 2 > station - m2p(10))
            asks.follow(HeldInPlace);
        else if (p + L / 2 <= station - m2p(15))
            return result;
        else if (rear && rear->driver() && othervehicle::seenTracingType(rear) == (left ? 2 : 1))
            asks.startChange(index, left, true);
        else
            asks.follow(BrakingAtDesiredDeceleration);
        return result;
    }
    // Near the start of the road a motor vehicle stays in its lane for the first 10 m of its start road (2 m
    // of others); only a free change may follow.
    const double m = !motor ? 0 : (vehicle && vehicle->startSection() == index.mpRoad ? m2p(10) : m2p(2));
    auto freeFallback = [&] {
        // A free change, on the target lane with no next road and past that start stretch.
        if (change.targetLaneDiff() == 0 && !asks.nextRoad() && p > m && motor && asks.changeFreely(snapshot, index))
            return -1;
        return result;
    };
    if (vehicle && vehicle->startSection() == index.mpRoad && p <= m)
        return freeFallback();
    // 4. Between the plug-in's batches, far from the end or before the decision point.
    const long batch = RunContext::batchNumber();
    const int limitedSteps = std::max(1, plugin.steps().steps_calcLimitedLaneNumber);
    // From here on nothing moves the vehicle or calls out before the decision.
    const double toEnd = toEndHolds ? keptToEnd : asks.toEnd();
    if (RunContext::pluginCallsBySteps() && batch - step.startBatch >= 10 && batch % limitedSteps != 0) {
        if (toEnd > m2p(1000))
            return freeFallback();
        if (p >= m2p(20) && asks.toDecisionPoint(index, toEnd) >= 0 && !(vehicle && vehicle->v2xDynaInfo()))
            return freeFallback();
    }
    const int d = change.targetLaneDiff();
    const double b = toEnd - L / 2;
    if (d == 0) {
        // 5. On a target lane: free changes (not in the first metre before an accident area).
        if (!step.lampAhead) {
            if (motor && (p > m2p(1) || !zoneCautions().accidentAreaAhead()) && asks.changeFreely(snapshot, index))
                result = -1;
            if (!started()) {
                if (hookDue(SimulatorHook::reCalcToLeftFreely, plugin.steps().steps_reCalcToLeftFreely) &&
                    plugin.simulator()->reCalcToLeftFreely(self))
                    asks.startChange(index, true, true);
                else if (hookDue(SimulatorHook::reCalcToRightFreely, plugin.steps().steps_reCalcToRightFreely) &&
                         plugin.simulator()->reCalcToRightFreely(self))
                    asks.startChange(index, false, true);
            }
            if (started())
                result = -1;
        }
    } else {
        // 6. Towards the target lane.
        const bool left = d > 0;
        const int ad = std::abs(d);
        const double v0 = motion.speed();
        const double v = (KOVA_GLOBAL::isEqual(v0, 0) && v0 <= 0.0001) ? 0 : v0;
        double safe = change.safeChangeDistance();
        if (snapshot.mpFront && snapshot.mSpeedFront < m2p(8))
            safe = std::min(safe, snapshot.mDistFront.load());
        // 6.1 Too early to change.
        if (judgeIfOnTargetLaneByVehiType(lane) && m2p(100) * ad < safe) {
            endEvaluation = true;
            return result;
        }
        auto startChange = [&](bool force) { asks.startChange(index, left, force); };
        auto judge = [&](char kind) { return asks.acceptsGap(left, kind); };
        const double gapSF = left ? snapshot.mDistLFront : snapshot.mDistRFront;
        const double gapSR = left ? snapshot.mDistLRear : snapshot.mDistRRear;
        const double vSF = left ? snapshot.mSpeedLFront : snapshot.mSpeedRFront;
        GVehicle* SF = left ? snapshot.mpLFront : snapshot.mpRFront;
        bool late = false;
        if (b <= m2p(100)) {
            // 6.2 Near the end.
            if (judge('F')) {
                if (L > m2p(8) || ad > 2) {
                    startChange(true);
                } else if (motion.roadLength() > m2p(150)) {
                    startChange(false);
                } else if (!asks.frontOnOtherRoad()) {
                    startChange(true);
                } else if (step.lampAhead || (ad < 2 && b < m2p(30)) || (ad >= 2 && b < m2p(40))) {
                    startChange(true);
                }
                if (!started() && asks.frontOnOtherRoad() && change.safeChangeDistance() < snapshot.mDistFront - L / 2)
                    startChange(true);
                late = !started();
            } else {
                // The stored record's gap to the side lane's follower, the step's view of its speed.
                const double storedRear = asks.storedSideRearGap(left);
                const double rearSpeed = left ? snapshot.mSpeedLRear : snapshot.mSpeedRRear;
                if (b >= (ad * 0.5 + 1) * L || gapSF <= 0 || gapSR <= -0.4 * L)
                    late = true;
                else if (asks.frontOnOtherRoad())
                    startChange(true);
                else if (b <= m2p(60) || storedRear <= 0)
                    late = true;
                else if (rearSpeed <= v)
                    startChange(true);
                else
                    result = YieldingUntilClear;
            }
        } else {
            // 6.3 Far from the end.
            double gap = 0;
            if (!busLane && judgeChangeLaneFront(SF, gap, asks)) {
                if (change.safeChangeDistance() <= m2p(50))
                    late = true;
                else
                    result = -1;
            } else if (!judge('M')) {
                late = true;
            } else {
                const double margin = left ? m2p(0.5) : m2p(1);
                const double maxDece = mOwn.record && mOwn.record->mMaxDece > 0 ? mOwn.record->mMaxDece : 1;
                if (!busLane && b > m2p(200) && SF && vSF < v && snapshot.mDistFront < 10 * gapSF &&
                    (v - vSF) * (v - vSF) / (2 * maxDece) >= gapSF - margin)
                    late = true;
                else
                    startChange(false);
            }
        }
        // 6.4 The late rule.
        if (late && change.safeChangeDistance() < m2p(1))
            startChange(true);
        // 6.6 A lane closed to the vehicle type is left at once, whatever the rules above answered
        // (a wait for a gap, a queue on the target lane judged worth staying behind): the vehicle
        // must not drive on in it. A change already started in this step stays as it is (the
        // manoeuvre takes no second start). The plug-in is asked while nothing gave a result.
        if (!started() && change.typeClosedLanes().contains(motion.laneNumber()) && p > 5 * L)
            startChange(true);
        if (result == 1) {
            if (left && hookDue(SimulatorHook::reCalcToLeftLane, plugin.steps().steps_reCalcToLeftLane) &&
                plugin.simulator()->reCalcToLeftLane(self))
                startChange(true);
            else if (!left && hookDue(SimulatorHook::reCalcToRightLane, plugin.steps().steps_reCalcToRightLane) &&
                     plugin.simulator()->reCalcToRightLane(self))
                startChange(true);
        }
        if (started())
            result = -1;
    }
    // Only an undecided result goes on to a free change: between strips for a vehicle other than a motor
    // vehicle on a lane with strips, else between lanes.
    if (result != 1)
        return result;
    if (!motor && lane && lane->virtualLaneCount() > 0)
        return asks.changeStripFreely(index) ? -1 : freeFallback();
    return freeFallback();
}
