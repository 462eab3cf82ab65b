#include "GVertex.h"

#include <QPainterPath>

#include "CustomerGraphicsObject.h"
#include "GConnector.h"
#include "GLink.h"
#include "GLinkCenterLine.h"
#include "NetUnits.h"
#include "Vertex.h"

GVertex::GVertex(double x, double y, bool movable, CustomerGraphicsObject* owner)
    : mpVertex(new Vertex(0, x, y)), mpCustomerObject(owner)
{
    setPos(x, y);
    if (movable) {
        setFlag(ItemIsMovable);
        setFlag(ItemSendsGeometryChanges);
        setCacheMode(DeviceCoordinateCache);
    }
}

GVertex::GVertex(GLink* link, Vertex* vertex) : mpVertex(vertex ? vertex : new Vertex()), mpGLink(link)
{
    setParentItem(link);
    setPos(mpVertex->x, mpVertex->y);
    setZValue(mpVertex->z);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setCacheMode(DeviceCoordinateCache);
}

GVertex::~GVertex()
{
    mpVertex = nullptr;
    mpGLink = nullptr;
}

QRectF GVertex::boundingRect() const
{
    const double r = NetUnits::metresToPixels(mRadius);
    return QRectF(-r, -r, 2 * r, 2 * r);
}

QPainterPath GVertex::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

void GVertex::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

QVector3D GVertex::toVector3D() const
{
    if (!mpVertex)
        return QVector3D();
    return QVector3D(float(mpVertex->x), float(mpVertex->y), float(mpVertex->z));
}

QVariant GVertex::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionHasChanged && mpVertex) {
        if (mpGLink) {
            mpVertex->x = pos().x();
            mpVertex->y = pos().y();
            // wired with the view: while its bulk-edit flag is raised only the record follows.
            mpGLink->adjust();
            mpGLink->buildLeftRightCenterPoints();
            const int index = mpGLink->mlGVertex.indexOf(this);
            const int count = mpGLink->mlGVertex.size();
            if (mRole == 1 || index == 1)
                for (GConnector* c : mpGLink->mlFromGConnector)
                    c->adjust();
            if (mRole == 2 || (index >= 0 && index == count - 2))
                for (GConnector* c : mpGLink->mlToGConnector)
                    c->adjust();
            // wired with connector areas (areas of the re-shaped connectors re-unite) and the
            // routing tools (their cached routes are dropped).
        } else if (mpCustomerObject) {
            mpVertex->x = pos().x();
            mpVertex->y = pos().y();
            mpCustomerObject->adjust();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}
