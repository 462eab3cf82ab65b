// Records of a toll decision point as the toll decision tables store them: the routes to toll
// lanes, the toll lane shares per static path, interval and vehicle type, and the ETC shares.
// Plain values; the decision store (TollDecisionStore.h) holds them at run time.
#pragma once
#include <QList>
#include <QString>
#include <memory>

#include "DecisionRoutes.h"

using TollRoutingLink = DecisionRoutingLink;
using TollRoutingLaneConnector = DecisionRoutingLaneConnector;
struct TollRouting
{
    qint64 id = 0;
    qint64 tollDeciPointID = 0;
    qint64 tollStationID = 1;
    qint64 tollLaneID = 0;
    double proportion = 1.0;
    QList<std::shared_ptr<TollRoutingLink>> links;
    QList<std::shared_ptr<TollRoutingLaneConnector>> laneConnectors;
};
struct StaticPathVehicleDisDetail
{
    qint64 staticPathVehicleDisID = 0;
    qint64 tollRoutingID = 0;
    qint64 tollStationID = 1;
    qint64 tollLaneID = 0;
    double prop = 0;
};
// Toll lane shares of one vehicle type on one static path (an ordinary routing) in one interval
// (simulated seconds; 0 and 0 mean at all times).
struct StaticPathVehicleDis
{
    qint64 id = 0;
    qint64 tollDeciPointID = 0;
    qint64 routingID = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 vehicleCode = 1;
    QList<StaticPathVehicleDisDetail> details;
};
// ETC share of one toll lane on one static path in one interval.
struct StaticPathToTollEtcConfig
{
    qint64 tollDeciPointID = 0;
    qint64 routingID = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    qint64 tollRoutingID = 0;
    qint64 tollStationID = 1;
    qint64 tollLaneID = 0;
    double etcRatio = 0;
};
struct TollDecisionPoint
{
    qint64 id = 0;
    QString name;
    qint64 linkID = 0;
    double location = 0; // scene units from the link start
    double x = 0, y = 0, z = 0;
    QList<std::shared_ptr<TollRouting>> routings; // by ascending tollLaneID
    QList<StaticPathVehicleDis> vehicleDisList;
    QList<StaticPathToTollEtcConfig> etcConfigs;
};
