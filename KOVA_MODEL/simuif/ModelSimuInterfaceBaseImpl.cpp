#include "ModelSimuInterfaceBaseImpl.h"

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl() = default;

ModelSimuInterfaceBaseImpl::ModelSimuInterfaceBaseImpl(const ModelSimuInterfaceBaseImpl& other) : SimuInterface(other)
{}

ModelSimuInterfaceBaseImpl& ModelSimuInterfaceBaseImpl::operator=(const ModelSimuInterfaceBaseImpl& other)
{
    SimuInterface::operator=(other);
    return *this;
}

ModelSimuInterfaceBaseImpl::~ModelSimuInterfaceBaseImpl() = default;

QList<Online::Pedestrian::PedestrianStatus> ModelSimuInterfaceBaseImpl::getPedestriansStatusByRegionId(long)
{
    // The pedestrian model answers here once it is built; without it there is nobody to report.
    return {};
}

QList<IPedestrian*> ModelSimuInterfaceBaseImpl::allPedestrianStarted()
{
    return {};
}
