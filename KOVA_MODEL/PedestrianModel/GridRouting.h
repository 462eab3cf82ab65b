// Turns drawn pedestrian paths into grid paths and answers the straight-line walkability tests of
// the step: the rough path of one leg (cell centres of a planner's cell path), the routing of a
// whole path leg by leg on a pool, the fine-grid position test and the line-of-sight test. Pure
// computation on region maps in metres; the routing runs at run start, the tests in the pedestrian
// tasks (read only).
#pragma once
#include <QHash>
#include <QList>
#include <QPointF>
#include <QUuid>

#include "ADStar.h"
#include "KovaModelGlobal.h"
#include "RegionMap.h"

class IWalkableArea;
class TaskPool;
struct PedestrianRouteInfo;
namespace RegionIntegration {
struct StairJoins;
}

namespace GridRouting {

// The part of a path inside one region map: its waypoints in walking order (m).
struct Segment
{
    QUuid regionMapId;
    QList<QPointF> waypoints;
};

// The grid path of one pedestrian path (m). ok is false when any leg could not be planned; the
// lists are then empty.
struct Route
{
    bool ok = true;
    QList<QPointF> points;
    QList<int> middleTargetIndices; // every waypoint's point, in walking order
    QList<int> stairEntryIndices;   // segment ends but the last: where the path leaves a region map
};

// Splits a drawn path into its parts per region map. The first part starts in startMap with the
// start point; a middle point on a staircase closes the part at the end the path arrives by
// (judged by the layer walked on; a point on neither end layer is skipped) and opens the next one
// at the other end, in that end's region map; an escalator or conveyer is ridden from its start to
// its end. A waypoint of any other area whose region map is not the part's own makes the part's
// map null, so the routing fails. False, with no parts, when a stair's far side has no region map.
KOVA_MODEL_EXPORT bool segmentsOf(const PedestrianRouteInfo& route, const QUuid& startMap,
                                  const QHash<long, IWalkableArea*>& areas, const QHash<long, QUuid>& mapOfArea,
                                  const RegionIntegration::StairJoins& joins, QList<Segment>& segments);

// Cell centres of the planner's path from the cell of `from` to the cell of `to`, on the base
// grid of side meshWidth with its origin at rect's top-left; empty when planning failed.
KOVA_MODEL_EXPORT QList<QPointF> roughPath(const QPointF& from, const QPointF& to, ADStar& planner, const QRectF& rect,
                                           double meshWidth);

// Routes a path: every leg on its own copy of its region map's planner prototype, started on the
// pool (in the calling thread without one) and collected in leg order. A segment whose region
// map or planner is missing fails the route.
KOVA_MODEL_EXPORT Route route(const QList<Segment>& segments, const QHash<QUuid, RegionMap>& maps,
                              const QHash<QUuid, ADStar>& prototypes, double meshWidth, TaskPool* pool = nullptr);

// Routes the path and logs the outcome under its id; a route with fewer than two points counts
// as failed, so the path generates nobody.
KOVA_MODEL_EXPORT Route routeAndLog(long pathId, const QList<Segment>& segments, const QHash<QUuid, RegionMap>& maps,
                                    const QHash<QUuid, ADStar>& prototypes, double meshWidth, TaskPool* pool = nullptr);

// True when the metric position lies in an inside cell (state 1) of the finest grid.
KOVA_MODEL_EXPORT bool isPosGridInRegion(const RegionMap& map, const QPointF& pos, double gridCellSize);

// True when the segment from–to crosses only inside cells of the finest grid, sampled every
// 1.5 cells; samples outside the grid do not count.
KOVA_MODEL_EXPORT bool reachable(const RegionMap& map, const QPointF& from, const QPointF& to, double gridCellSize);

} // namespace GridRouting
