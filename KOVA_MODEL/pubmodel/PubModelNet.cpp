/*
 * Passes network callbacks on to the active models. Notifications answer false so that every model
 * is reached, while painting hands back each model's own answer and so stops at the first true.
 */
#include "PubModelNet.h"

#include "ActiveParts.h"

using namespace pubmodel;
using T = ModelTypes;

PubModelNet::~PubModelNet() = default;

void PubModelNet::afterLoadNet()
{
    forEachPart<IModelNet>(ModelHook::afterLoadNet, [](IModelNet* net) {
        net->afterLoadNet();
        return false;
    });
}

bool PubModelNet::removeItemFromScene(QGraphicsItem* pItem)
{
    bool removed = false;
    forEachPart<IModelNet>(ModelHook::removeItemFromScene, [&](IModelNet* net) {
        // The call stands left of the OR; the other way round, one true answer would skip the
        // remaining models.
        removed = net->removeItemFromScene(pItem) || removed;
        return false;
    });
    return removed;
}

void PubModelNet::deleteCustomerData()
{
    forEachPart<IModelNet>(ModelHook::deleteCustomerData, [](IModelNet* net) {
        net->deleteCustomerData();
        return false;
    });
}

bool PubModelNet::paintLaneObject(ILaneObject* pILaneObj, QPainter* painter)
{
    return forEachPart<IModelNet>(ModelHook::paintLaneObject,
                                  [&](IModelNet* net) { return net->paintLaneObject(pILaneObj, painter); });
}
