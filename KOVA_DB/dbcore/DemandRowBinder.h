// Binds the columns that the demand and vehicle-type tables have in every schema, shared
// by the writers of both database layers (single-network DBTools and multi-network
// DBTools_V6): each layer prepares its own statement (with or without the network key and
// the columns only its schema has) and binds the rest itself. Ids are bound as 64-bit
// integers, a missing link or decision point as id 0. Internal to KOVA_DB; static only.
#pragma once

class QSqlQuery;
class DecisionPoint;
class Routing;
class Link;
class RoutingFLowRatio;
class DeparturePoint;
struct DepartureInterval;
class VehicleType;
class VehicleComposition;
class VehicleConsDetail;

class DemandRowBinder
{
public:
    // :deciPointID, :deciPointName, :linkID, :X, :Y, :Z
    static void bind(QSqlQuery& query, const DecisionPoint& point);
    // :routingID, :deciPointID, :routingName, :proportion
    static void bind(QSqlQuery& query, const Routing& routing);
    // :routingID, :linkID, :num1, :num2 of one RoutingLink row
    static void bindRoutingLink(QSqlQuery& query, long routingID, const Link* link, int num1, int num2);
    // :RoutingFLowRatioID, :routingID, :startDateTime, :endDateTime, :ratio
    static void bind(QSqlQuery& query, const RoutingFLowRatio& ratio, long startTime, long endTime);
    // :routingID, :connID, :laneID1, :laneID2 of one RoutingLaneConnector row
    static void bindRoutingLaneConnector(QSqlQuery& query, long routingID, long connID, long laneID1, long laneID2);
    // :departurePointID, :linkID, :name
    static void bind(QSqlQuery& query, const DeparturePoint& point);
    // :departureIntervalD, :departurePointID, :interval, :vehiCount, :vehiCons
    static void bind(QSqlQuery& query, const DepartureInterval& interval, long departurePointID);
    // :vehicleTypeCode, :vehicleTypeName (stored in English) and the thirteen real columns
    static void bind(QSqlQuery& query, const VehicleType& type);
    // :VehicleConsCode, :name, :IsDefault ("T" or "F")
    static void bind(QSqlQuery& query, const VehicleComposition& composition);
    // :vehicleConsCode, :vehicleTypeCode, :proportion
    static void bind(QSqlQuery& query, const VehicleConsDetail& detail);
};
