// The map tool that builds pedestrian paths: a right click on a start (or decision) point starts
// a path, right clicks in areas reachable from the last point add middle points, a right click
// on a reachable end point makes the path (and the next end point another one from the same
// start); an unreachable area or end point is refused with a warning. A left click on a start or
// end point shows or hides its paths. The middle points belong to the tool until a path takes
// them; a click elsewhere, another start point, the start point's removal and deactivation drop
// them. Owned by the main window; GUI thread. Scene positions in pixels.
#pragma once
#include <QList>
#include <QMetaObject>

#include "GMapToolPedestrianPoints.h"

class IGraphicsRegionItem;
class TGraphicsPedestrianPathPoint;
class TGraphicsPedestrianPathStartPoint;

class KOVA_WIN_EXPORT GMapToolAddPedestrianPath : public GMapToolPedestrianBase
{
    Q_OBJECT

public:
    GMapToolAddPedestrianPath() = default;
    ~GMapToolAddPedestrianPath() override;

    int type() override;
    void deactivate() override;
    void mousePressEvent(QMouseEvent* event) override;

    TGraphicsPedestrianPathStartPoint* startPoint() const { return mpStartPoint; }
    const QList<TGraphicsPedestrianPathPoint*>& middlePoints() const { return mlMiddlePoints; }

private:
    void cancelPath();
    void warnUnreachable();
    // The last point's area: the last middle point's, else the start point's.
    IGraphicsRegionItem* lastArea() const;

    TGraphicsPedestrianPathStartPoint* mpStartPoint = nullptr;
    QMetaObject::Connection mStartRemoved;
    QList<TGraphicsPedestrianPathPoint*> mlMiddlePoints; // owned until a path takes them
};
