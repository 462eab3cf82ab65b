-- Tables of a multi-network database (schema version 6), SQLite dialect.
-- Every table carries the network id first and begins its key with it.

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

CREATE TABLE DbVersion (
    versionId Bigint not null,
    appVersion Varchar(32) not null,
    updateContent Varchar(1024) not null,
    updateSql TEXT not null,
    updateDate Varchar(8) not null,
    constraint PK_DBVERSION primary key (versionId)
);

CREATE TABLE Configuration (
    NetId Bigint not null,
    sceneWidth Numeric(10,2) null,
    sceneHeight Numeric(10,2) null,
    scale Numeric(10,2) not null,
    backgroundMap Byte Varying null,
    showBackgroundMap Char(1) null,
    showGrid Char(1) null,
    saveDate Date null,
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE VehicleTraceOption (
    NetId Bigint not null,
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
    vehiSpeedFront Char(1) not null,
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE DriveFollowedModelParam (
    NetId Bigint not null,
    modelParamID Bigint not null,
    maxAcce Numeric(6,2) not null,
    safeTimeInterval Numeric(6,2) not null,
    desireDece Numeric(6,2) not null,
    spaceBetween Numeric(6,2) not null,
    alfa Numeric(6,2) not null,
    beit Numeric(6,2) not null,
    constraint PK_DRIVEFOLLOWEDMODELPARAM primary key (NetId, modelParamID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE ChangeLaneModelParam (
    NetId Bigint not null,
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
    constraint PK_CHANGELANEMODELPARAM primary key (NetId, modelParamID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE SimulateConfiguration (
    NetId Bigint not null,
    simuTimeInterval INTEGER not null,
    recordTrace Char(1) not null default 'F',
    vehiCollectDataInterval INTEGER not null default 0,
    vehiQueueDataInterval INTEGER not null default 0,
    vehiTravelDataInterval INTEGER not null default 0,
    acceMultiples INTEGER not null default 1,
    simuAccuracy INTEGER not null default 20,
    randSeed INTEGER not null default 0,
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE VehicleType (
    NetId Bigint not null,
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
    constraint PK_VEHICLETYPE primary key (NetId, vehicleTypeCode),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE LinkType (
    NetId Bigint not null,
    linkTypeID Bigint not null,
    typeName Varchar(32) not null,
    trafficCapacity INTEGER not null,
    trafficSpeed Numeric(6,2) not null,
    limitSpeed Numeric(6,2) not null,
    minSpeed Numeric(6,2) not null,
    desiredSpeed Numeric(6,2) null,
    constraint PK_LINKTYPE primary key (NetId, linkTypeID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE BusLine (
    NetId Bigint not null,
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
    constraint PK_BUSLINE primary key (NetId, busLineID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE ConnectorLimitVehicle (
    NetId Bigint not null,
    connID Bigint not null,
    vehicleTypeCode Bigint not null,
    constraint PK_CONNECTORLIMITVEHICLE primary key (NetId, vehicleTypeCode, connID),
    foreign key (NetId, connID) references Connector (NetId, connID) on update restrict on delete restrict,
    foreign key (NetId, vehicleTypeCode) references VehicleType (NetId, vehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE BusStation (
    NetId Bigint not null,
    busStationID Bigint not null,
    linkID Bigint not null,
    name Varchar(32) not null,
    laneNumber INTEGER not null,
    x Numeric(15,5) not null,
    y Numeric(15,5) not null,
    length Numeric(9,2) not null,
    type Varchar(32) not null,
    constraint PK_BUSSTATION primary key (NetId, busStationID),
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE BusLineRoad (
    NetId Bigint not null,
    busLineID Bigint not null,
    roadID Bigint not null,
    serialNumber INTEGER not null,
    constraint PK_BUSLINEROAD primary key (NetId, busLineID, roadID, serialNumber),
    foreign key (NetId, busLineID) references BusLine (NetId, busLineID) on update restrict on delete restrict
);

CREATE TABLE BusStationLine (
    NetId Bigint not null,
    stationLineID Bigint not null,
    busStationID Bigint not null,
    busLineID Bigint not null,
    parkingTime INTEGER not null,
    getOnTimePerson Numeric(6,2) not null,
    getOutTimePerson Numeric(6,2) not null,
    leavingPercent Numeric(6,2) not null,
    constraint PK_BUSSTATIONLINE primary key (NetId, stationLineID),
    foreign key (NetId, busStationID) references BusStation (NetId, busStationID) on update restrict on delete restrict,
    foreign key (NetId, busLineID) references BusLine (NetId, busLineID) on update restrict on delete restrict
);

CREATE TABLE BusStationPassengerArriving (
    NetId Bigint not null,
    passengerArrivingID Bigint not null,
    stationLineID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    passengerCount INTEGER not null,
    constraint PK_BUSSTATIONPASSENGERARRIVING primary key (NetId, passengerArrivingID),
    foreign key (NetId, stationLineID) references BusStationLine (NetId, stationLineID) on update restrict on delete restrict
);

CREATE TABLE DecisionPoint (
    NetId Bigint not null,
    deciPointID Bigint not null,
    linkID Bigint not null,
    deciPointName Varchar(32) null,
    X Numeric(15,5) not null,
    Y Numeric(15,5) not null,
    Z Numeric(15,5) not null,
    constraint PK_DECISIONPOINT primary key (NetId, deciPointID),
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE DeparturePoint (
    NetId Bigint not null,
    departurePointID Bigint not null,
    linkID Bigint not null,
    name Varchar(32) not null,
    constraint PK_DEPARTUREPOINT primary key (NetId, departurePointID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict,
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE IDGenerater (
    NetId Bigint not null,
    TableName Varchar(64) not null,
    ID Bigint not null,
    constraint PK_IDGENERATER primary key (NetId, TableName),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE Lane (
    NetId Bigint not null,
    laneID Bigint not null,
    linkID Bigint not null,
    serialNumber Numeric(3) not null,
    width Numeric(6,2) not null,
    expectTravelDirection Varchar(32) null,
    actionType Varchar(32) null,
    centerLinePointsJson Varchar(102400) null,
    leftBreakPointsJson Varchar(102400) null,
    rightBreakPointsJson Varchar(102400) null,
    otherAttrsJson Varchar(102400) null,
    constraint PK_LANE primary key (NetId, laneID),
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE LinkFenceMiddle (
    NetId Bigint not null,
    linkID1 Bigint not null,
    linkID2 Bigint not null,
    constraint PK_LINKFENCEMIDDLE primary key (NetId, linkID1, linkID2),
    foreign key (NetId, linkID1) references Link (NetId, linkID) on update restrict on delete restrict,
    foreign key (NetId, linkID2) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE LinkLimitVehicle (
    NetId Bigint not null,
    linkID Bigint not null,
    vehicleTypeCode Bigint not null,
    constraint PK_LINKLIMITVEHICLE primary key (NetId, linkID, vehicleTypeCode),
    foreign key (NetId, vehicleTypeCode) references VehicleType (NetId, vehicleTypeCode) on update restrict on delete restrict,
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict
);

CREATE TABLE LinkVertex (
    NetId Bigint not null,
    linkID Bigint not null,
    vertexID Bigint not null,
    num Numeric(6) not null,
    constraint PK_LINKVERTEX primary key (NetId, linkID, vertexID, num),
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict,
    foreign key (NetId, vertexID) references Vertex (NetId, vertexID) on update restrict on delete restrict
);

CREATE TABLE Logger (
    NetId Bigint not null,
    logID Bigint not null,
    appVersionName Varchar(32) not null,
    appVersionDate Varchar(32) not null,
    pluginUuid Varchar(256) null,
    pluginName Varchar(32) null,
    pluginFileName Varchar(64) null,
    pluginVersion Varchar(32) null,
    operation Varchar(256) not null,
    operDate Char(14) not null,
    constraint PK_LOGGER primary key (NetId, logID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE Node (
    NetId Bigint not null,
    nodeID Bigint not null,
    vertexID Bigint not null,
    nodeName Varchar(32) null,
    constraint PK_NODE primary key (NetId, nodeID),
    foreign key (NetId, vertexID) references Vertex (NetId, vertexID) on update restrict on delete restrict
);

CREATE TABLE Passenger (
    NetId Bigint not null,
    PassengerID Bigint not null,
    stationLineID Bigint not null,
    arrivingTime Bigint not null,
    constraint PK_PASSENGER primary key (NetId, PassengerID),
    foreign key (NetId, stationLineID) references BusStationLine (NetId, stationLineID) on update restrict on delete restrict
);

CREATE TABLE ReduceSpeedArea (
    NetId Bigint not null,
    reduceSpeedAreaID Bigint not null,
    name Varchar(32) not null,
    location Numeric(9,2) not null,
    areaLength Numeric(9,2) not null,
    roadID Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_REDUCESPEEDAREA primary key (NetId, reduceSpeedAreaID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE ReduceSpeedInterval (
    NetId Bigint not null,
    intervalID Bigint not null,
    reduceSpeedAreaID Bigint not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    constraint PK_REDUCESPEEDINTERVAL primary key (NetId, intervalID),
    foreign key (NetId, reduceSpeedAreaID) references ReduceSpeedArea (NetId, reduceSpeedAreaID) on update restrict on delete restrict
);

CREATE TABLE Routing (
    NetId Bigint not null,
    routingID Bigint not null,
    deciPointID Bigint not null,
    routingName Varchar(32) null,
    proportion Numeric(6,2) null,
    constraint PK_ROUTING primary key (NetId, routingID),
    foreign key (NetId, deciPointID) references DecisionPoint (NetId, deciPointID) on update restrict on delete restrict
);

CREATE TABLE RoutingFLowRatio (
    NetId Bigint not null,
    RoutingFLowRatioID Bigint not null,
    routingID Bigint not null,
    startDateTime INTEGER not null,
    endDateTime INTEGER not null,
    ratio Numeric(9,2) not null,
    constraint PK_ROUTINGFLOWRATIO primary key (NetId, RoutingFLowRatioID),
    foreign key (NetId, routingID) references Routing (NetId, routingID) on update restrict on delete restrict
);

CREATE TABLE RoutingLaneConnector (
    NetId Bigint not null,
    routingID Bigint not null,
    connID Bigint not null,
    laneID1 Bigint not null,
    laneID2 Bigint not null,
    constraint PK_ROUTINGLANECONNECTOR primary key (NetId, routingID, connID, laneID1, laneID2),
    foreign key (NetId, laneID1) references Lane (NetId, laneID) on update restrict on delete restrict,
    foreign key (NetId, laneID2) references Lane (NetId, laneID) on update restrict on delete restrict,
    foreign key (NetId, routingID) references Routing (NetId, routingID) on update restrict on delete restrict,
    foreign key (NetId, connID) references Connector (NetId, connID) on update restrict on delete restrict
);

CREATE TABLE SignalGroup (
    NetId Bigint not null,
    signalGroupID Bigint not null,
    name Varchar(32) not null,
    timeLength INTEGER not null,
    startTime Bigint not null,
    endTime Bigint not null,
    constraint PK_SIGNALGROUP primary key (NetId, signalGroupID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE SignalPhase (
    NetId Bigint not null,
    signalPhaseID Bigint not null,
    signalGroupID Bigint not null,
    serialNumber INTEGER not null,
    name Varchar(32) not null,
    constraint PK_SIGNALPHASE primary key (NetId, signalPhaseID),
    foreign key (NetId, signalGroupID) references SignalGroup (NetId, signalGroupID) on update restrict on delete restrict
);

CREATE TABLE SignalLamp (
    NetId Bigint not null,
    signalLampID Bigint not null,
    signalPhaseID Bigint not null,
    name Varchar(32) not null,
    laneID Bigint not null,
    toLaneID Bigint null,
    x Numeric(12,2) not null,
    y Numeric(12,2) not null,
    z Numeric(12,2) not null,
    constraint PK_SIGNALLAMP primary key (NetId, signalLampID),
    foreign key (NetId, laneID) references Lane (NetId, laneID) on update restrict on delete restrict,
    foreign key (NetId, signalPhaseID) references SignalPhase (NetId, signalPhaseID) on update restrict on delete restrict
);

CREATE TABLE SignalColor (
    NetId Bigint not null,
    signalPhaseID Bigint not null,
    serialNumber INTEGER not null,
    color Varchar(32) not null,
    timeLength INTEGER not null,
    foreign key (NetId, signalPhaseID) references SignalPhase (NetId, signalPhaseID) on update restrict on delete restrict
);

CREATE TABLE VehicleConsDetail (
    NetId Bigint not null,
    vehicleConsCode Bigint not null,
    vehicleTypeCode Bigint not null,
    proportion Numeric(6,2) not null,
    constraint PK_VEHICLECONSDETAIL primary key (NetId, vehicleTypeCode, vehicleConsCode),
    foreign key (NetId, vehicleConsCode) references VehicleConstitutent (NetId, vehicleConsCode) on update restrict on delete restrict,
    foreign key (NetId, vehicleTypeCode) references VehicleType (NetId, vehicleTypeCode) on update restrict on delete restrict
);

CREATE TABLE VehicleConstitutent (
    NetId Bigint not null,
    vehicleConsCode Bigint not null,
    name Varchar(32) not null,
    IsDefault Char(1) not null,
    constraint PK_VEHICLECONSTITUTENT primary key (NetId, vehicleConsCode),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE VehicleDetector (
    NetId Bigint not null,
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
    constraint PK_VEHICLEDETECTOR primary key (NetId, vehicleDetectorId),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict,
    foreign key (NetId, signalGroupID) references SignalGroup (NetId, signalGroupID) on update restrict on delete restrict
);

CREATE TABLE VehicleDrivInfoCollecter (
    NetId Bigint not null,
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
    constraint PK_VEHICLEDRIVINFOCOLLECTER primary key (NetId, collecterID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE VehicleQueueCounter (
    NetId Bigint not null,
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
    constraint PK_VEHICLEQUEUECOUNTER primary key (NetId, QueueCounterID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE VehicleTravelDetector (
    NetId Bigint not null,
    detectorId Bigint not null,
    name Varchar(32) not null,
    startRoadId Bigint not null,
    start_laneNumber INTEGER null,
    start_toLaneNumber Integer null,
    startDist Numeric(9,2) not null,
    startX Numeric(15,5) not null,
    startY Numeric(15,5) not null,
    teminalRoadId Bigint not null,
    teminal_laneNumber INTEGER null,
    teminal_toLaneNumber INTEGER null,
    teminalDist Numeric(9,2) not null,
    teminalX Numeric(15,5) not null,
    teminalY Numeric(15,5) not null,
    startTime INTEGER not null,
    endTime INTEGER not null,
    dataInterval INTEGER not null,
    shortestDistance Numeric(12,2) not null,
    constraint PK_VEHICLETRAVELDETECTOR primary key (NetId, detectorId),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE Vertex (
    NetId Bigint not null,
    vertexID Bigint not null,
    x Numeric(15,5) not null,
    y Numeric(15,5) not null,
    z Numeric(15,5) not null,
    constraint PK_VERTEX primary key (NetId, vertexID),
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE DepartureInterval (
    NetId Bigint not null,
    departureIntervalD Bigint not null,
    departurePointID Bigint not null,
    interval INTEGER not null,
    vehiCount INTEGER not null,
    vehiCons INTEGER not null,
    constraint PK_DEPARTUREINTERVAL primary key (NetId, departureIntervalD),
    foreign key (NetId, departurePointID) references DeparturePoint (NetId, departurePointID) on update restrict on delete restrict
);

CREATE TABLE DetectorVehiType (
    NetId Bigint not null,
    vehicleDetectorId Bigint not null,
    vehicleTypeCode Bigint not null,
    constraint PK_DETECTORVEHITYPE primary key (NetId, vehicleDetectorId, vehicleTypeCode),
    foreign key (NetId, vehicleTypeCode) references VehicleType (NetId, vehicleTypeCode) on update restrict on delete restrict,
    foreign key (NetId, vehicleDetectorId) references VehicleDetector (NetId, vehicleDetectorId) on update restrict on delete restrict
);

CREATE TABLE GuideArrow (
    NetId Bigint not null,
    guideArrowId Bigint not null,
    laneID Bigint not null,
    length Numeric(6,2) not null,
    distToTerminal Numeric(6,2) not null,
    arrowType INTEGER not null,
    constraint PK_GUIDEARROW primary key (NetId, guideArrowId),
    foreign key (NetId, laneID) references Lane (NetId, laneID) on update restrict on delete restrict
);

CREATE TABLE LaneConnector (
    NetId Bigint not null,
    laneConnId Bigint not null,
    connID Bigint not null,
    startLaneID Bigint not null,
    endLaneID Bigint null,
    weight INTEGER null,
    centerLinePointsJson Varchar(102400) null,
    leftBreakPointsJson Varchar(102400) null,
    rightBreakPointsJson Varchar(102400) null,
    otherAttrsJson Varchar(102400) null,
    constraint PK_LANECONNECTOR primary key (NetId, laneConnId),
    foreign key (NetId, connID) references Connector (NetId, connID) on update restrict on delete restrict,
    foreign key (NetId, startLaneID) references Lane (NetId, laneID) on update restrict on delete restrict,
    foreign key (NetId, endLaneID) references Lane (NetId, laneID) on update restrict on delete restrict
);

CREATE TABLE LaneLimitVehicle (
    NetId Bigint not null,
    laneID Bigint not null,
    vehicleTypeCode Bigint not null,
    constraint PK_LANELIMITVEHICLE primary key (NetId, laneID, vehicleTypeCode),
    foreign key (NetId, vehicleTypeCode) references VehicleType (NetId, vehicleTypeCode) on update restrict on delete restrict,
    foreign key (NetId, laneID) references Lane (NetId, laneID) on update restrict on delete restrict
);

CREATE TABLE RoutingLink (
    NetId Bigint not null,
    routingID Bigint not null,
    linkID Bigint not null,
    num1 INTEGER not null,
    num2 INTEGER not null,
    constraint PK_ROUTINGLINK primary key (routingID, NetId, linkID, num1),
    foreign key (NetId, linkID) references Link (NetId, linkID) on update restrict on delete restrict,
    foreign key (NetId, routingID) references Routing (NetId, routingID) on update restrict on delete restrict
);

CREATE TABLE ReduceSpeedVehiType (
    NetId Bigint not null,
    reduceSpeedAreaID Bigint not null,
    vehicleTypeCode Bigint not null,
    avgSpeed Numeric(6,2) null,
    speedSD Numeric(6,2) null,
    constraint PK_REDUCESPEEDVEHITYPE primary key (NetId, reduceSpeedAreaID, vehicleTypeCode),
    foreign key (NetId, vehicleTypeCode) references VehicleConstitutent (NetId, vehicleConsCode) on update restrict on delete restrict,
    foreign key (NetId, reduceSpeedAreaID) references ReduceSpeedArea (NetId, reduceSpeedAreaID) on update restrict on delete restrict
);

CREATE TABLE Net (
    NetId Bigint not null,
    name Varchar(128) not null,
    sourceUrl Varchar(256) null,
    sourceType Varchar(64) not null,
    backgroundUrl Varchar(256) null,
    centerX Numeric(12,6) not null,
    centerY Numeric(12,6) not null,
    caption Varchar(10240) null,
    otherAttrsJson Varchar(102400) null,
    isDefault Varchar(1) not null,
    constraint PK_NET primary key (NetId)
);

CREATE TABLE AccidentZone (
    netId Bigint not null,
    accidentZoneId Bigint not null,
    name Varchar(32) not null,
    location Float not null,
    zoneLength Float not null,
    roadId Bigint not null,
    roadType Varchar(32) not null,
    constraint PK_ACCIDENTZONE primary key (netId, accidentZoneId)
);

CREATE TABLE AccidentZoneWithLane (
    netId Bigint not null,
    accidentZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_ACCIDENTZONEWITHLANE primary key (netId, accidentZoneId, laneNumber, toLaneNumber),
    foreign key (netId, accidentZoneId) references AccidentZone (netId, accidentZoneId) on update restrict on delete restrict
);

CREATE TABLE AccidentZoneInterval (
    netId Bigint not null,
    intervalID Bigint not null,
    accidentZoneID Bigint not null,
    startTime Bigint not null,
    endTime Bigint not null,
    zoneLength Numeric(9, 3) not null,
    location Numeric(9, 3) not null,
    limitedSpeed Numeric(9, 2) not null,
    controlLength Numeric(9, 2) not null,
    lAccidentZoneWithLaneNumber TEXT not null,
    constraint PK_ACCIDENTZONEINTERVAL primary key (netId, intervalID),
    foreign key (netId, accidentZoneID) references AccidentZone (netId, accidentZoneId) on update restrict on delete restrict
);

CREATE TABLE RoadWorkZone (
    netId not null,
    roadWorkZoneId BIGINT not null,
    name VARCHAR(32) not null,
    location Numeric(12, 2) not null,
    zoneLength Numeric(12, 2) not null,
    limitSpeed Numeric(12, 2) not null,
    roadID BIGINT not null,
    roadName VARCHAR(32) not null,
    roadType VARCHAR(32) not null,
    constraint PK_ROADWORKZONE primary key (netId, roadWorkZoneId)
);

CREATE TABLE RoadWorkZoneWithLane (
    netId not null,
    roadWorkZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_ROADWORKZONEWITHLANE primary key (netId, roadWorkZoneId, laneNumber, toLaneNumber),
    foreign key (netId, roadWorkZoneId) references RoadWorkZone (netId, roadWorkZoneId) on update restrict on delete restrict
);

CREATE TABLE Link (
    NetId Bigint not null,
    linkID Bigint not null,
    StartNodeID Bigint not null,
    EndNodeID Bigint not null,
    linkName Varchar(256) null,
    roadId Bigint not null,
    laneNumber Numeric(3) not null,
    laneWidth Numeric(6,2) not null,
    laneColor Varchar(32) not null,
    linkType Varchar(32) not null,
    length Numeric(9,2) not null,
    curvature Numeric(4,2) null,
    nonLinearCoefficient Numeric(4,2) null,
    linkSaturationFlow Numeric(6) null,
    linkTrafficFlow Numeric(6) null,
    desiredSpeed Numeric(6,2) not null,
    limitSpeed Numeric(6,2) null,
    minSpeed Numeric(6,2) not null,
    addValue Numeric(6,2) null,
    centerLinePointsJson Varchar(102400) null,
    leftBreakPointsJson Varchar(102400) null,
    rightBreakPointsJson Varchar(102400) null,
    otherAttrsJson Varchar(102400) null,
    constraint PK_LINK primary key (NetId, linkID),
    foreign key (NetId, StartNodeID) references Node (NetId, nodeID) on update restrict on delete restrict,
    foreign key (NetId, EndNodeID) references Node (NetId, nodeID) on update restrict on delete restrict,
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE Connector (
    NetId Bigint not null,
    connID Bigint not null,
    StartlinkID Bigint not null,
    EndlinkID Bigint not null,
    connName Varchar(256) not null,
    roadId Bigint not null,
    length Numeric(9,2) null,
    curvature Numeric(4,2) null,
    nonLinearCoefficient Numeric(4,2) null,
    color Varchar(32) null,
    desiredSpeed Numeric(6,2) not null,
    limitSpeed Numeric(6,2) null,
    leftBreakPointsJson Varchar(102400) null,
    rightBreakPointsJson Varchar(102400) null,
    otherAttrsJson Varchar(102400) null,
    constraint PK_CONNECTOR primary key (NetId, connID),
    foreign key (NetId, StartlinkID) references Link (NetId, linkID) on update restrict on delete restrict,
    foreign key (NetId, EndlinkID) references Link (NetId, linkID) on update restrict on delete restrict,
    foreign key (NetId) references Net (NetId) on update restrict on delete restrict
);

CREATE TABLE V2xConfig (
    netId Bigint not null,
    v2xConfigId Bigint not null,
    param Varchar(32) not null,
    description Varchar(128) not null,
    value Varchar(32) not null,
    constraint PK_V2XCONFIG primary key (netId, v2xConfigId)
);

CREATE TABLE LimitedZone (
    NetId Bigint not null,
    limitedZoneId Bigint not null,
    name Varchar(32) not null,
    location Float not null,
    zoneLength Float not null,
    limitSpeed Float not null,
    roadId Bigint not null,
    roadType Varchar(32) not null,
    constraint PK_LIMITEDZONE primary key (NetId, limitedZoneId)
);

CREATE TABLE LimitedZoneWithLane (
    NetId Bigint not null,
    limitedZoneId Bigint not null,
    laneNumber INTEGER not null,
    toLaneNumber INTEGER not null,
    constraint PK_LIMITEDZONEWITHLANE primary key (NetId, limitedZoneId, laneNumber, toLaneNumber),
    foreign key (NetId, limitedZoneId) references LimitedZone (NetId, limitedZoneId) on update restrict on delete restrict
);

CREATE TABLE Reconstruction (
    NetId BIGINT not null,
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
    constraint PK_RECONSTRUCTION primary key (NetId, reconstructionId),
    foreign key (NetId, limitedZoneId) references LimitedZone (NetId, limitedZoneId) on update restrict on delete restrict,
    foreign key (NetId, roadWorkZoneId) references RoadWorkZone (netId, roadWorkZoneId) on update restrict on delete restrict
);

CREATE TABLE PassagewayLanePoint (
    NetId Bigint not null,
    passagewayLanePointId Bigint not null,
    reconstructionId Bigint not null,
    laneId Bigint not null,
    status INTEGER not null,
    x Numeric(12, 3) not null,
    y Numeric(12, 3) not null,
    z Numeric(12, 3) not null,
    number INTEGER not null,
    constraint PK_PASSAGEWAYLANEPOINT primary key (NetId, passagewayLanePointId),
    foreign key (NetId, laneId) references Lane (NetId, laneID) on update restrict on delete restrict,
    foreign key (NetId, reconstructionId) references Reconstruction (NetId, reconstructionId) on update restrict on delete restrict
);

-- Look-up indexes of the loader: a link's lanes and a connector's lane connectors are read
-- by their owner's id within a network (without them every read scans).
CREATE INDEX IF NOT EXISTS IX_LANE_NET_LINKID ON Lane (NetId, LinkID);
CREATE INDEX IF NOT EXISTS IX_LANECONNECTOR_NET_CONNID ON LaneConnector (NetId, connID);
