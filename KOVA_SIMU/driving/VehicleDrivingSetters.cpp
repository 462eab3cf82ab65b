// The setters of the driving state that change the vehicle's place in the run: stopping it and
// laying out a trace; the current lane objects and the plug-in's error check.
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

void VehicleDriving::setTrace(QList<QPointF>& lPoint, UnitOfMeasure unit)
{
    QList<QPointF> points;
    for (const QPointF& p : qAsConst(lPoint))
        points.append(NetUnits::fromUnit(p, unit));
    mLaneChange.state().layPath(points);
}

// ---------------------------------------------------------------------------------------------
// Current lane objects
// ---------------------------------------------------------------------------------------------

GLane* VehicleDriving::currLane()
{
    GLink* link = runimage::gLink(getCurrRoad());
    if (!link || mMotion.laneNumber() < 0 || mMotion.laneNumber() >= link->mlGLane.size())
        return nullptr;
    return link->mlGLane.at(mMotion.laneNumber());
}

GLaneConnector* VehicleDriving::currLaneConnector()
{
    const RoadAndSegmIndex index = roadAndSegm();
    return index.mpRoad && !index.mpRoad->isLink() ? index.mpLaneConnector : nullptr;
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
