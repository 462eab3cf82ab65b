// The demand store of multi-network databases (schema 6 and later): every statement keeps to the store's network;
// routings are read from their rows.
#pragma once
#include "DemandStore.h"

// Supplies the bodies behind the demand store's calls for decision points, routings with their
// flow ratios and lane connectors, and departure points. It adds no state: constructors,
// connection and network come from its bases. Writers take ownTransaction, which decides whether
// the call or its caller ends the transaction.
class KOVA_DB_EXPORT DemandStoreV6 : public DemandStore
{
public:
    using DemandStore::DemandStore;

protected:
    bool writeDecisionPoint(DecisionPoint* point, bool ownTransaction) override;
    bool writeRouting(Routing* routing, bool ownTransaction) override;
    bool writeRoutingFlowRatio(long startTime, RoutingFlowByInterval* interval, bool ownTransaction) override;
    bool writeRoutingLaneConnector(long routingID, long connID, long laneID1, long laneID2,
                                   bool ownTransaction) override;
    bool writeDeparturePoint(const DeparturePoint& point, bool ownTransaction) override;
    bool appendDecisionPointIds(QList<long>& ids) override;
    DecisionPoint* readDecisionPoint(long deciPointID) override;
    bool appendRoutingIds(long deciPointID, QList<long>& ids) override;
    Routing* readRouting(long routingID) override;
    bool readRoutingPartition(QList<RoutingFLowRatio*>& ratios, long routingID) override;
    // The list is the whole answer here, without the bool of readRoutingPartition, so an empty one
    // does not by itself tell a failed select from no rows.
    QList<LCStruct*> readRoutingLaneConnectors(long routingID, long connID) override;
    bool appendDeparturePointIds(QList<long>& ids) override;
    DeparturePoint* readDeparturePoint(const QHash<long, VehicleComposition>& compositions,
                                       long departurePointID) override;
};
