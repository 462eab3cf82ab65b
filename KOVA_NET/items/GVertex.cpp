#include "GVertex.h"

#include <QPainterPath>

#include "CustomerGraphicsObject.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLink.h"
#include "GLinkCenterLine.h"
#include "GraphicsScene.h"
#include "NetUnits.h"
#include "RoutingTools.h"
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
            mpGLink->adjust();
            mpGLink->buildLeftRightCenterPoints();
            // The connectors at a moved end are re-shaped and their areas re-united once each.
            QList<GConnectorArea*> areas;
            auto reshape = [&areas](const QList<GConnector*>& connectors) {
                for (GConnector* c : connectors) {
                    c->adjust();
                    if (gpScene)
                        for (GConnectorArea* area : gpScene->mlGConnectorArea)
                            if (area->gConnectors().contains(c) && !areas.contains(area))
                                areas.append(area);
                }
            };
            if (mRole == 1)
                reshape(mpGLink->mlFromGConnector);
            if (mRole == 2)
                reshape(mpGLink->mlToGConnector);
            int index = -1;
            for (int i = 0; i < mpGLink->mlGVertex.size() && index < 0; ++i) {
                const Vertex* record = mpGLink->mlGVertex.at(i)->vertex();
                if (record && record->vertexID == mpVertex->vertexID)
                    index = i;
            }
            const int count = mpGLink->mlGVertex.size();
            if (index == 1)
                reshape(mpGLink->mlFromGConnector);
            if (index == count - 2)
                reshape(mpGLink->mlToGConnector);
            for (GConnectorArea* area : areas)
                area->unitGConnectors();
            // wired with the view: while its bulk-edit flag is raised only the record follows
            // (the steps above are skipped), the routing memo is dropped all the same.
            gRoutingTools.init();
        } else if (mpCustomerObject) {
            mpVertex->x = pos().x();
            mpVertex->y = pos().y();
            mpCustomerObject->adjust();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}
