#include "TGraphicsPedestrianDecisionPoint.h"

#include "GraphicsScene.h"

TGraphicsPedestrianDecisionPoint::TGraphicsPedestrianDecisionPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                   QGraphicsItem* parent, bool newId)
    : TGraphicsPedestrianPathStartPoint(verifier, parent, newId)
{
    setKindColor(Qt::blue);
}

// The start-point destructor announces the removal once.
TGraphicsPedestrianDecisionPoint::~TGraphicsPedestrianDecisionPoint()
{
    if (gpScene)
        gpScene->mlPedestrianDecisionPoint.removeAll(this); // deleted with its area: off the list
}
