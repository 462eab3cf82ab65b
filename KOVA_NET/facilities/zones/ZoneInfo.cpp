/*
 * Converts accident, limited and road-work zone items into JSON objects and triangle meshes. The
 * mesh and pose operations ask the item for its centre, left and right lines, pick points on them
 * by pixel distance and leave the mesh, cone and JSON details to ZoneGeometry. The fuller
 * descriptions start from the mesh object and insert their own keys into it, so a zone off a link
 * keeps its attributes beside an empty mesh. An accident zone's location is the middle of its
 * stretch; for the other two kinds it is the start. A null item gives an empty result.
 */
#include "ZoneInfo.h"

#include <QJsonArray>

#include "AccidentZone.h"
#include "GAccidentZone.h"
#include "GConnector.h"
#include "GLaneConnector.h"
#include "GLimitedZone.h"
#include "GLink.h"
#include "GRoadWorkZone.h"
#include "Geometry3dTools.h"
#include "LimitedZone.h"
#include "NetUnits.h"
#include "RoadWorkZone.h"
#include "ZoneGeometry.h"
#include "ZoneLane.h"

namespace zoneinfo_detail {

// Length of the zone's road: the link's, or the connector's first lane connector's (pixels);
// 0 without a road.
double roadLength(ISection* section)
{
    if (GLink* link = ZoneGeometry::asLink(section))
        return link->length(Default);
    if (GConnector* connector = ZoneGeometry::asConnector(section)) {
        // A connector without lane connectors falls through to 0, because first() must not be
        // called on an empty list.
        if (!connector->gLaneConnectors().isEmpty())
            return connector->gLaneConnectors().first()->length(Default);
    }
    return 0;
}

// The points a (left line at `from`), b (right line at `to`) and c (left line at `to`, or
// zero unless a and b were both found).
void sidePoints(const QList<QVector3D>& left, const QList<QVector3D>& right, double from, double to, QVector3D& a,
                QVector3D& b, QVector3D& c)
{
    int segment = -1;
    // Both searches run before either result is tested, so b is looked up even when a was not
    // found.
    const bool foundA = ZoneGeometry::pointAt(left, from, a, segment);
    const bool foundB = ZoneGeometry::pointAt(right, to, b, segment);
    c = QVector3D();
    // a and c lie on the same border, so a to c runs along the road and serves for the
    // orientation. a and b are opposite corners of the stretch, so their midpoint serves as its
    // centre.
    if (foundA && foundB)
        ZoneGeometry::pointAt(left, to, c, segment);
}

// "pyramidCount" and "pyramids": the cones of a zone on its section by its lane entries.
void insertCones(QJsonObject& object, ISection* section, const QList<ZoneLane*>& lanes, const QList<QVector3D>& centre,
                 const QList<QVector3D>& left, const QList<QVector3D>& right, double location, double length)
{
    ZoneGeometry::ConeSides sides;
    // The road-work caller can pass an empty list, while the limited-zone caller returns before
    // that. Only the first and last entries are read, so the order of the list decides which lanes
    // count as the zone's edges.
    if (!lanes.isEmpty()) {
        sides.firstLaneNumber = lanes.first()->laneNumber;
        sides.lastLaneNumber = lanes.last()->laneNumber;
    }
    sides.onConnector = ZoneGeometry::asConnector(section) != nullptr;
    if (GLink* link = ZoneGeometry::asLink(section))
        sides.linkLaneCount = link->mlGLane.size();
    const QList<QVector3D> cones = ZoneGeometry::cones(centre, left, right, location, length, sides);
    QJsonArray pyramids;
    for (const QVector3D& cone : cones)
        pyramids.append(ZoneGeometry::vectorJson(cone));
    object.insert("pyramidCount", cones.size());
    object.insert("pyramids", pyramids);
}

} // namespace zoneinfo_detail

// --- Accident zones ---

QList<QPointF> AccidentZoneInfo::baseGeometry(GAccidentZone* zone)
{
    return zone ? zone->baseGeometry() : QList<QPointF>();
}

GeometryBaseInfo AccidentZoneInfo::calcGeometryBaseInfo(GAccidentZone* zone)
{
    // Only links get a mesh; a zone on a connector gives the empty value, which toJson still
    // writes with zero counts.
    if (!zone || !ZoneGeometry::asLink(zone->section()))
        return {};
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    const double location = zone->location(Default);
    // The stretch extends to both sides of the location: location 100 and length 30 give a mesh
    // from 85 to 115.
    const double half = zone->zoneLength(Default) * 0.5;
    return ZoneGeometry::mesh(centre, left, right, location - half, location + half);
}

QJsonObject AccidentZoneInfo::baseGeometryInfoToJsonObj(GAccidentZone* zone)
{
    if (!zone || !zone->record())
        return {};
    // The distance is what remains of the road after the recorded location: a road of 500 with the
    // location at 120 gives 380. The zone's length does not enter into it, unlike in the other two
    // kinds.
    ZoneGeometry::FlatZone flat;
    flat.id = zone->id();
    flat.roadId = zone->record()->roadId;
    flat.onLink = ZoneGeometry::asLink(zone->section()) != nullptr;
    // Without a road the distance is counted from 0.
    flat.distancePixels = float(zoneinfo_detail::roadLength(zone->section())) - zone->record()->location;
    flat.length = zone->zoneLength(Default);
    flat.outline = zone->boundingPolygon();
    flat.timeMs = zone->startTimeMs();
    return ZoneGeometry::flatJson(flat);
}

QJsonObject AccidentZoneInfo::simpleInfoToJsonObj(GAccidentZone* zone)
{
    if (!zone || !zone->record())
        return {};
    // The mesh object comes first because the attributes are inserted into it.
    QJsonObject object = calcGeometryBaseInfo(zone).toJson();
    const double location = zone->location(Default);
    const double length = zone->zoneLength(Default);
    object.insert("id", qint64(zone->id()));
    object.insert("name", zone->name());
    object.insert("length", length);
    object.insert("laneCount", zone->record()->lanes.size());
    object.insert("duration", zone->record()->duration());
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    QVector3D a, b, d;
    // The ends are the same as those of the mesh, half a length to each side of the location.
    zoneinfo_detail::sidePoints(left, right, location - length / 2, location + length / 2, a, b, d);
    // The height is written as "y" here by hand, matching the swapped axes of the mesh points.
    object.insert("centerV3", QJsonObject{{"x", (double(a.x()) + b.x()) / 2},
                                          {"y", (double(a.z()) + b.z()) / 2},
                                          {"z", (double(a.y()) + b.y()) / 2}});
    // One instance, built on the first call, serves all later ones; calcEuler is const and depends
    // only on its arguments.
    static const Geometry3dTools tools;
    const QVector3D euler = tools.calcEuler(a, d);
    // Pitch stays in "y" and heading in "z", in radians, just as calcEuler returns them. The other
    // zone kinds write the result of ZoneGeometry::writtenOrientation under similar keys, so the
    // two forms should not be interchanged.
    object.insert("euler", QJsonObject{{"x", 0}, {"y", double(euler.y())}, {"z", double(euler.z())}});
    return object;
}

// --- Limited zones ---

QList<QPointF> LimitedZoneInfo::baseGeometry(GLimitedZone* zone)
{
    if (!zone)
        return {};
    // The polygon is kept in a local because begin and end must belong to the same object, which
    // two separate calls would not guarantee.
    const QPolygonF polygon = zone->boundingPolygon();
    return QList<QPointF>(polygon.begin(), polygon.end());
}

GeometryBaseInfo LimitedZoneInfo::calcGeometryBaseInfo(GLimitedZone* zone)
{
    if (!zone || !ZoneGeometry::asLink(zone->road()))
        return {};
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    const double location = zone->location(Default);
    // The location is the start here: location 100 and length 30 give a mesh from 100 to 130.
    return ZoneGeometry::mesh(centre, left, right, location, location + zone->zoneLength(Default));
}

QJsonObject LimitedZoneInfo::baseGeometryInfoToJsonObj(GLimitedZone* zone)
{
    if (!zone || !zone->record())
        return {};
    const LimitedZone* record = zone->record();
    ZoneGeometry::FlatZone flat;
    flat.id = zone->id();
    flat.roadId = record->roadId;
    flat.onLink = ZoneGeometry::asLink(zone->road()) != nullptr;
    // The distance runs from the zone's far end to the end of the road: a road of 500, location
    // 120 and length 80 give 300. Without a road the same zone gives -200.
    flat.distancePixels = zoneinfo_detail::roadLength(zone->road()) - record->location - record->zoneLength;
    flat.length = record->zoneLength;
    flat.limitSpeed = record->limitSpeed;
    flat.outline = zone->boundingPolygon();
    flat.timeMs = zone->simuStartStamp();
    return ZoneGeometry::flatJson(flat);
}

// Gives only a position and an orientation. geometryInfoToJsonObj embeds this object as
// "engineeringTruck", so a key changed here changes that output too.
QJsonObject LimitedZoneInfo::simpleInfoToJsonObj(GLimitedZone* zone)
{
    QJsonObject object;
    if (!zone || !zone->record())
        return object;
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    // Without both borders no corner can be found, and the caller gets an empty object rather than
    // a pose at the origin.
    if (left.isEmpty() || right.isEmpty())
        return object;
    const double location = zone->location(Default);
    const double end = location + zone->zoneLength(Default);
    QVector3D a, b, c;
    zoneinfo_detail::sidePoints(left, right, location, end, a, b, c);
    // Averaging opposite corners gives the centre: a left start of (0, 0) and a right end of (10,
    // 4) give (5, 2).
    const QVector3D mid = (a + b) / 2;
    const QVector3D euler = ZoneGeometry::writtenOrientation(a, c);
    object.insert("x", double(mid.x()));
    object.insert("y", double(mid.z()));
    object.insert("z", double(mid.y()));
    object.insert("eulerX", double(euler.x()));
    object.insert("eulerY", double(euler.y()));
    object.insert("eulerZ", double(euler.z()));
    return object;
}

QJsonObject LimitedZoneInfo::geometryInfoToJsonObj(GLimitedZone* zone)
{
    if (!zone || !zone->record())
        return {};
    QJsonObject object = calcGeometryBaseInfo(zone).toJson();
    object.insert("id", qint64(zone->id()));
    object.insert("name", zone->name());
    object.insert("duration", qint64(zone->duration()));
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    const QList<ZoneLane*>& lanes = zone->record()->lanes;
    // The mesh, id, name and duration are already in the object here. Readers must therefore
    // expect "pyramidCount", "pyramids" and "engineeringTruck" to be absent when a border or the
    // lane entries are missing.
    if (left.isEmpty() || right.isEmpty() || lanes.isEmpty())
        return object;
    zoneinfo_detail::insertCones(object, zone->road(), lanes, centre, left, right, zone->location(Default),
                                 zone->zoneLength(Default));
    object.insert("engineeringTruck", simpleInfoToJsonObj(zone));
    return object;
}

// --- Road-work zones ---

QList<QPointF> RoadWorkZoneInfo::baseGeometry(GRoadWorkZone* zone)
{
    if (!zone)
        return {};
    const QPolygonF polygon = zone->boundingPolygon();
    return QList<QPointF>(polygon.begin(), polygon.end());
}

GeometryBaseInfo RoadWorkZoneInfo::calcGeometryBaseInfo(GRoadWorkZone* zone)
{
    if (!zone || !ZoneGeometry::asLink(zone->road()))
        return {};
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    const RoadWorkZone* r = zone->record();
    return ZoneGeometry::mesh(centre, left, right, r->location, r->location + r->zoneLength);
}

QJsonObject RoadWorkZoneInfo::baseGeometryInfoToJsonObj(GRoadWorkZone* zone)
{
    if (!zone || !zone->record())
        return {};
    const RoadWorkZone* r = zone->record();
    ZoneGeometry::FlatZone flat;
    flat.id = r->roadWorkZoneId;
    flat.roadId = r->roadID;
    flat.onLink = ZoneGeometry::asLink(zone->road()) != nullptr;
    // Measured from the zone's far end to the end of the road, as for limited zones.
    flat.distancePixels = zoneinfo_detail::roadLength(zone->road()) - r->location - r->zoneLength;
    flat.length = r->zoneLength;
    flat.limitSpeed = r->limitSpeed;
    flat.outline = zone->boundingPolygon();
    flat.timeMs = zone->mSimuStartStamp;
    return ZoneGeometry::flatJson(flat);
}

QJsonObject RoadWorkZoneInfo::geometryInfoToJsonObj(GRoadWorkZone* zone)
{
    if (!zone || !zone->record())
        return {};
    const RoadWorkZone* r = zone->record();
    QJsonObject object = calcGeometryBaseInfo(zone).toJson();
    object.insert("id", qint64(r->roadWorkZoneId));
    object.insert("name", r->name);
    object.insert("duration", r->duration);
    object.insert("startTime", r->startTime);
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    // Unlike for limited zones, an empty lane list does not stop here; insertCones then leaves the
    // lane numbers of ConeSides at their defaults.
    if (left.isEmpty() || right.isEmpty())
        return object;
    zoneinfo_detail::insertCones(object, zone->road(), r->lanes, centre, left, right, r->location, r->zoneLength);
    // The works vehicle stands 5 m into the zone, 15 m into one longer than 25 m.
    const double into = NetUnits::metresToPixels(r->zoneLength > NetUnits::metresToPixels(25) ? 15 : 5);
    QVector3D p;
    int segment = -1;
    // Distances count from the start of the centre line, so the zone's location is added to the
    // offset. The length comparison is strict, so a zone of just 25 m still takes the 5 m offset.
    ZoneGeometry::pointAt(centre, r->location + into, p, segment);
    // Beyond the centre line's end there is no segment: the vehicle then faces along the last one.
    const int from = segment >= 0 ? segment : int(centre.size()) - 2;
    QVector3D euler;
    // With five centre points the fallback is 3, which uses points 3 and 4. A single point gives
    // -1 and an empty line -2; the orientation then stays zero.
    if (from >= 0 && from + 1 < centre.size())
        euler = ZoneGeometry::writtenOrientation(centre.at(from), centre.at(from + 1));
    // The pose is written flat, with the position and the three angles side by side in one object,
    // as in the limited zone's simpleInfoToJsonObj.
    QJsonObject truck = ZoneGeometry::vectorJson(p);
    truck.insert("eulerX", double(euler.x()));
    truck.insert("eulerY", double(euler.y()));
    truck.insert("eulerZ", double(euler.z()));
    object.insert("engineeringTruck", truck);
    return object;
}

QJsonObject RoadWorkZoneInfo::simpleInfoToJsonObj(GRoadWorkZone* zone)
{
    QJsonObject object;
    if (!zone || !zone->record())
        return object;
    const RoadWorkZone* r = zone->record();
    object.insert("id", qint64(r->roadWorkZoneId));
    object.insert("name", r->name);
    // The stored length is in pixels, as its comparison with metresToPixels(25) shows, and it is
    // written unconverted.
    object.insert("length", r->zoneLength);
    QList<QVector3D> centre, left, right;
    zone->calcRoadCenterLeftRightV3List(centre, left, right);
    // Id, name and length are returned even without borders; only "centerV3" and "euler" are then
    // absent.
    if (left.isEmpty() || right.isEmpty())
        return object;
    QVector3D a, b, c;
    zoneinfo_detail::sidePoints(left, right, r->location, r->location + r->zoneLength, a, b, c);
    object.insert("centerV3", ZoneGeometry::vectorJson((a + b) / 2));
    const QVector3D euler = ZoneGeometry::writtenOrientation(a, c);
    object.insert("euler", QJsonObject{{"x", double(euler.x())}, {"y", double(euler.y())}, {"z", double(euler.z())}});
    return object;
}
