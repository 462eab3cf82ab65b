// The data collectors during a run: every batch each active collector watches the vehicles within
// 30 m before and past its cross-section on its lane (or lane connector), keeps one record per
// vehicle (speeds, gaps, acceleration when seen before and past), finalises it once the vehicle
// has crossed and files it under the aggregation interval in which it crossed. After the run each
// collector writes a sample file (one row per vehicle) and an aggregated file (one row per
// interval: mean speed, occupancy, count). No state of its own (one instance per
// run, RunContext::collectors): the records live in the collector items, which own them
// until their relaeseVehiStatus.
//
// Threads: collect runs in the collector worker and in the manager's detector pass (the pass
// holds one lock per detector kind, so a collector is never processed by two threads at once);
// the item's stores have their own locks for the online queries; writeToFile runs after the run
// has stopped. Units: pixels, pixels per second, ms of simulated time; the files give metres,
// km/h and seconds.
#pragma once
#include <QList>
#include <QMap>
#include <QString>

#include "DetectorSupport.h"
#include "KovaSimuGlobal.h"

class GVehicle;
class GVehicleDrivInfoCollector;
class VehicleStatus;

class KOVA_SIMU_EXPORT VehicleDrivInfoCollecterSimulator
{
public:
    // Records already counted by the collectors written so far in one result write, by time id.
    using Written = QMap<int, QList<VehicleStatus*>>;

    // One observation step of the collector at the current simulated time (the run clock of RunContext).
    void collect(GVehicleDrivInfoCollector* collector);
    // The same at `simuTimeMs`.
    void collect(GVehicleDrivInfoCollector* collector, double simuTimeMs);
    // Finalises the record (nothing when it is final already): its speed, acceleration, headway
    // and time id from what was seen; files it by time and by time id.
    void calcStatus(GVehicleDrivInfoCollector* collector, VehicleStatus* status);
    // The collector's aggregation interval (s) and the time id of `simuTimeMs` under it.
    static int interval(GVehicleDrivInfoCollector* collector);
    int timeId(GVehicleDrivInfoCollector* collector, double simuTimeMs);

    // The collector's aggregated and sample files into `dir`. A vehicle already counted in
    // `written` at a collector less than 50 m away, in the same or the previous interval, is
    // left out; what is written is added to `written`. The records stay. False, with `error`
    // set, when `dir` is refused or a file cannot be written (the other file is still written).
    // The interval the run stopped in ends at the run's last second (s).
    bool writeToFile(GVehicleDrivInfoCollector* collector, const QString& dir, Written& written,
                     QString* error = nullptr, int runLastSecond = DetectorSupport::NoRunEnd);
    static QString aggregatedFileName(GVehicleDrivInfoCollector* collector);
    // The time ids the aggregated file has a row for, ascending: 1 to the period the collector's
    // end time or the run's last second (s) falls in, or to the last period with a record when
    // the run's end is not known.
    static QList<int> reportedPeriods(GVehicleDrivInfoCollector* collector, int interval,
                                      int runLastSecond = DetectorSupport::NoRunEnd);

    // One interval's figures over its records: mean speed (km/h) and occupancy (%): the time
    // occupancy, or the space occupancy when that is not a number or above 100.
    struct Aggregate
    {
        int count = 0;
        double speedKmh = 0;
        double occupancy = 0;
    };
    static Aggregate aggregate(const QList<VehicleStatus*>& statuses, int fromSecond, int toSecond);
    // The acceleration a record shows (m/s2): 0 for a deceleration or a value that is not finite.
    static double shownAcce(const VehicleStatus* status);
    static QString sampleFileName(GVehicleDrivInfoCollector* collector);

private:
    // The record of a vehicle seen for the first time, filed by vehicle id.
    VehicleStatus* newStatus(GVehicleDrivInfoCollector* collector, GVehicle* vehicle, double simuTimeMs);
    void observeBefore(GVehicleDrivInfoCollector* collector, GVehicle* vehicle, double dist, double simuTimeMs);
    void observeAfter(GVehicleDrivInfoCollector* collector, GVehicle* vehicle, double dist, double simuTimeMs);
};
