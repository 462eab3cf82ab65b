// Offsets, border lines, stretch outlines, connector curves, crossings, bearings, squares and
// height profiles.
#include "GeometryInternal.h"
#include "GeometryTools.h"

#include <QLineF>
#include <QVarLengthArray>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "KovaGlobalNumeric.h"
#include "NetUnits.h"

using GeometryInternal::kEps;
using GeometryInternal::length;

namespace {

// Offset of an end point of p1->p2 by d along its right-hand normal (horizontal segments by
// y alone, two equal points by -d in y).
QPointF endOffset(QPointF p1, QPointF p2, double d)
{
    if (std::fabs(p1.y() - p2.y()) < kEps)
        return QPointF(0, p2.x() > p1.x() ? d : -d);
    const double m = (p1.x() - p2.x()) / (p1.y() - p2.y());
    const double s = std::sqrt(m * m + 1);
    if (p1.y() > p2.y())
        return QPointF(d / s, -m * d / s);
    return QPointF(-d / s, m * d / s);
}

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Unit right-hand normal (-dy, dx)/|d| of from->to, or (0, 0) for a segment without length.
QPointF rightNormal(const QPointF& from, const QPointF& to)
{
    const QPointF v = to - from;
    const double len = std::hypot(v.x(), v.y());
    if (len <= kEps)
        return QPointF(0, 0);
    return QPointF(-v.y() / len, v.x() / len);
}

// The joint where the parallels at d to the right of p0->p1 and p1->p2 meet, computed from the
// segments' directions (used at joints next to a vertical or zero-length segment, where the
// slope form breaks down). Parallel segments (straight on, reversal) give p1 shifted along
// the first segment's normal; a zero-length segment takes the other segment's normal.
QPointF vectorMiter(const QPointF& p0, const QPointF& p1, const QPointF& p2, double d)
{
    const QPointF n1 = rightNormal(p0, p1);
    const QPointF n2 = rightNormal(p1, p2);
    const bool noFirst = n1.isNull();
    const bool noSecond = n2.isNull();
    if (noFirst && noSecond)
        return p1 + QPointF(0, -d); // as an end offset of two equal points
    if (noFirst)
        return p1 + n2 * d;
    if (noSecond)
        return p1 + n1 * d;
    const QPointF v1 = p1 - p0;
    const QPointF v2 = p2 - p1;
    const double denom = cross(v1, v2);
    if (std::fabs(denom) <= kEps * std::hypot(v1.x(), v1.y()) * std::hypot(v2.x(), v2.y()))
        return p1 + n1 * d;
    // p1 + d*n1 + s*v1 lies on the second parallel p1 + d*n2 + t*v2.
    const double s = cross((n2 - n1) * d, v2) / denom;
    return p1 + n1 * d + v1 * s;
}

} // namespace

QPointF GeometryTools::originOffsetPoint(QPointF p1, QPointF p2, double dist) const
{
    return p1 + endOffset(p1, p2, dist);
}

QPointF GeometryTools::destOffsetPoint(QPointF p1, QPointF p2, double dist) const
{
    return p2 + endOffset(p1, p2, dist);
}

QPointF GeometryTools::borderlineBreakPoint(QPointF p0, QPointF p1, QPointF p2, double dist) const
{
    if (p0.x() - p1.x() > kEps && p1.x() - p2.x() > kEps) {
        std::swap(p0, p2);
        dist = -dist;
    }
    // Next to a vertical segment the joint is the true miter too, so that the border stays
    // parallel to both segments.
    if (std::fabs(p1.x() - p0.x()) < kEps || std::fabs(p2.x() - p1.x()) < kEps)
        return vectorMiter(p0, p1, p2, dist);

    const double k1 = GetSlopeByTwoPoint(p0, p1);
    const double k2 = GetSlopeByTwoPoint(p1, p2);
    if (std::fabs(k1 - k2) >= kEps) {
        const double u = std::sqrt(k2 * k2 + 1);
        const double w = std::sqrt(k1 * k1 + 1);
        double x;
        double y;
        if (p0.x() > p1.x()) {
            x = p1.x() + (u + w) * dist / (k1 - k2);
            y = p1.y() + k2 * (x - p1.x()) + u * dist;
        } else if (p1.x() > p2.x()) {
            x = p1.x() - (u + w) * dist / (k1 - k2);
            y = p1.y() + k2 * (x - p1.x()) - u * dist;
        } else {
            x = p1.x() + (u - w) * dist / (k1 - k2);
            y = p1.y() + k1 * (x - p1.x()) + w * dist;
        }
        return QPointF(x, y);
    }
    // Straight on or a reversal: p1 shifted along the first segment's normal.
    if (std::fabs(p0.y() - p1.y()) < kEps)
        return QPointF(p1.x(), p0.x() < p1.x() ? p1.y() + dist : p1.y() - dist);
    const double m = (p0.x() - p1.x()) / (p0.y() - p1.y());
    const double s = std::sqrt(m * m + 1);
    if (p0.y() > p1.y())
        return QPointF(p1.x() + dist / s, p1.y() - m * dist / s);
    return QPointF(p1.x() - dist / s, p1.y() + m * dist / s);
}

void GeometryTools::borderlineBreakPoints(const QList<QPointF>& centerLine, double dist, QList<QPointF>& out) const
{
    const int n = centerLine.size();
    if (n < 2)
        return;
    out.append(originOffsetPoint(centerLine.at(0), centerLine.at(1), dist));
    for (int i = 1; i + 1 < n; ++i)
        out.append(borderlineBreakPoint(centerLine.at(i - 1), centerLine.at(i), centerLine.at(i + 1), dist));
    out.append(destOffsetPoint(centerLine.at(n - 2), centerLine.at(n - 1), dist));
}

QVector<QPointF> GeometryTools::getVectorByCenterLineBorderLineAndDist(const QList<QPointF>& centerLine,
                                                                       const QList<QPointF>& border1,
                                                                       const QList<QPointF>& border2, double fromDist,
                                                                       double toDist) const
{
    QVector<QPointF> outline;
    if (centerLine.size() < 2 || border1.isEmpty() || border2.isEmpty())
        return outline;
    QPointF s;
    int si = -1;
    if (!getPointAndIndexByPointAndDist(centerLine.first(), fromDist, centerLine, s, si)) {
        s = centerLine.first();
        si = 0;
    }
    QPointF e;
    int ei = -1;
    if (!getPointAndIndexByPointAndDist(centerLine.first(), toDist, centerLine, e, ei)) {
        e = centerLine.last();
        ei = centerLine.size() - 1;
    }
    QPointF s1, e1, s2, e2;
    int index = -1;
    getNearestProofFromPointToPoints(s, border1, s1, index, 0);
    getNearestProofFromPointToPoints(e, border1, e1, index, 0);
    getNearestProofFromPointToPoints(s, border2, s2, index, 0);
    getNearestProofFromPointToPoints(e, border2, e2, index, 0);

    // The borders are indexed like the centre line; indices they lack are left out.
    outline.append(s1);
    for (int j = si + 1; j <= ei; ++j)
        if (j < border1.size())
            outline.append(border1.at(j));
    outline.append(e1);
    outline.append(e2);
    for (int j = ei; j >= si + 1; --j)
        if (j < border2.size())
            outline.append(border2.at(j));
    outline.append(s2);
    outline.append(s1);
    return outline;
}

double GeometryTools::curvePrecision(double minDist)
{
    const double floor = kMinCurvePrecisionMetres / NetUnits::scale();
    if (!(minDist >= floor)) // also NaN
        return floor;
    return minDist;
}

namespace {

// The cutting works on contiguous points: a corner cut inserts a point in the middle, which in
// a QList of points costs a heap block per point and a shift of the pointer array. The
// arithmetic and its order are those of the lists the callers hand in (bit-identical results).
using Points = QVector<QPointF>;

bool anyNaN(const Points& points, int count)
{
    for (int i = 0; i < count && i < points.size(); ++i)
        if (std::isnan(points.at(i).x()) || std::isnan(points.at(i).y()))
            return true;
    return false;
}

// Angle between the legs ab and bc folded into [0, 90] degrees (0: straight on).
double foldedTurn(const QPointF& a, const QPointF& b, const QPointF& c)
{
    double g = std::fabs(QLineF(a, b).angle() - QLineF(b, c).angle());
    if (g > 180)
        g = 360 - g;
    if (g > 90)
        g = 180 - g;
    return g;
}

// Cuts the corner at l: B becomes A' (2/3 along AB) followed by B' (1/3 along BC).
void cutCorner(Points& points, int l)
{
    const QPointF a = points.at(l - 1);
    const QPointF b = points.at(l);
    const QPointF c = points.at(l + 1);
    points[l] = a + (b - a) * (2.0 / 3.0);
    points.insert(l + 1, b + (c - b) / 3.0);
}

// The corner cutting of curvature(points, minDist), minDist already raised to its floor.
void cutByPrecision(Points& points, double minDist)
{
    if (points.size() < 4)
        return;
    const double angleUnit = 0.1 / NetUnits::scale(); // 0.1 m in pixels
    bool cutInPass = true;
    while (cutInPass) {
        cutInPass = false;
        if (anyNaN(points, 4))
            return;
        const int count = points.size();
        for (int l = count - 2; l >= 1; --l) {
            const QPointF a = points.at(l - 1);
            const QPointF b = points.at(l);
            const QPointF c = points.at(l + 1);
            if (length(a, b) < minDist && length(b, c) < minDist)
                continue;
            const QPointF a2 = a + (b - a) * (2.0 / 3.0);
            const QPointF b2 = b + (c - b) / 3.0;
            const double f = length(a2, b2);
            const double g = foldedTurn(a, b, c);
            const bool sharpEnough = g > 0 && f > angleUnit * (90.0 / g);
            if (f > minDist || sharpEnough || cutInPass) {
                cutCorner(points, l);
                cutInPass = true;
            }
        }
    }
}

// The corner cutting of curvature2(points, count).
void cutToCount(Points& points, int count)
{
    if (points.size() < 3)
        return;
    count = std::min(count, GeometryTools::kMaxCurvePoints);
    if (count > points.size())
        points.reserve(count);
    while (points.size() < count) {
        for (int l = points.size() - 2; l >= 1; --l) {
            cutCorner(points, l);
            if (points.size() >= count)
                return;
        }
    }
}

Points contiguous(const QList<QPointF>& points)
{
    Points out;
    out.reserve(points.size());
    for (const QPointF& p : points)
        out.append(p);
    return out;
}

void appendTo(QList<QPointF>& out, const Points& points)
{
    out.reserve(out.size() + points.size());
    for (const QPointF& p : points)
        out.append(p);
}

} // namespace

void GeometryTools::curvature(QList<QPointF>& points, double minDist) const
{
    if (points.size() < 4)
        return;
    Points work = contiguous(points);
    cutByPrecision(work, curvePrecision(minDist));
    points.clear();
    appendTo(points, work);
}

bool GeometryTools::curveControlPoints(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b,
                                       QList<QPointF>& out, QVector<QPointF>& controls) const
{
    for (const QPointF& p : {p1, p2, p3, p4})
        if (std::isnan(p.x()) || std::isnan(p.y()))
            return false;
    const double tiny = 1e-6 / NetUnits::scale(); // a millionth of a metre
    const double arriving = length(p1, p2);
    const double leaving = length(p3, p4);
    if (arriving < tiny || leaving < tiny) {
        out.append(p2);
        out.append(p3);
        return false;
    }
    const QPointF c1 = p2 + (p2 - p1) * (a / arriving);
    const QPointF c2 = p3 + (p3 - p4) * (b / leaving);
    controls.clear();
    controls.reserve(4);
    controls << p2 << c1 << c2 << p3;
    return true;
}

void GeometryTools::curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, QList<QPointF>& out,
                              double minDist) const
{
    curvature(p1, p2, p3, p4, a, a, out, minDist);
}

void GeometryTools::curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QList<QPointF>& out,
                              double minDist) const
{
    Points controls;
    if (!curveControlPoints(p1, p2, p3, p4, a, b, out, controls))
        return;
    cutByPrecision(controls, curvePrecision(minDist));
    appendTo(out, controls);
}

void GeometryTools::curvature(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QVector<QPointF>& out,
                              double minDist) const
{
    Points controls;
    QList<QPointF> ends;
    if (!curveControlPoints(p1, p2, p3, p4, a, b, ends, controls)) {
        out.append(ends.toVector());
        return;
    }
    cutByPrecision(controls, curvePrecision(minDist));
    out += controls;
}

void GeometryTools::curvature2(QList<QPointF>& points, int count) const
{
    if (points.size() < 3 || std::min(count, kMaxCurvePoints) <= points.size())
        return;
    Points work = contiguous(points);
    cutToCount(work, count);
    points.clear();
    appendTo(points, work);
}

void GeometryTools::curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, QList<QPointF>& out,
                               int count) const
{
    curvature2(p1, p2, p3, p4, a, a, out, count);
}

void GeometryTools::curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b, QList<QPointF>& out,
                               int count) const
{
    Points controls;
    if (!curveControlPoints(p1, p2, p3, p4, a, b, out, controls))
        return;
    cutToCount(controls, count);
    appendTo(out, controls);
}

void GeometryTools::curvature2(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double a, double b,
                               QVector<QPointF>& out, int count) const
{
    Points controls;
    QList<QPointF> ends;
    if (!curveControlPoints(p1, p2, p3, p4, a, b, ends, controls)) {
        out.append(ends.toVector());
        return;
    }
    cutToCount(controls, count);
    out += controls;
}

bool GeometryTools::crossPointTwoLine(QPointF p1, QPointF p2, QPointF p3, QPointF p4, QPointF& out) const
{
    const bool firstVertical = KOVA_GLOBAL::isEqual(p1.x(), p2.x());
    const bool secondVertical = KOVA_GLOBAL::isEqual(p3.x(), p4.x());
    if (firstVertical && secondVertical)
        return false;
    if (firstVertical) {
        out = QPointF(p1.x(), p3.y() + (p4.y() - p3.y()) / (p4.x() - p3.x()) * (p1.x() - p3.x()));
        return true;
    }
    if (secondVertical) {
        out = QPointF(p3.x(), p1.y() + (p2.y() - p1.y()) / (p2.x() - p1.x()) * (p3.x() - p1.x()));
        return true;
    }
    const double k1 = (p2.y() - p1.y()) / (p2.x() - p1.x());
    const double k2 = (p4.y() - p3.y()) / (p4.x() - p3.x());
    if (KOVA_GLOBAL::isEqual(k1, k2))
        return false;
    const double x = (p3.y() - k2 * p3.x() + k1 * p1.x() - p1.y()) / (k1 - k2);
    out = QPointF(x, k1 * (x - p1.x()) + p1.y());
    return true;
}

namespace {

// The x-range within which a point can count as on segment p->q: each of isBetweenTwoPoint's
// three tests (vertical, horizontal, oblique) takes the point's x within 1e-6 of the segment's
// x-range. The range is widened by twice that, and by a few units in the last place of its bounds,
// so that the rounding of those tests and of the bounds themselves never puts an accepted point
// outside it. A bound that comes out NaN (infinite ends) fails every comparison, so its segment is
// never passed over; a segment with an undefined x accepts no point at all, so passing over it
// changes nothing.
struct XReach
{
    double lo;
    double hi;
};

inline double reachSlack(double x)
{
    return 2 * kEps + 4 * DBL_EPSILON * std::fabs(x);
}

inline XReach xReachOf(const QPointF& p, const QPointF& q)
{
    const double lo = std::min(p.x(), q.x());
    const double hi = std::max(p.x(), q.x());
    return {lo - reachSlack(lo), hi + reachSlack(hi)};
}

// Whether no point can count as on both segments: their x-ranges are apart.
inline bool apart(const XReach& r, const XReach& s)
{
    return r.hi < s.lo || s.hi < r.lo;
}

// The segment pairs in the plain i/j order; a pair whose x-ranges are apart holds no crossing
// that both on-segment tests accept, so it is passed over before its lines are crossed. The
// pairs that remain take exactly the plain loop's operations.
template <typename Points> QList<QPointF> crossingsOf(const GeometryTools& tools, const Points& a, const Points& b)
{
    QList<QPointF> crossings;
    if (a.size() < 2 || b.size() < 2)
        return crossings;
    // The reach of each segment of b, and of all of them (everything when one is undefined).
    QVarLengthArray<XReach, 64> reachB(b.size() - 1);
    XReach wholeB{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    bool undefined = false;
    for (int j = 0; j + 1 < b.size(); ++j) {
        const XReach r = xReachOf(b.at(j), b.at(j + 1));
        reachB[j] = r;
        undefined = undefined || !(r.lo <= r.hi);
        wholeB = {std::min(wholeB.lo, r.lo), std::max(wholeB.hi, r.hi)};
    }
    if (undefined)
        wholeB = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i + 1 < a.size(); ++i) {
        const XReach reachA = xReachOf(a.at(i), a.at(i + 1));
        if (apart(reachA, wholeB))
            continue;
        for (int j = 0; j + 1 < b.size(); ++j) {
            if (apart(reachA, reachB[j]))
                continue;
            QPointF c;
            if (tools.crossPointTwoLine(a.at(i), a.at(i + 1), b.at(j), b.at(j + 1), c) &&
                tools.isBetweenTwoPoint(c, a.at(i), a.at(i + 1)) && tools.isBetweenTwoPoint(c, b.at(j), b.at(j + 1)))
                crossings.append(c);
        }
    }
    return crossings;
}

} // namespace

QList<QPointF> GeometryTools::lPointTwoLine(const QList<QPointF>& a, const QList<QPointF>& b) const
{
    return crossingsOf(*this, a, b);
}

QList<QPointF> GeometryTools::lPointTwoLine(const QVector<QPointF>& a, const QVector<QPointF>& b) const
{
    return crossingsOf(*this, a, b);
}

double GeometryTools::calcRadian(const QPointF& from, const QPointF& to) const
{
    const double l = length(from, to);
    if (l <= 1e-4)
        return 0;
    // Clamped: rounding may carry the cosine a hair beyond 1 on axis-parallel directions.
    double theta = std::acos(std::clamp((from.y() - to.y()) / l, -1.0, 1.0));
    if (from.x() > to.x())
        theta = 2 * M_PI - theta;
    return theta;
}

double GeometryTools::calcAnge(const QPointF& from, const QPointF& to) const
{
    return calcRadian(from, to) * 180.0 / M_PI;
}

void GeometryTools::SquareVertexByCenterAndK(double cx, double cy, double side, double k, QPointF& c1, QPointF& c2,
                                             QPointF& c3, QPointF& c4, int direction) const
{
    const double h = side / 2;
    if (std::fabs(k) < 1e-9) {
        c1 = QPointF(cx - h, cy - h);
        c2 = QPointF(cx - h, cy + h);
        c3 = QPointF(cx + h, cy - h);
        c4 = QPointF(cx + h, cy + h);
        return;
    }
    if (std::fabs(k) > 1e11) {
        c1 = QPointF(cx - h, cy + h);
        c2 = QPointF(cx + h, cy + h);
        c3 = QPointF(cx - h, cy - h);
        c4 = QPointF(cx + h, cy - h);
        return;
    }
    double theta = std::atan(k);
    if (direction < 0)
        theta += M_PI;
    const double r = side * std::sqrt(2.0) / 2;
    auto corner = [&](double angle) { return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle)); };
    c1 = corner(theta + 3 * M_PI / 4);
    c2 = corner(theta + 5 * M_PI / 4);
    c3 = corner(theta + M_PI / 4);
    c4 = corner(theta - M_PI / 4);
}

void GeometryTools::SquareVertexByCenterAndK(QPointF center, double side, double k, QPointF& c1, QPointF& c2,
                                             QPointF& c3, QPointF& c4, int direction) const
{
    SquareVertexByCenterAndK(center.x(), center.y(), side, k, c1, c2, c3, c4, direction);
}

void GeometryTools::calcVecter3DListByPointList(const QList<QPointF>& points, double z0, double z1,
                                                QList<QVector3D>& out) const
{
    if (points.isEmpty())
        return;
    const double total = lengthOfLine(points);
    out.append(QVector3D(float(points.first().x()), float(points.first().y()), float(z0)));
    double along = 0;
    for (int j = 1; j + 1 < points.size(); ++j) {
        along += length(points.at(j - 1), points.at(j));
        // A line without length has no slope to follow: its inner points keep the start height.
        const double z = total > 0 ? z0 + (z1 - z0) * along / total : z0;
        out.append(QVector3D(float(points.at(j).x()), float(points.at(j).y()), float(z)));
    }
    out.append(QVector3D(float(points.last().x()), float(points.last().y()), float(z1)));
}
