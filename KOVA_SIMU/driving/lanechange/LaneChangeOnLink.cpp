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
#include "DrivingShorthands.h"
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
#include "LaneTypes.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace vdtl {
using drivingshorthands::m2p;

GLane* laneOf(GLink* link, int index)
{
    return link && index >= 0 && index < link->mlGLane.size() ? link->mlGLane.at(index) : nullptr;
}

IModelSimu* modelSimu()
{
    return gpPubModel ? gpPubModel->modelSimu() : nullptr;
}

int laneCount(GLink* link)
{
    return link ? link->mlGLane.size() : 0;
}
} // namespace vdtl

bool lanechange::LaneChangeOnLink::judgeIfOnTargetLaneByVehiType(GLane* lane)
{
    const long code = mDriving.mpVehicle ? mDriving.mpVehicle->mVehicleType.vehicleTypeCode : 0;
    const bool nonMotor = code == 5 || code == 6 || code == 7;
    const QString& type = lanetypes::of(lane);
    if (lanetypes::is(type, gSpecialWords.mMixedLane))
        return true;
    if (lanetypes::is(type, gSpecialWords.mNonMotorizedLane))
        return nonMotor;
    if (lanetypes::is(type, gSpecialWords.mMotorizedLane))
        return !nonMotor;
    if (lanetypes::is(type, gSpecialWords.mBusLane))
        return mDriving.mpVehicle && mDriving.mpVehicle->mVehicleType.vehicleTypeName.contains(gSpecialWords.mBus);
    return true;
}

void lanechange::LaneChangeOnLink::judgeIfOnTargetLane(RoadAndSegmIndex& index)
{
    using vdtl::m2p;
    GLink* link = VehicleDriving::castRoadToGLink(index.mpRoad);
    IVehicle* self = mDriving.vehicle();
    const double L = mDriving.mpVehicle ? mDriving.mpVehicle->mLength : 0;
    const double p = mDriving.mMotion.distanceInRoad();
    const double toEnd = mDriving.distToEnd(false);
    const bool bus = mDriving.mpGVehicle && mDriving.mpGVehicle->busLine();
    // 1. Lanes the plug-ins close to the vehicle.
    QList<int> limited;
    if (link) {
        if (mDriving.mPlugin.simulator() && mDriving.pluginOverrides(SimulatorHook::calcLimitedLaneNumber))
            limited = mDriving.mPlugin.simulator()->calcLimitedLaneNumber(self);
        if (IModelSimu* model = vdtl::modelSimu())
            limited.append(model->calcLimitedLaneNumber(self));
        // The lanes the event zones close take the place of an empty list, or are added unless
        // the vehicle is cloud-checked.
        if (limited.isEmpty()) {
            limited = mDriving.cautions().re_calcLimitedLaneNumber(mDriving.cautionVehicle());
        } else if (!(mDriving.mpGVehicle && mDriving.mpGVehicle->isCloudChecked())) {
            for (int lane : mDriving.cautions().re_calcLimitedLaneNumber(mDriving.cautionVehicle()))
                if (!limited.contains(lane))
                    limited.append(lane);
        }
        // Not on an empty list: its begin() would allocate a list of its own in every step.
        if (limited.size() > 1)
            std::sort(limited.begin(), limited.end());
    }
    if (limited.isEmpty()) {
        // 2.1 Lanes closed to the vehicle type, noted near the start of the link.
        if (p < m2p(50) && mDriving.mLaneChange.state().typeClosedLanes().isEmpty())
            for (int i = 0; link && i < link->mlGLane.size(); ++i)
                if (!judgeIfOnTargetLaneByVehiType(link->mlGLane.at(i)))
                    mDriving.mLaneChange.state().noteTypeClosedLane(i);
        if (toEnd > m2p(50)) {
            // More than 50 m before the end: the lanes closed to the type leave the target lanes (all open
            // lanes when there were none), and are forgotten again when that would leave no target lane.
            mDriving.mLaneChange.state().leaveTypeClosedLanes(vdtl::laneCount(link));
            if (bus && mDriving.mBusStop.station()) {
                const int n = mDriving.mBusStop.station()->laneNumber();
                if (mDriving.mBusStop.station()->distance() - p - L / 2 <
                    (mDriving.mMotion.laneNumber() - n + 2) * m2p(30))
                    mDriving.mLaneChange.state().addTargetLane(n - 1);
            }
        } else if (toEnd < m2p(50) && !mDriving.mRoute.routeTargetLanes().isEmpty()) {
            // 2.3 Near the end the route's own target lanes hold again.
            mDriving.mLaneChange.state().takeRouteTargets(mDriving.mRoute.routeTargetLanes());
            mDriving.mRoute.clearRouteTargetLanes();
        }
    } else {
        // The lanes closed by the plug-in or the zones leave the target lanes; when none would remain, every
        // open lane is a target.
        mDriving.mLaneChange.state().closeLanes(limited, vdtl::laneCount(link));
    }

    // 4. The difference to the target lane.
    int d = 0;
    const double b = toEnd - L / 2;
    bool decided = false;
    if (bus && mDriving.mBusStop.station()) {
        const int stationLane = mDriving.mBusStop.station()->laneNumber() - 1;
        if (mDriving.mLaneChange.state().keepsToTargets(stationLane)) {
            d = stationLane - mDriving.mMotion.laneNumber();
            decided = true;
        }
    } else if (bus) {
        if (b > m2p(100) && link) {
            for (int i = 0; i < link->mlGLane.size(); ++i)
                if (lanetypes::isBusLane(link->mlGLane.at(i))) {
                    d = i - mDriving.mMotion.laneNumber();
                    break;
                }
        }
        decided = true;
    }
    if (!decided && mDriving.mpGVehicle && mDriving.mpGVehicle->isCommercialVehicle()) {
        long k = -1;
        if (IModelSimu* model = vdtl::modelSimu())
            if (model->shouldHookUpPedestrian(self, k) && k != -1) {
                d = int(k) - mDriving.mMotion.laneNumber();
                mDriving.mLaneChange.state().setTargetLanes({int(k)});
                decided = true;
            }
    }
    if (!decided) {
        const bool onBusLane = link && lanetypes::isBusLane(vdtl::laneOf(link, mDriving.mMotion.laneNumber()));
        const QList<int>& targets = mDriving.mLaneChange.state().targetLanes();
        const bool lacking = !mDriving.mLaneChange.state().keepsToTargets(mDriving.mMotion.laneNumber());
        if (mDriving.mRoute.routing() || bus || !link || !onBusLane) {
            if (lacking) {
                const int t = mDriving.mLaneChange.state().distanceToNearestTarget(mDriving.mMotion.laneNumber());
                const bool hasLeft = mDriving.mLaneChange.state().isTargetLane(mDriving.mMotion.laneNumber() + t);
                const bool hasRight = mDriving.mLaneChange.state().isTargetLane(mDriving.mMotion.laneNumber() - t);
                int chosen = targets.first();
                if (hasLeft != hasRight) {
                    chosen = hasLeft ? mDriving.mMotion.laneNumber() + t : mDriving.mMotion.laneNumber() - t;
                } else if (targets.size() > 1) {
                    const NeighborVehicle nb = mDriving.neighborVehicle();
                    int side = 0; // 1 left, -1 right
                    if (nb.mpLFront && nb.mpRFront)
                        side = nb.mDistLFront > nb.mDistRFront ? 1 : nb.mDistLFront < nb.mDistRFront ? -1 : 0;
                    else if (nb.mpLFront)
                        side = 1;
                    else if (nb.mpRFront)
                        side = -1;
                    if (side == 1 && hasLeft)
                        chosen = mDriving.mMotion.laneNumber() + t;
                    else if (side == -1 && hasRight)
                        chosen = mDriving.mMotion.laneNumber() - t;
                }
                d = chosen - mDriving.mMotion.laneNumber();
            }
        } else if (lacking) {
            const long batch = mDriving.mpGVehicle ? mDriving.mpGVehicle->currBatchNumber() : 0;
            d = targets.at(int(batch % targets.size())) - mDriving.mMotion.laneNumber();
        }
    }
    mDriving.mLaneChange.state().setTargetLaneDiff(d);
}

double lanechange::LaneChangeOnLink::distChangeLaneSafe()
{
    using vdtl::m2p;
    const double previous = mDriving.mLaneChange.state().safeChangeDistance();
    const double L = mDriving.mpVehicle ? mDriving.mpVehicle->mLength : 0;
    const int d = std::abs(mDriving.mLaneChange.state().targetLaneDiff());
    IVehicle* self = mDriving.vehicle();
    double safe = 0;
    if (mDriving.mpGVehicle && mDriving.mpGVehicle->busLine() && mDriving.mBusStop.station()) {
        // 1. A bus towards its station.
        safe =
            mDriving.mBusStop.station()->distance() - mDriving.mMotion.distanceInRoad() - m2p(10) - L / 2 - d * L * 3.5;
        if (safe < 0)
            safe = m2p(1);
    } else {
        // 2. The distance to the end, or to an event ahead.
        double D = mDriving.distToEnd(false);
        if (mDriving.mPlugin.simulator() && mDriving.pluginOverrides(SimulatorHook::calcDistToEventObj)) {
            CustomerSimulator* plugin = mDriving.mPlugin.simulator();
            DrivingPluginCalls::askBothForms(
                D, RunContext::scale(), [&](double& x) { return plugin->calcDistToEventObj(self, x); },
                [&](double& x, UnitOfMeasure* unit) { return plugin->calcDistToEventObj(self, x, unit); });
        }
        const bool cloud = mDriving.mpGVehicle && mDriving.mpGVehicle->isCloudChecked();
        double zone = 0;
        if (!cloud && mDriving.cautions().re_calcDistToEventObj(zone) && zone < D)
            D = zone;
        safe = D - L / 2 - std::min(d, 2) * L * 3.5;
        if (IModelSimu* model = vdtl::modelSimu()) {
            double lowered = safe;
            if (model->calcChangeLaneSafeDist(self, lowered) && lowered < safe)
                safe = lowered;
        }
        if (mDriving.mPlugin.simulator() && mDriving.pluginOverrides(SimulatorHook::calcChangeLaneSafeDist)) {
            CustomerSimulator* plugin = mDriving.mPlugin.simulator();
            DrivingPluginCalls::askBothForms(
                safe, RunContext::scale(), [&](double& x) { return plugin->calcChangeLaneSafeDist(self, x); },
                [&](double& x, UnitOfMeasure* unit) { return plugin->calcChangeLaneSafeDist(self, x, unit); });
        }
        double zoneSafe = 0;
        if (!cloud && mDriving.cautions().re_calcChangeLaneSafeDist(mDriving.cautionVehicle(), zoneSafe) &&
            zoneSafe < safe)
            safe = zoneSafe;
    }
    mDriving.mLaneChange.state().setSafeChangeDistance(safe);
    // 3. A failed attempt with room again: the next road is chosen anew.
    if (previous < 0 && safe > m2p(100)) {
        RoadAndSegmIndex position = mDriving.roadAndSegm();
        mDriving.nextRoad(position, false, false);
    }
    return mDriving.mLaneChange.state().safeChangeDistance();
}

lanechange::ManoeuvreCall lanechange::LaneChangeOnLink::manoeuvre()
{
    return mDriving.laneChangeManoeuvre();
}

bool lanechange::LaneChangeOnLink::judgeChangeLaneFront(GVehicle* front, double& gap)
{
    using vdtl::m2p;
    if (!front || !front->driver())
        return false;
    const NeighborVehicle nb = mDriving.neighborVehicle();
    const double L = mDriving.mpVehicle ? mDriving.mpVehicle->mLength : 0;
    const double v = std::max(mDriving.mMotion.speed(), 0.01);
    const double b = mDriving.distToEnd(false) - L / 2;
    const int d = std::abs(mDriving.mLaneChange.state().targetLaneDiff());
    const double S = std::min(mDriving.mLaneChange.state().safeChangeDistance(), m2p(100));
    const double L3 = 3 * L;
    const QPointF own(mDriving.mMotion.x(), mDriving.mMotion.y());
    auto positionOf = [](GVehicle* x) { return QPointF(x->driver()->motion().x(), x->driver()->motion().y()); };
    auto lengthOf = [](GVehicle* x) { return x->vehicleRecord() ? x->vehicleRecord()->mLength : 0; };
    auto leaderTest = [&](double e) {
        GVehicle* leader = nb.mpFront;
        if (!leader)
            return false;
        return lengthOf(leader) / 2 + nb.mSpeedFront * (e / v) + nb.mDistFront > e;
    };
    ISection* road = mDriving.roadAndSegm().mpRoad;
    // 1. Walk the queue on the target lane from its vehicle beside this one.
    double r = -1000;
    bool walked = false;
    QList<GVehicle*> visited;
    for (GVehicle* x = front; x && x->driver();) {
        if (!x->isStarted() || x->driver()->roadAndSegm().mpRoad != road)
            break;
        VehicleDriving* xd = x->driver();
        if (xd->currSpeedValue() < RunContext::metresToPixels(5 / 3.6) && xd->vehiDistFront() > L3) {
            // The end of a slow queue with room ahead of it.
            gap = QLineF(own, positionOf(x)).length() - L / 2 - lengthOf(x) / 2;
            const double e = gap + lengthOf(x);
            if (S < e + L3)
                return false;
            if (e + L3 < nb.mDistFront)
                return true;
            if (!nb.mpFront)
                return false;
            return leaderTest(e);
        }
        visited.append(x);
        GVehicle* next = xd->vehicleFront();
        if (!next || !next->driver() || next->driver()->roadAndSegm().mpRoad != road)
            break;
        const double f = QLineF(own, positionOf(next)).length();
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
            return leaderTest(r);
    }
    // 3. Fallback.
    if (b > m2p(100) && mDriving.mLaneChange.state().safeChangeDistance() < nb.mDistFront)
        return true;
    if (nb.mpFront && b > d * m2p(250)) {
        if (mDriving.mMotion.speed() < 2 * nb.mSpeedFront)
            return true;
        if (mDriving.mMotion.speed() < 4 * nb.mSpeedFront)
            return nb.mpFront->driver() && nb.mpFront->driver()->vehiDistFront() > m2p(500);
    }
    return false;
}

int lanechange::LaneChangeOnLink::changeLaneOnLink(NeighborVehicle& snapshot, RoadAndSegmIndex& index,
                                                   bool& endEvaluation)
{
    // A dozen lengths in metres on the way through: the scale is read once.
    const drivingshorthands::MetreScale m2p;
    endEvaluation = false;
    int result = Following;
    const double L = mDriving.mpVehicle ? mDriving.mpVehicle->mLength : 0;
    const double p = mDriving.mMotion.distanceInRoad();
    const bool motor = mDriving.isMotor();
    const bool bus = mDriving.mpGVehicle && mDriving.mpGVehicle->busLine();
    GLink* link = VehicleDriving::castRoadToGLink(index.mpRoad);
    GLane* lane = vdtl::laneOf(link, mDriving.mMotion.laneNumber());
    const bool busLane = lanetypes::isBusLane(lane);
    IVehicle* self = mDriving.vehicle();
    auto started = [&] { return mDriving.mLaneChange.state().tracingType() != AlongLane; };

    // Past the first metre of the road: the target lanes and the safe lane-change distance are brought up to
    // date.
    if (p > m2p(1)) {
        judgeIfOnTargetLane(index);
        distChangeLaneSafe();
    }
    // 2. A bus towards its station.
    if (bus && mDriving.mBusStop.station()) {
        endEvaluation = true;
        if (p <= L / 2 + m2p(2))
            return result;
        judgeIfOnTargetLane(index);
        const int d = mDriving.mLaneChange.state().targetLaneDiff();
        if (d == 0)
            return result;
        const bool left = d > 0;
        const double station = mDriving.mBusStop.station()->distance();
        const NeighborVehicle stored = mDriving.neighborVehicle();
        GVehicle* rear = left ? stored.mpLRear : stored.mpRRear;
        if (left ? manoeuvre().judgeChangeLaneToLeft('M') : manoeuvre().judgeChangeLaneToRight('M'))
            left ? manoeuvre().toLeftLane(index, true) : manoeuvre().toRightLane(index, true);
        else if (p + L / 2 > station - m2p(10))
            mDriving.setFollowingType(HeldInPlace, 0);
        else if (p + L / 2 <= station - m2p(15))
            return result;
        else if (rear && rear->driver() && rear->driver()->seenTracingType() == (left ? 2 : 1))
            left ? manoeuvre().toLeftLane(index, true) : manoeuvre().toRightLane(index, true);
        else
            mDriving.setFollowingType(BrakingAtDesiredDeceleration, 0);
        return result;
    }
    // Near the start of the road a motor vehicle stays in its lane for the first 10 m of its start road (2 m
    // of others); only a free change may follow.
    const double m =
        !motor ? 0 : (mDriving.mpGVehicle && mDriving.mpGVehicle->startSection() == index.mpRoad ? m2p(10) : m2p(2));
    auto freeFallback = [&] {
        // A free change, on the target lane with no next road and past that start stretch.
        if (mDriving.mLaneChange.state().targetLaneDiff() == 0 && !mDriving.mRoute.nextRoad() && p > m && motor &&
            manoeuvre().changeLaneFreely(snapshot, index))
            return -1;
        return result;
    };
    if (mDriving.mpGVehicle && mDriving.mpGVehicle->startSection() == index.mpRoad && p <= m)
        return freeFallback();
    // 4. Between the plug-in's batches, far from the end or before the decision point.
    const long batch = RunContext::batchNumber();
    const int limitedSteps = std::max(1, mDriving.mPlugin.steps().steps_calcLimitedLaneNumber);
    // Asked once: from here on nothing moves the vehicle or calls out before the decision.
    const double toEnd = mDriving.distToEnd(false);
    if (RunContext::pluginCallsBySteps() && batch - long(mDriving.mTimes.startBatch()) >= 10 &&
        batch % limitedSteps != 0) {
        if (toEnd > m2p(1000))
            return freeFallback();
        if (p >= m2p(20) && mDriving.distToGDCP(index, &toEnd) >= 0 &&
            !(mDriving.mpGVehicle && mDriving.mpGVehicle->v2xDynaInfo()))
            return freeFallback();
    }
    const int d = mDriving.mLaneChange.state().targetLaneDiff();
    const double b = toEnd - L / 2;
    if (d == 0) {
        // 5. On a target lane: free changes (not in the first metre before an accident area).
        if (!mDriving.mAhead.lamp()) {
            if (motor && (p > m2p(1) || !mDriving.cautions().accidentAreaAhead()) &&
                manoeuvre().changeLaneFreely(snapshot, index))
                result = -1;
            if (!started()) {
                if (mDriving.isPluginHookDue(SimulatorHook::reCalcToLeftFreely,
                                             mDriving.mPlugin.steps().steps_reCalcToLeftFreely) &&
                    mDriving.mPlugin.simulator()->reCalcToLeftFreely(self))
                    manoeuvre().toLeftLane(index, true);
                else if (mDriving.isPluginHookDue(SimulatorHook::reCalcToRightFreely,
                                                  mDriving.mPlugin.steps().steps_reCalcToRightFreely) &&
                         mDriving.mPlugin.simulator()->reCalcToRightFreely(self))
                    manoeuvre().toRightLane(index, true);
            }
            if (started())
                result = -1;
        }
    } else {
        // 6. Towards the target lane.
        const bool left = d > 0;
        const int ad = std::abs(d);
        const double v0 = mDriving.mMotion.speed();
        const double v = (KOVA_GLOBAL::isEqual(v0, 0) && v0 <= 0.0001) ? 0 : v0;
        double safe = mDriving.mLaneChange.state().safeChangeDistance();
        if (snapshot.mpFront && snapshot.mSpeedFront < m2p(8))
            safe = std::min(safe, snapshot.mDistFront.load());
        // 6.1 Too early to change.
        if (judgeIfOnTargetLaneByVehiType(lane) && m2p(100) * ad < safe) {
            endEvaluation = true;
            return result;
        }
        auto change = [&](bool force) {
            left ? manoeuvre().toLeftLane(index, force) : manoeuvre().toRightLane(index, force);
        };
        auto judge = [&](char kind) {
            return left ? manoeuvre().judgeChangeLaneToLeft(kind) : manoeuvre().judgeChangeLaneToRight(kind);
        };
        const double gapSF = left ? snapshot.mDistLFront : snapshot.mDistRFront;
        const double gapSR = left ? snapshot.mDistLRear : snapshot.mDistRRear;
        const double vSF = left ? snapshot.mSpeedLFront : snapshot.mSpeedRFront;
        GVehicle* SF = left ? snapshot.mpLFront : snapshot.mpRFront;
        bool late = false;
        if (b <= m2p(100)) {
            // 6.2 Near the end.
            if (judge('F')) {
                if (L > m2p(8) || ad > 2) {
                    change(true);
                } else if (mDriving.mMotion.roadLength() > m2p(150)) {
                    change(false);
                } else if (!mDriving.mNeighbours.frontOnOtherRoad()) {
                    change(true);
                } else if (mDriving.mAhead.lamp() || (ad < 2 && b < m2p(30)) || (ad >= 2 && b < m2p(40))) {
                    change(true);
                }
                if (!started() && mDriving.mNeighbours.frontOnOtherRoad() &&
                    mDriving.mLaneChange.state().safeChangeDistance() < snapshot.mDistFront - L / 2)
                    change(true);
                late = !started();
            } else {
                const double storedRear = left ? mDriving.vehiDistLLaneRear() : mDriving.vehiDistRLaneRear();
                const double rearSpeed = left ? mDriving.vehiSpeedLLaneRear() : mDriving.vehiSpeedRLaneRear();
                if (b >= (ad * 0.5 + 1) * L || gapSF <= 0 || gapSR <= -0.4 * L)
                    late = true;
                else if (mDriving.mNeighbours.frontOnOtherRoad())
                    change(true);
                else if (b <= m2p(60) || storedRear <= 0)
                    late = true;
                else if (rearSpeed <= v)
                    change(true);
                else
                    result = YieldingUntilClear;
            }
        } else {
            // 6.3 Far from the end.
            double gap = 0;
            if (!busLane && judgeChangeLaneFront(SF, gap)) {
                if (mDriving.mLaneChange.state().safeChangeDistance() <= m2p(50))
                    late = true;
                else
                    result = -1;
            } else if (!judge('M')) {
                late = true;
            } else {
                const double margin = left ? m2p(0.5) : m2p(1);
                const double maxDece =
                    mDriving.mpVehicle && mDriving.mpVehicle->mMaxDece > 0 ? mDriving.mpVehicle->mMaxDece : 1;
                if (!busLane && b > m2p(200) && SF && vSF < v && snapshot.mDistFront < 10 * gapSF &&
                    (v - vSF) * (v - vSF) / (2 * maxDece) >= gapSF - margin)
                    late = true;
                else
                    change(false);
            }
        }
        // 6.4 The late rule.
        if (late && mDriving.mLaneChange.state().safeChangeDistance() < m2p(1))
            change(true);
        // 6.6 A lane closed to the vehicle type is left at once.
        if (!started() && result == 1 &&
            mDriving.mLaneChange.state().typeClosedLanes().contains(mDriving.mMotion.laneNumber()) && p > 5 * L)
            change(true);
        if (!started() && result == 1) {
            if (left &&
                mDriving.isPluginHookDue(SimulatorHook::reCalcToLeftLane,
                                         mDriving.mPlugin.steps().steps_reCalcToLeftLane) &&
                mDriving.mPlugin.simulator()->reCalcToLeftLane(self))
                change(true);
            else if (!left &&
                     mDriving.isPluginHookDue(SimulatorHook::reCalcToRightLane,
                                              mDriving.mPlugin.steps().steps_reCalcToRightLane) &&
                     mDriving.mPlugin.simulator()->reCalcToRightLane(self))
                change(true);
        }
        if (started())
            result = -1;
    }
    // Only an undecided result goes on to a free change: between strips for a vehicle other than a motor
    // vehicle on a lane with strips, else between lanes.
    if (result != 1)
        return result;
    if (!motor && lane && lane->virtualLaneCount() > 0)
        return mDriving.changeVirtualLaneFreely(index) ? -1 : freeFallback();
    return freeFallback();
}
