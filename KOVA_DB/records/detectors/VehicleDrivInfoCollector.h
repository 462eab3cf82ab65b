// A data collector (table VehicleDrivInfoCollecter): a cross-section of a road that
// records the vehicles passing it. Configuration only; the kernel measures. Plain
// value. Positions in scene px, times in simulated s.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

struct _VehicleDrivInfoCollector;

class KOVA_DB_EXPORT VehicleDrivInfoCollector
{
public:
    VehicleDrivInfoCollector();

    // On a link unless a to-lane number of 1 or more is set.
    bool isOnLink() const { return toLaneNumber < 1; }
    // Takes the valid values of a plug-in's parameter record, field by field (the name
    // never).
    void update(const _VehicleDrivInfoCollector& param);

    long collecterID = 0;
    QString name = QStringLiteral("0");
    long roadID = 0;
    int laneNumber = -1;
    int toLaneNumber = -1;
    double distance = 0; // px along the road
    double x = 0;
    double y = 0;
    double z = 0;
    int startTime = 1;      // s
    int endTime = 3600;     // s
    int dataInterval = 300; // s, aggregation interval
};
