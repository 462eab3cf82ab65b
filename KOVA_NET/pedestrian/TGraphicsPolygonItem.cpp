/*
 * Implements a polygon-shaped pedestrian area whose outline is edited through handles on its
 * vertices and edge midpoints. A handle reports to onHelperPointPositionChanged, which moves a
 * vertex at once but defers removal and insertion until the handle's event is over. Edits that
 * would make the outline cross itself are refused. mPolygon and the two handle lists have to stay
 * equally long, because one index addresses all three. centerOrigin keeps the polygon's bounding
 * box centred on the item's origin.
 */
#include "TGraphicsPolygonItem.h"

#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QPen>
#include <QTimer>
#include <QTransform>

#include <cmath>

#include "NetUnits.h"
#include "TGraphicsHelpPolygonVetexItem.h"
#include "TGraphicsHelpRotateItem.h"
#include "TGraphicsRectShapeBase.h"

namespace {
double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Whether the closed segments ab and cd share a point.
bool segmentsMeet(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const double d1 = cross(b - a, c - a);
    const double d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c);
    const double d4 = cross(d - c, b - c);
    // Each segment's ends must lie on opposite sides of the other: (0,0)-(2,2) and (0,2)-(2,0)
    // give 4, -4, -4 and 4, so they cross.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](const QPointF& p, const QPointF& q, const QPointF& r) {
        return std::min(p.x(), q.x()) <= r.x() && r.x() <= std::max(p.x(), q.x()) && std::min(p.y(), q.y()) <= r.y() &&
               r.y() <= std::max(p.y(), q.y());
    };
    // A zero product puts an endpoint on the other segment's line; the bounding-box test then
    // decides whether it lies within the segment, so a mere touch counts as meeting.
    return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
           (d4 == 0 && onSegment(c, d, b));
}
} // namespace

bool TGraphicsPolygonItem::selfIntersects(const QPolygonF& polygon)
{
    QPolygonF p = polygon;
    if (p.size() > 1 && p.first() == p.last())
        p.removeLast();
    const int n = p.size();
    if (n < 4)
        return false;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Adjacent edges share a vertex and would always count as meeting. With four vertices
            // this leaves the pairs 0-2 and 1-3.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours)
                continue;
            if (segmentsMeet(p.at(i), p.at((i + 1) % n), p.at(j), p.at((j + 1) % n)))
                return true;
        }
    }
    return false;
}

TGraphicsPolygonItem::TGraphicsPolygonItem(QPolygonF polygon)
    : IHelperDotControllee(nullptr, nullptr), IGraphicsRegionItem(nullptr, true)
{
    construct(polygon, nullptr);
}

TGraphicsPolygonItem::TGraphicsPolygonItem(PedestrianPolygonArea* record, QObject* parent)
    : IHelperDotControllee(nullptr, parent), IGraphicsRegionItem(nullptr, false)
{
    construct(record ? record->polygon : QPolygonF(), record);
}

void TGraphicsPolygonItem::construct(const QPolygonF& polygon, PedestrianRegion* record)
{
    IHelperDotControllee::attachShapeItem(this);
    IGraphicsRegionItem::attachShapeItem(this);
    RegionGeometry::setEditableFlags(this);
    if (!record)
        setBrush(QBrush(getRegionColor()));
    QPen pen(getRegionColor());
    pen.setWidthF(std::trunc(mrOutlineWidth));
    setPen(pen);
    if (record)
        IGraphicsRegionItem::setDBData(record);
    mPolygon = polygon;
    setPolygon(mPolygon);
    mpRotateHandle = new TGraphicsHelpRotateItem(this);
    adoptHandle(mpRotateHandle);
    drawVertexForPolygon();
    centerOrigin();
    emit rectChange();
    qDebug() << " create TGraphicsPolygonItem:";
}

TGraphicsPolygonItem::~TGraphicsPolygonItem()
{
    qDebug() << " delete TGraphicsPolygonItem:";
    // Only the pointers go here; the handles are child items, which the QGraphicsItem destructor
    // deletes.
    mlVertexHandles.clear();
    mlEdgeHandles.clear();
}

void TGraphicsPolygonItem::drawVertexForPolygon()
{
    for (int i = 0; i < mPolygon.size(); ++i) {
        auto* vertex = new TGraphicsHelpPolygonVetexItem(i, this);
        vertex->setDotType(PolygonVertex);
        adoptHandle(vertex);
        mlVertexHandles.append(vertex);
        // Edge i runs from vertex i to the next, the last one back to vertex 0.
        auto* edge = new TGraphicsHelpPolygonVetexItem(i, this);
        edge->setDotType(PolygonEdgeCenter);
        adoptHandle(edge);
        mlEdgeHandles.append(edge);
    }
}

QPainterPath TGraphicsPolygonItem::shape() const
{
    QPainterPath path;
    path.addPolygon(mPolygon);
    path.closeSubpath();
    return path;
}

void TGraphicsPolygonItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    RegionGeometry::paintRegion<QGraphicsPolygonItem>(this, this, painter, option, widget);
}

PedestrianPolygonArea TGraphicsPolygonItem::getDbData()
{
    return PedestrianPolygonArea(IGraphicsRegionItem::getDBData(), mPolygon);
}

bool TGraphicsPolygonItem::helperPointsMoving() const
{
    for (TGraphicsHelpPolygonVetexItem* handle : mlVertexHandles + mlEdgeHandles)
        if (handle->isPressed())
            return true;
    return false;
}

void TGraphicsPolygonItem::centerOrigin()
{
    prepareGeometryChange();
    const QPointF c = mPolygon.boundingRect().center();
    // Taken before setPos, since the mapping depends on the current position. For a bounding box
    // from (0, 0) to (10, 4) the vertices shift by (-5, -2) and the item moves to the scene
    // position of (5, 2), so the outline stays where it was drawn.
    const QPointF newPos = mapToScene(c);
    const QPointF oldPos = pos();
    mPolygon.translate(-c);
    setPolygon(mPolygon);
    setPos(newPos);
    // Path points are child items and would move with the origin, so the opposite shift is passed
    // on for them.
    resetPathPointPos(oldPos - newPos);
    emit rectChange();
}

void TGraphicsPolygonItem::onSceneScaleChanged(double factor)
{
    if (factor == 0)
        return;
    const QTransform shrink = QTransform::fromScale(1 / factor, 1 / factor);
    mPolygon = shrink.map(mPolygon);
    setPolygon(mPolygon);
    setPosition(shrink.map(pos()), UnitOfMeasure::Default);
    emit scaleChange();
    emit rectChange();
}

void TGraphicsPolygonItem::onHelperPointPositionChanged(QPointF pos, HelpDotType type, int index)
{
    prepareGeometryChange();
    const int n = mPolygon.size();
    if (type == PolygonVertex && index >= 0 && index < n) {
        // Indices wrap around: with 4 vertices, vertex 0 has neighbours 3 and 1.
        const QPointF prev = mPolygon.at((index + n - 1) % n);
        const QPointF next = mPolygon.at((index + 1) % n);
        const double minGap = NetUnits::metresToPixels(2);
        if (QLineF(pos, prev).length() >= minGap && QLineF(pos, next).length() >= minGap) {
            QPolygonF moved = mPolygon;
            moved[index] = pos;
            // A crossing outline has no inside to walk; the drawing tool refuses it too.
            if (!selfIntersects(moved))
                mPolygon = moved;
        } else {
            // The reporting handle may be deleted by the removal: after its event.
            QTimer::singleShot(0, this, [this, index] { removeVetex(index); });
        }
    } else if (type == PolygonEdgeCenter && index >= 0 && index < n) {
        // insertVetex turns the reporting handle into a vertex handle, so it waits until that
        // handle's event is over. With this as context the call is dropped if the area is deleted
        // first.
        QTimer::singleShot(0, this, [this, pos, index] { insertVetex(pos, index); });
    }
    setPolygon(mPolygon);
    emit rectChange();
}

// A handle's index has to match its list position, since onHelperPointPositionChanged uses it to
// address mPolygon.
void TGraphicsPolygonItem::renumberHandles()
{
    for (int j = 0; j < mlVertexHandles.size(); ++j) {
        TGraphicsHelpPolygonVetexItem* handle = mlVertexHandles.at(j);
        handle->setParentItem(this);
        handle->setDotType(PolygonVertex);
        handle->setDotIndex(j);
    }
    for (int j = 0; j < mlEdgeHandles.size(); ++j) {
        TGraphicsHelpPolygonVetexItem* handle = mlEdgeHandles.at(j);
        handle->setParentItem(this);
        handle->setDotType(PolygonEdgeCenter);
        handle->setDotIndex(j);
    }
}

void TGraphicsPolygonItem::removeVetex(int index)
{
    // A triangle keeps its vertices. The index is checked again because the polygon may have
    // changed since the call was queued.
    if (mPolygon.size() < 4 || index < 0 || index >= mPolygon.size())
        return;
    QPolygonF reduced = mPolygon;
    reduced.remove(index);
    if (selfIntersects(reduced))
        return;
    mPolygon = reduced;
    // Taking the edge that starts at the vertex keeps the lists as long as the polygon; the
    // preceding edge handle now spans the gap.
    for (TGraphicsHelpPolygonVetexItem* handle : {mlVertexHandles.takeAt(index), mlEdgeHandles.takeAt(index)}) {
        forgetHandle(handle);
        handle->setParentItem(nullptr);
        handle->deleteLater();
    }
    renumberHandles();
    // Also passes the reduced polygon to setPolygon, which hasn't happened yet.
    centerOrigin();
}

void TGraphicsPolygonItem::insertVetex(QPointF pos, int index)
{
    const int n = mPolygon.size();
    if (index < 0 || index >= n)
        return;
    QPolygonF grown = mPolygon;
    grown.insert(index + 1, pos);
    if (selfIntersects(grown)) {
        emit rectChange(); // the edge handle goes back to its midpoint
        return;
    }
    mPolygon = grown;
    setPolygon(mPolygon);
    // The dragged edge handle becomes the new vertex's handle and two new ones cover the split
    // edge: 4 vertices and 4 edges become 5 and 5. The new handles can go at the end of the list,
    // because renumberHandles assigns the indices afterwards.
    TGraphicsHelpPolygonVetexItem* dropped = mlEdgeHandles.takeAt(index);
    dropped->setDotType(PolygonVertex);
    mlVertexHandles.insert(index + 1, dropped);
    for (int k = 0; k < 2; ++k) {
        auto* edge = new TGraphicsHelpPolygonVetexItem(0, this);
        edge->setDotType(PolygonEdgeCenter);
        edge->setParentItem(this);
        mlEdgeHandles.append(edge);
        mlHelperHandles.append(edge);
    }
    renumberHandles();
    centerOrigin();
}

void TGraphicsPolygonItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!RegionGeometry::ignoreRightPress(event))
        IPedestrianPolygonRegion::mousePressEvent(event);
}

QVariant TGraphicsPolygonItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This result is dropped, so IHelperDotControllee can watch a change but not alter its value,
    // whereas the region item's answer is passed on to the base class.
    IHelperDotControllee::itemChange(change, value);
    return IPedestrianPolygonRegion::itemChange(change, IGraphicsRegionItem::itemChange(change, value));
}
