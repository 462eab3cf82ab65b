/*
 * Passes simulation callbacks to a script and brings its answers back. One group goes through
 * boxes that live on the stack for a single call and then through a ref_ virtual; the contents
 * return to the caller's variables whatever bool the virtual gives. The ref_ bodies do nothing or
 * answer false, and two of them also store a value in their box. Another group hands the call
 * straight to CustomerSimulator, while candidateLaneConnector answers null by itself. The class
 * adds no data members, so concurrent calls share no state of its own.
 */
#include "PyCustomerSimulator.h"

#include "KovaScriptHooks.h"

namespace {
// The unit the script left in its box goes back to the caller (a null unit has no target).
void pyCustomerSimulatorWriteUnit(UnitOfMeasure* unit, const objUnitOfMeasure& box)
{
    // Writing through a null pointer would be undefined behaviour. With a null unit the script's
    // choice of unit is dropped, while the numbers from the other boxes still reach the caller.
    if (unit) {
        *unit = box.value;
    }
}
} // namespace

PyCustomerSimulator::~PyCustomerSimulator()
{
    // The CustomerSimulator part still exists here, but any subclass part is already destroyed. A
    // virtual call made on this object from now on reaches the bodies of this class or its base,
    // not a script's override.
    KovaScriptHooks::objectGone(this);
}

// ---- Adaptors ----

void PyCustomerSimulator::beforeStart(bool& keepOn)
{
    // The box starts from the caller's value, so a script that ignores it gives the same value
    // back: true in, true out. A void callback like this has the box as its only way to answer.
    objbool box(keepOn);
    ref_beforeStart(box);
    keepOn = box.value;
}

// With the library ref_ body keepOn comes back true even if the caller passed false, since that
// body assigns the box. A script's own override starts from the caller's value.
void PyCustomerSimulator::beforeCreateGVehiclesForBusLine(IBusLine* pBusLine, bool& keepOn)
{
    objbool box(keepOn);
    ref_beforeCreateGVehiclesForBusLine(pBusLine, box);
    keepOn = box.value;
}

// Gives two separate answers, the returned bool and keepOn. Setting one does not set the other, so
// a script that means to change both has to do so explicitly.
bool PyCustomerSimulator::beforeCalcLampColor(bool& keepOn)
{
    objbool box(keepOn);
    const bool result = ref_beforeCalcLampColor(box);
    keepOn = box.value;
    return result;
}

// Left and right have their own ref_ operations. A script that overrides only this side leaves
// beforeToRightFreely on its empty library body.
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

// Number and unit go back together but nothing converts between them here. A script that changes
// the unit must also store a number expressed in that unit, or the pair no longer agrees.
bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle* pIVehicle, qreal& inOutDesirSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutDesirSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reCalcdesirSpeed_unit(pIVehicle, box, boxUnit);
    inOutDesirSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

// Neither overload falls back on the other. A script that overrides only ref_reCalcdesirSpeed is
// not reached through the overload with a unit, whose library body simply answers false.
bool PyCustomerSimulator::reCalcdesirSpeed(IVehicle* pIVehicle, qreal& inOutDesirSpeed)
{
    objreal box(inOutDesirSpeed);
    const bool result = ref_reCalcdesirSpeed(pIVehicle, box);
    inOutDesirSpeed = box.value;
    return result;
}

bool PyCustomerSimulator::reSetFollowingType(IVehicle* pIVehicle, int& outTypeValue)
{
    // Despite its name the parameter is read here as well as written, so the caller must have
    // given it a value before the call.
    objint box(outTypeValue);
    const bool result = ref_reSetFollowingType(pIVehicle, box);
    outTypeValue = box.value;
    return result;
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle* pIVehicle, qreal& inOutSafeInterval, qreal& inOutSafeDistance,
                                              UnitOfMeasure* unit)
{
    objreal boxInterval(inOutSafeInterval);
    objreal boxDistance(inOutSafeDistance);
    // One unit box accompanies both numbers, so a script cannot give the interval and the distance
    // different units.
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetFollowingParam_unit(pIVehicle, boxInterval, boxDistance, boxUnit);
    inOutSafeInterval = boxInterval.value;
    inOutSafeDistance = boxDistance.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::reSetFollowingParam(IVehicle* pIVehicle, qreal& inOutSafeInterval, qreal& inOutSafeDistance)
{
    objreal boxInterval(inOutSafeInterval);
    objreal boxDistance(inOutSafeDistance);
    const bool result = ref_reSetFollowingParam(pIVehicle, boxInterval, boxDistance);
    inOutSafeInterval = boxInterval.value;
    inOutSafeDistance = boxDistance.value;
    return result;
}

// The last two boxes have the same type, so the compiler would accept them swapped. Their order
// must match ref_reSetChangeLaneFreelyParam in the call, and each must go back to its own
// variable. If a script changes only the time, say from 3 to 5, the other two return as they came.
bool PyCustomerSimulator::reSetChangeLaneFreelyParam(IVehicle* pIVehicle, int& safeTime, qreal& ultimateDist,
                                                     qreal& targetRParam)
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

// The two numbers sit in separate boxes, so a script can change one and leave the other. The unit
// goes back last and only if the caller supplied a place for it.
bool PyCustomerSimulator::reSetDistanceFront(IVehicle* pIVehicle, qreal& distance, qreal& s0, UnitOfMeasure* unit)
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

bool PyCustomerSimulator::reSetDistanceFront(IVehicle* pIVehicle, qreal& distance, qreal& s0)
{
    objreal boxDistance(distance);
    objreal boxS0(s0);
    // Both boxes are objreal: the argument order alone tells the script which number is which.
    const bool result = ref_reSetDistanceFront(pIVehicle, boxDistance, boxS0);
    distance = boxDistance.value;
    s0 = boxS0.value;
    return result;
}

bool PyCustomerSimulator::reSetSpeed(IVehicle* pIVehicle, qreal& inOutSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetSpeed_unit(pIVehicle, box, boxUnit);
    inOutSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

// With inOutSpeed at 10, a script that stores 12 and returns true gives the caller 12 and true.
// The library body gives 10 and false.
bool PyCustomerSimulator::reSetSpeed(IVehicle* pIVehicle, qreal& inOutSpeed)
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
    // The reference to the caller's pointer becomes a plain pointer copy here. A script can still
    // act on the item itself, but assigning to its parameter has no effect after the call.
    ref_beforeNextRoad(pIVehicle, pRoad, box);
    keepOn = box.value;
}

// Has neither a ref_ step nor a call to the base. With no out-parameter to box, a subclass that
// wants to choose a connector overrides this method directly.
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
    // result and bResult are different answers. If a script stores true in the box and returns
    // false, the caller sees bResult true and a false return value.
    const bool result = ref_nextPoint(pIVehicle, box);
    bResult = box.value;
    return result;
}

// The link and the lane number go in as plain arguments and cannot be changed for the caller. Only
// the speed and, where given, the unit come back.
bool PyCustomerSimulator::calcSpeedLimitByLane(ILink* pILink, int laneNumber, qreal& outSpeed, UnitOfMeasure* unit)
{
    objreal box(outSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcSpeedLimitByLane_unit(pILink, laneNumber, box, boxUnit);
    outSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcSpeedLimitByLane(ILink* pILink, int laneNumber, qreal& outSpeed)
{
    objreal box(outSpeed);
    const bool result = ref_calcSpeedLimitByLane(pILink, laneNumber, box);
    outSpeed = box.value;
    return result;
}

// The box carries the current limit in, so a script can lower or raise it relative to that number
// instead of computing one from nothing.
bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle* pIVehicle, qreal& inOutLimitedSpeed, UnitOfMeasure* unit)
{
    objreal box(inOutLimitedSpeed);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcMaxLimitedSpeed_unit(pIVehicle, box, boxUnit);
    inOutLimitedSpeed = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcMaxLimitedSpeed(IVehicle* pIVehicle, qreal& inOutLimitedSpeed)
{
    objreal box(inOutLimitedSpeed);
    const bool result = ref_calcMaxLimitedSpeed(pIVehicle, box);
    inOutLimitedSpeed = box.value;
    return result;
}

// The bool does not guard the write-back. A script that returns false should leave the box alone
// if dist is to stay as it was.
bool PyCustomerSimulator::calcDistToEventObj(IVehicle* pIVehicle, qreal& dist, UnitOfMeasure* unit)
{
    objreal box(dist);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcDistToEventObj_unit(pIVehicle, box, boxUnit);
    dist = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcDistToEventObj(IVehicle* pIVehicle, qreal& dist)
{
    objreal box(dist);
    const bool result = ref_calcDistToEventObj(pIVehicle, box);
    dist = box.value;
    return result;
}

// Does not pass through the library body that stores 1000. With dist at 50 and no script override,
// this overload leaves 50 while the one without a unit leaves 1000; both return false.
bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle* pIVehicle, qreal& dist, UnitOfMeasure* unit)
{
    objreal box(dist);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcChangeLaneSafeDist_unit(pIVehicle, box, boxUnit);
    dist = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

bool PyCustomerSimulator::calcChangeLaneSafeDist(IVehicle* pIVehicle, qreal& dist)
{
    objreal box(dist);
    const bool result = ref_calcChangeLaneSafeDist(pIVehicle, box);
    // Runs even when result is false, which is how the 1000 of the library body reaches the
    // caller.
    dist = box.value;
    return result;
}

// bError goes in with the caller's present value, so an override can look at it before deciding.
// Without an override it is unchanged and the method returns false.
bool PyCustomerSimulator::reCheckIfError(IVehicle* pIVehicle, bool& bError)
{
    objbool box(bError);
    const bool result = ref_reCheckIfError(pIVehicle, box);
    bError = box.value;
    return result;
}

bool PyCustomerSimulator::calcAcce(IVehicle* pIVehicle, qreal& acce, UnitOfMeasure* unit)
{
    objreal box(acce);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_calcAcce_unit(pIVehicle, box, boxUnit);
    acce = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

// Uses a different ref_ operation from reSetAcce, although both carry one acceleration-style
// number. Overriding one leaves the other on its library body.
bool PyCustomerSimulator::calcAcce(IVehicle* pIVehicle, qreal& acce)
{
    objreal box(acce);
    const bool result = ref_calcAcce(pIVehicle, box);
    acce = box.value;
    return result;
}

bool PyCustomerSimulator::reSetAcce(IVehicle* pIVehicle, qreal& inOutAcce, UnitOfMeasure* unit)
{
    objreal box(inOutAcce);
    objUnitOfMeasure boxUnit(unit);
    const bool result = ref_reSetAcce_unit(pIVehicle, box, boxUnit);
    inOutAcce = box.value;
    pyCustomerSimulatorWriteUnit(unit, boxUnit);
    return result;
}

// The incoming number is available to the script through the box. With 2 coming in, a script that
// halves it and returns true leaves 1 with the caller.
bool PyCustomerSimulator::reSetAcce(IVehicle* pIVehicle, qreal& inOutAcce)
{
    objreal box(inOutAcce);
    const bool result = ref_reSetAcce(pIVehicle, box);
    inOutAcce = box.value;
    return result;
}

bool PyCustomerSimulator::leaveOffChangingTrace(IVehicle* pIVehicle, qreal differ, qreal& s)
{
    objreal box(s);
    // differ is passed by value, so a script can read it but only the boxed argument carries a
    // change back.
    const bool result = ref_leaveOffChangingTrace(pIVehicle, differ, box);
    s = box.value;
    return result;
}

bool PyCustomerSimulator::paintVehicleWithRotation(IVehicle* pIVehicle, QPainter* painter, qreal& inOutRotation)
{
    objreal box(inOutRotation);
    // The painter is the caller's own object, not a copy. Pen or transform changes made by a
    // script stay on it after the call unless the script saves and restores them; only the
    // rotation goes through a box.
    const bool result = ref_paintVehicleWithRotation(pIVehicle, painter, box);
    inOutRotation = box.value;
    return result;
}

bool PyCustomerSimulator::reCalcAngle(IVehicle* pIVehicle, qreal& outAngle)
{
    objreal box(outAngle);
    const bool result = ref_reCalcAngle(pIVehicle, box);
    outAngle = box.value;
    return result;
}

// No vehicle is passed, so the incoming interval is the only argument a script has to work from.
bool PyCustomerSimulator::recentTimeOfSpeedAndPos(int& timeInterval)
{
    objint box(timeInterval);
    const bool result = ref_recentTimeOfSpeedAndPos(box);
    timeInterval = box.value;
    return result;
}

bool PyCustomerSimulator::reSetSimuResultDir(QString& inOutResultDir)
{
    // The caller's string keeps its old text while the script runs and changes only at the
    // assignment after it returns.
    objstring box(inOutResultDir);
    const bool result = ref_reSetSimuResultDir(box);
    inOutResultDir = box.value;
    return result;
}

// ---- Library bodies of the ref_ operations: leave every decision to the system ----

void PyCustomerSimulator::ref_beforeStart(objbool&) {}

void PyCustomerSimulator::ref_beforeCreateGVehiclesForBusLine(IBusLine*, objbool& ref_keepOn)
{
    // Assigned rather than left alone, unlike in the other ref_before bodies: false in gives true
    // out. An override that wants this result must store true itself or call this body.
    ref_keepOn.value = true;
}

bool PyCustomerSimulator::ref_beforeCalcLampColor(objbool&)
{
    return false;
}

void PyCustomerSimulator::ref_beforeToLeftFreely(IVehicle*, objbool&) {}

void PyCustomerSimulator::ref_beforeToRightFreely(IVehicle*, objbool&) {}

// The parameters are unnamed because the body ignores them. The box still holds the incoming
// number, so the adaptor's write-back changes nothing for the caller.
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

// keepOn comes back as it went in, and the road is not looked at.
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
    // Stored although the answer is false, so the caller's dist is replaced, for example 50 by
    // 1000. An override that does not call this body finds the caller's 50 in the box instead.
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

bool PyCustomerSimulator::ref_leaveOffChangingTrace(IVehicle*, qreal, objreal&)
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

// This body and the other _unit bodies below answer by themselves and do not call their
// counterparts without the suffix.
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

// Stores no distance, unlike ref_calcChangeLaneSafeDist, so the two must not be treated as
// interchangeable defaults.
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

// The callbacks declared again for scripts: the CustomerSimulator bodies.

void PyCustomerSimulator::afterStart()
{
    // The class name in front switches virtual dispatch off. A plain afterStart() would enter this
    // override, or a script's, again and never end. The same holds for each forwarder below, and
    // it lets an override call up to this body.
    CustomerSimulator::afterStart();
}

void PyCustomerSimulator::afterPause()
{
    CustomerSimulator::afterPause();
}

void PyCustomerSimulator::afterStop()
{
    CustomerSimulator::afterStop();
}

QList<Online::DispatchInterval> PyCustomerSimulator::calcDynaDispatchParameters()
{
    return CustomerSimulator::calcDynaDispatchParameters();
}

QList<Online::DecipointFlowRatioByInterval> PyCustomerSimulator::calcDynaFlowRatioParameters()
{
    return CustomerSimulator::calcDynaFlowRatioParameters();
}

QList<Online::SignalContralParam> PyCustomerSimulator::calcDynaSignalContralParameters()
{
    return CustomerSimulator::calcDynaSignalContralParameters();
}

void PyCustomerSimulator::initVehicle(IVehicle* pIVehicle)
{
    CustomerSimulator::initVehicle(pIVehicle);
}

// Answers by its return value alone and so needs no box, unlike beforeCalcLampColor.
bool PyCustomerSimulator::calcLampColor(ISignalLamp* pSignalLamp)
{
    return CustomerSimulator::calcLampColor(pSignalLamp);
}

void PyCustomerSimulator::signalPhaseOnPeriodBegin(ISignalPhase* pIPhase)
{
    CustomerSimulator::signalPhaseOnPeriodBegin(pIPhase);
}

bool PyCustomerSimulator::reCalcToLeftLane(IVehicle* pIVehicle)
{
    return CustomerSimulator::reCalcToLeftLane(pIVehicle);
}

bool PyCustomerSimulator::reCalcToRightLane(IVehicle* pIVehicle)
{
    return CustomerSimulator::reCalcToRightLane(pIVehicle);
}

bool PyCustomerSimulator::reCalcToLeftFreely(IVehicle* pIVehicle)
{
    return CustomerSimulator::reCalcToLeftFreely(pIVehicle);
}

bool PyCustomerSimulator::reCalcToRightFreely(IVehicle* pIVehicle)
{
    return CustomerSimulator::reCalcToRightFreely(pIVehicle);
}

bool PyCustomerSimulator::reCalcDismissChangeLane(IVehicle* pIVehicle)
{
    return CustomerSimulator::reCalcDismissChangeLane(pIVehicle);
}

QList<Online::FollowingModelParam> PyCustomerSimulator::reSetFollowingParams()
{
    return CustomerSimulator::reSetFollowingParams();
}

QList<Online::FollowingParamByVehiType> PyCustomerSimulator::reSetFollowingParamsByVehiType()
{
    return CustomerSimulator::reSetFollowingParamsByVehiType();
}

bool PyCustomerSimulator::reSetVehicleFront(IVehicle* pIVehicle, IVehicle*& pVehiFront)
{
    // pVehiFront stays a reference to the caller's pointer all the way down, so an assignment in
    // the base body would reach the caller directly, without a box.
    return CustomerSimulator::reSetVehicleFront(pIVehicle, pVehiFront);
}

void PyCustomerSimulator::afterOneStep()
{
    CustomerSimulator::afterOneStep();
}

void PyCustomerSimulator::duringOneStep()
{
    CustomerSimulator::duringOneStep();
}

// lInLC is a copy of the list, so edits to it end with the call and only the returned list
// matters. The connectors it points to are shared with the caller, not copied.
QList<ILaneConnector*> PyCustomerSimulator::candidateLaneConnectors(IVehicle* pIVehicle, QList<ILaneConnector*> lInLC)
{
    return CustomerSimulator::candidateLaneConnectors(pIVehicle, lInLC);
}

QList<int> PyCustomerSimulator::calcLimitedLaneNumber(IVehicle* pIVehicle)
{
    return CustomerSimulator::calcLimitedLaneNumber(pIVehicle);
}

void PyCustomerSimulator::afterDistriRouting(IVehicle* pIVehicle, IDecisionPoint* pIDeciPoint, IRouting* pIRouting)
{
    CustomerSimulator::afterDistriRouting(pIVehicle, pIDeciPoint, pIRouting);
}

void PyCustomerSimulator::afterStep(IVehicle* pIVehicle)
{
    CustomerSimulator::afterStep(pIVehicle);
}

IVehicle* PyCustomerSimulator::checkIfErrorForSelfOrOthers(IVehicle* pIVehicle)
{
    return CustomerSimulator::checkIfErrorForSelfOrOthers(pIVehicle);
}

void PyCustomerSimulator::beforeParking(IVehicle* pIVehicle)
{
    CustomerSimulator::beforeParking(pIVehicle);
}

void PyCustomerSimulator::busOnArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine)
{
    CustomerSimulator::busOnArriving(pIVehicle, pStationLine);
}

void PyCustomerSimulator::busArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount,
                                      int alightingTime, int boardingCount, int boardingTime)
{
    // Four ints stand in a row, so a swapped count and time would still compile. Keep the order of
    // the declaration.
    CustomerSimulator::busArriving(pIVehicle, pStationLine, alightingCount, alightingTime, boardingCount, boardingTime);
}

void PyCustomerSimulator::busOnLeaving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount,
                                       int alightingTime, int boardingCount, int boardingTime, int passengerCount)
{
    // Takes the same four ints as busArriving, with passengerCount added at the end.
    CustomerSimulator::busOnLeaving(pIVehicle, pStationLine, alightingCount, alightingTime, boardingCount, boardingTime,
                                    passengerCount);
}

bool PyCustomerSimulator::isCalcVehicleVector3D()
{
    return CustomerSimulator::isCalcVehicleVector3D();
}

bool PyCustomerSimulator::isExportCollecterInfo()
{
    return CustomerSimulator::isExportCollecterInfo();
}

QVector3D PyCustomerSimulator::calcVehicleEuler(IVehicle* pIVehicle, bool bPosiDire)
{
    // bPosiDire has to be passed on, or a caller's false would be lost.
    return CustomerSimulator::calcVehicleEuler(pIVehicle, bPosiDire);
}

void PyCustomerSimulator::afterCalcTracingType(IVehicle* pIVehicle)
{
    CustomerSimulator::afterCalcTracingType(pIVehicle);
}

bool PyCustomerSimulator::travelOnChangingTrace(IVehicle* pIVehicle)
{
    return CustomerSimulator::travelOnChangingTrace(pIVehicle);
}

void PyCustomerSimulator::leaveForNextLaneObj(IVehicle* pIVehicle, ILaneObject* pCurrLaneObj, ILaneObject* pNextLaneObj)
{
    CustomerSimulator::leaveForNextLaneObj(pIVehicle, pCurrLaneObj, pNextLaneObj);
}

bool PyCustomerSimulator::boundingRect(IVehicle* pIVehicle, QRectF& outRect) const
{
    // outRect goes down by reference without a box.
    return CustomerSimulator::boundingRect(pIVehicle, outRect);
}

bool PyCustomerSimulator::shape(IVehicle* pIVehicle, QPainterPath& outShape) const
{
    return CustomerSimulator::shape(pIVehicle, outShape);
}

bool PyCustomerSimulator::paintVehicle(IVehicle* pIVehicle, QPainter* painter)
{
    // The painter is handed on as it is; no state is saved or restored around the call.
    return CustomerSimulator::paintVehicle(pIVehicle, painter);
}

void PyCustomerSimulator::rePaintVehicle(IVehicle* pIVehicle, QPainter* painter)
{
    CustomerSimulator::rePaintVehicle(pIVehicle, painter);
}

bool PyCustomerSimulator::isStopDriving(IVehicle* pIVehicle)
{
    return CustomerSimulator::isStopDriving(pIVehicle);
}

bool PyCustomerSimulator::isCalcDistToReduceArea()
{
    return CustomerSimulator::isCalcDistToReduceArea();
}

bool PyCustomerSimulator::isPassbyEventZone(IVehicle* pIVehicle)
{
    return CustomerSimulator::isPassbyEventZone(pIVehicle);
}

void PyCustomerSimulator::exportVehiTrace(QString dirPath)
{
    // dirPath is a by-value QString, so nothing done to it here can change the caller's string.
    CustomerSimulator::exportVehiTrace(dirPath);
}

void PyCustomerSimulator::beforeStopVehicle(IVehicle* pIVehicle)
{
    CustomerSimulator::beforeStopVehicle(pIVehicle);
}

void PyCustomerSimulator::afterStopVehicle(IVehicle* pIVehicle)
{
    CustomerSimulator::afterStopVehicle(pIVehicle);
}

void PyCustomerSimulator::writeSimuResult(QString dataDir)
{
    CustomerSimulator::writeSimuResult(dataDir);
}

QString PyCustomerSimulator::vehiRunInfo(IVehicle* pIVehicle)
{
    return CustomerSimulator::vehiRunInfo(pIVehicle);
}
