#include "PubModelNet.h"

#include "ActiveParts.h"

using namespace pubmodel;
using T = ModelTypes;

PubModelNet::~PubModelNet() = default;

void PubModelNet::afterLoadNet()
{
    forEachPart<IModelNet>({T::interactionModel, T::tollStation, T::toolsModel, T::emissionsModel, T::junctionModel,
                            T::parkingGarage, T::kova3DModel},
                           [](IModelNet* net) {
                               net->afterLoadNet();
                               return false;
                           });
}

bool PubModelNet::removeItemFromScene(QGraphicsItem* pItem)
{
    bool removed = false;
    forEachPart<IModelNet>(
        {T::tollStation, T::toolsModel, T::emissionsModel, T::junctionModel, T::parkingGarage, T::kova3DModel},
        [&](IModelNet* net) {
            removed = net->removeItemFromScene(pItem) || removed;
            return false;
        });
    return removed;
}

void PubModelNet::deleteCustomerData()
{
    forEachPart<IModelNet>(
        {T::tollStation, T::toolsModel, T::emissionsModel, T::junctionModel, T::parkingGarage, T::kova3DModel},
        [](IModelNet* net) {
            net->deleteCustomerData();
            return false;
        });
}

bool PubModelNet::paintLaneObject(ILaneObject* pILaneObj, QPainter* painter)
{
    return forEachPart<IModelNet>(
        {T::interactionModel, T::tollStation, T::toolsModel, T::emissionsModel, T::junctionModel},
        [&](IModelNet* net) { return net->paintLaneObject(pILaneObj, painter); });
}
