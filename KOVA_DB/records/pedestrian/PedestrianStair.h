// A stair between two layers (type, start and end layer, walking direction,
// conveying speed, headroom, clear width). A record of the pedestrian family that no
// table stores and no part of the system reads.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianStair : public PedestrianRegion
{
public:
    PedestrianStair();
    PedestrianStair(const PedestrianRegion& region, int stairType, long startLayerId, long endLayerId, int direction,
                    double transmissionSpeed, double headroom, double clearWidth);

    int stairType = 0;
    long startLayerId = 0;
    long endLayerId = 0;
    int direction = 0;
    double transmissionSpeed = 0;
    double headroom = 0;
    double clearWidth = 0;
};
