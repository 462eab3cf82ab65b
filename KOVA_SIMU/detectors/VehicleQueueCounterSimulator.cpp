#include "VehicleQueueCounterSimulator.h"

#include <QLineF>
#include <algorithm>
#include <numeric>
#include <shared_mutex>

#include "ClusterHooks.h"
#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "DrivingShorthands.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "GVehicleQueueCounter.h"
#include "IConjDsWithKova.h"
#include "KOVA_SIMU_Words.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "ResultTextFile.h"
#include "RunContext.h"
#include "RunImage.h"
#include "SimulateConfiguration.h"
#include "VehiQueue.h"
#include "VehicleDriving.h"
#include "VehicleQueueCounter.h"
#include "VehicleRecords.h"

namespace queue_counter_simulator {

using drivingshorthands::m2p;

// Speed and scene position after the vehicle's latest step (nothing before its first).
double speedOf(GVehicle* vehicle)
{
    SpeedAndPosition state;
    return DetectorSupport::latestState(vehicle, state) ? state.mSpeed : 0;
}

QPointF pointOf(GVehicle* vehicle)
{
    SpeedAndPosition state;
    return DetectorSupport::latestState(vehicle, state) ? QPointF(state.mX, state.mY) : vehicle->vertPoint();
}

double halfLength(GVehicle* vehicle)
{
    return 0.5 * vehicle->length(Default);
}

QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace queue_counter_simulator

int VehicleQueueCounterSimulator::interval(GVehicleQueueCounter* counter)
{
    const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
    return DetectorSupport::interval(RunContext::queueDataInterval(), record ? record->dataInterval : 0);
}

int VehicleQueueCounterSimulator::timeId(GVehicleQueueCounter* counter)
{
    return timeId(counter, static_cast<long>(RunContext::simuTimeMs()));
}

int VehicleQueueCounterSimulator::timeId(GVehicleQueueCounter* counter, long simuTimeMs)
{
    return DetectorSupport::timeId(simuTimeMs, interval(counter));
}

VehicleQueueCounterSimulator::LaneVehicles VehicleQueueCounterSimulator::laneVehicles(GLane* lane,
                                                                                      GLaneConnector* laneConnector)
{
    LaneVehicles list;
    list.lane = lane;
    list.laneConnector = lane ? nullptr : laneConnector;
    QList<QPair<double, GVehicle*>> placed;
    // Only the vehicles whose latest step left them on this lane object: one the registry still
    // lists on the lane it is changing from would count with a position of 0 and stretch the queue
    // to the lane's start.
    for (GVehicle* vehicle : DetectorSupport::vehiclesOn(list.lane, list.laneConnector)) {
        double position = 0;
        if (DetectorSupport::placedOn(vehicle, list.lane, list.laneConnector, position))
            placed.append({position, vehicle});
    }
    // Nearest the end first.
    std::stable_sort(
        placed.begin(), placed.end(),
        [](const QPair<double, GVehicle*>& a, const QPair<double, GVehicle*>& b) { return a.first > b.first; });
    for (const auto& [position, vehicle] : qAsConst(placed)) {
        list.vehicles.append(vehicle);
        list.positions.append(position);
    }
    return list;
}

void VehicleQueueCounterSimulator::detect(GVehicleQueueCounter* counter)
{
    detect(counter, RunContext::simuTimeMs());
}

void VehicleQueueCounterSimulator::detect(GVehicleQueueCounter* counter, double simuTimeMs)
{
    const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
    if (!record)
        return;
    counter->mlQueuedVehicle.clear();
    std::shared_ptr<IConjDsWithKova> conj = ClusterHooks::conj();
    if (conj && !conj->isInnerQC(record->queueCounterID))
        return; // another process measures this counter
    Measure measure;
    measure.counter = counter;
    measure.simuTimeMs = simuTimeMs;
    LaneVehicles list = laneVehicles(counter->gLane(), counter->gLaneConnector());
    const double low = record->speedLowLimit;
    int approaching = -1; // greatest position before the cross-section
    int passing = -1;     // smallest position at or past it
    for (int i = 0; i < list.vehicles.size(); ++i) {
        const double p = list.positions.at(i);
        if (p <= 0)
            continue;
        if (p < record->distance && (approaching < 0 || p > list.positions.at(approaching)))
            approaching = i;
        else if (p >= record->distance && (passing < 0 || p < list.positions.at(passing)))
            passing = i;
    }
    if (approaching >= 0) {
        GVehicle* a = list.vehicles.at(approaching);
        if (record->distance - list.positions.at(approaching) - queue_counter_simulator::halfLength(a) <
                queue_counter_simulator::m2p(5) &&
            queue_counter_simulator::speedOf(a) < low)
            calcQueue(measure, a, list);
    } else if (passing >= 0) {
        GVehicle* b = list.vehicles.at(passing);
        if (queue_counter_simulator::halfLength(b) > list.positions.at(passing) - record->distance &&
            queue_counter_simulator::speedOf(b) < low)
            calcQueue(measure, b, list);
    } else if (GLaneConnector* laneConnector = counter->gLane() ? nullptr : counter->gLaneConnector()) {
        // A counter near the start of a lane connector: the queue may stand on the lane before it.
        LaneVehicles from = laneVehicles(laneConnector->fromGLane(), nullptr);
        const double laneLength = DetectorSupport::lengthOf(from.lane, nullptr);
        int head = -1;
        for (int i = 0; i < from.vehicles.size(); ++i) {
            const double toEnd = laneLength - from.positions.at(i);
            if (from.positions.at(i) > 0 && toEnd > 0 && (head < 0 || toEnd < laneLength - from.positions.at(head)))
                head = i;
        }
        if (head >= 0) {
            GVehicle* a = from.vehicles.at(head);
            const double toEnd = laneLength - from.positions.at(head);
            if (toEnd + record->distance - queue_counter_simulator::halfLength(a) < queue_counter_simulator::m2p(5) &&
                queue_counter_simulator::speedOf(a) < low)
                calcQueue(measure, a, from);
        }
    }
    if (!measure.filed && !conj) {
        // No queue this second: a zero sample, so that the interval's shortest queue reads 0.
        auto* sample = new VehiQueue;
        sample->mSecond = static_cast<int>(simuTimeMs) / 1000;
        sample->mPeriod = timeId(counter, static_cast<long>(simuTimeMs));
        counter->mhQueueByPeriod.insertUnique(sample->mPeriod, sample);
    }
}

void VehicleQueueCounterSimulator::calcQueue(Measure& measure, GVehicle* head, LaneVehicles& list)
{
    Queue queue;
    calcQueue(measure, list, queue, 0, head);
    measure.candidates.append(queue);
    if (list.lane) {
        measure.visited.insert(list.lane);
        for (ILaneConnector* upstream : list.lane->fromLaneConnectors())
            calcQueue(measure, nullptr, dynamic_cast<GLaneConnector*>(upstream), queue);
    } else if (list.laneConnector) {
        measure.visited.insert(list.laneConnector);
        calcQueue(measure, list.laneConnector->fromGLane(), nullptr, queue);
    }
    const Queue* best = nullptr;
    for (const Queue& candidate : qAsConst(measure.candidates)) {
        if (!best || candidate.length > best->length)
            best = &candidate;
    }
    GVehicleQueueCounter* counter = measure.counter;
    measure.filed = true;
    if (std::shared_ptr<IConjDsWithKova> conj = ClusterHooks::conj()) {
        // A distributed run joins the pieces of all processes.
        const long time = static_cast<long>(measure.simuTimeMs);
        conj->recordLocalQueueCalcRes(counter, timeId(counter, time), time, best ? best->length : 0,
                                      best && best->length > 0 ? head->id() : 0);
        return;
    }
    fileSample(counter, measure.simuTimeMs, *best);
}

bool VehicleQueueCounterSimulator::handOverToCluster(Measure& measure, GLaneConnector* laneConnector,
                                                     const Queue& queue)
{
    std::shared_ptr<IConjDsWithKova> conj = laneConnector ? ClusterHooks::conj() : nullptr;
    GConnector* connector = conj ? laneConnector->gConnector() : nullptr;
    if (!connector || conj->isInnerSec(connector->sectionId()))
        return false;
    const long time = static_cast<long>(measure.simuTimeMs);
    return conj->recordSubQueueCalcJob(measure.counter, laneConnector, timeId(measure.counter, time), time,
                                       queue.length, queue.count);
}

void VehicleQueueCounterSimulator::fileSample(GVehicleQueueCounter* counter, double simuTimeMs, const Queue& best)
{
    auto* sample = new VehiQueue;
    sample->mLength = best.length;
    sample->mVehicleCount = best.count;
    sample->mSecond = best.second;
    const int now = static_cast<int>(simuTimeMs);
    for (GVehicle* vehicle : best.vehicles)
        sample->mStopCount += DetectorSupport::stopsBegunBetween(vehicle, now - 1000 + 0.0001, now + 0.0001);
    sample->mPeriod = timeId(counter, static_cast<long>(simuTimeMs));
    counter->mhQueueByPeriod.insertUnique(sample->mPeriod, sample);
    counter->mhQueueBySecond.insertUnique(sample->mSecond, sample);
    for (GVehicle* vehicle : best.vehicles)
        counter->mlQueuedVehicle.append(vehicle);
}

void VehicleQueueCounterSimulator::calcQueue(Measure& measure, LaneVehicles& list, Queue& queue, double offset,
                                             GVehicle* head)
{
    const VehicleQueueCounter* record = measure.counter->record();
    if (list.vehicles.isEmpty())
        return;
    if (!head)
        head = list.vehicles.first();
    if (queue_counter_simulator::speedOf(head) > record->speedUpLimit || !list.vehicles.contains(head))
        return;
    queue.vehicles.append(head);
    // Fast vehicles break the line: the gap they leave decides.
    for (int i = list.vehicles.size() - 1; i >= 0; --i) {
        if (list.vehicles.at(i) != head &&
            queue_counter_simulator::speedOf(list.vehicles.at(i)) > record->speedUpLimit) {
            list.vehicles.removeAt(i);
            list.positions.removeAt(i);
        }
    }
    const int start = list.vehicles.indexOf(head);
    QList<double> positions{list.positions.at(start)};
    for (int i = start + 1; i < list.vehicles.size(); ++i) {
        GVehicle* previous = list.vehicles.at(i - 1);
        GVehicle* next = list.vehicles.at(i);
        const double gap =
            QLineF(queue_counter_simulator::pointOf(previous), queue_counter_simulator::pointOf(next)).length() -
            queue_counter_simulator::halfLength(previous) - queue_counter_simulator::halfLength(next);
        if (gap >= record->maxDistInterval)
            break;
        queue.vehicles.append(next);
        positions.append(list.positions.at(i));
    }
    auto span = [&]() {
        if (queue.vehicles.isEmpty())
            return 0.0;
        return queue_counter_simulator::halfLength(queue.vehicles.first()) + (positions.first() - positions.last()) +
               queue_counter_simulator::halfLength(queue.vehicles.last()) + offset;
    };
    double length = span();
    while (!queue.vehicles.isEmpty() && (length < 0 || length > record->maxQueueLength)) {
        queue.vehicles.removeLast();
        positions.removeLast();
        length = span();
    }
    queue.length = length;
    queue.count = queue.vehicles.size();
    queue.second = static_cast<int>(measure.simuTimeMs) / 1000;
}

void VehicleQueueCounterSimulator::calcQueue(Measure& measure, GLane* lane, GLaneConnector* laneConnector, Queue& queue)
{
    const void* object = lane ? static_cast<const void*>(lane) : static_cast<const void*>(laneConnector);
    if (queue.vehicles.isEmpty() || !object || measure.visited.contains(object))
        return;
    // A loop of roads must not bring the search back to where it was.
    measure.visited.insert(object);
    const VehicleQueueCounter* record = measure.counter->record();
    LaneVehicles list = laneVehicles(lane, laneConnector);
    if (list.vehicles.isEmpty()) {
        QPointF end;
        if (lane && lane->centerPoints() && !lane->centerPoints()->isEmpty())
            end = lane->centerPoints()->last();
        else if (laneConnector && !laneConnector->centerPoints().isEmpty())
            end = laneConnector->centerPoints().last();
        const double gap = QLineF(queue_counter_simulator::pointOf(queue.vehicles.last()), end).length();
        const double reach = queue_counter_simulator::m2p(20) + record->maxDistInterval;
        // A queue reaching back into a connector of another process goes on there: the cluster
        // library takes the partial queue over unless it declines.
        if (gap <= reach && handOverToCluster(measure, laneConnector, queue))
            return;
        if (gap + DetectorSupport::lengthOf(lane, laneConnector) > reach)
            return;
    } else {
        GVehicle* first = list.vehicles.first();
        // The leader and the gap to it as the vehicle's latest step found them.
        GVehicle* leader = nullptr;
        double gap = 0;
        if (VehicleDriving* driving = first->driver()) {
            auto r = driving->neighbours().read();
            leader = r->mpFront;
            gap = r->mDistFront;
        }
        if (leader != queue.vehicles.last() || gap > record->maxDistInterval)
            return;
        Queue extension;
        calcQueue(measure, list, extension, queue.length, first);
        if (!extension.vehicles.isEmpty()) {
            Queue joined;
            joined.length = extension.length + gap;
            joined.count = queue.count + extension.count;
            joined.second = queue.second;
            joined.vehicles = queue.vehicles + extension.vehicles;
            measure.candidates.append(joined);
            queue = joined;
        }
    }
    continueUpstream(measure, lane, laneConnector, queue);
}

void VehicleQueueCounterSimulator::continueUpstream(Measure& measure, GLane* lane, GLaneConnector* laneConnector,
                                                    Queue& queue)
{
    if (laneConnector) {
        calcQueue(measure, laneConnector->fromGLane(), nullptr, queue);
        return;
    }
    if (!lane)
        return;
    for (ILaneConnector* upstream : lane->fromLaneConnectors())
        calcQueue(measure, nullptr, dynamic_cast<GLaneConnector*>(upstream), queue);
}

bool VehicleQueueCounterSimulator::queueLast(GVehicleQueueCounter* counter, double& length, int& count)
{
    if (!counter)
        return false;
    const QList<int> ids = counter->mhQueueByPeriod.keys();
    if (ids.isEmpty())
        return false;
    const int last = *std::max_element(ids.begin(), ids.end());
    const QList<VehiQueue*> samples = counter->mhQueueByPeriod.values(last);
    const VehiQueue* newest = nullptr;
    for (const VehiQueue* sample : samples) {
        if (!newest || sample->mSecond > newest->mSecond)
            newest = sample;
    }
    if (!newest)
        return false;
    length = newest->mLength;
    count = newest->mVehicleCount;
    return true;
}

bool VehicleQueueCounterSimulator::queueRecently(GVehicleQueueCounter* counter, long, double& length, int& count)
{
    return queueLast(counter, length, count);
}

QString VehicleQueueCounterSimulator::aggregatedFileName(GVehicleQueueCounter* counter)
{
    const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
    return record
               ? detectorKindRun(DetectorKind::QueueCounter).aggregated.fileName(record->name, record->queueCounterID)
               : QString();
}

QString VehicleQueueCounterSimulator::sampleFileName(GVehicleQueueCounter* counter)
{
    const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
    return record ? detectorKindRun(DetectorKind::QueueCounter).samples.fileName(record->name, record->queueCounterID)
                  : QString();
}

QList<VehiQueue*> VehicleQueueCounterSimulator::countedSamples(QList<VehiQueue*> samples)
{
    std::stable_sort(samples.begin(), samples.end(),
                     [](const VehiQueue* a, const VehiQueue* b) { return a->mSecond < b->mSecond; });
    QList<VehiQueue*> counted;
    int previousSecond = 0;
    for (VehiQueue* sample : qAsConst(samples)) {
        // The first sample is compared with second 0, so a sample of second 0 never counts.
        if (sample->mSecond == previousSecond)
            continue;
        previousSecond = sample->mSecond;
        counted.append(sample);
    }
    return counted;
}

bool VehicleQueueCounterSimulator::writeToFile(GVehicleQueueCounter* counter, const QString& dir, QString* error,
                                               int runLastSecond)
{
    const VehicleQueueCounter* record = counter ? counter->record() : nullptr;
    if (!record)
        return DetectorSupport::fail(error, QStringLiteral("no queue counter"));
    if (!DetectorSupport::usableFolder(dir, "queue counter", error)) {
        counter->releaseVehiQueue();
        return false;
    }
    const DetectorKindRun& kind = detectorKindRun(DetectorKind::QueueCounter);
    DetectorSupport::ResultFilePair files(dir, aggregatedFileName(counter), kind.aggregated.columns(),
                                          sampleFileName(counter), kind.samples.columns());
    ResultTextFile& aggregated = files.aggregated();
    ResultTextFile& samples = files.samples();
    const double scale = NetUnits::scale();
    const int interval = VehicleQueueCounterSimulator::interval(counter);
    QList<int> ids = counter->mhQueueByPeriod.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : qAsConst(ids)) {
        const int from = DetectorSupport::fromSecond(id, interval);
        const int to = DetectorSupport::toSecond(id, interval, record->endTime, runLastSecond);
        const QList<VehiQueue*> queues = countedSamples(counter->mhQueueByPeriod.values(id));
        int n = 0;
        double longest = 0;
        double shortest = 0;
        double lengthSum = 0;
        double countSum = 0;
        double stopSum = 0;
        for (const VehiQueue* queue : queues) {
            const double metres = queue->mLength * scale;
            samples << QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                           .arg(id)
                           .arg(from)
                           .arg(to)
                           .arg(queue->mSecond)
                           .arg(queue->mVehicleCount)
                           .arg(queue_counter_simulator::fixed(metres))
                           .arg(queue->mStopCount);
            longest = n == 0 ? metres : std::max(longest, metres);
            shortest = n == 0 ? metres : std::min(shortest, metres);
            lengthSum += metres;
            countSum += queue->mVehicleCount;
            stopSum += queue->mStopCount;
            ++n;
        }
        if (n == 0)
            continue;
        aggregated << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                          .arg(id)
                          .arg(from)
                          .arg(to)
                          .arg(queue_counter_simulator::fixed(longest), queue_counter_simulator::fixed(shortest),
                               queue_counter_simulator::fixed(lengthSum / n),
                               queue_counter_simulator::fixed(countSum / n),
                               queue_counter_simulator::fixed(stopSum / n));
    }
    const bool written = files.commit(error);
    counter->releaseVehiQueue();
    return written;
}
