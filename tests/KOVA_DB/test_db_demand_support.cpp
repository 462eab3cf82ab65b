/*
 * Builds heap-allocated flow ratios and routings and by-value vehicle types for the demand tests,
 * and frees a decision point together with its routings.
 */
#include "test_db_demand_support.h"

#include "DecisionPoint.h"
#include "Link.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "VehicleType.h"

namespace dbdemandsupport {

RoutingFLowRatio* makeRatio(long id, long routingId, double value)
{
    auto* ratio = new RoutingFLowRatio;
    ratio->RoutingFLowRatioID = id;
    ratio->routingID = routingId;
    // Deliberately backwards (99 to 98): a ratio saved under an interval ending at 900 reads back
    // starting at 1, so these values must not survive.
    ratio->startDateTime = 99;
    ratio->endDateTime = 98;
    ratio->ratio = value;
    return ratio;
}

// The caller owns the result and sets mpDecisionPoint itself; groups holds borrowed Link pointers.
Routing* makeRouting(long id, const QString& name, double proportion, const QList<QList<Link*>>& groups)
{
    auto* routing = new Routing;
    routing->routingID = id;
    routing->routingName = name;
    routing->proportion = proportion;
    routing->mllLink = groups;
    return routing;
}

VehicleType makeVehicleType(long code, const QString& name)
{
    VehicleType type;
    type.vehicleTypeCode = code;
    type.vehicleTypeName = name;
    // The measurements all differ and are exact in binary, so swapped columns show up.
    type.Length = 6.5;
    type.lengthSD = 0.75;
    type.width = 2.25;
    type.widthSD = 0.125;
    type.avgSpeed = 45;
    type.speedSD = 7.5;
    type.maxSpeed = 90;
    type.avgAcce = 2.5;
    type.acceSD = 0.25;
    type.maxAcce = 3.5;
    type.avgDece = 4.5;
    type.deceSD = 0.5;
    type.maxDece = 8.5;
    type.commercialVehicle = true;
    type.maxPassengerCapacity = 40;
    return type;
}

void freeDecisionPoint(DecisionPoint* point)
{
    if (!point)
        return;
    // Needs the point's list, so it runs before the point is deleted.
    qDeleteAll(point->mlRouting);
    delete point;
}

} // namespace dbdemandsupport
