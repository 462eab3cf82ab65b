// A queue region, which also serves as stairs, escalator or moving walkway
// (one-way or two-way) between two layers.
// Region part followed by the shape fields. Plain value, copied member by member.
#pragma once
#include <QPointF>

#include "PedestrianRegion.h"

class KOVA_DB_EXPORT PedestrianQueueRegion : public PedestrianRegion
{
public:
    PedestrianQueueRegion();
    PedestrianQueueRegion(const PedestrianRegion& region, const QPointF& startPoint, const QPointF& endPoint,
                          double width, double startConnectionAreaLength, double endConnectionAreaLength, int stairType,
                          long endLayerId, double transmissionSpeed, double headroom, double clearWidth,
                          bool showOnTop);

    int stairType = 0;                    // kind of stair or conveyor
    QPointF startPoint;                   // scene px
    QPointF endPoint;                     // scene px
    double width = 0;                     // scene px
    double startConnectionAreaLength = 0; // scene px
    double endConnectionAreaLength = 0;   // scene px
    long endLayerId = 0;                  // layer the stair or conveyor leads to
    double transmissionSpeed = 0;         // speed of an escalator or moving walkway
    double headroom = 0;
    double clearWidth = 0;
    bool showOnTop = false; // drawn above other items
};
