/*
 * Follows which vehicle stands over a signal detector's zone and writes the recorded steps to a
 * result file. The detect overloads differ only in what the caller supplies: a missing lane is
 * found from the detector's record, missing vehicles are read from the registry, and all end in
 * the overload that takes both. That one asks occupant for a vehicle, moves the detector's state
 * on from the step before and appends one entry to its mlState. The state lives in the detector
 * item, so steps must arrive in time order. writeToFile reads the collected list after that.
 */
#include "VehicleDetectorSimulator.h"

#include "DetectorKindRuns.h"
#include "DetectorSupport.h"
#include "GLane.h"
#include "GLink.h"
#include "GVehicle.h"
#include "GVehicleDetector.h"
#include "GraphicsScene.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "KOVA_SIMU_Words.h"
#include "KovaNetGlobals.h"
#include "ResultTextFile.h"
#include "RunImageItems.h"
#include "VehicleDetector.h"
#include "VehicleSupervisor.h"

GLane* VehicleDetectorSimulator::detectionLane(GVehicleDetector* detector)
{
    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (!record || !record->isOnLink() || !runimage::hasNetwork())
        return nullptr;
    GLink* link = runimage::linkById(record->roadId);
    // Lane numbers count from 1 and the list from 0, so lane 3 is at index 2. A number outside the
    // link's lanes gives null, and the detector then sees no vehicle.
    if (!link || record->laneNumber < 1 || record->laneNumber > link->mlGLane.size())
        return nullptr;
    return link->mlGLane.at(record->laneNumber - 1);
}

IVehicle* VehicleDetectorSimulator::occupant(GVehicleDetector* detector, GLane* lane,
                                             const QList<IVehicle*>& laneVehicles)
{
    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (!record || !lane)
        return nullptr;
    const double laneLength = lane->length();
    // The zone is centred distToTerminal before the lane's end. A lane of 500 with a distance of
    // 50 and a zone length of 20 gives 440 to 460.
    const double zoneStart = laneLength - record->distToTerminal - record->length / 2;
    const double zoneEnd = laneLength - record->distToTerminal + record->length / 2;
    for (IVehicle* vehicle : laneVehicles) {
        if (!vehicle || !record->hasVehiType(vehicle->vehicleTypeCode()))
            continue;
        IVehicleDriving* driving = vehicle->vehicleDriving();
        if (!driving)
            continue;
        const double middle = driving->currDistanceInRoad();
        const double half = vehicle->length() / 2;
        // Any overlap counts, mere touching does not. For a zone of 440 to 460, a vehicle of
        // length 20 with its middle at 435 reaches 445 and occupies it; at 430 it only touches
        // 440. The first match in list order is returned, so the list's order decides between
        // several.
        if (middle + half > zoneStart && middle - half < zoneEnd)
            return vehicle;
    }
    return nullptr;
}

void VehicleDetectorSimulator::detect(GVehicleDetector* detector, long simuTimeMs)
{
    detectOn(detector, detectionLane(detector), simuTimeMs);
}

void VehicleDetectorSimulator::detectOn(GVehicleDetector* detector, GLane* lane, long simuTimeMs)
{
    VehicleDetector* record = detector ? detector->record() : nullptr;
    // A detector without signal group or phase records nothing, and leaving here saves reading the
    // registry for it. The last overload tests again because it is also reached without passing
    // through here.
    if (!record || record->signalGroupID == 0 || record->phaseNumber == 0)
        return;
    QList<IVehicle*> laneVehicles;
    if (lane) {
        const QList<GVehicle*> listed = RunContext::vehicles().lGVehicleInSameLane(lane);
        laneVehicles.reserve(listed.size());
        // Copied one by one because a QList of GVehicle pointers does not convert to one of
        // IVehicle pointers. Without a lane the list stays empty and the step is still recorded.
        for (GVehicle* vehicle : listed)
            laneVehicles.append(vehicle);
    }
    detect(detector, lane, simuTimeMs, laneVehicles);
}

void VehicleDetectorSimulator::detect(GVehicleDetector* detector, long simuTimeMs, const QList<IVehicle*>& laneVehicles)
{
    detect(detector, detectionLane(detector), simuTimeMs, laneVehicles);
}

void VehicleDetectorSimulator::detect(GVehicleDetector* detector, GLane* lane, long simuTimeMs,
                                      const QList<IVehicle*>& laneVehicles)
{
    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (!record || record->signalGroupID == 0 || record->phaseNumber == 0)
        return;
    // Holds the simulated time in ms, not an interval number; it becomes the first column of the
    // file.
    detector->miCurrentInterval = static_cast<int>(simuTimeMs);
    if (IVehicle* vehicle = occupant(detector, lane, laneVehicles)) {
        // A vehicle seen in three steps and then gone gives Entered, StillThere, StillThere, Left,
        // Empty. Vehicles are compared by id. When another vehicle takes over the zone directly,
        // the step is Entered for the new one, with no Left for the old.
        const bool same = detector->mpCurrentVehicle && detector->mpCurrentVehicle->id() == vehicle->id();
        detector->miCurrentState = same ? StillThere : Entered;
        detector->mpCurrentVehicle = vehicle;
    } else if (detector->miCurrentState == StillThere) {
        // The record names the vehicle that left.
        detector->miCurrentState = Left;
    } else {
        // The vehicle is let go only here, one step after Left, so that the Left entry can still
        // name it.
        detector->miCurrentState = Empty;
        detector->mpCurrentVehicle = nullptr;
    }
    // Every step that gets this far adds an entry, Empty ones too, so the list grows with the
    // run's length; the Empty ones are dropped on writing.
    auto* state = new GVehicleDetector::DetectionState;
    state->mpVehicle = detector->mpCurrentVehicle;
    state->miInterval = detector->miCurrentInterval;
    state->miState = detector->miCurrentState;
    detector->mlState.append(state);
}

QString VehicleDetectorSimulator::sampleFileName(GVehicleDetector* detector)
{
    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (!record)
        return QString();
    return detectorKindRun(DetectorKind::VehicleDetector).samples.fileName(record->name, record->vehicleDetectorId);
}

bool VehicleDetectorSimulator::writeToFile(GVehicleDetector* detector, const QString& dir, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    VehicleDetector* record = detector ? detector->record() : nullptr;
    if (!record)
        return fail(QStringLiteral("no vehicle detector"));
    // An empty folder (or the root) would put the file at the root of the file system.
    if (!ResultTextFile::isUsableFolder(dir))
        return fail(QStringLiteral("no usable result folder for the vehicle detector files: \"%1\"").arg(dir));
    ResultTextFile file(dir + QLatin1Char('/') + sampleFileName(detector));
    if (!file.open())
        return fail(file.errorString());
    file << detectorKindRun(DetectorKind::VehicleDetector).samples.columns();
    for (const GVehicleDetector::DetectionState* state : qAsConst(detector->mlState)) {
        if (!state || state->miState == Empty)
            continue;
        // The type is read from the vehicle now, at writing, so vehicles named in the list must
        // still exist then. An entry without a vehicle gets 0.
        const long typeCode = state->mpVehicle ? state->mpVehicle->vehicleTypeCode() : 0;
        file << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                    .arg(state->miInterval)
                    .arg(record->vehicleDetectorId)
                    .arg(typeCode)
                    .arg(state->miState)
                    .arg(record->signalGroupID)
                    .arg(record->phaseNumber)
                    .arg(record->roadId)
                    .arg(record->laneNumber);
    }
    // Success is reported only after commit, so an error that shows up there still reaches the
    // caller.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
