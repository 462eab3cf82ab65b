/*
 * Goes over the scene's detectors batch by batch and hands those due at the current simulated time
 * to the simulator of their kind, which does the measuring. The collector, queue and travel-time
 * passes first filter by time window and by whether this process serves the detector's road
 * section; the vehicle detector pass hands on all it is given. Items come from runimage and
 * simulators from RunContext, looked up again on each call, so nothing is kept here between
 * batches. The queue pass also compares a counter's list before and after measuring to keep the
 * queued marks on the vehicles in step.
 */
#include "DetectorPasses.h"

#include <QList>
#include <algorithm>
#include <exception>

#include "ClusterHooks.h"
#include "DetectorKindRuns.h"
#include "GConnector.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GVehicleDetector.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "ISection.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "RunContext.h"
#include "RunImage.h"
#include "RunImageItems.h"
#include "SimulateConfiguration.h"
#include "VehicleDetectorSimulator.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleTravelDetectorSimulator.h"

namespace detector_passes {

// This process serves the detector standing on the lane's link or the lane connector's connector.
template <typename Item> bool servedHere(Item* item)
{
    // Outside a distributed run the item's road is not looked at.
    if (!ClusterHooks::isDistributed())
        return true;
    if (GLink* link = item->gLink())
        return ClusterHooks::isInnerSec(link->id());
    if (GConnector* connector = item->gConnector())
        return ClusterHooks::isInnerSec(connector->sectionId());
    // An item on neither a link nor a connector counts as served, so it is not dropped for want of
    // a section to ask about.
    return true;
}

bool servedHere(GVehicleTravelDetector* item)
{
    if (!ClusterHooks::isDistributed())
        return true;
    ISection* section = item->section();
    // A link is looked up by its id and any other section by sectionId(), the same two keys the
    // template uses. Without a section the item counts as served.
    return !section || ClusterHooks::isInnerSec(section->isLink() ? section->id() : section->sectionId());
}

bool within(long nowMs, int startSeconds, int endSeconds)
{
    // The product is taken in 64 bits, since int seconds times 1000 would overflow from 2147484 s
    // on. Both ends belong to the window: 10 to 20 s holds 10000 and 20000 ms.
    return startSeconds * 1000LL <= nowMs && nowMs <= endSeconds * 1000LL;
}

void setQueued(IVehicle* vehicle, bool queued)
{
    if (GVehicle* g = GVehicle::gvehileByInterface(vehicle))
        g->setQueued(queued);
}

} // namespace detector_passes

namespace DetectorPasses {

int calcMaxIntervalForAggrData(SimulateConfiguration& config)
{
    // Starting at 0 keeps a negative setting from counting. With one kind set to 120 and another
    // set to 0 whose longest own interval is 600, the result is 600. A positive setting hides its
    // kind's own intervals, even longer ones.
    int most = 0;
    for (const DetectorKindRun& kind : detectorKindRuns()) {
        if (!kind.runInterval)
            continue;
        const int setting = kind.runInterval(config);
        // Without a scene only the settings count.
        most = std::max(most, setting > 0 || !runimage::hasNetwork() ? setting : kind.longestOwnInterval());
    }
    config.maxIntervalForAggrData = most > 0 ? most : 300;
    return config.maxIntervalForAggrData;
}

void drivInfoCollect(long nowMs)
{
    VehicleDrivInfoCollecterSimulator* collectors = RunContext::collectors();
    if (!runimage::hasNetwork() || !collectors)
        return;
    for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors()) {
        const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
        if (!record || !detector_passes::within(nowMs, record->startTime, record->endTime) ||
            !detector_passes::servedHere(collector))
            continue;
        // The handler takes only exceptions derived from std::exception; another type would leave
        // the loop and the pass.
        try {
            collectors->collect(collector, static_cast<double>(nowMs));
        } catch (const std::exception&) {
            // One collector's failure ends only its own step.
        }
    }
}

bool isQueueSecond(long nowMs, long batchMs)
{
    if (batchMs >= 1000)
        return nowMs > 0;
    // With batches of 100 ms, 1100 leaves 100 and is taken, 1200 leaves 200 and is not, and 1000
    // leaves 0 because it closes the second before.
    const long r = nowMs % 1000;
    return r > 0 && r <= batchMs;
}

void queueCount(long nowMs, long batchMs, int periodSeconds)
{
    VehicleQueueCounterSimulator* queues = RunContext::queueCounters();
    if (!runimage::hasNetwork() || !queues || !isQueueSecond(nowMs, batchMs))
        return;
    if (periodSeconds > 0 && nowMs / 1000 > periodSeconds)
        return;
    for (GVehicleQueueCounter* counter : runimage::queueCounters()) {
        const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
        if (!record || !detector_passes::servedHere(counter))
            continue;
        if (!detector_passes::within(nowMs, record->startTime, record->endTime)) {
            // Vehicles still listed when the window closes would otherwise keep their mark. The
            // list is not emptied here, so the unmarking repeats on each later queue second.
            for (IVehicle* vehicle : qAsConst(counter->mlQueuedVehicle))
                detector_passes::setQueued(vehicle, false);
            continue;
        }
        // Must be copied before detect, which may change the counter's list; without it the loop
        // at the end could not tell who left the queue.
        const QList<IVehicle*> before = counter->mlQueuedVehicle;
        try {
            queues->detect(counter, static_cast<double>(nowMs));
        } catch (const std::exception&) {
            for (IVehicle* vehicle : qAsConst(counter->mlQueuedVehicle))
                detector_passes::setQueued(vehicle, false);
            continue;
        }
        for (IVehicle* vehicle : qAsConst(counter->mlQueuedVehicle))
            detector_passes::setQueued(vehicle, true);
        // With A and B listed before and B and C after, B and C have just been marked and only A
        // is unmarked here.
        for (IVehicle* vehicle : before) {
            if (!counter->mlQueuedVehicle.contains(vehicle))
                detector_passes::setQueued(vehicle, false);
        }
    }
}

void travelDetect(long nowMs)
{
    VehicleTravelDetectorSimulator* travels = RunContext::travelDetectors();
    if (!runimage::hasNetwork() || !travels)
        return;
    for (GVehicleTravelDetector* item : runimage::travelDetectors()) {
        // The lower bound is exclusive and the upper inclusive: a start of 10 s and an end of 20 s
        // admit 9100 and 20000 ms, but not 9000.
        const VehicleTravelDetector* record = item ? item->record() : nullptr;
        // Detection begins one second before the start time.
        if (!record || !(record->startTime * 1000LL - 1000 < nowMs && nowMs <= record->endTime * 1000LL) ||
            !detector_passes::servedHere(item))
            continue;
        try {
            travels->detect(item, static_cast<double>(nowMs));
        } catch (const std::exception&) {
            // One item's failure ends only its own step.
        }
    }
}

void vehicleDetect(long nowMs)
{
    VehicleDetectorSimulator* loops = RunContext::vehicleDetectors();
    if (!runimage::hasNetwork() || !loops)
        return;
    const auto detectOne = [&](GVehicleDetector* detector, GLane* lane, bool found) {
        try {
            if (found)
                loops->detectOn(detector, lane, nowMs);
            else
                loops->detect(detector, nowMs);
        } catch (const std::exception&) {
            // One detector's failure ends only its own step.
        }
    };
    // The image's list already pairs detector and lane, which saves the lane search in every
    // batch. A null list means there is no such pairing, and detect then finds the lane itself.
    if (const std::vector<runimage::WatchedLane>* watched = runimage::vehicleDetectors()) {
        for (const runimage::WatchedLane& one : *watched)
            detectOne(one.detector, one.lane, true);
    } else {
        for (GVehicleDetector* detector : runimage::vehicleDetectorItems())
            detectOne(detector, nullptr, false);
    }
}

} // namespace DetectorPasses
