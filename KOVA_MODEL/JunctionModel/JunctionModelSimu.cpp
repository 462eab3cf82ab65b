#include "JunctionModelSimu.h"

#include <vector>

#include "GJunction.h"
#include "IVehicle.h"
#include "IVehicleDriving.h"
#include "JunctionAlgorithm.h"
#include "JunctionRecords.h"
#include "JunctionResultFiles.h"
#include "JunctionVehicleSample.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "SimuInterface.h"

void JunctionModelSimu::beforeStart(bool&)
{
    gCurrentSimuTimeMs = 0;
    mLastEvaluationMs = 0;
    mLastLinkLanes.startInterval();
    if (gpJunctionAlgorithm) {
        gpJunctionAlgorithm->takeNetworkLanes();
        gpJunctionAlgorithm->resetSamplingPlan();
    }
    for (GJunction* junction : qAsConst(gmJunctions)) {
        junction->resetEvaluationResults();
        junction->refreshTurns();
    }
    emit beforeSimulateStart();
}

void JunctionModelSimu::afterOneStep()
{
    // Without a junction the step asks nothing else.
    if (gmJunctions.isEmpty())
        return;
    SimuInterface* simu = gpKovaInterface ? gpKovaInterface->simuInterface() : nullptr;
    if (!simu || !gpJunctionAlgorithm)
        return;
    const int now = static_cast<int>(simu->simuTimeIntervalWithAcceMutiples());
    gCurrentSimuTimeMs = now;
    const QList<IVehicle*> vehicles = simu->allVehiStarted();
    if (now - mLastEvaluationMs >= gpJunctionAlgorithm->evaluationInterval) {
        mLastEvaluationMs = now;
        gpJunctionAlgorithm->startEvaluationTask(now / 1000);
        // A vehicle already on a connector keeps the lane it came from: without it the vehicle
        // would give the new interval no connector samples.
        std::vector<JunctionLastLinkLanes::Entry> onConnectors;
        for (IVehicle* vehicle : vehicles)
            if (!vehicle->roadIsLink())
                if (const JunctionLastLinkLanes::Entry* last = mLastLinkLanes.find(int(vehicle->id())))
                    onConnectors.push_back(*last);
        mLastLinkLanes.startInterval();
        for (const JunctionLastLinkLanes::Entry& last : onConnectors)
            mLastLinkLanes.note(last.vehicleId, last.linkId, last.laneNumber);
    }
    // A vehicle on a link is sampled in full once per simulated second; in between only its lane
    // is noted.
    const bool wholeSecond = now % 1000 == 0;
    {
        std::lock_guard<std::mutex> lock(gSampledDataMutex);
        for (IVehicle* vehicle : vehicles) {
            const int vehicleId = static_cast<int>(vehicle->id());
            if (vehicle->roadIsLink()) {
                IVehicleDriving* driving = vehicle->vehicleDriving();
                mLastLinkLanes.note(vehicleId, static_cast<int>(vehicle->roadId()),
                                    driving ? driving->laneNumber() : 0);
                if (wholeSecond)
                    fillVehicleSample(gSampleRecords.onLinks.emplace_back(), vehicle, now, true, false);
                continue;
            }
            if (const JunctionLastLinkLanes::Entry* last = mLastLinkLanes.find(vehicleId)) {
                ConnectorSampleRecord& record = gSampleRecords.onConnectors.emplace_back();
                record.fromLinkId = last->linkId;
                record.fromLaneNumber = last->laneNumber;
                fillVehicleSample(record.sample, vehicle, now, true, false);
            }
        }
    }
    gpJunctionAlgorithm->sampleConflicts();
}

void JunctionModelSimu::writeSimuResult(QString)
{
    if (gmJunctions.isEmpty() || !gpJunctionAlgorithm)
        return;
    gpJunctionAlgorithm->waitForEvaluations(); // the files see every interval of the run
    std::lock_guard<std::mutex> lock(gpJunctionAlgorithm->evaluationMutex);
    writeJunctionResultFiles(junctionResultFolder(), gpJunctionAlgorithm->evaluationInterval);
}

void JunctionModelSimu::afterStop()
{
    // The signals of the last evaluations may still wait in the GUI thread's queue: every
    // evaluation reaches the windows before they show the end of the run, and none after it.
    if (gpJunctionAlgorithm && !gmJunctions.isEmpty()) {
        gpJunctionAlgorithm->waitForEvaluations();
        gpJunctionAlgorithm->handOverEvaluations();
    }
    emit afterSimulateStop();
    gCurrentSimuTimeMs = 0;
    mLastEvaluationMs = 0;
    if (gpJunctionAlgorithm) {
        // An evaluation queued by the last steps runs first: nothing changes the results after
        // this reset.
        gpJunctionAlgorithm->waitForEvaluations();
        std::lock_guard<std::mutex> evaluation(gpJunctionAlgorithm->evaluationMutex);
        {
            std::lock_guard<std::mutex> samples(gSampledDataMutex);
            gSampleRecords.clear();
        }
        gpJunctionAlgorithm->resetEvaluationData();
    }
    glTtcEvents.clear();
    glPetEvents.clear();
    if (gpJunctionAlgorithm)
        gpJunctionAlgorithm->resetSamplingPlan();
}
