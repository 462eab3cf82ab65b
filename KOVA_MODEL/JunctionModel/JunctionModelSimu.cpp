#include "JunctionModelSimu.h"

#include "GJunction.h"
#include "IVehicle.h"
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
    mLastLinkSamples.clear();
    if (gpJunctionAlgorithm)
        gpJunctionAlgorithm->takeNetworkLanes();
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
    if (now - mLastEvaluationMs >= gpJunctionAlgorithm->evaluationInterval) {
        mLastEvaluationMs = now;
        gpJunctionAlgorithm->startEvaluationTask(now / 1000);
        mLastLinkSamples.clear();
    }
    const QList<IVehicle*> vehicles = simu->allVehiStarted();
    {
        std::lock_guard<std::mutex> lock(gSampledDataMutex);
        for (IVehicle* vehicle : vehicles) {
            VehicleSamplePtr sample = makeVehicleSample(vehicle, now, true, false);
            if (vehicle->roadIsLink()) {
                mLastLinkSamples.insert(sample->vehicleId, sample);
                if (now % 1000 == 0) {
                    auto& times = gmLinkLaneSamples[LaneKey(sample->roadId, sample->laneNumber)][sample->vehicleId];
                    times[now].append(sample);
                }
                continue;
            }
            const VehicleSamplePtr last = mLastLinkSamples.value(sample->vehicleId);
            if (last)
                ghConnectorSamples[{sample->roadId, last->laneNumber, last->roadId}][sample->vehicleId].append(sample);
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
            gmLinkLaneSamples.clear();
            ghConnectorSamples.clear();
        }
        gpJunctionAlgorithm->resetEvaluationData();
    }
    glTtcEvents.clear();
    glPetEvents.clear();
}
