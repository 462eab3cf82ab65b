// Geometry shared by the zone items that cover a run of neighbouring lanes of one section
// between a location and location + length along it (accident, limited and road-work zones,
// and the reconstruction that borrows lanes): the reference line of a lane set, the placing of
// the two ends on it, the outline between the border lines, the border lines in 3D, the mesh
// for the 3D side, traffic cones, orientations and the flat JSON description.
// Plain functions without state; called in the GUI thread (they read lanes and lane
// connectors of the scene without a lock).
// Units: every point, length and location is scene pixels (heights as the lanes store them);
// the few constants given in metres are turned into pixels through NetUnits.
#pragma once
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QVector3D>

#include "GeometryBaseInfo.h"
#include "KovaNetGlobal.h"

class GLink;
class GLane;
class GConnector;
class GLaneConnector;
class ISection;
class QPainter;
class QColor;
struct ZoneLane;

namespace ZoneGeometry {

// The lane of the link whose number() (0 = rightmost) is `number`, or null.
KOVA_NET_EXPORT GLane* laneByNumber(GLink* link, int number);
// The first lane connector of the connector whose from lane has number `fromNumber` and whose
// to lane has number `toNumber`, or null.
KOVA_NET_EXPORT GLaneConnector* laneConnectorByNumbers(GConnector* connector, int fromNumber, int toNumber);
// The link item when the section is one (gtype 65538), else null; the same for connectors.
KOVA_NET_EXPORT GLink* asLink(ISection* section);
KOVA_NET_EXPORT GConnector* asConnector(ISection* section);

// Reference line of a set of lanes of a link, given by their numbers in lane order: with k
// lanes, the lane at position k/2 gives its centre line for an odd k and its right border
// (the line between the two middle lanes) for an even k. Empty for no lanes or a missing lane.
KOVA_NET_EXPORT QList<QPointF> referenceLine(GLink* link, const QList<int>& laneNumbers);
// The lane numbers of a zone's lane entries, in stored order.
KOVA_NET_EXPORT QList<int> laneNumbers(const QList<ZoneLane*>& lanes);

// Where the two ends of a zone go on its reference line (pixels).
struct EndPlacement
{
    double location = 0; // the location after clamping
    double length = 0;   // the length after clamping
    QPointF start;
    QPointF end;
};
// Places location .. location + length on the line and clamps: an end beyond the line sits on
// its last point (length cut), a start that cannot be found sits on the first point, the zone
// is never shorter than 1 m and never starts before the line. A line of fewer than two
// points gives the input values and two null points.
KOVA_NET_EXPORT EndPlacement placeEnds(const QList<QPointF>& line, double location, double length);

// Outline between a left and a right border (with as many points as each other) cut at the
// feet of ps and pe: a1, left points i+1..k, a2, b2, right points k..i+1, b1, where i and k
// are the segments of the feet on the right border. Empty below two border points.
KOVA_NET_EXPORT QPolygonF outline(const QList<QPointF>& left, const QList<QPointF>& right, QPointF ps, QPointF pe);
// The same on a link: left border = left break points of the last entry's lane, right border
// = right break points of the first entry's lane. Empty without entries or lanes.
KOVA_NET_EXPORT QPolygonF linkOutline(GLink* link, const QList<ZoneLane*>& lanes, QPointF ps, QPointF pe);

// Centre, left and right 3D lines of the zone's lanes. On a link: centre = the middle entry's
// lane centre (odd count) or right border (even count), left = the last entry's lane left
// border, right = the first entry's lane right border. On a connector: the lines of the first
// lane connector matching the first entry. False (lists untouched) when nothing matches,
// the section is neither, or there are no entries.
KOVA_NET_EXPORT bool borderLines3D(ISection* section, const QList<ZoneLane*>& lanes, QList<QVector3D>& centre,
                                   QList<QVector3D>& left, QList<QVector3D>& right);
// The 2D form (x, y) of borderLines3D.
KOVA_NET_EXPORT bool borderLines2D(ISection* section, const QList<ZoneLane*>& lanes, QList<QPointF>& centre,
                                   QList<QPointF>& left, QList<QPointF>& right);
KOVA_NET_EXPORT QList<QPointF> to2D(const QList<QVector3D>& points);

// Triangle strip between the two borders cut at fromDist .. toDist along the centre line,
// lifted by 0.001 in y: vertexes L0, R0, L1, R1, ..., triangles (2k, 2k+1, 2k+2) and
// (2k+1, 2k+2, 2k+3). Empty lists when the cut gives fewer than two points.
KOVA_NET_EXPORT GeometryBaseInfo mesh(const QList<QVector3D>& centre, const QList<QVector3D>& left,
                                      const QList<QVector3D>& right, double fromDist, double toDist);

// The point `dist` along the 3D line (plane distance, height interpolated) from its first
// point; false and the zero vector when the line is empty or ends first.
KOVA_NET_EXPORT bool pointAt(const QList<QVector3D>& line, double dist, QVector3D& point, int& segment);

// Traffic cones of a zone every 2 m from its location: one on the centre line at the start,
// on the right line when the first lane number is above 0, on the left line on a connector or
// when the last lane number is below the link's last lane. A cone whose lookup fails is the
// zero vector.
struct ConeSides
{
    int firstLaneNumber = 0;
    int lastLaneNumber = 0;
    bool onConnector = false;
    int linkLaneCount = 0;
};
KOVA_NET_EXPORT QList<QVector3D> cones(const QList<QVector3D>& centre, const QList<QVector3D>& left,
                                       const QList<QVector3D>& right, double location, double length,
                                       const ConeSides& sides);

// The orientation written for the 3D side from a to b: (-0, -yaw, -pitch) in radians.
KOVA_NET_EXPORT QVector3D writtenOrientation(const QVector3D& a, const QVector3D& b);
// {"x": v.x, "y": v.z, "z": v.y}: the height becomes the 3D world's "y".
KOVA_NET_EXPORT QJsonObject vectorJson(const QVector3D& v);

// The flat description of a zone (all values texts). distancePixels is the stretch from the
// zone to the end of its road, already in pixels; limitSpeed below 0 leaves "limitSpeed" out.
struct FlatZone
{
    long id = 0;
    long roadId = 0;
    bool onLink = true;
    double distancePixels = 0;
    double length = 0;      // pixels
    double limitSpeed = -1; // pixels per second; < 0: not written
    QPolygonF outline;      // pixels
    qint64 timeMs = 0;      // written as whole seconds
};
KOVA_NET_EXPORT QJsonObject flatJson(const FlatZone& zone);

// Height of p between a and b, by its plane distance from a (a's height when a and b share
// their plane position).
KOVA_NET_EXPORT double zOfMiddle(const QVector3D& a, const QVector3D& b, const QPointF& p);
// Each 2D point with the height zOfMiddle gives it.
KOVA_NET_EXPORT QList<QVector3D> v3sOfMiddle(const QVector3D& a, const QVector3D& b, const QList<QPointF>& points);
// Angle in degrees (0..90) between b - a and the horizontal plane; 0 for a null direction.
KOVA_NET_EXPORT double eulerOfZ(const QVector3D& a, const QVector3D& b);
// Area centroid of the closed polygon; the mean of its points when its area is 0.
KOVA_NET_EXPORT QPointF polygonCentroid(const QPolygonF& polygon);

// The zone label: `text` at `dist` along the line, turned along the segment there and kept
// upright, filled in the colour with the font "宋体", weight 75, `pointSize` pixels. Nothing
// when the line gives no point at that distance.
KOVA_NET_EXPORT void drawLabel(QPainter* painter, const QList<QPointF>& line, double dist, const QString& text,
                               double pointSize, const QColor& colour);

} // namespace ZoneGeometry
