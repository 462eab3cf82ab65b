// Records of a parking decision point: the point on its link, its parking routes (links and lane
// connectors towards a parking region) and its time windows per static path with the shares per
// vehicle type and region. Plain values except the routes, which the point's record, its route
// items and the run-time decisions share. Made and changed on the GUI thread; a run reads them.
// location is scene units along the link's centre line; times are simulated seconds.
#pragma once
#include <QList>
#include <QSharedPointer>
#include <QString>

#include "DecisionRoutes.h"
#include "KovaModelGlobal.h"

using ParkingRoutingLink = DecisionRoutingLink;
using ParkingRoutingLaneConnector = DecisionRoutingLaneConnector;

struct ParkingRouting
{
    qint64 id = 0;
    qint64 parkingDeciPointID = 0;
    qint64 parkingGarageID = 0; // the region's ID
    QList<QSharedPointer<ParkingRoutingLink>> links;
    QList<QSharedPointer<ParkingRoutingLaneConnector>> laneConnectors;
};

// What a vehicle does when the region has no free stall.
enum ParkingSelection { NotChosen = 0, QueueAndWait = 1, CancelParking = 2, ChooseAnotherRegion = 3 };

struct ParkingParam
{
    qint64 staticPathTimeID = 0;
    qint64 parkingDeciPointID = 0;
    qint64 routingID = 0;
    qint64 parkingRoutingID = 0;
    qint64 parkingGarageID = 0;
    qint64 vehicleType = 0;
    double prop = 0;
    qint64 parkingTimeDisId = 0;
    qint64 parkingSelection = 0;
};

struct StaticPathTime
{
    qint64 id = 0; // 1-based place among the point's windows as last saved
    qint64 parkingDeciPointID = 0;
    qint64 routingID = 0; // the static route the window serves; 0 for vehicles without one
    qint64 startTime = 0;
    qint64 endTime = 0; // 0 and 0: at all times
    QList<ParkingParam> params;
};

struct ParkingDecisionPoint
{
    qint64 id = 0;
    QString name;
    qint64 linkID = 0;
    double location = 0; // scene units from the link's start along its centre line
    double x = 0, y = 0; // scene position, set by the item
    double zValue = 0;
    QList<QSharedPointer<ParkingRouting>> routings;
    QList<StaticPathTime> staticPathTimes;

    const QSharedPointer<ParkingRouting> routing(qint64 routingId) const
    {
        for (const auto& r : routings)
            if (r->id == routingId)
                return r;
        return {};
    }
};
