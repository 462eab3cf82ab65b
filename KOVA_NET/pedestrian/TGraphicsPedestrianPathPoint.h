// A middle point of pedestrian paths, and the base of the start, end and decision points: a
// disc of 1 m radius inside a pedestrian area, a child item of the area's shape item (so it
// moves and turns with the area; its position is in the area's coordinates). A drop is kept
// only when the path-point verifier (the pedestrian model) accepts it; without a verifier every
// drop is refused. Deleted with its area or by the scene. GUI thread; the pedestrian simulation
// reads the scene position of start points from its generation step.
#pragma once
#include <QColor>
#include <QObject>
#include <QPointF>

#include "IPedestrianPathPoint.h"
#include "KovaNetGlobal.h"
#include "NetItemType.h"
#include "PedestrianPathMiddlePoint.h"

class IPedestrianPathConnectivityVerifier;
class IGraphicsRegionItem;
class TGraphicsPedestrianPathStartPoint;
class TGraphicsPedestrianPathEndPoint;

class KOVA_NET_EXPORT TGraphicsPedestrianPathPoint : public QObject, public IPedestrianPathPoint
{
    Q_OBJECT

public:
    enum { Type = NetItemType::GPedestrianPathPointType };

    // `newId`: draw the next "PedestrianPathPoint" id; the loader passes false and sets the
    // stored id.
    TGraphicsPedestrianPathPoint(IPedestrianPathConnectivityVerifier* verifier, QGraphicsItem* parent,
                                 bool newId = true);
    ~TGraphicsPedestrianPathPoint() override;

    // The point class behind an item of one of the four point kinds, else null.
    static TGraphicsPedestrianPathPoint* fromItem(QGraphicsItem* item);

    long getId() const override { return mlId; }
    void setId(long id) { mlId = id; }
    QPointF getScenePos(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    double getRadius() const override { return mrRadius; }
    int type() const override { return Type; }

    // Redraws the disc with the radius (metres) without storing it.
    void setRadius(double metres);
    void updateRelatedPaths();
    void onSceneScaleChanged(double factor);
    IPedestrianPathConnectivityVerifier* verifier() const { return mpVerifier; }
    void setVerifier(IPedestrianPathConnectivityVerifier* verifier) { mpVerifier = verifier; }
    // The area whose child the point is, null without one.
    IGraphicsRegionItem* area() const;
    PedestrianPathMiddlePoint getDbData();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigPointRemoved(TGraphicsPedestrianPathPoint* middlePoint);
    void sigStartPointRemoved(TGraphicsPedestrianPathStartPoint* startPoint);
    void sigEndPointRemoved(TGraphicsPedestrianPathEndPoint* startPoint);

protected:
    void setKindColor(const QColor& color);
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    double mrRadius = 1.0; // metres
    long mlId = 0;
    QPointF mPressPos; // item position at the last left press (area coordinates)
    IPedestrianPathConnectivityVerifier* mpVerifier = nullptr; // not owned
    QGraphicsPathItem* mpDragProxy = nullptr;                  // owned during a drag

private:
    void removeDragProxy();
};
