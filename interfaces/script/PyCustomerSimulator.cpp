#include "PyCustomerSimulator.h"

#include "KovaScriptHooks.h"

namespace {
// The unit the script left in its box goes back to the caller (a null unit has no target).
void pyCustomerSimulatorWriteUnit(UnitOfMeasure* unit, const objUnitOfMeasure& box)
{
    if (unit) {
        *unit = box.value;
    }
}
} // namespace

PyCustomerSimulator::~PyCustomerSimulator()
{
    KovaScriptHooks::objectGone(this);
}

// ---- Adaptors ----

void PyCustomerSimulator::beforeStart(bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeStart(box);
    keepOn = box.value;
}

void PyCustomerSimulator::beforeCreateGVehiclesForBusLine(IBusLine* pBusLine, bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeCreateGVehiclesForBusLine(pBusLine, box);
    keepOn = box.value;
}

bool PyCustomerSimulator::beforeCalcLampColor(bool& keepOn)
{
    objbool box(keepOn);
    const bool result = ref_beforeCalcLampColor(box);
    keepOn = box.value;
    return result;
}

void PyCustomerSimulator::beforeToLeftFreely(IVehicle* pIVehicle, bool& bKeepOn)
{
    objbool box(bKeepOn);
    ref_beforeToLeftFreely(pIVehicle, box);
    bKeepOn = box.value;
}

void PyCustomerSimulator::beforeToRightFreely(IVehicle* pIVehicle, bool& bKeepOn)
{
    objbool box(bKeepOn);
    ref_beforeToRightFreely(pIVehicle, box);
    bKeepOn = box.value;
}

bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle* pIVehicle, double& inOutDesirSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutDesirSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reCalcdesirSpeed_unit(pIVehicle, box, boxUnit);
    inOutDesirSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle* pIVehicle, double& inOutDesirSpeed)
{
    objreal box(inOutDesirSpeed);
    const bool result = ref_reCalcdesirSpeed(pIVehicle, box);
    inOutDesirSpeed = box.value;
    return result;
}

bool PyCustomerSimulator::reSetFollowingType(IVehicle* pIVehicle, int& outTypeValue)
{
    objint box(outTypeValue);
    const bool result = ref_reSetFollowingType(pIVehicle, box);
    outTypeValue = box.value;
    return result;
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle* pIVehicle, double& inOutSafeInterval, double& inOutSafeDistance,
                                              UnitOfMeasure* unit)
{
    objreal boxInterval(inOutSafeInterval);
    objreal boxDistance(inOutSafeDistance);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetFollowingParam_unit(pIVehicle, boxInterval, boxDistance, boxUnit);
    inOutSafeInterval = boxInterval.value;
    inOutSafeDistance = boxDistance.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle* pIVehicle, double& inOutSafeInterval, double& inOutSafeDistance)
{
    objreal boxInterval(inOutSafeInterval);
    objreal boxDistance(inOutSafeDistance);
    const bool result = ref_reSetFollowingParam(pIVehicle, boxInterval, boxDistance);
    inOutSafeInterval = boxInterval.value;
    inOutSafeDistance = boxDistance.value;
    return result;
}

bool PyCustomerSimulator::reSetChangeLaneFreelyParam(IVehicle* pIVehicle, int& safeTime, double& ultimateDist,
                                                     double& targetRParam)
{
    objint boxTime(safeTime);
    objreal boxDist(ultimateDist);
    objreal boxParam(targetRParam);
    const bool result = ref_reSetChangeLaneFreelyParam(pIVehicle, boxTime, boxDist, boxParam);
    safeTime = boxTime.value;
    ultimateDist = boxDist.value;
    targetRParam = boxParam.value;
    return result;
}

bool PyCustomerSimulator::reSetDistanceFront(IVehicle* pIVehicle, double& distance, double& s0, UnitOfMeasure* unit)
{
    objreal boxDistance(distance);
    objreal boxS0(s0);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetDistanceFront_unit(pIVehicle, boxDistance, boxS0, boxUnit);
    distance = boxDistance.value;
    s0 = boxS0.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reSetDistanceFront(IVehicle* pIVehicle, double& distance, double& s0)
{
    objreal boxDistance(distance);
    objreal boxS0(s0);
    const bool result = ref_reSetDistanceFront(pIVehicle, boxDistance, boxS0);
    distance = boxDistance.value;
    s0 = boxS0.value;
    return result;
}

bool PyCustomerSimulator::reSetSpeed(IVehicle* pIVehicle, double& inOutSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetSpeed_unit(pIVehicle, box, boxUnit);
    inOutSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reSetSpeed(IVehicle* pIVehicle, double& inOutSpeed)
{
    objreal box(inOutSpeed);
    const bool result = ref_reSetSpeed(pIVehicle, box);
    inOutSpeed = box.value;
    return result;
}

void PyCustomerSimulator::beforeMergingToLane(IVehicle* pIVehicle, bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeMergingToLane(pIVehicle, box);
    keepOn = box.value;
}

void PyCustomerSimulator::beforeNextRoad(IVehicle* pIVehicle, QGraphicsItem*& pRoad, bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeNextRoad(pIVehicle, pRoad, box);
    keepOn = box.value;
}

ILaneConnector* PyCustomerSimulator::candidateLaneConnector(IVehicle* pIVehicle, ILaneConnector* pCurrLaneConnector)
{
    Q_UNUSED(pIVehicle)
    Q_UNUSED(pCurrLaneConnector)
    return nullptr;
}

void PyCustomerSimulator::beforeNextPoint(IVehicle* pIVehicle, bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeNextPoint(pIVehicle, box);
    keepOn = box.value;
}

bool PyCustomerSimulator::nextPoint(IVehicle* pIVehicle, bool& bResult)
{
    objbool box(bResult);
    const bool result = ref_nextPoint(pIVehicle, box);
    bResult = box.value;
    return result;
}

bool PyCustomerSimulator::calcSpeedLimitByLane(ILink* pILink, int laneNumber, double& outSpeed, UnitOfMeasure* unit)
{
    objreal box(outSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcSpeedLimitByLane_unit(pILink, laneNumber, box, boxUnit);
    outSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcSpeedLimitByLane(ILink* pILink, int laneNumber, double& outSpeed)
{
    objreal box(outSpeed);
    const bool result = ref_calcSpeedLimitByLane(pILink, laneNumber, box);
    outSpeed = box.value;
    return result;
}

bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle* pIVehicle, double& inOutLimitedSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutLimitedSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcMaxLimitedSpeed_unit(pIVehicle, box, boxUnit);
    inOutLimitedSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle* pIVehicle, double& inOutLimitedSpeed)
{
    objreal box(inOutLimitedSpeed);
    const bool result = ref_calcMaxLimitedSpeed(pIVehicle, box);
    inOutLimitedSpeed = box.value;
    return result;
}

bool PyCustomerSimulator::calcDistToEventObj(IVehicle* pIVehicle, double& dist, UnitOfMeasure* unit)
{
    objreal box(dist);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcDistToEventObj_unit(pIVehicle, box, boxUnit);
    dist = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcDistToEventObj(IVehicle* pIVehicle, double& dist)
{
    objreal box(dist);
    const bool result = ref_calcDistToEventObj(pIVehicle, box);
    dist = box.value;
    return result;
}

bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle* pIVehicle, double& dist, UnitOfMeasure* unit)
{
    objreal box(dist);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcChangeLaneSafeDist_unit(pIVehicle, box, boxUnit);
    dist = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle* pIVehicle, double& dist)
{
    objreal box(dist);
    const bool result = ref_calcChangeLaneSafeDist(pIVehicle, box);
    dist = box.value;
    return result;
}

bool PyCustomerSimulator::reCheckIfError(IVehicle* pIVehicle, bool& bError)
{
    objbool box(bError);
    const bool result = ref_reCheckIfError(pIVehicle, box);
    bError = box.value;
    return result;
}

bool PyCustomerSimulator::calcAcce(IVehicle* pIVehicle, double& acce, UnitOfMeasure* unit)
{
    objreal box(acce);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcAcce_unit(pIVehicle, box, boxUnit);
    acce = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcAcce(IVehicle* pIVehicle, double& acce)
{
    objreal box(acce);
    const bool result = ref_calcAcce(pIVehicle, box);
    acce = box.value;
    return result;
}

bool PyCustomerSimulator::reSetAcce(IVehicle* pIVehicle, double& inOutAcce, UnitOfMeasure* unit)
{
    objreal box(inOutAcce);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetAcce_unit(pIVehicle, box, boxUnit);
    inOutAcce = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reSetAcce(IVehicle* pIVehicle, double& inOutAcce)
{
    objreal box(inOutAcce);
    const bool result = ref_reSetAcce(pIVehicle, box);
    inOutAcce = box.value;
    return result;
}

bool PyCustomerSimulator::leaveOffChangingTrace(IVehicle* pIVehicle, double differ, double& s)
{
    objreal box(s);
    const bool result = ref_leaveOffChangingTrace(pIVehicle, differ, box);
    s = box.value;
    return result;
}

bool PyCustomerSimulator::paintVehicleWithRotation(IVehicle* pIVehicle, QPainter* painter, double& inOutRotation)
{
    objreal box(inOutRotation);
    const bool result = ref_paintVehicleWithRotation(pIVehicle, painter, box);
    inOutRotation = box.value;
    return result;
}

bool PyCustomerSimulator::reCalcAngle(IVehicle* pIVehicle, double& outAngle)
{
    objreal box(outAngle);
    const bool result = ref_reCalcAngle(pIVehicle, box);
    outAngle = box.value;
    return result;
}

bool PyCustomerSimulator::recentTimeOfSpeedAndPos(int& timeInterval)
{
    objint box(timeInterval);
    const bool result = ref_recentTimeOfSpeedAndPos(box);
    timeInterval = box.value;
    return result;
}

bool PyCustomerSimulator::reSetSimuResultDir(QString& inOutResultDir)
{
    objstring box(inOutResultDir);
    const bool result = ref_reSetSimuResultDir(box);
    inOutResultDir = box.value;
    return result;
}

// ---- Library bodies of the ref_ operations: leave every decision to the system ----

void PyCustomerSimulator::ref_beforeStart(objbool&) {}

void PyCustomerSimulator::ref_beforeCreateGVehiclesForBusLine(IBusLine*, objbool& ref_keepOn)
{
    ref_keepOn.value = true;
}

bool PyCustomerSimulator::ref_beforeCalcLampColor(objbool&)
{
    return false;
}

void PyCustomerSimulator::ref_beforeToLeftFreely(IVehicle*, objbool&) {}

void PyCustomerSimulator::ref_beforeToRightFreely(IVehicle*, objbool&) {}

bool PyCustomerSimulator::ref_reCalcdesirSpeed(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetFollowingType(IVehicle*, objint&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetChangeLaneFreelyParam(IVehicle*, objint&, objreal&, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetFollowingParam(IVehicle*, objreal&, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetDistanceFront(IVehicle*, objreal&, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetSpeed(IVehicle*, objreal&)
{
    return false;
}

void PyCustomerSimulator::ref_beforeMergingToLane(IVehicle*, objbool&) {}

void PyCustomerSimulator::ref_beforeNextRoad(IVehicle*, QGraphicsItem*, objbool&) {}

void PyCustomerSimulator::ref_beforeNextPoint(IVehicle*, objbool&) {}

bool PyCustomerSimulator::ref_nextPoint(IVehicle*, objbool&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcSpeedLimitByLane(ILink*, int, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcMaxLimitedSpeed(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcDistToEventObj(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcChangeLaneSafeDist(IVehicle*, objreal& ref_dist)
{
    ref_dist.value = 1000;
    return false;
}

bool PyCustomerSimulator::ref_reCheckIfError(IVehicle*, objbool&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcAcce(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetAcce(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_leaveOffChangingTrace(IVehicle*, double, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_paintVehicleWithRotation(IVehicle*, QPainter*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_reCalcAngle(IVehicle*, objreal&)
{
    return false;
}

bool PyCustomerSimulator::ref_recentTimeOfSpeedAndPos(objint&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetSimuResultDir(objstring&)
{
    return false;
}

bool PyCustomerSimulator::ref_reCalcdesirSpeed_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetFollowingParam_unit(IVehicle*, objreal&, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetDistanceFront_unit(IVehicle*, objreal&, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetSpeed_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcSpeedLimitByLane_unit(ILink*, int, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcMaxLimitedSpeed_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcDistToEventObj_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcChangeLaneSafeDist_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_calcAcce_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}

bool PyCustomerSimulator::ref_reSetAcce_unit(IVehicle*, objreal&, objUnitOfMeasure&)
{
    return false;
}
