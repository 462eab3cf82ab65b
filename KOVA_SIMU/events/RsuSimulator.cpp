#include "RsuSimulator.h"

#include <QLineF>
#include <mutex>

#include "Caution.h"
#include "CautionChecker.h"
#include "GConnector.h"
#include "GLink.h"
#include "GRsu.h"
#include "GVehicle.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "Rsu.h"
#include "RunContext.h"
#include "SimuInterface.h"
#include "VehicleSupervisor.h"

namespace {
// The started vehicles of type code above 13 of the section within the unit's radius.
void collectCovered(GRsu* unit, const QList<GVehicle*>& onRoad, QList<GVehicle*>& covered)
{
    const QPointF at(unit->rsu()->x, unit->rsu()->y);
    for (GVehicle* vehicle : onRoad) {
        if (!vehicle || !vehicle->isStarted() || vehicle->vehicleTypeCode() <= 13)
            continue;
        if (float(QLineF(at, vehicle->pos()).length()) < unit->rsu()->detectDist)
            covered.append(vehicle);
    }
}

long long simulationTime()
{
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    return simu ? simu->simuTimeIntervalWithAcceMutiples() : (long long)RunContext::liveSimuTimeMs();
}
} // namespace

void RsuSimulator::detect(GRsu* unit)
{
    if (!unit || !unit->rsu())
        return;
    // The vehicles on the unit's watched links and connectors within its coverage.
    QList<GVehicle*> covered;
    for (GLink* link : unit->watchedLinks())
        collectCovered(unit, RunContext::vehicles().lGVehicleOnRoad(link->id(), NetItemType::GLinkType), covered);
    for (GConnector* connector : unit->watchedConnectors())
        collectCovered(unit, RunContext::vehicles().lGVehicleOnRoad(connector->id(), NetItemType::GConnectorType), covered);
    // 2. The cautions listed before belong to their vehicles and stay alive there.
    {
        std::unique_lock<std::shared_mutex> lock(unit->cautionLock());
        unit->clearCautionsLocked();
    }
    // Each covered vehicle gets the cautions of the trackside check at the present time.
    const long long t = simulationTime();
    CautionChecker checker;
    for (GVehicle* vehicle : qAsConst(covered)) {
        QList<Caution*> cautions;
        checker.checkByTrackside(t, vehicle, cautions);
        for (Caution* caution : qAsConst(cautions)) {
            caution->mpRsu = unit;
            caution->mSource = 1;
            {
                std::unique_lock<std::shared_mutex> lock(unit->cautionLock());
                unit->countCautionByType(caution);
                unit->appendCautionLocked(caution);
            }
            // Destroys (and so withdraws from the unit) the vehicle's earlier roadside caution.
            CautionChecker::notifyVehicle(vehicle, caution);
        }
    }
}
