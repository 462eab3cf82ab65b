#include "RunContext.h"

#include <algorithm>

#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "Lane.h"

namespace RunContext {

namespace detail {
Values gValues;
std::atomic<bool> gTaken{false};
} // namespace detail

namespace {
bool recordRestricts(const GLane* lane)
{
    const Lane* record = lane ? lane->laneRecord() : nullptr;
    return record && !record->mlLimitChange.isEmpty();
}
} // namespace

void take(GraphicsScene* scene)
{
    detail::gTaken.store(false);
    detail::gValues.runSerial.fetch_add(1, std::memory_order_relaxed);
    detail::gValues.metresPerPixel = NetUnits::scale();
    detail::gValues.restrictedLanes.clear();
    if (scene)
        for (GLink* link : qAsConst(scene->mlGLink))
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    if (recordRestricts(lane))
                        detail::gValues.restrictedLanes.insert(lane);
    detail::gValues.recordTrace.store(gSimuConfig.recordTrace, std::memory_order_relaxed);
    detail::gValues.collectDataInterval = gSimuConfig.vehiCollectDataInterval;
    detail::gValues.queueDataInterval = gSimuConfig.vehiQueueDataInterval;
    detail::gValues.travelDataInterval = gSimuConfig.vehiTravelDataInterval;
    detail::gValues.drivingModels = NetworkSettings::ofOpenNetwork().drivingModels;
    detail::gValues.requestedAccuracy.store(-1);
    detail::gValues.requestedRecordTrace.store(-1);
    takeSettings();
    takePause();
    takeClock();
    detail::gTaken.store(true, std::memory_order_release);
}

void startBatch(const SimulateConfiguration& managerConfig)
{
    const int accuracy = detail::gValues.requestedAccuracy.exchange(-1);
    if (accuracy > 0)
        gSimuConfig.simuAccuracy = accuracy;
    const int trace = detail::gValues.requestedRecordTrace.exchange(-1);
    if (trace >= 0)
        gSimuConfig.recordTrace = trace == 1;
    // The manager's settings are the process's in a run of the application (the request is
    // among them now); a test may give the manager a record of its own.
    detail::gValues.recordTrace.store(managerConfig.recordTrace, std::memory_order_relaxed);
    takeClock();
}

void takeClock()
{
    detail::gValues.batchNumber.store(gSimuConfig.batchNumber(), std::memory_order_relaxed);
    detail::gValues.simuTimeMs.store(gSimuConfig.simuTimeIntervalWithAcceMutiples(), std::memory_order_relaxed);
    detail::gValues.lastStepMSecs.store(gSimuConfig.lastStepMSecs.load(), std::memory_order_relaxed);
    detail::gValues.startMSecs.store(gSimuConfig.startMSecsSinceEpoch(), std::memory_order_relaxed);
}

void requestAccuracy(int accuracy)
{
    accuracy = std::max(accuracy, 1);
    if (taken())
        detail::gValues.requestedAccuracy.store(accuracy);
    else
        gSimuConfig.simuAccuracy = accuracy;
}

void requestRecordTrace(bool record)
{
    if (taken())
        detail::gValues.requestedRecordTrace.store(record ? 1 : 0);
    else
        gSimuConfig.recordTrace = record;
}

int requestedAccuracy()
{
    const int requested = taken() ? detail::gValues.requestedAccuracy.load() : -1;
    return requested > 0 ? requested : accuracy();
}

bool requestedRecordTrace()
{
    const int requested = taken() ? detail::gValues.requestedRecordTrace.load() : -1;
    return requested >= 0 ? requested == 1 : recordTrace();
}

void takeSettings()
{
    detail::gValues.accuracy.store(gSimuConfig.simuAccuracy, std::memory_order_relaxed);
    detail::gValues.efficiency.store(gSimuConfig.efficiency, std::memory_order_relaxed);
    detail::gValues.byCpuTime.store(gSimuConfig.byCpuTime, std::memory_order_relaxed);
    detail::gValues.recordLampStatus.store(gSimuConfig.recordSignalLampStatus, std::memory_order_relaxed);
    detail::gValues.periodSeconds.store(gSimuConfig.simuTimeInterval.load(), std::memory_order_relaxed);
}

void takePause()
{
    detail::gValues.paused.store(gSimuConfig.isPauseAll(), std::memory_order_relaxed);
}

void clear()
{
    detail::gTaken.store(false);
    detail::gValues.restrictedLanes.clear();
}

bool hasRestrictions(const GLane* lane)
{
    if (!taken())
        return recordRestricts(lane);
    return !detail::gValues.restrictedLanes.isEmpty() && detail::gValues.restrictedLanes.contains(lane);
}

} // namespace RunContext
