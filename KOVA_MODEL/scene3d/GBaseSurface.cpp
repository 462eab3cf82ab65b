/*
 * Keeps the outline of a surface item and derives its 3D data from the corner handles. adjust()
 * reads the handles into cornerPoints and from these makes the model grid, the triangles and the
 * area. Bounds, hit testing and painting read the same corners through plan(), so a moved handle
 * shows only after adjust() has run again. Corners are held in world units; worldFactor turns them
 * into scene pixels.
 */
#include "GBaseSurface.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cfloat>
#include <cmath>

#include "GVertex.h"
#include "PlanItems.h"
#include "VynNet.h"

namespace {

// In the x-z plane both cross products point along y, so their dot product is negative only when
// p1 and p2 lie on opposite sides of the line a-b. A point on the line counts as being on the same
// side.
bool sameSide(const QVector3D& p1, const QVector3D& p2, const QVector3D& a, const QVector3D& b)
{
    return QVector3D::dotProduct(QVector3D::crossProduct(b - a, p1 - a), QVector3D::crossProduct(b - a, p2 - a)) >= 0;
}

} // namespace

GBaseSurface::GBaseSurface(VynNet* owner) : net(owner)
{
    // adjust() divides by this factor, so a missing net or a factor that is not positive falls
    // back to 1.
    worldFactor = owner && owner->getKovaPtr() > 0 ? owner->getKovaPtr() : 1.0f;
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
}

float GBaseSurface::computeArea() const
{
    // World units to scene pixels to metres; each triangle is then measured with the shoelace
    // formula, and abs makes its winding irrelevant.
    const double k = double(worldFactor) * planMetresPerPixel();
    double sum = 0;
    for (int i = 0; i + 2 < triangles.size(); i += 3) {
        const double x0 = triangles.at(i).x() * k, z0 = triangles.at(i).z() * k;
        const double x1 = triangles.at(i + 1).x() * k, z1 = triangles.at(i + 1).z() * k;
        const double x2 = triangles.at(i + 2).x() * k, z2 = triangles.at(i + 2).z() * k;
        sum += std::abs(x0 * z1 + x1 * z2 + x2 * z0 - x2 * z1 - x1 * z0 - x0 * z2) / 2;
    }
    return float(sum);
}

QList<QVector3D> GBaseSurface::gridPointsInPolygon(const QList<QVector3D>& polygon, float length, float width, float f,
                                                   float spacingX, float spacingZ)
{
    QList<QVector3D> out;
    float minX = FLT_MAX, minZ = FLT_MAX, maxX = -FLT_MAX, maxZ = -FLT_MAX;
    for (const QVector3D& p : polygon) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minZ = std::min(minZ, p.z());
        maxZ = std::max(maxZ, p.z());
    }
    // Without corners the limits still hold their FLT_MAX start values, and f divides below.
    if (polygon.isEmpty() || f <= 0)
        return out;
    const float halfX = length * f * 0.5f, halfZ = width * f * 0.5f;
    const float startX = minX * f + halfX, endX = maxX * f - halfX;
    const float startZ = minZ * f + halfZ, endZ = maxZ * f - halfZ;
    // The step is the spacing plus half a model. With f = 1, a box from 0 to 10, a length of 2 and
    // a spacing of 3, x runs from 1 to 9 in steps of 4: 1, 5, 9.
    const float stepX = f * spacingX + halfX, stepZ = f * spacingZ + halfZ;
    if (endX < startX || endZ < startZ)
        return out;
    // A pitch that does not advance would never end the walk: one line (column) only then.
    for (float x = startX; x <= endX; x += stepX) {
        for (float z = startZ; z <= endZ; z += stepZ) {
            const QVector3D candidate(x / f, 0, z / f);
            if (isPointInPolygon(candidate, polygon))
                out << candidate;
            if (stepZ <= 0)
                break;
        }
        if (stepX <= 0)
            break;
    }
    return out;
}

bool GBaseSurface::isPointInPolygon(const QVector3D& p, const QList<QVector3D>& polygon)
{
    int count = 0;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        const QVector3D& a = polygon.at(i);
        const QVector3D& b = polygon.at((i + 1) % n);
        // One end counts as above only if strictly above, so a corner at exactly p's height is not
        // counted twice when the border passes through it. Edges of constant z fail the test,
        // which also keeps the division below from being by zero.
        if ((a.z() > p.z()) != (b.z() > p.z())) {
            const float cross = (p.z() - a.z()) * (b.x() - a.x()) / (b.z() - a.z()) + a.x();
            if (cross > p.x())
                ++count;
        }
    }
    return count % 2 == 1;
}

QList<QVector3D> GBaseSurface::triangulatePolygon(QList<QVector3D> v)
{
    QList<QVector3D> out;
    double s = 0;
    for (int i = 0; i < v.size(); ++i) {
        const QVector3D& p = v.at(i);
        const QVector3D& q = v.at((i + 1) % v.size());
        // The sign of this sum gives the winding. The square (0,0), (1,0), (1,1), (0,1) in x and z
        // gives -2, so it is not clockwise.
        s += double((p.z() + q.z()) * (q.x() - p.x()));
    }
    const bool clockwise = s > 0;
    for (int pass = 0; pass < 30 && v.size() > 3; ++pass) {
        const int n = v.size();
        for (int j = 0; j < n; ++j) {
            const QVector3D a = v.at(j), b = v.at((j + 1) % n), c = v.at((j + 2) % n);
            // The turn at b is compared with the winding, so that corners bending inwards are not
            // taken as ears.
            const float turn = (c.z() - b.z()) * (b.x() - a.x()) - (b.z() - a.z()) * (c.x() - b.x());
            if ((turn >= 0) == clockwise)
                continue;
            bool ear = true;
            for (const QVector3D& p : std::as_const(v)) {
                // Compared by value, so a repeated point that coincides with an ear's corner does
                // not block the ear.
                if (p == a || p == b || p == c)
                    continue;
                if (sameSide(p, a, b, c) && sameSide(p, b, a, c) && sameSide(p, c, a, b)) {
                    ear = false;
                    break;
                }
            }
            if (!ear)
                continue;
            out << a << b << c;
            // Cutting the ear removes its middle corner and shifts the later indexes, so the
            // search starts again from the first corner.
            v.removeAt((j + 1) % n);
            break;
        }
    }
    if (v.size() == 3)
        out << v.at(0) << v.at(1) << v.at(2);
    return out;
}

void GBaseSurface::adjust()
{
    // Must come before the corners change, because boundingRect() is computed from them.
    prepareGeometryChange();
    cornerPoints.clear();
    centerPositions.clear();
    for (GVertex* handle : std::as_const(vertices))
        if (handle)
            cornerPoints << QVector3D(float(handle->scenePos().x()) / worldFactor, 0,
                                      float(handle->scenePos().y()) / worldFactor);
    centerPositions = gridPointsInPolygon(cornerPoints, modelLength, modelWidth, worldFactor, distanceX, distanceY);
    triangles = triangulatePolygon(cornerPoints);
    // Needs the new triangles, so it comes after the triangulation.
    faceArea = computeArea();
    markReshapedByDrag(vertices);
    update();
}

QPolygonF GBaseSurface::plan() const
{
    QPolygonF polygon;
    for (const QVector3D& p : cornerPoints)
        polygon << QPointF(double(worldFactor) * p.x(), double(worldFactor) * p.z());
    return polygon;
}

QRectF GBaseSurface::boundingRect() const
{
    // One metre in scene pixels on every side, which leaves room for the pen.
    const double margin = 1.0 / planMetresPerPixel();
    return plan().boundingRect().normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath GBaseSurface::shape() const
{
    QPainterPath path;
    QPolygonF polygon = plan();
    if (polygon.isEmpty())
        return path;
    polygon << polygon.first();
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

void GBaseSurface::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(isSelected() ? Qt::red : Qt::green);
    pen.setWidthF(0.4);
    painter->setPen(pen);
    painter->setBrush(QColor(QStringLiteral("#324d00")));
    painter->drawPolygon(plan(), Qt::OddEvenFill);
}

void GBaseSurface::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A press that the helper claims is not passed on to the base class.
    if (leaveRightPressToMapTools(event))
        return;
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

// Deliberately empty body: the base class's release handling does not run for a surface.
void GBaseSurface::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
