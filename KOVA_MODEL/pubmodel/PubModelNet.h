// Network part of the composite model: the network hooks of the active models (GUI thread).
#pragma once
#include "IModelNet.h"
#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT PubModelNet : public IModelNet
{
public:
    ~PubModelNet() override;
    // Interaction, toll station, tools, emissions, junction, parking, 3D: every model is called.
    void afterLoadNet() override;
    // Toll station, tools, emissions, junction, parking, 3D: every model, OR of the answers.
    bool removeItemFromScene(QGraphicsItem* pItem) override;
    // Toll station, tools, emissions, junction, parking, 3D: every model is called.
    void deleteCustomerData() override;
    // Interaction, toll station, tools, emissions, junction: the first true answer ends the call.
    bool paintLaneObject(ILaneObject* pILaneObj, QPainter* painter) override;
};
