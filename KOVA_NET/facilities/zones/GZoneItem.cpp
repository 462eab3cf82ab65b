/*
 * Keeps a zone's two end handles, their records and the stored extent in step with the line the
 * zone lies on. placeOnLine goes from extent to handles: it clamps the extent, stores it and
 * passes the end points to placeHandles. followHandlesOnLink goes the other way, from the handle
 * records to the extent. placeHandles also remembers its two points, and cancelMove uses them to
 * put the handles back.
 */
#include "GZoneItem.h"

#include <QPainterPath>

#include "GConnector.h"
#include "GLink.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsView.h"
#include "NetUnits.h"
#include "Vertex.h"
#include "ZoneGeometry.h"

GZoneItem::GZoneItem(QGraphicsItem* parent) : CustomerGraphicsObject(parent)
{
    setFlag(ItemIsSelectable, true);
    setFlag(ItemIsMovable, false);
}

// The handles are child items, deleted with the zone, each with the record it made.
GZoneItem::~GZoneItem() = default;

QPainterPath GZoneItem::shape() const
{
    QPainterPath path;
    path.addPolygon(mOutline);
    path.closeSubpath();
    return path;
}

QPointF GZoneItem::startHandlePoint() const
{
    if (mpStartVertex && mpStartVertex->vertex())
        return QPointF(mpStartVertex->vertex()->x, mpStartVertex->vertex()->y);
    return mStartPoint;
}

QPointF GZoneItem::endHandlePoint() const
{
    if (mpEndVertex && mpEndVertex->vertex())
        return QPointF(mpEndVertex->vertex()->x, mpEndVertex->vertex()->y);
    return mEndPoint;
}

void GZoneItem::setHandlesVisible(bool visible)
{
    for (GVertex* handle : {mpStartVertex, mpEndVertex}) {
        if (handle) {
            // Selectability follows visibility; clearing the flag also makes Qt drop a current
            // selection of the handle.
            handle->setVisible(visible);
            handle->setFlag(ItemIsSelectable, visible);
        }
    }
}

void GZoneItem::placeOnLine(const QList<QPointF>& line)
{
    if (line.size() < 2)
        return;
    const ZoneGeometry::EndPlacement placed = ZoneGeometry::placeEnds(line, zoneLocation(), zoneLengthPixels());
    setZoneExtent(placed.location, placed.length);
    placeHandles(placed.start, placed.end);
}

void GZoneItem::placeHandles(QPointF s, QPointF e)
{
    // Raised before the first setPos and lowered after the last, so code that runs during these
    // moves can tell them from a user's drag.
    mbPlacing = true;
    mStartPoint = s;
    mEndPoint = e;
    auto place = [this](GVertex*& handle, QPointF p) {
        if (!handle) {
            handle = new GVertex(p.x(), p.y(), true, this);
        } else if (handle->vertex()) {
            // The record is written before setPos, because startHandlePoint and endHandlePoint
            // read the record, not the item's position.
            handle->vertex()->x = p.x();
            handle->vertex()->y = p.y();
        }
        handle->setParentItem(this);
        handle->setPos(p);
    };
    place(mpStartVertex, s);
    place(mpEndVertex, e);
    mbPlacing = false;
    update();
}

void GZoneItem::cancelMove()
{
    placeHandles(mStartPoint, mEndPoint);
}

void GZoneItem::attachTo(ISection* section)
{
    mpSection = section;
    QGraphicsItem* item = nullptr;
    if (GLink* link = ZoneGeometry::asLink(section))
        item = link;
    else if (GConnector* connector = ZoneGeometry::asConnector(section))
        item = connector;
    if (!item)
        return;
    setParentItem(item);
    setZValue(item->zValue() + 0.0001);
}

bool GZoneItem::viewMovesGroup()
{
    return gpView && gpView->mbMoveDrag;
}

bool GZoneItem::viewLeftPress()
{
    return gpView && gpView->isLeftButton();
}

void GZoneItem::followHandlesOnLink(const QList<QPointF>& centre, QPointF& fs, QPointF& fe)
{
    int is = -1, ie = -1;
    gGeometryTools.getNearestProofFromPointToPoints(startHandlePoint(), centre, fs, is, 0);
    gGeometryTools.getNearestProofFromPointToPoints(endHandlePoint(), centre, fe, ie, 0);
    // In a group move the caller still gets both feet, but the extent stays as it is.
    if (viewMovesGroup())
        return;
    const double ds = gGeometryTools.distToFirstPoint(fs, centre);
    double de = gGeometryTools.distToFirstPoint(fe, centre);
    float total = 0; // accumulated in single precision, as the records were
    for (int n = 0; n + 1 < centre.size(); ++n)
        total += float(gGeometryTools.distanceTwoPoint(centre.at(n), centre.at(n + 1)));
    bool startCut = false;
    if (ds < 0) {
        setZoneExtent(0, de);
        fs = centre.first();
        startCut = true;
    }
    if (de > total) {
        setZoneExtent(zoneLocation(), total - zoneLocation());
        fe = centre.last();
        de = total;
    }
    // Skipped after a start cut, since ds is still negative and would overwrite location 0. With
    // ds = 30 and de cut from 120 to 100, this stores 30 and 70.
    if (!startCut && de - ds >= NetUnits::metresToPixels(1))
        setZoneExtent(ds, de - ds);
}
