// A pedestrian travel-time detector between two pedestrian regions (table
// PedestrianTravelDetector). Configuration only. Plain value.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT PedestrianTravelDetector
{
public:
    PedestrianTravelDetector();

    int pedestrianTravelDetectorId = -1;
    QString name;
    int startRegionId = 0;
    int endRegionId = 0;
    int startRecordTime = 1;  // s
    int endRecordTime = 3600; // s
    int dataInterval = 300;   // s
    double startPosX = 0;     // scene px
    double startPosY = 0;
    double endPosX = 0;
    double endPosY = 0;
};
