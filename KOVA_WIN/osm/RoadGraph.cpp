/*
 * Keeps the derived values of road edges in step with their polylines and does the geometry for
 * shifting, splitting and shortening them. An edge works out its length and headings when built
 * and again after cutBack(), which goes through shorten() to split(). splitTwoWay() shifts one
 * centre line to both sides with offset() and builds two new edges from the results. The polyline
 * functions return new lines and leave their input as it was, and lines too short to work on are
 * refused with std::invalid_argument.
 */
#include "RoadGraph.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Marks a heading that does not exist and a split that hit a point exactly. NaN is unequal even to
// itself, so test for it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares the coordinates exactly, because QPointF's own == tolerates small differences and would
// treat a very short segment as having no direction.
bool isZeroSegment(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

} // namespace

RoadEdge::RoadEdge(QString id_, QString name_, QString highway_, QPolygonF geometry_, QString startNodeId_,
                   QString endNodeId_, bool isOneWay_, int numLanes_)
    : id(std::move(id_)), name(std::move(name_)), highway(std::move(highway_)), geometry(std::move(geometry_)),
      startNodeId(std::move(startNodeId_)), endNodeId(std::move(endNodeId_)), isOneWay(isOneWay_), numLanes(numLanes_),
      startHeading(kNaN), endHeading(kNaN)
{
    updateShape();
}

void RoadEdge::updateShape()
{
    length = roadgeo::polylineLength(geometry);
    // Reset first, so that no heading of an earlier geometry survives when the new one has no real
    // segment.
    startHeading = endHeading = kNaN;
    // A repeated point (a segment of length 0) has no direction: the first and last real segments count.
    for (int i = 1; i < geometry.size(); ++i)
        if (!isZeroSegment(geometry[i - 1], geometry[i])) {
            startHeading = roadgeo::heading(geometry[i - 1], geometry[i]);
            break;
        }
    for (int i = geometry.size() - 1; i >= 1; --i)
        if (!isZeroSegment(geometry[i - 1], geometry[i])) {
            endHeading = roadgeo::heading(geometry[i - 1], geometry[i]);
            break;
        }
}

// Only the geometry and the values derived from it change; the ids and end nodes stay. Cutting 60
// m from the start of a 100 m edge removes 45 m and leaves 55 m.
void RoadEdge::cutBack(double distance, bool atStart)
{
    if (geometry.size() < 2)
        throw std::invalid_argument("A polyline requires at least two points!");
    geometry = roadgeo::shorten(geometry, distance, atStart ? 0 : 1);
    updateShape();
}

namespace roadgeo {

double heading(const QPointF& a, const QPointF& b)
{
    // Passing x before y to atan2 makes north 0 and turns clockwise. Due west gives -90, which
    // adding 360 makes 270; due east gives 450, which fmod brings back to 90.
    return std::fmod(std::atan2(b.x() - a.x(), b.y() - a.y()) * 180.0 / M_PI + 360.0, 360.0);
}

double polylineLength(const QPolygonF& p)
{
    double sum = 0;
    for (int i = 1; i < p.size(); ++i)
        sum += std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
    return sum;
}

QPolygonF offset(const QPolygonF& p, double d)
{
    const int n = p.size();
    if (n < 2)
        throw std::invalid_argument("Too few points!");
    // Unit direction of every segment; one of length 0 borrows the nearest real one.
    QVector<QPointF> dir(n - 1);
    QVector<bool> real(n - 1);
    bool any = false;
    for (int i = 1; i < n; ++i) {
        const double dx = p[i].x() - p[i - 1].x(), dy = p[i].y() - p[i - 1].y();
        const double len = std::hypot(dx, dy);
        real[i - 1] = len > 0;
        if (real[i - 1]) {
            dir[i - 1] = QPointF(dx / len, dy / len);
            any = true;
        }
    }
    if (!any)
        throw std::invalid_argument("Too few points!");
    // Searches outwards from the segment and prefers the earlier neighbour at equal distance.
    // real[] is left unchanged, so a borrowed direction is never borrowed again, and the check
    // above guarantees that a real one is found.
    for (int s = 0; s < n - 1; ++s) {
        if (real[s])
            continue;
        for (int k = 1; k < n; ++k) {
            if (s - k >= 0 && real[s - k]) {
                dir[s] = dir[s - k];
                break;
            }
            if (s + k < n - 1 && real[s + k]) {
                dir[s] = dir[s + k];
                break;
            }
        }
    }
    struct Line
    {
        double a, b, c;
    };
    QVector<QPointF> A(n - 1), B(n - 1);
    QVector<Line> lines(n - 1);
    for (int s = 0; s < n - 1; ++s) {
        // The direction turned a quarter to the left: travel east (1, 0) gives north (0, 1), so a
        // positive d shifts to the left.
        const QPointF normal(-dir[s].y(), dir[s].x());
        A[s] = p[s] + d * normal;
        B[s] = p[s + 1] + d * normal;
        // The line through A along the direction; a degenerate segment takes a point one metre on.
        const QPointF b = real[s] ? B[s] : A[s] + dir[s];
        // Lines are held as a*x + b*y + c = 0, which also covers a vertical line, where the slope
        // m would divide by zero.
        if (A[s].x() != b.x()) {
            const double m = (b.y() - A[s].y()) / (b.x() - A[s].x());
            lines[s] = {-m, 1, -(A[s].y() - m * A[s].x())};
        } else {
            lines[s] = {1, 0, -A[s].x()};
        }
    }
    QPolygonF out;
    out.reserve(n);
    out << A[0];
    for (int s = 1; s < n - 1; ++s) {
        const Line& l1 = lines[s - 1];
        const Line& l2 = lines[s];
        // Each inner point is where the two neighbouring shifted lines meet. For (0,0), (10,0),
        // (10,10) and d = 1 the lines are y = 1 and x = 9, det is -1 and the corner comes out at
        // (9, 1).
        const double det = l1.a * l2.b - l2.a * l1.b;
        // Nearly parallel lines meet far away or nowhere, so the shifted start of the segment
        // serves as the corner.
        if (std::fabs(det) < 1e-6)
            out << A[s];
        else
            out << QPointF((l1.b * l2.c - l2.b * l1.c) / det, (l2.a * l1.c - l1.a * l2.c) / det);
    }
    out << B[n - 2];
    return out;
}

std::pair<RoadEdgePtr, RoadEdgePtr> splitTwoWay(const RoadEdge& e, double d)
{
    // Two lanes give 2 * 3.5 * 0.5 = 3.5 m to each side.
    if (d == 0)
        d = e.numLanes * kLaneWidth * 0.5;
    if (e.geometry.size() < 2)
        throw std::invalid_argument("A polyline requires at least two points!");
    QPolygonF left = offset(e.geometry, d);
    // The left line is reversed because this half runs from the end node to the start node; that
    // also puts it on the right of its own travel. Both halves keep the edge's full lane count.
    std::reverse(left.begin(), left.end());
    const QPolygonF right = offset(e.geometry, -d);
    auto l = std::make_shared<RoadEdge>(QStringLiteral("L[%1]").arg(e.id), e.name, e.highway, left, e.endNodeId,
                                        e.startNodeId, true, e.numLanes);
    auto r = std::make_shared<RoadEdge>(QStringLiteral("R[%1]").arg(e.id), e.name, e.highway, right, e.startNodeId,
                                        e.endNodeId, true, e.numLanes);
    return {l, r};
}

SplitResult split(const QPolygonF& p, QVector<double> distances)
{
    SplitResult result;
    if (p.size() < 2)
        throw std::invalid_argument("A polyline requires at least two points!");
    // Clamping before the sort keeps the order right; the walk below takes the distances in
    // ascending order.
    for (double& w : distances)
        w = std::max(0.0, w);
    std::sort(distances.begin(), distances.end());
    struct Point
    {
        QPointF at;
        bool splitPoint;
    };
    QVector<Point> work{{p[0], false}};
    // A vertex equal to one already taken over is not added again, wherever in the line that one
    // lies; split points do not count.
    auto holdsUnflagged = [&work](const QPointF& q) {
        return std::any_of(work.begin(), work.end(), [&q](const Point& w) { return !w.splitPoint && w.at == q; });
    };
    double s = 0;
    int k = 0;
    int i = 1;
    int visited = 0;
    while (i < p.size()) {
        const double len = std::hypot(p[i].x() - p[i - 1].x(), p[i].y() - p[i - 1].y());
        // A segment is visited again for each split that falls on it, but its length may be added
        // to s only once.
        if (visited < i) {
            s += len;
            visited = i;
        }
        // When the distances are used up, this value keeps the walk going to the last vertex,
        // which relies on the line being shorter than 1,000 km.
        const double w = k < distances.size() ? distances[k] : 1000000.0;
        // The distance lies beyond this vertex, so the walk moves on; a distance beyond the whole
        // line therefore makes no split.
        if (w > s) {
            if (!holdsUnflagged(p[i]))
                work.push_back({p[i], false});
            ++i;
            continue;
        }
        QPointF at;
        SplitRecord record;
        if (w != s && len > 0) {
            // With vertices at 0, 10 and 30 m, a split at 15 m gives (15 - 10) / 20 = 0.25 on
            // segment 1. Rounding to three decimals can move the point by up to 0.5 m on a segment
            // of 1 km.
            const double r = std::round((w - (s - len)) / len * 1000.0) / 1000.0;
            at = p[i - 1] + r * (p[i] - p[i - 1]);
            record = {i - 1, r};
        } else {
            // The vertex itself is still added after this flagged copy, so the next piece starts
            // with the point twice; updateShape() passes over that segment of length 0.
            at = p[i];
            record = {i, kNaN};
        }
        work.push_back({at, true});
        result.records << record;
        // i stays where it is, because the next distance may fall on the same segment.
        ++k;
    }
    QPolygonF piece;
    for (const Point& w : work) {
        piece << w.at;
        // A split point ends one piece and starts the next, so n splits give n + 1 pieces that
        // share their end points.
        if (w.splitPoint) {
            result.pieces << piece;
            piece = QPolygonF(QVector<QPointF>{w.at});
        }
    }
    result.pieces << piece;
    return result;
}

QPolygonF shorten(const QPolygonF& p, double d, int mode)
{
    const double L = polylineLength(p);
    if (d >= L)
        qWarning().noquote() << "PointsSplitter warning: given_distance" << d
                             << "is greater than the line's total length" << L << ".";
    // On 100 m with d = 60 the split is at 45 m and the second piece is kept; without a second
    // piece the whole line is returned.
    if (mode == 0)
        return split(p, {std::min(d, 0.45 * L)}).pieces.value(1, p);
    // On the same line the split is at max(40, 55) = 55 m and the first piece is kept.
    if (mode == 1)
        return split(p, {std::max(L - d, 0.55 * L)}).pieces.first();
    return split(p, {d}).pieces.first();
}

} // namespace roadgeo
