/*
 * Forwards both pedestrian queries to the manager that PedestrianModel reports as active. It is
 * looked up again on every call, so no pointer to it outlives a query, and without one the answer
 * is an empty list. Copies and moves hand over to SimuInterface alone.
 */
#include "ModelSimuInterfaceBaseImpl.h"

#include <utility>

#include "ModelManager.h"
#include "PedestrianModel.h"
#include "PedestriansManager.h"

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl() = default;

// SimuInterface is a virtual base, so this initialiser counts only when this class is the most
// derived one. A derived class that writes its own copy constructor must name SimuInterface
// itself.
ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl(const ModelSimuInterfaceBaseImpl& other) : SimuInterface(other)
{}

ModelSimuInterfaceBaseImpl& ModelSimuInterfaceBaseImpl::operator=(const ModelSimuInterfaceBaseImpl& other)
{
    SimuInterface::operator=(other);
    return *this;
}

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl(ModelSimuInterfaceBaseImpl&& other) noexcept
    : SimuInterface(std::move(other))
{}

ModelSimuInterfaceBaseImpl& ModelSimuInterfaceBaseImpl::operator=(ModelSimuInterfaceBaseImpl&& other) noexcept
{
    SimuInterface::operator=(std::move(other));
    return *this;
}

ModelSimuInterfaceBaseImpl::~ModelSimuInterfaceBaseImpl() = default;

QList<Online::Pedestrian::PedestrianStatus> ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(long regionId)
{
    // The statuses published at the last commit: safe to read while the step replaces its lists.
    PedestriansManager* manager = PedestrianModel::activeManager();
    return manager ? manager->getPedestriansStatusByRegionId(regionId) : QList<Online::Pedestrian::PedestrianStatus>();
}

QList<IPedestrian*> ModelSimuInterfaceBaseImpl::allPedestrianStarted()
{
    PedestriansManager* manager = PedestrianModel::activeManager();
    return manager ? manager->allPedestrianStarted() : QList<IPedestrian*>();
}
