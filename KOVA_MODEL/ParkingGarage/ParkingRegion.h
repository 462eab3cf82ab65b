// Records of a roadside parking region (a stretch of one lane of a link) and of its stalls. Plain
// values: copies of a region are deep except that its stalls are shared with their scene items
// and the run-time garage. Made and changed on the GUI thread.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <QString>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT ParkingStall
{
    qint64 identity = -1;       // system-wide id (allocator, table "ParkingStall"); -1 until drawn
    qint64 ID = 0;              // number of the stall within its region, from 1
    qint64 parkingGarageID = 0; // the region's ID
    qint64 linkID = 0;
    int laneNumber = 0; // 0 = the link's first (rightmost) lane
    int parkingStallPos = 0;
    int parkingStallArrangeType = 0;
    int parkingStallType = 0;      // vehicle type code the stall serves
    double parkingStallLength = 0; // metres
    double parkingStallWidth = 0;  // metres
    double location = 0;           // metres from the lane start to the stall's upstream end
    double length = 0;             // metres; stored, read by nothing
};

struct KOVA_MODEL_EXPORT ParkingRegion
{
    qint64 ID = 0;
    QString name;
    qint64 linkID = 0;
    int laneNumber = 0;               // 0 = the link's first (rightmost) lane
    double location = 0;              // metres from the lane start
    double length = 0;                // metres
    int findParkingStallStrategy = 0; // 0 random, 1 even, 2 sequential, 3 by attraction
    int parkingStallPos = 0;
    int arrangeType = 4;
    int firstAttract = 0;
    int midAttract = 0;
    int lastAttract = 0;
    QList<QSharedPointer<ParkingStall>> stalls; // by ascending location
    double menaValue = 0;                       // mean blocking time, s (the column is spelled so)
    double variance = 1.0;
    double parkingSpeed = 5.0; // m/s
    double joinGap = 5.0;      // s
    int parkingType = 0;
    int attract = 0;
    qint64 startTime = 0; // operating period, simulated seconds
    qint64 endTime = 999999;
    int chargeType = 0; // 0 per visit, 1 per hour
    double price = 15.0;

    // The stall strategies a garage can hand stalls out by.
    static bool validStrategy(int strategy) { return strategy >= 0 && strategy <= 3; }
};
