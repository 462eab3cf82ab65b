// Vehicles that plug-ins and scripts put into a run through the simulation interface: one placed
// on a lane of a link or on a lane connector, at a distance and speed, a bus of a bus line, and
// the stop of a vehicle.
// A created vehicle belongs to the pool and the registry as a generated one does and is released
// with the others at the end of the run.
#include <QColor>
#include <QDebug>

#include "BusDispatch.h"
#include "CustomerSimulator.h"
#include "GBusLine.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "IKovaModel.h"
#include "IModelSimu.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaPlugin.h"
#include "KovaSimuGlobals.h"
#include "Lane.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SimuInterfaceBaseImpl.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace simuif_vehicles {
// Serial number of a lane counted from 1, 0 when unknown.
int serialOf(ILane* lane)
{
    GLane* gLane = lane ? runimage::gLane(lane) : nullptr;
    return gLane && gLane->laneRecord() ? gLane->laneRecord()->serialNumber : 0;
}

// The first lane connector of the connector (stored order) from the lane with serial number
// fromIndex + 1 to the lane with serial number toIndex + 1, or null.
GLaneConnector* laneConnectorBySerials(GConnector* connector, int fromIndex, int toIndex)
{
    for (ILaneConnector* candidate : connector->laneConnectors()) {
        if (!candidate)
            continue;
        if (serialOf(candidate->fromLane()) - 1 == fromIndex && serialOf(candidate->toLane()) - 1 == toIndex)
            return runimage::gLaneConnector(candidate);
    }
    return nullptr;
}

void logRoadNotFound(const Online::DynaVehiParam& p)
{
    qCritical().noquote() << QString::asprintf(
        "link and connector are both null, road id: %ld, laneNum: %d, toLaneNum: %d", p.roadId, p.laneNumber,
        p.toLaneNumber);
}

// The id offset of interface vehicles: past every departure point and bus line of the scene, so
// that their ids never meet the generated ones.
long interfaceIdOffset()
{
    const long sources = runimage::hasNetwork() ? runimage::departurePoints().size() + runimage::busLines().size() : 0;
    return (sources + 1) * 100000;
}
// The plug-in's and the models' initVehicle for a vehicle made through the interface.
void tellInitVehicle(GVehicle* vehicle)
{
    if (CustomerSimulator* simulator = RunContext::pluginSimulator())
        simulator->initVehicle(vehicle);
    if (IModelSimu* models = RunContext::modelSimulator())
        models->initVehicle(vehicle);
}
} // namespace simuif_vehicles

IVehicle* SimuInterfaceBaseImpl::createGVehicle(Online::DynaVehiParam p, bool bStarted, bool bInitLaneObject)
{
    // 1. A vehicle of that name exists already.
    if (!p.name.isEmpty()) {
        if (IVehicle* found = RunContext::vehicles().findVehicleByName(p.name)) {
            qWarning().noquote() << QString::asprintf("find vehi by name, name: %s", qUtf8Printable(p.name));
            return found;
        }
    }
    // A negative distance or an unknown lane is refused.
    if (p.dist < 0) {
        qCritical().noquote() << QString::asprintf("dynaVehi dist is %lf (negative)", p.dist);
        return nullptr;
    }
    if (p.laneNumber < 0) {
        simuif_vehicles::logRoadNotFound(p);
        return nullptr;
    }
    const double dist = NetUnits::metresToPixels(p.dist);
    const double speed = NetUnits::metresToPixels(p.speed);

    // 4. and 5. The road and the lane or lane connector.
    GLink* link = nullptr;
    GConnector* connector = nullptr;
    GLaneConnector* laneConnector = nullptr;
    if (p.toLaneNumber < 0) {
        link = runimage::linkById(p.roadId);
        if (!link) {
            simuif_vehicles::logRoadNotFound(p);
            return nullptr;
        }
        const QList<ILane*> lanes = link->lanes();
        if (p.laneNumber >= lanes.size() || !lanes.at(p.laneNumber) || lanes.at(p.laneNumber)->length() < dist) {
            qCritical().noquote() << QString::asprintf("GLink: dynaVehi laneNumber %d is illegal", p.laneNumber);
            return nullptr;
        }
    } else {
        connector = runimage::connectorById(p.roadId);
        if (!connector) {
            simuif_vehicles::logRoadNotFound(p);
            return nullptr;
        }
        laneConnector = simuif_vehicles::laneConnectorBySerials(connector, p.laneNumber, p.toLaneNumber);
        if (!laneConnector) {
            qCritical().noquote() << QStringLiteral("GConnector: can't find right LaneConnector");
            return nullptr;
        }
        if (laneConnector->length() < dist) {
            qCritical().noquote() << QString::asprintf(
                "GConnector: GLaneConnector %ld length %lf is less than dynaVehi dist %lf(m) ", laneConnector->id(),
                laneConnector->length(), dist);
            return nullptr;
        }
    }

    // 6. The record: type, random cursor, id, colour and driving style.
    const long r = drawRandom();
    Vehicle* record = new Vehicle(VehicleType::findVeicleType(ghVehicleType, p.vehiTypeCode), r);
    record->mId += simuif_vehicles::interfaceIdOffset();
    static const QColor colours[] = {QColor(QStringLiteral("#EEAD0E")), QColor(Qt::gray), QColor(Qt::white)};
    record->mColor = p.color.isEmpty() ? colours[r % 3] : QColor(p.color);
    const long style = r % 100;
    record->mDrivingStyle = style < 30   ? gSimuWords.mStyleAggressive
                            : style < 70 ? gSimuWords.mStyleModerate
                                         : gSimuWords.mStyleConservative;

    // 7. The pooled vehicle (init drops a record and driving state an earlier trip left).
    MemCache::MemNode<GVehicle>* node = RunContext::vehicles().pools().vehicles().acquireNode();
    GVehicle* vehicle = &node->mElement;
    if (link)
        vehicle->init(link, record);
    else
        vehicle->init(laneConnector, record);
    vehicle->setName(p.name);
    vehicle->createPicture();
    VehicleDriving* driving = vehicle->driver();
    driving->followingChoice().setType(0);

    // 8. Times and the initial speed.
    const long now = simuTimeIntervalWithAcceMutiples();
    vehicle->setSimuTimeOnCreate(now);
    vehicle->setStartSimuTime(now);
    driving->times().setStartMs(now);
    driving->speeds().start(driving->desirSpeed(Default), Default);

    // 9. Placement at the distance, with the speed.
    if (link)
        vehicle->initLane(bInitLaneObject ? p.laneNumber : driving->laneNumber(), dist, speed, Default);
    else
        vehicle->initLaneConnector(p.laneNumber, p.toLaneNumber, dist, speed, Default);

    // 10. Into the registry's chain.
    vehicle->reInit();
    RunContext::vehicles().appendGVehicleToQueue(node);
    vehicle->setStarted(bStarted);
    vehicle->setVisible(bStarted);

    // 11. The plug-in and the models meet a started vehicle at once.
    if (bStarted)
        simuif_vehicles::tellInitVehicle(vehicle);

    // 12. Registered on its road, with the road after it.
    RunContext::vehicles().put(vehicle, link ? static_cast<ISection*>(link) : static_cast<ISection*>(connector), true);
    driving->route().setNextRoad(nullptr);
    RoadAndSegmIndex position = driving->roadAndSegm();
    driving->route().chooseNextRoad(position, false, false);
    return vehicle;
}

IVehicle* SimuInterfaceBaseImpl::createBus(IBusLine* pBusLine, double startSimuDateTime)
{
    // Only a bus line of the scene; null or another implementation makes nothing.
    GBusLine* line = pBusLine ? GBusLine::iToBusLine(pBusLine) : nullptr;
    if (!line || !runimage::hasNetwork() || !runimage::busLines().contains(line))
        return nullptr;
    // Built as the dispatch builds one (record, passengers at start, first visit, the line's
    // waiting list and buses, the chain, the line's id); null when the line has no first link.
    GVehicle* bus = BusDispatch::createGVehiclesForBusLine2(line, startSimuDateTime);
    if (!bus)
        return nullptr;
    // Unlike a dispatched bus, the plug-in and the models meet it at once, and it is registered on
    // the first link now; it enters from the line's waiting list as dispatched buses do.
    simuif_vehicles::tellInitVehicle(bus);
    RunContext::vehicles().put(bus, line->firstGLink(), true);
    return bus;
}

void SimuInterfaceBaseImpl::stopVehicleDriving(IVehicle* pVehicle)
{
    GVehicle* vehicle = GVehicle::gvehileByInterface(pVehicle);
    if (!vehicle)
        return;
    // A running vehicle leaves its road's lists as well, as when its driving stops it: left there,
    // the vehicles behind kept it as their leader and every later batch met it on the road, not
    // started. A held vehicle, or one not yet started, is left as the stop leaves it.
    VehicleDriving* driving = vehicle->driver();
    if (driving && vehicle->isStarted() && !vehicle->isHold())
        driving->stopVehicle();
    else
        vehicle->stopDriving();
}
