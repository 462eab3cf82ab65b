// Demand and vehicle-type record logic shared by the writers and readers of both database
// layers (single-network DBTools and multi-network DBTools_V6), so that a decision point
// is stored and rebuilt the same whatever the schema: the order in which a point's
// routings and ratios are written (templates over the layer class, whose statements
// differ), the numbering of a routing's links, dropping the flow ratios of routings a
// point no longer has, grouping read ratios into intervals, matching stored lane pairs
// against a connector, the VehicleType real columns with their record fields, the heavy
// goods vehicle type's values and the decoding of a composition's default flag. Internal
// to KOVA_DB; static only, no state.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include "DecisionPoint.h"
#include "Routing.h"
#include "RoutingFlowByInterval.h"

class Connector;
class Link;
class QVariant;
struct LCStruct;
class RoutingFLowRatio;
class VehicleType;

class DemandRecordHelper
{
public:
    // Writes the decision point's routings through the store's insertRouting, every one even
    // after a failure, then the ratios of every interval through its insertRoutingFlowRatio
    // (each interval starting one second after the previous one ends, the first at 1), after
    // dropping the ratios of routings the point no longer has. All in the caller's
    // transaction; returns ok and-ed with every writer's result.
    template <class Store> static bool writeRoutingsAndRatios(Store& store, DecisionPoint* point, bool ok)
    {
        QSet<long> routingIds;
        for (Routing* routing : qAsConst(point->mlRouting)) {
            ok = store.insertRouting(routing, false).recorded() && ok;
            if (routing)
                routingIds.insert(routing->routingID);
        }
        long start = 1;
        for (RoutingFlowByInterval* interval : qAsConst(point->mlFlowInterval)) {
            if (!interval)
                continue;
            dropRatiosOfMissingRoutings(interval, routingIds);
            ok = store.insertRoutingFlowRatio(start, interval, false).recorded() && ok;
            start = long(interval->endTime) + 1;
        }
        return ok;
    }

    // Reads the routings of a decision point read through the store (those that read as null are
    // left out) and, when it has any, their ratios grouped into intervals.
    template <class Store> static void readRoutingsAndIntervals(Store& store, DecisionPoint* point)
    {
        QList<long> routingIds;
        store.routingIds(point->deciPointID, routingIds).recorded();
        for (long routingId : qAsConst(routingIds)) {
            Routing* routing = store.routing(routingId).recorded();
            if (!routing)
                continue;
            routing->mpDecisionPoint = point;
            point->mlRouting.append(routing);
        }
        if (point->mlRouting.isEmpty())
            return;
        QList<RoutingFLowRatio*> ratios;
        for (const Routing* routing : qAsConst(point->mlRouting))
            store.routingPartition(ratios, routing->routingID).recorded();
        groupRatiosIntoIntervals(point, ratios);
    }

    // Removes from both of the interval's lists and destroys the ratios of routings not in
    // routingIds. The interval owns the ratios of both lists, so a destroyed ratio must leave
    // both, or the interval would destroy it a second time.
    static void dropRatiosOfMissingRoutings(RoutingFlowByInterval* interval, const QSet<long>& routingIds);

    // Appends to the point one interval per distinct end time of the ratios (ascending), each
    // holding the first ratio read of every routing with that end time. Ratios that no
    // interval takes are destroyed: the list's ratios are all owned afterwards.
    static void groupRatiosIntoIntervals(DecisionPoint* point, const QList<RoutingFLowRatio*>& ratios);

    // Calls visit(link, num1, num2) for every link of the routing in stored order: num1
    // numbers the link groups from 1, num2 the links within a group from 1.
    template <class Visit> static void forEachRoutingLink(const Routing& routing, Visit visit)
    {
        int num1 = 0;
        for (const QList<Link*>& group : routing.mllLink) {
            ++num1;
            int num2 = 0;
            for (const Link* link : group) {
                ++num2;
                visit(link, num1, num2);
            }
        }
    }

    // True when the connector has a lane connector from laneID1 to laneID2.
    static bool hasLaneConnector(const Connector* connector, long laneID1, long laneID2);
    // Appends a new lane pair to pairs when the connector has a lane connector from laneID1
    // to laneID2 (the caller owns the pairs).
    static void appendLanePairIfConnected(QList<LCStruct*>& pairs, const Connector* connector, long laneID1,
                                          long laneID2);

    // The thirteen dimension, speed and acceleration columns of VehicleType, in table order.
    static const QStringList& vehicleTypeRealColumns();
    // The record field of the real column at index, in the same order.
    static double* vehicleTypeRealField(VehicleType& type, int index);
    static double vehicleTypeReal(const VehicleType& type, int index);
    // The heavy goods vehicle type added to a database that lacks it: its name and the
    // values of its real columns, in column order.
    static QString heavyGoodsVehicleName();
    static double heavyGoodsVehicleReal(int index);
    // Whether the stored types (of the rows netFilter keeps: "" or "NetId = n AND ") lack the heavy
    // goods vehicle, by its name or by the English word a type saved in English holds; false when
    // the question cannot be asked.
    static bool lacksHeavyGoodsVehicleType(QSqlDatabase& db, const QString& netFilter);
    // Adds the heavy goods vehicle type to types with the code after the highest of codesRead (1
    // when none): in memory only, a read writes nothing into the file (the next save does).
    static void addHeavyGoodsVehicleType(QHash<long, VehicleType>& types, const QList<long>& codesRead);

    // Stored default flags: "T" (and "Y" of older data) are set, everything else is not.
    static bool compositionIsDefault(const QVariant& value);
};
