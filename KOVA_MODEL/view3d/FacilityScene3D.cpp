/*
 * Turns the plan's toll lanes, parking, stairs and pedestrian regions into triangles and lines for
 * the 3D view. Outlines are mapped to scene pixels, divided by f to give world units, and given a
 * height: items on a road take it from their link at each point, regions take one elevation for
 * the whole outline. triangulatePolygon then cuts them up, and RoadSceneBuilder appends the
 * coloured triangles to meshes. Pedestrian surfaces are first collected as data, from which
 * pedestrianMesh builds one layer per call. The functions keep no state between calls and read the
 * scene's item lists directly.
 */
#include "FacilityScene3D.h"

#include <QAbstractGraphicsShapeItem>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "GLane.h"
#include "GLink.h"
#include "GParkingRegion.h"
#include "GParkingStall.h"
#include "GTollLane.h"
#include "GTollPoint.h"
#include "GVertex.h"
#include "GraphicsScene.h"
#include "IGraphicsRegionItem.h"
#include "PickTests3D.h"
#include "TGraphicsCrossWalkItem.h"
#include "TGraphicsEllipseItem.h"
#include "TGraphicsFanShapeItem.h"
#include "TGraphicsPolygonItem.h"
#include "TGraphicsQueueRegionItem.h"
#include "TGraphicsRectItem.h"
#include "TGraphicsSideWalkItem.h"
#include "TGraphicsTriangleItem.h"

namespace {

// Surfaces lie over the ground and the lifted road surfaces (world units), crosswalks over both.
constexpr float kAreaLift = FacilitySceneBuilder::areaLift();
// Toll and parking surfaces over the road and under its markings; points and stalls over lanes.
constexpr float kTollLaneLift = 0.005f;
// The lifts rise from lane ends (0.0049) through lanes (0.005) and points and regions (0.0055) to
// stalls (0.006). Keep this order when changing one, or a lower surface may cover the one meant to
// show on top of it.
constexpr float kOnTollLaneLift = 0.0055f;
constexpr float kStallLift = 0.006f;
// A toll lane's round ends just under its strip, which covers their inner halves.
constexpr float kTollLaneEndLift = 0.0049f;

// How far, in scene pixels, an obstacle's outline is drawn in towards its centre; None leaves it
// on the region's edge.
enum class Inset { None, One, Five };

// The region's outline in scene pixels, without a closing point that repeats the first.
QVector<QPointF> sceneOutline(IGraphicsRegionItem* region)
{
    QPolygonF polygon = region->getPolygon();
    // With a shape item the polygon is in the item's own coordinates and has to be mapped; without
    // one it is used as it is.
    if (QAbstractGraphicsShapeItem* item = region->getItem())
        polygon = item->mapToScene(polygon);
    if (polygon.size() > 1 && polygon.first() == polygon.last())
        polygon.removeLast();
    return QVector<QPointF>(polygon.begin(), polygon.end());
}

// heightPixels is in scene pixels and is divided by f like x and y, while lift is already in world
// units and is added afterwards.
QList<QVector3D> toWorld(const QVector<QPointF>& points, double heightPixels, float f, float lift)
{
    QList<QVector3D> world;
    for (const QPointF& p : points)
        world << QVector3D(float(p.x() / f), float(heightPixels / f) + lift, float(p.y() / f));
    return world;
}

template <typename Item>
void addRegions(const QList<Item*>& items, Inset inset, const QString& kind, double extraMetres, float f,
                float metresPerPixel, QList<PedestrianSurface3D>& out)
{
    for (Item* item : items) {
        auto* region = static_cast<IGraphicsRegionItem*>(item);
        const QVector<QPointF> outline = sceneOutline(region);
        // Metres become scene pixels here and world units in toWorld: 3 m at 0.5 m a pixel is 6
        // pixels, and with f = 10 that is 0.6 world units.
        const double height = (region->getElevationWithLayerHeight() + extraMetres) / metresPerPixel;
        PedestrianSurface3D surface;
        const QList<QVector3D> world = toWorld(outline, height, f, kAreaLift);
        surface.triangles = FacilitySceneBuilder::triangulatePolygon(world);
        surface.obstacle = region->isObstacle();
        surface.outline = world;
        // Only the outline of an obstacle is drawn in; its triangles were built from the full
        // region above and still fill it to the edge.
        if (surface.obstacle && inset != Inset::None) {
            const QPolygonF in = FacilitySceneBuilder::insetPolygon(outline, inset == Inset::Five ? 5 : 1);
            surface.outline = toWorld(QVector<QPointF>(in.begin(), in.end()), height, f, kAreaLift);
        }
        const QColor colour = region->getRegionColor();
        surface.colour = QVector3D(colour.red(), colour.green(), colour.blue()) / 255.0f;
        surface.regionId = region->getId();
        surface.surfaceKind = kind;
        if (kind == QLatin1String("CrossPedestrianSurface"))
            surface.texCoords = FacilitySceneBuilder::crosswalkTexCoords();
        out << surface;
    }
}

// An item's outline (its shape filled, in scene pixels) at its road's height plus above (scene
// pixels), as world points; the closing point dropped.
QList<QVector3D> onRoad(const QGraphicsItem* item, const QPolygonF& local, ILink* link, double above, float f,
                        float lift)
{
    QPolygonF ring = item->mapToScene(local);
    if (ring.size() > 1 && ring.first() == ring.last())
        ring.removeLast();
    QList<QVector3D> world;
    for (const QPointF& p : ring) {
        // The height is asked for at each corner, so a surface follows a road that climbs instead
        // of lying level.
        const double h = RoadSceneBuilder::linkHeightAt(link, p) + above;
        world << QVector3D(float(p.x() / f), float(h / f) + lift, float(p.y() / f));
    }
    return world;
}

// Tells whether any triangle came out, so that callers count only items that are really drawn.
bool addSurface(QVector<ColouredVertex>& out, const QList<QVector3D>& outline, const QVector3D& colour)
{
    const QList<QVector3D> triangles = FacilitySceneBuilder::triangulatePolygon(outline);
    for (int i = 0; i + 2 < triangles.size(); i += 3)
        RoadSceneBuilder::addFlatTriangle(out, triangles.at(i), triangles.at(i + 1), triangles.at(i + 2), colour);
    return !triangles.isEmpty();
}

ILink* linkOf(GLane* lane)
{
    return lane ? lane->link() : nullptr;
}

// The lane's icon once over its surface: a corner's place in the centred outline, at 10 pixels a
// scene unit from the image's middle, gives its u and v.
TollGate3D tollGate(GTollLane* lane, const QList<QVector3D>& surface, float f)
{
    TollGate3D gate;
    gate.image = lane->extension(1026).value<QImage>();
    if (surface.size() < 3)
        return gate;
    gate.triangles = FacilitySceneBuilder::triangulatePolygon(surface);
    // Without an image the gate still has its triangles but no texture coordinates, so a user of
    // the result must not expect two per corner.
    if (gate.image.isNull())
        return gate;
    QPointF mean;
    const QPolygonF outline = lane->outline();
    for (const QPointF& p : outline)
        mean += p;
    mean /= std::max(1, int(outline.size()));
    const double w = gate.image.width() / 10, h = gate.image.height() / 10;
    for (const QVector3D& corner : std::as_const(gate.triangles)) {
        // Multiplying by f undoes the world scale, and mapping back into the lane's own
        // coordinates makes the icon turn with the lane.
        const QPointF local = lane->mapFromScene(QPointF(corner.x() * f, corner.z() * f)) - mean;
        // For an image 100 pixels wide w is 10: a corner at the mean gets u = 0.5, one 5 units to
        // its right gets 1.0.
        gate.texCoords << float(local.x() / w + 0.5) << float(local.y() / h + 0.5);
    }
    return gate;
}

// The round end around each handle of a toll lane, as a disc of triangles a degree wide.
void addLaneEnds(QVector<ColouredVertex>& out, GTollLane* lane, ILink* link, float f, float lift)
{
    const double r = lane->halfWidth();
    if (r <= 0)
        return;
    for (GVertex* handle : {lane->startHandle(), lane->endHandle()}) {
        if (!handle)
            continue;
        QPolygonF ring;
        // The centre goes first, as the point that the triangles of the fan share. Since it
        // differs from the last rim point, onRoad drops nothing from this ring.
        ring << handle->pos();
        // Both 0 and 360 degrees are included to close the disc: 361 rim points give 360
        // triangles.
        for (int deg = 0; deg <= 360; ++deg) {
            const double rad = qDegreesToRadians(double(deg));
            ring << handle->pos() + QPointF(r * std::cos(rad), r * std::sin(rad));
        }
        const QList<QVector3D> world = onRoad(lane, ring, link, 0.04, f, lift);
        for (int i = 1; i + 1 < world.size(); ++i)
            RoadSceneBuilder::addFlatTriangle(out, world.first(), world.at(i), world.at(i + 1),
                                              FacilitySceneBuilder::tollLaneColour());
    }
}

// Splits the quad along the diagonal from corner 0 to corner 2, so the corners must be given in
// order around it. A shorter list adds nothing.
void addQuad(QVector<ColouredVertex>& out, const QList<QVector3D>& q, const QVector3D& colour)
{
    if (q.size() < 4)
        return;
    RoadSceneBuilder::addFlatTriangle(out, q.at(0), q.at(1), q.at(2), colour);
    RoadSceneBuilder::addFlatTriangle(out, q.at(0), q.at(2), q.at(3), colour);
}

} // namespace

RoadFacilities3D FacilitySceneBuilder::roadFacilities(GraphicsScene* scene, float f, float metresPerPixel)
{
    RoadFacilities3D out;
    if (!scene)
        return out;
    f = f > 0 ? f : 1.0f;
    // With 0.5 m a pixel and f = 10 a metre is 1 / 0.5 / 10 = 0.2 world units.
    const float metre = 1.0f / (metresPerPixel > 0 ? metresPerPixel : 1.0f) / f; // world units per metre
    for (CustomerGraphicsObject* item : std::as_const(scene->mlCustomerItem)) {
        if (!item)
            continue;
        // The type decides which static_cast is valid; items of other types are passed over.
        switch (item->type()) {
        case GTollLane::Type: {
            auto* lane = static_cast<GTollLane*>(item);
            const QList<QVector3D> surface =
                onRoad(lane, lane->shape().toFillPolygon(), linkOf(lane->lane()), 0.04, f, kTollLaneLift);
            // Ends and gate are added only along with a surface, so tollGates has one entry for
            // each counted lane, in the same order.
            if (addSurface(out.tollLanes, surface, tollLaneColour())) {
                ++out.tollLaneCount;
                addLaneEnds(out.tollLaneEnds, lane, linkOf(lane->lane()), f, kTollLaneEndLift);
                out.tollGates << tollGate(lane, surface, f);
            }
            break;
        }
        case GTollPoint::Type: {
            auto* point = static_cast<GTollPoint*>(item);
            // A toll point has no link of its own here: its height comes from the road under its
            // toll lane, and the link is null when that is missing.
            GTollLane* lane = point->tollLaneItem();
            if (addSurface(out.tollPoints,
                           onRoad(point, point->shape().toFillPolygon(), linkOf(lane ? lane->lane() : nullptr), 0.055,
                                  f, kOnTollLaneLift),
                           tollPointColour()))
                ++out.tollPointCount;
            break;
        }
        case GParkingRegion::Type: {
            auto* region = static_cast<GParkingRegion*>(item);
            ILink* link = region->link();
            if (addSurface(out.parkingRegions,
                           onRoad(region, region->shape().toFillPolygon(), link, 0.055, f, kOnTollLaneLift),
                           parkingRegionColour()))
                ++out.parkingRegionCount;
            // The stalls as closed lines, 10 cm wide.
            for (GParkingStall* stall : region->stallItems()) {
                if (!stall)
                    continue;
                // The lift is 0 because addLine is given kStallLift itself; passing it here too
                // would raise the lines twice.
                QList<QVector3D> ring = onRoad(stall, stall->getPolygon(), link, 0.06, f, 0);
                if (ring.size() < 2)
                    continue;
                // onRoad dropped the closing point, so the first one is added again to draw the
                // stall's last side.
                ring << ring.first();
                RoadSceneBuilder::addLine(out.parkingStalls, ring, 0.05f * metre, kStallLift,
                                          RoadSceneBuilder::markingColour());
                ++out.parkingStallCount;
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

StairParts3D FacilitySceneBuilder::stairParts(const QPolygonF& main, double startHeight, double endHeight, float f,
                                              float metresPerPixel)
{
    // Corners 0 and 1 of the main polygon lie at the start height, 2 and 3 at the end height. A
    // polygon with fewer than four corners gives empty parts, which stairMesh takes as no stair.
    StairParts3D parts;
    if (main.size() < 4)
        return parts;
    f = f > 0 ? f : 1.0f;
    metresPerPixel = metresPerPixel > 0 ? metresPerPixel : 1.0f;
    const auto w = [f, metresPerPixel](const QPointF& p, double metres) {
        return QVector3D(float(p.x() / f), float(metres / metresPerPixel / f), float(p.y() / f));
    };
    // a, b the lower edge, c above b and d above a.
    const bool rising = startHeight < endHeight;
    // Everything below builds upwards from the lower edge. A stair falling from 3 m to 0 therefore
    // takes corners 3 and 2 as a and b, and the same code serves both directions.
    const double low = std::min(startHeight, endHeight), high = std::max(startHeight, endHeight);
    const QVector3D a = rising ? w(main.at(0), low) : w(main.at(3), low);
    const QVector3D b = rising ? w(main.at(1), low) : w(main.at(2), low);
    const QVector3D c = rising ? w(main.at(2), high) : w(main.at(1), high);
    const QVector3D d = rising ? w(main.at(3), high) : w(main.at(0), high);
    parts.ramp = {a, b, c, d};
    // Counts whole steps of 0.15 m; the small addend keeps a division that lands just below a
    // whole number from losing a step. A rise of 0.5 m gives 3 steps, one below 0.15 m only the
    // ramp.
    const int n = int(std::floor((high - low) / 0.15 + 1e-9));
    if (n > 0) {
        // The ground distance of one step; its height is left out because the treads are level and
        // get theirs from up.
        const QVector3D along((d.x() - a.x()) / n, 0, (d.z() - a.z()) / n);
        for (int m = 0; m < n; ++m) {
            // Tread m lies at the height of its upper end, so it stands over the ramp: the first
            // of a stair is 0.15 m above the lower edge, not level with it.
            const QVector3D up(0, float((m + 1) * 0.15 / metresPerPixel / f), 0);
            parts.steps << QList<QVector3D>{a + m * along + up, b + m * along + up, b + (m + 1) * along + up,
                                            a + (m + 1) * along + up};
        }
    }
    // A rail is an upright panel 0.85 m high along one side of the ramp, and it climbs with it.
    const QVector3D rail(0, float(0.85 / metresPerPixel / f), 0);
    parts.rails << QList<QVector3D>{b, b + rail, c + rail, c} << QList<QVector3D>{a, a + rail, d + rail, d};
    return parts;
}

QVector<ColouredVertex> FacilitySceneBuilder::stairMesh(GraphicsScene* scene, float f, float metresPerPixel,
                                                        int* stairs)
{
    // Kept apart so that the result holds the ramps and rails of all stairs first and the treads
    // after them.
    QVector<ColouredVertex> ramps, steps;
    int count = 0;
    if (scene) {
        // as_const keeps the range loop from detaching, and so copying, the scene's shared list.
        for (TGraphicsQueueRegionItem* stair : std::as_const(scene->mlQueueRegion)) {
            if (!stair)
                continue;
            const StairParts3D parts = stairParts(stair->getMainQueuePolygon(), stair->getStartHeight(),
                                                  stair->getEndHeight(), f, metresPerPixel);
            if (parts.ramp.isEmpty())
                continue;
            ++count;
            addQuad(ramps, parts.ramp, stairColour());
            for (const QList<QVector3D>& rail : parts.rails)
                addQuad(ramps, rail, stairColour());
            for (const QList<QVector3D>& step : parts.steps)
                addQuad(steps, step, stairStepColour());
        }
    }
    if (stairs)
        *stairs = count;
    return ramps + steps;
}

QList<PedestrianSurface3D> FacilitySceneBuilder::pedestrianSurfaces(GraphicsScene* scene, float f, float metresPerPixel)
{
    QList<PedestrianSurface3D> out;
    if (!scene)
        return out;
    f = f > 0 ? f : 1.0f;
    metresPerPixel = metresPerPixel > 0 ? metresPerPixel : 1.0f;
    const QString normal = QStringLiteral("NormalPedestrianSurface");
    // The order of these calls is the order of the surfaces in the result. Fan shapes are the only
    // regions with the larger inset.
    addRegions(scene->mlRectRegion, Inset::One, normal, 0, f, metresPerPixel, out);
    addRegions(scene->mlEllipseRegion, Inset::One, normal, 0, f, metresPerPixel, out);
    addRegions(scene->mlTriangleRegion, Inset::One, normal, 0, f, metresPerPixel, out);
    addRegions(scene->mlFanShapeRegion, Inset::Five, normal, 0, f, metresPerPixel, out);
    addRegions(scene->mlPolygonRegion, Inset::One, normal, 0, f, metresPerPixel, out);
    addRegions(scene->mlSideWalkRegion, Inset::None, QStringLiteral("SidePedestrianSurface"), 0, f, metresPerPixel,
               out);
    // Crosswalks lie 4 cm above their elevation, over the road they cross.
    addRegions(scene->mlCrossWalkRegion, Inset::None, QStringLiteral("CrossPedestrianSurface"), 0.04, f, metresPerPixel,
               out);
    return out;
}

// Being an obstacle is tested first and outranks the kind, so a sidewalk marked as an obstacle
// goes to Barriers. Any kind not named here falls to Areas, which puts each surface in exactly one
// layer.
FacilitySceneBuilder::PedestrianLayer FacilitySceneBuilder::layerOf(const PedestrianSurface3D& surface)
{
    if (surface.obstacle)
        return PedestrianLayer::Barriers;
    if (surface.surfaceKind == QLatin1String("SidePedestrianSurface"))
        return PedestrianLayer::SideWalks;
    if (surface.surfaceKind == QLatin1String("CrossPedestrianSurface"))
        return PedestrianLayer::Crossings;
    return PedestrianLayer::Areas;
}

QVector<ColouredVertex> FacilitySceneBuilder::pedestrianMesh(const QList<PedestrianSurface3D>& surfaces,
                                                             PedestrianLayer layer)
{
    QVector<ColouredVertex> mesh;
    for (const PedestrianSurface3D& surface : surfaces) {
        if (layerOf(surface) != layer)
            continue;
        for (int i = 0; i + 2 < surface.triangles.size(); i += 3)
            RoadSceneBuilder::addFlatTriangle(mesh, surface.triangles.at(i), surface.triangles.at(i + 1),
                                              surface.triangles.at(i + 2), surface.colour);
    }
    return mesh;
}

QVector<ColouredVertex> FacilitySceneBuilder::baseSurfaceMesh(const QList<QList<QVector3D>>& triangles,
                                                              const QList<float>& heights)
{
    QVector<ColouredVertex> mesh;
    for (int s = 0; s < triangles.size(); ++s) {
        const QList<QVector3D>& t = triangles.at(s);
        // Replaces the corners' own y, so the surface comes out level. value() gives 0 for a
        // surface without an entry in heights.
        const float y = heights.value(s) + kAreaLift;
        for (int i = 0; i + 2 < t.size(); i += 3)
            RoadSceneBuilder::addFlatTriangle(mesh, QVector3D(t.at(i).x(), y, t.at(i).z()),
                                              QVector3D(t.at(i + 1).x(), y, t.at(i + 1).z()),
                                              QVector3D(t.at(i + 2).x(), y, t.at(i + 2).z()), baseSurfaceColour());
    }
    return mesh;
}

// Clips ears off the outline as seen from above and returns three points per triangle. The polygon
// is taken by value because corners are removed from it on the way.
QList<QVector3D> FacilitySceneBuilder::triangulatePolygon(QList<QVector3D> polygon)
{
    QList<QVector3D> result;
    // Repeated points and points on the line between their neighbours add no area but stop the
    // clipping (a point on an edge counts as inside): the outlines of sidewalks hold many.
    for (int i = 0; i < polygon.size() && polygon.size() >= 3;) {
        const QVector3D& a = polygon.at((i + polygon.size() - 1) % polygon.size());
        const QVector3D& b = polygon.at(i);
        const QVector3D& c = polygon.at((i + 1) % polygon.size());
        // The cross product of both edges on the ground. For (0, 0), (1, 0), (2, 0) in x and z it
        // is 0 and the middle point goes; with (1, 1) as the third point it is 1 and the point
        // stays.
        const float turn = (c.z() - b.z()) * (b.x() - a.x()) - (b.z() - a.z()) * (c.x() - b.x());
        const float scale = (b - a).length() * (c - b).length();
        // Measured against the edge lengths, the limit concerns the angle and not the size of the
        // polygon. After a removal i stays, since the next corner has moved into its place.
        if (scale <= 0 || std::abs(turn) <= 1e-6f * scale)
            polygon.removeAt(i);
        else
            ++i;
    }
    int n = polygon.size();
    if (n < 3)
        return result;
    // The winding, once.
    const bool clockwise = PickTests3D::isClockwise(polygon);
    // Each round takes away one corner and adds one triangle, so n corners give n - 2 when none
    // gets stuck: a square has one clipped here and one from the last three.
    while (n > 3) {
        bool clipped = false;
        for (int j = 0; j < n && !clipped; ++j) {
            const QVector3D a = polygon.at(j), b = polygon.at((j + 1) % n), c = polygon.at((j + 2) % n);
            // The corner b can be an ear only if it turns the way the outline winds; otherwise the
            // triangle would lie outside the polygon.
            if (PickTests3D::isConvex(a, b, c) == clockwise)
                continue;
            bool ear = true;
            for (int k = 0; k < n && ear; ++k) {
                if (k == j || k == (j + 1) % n || k == (j + 2) % n)
                    continue;
                // Another corner inside the ear (edges included) keeps it.
                ear = !PickTests3D::isPointInsideTriangle(polygon.at(k), a, b, c);
            }
            if (!ear)
                continue;
            result << a << b << c;
            // Only the ear's tip goes; a and c stay, and the line between them becomes an edge of
            // the smaller polygon.
            polygon.removeAt((j + 1) % n);
            --n;
            clipped = true;
        }
        if (!clipped)
            return result; // stuck: the rest gives no triangles
    }
    result << polygon.at(0) << polygon.at(1) << polygon.at(2);
    return result;
}

// Moves each corner d scene pixels straight towards the mean of the corners, so d is not the
// distance between old and new edges.
QPolygonF FacilitySceneBuilder::insetPolygon(const QVector<QPointF>& polygon, double d)
{
    QPolygonF out;
    if (polygon.isEmpty())
        return out;
    QPointF centre;
    for (const QPointF& p : polygon)
        centre += p;
    centre /= double(polygon.size());
    for (const QPointF& v : polygon) {
        const QPointF towards = v - centre;
        const double length = std::hypot(towards.x(), towards.y());
        // With the centre at (0, 0) and d = 1, a corner at (10, 10) moves to about (9.29, 9.29),
        // and a square's edges come in by about 0.71. A corner on the centre has no direction and
        // stays.
        out << (length > 0 ? v - towards / length * d : v);
    }
    return out;
}
