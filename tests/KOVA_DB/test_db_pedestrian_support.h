// Sample records shared by the pedestrian tests of both database layers.
#pragma once

#include "PedestrianPathStartPointConfigInfo.h"

namespace dbpedtestsupport {

// The configuration of start point pointId: one generation row (500 pedestrians of
// composition 1 per hour) and one hourly share, 60 to path firstPath and 40 to the path
// after it.
PedestrianPathStartPointConfigInfo startPointConfig(int pointId, int firstPath);

} // namespace dbpedtestsupport
