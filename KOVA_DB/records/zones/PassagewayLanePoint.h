// One point of the passage that a reconstruction lays over borrowed lanes (table
// PassagewayLanePoint). Plain value; owned by its reconstruction.
#pragma once
#include "KovaDbGlobal.h"

struct KOVA_DB_EXPORT PassagewayLanePoint
{
    int passagewayLanePointId = 0;
    int reconstructionId = 0;
    int laneId = 0;
    int status = 0;
    double x = -1; // scene px
    double y = -1;
    double z = -1;
    int number = -1; // order of the point in the passage
};
