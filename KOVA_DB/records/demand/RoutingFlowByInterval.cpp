/*
 * Destroys the ratios of both lists through a set, because a pointer found in both must be deleted
 * once.
 */
#include "RoutingFlowByInterval.h"

#include <QSet>

#include "RoutingFLowRatio.h"

RoutingFlowByInterval::~RoutingFlowByInterval()
{
    QSet<RoutingFLowRatio*> ratios;
    for (RoutingFLowRatio* ratio : qAsConst(mlRatio))
        ratios.insert(ratio);
    for (RoutingFLowRatio* ratio : qAsConst(mlRatio2))
        ratios.insert(ratio);
    qDeleteAll(ratios);
}
