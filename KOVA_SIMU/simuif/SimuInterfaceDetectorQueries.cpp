// The simulation interface's detector queries: what the data collectors, queue counters and
// travel-time detectors filed at the current simulated time, and each detector's last completed
// aggregation interval, reported once. They read the detector items' stores (each under its own
// lock) while the run fills them; the reported time id of an item belongs to the querying thread.
// A run's end closes the interval it stopped in: the stop takes that interval of every detector
// before the detectors' records are written and released, and the interval queries report it
// once afterwards (a script's afterStop), ending at the stop.
// Lengths in metres, speeds in km/h, times in seconds unless a field says ms.
#include <QList>
#include <algorithm>
#include <mutex>

#include "ClusterHooks.h"
#include "DetectorSupport.h"
#include "GConnector.h"
#include "GLink.h"
#include "GVehicleDrivInfoCollector.h"
#include "GVehicleQueueCounter.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SimuInterfaceBaseImpl.h"
#include "SimulateConfiguration.h"
#include "VehiQueue.h"
#include "VehiTravel.h"
#include "VehicleDrivInfoCollecterSimulator.h"
#include "VehicleQueueCounter.h"
#include "VehicleQueueCounterSimulator.h"
#include "VehicleStatus.h"
#include "VehicleTravelDetector.h"
#include "VehicleTravelDetectorSimulator.h"

namespace simuif_detectors {

// The interval labels of time id T: from its first to its last second, at most the run's last
// second.
void label(int timeId, int interval, int endTime, int lastSecond, long& from, long& to)
{
    from = DetectorSupport::fromSecond(timeId, interval);
    to = DetectorSupport::toSecond(timeId, interval, endTime, lastSecond);
}

// The intervals the last stop closed, not yet reported. Written by the stop (GUI thread), taken
// by the queries in whichever thread asks.
struct ClosedIntervals
{
    // Guards the flag and the three lists together; takeClosed, closeRunIntervals and
    // forgetClosedIntervals hold it for as long as they touch them.
    std::mutex lock;
    // One flag for the three lists: true while at least one of them still holds a record, so it
    // has to be recomputed whenever a list changes.
    bool pending = false;
    QList<Online::VehiInfoAggregated> collectors;
    QList<Online::VehiQueueAggregated> counters;
    QList<Online::VehiTravelAggregated> travels;
};

ClosedIntervals& closed()
{
    // Made on first use, with an initialisation that the language makes thread-safe, and kept
    // until the program ends, so the records outlast the run they came from.
    static ClosedIntervals intervals;
    return intervals;
}

// Takes the closed intervals of one kind; false when no stop left any.
template <typename Record> bool takeClosed(QList<Record> ClosedIntervals::*list, QList<Record>& out)
{
    ClosedIntervals& intervals = closed();
    std::lock_guard<std::mutex> guard(intervals.lock);
    if (!intervals.pending)
        return false;
    // The swap hands the list over without copying its records while the lock is held. The callers
    // pass an empty list, which leaves the stored one empty; the clear covers an argument that was
    // not.
    out.swap(intervals.*list);
    (intervals.*list).clear();
    // With 2 collector records, 1 counter record and no travel record, the collector query takes
    // its 2 and the flag stays true. A second collector query now gets an empty list, still with
    // true. The counter query then takes the last record, the flag falls, and later queries read
    // the live stores again.
    intervals.pending =
        !intervals.collectors.isEmpty() || !intervals.counters.isEmpty() || !intervals.travels.isEmpty();
    return true;
}

// Whether this process reports the collector's intervals. Without cluster hooks it reports them
// all, with hooks those on an inner section. Both the live interval query and closeRunIntervals
// ask it, so the two cover the same collectors.
bool servedHere(GVehicleDrivInfoCollector* collector)
{
    if (ClusterHooks::conj() == nullptr)
        return true;
    // The casts give both branches the common type ISection*. A collector on neither a link nor a
    // connector yields null here and counts as served.
    ISection* road = collector->gLink() ? static_cast<ISection*>(collector->gLink())
                                        : static_cast<ISection*>(collector->gConnector());
    return !road || ClusterHooks::isInnerSec(road->sectionId());
}

// The aggregate of interval `timeId` of a collector, ending at lastSecond at the latest.
Online::VehiInfoAggregated collectorInterval(GVehicleDrivInfoCollector* collector, int timeId, int interval,
                                             int lastSecond)
{
    // The record must not be null: it is dereferenced below without a test, and the callers skip
    // collectors without one.
    const VehicleDrivInfoCollector* recordOf = collector->record();
    QList<VehicleStatus*> statuses = collector->mhStatusByPeriod.values(timeId);
    // Sorting by vehicle id gives the aggregation an order that does not depend on how the store
    // returned the statuses.
    std::sort(statuses.begin(), statuses.end(),
              [](const VehicleStatus* a, const VehicleStatus* b) { return a->mVehiId < b->mVehiId; });
    Online::VehiInfoAggregated record;
    record.collectorId = recordOf->collecterID;
    record.timeId = timeId;
    label(timeId, interval, recordOf->endTime, lastSecond, record.fromTime, record.toTime);
    // The label call has to come first, as the aggregation takes the bounds it wrote into the
    // record.
    const VehicleDrivInfoCollecterSimulator::Aggregate figures =
        VehicleDrivInfoCollecterSimulator::aggregate(statuses, record.fromTime, record.toTime);
    record.avgSpeed = figures.speedKmh;
    record.occupancy = figures.occupancy;
    record.vehiCount = figures.count;
    return record;
}

// The aggregate of interval `timeId` of a queue counter: longest, shortest and mean queue in
// metres and the mean vehicle count, over the samples that countedSamples returns. The counter's
// record must not be null; the callers check it.
Online::VehiQueueAggregated counterInterval(GVehicleQueueCounter* counter, int timeId, int interval, int lastSecond)
{
    const VehicleQueueCounter* recordOf = counter->record();
    const double scale = NetUnits::scale();
    const QList<VehiQueue*> samples =
        VehicleQueueCounterSimulator::countedSamples(counter->mhQueueByPeriod.values(timeId));
    Online::VehiQueueAggregated record;
    record.counterId = recordOf->queueCounterID;
    record.timeId = timeId;
    label(timeId, interval, recordOf->endTime, lastSecond, record.fromTime, record.toTime);
    // An interval without samples reads 0 throughout.
    double sum = 0;
    // A double, so that the mean keeps its fraction: counts of 2 and 3 give 5.0 / 2 = 2.5, where
    // integers would give 2.
    double counted = 0;
    // The first sample sets both extremes; a minimum starting from 0 would never rise to the
    // shortest queue. Queues of 12, 8 and 10 m give a maximum of 12, a minimum of 8 and a sum of
    // 30, hence a mean of 10.
    for (int i = 0; i < samples.size(); ++i) {
        const double metres = samples.at(i)->mLength * scale;
        record.maxQueueLength = i == 0 ? metres : std::max(record.maxQueueLength, metres);
        record.minQueueLength = i == 0 ? metres : std::min(record.minQueueLength, metres);
        sum += metres;
        counted += samples.at(i)->mVehicleCount;
    }
    // Without samples the divisions would be 0.0 / 0 and put NaN into the record.
    if (!samples.isEmpty()) {
        record.avgQueueLength = sum / samples.size();
        record.avgVehiCount = counted / samples.size();
    }
    return record;
}

// The aggregate of interval `timeId` of a detector pair: the means of the trips filed at the end
// item that tripOf can relate to the start item. Time id, labels and detector id come from the end
// item, whose record must not be null.
Online::VehiTravelAggregated travelInterval(GVehicleTravelDetector* end, GVehicleTravelDetector* start, int timeId,
                                            int interval, int lastSecond)
{
    VehicleTravelDetectorSimulator trips;
    QList<VehiTravel*> travels = end->mhTravelByPeriod.values(timeId);
    std::sort(travels.begin(), travels.end(),
              [](const VehiTravel* a, const VehiTravel* b) { return a->mVehiId < b->mVehiId; });
    Online::VehiTravelAggregated record;
    record.detectedId = end->record()->detectorId;
    record.timeId = timeId;
    label(timeId, interval, end->record()->endTime, lastSecond, record.fromTime, record.toTime);
    for (const VehiTravel* travel : qAsConst(travels)) {
        VehicleTravelDetectorSimulator::Trip trip;
        // A travel without a trip from this start item enters neither the count nor the sums, so
        // it does not pull the means down.
        if (!trips.tripOf(travel, start, trip))
            continue;
        ++record.vehiCount;
        // The avg fields hold running sums until the loop has ended; only the division below makes
        // them means. Trips of 40 s and 60 s add up to 100, which the count of 2 turns into 50.
        record.avgTravelTime += trip.seconds;
        record.avgTravelDistance += trip.metres;
        record.avgDelay += trip.delay;
    }
    // Keeps an interval without trips from dividing by zero.
    if (record.vehiCount > 0) {
        record.avgTravelTime /= record.vehiCount;
        record.avgTravelDistance /= record.vehiCount;
        record.avgDelay /= record.vehiCount;
    }
    return record;
}

// The end items of the scene with their start items.
QList<QPair<GVehicleTravelDetector*, GVehicleTravelDetector*>> travelPairs()
{
    QList<QPair<GVehicleTravelDetector*, GVehicleTravelDetector*>> pairs;
    // The network test sits here, so the travel queries and closeRunIntervals can loop over the
    // pairs without one of their own.
    if (!runimage::hasNetwork())
        return pairs;
    for (GVehicleTravelDetector* item : runimage::travelDetectors()) {
        // Start items are skipped because a pair is listed under its end item. The record test
        // lets the callers use end->record() unchecked.
        if (!item || item->isStartDetector() || !item->record())
            continue;
        // An end item without a start item is left out, so the second pointer of a pair is not
        // null.
        if (GVehicleTravelDetector* start = VehicleTravelDetectorSimulator::startItemOf(item))
            pairs.append(qMakePair(item, start));
    }
    return pairs;
}

} // namespace simuif_detectors

// Looks up each collector's statuses filed under exactly the current millisecond. Nothing is
// marked as reported, so asking twice at the same simulated time reads the same entries again.
QList<Online::VehiInfoCollected> SimuInterfaceBaseImpl::getVehisInfoCollected()
{
    QList<Online::VehiInfoCollected> out;
    if (!runimage::hasNetwork())
        return out;
    const double scale = NetUnits::scale();
    const qint64 now = simuTimeIntervalWithAcceMutiples();
    for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors()) {
        if (!collector || !collector->record())
            continue;
        for (const VehicleStatus* status : collector->mhStatusByTime.values(now)) {
            Online::VehiInfoCollected record;
            record.collectorId = collector->record()->collecterID;
            record.vehiId = status->mVehiId;
            record.simuInterval = static_cast<long>(status->mSampleTime);
            // The driving times are in ms; the result is cut to whole seconds, so 2750 ms gives 2.
            record.drivInterval = static_cast<long>((status->mDrivingTime2 - status->mDrivingTime1) / 1000);
            record.vehiType = status->mVehiTypeCode;
            record.length = status->mLength * scale;
            // The factor 3.6 turns m/s into km/h: 20 m/s reads 72. The headway speed below is in
            // pixels per second and needs the scale as well.
            record.desirSpeed = status->mDesiredSpeed * 3.6;
            record.avgSpeed = status->mHeadwaySpeed * scale * 3.6;
            record.acce = VehicleDrivInfoCollecterSimulator::shownAcce(status);
            // The mean of the two gaps, in metres: gaps of 40 and 60 pixels at 0.1 m per pixel
            // give 5 m.
            record.distFront = 0.5 * (status->mFirstGap + status->mSecondGap) * scale;
            record.intervalFront = status->mHeadway;
            out.append(record);
        }
    }
    return out;
}

QList<Online::VehiInfoAggregated> SimuInterfaceBaseImpl::getVehisInfoAggregated()
{
    QList<Online::VehiInfoAggregated> out;
    // The closed intervals are asked for first, so they are handed out even when no network is
    // there any more. When takeClosed answers true, the live stores are not read, even if the list
    // came back empty.
    if (simuif_detectors::takeClosed(&simuif_detectors::ClosedIntervals::collectors, out) || !runimage::hasNetwork())
        return out;
    const long now = simuTimeIntervalWithAcceMutiples();
    for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors()) {
        if (!collector || !collector->record() || !simuif_detectors::servedHere(collector))
            continue;
        const int interval = VehicleDrivInfoCollecterSimulator::interval(collector);
        const int timeId = DetectorSupport::timeId(now, interval);
        // The mark is the time id in which the item last reported. Intervals passed over between
        // two queries are not caught up: a query at id 3 reports interval 2, and one at id 6 then
        // reports 5, leaving out 3 and 4.
        if (timeId == collector->reportedPeriod())
            continue;
        // The current id is still being filled, so the one before it is the last complete
        // interval. NoRunEnd goes where closeRunIntervals passes the second in which the run
        // stopped.
        out.append(simuif_detectors::collectorInterval(collector, timeId - 1, interval, DetectorSupport::NoRunEnd));
        // The mark lives on the item and not with the caller: a second query within the same
        // interval finds it set and gets nothing for this collector.
        collector->setReportedPeriod(timeId);
    }
    return out;
}

QList<Online::VehiQueueCounted> SimuInterfaceBaseImpl::getVehisQueueCounted()
{
    QList<Online::VehiQueueCounted> out;
    const long now = simuTimeIntervalWithAcceMutiples();
    // The length of one step in ms, 100 for an accuracy of 10. The lower bound of 1 keeps the
    // division from failing on an accuracy of 0.
    const long step = 1000 / std::max(RunContext::settings().simuAccuracy, 1);
    // Reported in the first step of each simulated second only.
    if (!runimage::hasNetwork() || now % 1000 > step)
        return out;
    const double scale = NetUnits::scale();
    const int second = static_cast<int>(now / 1000);
    for (GVehicleQueueCounter* counter : runimage::queueCounters()) {
        const VehicleQueueCounter* recordOf = counter ? counter->record() : nullptr;
        if (!recordOf)
            continue;
        const int interval = VehicleQueueCounterSimulator::interval(counter);
        Online::VehiQueueCounted record;
        record.counterId = recordOf->queueCounterID;
        record.timeId = DetectorSupport::timeId(now, interval);
        simuif_detectors::label(record.timeId, interval, recordOf->endTime, DetectorSupport::NoRunEnd, record.fromTime,
                                record.toTime);
        record.simuTime = second;
        const VehiQueue* sample = counter->mhQueueBySecond.value(second, nullptr);
        // A sample counts only if it was taken in this very second. Otherwise the record is still
        // appended, with its labels and the initial count and length, so each counter that has a
        // record appears in the result.
        if (sample && sample->mSecond == second) {
            record.vehiCount = sample->mVehicleCount;
            record.queueLength = sample->mLength * scale;
        }
        out.append(record);
    }
    return out;
}

QList<Online::VehiQueueAggregated> SimuInterfaceBaseImpl::getVehisQueueAggregated()
{
    QList<Online::VehiQueueAggregated> out;
    if (simuif_detectors::takeClosed(&simuif_detectors::ClosedIntervals::counters, out) || !runimage::hasNetwork())
        return out;
    const long now = simuTimeIntervalWithAcceMutiples();
    for (GVehicleQueueCounter* counter : runimage::queueCounters()) {
        if (!counter || !counter->record())
            continue;
        const int interval = VehicleQueueCounterSimulator::interval(counter);
        const int timeId = DetectorSupport::timeId(now, interval);
        // The same rule as for the collectors: one report for each new time id, covering the
        // interval before it.
        if (timeId == counter->reportedPeriod())
            continue;
        out.append(simuif_detectors::counterInterval(counter, timeId - 1, interval, DetectorSupport::NoRunEnd));
        counter->setReportedPeriod(timeId);
    }
    return out;
}

// Reads the travels filed at each end item under exactly the current millisecond and reports those
// that tripOf can relate to the pair's start item. As with the collected statuses, nothing is
// marked as reported.
QList<Online::VehiTravelDetected> SimuInterfaceBaseImpl::getVehisTravelDetected()
{
    QList<Online::VehiTravelDetected> out;
    VehicleTravelDetectorSimulator trips;
    const qint64 now = simuTimeIntervalWithAcceMutiples();
    for (const auto& [end, start] : simuif_detectors::travelPairs()) {
        for (const VehiTravel* travel : end->mhTravelByTime.values(now)) {
            VehicleTravelDetectorSimulator::Trip trip;
            if (!trips.tripOf(travel, start, trip))
                continue;
            Online::VehiTravelDetected record;
            record.detectedId = end->record()->detectorId;
            record.vehiId = travel->mVehiId;
            // The trip's bounds are in ms and the record's in seconds.
            record.fromTime = trip.startMs / 1000;
            record.toTime = trip.endMs / 1000;
            record.travelTime = trip.seconds;
            record.travelDistance = trip.metres;
            record.delay = trip.delay;
            record.desireSpeed = trip.desiredSpeed * 3.6;
            out.append(record);
        }
    }
    return out;
}

QList<Online::VehiTravelAggregated> SimuInterfaceBaseImpl::getVehisTravelAggregated()
{
    QList<Online::VehiTravelAggregated> out;
    if (simuif_detectors::takeClosed(&simuif_detectors::ClosedIntervals::travels, out))
        return out;
    const long now = simuTimeIntervalWithAcceMutiples();
    for (const auto& [end, start] : simuif_detectors::travelPairs()) {
        const int interval = VehicleTravelDetectorSimulator::interval(end);
        const int timeId = DetectorSupport::timeId(now, interval);
        // The mark is read and set on the end item alone; the start item only serves to work out
        // the trips.
        if (timeId == end->reportedPeriod())
            continue;
        out.append(simuif_detectors::travelInterval(end, start, timeId - 1, interval, DetectorSupport::NoRunEnd));
        end->setReportedPeriod(timeId);
    }
    return out;
}

void SimuInterfaceBaseImpl::closeRunIntervals(double nowMs, int lastSecond)
{
    // The records are built in local lists first, so the lock is held only for the hand-over at
    // the end and a querying thread does not wait for the aggregation.
    QList<Online::VehiInfoAggregated> collectors;
    QList<Online::VehiQueueAggregated> counters;
    QList<Online::VehiTravelAggregated> travels;
    if (runimage::hasNetwork()) {
        for (GVehicleDrivInfoCollector* collector : runimage::dataCollectors()) {
            if (!collector || !collector->record() || !simuif_detectors::servedHere(collector))
                continue;
            const int interval = VehicleDrivInfoCollecterSimulator::interval(collector);
            const int timeId = DetectorSupport::timeId(nowMs, interval);
            // Takes the interval under way itself, not the one before it as the live query does,
            // because the stop ends it; lastSecond limits its label.
            collectors.append(simuif_detectors::collectorInterval(collector, timeId, interval, lastSecond));
            // Leaves the mark a live query would have left after reporting this interval: a stop
            // in id 7 files interval 7 and sets 8, so a live query in id 8 does not report 7
            // again.
            collector->setReportedPeriod(timeId + 1);
        }
        for (GVehicleQueueCounter* counter : runimage::queueCounters()) {
            if (!counter || !counter->record())
                continue;
            const int interval = VehicleQueueCounterSimulator::interval(counter);
            const int timeId = DetectorSupport::timeId(nowMs, interval);
            counters.append(simuif_detectors::counterInterval(counter, timeId, interval, lastSecond));
            counter->setReportedPeriod(timeId + 1);
        }
    }
    // Stands outside the network test above because travelPairs is empty without a network.
    for (const auto& [end, start] : simuif_detectors::travelPairs()) {
        const int interval = VehicleTravelDetectorSimulator::interval(end);
        const int timeId = DetectorSupport::timeId(nowMs, interval);
        travels.append(simuif_detectors::travelInterval(end, start, timeId, interval, lastSecond));
        end->setReportedPeriod(timeId + 1);
    }
    simuif_detectors::ClosedIntervals& intervals = simuif_detectors::closed();
    std::lock_guard<std::mutex> guard(intervals.lock);
    // Assigned, not appended: records of an earlier stop that nobody fetched are dropped, so the
    // lists hold one stop's intervals at most.
    intervals.collectors = collectors;
    intervals.counters = counters;
    intervals.travels = travels;
    // Stays false when the stop found no detector to close, so the queries go on to the live
    // stores.
    intervals.pending = !collectors.isEmpty() || !counters.isEmpty() || !travels.isEmpty();
}

// Without this, records left by the last stop would answer the first interval queries of the next
// run in place of its own. The reported marks on the detector items are not touched here.
void SimuInterfaceBaseImpl::forgetClosedIntervals()
{
    simuif_detectors::ClosedIntervals& intervals = simuif_detectors::closed();
    std::lock_guard<std::mutex> guard(intervals.lock);
    intervals.collectors.clear();
    intervals.counters.clear();
    intervals.travels.clear();
    intervals.pending = false;
}
