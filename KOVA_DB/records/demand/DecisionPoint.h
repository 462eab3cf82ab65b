// A decision point on a link (scene units): its routes, the route shares per time
// interval and, per route, a guarded table of lane-change structures. Owns the flow
// intervals and the guarded tables; the routes and the link are not owned. Plain copies
// share all of these (only one of the two may then be destroyed); Net::copyDecisionPoint
// makes the deep copy.
#pragma once
#include <QHash>
#include <QList>
#include <QPointF>

#include "KovaDbGlobal.h"
#include "KovaValueRecords.h"

class Link;
class Routing;
class RoutingLCTable;
struct RoutingFlowByInterval;

class KOVA_DB_EXPORT DecisionPoint : public _DecisionPoint
{
public:
    DecisionPoint();
    DecisionPoint(const DecisionPoint& other) = default;
    DecisionPoint& operator=(const DecisionPoint& other) = default;
    // Destroys the flow intervals (with their ratios) and the guarded tables.
    ~DecisionPoint();

    // Takes the id when positive, the name when not empty, each coordinate when a number.
    DecisionPoint& operator=(const _DecisionPoint& value);

    // Empties the routing lane-change table and destroys everything in it.
    void releaseRoutingLCStruct();

    QPointF mPoint1;                              // carried and copied with the record
    QPointF mPoint2;                              // carried and copied with the record
    QList<Routing*> mlRouting;                    // not owned
    Link* mpLink = nullptr;                       // not owned
    QList<RoutingFlowByInterval*> mlFlowInterval; // owned
    QHash<long, RoutingLCTable*> mhRoutingLC;     // by routing id, owned
};
