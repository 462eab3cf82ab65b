/*
 * Turns a road network into flat-coloured triangle lists, pier placements and model matrices for a
 * 3D view. Network points hold the plan in x and y and the height in z, in pixels; world points
 * hold the height in y and are divided by the scale f. build walks the links, then the bus
 * stations, then the connectors, and appends to one RoadScene3D, so the order of the appended
 * vertices matters to the lane-line runs that index them. Geometry helpers return plain floats or
 * point lists, which addTriangle turns into coloured vertices with a normal. Showing or hiding
 * lane lines afterwards changes flags on those runs and leaves the vertices alone.
 */
#include "RoadScene3D.h"

#include "gviable.h"

#include <QLineF>
#include <QSet>
#include <QVector2D>
#include <QtMath>
#include <algorithm>
#include <limits>

#include "GConnector.h"
#include "GGuideArrow.h"
#include "GLink.h"
#include "GReconstruction.h"
#include "GRoadWorkZone.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "IBusStation.h"
#include "IConnector.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILaneObject.h"
#include "ILink.h"
#include "ISignalLamp.h"
#include "KovaGlobals.h"
#include "LinkElevation.h"
#include "NetInterface.h"
#include "VynNet.h"
#include "gviable.h"

namespace {

// Heights above the ground (world units) that keep the layers apart in the depth buffer.
constexpr float kRoadLift = 0.004f;
// Lower than the road lift, so that where a lane connector overlaps a lane at the same height the
// lane surface wins the depth test.
constexpr float kConnectorLift = 0.003f;
constexpr float kMarkingLift = 0.002f; // above the surface it lies on
// Comes to 0.005, between the lane surface at 0.004 and the lane markings at 0.006.
constexpr float kStationLift = kRoadLift + 0.001f;

ColouredVertex vertex(const QVector3D& p, const QVector3D& n, const QVector3D& c)
{
    return ColouredVertex{{p.x(), p.y(), p.z()}, {n.x(), n.y(), n.z()}, {c.x(), c.y(), c.z()}};
}

// One normal serves all three corners, which gives flat shading. Just the normal is turned upward;
// the corners keep the caller's order, so the winding chosen by the strip helpers survives.
void addTriangle(QVector<ColouredVertex>& out, const QVector3D& a, const QVector3D& b, const QVector3D& c,
                 const QVector3D& colour)
{
    // Upward-facing whichever way the border runs.
    QVector3D n = QVector3D::crossProduct(b - a, c - a);
    if (n.y() < 0)
        n = -n;
    // A triangle without area has a null cross product and no direction of its own, so it gets the
    // straight-up normal instead of a null one.
    n = n.isNull() ? QVector3D(0, 1, 0) : n.normalized();
    out << vertex(a, n, colour) << vertex(b, n, colour) << vertex(c, n, colour);
}

// Returns a reference into the caller's list, so the list must outlive its use. The first row with
// the class wins when there are duplicates.
const KovaRiRoadparameter& classRow(const QList<KovaRiRoadparameter>& rows, int roadClass)
{
    // Static because a reference to it is returned and must stay valid after the call.
    static const KovaRiRoadparameter defaults;
    for (const KovaRiRoadparameter& row : rows)
        if (row.roadClass == roadClass)
            return row;
    return defaults;
}

// Widens the box lo..hi to hold the points. While first is true the old contents of lo and hi are
// ignored, so a box that starts at the origin does not pull the origin into the bounds.
void grow(QVector3D& lo, QVector3D& hi, const QList<QVector3D>& points, bool& first)
{
    for (const QVector3D& p : points) {
        if (first) {
            lo = hi = p;
            first = false;
        }
        lo = QVector3D(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()), std::min(lo.z(), p.z()));
        hi = QVector3D(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()), std::max(hi.z(), p.z()));
    }
}

// Surfaces of one lane or lane connector; false when a border is too short to draw.
bool addSurface(RoadScene3D& scene, const QList<QVector3D>& left, const QList<QVector3D>& right,
                const QVector3D& colour, bool& first)
{
    // addStrip interpolates between neighbouring points and needs two on either side, so shorter
    // borders are counted as skipped and leave the scene's vertices and bounds untouched.
    if (left.size() < 2 || right.size() < 2) {
        ++scene.skippedLanes;
        return false;
    }
    RoadSceneBuilder::addStrip(scene.roads, left, right, colour);
    // Lanes and lane connectors share the same first flag through build, so the bounds cover both.
    // Walls, bodies, piers and stations do not widen them.
    grow(scene.boundsMin, scene.boundsMax, left, first);
    grow(scene.boundsMin, scene.boundsMax, right, first);
    ++scene.laneSurfaces;
    return true;
}

// Swaps the network's y and z while scaling: the point (100, 50, 10) with f = 10 is written as 10,
// 1, 5, height in the middle.
void appendPoint(QList<float>& out, const QVector3D& p, float f)
{
    out << p.x() / f << p.z() / f << p.y() / f;
}

// Same axis swap as the QList overload, for the buffers that collect walls and bodies.
void appendPoint(QVector<float>& out, const QVector3D& p, float f)
{
    out << p.x() / f << p.z() / f << p.y() / f;
}

// The four rows of a wall along a border: inner and outer foot, inner and outer top.
struct WallRows
{
    // a is the inner foot, b the outer foot, c the inner top and d the outer top. All four have
    // one entry for each border point, so equal indices form a cross-section.
    QList<QVector3D> a, b, c, d;
};

// The inner face stands one offset away from the border and the outer face two, so the length of
// the offset is both the clearance and the wall's thickness.
WallRows wallRows(const QList<QVector3D>& border, const QVector3D& offset, float metresPerPixel)
{
    // The wall is half a metre high, converted to pixels: at 0.05 metres per pixel that is 10
    // pixels. The lower limit keeps a zero scale from dividing by zero.
    const QVector3D up(0, 0, 0.5f / std::max(1e-6f, metresPerPixel));
    WallRows rows;
    for (const QVector3D& p : border) {
        rows.a << p + offset;
        rows.b << p + 2 * offset;
        rows.c << p + offset + up;
        rows.d << p + 2 * offset + up;
    }
    return rows;
}

// Float triangles (three floats a vertex) as flat-coloured triangles.
void addFloatTriangles(QVector<ColouredVertex>& out, const QVector<float>& floats, const QVector3D& colour)
{
    // Takes nine floats, one triangle, at a time. The bound on k + 8 drops an incomplete triangle
    // at the end instead of reading past it.
    for (int k = 0; k + 8 < floats.size(); k += 9)
        addTriangle(out, QVector3D(floats[k], floats[k + 1], floats[k + 2]),
                    QVector3D(floats[k + 3], floats[k + 4], floats[k + 5]),
                    QVector3D(floats[k + 6], floats[k + 7], floats[k + 8]), colour);
}

// Whether the scene point lies inside exactly one link or connector item.
bool insideOneRoadItem(NetInterface* net, const QPointF& point)
{
    // The count runs on from links to connectors, and the search stops at the second hit because
    // the answer is then settled. For a pier on a link the one permitted hit is normally the link
    // itself; a second means another road covers the same spot in plan.
    int hits = 0;
    for (ILink* link : net->links()) {
        GLink* item = GLink::iToGLink(link);
        if (item && item->contains(item->mapFromScene(point)) && ++hits >= 2)
            return false;
    }
    for (IConnector* connector : net->connectors()) {
        GConnector* item = GConnector::iToGConnector(connector);
        if (item && item->contains(item->mapFromScene(point)) && ++hits >= 2)
            return false;
    }
    return hits == 1;
}

} // namespace

// The lift is added after the division, so it is in world units and does not shrink with f. With f
// = 10 and lift 0.004 the point (100, 50, 10) becomes (10, 1.004, 5).
QList<QVector3D> RoadSceneBuilder::toWorld(const QList<QVector3D>& scene, float f, float lift)
{
    QList<QVector3D> world;
    world.reserve(scene.size());
    for (const QVector3D& p : scene)
        world << QVector3D(p.x() / f, p.z() / f + lift, p.y() / f);
    return world;
}

// Joins two rows of points by two triangles for each step, 18 floats in all. The rows are paired
// by index, so surplus points of the longer row are dropped, and rows of fewer than two points
// give nothing.
QList<float> RoadSceneBuilder::stripTriangles(const QList<QVector3D>& a, const QList<QVector3D>& b, float f)
{
    QList<float> out;
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (const QVector3D& p : {a[i], b[i + 1], b[i], a[i], a[i + 1], b[i + 1]})
            appendPoint(out, p, f);
    }
    return out;
}

// The same quads as stripTriangles with the corners in the opposite order, for the faces that look
// the other way.
QList<float> RoadSceneBuilder::stripTrianglesReversed(const QList<QVector3D>& a, const QList<QVector3D>& b, float f)
{
    QList<float> out;
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i + 1 < n; ++i) {
        for (const QVector3D& p : {a[i], b[i], b[i + 1], a[i], b[i + 1], a[i + 1]})
            appendPoint(out, p, f);
    }
    return out;
}

void RoadSceneBuilder::appendLeftParapet(const QList<QVector3D>& border, const QVector3D& offset, float f,
                                         float metresPerPixel, QVector<float>& out)
{
    appendParapet(border, offset, f, metresPerPixel, false, out);
}

void RoadSceneBuilder::appendRightParapet(const QList<QVector3D>& border, const QVector3D& offset, float f,
                                          float metresPerPixel, QVector<float>& out)
{
    appendParapet(border, offset, f, metresPerPixel, true, out);
}

// Appends to out without clearing it, so several wall pieces can share a buffer. A border of two
// points gives 12 cap vertices and 18 face vertices, 90 floats. The underside between the two foot
// rows gets no face.
void RoadSceneBuilder::appendParapet(const QList<QVector3D>& border, const QVector3D& offset, float f,
                                     float metresPerPixel, bool right, QVector<float>& out)
{
    // The caps below index the first and last entries of the rows, which an empty border would not
    // have.
    if (border.isEmpty())
        return;
    const WallRows r = wallRows(border, offset, metresPerPixel);
    // Index of the last border point, not the count; the second cap is built there.
    const int n = border.size() - 1;
    // Caps at both ends, then the inner face, the outer face and the top; the right wall is the
    // left one with every face wound the other way.
    const std::initializer_list<QVector3D> leftCaps = {r.d[0], r.b[0], r.a[0], r.c[0], r.d[0], r.a[0],
                                                       r.c[n], r.a[n], r.b[n], r.d[n], r.c[n], r.b[n]};
    const std::initializer_list<QVector3D> rightCaps = {r.c[0], r.a[0], r.b[0], r.d[0], r.c[0], r.b[0],
                                                        r.d[n], r.b[n], r.a[n], r.c[n], r.d[n], r.a[n]};
    for (const QVector3D& p : right ? rightCaps : leftCaps)
        appendPoint(out, p, f);
    const QList<QList<float>> strips =
        right ? QList<QList<float>>{stripTriangles(r.b, r.d, f), stripTrianglesReversed(r.a, r.c, f),
                                    stripTrianglesReversed(r.c, r.d, f)}
              : QList<QList<float>>{stripTriangles(r.a, r.c, f), stripTrianglesReversed(r.b, r.d, f),
                                    stripTrianglesReversed(r.d, r.c, f)};
    for (const QList<float>& strip : strips)
        for (float v : strip)
            out << v;
}

QList<PierPlacement> RoadSceneBuilder::samplePierPositions(const QList<QVector3D>& line, double spacing)
{
    QList<PierPlacement> out;
    // With a spacing of zero the target would never move on and the inner loop would not end.
    if (spacing <= 0)
        return out;
    double travelled = 0, target = spacing;
    for (int i = 1; i < line.size(); ++i) {
        const QVector3D from = line.at(i - 1), to = line.at(i);
        const double g = double((to - from).length());
        // A while and not an if, because one long segment can hold several piers. Repeated points
        // give g = 0 and are passed over, which also protects the division below.
        while (g > 0 && travelled + g >= target) {
            const float share = float((target - travelled) / g);
            const QVector3D p = from + share * (to - from);
            PierPlacement pier;
            // The height moves to y here, but the values stay in pixels; pierMatrix divides by f
            // later. The rotation is taken from the unswapped network points.
            pier.position = QVector3D(p.x(), p.z(), p.y());
            pier.rotation = VynNet::calculateEulerAngles_(from, to);
            out << pier;
            target += spacing;
        }
        travelled += g;
    }
    return out;
}

// Builds a closed box along the link: top, bottom, two sides and two end caps. Two border points
// give 12 triangles, 108 floats. oL and oR push the borders outward and t is the depth, all in
// pixels like the borders.
QVector<float> RoadSceneBuilder::linkBody(const QList<QVector3D>& L, const QList<QVector3D>& R, const QVector3D& oL,
                                          const QVector3D& oR, float t, float f)
{
    QVector<float> out;
    // Borders are paired by index, so the surplus points of the longer one are left out, and the
    // end cap stands at the last common pair.
    const int n = std::min(L.size(), R.size());
    if (n < 2)
        return out;
    const QVector3D down(0, 0, t);
    // Top and bottom take the whole offset; sides and caps its plan part at the border's height.
    const QVector3D hL(oL.x(), oL.y(), 0), hR(oR.x(), oR.y(), 0);
    const auto put = [&out, f](std::initializer_list<QVector3D> corners) {
        for (const QVector3D& p : corners)
            appendPoint(out, p, f);
    };
    for (int m = 1; m < n; ++m) {
        const int a = m - 1;
        put({L[a] + oL, R[a] + oR, L[m] + oL, L[m] + oL, R[a] + oR, R[m] + oR});
        put({L[a] + oL - down, L[m] + oL - down, R[a] + oR - down, L[m] + oL - down, R[m] + oR - down,
             R[a] + oR - down});
    }
    // Two triangles for the left side and two for the right at each step, wound in opposite
    // directions because the sides face away from each other.
    for (int m = 0; m + 1 < n; ++m) {
        const int b = m + 1;
        put({L[m] + hL, L[b] + hL - down, L[m] + hL - down, L[m] + hL, L[b] + hL, L[b] + hL - down});
        put({R[m] + hR, R[m] + hR - down, R[b] + hR - down, R[m] + hR, R[b] + hR - down, R[b] + hR});
    }
    // The end cap is wound against the start cap, since it looks the other way along the link.
    const int e = n - 1;
    put({L[0] + hL, L[0] + hL - down, R[0] + hR, R[0] + hR, L[0] + hL - down, R[0] + hR - down});
    put({L[e] + hL, R[e] + hR, L[e] + hL - down, R[e] + hR, R[e] + hR - down, L[e] + hL - down});
    return out;
}

// Gives the two plan borders a height that runs from h0 towards h1 and makes them equally long, so
// that callers can pair them by index. An empty border on either side gives two empty lists.
QPair<QList<QVector3D>, QList<QVector3D>>
RoadSceneBuilder::connectorBorders(const QList<QPointF>& Lb, const QList<QPointF>& Rb, float h0, float h1)
{
    QPair<QList<QVector3D>, QList<QVector3D>> out;
    if (Lb.isEmpty() || Rb.isEmpty())
        return out;
    const int n = std::max(Lb.size(), Rb.size());
    for (int i = 0; i < n; ++i) {
        // The shorter border repeats its last point once it runs out, so the rest of the longer
        // one fans out from that point.
        const QPointF l = Lb.at(std::min(i, int(Lb.size()) - 1)), r = Rb.at(std::min(i, int(Rb.size()) - 1));
        const float h = float(i) * (h1 - h0) / float(Lb.size()) + h0;
        out.first << QVector3D(float(l.x()), float(l.y()), h);
        out.second << QVector3D(float(r.x()), float(r.y()), h);
    }
    return out;
}

// Cuts dashes from the end of the line backwards, so the result holds the last dash first, though
// the points within a dash run forwards. For a line of 40 with dashes of 6 and gaps of 9 the
// dashes cover 34 to 40 and 19 to 25; the one from 4 to 10 is dropped because less than a gap is
// left before it.
QList<QList<QVector3D>> RoadSceneBuilder::laneDashes(const QList<QVector3D>& line, double firstDash, double dash,
                                                     double gap)
{
    QList<QList<QVector3D>> dashes;
    if (line.size() < 2)
        return dashes;
    // Plan length without height. From here on it is the distance from the line's start to the
    // point the walk has reached.
    double remaining = 0;
    for (int i = 0; i + 1 < line.size(); ++i)
        remaining += QLineF(line.at(i).toPointF(), line.at(i + 1).toPointF()).length();
    // The part of the line not yet used up. It is shortened after each gap, so its last point is
    // where the next dash ends.
    QList<QVector3D> q = line;
    double e = firstDash;
    while (true) {
        remaining -= e;
        // The lookup fills in the start point of the dash and the index j of the line point before
        // it; the dash is then that point and the points of q after j.
        QVector3D start;
        int j = -1;
        if (remaining < 0 || !gGeometryTools.getVect3DAndIndexByPointAndDist(q.first(), remaining, q, start, j) ||
            j < 0)
            break;
        QList<QVector3D> piece{start};
        for (int c = j + 1; c < q.size(); ++c)
            piece << q.at(c);
        // A dash stays only when a whole gap still fits before it.
        if (remaining < gap)
            break;
        remaining -= gap;
        QVector3D gapStart;
        int k = -1;
        if (!gGeometryTools.getVect3DAndIndexByPointAndDist(q.first(), remaining, q, gapStart, k) || k < 0)
            break;
        // Keeps the points up to k and ends the line at the gap's start, so the next dash cannot
        // reach into the gap.
        q = q.mid(0, k + 1);
        q << gapStart;
        // Near the line's start the next dash is cut to what is left, so that remaining does not
        // fall below zero.
        e = std::min(dash, remaining);
        dashes << piece;
    }
    return dashes;
}

// Uses connectorBorders for its top, the same borders that build gives to the connector's edge
// lines, so both follow one course. Depth is in pixels, straight down.
QVector<float> RoadSceneBuilder::connectorBody(const QList<QPointF>& Lb, const QList<QPointF>& Rb, float h0, float h1,
                                               float depth, float f)
{
    QVector<float> out;
    const int n = std::max(Lb.size(), Rb.size());
    if (Lb.isEmpty() || Rb.isEmpty() || n < 2)
        return out;
    const QPair<QList<QVector3D>, QList<QVector3D>> top = connectorBorders(Lb, Rb, h0, h1);
    const QList<QVector3D>& Lt = top.first;
    const QList<QVector3D>& Rt = top.second;
    QList<QVector3D> Lu, Ru;
    for (int i = 0; i < n; ++i) {
        Lu << Lt.at(i) - QVector3D(0, 0, depth);
        Ru << Rt.at(i) - QVector3D(0, 0, depth);
    }
    const auto put = [&out, f](std::initializer_list<QVector3D> corners) {
        for (const QVector3D& p : corners)
            appendPoint(out, p, f);
    };
    // Each step adds the top, the bottom, the left side and the right side, eight triangles in
    // all. Unlike linkBody it adds no caps at the ends.
    for (int m = 0; m + 1 < n; ++m) {
        const int b = m + 1;
        put({Lt[m], Rt[m], Lt[b], Lt[b], Rt[m], Rt[b]});
        put({Lu[m], Lu[b], Ru[m], Lu[b], Ru[b], Ru[m]});
        put({Lt[m], Lt[b], Lu[m], Lt[b], Lu[b], Lu[m]});
        put({Ru[m], Ru[b], Rt[m], Ru[b], Rt[b], Rt[m]});
    }
    return out;
}

namespace {

// Distance along a polyline of the foot of a plan point, with the foot's height.
double distanceAlong(const QList<QVector3D>& line, const QPointF& p, float& height)
{
    // Tries each segment and keeps the nearest foot. For the line (0, 0) to (10, 0) and the point
    // (4, 3) the foot is (4, 0), so the result is 4. Distances are measured in plan; height is
    // only carried along.
    double best = std::numeric_limits<double>::max(), at = 0, travelled = 0;
    height = line.isEmpty() ? 0 : line.first().z();
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1].toPointF(), b = line[i].toPointF();
        const QPointF d = b - a;
        const double len2 = QPointF::dotProduct(d, d);
        // Clamped to the segment, so a point beyond an end falls on that end. A segment without
        // length uses its first point and avoids a division by zero.
        const double share = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
        const QPointF foot = a + share * d;
        const double gap = QLineF(foot, p).length();
        // The strict comparison lets the earlier segment win when two are equally near, as at a
        // shared corner.
        if (gap < best) {
            best = gap;
            at = travelled + share * std::sqrt(len2);
            height = line[i - 1].z() + float(share) * (line[i].z() - line[i - 1].z());
        }
        travelled += std::sqrt(len2);
    }
    return at;
}

} // namespace

// Cuts the stretch between the feet of a and b out of the line and returns what lies before and
// after. With line points at 0, 50 and 100 and feet at 30 and 60 the parts run 0 to 30 and 60 to
// 100. The two points may come in either order.
QPair<QList<QVector3D>, QList<QVector3D>> RoadSceneBuilder::splitPolylineAt(const QList<QVector3D>& line,
                                                                            const QPointF& a, const QPointF& b)
{
    // A line without a segment has no feet to cut at and is returned whole as the first part.
    if (line.size() < 2)
        return {line, {}};
    float ha = 0, hb = 0;
    double da = distanceAlong(line, a, ha), db = distanceAlong(line, b, hb);
    QPointF pa = a, pb = b;
    if (da > db) {
        std::swap(da, db);
        std::swap(ha, hb);
        std::swap(pa, pb);
    }
    QList<QVector3D> before, after;
    double travelled = 0;
    for (int i = 0; i < line.size(); ++i) {
        // The cast to QVector2D drops the height, so that these distances are comparable with
        // those from distanceAlong.
        if (i > 0)
            travelled += double(QVector2D(line[i] - line[i - 1]).length());
        // Strict here and in the test for after: a line point exactly on a cut is left out,
        // because footAt adds it and it would otherwise stand there twice.
        if (travelled < da)
            before << line[i];
        if (travelled > db)
            after << line[i];
    }
    // The cut ends on the line itself, at the given points' feet.
    const auto footAt = [&line](double distance) {
        double travelled = 0;
        for (int i = 1; i < line.size(); ++i) {
            const double g = double(QVector2D(line[i] - line[i - 1]).length());
            if (travelled + g >= distance && g > 0)
                return line[i - 1] + float((distance - travelled) / g) * (line[i] - line[i - 1]);
            travelled += g;
        }
        // Reached when rounding puts the distance just past the summed length; the end of the line
        // is then the foot.
        return line.last();
    };
    before << footAt(da);
    after.prepend(footAt(db));
    return {before, after};
}

// Places an arrow on the lane's centre line for each guide arrow item. Items without a lane, or
// whose place cannot be found on the centre line, are left out. Positions have height in y but are
// still in pixels, as guideArrowMatrix expects.
QList<GuideArrow3D> RoadSceneBuilder::guideArrows(GraphicsScene* scene)
{
    QList<GuideArrow3D> out;
    if (!scene)
        return out;
    for (GGuideArrow* item : qAsConst(scene->mlGGuideArrow)) {
        ILane* lane = item ? item->lane() : nullptr;
        if (!lane)
            continue;
        const QList<QVector3D> centre = lane->centerBreakPoint3Ds();
        // The item stores its distance to the lane's end, while the lookup wants the distance from
        // the start: on a lane of 100 an arrow 20 before the end is at 80.
        const double d = float(gGeometryTools.lengthOfLine(lane->centerBreakPoints())) - item->distToTerminal();
        QVector3D at;
        int segment = -1;
        if (centre.isEmpty() || d < 0 ||
            !gGeometryTools.getVect3DAndIndexByPointAndDist(centre.first(), d, centre, at, segment) || segment < 0 ||
            segment + 1 >= centre.size())
            continue;
        GuideArrow3D arrow;
        const int type = int(item->arrowType());
        // An unknown type is kept as -1, for which laneArrowModel returns an empty path.
        arrow.type = type >= 0 && type <= 9 ? type : -1;
        arrow.position = QVector3D(at.x(), at.z(), at.y());
        arrow.rotation = -VynNet::calculateEulerAngles_(centre.at(segment), centre.at(segment + 1));
        out << arrow;
    }
    return out;
}

QString RoadSceneBuilder::laneArrowModel(int type)
{
    // Indexed by arrow type, so the order is fixed. The strings become part of the model path; a
    // changed spelling asks for a different file.
    static const char* const names[] = {
        "1Straighttravel",    "2turnleft",           "3turnright",  "4straightletfturn", "5straightturn",
        "6letfstraightright", "7-leftturnrightturn", "8ruenaround", "9straightturn",     "10-turnletfandturnaround"};
    if (type < 0 || type > 9)
        return {};
    return QStringLiteral("/_系统模型/标线/%1.obj").arg(QLatin1String(names[type]));
}

QMatrix4x4 RoadSceneBuilder::guideArrowMatrix(const GuideArrow3D& arrow, float f, float metresPerPixel)
{
    const QVector3D p = arrow.position, r = arrow.rotation;
    // QMatrix4x4 calls multiply on the right, so the last one written acts on the model first: the
    // rotations about z, x and y, then the scale, then the move to its place. Reordering them
    // changes the result.
    QMatrix4x4 matrix;
    // On the lifted lane surface with the lane lines (the file's 0.02 pixels alone lie under it).
    matrix.translate(p.x() / f, (p.y() + 0.02f) / f + kRoadLift + kMarkingLift, p.z() / f);
    matrix.scale(300.0f / f / std::max(1e-6f, metresPerPixel));
    matrix.rotate(qRadiansToDegrees(r.z()) - 90, 0, 1, 0);
    matrix.rotate(qRadiansToDegrees(r.y()), 1, 0, 0);
    matrix.rotate(qRadiansToDegrees(r.x()), 0, 0, 1);
    return matrix;
}

// Cut points by link id, in the form build takes as wallGaps. A link whose left border is crossed
// fewer than twice gets an empty list, which addElevation treats as an unbroken wall. If two items
// touch the same link the later one replaces the earlier.
QHash<long, QList<QPointF>> RoadSceneBuilder::reconstructionGaps(GraphicsScene* scene)
{
    QHash<long, QList<QPointF>> gaps;
    if (!scene)
        return gaps;
    for (CustomerGraphicsObject* item : qAsConst(scene->mlCustomerItem)) {
        auto* works =
            item && item->type() == NetItemType::GReconstructionType ? dynamic_cast<GReconstruction*>(item) : nullptr;
        if (!works || !works->borrowedRoadWorkZone() || !works->borrowedRoadWorkZone()->isBorrowed())
            continue;
        // The passageway leaves its link and enters the borrowed one through their left walls.
        const QPolygonF outline = works->boundingPolygon();
        // Sections that are null or not links fail the cast and are passed over.
        for (ISection* section : {works->road(), works->borrowedRoad()})
            if (auto* link = dynamic_cast<ILink*>(section))
                gaps.insert(link->id(), crossingCutPoints(outline, link->leftBreakPoints()));
    }
    return gaps;
}

// Returns the first and last crossing along the line, so crossings at 12, 30 and 45 give one
// opening from 12 to 45. Fewer than two crossings give an empty list, as one alone bounds no
// opening.
QList<QPointF> RoadSceneBuilder::crossingCutPoints(const QPolygonF& outline, const QList<QPointF>& line)
{
    QList<QPair<double, QPointF>> hits;
    double travelled = 0;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        for (int k = 0; k < outline.size(); ++k) {
            // The modulo joins the last outline point to the first, so the outline need not be
            // closed by the caller.
            const QLineF edge(outline[k], outline[(k + 1) % outline.size()]);
            QPointF at;
            if (segment.intersects(edge, &at) == QLineF::BoundedIntersection)
                hits << qMakePair(travelled + QLineF(segment.p1(), at).length(), at);
        }
        travelled += segment.length();
    }
    if (hits.size() < 2)
        return {};
    // Within one segment the hits come in the order of the outline's edges, not along the line, so
    // they have to be sorted. The comparison uses the distance alone because points have no order.
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return {hits.first().second, hits.last().second};
}

namespace {

// Walls and piers of a link that stands above the ground anywhere along its right border. Piers
// stand every 50 pixels of the centre line where it is 5 to 30 pixels high and inside no other
// road; their model is sized to the link's width and stretched to the height.
void addElevation(RoadScene3D& scene, NetInterface* net, ILink* link, float f, float metresPerPixel,
                  const QVector3D& pierExtent, const QList<QPointF>& gap)
{
    // A copy, as its heights are overwritten below; the outward directions and the piers then use
    // the left border's heights.
    QList<QVector3D> centre = link->centerBreakPoint3Ds();
    const QList<QVector3D> left = link->leftBreakPoint3Ds(), right = link->rightBreakPoint3Ds();
    if (centre.isEmpty() || left.isEmpty() || right.isEmpty())
        return;
    if (std::none_of(right.begin(), right.end(), [](const QVector3D& p) { return p.z() > 0; }))
        return;
    for (int m = 0; m < centre.size() && m < left.size(); ++m)
        if (centre[m].z() != left[m].z())
            centre[m].setZ(left[m].z());
    const float half = 0.5f / std::max(1e-6f, metresPerPixel);
    // Half a metre, in pixels, from the centre line's first point towards the border and beyond.
    // It is worked out once at the start of the link and used for the whole wall. If the two
    // points coincide there is no direction and the offset is zero.
    const auto outward = [&](const QVector3D& border) {
        const QVector3D d = centre.first() - border;
        return d.isNull() ? QVector3D() : -half * d.normalized();
    };
    QVector<float> wall;
    if (gap.size() >= 2) {
        // A reconstruction's passageway goes through the left wall: the wall stands before and
        // after it, a piece between every two points.
        const auto parts = RoadSceneBuilder::splitPolylineAt(left, gap.at(0), gap.at(1));
        for (const QList<QVector3D>& part : {parts.first, parts.second})
            for (int i = 0; i + 1 < part.size(); ++i)
                RoadSceneBuilder::appendLeftParapet({part.at(i), part.at(i + 1)}, outward(left.first()), f,
                                                    metresPerPixel, wall);
    } else {
        RoadSceneBuilder::appendLeftParapet(left, outward(left.first()), f, metresPerPixel, wall);
    }
    RoadSceneBuilder::appendRightParapet(right, outward(right.first()), f, metresPerPixel, wall);
    addFloatTriangles(scene.walls, wall, RoadSceneBuilder::wallColour());

    // Without a usable pier model the walls, already added, remain and just the piers are left
    // out. This also guards the division by the model's width.
    if (pierExtent.x() <= 0 || pierExtent.y() <= 0)
        return;
    const float sx = float(link->width(UnitOfMeasure::Metric)) / pierExtent.x();
    const float h = pierExtent.y() * sx;
    if (h <= 0)
        return;
    for (PierPlacement pier : RoadSceneBuilder::samplePierPositions(centre, 50)) {
        if (pier.position.y() < 5 || pier.position.y() > 30)
            continue;
        if (!insideOneRoadItem(net, QPointF(pier.position.x(), pier.position.z())))
            continue;
        const float sy = pier.position.y() / h;
        pier.scaleX = sx;
        pier.offsetY = h * 0.5f * sy + 0.5f;
        pier.scaleY = sy;
        scene.piers << pier;
    }
}

// The link's road body, half a metre beyond each border and the road class's subgrade deep.
void addBody(RoadScene3D& scene, ILink* link, float thicknessMetres, float f, float metresPerPixel)
{
    const QList<QVector3D> left = link->leftBreakPoint3Ds(), right = link->rightBreakPoint3Ds();
    const QList<QVector3D> centre = link->centerBreakPoint3Ds();
    if (left.size() < 2 || right.size() < 2 || centre.isEmpty())
        return;
    const float half = 0.5f / std::max(1e-6f, metresPerPixel);
    const auto outward = [&](const QVector3D& border) {
        const QVector3D d = centre.first() - border;
        return d.isNull() ? QVector3D() : -half * d.normalized();
    };
    // Metres to pixels: 0.6 m at 0.05 metres per pixel is 12. A negative thickness counts as zero,
    // so the underside never rises above the top.
    const float t = std::max(0.0f, thicknessMetres) / std::max(1e-6f, metresPerPixel);
    addFloatTriangles(scene.bodies,
                      RoadSceneBuilder::linkBody(left, right, outward(left.first()), outward(right.first()), t, f),
                      RoadSceneBuilder::bodyColour());
}

} // namespace

// Gives code outside this file access to the file-local addTriangle.
void RoadSceneBuilder::addFlatTriangle(QVector<ColouredVertex>& out, const QVector3D& a, const QVector3D& b,
                                       const QVector3D& c, const QVector3D& colour)
{
    addTriangle(out, a, b, c, colour);
}

double RoadSceneBuilder::linkHeightAt(ILink* link, const QPointF& p)
{
    return linkelevation::linkElevationAt(link, p);
}

// The class is the name's place in the table counted from one, so 匝道, the sixth entry, is class 6.
// The order must match the roadClass values in the parameter rows. An unknown or empty type falls
// back to class 1.
int RoadSceneBuilder::roadClassOf(const QString& linkType)
{
    static const char* const names[] = {"城市主干道", "城市次干道", "城市支路",   "高速路",       "城市快速路",
                                        "匝道",       "公交专用道", "非机动车道", "机非共享车道", "人行道"};
    for (int k = 0; k < 10; ++k)
        if (linkType == QString::fromUtf8(names[k]))
            return k + 1;
    return 1;
}

// Needs at least two points on each side; addSurface and addLine check this before they call it.
void RoadSceneBuilder::addStrip(QVector<ColouredVertex>& out, const QList<QVector3D>& left,
                                const QList<QVector3D>& right, const QVector3D& colour)
{
    // Borders of different counts are walked by their shares of the point count.
    const int n = std::max(left.size(), right.size());
    const auto at = [n](const QList<QVector3D>& side, int k) {
        // With 3 points on the left and 5 on the right, n is 5 and the left side is read at 0,
        // 0.5, 1, 1.5 and 2, so both sides start and end together.
        const double t = double(k) * (side.size() - 1) / (n - 1);
        // At the last step t equals the last index. Staying on the last segment with a share of 1
        // avoids reading one point too far.
        const int i = std::min(int(t), side.size() - 2);
        const float s = float(t - i);
        return side.at(i) * (1 - s) + side.at(i + 1) * s;
    };
    for (int k = 0; k + 1 < n; ++k) {
        const QVector3D l0 = at(left, k), l1 = at(left, k + 1), r0 = at(right, k), r1 = at(right, k + 1);
        addTriangle(out, l0, r0, r1, colour);
        addTriangle(out, l0, r1, l1, colour);
    }
}

// Widens a world-space line into a level ribbon of twice halfWidth. It is laid across the
// direction in plan, so it does not tilt sideways on a slope.
void RoadSceneBuilder::addLine(QVector<ColouredVertex>& out, const QList<QVector3D>& line, float halfWidth, float lift,
                               const QVector3D& colour)
{
    QList<QVector3D> left, right;
    for (int k = 0; k < line.size(); ++k) {
        // An inner point takes its direction from both neighbours, which turns the ribbon evenly
        // through a bend. An end point has one neighbour and uses that segment.
        const QVector3D from = line.at(std::max(0, k - 1)), to = line.at(std::min(line.size() - 1, k + 1));
        QVector3D along(to.x() - from.x(), 0, to.z() - from.z());
        if (along.isNull())
            continue;
        along.normalize();
        // The side vector carries the lift in y, so subtracting it for the right edge lowers that
        // edge by the lift; twice the lift is added back. With 0.002 both edges end up 0.002 above
        // the line.
        const QVector3D side(-along.z() * halfWidth, lift, along.x() * halfWidth);
        left << line.at(k) + side;
        right << line.at(k) - side + QVector3D(0, 2 * lift, 0);
    }
    if (left.size() >= 2)
        addStrip(out, left, right, colour);
}

// Flips the link's runs and returns how many there were, zero when the link has no lane lines. The
// vertices stay in markings, so the caller has to ask for the shown ranges again.
int RoadScene3D::switchLaneLines(long linkId)
{
    int switched = 0;
    for (LaneLineRun& run : laneLineRuns)
        if (run.linkId == linkId) {
            run.shown = !run.shown;
            ++switched;
        }
    return switched;
}

// Ranges are pairs of first vertex and count. With 100 vertices and a hidden run of 30 from 20 on,
// the result is (0, 20) and (50, 50). Edge and stop lines belong to no run and so stay in the
// ranges.
QList<QPair<int, int>> RoadScene3D::shownMarkingRanges() const
{
    QList<QPair<int, int>> ranges;
    int from = 0;
    // Drops empty ranges and joins one that starts where the last one ended, which keeps the list
    // short.
    const auto keep = [&ranges](int first, int end) {
        if (end <= first)
            return;
        if (!ranges.isEmpty() && ranges.last().first + ranges.last().second == first)
            ranges.last().second += end - first;
        else
            ranges << qMakePair(first, end - first);
    };
    // Relies on the runs being in ascending order without overlap, as build appends them.
    for (const LaneLineRun& run : laneLineRuns)
        if (!run.shown) {
            keep(from, run.first);
            from = run.first + run.count;
        }
    keep(from, markings.size());
    return ranges;
}

QVector<ColouredVertex> RoadScene3D::shownMarkings() const
{
    QVector<ColouredVertex> shown;
    for (const QPair<int, int>& range : shownMarkingRanges())
        shown += markings.mid(range.first, range.second);
    return shown;
}

RoadScene3D RoadSceneBuilder::build(NetInterface* net, float f, float metresPerPixel,
                                    const QList<KovaRiRoadparameter>& linkParameters,
                                    const QList<KovaRiRoadparameter>& connectorParameters, const QVector3D& pierExtent,
                                    const QHash<long, QList<QPointF>>& wallGaps,
                                    const QList<int>& linksWithoutLaneLines)
{
    RoadScene3D scene;
    // All world coordinates are divided by f, so a scale of zero or less gives an empty scene.
    if (!net || f <= 0)
        return scene;
    // At 0.05 metres per pixel and f = 10 a metre is 2 world units.
    const float metre = 1.0f / std::max(1e-6f, metresPerPixel) / f; // world units per metre
    // Half widths: edge lines are 0.15 m wide and the dashes between lanes 0.2 m.
    const float lineHalf = 0.075f * metre;
    const float dashHalf = 0.1f * metre;
    const double mpp = std::max(1e-6f, metresPerPixel);
    // The lanes a signal lamp stands on: the links leading to them get a stop line, and their
    // lane lines run solid before the lamp.
    QSet<long> lampLanes;
    for (ISignalLamp* lamp : net->signalLamps())
        if (ILaneObject* object = lamp ? lamp->laneObject() : nullptr)
            if (object->isLane())
                lampLanes.insert(object->id());
    bool first = true;

    for (ILink* link : net->links()) {
        // A link without an entry gets an empty list here and so an unbroken left wall.
        addElevation(scene, net, link, f, metresPerPixel, pierExtent, wallGaps.value(link->id()));
        const QList<ILane*> lanes = link->lanes();
        const KovaRiRoadparameter& row = classRow(linkParameters, roadClassOf(link->linkType()));
        addBody(scene, link, row.subgradeThickness, f, metresPerPixel);
        for (int k = 0; k < lanes.size(); ++k) {
            ILane* lane = lanes.at(k);
            const QList<QVector3D> left = toWorld(lane->leftBreakPoint3Ds(), f, kRoadLift);
            const QList<QVector3D> right = toWorld(lane->rightBreakPoint3Ds(), f, kRoadLift);
            // A lane without a drawable surface gets no lines either.
            if (!addSurface(scene, left, right, roadColour(), first))
                continue;
            // Lanes are numbered from the right: every lane but the leftmost has a dashed line on
            // its left, marked from the lane's end backwards; before a lamp on it or on its left
            // neighbour the first dash runs solid for up to 30 m.
            // A link whose lane lines are switched off gets them too, hidden, so that the switch
            // turns them on again without a rebuild.
            if (k + 1 < lanes.size()) {
                const int neighbour = lane->number() + 1;
                const bool beforeLamp =
                    lampLanes.contains(lane->id()) ||
                    (neighbour >= 0 && neighbour < lanes.size() && lampLanes.contains(lanes.at(neighbour)->id()));
                const double laneLength = lane->length();
                // In pixels: at 0.05 metres per pixel the first dash is 600 before a lamp and 120
                // elsewhere, but not longer than the lane itself.
                const double firstDash = std::min(laneLength, (beforeLamp ? 30.0 : 6.0) / mpp);
                LaneLineRun run;
                run.linkId = link->id();
                // The run begins at the current end of markings and its count is taken after the
                // dashes are added. Nothing else may be appended to markings in between, or it
                // would be switched with this run.
                run.first = scene.markings.size();
                run.shown = !linksWithoutLaneLines.contains(int(link->id()));
                for (QList<QVector3D> piece : laneDashes(lane->leftBreakPoint3Ds(), firstDash, 6.0 / mpp, 9.0 / mpp)) {
                    for (QVector3D& p : piece)
                        p.setZ(p.z() + 0.04f);
                    addLine(scene.markings, toWorld(piece, f, kRoadLift), dashHalf, kMarkingLift, markingColour());
                }
                run.count = scene.markings.size() - run.first;
                // A lane too short for a dash adds no vertices and leaves no empty run behind.
                if (run.count > 0)
                    scene.laneLineRuns << run;
            }
            // The link's edge lines belong to its outermost lanes: the left line to the last lane,
            // the right line to the first. A link with a single lane can get both.
            if (k + 1 == lanes.size() && row.leftLine)
                addLine(scene.markings, left, lineHalf, kMarkingLift, markingColour());
            if (k == 0 && row.rightLine)
                addLine(scene.markings, right, lineHalf, kMarkingLift, markingColour());
        }
        // A stop line across the link's end where a signal lamp stands on one of its lanes.
        const bool hasLamp = std::any_of(lanes.begin(), lanes.end(),
                                         [&lampLanes](ILane* lane) { return lampLanes.contains(lane->id()); });
        if (row.stopLine && hasLamp) {
            // first and last are valid here because hasLamp can be true only if the link has a
            // lane. The line is 0.4 m wide, twice the half width given below.
            const QList<QVector3D> right = toWorld(lanes.first()->rightBreakPoint3Ds(), f, kRoadLift);
            const QList<QVector3D> left = toWorld(lanes.last()->leftBreakPoint3Ds(), f, kRoadLift);
            // From the right border's last point to the left border's, across the link's end.
            if (!right.isEmpty() && !left.isEmpty())
                addLine(scene.markings, {right.last(), left.last()}, 0.2f * metre, kMarkingLift, markingColour());
        }
    }
    // Bus stations: the outline without its closing point, last point first, 0.04 pixels above the
    // road (over the lifted road surface, under its markings), as a fan (station areas are convex).
    for (IBusStation* station : net->busStations()) {
        const QPolygonF ring = station->polygon();
        QList<QVector3D> outline;
        for (int i = ring.size() - 2; i >= 0; --i) {
            const double h = linkHeightAt(station->link(), ring.at(i)) + 0.04;
            outline << QVector3D(float(ring.at(i).x() / f), float(h / f) + kStationLift, float(ring.at(i).y() / f));
        }
        // An outline of n points gives n - 2 triangles that share its first point; fewer than
        // three points give none, and the station is then not counted.
        for (int i = 1; i + 1 < outline.size(); ++i)
            addTriangle(scene.busStations, outline.first(), outline.at(i), outline.at(i + 1), busStationColour());
        if (outline.size() >= 3)
            ++scene.busStationCount;
    }
    for (IConnector* connector : net->connectors()) {
        // The body from the from-link's end height to the to-link's start height.
        if (GConnector* item = GConnector::iToGConnector(connector)) {
            const QList<QVector3D> from =
                connector->fromLink() ? connector->fromLink()->centerBreakPoint3Ds() : QList<QVector3D>();
            const QList<QVector3D> to =
                connector->toLink() ? connector->toLink()->centerBreakPoint3Ds() : QList<QVector3D>();
            // A missing from-link counts as height 0. Without a to-link the end takes the start's
            // height, so the connector stays level.
            const float h0 = from.isEmpty() ? 0 : from.last().z(), h1 = to.isEmpty() ? h0 : to.first().z();
            // Edge lines along both borders as the to-link's road class asks for them.
            const KovaRiRoadparameter& connectorRow = classRow(
                connectorParameters, roadClassOf(connector->toLink() ? connector->toLink()->linkType() : QString()));
            const QPair<QList<QVector3D>, QList<QVector3D>> borders =
                connectorBorders(item->leftPoints(), item->rightPoints(), h0, h1);
            if (connectorRow.rightLine)
                addLine(scene.markings, toWorld(borders.second, f, kConnectorLift), lineHalf, kMarkingLift,
                        markingColour());
            if (connectorRow.leftLine)
                addLine(scene.markings, toWorld(borders.first, f, kConnectorLift), lineHalf, kMarkingLift,
                        markingColour());
            // On the ground the body lies wholly under the lane-connector surfaces and the ground:
            // nothing of it shows, and its many curve points would cost every frame.
            if (h0 > 0 || h1 > 0)
                addFloatTriangles(scene.bodies,
                                  connectorBody(item->leftPoints(), item->rightPoints(), h0, h1,
                                                0.5f / std::max(1e-6f, metresPerPixel), f),
                                  bodyColour());
        }
        // Outside the check for the graphics item, so the lane surfaces are drawn even when the
        // connector has none. Borders that are too short are counted in skippedLanes as for lanes.
        for (ILaneConnector* lc : connector->laneConnectors())
            addSurface(scene, toWorld(lc->leftBreakPoint3Ds(), f, kConnectorLift),
                       toWorld(lc->rightBreakPoint3Ds(), f, kConnectorLift), connectorColour(), first);
    }

    return scene;
}

// Places one pier for each pillar that has a link and a segment on it. The placements have the
// same form as those addElevation makes, so pierMatrix serves both.
QList<PierPlacement> RoadSceneBuilder::pillarPiers(NetInterface* net, const QList<gviable*>& pillars,
                                                   const QVector3D& pierExtent, float metresPerPixel)
{
    QList<PierPlacement> out;
    if (!net || pierExtent.x() <= 0 || pierExtent.y() <= 0)
        return out;
    for (gviable* pillar : pillars) {
        if (!pillar)
            continue;
        PierPlacement pier;
        // The position is read before snapToLink is called, the link id and the segment index
        // after it; keep this order.
        pier.position = QVector3D(pillar->x(), pillar->z(), pillar->y());
        pillar->snapToLink();
        ILink* link = net->findLink(pillar->linkId());
        if (!link)
            continue;
        const int k = pillar->segmentIndex();
        const QList<QVector3D> left = link->leftBreakPoint3Ds();
        if (k < 0 || k + 1 >= left.size())
            continue; // no segment to turn the pier along
        const float sx = float(link->width(UnitOfMeasure::Metric)) / pierExtent.x();
        const float heightMetres = pillar->z() * metresPerPixel;
        pier.scaleX = sx;
        // Stretches the model to the pillar's height after the uniform scale. A model 2 wide and 4
        // high on a 10 m link has sx = 5 and is 20 m high; a pillar of 5 m then gives 0.25.
        pier.scaleY = heightMetres / (pierExtent.y() * sx);
        // Half the finished height in metres, 2.5 in that example. pierMatrix lowers the model by
        // it, so a model centred on its origin has its top at the pillar's height.
        pier.offsetY = 0.5f * pierExtent.y() * sx * pier.scaleY;
        pier.rotation = VynNet::calculateEulerAngles_(left.at(k), left.at(k + 1));
        out << pier;
    }
    return out;
}

// Builds on the given model matrix, so that matrix acts last. The model is turned first, then
// scaled, stretched vertically, lifted and moved. The position is in pixels with height in y;
// scale and lift are in metres.
QMatrix4x4 RoadSceneBuilder::greenbeltMatrix(const QVector3D& position, const QVector3D& angles,
                                             const QMatrix4x4& model, float scale, float lift, float verticalScale,
                                             float f, float metresPerPixel)
{
    QMatrix4x4 matrix = model;
    matrix.translate(position / f);
    matrix.translate(0, lift / f / metresPerPixel, 0);
    matrix.scale(1, verticalScale, 1);
    matrix.scale(scale / f / metresPerPixel);
    matrix.rotate(float(-110.0 - qRadiansToDegrees(double(angles.z()))), 0, 1, 0);
    return matrix;
}

QMatrix4x4 RoadSceneBuilder::pierMatrix(const PierPlacement& placement, float f, float metresPerPixel)
{
    // scaleX and offsetY are based on metres and need this factor, while the position is in pixels
    // and is divided by f alone.
    const float perMetre = 1.0f / metresPerPixel / f; // world units per metre
    QMatrix4x4 matrix;
    matrix.translate(placement.position / f);
    matrix.translate(0, -placement.offsetY * perMetre, 0);
    // Works together with the uniform scale below: the height is multiplied by both scaleY and
    // scaleX, which is why pillarPiers divides scaleX out of scaleY.
    matrix.scale(1, placement.scaleY, 1);
    matrix.scale(placement.scaleX * perMetre);
    // Written last and so applied first, about the vertical axis, before the vertical stretch; the
    // turn does not change the pier's height.
    matrix.rotate(float(-110.0 - qRadiansToDegrees(double(placement.rotation.z()))), 0, 1, 0);
    return matrix;
}
