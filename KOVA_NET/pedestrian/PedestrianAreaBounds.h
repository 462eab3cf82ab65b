// Bounds on the geometry of stored pedestrian areas, checked on the record before an item is
// built from it: a reader calls areaFault and refuses the row when it answers a text. Positions
// and lengths are scene pixels, angles degrees. Pure functions; any thread.
#pragma once
#include <QString>

class PedestrianRegion;
class PedestrianRectArea;
class PedestrianEllipseArea;
class PedestrianTriangleArea;
class PedestrianFanShapeArea;
class PedestrianPolygonArea;
class PedestrianSideWalk;
class PedestrianCrossWalk;
class PedestrianQueueRegion;

namespace PedestrianAreaBounds {

// Largest coordinate, length or elevation (scene pixels): the vertices' bound of the network.
extern const double kMaxExtent;
// Largest magnitude of a rotation or start angle (degrees): ten turns, beyond anything the
// tools store; a fan's sweep is at most one turn.
constexpr double kMaxAngle = 3600;

// True when a side walk's, cross walk's or stair's width (metres) is one areaFault accepts: a
// finite value from 0 to kMaxExtent. The items' setters take no other.
bool widthFits(double width);

// Why the area's geometry cannot be built (naming the field and its value), or an empty text
// when every coordinate, length and angle is finite and within the bounds above. The common
// fields (position, elevation, rotation) are checked by every overload.
QString areaFault(const PedestrianRegion& area);
QString areaFault(const PedestrianRectArea& area);
QString areaFault(const PedestrianEllipseArea& area);
QString areaFault(const PedestrianTriangleArea& area);
QString areaFault(const PedestrianFanShapeArea& area);
QString areaFault(const PedestrianPolygonArea& area);
QString areaFault(const PedestrianSideWalk& area);
QString areaFault(const PedestrianCrossWalk& area);
QString areaFault(const PedestrianQueueRegion& area);

} // namespace PedestrianAreaBounds
