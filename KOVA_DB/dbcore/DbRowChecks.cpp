#include "DbRowChecks.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include <sys/stat.h>

#include "DbConnectionLoss.h"
#include "DbFailureList.h"
#include "DbIdTables.h"
#include "DbIdentifier.h"
#include "DbReadSnapshot.h"
#include "DbSchemaProbe.h"
#include "DetectorKind.h"
#include "RecordChecks.h"
#include "TransitValueCheck.h"

namespace DbRowChecks {

namespace {

using K = Kind;

constexpr double kMaxFinite = std::numeric_limits<double>::max();

Rule whole(const char* table, const char* key, const char* column, double min, double max, bool nullable = false)
{
    return Rule{QLatin1String(table), QLatin1String(key), QLatin1String(column), K::Whole, min, max, nullable, {}, {}};
}
Rule number(const char* table, const char* key, const char* column, double min, double max, bool nullable = false)
{
    return Rule{QLatin1String(table), QLatin1String(key), QLatin1String(column), K::Number, min, max, nullable, {}, {}};
}
Rule reference(const char* table, const char* key, const char* column, const char* refTable, const char* refColumn,
               bool nullable = false)
{
    return Rule{QLatin1String(table),
                QLatin1String(key),
                QLatin1String(column),
                K::Reference,
                -kMaxWhole,
                kMaxWhole,
                nullable,
                QLatin1String(refTable),
                QLatin1String(refColumn)};
}

// The models store a route's connector without a lane choice with lanes 0: no reference.
Rule laneOrNone(Rule rule)
{
    rule.zeroIsDefault = true;
    return rule;
}

Rule scaleRule(const char* column)
{
    Rule rule = number("Configuration", "rowid", column, kMinScale, kMaxScale, true);
    rule.zeroIsDefault = true;
    return rule;
}

// Speeds are stored in km/h, lengths in metres, coordinates in scene pixels.
QList<Rule> roadRules()
{
    constexpr double kMaxSpeed = 1000;
    constexpr double kMaxLength = 1e8;
    return {
        whole("Link", "LinkID", "LinkID", 0, kMaxWhole),
        whole("Link", "LinkID", "laneNumber", 1, 32767),
        number("Link", "LinkID", "LaneWidth", 0, kMaxWidth),
        number("Link", "LinkID", "Length", 0, kMaxLength, true),
        number("Link", "LinkID", "DesiredSpeed", 0, kMaxSpeed, true),
        number("Link", "LinkID", "LimitSpeed", 0, kMaxSpeed, true),
        number("Link", "LinkID", "MinSpeed", 0, kMaxSpeed, true),
        whole("Vertex", "VertexID", "VertexID", 0, kMaxWhole),
        // Finite here; the link reader refuses the link of a vertex past kMaxCoordinate itself
        // (and names it), so that the rest of the network still opens.
        number("Vertex", "VertexID", "X", -kMaxFinite, kMaxFinite),
        number("Vertex", "VertexID", "Y", -kMaxFinite, kMaxFinite),
        number("Vertex", "VertexID", "Z", -kMaxFinite, kMaxFinite, true),
        reference("LinkVertex", "LinkID || ',' || VertexID", "LinkID", "Link", "LinkID"),
        reference("LinkVertex", "LinkID || ',' || VertexID", "VertexID", "Vertex", "VertexID"),
        whole("LinkVertex", "LinkID || ',' || VertexID", "Num", 0, kMaxWhole, true),
        whole("Lane", "LaneID", "LaneID", 0, kMaxWhole),
        reference("Lane", "LaneID", "LinkID", "Link", "LinkID"),
        whole("Lane", "LaneID", "SerialNumber", 0, 32767),
        number("Lane", "LaneID", "Width", 0, kMaxWidth),
        whole("Connector", "ConnID", "ConnID", 0, kMaxWhole),
        reference("Connector", "ConnID", "StartLinkID", "Link", "LinkID"),
        reference("Connector", "ConnID", "EndLinkID", "Link", "LinkID"),
        number("Connector", "ConnID", "DesiredSpeed", 0, kMaxSpeed, true),
        number("Connector", "ConnID", "LimitSpeed", 0, kMaxSpeed, true),
        // Shares of the chord between the two ends (the editor gives 0 to 1).
        number("Connector", "ConnID", "ext1", 0, 10, true),
        number("Connector", "ConnID", "ext2", 0, 10, true),
        whole("Connector", "ConnID", "connAreaId", 0, kMaxWhole, true),
        reference("LaneConnector", "StartLaneID || ',' || EndLaneID || ',' || connID", "StartLaneID", "Lane", "LaneID"),
        reference("LaneConnector", "StartLaneID || ',' || EndLaneID || ',' || connID", "EndLaneID", "Lane", "LaneID",
                  true),
        reference("LaneConnector", "StartLaneID || ',' || EndLaneID || ',' || connID", "connID", "Connector", "ConnID"),
        // Id counters: ids above 2^53 are no longer exact as the doubles some readers make of them,
        // and a counter at that bound cannot be continued (the id draws of a read refuse it).
        whole("IDGenerater", "TableName", "ID", 0, double(DbIdTables::kMaxIdCounter - 1)),
        // 0 and NULL keep the default scale of 1 (files of the first releases).
        scaleRule("scale"),
        scaleRule("scaleFactor"),
        number("Configuration", "rowid", "sceneWidth", 0, 1e9, true),
        number("Configuration", "rowid", "sceneHeight", 0, 1e9, true),
        // The network's own row, by whose id the open chooses the network it reads (NULL reads
        // as the first network).
        whole("Net", "NetId", "NetId", 0, kMaxWhole, true),
    };
}

Rule json(const char* table, const char* key, const char* column)
{
    return Rule{QLatin1String(table), QLatin1String(key), QLatin1String(column), K::Json, 0, 0, true, {}, {}};
}
Rule text(const char* table, const char* key, const char* column)
{
    return Rule{QLatin1String(table), QLatin1String(key), QLatin1String(column), K::Text, 0, 0, true, {}, {}};
}
Rule pointList(const char* table, const char* key, const char* column, DbPointList::Shape shape)
{
    Rule rule{QLatin1String(table), QLatin1String(key), QLatin1String(column), K::PointList, 0, 0, true, {}, {}};
    rule.pointShape = shape;
    return rule;
}

// The built-in models' tables (toll, parking, junction, road-work zone) and the other zones.
QList<Rule> builtInModelRules()
{
    constexpr double kMinInt32 = std::numeric_limits<qint32>::min();
    constexpr double kMaxInt32 = std::numeric_limits<qint32>::max();
    constexpr double kMaxSpeed = 1000;
    constexpr double kMaxLength = 1e8;
    constexpr double kMaxTime = 1e9; // seconds of simulated time, -1 for none
    // The toll and parking decision points share their layout.
    QList<Rule> rules;
    for (const char* table : {"TollDecisionPoint", "ParkingDecisionPoint"})
        rules << whole(table, "id", "id", 0, kMaxWhole) << reference(table, "id", "linkID", "Link", "LinkID")
              << number(table, "id", "X", -kMaxCoordinate, kMaxCoordinate, true)
              << number(table, "id", "Y", -kMaxCoordinate, kMaxCoordinate, true)
              << number(table, "id", "Z", -kMaxCoordinate, kMaxCoordinate, true)
              << number(table, "id", "location", 0, kMaxLength);
    // The links and lane connectors of toll and parking routes share their layout too.
    const struct
    {
        const char* links;
        const char* laneConnectors;
        const char* routes;
    } routeTables[] = {{"TollRoutingLink", "TollRoutingLaneConnector", "TollRouting"},
                       {"ParkingRoutingLink", "ParkingRoutingLaneConnector", "ParkingRouting"}};
    for (const auto& t : routeTables) {
        const char* linkKey = "routingID || ',' || linkID || ',' || num1";
        const char* connectorKey = "routingID || ',' || connID || ',' || laneID1 || ',' || laneID2";
        rules << reference(t.links, linkKey, "routingID", t.routes, "ID")
              << reference(t.links, linkKey, "linkID", "Link", "LinkID")
              << whole(t.links, linkKey, "num1", 0, kMaxWhole) << whole(t.links, linkKey, "num2", 0, kMaxWhole)
              << reference(t.laneConnectors, connectorKey, "routingID", t.routes, "ID")
              << reference(t.laneConnectors, connectorKey, "connID", "Connector", "ConnID")
              << laneOrNone(reference(t.laneConnectors, connectorKey, "laneID1", "Lane", "LaneID"))
              << laneOrNone(reference(t.laneConnectors, connectorKey, "laneID2", "Lane", "LaneID"));
    }
    // Distributions of toll service and parking times (seconds) and their shares.
    rules << whole("TollParkingTime", "ID", "ID", 0, kMaxWhole)
          << whole("TollParkingTime", "ID", "ParkingTimeDisID", 0, kMaxWhole)
          << whole("TollParkingTime", "ID", "vehicleType", 0, kMaxWhole)
          << number("TollParkingTime", "ID", "time", 0, kMaxTime)
          << number("TimeDisDetail", "tollParkingTimeId", "time", 0, kMaxTime)
          << number("TimeDisDetail", "tollParkingTimeId", "prop", 0, 1e6)
          << number("SpeedDisDetail", "tollParkingTimeId", "limitSpeed", 0, kMaxSpeed)
          << number("SpeedDisDetail", "tollParkingTimeId", "prop", 0, 1e6)
          << whole("ParkingGarageParkTime", "ParkingTimeDisID", "time", 0, kMaxTime)
          << number("ParkingGarageParkTime", "ParkingTimeDisID", "prop", 0, 1e6);
    // The tools' lane-change limits, texts and pictures on the network (scene pixels, degrees).
    rules << whole("LimitLaneChange", "ID", "ID", 0, kMaxWhole)
          << reference("LimitLaneChange", "ID", "linkId", "Link", "LinkID")
          << whole("LimitLaneChangeDetail", "ID", "ID", 0, kMaxWhole)
          << reference("LimitLaneChangeDetail", "ID", "limitLaneEntityId", "LimitLaneChange", "ID")
          << number("LimitLaneChangeDetail", "ID", "location", 0, kMaxLength)
          << number("LimitLaneChangeDetail", "ID", "length", 0, kMaxLength)
          << number("LimitLaneChangeDetail", "ID", "distToLeft", -kMaxLength, kMaxLength)
          << number("LimitLaneChangeDetail", "ID", "distToRight", -kMaxLength, kMaxLength)
          << whole("NetText", "ID", "ID", 0, kMaxWhole) << number("NetText", "ID", "fontSize", 0, 1e4)
          << whole("NetText", "ID", "angle", -3600, 3600, true)
          << number("NetText", "ID", "posX", -kMaxCoordinate, kMaxCoordinate)
          << number("NetText", "ID", "posY", -kMaxCoordinate, kMaxCoordinate)
          << whole("NetImage", "ID", "ID", 0, kMaxWhole) << whole("NetImage", "ID", "angle", -3600, 3600, true);
    for (const char* column : {"topLeftX", "topLeftY", "bottomRightX", "bottomRightY"})
        rules << number("NetImage", "ID", column, -kMaxCoordinate, kMaxCoordinate);
    return rules +
           QList<Rule>{
               whole("TollLane", "ID", "ID", 0, kMaxWhole),
               whole("TollLane", "ID", "tollStationID", -1, kMaxWhole),
               whole("TollLane", "ID", "roadID", 0, kMaxWhole),
               whole("TollLane", "ID", "laneNumber", -1, 32767),
               whole("TollLane", "ID", "toLaneNumber", -1, 32767, true),
               whole("TollLane", "ID", "laneID", -1, kMaxWhole),
               whole("TollLane", "ID", "limitSpeedDisId", 0, kMaxWhole, true),
               number("TollLane", "ID", "location", 0, kMaxLength),
               number("TollLane", "ID", "length", 0, kMaxLength),
               number("TollLane", "ID", "tollLaneLength", 0, kMaxLength),
               number("TollLane", "ID", "limitSpeed", 0, kMaxSpeed),
               whole("TollLane", "ID", "startSimSec", -1, kMaxTime),
               whole("TollLane", "ID", "endSimSec", -1, kMaxTime),
               reference("TollPoint", "ID || ',' || tollLaneId", "tollLaneId", "TollLane", "ID"),
               whole("TollPoint", "ID || ',' || tollLaneId", "ID", 0, kMaxWhole),
               number("TollPoint", "ID || ',' || tollLaneId", "location", 0, kMaxLength),
               number("TollPoint", "ID || ',' || tollLaneId", "length", 0, kMaxLength),
               // Manual (1), electronic (2) or both (3); -1 and 0 are what points without a choice
               // hold. The distribution set's id is handed out as a 32-bit number.
               whole("TollPoint", "ID || ',' || tollLaneId", "tollType", -1, 3, true),
               whole("TollPoint", "ID || ',' || tollLaneId", "timeDisId", 0, kMaxInt32, true),
               whole("TollRouting", "ID", "ID", 0, kMaxWhole),
               reference("TollRouting", "ID", "tollDeciPointID", "TollDecisionPoint", "id"),
               reference("TollRouting", "ID", "tollLaneID", "TollLane", "ID"),
               number("TollRouting", "ID", "proportion", 0, 1e6, true),
               whole("ParkingRegion", "ID", "ID", 0, kMaxWhole),
               reference("ParkingRegion", "ID", "linkID", "Link", "LinkID"),
               whole("ParkingRegion", "ID", "laneNumber", -1, 32767),
               number("ParkingRegion", "ID", "location", 0, kMaxLength),
               // The side the stalls lie on, kept in 16 bits' worth of codes (read as an int).
               whole("ParkingRegion", "ID", "parkingStallPos", -1, 32767, true),
               number("ParkingRegion", "ID", "length", 0, kMaxLength),
               // The parking time's mean and variance and the gap a car waits for to join the
               // traffic again: none is below 0.
               number("ParkingRegion", "ID", "menaValue", 0, kMaxLength),
               number("ParkingRegion", "ID", "variance", 0, kMaxLength),
               number("ParkingRegion", "ID", "parkingSpeed", 0, kMaxSpeed),
               number("ParkingRegion", "ID", "joinGap", 0, kMaxLength),
               number("ParkingRegion", "ID", "price", -kMaxLength, kMaxLength),
               whole("ParkingRegion", "ID", "startTime", -1, kMaxTime, true),
               // The end of the opening hours: a region that closes at 0 or before never opens.
               whole("ParkingRegion", "ID", "endTime", 1, kMaxTime, true),
               // 0 random, 1 even, 2 sequential, 3 by attraction; -1 (the column's default) none chosen.
               whole("ParkingRegion", "ID", "findParkingStallStrategy", -1, 3, true),
               // Kept in 32 bits by the parking model: a larger value would read as another.
               whole("ParkingRegion", "ID", "lastAttract", std::numeric_limits<qint32>::min(),
                     std::numeric_limits<qint32>::max(), true),
               reference("ParkingStall", "ID || ',' || parkingGarageID", "parkingGarageID", "ParkingRegion", "ID"),
               whole("ParkingStall", "ID || ',' || parkingGarageID", "ID", 0, kMaxWhole),
               reference("ParkingStall", "ID || ',' || parkingGarageID", "linkID", "Link", "LinkID"),
               number("ParkingStall", "ID || ',' || parkingGarageID", "parkingStallLength", 0, kMaxWidth),
               number("ParkingStall", "ID || ',' || parkingGarageID", "parkingStallWidth", 0, kMaxWidth),
               number("ParkingStall", "ID || ',' || parkingGarageID", "location", 0, kMaxLength),
               number("ParkingStall", "ID || ',' || parkingGarageID", "length", 0, kMaxLength),
               whole("ParkingStall", "ID || ',' || parkingGarageID", "laneNumber", -1, 32767),
               // The vehicle type code the stall serves, kept in 32 bits.
               whole("ParkingStall", "ID || ',' || parkingGarageID", "parkingStallType", kMinInt32, kMaxInt32, true),
               whole("ParkingRouting", "ID", "ID", 0, kMaxWhole),
               reference("ParkingRouting", "ID", "parkingDeciPointID", "ParkingDecisionPoint", "id"),
               reference("ParkingRouting", "ID", "parkingGarageID", "ParkingRegion", "ID"),
               whole("Junction", "JunctionID", "JunctionID", 0, kMaxWhole),
               json("Junction", "JunctionID", "otherAttrsJson"),
               // A zone is read with its lanes: one without lane rows would not be read at all.
               reference("RoadWorkZone", "roadWorkZoneId", "roadWorkZoneId", "RoadWorkZoneWithLane", "roadWorkZoneId"),
               whole("RoadWorkZone", "roadWorkZoneId", "roadID", 0, kMaxWhole),
               number("RoadWorkZone", "roadWorkZoneId", "location", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "zoneLength", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "limitSpeed", 0, kMaxSpeed),
               number("RoadWorkZone", "roadWorkZoneId", "upCautionLength", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "upTransitionLength", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "upBufferLength", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "downTransitionLength", 0, kMaxLength),
               number("RoadWorkZone", "roadWorkZoneId", "downTerminationLength", 0, kMaxLength),
               // Flags: 0 or 1 (another value would read as one of them and be saved so).
               whole("RoadWorkZone", "roadWorkZoneId", "borrowed", 0, 1, true),
               whole("RoadWorkZone", "roadWorkZoneId", "dispUpCautionLogo", 0, 1, true),
               whole("RoadWorkZone", "roadWorkZoneId", "dispUpTransitionLogo", 0, 1, true),
               whole("RoadWorkZone", "roadWorkZoneId", "dispBufferLogo", 0, 1, true),
               whole("RoadWorkZone", "roadWorkZoneId", "dispDownTransitionLogo", 0, 1, true),
               whole("RoadWorkZone", "roadWorkZoneId", "dispTerminationLogo", 0, 1, true),
               // Seconds, kept in 32 bits by the zone: a larger value would read as another.
               whole("RoadWorkZone", "roadWorkZoneId", "duration", std::numeric_limits<qint32>::min(),
                     std::numeric_limits<qint32>::max(), true),
               reference("RoadWorkZoneWithLane", "roadWorkZoneId", "roadWorkZoneId", "RoadWorkZone", "roadWorkZoneId"),
               // The accident and limited zones lie on their roads as the road-work zones do (scene
               // pixels, pixels a second); their readers keep times, interval ids and a limited
               // zone's road in 32 bits and an accident zone's place in floats: a value past those
               // would read as another.
               number("AccidentZone", "accidentZoneId", "location", 0, kMaxLength),
               number("AccidentZone", "accidentZoneId", "zoneLength", 0, kMaxLength),
               number("AccidentZone", "accidentZoneId", "limitedSpeed", 0, kMaxSpeed, true),
               whole("AccidentZone", "accidentZoneId", "duration", kMinInt32, kMaxInt32, true),
               whole("AccidentZone", "accidentZoneId", "startTime", kMinInt32, kMaxInt32, true),
               whole("AccidentZoneInterval", "intervalID", "intervalID", 0, kMaxInt32),
               whole("AccidentZoneInterval", "intervalID", "startTime", kMinInt32, kMaxInt32, true),
               whole("AccidentZoneInterval", "intervalID", "endTime", kMinInt32, kMaxInt32, true),
               number("AccidentZoneInterval", "intervalID", "location", 0, kMaxLength, true),
               number("AccidentZoneInterval", "intervalID", "zoneLength", 0, kMaxLength, true),
               number("AccidentZoneInterval", "intervalID", "limitedSpeed", 0, kMaxSpeed, true),
               number("LimitedZone", "limitedZoneId", "location", 0, kMaxLength),
               number("LimitedZone", "limitedZoneId", "zoneLength", 0, kMaxLength),
               number("LimitedZone", "limitedZoneId", "limitSpeed", 0, kMaxSpeed),
               whole("LimitedZone", "limitedZoneId", "roadId", 0, kMaxInt32),
               // A reconstruction's reader keeps its ids and times in 32 bits.
               whole("Reconstruction", "reconstructionId", "reconstructionId", 0, kMaxInt32),
               whole("Reconstruction", "reconstructionId", "roadWorkZoneId", 0, kMaxInt32),
               whole("Reconstruction", "reconstructionId", "limitedZoneId", -1, kMaxInt32),
               whole("Reconstruction", "reconstructionId", "startDateTime", kMinInt32, kMaxInt32),
               whole("Reconstruction", "reconstructionId", "endDateTime", kMinInt32, kMaxInt32),
               whole("RoadWorkZoneWithLane", "roadWorkZoneId", "laneNumber", -1, 32767),
               whole("RoadWorkZoneWithLane", "roadWorkZoneId", "toLaneNumber", -1, 32767),
           };
}

// The bus lines, their stations and stops, and the signal lamps. A line's times (seconds of
// simulated time) and counts are kept in 32 bits by its record, its speed in scene pixels a second
// (1000 km/h at the smallest network scale is below the bound), a station's length in scene pixels;
// a stop's share of passengers getting out is a percentage.
QList<Rule> transitAndLampRules()
{
    constexpr double kMaxTime = 1e9;
    constexpr double kMaxInt32 = std::numeric_limits<qint32>::max();
    constexpr double kMaxLength = 1e8;
    constexpr double kMaxPixelSpeed = 1e7;
    // Seconds for one passenger to get on or off: an hour is past any bus.
    constexpr double kMaxSecondsPerPerson = 3600;
    const char* line = "BusLine";
    const char* lineKey = "busLineID";
    const char* station = "BusStation";
    const char* stationKey = "busStationID";
    const char* stop = "BusStationLine";
    const char* stopKey = "stationLineID";
    const char* lamp = "SignalLamp";
    const char* lampKey = "signalLampID";
    QList<Rule> rules{
        whole(line, lineKey, lineKey, 0, kMaxWhole),
        number(line, lineKey, "length", 0, kMaxLength, true),
        // A line without a headway (0) sends one bus.
        whole(line, lineKey, "dischargeFreq", 0, kMaxTime),
        whole(line, lineKey, "dischargeStartTime", 0, kMaxTime),
        whole(line, lineKey, "dischargeEndTime", 0, kMaxTime),
        number(line, lineKey, "desirSpeed", 0, kMaxPixelSpeed),
        number(line, lineKey, "speedSD", 0, 1000), // km/h
        whole(line, lineKey, "passCountAtStartTime", 0, kMaxInt32),
        whole(station, stationKey, stationKey, 0, kMaxWhole),
        whole(station, stationKey, "laneNumber", -1, 32767),
        number(station, stationKey, "length", 0, kMaxLength),
        whole(stop, stopKey, stopKey, 0, kMaxWhole),
        whole(stop, stopKey, "parkingTime", 0, kMaxTime),
        number(stop, stopKey, "leavingPercent", 0, 100),
        number(stop, stopKey, "getOnTimePerson", 0, kMaxSecondsPerPerson),
        number(stop, stopKey, "getOutTimePerson", 0, kMaxSecondsPerPerson),
        whole(lamp, lampKey, lampKey, 0, kMaxWhole),
    };
    for (const char* column : {"startX", "startY", "endX", "endY"})
        rules << number(line, lineKey, column, -kMaxCoordinate, kMaxCoordinate);
    for (const char* column : {"x", "y"})
        rules << number(station, stationKey, column, -kMaxCoordinate, kMaxCoordinate);
    for (const char* column : {"x", "y", "z"})
        rules << number(lamp, lampKey, column, -kMaxCoordinate, kMaxCoordinate);
    return rules;
}

// The detectors' places along their lanes or lane connectors (scene pixels from the start, a loop
// detector's length and distance to the end): a negative or endless distance would place the item
// nowhere on its lane and be written back so by the next save.
QList<Rule> detectorRules()
{
    constexpr double kMaxLength = 1e8;
    return {
        number("VehicleDrivInfoCollecter", "collecterID", "distance", 0, kMaxLength, true),
        number("VehicleQueueCounter", "queueCounterID", "distance", 0, kMaxLength),
        number("VehicleTravelDetector", "detectorId", "startDist", 0, kMaxLength),
        number("VehicleTravelDetector", "detectorId", "teminalDist", 0, kMaxLength),
        number("VehicleDetector", "vehicleDetectorId", "length", 0, kMaxLength),
        number("VehicleDetector", "vehicleDetectorId", "distToTerminal", 0, kMaxLength),
    };
}

// The pedestrian areas and their path points. An area's geometry (positions, lengths, angles)
// must be a number here, of any value: the bounds an area can be built within are checked on
// the record where the area is made, which leaves that one area out and names it.
QList<Rule> pedestrianRules()
{
    constexpr double kAny = std::numeric_limits<double>::infinity();
    constexpr double kMaxFactor = 1000;
    QList<Rule> rules;
    const auto area = [&rules](const char* table, const char* id, std::initializer_list<const char*> geometry) {
        rules << whole(table, id, id, 0, kMaxWhole) << number(table, id, "expectSpeedFactor", 0, kMaxFactor)
              << whole(table, id, "layerId", -1, kMaxWhole, true) << number(table, id, "rotation", -kAny, kAny)
              << number(table, id, "elevation", -kAny, kAny, true);
        for (const char* column : geometry)
            rules << number(table, id, column, -kAny, kAny);
    };
    area("PedestrianRectArea", "pedestrianRectAreaId", {});
    area("PedestrianEllipseArea", "pedestrianEllipseAreaId", {});
    area("PedestrianTriangleArea", "pedestrianTriangleAreaId", {});
    area("PedestrianFanShapeArea", "pedestrianFanShapeAreaId", {"r1", "r2", "startAngle", "sweepAngle"});
    area("PedestrianPolygonArea", "pedestrianPolygonAreaId", {});
    area("PedestrianSideWalk", "pedestrianSideWalkId", {"width"});
    area("PedestrianCrossWalk", "pedestrianCrossWalkId", {"width", "crossWalkAngle"});
    rules << number("PedestrianCrossWalk", "pedestrianCrossWalkId", "redLightSpeedFactor", 0, kMaxFactor);
    // The queue region (stairs, escalators) has no speed factor of its own.
    const char* queue = "PedestrianQueueRegion";
    const char* queueId = "pedestrianQueueRegionId";
    rules << whole(queue, queueId, queueId, 0, kMaxWhole) << whole(queue, queueId, "layerId", -1, kMaxWhole, true)
          << whole(queue, queueId, "endLayerId", -1, kMaxWhole, true) << whole(queue, queueId, "stairType", -1, 32767)
          << number(queue, queueId, "rotation", -kAny, kAny) << number(queue, queueId, "elevation", -kAny, kAny, true)
          << number(queue, queueId, "width", -kAny, kAny)
          << number(queue, queueId, "startConnectionAreaLength", -kAny, kAny)
          << number(queue, queueId, "endConnectionAreaLength", -kAny, kAny)
          << number(queue, queueId, "transmissionSpeed", 0, kMaxFactor)
          << number(queue, queueId, "headroom", 0, kMaxCoordinate)
          << number(queue, queueId, "clearWidth", 0, kMaxCoordinate);
    for (const char* table : {"PedestrianPathStartPoint", "PedestrianPathEndPoint", "PedestrianPathMiddlePoint",
                              "PedestrianDecisionPoint"}) {
        const QByteArray id = QByteArray(table).replace("Pedestrian", "pedestrian") + "Id";
        Rule key = whole(table, "", "", 0, kMaxWhole);
        key.key = key.column = QString::fromLatin1(id);
        Rule host = whole(table, "", "areaId", 0, kMaxWhole);
        host.key = key.key;
        rules << key << host;
    }
    // Types and compositions are keyed by their codes: a code past a whole number (an infinity,
    // 1e18 stored as a real) would read as another code and the row be lost by the next save.
    // A composition's code 0 is none chosen where an area names one: no composition has it.
    rules << whole("PedestrianType", "pedestrianTypeCode", "pedestrianTypeCode", 0, kMaxWhole)
          << whole("PedestrianComposition", "compositionCode", "compositionCode", 1, kMaxWhole);
    // A type's body and pace, as the run draws them (metres, metres a second, kilograms): a
    // pedestrian needs a body and a forward pace; the spreads are not negative, and none is
    // past what a person could be.
    const char* type = "PedestrianType";
    const char* typeKey = "pedestrianTypeCode";
    rules << number(type, typeKey, "radius", 0.01, 5) << number(type, typeKey, "radiusStandardDeviation", 0, 5)
          << number(type, typeKey, "desiredSpeed", 0.01, 20)
          << number(type, typeKey, "desiredSpeedStandardDeviation", 0, 20) << number(type, typeKey, "weight", 1, 1000)
          << number(type, typeKey, "weightStandardDeviation", 0, 1000);
    rules << whole("PedestrianPath", "pedestrianPathId", "pedestrianPathId", 0, kMaxWhole)
          << whole("PedestrianPath", "pedestrianPathId", "pedestrianPathStartPointId", 0, kMaxWhole)
          << whole("PedestrianPath", "pedestrianPathId", "pedestrianPathEndPointId", 0, kMaxWhole);
    return rules;
}

// The 3D scene's tables. Their readers keep ids and flags in 32-bit whole numbers and the rest in
// floats: a value past those (or text, a blob, NULL in a column declared not null) would read as
// another number and be written back so by the next save.
constexpr double kMaxInt = std::numeric_limits<qint32>::max();
constexpr double kMinInt = std::numeric_limits<qint32>::min();

QList<Rule> scene3dRules()
{
    QList<Rule> rules;
    const auto numbers = [&rules](const char* table, const char* key, std::initializer_list<const char*> columns,
                                  bool nullable = false) {
        for (const char* column : columns)
            rules << number(table, key, column, -kMaxCoordinate, kMaxCoordinate, nullable);
    };
    const auto wholes = [&rules](const char* table, const char* key, std::initializer_list<const char*> columns,
                                 double min = kMinInt, bool nullable = false) {
        for (const char* column : columns)
            rules << whole(table, key, column, min, kMaxInt, nullable);
    };
    // Flags the load reads as true or false, and the save writes as 1 or 0.
    const auto flags = [&rules](const char* table, const char* key, std::initializer_list<const char*> columns,
                                bool nullable = false) {
        for (const char* column : columns)
            rules << whole(table, key, column, 0, 1, nullable);
    };
    const auto points = [&rules](const char* table, const char* key, std::initializer_list<const char*> columns,
                                 DbPointList::Shape shape) {
        for (const char* column : columns)
            rules << pointList(table, key, column, shape);
    };
    wholes("Flowerbed", "FlowerbedId", {"FlowerbedId"}, 0);
    points("Flowerbed", "FlowerbedId", {"centerPointsJson"}, DbPointList::Shape::Vertices);
    points("BaseSurface", "BaseSurfaceId", {"BaseSurfacePoint", "CenterPos", "Points"}, DbPointList::Shape::Points);
    points("BaseSurface", "BaseSurfaceId", {"Vertexs"}, DbPointList::Shape::Vertices);
    wholes("Flowerbed", "FlowerbedId", {"LineType"});
    numbers("Flowerbed", "FlowerbedId",
            {"length", "Width", "ModelLength", "ModelWidth", "ModelHight", "ErAngle_X", "ErAngle_Y", "ErAngle_Z",
             "mFirstHight", "mSecondHight", "RGBX", "RGBY", "RGBZ", "Linelength"});
    // The models' spacing along an array object (metres): its division is made from it, which a
    // spacing of next to nothing cannot bound.
    Rule spacing = number("Flowerbed", "FlowerbedId", "ModelSpace", 0.01, kMaxCoordinate);
    spacing.zeroIsDefault = true; // 0: none set (a strip, a row the user has not divided)
    rules << spacing;
    // The names and files of the objects, which the scene keeps as text.
    const auto texts = [&rules](const char* table, const char* key, std::initializer_list<const char*> columns) {
        for (const char* column : columns)
            rules << text(table, key, column);
    };
    texts("Flowerbed", "FlowerbedId", {"ModelPath"});
    texts("DatumMark", "DatumMarkId", {"DatumMarkName", "MdelName", "ModelPath"});
    texts("BaseSurface", "BaseSurfaceId", {"BaseSurfaceName", "ModelName", "ModelPath", "TexturePath"});
    texts("FromModel", "FromModelId", {"FromId", "ModelPath", "TextureFile", "Type"});
    texts("Road3DTexture", "Id", {"path"});
    wholes("DatumMark", "DatumMarkId", {"DatumMarkId"}, 0);
    numbers("DatumMark", "DatumMarkId",
            {"X", "Y", "Z", "scale", "AngleX", "AngleY", "AngleZ", "ModelLength", "ModelWidth", "ModelHeight"});
    wholes("BaseSurface", "BaseSurfaceId", {"BaseSurfaceId"}, 0);
    numbers("BaseSurface", "BaseSurfaceId",
            {"TextureAngle", "TextureLength", "TextureWidth", "ModelLength", "ModelWidth", "ModelHeight", "AngleX",
             "AngleY", "AngleZ", "FaceArea", "Distance_X", "Distance_Y", "AreHeight"});
    wholes("Viable", "ViableId", {"ViableId"}, 0);
    // A pillar stands on a link: one on a link the network lacks is not read (and named).
    rules << reference("Viable", "ViableId", "FromLinkId", "Link", "LinkID");
    numbers("Viable", "ViableId", {"X", "Y", "Z"});
    wholes("Signal3DEditor", "Id", {"Id", "FromId"});
    numbers("Signal3DEditor", "Id", {"X", "Y", "Z", "angle_X", "angle_Y", "angle_Z", "scale"});
    wholes("FromModel", "FromModelId", {"FromModelId"});
    numbers("FromModel", "FromModelId",
            {"scale_", "scale_X", "scale_Y", "scale_Z", "angle", "StareDistance", "EndDistance", "ModelDistance",
             "m_ErAngleX", "m_ErAngleY", "m_ErAngleZ"});
    wholes("Road3DTexture", "Id", {"Id"});
    // The kind of the textured object, as text ("Link"): a number names no kind.
    Rule kind = text("Road3DTexture", "Id", "type");
    kind.textOnly = true;
    rules << kind;
    // The edited lamps' columns are declared without "not null".
    numbers("EditedSignalLamps", "name",
            {"Pos_X", "Pos_Y", "Pos_Z", "scale", "ErAngle_X", "ErAngle_Y", "ErAngle_Z", "LeftLightId",
             "StraightLightId", "RughtLightId"},
            true);
    flags("EditedSignalLamps", "name", {"bisNew"}, true);
    flags("EditedRoadSignalLamps", "Name", {"bShow"});
    for (const char* table : {"OpenGlLink", "OpenGlConnector"}) {
        wholes(table, "Type", {"Type", "SubgradeType"});
        flags(table, "Type", {"BstopLine", "BleftLine", "BrightLine"});
        numbers(table, "Type", {"SubgradeThickness"});
    }
    flags("OpenGlOther", "rowid",
          {"BelevatedColumn", "BconstructionArea", "BaccidentArea", "BbusStop", "BtollGate", "BsignalLight",
           "WeatherSetting_Fog", "WeatherSetting_Rain", "WeatherSetting_Snow", "RoadNetworkSetting", "SetBasemap"});
    wholes("OpenGlOther", "rowid", {"BackgroundStyle"});
    wholes("NotDrawLaneLineId", "FromLinkId", {"FromLinkId"});
    flags("Ped3DTexture", "rowid", {"bPedriansAres", "bBarrier", "bSideWalk", "bCrossingWalk"});
    return rules;
}

std::mutex& modelRulesMutex()
{
    static std::mutex mutex;
    return mutex;
}
QList<Rule>& modelRules()
{
    static QList<Rule> rules;
    return rules;
}

QString formatBound(double value)
{
    return QString::number(value, 'g', 17);
}

// The condition of a rule's bad rows; sqlite tells the storage kinds apart.
QString badRowCondition(const Rule& rule, const QString& col, bool sqlite)
{
    QStringList bad;
    if (!rule.nullable)
        bad << QStringLiteral("%1 is null").arg(col);
    QStringList wrong;
    if (sqlite)
        wrong << QStringLiteral("typeof(%1) not in ('integer', 'real')").arg(col);
    // An infinite bound is no bound (the reader bounds the value itself).
    if (std::isfinite(rule.min))
        wrong << (rule.zeroIsDefault ? QStringLiteral("(%1 < %2 and %1 <> 0)") : QStringLiteral("%1 < %2"))
                     .arg(col, formatBound(rule.min));
    if (std::isfinite(rule.max))
        wrong << QStringLiteral("%1 > %2").arg(col, formatBound(rule.max));
    if (wrong.isEmpty())
        wrong << QStringLiteral("false");
    if (rule.kind != K::Number)
        wrong << QStringLiteral("%1 <> round(%1)").arg(col);
    bad << QStringLiteral("(%1 is not null and (%2))").arg(col, wrong.join(QStringLiteral(" or ")));
    return bad.join(QStringLiteral(" or "));
}

QString whyText(const Rule& rule)
{
    if (rule.kind == K::Text)
        return QObject::tr("不是文本");
    if (!std::isfinite(rule.min) && !std::isfinite(rule.max))
        return QObject::tr("不是数");
    if (rule.kind == K::Number)
        return QObject::tr("不是 %1 到 %2 之间的数").arg(formatBound(rule.min), formatBound(rule.max));
    return QObject::tr("不是 %1 到 %2 之间的整数").arg(formatBound(rule.min), formatBound(rule.max));
}

// Which checks of a rule run: all, the failures only (no reference look-ups, whose bad rows are
// refusals only), or the reference look-ups only (the failures were found none by a probe of the
// same unchanged file).
enum class Part { All, Failures, References };

// The texts of a rule's statements, or false when none of them runs (a name that cannot be
// quoted, a table or column the database lacks).
struct RuleStatements
{
    bool sqlite = false;
    QString table;     // quoted
    QString column;    // quoted
    QString key;       // the key expression selected
    QString shown;     // the value as a failure text shows it
    QString netFilter; // "NetId = n and " or empty
    // Conditions of the bad rows (after netFilter): the value check (empty when it does not run
    // for the part) and the reference look-up (empty when it does not run).
    QString valueCondition;
    QString referenceCondition;
};

bool ruleStatements(QSqlDatabase& db, long netId, const Rule& rule, Part part, RuleStatements& out)
{
    out.sqlite = db.driverName() == QLatin1String("QSQLITE");
    if (!DbIdentifier::quote(db, rule.table, out.table) || !DbIdentifier::quote(db, rule.column, out.column))
        return false;
    if (!DbSchemaProbe::tableExists(db, rule.table) || !DbSchemaProbe::tableHasColumn(db, rule.table, rule.column))
        return false;
    const bool ofNetwork = netId >= 0 && DbSchemaProbe::tableHasColumn(db, rule.table, QStringLiteral("NetId"));
    const QString& column = out.column;
    out.key = !out.sqlite && rule.key == QLatin1String("rowid") ? QStringLiteral("''") : rule.key;
    out.shown = out.sqlite ? QStringLiteral("quote(%1)").arg(column) : QStringLiteral("cast(%1 as text)").arg(column);
    out.netFilter = ofNetwork ? QStringLiteral("NetId = %1 and ").arg(netId) : QString();
    if (rule.kind == K::Text) {
        if (out.sqlite && part != Part::References)
            out.valueCondition = rule.textOnly
                                     ? QStringLiteral("(typeof(%1) in ('blob', 'integer', 'real'))").arg(column)
                                     : QStringLiteral("(typeof(%1) = 'blob' or (typeof(%1) = 'real' and abs(%1) > %2))")
                                           .arg(column, formatBound(kMaxFinite));
        return true;
    }
    if (rule.kind == K::PointList) {
        // The entries are read here (DbPointList): a statement finds the rows that hold a list (or
        // a number in its place).
        out.shown = QStringLiteral("length(%1)").arg(column);
        if (out.sqlite && part != Part::References)
            out.valueCondition = QStringLiteral("%1 is not null and length(%1) > 0").arg(column);
        return true;
    }
    if (rule.kind == K::Json) {
        // Only SQLite can tell well-formed text from other text in a statement.
        if (out.sqlite && part != Part::References)
            out.valueCondition =
                QStringLiteral("%1 is not null and %1 <> '' and (typeof(%1) <> 'text' or json_valid(%1) = 0)")
                    .arg(column);
        return true;
    }
    if (part != Part::References) {
        // A server may keep a flag as a boolean, whose values compare with no number: compared as
        // the integer it casts to (a boolean holds nothing but the two).
        const bool flag = rule.kind == K::Whole && rule.min == 0 && rule.max == 1;
        const QString compared = !out.sqlite && flag ? QStringLiteral("cast(%1 as integer)").arg(column) : column;
        out.valueCondition = QStringLiteral("(%1)").arg(badRowCondition(rule, compared, out.sqlite));
    }
    if (rule.kind != K::Reference || part == Part::Failures)
        return true;
    QString refTable;
    QString refColumn;
    if (!DbIdentifier::quote(db, rule.refTable, refTable) || !DbIdentifier::quote(db, rule.refColumn, refColumn))
        return true;
    if (!DbSchemaProbe::tableExists(db, rule.refTable))
        return true; // the missing table is a failure of its own
    const bool refOfNetwork = netId >= 0 && DbSchemaProbe::tableHasColumn(db, rule.refTable, QStringLiteral("NetId"));
    out.referenceCondition =
        QStringLiteral("%1 is not null%5 and %1 not in (select %2 from %3%4)")
            .arg(column, refColumn, refTable,
                 refOfNetwork ? QStringLiteral(" where NetId = %1 and %2 is not null").arg(netId).arg(refColumn)
                              : QStringLiteral(" where %1 is not null").arg(refColumn),
                 rule.zeroIsDefault ? QStringLiteral(" and %1 <> 0").arg(column) : QString());
    return true;
}

// True when a failed statement of the checks would fail as well, or wait as long, for every later
// one: it met the statement bound or was cancelled (a table another client holds locked), or the
// connection is gone. The checks end there, so that the read waits one bound in all.
bool endsTheChecks(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("57014") || code == QLatin1String("55P03") ||
        error.text().contains(QLatin1String("statement timeout")))
        return true;
    return query.driver() && DbConnectionLoss::isLost(query.driver());
}

bool runRule(QSqlDatabase& db, long netId, const Rule& rule, const CallDbResult::Sink& sink, Part part,
             bool* ended = nullptr)
{
    const auto failed = [&](QSqlQuery& query) {
        if (ended)
            *ended = endsTheChecks(query);
        return CallDbResult::checkQuery(query, sink);
    };
    RuleStatements s;
    if (!ruleStatements(db, netId, rule, part, s))
        return true;
    bool ok = true;
    const auto report = [&](QSqlQuery& query, bool refusal, const QString& why) {
        while (query.next()) {
            ok = false;
            const QString text =
                rowText(rule.table, query.value(0).toString(), rule.column,
                        query.value(1).isNull() ? QStringLiteral("NULL") : query.value(1).toString(), why);
            sink(refusal ? CallDbResult::refusal(text) : CallDbResult(QString(), 0, text));
        }
    };
    if (rule.kind == K::PointList) {
        if (s.valueCondition.isEmpty())
            return true;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const QString statement = QStringLiteral("select %1, %2, typeof(%2) from %3 where %4%5")
                                      .arg(s.key, s.column, s.table, s.netFilter, s.valueCondition);
        if (!query.exec(statement))
            return failed(query);
        while (query.next()) {
            // A number is no list: read as one it would be a list without a point.
            const QString storage = query.value(2).toString();
            if (storage == QLatin1String("integer") || storage == QLatin1String("real")) {
                ok = false;
                sink(CallDbResult(QString(), 0,
                                  rowText(rule.table, query.value(0).toString(), rule.column, query.value(1).toString(),
                                          QObject::tr("不是点列（x,y,z;…）"))));
                continue;
            }
            const QString why = DbPointList::refusal(query.value(1).toByteArray(), rule.pointShape);
            if (why.isEmpty())
                continue;
            ok = false;
            sink(CallDbResult(QString(), 0,
                              rowText(rule.table, query.value(0).toString(), rule.column,
                                      QObject::tr("（%1 字节）").arg(query.value(1).toByteArray().size()), why)));
        }
        return ok;
    }
    if (rule.kind == K::Json) {
        if (s.valueCondition.isEmpty())
            return true;
        QSqlQuery query(db);
        const QString statement = QStringLiteral("select %1, substr(%2, 1, 40) from %3 where %4%5")
                                      .arg(s.key, s.column, s.table, s.netFilter, s.valueCondition);
        if (!query.exec(statement))
            return failed(query);
        report(query, false, QObject::tr("不是完整的 JSON 文本"));
        return ok;
    }
    if (!s.valueCondition.isEmpty()) {
        QSqlQuery query(db);
        const QString statement = QStringLiteral("select %1, %2 from %3 where %4%5")
                                      .arg(s.key, s.shown, s.table, s.netFilter, s.valueCondition);
        if (!query.exec(statement))
            return failed(query);
        report(query, false, whyText(rule));
    }
    if (s.referenceCondition.isEmpty() || !ok)
        return ok;
    QSqlQuery query(db);
    const QString statement = QStringLiteral("select %1, %2 from %3 where %4%5")
                                  .arg(s.key, s.shown, s.table, s.netFilter, s.referenceCondition);
    if (!query.exec(statement))
        return failed(query);
    report(query, true, QObject::tr("没有 %1 的 %2 为此值的记录").arg(rule.refTable, rule.refColumn));
    return ok;
}

// The tables (as the rules name them) in which no rule of the part would find a row: one
// statement a table, whose condition is that of every statement its rules would run, joined
// by "or", and whose columns are their keys and values (so that a name a rule's statement
// could not resolve fails this one too). A table whose statement finds a row or fails is not
// among them: its rules run one by one, and say what they find as they always did. On a
// server the statements run under a savepoint (a failed statement would otherwise end the
// read's transaction); outside a transaction, where none can be made, no table is judged so.
// The tables no rule finds a row of, each asked in one statement. A statement that ends the
// checks (endsTheChecks) is handed to sink and sets ended; no later table is asked.
QSet<QString> tablesWithoutBadRows(QSqlDatabase& db, long netId, const QList<Rule>& rules, Part part,
                                   const CallDbResult::Sink& sink, bool& ended)
{
    struct TableStatement
    {
        QString table;
        QString netFilter;
        QStringList columns;
        QStringList conditions;
    };
    QList<TableStatement> tables;
    QHash<QString, int> index;
    for (const Rule& rule : rules) {
        RuleStatements s;
        if (!ruleStatements(db, netId, rule, part, s))
            continue;
        auto found = index.constFind(rule.table);
        if (found == index.constEnd()) {
            found = index.insert(rule.table, tables.size());
            tables.append(TableStatement{s.table, s.netFilter, {}, {}});
        }
        TableStatement& t = tables[*found];
        t.columns << s.key << (rule.kind == K::Json ? s.column : s.shown);
        for (const QString& condition : {s.valueCondition, s.referenceCondition})
            if (!condition.isEmpty())
                t.conditions << QStringLiteral("(%1)").arg(condition);
    }
    QSet<QString> clean;
    if (tables.isEmpty())
        return clean;
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    const QString savepoint = QStringLiteral("kova_row_checks");
    if (!sqlite && !QSqlQuery(db).exec(QStringLiteral("savepoint %1").arg(savepoint)))
        return clean;
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        const TableStatement& t = tables.at(*it);
        if (t.conditions.isEmpty()) {
            clean.insert(it.key());
            continue;
        }
        QSqlQuery query(db);
        query.setForwardOnly(true);
        const bool ran = query.exec(QStringLiteral("select %1 from %2 where %3(%4) limit 1")
                                        .arg(t.columns.join(QStringLiteral(", ")), t.table, t.netFilter,
                                             t.conditions.join(QStringLiteral(" or "))));
        if (ran && !query.next())
            clean.insert(it.key());
        if (!ran && endsTheChecks(query)) {
            CallDbResult::checkQuery(query, sink);
            ended = true;
        }
        query.finish();
        if (!ran && !sqlite)
            QSqlQuery(db).exec(QStringLiteral("rollback to savepoint %1").arg(savepoint));
        if (ended)
            break;
    }
    if (!sqlite)
        QSqlQuery(db).exec(QStringLiteral("release savepoint %1").arg(savepoint));
    return clean;
}

} // namespace

// The transit records' setters ask through a check of their own folder (they cannot include this
// one): it is this table's, from the library's load on.
namespace {
[[maybe_unused]] const bool gTransitCheckInstalled = (TransitValueCheck::install(&columnTakes), true);
} // namespace

QString rowText(const QString& table, const QString& key, const QString& column, const QString& value,
                const QString& why)
{
    return QObject::tr("表 %1 键 %2 列 %3 的值 %4 %5").arg(table, key, column, value, why);
}

bool columnBounds(const QString& table, const QString& column, double* low, double* high)
{
    const QList<Rule> rules = networkRules();
    for (const Rule& rule : rules)
        if ((rule.kind == Kind::Number || rule.kind == Kind::Whole) &&
            rule.table.compare(table, Qt::CaseInsensitive) == 0 &&
            rule.column.compare(column, Qt::CaseInsensitive) == 0) {
            *low = rule.min;
            *high = rule.max;
            return true;
        }
    return false;
}

QString setterRefusalLine(const QString& method, int argument, const QString& why, double value)
{
    if (why.isEmpty())
        return why;
    return QStringLiteral("%1(): argument %2 is %3 (%4); the value is not taken")
        .arg(method)
        .arg(argument + 1)
        .arg(why, QString::number(value, 'g', 17));
}

bool columnTakes(const char* method, const char* table, const char* column, double value, const char* unit)
{
    double low = 0;
    double high = 0;
    if (!columnBounds(QLatin1String(table), QLatin1String(column), &low, &high))
        return true;
    QString why;
    if (!std::isfinite(value))
        why = QStringLiteral("not a finite number");
    else if (value < low || value > high)
        why = QStringLiteral("out of range: give %1 to %2").arg(low, 0, 'g', 12).arg(high, 0, 'g', 12) +
              (unit && *unit ? QLatin1Char(' ') + QString::fromUtf8(unit) : QString());
    if (why.isEmpty())
        return true;
    qWarning("%s", qPrintable(setterRefusalLine(QLatin1String(method), 0, why, value)));
    return false;
}

bool rowOfText(const QString& text, QString* table, QString* key)
{
    // The fixed words of rowText's pattern around its first two arguments.
    const QString pattern = QObject::tr("表 %1 键 %2 列 %3 的值 %4 %5");
    const int first = pattern.indexOf(QLatin1String("%1"));
    const int second = pattern.indexOf(QLatin1String("%2"));
    const int third = pattern.indexOf(QLatin1String("%3"));
    if (first < 0 || second < first || third < second)
        return false;
    const QString head = pattern.left(first);
    const QString middle = pattern.mid(first + 2, second - first - 2);
    const QString tail = pattern.mid(second + 2, third - second - 2);
    if (!text.startsWith(head))
        return false;
    const int middleAt = text.indexOf(middle, head.size());
    if (middleAt < 0)
        return false;
    const int tailAt = text.indexOf(tail, middleAt + middle.size());
    if (tailAt < 0)
        return false;
    *table = text.mid(head.size(), middleAt - head.size());
    *key = text.mid(middleAt + middle.size(), tailAt - middleAt - middle.size());
    return true;
}

QList<Rule> networkRules()
{
    QList<Rule> rules = roadRules() + builtInModelRules() + transitAndLampRules() + detectorRules() +
                        pedestrianRules() + scene3dRules();
    std::lock_guard<std::mutex> lock(modelRulesMutex());
    rules += modelRules();
    return rules;
}

void addRules(const QList<Rule>& rules)
{
    std::lock_guard<std::mutex> lock(modelRulesMutex());
    for (const Rule& rule : rules) {
        const bool known = std::any_of(modelRules().cbegin(), modelRules().cend(), [&](const Rule& r) {
            return r.table == rule.table && r.column == rule.column && r.kind == rule.kind;
        });
        if (!known)
            modelRules() << rule;
    }
}

QStringList requiredTables()
{
    return {QStringLiteral("Link"),       QStringLiteral("Vertex"),    QStringLiteral("LinkVertex"),
            QStringLiteral("Lane"),       QStringLiteral("Connector"), QStringLiteral("LaneConnector"),
            QStringLiteral("IDGenerater")};
}

namespace {

void findTextInNumberColumns(QSqlDatabase& db, long netId, const QList<Rule>& rules, const CallDbResult::Sink& sink);

bool checkTablesAndRules(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink, Part part)
{
    // The rules ask the catalogue about the same tables again and again (the checks only read):
    // answered once, for every table at once on a server.
    const DbSchemaProbe::Hold catalogue;
    DbSchemaProbe::learnAllColumns(db);
    bool ok = true;
    for (const QString& table : part == Part::References ? QStringList() : requiredTables()) {
        if (!DbSchemaProbe::tableExists(db, table)) {
            sink(CallDbResult(QString(), 0, QObject::tr("路网文件缺少表 %1").arg(table)));
            ok = false;
        }
    }
    // The rules of a table no rule would find a row of run no statement of their own. On a
    // server, a statement that fails in a transaction fails every later one: once a rule's
    // statement may have failed, every later rule runs its own statements again, so that each
    // says so as it did.
    const QList<Rule> rules = networkRules();
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    bool ended = false;
    QSet<QString> clean = tablesWithoutBadRows(db, netId, rules, part, sink, ended);
    if (ended)
        return false;
    for (const Rule& rule : rules) {
        if (clean.contains(rule.table))
            continue;
        const bool found = !runRule(db, netId, rule, sink, part, &ended);
        if (ended)
            return false;
        ok = !found && ok;
        if (found && !sqlite && !clean.isEmpty() && !QSqlQuery(db).exec(QStringLiteral("select 1")))
            clean.clear();
    }
    if (part != Part::References)
        findTextInNumberColumns(db, netId, rules, [&ok, &sink](const CallDbResult& r) {
            ok = false;
            sink(r);
        });
    return ok;
}

} // namespace

bool checkRules(QSqlDatabase& db, long netId, const QList<Rule>& rules, const CallDbResult::Sink& sink)
{
    bool ok = true;
    for (const Rule& rule : rules)
        ok = runRule(db, netId, rule, sink, Part::All) && ok;
    return ok;
}

bool checkNetwork(QSqlDatabase& db, long netId)
{
    return checkNetwork(db, netId, [](const CallDbResult& r) { DbFailureList::add(r); });
}

namespace {

// Whether table holds a row (of network netId where it keys rows by network).
bool holdsRows(QSqlDatabase& db, long netId, const QString& table)
{
    QString tableText;
    if (!DbSchemaProbe::tableExists(db, table) || !DbIdentifier::quote(db, table, tableText))
        return false;
    const bool ofNetwork = netId >= 0 && DbSchemaProbe::tableHasColumn(db, table, QStringLiteral("NetId"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    return query.exec(QStringLiteral("select 1 from %1%2 limit 1")
                          .arg(tableText, ofNetwork ? QStringLiteral(" where NetId = %1").arg(netId) : QString())) &&
           query.next();
}

// Tables the readers select from whenever the network holds rows of another table (or always),
// which the open's upgrade does not make: without one the read fails once it has begun. The
// version table is read by the readers of every layout; the node names with the links; the
// vehicle types a lane or connector is closed to, with the lanes and connectors.
void findTablesTheReadersNeed(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink)
{
    static const struct
    {
        const char* table;
        const char* withRowsOf; // nullptr: always
    } needed[] = {
        {"DbVersion", nullptr},
        {"Node", "Link"},
        {"LaneLimitVehicle", "Lane"},
        {"VehicleType", "Lane"},
        {"ConnectorLimitVehicle", "Connector"},
        {"VehicleType", "Connector"},
    };
    QStringList missing;
    for (const auto& n : needed) {
        const QString table = QLatin1String(n.table);
        if (missing.contains(table) || DbSchemaProbe::tableExists(db, table))
            continue;
        if (n.withRowsOf && !holdsRows(db, netId, QLatin1String(n.withRowsOf)))
            continue;
        missing << table;
        sink(CallDbResult(QString(), 0, QObject::tr("路网文件缺少表 %1").arg(table)));
    }
}

// Columns the readers name in their statements (the keys they list and look rows up by, the
// references they join or filter by, the columns they order rows by), of tables they read
// whenever the file has them, which the open's upgrade does not add: a table without one fails
// the read once it has begun. (Columns of the tables with rules are found by the rules.)
void findColumnsTheReadersNeed(QSqlDatabase& db, const CallDbResult::Sink& sink)
{
    static const struct
    {
        const char* table;
        const char* columns[3]; // up to the first nullptr
    } needed[] = {
        {"AccidentZone", {"accidentZoneId"}},
        {"BusLine", {"busLineID"}},
        {"BusStation", {"busStationID", "linkID"}},
        {"ConnectorArea", {"connAreaId"}},
        {"ConnectorLimitVehicle", {"ConnID", "VehicleTypeCode"}},
        {"CrossWalkTrafficLight", {"crossWalkTrafficLightId"}},
        {"DecisionPoint", {"deciPointID"}},
        {"DeparturePoint", {"departurePointID"}},
        {"GuideArrow", {"guideArrowID", "laneID"}},
        {"Lane", {"LinkID", "SerialNumber"}},
        {"LaneLimitChange", {"laneId", "location"}},
        {"LaneLimitSpeed", {"laneId"}},
        {"LaneLimitVehicle", {"LaneID", "VehicleTypeCode"}},
        {"LayerInfo", {"id"}},
        {"LimitedZone", {"limitedZoneId"}},
        {"LinkVertex", {"Num"}},
        {"Net", {"NetId"}},
        {"Node", {"nodeID"}},
        {"PedestrianComposition", {"compositionCode"}},
        {"PedestrianDecisionPointConfigInfo", {"pedestrianDecisionPointId"}},
        {"PedestrianPathStartPointConfigInfo", {"pedestrianPathStartPointId"}},
        {"PedestrianTravelDetector", {"pedestrianTravelDetectorId"}},
        {"PedestrianType", {"pedestrianTypeCode"}},
        {"Reconstruction", {"reconstructionId"}},
        {"ReduceSpeedArea", {"reduceSpeedAreaID"}},
        {"Routing", {"deciPointID", "routingID"}},
        {"SignalGroup", {"signalGroupID"}},
        {"SignalLamp", {"signalLampID"}},
        {"SignalMainLine", {"SignalMainLineId"}},
        {"TrafficLight", {"TrafficLightId"}},
        {"VehicleType", {"vehicleTypeCode", "vehicleTypeName"}},
    };
    // The detector kinds' tables join in name order, as the list above runs.
    static const QVector<QPair<QString, QStringList>> tables = [] {
        QVector<QPair<QString, QStringList>> all;
        for (const auto& n : needed) {
            QStringList columns;
            for (const char* name : n.columns)
                if (name)
                    columns << QLatin1String(name);
            all.append({QLatin1String(n.table), columns});
        }
        for (const DetectorRecordKind& kind : detectorRecordKinds())
            all.append({kind.table, kind.neededColumns});
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return all;
    }();
    for (const auto& [table, columns] : tables) {
        if (!DbSchemaProbe::tableExists(db, table))
            continue;
        for (const QString& column : columns)
            if (!DbSchemaProbe::tableHasColumn(db, table, column))
                sink(CallDbResult(QString(), 0, QObject::tr("路网文件的表 %1 缺少列 %2").arg(table, column)));
    }
}

// Every column a file declares numeric (SQLite's affinity of its declared type: INT, REAL, FLOA,
// DOUB, NUMERIC, DECIMAL, ...) that holds text or a blob in a row of the network: the readers would
// read such a value as 0 (a node id, a colour, a flag) and a save write it so. The rules bound the
// values of the columns they name; this sweep, over every table of the file, leaves no numeric
// column a reader takes without the check of its storage kind. Declared dates and times hold text,
// as do the byte lists (VARBINARY, BINARY), the JSON columns (named "...Json") and the columns named
// below that a release declared numeric for a text. SQLite only: a server's columns are typed.
void findTextInNumberColumns(QSqlDatabase& db, long netId, const QList<Rule>& rules, const CallDbResult::Sink& sink)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    // The 3D tables' road texture kind and model series key ("LaneID_12_2", "Connector_3_0").
    static const QSet<QString> textColumns = {QStringLiteral("road3dtexture.type"), QStringLiteral("frommodel.fromid")};
    // The columns with a rule are the rules' to name (once).
    QSet<QString> ruled;
    for (const Rule& rule : rules)
        ruled.insert(rule.table.toLower() + QLatin1Char('.') + rule.column.toLower());
    const auto numericType = [](const QString& declared) {
        const QString t = declared.toUpper();
        if (t.contains(QLatin1String("INT")))
            return true;
        if (t.isEmpty() || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
            t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("BLOB")) ||
            t.contains(QLatin1String("BINARY")) || t.contains(QLatin1String("DATE")) ||
            t.contains(QLatin1String("TIME")) || t.contains(QLatin1String("JSON")) || t.contains(QLatin1String("BOOL")))
            return false;
        return true; // REAL, FLOAT, DOUBLE, NUMERIC, NUMBER, DECIMAL
    };
    QSqlQuery catalogue(db);
    catalogue.setForwardOnly(true);
    if (!catalogue.exec(QStringLiteral("select m.name, p.name, p.type from sqlite_master m join "
                                       "pragma_table_info(m.name) p where m.type = 'table' order by m.name, p.cid")))
        return;
    QMap<QString, QStringList> columnsByTable; // in name order, as the failures are named
    QHash<QString, QString> tableNames;
    while (catalogue.next()) {
        const QString table = catalogue.value(0).toString();
        const QString column = catalogue.value(1).toString();
        // The "...Json" columns hold JSON text whatever a copy of their table declared them.
        if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
            column.endsWith(QLatin1String("json"), Qt::CaseInsensitive) ||
            !numericType(catalogue.value(2).toString()) ||
            textColumns.contains(table.toLower() + QLatin1Char('.') + column.toLower()) ||
            ruled.contains(table.toLower() + QLatin1Char('.') + column.toLower()))
            continue;
        columnsByTable[table.toLower()] << column;
        tableNames.insert(table.toLower(), table);
    }
    catalogue.finish();
    for (auto it = columnsByTable.cbegin(); it != columnsByTable.cend(); ++it) {
        const QString table = tableNames.value(it.key());
        QString tableText;
        if (!DbIdentifier::quote(db, table, tableText))
            continue;
        const QString netFilter = netId >= 0 && DbSchemaProbe::tableHasColumn(db, table, QStringLiteral("NetId"))
                                      ? QStringLiteral("NetId = %1 and ").arg(netId)
                                      : QString();
        QStringList quoted;
        QStringList conditions;
        for (const QString& column : it.value()) {
            QString columnText;
            if (!DbIdentifier::quote(db, column, columnText))
                continue;
            quoted << columnText;
            conditions << QStringLiteral("typeof(%1) in ('text', 'blob')").arg(columnText);
        }
        if (conditions.isEmpty())
            continue;
        QSqlQuery any(db);
        any.setForwardOnly(true);
        if (!any.exec(QStringLiteral("select 1 from %1 where %2(%3) limit 1")
                          .arg(tableText, netFilter, conditions.join(QStringLiteral(" or ")))) ||
            !any.next())
            continue;
        any.finish();
        for (int k = 0; k < quoted.size(); ++k) {
            QSqlQuery rows(db);
            rows.setForwardOnly(true);
            if (!rows.exec(QStringLiteral("select rowid, substr(quote(%1), 1, 40) from %2 where %3%4")
                               .arg(quoted.at(k), tableText, netFilter, conditions.at(k))))
                continue;
            while (rows.next())
                sink(CallDbResult(QString(), 0,
                                  rowText(table, QStringLiteral("rowid ") + rows.value(0).toString(), it.value().at(k),
                                          rows.value(1).toString(), QObject::tr("不是数"))));
        }
    }
}

} // namespace

QStringList networkFailures(QSqlDatabase& db, long netId)
{
    QStringList texts;
    const CallDbResult::Sink failures = [&texts](const CallDbResult& r) {
        if (!r.refusedRecord)
            texts << r.errorText;
    };
    const DbSchemaProbe::Hold catalogue;
    DbSchemaProbe::learnAllColumns(db);
    checkTablesAndRules(db, netId, failures, Part::Failures);
    // What else the readers find while they read: the tables and columns they need, and the bound
    // of the lanes the links would hold, which the link reader checks before it reads a link.
    findTablesTheReadersNeed(db, netId, failures);
    findColumnsTheReadersNeed(db, failures);
    if (texts.isEmpty())
        RecordChecks::linkLanesWithinBound(db, netId, failures);
    return texts;
}

bool checkNetwork(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink)
{
    DbReadSnapshot::markRowsChecked(db);
    return checkTablesAndRules(db, netId, sink, Part::All);
}

bool checkReferences(QSqlDatabase& db, long netId)
{
    DbReadSnapshot::markRowsChecked(db);
    return checkTablesAndRules(
        db, netId, [](const CallDbResult& r) { DbFailureList::add(r); }, Part::References);
}

namespace {

// What the last check of a read outside a checked network read found, by connection: the state
// of the database it found it in, and its failures.
struct ReadCheck
{
    QString state;
    bool ok = true;
    QList<CallDbResult> found;
};

struct ReadChecks
{
    std::mutex mutex;
    QHash<QString, ReadCheck> byConnection;
};

ReadChecks& readChecks()
{
    static ReadChecks checks;
    return checks;
}

// The state of an SQLite file as this connection sees it: the file itself (a file made anew
// under the same name is another), commits of other connections (its data version), this
// connection's own changes (its count of changed rows and its schema's version). On a server,
// the snapshot a statement of the connection sees (it changes with every transaction of the
// server that writes, and stays inside a repeatable-read transaction). Empty where no such
// answer is had (a database in memory): a read there is checked every time.
QString databaseState(QSqlDatabase& db, long netId)
{
    if (db.driverName() == QLatin1String("QPSQL")) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select txid_current_snapshot()::text")) || !query.next())
            return QString();
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(db.hostName())
            .arg(db.port())
            .arg(db.databaseName(), query.value(0).toString())
            .arg(netId);
    }
    if (db.driverName() != QLatin1String("QSQLITE"))
        return QString();
    struct stat info;
    const QByteArray file = QFile::encodeName(db.databaseName());
    if (file.isEmpty() || ::stat(file.constData(), &info) != 0)
        return QString();
    QStringList parts{db.databaseName(),
                      QString::number(qulonglong(info.st_dev)),
                      QString::number(qulonglong(info.st_ino)),
                      QString::number(qint64(info.st_mtim.tv_sec)),
                      QString::number(qint64(info.st_mtim.tv_nsec)),
                      QString::number(netId)};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    for (const char* statement : {"PRAGMA data_version", "PRAGMA schema_version", "select total_changes()"}) {
        if (!query.exec(QLatin1String(statement)) || !query.next())
            return QString();
        parts << query.value(0).toString();
        query.finish();
    }
    return parts.join(QLatin1Char('|'));
}

} // namespace

bool checkBeforeRead(QSqlDatabase& db, long netId, const CallDbResult::Sink& sink)
{
    if (DbReadSnapshot::rowsChecked(db))
        return true;
    const QString state = databaseState(db, netId);
    ReadChecks& checks = readChecks();
    if (!state.isEmpty()) {
        ReadCheck last;
        {
            std::lock_guard<std::mutex> lock(checks.mutex);
            last = checks.byConnection.value(db.connectionName());
        }
        if (last.state == state) {
            // The same answer again, for a caller that reads the failure list of this call only.
            for (const CallDbResult& r : last.found)
                sink(r);
            return last.ok;
        }
    }
    ReadCheck check;
    check.state = state;
    // Only the failures: a row the network read would leave out for a reference to nothing is
    // one these readers still read as they always did. Not checkNetwork: a caller's own read of
    // a damaged network must not count as checked for its later lists.
    checkTablesAndRules(
        db, netId,
        [&check](const CallDbResult& r) {
            if (r.refusedRecord)
                return;
            check.ok = false;
            check.found << r;
        },
        Part::All);
    for (const CallDbResult& r : check.found)
        sink(r);
    if (!state.isEmpty()) {
        std::lock_guard<std::mutex> lock(checks.mutex);
        checks.byConnection.insert(db.connectionName(), check);
    }
    return check.ok;
}

namespace {

// The statement of accountBuilt for table; empty when it reads nothing (a name it cannot quote,
// a table the database lacks).
QString accountStatement(QSqlDatabase& db, long netId, const QString& table, const QString& keyColumn)
{
    QString tableText;
    QString keyText;
    if (!DbIdentifier::quote(db, table, tableText) || !DbIdentifier::quote(db, keyColumn, keyText) ||
        !DbSchemaProbe::tableExists(db, table))
        return QString();
    const bool ofNetwork = netId >= 0 && DbSchemaProbe::tableHasColumn(db, table, QStringLiteral("NetId"));
    return QStringLiteral("select %1 from %2%3")
        .arg(keyText, tableText, ofNetwork ? QStringLiteral(" where NetId = %1").arg(netId) : QString());
}

void readIds(QSqlQuery& query, QList<long>& ids)
{
    while (query.next())
        ids.append(long(query.value(0).toLongLong()));
}

} // namespace

void accountBuilt(QSqlDatabase& db, long netId, const QString& table, const QString& keyColumn, const QSet<long>& built)
{
    const QString statement = accountStatement(db, netId, table, keyColumn);
    if (statement.isEmpty())
        return;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        DbFailureList::validateQuery(query);
        return;
    }
    QList<long> ids;
    readIds(query, ids);
    accountIds(table, keyColumn, ids, built);
}

bool readAccountedIds(QSqlDatabase& db, long netId, const QString& table, const QString& keyColumn, QList<long>& ids)
{
    ids.clear();
    const QString statement = accountStatement(db, netId, table, keyColumn);
    if (statement.isEmpty())
        return false;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return false;
    readIds(query, ids);
    return true;
}

void accountIds(const QString& table, const QString& keyColumn, const QList<long>& ids, const QSet<long>& built)
{
    for (long id : ids)
        if (!built.contains(id))
            DbFailureList::add(CallDbResult::refusal(
                rowText(table, QString::number(id), keyColumn, QString::number(id), QObject::tr("未能建成对象"))));
}

} // namespace DbRowChecks
