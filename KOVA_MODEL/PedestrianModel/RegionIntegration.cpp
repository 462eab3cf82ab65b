/*
 * Turns separately drawn areas into the connected outlines pedestrians walk on, in three stages
 * that each consume the result of the one before. Areas are first grouped by direct contact, then
 * groups that meet at the same end of a stair are put together, and finally each group's outlines
 * are united and cut into one map. The groups hold plain pointers to the areas, which must outlive
 * the maps built from them.
 */
#include "RegionIntegration.h"

#include <QtMath>

#include "StairArea.h"
#include "WalkableArea.h"

namespace RegionIntegration {

bool joins(IWalkableArea* a, IWalkableArea* b)
{
    if (!a || !b || a->layerId() != b->layerId())
        return false;
    // The tolerance holds per pair, not per group: areas at 0, 0.8 and 1.6 m that touch in a row
    // end up in one group.
    if (qAbs(a->elevation() - b->elevation()) > MergeElevationTolerance)
        return false;
    return a->outline().intersects(b->outline());
}

// An area touching several groups fuses them. With A and C apart and B touching both, the groups
// [A] and [C] become [B, A, C].
QList<QList<IWalkableArea*>> groupTouching(const QList<IWalkableArea*>& walkable)
{
    QList<QList<IWalkableArea*>> groups;
    for (IWalkableArea* area : walkable) {
        QList<IWalkableArea*> merged{area};
        // g advances only when the group stays, because takeAt moves the next group into its
        // place.
        for (int g = 0; g < groups.size();) {
            bool matches = false;
            for (IWalkableArea* member : groups.at(g)) {
                if (joins(member, area)) {
                    matches = true;
                    break;
                }
            }
            if (matches)
                merged += groups.takeAt(g);
            else
                ++g;
        }
        groups.append(merged);
    }
    return groups;
}

QList<QList<IWalkableArea*>> joinThroughStairs(QList<QList<IWalkableArea*>> groups, const QList<StairArea*>& stairs)
{
    for (StairArea* stair : stairs) {
        QList<IWalkableArea*> startSide;
        QList<IWalkableArea*> endSide;
        for (int g = 0; g < groups.size();) {
            QList<IWalkableArea*>* side = nullptr;
            // The first member that meets either end decides for its whole group, so a group is
            // never added to both sides.
            for (IWalkableArea* member : groups.at(g)) {
                if (member->layerId() == stair->startLayerId() && member->outline().intersects(stair->startRegion())) {
                    side = &startSide;
                    break;
                }
                if (member->layerId() == stair->endLayerId() && member->outline().intersects(stair->endRegion())) {
                    side = &endSide;
                    break;
                }
            }
            if (side)
                *side += groups.takeAt(g);
            else
                ++g;
        }
        // The joined groups go back into the list, so the next stair sees them and can extend them
        // further.
        if (!startSide.isEmpty())
            groups.append(startSide);
        if (!endSide.isEmpty())
            groups.append(endSide);
    }
    return groups;
}

QList<RegionMap> buildRegionMaps(const QList<QList<IWalkableArea*>>& groups, const QList<IWalkableArea*>& obstacles,
                                 const std::function<QUuid()>& newId, const QList<StairArea*>& stairs,
                                 StairJoins* stairJoins)
{
    QList<RegionMap> maps;
    for (const QList<IWalkableArea*>& group : groups) {
        if (group.isEmpty())
            continue;
        RegionMap map;
        map.id = newId ? newId() : QUuid::createUuid();
        for (IWalkableArea* member : group) {
            map.regions.append(member);
            map.path = map.path.united(member->outline());
            // joins() demands equal layers, so for groups made by contact each member sets the
            // same value.
            map.layerId = member->layerId();
        }
        // A stair end on the map's layer that touches it becomes part of it.
        const auto joinEnd = [&map, stairJoins](StairArea* stair, long layer, const QPainterPath& end, bool atStart) {
            // Tested against the outline as grown so far: an end united earlier can be what a
            // later stair touches, so the order of the stairs matters.
            if (layer != map.layerId || !end.intersects(map.path))
                return;
            map.path = map.path.united(end);
            map.stairs.append(stair);
            map.regions.append(stair);
            if (stairJoins)
                (atStart ? stairJoins->startMap : stairJoins->endMap).insert(stair->areaId(), map.id);
        };
        for (StairArea* stair : stairs) {
            joinEnd(stair, stair->startLayerId(), stair->startRegion(), true);
            joinEnd(stair, stair->endLayerId(), stair->endRegion(), false);
            // Cut after this stair's ends are united, as they could otherwise fill its opening
            // again.
            const QPainterPath hollow = stair->hollowFor(map.layerId);
            if (!hollow.isEmpty())
                map.path = map.path.subtracted(hollow);
        }
        // Obstacles come last so that they also cut the stair ends just added.
        for (IWalkableArea* obstacle : obstacles) {
            if (obstacle && obstacle->layerId() == map.layerId)
                map.path = map.path.subtracted(obstacle->outline());
        }
        // Taken after all cuts, because the grids use its top-left corner as their origin.
        map.boundingRect = map.path.boundingRect();
        maps.append(map);
    }
    // Stairs of other kinds contribute only their ends to the maps above. A staircase also gets
    // this map, from which no obstacles are subtracted.
    for (StairArea* stair : stairs) {
        if (stair->kind() != StairType::staircase)
            continue;
        RegionMap map;
        map.id = newId ? newId() : QUuid::createUuid();
        map.layerId = stair->layerId();
        map.path = stair->fullRegion();
        map.regions.append(stair);
        map.stairs.append(stair);
        map.boundingRect = map.path.boundingRect();
        if (stairJoins)
            stairJoins->staircaseMap.insert(stair->areaId(), map.id);
        maps.append(map);
    }
    return maps;
}

} // namespace RegionIntegration
