// Geometry shared by the items that stand at one point of a lane or lane connector (signal
// lamps, data collectors, queue counters, travel-time detectors): the direction of the
// holding segment, walking a distance along a centre line, the lane-wide marker and the
// marker turned with a lane-connector segment. Free functions; any thread (they only read
// their arguments and the network scale). All points and lengths are scene pixels.
#pragma once
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

#include "KovaNetGlobal.h"

class GConnector;
class GLaneConnector;

namespace DetectorPlacement {

// Direction of the segment p -> q in degrees, as the items store it: 0 towards +x, 90
// towards +y (down the screen); a segment with p.x > q.x gives 270..450 (360 towards -x).
// 0 for a segment of no length.
KOVA_NET_EXPORT double segmentAngle(const QPointF& p, const QPointF& q);

// The point `dist` pixels along the line from its first point and the index of the segment
// that holds it. Beyond the end: the last point and index -1 (false). Fewer than two points:
// false, the point untouched.
KOVA_NET_EXPORT bool walkFromStart(const QList<QPointF>& line, double dist, QPointF& point, int& index);

// Segment index of the point `dist` along the line and its direction (segmentAngle); -1 and 0
// when the distance lies beyond the line.
KOVA_NET_EXPORT double angleAtDistance(const QList<QPointF>& line, double dist, int& index);

// The marker across a lane at P, `halfLength` to either side along the boundaries: feet of P
// on the left and right boundary lines; with `rightIndexForBoth` the segment found on the
// right boundary is used on both sides. Empty when a segment falls outside a boundary.
KOVA_NET_EXPORT QPainterPath laneCrossing(const QPointF& p, const QList<QPointF>& left, const QList<QPointF>& right,
                                          double halfLength, bool rightIndexForBoth);

// Rectangle 2*halfLength along x by 2*halfWidth along y centred on the origin (item units).
KOVA_NET_EXPORT QPainterPath axisRect(double halfLength, double halfWidth);

// The same rectangle centred on p and turned with the segment a -> b (scene units): corners
// in the order origin-left, destination-left, destination-right, origin-right, closed.
KOVA_NET_EXPORT QPolygonF turnedRect(const QPointF& p, const QPointF& a, const QPointF& b, double halfLength,
                                     double halfWidth);

// The first lane connector of the connector whose from-lane and to-lane record serial numbers
// (counted from 1) are the given ones; null when none or no connector.
KOVA_NET_EXPORT GLaneConnector* laneConnectorByNumbers(GConnector* connector, int fromNumber, int toNumber);

// Foot of p on the line and its segment index; false when no segment holds it.
KOVA_NET_EXPORT bool footOnLine(const QPointF& p, const QList<QPointF>& line, QPointF& foot, int& index);

} // namespace DetectorPlacement
