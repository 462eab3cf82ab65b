#include "PedestrianModel.h"

#include "ModelManager.h"
#include "PedestrianModelSimu.h"
#include "PedestriansManager.h"
#include "ScenePedestrianNetwork.h"

PedestrianModel::~PedestrianModel()
{
    unload();
}

void PedestrianModel::init(bool enabled)
{
    Q_UNUSED(enabled)
    if (mpManager)
        return;
    mpManager = new PedestriansManager();
    mpSceneNetwork = new ScenePedestrianNetwork(mpManager);
    mpManager->setNetworkSource(mpSceneNetwork);
    mpSimu = new PedestrianModelSimu(mpManager);
}

IModelSimu* PedestrianModel::modelSimu()
{
    return mpSimu;
}

void PedestrianModel::unload()
{
    delete mpSimu;
    mpSimu = nullptr;
    delete mpManager;
    mpManager = nullptr;
    delete mpSceneNetwork;
    mpSceneNetwork = nullptr;
}

PedestriansManager* PedestrianModel::activeManager()
{
    auto* model = gpModelManager
                      ? dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel))
                      : nullptr;
    return model ? model->getPedestriansManager() : nullptr;
}
