// The model half of the network interface: the operations on the objects of the built-in models
// (pedestrian, junction, toll station and parking objects). The application's network interface
// derives from it beside the road-network half, over one shared NetInterface. No data of its own;
// GUI thread only. Each model's operations join here with the model that serves them; until then
// the NetInterface defaults answer their failure results.
#pragma once
#include "KovaModelGlobal.h"
#include "NetInterface.h"

class KOVA_MODEL_EXPORT ModelNetInterfaceBaseImpl : public virtual NetInterface
{
public:
    ModelNetInterfaceBaseImpl();
    ModelNetInterfaceBaseImpl(const ModelNetInterfaceBaseImpl& other);
    ModelNetInterfaceBaseImpl& operator=(const ModelNetInterfaceBaseImpl& other);
    virtual ~ModelNetInterfaceBaseImpl();
};
