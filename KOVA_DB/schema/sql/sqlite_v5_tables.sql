-- Tables of a single-network database (schema versions 3 to 5), SQLite dialect.
-- One statement per table; the database layer and the template builder split on ';'.

-- Core and road network
CREATE TABLE DbVersion (
    versionId Bigint not null,
    appVersion Varchar(32) not null,
    updateContent Varchar(1024) not null,
    updateSql TEXT not null,
    updateDate Varchar(8) not null,
    constraint PK_DBVERSION primary key (versionId)
);

CREATE TABLE IDGenerater (
    TableName VARCHAR(32) not null,
    ID Bigint not null
);

CREATE TABLE Logger (
    logID Bigint not null,
    appVersionName Varchar(32) not null,
    appVersionDate Varchar(32) not null,
    pluginUuid Varchar(256) null,
    pluginName Varchar(32) null,
    pluginFileName Varchar(64) null,
    pluginVersion Varchar(32) null,
    operation Varchar(256) not null,
    operDate Char(14) not null,
    constraint PK_LOGGER primary key (logID)
);

CREATE TABLE Net (
    NetId Bigint not null,
    name Varchar(128) not null,
    sourceUrl Varchar(256) null,
    sourceType Varchar(64) not null default 'KOVARI',
    backgroundUrl Varchar(256) null,
    centerX NUMBER(12, 6) DEFAULT 0,
    centerY NUMBER(12, 6) DEFAULT 0,
    otherAttrsJson VARBINARY(102400) null,
    constraint PK_NET primary key (NetId)
);

CREATE TABLE Configuration (
    sceneWidth Numeric(10,2) null,
    sceneHeight Numeric(10,2) null,
    scale Numeric(10,2) null,
    backgroundMap IMAGE null,
    showBackgroundMap Char(1) null,
    showGrid Char(1) null,
    saveDate DATETIME null,
    scaleFactor Numeric(6, 2) not null default 1.0
);

CREATE TABLE NetDisplayConfig (
    backgroundmapposx Numeric(15, 5) not null,
    backgroundmapposy Numeric(15, 5) not null,
    centerx Numeric(15, 5) not null,
    centery Numeric(15, 5) null,
    scale Numeric(15, 5) not null,
    otherAttrsJson Varchar(102400) not null
);

CREATE TABLE LayerInfo (
    id Bigint not null,
    name Varchar(32),
    height Float not null,
    visible INTEGER not null,
    locked INTEGER not null,
    constraint PK_LAYER primary key (id)
);

CREATE TABLE Vertex (
    VertexID Bigint not null,
    X Numeric(15, 5) not null,
    Y Numeric(15, 5) not null,
    Z Numeric(15, 5) not null,
    constraint PK_VERTEX primary key (VertexID)
);

CREATE TABLE Node (
    nodeID Bigint not null,
    vertexID Bigint not null,
    nodeName Varchar(32) null,
    constraint PK_NODE primary key (nodeID),
    foreign key (vertexID) references Vertex (vertexID) on update restrict on delete restrict
);

CREATE TABLE Link (
    LinkID Bigint not null,
    NetId BIGINT not null default 0,
    StartNodeID Bigint not null,
    EndNodeID Bigint not null,
    LinkName Varchar(32) null,
    laneNumber Numeric(3) not null,
    LaneWidth Numeric(6,2) not null,
    LaneColor Varchar(32) not null,
    LinkType Varchar(32) not null,
    Length Numeric(9,2) not null,
    Curvature Numeric(4,2) null,
    NonLinearCoefficient Numeric(4,2) null,
    LinkSaturationFlow Numeric(6) null,
    LinkTrafficFlow Numeric(6) null,
    DesiredSpeed Numeric(6,2) not null,
    LimitSpeed Numeric(6,2) null,
    MinSpeed Numeric(6,2) not null,
    AddValue Numeric(6,2) null,
    centerLinePointsJson VARBINARY(102400) null,
    leftBreakPointsJson VARBINARY(102400) null,
    rightBreakPointsJson VARBINARY(102400) null,
    otherAttrsJson VARBINARY(102400) null,
    autoZ Char(1) default 'T',
    constraint PK_LINK primary key (LinkID),
    foreign key (StartNodeID) references Node (NodeID) on update restrict on delete restrict,
    foreign key (EndNodeID) references Node (NodeID) on update restrict on delete restrict
);

CREATE TABLE LinkVertex (
    LinkID Bigint not null,
    VertexID Bigint not null,
    Num Numeric(6) null,
    constraint PK_LINKVERTEX primary key (LinkID, VertexID),
    foreign key (LinkID) references Link (LinkID) on update restrict on delete restrict,
    foreign key (VertexID) references Vertex (VertexID) on update restrict on delete restrict
);

CREATE TABLE Lane (
    LaneID Bigint not null,
    LinkID Bigint not null,
    SerialNumber Numeric(3) not null,
    Width Numeric(6,2) not null,
    ExpectTravelDirection Varchar(32) null,
    ActionType Varchar(32) null,
    centerLinePointsJson VARBINARY(102400) null,
    leftBreakPointsJson VARBINARY(102400) null,
    rightBreakPointsJson VARBINARY(102400) null,
    otherAttrsJson VARBINARY(102400) null,
    emergencyLane INT default 0,
    constraint PK_LANE primary key (LaneID),
    foreign key (LinkID) references Link (LinkID) on update restrict on delete restrict
);

CREATE TABLE Connector (
    ConnID Bigint not null,
    StartLinkID Bigint not null,
    EndLinkID Bigint not null,
    ConnName Varchar(32) not null,
    Length Numeric(9,2) null,
    Curvature Numeric(4,2) null,
    NonLinearCoefficient Numeric(4,2) null,
    Color Varchar(32) null,
    DesiredSpeed Numeric(6,2) not null,
    LimitSpeed Numeric(6,2) null,
    leftBreakPointsJson VARBINARY(102400) null,
    rightBreakPointsJson VARBINARY(102400) null,
    otherAttrsJson VARBINARY(102400) null,
    ext1 Numeric(6, 2) DEFAULT 0,
    ext2 Numeric(6, 2) DEFAULT 0,
    extSize BIGINT DEFAULT 0,
    connAreaId Bigint not null default 0,
    constraint PK_CONNECTOR primary key (ConnID),
    foreign key (StartLinkID) references Link (LinkID) on update restrict on delete restrict,
    foreign key (EndLinkID) references Link (LinkID) on update restrict on delete restrict
);

CREATE TABLE LaneConnector (
    StartLaneID Bigint not null,
    EndLaneID Bigint not null,
    connID Bigint not null,
    weight INTEGER null,
    centerLinePointsJson VARBINARY(102400) null,
    leftBreakPointsJson VARBINARY(102400) null,
    rightBreakPointsJson VARBINARY(102400) null,
    otherAttrsJson VARBINARY(102400) null,
    constraint PK_LANECONNECTOR primary key (StartLaneID, EndLaneID, connID),
    foreign key (StartLaneID) references Lane (laneID) on update restrict on delete restrict,
    foreign key (EndLaneID) references Lane (laneID) on update restrict on delete restrict,
    foreign key (connID) references Connector (connID) on update restrict on delete restrict
);

CREATE TABLE ConnectorArea (
    connAreaId Bigint not null,
    name Varchar(32) not null,
    constraint PK_CONNECTORAREA primary key (connAreaId)
);

CREATE TABLE LinkType (
    linkTypeID Bigint not null,
    typeName Varchar(32) not null,
    trafficCapacity INTEGER not null,
    trafficSpeed Numeric(6,2) not null,
    limitSpeed Numeric(6,2) not null,
    minSpeed Numeric(6,2) not null,
    desiredSpeed Numeric(6,2) null,
    constraint PK_LINKTYPE primary key (linkTypeID)
);

CREATE TABLE RoadType (
    RoadTypeCode Varchar(32) not null,
    RoadTypeName Varchar(32) not null,
    constraint PK_ROADTYPE primary key (RoadTypeCode)
);

CREATE TABLE LinkLimitVehicle (
    LinkID Bigint not null,
    VehicleTypeCode Varchar(32) not null,
    constraint PK_LINKLIMITVEHICLE primary key (LinkID, VehicleTypeCode),
    foreign key (LinkID) references Link (LinkID) on update restrict on delete restrict,
    foreign key (VehicleTypeCode) references VehicleType (VehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE LaneLimitVehicle (
    LaneID Bigint not null,
    VehicleTypeCode Varchar(32) not null,
    constraint PK_LANELIMITVEHICLE primary key (LaneID, VehicleTypeCode),
    foreign key (LaneID) references Lane (LaneID) on update restrict on delete restrict,
    foreign key (VehicleTypeCode) references VehicleType (VehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE ConnectorLimitVehicle (
    ConnID Bigint not null,
    VehicleTypeCode Varchar(32) not null,
    constraint PK_CONNECTORLIMITVEHICLE primary key (VehicleTypeCode, ConnID),
    foreign key (ConnID) references Connector (ConnID) on update restrict on delete restrict,
    foreign key (VehicleTypeCode) references VehicleType (VehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE LinkFenceMiddle (
    Link1ID Bigint not null,
    Link2ID Bigint not null,
    constraint PK_LINKFENCEMIDDLE primary key (Link1ID, Link2ID),
    foreign key (Link1ID) references Link (LinkID) on update restrict on delete restrict,
    foreign key (Link2ID) references Link (LinkID) on update restrict on delete restrict
);

CREATE TABLE LaneLimitChange (
    [id] Bigint NOT NULL,
    [name] VARCHAR(32) null,
    [laneId] Bigint NOT NULL,
    [location] Numeric(12, 2) NOT NULL,
    [length] Numeric(12, 2) NOT NULL,
    [distToLeft] Numeric(6, 2) NOT NULL,
    [distToRight] Numeric(6, 2) NOT NULL,
    [allowForcedChange] BOOL NOT NULL,
    [fullLane] BOOL NOT NULL,
    [direction] int NOT NULL
);

CREATE TABLE LaneLimitSpeed (
    [id] Bigint NOT NULL,
    [laneId] Bigint NOT NULL,
    [maxSpeed] Numeric(12, 2) NOT NULL,
    [minSpeed] Numeric(12, 2) NOT NULL,
    [vehicleTypeCode] int NOT NULL
);

CREATE TABLE GuideArrow (
    guideArrowID Bigint not null,
    laneID Bigint not null,
    length Numeric(6,2) not null,
    distToTerminal Numeric(6,2) not null,
    arrowType INT not null,
    constraint PK_GUIDEARROW primary key (guideArrowID),
    foreign key (laneID) references Lane (laneID) on update restrict on delete restrict
);

-- Signal control
CREATE TABLE TrafficLight (
    TrafficLightId INTEGER PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(32)
);

CREATE TABLE SignalPlan (
    SignalPlanId INTEGER PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(32) NOT NULL,
    cycle INTEGER NOT NULL,
    startTime INTEGER NOT NULL,
    endTime INTEGER NOT NULL,
    TrafficLightId INTEGER,
    phasedifference INTEGER NOT NULL
);

CREATE TABLE NweSignalPhase (
    NweSignalPhaseId INTEGER PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(32),
    lsignalLampsId VARCHAR NULL,
    SignalPlanId INTEGER
);

CREATE TABLE SignalColor (
    signalPhaseID Bigint not null,
    serialNumber INTEGER not null,
    color Varchar(32) not null,
    timeLength INTEGER not null,
    foreign key (signalPhaseID) references SignalPhase (signalPhaseID) on update restrict on delete restrict
);

CREATE TABLE SignalLamp (
    signalLampID Bigint not null,
    signalPhaseID Bigint not null,
    name Varchar(32) not null,
    laneID Bigint not null,
    toLaneID Bigint null,
    x Numeric(12,2) not null,
    y Numeric(12,2) not null,
    z Numeric(12,2) not null,
    TrafficLightId INT,
    signalPhaseIDs Varchar(256) null,
    constraint PK_SIGNALLAMP primary key (signalLampID),
    foreign key (signalPhaseID) references SignalPhase (signalPhaseID) on update restrict on delete restrict,
    foreign key (laneID) references Lane (laneID) on update restrict on delete restrict
);

CREATE TABLE SignalMainLine (
    SignalMainLineId INTEGER PRIMARY KEY AUTOINCREMENT,
    name VARCHAR(32) NOT NULL,
    Mainlines VARCHAR(102400)
);

CREATE TABLE CrossWalkTrafficLight (
    crossWalkTrafficLightId Bigint not null,
    name VARCHAR(32),
    signalPhaseId Bigint not null,
    crossWalkId Bigint not null,
    pos BLOB not null,
    direction BLOB not null,
    trafficLightId INT,
    signalPhaseIDs Varchar(256) null,
    constraint PK_CROSSWALKTRAFFICLIGHT primary key (crossWalkTrafficLightId)
);

CREATE TABLE SignalGroup (
    signalGroupID Bigint not null,
    name Varchar(32) not null,
    timeLength INTEGER not null,
    startTime Bigint not null,
    endTime Bigint not null,
    constraint PK_SIGNALGROUP primary key (signalGroupID)
);

CREATE TABLE SignalPhase (
    signalPhaseID Bigint not null,
    signalGroupID Bigint not null,
    serialNumber INTEGER not null,
    name Varchar(32) not null,
    constraint PK_SIGNALPHASE primary key (signalPhaseID),
    foreign key (signalGroupID) references SignalGroup (signalGroupID) on update restrict on delete restrict
);

-- Demand, public transport, vehicles and driving settings
CREATE TABLE DecisionPoint (
    deciPointID Bigint not null,
    deciPointName Varchar(32) null,
    linkID Bigint not null,
    X Numeric(15,5) not null,
    Y Numeric(15,5) not null,
    Z Numeric(15,5) not null,
    constraint PK_DECISIONPOINT primary key (deciPointID),
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE Routing (
    routingID Bigint not null,
    deciPointID Bigint not null,
    routingName Varchar(32) null,
    proportion Numeric(6,2) null,
    constraint PK_ROUTING primary key (routingID),
    foreign key (deciPointID) references DecisionPoint (deciPointID) on update restrict on delete restrict
);

CREATE TABLE RoutingLink (
    routingID Bigint not null,
    linkID Bigint not null,
    num1 INTEGER not null,
    num2 INTEGER not null,
    constraint PK_ROUTINGLINK primary key (routingID, linkID, num1),
    foreign key (routingID) references Routing (routingID) on update restrict on delete restrict,
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE RoutingLaneConnector (
    routingID Bigint not null,
    connID Bigint not null,
    laneID1 Bigint not null,
    laneID2 Bigint not null,
    constraint PK_ROUTINGLANECONNECTOR primary key (connID, routingID, laneID1, laneID2),
    foreign key (routingID) references Routing (routingID) on update restrict on delete restrict,
    foreign key (connID) references Connector (connID) on update restrict on delete restrict,
    foreign key (laneID1) references Lane (laneID) on update restrict on delete restrict,
    foreign key (laneID2) references Lane (laneID) on update restrict on delete restrict
);

CREATE TABLE RoutingFLowRatio (
    RoutingFLowRatioID Bigint not null,
    routingID Bigint not null,
    startDateTime INTEGER not null,
    endDateTime INTEGER not null,
    ratio Numeric(9,2) not null,
    constraint PK_ROUTINGFLOWRATIO primary key (RoutingFLowRatioID),
    foreign key (routingID) references Routing (routingID) on update restrict on delete restrict
);

CREATE TABLE DeparturePoint (
    departurePointID Bigint not null,
    linkID Bigint not null,
    name Varchar(32) not null,
    constraint PK_DEPARTUREPOINT primary key (departurePointID),
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE DepartureInterval (
    departureIntervalD Bigint not null,
    departurePointID Bigint not null,
    interval INTEGER not null,
    vehiCount INTEGER not null,
    vehiCons INTEGER not null,
    constraint PK_DEPARTUREINTERVAL primary key (departureIntervalD),
    foreign key (departurePointID) references DeparturePoint (departurePointID) on update restrict on delete restrict
);

CREATE TABLE BusLine (
    busLineID Bigint not null,
    name Varchar(32) not null,
    length Numeric(9,2) null,
    dischargeFreq INTEGER not null,
    dischargeStartTime INTEGER not null,
    dischargeEndTime INTEGER not null,
    startX Numeric(15,5) not null,
    startY Numeric(15,5) not null,
    endX Numeric(15,5) not null,
    endY Numeric(15,5) not null,
    desirSpeed Numeric(6,2) not null,
    speedSD Numeric(6,2) not null,
    passCountAtStartTime INTEGER not null,
    constraint PK_BUSLINE primary key (busLineID)
);

CREATE TABLE BusLineRoad (
    busLineID Bigint not null,
    serialNumber INTEGER not null,
    roadID Bigint not null,
    constraint PK_BUSLINEROAD primary key (busLineID, serialNumber),
    foreign key (busLineID) references BusLine (busLineID) on update restrict on delete restrict
);

CREATE TABLE BusStation (
    busStationID Bigint not null,
    linkID Bigint not null,
    name Varchar(32) not null,
    laneNumber INTEGER not null,
    x Numeric(15,5) not null,
    y Numeric(15,5) not null,
    length Numeric(9,2) not null,
    type Varchar(32) not null,
    constraint PK_BUSSTATION primary key (busStationID),
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE BusStationLine (
    stationLineID Bigint not null,
    busStationID Bigint not null,
    busLineID Bigint not null,
    parkingTime INTEGER not null,
    getOnTimePerson Numeric(6,2) not null,
    getOutTimePerson Numeric(6,2) not null,
    leavingPercent Numeric(6,2) not null,
    constraint PK_BUSSTATIONLINE primary key (stationLineID),
    foreign key (busStationID) references BusStation (busStationID) on update restrict on delete restrict,
    foreign key (busLineID) references BusLine (busLineID) on update restrict on delete restrict
);

CREATE TABLE BusStationPassengerArriving (
    passengerArrivingID Bigint not null,
    stationLineID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    passengerCount INTEGER not null,
    constraint PK_BUSSTATIONPASSENGERARRIVING primary key (passengerArrivingID),
    foreign key (stationLineID) references BusStationLine (stationLineID) on update restrict on delete restrict
);

CREATE TABLE PassengerArriving (
    passengerID Bigint not null,
    stationLineID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    passengerCount INTEGER not null,
    constraint PK_PASSENGERARRIVING primary key (passengerID),
    foreign key (stationLineID) references BusStationLine (stationLineID) on update restrict on delete restrict
);

CREATE TABLE VehicleType (
    vehicleTypeCode Bigint not null,
    vehicleTypeName Varchar(32) not null,
    Length Numeric(6,2) null,
    lengthSD Numeric(6,2) null,
    width Numeric(6,2) null,
    widthSD Numeric(6,2) null,
    avgSpeed Numeric(6,2) null,
    speedSD Numeric(6,2) null,
    maxSpeed Numeric(6,2) null,
    avgAcce Numeric(6,2) null,
    acceSD Numeric(6,2) null,
    maxAcce Numeric(6,2) null,
    avgDece Numeric(6,2) null,
    deceSD Numeric(6,2) null,
    maxDece Numeric(6,2) null,
    commercialVehicle INTEGER DEFAULT 0,
    maxPassengerCapacity INTEGER DEFAULT 1,
    constraint PK_VEHICLETYPE primary key (vehicleTypeCode)
);

CREATE TABLE VehicleConstitutent (
    vehicleConsCode Bigint not null,
    name Varchar(32) not null,
    IsDefault Char(1) not null,
    constraint PK_VEHICLECONSTITUTENT primary key (vehicleConsCode)
);

CREATE TABLE VehicleConsDetail (
    vehicleConsCode Bigint not null,
    vehicleTypeCode Bigint not null,
    proportion Numeric(6,2) not null,
    constraint PK_VEHICLECONSDETAIL primary key (vehicleTypeCode, vehicleConsCode),
    foreign key (vehicleConsCode) references VehicleConstitutent (vehicleConsCode) on update restrict on delete restrict,
    foreign key (vehicleTypeCode) references VehicleType (vehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE Vehicle (
    VehiID Bigint not null,
    VehicleTypeCode Varchar(32) not null,
    Length Numeric(6,2) null,
    Wdth Numeric(6,2) null,
    Color Varchar(32) null,
    DesirSpeed Numeric(6,2) null,
    MaxSpeed Numeric(6,2) null,
    MaxAcce Numeric(6,2) null,
    DesirAcce Numeric(6,2) null,
    MaxDece Numeric(6,2) null,
    DesireDece Numeric(6,2) null,
    DesirDrivSide Char(1) null,
    DriverType Char(1) null,
    constraint PK_VEHICLE primary key (VehiID),
    foreign key (VehicleTypeCode) references VehicleType (VehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE VehicleDriving (
    VehiDrivID Bigint not null,
    VehiID Bigint not null,
    RoutingID Bigint not null,
    LocationType INTEGER not null,
    LaneID Bigint not null,
    VertexID Bigint not null,
    EndVertexID Bigint not null,
    ActionType INTEGER not null,
    X Numeric(10) not null,
    Y Numeric(10) not null,
    Z Numeric(10) null,
    VehiDrivDistance Numeric(10) null,
    VehiDrivTime Numeric(10) null,
    VehiStopTime Numeric(10) null,
    VehiStopFreq Numeric(10) null,
    VehiFrontVehiID Bigint null,
    VehiRearVehiID Bigint null,
    VehiPassengerNum Numeric(3) null,
    VehiDistFront Numeric(6) null,
    VehiHeadwayFront Numeric(6) null,
    VehiDistanceRear Numeric(6) null,
    VehiHeadwaytoRear Numeric(6) null,
    VehiDistLLaneFront Numeric(6) null,
    VehiSpeedLLaneFront Numeric(6) null,
    VehiDistLLaneRear Numeric(6) null,
    VehiSpeedLLaneRear Numeric(6) null,
    VehiDistRLaneFront Numeric(6) null,
    VehiSpeedRLaneFront Numeric(6) null,
    VehiDistRLaneRear Numeric(6) null,
    VehiSpeedRLaneRear Numeric(6) null,
    VehiFrontVisibleDist Numeric(6) null,
    VehiRearVisibleDist Numeric(6) null,
    VehiAcceptSafetyDist Numeric(6) null,
    VehiAcceptSafetyHeadway Numeric(6) null,
    VehiCrossCritGap Numeric(6) null,
    constraint PK_VEHICLEDRIVING primary key (VehiDrivID),
    foreign key (VehiID) references Vehicle (VehiID) on update restrict on delete restrict,
    foreign key (RoutingID) references Routing (RoutingID) on update restrict on delete restrict
);

CREATE TABLE DriveFollowedModelParam (
    modelParamID Bigint not null,
    maxAcce Numeric(6,2) not null,
    safeTimeInterval Numeric(6,2) not null,
    desireDece Numeric(6,2) not null,
    spaceBetween Numeric(6,2) not null,
    alfa Numeric(6,2) not null,
    beit Numeric(6,2) not null,
    constraint PK_DRIVEFOLLOWEDMODELPARAM primary key (modelParamID)
);

CREATE TABLE DriveFollowedModelParamOVM (
    modelParamID BIGINT not null,
    hc Numeric(12, 2) not null,
    alpha Numeric(12, 2) not null,
    constraint PK_DRIVEFOLLOWEDMODELPARAMOVM primary key (modelParamID)
);

CREATE TABLE DriveFollowedModelParamWiedemann74 (
    modelParamID BIGINT not null,
    AXAdd Numeric(12, 2) not null,
    AXMult Numeric(12, 2) not null,
    BXAdd Numeric(12, 2) not null,
    BXMult Numeric(12, 2) not null,
    EXAdd Numeric(12, 2) not null,
    EXMult Numeric(12, 2) not null,
    OPDVAdd Numeric(12, 2) not null,
    OPDVMult Numeric(12, 2) not null,
    CX Numeric(12, 2) not null,
    BNULLMult Numeric(12, 2) not null,
    BMAXadd Numeric(12, 2) not null,
    BMINadd Numeric(12, 2) not null,
    constraint PK_DRIVEFOLLOWEDMODELPARAMWIEDEMANN74 primary key (modelParamID)
);

CREATE TABLE DriveFollowedModelParamWiedemann99 (
    modelParamID BIGINT not null,
    CC0 Numeric(12, 2) not null,
    CC1 Numeric(12, 2) not null,
    CC2 Numeric(12, 2) not null,
    CC3 Numeric(12, 2) not null,
    CC4 Numeric(12, 2) not null,
    CC5 Numeric(12, 2) not null,
    CC6 Numeric(12, 2) not null,
    BNULLmult Numeric(12, 2) not null,
    BMAXadd Numeric(12, 2) not null,
    BMINadd Numeric(12, 2) not null,
    constraint PK_DRIVEFOLLOWEDMODELPARAMWIEDEMANN99 primary key (modelParamID)
);

CREATE TABLE ChangeLaneModelParam (
    modelParamID Bigint not null,
    headBeit0 Numeric(12,6) not null,
    headBeit1Coef Numeric(12,6) not null,
    headBeit2Coef Numeric(12,6) not null,
    headBeit3Coef Numeric(12,6) not null,
    headBeit4Coef Numeric(12,6) not null,
    headRandParam Numeric(12,6) not null,
    headDistParam Numeric(12,6) not null,
    lagBeit0 Numeric(12,6) not null,
    lagBeit1Coef Numeric(12,6) not null,
    lagBeit2Coef Numeric(12,6) not null,
    lagBeit3Coef Numeric(12,6) not null,
    lagBeit4Coef Numeric(12,6) not null,
    lagRandParam Numeric(12,6) not null,
    lagDistParam Numeric(12,6) not null,
    constraint PK_CHANGELANEMODELPARAM primary key (modelParamID)
);

CREATE TABLE SimulateConfiguration (
    simuTimeInterval INTEGER not null,
    recordTrace Char(1) not null default 'F',
    recordPedestrianTrace INTEGER not null default 0,
    vehiCollectDataInterval INTEGER not null default 0,
    vehiQueueDataInterval INTEGER not null default 0,
    vehiTravelDataInterval INTEGER not null default 0,
    acceMultiples INTEGER not null default 1,
    simuAccuracy INTEGER not null default 20,
    randSeed INTEGER not null default 0
);

CREATE TABLE VehicleTraceOption (
    recordTrace Char(1) not null,
    startTime Char(1) not null,
    endTime Char(1) not null,
    acce Char(1) not null,
    timeIntervalToFront Char(1) not null,
    distToFront Char(1) not null,
    timeInterval Char(1) not null,
    distance Char(1) not null,
    delay Char(1) not null,
    roadId Char(1) not null,
    laneIdOrNumber Char(1) not null,
    linkOrConnector Char(1) not null,
    vehiIdFront Char(1) not null,
    vehiSpeedFront Char(1) not null
);

-- Detectors and traffic zones
CREATE TABLE VehicleDrivInfoCollecter (
    collecterID Bigint not null,
    name Varchar(32) not null,
    roadID Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    x Numeric(15,5) not null,
    y Numeric(15,5) not null,
    z Numeric(9,2) not null,
    distance Numeric(9,2) null,
    dataInterval INTEGER not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    constraint PK_VEHICLEDRIVINFOCOLLECTER primary key (collecterID)
);

CREATE TABLE VehicleQueueCounter (
    QueueCounterID Bigint not null,
    name Varchar(32) not null,
    roadID Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    x Numeric(15,5) not null,
    y Numeric(15,5) not null,
    z Numeric(9,2) null,
    speedLowLimit Numeric(6,2) not null,
    speedUpLimit Numeric(6,2) not null,
    maxDistInterval Numeric(9,2) not null,
    maxQueueLength Numeric(9,2) not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    distance Numeric(9,2) not null,
    dataInterval INTEGER not null,
    countInterval INTEGER not null,
    constraint PK_VEHICLEQUEUECOUNTER primary key (QueueCounterID)
);

CREATE TABLE VehicleTravelDetector (
    detectorId Bigint not null,
    name Varchar(32) not null,
    startRoadId Bigint not null,
    start_laneNumber Integer null,
    start_toLaneNumber Integer null,
    startDist Numeric(9,2) not null,
    startX Numeric(15,5) not null,
    startY Numeric(15,5) not null,
    teminalRoadId Bigint not null,
    teminal_laneNumber Integer null,
    teminal_toLaneNumber Integer null,
    teminalDist Numeric(9,2) not null,
    teminalX Numeric(15,5) not null,
    teminalY Numeric(15,5) not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    dataInterval INTEGER not null,
    shortestDistance Numeric(12,2) not null,
    constraint PK_VEHICLETRAVELDETECTOR primary key (detectorId)
);

CREATE TABLE VehicleDetector (
    vehicleDetectorId Bigint not null,
    signalGroupID Bigint not null,
    name Varchar(32) not null,
    phaseNumber INTEGER not null,
    roadId Bigint not null,
    roadType Varchar(32) not null,
    laneNumber INTEGER not null,
    toLaneNumber Integer null,
    length Numeric(9,4) not null,
    distToTerminal Numeric(9,4) not null,
    [type] Varchar(32) not null,
    maxGreen INTEGER not null,
    constraint PK_VEHICLEDETECTOR primary key (vehicleDetectorId),
    constraint FK_VEHICLED_R_33_SIGNALGR foreign key (signalGroupID) references SignalGroup (signalGroupID) on update restrict on delete restrict
);

CREATE TABLE DetectorVehiType (
    vehicleDetectorId Bigint not null,
    vehicleTypeCode Bigint not null,
    constraint PK_DETECTORVEHITYPE primary key (vehicleDetectorId, vehicleTypeCode),
    constraint FK_DETECTOR_DETECTORV_VEHICLED foreign key (vehicleDetectorId) references VehicleDetector (vehicleDetectorId) on update restrict on delete restrict,
    constraint FK_DETECTOR_DETECTORV_VEHICLET foreign key (vehicleTypeCode) references VehicleType (vehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE Rsu (
    rsuID Bigint not null,
    name Varchar(32) not null,
    roadID Bigint not null,
    roadName Varchar(32) null,
    roadType Varchar(32) not null,
    detectDist Numeric(9, 2) not null,
    x Numeric(15, 5) not null,
    y Numeric(15, 5) not null,
    z Numeric(9, 2) not null,
    angle Numeric(9, 2) not null,
    constraint PK_RSU primary key (rsuID)
);

CREATE TABLE ReduceSpeedArea (
    reduceSpeedAreaID Bigint not null,
    name Varchar(32) not null,
    location Numeric(9,2) not null,
    areaLength Numeric(9,2) not null,
    roadID Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_REDUCESPEEDAREA primary key (reduceSpeedAreaID)
);

CREATE TABLE ReduceSpeedInterval (
    intervalID Bigint not null,
    reduceSpeedAreaID Bigint not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    constraint PK_REDUCESPEEDINTERVAL primary key (intervalID),
    foreign key (reduceSpeedAreaID) references ReduceSpeedArea (reduceSpeedAreaID) on update restrict on delete restrict
);

CREATE TABLE ReduceSpeedVehiType (
    reduceSpeedVehiTypeId Bigint not null,
    vehicleTypeCode Bigint not null,
    reduceSpeedAreaID Bigint not null,
    avgSpeed Numeric(6, 2) not null,
    speedSD Numeric(6, 2) not null,
    reduceSpeedIntervalId Bigint not null default 0,
    constraint PK_REDUCESPEEDVEHITYPE primary key (reduceSpeedVehiTypeId),
    constraint FK_REDUCESP_REDUCESPE_VEHICLET foreign key (vehicleTypeCode) references VehicleType (vehicleTypeCode) on update restrict on delete restrict,
    constraint FK_REDUCESP_REDUCESPE_INTERVAL foreign key (reduceSpeedIntervalId) references ReduceSpeedInterval (reduceSpeedIntervalId) on update restrict on delete restrict
);

CREATE TABLE AccidentZone (
    accidentZoneId Bigint not null,
    name Varchar(32) not null,
    location Float not null,
    zoneLength Float not null,
    roadId Bigint not null,
    roadType Varchar(32) not null,
    duration BIGINT not null default 0,
    startTime BIGINT not null default 0,
    limitedSpeed Numeric(9, 3) not null default 10.0,
    constraint PK_ACCIDENTZONE primary key (accidentZoneId)
);

CREATE TABLE AccidentZoneWithLane (
    accidentZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_ACCIDENTZONEWITHLANE primary key (accidentZoneId, laneNumber, toLaneNumber),
    constraint FK_ACCIDENT_R_32_ACCIDENT foreign key (accidentZoneId) references AccidentZone (accidentZoneId)
);

CREATE TABLE RoadWorkZone (
    roadWorkZoneId BIGINT not null,
    name VARCHAR(32) not null,
    location Numeric(12, 2) not null,
    zoneLength Numeric(12, 2) not null,
    limitSpeed Numeric(12, 2) not null,
    roadID BIGINT not null,
    roadName VARCHAR(32) null,
    roadType VARCHAR(32) not null,
    borrowed INTEGER not null,
    upCautionLength Numeric(9, 3) not null,
    upTransitionLength Numeric(9, 3) not null,
    upBufferLength Numeric(9, 3) not null,
    downTransitionLength Numeric(9, 3) not null,
    downTerminationLength Numeric(9, 3) not null,
    dispUpCautionLogo INTEGER not null,
    dispUpTransitionLogo INTEGER not null,
    dispBufferLogo INTEGER not null,
    dispDownTransitionLogo INTEGER not null,
    dispTerminationLogo INTEGER not null,
    duration BIGINT not null,
    startTime BIGINT not null,
    roadWorkZoneStartName VARCHAR(32) not null,
    confluenceName VARCHAR(32) not null,
    limitedSpeedName VARCHAR(32) not null,
    driveName VARCHAR(32) not null,
    fenceName VARCHAR(32) not null,
    roadWorkZoneEndName VARCHAR(32) not null,
    removeLimitedSpeedName VARCHAR(32) not null,
    createCPUTime BIGINT not null,
    constraint PK_RoadWorkZone primary key (roadWorkZoneId)
);

CREATE TABLE RoadWorkZoneWithLane (
    roadWorkZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_ROADWOKZONEWITHLANE primary key (roadWorkZoneId, laneNumber, toLaneNumber),
    constraint FK_ROADWOKZ_R_31_ROADWORK foreign key (roadWorkZoneId) references RoadWorkZone (roadWorkZoneId)
);

CREATE TABLE LimitedZone (
    limitedZoneId Bigint not null,
    name Varchar(32) not null,
    location Float not null,
    zoneLength Float not null,
    limitSpeed Float not null,
    roadId Bigint not null,
    roadType Varchar(32) not null,
    constraint PK_LIMITEDZONE primary key (limitedZoneId)
);

CREATE TABLE LimitedZoneWithLane (
    limitedZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_LIMITEDZONEWITHLANE primary key (limitedZoneId, laneNumber, toLaneNumber),
    constraint FK_LIMITEDZ_R_63_LIMITEDZ foreign key (limitedZoneId) references LimitedZone (limitedZoneId) on update restrict on delete restrict
);

CREATE TABLE Reconstruction (
    reconstructionId BIGINT not null,
    roadWorkZoneId BIGINT not null,
    limitedZoneId BIGINT not null,
    passagewayLength Numeric(9, 3) not null,
    R Numeric(12, 3) not null,
    V Numeric(12, 3) not null,
    phih Numeric(12, 3) not null,
    ih Numeric(12, 3) not null,
    Da Numeric(12, 3) not null,
    Dn Numeric(12, 3) not null,
    Dc Numeric(12, 3) not null,
    length Numeric(12, 3) not null,
    startDateTime BIGINT not null,
    endDateTime BIGINT not null,
    borrowedNum INTEGER not null,
    constraint PK_RECONSTRUCTION primary key (reconstructionId),
    constraint FK_RECONSTR_R60_ROADWORK foreign key (roadWorkZoneId) references RoadWorkZone (roadWorkZoneId) on update restrict on delete restrict,
    constraint FK_RECONSTR_R61_ROADWORK foreign key (limitedZoneId) references LimitedZone (limitedZoneId) on update restrict on delete restrict
);

CREATE TABLE PassagewayLanePoint (
    passagewayLanePointId Bigint not null,
    reconstructionId Bigint not null,
    laneId Bigint not null,
    status INTEGER not null,
    x Numeric(12, 3) not null,
    y Numeric(12, 3) not null,
    z Numeric(12, 3) not null,
    number INTEGER not null,
    constraint PK_PASSAGEWAYLANEPOINT primary key (passagewayLanePointId),
    constraint FK_PASSAGEW_R62_RECONSTR foreign key (reconstructionId) references Reconstruction (reconstructionId) on update restrict on delete restrict,
    constraint FK_PASSAGEW_R63_LANE foreign key (laneID) references Lane (laneID) on update restrict on delete restrict
);

-- Pedestrian simulation
CREATE TABLE PedestrianType (
    pedestrianTypeCode Bigint not null,
    pedestrianTypeName Varchar(32),
    radius Float not null,
    radiusStandardDeviation Float not null,
    desiredSpeed Float not null,
    desiredSpeedStandardDeviation Float not null,
    weight Float not null,
    weightStandardDeviation Float not null,
    constraint PK_PEDESTRIANTYPE primary key (pedestrianTypeCode)
);

CREATE TABLE PedestrianComposition (
    compositionCode Bigint not null,
    compositionName Varchar(32),
    compositionDetail BLOB,
    constraint PK_PEDESTRIANCOMPOSITION primary key (compositionCode)
);

CREATE TABLE PedestrianRectArea (
    pedestrianRectAreaId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    isObstacle INTEGER not null,
    expectSpeedFactor Float not null,
    rect BLOB not null,
    pos BLOB not null,
    rotation Float not null,
    isBoardingArea INTEGER not null default 0,
    isAlightingArea INTEGER not null default 0,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANRECTAREA primary key (pedestrianRectAreaId)
);

CREATE TABLE PedestrianEllipseArea (
    pedestrianEllipseAreaId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    isObstacle INTEGER not null,
    expectSpeedFactor Float not null,
    rect BLOB not null,
    pos BLOB not null,
    rotation Float not null,
    isBoardingArea INTEGER not null default 0,
    isAlightingArea INTEGER not null default 0,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANELLIPSEAREA primary key (pedestrianEllipseAreaId)
);

CREATE TABLE PedestrianTriangleArea (
    pedestrianTriangleAreaId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    isObstacle INTEGER not null,
    expectSpeedFactor Float not null,
    rect BLOB not null,
    pos BLOB not null,
    rotation Float not null,
    isBoardingArea INTEGER not null default 0,
    isAlightingArea INTEGER not null default 0,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANTRIANGLEAREA primary key (pedestrianTriangleAreaId)
);

CREATE TABLE PedestrianFanShapeArea (
    pedestrianFanShapeAreaId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    isObstacle INTEGER not null,
    expectSpeedFactor Float not null,
    r1 Float not null,
    r2 Float not null,
    startAngle Float not null,
    sweepAngle Float not null,
    pos BLOB not null,
    rotation Float not null,
    isBoardingArea INTEGER not null default 0,
    isAlightingArea INTEGER not null default 0,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANFANSHAPEAREA primary key (pedestrianFanShapeAreaId)
);

CREATE TABLE PedestrianPolygonArea (
    pedestrianPolygonAreaId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    isObstacle INTEGER not null,
    expectSpeedFactor Float not null,
    polygon BLOB not null,
    pos BLOB not null,
    rotation Float not null,
    isBoardingArea INTEGER not null default 0,
    isAlightingArea INTEGER not null default 0,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANPOLYGONAREA primary key (pedestrianPolygonAreaId)
);

CREATE TABLE PedestrianSideWalk (
    pedestrianSideWalkId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    expectSpeedFactor Float not null,
    mainControlPoints BLOB not null,
    leftControlPoints BLOB not null,
    rightControlPoints BLOB not null,
    width Float not null,
    pos BLOB not null,
    rotation Float not null,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANSIDEWALK primary key (pedestrianSideWalkId)
);

CREATE TABLE PedestrianCrossWalk (
    pedestrianCrossWalkId Bigint not null,
    name Varchar(32),
    color Varchar(32) not null,
    expectSpeedFactor Float not null,
    startPoint BLOB not null,
    endPoint BLOB not null,
    width Float not null,
    redLightSpeedFactor Float not null,
    crossWalkAngle Float not null,
    pos BLOB not null,
    rotation Float not null,
    elevation Float not null default 0,
    layerId Bigint not null default -1,
    constraint PK_PEDESTRIANCROSSWALK primary key (pedestrianCrossWalkId)
);

CREATE TABLE PedestrianQueueRegion (
    pedestrianQueueRegionId Bigint not null,
    layerId Bigint not null default -1,
    endLayerId Bigint not null,
    name Varchar(32),
    stairType Bigint not null,
    color Varchar(32) not null,
    startPoint BLOB not null,
    endPoint BLOB not null,
    width Float not null,
    startConnectionAreaLength Float not null,
    endConnectionAreaLength Float not null,
    transmissionSpeed Float not null,
    headroom Float not null,
    clearWidth Float not null,
    showOnTop INTEGER not null,
    pos BLOB not null,
    elevation Float not null,
    rotation Float not null,
    constraint PK_PEDESTRIANQUEUEREGION primary key (pedestrianQueueRegionId)
);

CREATE TABLE PedestrianPathStartPoint (
    pedestrianPathStartPointId Bigint not null,
    areaId Bigint not null,
    name VARCHAR(32),
    pos BLOB not null,
    constraint PK_PEDESTRIANPATHSTARTPOINT primary key (pedestrianPathStartPointId)
);

CREATE TABLE PedestrianPathEndPoint (
    pedestrianPathEndPointId Bigint not null,
    areaId Bigint not null,
    pos BLOB not null,
    constraint PK_PEDESTRIANPATHENDPOINT primary key (pedestrianPathEndPointId)
);

CREATE TABLE PedestrianPathMiddlePoint (
    pedestrianPathMiddlePointId Bigint not null,
    areaId Bigint not null,
    pos BLOB not null,
    constraint PK_PEDESTRIANPATHMIDDLEPOINT primary key (pedestrianPathMiddlePointId)
);

CREATE TABLE PedestrianDecisionPoint (
    pedestrianDecisionPointId Bigint not null,
    areaId Bigint not null,
    name VARCHAR(32),
    pos BLOB not null,
    constraint PK_PEDESTRIANDECISIONPOINT primary key (pedestrianDecisionPointId)
);

CREATE TABLE PedestrianPath (
    pedestrianPathId Bigint not null,
    pedestrianPathStartPointId Bigint not null,
    pedestrianPathEndPointId Bigint not null,
    pedestrianPathMiddlePointIds BLOB,
    constraint PK_PEDESTRIANPATH primary key (pedestrianPathId),
    constraint FK_PDPATH_END foreign key (pedestrianPathEndPointId) references PedestrianPathEndPoint (pedestrianPathEndPointId) on update restrict on delete restrict
);

CREATE TABLE PedestrianPathStartPointConfigInfo (
    pedestrianPathStartPointId Bigint not null,
    configInfo BLOB,
    constraint PK_PEDESTRIANPATHSTARTPOINTCONFIGINFO primary key (pedestrianPathStartPointId),
    constraint FK_PEDESTRIANPATHSTARTPOINTCONFIGINFO_START foreign key (pedestrianPathStartPointId) references PedestrianPathStartPoint (pedestrianPathStartPointId)
);

CREATE TABLE PedestrianDecisionPointConfigInfo (
    pedestrianDecisionPointId Bigint not null,
    configInfo BLOB,
    constraint PK_PEDESTRIANDECISIONPOINTCONFIGINFO primary key (pedestrianDecisionPointId),
    constraint FK_PEDESTRIANDECISIONPOINTCONFIGINFO_START foreign key (pedestrianDecisionPointId) references PedestrianDecisionPoint (pedestrianDecisionPointId)
);

CREATE TABLE PedestrianTravelDetector (
    pedestrianTravelDetectorId Bigint not null,
    name VARCHAR(32),
    startRegionId Bigint not null,
    endRegionId Bigint not null,
    startRecordTime Bigint not null,
    endRecordTime Bigint not null,
    dataInterval Bigint not null,
    startPosX REAL not null,
    startPosY REAL not null,
    endPosX REAL not null,
    endPosY REAL not null,
    constraint PK_PEDESTRIANTRAVELDETECTOR primary key (pedestrianTravelDetectorId)
);

CREATE TABLE PedestrianModelParam (
    maxSpeed Float not null,
    maxAcce Float not null,
    reachFinalTargetRadius Float not null,
    reachMiddleTargetRadius Float not null,
    reachTempTargetRadius Float not null,
    detectNewTargetIntervalWhenReachTemp Float not null,
    detectNewTargetIntervalWhenDetouring Float not null,
    meshSideLength Float not null,
    repulsiveForceStartStandard Float not null,
    densityTooHighStandard INTEGER not null
);

-- Model plug-in tables: tools model
CREATE TABLE LimitLaneChange (
    ID bigint not null,
    linkId bigint not null,
    laneId bigint not null,
    constraint PK_LIMITLANECHANGE primary key (ID)
);

CREATE TABLE LimitLaneChangeDetail (
    ID bigint not null,
    limitLaneEntityId bigint not null,
    location Numeric(12, 2) not null,
    length Numeric(12, 2) not null,
    distToLeft Numeric(12, 2) not null,
    distToRight Numeric(12, 2) not null,
    allowForcedChange INT not null,
    direction INT not null,
    constraint PK_LIMITLANECHANGEDETAIL primary key (ID)
);

CREATE TABLE NetText (
    ID bigint not null,
    fontSize Numeric(6, 2) not null,
    frontColor bigint not null,
    frontFamily VARCHAR(100),
    text VARCHAR(256),
    angle INT default 0,
    posX Numeric(12, 2) not null,
    posY Numeric(12, 2) not null,
    constraint PK_NETTEXT primary key (ID)
);

CREATE TABLE NetImage (
    ID bigint not null,
    angle INT default 0,
    topLeftX Numeric(12, 2) not null,
    topLeftY Numeric(12, 2) not null,
    bottomRightX Numeric(12, 2) not null,
    bottomRightY Numeric(12, 2) not null,
    imgPath VARCHAR(256),
    constraint PK_NETIMAGE primary key (ID)
);

-- Model plug-in tables: toll station
CREATE TABLE TollLane (
    ID bigint not null,
    NAME varchar(32),
    tollStationID bigint not null,
    roadID bigint not null,
    laneNumber bigint not null,
    laneID bigint not null,
    toLaneNumber bigint default -1,
    location Numeric(12, 2) not null,
    length Numeric(12, 2) not null,
    tollLaneLength Numeric(12, 2) not null,
    limitSpeed Numeric(12, 2) not null,
    isOnLink INT not null,
    ENABLED INT not null,
    startSimSec bigint not null,
    endSimSec bigint not null,
    limitSpeedDisId Bigint default 1,
    constraint PK_TOLLLANE primary key (ID)
);

CREATE TABLE TollPoint (
    ID bigint not null,
    tollLaneId bigint not null,
    timeDisId bigint not null,
    tollType INT not null,
    location Numeric(12, 2) not null,
    length Numeric(12, 2) not null,
    ENABLED INT not null,
    identity Bigint default -1,
    constraint PK_TOLLPOINT primary key (ID, tollLaneId)
);

CREATE TABLE TollParkingTimeDis (
    ID bigint not null,
    NAME varchar(32),
    constraint PK_TOLLPARKINGTIMEDIS primary key (ID)
);

CREATE TABLE TollParkingTime (
    ID bigint not null,
    ParkingTimeDisID bigint not null,
    vehicleType bigint not null,
    time Numeric(15, 5) not null,
    constraint PK_TOLLPARKINGTIME primary key (ID, ParkingTimeDisID)
);

CREATE TABLE TimeDisDetail (
    tollParkingTimeId bigint not null,
    time Numeric(15, 5) not null,
    prop Numeric(15, 5) not null
);

CREATE TABLE SpeedDisDetail (
    tollParkingTimeId bigint not null,
    limitSpeed Numeric(15, 5) not null,
    prop Numeric(15, 5) not null
);

CREATE TABLE TollDecisionPoint (
    id Bigint not null,
    name Varchar(32) not null,
    linkID Bigint not null,
    X Numeric(15, 5) default 0,
    Y Numeric(15, 5) default 0,
    Z Numeric(15, 5) default 0,
    location Numeric(15, 5) not null,
    constraint PK_TOLLDECISIONPOINT primary key (id),
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE TollRouting (
    ID Bigint not null,
    tollDeciPointID Bigint not null,
    tollLaneID Bigint not null,
    tollStationID Bigint not null,
    proportion Numeric(6, 2),
    constraint PK_TOLLROUTING primary key (ID),
    foreign key (tollDeciPointID) references TollDecisionPoint (ID) on update restrict on delete restrict,
    foreign key (tollLaneID) references TollLane (ID) on update restrict on delete restrict
);

CREATE TABLE TollRoutingLink (
    routingID Bigint not null,
    linkID Bigint not null,
    num1 INTEGER not null,
    num2 INTEGER not null,
    constraint PK_TOLLROUTINGLINK primary key (routingID, linkID, num1),
    foreign key (routingID) references TollRouting (id) on update restrict on delete restrict,
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE TollRoutingLaneConnector (
    routingID Bigint not null,
    connID Bigint not null,
    laneID1 Bigint not null,
    laneID2 Bigint not null,
    constraint PK_TOLLROUTINGLANECONNECTOR primary key (connID, routingID, laneID1, laneID2),
    foreign key (routingID) references TollRouting (ID) on update restrict on delete restrict,
    foreign key (connID) references Connector (connID) on update restrict on delete restrict,
    foreign key (laneID1) references Lane (laneID) on update restrict on delete restrict,
    foreign key (laneID2) references Lane (laneID) on update restrict on delete restrict
);

CREATE TABLE StaticPathToTollEtcConfig (
    tollDeciPointID Bigint not null,
    routingID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    tollRoutingID Bigint not null,
    tollStationID Bigint not null,
    tollLaneID Bigint not null,
    etcRatio Numeric(6, 2)
);

CREATE TABLE StaticPathVehicleDisDetail (
    staticPathVehicleDisID Bigint not null,
    tollRoutingID Bigint not null,
    tollLaneID Bigint not null,
    tollStationID Bigint not null,
    prop Numeric(6, 2)
);

CREATE TABLE StaticPathVehicleDis (
    id Bigint not null,
    routingID Bigint not null,
    tollDeciPointID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    vehicleCode Bigint not null
);

-- Model plug-in tables: roadside parking
CREATE TABLE ParkingRegion (
    ID bigint not null,
    NAME varchar(32),
    linkID bigint not null,
    laneNumber bigint not null,
    location Numeric(12, 2) not null,
    length Numeric(12, 2) not null,
    findParkingStallStrategy bigint default -1,
    parkingStallPos bigint default -1,
    arrangeType bigint default -1,
    firstAttract INT default -1,
    midAttract INT default -1,
    lastAttract INT default -1,
    menaValue Numeric(12, 2) not null,
    variance Numeric(12, 2) not null,
    parkingSpeed Numeric(12, 2) not null,
    joinGap Numeric(12, 2) not null,
    parkingType INT default -1,
    attract INT default -1,
    startTime bigint default -1,
    endTime bigint default -1,
    chargeType INT default -1,
    price Numeric(12, 2) not null,
    constraint PK_PARKINGREGION primary key (ID)
);

CREATE TABLE ParkingStall (
    ID bigint not null,
    parkingGarageID bigint not null,
    linkID bigint not null,
    parkingStallPos bigint default -1,
    parkingStallArrangeType bigint default -1,
    parkingStallType INT not null,
    parkingStallLength Numeric(12, 2) not null,
    parkingStallWidth Numeric(12, 2) not null,
    location Numeric(12, 2) not null,
    length Numeric(12, 2) not null,
    laneNumber bigint not null,
    identity Bigint default -1,
    constraint PK_PARKINGSTALL primary key (ID, parkingGarageID)
);

CREATE TABLE ParkingGarageParkTimeDis (
    ID bigint not null,
    NAME varchar(32),
    constraint PK_PARKINGGARAGEPARKTIMEDIS primary key (ID)
);

CREATE TABLE ParkingGarageParkTime (
    ParkingTimeDisID bigint not null,
    time bigint not null,
    prop Numeric(12, 2) not null
);

CREATE TABLE ParkingDecisionPoint (
    id Bigint not null,
    name Varchar(32) not null,
    linkID Bigint not null,
    X Numeric(15, 5) default 0,
    Y Numeric(15, 5) default 0,
    Z Numeric(15, 5) default 0,
    location Numeric(15, 5) not null,
    constraint PK_PARKINGDECISIONPOINT primary key (id),
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE ParkingRouting (
    ID Bigint not null,
    parkingDeciPointID Bigint not null,
    parkingGarageID Bigint not null,
    constraint PK_PARKINGROUTING primary key (ID),
    foreign key (parkingDeciPointID) references ParkingDecisionPoint (ID) on update restrict on delete restrict,
    foreign key (parkingGarageID) references ParkingRegion (ID) on update restrict on delete restrict
);

CREATE TABLE ParkingRoutingLink (
    routingID Bigint not null,
    linkID Bigint not null,
    num1 INTEGER not null,
    num2 INTEGER not null,
    constraint PK_PARKINGROUTINGLINK primary key (routingID, linkID, num1),
    foreign key (routingID) references ParkingRouting (id) on update restrict on delete restrict,
    foreign key (linkID) references Link (linkID) on update restrict on delete restrict
);

CREATE TABLE ParkingRoutingLaneConnector (
    routingID Bigint not null,
    connID Bigint not null,
    laneID1 Bigint not null,
    laneID2 Bigint not null,
    constraint PK_PARKINGROUTINGLANECONNECTOR primary key (connID, routingID, laneID1, laneID2),
    foreign key (routingID) references ParkingRouting (ID) on update restrict on delete restrict,
    foreign key (connID) references Connector (connID) on update restrict on delete restrict,
    foreign key (laneID1) references Lane (laneID) on update restrict on delete restrict,
    foreign key (laneID2) references Lane (laneID) on update restrict on delete restrict
);

CREATE TABLE ParkingParam (
    staticPathTimeID bigint not null,
    parkingDeciPointID bigint not null,
    routingID bigint not null,
    parkingRoutingID bigint not null,
    parkingGarageID bigint not null,
    vehicleType bigint not null,
    prop Numeric(12, 2) not null,
    parkingTimeDisId bigint not null,
    parkingSelection bigint not null
);

CREATE TABLE StaticPathTime (
    id bigint not null,
    parkingDeciPointID bigint not null,
    routingID bigint not null,
    startTime bigint not null,
    endTime bigint not null
);

-- Model plug-in tables: emissions and junctions
CREATE TABLE EvaluateArea (
    evaluateAreaID BIGINT not null,
    name TEXT not null,
    X1 Numeric(15, 5) not null,
    Y1 Numeric(15, 5) not null,
    X2 Numeric(15, 5) not null,
    Y2 Numeric(15, 5) not null,
    constraint PK_EVALUATEAREA primary key (evaluateAreaID)
);

CREATE TABLE EmissionVehicle (
    vehicleTypeCode BIGINT not null,
    EmVehicle TEXT not null,
    constraint PK_EMISSIONVEHICLE primary key (vehicleTypeCode)
);

CREATE TABLE JunctionCommon (
    KeyName TEXT not null,
    Value TEXT not null,
    unique (KeyName)
);

CREATE TABLE Junction (
    JunctionID BIGINT not null,
    name TEXT not null,
    otherAttrsJson TEXT not null,
    constraint PK_JUNCTION primary key (JunctionID)
);

-- Model plug-in tables: 3D view
CREATE TABLE Flowerbed (
    FlowerbedId Bigint not null,
    length Float not null,
    Width Float not null,
    centerPointsJson VARBINARY not null,
    ModelLength Float not null,
    ModelWidth Float not null,
    ModelHight Float not null,
    ModelSpace Float not null,
    ModelPath Varchar(255) not null,
    ErAngle_X Float not null,
    ErAngle_Y Float not null,
    ErAngle_Z Float not null,
    mFirstHight Float not null,
    mSecondHight Float not null,
    RGBX Float not null,
    RGBY Float not null,
    RGBZ Float not null,
    Linelength Float not null,
    LineType not null
);

CREATE TABLE DatumMark (
    DatumMarkId Bigint not null,
    DatumMarkName Varchar(32) not null,
    MdelName Varchar(32) not null,
    ModelPath Varchar(255) not null,
    X Float not null,
    Y Float not null,
    Z Float not null,
    scale Float not null,
    AngleX Float not null,
    AngleY Float not null,
    AngleZ Float not null,
    ModelLength Float not null,
    ModelWidth Float not null,
    ModelHeight Float not null
);

CREATE TABLE BaseSurface (
    BaseSurfaceId Bigint not null,
    BaseSurfaceName Varchar(32) not null,
    BaseSurfacePoint VARBINARY not null,
    ModelName Varchar(32) not null,
    ModelPath Varchar(256) not null,
    TexturePath Varchar(256) not null,
    TextureAngle Float not null,
    TextureLength Float not null,
    TextureWidth Float not null,
    ModelLength Float not null,
    ModelWidth Float not null,
    ModelHeight Float not null,
    AngleX Float not null,
    AngleY Float not null,
    AngleZ Float not null,
    CenterPos VARBINARY not null,
    FaceArea Float not null,
    Distance_X Float not null,
    Distance_Y Float not null,
    Points VARBINARY not null,
    Vertexs VARBINARY not null,
    AreHeight Float not null
);

CREATE TABLE Viable (
    ViableId Bigint not null,
    name Varchar(32) not null,
    roadType Varchar(32) not null,
    FromLinkId Bigint not null,
    X Float not null,
    Y Float not null,
    Z Float not null
);

CREATE TABLE Signal3DEditor (
    Id Bigint not null,
    FromId Bigint(32) not null,
    Name Varchar(32) not null,
    X Float not null,
    Y Float not null,
    Z Float not null,
    angle_X Float not null,
    angle_Y Float not null,
    angle_Z Float not null,
    scale Float not null
);

CREATE TABLE FromModel (
    FromModelId Bigint not null,
    FromId Bigint not null,
    ModelPath Varchar(255) not null,
    TextureFile Varchar(255) not null,
    scale_ Float not null,
    scale_X Float not null,
    scale_Y Float not null,
    scale_Z Float not null,
    angle Float not null,
    StareDistance Float not null,
    EndDistance Float not null,
    ModelDistance Float not null,
    Type Varchar(32) not null,
    m_ErAngleX Float not null,
    m_ErAngleY Float not null,
    m_ErAngleZ Float not null
);

CREATE TABLE Road3DTexture (
    Id Bigint not null,
    type Bigint(32) not null,
    path Varchar(32) not null
);

CREATE TABLE EditedSignalLamps (
    name TEXT,
    Pos_X REAL,
    Pos_Y REAL,
    Pos_Z REAL,
    scale REAL,
    ErAngle_X REAL,
    ErAngle_Y REAL,
    ErAngle_Z REAL,
    bisNew INTEGER,
    LeftLightId INTEGER,
    StraightLightId INTEGER,
    RughtLightId INTEGER
);

CREATE TABLE EditedRoadSignalLamps (
    Name Varchar(32) not null,
    bShow Bigint(32) not null
);

CREATE TABLE OpenGlLink (
    Type Bigint not null,
    BstopLine Bigint not null,
    BleftLine Bigint not null,
    BrightLine Bigint not null,
    LinkTextTure Varchar(255) not null,
    SubgradeThickness Float not null,
    SubgradeType Float not null
);

CREATE TABLE OpenGlConnector (
    Type Bigint not null,
    BstopLine Bigint not null,
    BleftLine Bigint not null,
    BrightLine Bigint not null,
    LinkTextTure Varchar(255) not null,
    SubgradeThickness Float not null,
    SubgradeType Float not null
);

CREATE TABLE OpenGlOther (
    BelevatedColumn Bigint not null,
    BconstructionArea Bigint not null,
    BaccidentArea Bigint not null,
    BbusStop Bigint not null,
    BtollGate Bigint not null,
    BsignalLight Bigint not null,
    WeatherSetting_Fog Bigint not null,
    WeatherSetting_Rain Bigint not null,
    WeatherSetting_Snow Bigint not null,
    BackgroundStyle Bigint not null,
    RoadNetworkSetting Bigint not null,
    SetBasemap Bigint not null
);

CREATE TABLE NotDrawLaneLineId (
    FromLinkId Bigint not null
);

CREATE TABLE Ped3DTexture (
    bPedriansAres Bigint not null,
    bBarrier Bigint not null,
    bSideWalk Bigint not null,
    bCrossingWalk Bigint not null,
    LinkTextTure1 Varchar(255) not null,
    LinkTextTure2 Varchar(255) not null,
    LinkTextTure3 Varchar(255) not null,
    LinkTextTure4 Varchar(255) not null
);

-- Look-up indexes of the loader: a link's lanes, a connector's lane connectors and the
-- restrictions of a lane are read by their owner's id (without them every read scans).
CREATE INDEX IF NOT EXISTS IX_LANE_LINKID ON Lane (LinkID);
CREATE INDEX IF NOT EXISTS IX_LANECONNECTOR_CONNID ON LaneConnector (connID);
CREATE INDEX IF NOT EXISTS IX_CONNECTORLIMITVEHICLE_CONNID ON ConnectorLimitVehicle (ConnID);
CREATE INDEX IF NOT EXISTS IX_LANELIMITCHANGE_LANEID ON LaneLimitChange (LaneID);
CREATE INDEX IF NOT EXISTS IX_LANELIMITSPEED_LANEID ON LaneLimitSpeed (LaneID);
