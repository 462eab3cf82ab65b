#include "VehicleDrivInfoCollecterSimulator.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "ClusterHooks.h"
#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "DrivingShorthands.h"
#include "GVehicle.h"
#include "GVehicleDrivInfoCollector.h"
#include "IConjDsWithKova.h"
#include "KOVA_SIMU_Words.h"
#include "KovaGlobalNumeric.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "OnlineRecords.h"
#include "ResultTextFile.h"
#include "RunContext.h"
#include "SimulateConfiguration.h"
#include "VehicleDriving.h"
#include "VehicleStatus.h"

namespace collector_simulator {

// Width of the windows before and past the cross-section (m).
constexpr double WindowMetres = 30;

using drivingshorthands::m2p;

// Simulated time of an observation as the records keep it: whole ms, at most the end of the
// simulation period.
qint64 cappedTime(double simuTimeMs)
{
    const int period = RunContext::periodSeconds();
    if (period > 0.0001 && simuTimeMs / 1000 > period)
        return static_cast<qint64>(period) * 1000;
    return static_cast<qint64>(simuTimeMs);
}

// The gap to the vehicle in front, at least 0.5 m, copied under the vehicle's neighbour lock.
double gapFront(GVehicle* vehicle)
{
    VehicleDriving* driving = vehicle->driver();
    if (!driving)
        return m2p(0.5);
    auto r = driving->neighbours().read();
    return std::max(m2p(0.5), r->mDistFront.load());
}

// The two newest samples of the vehicle's history: false with fewer than two.
bool newestTwo(VehicleDriving* driving, SpeedAndPosition& older, SpeedAndPosition& newest)
{
    const SpeedAndPositionHistory& history = driving->recorder().history();
    std::shared_lock<VehicleLock> lock(history.lock());
    if (history.count() < 2)
        return false;
    newest = history.fromNewest(0);
    older = history.fromNewest(1);
    return true;
}

void refreshTimes(VehicleStatus* status, double simuTimeMs)
{
    status->mTravelTime = static_cast<qint64>((status->mDrivingTime2 - status->mDrivingTime1) / 1000);
    status->mSampleTime = cappedTime(simuTimeMs);
}

// The mean gap of a record at the cross-section (pixels).
double meanGap(const VehicleStatus* status)
{
    return 0.5 * (status->mFirstGap + status->mSecondGap);
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace collector_simulator

int VehicleDrivInfoCollecterSimulator::interval(GVehicleDrivInfoCollector* collector)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    return DetectorSupport::interval(RunContext::collectDataInterval(), record ? record->dataInterval : 0);
}

int VehicleDrivInfoCollecterSimulator::timeId(GVehicleDrivInfoCollector* collector, double simuTimeMs)
{
    return DetectorSupport::timeId(simuTimeMs, interval(collector));
}

void VehicleDrivInfoCollecterSimulator::collect(GVehicleDrivInfoCollector* collector)
{
    collect(collector, RunContext::simuTimeMs());
}

void VehicleDrivInfoCollecterSimulator::collect(GVehicleDrivInfoCollector* collector, double simuTimeMs)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    if (!record || simuTimeMs > record->endTime * 1000.0 + 0.0001)
        return;
    GLane* lane = collector->gLane();
    GLaneConnector* laneConnector = lane ? nullptr : collector->gLaneConnector();
    const QList<GVehicle*> vehicles = DetectorSupport::vehiclesOn(lane, laneConnector);
    const double window = collector_simulator::m2p(collector_simulator::WindowMetres);
    QList<QPair<GVehicle*, double>> approaching; // with the distance still to go
    QList<QPair<GVehicle*, double>> departing;   // with the distance past
    for (GVehicle* vehicle : vehicles) {
        VehicleStatus* status = collector->mhStatusByVehicle.value(static_cast<int>(vehicle->id()), nullptr);
        if (status && status->mbDone)
            continue; // a vehicle is measured once per collector
        const double p = DetectorSupport::positionOn(vehicle, lane, laneConnector);
        if (p <= 0)
            continue;
        const double before = record->distance - p;
        if (before > 0 && before < window)
            approaching.append({vehicle, before});
        else if (-before > 0 && -before < window)
            departing.append({vehicle, -before});
        else if (-before >= window && status)
            calcStatus(collector, status);
    }
    for (const auto& [vehicle, dist] : qAsConst(approaching))
        observeBefore(collector, vehicle, dist, simuTimeMs);
    for (const auto& [vehicle, dist] : qAsConst(departing))
        observeAfter(collector, vehicle, dist, simuTimeMs);
}

VehicleStatus* VehicleDrivInfoCollecterSimulator::newStatus(GVehicleDrivInfoCollector* collector, GVehicle* vehicle,
                                                            double simuTimeMs)
{
    auto* status = new VehicleStatus;
    status->mpCollector = collector;
    status->mBatchNumber = RunContext::batchNumber();
    status->mVehiId = static_cast<int>(vehicle->id());
    status->mVehiTypeCode = static_cast<int>(vehicle->vehicleTypeCode());
    status->mVehiTypeName = vehicle->vehicleTypeName();
    status->mLength = vehicle->length(Default);
    status->mDesiredSpeed = NetUnits::pixelsToMetres(vehicle->desirSpeed());
    status->mDrivingTime1 = vehicle->startSimuTimeValue();
    SpeedAndPosition state;
    status->mDrivingTime2 = DetectorSupport::latestState(vehicle, state) ? state.mSimuTime : simuTimeMs;
    collector_simulator::refreshTimes(status, simuTimeMs);
    // Only this collector's thread files records of this collector.
    if (!collector->mhStatusByVehicle.insertIfKeyAbsent(status->mVehiId, status)) {
        delete status;
        return nullptr;
    }
    return status;
}

void VehicleDrivInfoCollecterSimulator::observeBefore(GVehicleDrivInfoCollector* collector, GVehicle* vehicle,
                                                      double dist, double simuTimeMs)
{
    VehicleStatus* status = collector->mhStatusByVehicle.value(static_cast<int>(vehicle->id()), nullptr);
    if (status) {
        if (!(dist > 0.25 * vehicle->length(Default) && dist < status->mDistToCollector))
            return;
    } else if (!(status = newStatus(collector, vehicle, simuTimeMs))) {
        return;
    }
    status->mDistToCollector = dist;
    status->mFirstPassTime = simuTimeMs;
    SpeedAndPosition state;
    const bool stepped = DetectorSupport::latestState(vehicle, state);
    status->mFirstSpeed = stepped ? state.mSpeed : vehicle->currSpeed(Default);
    status->mAcce = stepped ? state.mAcce : vehicle->acce(Default);
    status->mFirstGap = collector_simulator::gapFront(vehicle);
    collector_simulator::refreshTimes(status, simuTimeMs);
}

void VehicleDrivInfoCollecterSimulator::observeAfter(GVehicleDrivInfoCollector* collector, GVehicle* vehicle,
                                                     double dist, double simuTimeMs)
{
    VehicleDriving* driving = vehicle->driver();
    VehicleStatus* status = collector->mhStatusByVehicle.value(static_cast<int>(vehicle->id()), nullptr);
    SpeedAndPosition older;
    SpeedAndPosition newest;
    const bool history = driving && collector_simulator::newestTwo(driving, older, newest);
    if (!status) {
        // First seen past the cross-section: finalised once the vehicle is 30 m past.
        if (!(status = newStatus(collector, vehicle, simuTimeMs)))
            return;
        status->mDistAfter = dist;
        status->mSecondPassTime = simuTimeMs;
        status->mSecondGap = collector_simulator::gapFront(vehicle);
        status->mSecondSpeed = history ? newest.mSpeed : vehicle->currSpeed(Default);
        status->mAcce = history ? newest.mAcce : vehicle->acce(Default);
        return;
    }
    const double length = vehicle->length(Default);
    const bool farEnough = dist > 0.25 * length || dist + status->mDistToCollector > 0.5 * length;
    const bool closer = KOVA_GLOBAL::isEqual(status->mDistAfter, 0) || dist <= status->mDistAfter;
    if (!farEnough || !closer)
        return;
    status->mDistAfter = dist;
    status->mSecondPassTime = simuTimeMs;
    status->mSecondGap = collector_simulator::gapFront(vehicle);
    collector_simulator::refreshTimes(status, simuTimeMs);
    status->mHeadwaySpeed = driving ? driving->recorder().speedOverInterval(1000) : vehicle->currSpeed(Default);
    const double seconds = history ? (newest.mSimuTime - older.mSimuTime) / 1000 : 0;
    if (history && seconds > 0) {
        status->mSecondSpeed = QLineF(older.mX, older.mY, newest.mX, newest.mY).length() / seconds;
        status->mAcce = (newest.mSpeed - older.mSpeed) / seconds;
    } else {
        status->mSecondSpeed = history ? newest.mSpeed : vehicle->currSpeed(Default);
        status->mAcce = history ? newest.mAcce : vehicle->acce(Default);
    }
    calcStatus(collector, status);
}

void VehicleDrivInfoCollecterSimulator::calcStatus(GVehicleDrivInfoCollector* collector, VehicleStatus* status)
{
    if (!collector || !status || status->mbDone)
        return;
    const bool before = status->mFirstPassTime > 0;
    const bool after = status->mSecondPassTime > 0;
    if (before && after) {
        status->mPeriodNumber = timeId(collector, status->mSecondPassTime);
        const double seconds = (status->mSecondPassTime - status->mFirstPassTime) / 1000;
        status->mAcce = seconds > 0 ? (status->mSecondSpeed - status->mFirstSpeed) / seconds : 0.01;
        const double gap = collector_simulator::meanGap(status);
        // A vehicle that stands past the cross-section has no headway to divide: 3600 s, as for
        // a single observation.
        status->mHeadway =
            gap < collector_simulator::m2p(800) && status->mHeadwaySpeed > 0.001 ? gap / status->mHeadwaySpeed : 3600;
    } else if (before) {
        status->mHeadwaySpeed = status->mFirstSpeed;
        status->mAcce = 0.01;
        status->mPeriodNumber = timeId(collector, status->mFirstPassTime);
        status->mHeadway = status->mHeadwaySpeed > 0.001 ? status->mFirstGap / status->mHeadwaySpeed : 3600;
    } else {
        status->mHeadwaySpeed = status->mSecondSpeed;
        status->mAcce = 0.01;
        status->mPeriodNumber = timeId(collector, status->mSecondPassTime);
        status->mHeadway = status->mHeadwaySpeed > 0.001 ? status->mSecondGap / status->mHeadwaySpeed : 3600;
    }
    status->mHeadwaySpeed = std::min(status->mHeadwaySpeed, collector->limitSpeed());
    status->mbDone = true;
    collector->mhStatusByTime.insertUnique(status->mSampleTime, status);
    collector->mhStatusByPeriod.insertUnique(status->mPeriodNumber, status);
}

QList<int> VehicleDrivInfoCollecterSimulator::reportedPeriods(GVehicleDrivInfoCollector* collector, int interval,
                                                             int runLastSecond)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    const QList<int> seen = collector ? collector->mhStatusByPeriod.keys() : QList<int>();
    // Every period from the first to the one the measuring (or the run) ended in has its row: a
    // period in which no vehicle passed reads 0, not a gap the reader has to notice. Written
    // without a run's end, the periods run to the last one that saw a vehicle.
    int lastPeriod = seen.isEmpty() ? 0 : *std::max_element(seen.begin(), seen.end());
    if (record && runLastSecond != DetectorSupport::NoRunEnd) {
        const int lastSecond = std::min(record->endTime, runLastSecond);
        if (lastSecond > 0)
            lastPeriod = std::max(lastPeriod, DetectorSupport::timeId(lastSecond * 1000.0, interval));
    }
    QList<int> ids;
    for (int id = 1; id <= lastPeriod; ++id)
        ids.append(id);
    return ids;
}

QString VehicleDrivInfoCollecterSimulator::aggregatedFileName(GVehicleDrivInfoCollector* collector)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    return record
               ? detectorKindRun(DetectorKind::DrivInfoCollector).aggregated.fileName(record->name, record->collecterID)
               : QString();
}

QString VehicleDrivInfoCollecterSimulator::sampleFileName(GVehicleDrivInfoCollector* collector)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    return record ? detectorKindRun(DetectorKind::DrivInfoCollector).samples.fileName(record->name, record->collecterID)
                  : QString();
}

VehicleDrivInfoCollecterSimulator::Aggregate
VehicleDrivInfoCollecterSimulator::aggregate(const QList<VehicleStatus*>& statuses, int fromSecond, int toSecond)
{
    const double scale = NetUnits::scale();
    Aggregate figures;
    double speedSum = 0;
    double timeOccupied = 0;
    double lengthSum = 0;
    double spaceSum = 0;
    for (const VehicleStatus* status : statuses) {
        ++figures.count;
        speedSum += status->mHeadwaySpeed * scale * 3.6;
        timeOccupied += status->mLength / status->mHeadwaySpeed;
        lengthSum += status->mLength;
        spaceSum += status->mLength + collector_simulator::meanGap(status);
    }
    figures.speedKmh = figures.count > 0 ? speedSum / figures.count : 0;
    figures.occupancy = timeOccupied / (toSecond - fromSecond + 1) * 100;
    if (std::isinf(figures.occupancy) || std::isnan(figures.occupancy) || figures.occupancy > 100)
        figures.occupancy = spaceSum > 0 ? lengthSum / spaceSum * 100 : 0;
    return figures;
}

double VehicleDrivInfoCollecterSimulator::shownAcce(const VehicleStatus* status)
{
    const double acce = status->mAcce * NetUnits::scale();
    return acce < 0.001 || !std::isfinite(acce) ? 0 : acce;
}

bool VehicleDrivInfoCollecterSimulator::writeToFile(GVehicleDrivInfoCollector* collector, const QString& dir,
                                                    Written& written, QString* error, int runLastSecond)
{
    const VehicleDrivInfoCollector* record = collector ? collector->record() : nullptr;
    if (!record)
        return DetectorSupport::fail(error, QStringLiteral("no data collector"));
    if (!DetectorSupport::usableFolder(dir, "data collector", error))
        return false;
    const DetectorKindRun& kind = detectorKindRun(DetectorKind::DrivInfoCollector);
    DetectorSupport::ResultFilePair files(dir, aggregatedFileName(collector), kind.aggregated.columns(),
                                          sampleFileName(collector), kind.samples.columns());
    ResultTextFile& aggregated = files.aggregated();
    ResultTextFile& samples = files.samples();

    const double scale = NetUnits::scale();
    const int interval = VehicleDrivInfoCollecterSimulator::interval(collector);
    std::shared_ptr<IConjDsWithKova> conj = ClusterHooks::conj();
    if (conj) {
        // A distributed run aggregates over all processes; the samples stay with each process.
        for (const auto& entry : conj->getVehiInfoAggs()) {
            for (const Online::VehiInfoAggregated& aggr : entry.second) {
                if (aggr.collectorId != record->collecterID)
                    continue;
                aggregated << QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                                  .arg(aggr.timeId)
                                  .arg(aggr.fromTime)
                                  .arg(aggr.toTime)
                                  .arg(collector_simulator::fixed(aggr.avgSpeed, 4),
                                       collector_simulator::fixed(aggr.occupancy, 4))
                                  .arg(aggr.vehiCount);
                break;
            }
        }
    } else {
        for (int id : reportedPeriods(collector, interval, runLastSecond)) {
            const int from = DetectorSupport::fromSecond(id, interval);
            const int to = DetectorSupport::toSecond(id, interval, record->endTime, runLastSecond);
            QList<VehicleStatus*> statuses = collector->mhStatusByPeriod.values(id);
            std::sort(statuses.begin(), statuses.end(),
                      [](const VehicleStatus* a, const VehicleStatus* b) { return a->mVehiId < b->mVehiId; });
            QList<VehicleStatus*> compared = written.value(id);
            if (id > 1)
                compared.append(written.value(id - 1));
            QList<VehicleStatus*> kept; // the records this collector counts
            for (VehicleStatus* status : qAsConst(statuses)) {
                const QPointF here(record->x, record->y);
                const bool counted = std::any_of(compared.begin(), compared.end(), [&](const VehicleStatus* other) {
                    const VehicleDrivInfoCollector* at = other->mpCollector ? other->mpCollector->record() : nullptr;
                    return other->mVehiId == status->mVehiId && at &&
                           QLineF(here, QPointF(at->x, at->y)).length() * scale < 50;
                });
                if (counted)
                    continue; // already counted at that cross-section
                written[id].append(status);
                compared.append(status);
                kept.append(status);
                samples << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11\n")
                               .arg(id)
                               .arg(status->mVehiId)
                               .arg(status->mSampleTime / 1000)
                               .arg(collector_simulator::fixed((status->mDrivingTime2 - status->mDrivingTime1) / 1000,
                                                               0),
                                    ResultTextFile::csvField(status->mVehiTypeName),
                                    collector_simulator::fixed(status->mLength * scale, 2),
                                    collector_simulator::fixed(status->mDesiredSpeed * 3.6, 2),
                                    collector_simulator::fixed(status->mHeadwaySpeed * scale * 3.6, 2),
                                    collector_simulator::fixed(shownAcce(status), 2),
                                    collector_simulator::fixed(collector_simulator::meanGap(status) * scale, 2),
                                    collector_simulator::fixed(status->mHeadway, 2));
            }
            const Aggregate figures = aggregate(kept, from, to);
            aggregated << QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                              .arg(id)
                              .arg(from)
                              .arg(to)
                              .arg(collector_simulator::fixed(figures.speedKmh, 4),
                                   collector_simulator::fixed(figures.occupancy, 4))
                              .arg(figures.count);
        }
    }
    return files.commit(error);
}
