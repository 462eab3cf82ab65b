// A pedestrian decision point (blue disc), where pedestrians choose among paths; stored through
// its start-point record. See TGraphicsPedestrianPathPoint for ownership and threads.
#pragma once
#include "TGraphicsPedestrianPathStartPoint.h"

class KOVA_NET_EXPORT TGraphicsPedestrianDecisionPoint : public TGraphicsPedestrianPathStartPoint
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GPedestrianDecisionPointType };

    TGraphicsPedestrianDecisionPoint(IPedestrianPathConnectivityVerifier* verifier, QGraphicsItem* parent,
                                     bool newId = true);
    ~TGraphicsPedestrianDecisionPoint() override;

    int type() const override { return Type; }
};
