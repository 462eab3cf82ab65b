#include "ModelNetInterfaceBaseImpl.h"

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl() = default;

ModelNetInterfaceBaseImpl::ModelNetInterfaceBaseImpl(const ModelNetInterfaceBaseImpl& other) : NetInterface(other) {}

ModelNetInterfaceBaseImpl& ModelNetInterfaceBaseImpl::operator=(const ModelNetInterfaceBaseImpl& other)
{
    NetInterface::operator=(other);
    return *this;
}

ModelNetInterfaceBaseImpl::~ModelNetInterfaceBaseImpl() = default;
