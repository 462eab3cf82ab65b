/*
 * Prepares drawn paths for walking on the grid and tests straight lines against the finest grid. A
 * drawn path is first split at its stairs into segments that each lie in one region map, then
 * every pair of neighbouring waypoints is planned as a leg, and the legs are joined into one point
 * list with index lists pointing into it. A failure anywhere empties the whole route, so callers
 * need to look only at ok. The position and line tests work on a region map alone.
 */
#include "GridRouting.h"

#include "PedestrianNetworkSource.h"
#include "RegionIntegration.h"
#include "StairArea.h"
#include "TaskPool.h"

#include <QLineF>
#include <spdlog/spdlog.h>

namespace GridRouting {

bool segmentsOf(const PedestrianRouteInfo& route, const QUuid& startMap, const QHash<long, IWalkableArea*>& areas,
                const QHash<long, QUuid>& mapOfArea, const RegionIntegration::StairJoins& joins,
                QList<Segment>& segments)
{
    segments.clear();
    if (route.waypoints.isEmpty())
        return false;
    IWalkableArea* startArea = areas.value(route.waypointAreaIds.value(0, -1));
    // The layer walked on decides at which end a staircase is entered. It starts from the first
    // waypoint's area, is -1 when that area is unknown, and changes with each staircase taken.
    long layer = startArea ? startArea->layerId() : -1;
    Segment current;
    current.regionMapId = startMap;
    current.waypoints.append(route.waypoints.first());
    const auto close = [&segments, &current](const QUuid& nextMap, const QPointF& first) {
        segments.append(current);
        current = Segment();
        current.regionMapId = nextMap;
        current.waypoints.append(first);
    };
    // A null map id makes the later map lookup miss, which turns a waypoint in a foreign area into
    // a failed route.
    const auto belongs = [&current, &mapOfArea](long areaId) {
        if (mapOfArea.value(areaId) != current.regionMapId)
            current.regionMapId = QUuid();
    };
    // The first waypoint already opened the segment and the last is added after the loop, so only
    // middle points are treated as stairs.
    const int last = route.waypoints.size() - 1;
    for (int i = 1; i < last; ++i) {
        IWalkableArea* area = areas.value(route.waypointAreaIds.value(i, -1));
        StairArea* stair = area ? area->stair() : nullptr;
        if (!stair) {
            belongs(route.waypointAreaIds.value(i, -1));
            current.waypoints.append(route.waypoints.at(i));
            continue;
        }
        const long id = stair->areaId();
        if (stair->kind() == StairType::staircase) {
            if (layer == stair->startLayerId()) {
                if (!joins.endMap.contains(id))
                    return false;
                current.waypoints.append(stair->startCentre());
                close(joins.endMap.value(id), stair->endCentre());
                layer = stair->endLayerId();
            } else if (layer == stair->endLayerId()) {
                if (!joins.startMap.contains(id))
                    return false;
                current.waypoints.append(stair->endCentre());
                close(joins.startMap.value(id), stair->startCentre());
                layer = stair->startLayerId();
            }
        } else {
            // Rides do not consult the layer: they run from start to end only.
            if (!joins.endMap.contains(id))
                return false;
            current.waypoints.append(stair->startCentre());
            close(joins.endMap.value(id), stair->endCentre());
        }
    }
    if (last > 0) {
        belongs(route.waypointAreaIds.value(last, -1));
        current.waypoints.append(route.waypoints.at(last));
    }
    segments.append(current);
    return true;
}

QList<QPointF> roughPath(const QPointF& from, const QPointF& to, ADStar& planner, const QRectF& rect, double meshWidth)
{
    // With left 10 and meshWidth 0.5, x = 11.3 falls in cell 2, whose centre is 10 + 2.5 * 0.5 =
    // 11.25. A path point can thus lie up to half a cell from the drawn one on each axis.
    const ADStar::Cell start(int((from.x() - rect.left()) / meshWidth), int((from.y() - rect.top()) / meshWidth));
    const ADStar::Cell goal(int((to.x() - rect.left()) / meshWidth), int((to.y() - rect.top()) / meshWidth));
    QList<QPointF> points;
    for (const ADStar::Cell& cell : planner.plan(start, goal))
        points.append(QPointF(rect.left() + (cell.x() + 0.5) * meshWidth, rect.top() + (cell.y() + 0.5) * meshWidth));
    return points;
}

namespace {
// Takes the planner by value because planning needs a modifiable one, while the copy held by the
// job is const.
QList<QPointF> planLeg(ADStar planner, QPointF from, QPointF to, QRectF rect, double meshWidth)
{
    return roughPath(from, to, planner, rect, meshWidth);
}
} // namespace

Route route(const QList<Segment>& segments, const QHash<QUuid, RegionMap>& maps, const QHash<QUuid, ADStar>& prototypes,
            double meshWidth, TaskPool* pool)
{
    Route result;
    const auto fail = [&result]() {
        spdlog::debug("can't reach!");
        result = Route();
        result.ok = false;
    };
    for (const Segment& segment : segments) {
        if (segment.waypoints.isEmpty())
            continue;
        const auto map = maps.constFind(segment.regionMapId);
        const auto prototype = prototypes.constFind(segment.regionMapId);
        if (map == maps.constEnd() || prototype == prototypes.constEnd()) {
            fail();
            return result;
        }
        const int legCount = segment.waypoints.size() - 1;
        std::vector<QList<QPointF>> legs(std::max(0, legCount));
        std::vector<std::function<void()>> jobs;
        // Each job writes only its own element of legs, so no lock is needed. The jobs refer to
        // legs and segment by reference, so they must all have finished before the results are
        // read below.
        for (int i = 0; i < legCount; ++i)
            jobs.push_back([&legs, &segment, planner = *prototype, rect = map->boundingRect, meshWidth, i]() {
                legs[i] = planLeg(planner, segment.waypoints.at(i), segment.waypoints.at(i + 1), rect, meshWidth);
            });
        if (pool) {
            pool->runAll(std::move(jobs));
        } else {
            for (auto& job : jobs)
                job();
        }
        // Index of the segment's first waypoint. For legs of 5 and 4 cells at the start of a
        // route, the middle targets become 0, 4 and 7, and point 7 is the segment's last waypoint.
        if (result.ok)
            result.middleTargetIndices.append(result.points.size());
        for (int i = 0; i < legCount; ++i) {
            QList<QPointF> leg = legs[i];
            if (!result.ok)
                continue;
            if (leg.isEmpty()) {
                fail();
                continue;
            }
            // The last cell of a leg is the first cell of the next, so it is dropped to avoid a
            // double point. At the segment's end the exact waypoint takes its place.
            leg.removeLast();
            result.points += leg;
            result.middleTargetIndices.append(result.points.size());
        }
        if (!result.ok)
            return result;
        result.points.append(segment.waypoints.last());
        result.stairEntryIndices.append(result.points.size() - 1);
    }
    // The final segment ends at the destination, not at a stair.
    if (result.ok && !result.stairEntryIndices.isEmpty())
        result.stairEntryIndices.removeLast();
    return result;
}

Route routeAndLog(long pathId, const QList<Segment>& segments, const QHash<QUuid, RegionMap>& maps,
                  const QHash<QUuid, ADStar>& prototypes, double meshWidth, TaskPool* pool)
{
    Route result = route(segments, maps, prototypes, meshWidth, pool);
    if (!result.ok || result.points.size() < 2) {
        result = Route();
        result.ok = false;
        spdlog::error("编号：{} 网格路径计算失败！", pathId);
    } else {
        spdlog::info("编号：{} 网格路径计算成功！", pathId);
    }
    return result;
}

bool isPosGridInRegion(const RegionMap& map, const QPointF& pos, double gridCellSize)
{
    if (!(gridCellSize > 0))
        return false;
    // A position off the grid has no cell and counts as not inside, unlike in reachable, where
    // such a sample does not block.
    const RegionMap::FineCell* cell = map.fineCellAt(pos, gridCellSize);
    return cell && cell->state == 1;
}

bool reachable(const RegionMap& map, const QPointF& from, const QPointF& to, double gridCellSize)
{
    if (!(gridCellSize > 0))
        return false;
    const auto blocks = [&map, gridCellSize](const QPointF& p) {
        const RegionMap::FineCell* cell = map.fineCellAt(p, gridCellSize);
        return cell && cell->state < 1;
    };
    const QLineF line(from, to);
    const double length = line.length();
    // A zero length has to be answered here, since the step below divides by it.
    if (length == 0)
        return !blocks(from);
    // The step is a fraction of the line. For cells of 0.1 m and a 1 m line it is 0.15, giving
    // seven samples from t = 0 to 0.9.
    const double step = gridCellSize * 1.5 / length;
    for (int k = 0;; ++k) {
        const double t = k * step;
        if (t > 1)
            break;
        if (blocks(line.pointAt(t)))
            return false;
    }
    return true;
}

} // namespace GridRouting
