// An end point of pedestrian paths (red disc). See TGraphicsPedestrianPathPoint for ownership
// and threads.
#pragma once
#include "PedestrianPathEndPoint.h"
#include "TGraphicsPedestrianPathPoint.h"

// Gives the end of a path its own item type, record and path-showing flag on top of the shared
// point behaviour, which includes dragging, hovering and selection.
class KOVA_NET_EXPORT TGraphicsPedestrianPathEndPoint : public TGraphicsPedestrianPathPoint
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GPedestrianPathEndPointType };

    TGraphicsPedestrianPathEndPoint(IPedestrianPathConnectivityVerifier* verifier, QGraphicsItem* parent,
                                    bool newId = true);
    ~TGraphicsPedestrianPathEndPoint() override;

    // The base class's mousePressEvent reads this to decide whether a drag gets a proxy.
    int type() const override { return Type; }
    bool isPathShowing() const { return mbPathShowing; }
    void setPathShowing(bool showing) { mbPathShowing = showing; }
    PedestrianPathEndPoint getDbData();

private:
    bool mbPathShowing = false;
};
