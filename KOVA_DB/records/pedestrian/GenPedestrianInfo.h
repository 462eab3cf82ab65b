// One generation interval of a pedestrian start point: how many pedestrians of which
// composition to generate in the interval. Plain value; part of the start point's
// serialised configuration (timeInterval, pedestrianCount, genedCount, composition).
#pragma once
#include <QList>

#include "KovaDbGlobal.h"

struct KOVA_DB_EXPORT GenPedestrianInfo
{
    int timeInterval = 0;               // ms (the dialog enters seconds)
    int pedestrianCount = 0;            // pedestrians generated in the interval
    int genedCount = 0;                 // raised by the pedestrian model per pedestrian generated; stored
    int genIndex = 0;                   // run-time use of the pedestrian model; not stored
    QList<int> genTimePoints;           // run-time use of the pedestrian model; not stored
    int pedestrianCompositionCode = -1; // composition to draw types from; -1 = none chosen
};
