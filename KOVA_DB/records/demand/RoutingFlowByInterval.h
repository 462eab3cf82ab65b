// Route shares for one time interval of a decision point. Owns the ratios of both lists
// (a ratio held by both is destroyed once). Plain copies share the ratios.
#pragma once
#include <QList>

#include "KovaDbGlobal.h"

class RoutingFLowRatio;

struct KOVA_DB_EXPORT RoutingFlowByInterval
{
    RoutingFlowByInterval() = default;
    RoutingFlowByInterval(const RoutingFlowByInterval& other) = default;
    RoutingFlowByInterval& operator=(const RoutingFlowByInterval& other) = default;
    ~RoutingFlowByInterval();

    int endTime = 3600; // end of the interval, seconds of simulated time
    QList<RoutingFLowRatio*> mlRatio;
    QList<RoutingFLowRatio*> mlRatio2;
};
