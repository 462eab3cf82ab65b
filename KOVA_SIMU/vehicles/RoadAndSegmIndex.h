// A position on the network: the road (link or connector), the lane on a link, the lane
// connector on a connector, the virtual lane connector on a virtual lane and the segment
// index. A plain value; a vehicle's copy is taken under its position lock.
#pragma once
#include "KovaSimuGlobal.h"

class ISection;
class GLane;
class GLaneConnector;
class VirtualLaneConnector;

struct KOVA_SIMU_EXPORT RoadAndSegmIndex
{
    ISection* mpRoad = nullptr;
    GLane* mpLane = nullptr;
    GLaneConnector* mpLaneConnector = nullptr;
    VirtualLaneConnector* mpVirtualLaneConnector = nullptr;
    int mSegmIndex = 0;
};
