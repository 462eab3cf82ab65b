/*
 * Keeps a record per pedestrian and detector in mOpen and moves it to mClosed when the trip ends.
 * prepare() must come first, as it fills the settings and the two area lists that measure() looks
 * ids up in. Each measure() call opens records, then adds the step's distance, then closes, so the
 * last leg is counted before a record is filed.
 */
#include "TravelMeasurement.h"

#include <QLineF>
#include <QtMath>

int TravelMeasurement::periodIndex(double t, const PedestrianTravelDetector& detector)
{
    if (detector.dataInterval <= 0)
        return 0;
    // With a start of 0 and an interval of 60, t = 60 still gives 1 and t = 61 gives 2: a period
    // includes its end, not its start.
    return int(qCeil((t - detector.startRecordTime) / double(detector.dataInterval)));
}

void TravelMeasurement::prepare(const QList<PedestrianTravelDetector>& detectors)
{
    clear();
    for (const PedestrianTravelDetector& detector : detectors) {
        const long id = detector.pedestrianTravelDetectorId;
        mDetectors.insert(id, detector);
        mByStartRegion[detector.startRegionId].append(id);
        mByEndRegion[detector.endRegionId].append(id);
    }
}

void TravelMeasurement::clear()
{
    mDetectors.clear();
    mByStartRegion.clear();
    mByEndRegion.clear();
    mOpen.clear();
    mClosed.clear();
}

void TravelMeasurement::measure(double t, long pedestrianId, long regionId, const QPointF& pos, double desiredSpeed)
{
    if (mDetectors.isEmpty())
        return;
    const auto inWindow = [t](const PedestrianTravelDetector& d) {
        return t > d.startRecordTime && t < d.endRecordTime;
    };
    for (long id : mByStartRegion.value(regionId)) {
        const PedestrianTravelDetector& detector = mDetectors[id];
        if (mOpen.value(pedestrianId).contains(id) || !inWindow(detector))
            continue;
        const int k = periodIndex(t, detector);
        // One closed record per pedestrian and period: whoever has already finished in the current
        // period is not timed again until the next one.
        if (mClosed.value(id).value(k).contains(pedestrianId))
            continue;
        Record record;
        record.startTime = t;
        record.lastPos = pos;
        mOpen[pedestrianId].insert(id, record);
    }
    const auto open = mOpen.find(pedestrianId);
    if (open == mOpen.end())
        return;
    for (Record& record : *open) {
        // A record opened just above has lastPos equal to pos, so its first step adds 0.
        record.travelDistance += QLineF(record.lastPos, pos).length();
        record.lastPos = pos;
    }
    for (long id : mByEndRegion.value(regionId)) {
        const PedestrianTravelDetector& detector = mDetectors[id];
        const auto it = open->find(id);
        if (it == open->end() || !inWindow(detector))
            continue;
        Record record = *it;
        record.endTime = t;
        record.travelTime = t - record.startTime;
        record.desiredSpeed = desiredSpeed;
        // 100 m walked in 100 s at a desired speed of 1.25 m/s gives 100 - 80 = 20 s.
        record.delay = record.travelTime - record.travelDistance / desiredSpeed;
        // Filed under the period of the arrival, even when the record was opened in an earlier
        // one.
        mClosed[id][periodIndex(t, detector)].insert(pedestrianId, record);
        open->erase(it);
    }
    if (open->isEmpty())
        mOpen.erase(open);
}

bool TravelMeasurement::detector(long id, PedestrianTravelDetector& out) const
{
    const auto it = mDetectors.constFind(id);
    if (it == mDetectors.constEnd())
        return false;
    out = *it;
    return true;
}

int TravelMeasurement::openCount() const
{
    int count = 0;
    for (const auto& records : mOpen)
        count += records.size();
    return count;
}
