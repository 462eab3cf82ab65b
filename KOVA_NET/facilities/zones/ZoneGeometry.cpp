/*
 * Turns a zone's lane entries, location and length into end points, outlines, meshes, cones,
 * labels and JSON. The lane and section lookups feed referenceLine, linkOutline and borderLines3D,
 * which pick the lines a zone lies between; borderLines2D flattens the 3D result. placeEnds, mesh,
 * cones and drawLabel then work with distances measured along such a line from its first point.
 * The calculations share one constant geometry tool object, and the small height, slope and
 * centroid helpers at the end stand alone.
 */
#include "ZoneGeometry.h"

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QPainter>
#include <cmath>

#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "Geometry3dTools.h"
#include "ISection.h"
#include "ItemPainting.h"
#include "NetItemType.h"
#include "NetUnits.h"
#include "ZoneLane.h"

namespace zonegeometry_detail {

const Geometry3dTools& tools()
{
    // Built on the first call and shared by all later ones; it is constant, so no call can leave
    // state behind for the next.
    static const Geometry3dTools instance;
    return instance;
}

// placeEnds uses this to detect an end point that its lookup left unset, so a point at the origin
// counts as not found.
bool isNullPoint(const QPointF& p)
{
    return std::abs(p.x()) <= 1e-12 && std::abs(p.y()) <= 1e-12;
}

} // namespace zonegeometry_detail

namespace ZoneGeometry {

using zonegeometry_detail::tools;

GLane* laneByNumber(GLink* link, int number)
{
    if (!link)
        return nullptr;
    for (GLane* lane : link->mlGLane)
        if (lane->number() == number)
            return lane;
    return nullptr;
}

GLaneConnector* laneConnectorByNumbers(GConnector* connector, int fromNumber, int toNumber)
{
    if (!connector)
        return nullptr;
    for (GLaneConnector* lc : connector->gLaneConnectors()) {
        // Either end lane may be null, so both are tested before their numbers are read.
        if (lc->fromGLane() && lc->toGLane() && lc->fromGLane()->number() == fromNumber &&
            lc->toGLane()->number() == toNumber)
            return lc;
    }
    return nullptr;
}

GLink* asLink(ISection* section)
{
    // The type tag is what justifies the static_cast below; no run-time cast checks it again.
    if (!section || section->gtype() != NetItemType::GLinkType)
        return nullptr;
    return static_cast<GLink*>(section);
}

GConnector* asConnector(ISection* section)
{
    if (!section || section->gtype() != NetItemType::GConnectorType)
        return nullptr;
    return static_cast<GConnector*>(section);
}

QList<QPointF> referenceLine(GLink* link, const QList<int>& numbers)
{
    if (numbers.isEmpty())
        return {};
    // Needs the numbers in lane order from the right. Four lanes 0..3 pick position 2, whose right
    // border separates lanes 1 and 2; three lanes 0..2 pick position 1 and its centre.
    GLane* lane = laneByNumber(link, numbers.at(numbers.size() / 2));
    if (!lane)
        return {};
    return numbers.size() % 2 == 1 ? *lane->centerPoints() : lane->rightBreakPoints();
}

QList<int> laneNumbers(const QList<ZoneLane*>& lanes)
{
    QList<int> numbers;
    for (const ZoneLane* entry : lanes)
        numbers.append(entry->laneNumber);
    return numbers;
}

EndPlacement placeEnds(const QList<QPointF>& line, double location, double length)
{
    EndPlacement result;
    result.location = location;
    result.length = length;
    if (line.size() < 2)
        return result;
    // The clamps below depend on their order: first the far end, then the minimum length, then the
    // start of the line.
    const GeometryTools& g = tools();
    const double oneMetre = NetUnits::metresToPixels(1.0);
    QPointF s, e;
    int i = -1, j = -1;
    g.getPointAndIndexByPointAndDist(line.first(), location, line, s, i);
    g.getPointAndIndexByPointAndDist(line.first(), location + length, line, e, j);
    if (zonegeometry_detail::isNullPoint(s))
        s = line.first();
    if (zonegeometry_detail::isNullPoint(e))
        e = line.last();
    double ds = g.distToFirstPoint(s, line);
    double de = g.distToFirstPoint(e, line);
    const double total = g.lengthOfLine(line);
    if (de >= total) {
        e = line.last();
        result.length = total - ds;
        de = total;
    }
    // The end stays and the start moves back. If a metre were 5 pixels, ds = 98 and de = 99 would
    // give location 94 and length 5.
    if (de - ds < oneMetre) {
        ds = de - oneMetre;
        result.location = ds;
        result.length = oneMetre;
        QPointF again;
        int k = -1;
        if (g.getPointAndIndexByPointAndDist(line.first(), result.location, line, again, k))
            s = again;
    }
    // Comes last, so the start of the line wins over the minimum length: with a metre of 5 pixels
    // and de = 3, ds becomes -2 and the zone ends up as 0 to 3.
    if (ds < 0) {
        result.location = 0;
        result.length = de;
        s = line.first();
    }
    result.start = s;
    result.end = e;
    return result;
}

// Runs forward along the left border and back along the right one, so the polygon does not cross
// itself between the borders. The segment indexes come from the right border and are used for the
// left one too, which is why point n of one border must lie opposite point n of the other. With i
// = 0 and k = 2 the order is a1, L1, L2, a2, b2, R2, R1, b1; when both feet share a segment, only
// the four feet remain.
QPolygonF outline(const QList<QPointF>& left, const QList<QPointF>& right, QPointF ps, QPointF pe)
{
    QPolygonF polygon;
    if (left.size() < 2 || right.size() < 2)
        return polygon;
    const GeometryTools& g = tools();
    QPointF a1, b1, a2, b2;
    int ia1 = -1, i = -1, ia2 = -1, k = -1;
    g.getNearestProofFromPointToPoints(ps, left, a1, ia1, 0);
    g.getNearestProofFromPointToPoints(ps, right, b1, i, 0);
    g.getNearestProofFromPointToPoints(pe, left, a2, ia2, 0);
    g.getNearestProofFromPointToPoints(pe, right, b2, k, 0);
    polygon << a1;
    for (int n = i + 1; n <= k && n < left.size(); ++n)
        if (n >= 0)
            polygon << left.at(n);
    polygon << a2 << b2;
    for (int n = std::min(k, int(right.size()) - 1); n >= i + 1 && n >= 0; --n)
        polygon << right.at(n);
    polygon << b1;
    return polygon;
}

QPolygonF linkOutline(GLink* link, const QList<ZoneLane*>& lanes, QPointF ps, QPointF pe)
{
    if (!link || lanes.isEmpty())
        return {};
    GLane* first = laneByNumber(link, lanes.first()->laneNumber);
    GLane* last = laneByNumber(link, lanes.last()->laneNumber);
    if (!first || !last)
        return {};
    // Entries run from right to left, so the last lane supplies the left border and the first lane
    // the right one.
    return outline(last->leftBreakPoints(), first->rightBreakPoints(), ps, pe);
}

bool borderLines3D(ISection* section, const QList<ZoneLane*>& lanes, QList<QVector3D>& centre, QList<QVector3D>& left,
                   QList<QVector3D>& right)
{
    if (lanes.isEmpty())
        return false;
    if (GLink* link = asLink(section)) {
        const int n = lanes.size();
        GLane* middle = laneByNumber(link, lanes.at(n / 2)->laneNumber);
        GLane* leftLane = laneByNumber(link, lanes.last()->laneNumber);
        GLane* rightLane = laneByNumber(link, lanes.first()->laneNumber);
        // All three lanes are checked before the first assignment, so a failure leaves the
        // caller's lists untouched.
        if (!middle || !leftLane || !rightLane)
            return false;
        centre = n % 2 == 1 ? middle->centerBreakPoint3Ds() : middle->rightBreakPoint3Ds();
        left = leftLane->leftBreakPoint3Ds();
        right = rightLane->rightBreakPoint3Ds();
        return true;
    }
    if (GConnector* connector = asConnector(section)) {
        // Only the first entry counts on a connector; further entries do not widen the zone.
        GLaneConnector* lc = laneConnectorByNumbers(connector, lanes.first()->laneNumber, lanes.first()->toLaneNumber);
        if (!lc)
            return false;
        centre = lc->centerBreakPoint3Ds();
        left = lc->leftBreakPoint3Ds();
        right = lc->rightBreakPoint3Ds();
        return true;
    }
    return false;
}

QList<QPointF> to2D(const QList<QVector3D>& points)
{
    QList<QPointF> result;
    result.reserve(points.size());
    for (const QVector3D& p : points)
        result.append(p.toPointF());
    return result;
}

bool borderLines2D(ISection* section, const QList<ZoneLane*>& lanes, QList<QPointF>& centre, QList<QPointF>& left,
                   QList<QPointF>& right)
{
    // Local lists keep the caller's lists unchanged when the 3D lookup fails.
    QList<QVector3D> c, l, r;
    if (!borderLines3D(section, lanes, c, l, r))
        return false;
    centre = to2D(c);
    left = to2D(l);
    right = to2D(r);
    return true;
}

GeometryBaseInfo mesh(const QList<QVector3D>& centre, const QList<QVector3D>& left, const QList<QVector3D>& right,
                      double fromDist, double toDist)
{
    GeometryBaseInfo info;
    QList<QVector3D> l, r;
    tools().calcSegmmentByCenterLineBorderLineAndDist(centre, left, right, fromDist, toDist, l, r);
    // The two cut borders may differ in length; only points that have a partner are used.
    const int m = std::min(l.size(), r.size());
    for (int k = 0; k < m; ++k) {
        QVector3D a = l.at(k), b = r.at(k);
        a.setY(a.y() + 0.001f);
        b.setY(b.y() + 0.001f);
        info.vertexes << a << b;
    }
    // Each pair of neighbouring rows gives two triangles. Three rows make vertexes 0..5 and the
    // triangles (0,1,2), (1,2,3), (2,3,4) and (3,4,5). The indexes travel as floats in a
    // QVector3D.
    for (int k = 0; k + 1 < m; ++k) {
        info.triangles << QVector3D(2 * k, 2 * k + 1, 2 * k + 2);
        info.triangles << QVector3D(2 * k + 1, 2 * k + 2, 2 * k + 3);
    }
    return info;
}

bool pointAt(const QList<QVector3D>& line, double dist, QVector3D& point, int& segment)
{
    // Both outputs are reset before the empty check, so a caller that ignores the result does not
    // read stale values.
    point = QVector3D();
    segment = -1;
    if (line.isEmpty())
        return false;
    return tools().getVect3DAndIndexByPointAndDist(line.first(), dist, line, point, segment);
}

QList<QVector3D> cones(const QList<QVector3D>& centre, const QList<QVector3D>& left, const QList<QVector3D>& right,
                       double location, double length, const ConeSides& sides)
{
    QList<QVector3D> result;
    const double step = NetUnits::metresToPixels(2.0);
    // Rounds down: a 7 m zone gets rows at 0, 2 and 4 m, and one shorter than 2 m gets no cones.
    const int count = int(std::floor(length / step));
    // The result of pointAt is ignored on purpose of count: a point is appended for each request,
    // so the number of cones depends only on the length and the sides.
    auto placeOn = [&result](const QList<QVector3D>& line, double d) {
        QVector3D p;
        int segment = -1;
        pointAt(line, d, p, segment);
        result.append(p);
    };
    for (int i = 0; i < count; ++i) {
        const double d = location + i * step;
        if (i == 0)
            placeOn(centre, d);
        // A side gets cones only where another lane lies beyond it. On a link with four lanes, a
        // zone on lanes 1..2 gets both sides, while one on lanes 0..3 gets just the centre cone at
        // its start.
        if (sides.firstLaneNumber > 0)
            placeOn(right, d);
        if (sides.onConnector || sides.lastLaneNumber < sides.linkLaneCount - 1)
            placeOn(left, d);
    }
    return result;
}

QVector3D writtenOrientation(const QVector3D& a, const QVector3D& b)
{
    return tools().toThreeV3(tools().calcEuler(a, b));
}

QJsonObject vectorJson(const QVector3D& v)
{
    return QJsonObject{{"x", double(v.x())}, {"y", double(v.z())}, {"z", double(v.y())}};
}

QJsonObject flatJson(const FlatZone& zone)
{
    const double scale = NetUnits::scale();
    QJsonObject object;
    object.insert("id", QString::number(zone.id));
    object.insert("roadid", QString::number(zone.roadId));
    // Six significant digits: 1234567 would be written as 1.23457e+06. The distance also passes
    // through single precision first.
    object.insert("distance", QString::number(double(float(zone.distancePixels)) * scale, 'g', 6));
    object.insert("roadtype", zone.onLink ? QStringLiteral("L") : QStringLiteral("C"));
    object.insert("length", QString::number(zone.length * scale, 'g', 6));
    // The factor 3.6 turns metres per second into kilometres per hour. With a scale of 0.5, a
    // limit of 20 is written as 36.
    if (zone.limitSpeed >= 0)
        object.insert("limitSpeed", QString::number(zone.limitSpeed * scale * 3.6, 'g', 6));
    object.insert("pointCnt", QString::number(zone.outline.size()));
    QJsonArray points;
    // Unlike the distance and length, the points are written without the scale.
    for (const QPointF& p : zone.outline)
        points.append(QJsonObject{{"x", QString::number(p.x(), 'f', 4)}, {"y", QString::number(p.y(), 'f', 4)}});
    object.insert("pointArray", points);
    // Integer division drops the remainder, so 1999 ms is written as 1.
    object.insert("time", QString::number(zone.timeMs / 1000));
    return object;
}

double zOfMiddle(const QVector3D& a, const QVector3D& b, const QPointF& p)
{
    const double whole = QLineF(a.toPointF(), b.toPointF()).length();
    if (whole <= 0)
        return a.z();
    // Linear in the distance from a: heights 2 and 6 over a length of 10 give 4 at distance 5. The
    // ratio is not clamped, so a point farther away than b continues the slope.
    return a.z() + (b.z() - a.z()) * QLineF(a.toPointF(), p).length() / whole;
}

QList<QVector3D> v3sOfMiddle(const QVector3D& a, const QVector3D& b, const QList<QPointF>& points)
{
    QList<QVector3D> result;
    result.reserve(points.size());
    for (const QPointF& p : points)
        result.append(QVector3D(float(p.x()), float(p.y()), float(zOfMiddle(a, b, p))));
    return result;
}

double eulerOfZ(const QVector3D& a, const QVector3D& b)
{
    const QVector3D d = b - a;
    const double len = d.length();
    if (len <= 0)
        return 0;
    const double cross = QVector3D::crossProduct(QVector3D(0, 0, 1), d).length();
    // The cross product with the vertical has the length of d's horizontal part, so the ratio is
    // the cosine of the slope. For d = (3, 0, 4) it is 3 / 5, about 53.13 degrees. Climbing and
    // falling lines give the same value. The min keeps rounding from pushing the ratio above 1,
    // where acos returns NaN.
    return std::acos(std::min(1.0, cross / len)) * 57.29578;
}

QPointF polygonCentroid(const QPolygonF& polygon)
{
    const int n = polygon.size();
    if (n == 0)
        return {};
    double s = 0, cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF& p = polygon.at(i);
        const QPointF& q = polygon.at((i + 1) % n);
        const double cross = p.x() * q.y() - q.x() * p.y();
        s += cross;
        cx += (p.x() + q.x()) * cross;
        cy += (p.y() + q.y()) * cross;
    }
    // Without area the division below would fail, as for points on one straight line, so their
    // mean is used.
    if (std::abs(s) < 1e-12) {
        QPointF mean;
        for (const QPointF& p : polygon)
            mean += p;
        return mean / n;
    }
    // s is twice the signed area, hence 3 * s; the sign cancels, so either winding works. A square
    // from (0,0) to (2,2) gives s = 8 and cx = 24, so x = 24 / 24 = 1.
    return QPointF(cx / (3 * s), cy / (3 * s));
}

void drawLabel(QPainter* painter, const QList<QPointF>& line, double dist, const QString& text, double pointSize,
               const QColor& colour)
{
    // Written as !(pointSize > 0) so that NaN is rejected along with zero and negative sizes.
    if (!painter || line.size() < 2 || text.isEmpty() || !(pointSize > 0))
        return;
    QPointF anchor;
    int q = -1;
    // The label is turned along the segment q to q + 1, so both indexes must exist on the line.
    if (!tools().getPointAndIndexByPointAndDist(line.first(), dist, line, anchor, q) || q < 0 || q + 1 >= line.size())
        return;
    QFont font(QStringLiteral("宋体"));
    font.setWeight(75);
    font.setPointSizeF(pointSize);
    ItemPainting::drawUprightText(painter, anchor, line.at(q), line.at(q + 1), text, font, colour);
}

} // namespace ZoneGeometry
