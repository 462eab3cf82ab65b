// A round handle on one editable point of a shape: a break point of a link (child of the link
// item), or a point of a plug-in object. It keeps its Vertex record's x and y equal to its own
// scene position and re-shapes its owner when it moves. GUI thread only. Positions and the
// record are scene pixels; the radius is metres.
#pragma once
#include <QGraphicsObject>
#include <QVector3D>

#include "KovaNetGlobal.h"

class Vertex;
class GLink;
class CustomerGraphicsObject;

class KOVA_NET_EXPORT GVertex : public QGraphicsObject
{
public:
    // A free handle at (x, y) pixels for a plug-in object; it makes its own record (id 0,
    // z 0), which belongs to the handle's creator. Movable handles send geometry changes.
    GVertex(double x, double y, bool movable, CustomerGraphicsObject* owner);
    // A handle of a link: child of the link, at the record's (x, y) with its z value; a null
    // record is replaced by a zeroed one (which belongs to the creator).
    GVertex(GLink* link, Vertex* vertex);
    // Forgets the record and the link; frees nothing.
    ~GVertex() override;

    enum { Type = 65537 };
    int type() const override { return Type; }
    // Square of side 2r around the origin, r = radius in pixels.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The handle is drawn by the painting step of the road items; until it joins, nothing.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // (x, y, z) of the record (pixels), narrowed to float.
    QVector3D toVector3D() const;
    Vertex* vertex() const { return mpVertex; }
    void setVertex(Vertex* vertex) { mpVertex = vertex; }
    GLink* link() const { return mpGLink; }
    CustomerGraphicsObject* customerObject() const { return mpCustomerObject; }

    int mRole = 3;        // 1 first vertex of a link, 2 last, 3 other point, 4 end of an edge
    double mRadius = 0.8; // metres

protected:
    // After a completed position change the record follows the handle and the owner re-fits.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    Vertex* mpVertex = nullptr;
    GLink* mpGLink = nullptr;
    CustomerGraphicsObject* mpCustomerObject = nullptr;
};
