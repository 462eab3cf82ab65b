// The run hooks of the pedestrian model, each forwarded to the pedestrian manager: the start
// preparation (GUI thread, before the simulation threads start), the step (simulation manager
// thread, while the vehicle workers wait), the result files and the end of run (GUI thread), and
// the vehicle hooks of the driving threads (buses at stops, commercial vehicles stopping beside
// their boarding areas).
// Owned by PedestrianModel; the manager outlives it.
#pragma once
#include "IModelSimu.h"
#include "KovaModelGlobal.h"
#include "PedestriansManager.h"

class KOVA_MODEL_EXPORT PedestrianModelSimu : public IModelSimu
{
public:
    explicit PedestrianModelSimu(PedestriansManager* manager) : mpManager(manager) {}

    // Never refuses a start: keepOn is left as it is.
    void beforeStart(bool& keepOn) override;
    void afterStop() override;
    void afterOneStep() override;
    void writeSimuResult(QString dataDir) override;
    bool calcAcce(IVehicle* vehicle, double& acce) override;
    bool calcChangeLaneSafeDist(IVehicle* vehicle, double& dist) override;
    void busArriving(IVehicle* vehicle, IBusStationLine* stationLine, int alightingCount, int alightingTime,
                     int boardingCount, int boardingTime) override;
    void busOnLeaving(IVehicle* vehicle, IBusStationLine* stationLine) override;
    bool shouldHookUpPedestrian(IVehicle* vehicle, long& laneNumber) override;

    // The run settings the start takes from the simulation settings and the configuration;
    // cachePerRegion is the switch of the run before, kept when the configuration has no bool
    // "__enablecachepedestriansinregion".
    static PedestriansManager::RunSettings currentRunSettings(bool cachePerRegion);

private:
    // Whether the commercial-vehicle hooks may decide anything. In a run without boarding areas
    // the flag taken at its start answers, from this object alone; otherwise (and outside a run)
    // the manager's table does.
    bool mayDecideVehicles() const { return !mbNoBoardingAreaInRun && mpManager->hasBoardingAreas(); }

    PedestriansManager* mpManager;
    bool mbNoBoardingAreaInRun = false;
};
