// The setters of the driving state that change the vehicle's place in the run: stopping it,
// assigning a route, laying out a trace, and the road, lane connector and segment setters
// (the locking forms take the position lock for writing).
#include "VehicleDriving.h"

#include <mutex>

#include "CustomerSimulator.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLink.h"
#include "GRouting.h"
#include "GVehicle.h"
#include "LaneLists.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SpecialWords.h"
#include "Vehicle.h"

void VehicleDriving::stopVehicle()
{
    // 1. A vehicle held at a lane end it may not leave only loses its speed.
    if (mpGVehicle && mpGVehicle->isHold()) {
        mMotion.setSpeed(0);
        return;
    }
    // Any other vehicle leaves the registry (its leave time recorded) and stops driving.
    if (mpGVehicle)
        lanelists::remove(mpGVehicle, true);
    // The running vehicle's stop runs its plug-in hooks, which may read the vehicle: it comes
    // before the position is cleared.
    if (mpGVehicle)
        mpGVehicle->stopDriving();
    {
        mLaneChange.state().setTraceToStart(false);
        mRoute.requestReRoute();
        mRoute.setNextRoad(nullptr);
        mMotion.setLaneNumber(0);
        mMotion.setDistanceInRoad(0);
        mMotion.setDistanceInSegment(0);
        mMotion.reset();
        mLaneChange.state().setTraceSegment(0);
        mLaneChange.state().setTracingType(AlongLane);
        mMotion.setVirtualLaneIndex(-1);
        mBounds.setLaneMinSpeed(RunContext::metresToPixels(40 / 3.6));
    }
    // 3. A bus keeps its standstills with its last stop visit.
    if (mpVehicle &&
        mpVehicle->mVehicleType.vehicleTypeName.contains(gSpecialWords.getWord(QStringLiteral("公交车"))) &&
        mBusStop.lastVisit()) {
        mRecorder.moveStandstillsTo(mBusStop.lastVisit()->mlParking, false);
    }
}

bool VehicleDriving::setRouting(IRouting* pRouting)
{
    if (!pRouting) {
        mRoute.clear();
        return true;
    }
    RoadAndSegmIndex index = roadAndSegm();
    if (!pRouting->contain(index.mpRoad))
        return false;
    mRoute.setRouting(GRouting::iToGRouting(pRouting));
    mRoute.setNextRoad(nullptr);
    nextRoad(index, false, false);
    return true;
}

void VehicleDriving::setTrace(QList<QPointF>& lPoint, UnitOfMeasure unit)
{
    QList<QPointF> points;
    for (const QPointF& p : qAsConst(lPoint))
        points.append(NetUnits::fromUnit(p, unit));
    mLaneChange.state().trace().init();
    mLaneChange.state().trace().lay(Trace::LaneChange, points, 0, 0);
    mLaneChange.state().setTraceSegment(0);
    mLaneChange.state().setDistanceInTrace(0);
}

namespace {
// Applies a change of the current position. Every change is published whole (MotionState), so the
// callers' bLock (whether other threads may be reading) no longer changes how it is written.
template <typename Change> void changePosition(VehicleDriving& d, bool /*bLock*/, Change change)
{
    d.motion().change(change);
}
} // namespace

void VehicleDriving::setRoad(ISection* road, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) { p.mpRoad = road; });
}

void VehicleDriving::setGLaneConnector(GLaneConnector* laneConnector, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) { p.mpLaneConnector = laneConnector; });
}

void VehicleDriving::setRoadAndLaneConnector(ISection* road, GLaneConnector* laneConnector, int segmIndex, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) {
        p.mpRoad = road;
        p.mpLaneConnector = laneConnector;
        p.mSegmIndex = segmIndex;
    });
}

void VehicleDriving::setRoadAndLaneConnector(ISection* road, GLaneConnector* laneConnector, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) {
        p.mpRoad = road;
        p.mpLaneConnector = laneConnector;
    });
}

void VehicleDriving::setRoadAndSegmIndex(ISection* road, int segmIndex, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) {
        p.mpRoad = road;
        p.mSegmIndex = segmIndex;
    });
}

void VehicleDriving::setSegmIndex(int index, bool bLock)
{
    changePosition(*this, bLock, [&](RoadAndSegmIndex& p) { p.mSegmIndex = index; });
}

// ---------------------------------------------------------------------------------------------
// Current lane objects
// ---------------------------------------------------------------------------------------------

GLane* VehicleDriving::currLane()
{
    GLink* link = castRoadToGLink(getCurrRoad());
    if (!link || mMotion.laneNumber() < 0 || mMotion.laneNumber() >= link->mlGLane.size())
        return nullptr;
    return link->mlGLane.at(mMotion.laneNumber());
}

GLaneConnector* VehicleDriving::currLaneConnector()
{
    const RoadAndSegmIndex index = roadAndSegm();
    return index.mpRoad && !index.mpRoad->isLink() ? index.mpLaneConnector : nullptr;
}

GLink* VehicleDriving::castRoadToGLink(ISection* road)
{
    return runimage::gLink(road);
}

GConnector* VehicleDriving::castRoadToGConnector(ISection* road)
{
    return runimage::gConnector(road);
}

// ---------------------------------------------------------------------------------------------
// The plug-in's error check
// ---------------------------------------------------------------------------------------------

void VehicleDriving::checkIfError()
{
    if (!mPlugin.simulator() || !mPlugin.overrides(SimulatorHook::checkIfErrorForSelfOrOthers))
        return;
    IVehicle* named = mPlugin.simulator()->checkIfErrorForSelfOrOthers(vehicle());
    if (!named)
        return;
    if (named == vehicle()) {
        stopVehicle();
        return;
    }
    // Another vehicle is stopped by its own next step.
    if (GVehicle* other = GVehicle::gvehileByInterface(named))
        if (VehicleDriving* driving = other->driver())
            driving->setIsError(true);
}
