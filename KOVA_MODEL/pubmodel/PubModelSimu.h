// Simulation part of the composite model: every simulation hook of the active models, asked in a
// fixed order of model types, their answers folded into one. Holds no state and takes no lock;
// the per-vehicle hooks run concurrently in the worker threads.
#pragma once
#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT PubModelSimu : public IModelSimu
{
public:
    ~PubModelSimu() override;
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    void afterOneStep() override;
    void afterStep(IVehicle* pIVehicle) override;
    // Toll station decides alone; interaction and parking combine to the smaller value; the
    // pedestrian model is asked when none of them decided.
    bool calcAcce(IVehicle* pIVehicle, double& acce) override;
    bool reSetSpeed(IVehicle* pIVehicle, double& inOutSpeed) override;
    void initVehicle(IVehicle* pIVehicle) override;
    void beforeNextPoint(IVehicle* pIVehicle, bool& keepOn) override;
    ILaneConnector* candidateLaneConnector(IVehicle* pIVehicle, ILaneConnector* pCurrLaneConnector) override;
    void beforeToLeftFreely(IVehicle* pIVehicle, bool& bKeepOn) override;
    void beforeToRightFreely(IVehicle* pIVehicle, bool& bKeepOn) override;
    QList<int> calcLimitedLaneNumber(IVehicle* pIVehicle) override;
    bool calcChangeLaneSafeDist(IVehicle* pIVehicle, double& dist) override;
    void writeSimuResult(QString dataDir) override;
    bool leaveOffChangingTrace(IVehicle* pIVehicle, double differ, double& s) override;
    void busArriving(IVehicle* pIVehicle, IBusStationLine* pStationLine, int alightingCount, int alightingTime,
                     int boardingCount, int boardingTime) override;
    void busOnLeaving(IVehicle* pIVehicle, IBusStationLine* pStationLine) override;
    bool reCalcAngle(IVehicle* pIVehicle, double& outAngle) override;
    bool shouldHookUpPedestrian(IVehicle* pIVehicle, long& outPedestrianId) override;
    void leaveForNextLaneObj(IVehicle* pIVehicle, ILaneObject* pCurrLaneObj, ILaneObject* pNextLaneObj) override;
    bool beforeLeaveCurrRoad(IVehicle* pIVehicle, bool& keepOn) override;
};
