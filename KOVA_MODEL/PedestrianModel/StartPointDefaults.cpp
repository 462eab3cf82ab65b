/*
 * Fills in the records of a start point so that it can generate pedestrians and split them over
 * its paths without further input. Generation and split use the same interval length, and the
 * composition is looked up among those given.
 */
#include "StartPointDefaults.h"

#include <limits>

namespace StartPointDefaults {

int defaultComposition(const QHash<long, PedestrianComposition>& compositions)
{
    long smallest = std::numeric_limits<long>::max();
    for (auto it = compositions.constBegin(); it != compositions.constEnd(); ++it) {
        if (it->compositionName == QStringLiteral("默认") || it->compositionName == QStringLiteral("default"))
            return int(it.key());
        // The minimum does not depend on the hash's iteration order: codes 7, 3 and 12 give 3.
        smallest = qMin(smallest, it.key());
    }
    return compositions.isEmpty() ? -1 : int(smallest);
}

void addDefaultGeneration(PedestrianPathStartPointConfigInfo& config, long startPointId,
                          const QHash<long, PedestrianComposition>& compositions)
{
    GenPedestrianInfo interval;
    interval.timeInterval = IntervalMs;
    interval.pedestrianCount = PedestrianCount;
    interval.pedestrianCompositionCode = defaultComposition(compositions);
    config.genPedestrianConfigInfo.append(interval);
    config.id = int(startPointId);
}

void addPathToSplit(PedestrianPathStartPointConfigInfo& config, long pathId)
{
    // With no interval there is nothing to add a weight to, so one is created holding this path
    // alone.
    if (config.pedestrianTrafficDistributionConfigInfo.isEmpty()) {
        PedestrianTrafficDistributionInfo interval;
        interval.timeInterval = IntervalMs;
        interval.trafficRatio.insert(int(pathId), 1);
        config.pedestrianTrafficDistributionConfigInfo.append(interval);
        return;
    }
    // Weights of other paths are not rescaled: beside a path of weight 3, the new one has 1 part
    // in 4.
    for (PedestrianTrafficDistributionInfo& interval : config.pedestrianTrafficDistributionConfigInfo)
        interval.trafficRatio.insert(int(pathId), 1);
}

} // namespace StartPointDefaults
