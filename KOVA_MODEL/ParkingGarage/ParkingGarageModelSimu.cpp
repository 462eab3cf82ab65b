/*
 * Passes the simulator's hooks on to the parking manoeuvres and prepares the stores they read.
 * beforeStart resets the stores for the run; afterStep finds the vehicle's decision and then runs
 * its state machine with it; the other vehicle hooks let the manoeuvre code change one answer,
 * such as the acceleration or the lane choice. Between batches afterOneStep grows the look-up
 * tables and, when garage open flags change, rebuilds the quotas. Each vehicle hook has a neutral
 * answer for when idle() holds.
 */
#include "ParkingGarageModelSimu.h"

#include "IRouting.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LaneStrip.h"
#include "ParkingDecisionStore.h"
#include "ParkingManoeuvres.h"
#include "RoadsideParkingGarage.h"
#include "SimuInterface.h"

void ParkingGarageModelSimu::beforeStart(bool&)
{
    // Left over from a longer run, say at 600, it would hold back the opening check in
    // afterOneStep until second 602.
    mLastPeriodicSecond = 0;
    mScale = lanestrip::sceneScale();
    parkingmanoeuvres::beginRun();
    roadsideParkingGarageStore().resetRoadsideParkingGarages();
    mbNoRegionInRun = storeHasNoRegion();
    parkingDecisionStore().prepareRun();
    // The entries hold route pointers by vehicle id, so one left from an earlier run could be
    // handed to a new vehicle with the same id.
    for (RouteShard& shard : mRoutesSeen) {
        std::lock_guard<std::mutex> lock(shard.lock);
        shard.routes.clear();
    }
    emit beforeSimulateStart();
}

void ParkingGarageModelSimu::afterStop()
{
    mbNoRegionInRun = false;
    // No vehicle of the run reads its slots again.
    roadsideParkingGarageStore().forgetVehicleSlots();
    parkingDecisionStore().forgetVehicleSlots();
    emit afterSimulateStop();
}

void ParkingGarageModelSimu::afterOneStep()
{
    if (mbNoRegionInRun)
        return;
    // The workers are idle here: the look-up tables they read without a lock may grow, and the
    // in-lane regions follow a region added, moved or removed since the last batch.
    roadsideParkingGarageStore().refreshInLaneRegions();
    roadsideParkingGarageStore().growVehicleIndex();
    parkingDecisionStore().growDecisionIndex();
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu)
        return;
    const qint64 t = simu->simuTimeIntervalWithAcceMutiples() / 1000;
    // With the last check at second 4, second 5 returns here and second 6 goes on.
    if (t - mLastPeriodicSecond < 2)
        return;
    mLastPeriodicSecond = t;
    if (roadsideParkingGarageStore().updateGarageOpenFlags(t))
        parkingDecisionStore().rebuildSimInfos();
}

void ParkingGarageModelSimu::afterStep(IVehicle* vehicle)
{
    if (idle())
        return;
    ParkingDecisionStore& decisions = parkingDecisionStore();
    const ParkingVehicleDecision* d = nullptr;
    // A new decision is made only on a link with quota records; elsewhere the vehicle goes on with
    // the decision it has.
    if (vehicle->roadIsLink() && decisions.hasSimInfoOn(vehicle->roadId())) {
        const QPair<qint64, IRouting*> route = routeSeen(vehicle);
        d = decisions.decideParking(vehicle, route.second, route.first);
    } else {
        d = parkingmanoeuvres::steppingDecision(vehicle);
    }
    parkingmanoeuvres::runStateMachine(vehicle, d);
}

QPair<qint64, IRouting*> ParkingGarageModelSimu::routeSeen(IVehicle* vehicle)
{
    IRouting* r = vehicle->vehicleDriving()->routing();
    const long id = vehicle->id();
    RouteShard& shard = mRoutesSeen[static_cast<std::size_t>(id) % kRouteShards];
    std::lock_guard<std::mutex> lock(shard.lock);
    // A vehicle seen for the first time gets the pair 0 and null, and 0 is the key for vehicles
    // without a route. Once routing() has given a route, a later null leaves the entry as it is,
    // so the last route still counts.
    QPair<qint64, IRouting*>& entry = shard.routes[id];
    if (r && r != entry.second)
        entry = {r->id(), r};
    return entry;
}

bool ParkingGarageModelSimu::calcAcce(IVehicle* vehicle, double& acce)
{
    if (idle())
        return false;
    // The manoeuvre code gets the scaled value: with mScale 0.5 an acce of 4 goes in as 2, and a
    // result of 1 comes back as 2. acce changes only when true is returned.
    double a = acce * mScale;
    if (!parkingmanoeuvres::calcParkingAcceleration(vehicle, a))
        return false;
    acce = a / mScale;
    return true;
}

ILaneConnector* ParkingGarageModelSimu::candidateLaneConnector(IVehicle* vehicle, ILaneConnector* proposed)
{
    return idle() ? proposed : parkingmanoeuvres::parkingLaneConnector(vehicle, proposed);
}

void ParkingGarageModelSimu::beforeToLeftFreely(IVehicle* vehicle, bool& keepOn)
{
    if (!idle())
        parkingmanoeuvres::blockFreeLaneChange(vehicle, true, keepOn);
}

void ParkingGarageModelSimu::beforeToRightFreely(IVehicle* vehicle, bool& keepOn)
{
    if (!idle())
        parkingmanoeuvres::blockFreeLaneChange(vehicle, false, keepOn);
}

QList<int> ParkingGarageModelSimu::calcLimitedLaneNumber(IVehicle* vehicle)
{
    if (idle() || !vehicle->roadIsLink())
        return {};
    return parkingmanoeuvres::closedLanes(vehicle);
}

bool ParkingGarageModelSimu::calcChangeLaneSafeDist(IVehicle* vehicle, double& dist)
{
    return !idle() && parkingmanoeuvres::laneChangeSafeDistance(vehicle, dist);
}

bool ParkingGarageModelSimu::leaveOffChangingTrace(IVehicle* vehicle, double, double&)
{
    // Idle answers true here, while the other bool hooks answer false when idle.
    return idle() || parkingmanoeuvres::endOfTrace(vehicle);
}

bool ParkingGarageModelSimu::reCalcAngle(IVehicle* vehicle, double& angle)
{
    return !idle() && parkingmanoeuvres::reverseAngle(vehicle, angle);
}

void ParkingGarageModelSimu::leaveForNextLaneObj(IVehicle* vehicle, ILaneObject* from, ILaneObject* to)
{
    if (!idle() && to)
        parkingmanoeuvres::enterAtLaneStart(vehicle, from, to);
}

bool ParkingGarageModelSimu::beforeLeaveCurrRoad(IVehicle* vehicle, bool& keepOn)
{
    return !idle() && parkingmanoeuvres::enterAtRoadEnd(vehicle, keepOn);
}
