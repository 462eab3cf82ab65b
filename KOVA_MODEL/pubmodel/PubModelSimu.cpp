/*
 * Forwards simulation callbacks to the active models, looking the parts up anew on each call. Some
 * hooks walk the model table, either reaching every model or stopping at the first true answer.
 * Others ask fixed models in a written order, where an earlier decision can keep later models from
 * being asked. A model that is off is passed over, so with none active the in-out arguments stay
 * unchanged and the answer is the neutral one: false, an empty list or the current connector.
 */
#include "PubModelSimu.h"

#include <algorithm>

#include "ActiveParts.h"

using namespace pubmodel;
using T = ModelTypes;

namespace {
IModelSimu* simuOf(ModelTypes::ModelType type)
{
    return activePart<IModelSimu>(type);
}

// Toll station first; the parking model only while the flag is still true.
template <typename Hook> void askTollThenParking(bool& keepOn, Hook hook)
{
    // The toll station is asked even if the flag arrives false; the parking model is then skipped.
    if (IModelSimu* toll = simuOf(T::tollStation))
        hook(toll, keepOn);
    if (!keepOn)
        return;
    if (IModelSimu* parking = simuOf(T::parkingGarage))
        hook(parking, keepOn);
}
} // namespace

PubModelSimu::~PubModelSimu() = default;

void PubModelSimu::beforeStart(bool& keepOn)
{
    // All models share the one flag and none ends the walk, so a later model sees, and can
    // overwrite, what an earlier one set.
    forEachPart<IModelSimu>(ModelHook::beforeStart, [&](IModelSimu* simu) {
        simu->beforeStart(keepOn);
        return false;
    });
}

void PubModelSimu::afterStop()
{
    forEachPart<IModelSimu>(ModelHook::afterStop, [](IModelSimu* simu) {
        simu->afterStop();
        return false;
    });
}

void PubModelSimu::afterOneStep()
{
    forEachPart<IModelSimu>(ModelHook::afterOneStep, [](IModelSimu* simu) {
        simu->afterOneStep();
        return false;
    });
}

void PubModelSimu::afterStep(IVehicle* pIVehicle)
{
    forEachPart<IModelSimu>(ModelHook::afterStep, [&](IModelSimu* simu) {
        simu->afterStep(pIVehicle);
        return false;
    });
}

bool PubModelSimu::calcAcce(IVehicle* pIVehicle, double& acce)
{
    // A toll station decision is final: no other model is asked and its acceleration is not
    // compared with theirs.
    if (IModelSimu* toll = simuOf(T::tollStation)) {
        if (toll->calcAcce(pIVehicle, acce))
            return true;
    }
    bool interactionDecided = false;
    // Not returned at once, because the parking model may still demand a lower value.
    if (IModelSimu* interaction = simuOf(T::interactionModel))
        interactionDecided = interaction->calcAcce(pIVehicle, acce);
    if (IModelSimu* parking = simuOf(T::parkingGarage)) {
        // Parking works on a copy, so a value it writes while answering false never reaches the
        // caller.
        double parkingAcce = acce;
        if (parking->calcAcce(pIVehicle, parkingAcce)) {
            // When both decide, the lower acceleration wins: interaction -1.0 and parking -2.5
            // give -2.5, while parking -0.5 leaves -1.0. If interaction did not decide, parking's
            // value is taken even if it is higher than the incoming one.
            acce = interactionDecided ? std::min(acce, parkingAcce) : parkingAcce;
            return true;
        }
    }
    if (interactionDecided)
        return true;
    // Asked last, only when none of the models before it has decided.
    if (IModelSimu* pedestrian = simuOf(T::pedestrianModel))
        return pedestrian->calcAcce(pIVehicle, acce);
    return false;
}

bool PubModelSimu::reSetSpeed(IVehicle* pIVehicle, double& inOutSpeed)
{
    // Only the toll station may change the speed here; without it the answer is false and the
    // speed stays.
    IModelSimu* toll = simuOf(T::tollStation);
    return toll && toll->reSetSpeed(pIVehicle, inOutSpeed);
}

void PubModelSimu::initVehicle(IVehicle* pIVehicle)
{
    if (IModelSimu* toll = simuOf(T::tollStation))
        toll->initVehicle(pIVehicle);
}

void PubModelSimu::beforeNextPoint(IVehicle* pIVehicle, bool& keepOn)
{
    if (IModelSimu* toll = simuOf(T::tollStation))
        toll->beforeNextPoint(pIVehicle, keepOn);
}

ILaneConnector* PubModelSimu::candidateLaneConnector(IVehicle* pIVehicle, ILaneConnector* pCurrLaneConnector)
{
    if (IModelSimu* toll = simuOf(T::tollStation)) {
        ILaneConnector* chosen = toll->candidateLaneConnector(pIVehicle, pCurrLaneConnector);
        // Getting the current connector back counts as no choice and passes the question to
        // parking. Any other answer is final, including null when the current connector is not
        // null.
        if (chosen != pCurrLaneConnector)
            return chosen;
    }
    if (IModelSimu* parking = simuOf(T::parkingGarage))
        return parking->candidateLaneConnector(pIVehicle, pCurrLaneConnector);
    return pCurrLaneConnector;
}

void PubModelSimu::beforeToLeftFreely(IVehicle* pIVehicle, bool& bKeepOn)
{
    askTollThenParking(bKeepOn, [&](IModelSimu* simu, bool& flag) { simu->beforeToLeftFreely(pIVehicle, flag); });
}

void PubModelSimu::beforeToRightFreely(IVehicle* pIVehicle, bool& bKeepOn)
{
    askTollThenParking(bKeepOn, [&](IModelSimu* simu, bool& flag) { simu->beforeToRightFreely(pIVehicle, flag); });
}

QList<int> PubModelSimu::calcLimitedLaneNumber(IVehicle* pIVehicle)
{
    if (IModelSimu* toll = simuOf(T::tollStation)) {
        QList<int> lanes = toll->calcLimitedLaneNumber(pIVehicle);
        // An empty list means no opinion. The lists are never merged: toll lanes {1} and parking
        // lanes {2} give {1}.
        if (!lanes.isEmpty())
            return lanes;
    }
    if (IModelSimu* parking = simuOf(T::parkingGarage))
        return parking->calcLimitedLaneNumber(pIVehicle);
    return {};
}

bool PubModelSimu::calcChangeLaneSafeDist(IVehicle* pIVehicle, double& dist)
{
    // The first model answering true settles the distance, and later ones are not called.
    return forEachPart<IModelSimu>(ModelHook::calcChangeLaneSafeDist,
                                   [&](IModelSimu* simu) { return simu->calcChangeLaneSafeDist(pIVehicle, dist); });
}

void PubModelSimu::writeSimuResult(QString dataDir)
{
    forEachPart<IModelSimu>(ModelHook::writeSimuResult, [&](IModelSimu* simu) {
        simu->writeSimuResult(dataDir);
        return false;
    });
}

bool PubModelSimu::leaveOffChangingTrace(IVehicle* pIVehicle, double differ, double& s)
{
    IModelSimu* parking = simuOf(T::parkingGarage);
    // The null test comes first, so an inactive parking model answers false and s is left alone.
    return parking && parking->leaveOffChangingTrace(pIVehicle, differ, s);
}

void PubModelSimu::busArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount,
                               int alightingTime, int boardingCount, int boardingTime)
{
    if (IModelSimu* pedestrian = simuOf(T::pedestrianModel))
        pedestrian->busArriving(pIVehicle, pStationLine, alightingCount, alightingTime, boardingCount, boardingTime);
}

void PubModelSimu::busOnLeaving(IVehicle* pIVehicle, IBusStationLine* pStationLine)
{
    if (IModelSimu* pedestrian = simuOf(T::pedestrianModel))
        pedestrian->busOnLeaving(pIVehicle, pStationLine);
}

bool PubModelSimu::reCalcAngle(IVehicle* pIVehicle, double& outAngle)
{
    IModelSimu* parking = simuOf(T::parkingGarage);
    return parking && parking->reCalcAngle(pIVehicle, outAngle);
}

bool PubModelSimu::shouldHookUpPedestrian(IVehicle* pIVehicle, long& outPedestrianId)
{
    IModelSimu* pedestrian = simuOf(T::pedestrianModel);
    // The id is meaningful only with a true answer; without a pedestrian model it is not written.
    return pedestrian && pedestrian->shouldHookUpPedestrian(pIVehicle, outPedestrianId);
}

void PubModelSimu::leaveForNextLaneObj(IVehicle* pIVehicle, ILaneObject* pCurrLaneObj, ILaneObject* pNextLaneObj)
{
    if (IModelSimu* parking = simuOf(T::parkingGarage))
        parking->leaveForNextLaneObj(pIVehicle, pCurrLaneObj, pNextLaneObj);
}

bool PubModelSimu::beforeLeaveCurrRoad(IVehicle* pIVehicle, bool& keepOn)
{
    IModelSimu* parking = simuOf(T::parkingGarage);
    // Without a parking model the answer is false and keepOn keeps the caller's value.
    return parking && parking->beforeLeaveCurrRoad(pIVehicle, keepOn);
}
