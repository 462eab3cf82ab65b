// Points, segments, polylines, polygons and bounds.
#include "GeometryTools.h"
#include "GeometryInternal.h"

#include <QLineF>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

using GeometryInternal::kEps;
using GeometryInternal::length;

namespace {

// u lies between a and b (either order), with the 1e-6 slack.
bool between(double u, double a, double b)
{
    return (a - u >= -kEps && u - b >= -kEps) || (a - u <= kEps && u - b <= kEps);
}

const QList<QPointF>& orEmpty(const QList<QPointF>* points)
{
    static const QList<QPointF> empty;
    return points ? *points : empty;
}

// The offset between two points with its squared length, for comparisons of lengths that only
// need the comparison's outcome. The outcome comes from the squares when they are apart by far more
// than their rounding and that of hypot (a few units in the last place against a relative 1e-9),
// and from hypot itself otherwise, so it is always the outcome the comparison of the hypot values
// would give; a length that is kept is still taken from hypot.
struct Offset
{
    double dx;
    double dy;
    double square;
};

constexpr double kSquareSlack = 1e-9;
// Squares between these bounds have lost no digits to underflow or overflow.
constexpr double kSquareLowest = 1e-280;
constexpr double kSquareHighest = 1e280;

inline Offset offsetOf(const QPointF& a, const QPointF& b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return {dx, dy, dx * dx + dy * dy};
}

// length(a, b) for the offset that offsetOf(a, b) gave.
inline double lengthOf(const Offset& o)
{
    return GeometryInternal::planarLength(o.dx, o.dy);
}

inline bool squareIsWhole(double square)
{
    return square >= kSquareLowest && square <= kSquareHighest;
}

// lengthOf(a) < lengthOf(b).
inline bool shorter(const Offset& a, const Offset& b)
{
    if (squareIsWhole(a.square) && squareIsWhole(b.square)) {
        if (a.square < b.square * (1 - kSquareSlack))
            return true;
        if (b.square < a.square * (1 - kSquareSlack))
            return false;
    }
    return lengthOf(a) < lengthOf(b);
}

// compare(lengthOf(o), limit) for a positive limit of ordinary size, compare being < or <=. A
// square lowered by underflow belongs to a length far below any such limit, and an overflowing one
// to a length far above.
template <class Compare> inline bool comparedWithLimit(const Offset& o, double limit, Compare compare)
{
    const double bound = limit * limit;
    if (o.square < bound * (1 - kSquareSlack))
        return true;
    if (o.square > bound * (1 + kSquareSlack))
        return false;
    return compare(lengthOf(o), limit);
}

inline bool shorterThan(const Offset& o, double limit)
{
    return comparedWithLimit(o, limit, std::less<double>());
}

inline bool notLongerThan(const Offset& o, double limit)
{
    return comparedWithLimit(o, limit, std::less_equal<double>());
}

} // namespace

GeometryTools::~GeometryTools() = default;

double GeometryTools::distanceTwoPoint(const QPointF& a, const QPointF& b) const
{
    return length(a, b);
}

double GeometryTools::GetSlopeByTwoPoint(double x1, double y1, double x2, double y2) const
{
    double dx = x1 - x2;
    if (std::fabs(dx) < kEps)
        dx = kEps;
    return (y1 - y2) / dx;
}

double GeometryTools::GetSlopeByTwoPoint(const QPointF& p1, const QPointF& p2) const
{
    return GetSlopeByTwoPoint(p1.x(), p1.y(), p2.x(), p2.y());
}

namespace {

// Foot of p on the infinite line ab, in the slope form for every line, vertical ones included
// (their slope becomes very large). Kept inline for the searches' inner loops.
Q_ALWAYS_INLINE QPointF footOnLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    double dx = b.x() - a.x();
    if (std::fabs(dx) < kEps)
        dx = kEps;
    const double k = (b.y() - a.y()) / dx;
    const double x = (k * p.y() + p.x() + k * k * a.x() - k * a.y()) / (k * k + 1);
    const double y = k * (x - a.x()) + a.y();
    return QPointF(x, y);
}

} // namespace

QPointF GeometryTools::getProofByThreePoint(const QPointF& p, const QPointF& a, const QPointF& b)
{
    return footOnLine(p, a, b);
}

double GeometryTools::distToTwoPoint(const QPointF& p, const QPointF& a, const QPointF& b) const
{
    return length(p, getProofByThreePoint(p, a, b));
}

bool GeometryTools::isBetweenTwoPoint(QPointF p, QPointF a, QPointF b) const
{
    if (std::fabs(a.x() - b.x()) < kEps)
        return std::fabs(p.x() - a.x()) <= kEps && between(p.y(), a.y(), b.y());
    if (std::fabs(a.y() - b.y()) < kEps)
        return std::fabs(p.y() - a.y()) <= kEps && between(p.x(), a.x(), b.x());
    return notLongerThan(offsetOf(p, footOnLine(p, a, b)), kOnLineEpsilon) && between(p.x(), a.x(), b.x());
}

namespace {

// Whether the foot f of a point on line ab lies within segment ab (the test shared by the
// nearest-point search and the polygon distance).
bool footWithinSegment(const QPointF& f, const QPointF& a, const QPointF& b)
{
    if (std::fabs(a.x() - b.x()) < kEps)
        return std::fabs(f.x() - a.x()) <= kEps && between(f.y(), a.y(), b.y());
    if (std::fabs(a.y() - b.y()) < kEps)
        return std::fabs(f.y() - a.y()) <= kEps && between(f.x(), a.x(), b.x());
    return notLongerThan(offsetOf(f, footOnLine(f, a, b)), GeometryTools::kOnLineEpsilon) &&
           between(f.x(), a.x(), b.x());
}

// Nearest point of segment ab to p: the foot when it lies within, else the end nearer to the foot.
QPointF nearestOnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF f = footOnLine(p, a, b);
    if (footWithinSegment(f, a, b))
        return f;
    return shorter(offsetOf(a, f), offsetOf(b, f)) ? a : b;
}

// The polyline bodies below serve the list and the vector forms alike (one body, the same answers).
template <typename Points>
void nearestOnPolyline(QPointF p, const Points& points, QPointF& outPoint, int& outIndex, int start)
{
    const int n = points.size();
    const int last = n - 1;
    // The best distance so far is length(p, bestPoint), or kFarAway before any segment is taken;
    // only its comparisons are used, so it is kept as the offset.
    Offset best{0, 0, 0};
    QPointF bestPoint(0, 0);
    int bestIndex = -1;
    // Takes segment i when it is strictly nearer than the best so far.
    auto consider = [&](int i) {
        const QPointF c = nearestOnSegment(p, points.at(i), points.at(i + 1));
        const Offset d = offsetOf(p, c);
        if (bestIndex < 0 ? shorterThan(d, GeometryTools::kFarAway) : shorter(d, best)) {
            best = d;
            bestPoint = c;
            bestIndex = i;
            return true;
        }
        return false;
    };

    if (start >= n)
        start = last;
    if (start <= 0) {
        for (int i = 0; i < last; ++i)
            consider(i);
    } else {
        if (start != last) {
            for (int i = start; i < last; ++i)
                if (!consider(i))
                    break;
        }
        for (int i = start - 1; i >= 0; --i)
            if (!consider(i))
                break;
    }
    outPoint = bestPoint;
    outIndex = bestIndex;
}

} // namespace

void GeometryTools::getNearestProofFromPointToPoints(QPointF p, const QList<QPointF>& points, QPointF& outPoint,
                                                     int& outIndex, int start) const
{
    nearestOnPolyline(p, points, outPoint, outIndex, start);
}

void GeometryTools::getNearestProofFromPointToPoints(QPointF p, const QVector<QPointF>& points, QPointF& outPoint,
                                                     int& outIndex, int start) const
{
    nearestOnPolyline(p, points, outPoint, outIndex, start);
}

void GeometryTools::getNearestProofFromPointToPoints(QPointF p, const QList<QPointF>* points, QPointF& outPoint,
                                                     int& outIndex, int start) const
{
    getNearestProofFromPointToPoints(p, orEmpty(points), outPoint, outIndex, start);
}

namespace {

// First segment i (from 0) holding p, or -1.
template <typename Points> int firstSegmentHolding(const GeometryTools& tools, const QPointF& p, const Points& points)
{
    for (int i = 0; i + 1 < points.size(); ++i)
        if (tools.isBetweenTwoPoint(p, points.at(i), points.at(i + 1)))
            return i;
    return -1;
}

template <typename Points>
double distToFirstOf(const GeometryTools& tools, const QPointF& p, const Points& points, int& outIndex)
{
    outIndex = firstSegmentHolding(tools, p, points);
    if (outIndex < 0)
        return -1;
    double dist = length(p, points.at(outIndex));
    for (int j = 0; j < outIndex; ++j)
        dist += length(points.at(j), points.at(j + 1));
    return dist;
}

template <typename Points>
double distToLastOf(const GeometryTools& tools, const QPointF& p, const Points& points, int& outIndex)
{
    outIndex = firstSegmentHolding(tools, p, points);
    if (outIndex < 0)
        return -1;
    double dist = length(p, points.at(outIndex + 1));
    for (int j = outIndex + 1; j + 1 < points.size(); ++j)
        dist += length(points.at(j), points.at(j + 1));
    return dist;
}

template <typename Points>
bool pointAfter(const GeometryTools& tools, QPointF p, double dist, const Points& points, QPointF& outPoint,
                int& outIndex)
{
    outIndex = -1;
    const int i = firstSegmentHolding(tools, p, points);
    if (i < 0)
        return false;
    const QPointF next = points.at(i + 1);
    const double a = length(p, next);
    if (dist <= a) {
        const double t = a <= kEps ? 1.0 : dist / a;
        outPoint = p + (next - p) * t;
        outIndex = i;
        return true;
    }
    double acc = a;
    for (int j = i + 1; j + 1 < points.size(); ++j) {
        const QPointF from = points.at(j);
        const QPointF to = points.at(j + 1);
        const double e = length(from, to);
        if (dist <= acc + e) {
            // A zero-length segment gives its end point instead of dividing by its length.
            const double t = e <= kEps ? 1.0 : (dist - acc) / e;
            outPoint = from + (to - from) * t;
            outIndex = j;
            return true;
        }
        acc += e;
    }
    return false;
}

template <typename Points>
bool point3DAfter(const GeometryTools& tools, QVector3D p, double dist, const Points& points, QVector3D& outPoint,
                  int& outIndex)
{
    QList<QPointF> flat;
    flat.reserve(points.size());
    for (const QVector3D& v : points)
        flat.append(QPointF(v.x(), v.y()));
    QPointF q;
    if (!pointAfter(tools, QPointF(p.x(), p.y()), dist, flat, q, outIndex)) {
        outIndex = -1;
        return false;
    }
    const QVector3D& a = points.at(outIndex);
    const QVector3D& b = points.at(outIndex + 1);
    const double segment = length(flat.at(outIndex), flat.at(outIndex + 1));
    // On a segment without 2D length the point found is its end: take the end's height.
    const double z = segment <= kEps
                         ? double(b.z())
                         : double(a.z()) + (double(b.z()) - double(a.z())) * length(q, flat.at(outIndex)) / segment;
    outPoint = QVector3D(float(q.x()), float(q.y()), float(z));
    return true;
}

} // namespace

double GeometryTools::distToFirstPoint(const QPointF& p, const QList<QPointF>& points, int& outIndex) const
{
    return distToFirstOf(*this, p, points, outIndex);
}

double GeometryTools::distToFirstPoint(const QPointF& p, const QVector<QPointF>& points, int& outIndex) const
{
    return distToFirstOf(*this, p, points, outIndex);
}

double GeometryTools::distToFirstPoint(const QPointF& p, const QList<QPointF>& points) const
{
    int index = -1;
    return distToFirstPoint(p, points, index);
}

double GeometryTools::distToFirstPoint(const QPointF& p, const QVector<QPointF>& points) const
{
    int index = -1;
    return distToFirstPoint(p, points, index);
}

double GeometryTools::distToFirstPoint(const QPointF& p, const QList<QPointF>* points, int& outIndex) const
{
    return distToFirstPoint(p, orEmpty(points), outIndex);
}

double GeometryTools::distToFirstPoint(const QPointF& p, const QList<QPointF>* points) const
{
    return distToFirstPoint(p, orEmpty(points));
}

double GeometryTools::distToLastPoint(const QPointF& p, const QList<QPointF>& points, int& outIndex) const
{
    return distToLastOf(*this, p, points, outIndex);
}

double GeometryTools::distToLastPoint(const QPointF& p, const QVector<QPointF>& points, int& outIndex) const
{
    return distToLastOf(*this, p, points, outIndex);
}

double GeometryTools::distToLastPoint(const QPointF& p, const QList<QPointF>& points) const
{
    int index = -1;
    return distToLastPoint(p, points, index);
}

double GeometryTools::distToLastPoint(const QPointF& p, const QList<QPointF>* points, int& outIndex) const
{
    return distToLastPoint(p, orEmpty(points), outIndex);
}

double GeometryTools::distToLastPoint(const QPointF& p, const QList<QPointF>* points) const
{
    return distToLastPoint(p, orEmpty(points));
}

bool GeometryTools::getPointAndIndexByPointAndDist(QPointF p, double dist, const QList<QPointF>& points,
                                                   QPointF& outPoint, int& outIndex) const
{
    return pointAfter(*this, p, dist, points, outPoint, outIndex);
}

bool GeometryTools::getPointAndIndexByPointAndDist(QPointF p, double dist, const QVector<QPointF>& points,
                                                   QPointF& outPoint, int& outIndex) const
{
    return pointAfter(*this, p, dist, points, outPoint, outIndex);
}

bool GeometryTools::getPointAndIndexByPointAndDist(QPointF p, double dist, const QList<QPointF>* points,
                                                   QPointF& outPoint, int& outIndex) const
{
    return getPointAndIndexByPointAndDist(p, dist, orEmpty(points), outPoint, outIndex);
}

bool GeometryTools::getVect3DAndIndexByPointAndDist(QVector3D p, double dist, const QList<QVector3D>& points,
                                                    QVector3D& outPoint, int& outIndex) const
{
    return point3DAfter(*this, p, dist, points, outPoint, outIndex);
}

bool GeometryTools::getVect3DAndIndexByPointAndDist(QVector3D p, double dist, const QVector<QVector3D>& points,
                                                    QVector3D& outPoint, int& outIndex) const
{
    return point3DAfter(*this, p, dist, points, outPoint, outIndex);
}

QPointF GeometryTools::pointOnLine(const QList<QPointF>& points, double dist) const
{
    if (points.size() < 2)
        return QPointF(0, 0);
    QPointF out;
    int index = -1;
    if (!getPointAndIndexByPointAndDist(points.first(), dist, points, out, index))
        return QPointF(0, 0);
    return out;
}

QPointF GeometryTools::pointOnLine(QPointF p1, QPointF p2, double dist) const
{
    if (p1 == p2)
        return p1;
    return p1 + (p2 - p1) * (dist / length(p1, p2));
}

double GeometryTools::lengthOfLine(const QList<QPointF>& points) const
{
    double total = 0;
    for (int i = 0; i + 1 < points.size(); ++i)
        total += length(points.at(i), points.at(i + 1));
    return total;
}

double GeometryTools::distToPolygon(const QPointF& p, const QPolygonF& polygon) const
{
    double best = DBL_MAX;
    const int n = polygon.size();
    for (int i = 0; i < n; ++i) {
        const QPointF a = polygon.at(i);
        const QPointF b = polygon.at((i + 1) % n);
        const QPointF f = getProofByThreePoint(p, a, b);
        const double d = footWithinSegment(f, a, b) ? length(p, f) : std::min(length(p, a), length(p, b));
        if (d < best)
            best = d;
    }
    return best;
}

double GeometryTools::distanceTwoPolygon(const QPolygonF* a, const QPolygonF* b) const
{
    double best = DBL_MAX;
    if (!a || !b)
        return best;
    for (const QPointF& v : *a)
        best = std::min(best, distToPolygon(v, *b));
    for (const QPointF& v : *b)
        best = std::min(best, distToPolygon(v, *a));
    return best;
}

void GeometryTools::GetMinMaxXYFromPointList(const QList<QPointF>& points, double& minX, double& minY, double& maxX,
                                             double& maxY) const
{
    for (const QPointF& p : points) {
        if (p.x() < minX)
            minX = p.x();
        if (p.y() < minY)
            minY = p.y();
        if (p.x() > maxX)
            maxX = p.x();
        if (p.y() > maxY)
            maxY = p.y();
    }
}
