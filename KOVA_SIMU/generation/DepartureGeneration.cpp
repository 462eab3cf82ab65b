/*
 * Turns the demand of each departure point into vehicles while a run goes on. initGDepartures must
 * come first: it clears the created counts and works out the planned count and total duration that
 * the passes rely on. A pass over a point first hands vehicles near their start time to the
 * registry, then builds new ones, either evenly spaced or with random headways. Both ways end in
 * createGVehiclesForDeparture2, which picks a type, fills a pooled vehicle and puts it on the
 * point's waiting list, where a later pass finds it. The point's created count and last create
 * time carry the progress from pass to pass.
 */
#include "DepartureGeneration.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>

#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "GDecisionPoint.h"
#include "GDeparturePoint.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GraphicsScene.h"
#include "KovaNetGlobals.h"
#include "KovaSettings.h"
#include "KovaSimuGlobals.h"
#include "RandomNumber.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RunContext.h"
#include "RunImageItems.h"
#include "SpecialWords.h"
#include "Vehicle.h"
#include "VehicleComposition.h"
#include "VehicleDriving.h"
#include "VehicleSupervisor.h"
#include "VehicleType.h"

std::atomic<bool> DepartureGeneration::sbPoissonArrivals{false};

namespace {
constexpr int kReleasePerPass = 10;
constexpr double kReleaseAheadMs = 5000;
// Used by the evenly spaced pass only; the random one builds until its last planned time lies
// beyond now.
constexpr double kBuildAheadMs = 1000;

double nowMs()
{
    return RunContext::simuTimeMs();
}

// The interval that holds the time (start < now <= end, the end truncated to whole ms), or null.
const DepartureInterval* intervalHolding(const DeparturePoint* record, double now)
{
    // With intervals of 300 s and 300 s, 300000 ms still belongs to the first and 300001 ms to the
    // second. Time 0 belongs to none, as the start is exclusive, so callers must handle null at
    // the very beginning as well as after the last interval.
    if (!record)
        return nullptr;
    double start = 0;
    for (const DepartureInterval& interval : record->mlInterval) {
        const double end = std::trunc(start + interval.interval * 1000.0);
        if (start < now && now <= end)
            return &interval;
        start += interval.interval * 1000.0;
    }
    return nullptr;
}
} // namespace

void DepartureGeneration::readArrivalSwitch()
{
    const QString key = KovaSettings::simulationKey();
    // Without a stored value the switch keeps the state it has.
    if (KovaSettings::hasValue(key, QStringLiteral("mbVehiDistWithPossion")))
        sbPoissonArrivals = KovaSettings::readValue(key, QStringLiteral("mbVehiDistWithPossion")).toBool();
}

bool DepartureGeneration::isGenerationBatch(long batchNumber)
{
    // True for batches 0 to 9, then for 11, 21, 31 and so on; batch 10 is left out.
    return batchNumber < 10 || batchNumber % 10 == 1;
}

double DepartureGeneration::uniform01(std::mt19937& generator)
{
    // Two statements fix which output becomes the low and which the high half. As arguments of one
    // call their order would be unspecified and could differ between compilers.
    const std::uint32_t a = generator();
    const std::uint32_t b = generator();
    return uniform01(a, b);
}

double DepartureGeneration::uniform01(std::uint32_t a, std::uint32_t b)
{
    // b supplies the high 32 bits and a the low ones, divided by 2^64: a = 0 and b = 2^31 give
    // 0.5. The result must stay below 1 because the random headway takes log(1 - u).
    const double u = (double(a) + double(b) * 4294967296.0) / 18446744073709551616.0;
    // Both outputs at their maximum round to exactly 1 in double arithmetic.
    return std::min(u, std::nextafter(1.0, 0.0));
}

// ---------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------

void DepartureGeneration::initGDepartures()
{
    if (!runimage::hasNetwork() || RunContext::paused())
        return;
    const QList<long> compositionCodes = VehicleComposition::vcCodeList(ghVehicleComposition);
    for (GDeparturePoint* point : runimage::departurePoints()) {
        if (!point)
            continue;
        PointState& state = mhState[point];
        state.runStartTime = nowMs();
        point->mCreatedCount = 0;
        point->mLastCreateTime = 0;
        state.createdByType.clear();
        // Types that only later intervals use have no entry yet; they get one when their first
        // vehicle is counted.
        for (const VehicleConsDetail& detail : point->mCurrComposition.mlDetail)
            state.createdByType.insert(detail.vehicleTypeCode, 0);
        DeparturePoint* record = point->mpDeparturePoint;
        if (!record)
            continue;
        // Runs backwards so that a removal does not shift the indexes still to be visited. The
        // intervals are removed from the record itself, not from a copy.
        if (point->isDynaSetted())
            for (int i = record->mlInterval.size() - 1; i >= 0; --i)
                if (!compositionCodes.contains(record->mlInterval.at(i).vehiCons.vehicleConsCode))
                    record->mlInterval.removeAt(i);
        // Has to follow the removal, otherwise the planned count would include vehicles of
        // intervals that are gone.
        recomputeTotals(point);
    }
}

void DepartureGeneration::recomputeTotals(GDeparturePoint* point)
{
    // The caller must have checked the point's record. The count is in vehicles, the duration in
    // seconds.
    int total = 0;
    double duration = 0;
    for (const DepartureInterval& interval : point->mpDeparturePoint->mlInterval) {
        total += interval.vehiCount;
        duration += interval.interval;
    }
    point->mPlannedCount = total;
    point->mArrivalClock = duration;
}

void DepartureGeneration::initGDecitions()
{
    if (!runimage::hasNetwork() || RunContext::paused())
        return;
    for (GDecisionPoint* point : runimage::decisionPoints()) {
        DecisionPoint* record = point ? point->mpDecisionPoint : nullptr;
        if (!record)
            continue;
        for (RoutingFlowByInterval* interval : record->mlFlowInterval)
            if (interval)
                for (RoutingFLowRatio* ratio : interval->mlRatio)
                    if (ratio)
                        ratio->mRunTimeVehiCount = 0;
    }
}

QMap<long, int> DepartureGeneration::createdCountsByType(GDeparturePoint* point) const
{
    // value() returns a copy and adds no entry, so asking for a point that was never set up gives
    // an empty map.
    return mhState.value(point).createdByType;
}

double DepartureGeneration::runStartTime(GDeparturePoint* point) const
{
    return mhState.value(point).runStartTime;
}

// ---------------------------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------------------------

void DepartureGeneration::createGVehiclesOfBatch(std::mt19937& generator)
{
    if (!runimage::hasNetwork())
        return;
    // Read in place (VehicleDrivingManagerTask::generateVehicles says why).
    for (GDeparturePoint* point : runimage::departurePoints()) {
        // The generator advances only on the random path; evenly spaced departures draw nothing
        // from it.
        if (sbPoissonArrivals)
            createGVehiclesForDepartureWithPossion(point, generator);
        else
            createGVehiclesForDeparture(point);
    }
}

void DepartureGeneration::releaseWaiting(GDeparturePoint* point, bool stopAtLimit)
{
    const double now = nowMs();
    QList<MemCache::MemNode<GVehicle>*> waiting;
    {
        // The lock covers just the copying. The loop walks the copy because it removes started
        // vehicles from the point's own list on the way.
        std::shared_lock<std::shared_mutex> lock(point->mLock);
        waiting = point->mlNotStarted;
    }
    int released = 0;
    for (MemCache::MemNode<GVehicle>* node : waiting) {
        GVehicle* vehicle = &node->mElement;
        if (vehicle->isStarted()) {
            point->removeNotStarted(node);
            continue;
        }
        // At the limit the evenly spaced pass keeps going, to clear started vehicles further down
        // the list, while the random pass stops at once.
        if (released >= kReleasePerPass) {
            if (stopAtLimit)
                break;
            continue;
        }
        // Overdue vehicles pass too, their difference being negative. A start at 65000 ms is not
        // taken at 60000 but is at 60001.
        if (vehicle->startSimuTimeValue() - now < kReleaseAheadMs) {
            // Vehicles handed over earlier that have not started count as well. With ten of them
            // at the head of the list, the eleventh stays back until one of them starts.
            ++released;
            if (!vehicle->isHandedOver()) {
                // The flag keeps a later pass from queuing the vehicle twice. Both flags are set
                // before the registry gets the vehicle, so it is already marked as waiting when
                // found there. Unlike a bus, it joins the vehicle chain only now and not when
                // built.
                vehicle->setHandedOver(true);
                vehicle->setWaitingAtEntrance(true);
                RunContext::vehicles().appendGVehicleToQueue(node);
                RunContext::vehicles().put(vehicle, point->mpGLink, true);
            }
        }
    }
}

void DepartureGeneration::createGVehiclesForDeparture(GDeparturePoint* point)
{
    if (!point || !point->mpDeparturePoint || RunContext::paused())
        return;
    // Comes before the count check, since vehicles still wait to be released after the last one
    // has been built.
    releaseWaiting(point, false);
    if (point->mCreatedCount >= point->mPlannedCount)
        return;
    const double now = nowMs();
    // Each pass replays the schedule from the start; k numbers the slots, and those up to the
    // created count are skipped.
    int k = 0;
    double start = 0;
    const QList<DepartureInterval> intervals = point->mpDeparturePoint->mlInterval;
    for (const DepartureInterval& interval : intervals) {
        // The type choice reads this member, so it must match the interval being walked before a
        // vehicle is built.
        point->mCurrComposition = interval.vehiCons;
        for (int l = 0; l < interval.vehiCount; ++l) {
            // The middle of the vehicle's slot: 4 vehicles in 60 s have slots of 15 s and are due
            // at 7.5, 22.5, 37.5 and 52.5 s. A count of 0 never gets here, so the division holds.
            const double t = start + interval.interval * 1000.0 / interval.vehiCount * (l + 0.5);
            // Planned times rise along the schedule, so the first one too far ahead ends the pass.
            if (t - now > kBuildAheadMs)
                return;
            ++k;
            if (k > point->mCreatedCount && createGVehiclesForDeparture2(point, t))
                point->mLastCreateTime = int(t);
        }
        start += interval.interval * 1000.0;
    }
}

void DepartureGeneration::createGVehiclesForDepartureWithPossion(GDeparturePoint* point, std::mt19937& generator)
{
    if (!point || !point->mpDeparturePoint || RunContext::paused())
        return;
    releaseWaiting(point, true);
    const double now = nowMs();
    // Finished for this pass once the last planned time has reached now, or for good once the
    // planned count is built.
    auto finished = [&] { return point->mLastCreateTime >= now || point->mCreatedCount >= point->mPlannedCount; };
    if (finished())
        return;
    const double total = point->mArrivalClock; // s
    // Length in seconds of the closing stretch, a sixtieth of the total kept within 2 to 20: 600 s
    // give 10 s, 60 s give 2 s.
    const double w = std::clamp(total / 60.0, 2.0, 20.0);
    double s = 0;
    long cumulative = 0;
    bool currentReached = false;
    const QList<DepartureInterval> intervals = point->mpDeparturePoint->mlInterval;
    for (int i = 0; i < intervals.size(); ++i) {
        const DepartureInterval& interval = intervals.at(i);
        const double d = interval.interval;
        const int n = interval.vehiCount;
        point->mCurrComposition = interval.vehiCons;
        // The interval holding now was handled in the previous round; later ones wait for their
        // time.
        if (currentReached)
            return;
        if (s * 1000 <= now && now < (s + d) * 1000)
            currentReached = true;
        // Headways are counted from the last planned time, but not from before this interval's
        // start. It must be read before s moves on to the interval's end.
        double lower = std::max<double>(point->mLastCreateTime, s * 1000);
        s += d;
        cumulative += n;
        if (finished())
            return;
        // The count is cumulative, so vehicles that earlier intervals fell short of are made up
        // here. Intervals already over have no time remaining and are skipped.
        const long need = cumulative - point->mCreatedCount;
        const double remain = s - now / 1000;
        if (need < 1 || remain < 0.001)
            continue;
        const double rate = need / remain; // vehicles per second
        if (total - (point->mLastCreateTime / 1000) > w) {
            bool clamped = false;
            // Exponential headways: 10 vehicles needed in 50 s give a rate of 0.2 per second, and
            // u = 0.5 then adds about 3.47 s. The rate stays fixed within the pass; the next pass
            // works it out anew from what is left, which pulls the total towards the plan.
            do {
                const double u = uniform01(generator);
                lower += -std::log(1 - u) / rate * 1000;
                if (lower > total * 1000 - w * 1000) {
                    // A draw that runs into the closing stretch is put 1 s inside it and ends the
                    // loop: with 600 s in total and a stretch of 10 s, at 591 s. Later passes then
                    // take the branch below.
                    lower = std::max(1.0, total * 1000 - (w - 1) * 1000);
                    clamped = true;
                }
                if (createGVehiclesForDeparture2(point, lower))
                    point->mLastCreateTime = int(lower);
            } while (!(point->mLastCreateTime > now || clamped || point->mCreatedCount >= cumulative));
        } else if (i == intervals.size() - 1) {
            // The rest is built in one go, evenly, ending one slot before the end. With the end at
            // 600 s, the last vehicle at 591 s, a slot of 5 s and 4 needed, the gap is 1 s: 592,
            // 593, 594 and 595 s.
            const double slot = n > 0 ? d * 1000 / n : 0;
            const double gap = std::max(0.0, ((s * 1000 - point->mLastCreateTime) - slot) / need);
            for (long j = 0; j < need; ++j) {
                const double t = point->mLastCreateTime + gap;
                if (createGVehiclesForDeparture2(point, t))
                    point->mLastCreateTime = int(t);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One vehicle
// ---------------------------------------------------------------------------------------------

long DepartureGeneration::chooseTypeCode(GDeparturePoint* point, double now)
{
    const QList<VehicleConsDetail>& details = point->mCurrComposition.mlDetail;
    // 0 tells the caller that there is no composition to choose from and a vehicle is still to be
    // built; -1 means that no type was found and none is built.
    if (details.isEmpty())
        return 0;
    const DepartureInterval* holding = intervalHolding(point->mpDeparturePoint, now);
    const int created = point->mCreatedCount;
    // Created counts 0, 5, 10, 13, 15 and so on take the type with the largest proportion, the
    // first listed on a tie. The interval is the one holding now, not the one of the planned time.
    if (created % 5 == 0 || created % 13 == 0) {
        if (!holding)
            return -1;
        long code = -1;
        double largest = -std::numeric_limits<double>::infinity();
        for (const VehicleConsDetail& detail : holding->vehiCons.mlDetail)
            if (detail.proportion > largest) {
                largest = detail.proportion;
                code = detail.vehicleTypeCode;
            }
        return code;
    }
    // Deficit choice: the type furthest behind its expected share of the interval.
    QMap<long, double> expected;
    if (holding) {
        double sum = 0;
        for (const VehicleConsDetail& detail : holding->vehiCons.mlDetail)
            sum += detail.proportion;
        if (sum != 0)
            for (const VehicleConsDetail& detail : holding->vehiCons.mlDetail)
                expected[detail.vehicleTypeCode] += detail.proportion / sum * holding->vehiCount;
    }
    QMap<long, bool> codes; // ascending type codes of the current composition
    for (const VehicleConsDetail& detail : details)
        codes.insert(detail.vehicleTypeCode, true);
    const QMap<long, int>& createdByType = mhState[point].createdByType;
    long chosen = -1;
    double smallest = 1000000;
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it) {
        const double e = expected.value(it.key());
        const int made = createdByType.value(it.key());
        // The smallest ratio of created to expected wins: 35 of 140 is 0.25 and 10 of 60 is 0.17,
        // so the second type is next. A type not created yet gets 0 and goes first. One without an
        // expected share gets 10000, chosen only if no other type is behind; on a tie the lowest
        // code wins.
        double q;
        if (e == 0)
            q = 10000;
        else if (made == 0)
            q = 0;
        else
            q = made / e;
        if (q < smallest) {
            smallest = q;
            chosen = it.key();
        }
    }
    return chosen;
}

GVehicle* DepartureGeneration::createGVehiclesForDeparture2(GDeparturePoint* point, double plannedTime)
{
    if (!point || !point->mpDeparturePoint)
        return nullptr;
    // 1. The vehicle's random index.
    long cursor = point->mpDeparturePoint->departurePointID + point->mCreatedCount;
    // Depends on the point's id and its created count, not on the pass that builds the vehicle. It
    // must not be negative, as r % 3 serves as an array index below.
    const long r = gRandomNumberManager.mpVehiBaseInfoRandom->rand(cursor) + point->mCreatedCount % 2;

    // 2. Its type.
    const long code = chooseTypeCode(point, nowMs());
    // Leaves before any counter has moved or a pooled node is taken, so there is nothing to undo.
    if (code < 1 && !point->mCurrComposition.mlDetail.isEmpty())
        return nullptr;
    mhState[point].createdByType[code] += 1;
    Vehicle* record = new Vehicle(VehicleType::findVeicleType(ghVehicleType, code), r);

    // 3. Colour and driving style.
    static const QColor colours[] = {QColor(QStringLiteral("#EEAD0E")), QColor(Qt::gray), QColor(Qt::white)};
    record->mColor = colours[r % 3];
    // Remainders 0 to 29, 30 to 69 and 70 to 99 select the three styles; r = 250 gives 50, the
    // middle one.
    const long style = r % 100;
    record->mDrivingStyle = gSpecialWords.getWord(style < 30   ? QStringLiteral("激进型")
                                                  : style < 70 ? QStringLiteral("温和型")
                                                               : QStringLiteral("保守型"));

    // 4. and 5. The pooled vehicle, its name and its id.
    MemCache::MemNode<GVehicle>* node = RunContext::vehicles().pools().vehicles().acquireNode();
    GVehicle* vehicle = &node->mElement;
    // Taken before the id is replaced, so the name keeps the number the record was created with.
    const QString name = QString::number(record->mId);
    point->mCreatedCount += 1;
    // Serial 3 and the 17th vehicle give 300017. Ids of different points stay apart while a point
    // creates fewer than 100000 vehicles.
    record->mId = long(point->mVehiSerial) * 100000 + point->mCreatedCount;

    // 6. Placed at the start of the departure link, hidden until a worker lets it enter.
    vehicle->init(point->mpGLink, record);
    vehicle->setName(name);
    vehicle->createPicture();
    vehicle->setDepartureId(int(point->mpDeparturePoint->departurePointID));
    VehicleDriving* driving = vehicle->driver();
    driving->motion().change([&](RoadAndSegmIndex& p) {
        p.mpRoad = point->mpGLink;
        p.mSegmIndex = 0;
    });
    driving->followingChoice().setType(VehicleDriving::HeldInPlace);
    vehicle->setVisible(false);
    vehicle->setSimuTimeOnCreate(plannedTime);
    vehicle->setStartSimuTime(plannedTime);
    driving->times().setStartMs(plannedTime);
    vehicle->reInit();

    // 7. Waiting at the point.
    point->appendNotStarted(node);
    point->mpLastGVehicle = vehicle;
    driving->speeds().start(driving->desirSpeed(Default), Default);
    return vehicle;
}
