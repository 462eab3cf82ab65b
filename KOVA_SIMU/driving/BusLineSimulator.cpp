#include "BusLineSimulator.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "BusStationLine.h"
#include "GBusLine.h"
#include "GBusStation.h"
#include "GVehicle.h"
#include "KOVA_SIMU_Words.h"
#include "KovaCsv.h"
#include "KovaSimuGlobals.h"
#include "NetUnits.h"
#include "Passenger.h"
#include "ResultTextFile.h"
#include "RunContext.h"
#include "Vehicle.h"
#include "VehicleDriving.h"
#include "VehicleRecords.h"

namespace {

// Real numbers of the bus files: two decimals; a value that is not a number shows as 0.
QString real(double value)
{
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', 2);
}

// One CSV row; every field quoted where it must be (the line name may hold anything).
QString row(const QStringList& fields)
{
    return KovaCsv::row(fields) + QLatin1Char('\n');
}

QString stationId(const EnteringBusStation* record)
{
    return record && record->mpBusStation ? QString::number(record->mpBusStation->id()) : QString();
}

// A line name as part of a file name: separators and characters no file system takes become
// "_", so a name can never lead the file out of the result folder.
QString fileNamePart(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString part = name;
    part.replace(forbidden, QStringLiteral("_"));
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        part.fill(QLatin1Char('_'));
    return part;
}

// The figures of one section (visit record) that both files use. Times in seconds, distance
// in metres. A section the bus has not left yet, and a standstill not yet over, count up to
// `nowMs`, so that no duration is negative.
struct SectionFigures
{
    SectionFigures(const EnteringBusStation& r, double nowMs, double scale)
    {
        for (const Parking& stop : r.mlParking) {
            const double end = stop.mLastTime >= stop.mFirstTime ? stop.mLastTime : nowMs;
            stopMs += std::max(0.0, end - stop.mFirstTime);
        }
        stops = r.mlParking.size();
        const double departure = r.mDepartureTime > 0 ? r.mDepartureTime : nowMs;
        travel = std::max(0.0, departure - r.mLeaveTime) / 1000;
        distance = r.mDrivDistance * scale;
        passengerStopS = r.mPassengerCount * stopMs / 1000;
        staying = std::max(0, r.mPassengerCount - r.mAlightingCount) * r.mDwell;
    }
    double stopMs = 0;         // s of the Part: standstills in the section, ms
    int stops = 0;             // number of standstills
    double travel = 0;         // s, from leaving the previous station to leaving this one
    double distance = 0;       // m
    double passengerStopS = 0; // w / 1000: passenger-seconds standing in the section
    double staying = 0;        // passenger-seconds of those staying on board during the dwell
};

} // namespace

BusLineSimulator::BusLineSimulator()
    : mAggrFilePrefix(gSimuWords.mBusAggrFilePrefix), mSampleFilePrefix(gSimuWords.mBusSampleFilePrefix)
{}

void BusLineSimulator::getOn(GBusLine* line, BusStationLine* stop, QList<Passenger*>& passengers, GVehicle* bus)
{
    if (!line || !stop)
        return;
    const long key = stop->stationLineID;
    line->mhPassengerWaiting.remove(key);
    for (Passenger* passenger : passengers) {
        line->mhPassengerOnBus.insertUnique(key, passenger);
        if (bus)
            bus->passengers().append(passenger);
    }
}

bool BusLineSimulator::writeToFile(GBusLine* line, QString folder)
{
    if (!line || !ResultTextFile::makeFolder(folder))
        return false;
    const QString name = line->name();
    ResultTextFile aggr(folder + mAggrFilePrefix + fileNamePart(name) + QStringLiteral(".csv"));
    ResultTextFile sample(folder + mSampleFilePrefix + fileNamePart(name) + QStringLiteral(".csv"));
    if (!ResultTextFile::openTogether({&aggr, &sample}))
        return false;
    aggr << gSimuWords.mBusAggrHeader;
    sample << gSimuWords.mBusSampleHeader;

    const double scale = NetUnits::scale();
    const double nowMs = RunContext::liveSimuTimeMs();
    const QString lineId = QString::number(line->id());
    for (IVehicle* vehicle : line->mlBus) {
        GVehicle* bus = GVehicle::iToGVehicle(vehicle);
        VehicleDriving* driving = bus ? bus->driver() : nullptr;
        if (!driving || !bus->vehicleRecord() || driving->getVehiDrivDistance(Metric) < 1)
            continue;
        const QString busId = QString::number(bus->vehicleRecord()->mId);
        const QList<EnteringBusStation*> records = driving->busStop().visits();

        int firstOnBoard = 0;
        int boarded = 0;
        int stops = 0;
        double distance = 0, travel = 0, dwellAndStops = 0, stopS = 0, dwell = 0;
        double totalWait = 0, passengerStopS = 0, staying = 0;
        for (int i = 0; i < records.size(); ++i) {
            const EnteringBusStation* r = records.at(i);
            if (!r)
                continue;
            const SectionFigures f(*r, nowMs, scale);
            QString label;
            if (i == 0)
                label = QStringLiteral("->") + stationId(r);
            else if (i + 1 < records.size())
                label = stationId(records.at(i - 1)) + QStringLiteral("->") + stationId(r);
            else
                label = stationId(records.at(i - 1)) + QStringLiteral("->");
            const QString station = r->mpBusStation ? stationId(r) : QStringLiteral(" ");
            const double perPassenger = r->mPassengerCount > 0 ? f.passengerStopS / r->mPassengerCount : 0;
            // Joined, not filled into a pattern: a name holding "%1" must stay as it is.
            sample << row({lineId,
                           name,
                           busId,
                           label,
                           QString::number(r->mPassengerCount),
                           real(f.distance),
                           real(f.travel),
                           QString::number(f.stops),
                           real(f.stopMs / 1000 + r->mDwell),
                           real(f.stopMs / 1000),
                           real(r->mDwell),
                           station,
                           QString::number(r->mBoardingCount),
                           QString::number(r->mAlightingCount),
                           real(r->mAvgWait / 1000),
                           real(r->mTotalWait / 1000),
                           real(f.staying + f.passengerStopS),
                           real(f.passengerStopS),
                           real(perPassenger),
                           real(f.staying),
                           real(r->mDwell)});

            if (i == 0)
                firstOnBoard = r->mPassengerCount;
            boarded += r->mBoardingCount;
            distance += f.distance;
            travel += f.travel;
            stops += f.stops;
            dwellAndStops += r->mDwell + f.stopMs / 1000;
            stopS += f.stopMs / 1000;
            dwell += r->mDwell;
            totalWait += r->mTotalWait;
            passengerStopS += f.passengerStopS;
            staying += f.staying;
        }
        const double averageWait = boarded > 0 ? totalWait / boarded / 1000 : 0;
        aggr << row({lineId, name, busId, QString::number(firstOnBoard + boarded), real(distance), real(travel),
                     QString::number(stops), real(dwellAndStops), real(stopS), real(dwell), real(totalWait / 1000),
                     real(averageWait), real(passengerStopS + staying), real(passengerStopS), real(staying)});
    }
    return ResultTextFile::commitTogether({&aggr, &sample});
}
