// A travel-time detector (table VehicleTravelDetector): a start and an end
// cross-section (the end fields are spelled "teminal"). Configuration only. Plain
// value. Positions in scene px, times in simulated s.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT VehicleTravelDetector
{
public:
    VehicleTravelDetector();

    bool isOnLinkStart() const { return start_laneNumber < 1 && start_toLaneNumber < 1; }
    bool isOnLinkTeminal() const { return teminal_laneNumber < 1 && teminal_toLaneNumber < 1; }
    // Every field back to its default.
    void empty();

    long detectorId = 0;
    QString name;
    long startRoadId = 0;
    int start_laneNumber = 0;
    int start_toLaneNumber = 0;
    double startDist = 0;
    double startX = 0;
    double startY = 0;
    long teminalRoadId = 0;
    int teminal_laneNumber = 0;
    int teminal_toLaneNumber = 0;
    double teminalDist = 0;
    double teminalX = 0;
    double teminalY = 0;
    int startTime = 1;
    int endTime = 3600;
    int dataInterval = 300;
    double shortestDistance = 0; // px, shortest route between the two cross-sections
};
