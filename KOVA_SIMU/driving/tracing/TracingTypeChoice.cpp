// The tracing type and the following type of a step: the repair of vehicles that are each
// other's leader, the approach to a bus bay, and the refinement of normal following from the
// vehicles around. Runs in the worker thread that drives the vehicle; neighbours' fields are
// read without their locks (values of this or the last step).
#include "TracingTypeChoice.h"

#include <QColor>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "BusStation.h"
#include "BusStopProcedure.h"
#include "CustomerSimulator.h"
#include "DrivingShorthands.h"
#include "GBusStation.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "ISection.h"
#include "Lane.h"
#include "LaneChangeManoeuvre.h"
#include "LaneChangeOnLink.h"
#include "LaneTypes.h"
#include "NetUnits.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace vdt {
using drivingshorthands::m2p;

using drivingshorthands::lengthOf;

using drivingshorthands::speedOf;

bool isBus(GVehicle* vehicle)
{
    return vehicle && vehicle->busLine();
}

bool isWaitingType(int type)
{
    return type == 0 || type == 5 || type == 9;
}
} // namespace vdt

bool tracing::TracingTypeChoice::applyJudgedFollowingType(int result)
{
    switch (result) {
    case StoppingAtTargetPoint:
    case YieldingAtConflict:
        mDriving.setFollowingType(result, 2);
        return true;
    case BrakingAtDesiredDeceleration:
    case CatchingUp:
    case YieldingUntilClear:
    case CatchingUpSlightly:
    case FollowingWithinLaneChangeGap:
    case CatchingUpModerately:
        mDriving.setFollowingType(result, mDriving.mLaneChange.state().tracingType() == AlongLane ? 2 : 0);
        return true;
    default:
        return false;
    }
}

void tracing::TracingTypeChoice::calcTracingType(RoadAndSegmIndex& index)
{
    // The neighbours as last found.
    NeighborVehicle snapshot = mDriving.neighborVehicle();
    mDriving.mNeighbours.setCorrected(false);

    // 2. Vehicles that are each other's leader.
    bool end = false;
    GVehicle* front = snapshot.mpFront;
    if (front && front->driver() && front->driver()->vehicleFront() == mDriving.mpGVehicle) {
        if (mDriving.distToEnd(false) <= front->driver()->distToEnd(false))
            mDriving.setFollowingType(CatchingUpSlightly, 1);
        else
            mDriving.setFollowingType(YieldingUntilClear, 2);
        auto w = mDriving.mNeighbours.write();
        w->mpFront = nullptr;
        w->mDistFront = vdt::m2p(20);
        mDriving.mNeighbours.setCorrected(true);
        end = true;
    }
    GVehicle* leftFront = snapshot.mpLFront;
    if (leftFront && leftFront->driver() && leftFront->driver()->vehicleRFront() == mDriving.mpGVehicle) {
        auto w = mDriving.mNeighbours.write();
        w->mpLFront = nullptr;
        w->mDistLFront = vdt::m2p(20);
        snapshot.mpLFront = nullptr;
        snapshot.mDistLFront = vdt::m2p(20);
        mDriving.mNeighbours.setCorrected(true);
        end = true;
    }
    GVehicle* rightFront = snapshot.mpRFront;
    if (rightFront && rightFront->driver() && rightFront->driver()->vehicleLFront() == mDriving.mpGVehicle) {
        mDriving.setFollowingType(CatchingUpSlightly, 1);
        auto w = mDriving.mNeighbours.write();
        w->mpRFront = nullptr;
        w->mDistRFront = vdt::m2p(20);
        mDriving.mNeighbours.setCorrected(true);
        return;
    }
    if (end)
        return;
    auto yieldToSide = [&](GVehicle* side, RelaxedAtomic<GVehicle*> NeighborVehicle::*stored,
                           RelaxedAtomic<double> NeighborVehicle::*gap) {
        if (!side || !side->driver() || side->driver()->vehicleFront() != mDriving.mpGVehicle)
            return;
        if (!vdt::isWaitingType(mDriving.mFollowingChoice.type()) ||
            !vdt::isWaitingType(side->driver()->followingType()))
            return;
        mDriving.setFollowingType(CatchingUpSlightly, 1);
        auto w = mDriving.mNeighbours.write();
        (*w).*stored = nullptr;
        (*w).*gap = vdt::m2p(5);
        mDriving.mNeighbours.setCorrected(true);
    };
    yieldToSide(snapshot.mpLFront, &NeighborVehicle::mpLFront, &NeighborVehicle::mDistLFront);
    yieldToSide(snapshot.mpRFront, &NeighborVehicle::mpRFront, &NeighborVehicle::mDistRFront);

    // 3. Bus bay.
    if (mDriving.mBusStop.station() && mDriving.mBusStop.station()->record() &&
        mDriving.mBusStop.station()->record()->type == gSpecialWords.mBusBay) {
        const double half = mDriving.mpVehicle ? mDriving.mpVehicle->mLength / 2 : 0;
        if (mDriving.mMotion.distanceInRoad() > mDriving.mBusStop.station()->distance() - vdt::m2p(10) - half &&
            mDriving.mLaneChange.state().trace().points().isEmpty() &&
            mDriving.mBusStop.station()->laneNumber() == mDriving.mMotion.laneNumber() + 1) {
            mDriving.toBusStation(mDriving.mBusStop.station());
            if (!mDriving.mLaneChange.state().trace().points().isEmpty() &&
                mDriving.mLaneChange.state().trace().length() < vdt::m2p(100))
                return;
        }
    } else {
        mDriving.mLaneChange.state().setOnTrace(false);
    }

    // Ordinary following unless a test below finds otherwise.
    mDriving.mLaneChange.state().setFreeChangeTaken(false);
    mDriving.setFollowingType(Following, 0);

    // A lane change under way may be dismissed; else a change is judged on a link, or the
    // crossing and merging on a connector.
    int result = Following;
    const bool onLink = index.mpRoad && index.mpRoad->isLink();
    if (mDriving.mLaneChange.state().tracingType() != AlongLane && mDriving.mMotion.virtualLaneIndex() < 0) {
        // A change that has become pointless is abandoned; the plug-in is asked when the
        // judgement keeps it (it has no entry of its own in the steps per call).
        bool dismiss = lanechange::LaneChangeManoeuvre(mDriving).judgeDismissChangeLaneFreely();
        if (!dismiss && mDriving.isPluginHookDue(SimulatorHook::reCalcDismissChangeLane, 1))
            dismiss = mDriving.mPlugin.simulator()->reCalcDismissChangeLane(mDriving.mpGVehicle);
        if (dismiss)
            lanechange::LaneChangeManoeuvre(mDriving).dismissChangeLane();
    } else if (mDriving.mLaneChange.state().tracingType() == AlongLane && onLink) {
        bool endEvaluation = false;
        result = lanechange::LaneChangeOnLink(mDriving).changeLaneOnLink(snapshot, index, endEvaluation);
        if (endEvaluation)
            return;
    } else if (mDriving.mLaneChange.state().tracingType() == AlongLane && index.mpRoad) {
        if (!index.mpLaneConnector)
            mDriving.nextLaneConnector(index, true);
        if (index.mpLaneConnector) {
            const int crossing = mDriving.crossingRoad(snapshot, result, index);
            const bool heldByLamp =
                mDriving.mAhead.lamp() && mDriving.mAhead.lamp()->shade() == GSignalLamp::Shade::Red &&
                mDriving.mNeighbours.frontOnOtherRoad() &&
                mDriving.mAhead.lamp()->laneObject() == static_cast<ILaneObject*>(index.mpLaneConnector);
            if ((crossing < 0 || result == Following) && !heldByLamp)
                mDriving.mergingLane(index);
        }
    }

    // 8. The following type.
    bool skipApply = false;
    if (mDriving.mLaneChange.state().tracingType() == AlongLane && result == Following) {
        if (mDriving.mFollowingChoice.type() == Following) {
            GLane* lane = nullptr;
            if (onLink)
                lane = drivingshorthands::laneOfLink(index.mpRoad->castToLink(), mDriving.mMotion.laneNumber());
            const bool busLane = lanetypes::isBusLane(lane);
            if (busLane)
                skipApply = true;
            else
                result = judgeFollowingType(snapshot, index);
        } else {
            skipApply = true;
        }
    }
    if (!skipApply)
        applyJudgedFollowingType(result);
    const long typeCode = mDriving.mpVehicle ? mDriving.mpVehicle->mVehicleType.vehicleTypeCode : 0;
    if (mDriving.mFollowingChoice.type() == Following && mDriving.mMotion.speed() > mDriving.mBounds.laneMaxSpeed() &&
        typeCode < 14)
        mDriving.setFollowingType(ClosingInGently, 0);

    // The plug-in hears of the tracing type.
    if (mDriving.mPlugin.simulator() && mDriving.isPluginHookDue(SimulatorHook::afterCalcTracingType,
                                                                 mDriving.mPlugin.steps().steps_afterCalcTracingType))
        mDriving.mPlugin.simulator()->afterCalcTracingType(mDriving.mpGVehicle);
}

int tracing::TracingTypeChoice::judgeFollowingType(NeighborVehicle& neighbours, RoadAndSegmIndex& index)
{
    const double L = mDriving.mpVehicle ? mDriving.mpVehicle->mLength : 0;
    const double b = mDriving.distToEnd(false) - L / 2;
    const int d = mDriving.mLaneChange.state().targetLaneDiff();
    double v = mDriving.mMotion.speed();
    if (std::fabs(v) < 1e-6 && v <= 0.0001)
        v = 0;
    GVehicle* lf = neighbours.mpLFront;
    GVehicle* rf = neighbours.mpRFront;
    auto diff = [](GVehicle* x) { return x && x->driver() ? x->driver()->differToTargetLaneNumber() : 0; };
    auto tracing = [](GVehicle* x) { return x && x->driver() ? x->driver()->tracingType() : 0; };
    auto following = [](GVehicle* x) { return x && x->driver() ? x->driver()->followingType() : int(Following); };
    auto noLeader = [](GVehicle* x) { return x && x->driver() && x->driver()->neighbours().frontOnOtherRoad(); };

    // Buses and vehicles 1.5 m wide or narrower simply follow.
    if (vdt::isBus(mDriving.mpGVehicle) || (mDriving.mpVehicle && mDriving.mpVehicle->mWidth <= vdt::m2p(1.5)))
        return Following;

    int result = Following;
    bool squeezed = false;
    // 2. Squeeze on the target lane.
    if (d == 0 && b < vdt::m2p(150)) {
        struct Side
        {
            GVehicle* vehicle;
            double gap;
            bool wantsOver;
        };
        const Side sides[] = {{lf, neighbours.mDistLFront, diff(lf) < 0}, {rf, neighbours.mDistRFront, diff(rf) > 0}};
        for (const Side& side : sides) {
            if (!side.vehicle || vdt::isBus(side.vehicle) || !side.wantsOver ||
                vdt::speedOf(side.vehicle) <= vdt::m2p(0.5) || side.gap >= vdt::m2p(2))
                continue;
            result = noLeader(side.vehicle) ? BrakingAtDesiredDeceleration : YieldingUntilClear;
            squeezed = true;
            break;
        }
    }
    // Else a neighbour cutting in close ahead near the end makes it brake, a long vehicle alongside
    // that wants to change lanes makes it yield.
    if (!squeezed) {
        const double s = b < vdt::m2p(50) ? vdt::m2p(0.5) : std::max(vdt::m2p(1), 0.8 * v);
        auto cuttingIn = [&](GVehicle* x, int towards, double gap) {
            return x && tracing(x) == towards && !vdt::isBus(x) && vdt::speedOf(x) > s && gap < 0.2 * vdt::lengthOf(x);
        };
        auto longAlongside = [&](GVehicle* x, double gap) {
            const double lx = vdt::lengthOf(x);
            return x && !vdt::isBus(x) && lx > vdt::m2p(8) && diff(x) != 0 && tracing(x) == 0 && -0.5 * lx < gap &&
                   gap < lx;
        };
        if (L < vdt::m2p(8) && b < vdt::m2p(50) &&
            (cuttingIn(lf, 2, neighbours.mDistLFront) || cuttingIn(rf, 1, neighbours.mDistRFront)))
            result = BrakingAtDesiredDeceleration;
        else if (L < vdt::m2p(8) && longAlongside(lf, neighbours.mDistLFront) && vdt::speedOf(lf) > s)
            result = YieldingUntilClear;
        else if (longAlongside(rf, neighbours.mDistRFront))
            result = YieldingUntilClear;
        else
            result = Following;
    }
    // 4. Swap partner.
    if (mDriving.mFollowingChoice.type() == Following && b < vdt::m2p(60)) {
        GVehicle* partner = (d > 0 && lf && diff(lf) < 0) ? lf : (d < 0 && rf && diff(rf) > 0) ? rf : nullptr;
        if (partner && noLeader(partner)) {
            const double lp = vdt::lengthOf(partner);
            if (following(partner) == CatchingUpModerately)
                result = HeldInPlace;
            else if (following(partner) == CatchingUp || partner->driver()->distToEnd(false) - lp / 2 < 1.5 * lp)
                result = BrakingAtDesiredDeceleration;
        }
    }
    // 5. Stopped with room beside it on the side of its target lane: the change starts.
    if (mDriving.mFollowingChoice.type() == Following && mDriving.mLaneChange.state().tracingType() == AlongLane &&
        d != 0 && v < 0.01) {
        NeighborVehicle stored = mDriving.neighborVehicle();
        if (stored.mDistFront > L / 2) {
            if (d > 0 && stored.mDistLFront > L / 2 && stored.mDistLRear > -0.2 * L) {
                lanechange::LaneChangeManoeuvre(mDriving).toLeftLane(index, true);
                return BrakingAtDesiredDeceleration;
            }
            if (d < 0 && stored.mDistRFront > L / 2 && stored.mDistRRear > -0.2 * L) {
                lanechange::LaneChangeManoeuvre(mDriving).toRightLane(index, true);
                return BrakingAtDesiredDeceleration;
            }
        }
    }

    // Only a vehicle that would simply follow goes on to the tests of a slow vehicle near the end.
    if (result != Following)
        return result;
    const bool noFront = mDriving.mNeighbours.frontOnOtherRoad();
    const int ad = std::abs(d);
    if (v < vdt::m2p(0.5)) {
        // 7. A slow rear partner lets the vehicle in.
        if (mDriving.mLaneChange.state().tracingType() == AlongLane && b > ad * L / 2 && b < vdt::m2p(60) && noFront) {
            GVehicle* partner = nullptr;
            GVehicle* lr = neighbours.mpLRear;
            GVehicle* rr = neighbours.mpRRear;
            if (d > 0 && lr && noLeader(lr) && vdt::speedOf(lr) < vdt::m2p(0.5))
                partner = lr;
            else if (d < 0 && rr && noLeader(rr) && vdt::speedOf(rr) < vdt::m2p(0.5))
                partner = rr;
            if (partner && b < L) {
                partner == lr ? lanechange::LaneChangeManoeuvre(mDriving).toLeftLane(index, true)
                              : lanechange::LaneChangeManoeuvre(mDriving).toRightLane(index, true);
                return -1;
            }
            if (partner && following(partner) != CatchingUp && following(partner) != CatchingUpSlightly)
                return CatchingUpModerately;
        }
        // Without a leader, short of the end with lanes still to cross: it catches up moderately.
        if (mDriving.mLaneChange.state().tracingType() == AlongLane && noFront) {
            if (ad > 2 && b < 3 * L)
                return CatchingUpModerately;
            if (ad > 1 && b < 2 * L)
                return CatchingUpModerately;
        }
        // Standing with room ahead and a lane to cross, away from the end and not at red: it
        // catches up.
        double storedFront;
        {
            auto r = mDriving.mNeighbours.read();
            storedFront = r->mDistFront;
        }
        if (mDriving.mLaneChange.state().tracingType() == AlongLane && d != 0 && v < 0.001 && storedFront > 2 * L) {
            const bool red = mDriving.mAhead.lamp() && mDriving.mAhead.lamp()->shade() == GSignalLamp::Shade::Red;
            if (b > (mDriving.mAhead.lamp() ? 3 * L : L) && !red)
                return CatchingUp;
        }
        // Standing near the end level with a long standing vehicle on the side of its target
        // lane: it catches up.
        if (mDriving.mLaneChange.state().tracingType() == AlongLane && noFront && v < vdt::m2p(0.01) &&
            b < vdt::m2p(60) && b > (ad * 0.5 + 1) * L) {
            GVehicle* other = nullptr;
            if (d > 0 && lf && noLeader(lf) && vdt::speedOf(lf) < vdt::m2p(0.01))
                other = lf;
            else if (d < 0 && rf && noLeader(rf) && vdt::speedOf(rf) < vdt::m2p(0.01))
                other = rf;
            if (other) {
                const double lo = vdt::lengthOf(other);
                const double otherEnd = other->driver()->distToEnd(false);
                if (following(other) == Following && lo > vdt::m2p(8) &&
                    std::fabs(otherEnd - mDriving.distToEnd(false)) < vdt::m2p(0.5) && otherEnd - lo / 2 > 0.6 * L)
                    return CatchingUp;
            }
        }
    }
    // Without a leader, too near the end for the lanes still to cross: it brakes.
    if (mDriving.mLaneChange.state().tracingType() == AlongLane && d != 0 && noFront && b < (ad * 0.5 + 1) * L)
        return BrakingAtDesiredDeceleration;
    return result;
}
