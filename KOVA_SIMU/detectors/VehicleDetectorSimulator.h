// The vehicle detectors of signal actuation during a run: once per batch each detector of the
// scene finds the first vehicle of an accepted type in its zone on its lane and records a
// detection code (2 entered, 1 still there, 3 left after a code 1, 0 empty), which the actuated
// signal control reads; after the run each detector's records go to one sample file. No state of
// its own (one instance per run, RunContext::vehicleDetectors): the detection state lives in the detector
// items. detect runs in the simulation manager thread; writeToFile after the run has stopped.
// Lengths in scene pixels, times in ms of simulated time.
#pragma once
#include <QList>
#include <QString>

#include "KovaSimuGlobal.h"

class GLane;
class GVehicleDetector;
class IVehicle;

class KOVA_SIMU_EXPORT VehicleDetectorSimulator
{
public:
    // Detection codes.
    enum DetectCode { Empty = 0, StillThere = 1, Entered = 2, Left = 3 };

    // One detection step at `simuTimeMs` with the vehicles the registry lists on the detector's
    // lane (the detector pass calls it for every vehicle detector of the scene). A detector bound to
    // no plan or no phase is left as it is.
    void detect(GVehicleDetector* detector, long simuTimeMs);
    // The same step given the vehicles of the detector's lane in the registry's order.
    void detect(GVehicleDetector* detector, long simuTimeMs, const QList<IVehicle*>& laneVehicles);
    // The step of detect(detector, simuTimeMs) given the lane the detector watches (what
    // detectionLane answers; the run's image holds it).
    void detectOn(GVehicleDetector* detector, GLane* lane, long simuTimeMs);

    // The lane the detector watches: the lane `laneNumber` (from 1) of its link as the scene finds
    // it now; null for a detector on a lane connector, a missing link or a lane number outside it.
    static GLane* detectionLane(GVehicleDetector* detector);
    // The first vehicle of `laneVehicles` of a type the detector accepts whose extent (its distance
    // from the road start +- half its length) overlaps the zone strictly; null when none.
    static IVehicle* occupant(GVehicleDetector* detector, GLane* lane, const QList<IVehicle*>& laneVehicles);

    // The detector's sample file "<dir>/检测器_样本数据_<name>(ID<id>).csv" in UTF-8 with every
    // record whose code is not 0 (records stay). Characters of the name that would leave the folder
    // or are not allowed in a file name become "_". False, with `error` set, when `dir` is empty or
    // the filesystem root, or the file cannot be written.
    bool writeToFile(GVehicleDetector* detector, const QString& dir, QString* error = nullptr);
    // The file name writeToFile uses (without the folder).
    static QString sampleFileName(GVehicleDetector* detector);

private:
    void detect(GVehicleDetector* detector, GLane* lane, long simuTimeMs, const QList<IVehicle*>& laneVehicles);
};
