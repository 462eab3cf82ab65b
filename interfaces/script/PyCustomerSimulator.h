// Script adaptor of the simulation callbacks: every callback with out-parameters copies
// them into value boxes, calls the matching ref_ operation (which a script overrides; the
// overload with a unit calls the one with the suffix _unit) and copies the boxes back.
// Owned by the script plug-in. Per-vehicle operations run in the simulation worker threads;
// the adaptor adds no locking (the scripting module takes the interpreter lock itself).
#pragma once

#include "CustomerSimulator.h"
#include "KovaInterfacesGlobal.h"
#include "ScriptValueBoxes.h"

// Sits between CustomerSimulator and a script's subclass. Public callbacks that need boxes are
// fixed wrappers, and the script changes their behaviour through the ref_ virtuals, which take box
// objects because a script cannot assign through a C++ reference to a bool, int or real. Callbacks
// without such parameters are overridden directly. A new boxed callback needs three matching
// pieces: the override, its ref_ virtual, and a library body that is harmless when no script
// overrides it. With no data members of its own, the class puts no shared state between threads.
class KOVA_INTERFACES_EXPORT PyCustomerSimulator : public CustomerSimulator
{
public:
    // Nothing needs setting up, since the class has no members of its own; the matching cleanup
    // step is in the destructor.
    PyCustomerSimulator() = default;
    // Defined in the .cpp because it calls KovaScriptHooks, which this header does not include.
    ~PyCustomerSimulator() override;

    // keepOn is both input and output: the script sees the caller's value and may replace it.
    void beforeStart(bool& keepOn) override;
    void beforeCreateGVehiclesForBusLine(IBusLine* pBusLine, bool& keepOn) override;
    // The return value and keepOn are independent answers, each passed back as the script gave it.
    bool beforeCalcLampColor(bool& keepOn) override;
    void beforeToLeftFreely(IVehicle* pIVehicle, bool& bKeepOn) override;
    void beforeToRightFreely(IVehicle* pIVehicle, bool& bKeepOn) override;
    // Both overloads are declared because declaring just one would hide the other from calls made
    // through this class. The same applies to the other pairs with and without a unit.
    bool reCalcdesirSpeed(IVehicle* pIVehicle, qreal& inOutDesirSpeed, UnitOfMeasure* unit) override;
    bool reCalcdesirSpeed(IVehicle* pIVehicle, qreal& inOutDesirSpeed) override;
    // Give outTypeValue a value before calling, because it is copied into a box first.
    bool reSetFollowingType(IVehicle* pIVehicle, int& outTypeValue) override;
    // unit may be null on the way back: the write-back is then skipped. A single unit covers both
    // numbers.
    bool reSetFollowingParam(IVehicle* pIVehicle, qreal& inOutSafeInterval, qreal& inOutSafeDistance,
                             UnitOfMeasure* unit) override;
    bool reSetFollowingParam(IVehicle* pIVehicle, qreal& inOutSafeInterval, qreal& inOutSafeDistance) override;
    // All three values can change in one call, each independently of the bool returned.
    bool reSetChangeLaneFreelyParam(IVehicle* pIVehicle, int& safeTime, qreal& ultimateDist,
                                    qreal& targetRParam) override;
    // The unit, when present, applies to the pair of numbers as a whole, as there is one unit box
    // for both.
    bool reSetDistanceFront(IVehicle* pIVehicle, qreal& distance, qreal& s0, UnitOfMeasure* unit) override;
    bool reSetDistanceFront(IVehicle* pIVehicle, qreal& distance, qreal& s0) override;
    bool reSetSpeed(IVehicle* pIVehicle, qreal& inOutSpeed, UnitOfMeasure* unit) override;
    bool reSetSpeed(IVehicle* pIVehicle, qreal& inOutSpeed) override;
    void beforeMergingToLane(IVehicle* pIVehicle, bool& keepOn) override;
    // The road is handed to the script by value: only keepOn comes back.
    void beforeNextRoad(IVehicle* pIVehicle, QGraphicsItem*& pRoad, bool& keepOn) override;
    // A script plug-in that does not choose keeps the kernel's choice (null is declined).
    ILaneConnector* candidateLaneConnector(IVehicle* pIVehicle, ILaneConnector* pCurrLaneConnector) override;
    // Shares no ref_ operation with nextPoint, so a script can hook either one alone.
    void beforeNextPoint(IVehicle* pIVehicle, bool& keepOn) override;
    // bResult and the return value are separate bools and may differ.
    bool nextPoint(IVehicle* pIVehicle, bool& bResult) override;
    bool calcSpeedLimitByLane(ILink* pILink, int laneNumber, qreal& outSpeed, UnitOfMeasure* unit) override;
    bool calcSpeedLimitByLane(ILink* pILink, int laneNumber, qreal& outSpeed) override;
    bool calcMaxLimitedSpeed(IVehicle* pIVehicle, qreal& inOutLimitedSpeed, UnitOfMeasure* unit) override;
    bool calcMaxLimitedSpeed(IVehicle* pIVehicle, qreal& inOutLimitedSpeed) override;
    bool calcDistToEventObj(IVehicle* pIVehicle, qreal& dist, UnitOfMeasure* unit) override;
    // dist may change even when the method returns false, because the box is copied back without
    // looking at the result.
    bool calcDistToEventObj(IVehicle* pIVehicle, qreal& dist) override;
    // Without a script override this leaves dist alone, while the overload below sets it to 1000.
    bool calcChangeLaneSafeDist(IVehicle* pIVehicle, qreal& dist, UnitOfMeasure* unit) override;
    bool calcChangeLaneSafeDist(IVehicle* pIVehicle, qreal& dist) override;
    bool reCheckIfError(IVehicle* pIVehicle, bool& bError) override;
    bool calcAcce(IVehicle* pIVehicle, qreal& acce, UnitOfMeasure* unit) override;
    bool calcAcce(IVehicle* pIVehicle, qreal& acce) override;
    bool reSetAcce(IVehicle* pIVehicle, qreal& inOutAcce, UnitOfMeasure* unit) override;
    bool reSetAcce(IVehicle* pIVehicle, qreal& inOutAcce) override;
    // differ is input only; the last parameter is the one that can change.
    bool leaveOffChangingTrace(IVehicle* pIVehicle, qreal differ, qreal& s) override;
    bool paintVehicleWithRotation(IVehicle* pIVehicle, QPainter* painter, qreal& inOutRotation) override;
    bool reCalcAngle(IVehicle* pIVehicle, qreal& outAngle) override;
    bool recentTimeOfSpeedAndPos(int& timeInterval) override;
    // Returns the script's bool and may replace the whole string, not just part of it.
    bool reSetSimuResultDir(QString& inOutResultDir) override;

    // The other callbacks a script reaches through this class, declared again so that they are
    // methods of Kovari.PyCustomerSimulator itself (their texts and errors name it); each keeps the
    // CustomerSimulator body. calcSimuConfig, recoveredSnapshot and updateOnlineCmds stay reached
    // through the base class.
    void afterStart() override;
    // The base body runs only while no subclass overrides this; an override that still wants it
    // must call it.
    void afterPause() override;
    void afterStop() override;
    QList<Online::DispatchInterval> calcDynaDispatchParameters() override;
    QList<Online::DecipointFlowRatioByInterval> calcDynaFlowRatioParameters() override;
    QList<Online::SignalContralParam> calcDynaSignalContralParameters() override;
    void initVehicle(IVehicle* pIVehicle) override;
    bool calcLampColor(ISignalLamp* pSignalLamp) override;
    void signalPhaseOnPeriodBegin(ISignalPhase* pIPhase) override;
    bool reCalcToLeftLane(IVehicle* pIVehicle) override;
    bool reCalcToRightLane(IVehicle* pIVehicle) override;
    bool reCalcToLeftFreely(IVehicle* pIVehicle) override;
    bool reCalcToRightFreely(IVehicle* pIVehicle) override;
    bool reCalcDismissChangeLane(IVehicle* pIVehicle) override;
    QList<Online::FollowingModelParam> reSetFollowingParams() override;
    QList<Online::FollowingParamByVehiType> reSetFollowingParamsByVehiType() override;
    // pVehiFront is a plain reference to a pointer, not a box, so it is one of the few
    // out-parameters here that a script does not get in ref_ form.
    bool reSetVehicleFront(IVehicle* pIVehicle, IVehicle*& pVehiFront) override;
    void afterOneStep() override;
    void duringOneStep() override;
    // The list is passed by value: changes count only if they are in the returned list.
    QList<ILaneConnector*> candidateLaneConnectors(IVehicle* pIVehicle, QList<ILaneConnector*> lInLC) override;
    QList<int> calcLimitedLaneNumber(IVehicle* pIVehicle) override;
    void afterDistriRouting(IVehicle* pIVehicle, IDecisionPoint* pIDeciPoint, IRouting* pIRouting) override;
    void afterStep(IVehicle* pIVehicle) override;
    IVehicle* checkIfErrorForSelfOrOthers(IVehicle* pIVehicle) override;
    void beforeParking(IVehicle* pIVehicle) override;
    void busOnArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine) override;
    // Counts and times alternate and are all int, so mixing them up gives no compile error.
    void busArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount, int alightingTime,
                     int boardingCount, int boardingTime) override;
    void busOnLeaving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount, int alightingTime,
                      int boardingCount, int boardingTime, int passengerCount) override;
    bool isCalcVehicleVector3D() override;
    bool isExportCollecterInfo() override;
    // A default argument is taken from the static type of the call. A call through a
    // CustomerSimulator pointer uses the default declared there, so this true must stay in step
    // with any default in the base.
    QVector3D calcVehicleEuler(IVehicle* pIVehicle, bool bPosiDire = true) override;
    void afterCalcTracingType(IVehicle* pIVehicle) override;
    bool travelOnChangingTrace(IVehicle* pIVehicle) override;
    void leaveForNextLaneObj(IVehicle* pIVehicle, ILaneObject* pCurrLaneObj, ILaneObject* pNextLaneObj) override;
    // The const is part of the signature. Without it this would not override the base method, and
    // the override keyword would turn that into a compile error.
    bool boundingRect(IVehicle* pIVehicle, QRectF& outRect) const override;
    bool shape(IVehicle* pIVehicle, QPainterPath& outShape) const override;
    bool paintVehicle(IVehicle* pIVehicle, QPainter* painter) override;
    void rePaintVehicle(IVehicle* pIVehicle, QPainter* painter) override;
    bool isStopDriving(IVehicle* pIVehicle) override;
    bool isCalcDistToReduceArea() override;
    bool isPassbyEventZone(IVehicle* pIVehicle) override;
    void exportVehiTrace(QString dirPath) override;
    void beforeStopVehicle(IVehicle* pIVehicle) override;
    void afterStopVehicle(IVehicle* pIVehicle) override;
    void writeSimuResult(QString dataDir) override;
    QString vehiRunInfo(IVehicle* pIVehicle) override;

    // The ref_ operations are virtual and take boxes by reference, so an override changes the same
    // box that the wrapper later reads. Storing a new value means assigning to the box's value
    // member; replacing the box object has no effect on the wrapper.
    virtual void ref_beforeStart(objbool& ref_keepOn);
    // The library body stores true in the box, so calling it from an override discards the
    // caller's value.
    virtual void ref_beforeCreateGVehiclesForBusLine(IBusLine* pBusLine, objbool& ref_keepOn);
    virtual bool ref_beforeCalcLampColor(objbool& ref_keepOn);
    virtual void ref_beforeToLeftFreely(IVehicle* pIVehicle, objbool& ref_keepOn);
    virtual void ref_beforeToRightFreely(IVehicle* pIVehicle, objbool& ref_keepOn);
    // Returns false and leaves the number alone unless overridden.
    virtual bool ref_reCalcdesirSpeed(IVehicle* pIVehicle, objreal& ref_desirSpeed);
    virtual bool ref_reSetFollowingType(IVehicle* pIVehicle, objint& ref_outTypeValue);
    virtual bool ref_reSetChangeLaneFreelyParam(IVehicle* pIVehicle, objint& ref_safeTime, objreal& ref_ultimateDist,
                                                objreal& ref_targetRParam);
    virtual bool ref_reSetFollowingParam(IVehicle* pIVehicle, objreal& ref_inOutSafeInterval,
                                         objreal& ref_inOutSafeDistance);
    // Both values share one type, so an override must keep distance before s0.
    virtual bool ref_reSetDistanceFront(IVehicle* pIVehicle, objreal& distance, objreal& s0);
    virtual bool ref_reSetSpeed(IVehicle* pIVehicle, objreal& ref_inOutSpeed);
    virtual void ref_beforeMergingToLane(IVehicle* pIVehicle, objbool& ref_keepOn);
    // Receives the pointer itself, where beforeNextRoad has a reference to it.
    virtual void ref_beforeNextRoad(IVehicle* pIVehicle, QGraphicsItem* pRoad, objbool& ref_keepOn);
    virtual void ref_beforeNextPoint(IVehicle* pIVehicle, objbool& ref_keepOn);
    // The wrapper passes on the box and the returned bool separately, so an override should set
    // both on purpose.
    virtual bool ref_nextPoint(IVehicle* pIVehicle, objbool& ref_bResult);
    virtual bool ref_calcSpeedLimitByLane(ILink* pILink, int laneNumber, objreal& ref_outSpeed);
    virtual bool ref_calcMaxLimitedSpeed(IVehicle* pIVehicle, objreal& ref_inOutLimitedSpeed);
    virtual bool ref_calcDistToEventObj(IVehicle* pIVehicle, objreal& ref_dist);
    // Writes 1000 into the box and answers false.
    virtual bool ref_calcChangeLaneSafeDist(IVehicle* pIVehicle, objreal& ref_dist);
    virtual bool ref_reCheckIfError(IVehicle* pIVehicle, objbool& ref_inOutError);
    virtual bool ref_calcAcce(IVehicle* pIVehicle, objreal& acce);
    virtual bool ref_reSetAcce(IVehicle* pIVehicle, objreal& ref_inOutAcce);
    // differ arrives as a plain number because nothing is copied back from it.
    virtual bool ref_leaveOffChangingTrace(IVehicle* pIVehicle, qreal differ, objreal& ref_s);
    virtual bool ref_paintVehicleWithRotation(IVehicle* pIVehicle, QPainter* painter, objreal& ref_inOutRotation);
    virtual bool ref_reCalcAngle(IVehicle* pIVehicle, objreal& ref_outAngle);
    virtual bool ref_recentTimeOfSpeedAndPos(objint& timeInterval);
    virtual bool ref_reSetSimuResultDir(objstring& inOutResultDir);
    // Called only by the overload with a unit. To handle both ways of calling, a script overrides
    // this and ref_reCalcdesirSpeed, or has one call the other.
    virtual bool ref_reCalcdesirSpeed_unit(IVehicle* pIVehicle, objreal& ref_inOutDesirSpeed,
                                           objUnitOfMeasure& ref_unit);
    virtual bool ref_reSetFollowingParam_unit(IVehicle* pIVehicle, objreal& ref_inOutSafeInterval,
                                              objreal& ref_inOutSafeDistance, objUnitOfMeasure& ref_unit);
    // An override that stores a new unit should express both numbers in it.
    virtual bool ref_reSetDistanceFront_unit(IVehicle* pIVehicle, objreal& ref_distance, objreal& ref_s0,
                                             objUnitOfMeasure& ref_unit);
    virtual bool ref_reSetSpeed_unit(IVehicle* pIVehicle, objreal& ref_inOutSpeed, objUnitOfMeasure& ref_unit);
    virtual bool ref_calcSpeedLimitByLane_unit(ILink* pILink, int laneNumber, objreal& ref_outSpeed,
                                               objUnitOfMeasure& ref_unit);
    virtual bool ref_calcMaxLimitedSpeed_unit(IVehicle* pIVehicle, objreal& ref_inOutLimitedSpeed,
                                              objUnitOfMeasure& ref_unit);
    virtual bool ref_calcDistToEventObj_unit(IVehicle* pIVehicle, objreal& ref_dist, objUnitOfMeasure& ref_unit);
    // The library body leaves the box as it is; the 1000 belongs only to the operation without the
    // suffix.
    virtual bool ref_calcChangeLaneSafeDist_unit(IVehicle* pIVehicle, objreal& ref_dist, objUnitOfMeasure& ref_unit);
    virtual bool ref_calcAcce_unit(IVehicle* pIVehicle, objreal& ref_acce, objUnitOfMeasure& ref_unit);
    // If the caller passed a null unit, a unit stored in ref_unit is dropped, though the number
    // still goes back.
    virtual bool ref_reSetAcce_unit(IVehicle* pIVehicle, objreal& ref_inOutAcce, objUnitOfMeasure& ref_unit);
};
