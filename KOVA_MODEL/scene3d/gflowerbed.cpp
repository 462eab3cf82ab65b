/*
 * Derives a strip from a list of handles and redraws it as they change. The handles' scene
 * positions form the centre line, adjust() offsets that to both sides into the border lists, and
 * strip() joins the borders into the polygon behind the bounding rectangle, the shape and the
 * painting. These are only as fresh as the last adjust(), so applyLength(), rebuildVertices() and
 * insertVertex() change the handles first and then call it. setHeightRange() does not: its heights
 * reach the 3D borders with the next adjust().
 */
#include "gflowerbed.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "GVertex.h"
#include "GeometryTools.h"
#include "PlanItems.h"
#include "Vertex.h"

namespace {

double lengthOf(const QList<QPointF>& line)
{
    double total = 0;
    for (int k = 1; k < line.size(); ++k)
        total += QLineF(line.at(k - 1), line.at(k)).length();
    return total;
}

double heightOf(const GVertex* handle)
{
    return handle && handle->vertex() ? handle->vertex()->z : 0.0;
}

} // namespace

gflowerbed::gflowerbed()
{
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setFlag(QGraphicsItem::ItemIsMovable, false);
    // Holds only until the first adjust(), which sets the stacking value from the end heights.
    setZValue(999);
}

QList<QPointF> gflowerbed::centreLine() const
{
    QList<QPointF> line;
    // Null entries are skipped, so a point's index equals its handle's only while the list holds
    // no null; adjust() and setHeightRange() pair the two by index.
    for (GVertex* handle : vertices)
        if (handle)
            line << handle->scenePos();
    return line;
}

// The caller has to list the new handle in vertices and add it to the scene.
GVertex* gflowerbed::makeHandle(const QPointF& p, double z)
{
    auto* handle = new GVertex(p.x(), p.y(), true, this);
    handle->mRadius = 1.0;
    handle->setZValue(z);
    return handle;
}

// A listed handle must be taken out of vertices before this call, or the list keeps a dangling
// pointer.
void gflowerbed::dropHandle(GVertex* handle)
{
    if (!handle)
        return;
    handle->hide();
    // removeItem() passes ownership from the scene to the caller, which is why the delete below is
    // needed.
    if (handle->scene())
        handle->scene()->removeItem(handle);
    delete handle;
}

void gflowerbed::adjust()
{
    // Comes before the borders are cleared, because boundingRect() is computed from them.
    prepareGeometryChange();
    borderPointsA.clear();
    borderPointsB.clear();
    borderPointsA3D.clear();
    borderPointsB3D.clear();
    const double s = planMetresPerPixel();
    const QList<QPointF> centre = centreLine();
    if (centre.size() >= 2) {
        // Half the width in pixels, negative for border A and positive for B: 3 m at 0.5 m per
        // pixel gives -3 and 3.
        const float h = float(-mWidth * 0.5 / s);
        gGeometryTools.borderlineBreakPoints(centre, h, borderPointsA);
        gGeometryTools.borderlineBreakPoints(centre, -h, borderPointsB);
    }
    // With fewer than two centre points the borders stay empty, n is 0 and the loop is skipped.
    const int n = std::min({borderPointsA.size(), borderPointsB.size(), int(vertices.size())});
    const bool dashed = dashLength != 0 && lineType == 2;
    const double step = dashLength / s;
    for (int i = 0; i < n; ++i) {
        const double zi = heightOf(vertices.at(i));
        borderPointsA3D << QVector3D(float(borderPointsA[i].x()), float(borderPointsA[i].y()), float(zi));
        borderPointsB3D << QVector3D(float(borderPointsB[i].x()), float(borderPointsB[i].y()), float(zi));
        if (!dashed || n < 2)
            continue; // a dash end needs a neighbouring border point
        // The dash that starts at point i ends `step` further along the border (beyond the last
        // point along the last segment prolonged).
        const bool last = i == n - 1;
        const int from = last ? i - 1 : i;
        const QPointF a0 = borderPointsA[from], a1 = borderPointsA[from + 1];
        const QPointF b0 = borderPointsB[from], b1 = borderPointsB[from + 1];
        const double segA = QLineF(a0, a1).length(), segB = QLineF(b0, b1).length();
        if (segA <= 0 || segB <= 0)
            continue;
        // The last point measures from the point before it. With a last segment of 10 pixels and a
        // step of 4 the reach is 14, so the dash ends 4 pixels past the border's end. Elsewhere a
        // step longer than its segment also runs straight on and does not follow the bend.
        const double reachA = last ? segA + step : step, reachB = last ? segB + step : step;
        const QPointF pa = a0 + (a1 - a0) * (reachA / segA);
        const QPointF pb = b0 + (b1 - b0) * (reachB / segB);
        const double z0 = heightOf(vertices.at(from)), z1 = heightOf(vertices.at(from + 1));
        // Measured on border A and used for both, so the two dash ends share one height. Past the
        // end it exceeds 1 and the slope is prolonged: at 1.4, heights 1 and 2 give 2.4.
        const float ratio = float(QLineF(a0, pa).length()) / float(segA);
        const float z = float(z0 + (z1 - z0) * ratio);
        borderPointsA3D << QVector3D(float(pa.x()), float(pa.y()), z);
        borderPointsB3D << QVector3D(float(pb.x()), float(pb.y()), z);
    }
    // The mean end height turned from pixels into metres: 4 and 8 at 0.5 m per pixel give 3.
    setZValue((startPoint.z() + endPoint.z()) * s * 0.5);
    // Overwrites whatever setLength() stored, so applyLength() has to run before the next adjust()
    // for that value to count.
    mLength = lengthOf(centre) * s;
    markReshapedByDrag(vertices);
}

void gflowerbed::setHeightRange(float first, float second)
{
    const double s = planMetresPerPixel();
    const QList<QPointF> centre = centreLine();
    const double total = lengthOf(centre);
    double along = 0;
    for (int j = 0; j < vertices.size(); ++j) {
        if (j > 0 && j < centre.size())
            along += QLineF(centre.at(j - 1), centre.at(j)).length();
        // Handles at 0, 30 and 100 pixels along the line with heights from 1 to 3 get 1, 1.6 and
        // 3. If all points coincide, each handle gets the first height.
        const double share = total > 0 ? along / total : 0;
        GVertex* handle = vertices.at(j);
        if (!handle)
            continue;
        if (handle->vertex())
            handle->vertex()->z = first + (second - first) * share;
        handle->setZValue((first + second) * s * 0.5 + 0.1);
    }
}

bool gflowerbed::applyLength()
{
    const QPointF start(startPoint.x(), startPoint.y()), end(endPoint.x(), endPoint.y());
    const QLineF direction(start, end);
    if (direction.length() <= 0 || vertices.isEmpty())
        return false; // no direction to lay the length along
    // Read before adjust() replaces mLength with the length along the centre line, which is longer
    // than this straight distance if inner handles make bends.
    const double d = mLength / planMetresPerPixel();
    // Fetched from the old handle before it is deleted, so that the new one joins the same scene.
    QGraphicsScene* scene = vertices.last() ? vertices.last()->scene() : nullptr;
    dropHandle(vertices.takeLast());
    // For a start at (0, 0), an end at (30, 40) and d of 100, the factor is 2 and the end moves to
    // (60, 80).
    const QPointF moved = start + (end - start) * (d / direction.length());
    endPoint.setX(float(moved.x()));
    endPoint.setY(float(moved.y()));
    GVertex* handle = makeHandle(moved, endPoint.z() + 0.01);
    vertices.append(handle);
    if (scene)
        scene->addItem(handle);
    adjust();
    return true;
}

bool gflowerbed::rebuildVertices()
{
    const double s = planMetresPerPixel();
    const double step = modelSpacing / s;
    // Written as a negation so that a NaN step is refused too.
    if (!(step > 0) || vertices.size() < 2)
        return false; // no bounded division
    QGraphicsScene* scene = vertices.first() ? vertices.first()->scene() : nullptr;
    while (vertices.size() > 2)
        dropHandle(vertices.takeAt(1));

    // The straight start-to-end segment, its length over x, y (pixels) and z (metres) together.
    const double span = double((endPoint - startPoint).length());
    // The small addend keeps a quotient just below a whole number from losing its last point. A
    // span of 0 gives count 0, so the loop never divides by it.
    const int count = int(std::floor(span / step + 1e-9));
    for (int k = 1; k <= count; ++k) {
        const QVector3D at = startPoint + (endPoint - startPoint) * float(k * step / span);
        QPointF nearest;
        int segment = -1;
        // The centre line is read again each round and includes the handles placed so far;
        // inserting right after the found segment's first handle keeps the list in order from
        // start to end.
        gGeometryTools.getNearestProofFromPointToPoints(QPointF(at.x(), at.y()), centreLine(), nearest, segment, 0);
        GVertex* handle = makeHandle(nearest, endPoint.z() + 0.01);
        if (segment >= 0)
            vertices.insert(segment + 1, handle);
        if (scene)
            scene->addItem(handle);
        if (segment < 0 && !scene)
            dropHandle(handle); // neither listed nor in a scene: nobody else would free it
    }
    const bool lastOnEnd = count > 0 && std::abs(count * step - span) < 1e-6 * std::max(1.0, span);
    // The size test leaves at least two handles, without which adjust() could form no borders.
    if (divisionTakesEnd(mLength, modelSpacing, lastOnEnd) && vertices.size() > 2)
        dropHandle(vertices.takeLast());
    adjust();
    return true;
}

void gflowerbed::insertVertex(QPointF p)
{
    QPointF nearest;
    int segment = -1;
    gGeometryTools.getNearestProofFromPointToPoints(p, centreLine(), nearest, segment, 0);
    if (segment < 0)
        return; // nothing to insert into
    GVertex* handle = makeHandle(nearest, endPoint.z() + 0.1);
    if (handle->vertex())
        handle->vertex()->z = endPoint.z() + 0.1;
    // Listed before adjust() so that the borders already pass through the new point.
    vertices.insert(segment + 1, handle);
    adjust();
    if (scene())
        scene()->addItem(handle);
    update();
    NetworkChanges::ofOpenNetwork().markChanged(); // the new break point is saved with the network
}

QPainterPath gflowerbed::hitOutline() const
{
    const QPainterPath path = shape();
    QList<QPointF> points;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPointF e(path.elementAt(i).x, path.elementAt(i).y);
        const QPointF next(path.elementAt((i + 1) % n).x, path.elementAt((i + 1) % n).y);
        const QPointF d = next - e;
        const double length = std::hypot(d.x(), d.y());
        // Shifts the edge's start along the edge's normal: an edge running in +x moves by (0, -2).
        // Zero-length edges, as where the closed path repeats its first point, are skipped because
        // they have no direction to divide by.
        if (length > 0)
            points << e + 2.0 * QPointF(d.y(), -d.x()) / length;
    }
    QPainterPath outline;
    if (points.isEmpty())
        return outline;
    outline.moveTo(points.first());
    for (int k = 1; k < points.size(); ++k)
        outline.lineTo(points.at(k));
    outline.closeSubpath();
    return outline;
}

bool gflowerbed::divisionTakesEnd(double lengthMetres, double spacingMetres, bool lastPointOnEnd)
{
    // 20 m at 5 m leaves no remainder, so the end handle goes; 22 m leaves 2 and it stays. A
    // spacing of 0.5 m truncates to 0, which must not reach the modulo.
    const int wholeLength = int(lengthMetres), wholeSpacing = int(spacingMetres);
    return wholeSpacing > 0 ? wholeLength % wholeSpacing == 0 : lastPointOnEnd;
}

int gflowerbed::fileKind(const QString& path)
{
    // Only the last dot counts: "a.b.OBJ" yields ".obj" and thus 1.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QString extension = path.mid(dot).toLower();
    if (extension == QLatin1String(".fbx") || extension == QLatin1String(".obj"))
        return 1;
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".png"))
        return 2;
    return 0;
}

QPolygonF gflowerbed::strip() const
{
    QPolygonF polygon;
    for (const QPointF& p : borderPointsA)
        polygon << p;
    // B is walked backwards so that the polygon goes round the strip instead of crossing itself.
    for (int k = borderPointsB.size() - 1; k >= 0; --k)
        polygon << borderPointsB.at(k);
    return polygon;
}

QRectF gflowerbed::boundingRect() const
{
    // One metre in pixels, 2 at 0.5 m per pixel.
    const double margin = 1.0 / planMetresPerPixel();
    return strip().boundingRect().normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath gflowerbed::shape() const
{
    QPolygonF polygon = strip();
    if (!borderPointsA.isEmpty())
        polygon << borderPointsA.first();
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

void gflowerbed::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QPen pen(isSelected() ? Qt::red : Qt::green);
    pen.setWidthF(mWidth); // the metre figure, drawn as pixels
    painter->setPen(pen);
    painter->setBrush(QColor(QStringLiteral("#324d00")));
    painter->drawPolygon(strip(), Qt::OddEvenFill);
}

void gflowerbed::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (leaveRightPressToMapTools(event))
        return;
    update();
    CustomerGraphicsObject::mousePressEvent(event);
}

void gflowerbed::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}
