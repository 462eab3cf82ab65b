/*
 * Paints end points red, reports their removal and builds their database record.
 */
#include "TGraphicsPedestrianPathEndPoint.h"

#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"

TGraphicsPedestrianPathEndPoint::TGraphicsPedestrianPathEndPoint(IPedestrianPathConnectivityVerifier* verifier,
                                                                 QGraphicsItem* parent, bool newId)
    : TGraphicsPedestrianPathPoint(verifier, parent, newId)
{
    setKindColor(Qt::red);
}

TGraphicsPedestrianPathEndPoint::~TGraphicsPedestrianPathEndPoint()
{
    // Emitted before the base destructor sends sigPointRemoved, while the object is still a whole
    // end point.
    emit sigEndPointRemoved(this);
    if (gpScene)
        gpScene->mlPathEndPoint.removeAll(this); // a point deleted with its area leaves the list too
}

PedestrianPathEndPoint TGraphicsPedestrianPathEndPoint::getDbData()
{
    // A point outside any area is recorded with area id 0.
    IGraphicsRegionItem* host = area();
    return PedestrianPathEndPoint(mlId, host ? host->getId() : 0, pos());
}
