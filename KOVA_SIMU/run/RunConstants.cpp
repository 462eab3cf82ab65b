/*
 * Holds the network scale, the set of lanes with restrictions and three simulation settings as a
 * snapshot for a run. take fills it and raises gTaken last, takeSettings refreshes the settings
 * alone, and clear lowers the flag and empties the set. hasRestrictions answers from the set while
 * taken() holds and from the lane's own record otherwise.
 */
#include "RunConstants.h"

#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "Lane.h"

namespace RunConstants {

namespace detail {
Values gValues;
std::atomic<bool> gTaken{false};
} // namespace detail

namespace {
bool recordRestricts(const GLane* lane)
{
    const Lane* record = lane ? lane->laneRecord() : nullptr;
    return record && !record->mlLimitChange.isEmpty();
}
} // namespace

void take(GraphicsScene* scene)
{
    // Lowered before the set is emptied, so hasRestrictions falls back to the lane records during
    // the rebuild.
    detail::gTaken.store(false);
    detail::gValues.metresPerPixel = NetUnits::scale();
    detail::gValues.restrictedLanes.clear();
    if (scene)
        for (GLink* link : qAsConst(scene->mlGLink))
            if (link)
                for (GLane* lane : qAsConst(link->mlGLane))
                    if (recordRestricts(lane))
                        detail::gValues.restrictedLanes.insert(lane);
    takeSettings();
    detail::gTaken.store(true, std::memory_order_release);
}

void takeSettings()
{
    detail::gValues.accuracy.store(gSimuConfig.simuAccuracy, std::memory_order_relaxed);
    detail::gValues.efficiency.store(gSimuConfig.efficiency, std::memory_order_relaxed);
    detail::gValues.byCpuTime.store(gSimuConfig.byCpuTime, std::memory_order_relaxed);
}

void clear()
{
    detail::gTaken.store(false);
    detail::gValues.restrictedLanes.clear();
}

bool hasRestrictions(const GLane* lane)
{
    if (!taken())
        return recordRestricts(lane);
    return !detail::gValues.restrictedLanes.isEmpty() && detail::gValues.restrictedLanes.contains(lane);
}

} // namespace RunConstants
