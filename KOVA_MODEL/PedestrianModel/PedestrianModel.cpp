/*
 * Builds and takes down the objects behind the pedestrian simulation and gives other code a way to
 * the active manager. init links them by plain pointers, so unload has to release them in a fixed
 * order.
 */
#include "PedestrianModel.h"

#include "ModelManager.h"
#include "PedestrianModelSimu.h"
#include "PedestriansManager.h"
#include "ScenePedestrianNetwork.h"

PedestrianModel::PedestrianModel(CrossWalkVehicleSource (*crossWalkVehicles)()) : mCrossWalkVehicles(crossWalkVehicles)
{}

PedestrianModel::~PedestrianModel()
{
    unload();
}

void PedestrianModel::init(bool enabled)
{
    Q_UNUSED(enabled)
    if (mpManager)
        return;
    mpManager = std::make_unique<PedestriansManager>();
    mpSceneNetwork = std::make_unique<ScenePedestrianNetwork>(mpManager.get());
    mpManager->setNetworkSource(mpSceneNetwork.get());
    mpManager->setCrossWalkVehicleProvider(mCrossWalkVehicles);
    mParts.makeSimu<PedestrianModelSimu>(mpManager.get());
}

void PedestrianModel::unload()
{
    // The simulation part points to the manager and goes first; the network follows the manager,
    // which was given a pointer to it.
    mParts.reset();
    mpManager.reset();
    mpSceneNetwork.reset();
}

PedestriansManager* PedestrianModel::activeManager()
{
    auto* model = gpModelManager
                      ? dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel))
                      : nullptr;
    return model ? model->getPedestriansManager() : nullptr;
}
