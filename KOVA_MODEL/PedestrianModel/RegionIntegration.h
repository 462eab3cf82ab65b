// Merges drawn pedestrian areas into region maps: areas that touch, lie on one layer and whose
// elevations differ by at most 1 m form one region; obstacles of that layer are cut out. Pure
// computation on outlines in metres; called by the run start in the thread that starts the run.
#pragma once
#include <QList>
#include <functional>

#include "KovaModelGlobal.h"
#include "RegionMap.h"

class IWalkableArea;

namespace RegionIntegration {

// Largest elevation difference (m) of two touching areas that still merge.
constexpr double MergeElevationTolerance = 1.0;

// Whether two areas merge directly: same layer, elevations within the tolerance, outlines touching.
KOVA_MODEL_EXPORT bool joins(IWalkableArea* a, IWalkableArea* b);

// The connected components of the relation `joins`, built area by area: each area starts a new
// group that takes in, in scan order, every earlier group it joins; the new group is appended
// with the area first.
KOVA_MODEL_EXPORT QList<QList<IWalkableArea*>> groupTouching(const QList<IWalkableArea*>& walkable);

// One region map per non-empty group, in group order: the members' outlines united, the
// obstacles of the group's layer subtracted. The grids are left empty (RegionMeshing fills them).
// Ids come from newId, a fresh QUuid per map unless a test gives its own.
KOVA_MODEL_EXPORT QList<RegionMap> buildRegionMaps(const QList<QList<IWalkableArea*>>& groups,
                                                   const QList<IWalkableArea*>& obstacles,
                                                   const std::function<QUuid()>& newId = {});

} // namespace RegionIntegration
