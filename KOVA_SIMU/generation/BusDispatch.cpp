#include "BusDispatch.h"

#include <QColor>
#include <QtGlobal>
#include <cmath>
#include <random>

#include "BusLine.h"
#include "BusStationLine.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GLink.h"
#include "GVehicle.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "Passenger.h"
#include "PassengerArriving.h"
#include "RandomNumber.h"
#include "RunContext.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

namespace bus_dispatch {
constexpr int kReleasePerPass = 10;
constexpr double kReleaseAheadMs = 5000;
constexpr double kBuildAheadMs = 1000;

double nowMs()
{
    return RunContext::simuTimeMs();
}

// A bus has entered once a worker let it in: it was handed over and waits no longer.
bool hasEntered(GVehicle* bus)
{
    return bus->isStarted() || (bus->isHandedOver() && !bus->isWaitingAtEntrance());
}

// The network's bus type: the type named by the word for a bus, else the type with code 2.
VehicleType busType()
{
    const QString name = gSpecialWords.getWord(QStringLiteral("公交车"));
    if (VehicleType::nameList(ghVehicleType).contains(name))
        return VehicleType::findVeicleType(ghVehicleType, name);
    return VehicleType::findVeicleType(ghVehicleType, 2);
}

// The draws that spread a bus's desired speed: the sequence the dispatch has always drawn (a
// minimal-standard generator of the calling thread, seeded with 1), so that runs with a fixed seed
// keep their results.
int spreadDraw()
{
    thread_local std::minstd_rand generator;
    return int(generator());
}
} // namespace bus_dispatch

double BusDispatch::plannedTime(const GBusLine* line, int k)
{
    const BusLine* record = line ? line->record() : nullptr;
    if (!record)
        return 0;
    return (double(k) * record->dischargeFreq + record->dischargeStartTime) * 1000.0;
}

void BusDispatch::createGVehiclesForBusLine(GBusLine* line, int maxWaiting)
{
    BusLine* record = line ? line->record() : nullptr;
    const double now = bus_dispatch::nowMs();
    // Nothing to release after the line's dispatch end (plus a second), without room for a waiting bus, or
    // while paused.
    if (!record || now >= record->dischargeEndTime * 1000.0 + 1000 || maxWaiting < 1 || RunContext::paused())
        return;
    // 2. Buses due within 5 s go to the registry; entered ones leave the waiting list.
    int released = 0;
    const QList<IVehicle*> waiting = line->mlBusWaiting;
    for (IVehicle* vehicle : waiting) {
        if (released >= bus_dispatch::kReleasePerPass)
            break;
        GVehicle* bus = GVehicle::iToGVehicle(vehicle);
        if (!bus)
            continue;
        if (bus_dispatch::hasEntered(bus)) {
            line->mlBusWaiting.removeAll(vehicle);
            continue;
        }
        if (bus->startSimuTimeValue() - now < bus_dispatch::kReleaseAheadMs) {
            ++released;
            if (!bus->isHandedOver()) {
                bus->setHandedOver(true);
                bus->setWaitingAtEntrance(true);
                RunContext::vehicles().put(bus, line->firstGLink(), true);
            }
        }
    }
    // 3. Enough buses wait and the last of them is overdue: the entrance is blocked.
    if (line->mlBusWaiting.size() >= maxWaiting) {
        GVehicle* last = GVehicle::iToGVehicle(line->mlBusWaiting.last());
        if (last && now > last->startSimuTimeValue())
            return;
    }
    // 4. Every bus due within 1 s is built once. Without a headway the line sends one bus.
    for (int k = line->miDispatchedCount;; k = line->miDispatchedCount) {
        if (record->dischargeFreq < 1 && k > 0)
            return;
        const double t = plannedTime(line, k);
        if (t - now > bus_dispatch::kBuildAheadMs || !createGVehiclesForBusLine2(line, t))
            return;
    }
}

GVehicle* BusDispatch::createGVehiclesForBusLine2(GBusLine* line, double plannedTime)
{
    BusLine* record = line ? line->record() : nullptr;
    GLink* link = line ? line->firstGLink() : nullptr;
    if (!record || !link)
        return nullptr;
    const double now = bus_dispatch::nowMs();
    // 1. and 2. The vehicle record: the bus type by its name, else the type with code 2.
    long seed = record->busLineID + line->miDispatchedCount;
    const long r = gRandomNumberManager.mpVehiBaseInfoRandom->rand(seed);
    auto* vehicle = new Vehicle(bus_dispatch::busType(), r);
    // 3. The desired speed: the line's, moved by up to its spread either way.
    const int d = bus_dispatch::spreadDraw() % 101;
    const int s = bus_dispatch::spreadDraw() % 2 == 1 ? 1 : -1;
    vehicle->mDesirSpeed = record->desirSpeed + record->speedSD / 3.6 / NetUnits::scale() * s * d / 100;
    // Buses are drawn in green.
    vehicle->mColor = QColor(QStringLiteral("#00CD00"));

    // 5. The pooled bus, hidden at the start of the first link until a worker lets it enter.
    MemCache::MemNode<GVehicle>* node = RunContext::vehicles().pools().vehicles().acquireNode();
    GVehicle* bus = &node->mElement;
    bus->passengers().clear(); // a pooled vehicle may still list the passengers of a former run
    bus->init(link, vehicle);
    bus->reInit();
    bus->setName(QString::number(vehicle->mId));
    bus->createPicture();
    VehicleDriving* driving = bus->driver();
    driving->motion().setRoadAndSegment(link, 0);
    bus->setBusLine(line);
    driving->followingChoice().setType(VehicleDriving::HeldInPlace);
    bus->setStarted(false);
    bus->setVisible(false);
    bus->setSimuTimeOnCreate(plannedTime);
    bus->setStartSimuTime(plannedTime);
    driving->times().setStartMs(plannedTime);
    driving->speeds().start(vehicle->mDesirSpeed, Default);

    // 6. The passengers it starts with (kept in the boarded table so that the release frees them).
    for (int i = 0; i < record->passCountAtStartTime; ++i) {
        auto* passenger = new Passenger();
        passenger->arrivalTime = int(now);
        passenger->mpStationLine = nullptr;
        line->mhPassengerOnBus.insert(kStartPassengerKey, passenger);
        bus->passengers().append(passenger);
    }
    // 7. The first visit, towards the line's first station.
    auto* visit = new EnteringBusStation;
    const QList<GBusStation*>& stations = line->gBusStations();
    visit->mpBusStation = stations.isEmpty() ? nullptr : stations.first();
    visit->mLeaveTime = now;
    visit->mState = 1;
    visit->mPassengerCount = record->passCountAtStartTime;
    driving->busStop().addVisit(visit);
    // The bus waits in the line's list and joins the registry's chain of vehicles.
    line->mlBusWaiting.append(bus);
    line->mlBus.append(bus);
    RunContext::vehicles().appendGVehicleToQueue(node);
    // Its id: the line's prefix followed by the count of buses dispatched on the line.
    line->miDispatchedCount += 1;
    vehicle->mId = long(line->miVehiIdPrefix) * 100000 + line->miDispatchedCount;
    // The first next road along the line.
    RoadAndSegmIndex index = driving->roadAndSegm();
    driving->route().chooseNextRoad(index, false, false);
    return bus;
}

long BusDispatch::expectedArrivals(const BusStationLine* stop, double nowMs)
{
    if (!stop)
        return 0;
    long expected = 0;
    double sum = 0;
    for (const PassengerArriving* interval : stop->mlPassengerArriving) {
        if (!interval)
            continue;
        const double length = (interval->endTime - interval->startTime) * 1000.0;
        sum += length;
        if (nowMs >= sum) {
            expected += interval->passengerCount;
            continue;
        }
        // nowMs < sum implies a positive length here.
        expected += long(std::trunc((nowMs - interval->startTime * 1000.0) / length * interval->passengerCount));
        break;
    }
    return expected;
}

void BusDispatch::passengerArriving(GBusLine* line)
{
    BusLine* record = line ? line->record() : nullptr;
    if (!record)
        return;
    const double now = bus_dispatch::nowMs();
    for (BusStationLine* stop : record->mlStationLine) {
        if (!stop)
            continue;
        const long key = stop->stationLineID;
        const long taken = line->mhPassengerOnBus.values(key).size();
        const long there = line->mhPassengerWaiting.values(key).size();
        const long arriving = expectedArrivals(stop, now) - taken - there;
        for (long i = 0; i < arriving; ++i) {
            auto* passenger = new Passenger();
            passenger->arrivalTime = int(now);
            passenger->mpStationLine = stop;
            line->mhPassengerWaiting.insert(key, passenger);
        }
    }
}
