#include "ModelSimuInterfaceBaseImpl.h"

#include "ModelManager.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"

namespace {
// The pedestrian model's manager when that model is registered, else null.
PedestriansManager* pedestriansManager()
{
    auto* model = gpModelManager
                      ? dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel))
                      : nullptr;
    return model ? model->getPedestriansManager() : nullptr;
}
} // namespace

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl() = default;

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl(const ModelSimuInterfaceBaseImpl& other) : SimuInterface(other)
{}

ModelSimuInterfaceBaseImpl& ModelSimuInterfaceBaseImpl::operator=(const ModelSimuInterfaceBaseImpl& other)
{
    SimuInterface::operator=(other);
    return *this;
}

ModelSimuInterfaceBaseImpl::~ModelSimuInterfaceBaseImpl() = default;

QList<Online::Pedestrian::PedestrianStatus> ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(long regionId)
{
    // The statuses published at the last commit: safe to read while the step replaces its lists.
    auto* model = gpModelManager
                      ? dynamic_cast<PedestrianModel*>(gpModelManager->findModel(ModelTypes::pedestrianModel))
                      : nullptr;
    PedestriansManager* manager = model ? model->getPedestriansManager() : nullptr;
    return manager ? manager->getPedestriansStatusByRegionId(regionId) : QList<Online::Pedestrian::PedestrianStatus>();
}

QList<IPedestrian*> ModelSimuInterfaceBaseImpl::allPedestrianStarted()
{
    PedestriansManager* manager = pedestriansManager();
    return manager ? manager->allPedestrianStarted() : QList<IPedestrian*>();
}
