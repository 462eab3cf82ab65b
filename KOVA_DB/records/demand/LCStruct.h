// The two lanes (from-lane id, to-lane id) of one lane connector that a routing uses.
#pragma once
#include "KovaDbGlobal.h"

struct KOVA_DB_EXPORT LCStruct
{
    long laneID1 = 0; // the lane the lane connector leaves
    long laneID2 = 0; // the lane it enters
};
