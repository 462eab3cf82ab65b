// The speed of a step: plain car following, the reaction to the signal lamp ahead (stop at red,
// decide at amber, slow for the point where a pending lane change must be done) and a bus braking
// towards its stopping point in the station ahead. Runs in the worker thread that drives the
// vehicle and writes only this vehicle's speeds and acceleration. Speeds in scene pixels per
// second, distances in pixels; metre constants go through the network scale.
#include "SpeedTracing.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "BusStation.h"
#include "CarFollowingLaws.h"
#include "DrivingShorthands.h"
#include "GBusStation.h"
#include "GSignalLamp.h"
#include "GVehicle.h"
#include "ISignalPhase.h"
#include "NetUnits.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SpecialWords.h"
#include "V2xDynaInfo.h"
#include "Vehicle.h"
#include "VehicleDriving.h"

namespace vdst {
using drivingshorthands::m2p;

// Gap term of the stop approach: the acceleration towards a standing obstacle s ahead (or behind a
// leader when approachTerm is (v - vL) * v instead of v * v). Finite for every input: a gap that
// is not positive brakes with the own deceleration.
double stopApproach(double approachTerm, double s, double s0, double v, double vd, double T, double alfa, double beit,
                    double a, double b)
{
    if (!(s > 0))
        return -b;
    const double root = std::sqrt(std::max(a * b, 0.0));
    const double sStar = (root > 0 ? approachTerm / (2 * root) : 0) + v * T + s0;
    const double speedRatio = vd > 0 ? std::max(v, 0.0) / vd : 1;
    const double z = 1 - std::pow(speedRatio, alfa) - std::pow(std::max(sStar, 0.0) / s, beit);
    const double acce = z > 0 ? z * a : z * b;
    return std::isfinite(acce) ? acce : -b;
}

// The lamp's colour as the reactions tell it: its shade (no copy of the colour under its lock).
using Colour = GSignalLamp::Shade;
} // namespace vdst

namespace {
// The pieces of a vehicle's own record the tracings use.
struct OwnRecord
{
    double length = 0, maxAcce = 0, ownDece = 0, maxDece = 0;
};

OwnRecord ownRecordOf(const Vehicle* record)
{
    OwnRecord r;
    if (record) {
        r.length = record->mLength;
        r.maxAcce = std::abs(record->mMaxAcce);
        r.ownDece = std::abs(record->mDesirDece);
        r.maxDece = std::abs(record->mMaxDece);
    }
    return r;
}
} // namespace

void speedtracing::SpeedTracing::traceSpeedNormally(RoadAndSegmIndex& index)
{
    // The speed at the start of the step; the maximum speed in force at least refreshed.
    mDriving.mMotion.setPreviousSpeed(mDriving.mMotion.speed());
    if (mDriving.mBounds.laneMaxSpeed() <= 0)
        mDriving.mBounds.setLaneMaxSpeed(mDriving.desirSpeed(Default));
    if (mDriving.mMotion.speed() < 0)
        mDriving.mMotion.setSpeed(0);

    // 2. A vehicle holding a current caution that follows normally (type 1) and gets exactly minus
    // its maximum deceleration brakes with its own deceleration.
    const bool onVirtualLane = mDriving.mMotion.virtualLaneIndex() >= 0;
    double acce = 0;
    if (onVirtualLane) {
        acce = mDriving.calcAcceOnVirtualLane(index);
    } else {
        acce = mDriving.calcAcceBySelectedModel(index);
        const V2xDynaInfo* info = mDriving.mpGVehicle ? mDriving.mpGVehicle->v2xDynaInfo() : nullptr;
        const OwnRecord own = ownRecordOf(mDriving.mpVehicle);
        if (info && info->currCaution() && mDriving.mFollowingChoice.type() == Following && acce == -own.maxDece)
            acce = -own.ownDece;
    }

    // 3. to 7. On a virtual lane a motor vehicle is held to the maximum speed in force whatever
    // its following type; the shared update caps it under following type 1 only.
    const bool motor = mDriving.mpVehicle && mDriving.mpVehicle->mVehicleType.vehicleTypeCode <= 13;
    if (onVirtualLane && motor && mDriving.mBounds.subStepLength() > 0 &&
        mDriving.mMotion.speed() + acce * mDriving.mBounds.subStepLength() > mDriving.mBounds.laneMaxSpeed())
        acce = (mDriving.mBounds.laneMaxSpeed() - mDriving.mMotion.speed()) / mDriving.mBounds.subStepLength();
    mDriving.calcCurrSpeed(acce);

    // A speed that is not a number becomes 0 rather than spreading.
    if (std::isnan(mDriving.mMotion.speed()))
        mDriving.mMotion.setSpeed(0);
}

void speedtracing::SpeedTracing::traceSpeedWithSignalLamp(RoadAndSegmIndex& index)
{
    // Only a lamp whose phase has colours is reacted to.
    GSignalLamp* lamp = mDriving.mAhead.lamp();
    const SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
    const SignalPhase* phase = record ? record->signalPhase : nullptr;
    if (!phase || !phase->hasColors()) {
        traceSpeedNormally(index);
        return;
    }
    // A bus keeps a safe time gap of 1.5 s at lamps.
    if (mDriving.mpGVehicle && mDriving.mpGVehicle->busLine())
        mDriving.mLaw.state().safeTimeInterval = 1.5;

    double frontGap = 0;
    {
        auto r = mDriving.mNeighbours.read();
        frontGap =
            mDriving.mMotion.virtualLaneIndex() >= 0 ? mDriving.mNeighbours.virtualRecord().mDistFront : r->mDistFront;
    }
    // 3. The front vehicle is nearer than the lamp and governs.
    if (mDriving.mAhead.distanceToLamp() > frontGap && mDriving.mAhead.distanceToLamp() > vdst::m2p(1)) {
        traceSpeedNormally(index);
        return;
    }
    // A vehicle in the following states 6 and 10 with lanes still to change follows normally.
    const bool lanesRemain = mDriving.mLaneChange.state().targetLaneDiff() != 0;
    if ((mDriving.mFollowingChoice.type() == CatchingUp || mDriving.mFollowingChoice.type() == CatchingUpSlightly) &&
        lanesRemain) {
        traceSpeedNormally(index);
        return;
    }
    // The distance from the vehicle's front to the lamp, and what the reactions share.
    const double d = mDriving.distToGSL(lamp, index, true);
    const vdst::Colour colour = lamp->shade();
    const OwnRecord own = ownRecordOf(mDriving.mpVehicle);
    const double v = std::max(mDriving.mMotion.speed(), 0.0);
    const auto approach = [&](double s, double s0Metres) {
        const carfollowing::FollowingParameters& p = mDriving.followingModel().parameters();
        return vdst::stopApproach(v * v, s, vdst::m2p(s0Metres), v, mDriving.desirSpeed(Default),
                                  mDriving.mLaw.state().safeTimeInterval, p.accelerationExponent, p.gapExponent,
                                  own.maxAcce, own.ownDece);
    };
    const auto carFollowing = [&]() { return mDriving.calcAcceBySelectedModel(index); };
    // 9. Every acceleration of this tracing is applied through the speed update; a stop short of
    // the line gives that update the room to the line, so that a vehicle that can no longer stop
    // there with its maximum deceleration may brake up to the emergency limit.
    const auto apply = [&](double acce, double stopRoom = -1) {
        mDriving.mMotion.setAcceleration(acce);
        mDriving.mBounds.setStopRoom(stopRoom);
        mDriving.calcCurrSpeed(acce);
        mDriving.mBounds.setStopRoom(-1);
    };
    // Whether the vehicle still stops before the line braking no harder than its type allows.
    const auto canStopBeforeLine = [&]() { return d > 0 && v * v <= 2 * d * own.maxDece; };
    // 8. Amber: clear the stop line when the needed acceleration is within reach; otherwise stop
    // for the line while the type's maximum deceleration still does it (keeping the speed there
    // would leave the red rule a stop no vehicle can make), else keep the speed and clear it.
    const auto amber = [&]() {
        const int t = lamp->remainingMs() / 1000;
        if (t > 0) {
            const double needed = 2 * (own.length / 2 + d + vdst::m2p(1) - t * v) / (double(t) * t);
            if (needed <= own.maxAcce) {
                apply(std::max(carFollowing(), needed));
                return;
            }
        }
        if (canStopBeforeLine())
            apply(approach(d, 1), d);
        else
            apply(0.0);
    };

    // The colour decides: green and gray follow normally, amber decides, red stops short of the
    // lamp with spacing s0 until the stop line is passed, any other colour leaves the step as is.
    const auto byColour = [&](double s0Metres, bool freeAfterChange) {
        switch (colour) {
        case vdst::Colour::Green:
        case vdst::Colour::Gray:
            if (freeAfterChange && frontGap > vdst::m2p(20))
                mDriving.setFollowingType(CatchingUpSlightly, 1, nullptr);
            traceSpeedNormally(index);
            return;
        case vdst::Colour::Yellow:
            amber();
            return;
        case vdst::Colour::Red:
            if (d < 0)
                traceSpeedNormally(index);
            else
                apply(approach(d, s0Metres), d);
            return;
        case vdst::Colour::Other:
            return;
        }
    };

    if (!lanesRemain || mDriving.mAhead.distanceToLamp() < vdst::m2p(5)) {
        // 6. Case A. A passed stop line with lanes still to change is the end of the lamp's
        // influence too.
        byColour(1, false);
        return;
    }
    // 7. Case B.
    if (!mDriving.mLaneChange.state().onTrace()) {
        const double e = carFollowing();
        if (colour == vdst::Colour::Red && d > 0.0001)
            mDriving.mLaneChange.state().setSafeChangeDistance(d);
        apply(std::min(e, approach(mDriving.mLaneChange.state().safeChangeDistance(), 0.5)),
              colour == vdst::Colour::Red ? d : -1);
        return;
    }
    if (!mDriving.mLaneChange.state().laneSwitchedOnTrace()) {
        traceSpeedNormally(index);
        return;
    }
    byColour(0.5, true);
}

void speedtracing::SpeedTracing::traceSpeedWithBusStation(RoadAndSegmIndex& index)
{
    // Without a station the bus follows normally.
    GBusStation* station = mDriving.mBusStop.station();
    if (!station) {
        traceSpeedNormally(index);
        return;
    }
    // The gap from the front to the station's start, and to the stopping point.
    const OwnRecord own = ownRecordOf(mDriving.mpVehicle);
    const double a = station->distance() - mDriving.mMotion.distanceInRoad() - own.length / 2;
    double f = a + station->length();
    if (station->record() && station->record()->type == gSpecialWords.mBusBay)
        f -= vdst::m2p(2);
    // A lamp before the stopping point governs (except on the bay path).
    if (mDriving.mLaneChange.state().tracingType() != BusBayPath && mDriving.mAhead.lamp() &&
        f > mDriving.mAhead.distanceToLamp()) {
        traceSpeedWithSignalLamp(index);
        return;
    }
    // 4. A bus whose newest station visit is for another station (it has left this one) follows
    // normally.
    if (mDriving.mBusStop.lastVisit() && mDriving.mBusStop.lastVisit()->mpBusStation != station) {
        traceSpeedNormally(index);
        return;
    }

    // Braking towards the stopping point.
    const double v = std::max(mDriving.mMotion.speed(), 0.0);
    const double vd = mDriving.desirSpeed(Default);
    const carfollowing::FollowingParameters& p = mDriving.followingModel().parameters();
    const double alfa = p.accelerationExponent, beit = p.gapExponent;
    double acc = vdst::stopApproach(v * v, f, vdst::m2p(2), v, vd, 1.5, alfa, beit, own.maxAcce, own.ownDece);
    // A vehicle in front inside the stopping zone brakes the bus sooner.
    GVehicle* front = nullptr;
    double g = 0;
    {
        auto r = mDriving.mNeighbours.read();
        const NeighborVehicle& n = mDriving.mMotion.virtualLaneIndex() >= 0 ? mDriving.mNeighbours.virtualRecord() : *r;
        front = n.mpFront;
        g = n.mDistFront;
    }
    if (front && g < f) {
        if (g < vdst::m2p(2)) {
            acc = -2 * own.ownDece;
        } else {
            const double vL = front->currSpeed(Default);
            acc = std::min(acc, vdst::stopApproach((v - vL) * v, g, vdst::m2p(2), v, vd, 1.5, alfa, beit, own.maxAcce,
                                                   own.ownDece));
        }
    }
    // Applied from 30 m before the station's start; farther away the bus follows normally.
    mDriving.mMotion.setAcceleration(acc);
    if (a >= vdst::m2p(30)) {
        traceSpeedNormally(index);
    } else {
        // The stopping point is the room the speed update's braking limit looks at.
        mDriving.mBounds.setStopRoom(std::max(f, 0.0));
        mDriving.calcCurrSpeed(acc);
        mDriving.mBounds.setStopRoom(-1);
    }
}
