// The frame of the simulation interface: the run settings, the run clock, the vehicle counts and
// lists of the registry, the registry's section lists and the queue query.
#include "SimuInterfaceBaseImpl.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include <spdlog/spdlog.h>

#include "GDeparturePoint.h"
#include "GVehicle.h"
#include "GVehicleQueueCounter.h"
#include "GraphicsScene.h"
#include "IVehicleDrivingManagerTask.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SimulateConfiguration.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleSupervisor.h"

SimuInterfaceBaseImpl::~SimuInterfaceBaseImpl() = default;

long SimuInterfaceBaseImpl::drawRandom()
{
    return long(QRandomGenerator::global()->generate() & 0x7fffffffu);
}

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

bool SimuInterfaceBaseImpl::byCpuTime()
{
    return RunContext::settings().byCpuTime;
}

bool SimuInterfaceBaseImpl::setByCpuTime(bool bByCpuTime)
{
    if (isRunning())
        return false;
    RunContext::settings().byCpuTime = bByCpuTime;
    return true;
}

bool SimuInterfaceBaseImpl::isRecordTrace()
{
    return RunContext::requestedRecordTrace();
}

void SimuInterfaceBaseImpl::setIsRecordTrace(bool bRecord)
{
    // During a run from the next batch on.
    RunContext::requestRecordTrace(bRecord);
}

bool SimuInterfaceBaseImpl::isRecordPedestrianTrace()
{
    return RunContext::settings().recordPedestrianTrace;
}

void SimuInterfaceBaseImpl::setIsRecordPedestrianTrace(bool bRecord)
{
    // The pedestrian model takes it when a run starts: a run going on keeps the value it took
    // (its copy answers the new one), the next run takes it.
    RunContext::settings().recordPedestrianTrace = bRecord;
    NetworkSettings::ofOpenNetwork().runSettings.recordPedestrianTrace = bRecord;
}

long SimuInterfaceBaseImpl::simuIntervalScheming()
{
    return RunContext::settings().simuTimeInterval;
}

void SimuInterfaceBaseImpl::setSimuIntervalScheming(long interval)
{
    if (interval >= 0)
        RunContext::settings().simuTimeInterval = int(interval);
}

int SimuInterfaceBaseImpl::simuAccuracy()
{
    return RunContext::requestedAccuracy();
}

void SimuInterfaceBaseImpl::setSimuAccuracy(int accuracy)
{
    // At least 1, as the run holds it (step lengths and pacing divide by it); during a run from
    // the next batch on.
    RunContext::requestAccuracy(accuracy);
}

int SimuInterfaceBaseImpl::acceMultiples()
{
    return RunContext::settings().acceMultiples();
}

void SimuInterfaceBaseImpl::setAcceMultiples(int multiples)
{
    // The settings' own setter stores a multiple below 1 as 1.
    RunContext::settings().setAcceMultiples(std::max(multiples, 1));
}

void SimuInterfaceBaseImpl::setThreadCount(int count)
{
    if (count <= 0)
        return;
    const int ideal = QThread::idealThreadCount();
    if (count >= ideal)
        count = ideal - 1;
    // On a machine with one core the rule above would leave the run without a driving worker.
    // A run going on has made its workers: the count is the next run's (and the running one's
    // copy answers it).
    RunContext::settings().threadCount = std::max(count, 1);
    NetworkSettings::ofOpenNetwork().runSettings.threadCount = std::max(count, 1);
}

// ---------------------------------------------------------------------------------------------
// Run clock
// ---------------------------------------------------------------------------------------------

double SimuInterfaceBaseImpl::acceMultiplesReally()
{
    if (IVehicleDrivingManagerTask* task = vehicleDrivingManagerTask())
        return task->acceMultiplesReally();
    return RunContext::settings().mAcceMultiples.load();
}

namespace {

// The figures an EndedRunFigures holds.
struct HeldFigures
{
    std::atomic<bool> held{false};
    std::atomic<long> batchNumber{0};
    std::atomic<long> total{0};
    std::atomic<long> running{0};
};

HeldFigures& endedRun()
{
    static HeldFigures figures;
    return figures;
}

long countTotal()
{
    // c: vehicles of the chain; w: those of them still waiting at the entrance of their
    // departure point, which q counts already. A released bus not yet entered is in the chain
    // only: it counts once, in c.
    long c = 0;
    long w = 0;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles()) {
        if (vehicle->id() <= 0)
            continue;
        ++c;
        if (vehicle->isWaitingAtDeparturePoint())
            ++w;
    }
    long q = 0;
    if (runimage::hasNetwork()) {
        for (GDeparturePoint* point : runimage::departurePoints()) {
            std::shared_lock<std::shared_mutex> lock(point->mLock);
            q += point->mlNotStarted.size();
        }
    }
    const long r = RunContext::vehicles().releasedCount();
    spdlog::debug("vehiCountTotal: {}, {}, {}, {}", c, r, q, w);
    return q + r + c - w;
}

long countRunning()
{
    long count = 0;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
        if (vehicle->id() > 0 && vehicle->isStarted())
            ++count;
    return count;
}

} // namespace

SimuInterfaceBaseImpl::EndedRunFigures::EndedRunFigures()
{
    HeldFigures& figures = endedRun();
    figures.batchNumber.store(RunContext::liveBatchNumber());
    figures.total.store(countTotal());
    figures.running.store(countRunning());
    figures.held.store(true);
}

SimuInterfaceBaseImpl::EndedRunFigures::~EndedRunFigures()
{
    endedRun().held.store(false);
}

long SimuInterfaceBaseImpl::batchNumber()
{
    const HeldFigures& ended = endedRun();
    return ended.held.load() ? ended.batchNumber.load() : RunContext::liveBatchNumber();
}

long long SimuInterfaceBaseImpl::timeOnBatchNumber(long batchNumber)
{
    if (IVehicleDrivingManagerTask* task = vehicleDrivingManagerTask())
        return task->timeOnBatchNumber(batchNumber);
    return 0;
}

double SimuInterfaceBaseImpl::batchIntervalReally()
{
    if (IVehicleDrivingManagerTask* task = vehicleDrivingManagerTask())
        return task->batchIntervalReally();
    const SimulateConfiguration* clock = RunContext::state();
    return clock ? clock->lastStepMSecs.load() : 10.0;
}

long long SimuInterfaceBaseImpl::startMSecsSinceEpoch()
{
    const SimulateConfiguration* clock = RunContext::state();
    return clock ? clock->startMSecsSinceEpoch() : 0;
}

long long SimuInterfaceBaseImpl::stopMSecsSinceEpoch()
{
    const SimulateConfiguration* clock = RunContext::state();
    return clock ? clock->stopMSecsSinceEpoch() : 0;
}

long SimuInterfaceBaseImpl::simuTimeIntervalWithAcceMutiples()
{
    return long(RunContext::liveSimuTimeMs());
}

// ---------------------------------------------------------------------------------------------
// Vehicles of the registry
// ---------------------------------------------------------------------------------------------

long SimuInterfaceBaseImpl::vehiCountTotal()
{
    const HeldFigures& ended = endedRun();
    return ended.held.load() ? ended.total.load() : countTotal();
}

long SimuInterfaceBaseImpl::vehiCountRunning()
{
    const HeldFigures& ended = endedRun();
    return ended.held.load() ? ended.running.load() : countRunning();
}

IVehicle* SimuInterfaceBaseImpl::getVehicle(long vehiId)
{
    return RunContext::vehicles().findVehicleById(vehiId);
}

QList<IVehicle*> SimuInterfaceBaseImpl::allVehiStarted()
{
    QList<IVehicle*> out;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
        if (vehicle->id() > 0 && vehicle->isStarted())
            out.append(vehicle);
    return out;
}

QList<IVehicle*> SimuInterfaceBaseImpl::allVehicle()
{
    QList<IVehicle*> out;
    for (GVehicle* vehicle : RunContext::vehicles().chainVehicles())
        if (vehicle->id() > 0)
            out.append(vehicle);
    return out;
}

QList<IVehicle*> SimuInterfaceBaseImpl::vehisInLink(long linkId)
{
    return RunContext::vehicles().vehisInLink(linkId);
}

QList<IVehicle*> SimuInterfaceBaseImpl::vehisInLane(long laneId)
{
    return RunContext::vehicles().vehisInLane(laneId);
}

QList<IVehicle*> SimuInterfaceBaseImpl::vehisInConnector(long connectorId)
{
    return RunContext::vehicles().vehisInConnector(connectorId);
}

QList<IVehicle*> SimuInterfaceBaseImpl::vehisInLaneConnector(long connectorId, long fromLaneId, long toLaneId)
{
    return RunContext::vehicles().vehisInLaneConnector(connectorId, fromLaneId, toLaneId);
}

bool SimuInterfaceBaseImpl::queueRecently(long queueCounterId, double& queueLength, int& vehiCount, UnitOfMeasure unit)
{
    GVehicleQueueCounter* counter = runimage::queueCounterById(queueCounterId);
    if (!counter)
        return false;
    VehicleQueueCounterSimulator* queues = RunContext::queueCounters();
    if (!queues || !queues->queueLast(counter, queueLength, vehiCount))
        return false;
    if (unit == Metric)
        queueLength = NetUnits::pixelsToMetres(queueLength);
    return true;
}
