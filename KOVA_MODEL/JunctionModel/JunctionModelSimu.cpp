#include "JunctionModelSimu.h"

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

#include <algorithm>
#include <cstdint>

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
    if (now - mLastEvaluationMs >= gpJunctionAlgorithm->evaluationInterval) {
        mLastEvaluationMs = now;
        gpJunctionAlgorithm->startEvaluationTask(now / 1000);
        mLastLinkLanes.startInterval();
    }
    const QList<IVehicle*> vehicles = simu->allVehiStarted();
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
            if (const LastLinkLanes::Entry* last = mLastLinkLanes.find(vehicleId)) {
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

// ---- The last link lanes ----

void JunctionModelSimu::LastLinkLanes::startInterval()
{
    ++mInterval;
    mUsed = 0;
}

int JunctionModelSimu::LastLinkLanes::slotOf(int vehicleId) const
{
    // Fibonacci hashing: the ids of one departure point differ in their low digits only.
    const auto mixed = static_cast<std::uint32_t>(vehicleId) * 2654435769u;
    return static_cast<int>(mixed & static_cast<std::uint32_t>(mEntries.size() - 1));
}

const JunctionModelSimu::LastLinkLanes::Entry* JunctionModelSimu::LastLinkLanes::find(int vehicleId) const
{
    if (mEntries.empty())
        return nullptr;
    const int mask = static_cast<int>(mEntries.size()) - 1;
    for (int slot = slotOf(vehicleId);; slot = (slot + 1) & mask) {
        const Entry& entry = mEntries[static_cast<size_t>(slot)];
        if (entry.interval != mInterval)
            return nullptr;
        if (entry.vehicleId == vehicleId)
            return &entry;
    }
}

void JunctionModelSimu::LastLinkLanes::note(int vehicleId, int linkId, int laneNumber)
{
    if (2 * (mUsed + 1) > static_cast<int>(mEntries.size()))
        grow();
    const int mask = static_cast<int>(mEntries.size()) - 1;
    for (int slot = slotOf(vehicleId);; slot = (slot + 1) & mask) {
        Entry& entry = mEntries[static_cast<size_t>(slot)];
        if (entry.interval != mInterval) {
            entry = Entry{vehicleId, mInterval, linkId, laneNumber};
            ++mUsed;
            return;
        }
        if (entry.vehicleId == vehicleId) {
            entry.linkId = linkId;
            entry.laneNumber = laneNumber;
            return;
        }
    }
}

void JunctionModelSimu::LastLinkLanes::grow()
{
    std::vector<Entry> old(std::max<size_t>(64, 2 * mEntries.size()));
    old.swap(mEntries);
    mUsed = 0;
    for (const Entry& entry : old)
        if (entry.interval == mInterval)
            note(entry.vehicleId, entry.linkId, entry.laneNumber);
}
