#include "RegionIntegration.h"

#include <QtMath>

#include "WalkableArea.h"

namespace RegionIntegration {

bool joins(IWalkableArea* a, IWalkableArea* b)
{
    if (!a || !b || a->layerId() != b->layerId())
        return false;
    if (qAbs(a->elevation() - b->elevation()) > MergeElevationTolerance)
        return false;
    return a->outline().intersects(b->outline());
}

QList<QList<IWalkableArea*>> groupTouching(const QList<IWalkableArea*>& walkable)
{
    QList<QList<IWalkableArea*>> groups;
    for (IWalkableArea* area : walkable) {
        QList<IWalkableArea*> merged{area};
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

QList<RegionMap> buildRegionMaps(const QList<QList<IWalkableArea*>>& groups, const QList<IWalkableArea*>& obstacles,
                                 const std::function<QUuid()>& newId)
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
            map.layerId = member->layerId();
        }
        for (IWalkableArea* obstacle : obstacles) {
            if (obstacle && obstacle->layerId() == map.layerId)
                map.path = map.path.subtracted(obstacle->outline());
        }
        map.boundingRect = map.path.boundingRect();
        maps.append(map);
    }
    return maps;
}

} // namespace RegionIntegration
