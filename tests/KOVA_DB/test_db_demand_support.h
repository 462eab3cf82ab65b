// Helpers of the demand tests of both database layers: routings, flow ratios and vehicle
// types built in memory, and the release of a decision point read back (which does not
// own its routings).
#pragma once
#include <QList>
#include <QString>

#include <memory>

class DecisionPoint;
class Link;
class Routing;
class RoutingFLowRatio;
class VehicleType;

namespace dbdemandsupport {

// A ratio whose own start and end times (99 and 98, never a real interval) must never be
// stored: the writers take the times from the decision point's interval list.
RoutingFLowRatio* makeRatio(long id, long routingId, double value);
Routing* makeRouting(long id, const QString& name, double proportion, const QList<QList<Link*>>& groups);

// A vehicle type with every value away from the record's defaults, commercial, for 40
// passengers.
VehicleType makeVehicleType(long code, const QString& name);

// Destroys a decision point read back together with its routings.
void freeDecisionPoint(DecisionPoint* point);

struct PointDeleter
{
    void operator()(DecisionPoint* point) const { freeDecisionPoint(point); }
};
using PointPtr = std::unique_ptr<DecisionPoint, PointDeleter>;

} // namespace dbdemandsupport
