// Merges drawn pedestrian areas into region maps: areas that touch, lie on one layer and whose
// elevations differ by at most 1 m form one region; obstacles of that layer are cut out. Pure
// computation on outlines in metres; called by the run start in the thread that starts the run.
#pragma once
#include <QHash>
#include <QList>
#include <QUuid>
#include <functional>

#include "KovaModelGlobal.h"
#include "RegionMap.h"

class IWalkableArea;
class StairArea;

namespace RegionIntegration {

// Largest elevation difference (m) of two touching areas that still merge.
constexpr double MergeElevationTolerance = 1.0;

// Whether two areas merge directly: same layer, elevations within the tolerance, outlines touching.
KOVA_MODEL_EXPORT bool joins(IWalkableArea* a, IWalkableArea* b);

// The connected components of the relation `joins`, built area by area: each area starts a new
// group that takes in, in scan order, every earlier group it joins; the new group is appended
// with the area first.
KOVA_MODEL_EXPORT QList<QList<IWalkableArea*>> groupTouching(const QList<IWalkableArea*>& walkable);

// Which region map each stair end joins, and the own region map of each staircase, by stair id.
struct StairJoins
{
    QHash<long, QUuid> startMap;
    QHash<long, QUuid> endMap;
    QHash<long, QUuid> staircaseMap;
};

// Joins the groups through the stairs' ends, stair by stair: every group with a member on the
// start layer that touches the start region is taken out, likewise for the end; the start side's
// members are appended as one group, then the end side's. The two ends of a stair stay apart.
KOVA_MODEL_EXPORT QList<QList<IWalkableArea*>> joinThroughStairs(QList<QList<IWalkableArea*>> groups,
                                                                 const QList<StairArea*>& stairs);

// One region map per non-empty group, in group order: the members' outlines united, then every
// stair end on the map's layer that touches it united in (the stair listed among the map's stairs
// and regions, once per end), the stairs' openings for that layer and the obstacles of the
// layer subtracted; then one map of its own per staircase (its whole band). The grids are left
// empty (RegionMeshing fills them). Ids come from newId, a fresh QUuid per map unless a test gives
// its own. stairJoins, when given, receives the maps of the stair ends.
KOVA_MODEL_EXPORT QList<RegionMap> buildRegionMaps(const QList<QList<IWalkableArea*>>& groups,
                                                   const QList<IWalkableArea*>& obstacles,
                                                   const std::function<QUuid()>& newId = {},
                                                   const QList<StairArea*>& stairs = {},
                                                   StairJoins* stairJoins = nullptr);

} // namespace RegionIntegration
