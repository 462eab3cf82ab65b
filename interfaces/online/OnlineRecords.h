// Plain value records through which plug-ins, scripts and the online data interfaces
// exchange data with the running system: vehicle states, detector readings, signal colours
// and timings, dynamic demand, zone parameters, following parameters, simulation settings,
// located points, and the records of the pedestrian, toll, parking and junction models.
// Copied freely between threads; interface pointers inside them are never owned.
// Fields without a stated default are zeroed as well, so no record holds garbage.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector2D>
#include <QVector3D>

#include "KovaInterfacesGlobal.h"

class ILink;
class IConnector;
class ILaneConnector;
class ILaneObject;
class IRouting;
class IJunction;
class IPedestrianRegion;

namespace Online {

// Class of vehicles a following-parameter record applies to.
enum class MotorOrNonmotor { Motor = 0, Nonmotor = 1 };

// Kind of a guide arrow on a lane.
enum class GuideArrowType {
    Straight = 0,
    Left = 1,
    Right = 2,
    StraightLeft = 3,
    StraightRight = 4,
    StraightLeftRight = 5,
    LeftRight = 6,
    Uturn = 7,
    StraightUturn = 8,
    LeftUturn = 9
};

// ---- Simulation and vehicles ----

// Simulation settings a plug-in may change; -1 leaves a setting as it is.
struct SimuConfig
{
    int simuTimeInterval = -1;
    int acceMultiples = -1;
    int simuAccuracy = -1;
    int threadCount = -1;
};

// One vehicle in one step. roadType is "L" on a link, "C" on a connector.
struct VehicleStatus
{
    long vehiId = 0;
    qreal mrLength = 0;
    qreal mrWidth = 0;
    QColor mColor; // invalid until set
    long vehiType = 0;
    long startLinkId = 0;
    long startSimuTime = 0;
    long mrDatetime = 0;
    qreal mrSpeed = 0;
    qreal mrAcce = 0;
    qreal mrDrivDistance = 0;
    QVector3D mPoint;
    QVector3D mEuler;
    qreal mrAngle = 0;
    long mrRoadId = 0;
    QString roadType;
    long mrLaneNumber = 0;
    long mrBatchNumber = 0;
    long mrParkingCount = 0;
};

// One point of a vehicle's trace.
struct VehiclePosition
{
    long vehiId = 0;
    long mrDatetime = 0;
    QVector3D mPoint;
    QVector3D mEuler;
    qreal mrAngle = 0;
    long mrBatchNumber = 0;
};

// A parked vehicle.
struct VehicleParking
{
    long vehiId = 0;
    long mrStartParkTime = 0;
    QVector3D mPoint;
    qreal mrDistToEnd = 0;
    long mrStartParkBatchNumber = 0;
    long mrRoadId = 0;
    long mrLaneId = 0;
    long mrToLaneId = 0;
    QString roadType = QString("L");
    long mrLaneNumber = 0;
    long mrParkingCount = 0;
};

// A vehicle to create.
struct DynaVehiParam
{
    QString name;
    long roadId = 0;
    long vehiTypeCode = 1;
    int laneNumber = 0;
    int toLaneNumber = -1;
    qreal dist = 0;
    qreal speed = 0;
    QString color;
    QJsonObject others; // further attributes
};

// ---- Detector readings ----

// One vehicle passing a data collector.
struct VehiInfoCollected
{
    long collectorId = 0;
    long vehiId = 0;
    long simuInterval = 0;
    long drivInterval = 0;
    int vehiType = 0;
    qreal length = 0;
    qreal desirSpeed = 0;
    qreal avgSpeed = 0;
    qreal acce = 0;
    qreal distFront = 0;
    qreal intervalFront = 0;
};

// A data collector's aggregate over one interval.
struct VehiInfoAggregated
{
    long collectorId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal avgSpeed = 0;
    qreal occupancy = 0;
    int vehiCount = 0;
};

// One queue-counter reading.
struct VehiQueueCounted
{
    long counterId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    long simuTime = 0;
    int vehiCount = 0;
    qreal queueLength = 0;
};

// A queue counter's aggregate.
struct VehiQueueAggregated
{
    long counterId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal maxQueueLength = 0;
    qreal minQueueLength = 0;
    qreal avgQueueLength = 0;
    qreal avgVehiCount = 0;
};

// One vehicle through a travel-time detector.
struct VehiTravelDetected
{
    long detectedId = 0;
    long vehiId = 0;
    qreal fromTime = 0;
    qreal toTime = 0;
    qreal travelTime = 0;
    qreal travelDistance = 0;
    qreal delay = 0;
    qreal desireSpeed = 0;
};

// A travel-time detector's aggregate.
struct VehiTravelAggregated
{
    long detectedId = 0;
    int timeId = 0;
    long fromTime = 0;
    long toTime = 0;
    qreal avgTravelTime = 0;
    qreal avgTravelDistance = 0;
    qreal avgDelay = 0;
    int vehiCount = 0;
};

// ---- Signals ----

// One colour of a phase's sequence (interval in seconds). No default constructor.
struct ColorInterval
{
    // Constructor parameters named as scripts see them (Kovari.Online.ColorInterval(c, t)).
    ColorInterval(const QString& c, int t) : color(c), interval(t) {}

    QString color;
    int interval;
};

// The current colour of a phase.
struct SignalPhaseColor
{
    long signalGroupId = 0;
    long phaseId = 0;
    long phaseNumber = 0;
    QString color;
    long mrIntervalSetted = 0; // length of the current colour
    long mrIntervalByNow = 0;  // time spent in it
};

// Signal timing for one signal group and period.
struct SignalContralParam
{
    long signalGroupId = 0;
    QString day;
    long fromTime = 1;
    long toTime = 3600;
    int period = 60;
    int crdinatedPhaseNum = 1;
    int crdinatedPhaseDiff = 0;
    int yellowInterval = 3;
    int redInterval = 2;
    QList<int> mlPhaseGreen; // green time of each phase
};

// ---- Demand ----

// One vehicle type's share. No default constructor.
struct VehiComposition
{
    // Constructor parameters named as scripts see them.
    VehiComposition(long c, qreal p) : vehiTypeCode(c), proportion(p) {}

    long vehiTypeCode;
    double proportion;
};

// A vehicle composition.
struct VehicleCompositionList
{
    long vehicleConsCode = 0;
    QString name;
    QList<VehiComposition> lVehiComposition;
};

// One interval of a departure point.
struct DispatchInterval
{
    long departureIntervald = 0; // id of the interval
    long dispatchId = 0;         // the departure point
    long fromTime = 0;
    long toTime = 0;
    int vehiCount = 0;
    long vehiConsId = 0; // the composition
    QList<VehiComposition> mlVehicleConsDetail;
};

// One route's share. No default constructor.
struct RoutingFlowRatio
{
    // Constructor parameters named as scripts see them.
    RoutingFlowRatio(long id, qreal r) : routingID(id), ratio(r) {}

    long routingID;
    double ratio;
};

// Route shares of a decision point in one interval.
struct DecipointFlowRatioByInterval
{
    long deciPointID = 0;
    long startDateTime = 0;
    long endDateTime = 0;
    QList<RoutingFlowRatio> mlRoutingFlowRatio;
};

// ---- Driving behaviour ----

// Car-following parameters of one class of vehicles.
struct FollowingModelParam
{
    MotorOrNonmotor vtype = MotorOrNonmotor::Motor;
    qreal safeInterval = 1.5;
    qreal safeDistance = 2;
    qreal alfa = 4;
    qreal beit = 2;
};

// Car-following parameters of one vehicle type code.
struct FollowingParamByVehiType
{
    int vtype = 1;
    qreal safeInterval = 1.5;
    qreal safeDistance = 2;
    qreal alfa = 4;
    qreal beit = 2;
};

// ---- Zones (metres, km/h and seconds; lane lists hold lane numbers) ----

struct DynaAccidentZoneParam
{
    long id = 0;
    long roadId = 0;
    QString name;
    qreal location = 1;
    qreal length = 0;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    long startTime = 0;
    long duration = 0;
    bool needStayed = true;
    qreal limitSpeed = 0;
    qreal controlLength = 0;
    int level = 0;
    int needRescue = -1;
    long rescueTime = 0;
    long waitTimeBeforeRescue = 60;
};

struct DynaAccidentZoneIntervalParam
{
    long id = -1;
    long accidentZoneId = -1;
    long startTime = 0;
    long endTime = 0;
    qreal length = 0;
    qreal location = 0;
    qreal limitedSpeed = 0;
    qreal controlLength = 0;
    QList<int> mlFromLaneNumber;
};

struct DynaLimitedZoneParam
{
    long id = -1;
    QString name;
    qreal location = 1;
    qreal length = 50;
    qreal limitSpeed = 50;
    long roadId = -1;
    QString roadType;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    long duration = 3600;
};

struct DynaRoadWorkZoneParam
{
    long id = -1;
    long roadId = -1;
    QString name;
    qreal location = 1;
    qreal length = 50;
    qreal limitSpeed = 50;
    long startTime = 0;
    long duration = 3600;
    qreal upCautionLength = -1;
    qreal upTransitionLength = -1;
    qreal upBufferLength = -1;
    qreal downTransitionLength = -1;
    qreal downTerminationLength = -1;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    QList<int> lLogoIndex = QList<int>{0, 0, 0, 0, 0, 0, 0};
    qint64 createCPUTime = 0;
};

struct DynaReconstructionParam
{
    long id = -1;
    long roadWorkZoneId = -1;
    long beBorrowedLinkId = -1;
    qreal passagewayLength = -1;
    qreal passagewayLimitedSpeed = 15;
    int borrowedNum = 1;
    qreal R = -1;
    qreal V = -1;
    qreal phih = -1;
    qreal ih = -1;
    qreal Da = -1;
    qreal Dn = -1;
    qreal Dc = -1;
    long limitedZoneId = -1;
};

struct DynaReduceSpeedVehiTypeParam
{
    long id = -1;
    long reduceSpeedAreaId = -1;
    long reduceSpeedIntervalId = -1;
    long vehicleTypeCode = -1;
    qreal avgSpeed = 0;
    qreal speedSD = 0;
};

struct DynaReduceSpeedIntervalParam
{
    long id = -1;
    long reduceSpeedAreaId = -1;
    long startTime = 0;
    long endTime = 0;
    QList<DynaReduceSpeedVehiTypeParam> mlReduceSpeedVehicleTypeParam;
};

struct DynaReduceSpeedAreaParam
{
    long id = -1;
    QString name;
    qreal location = 0;
    qreal areaLength = 0;
    long roadId = -1;
    int laneNumber = -1;
    int toLaneNumber = -1;
    QList<DynaReduceSpeedIntervalParam> mlReduceSpeedIntervalParam;
};

// ---- Points on the network ----

// Where a lane connector crosses another.
struct CrossPoint
{
    ILaneConnector* mpMainLaneConnector = nullptr;
    ILaneConnector* mpLaneConnector = nullptr;
    qreal mrDistance = 0;
    int mrSegmIndex = 0;
    QPointF mCrossPoint;
};

// A point located on a lane or lane connector.
struct Location
{
    ILaneObject* pLaneObject = nullptr;
    QPointF point;
    qreal leastDist = 0;
    qreal distToStart = 0;
    int segmIndex = 0;
    qreal angle = 0;
};

namespace Pedestrian {

// Generation in one time interval.
struct GenPedestrianInfo
{
    int timeInterval = 0;
    int pedestrianCount = 0;
    int pedestrianCompositionCode = -1;
};

// A pedestrian layer.
struct LayerInfo
{
    long id = 0;
    QString name = QString("图层");
    qreal height = 0;
    bool visible = true;
    bool locked = false;
    QList<IPedestrianRegion*> pedestrianRegions;
};

struct PedestrianComposition
{
    long compositionCode = 0;
    QString compositionName;
    QMap<int, qreal> compositionRatio;
};

struct PedestrianTrafficDistributionInfo
{
    int timeInterval = 0;
    QMap<int, int> trafficRatio;
};

struct PedestrianDecisionPointConfigInfo
{
    int id = 0;
    QMap<int, QList<PedestrianTrafficDistributionInfo>> pedestrianTrafficDistributionConfigInfo;
};

struct PedestrianPathStartPointConfigInfo
{
    int id = 0;
    QList<GenPedestrianInfo> genPedestrianConfigInfo;
    QList<PedestrianTrafficDistributionInfo> pedestrianTrafficDistributionConfigInfo;
};

// One pedestrian in one step.
struct PedestrianStatus
{
    long id = 0;
    QPointF pos;
    qreal elevation = 0;
    QVector2D speed;
    QVector2D acce;
    QVector2D mDirection;
    long pedestrianTypeId = 0;
    qreal radius = 0;
};

} // namespace Pedestrian

namespace TollStation {

struct DynaTollPoint
{
    qlonglong id = 0;
    qlonglong tollLaneId = 0;
    qlonglong timeDisId = 0;
    qreal location = 0;
    int tollType = -1;
    bool enable = false;
};

struct DynaTollLane
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    long roadId = 0;
    int laneNumber = 0;
    qreal tollPointLen = 0;
    long speedId = 0;
    qlonglong startTime = 0;
    qlonglong endTime = 0;
    QList<DynaTollPoint> tollPoint;
};

// One service time and its share.
struct DynaMtcTimeDetail
{
    qreal time = 3;
    qreal prop = 1;
};

// One passing speed and its share.
struct DynaEtcSpeedDetail
{
    qreal limitSpeed = 10;
    qreal prop = 1;
};

// The part of a service-time distribution for one vehicle type.
struct DynaTollParkingTime
{
    int vehicleTypeId = 0;
    QList<DynaMtcTimeDetail> timeDisList;
    QList<DynaEtcSpeedDetail> speedDisList;
};

// A service-time distribution.
struct DynaTollParkingTimeDis
{
    qlonglong id = -1;
    QString name;
    QList<DynaTollParkingTime> parkingTimeList;
};

struct DynaEtcTollInfo
{
    qlonglong tollRoutingID = 0;
    qlonglong tollLaneID = 0;
    qreal etcRatio = 0;
};

struct DynaVehicleTollDisDetail
{
    qlonglong tollRoutingID = 0;
    qlonglong tollLaneID = 0;
    qreal prop = 1;
};

// Shares for one vehicle type.
struct DynaVehicleTollDisInfo
{
    int vehicleType = 0;
    QList<DynaVehicleTollDisDetail> list;
};

// The shares in one time window.
struct DynaRoutingDisTollInfo
{
    qlonglong startTime = 0;
    qlonglong endTime = 0;
    QList<DynaEtcTollInfo> ectTollInfoList;
    QList<DynaVehicleTollDisInfo> vehicleDisInfoList;
};

// Lane-choice shares of one toll route.
struct DynaTollDisInfo
{
    IRouting* pIRouting = nullptr;
    QList<DynaRoutingDisTollInfo> disTollInfoList;
};

} // namespace TollStation

namespace ParkingLot {

struct DynaParkingStall
{
    qlonglong parkingRegionID = 0;
    int parkingStallType = 0;
    qreal location = 0;
};

struct DynaParkingRegion
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    long roadId = 0;
    int laneNumber = 0;
    int findParkingStallStrategy = -1;
    int parkingStallPos = -1;
    int arrangeType = 0;
    int firstParkingStallAttract = 0;
    int middleParkingStallAttract = 0;
    int lastParkingStallAttract = 0;
    qreal menaValue = 0;
    qreal variance = 1;
    qreal parkingSpeed = 5;
    qreal joinGap = 5;
    int parkingType = 0;
    // The region's attraction; handed out to plug-ins, not offered to scripts.
    int attract = 0;
    qlonglong startTime = 0;
    qlonglong endTime = 999999;
    qreal stallLength = 0;
    qreal stallWidth = 0;
    QList<DynaParkingStall> parkingStalls;
};

// One parking time and its share.
struct DynaParkingParkTime
{
    qlonglong parkingTimeDisId = 0;
    int time = 0;
    qreal prop = 0;
};

// A parking-time distribution.
struct DynaParkingTimeDis
{
    qlonglong id = -1;
    QString name;
    QList<DynaParkingParkTime> parkingTimeList;
};

struct DynaParkRegionVehicleDisDetail
{
    qlonglong parkingRoutingID = 0;
    qlonglong parkingRegionID = 0;
    qlonglong vehicleType = 1;
    qreal prop = 0;
    qlonglong parkingTimeDisId = 0;
    qlonglong parkingSelection = 0;
};

// The shares in one time window.
struct DynaRoutingDisVehicleInfo
{
    qlonglong startTime = 0;
    qlonglong endTime = 0;
    QList<DynaParkRegionVehicleDisDetail> vehicleDisDetailList;
};

// Choice shares of one parking route.
struct DynaParkDisInfo
{
    IRouting* pIRouting = nullptr;
    QList<DynaRoutingDisVehicleInfo> disVehiclsInfoList;
};

} // namespace ParkingLot

namespace Junction {

struct FlowTimeInterval
{
    long timeId = 0;
    long startTime = 0;
    long endTime = 0;
};

// One turn through a junction.
struct TurnningBaseInfo
{
    long turningId = 0;
    long turningNum = 0;
    QString strTurningName;
    ILink* fromLink = nullptr;
    ILink* toLink = nullptr;
    QString strDirection;
    QString strTurnType;
    QList<IConnector*> connectors;
};

// The flow of one turn in one interval.
struct FlowTurning
{
    IJunction* pJunction = nullptr;
    FlowTimeInterval flowTimeInterval;
    TurnningBaseInfo turningBaseInfo;
    long inputFlowValue = 0;
    long realFlow = 0;
    double relativeError = 0;
};

// All turn flows of one interval.
struct JunctionFlow
{
    long timeId = 0;
    QList<FlowTurning> turningFlows;
};

} // namespace Junction

} // namespace Online
