// A reduced-speed area over a stretch of one lane range of a road (table
// ReduceSpeedArea). Copies share the interval objects; only releaseSpeedInterval
// deletes them. A move takes the list over and leaves the source empty. Lengths in px.
#pragma once
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

class ReduceSpeedInterval;

class KOVA_DB_EXPORT ReduceSpeedArea
{
public:
    ReduceSpeedArea();
    ReduceSpeedArea(const ReduceSpeedArea& other) = default;
    ReduceSpeedArea(ReduceSpeedArea&& other) = default;
    ReduceSpeedArea& operator=(const ReduceSpeedArea& other) = default;
    ReduceSpeedArea& operator=(ReduceSpeedArea&& other) = default;
    ~ReduceSpeedArea();

    // True when the area names no to-lane (toLaneNumber 0 or less).
    bool isOnLink() const { return toLaneNumber <= 0; }
    // Deletes every interval and empties the list.
    void releaseSpeedInterval();

    long reduceSpeedAreaID = 0;
    QString name;
    double location = 0;   // px
    double areaLength = 0; // px
    long roadID = 0;
    int laneNumber = 0;
    int toLaneNumber = 0;
    QList<ReduceSpeedInterval*> intervals; // shared by copies
};
