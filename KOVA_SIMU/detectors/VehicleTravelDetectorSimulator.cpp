/*
 * Measures travel times between a start and an end section, two detector items joined by a common
 * detector id. While the simulation runs, each detect call notes the vehicles near its own
 * section, and the item keeps one VehiTravel per vehicle with the sighting closest to the section.
 * Start and end sightings are separate records in separate items, linked only by the vehicle id.
 * After the run, writeToFile on the end item looks up the start item, has tripOf join the records
 * and writes samples and interval means. Both items must still hold their records at that point,
 * and a completed write releases both. Records are in pixels and milliseconds, the files in metres
 * and seconds.
 */
#include "VehicleTravelDetectorSimulator.h"

#include <algorithm>

#include "ClusterHooks.h"
#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "GLaneConnector.h"
#include "GVehicle.h"
#include "GVehicleTravelDetector.h"
#include "GraphicsScene.h"
#include "IConjDsWithKova.h"
#include "ISection.h"
#include "KOVA_SIMU_Words.h"
#include "KovaNetGlobals.h"
#include "KovaSimuGlobals.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "ResultTextFile.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SimulateConfiguration.h"
#include "VehiTravel.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"
#include "VehicleSupervisor.h"
#include "VehicleTravelDetector.h"

namespace travel_detector_simulator {

// The window before a start section and past an end section (m).
constexpr double WindowMetres = 20;

// Two decimals with a dot whatever the locale, so a number cannot add a comma to a comma-separated
// row: 12.5 gives 12.50.
QString fixed(double value)
{
    return QString::number(value, 'f', 2);
}

// The vehicle's latest record at the item: with a start time at a start item, with an end time
// at an end item.
VehiTravel* existingRecord(GVehicleTravelDetector* item, long vehicleId)
{
    // Searches all intervals, not just the current one, so a vehicle seen on both sides of an
    // interval change keeps its one record. A time of 0 means that side was never set, and such a
    // record is passed over.
    const bool start = item->isStartDetector();
    return item->mhTravelByPeriod.read([&](const SafeHash<int, VehiTravel*>::Hash& hash) {
        VehiTravel* found = nullptr;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            VehiTravel* travel = it.value();
            if (travel->mVehiId == vehicleId && (start ? travel->mStartTime != 0 : travel->mEndTime != 0))
                found = travel;
        }
        return found;
    });
}

} // namespace travel_detector_simulator

int VehicleTravelDetectorSimulator::interval(GVehicleTravelDetector* item)
{
    const VehicleTravelDetector* record = item ? item->record() : nullptr;
    // The run-wide interval and the detector's own go in together; without a record the detector's
    // part is 0.
    return DetectorSupport::interval(RunContext::travelDataInterval(), record ? record->dataInterval : 0);
}

int VehicleTravelDetectorSimulator::timeId(GVehicleTravelDetector* item)
{
    // The cast drops fractions of a millisecond.
    return timeId(item, static_cast<long>(RunContext::simuTimeMs()));
}

int VehicleTravelDetectorSimulator::timeId(GVehicleTravelDetector* item, long simuTimeMs)
{
    return DetectorSupport::timeId(simuTimeMs, interval(item));
}

void VehicleTravelDetectorSimulator::detect(GVehicleTravelDetector* item)
{
    detect(item, RunContext::simuTimeMs());
}

// One pass for the item at the given time: first collects the vehicles inside the window, then
// creates or improves their records. An item without a record or section is left untouched.
void VehicleTravelDetectorSimulator::detect(GVehicleTravelDetector* item, double simuTimeMs)
{
    const VehicleTravelDetector* record = item ? item->record() : nullptr;
    ISection* section = item ? item->section() : nullptr;
    if (!record || !section)
        return;
    const bool start = item->isStartDetector();
    const double g = start ? record->startDist : record->teminalDist;
    const int id = timeId(item, static_cast<long>(simuTimeMs));
    // Stays empty when the section is neither a link nor has a lane connector, so the loops below
    // then do nothing.
    QList<GVehicle*> candidates;
    if (section->isLink())
        candidates = RunContext::vehicles().lGVehicleOnRoad(start ? record->startRoadId : record->teminalRoadId,
                                                        NetItemType::GLinkType);
    else if (item->gLaneConnector())
        candidates = RunContext::vehicles().lGVehileInSameGLC(item->gLaneConnector());
    // Positions are in pixels, so the window is converted before it is compared with an offset.
    const double window = NetUnits::metresToPixels(travel_detector_simulator::WindowMetres);
    struct Kept
    {
        GVehicle* vehicle;
        double offset;
        double driven;
    };
    QList<Kept> kept;
    for (GVehicle* vehicle : qAsConst(candidates)) {
        // One step's road, distance in road and driven distance, read together.
        SpeedAndPosition state;
        if (!DetectorSupport::latestState(vehicle, state))
            continue;
        // The registry may still list a vehicle that has moved on to the next road.
        const bool onSection = section->isLink()
                                   ? state.mRoadKind == 'l' && state.mRoadId == section->id()
                                   : DetectorSupport::positionOn(state, nullptr, item->gLaneConnector()) > 0;
        if (!onSection)
            continue;
        const double l = state.mDistInRoad;
        if (l <= 0)
            continue;
        // The distance to the section, positive only on the side that counts: before a start
        // section, past an end section. With a start at 500, a vehicle at 490 has offset 10 and is
        // kept; one at 500 has offset 0 and is not.
        const double offset = start ? g - l : l - g;
        if (offset > 0 && offset < window)
            kept.append({vehicle, offset, state.mDrivDistance});
    }
    for (const Kept& k : qAsConst(kept)) {
        GVehicle* vehicle = k.vehicle;
        const double offset = k.offset;
        const double driven = k.driven;
        VehiTravel* travel = travel_detector_simulator::existingRecord(item, vehicle->id());
        if (!travel) {
            travel = new VehiTravel;
            // The interval of the first sighting. Later sightings change the record in place and
            // leave this key as it is, so an end record is reported under the interval in which it
            // was first seen.
            travel->mKey = id;
            travel->mVehiId = static_cast<int>(vehicle->id());
            travel->mDesiredSpeed = vehicle->desirSpeed();
            (start ? travel->mStartTime : travel->mEndTime) = simuTimeMs;
            (start ? travel->mStartDist : travel->mEndDist) = driven;
            (start ? travel->mStartOffset : travel->mEndOffset) = offset;
            item->mhTravelByPeriod.insertUnique(id, travel);
            // Both stores hold the same object, so the updates below show in either one.
            item->mhTravelByTime.insertUnique(static_cast<qint64>(simuTimeMs), travel);
        } else if (start && driven > travel->mStartDist) {
            // The last sighting before the vehicle crosses the start section.
            travel->mStartDist = driven;
            travel->mStartTime = simuTimeMs;
            // Time, driven distance and offset must come from the same sighting, because tripOf
            // subtracts the offset from that driven distance.
            travel->mStartOffset = offset;
        } else if (!start && driven < travel->mEndDist) {
            // The first sighting past the end section.
            travel->mEndDist = driven;
            travel->mEndTime = simuTimeMs;
            travel->mEndOffset = offset;
        }
    }
    // Comes after the local sightings are filed, and also when this pass kept no vehicle.
    if (std::shared_ptr<IConjDsWithKova> conj = ClusterHooks::conj())
        conj->addTravelSamples(item, id);
}

VehiTravel* VehicleTravelDetectorSimulator::vehiTravelStartedByGVehicle(GVehicleTravelDetector* startItem,
                                                                        long vehicleId)
{
    // A null start item counts as no match, which lets tripOf pass its argument on unchecked.
    if (!startItem)
        return nullptr;
    return startItem->mhTravelByPeriod.read([&](const SafeHash<int, VehiTravel*>::Hash& hash) -> VehiTravel* {
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            if (it.value()->mVehiId == vehicleId)
                return it.value();
        }
        return nullptr;
    });
}

GVehicleTravelDetector* VehicleTravelDetectorSimulator::startItemOf(GVehicleTravelDetector* endItem)
{
    const VehicleTravelDetector* record = endItem ? endItem->record() : nullptr;
    if (!record || !runimage::hasNetwork())
        return nullptr;
    // The end item carries the same detector id, so the start flag is what keeps it from matching
    // itself. The first match is taken.
    for (GVehicleTravelDetector* item : runimage::travelDetectors()) {
        if (item && item->isStartDetector() && item->record() && item->record()->detectorId == record->detectorId)
            return item;
    }
    return nullptr;
}

QString VehicleTravelDetectorSimulator::aggregatedFileName(GVehicleTravelDetector* item)
{
    const VehicleTravelDetector* record = item ? item->record() : nullptr;
    return record ? detectorKindRun(DetectorKind::TravelDetector).aggregated.fileName(record->name, record->detectorId)
                  : QString();
}

QString VehicleTravelDetectorSimulator::sampleFileName(GVehicleTravelDetector* item)
{
    const VehicleTravelDetector* record = item ? item->record() : nullptr;
    return record ? detectorKindRun(DetectorKind::TravelDetector).samples.fileName(record->name, record->detectorId)
                  : QString();
}

// Joins an end record with the same vehicle's start record. False when either side is missing, as
// for a vehicle that never came through the start window, or when no time passed between them. The
// trip may be partly filled by then, so use it only on true.
bool VehicleTravelDetectorSimulator::tripOf(const VehiTravel* end, GVehicleTravelDetector* startItem, Trip& trip)
{
    if (!end || end->mEndTime == 0)
        return false;
    const VehiTravel* start = vehiTravelStartedByGVehicle(startItem, end->mVehiId);
    if (!start || start->mStartTime == 0)
        return false;
    trip.seconds = (end->mEndTime - start->mStartTime) / 1000;
    // Written as a negation so that a NaN is refused too.
    if (!(trip.seconds > 0))
        return false;
    const double scale = NetUnits::scale();
    trip.startMs = start->mStartTime;
    trip.endMs = end->mEndTime;
    // Removes the stretches outside the two sections from the driven distance. Seen 5 before the
    // start at 100 driven and 3 past the end at 1000 driven, the trip is 1000 - 100 - 3 - 5 = 892
    // pixels before scaling.
    trip.metres = (end->mEndDist - start->mStartDist - end->mEndOffset - start->mStartOffset) * scale;
    trip.desiredSpeed = end->mDesiredSpeed * scale;
    // Time lost against driving at the desired speed: 100 s for 892 m at 10 m/s gives 100 - 89.2 =
    // 10.8 s. A faster trip counts as 0, and so does one without a positive desired speed, which
    // also avoids the division by zero.
    trip.delay = trip.desiredSpeed > 0 ? std::max(0.0, trip.seconds - trip.metres / trip.desiredSpeed) : 0.0;
    return true;
}

bool VehicleTravelDetectorSimulator::writeToFile(GVehicleTravelDetector* item, const QString& dir, QString* error,
                                                 int runLastSecond)
{
    const VehicleTravelDetector* record = item ? item->record() : nullptr;
    if (!record)
        return DetectorSupport::fail(error, QStringLiteral("no travel-time detector"));
    // The end item writes for the pair, so a start item reports success without touching its
    // records, which its partner still needs.
    if (item->isStartDetector())
        return true;
    GVehicleTravelDetector* partner = startItemOf(item);
    // An end item without a start has no trips: no files, no release, and still success.
    if (!partner)
        return true;
    // A refused folder returns before the releases at the end, so both items keep their records.
    if (!DetectorSupport::usableFolder(dir, "travel-time detector", error))
        return false;
    const DetectorKindRun& kind = detectorKindRun(DetectorKind::TravelDetector);
    DetectorSupport::ResultFilePair files(dir, aggregatedFileName(item), kind.aggregated.columns(),
                                          sampleFileName(item), kind.samples.columns());
    ResultTextFile& aggregated = files.aggregated();
    ResultTextFile& samples = files.samples();
    const double scale = NetUnits::scale();
    const int interval = VehicleTravelDetectorSimulator::interval(item);
    QList<int> ids = item->mhTravelByPeriod.keys();
    // The keys come out of a hash in no fixed order; sorting puts the intervals in ascending order
    // in both files.
    std::sort(ids.begin(), ids.end());
    for (int id : qAsConst(ids)) {
        const int from = DetectorSupport::fromSecond(id, interval);
        const int to = DetectorSupport::toSecond(id, interval, record->endTime, runLastSecond);
        QList<VehiTravel*> ends = item->mhTravelByPeriod.values(id);
        // Rows within an interval follow the vehicle id instead of the hash order.
        std::stable_sort(ends.begin(), ends.end(),
                         [](const VehiTravel* a, const VehiTravel* b) { return a->mVehiId < b->mVehiId; });
        int n = 0;
        double timeSum = 0;
        double distanceSum = 0;
        double delaySum = 0;
        for (const VehiTravel* end : qAsConst(ends)) {
            Trip trip;
            if (!tripOf(end, partner, trip))
                continue;
            const double seconds = trip.seconds;
            const double metres = trip.metres;
            const double delay = trip.delay;
            const double desired = trip.desiredSpeed;
            const double startMs = trip.startMs;
            // The first four calls fill %1 to %4, then the six strings fill %5 to %10 in one go.
            // QString reads %10 as place ten, not as %1 followed by a zero.
            samples << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10\n")
                           .arg(id)
                           .arg(from)
                           .arg(to)
                           .arg(end->mVehiId)
                           .arg(travel_detector_simulator::fixed(startMs / 1000),
                                travel_detector_simulator::fixed(end->mEndTime / 1000),
                                travel_detector_simulator::fixed(seconds), travel_detector_simulator::fixed(metres),
                                travel_detector_simulator::fixed(delay),
                                travel_detector_simulator::fixed(desired * 3.6));
            ++n;
            timeSum += seconds;
            distanceSum += metres;
            delaySum += delay;
        }
        // An interval without a complete trip gets no aggregated row, which also keeps the means
        // from dividing by zero.
        if (n == 0)
            continue;
        aggregated << QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                          .arg(id)
                          .arg(from)
                          .arg(to)
                          .arg(travel_detector_simulator::fixed(timeSum / n),
                               travel_detector_simulator::fixed(distanceSum / n),
                               travel_detector_simulator::fixed(delaySum / n))
                          .arg(n);
    }
    // The result is kept while the records go, so they are released even when the commit fails.
    // The releases must stay behind the loop, which reads the records through plain pointers.
    const bool written = files.commit(error);
    partner->releaseVehiTravel();
    item->releaseVehiTravel();
    return written;
}
