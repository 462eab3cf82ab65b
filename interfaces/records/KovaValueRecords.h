// Plain value records through which plug-ins and scripts pass network objects by value
// (network interface, lane interface). The network records of the record library begin
// with exactly these fields and take over only what a value record really sets, so the
// defaults below mark "not set" wherever the record's assignment tests for it.
// Lengths and points are scene units; the ids are long.
#pragma once

#include <QJsonObject>
#include <QString>

#include <limits>

#include "KovaInterfacesGlobal.h"

// A link. Numbers start at 0 except the four that start at positive infinity.
struct KOVA_INTERFACES_EXPORT _Link
{
    long linkID = 0;
    QString linkName;
    long netId = 0;
    long roadId = 0;
    double laneNumber = 0;
    double laneWidth = 0;
    QString laneColor;
    QString linkType;
    double length = 0;
    double curvature = 0;
    double nonLinearCoefficient = std::numeric_limits<double>::infinity();
    double linkSaturationFlow = std::numeric_limits<double>::infinity();
    double linkTrafficFlow = std::numeric_limits<double>::infinity();
    double desiredSpeed = 0;
    double limitSpeed = 0;
    double minSpeed = 0;
    double addValue = std::numeric_limits<double>::infinity();
    bool mbAutoZ = true;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};

// A lane of a link.
struct KOVA_INTERFACES_EXPORT _Lane
{
    long laneID = 0;
    long linkID = 0;
    int serialNumber = 0;
    double width = 0;
    bool emergencyLane = false;
    QString expectTravelDirection;
    QString actionType;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};

// A lane-change restriction on a lane (lengths in metres). An id of 0 or less is a new one.
// direction: bit 0 closes the left side, bit 1 the right side.
struct KOVA_INTERFACES_EXPORT _LaneLimitChange
{
    qlonglong id = 0;
    QString name;
    qlonglong laneId = 0;
    qreal location = 0;
    qreal length = 0;
    qreal distToLeft = 0;
    qreal distToRight = 0;
    bool allowForcedChange = false;
    bool fullLane = false;
    int direction = 0;
};

// A connector. curvature and nonLinearCoefficient start as NaN ("not set").
struct KOVA_INTERFACES_EXPORT _Connector
{
    long connID = 0;
    long roadId = 0;
    long connAreaId = 0;
    QString connName;
    double length = 0;
    double curvature = std::numeric_limits<double>::quiet_NaN();
    double nonLinearCoefficient = std::numeric_limits<double>::quiet_NaN();
    QString color;
    double desiredSpeed = 0;
    double limitSpeed = 0;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
    qreal ext1 = 0;
    qreal ext2 = 0;
    int extSize = 0;
};

// A lane connector.
struct KOVA_INTERFACES_EXPORT _LaneConnector
{
    long laneConnID = 0;
    qreal mrLength = 0;
    int weight = 0;
    QJsonObject centerLinePointsJson;
    QJsonObject leftBreakPointsJson;
    QJsonObject rightBreakPointsJson;
    QJsonObject otherAttrsJson;
};

// A decision point. X, Y, Z start as NaN ("not set"), so an update moves the point only
// along the coordinates the caller filled in.
struct KOVA_INTERFACES_EXPORT _DecisionPoint
{
    long deciPointID = 0;
    QString deciPointName;
    qreal X = std::numeric_limits<double>::quiet_NaN();
    qreal Y = std::numeric_limits<double>::quiet_NaN();
    qreal Z = std::numeric_limits<double>::quiet_NaN();
};

// A route's share in one time interval. A negative ratio means "not set".
struct KOVA_INTERFACES_EXPORT _RoutingFLowRatio
{
    long RoutingFLowRatioID = 0;
    long routingID = 0;
    long startDateTime = 0;
    long endDateTime = 0;
    qreal ratio = -1;

    // Ordered by the end of the interval, then by routing: the order the flow intervals of a
    // decision point are read and written in. Ids, start and ratio take no part.
    bool operator<(const _RoutingFLowRatio& other) const
    {
        if (endDateTime != other.endDateTime)
            return endDateTime < other.endDateTime;
        return routingID < other.routingID;
    }
};

// A vehicle type (dimensions in metres); the defaults are those of a new vehicle type.
struct KOVA_INTERFACES_EXPORT _VehicleType
{
    long vehicleTypeCode = 1;
    QString vehicleTypeName = QString("0");
    qreal Length = 4.5;
    qreal lengthSD = 0.5;
    qreal width = 2;
    qreal widthSD = 0.2;
    qreal avgSpeed = 60;
    qreal speedSD = 20;
    qreal maxSpeed = 80;
    qreal avgAcce = 4;
    qreal acceSD = 0.5;
    qreal maxAcce = 5.5;
    qreal avgDece = 6;
    qreal deceSD = 0.5;
    qreal maxDece = 7.5;
    bool commercialVehicle = false;
    int maxPassengerCapacity = 1;
};

// A data collector (positions in scene pixels, times in seconds); the defaults are those
// of a new collector.
struct KOVA_INTERFACES_EXPORT _VehicleDrivInfoCollector
{
    long collecterID = 0;
    QString name = QString("0");
    long roadID = 0;
    int laneNumber = -1;
    int toLaneNumber = -1;
    double distance = 0;
    double x = 0;
    double y = 0;
    double z = 0;
    int startTime = 1;
    int endTime = 3600;
    int dataInterval = 300;
};

// A queue counter (positions in scene pixels, speeds in pixels per second, times in
// seconds); the defaults are those of a new queue counter, the thresholds converted with
// the current network scale when the value is constructed, except the lane numbers, which
// are left unset as the collector's are.
struct KOVA_INTERFACES_EXPORT _VehicleQueueCounter
{
    _VehicleQueueCounter();

    long queueCounterID = 0;
    QString name;
    long roadID = 0;
    // -1 keeps the counter's lane numbers (an update takes 0 or above).
    int laneNumber = -1;
    int toLaneNumber = -1;
    double x = 0;
    double y = 0;
    double z = 0;
    double speedLowLimit;   // 5 km/h
    double speedUpLimit;    // 10 km/h
    double maxDistInterval; // 20 m: the largest gap between queued vehicles
    double maxQueueLength;  // 500 m
    double distance = 0;
    int startTime = 1;
    int endTime = 3600;
    int dataInterval = 300;
    int countInterval = 1;
};
