#include "test_db_demand_support.h"

#include "DecisionPoint.h"
#include "Link.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"

namespace dbdemandsupport {

RoutingFLowRatio* makeRatio(long id, long routingId, double value)
{
    auto* ratio = new RoutingFLowRatio;
    ratio->RoutingFLowRatioID = id;
    ratio->routingID = routingId;
    ratio->startDateTime = 99;
    ratio->endDateTime = 98;
    ratio->ratio = value;
    return ratio;
}

Routing* makeRouting(long id, const QString& name, double proportion, const QList<QList<Link*>>& groups)
{
    auto* routing = new Routing;
    routing->routingID = id;
    routing->routingName = name;
    routing->proportion = proportion;
    routing->mllLink = groups;
    return routing;
}

void freeDecisionPoint(DecisionPoint* point)
{
    if (!point)
        return;
    qDeleteAll(point->mlRouting);
    delete point;
}

} // namespace dbdemandsupport
