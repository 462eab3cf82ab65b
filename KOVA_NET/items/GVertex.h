// A round handle on one editable point of a shape: a break point of a link (child of the link
// item), a point of a plug-in object, or one end of a measuring edge of a map tool. It keeps
// its Vertex record's x and y equal to its own scene position, re-shapes its owner while it is
// dragged, and on release re-fits the link's connectors and records the move as one undo step.
// GUI thread only. Positions and the record are scene pixels; the radius is metres.
#pragma once
#include <QGraphicsObject>
#include <QVector3D>

#include "KovaNetGlobal.h"

class Vertex;
class GLink;
class GEdge;
class CustomerGraphicsObject;
class GBusStation;
class GReduceSpeedArea;

class KOVA_NET_EXPORT GVertex : public QGraphicsObject
{
public:
    // A free handle at (x, y) pixels for a plug-in object (or a map tool's edge); it makes its
    // own record (id 0, z 0), which it owns (see setVertex). Movable handles send geometry changes.
    // The owner, when given, deletes the handle with itself (the handle is its QObject child).
    GVertex(double x, double y, bool movable, CustomerGraphicsObject* owner);
    // A handle of a link: child of the link, at the record's (x, y) with its z value; the record
    // is the link record's. A null record is replaced by a zeroed one the handle owns.
    GVertex(GLink* link, Vertex* vertex);
    // An end handle of a bus station or a reduced-speed area: child of it, at the record's
    // (x, y) with its z value ((0, 0) and 0 without a record), movable, not selectable.
    GVertex(GBusStation* station, Vertex* vertex);
    GVertex(GReduceSpeedArea* area, Vertex* vertex);
    // Frees the record the handle made itself and a saved copy not yet handed to an undo step;
    // a record it was given stays with its owner.
    ~GVertex() override;

    enum { Type = 65537 };
    int type() const override { return Type; }
    // Square of side 2r around the origin, r = radius in pixels.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // A yellow disc (plug-in first; nothing during a run); see the styles in GVertex.cpp.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // (x, y, z) of the record (pixels), narrowed to float.
    QVector3D toVector3D() const;
    Vertex* vertex() const { return mpVertex; }
    // Points the handle at a record another object owns; the record the handle made itself, if
    // it held one, is freed.
    void setVertex(Vertex* vertex);
    // Whether the record is the one the handle made itself (freed with the handle).
    bool ownsVertex() const { return mbOwnsVertex; }
    GLink* link() const { return mpGLink; }
    CustomerGraphicsObject* customerObject() const { return mpCustomerObject; }
    GBusStation* busStation() const { return mpGBusStation; }
    GReduceSpeedArea* reduceSpeedArea() const { return mpGReduceSpeedArea; }
    // The edge this handle ends (set by the edge's owner); every move re-fits it.
    GEdge* edge() const { return mpEdge; }
    void setEdge(GEdge* edge) { mpEdge = edge; }
    // Scene position of the last press on the handle (pixels).
    QPointF pressPoint() const { return mPressPoint; }
    // The copy of the record taken at the last press on a link handle, until the release hands
    // it to its undo step; null otherwise.
    const Vertex* savedVertex() const { return mpSavedVertex; }

    // The steps of a press and a release at a scene point (pixels), as the mouse handlers run
    // them; callable without a mouse event.
    void pressAt(QPointF scenePoint);
    void releaseAt(QPointF scenePoint);

    int mRole = 3;        // 1 first vertex of a link, 2 last, 3 other point, 4 end of an edge
    double mRadius = 0.8; // metres

protected:
    // After a completed position change the record follows the handle and the owner re-fits.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Index of this handle among its link's handles, matched by record id; -1 when absent.
    int indexInLink() const;
    // After a release on a link handle: the link, its connectors, their areas and lane
    // connectors re-fit to the new point.
    void refitLinkAfterRelease();

    Vertex* mpVertex = nullptr;
    bool mbOwnsVertex = false;       // mpVertex was made by this handle
    Vertex* mpSavedVertex = nullptr; // owned until handed to an undo step
    GEdge* mpEdge = nullptr;
    QPointF mPressPoint;
    GLink* mpGLink = nullptr;
    CustomerGraphicsObject* mpCustomerObject = nullptr;
    GReduceSpeedArea* mpGReduceSpeedArea = nullptr;
    GBusStation* mpGBusStation = nullptr;
};
