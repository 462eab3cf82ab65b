// An arrow painted on a lane (lengths in scene units). Owned by its lane's arrow list.
#pragma once
#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT GuideArrow
{
public:
    long guideArrowID = 0;
    long laneID = 0;
    double length = 6;
    double distToTerminal = 9; // distance from the arrow to the end of the lane
    int arrowType = 0;
};
