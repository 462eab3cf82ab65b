/*
 * Builds the sample record in memory and touches no database; it is returned by value, so a test
 * may change its copy freely.
 */
#include "test_db_pedestrian_support.h"

namespace dbpedtestsupport {

PedestrianPathStartPointConfigInfo startPointConfig(int pointId, int firstPath)
{
    PedestrianPathStartPointConfigInfo config;
    config.id = pointId;
    GenPedestrianInfo gen;
    gen.timeInterval = 3600000;
    gen.pedestrianCount = 500;
    gen.genedCount = 0;
    gen.pedestrianCompositionCode = 1;
    config.genPedestrianConfigInfo << gen;
    PedestrianTrafficDistributionInfo share;
    share.timeInterval = 3600000;
    // The shares add up to 100; with firstPath 7 they go to paths 7 and 8.
    share.trafficRatio.insert(firstPath, 60);
    share.trafficRatio.insert(firstPath + 1, 40);
    config.pedestrianTrafficDistributionConfigInfo << share;
    return config;
}

} // namespace dbpedtestsupport
