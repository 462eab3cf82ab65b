// The travel-time detectors during a run: each pair has a start and an end item; every batch
// each item records the vehicles within 20 m before its start section (start item: the last
// sighting before the vehicle crosses) or within 20 m past its end section (end item: the first
// sighting past it), with the time and the distance the vehicle had driven. After the run the end
// item pairs its records with the start item's by vehicle and writes a sample file (travel time,
// distance and delay per vehicle) and an aggregated file (means per interval, by the interval in
// which the vehicle passed the end), then releases both items' records. No state of its own (one
// instance per run, RunContext::travelDetectors): the records live in the items.
//
// Threads: detect runs in the travel-time worker and in the manager's detector pass (one lock
// per detector kind keeps an item from two threads at once); the stores have their own locks for
// the online queries; writeToFile runs after the run has stopped. Units: pixels, pixels per
// second, ms of simulated time; the files give metres, seconds and km/h.
#pragma once
#include <QString>

#include "DetectorSupport.h"
#include "KovaSimuGlobal.h"

class GVehicleTravelDetector;
struct VehiTravel;

class KOVA_SIMU_EXPORT VehicleTravelDetectorSimulator
{
public:
    // One observation step of the item at the current simulated time (the run clock of RunContext).
    void detect(GVehicleTravelDetector* item);
    // The same at `simuTimeMs`.
    void detect(GVehicleTravelDetector* item, double simuTimeMs);
    // The first record of the vehicle at the start item, or null.
    VehiTravel* vehiTravelStartedByGVehicle(GVehicleTravelDetector* startItem, long vehicleId);
    static int interval(GVehicleTravelDetector* item);
    // The time id of the current simulated time, or of `simuTimeMs`.
    int timeId(GVehicleTravelDetector* item);
    int timeId(GVehicleTravelDetector* item, long simuTimeMs);

    // For an end item: its aggregated and sample files into `dir`, then the records of both items
    // of the pair are released. A start item, or an end item without its start item, writes
    // nothing (true). False, with `error` set, when `dir` is refused or a file cannot be written.
    // The interval the run stopped in ends at the run's last second (s).
    bool writeToFile(GVehicleTravelDetector* item, const QString& dir, QString* error = nullptr,
                     int runLastSecond = DetectorSupport::NoRunEnd);
    static QString aggregatedFileName(GVehicleTravelDetector* item);
    static QString sampleFileName(GVehicleTravelDetector* item);
    // One vehicle's trip between the sections of a pair, from its end record and the start item.
    struct Trip
    {
        double startMs = 0;
        double endMs = 0;
        double seconds = 0;
        double metres = 0;
        double delay = 0;        // s
        double desiredSpeed = 0; // m/s
    };
    // False when the end record has no end time, the vehicle has no start record at the start item
    // or the travel time is not positive.
    bool tripOf(const VehiTravel* end, GVehicleTravelDetector* startItem, Trip& trip);
    // The start item of the end item's pair: the first start item of the scene with its id.
    static GVehicleTravelDetector* startItemOf(GVehicleTravelDetector* endItem);
};
