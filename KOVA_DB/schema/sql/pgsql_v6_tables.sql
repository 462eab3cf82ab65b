-- Tables of a multi-network database (schema version 6) on a PostgreSQL server.
-- The same tables and columns as a version-6 network file after its upgrade on open; every table
-- carries the network id and every key begins with it. Identifiers are unquoted (folded to lower case).
-- Numbers are stored as double precision so that values round-trip as the records hold them, texts
-- without a length limit; no foreign keys are declared, as the network files never enforce theirs.
-- Flags that the writers bind as booleans are boolean columns here (the server does not turn a
-- boolean into an integer); they read back as true or false.

CREATE TABLE DbVersion (
    versionId bigint not null,
    appVersion varchar not null,
    updateContent varchar not null,
    updateSql text not null,
    updateDate varchar not null,
    constraint pk_dbversion primary key (versionId)
);

CREATE TABLE Configuration (
    NetId bigint not null,
    sceneWidth double precision,
    sceneHeight double precision,
    scale double precision not null,
    backgroundMap text,
    showBackgroundMap char(1),
    showGrid char(1),
    saveDate timestamp,
    scaleFactor double precision not null default 1.0
);

CREATE TABLE VehicleTraceOption (
    NetId bigint not null,
    recordTrace char(1) not null,
    startTime char(1) not null,
    endTime char(1) not null,
    acce char(1) not null,
    timeIntervalToFront char(1) not null,
    distToFront char(1) not null,
    timeInterval char(1) not null,
    distance char(1) not null,
    delay char(1) not null,
    roadId char(1) not null,
    laneIdOrNumber char(1) not null,
    linkOrConnector char(1) not null,
    vehiIdFront char(1) not null,
    vehiSpeedFront char(1) not null
);

CREATE TABLE DriveFollowedModelParam (
    NetId bigint not null,
    modelParamID bigint not null,
    maxAcce double precision not null,
    safeTimeInterval double precision not null,
    desireDece double precision not null,
    spaceBetween double precision not null,
    alfa double precision not null,
    beit double precision not null,
    constraint pk_drivefollowedmodelparam primary key (NetId, modelParamID)
);

CREATE TABLE DriveFollowedModelParamOVM (
    NetId bigint not null,
    modelParamID bigint not null,
    hc double precision not null,
    alpha double precision not null,
    constraint pk_drivefollowedmodelparamovm primary key (NetId, modelParamID)
);

CREATE TABLE DriveFollowedModelParamWiedemann74 (
    NetId bigint not null,
    modelParamID bigint not null,
    AXAdd double precision not null,
    AXMult double precision not null,
    BXAdd double precision not null,
    BXMult double precision not null,
    EXAdd double precision not null,
    EXMult double precision not null,
    OPDVAdd double precision not null,
    OPDVMult double precision not null,
    CX double precision not null,
    BNULLMult double precision not null,
    BMAXadd double precision not null,
    BMINadd double precision not null,
    constraint pk_drivefollowedmodelparamwiedemann74 primary key (NetId, modelParamID)
);

CREATE TABLE DriveFollowedModelParamWiedemann99 (
    NetId bigint not null,
    modelParamID bigint not null,
    CC0 double precision not null,
    CC1 double precision not null,
    CC2 double precision not null,
    CC3 double precision not null,
    CC4 double precision not null,
    CC5 double precision not null,
    CC6 double precision not null,
    BNULLmult double precision not null,
    BMAXadd double precision not null,
    BMINadd double precision not null,
    constraint pk_drivefollowedmodelparamwiedemann99 primary key (NetId, modelParamID)
);

CREATE TABLE ChangeLaneModelParam (
    NetId bigint not null,
    modelParamID bigint not null,
    headBeit0 double precision not null,
    headBeit1Coef double precision not null,
    headBeit2Coef double precision not null,
    headBeit3Coef double precision not null,
    headBeit4Coef double precision not null,
    headRandParam double precision not null,
    headDistParam double precision not null,
    lagBeit0 double precision not null,
    lagBeit1Coef double precision not null,
    lagBeit2Coef double precision not null,
    lagBeit3Coef double precision not null,
    lagBeit4Coef double precision not null,
    lagRandParam double precision not null,
    lagDistParam double precision not null,
    constraint pk_changelanemodelparam primary key (NetId, modelParamID)
);

CREATE TABLE SimulateConfiguration (
    NetId bigint not null,
    simuTimeInterval integer not null,
    recordTrace char(1) not null default 'F',
    recordPedestrianTrace integer not null default 0,
    vehiCollectDataInterval integer not null default 0,
    vehiQueueDataInterval integer not null default 0,
    vehiTravelDataInterval integer not null default 0,
    acceMultiples integer not null default 1,
    simuAccuracy integer not null default 20,
    randSeed integer not null default 0
);

CREATE TABLE VehicleType (
    NetId bigint not null,
    vehicleTypeCode bigint not null,
    vehicleTypeName varchar not null,
    Length double precision,
    lengthSD double precision,
    width double precision,
    widthSD double precision,
    avgSpeed double precision,
    speedSD double precision,
    maxSpeed double precision,
    avgAcce double precision,
    acceSD double precision,
    maxAcce double precision,
    avgDece double precision,
    deceSD double precision,
    maxDece double precision,
    commercialVehicle integer default 0,
    maxPassengerCapacity integer default 1,
    constraint pk_vehicletype primary key (NetId, vehicleTypeCode)
);

CREATE TABLE LinkType (
    NetId bigint not null,
    linkTypeID bigint not null,
    typeName varchar not null,
    trafficCapacity integer not null,
    trafficSpeed double precision not null,
    limitSpeed double precision not null,
    minSpeed double precision not null,
    desiredSpeed double precision,
    constraint pk_linktype primary key (NetId, linkTypeID)
);

CREATE TABLE BusLine (
    NetId bigint not null,
    busLineID bigint not null,
    name varchar not null,
    length double precision,
    dischargeFreq integer not null,
    dischargeStartTime integer not null,
    dischargeEndTime integer not null,
    startX double precision not null,
    startY double precision not null,
    endX double precision not null,
    endY double precision not null,
    desirSpeed double precision not null,
    speedSD double precision not null,
    passCountAtStartTime integer not null,
    constraint pk_busline primary key (NetId, busLineID)
);

CREATE TABLE ConnectorLimitVehicle (
    NetId bigint not null,
    connID bigint not null,
    vehicleTypeCode bigint not null,
    constraint pk_connectorlimitvehicle primary key (NetId, vehicleTypeCode, connID)
);

CREATE TABLE BusStation (
    NetId bigint not null,
    busStationID bigint not null,
    linkID bigint not null,
    name varchar not null,
    laneNumber integer not null,
    x double precision not null,
    y double precision not null,
    length double precision not null,
    type varchar not null,
    constraint pk_busstation primary key (NetId, busStationID)
);

CREATE TABLE BusLineRoad (
    NetId bigint not null,
    busLineID bigint not null,
    roadID bigint not null,
    serialNumber integer not null,
    constraint pk_buslineroad primary key (NetId, busLineID, roadID, serialNumber)
);

CREATE TABLE BusStationLine (
    NetId bigint not null,
    stationLineID bigint not null,
    busStationID bigint not null,
    busLineID bigint not null,
    parkingTime integer not null,
    getOnTimePerson double precision not null,
    getOutTimePerson double precision not null,
    leavingPercent double precision not null,
    constraint pk_busstationline primary key (NetId, stationLineID)
);

CREATE TABLE BusStationPassengerArriving (
    NetId bigint not null,
    passengerArrivingID bigint not null,
    stationLineID bigint not null,
    startTime bigint not null,
    endTime bigint not null,
    passengerCount integer not null,
    constraint pk_busstationpassengerarriving primary key (NetId, passengerArrivingID)
);

CREATE TABLE DecisionPoint (
    NetId bigint not null,
    deciPointID bigint not null,
    linkID bigint not null,
    deciPointName varchar,
    X double precision not null,
    Y double precision not null,
    Z double precision not null,
    constraint pk_decisionpoint primary key (NetId, deciPointID)
);

CREATE TABLE DeparturePoint (
    NetId bigint not null,
    departurePointID bigint not null,
    linkID bigint not null,
    name varchar not null,
    constraint pk_departurepoint primary key (NetId, departurePointID)
);

CREATE TABLE IDGenerater (
    NetId bigint not null,
    TableName varchar not null,
    ID bigint not null,
    constraint pk_idgenerater primary key (NetId, TableName)
);

CREATE TABLE Lane (
    NetId bigint not null,
    laneID bigint not null,
    linkID bigint not null,
    serialNumber double precision not null,
    width double precision not null,
    expectTravelDirection varchar,
    actionType varchar,
    centerLinePointsJson text,
    leftBreakPointsJson text,
    rightBreakPointsJson text,
    otherAttrsJson text,
    emergencyLane integer default 0,
    constraint pk_lane primary key (NetId, laneID)
);

CREATE TABLE LinkFenceMiddle (
    NetId bigint not null,
    linkID1 bigint not null,
    linkID2 bigint not null,
    constraint pk_linkfencemiddle primary key (NetId, linkID1, linkID2)
);

CREATE TABLE LinkLimitVehicle (
    NetId bigint not null,
    linkID bigint not null,
    vehicleTypeCode bigint not null,
    constraint pk_linklimitvehicle primary key (NetId, linkID, vehicleTypeCode)
);

CREATE TABLE LinkVertex (
    NetId bigint not null,
    linkID bigint not null,
    vertexID bigint not null,
    num double precision not null,
    constraint pk_linkvertex primary key (NetId, linkID, vertexID, num)
);

CREATE TABLE Logger (
    NetId bigint not null,
    logID bigint not null,
    appVersionName varchar not null,
    appVersionDate varchar not null,
    pluginUuid varchar,
    pluginName varchar,
    pluginFileName varchar,
    pluginVersion varchar,
    operation varchar not null,
    operDate varchar not null,
    constraint pk_logger primary key (NetId, logID)
);

CREATE TABLE Node (
    NetId bigint not null,
    nodeID bigint not null,
    vertexID bigint not null,
    nodeName varchar,
    constraint pk_node primary key (NetId, nodeID)
);

CREATE TABLE Passenger (
    NetId bigint not null,
    PassengerID bigint not null,
    stationLineID bigint not null,
    arrivingTime bigint not null,
    constraint pk_passenger primary key (NetId, PassengerID)
);

CREATE TABLE ReduceSpeedArea (
    NetId bigint not null,
    reduceSpeedAreaID bigint not null,
    name varchar not null,
    location double precision not null,
    areaLength double precision not null,
    roadID bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    constraint pk_reducespeedarea primary key (NetId, reduceSpeedAreaID)
);

CREATE TABLE ReduceSpeedInterval (
    NetId bigint not null,
    intervalID bigint not null,
    reduceSpeedAreaID bigint not null,
    startTime integer not null,
    endTime integer not null,
    constraint pk_reducespeedinterval primary key (NetId, intervalID)
);

CREATE TABLE Routing (
    NetId bigint not null,
    routingID bigint not null,
    deciPointID bigint not null,
    routingName varchar,
    proportion double precision,
    constraint pk_routing primary key (NetId, routingID)
);

CREATE TABLE RoutingFLowRatio (
    NetId bigint not null,
    RoutingFLowRatioID bigint not null,
    routingID bigint not null,
    startDateTime integer not null,
    endDateTime integer not null,
    ratio double precision not null,
    constraint pk_routingflowratio primary key (NetId, RoutingFLowRatioID)
);

CREATE TABLE RoutingLaneConnector (
    NetId bigint not null,
    routingID bigint not null,
    connID bigint not null,
    laneID1 bigint not null,
    laneID2 bigint not null,
    constraint pk_routinglaneconnector primary key (NetId, routingID, connID, laneID1, laneID2)
);

CREATE TABLE SignalGroup (
    NetId bigint not null,
    signalGroupID bigint not null,
    name varchar not null,
    timeLength integer not null,
    startTime bigint not null,
    endTime bigint not null,
    constraint pk_signalgroup primary key (NetId, signalGroupID)
);

CREATE TABLE SignalPhase (
    NetId bigint not null,
    signalPhaseID bigint not null,
    signalGroupID bigint not null,
    serialNumber integer not null,
    name varchar not null,
    constraint pk_signalphase primary key (NetId, signalPhaseID)
);

CREATE TABLE SignalLamp (
    NetId bigint not null,
    signalLampID bigint not null,
    signalPhaseID bigint not null,
    name varchar not null,
    laneID bigint not null,
    toLaneID bigint,
    x double precision not null,
    y double precision not null,
    z double precision not null,
    TrafficLightId integer,
    signalPhaseIDs varchar,
    constraint pk_signallamp primary key (NetId, signalLampID)
);

CREATE TABLE SignalColor (
    NetId bigint not null,
    signalPhaseID bigint not null,
    serialNumber integer not null,
    color varchar not null,
    timeLength integer not null
);

CREATE TABLE VehicleConsDetail (
    NetId bigint not null,
    vehicleConsCode bigint not null,
    vehicleTypeCode bigint not null,
    proportion double precision not null,
    constraint pk_vehicleconsdetail primary key (NetId, vehicleTypeCode, vehicleConsCode)
);

CREATE TABLE VehicleConstitutent (
    NetId bigint not null,
    vehicleConsCode bigint not null,
    name varchar not null,
    IsDefault char(1) not null,
    constraint pk_vehicleconstitutent primary key (NetId, vehicleConsCode)
);

CREATE TABLE VehicleDetector (
    NetId bigint not null,
    vehicleDetectorId bigint not null,
    signalGroupID bigint not null,
    name varchar not null,
    phaseNumber integer not null,
    roadId bigint not null,
    roadType varchar not null,
    laneNumber integer not null,
    toLaneNumber integer,
    length double precision not null,
    distToTerminal double precision not null,
    type varchar not null,
    maxGreen integer not null,
    constraint pk_vehicledetector primary key (NetId, vehicleDetectorId)
);

CREATE TABLE VehicleDrivInfoCollecter (
    NetId bigint not null,
    collecterID bigint not null,
    name varchar not null,
    roadID bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    x double precision not null,
    y double precision not null,
    z double precision not null,
    distance double precision,
    dataInterval integer not null,
    startTime integer not null,
    endTime integer not null,
    constraint pk_vehicledrivinfocollecter primary key (NetId, collecterID)
);

CREATE TABLE VehicleQueueCounter (
    NetId bigint not null,
    QueueCounterID bigint not null,
    name varchar not null,
    roadID bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    x double precision not null,
    y double precision not null,
    z double precision,
    speedLowLimit double precision not null,
    speedUpLimit double precision not null,
    maxDistInterval double precision not null,
    maxQueueLength double precision not null,
    startTime integer not null,
    endTime integer not null,
    distance double precision not null,
    dataInterval integer not null,
    countInterval integer not null,
    constraint pk_vehiclequeuecounter primary key (NetId, QueueCounterID)
);

CREATE TABLE VehicleTravelDetector (
    NetId bigint not null,
    detectorId bigint not null,
    name varchar not null,
    startRoadId bigint not null,
    start_laneNumber integer,
    start_toLaneNumber integer,
    startDist double precision not null,
    startX double precision not null,
    startY double precision not null,
    teminalRoadId bigint not null,
    teminal_laneNumber integer,
    teminal_toLaneNumber integer,
    teminalDist double precision not null,
    teminalX double precision not null,
    teminalY double precision not null,
    startTime integer not null,
    endTime integer not null,
    dataInterval integer not null,
    shortestDistance double precision not null,
    constraint pk_vehicletraveldetector primary key (NetId, detectorId)
);

CREATE TABLE Vertex (
    NetId bigint not null,
    vertexID bigint not null,
    x double precision not null,
    y double precision not null,
    z double precision not null,
    constraint pk_vertex primary key (NetId, vertexID)
);

CREATE TABLE DepartureInterval (
    NetId bigint not null,
    departureIntervalD bigint not null,
    departurePointID bigint not null,
    interval integer not null,
    vehiCount integer not null,
    vehiCons integer not null,
    constraint pk_departureinterval primary key (NetId, departureIntervalD)
);

CREATE TABLE DetectorVehiType (
    NetId bigint not null,
    vehicleDetectorId bigint not null,
    vehicleTypeCode bigint not null,
    constraint pk_detectorvehitype primary key (NetId, vehicleDetectorId, vehicleTypeCode)
);

CREATE TABLE GuideArrow (
    NetId bigint not null,
    guideArrowId bigint not null,
    laneID bigint not null,
    length double precision not null,
    distToTerminal double precision not null,
    arrowType integer not null,
    constraint pk_guidearrow primary key (NetId, guideArrowId)
);

CREATE TABLE LaneConnector (
    NetId bigint not null,
    laneConnId bigint not null,
    connID bigint not null,
    startLaneID bigint not null,
    endLaneID bigint,
    weight integer,
    centerLinePointsJson text,
    leftBreakPointsJson text,
    rightBreakPointsJson text,
    otherAttrsJson text,
    constraint pk_laneconnector primary key (NetId, laneConnId)
);

CREATE TABLE LaneLimitVehicle (
    NetId bigint not null,
    laneID bigint not null,
    vehicleTypeCode bigint not null,
    constraint pk_lanelimitvehicle primary key (NetId, laneID, vehicleTypeCode)
);

CREATE TABLE RoutingLink (
    NetId bigint not null,
    routingID bigint not null,
    linkID bigint not null,
    num1 integer not null,
    num2 integer not null,
    constraint pk_routinglink primary key (routingID, NetId, linkID, num1)
);

CREATE TABLE ReduceSpeedVehiType (
    NetId bigint not null,
    reduceSpeedVehiTypeId bigint not null,
    reduceSpeedAreaID bigint not null,
    vehicleTypeCode bigint not null,
    avgSpeed double precision,
    speedSD double precision,
    reduceSpeedIntervalId bigint not null default 0,
    constraint pk_reducespeedvehitype primary key (NetId, reduceSpeedVehiTypeId)
);

CREATE TABLE Net (
    NetId bigint not null,
    name varchar not null,
    sourceUrl varchar,
    sourceType varchar not null,
    backgroundUrl varchar,
    centerX double precision not null,
    centerY double precision not null,
    caption varchar,
    otherAttrsJson text,
    isDefault varchar not null,
    constraint pk_net primary key (NetId)
);

CREATE TABLE AccidentZone (
    netId bigint not null,
    accidentZoneId bigint not null,
    name varchar not null,
    location double precision not null,
    zoneLength double precision not null,
    roadId bigint not null,
    roadType varchar not null,
    duration bigint not null default 0,
    startTime bigint not null default 0,
    limitedSpeed double precision not null default 20.0,
    controlLength double precision not null default 50.0,
    constraint pk_accidentzone primary key (netId, accidentZoneId)
);

CREATE TABLE AccidentZoneWithLane (
    netId bigint not null,
    accidentZoneId bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    constraint pk_accidentzonewithlane primary key (netId, accidentZoneId, laneNumber, toLaneNumber)
);

CREATE TABLE RoadWorkZone (
    netId bigint not null,
    roadWorkZoneId bigint not null,
    name varchar not null,
    location double precision not null,
    zoneLength double precision not null,
    limitSpeed double precision not null,
    roadID bigint not null,
    roadName varchar,
    roadType varchar not null,
    borrowed boolean not null default false,
    upCautionLength double precision not null default 0,
    upTransitionLength double precision not null default 0,
    upBufferLength double precision not null default 0,
    downTransitionLength double precision not null default 0,
    downTerminationLength double precision not null default 0,
    dispUpCautionLogo boolean not null default false,
    dispUpTransitionLogo boolean not null default false,
    dispBufferLogo boolean not null default false,
    dispDownTransitionLogo boolean not null default false,
    dispTerminationLogo boolean not null default false,
    duration bigint not null default 0,
    startTime bigint not null default 0,
    roadWorkZoneStartName varchar not null default 'roadWorkZoneStart',
    confluenceName varchar not null default 'leftConfluence',
    limitedSpeedName varchar not null default 'limitedSpeed40',
    driveName varchar not null default 'leftDrive',
    fenceName varchar not null default 'fence',
    roadWorkZoneEndName varchar not null default 'roadWorkZoneEnd',
    removeLimitedSpeedName varchar not null default 'removeLimited40',
    createCPUTime bigint not null default 0,
    constraint pk_roadworkzone primary key (netId, roadWorkZoneId)
);

CREATE TABLE RoadWorkZoneWithLane (
    netId bigint not null,
    roadWorkZoneId bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    constraint pk_roadworkzonewithlane primary key (netId, roadWorkZoneId, laneNumber, toLaneNumber)
);

CREATE TABLE Link (
    NetId bigint not null,
    linkID bigint not null,
    StartNodeID bigint not null,
    EndNodeID bigint not null,
    linkName varchar,
    roadId bigint not null,
    laneNumber double precision not null,
    laneWidth double precision not null,
    laneColor varchar not null,
    linkType varchar not null,
    length double precision not null,
    curvature double precision,
    nonLinearCoefficient double precision,
    linkSaturationFlow double precision,
    linkTrafficFlow double precision,
    desiredSpeed double precision not null,
    limitSpeed double precision,
    minSpeed double precision not null,
    addValue double precision,
    centerLinePointsJson text,
    leftBreakPointsJson text,
    rightBreakPointsJson text,
    otherAttrsJson text,
    autoZ varchar(8) default 'T',
    constraint pk_link primary key (NetId, linkID)
);

CREATE TABLE Connector (
    NetId bigint not null,
    connID bigint not null,
    StartlinkID bigint not null,
    EndlinkID bigint not null,
    connName varchar not null,
    roadId bigint not null,
    length double precision,
    curvature double precision,
    nonLinearCoefficient double precision,
    color varchar,
    desiredSpeed double precision not null,
    limitSpeed double precision,
    leftBreakPointsJson text,
    rightBreakPointsJson text,
    otherAttrsJson text,
    ext1 double precision default 0,
    ext2 double precision default 0,
    extSize bigint default 0,
    connAreaId bigint not null default 0,
    constraint pk_connector primary key (NetId, connID)
);

CREATE TABLE V2xConfig (
    netId bigint not null,
    v2xConfigId bigint not null,
    param varchar not null,
    description varchar not null,
    value varchar not null,
    constraint pk_v2xconfig primary key (netId, v2xConfigId)
);

CREATE TABLE LimitedZone (
    NetId bigint not null,
    limitedZoneId bigint not null,
    name varchar not null,
    location double precision not null,
    zoneLength double precision not null,
    limitSpeed double precision not null,
    roadId bigint not null,
    roadType varchar not null,
    constraint pk_limitedzone primary key (NetId, limitedZoneId)
);

CREATE TABLE LimitedZoneWithLane (
    NetId bigint not null,
    limitedZoneId bigint not null,
    laneNumber integer not null,
    toLaneNumber integer not null,
    constraint pk_limitedzonewithlane primary key (NetId, limitedZoneId, laneNumber, toLaneNumber)
);

CREATE TABLE Reconstruction (
    NetId bigint not null,
    reconstructionId bigint not null,
    roadWorkZoneId bigint not null,
    limitedZoneId bigint not null,
    passagewayLength double precision not null,
    R double precision not null,
    V double precision not null,
    phih double precision not null,
    ih double precision not null,
    Da double precision not null,
    Dn double precision not null,
    Dc double precision not null,
    length double precision not null,
    startDateTime bigint not null,
    endDateTime bigint not null,
    borrowedNum integer not null,
    constraint pk_reconstruction primary key (NetId, reconstructionId)
);

CREATE TABLE PassagewayLanePoint (
    NetId bigint not null,
    passagewayLanePointId bigint not null,
    reconstructionId bigint not null,
    laneId bigint not null,
    status integer not null,
    x double precision not null,
    y double precision not null,
    z double precision not null,
    number integer not null,
    constraint pk_passagewaylanepoint primary key (NetId, passagewayLanePointId)
);

CREATE TABLE ConnectorArea (
    connAreaId bigint not null,
    name varchar not null,
    netId bigint not null default 0,
    constraint pk_connectorarea primary key (netId, connAreaId)
);

CREATE TABLE LayerInfo (
    id bigint not null,
    name varchar,
    height double precision not null,
    visible boolean not null,
    locked boolean not null,
    netId bigint not null default 0,
    constraint pk_layerinfo primary key (netId, id)
);

CREATE TABLE NetDisplayConfig (
    backgroundmapposx double precision not null,
    backgroundmapposy double precision not null,
    centerx double precision not null,
    centery double precision,
    scale double precision not null,
    otherAttrsJson text not null,
    netId bigint not null default 0
);

CREATE TABLE Rsu (
    rsuID bigint not null,
    name varchar not null,
    roadID bigint not null,
    roadName varchar,
    roadType varchar not null,
    detectDist double precision not null,
    x double precision not null,
    y double precision not null,
    z double precision not null,
    angle double precision not null,
    netId bigint not null default 0,
    constraint pk_rsu primary key (netId, rsuID)
);

CREATE TABLE LaneLimitChange (
    id bigint not null,
    name varchar,
    laneId bigint not null,
    location double precision not null,
    length double precision not null,
    distToLeft double precision not null,
    distToRight double precision not null,
    allowForcedChange boolean not null,
    fullLane boolean not null,
    direction integer not null,
    netId bigint not null default 0
);

CREATE TABLE LaneLimitSpeed (
    id bigint not null,
    laneId bigint not null,
    maxSpeed double precision not null,
    minSpeed double precision not null,
    vehicleTypeCode integer not null,
    netId bigint not null default 0
);

CREATE TABLE AccidentZoneInterval (
    intervalID bigint not null,
    accidentZoneID bigint not null,
    startTime bigint not null,
    endTime bigint not null,
    zoneLength double precision not null,
    location double precision not null,
    limitedSpeed double precision not null,
    controlLength double precision not null,
    lAccidentZoneWithLaneNumber text not null,
    netId bigint not null default 0,
    constraint pk_accidentzoneinterval primary key (netId, intervalID)
);

CREATE TABLE TrafficLight (
    TrafficLightId integer not null,
    name varchar,
    netId bigint not null default 0,
    constraint pk_trafficlight primary key (netId, TrafficLightId)
);

CREATE TABLE SignalPlan (
    SignalPlanId integer not null,
    name varchar not null,
    cycle integer not null,
    startTime integer not null,
    endTime integer not null,
    TrafficLightId integer,
    phasedifference integer not null,
    netId bigint not null default 0,
    constraint pk_signalplan primary key (netId, SignalPlanId)
);

CREATE TABLE NweSignalPhase (
    NweSignalPhaseId integer not null,
    name varchar,
    lsignalLampsId varchar,
    SignalPlanId integer,
    netId bigint not null default 0,
    constraint pk_nwesignalphase primary key (netId, NweSignalPhaseId)
);

CREATE TABLE SignalMainLine (
    SignalMainLineId integer not null,
    name varchar not null,
    Mainlines text,
    netId bigint not null default 0,
    constraint pk_signalmainline primary key (netId, SignalMainLineId)
);

CREATE TABLE CrossWalkTrafficLight (
    crossWalkTrafficLightId bigint not null,
    name varchar,
    signalPhaseId bigint not null,
    crossWalkId bigint not null,
    pos bytea not null,
    direction bytea not null,
    trafficLightId integer,
    signalPhaseIDs varchar,
    netId bigint not null default 0,
    constraint pk_crosswalktrafficlight primary key (netId, crossWalkTrafficLightId)
);

CREATE TABLE PedestrianType (
    pedestrianTypeCode bigint not null,
    pedestrianTypeName varchar,
    radius double precision not null,
    radiusStandardDeviation double precision not null,
    desiredSpeed double precision not null,
    desiredSpeedStandardDeviation double precision not null,
    weight double precision not null,
    weightStandardDeviation double precision not null,
    netId bigint not null default 0,
    constraint pk_pedestriantype primary key (netId, pedestrianTypeCode)
);

CREATE TABLE PedestrianComposition (
    compositionCode bigint not null,
    compositionName varchar,
    compositionDetail bytea,
    netId bigint not null default 0,
    constraint pk_pedestriancomposition primary key (netId, compositionCode)
);

CREATE TABLE PedestrianRectArea (
    pedestrianRectAreaId bigint not null,
    name varchar,
    color varchar not null,
    isObstacle boolean not null,
    expectSpeedFactor double precision not null,
    rect bytea not null,
    pos bytea not null,
    rotation double precision not null,
    isBoardingArea boolean not null default false,
    isAlightingArea boolean not null default false,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestrianrectarea primary key (netId, pedestrianRectAreaId)
);

CREATE TABLE PedestrianEllipseArea (
    pedestrianEllipseAreaId bigint not null,
    name varchar,
    color varchar not null,
    isObstacle boolean not null,
    expectSpeedFactor double precision not null,
    rect bytea not null,
    pos bytea not null,
    rotation double precision not null,
    isBoardingArea boolean not null default false,
    isAlightingArea boolean not null default false,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestrianellipsearea primary key (netId, pedestrianEllipseAreaId)
);

CREATE TABLE PedestrianTriangleArea (
    pedestrianTriangleAreaId bigint not null,
    name varchar,
    color varchar not null,
    isObstacle boolean not null,
    expectSpeedFactor double precision not null,
    rect bytea not null,
    pos bytea not null,
    rotation double precision not null,
    isBoardingArea boolean not null default false,
    isAlightingArea boolean not null default false,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestriantrianglearea primary key (netId, pedestrianTriangleAreaId)
);

CREATE TABLE PedestrianFanShapeArea (
    pedestrianFanShapeAreaId bigint not null,
    name varchar,
    color varchar not null,
    isObstacle boolean not null,
    expectSpeedFactor double precision not null,
    r1 double precision not null,
    r2 double precision not null,
    startAngle double precision not null,
    sweepAngle double precision not null,
    pos bytea not null,
    rotation double precision not null,
    isBoardingArea boolean not null default false,
    isAlightingArea boolean not null default false,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestrianfanshapearea primary key (netId, pedestrianFanShapeAreaId)
);

CREATE TABLE PedestrianPolygonArea (
    pedestrianPolygonAreaId bigint not null,
    name varchar,
    color varchar not null,
    isObstacle boolean not null,
    expectSpeedFactor double precision not null,
    polygon bytea not null,
    pos bytea not null,
    rotation double precision not null,
    isBoardingArea boolean not null default false,
    isAlightingArea boolean not null default false,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestrianpolygonarea primary key (netId, pedestrianPolygonAreaId)
);

CREATE TABLE PedestrianSideWalk (
    pedestrianSideWalkId bigint not null,
    name varchar,
    color varchar not null,
    expectSpeedFactor double precision not null,
    mainControlPoints bytea not null,
    leftControlPoints bytea not null,
    rightControlPoints bytea not null,
    width double precision not null,
    pos bytea not null,
    rotation double precision not null,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestriansidewalk primary key (netId, pedestrianSideWalkId)
);

CREATE TABLE PedestrianCrossWalk (
    pedestrianCrossWalkId bigint not null,
    name varchar,
    color varchar not null,
    expectSpeedFactor double precision not null,
    startPoint bytea not null,
    endPoint bytea not null,
    width double precision not null,
    redLightSpeedFactor double precision not null,
    crossWalkAngle double precision not null,
    pos bytea not null,
    rotation double precision not null,
    elevation double precision not null default 0,
    layerId bigint not null default -1,
    netId bigint not null default 0,
    constraint pk_pedestriancrosswalk primary key (netId, pedestrianCrossWalkId)
);

CREATE TABLE PedestrianQueueRegion (
    pedestrianQueueRegionId bigint not null,
    layerId bigint not null default -1,
    endLayerId bigint not null,
    name varchar,
    stairType bigint not null,
    color varchar not null,
    startPoint bytea not null,
    endPoint bytea not null,
    width double precision not null,
    startConnectionAreaLength double precision not null,
    endConnectionAreaLength double precision not null,
    transmissionSpeed double precision not null,
    headroom double precision not null,
    clearWidth double precision not null,
    showOnTop boolean not null,
    pos bytea not null,
    elevation double precision not null,
    rotation double precision not null,
    netId bigint not null default 0,
    constraint pk_pedestrianqueueregion primary key (netId, pedestrianQueueRegionId)
);

CREATE TABLE PedestrianPathStartPoint (
    pedestrianPathStartPointId bigint not null,
    areaId bigint not null,
    name varchar,
    pos bytea not null,
    netId bigint not null default 0,
    constraint pk_pedestrianpathstartpoint primary key (netId, pedestrianPathStartPointId)
);

CREATE TABLE PedestrianDecisionPoint (
    pedestrianDecisionPointId bigint not null,
    areaId bigint not null,
    name varchar,
    pos bytea not null,
    netId bigint not null default 0,
    constraint pk_pedestriandecisionpoint primary key (netId, pedestrianDecisionPointId)
);

CREATE TABLE PedestrianPathEndPoint (
    pedestrianPathEndPointId bigint not null,
    areaId bigint not null,
    pos bytea not null,
    netId bigint not null default 0,
    constraint pk_pedestrianpathendpoint primary key (netId, pedestrianPathEndPointId)
);

CREATE TABLE PedestrianPathMiddlePoint (
    pedestrianPathMiddlePointId bigint not null,
    areaId bigint not null,
    pos bytea not null,
    netId bigint not null default 0,
    constraint pk_pedestrianpathmiddlepoint primary key (netId, pedestrianPathMiddlePointId)
);

CREATE TABLE PedestrianPath (
    pedestrianPathId bigint not null,
    pedestrianPathStartPointId bigint not null,
    pedestrianPathEndPointId bigint not null,
    pedestrianPathMiddlePointIds bytea,
    netId bigint not null default 0,
    constraint pk_pedestrianpath primary key (netId, pedestrianPathId)
);

CREATE TABLE PedestrianPathStartPointConfigInfo (
    pedestrianPathStartPointId bigint not null,
    configInfo bytea,
    netId bigint not null default 0,
    constraint pk_pedestrianpathstartpointconfiginfo primary key (netId, pedestrianPathStartPointId)
);

CREATE TABLE PedestrianDecisionPointConfigInfo (
    pedestrianDecisionPointId bigint not null,
    configInfo bytea,
    netId bigint not null default 0,
    constraint pk_pedestriandecisionpointconfiginfo primary key (netId, pedestrianDecisionPointId)
);

CREATE TABLE PedestrianTravelDetector (
    pedestrianTravelDetectorId bigint not null,
    name varchar,
    startRegionId bigint not null,
    endRegionId bigint not null,
    startRecordTime bigint not null,
    endRecordTime bigint not null,
    dataInterval bigint not null,
    startPosX double precision not null,
    startPosY double precision not null,
    endPosX double precision not null,
    endPosY double precision not null,
    netId bigint not null default 0,
    constraint pk_pedestriantraveldetector primary key (netId, pedestrianTravelDetectorId)
);

CREATE TABLE PedestrianModelParam (
    maxSpeed double precision not null,
    maxAcce double precision not null,
    reachFinalTargetRadius double precision not null,
    reachMiddleTargetRadius double precision not null,
    reachTempTargetRadius double precision not null,
    detectNewTargetIntervalWhenReachTemp double precision not null,
    detectNewTargetIntervalWhenDetouring double precision not null,
    meshSideLength double precision not null,
    repulsiveForceStartStandard double precision not null,
    densityTooHighStandard integer not null,
    netId bigint not null default 0
);

-- Id sequences: one per allocator name that has its own, and the general one for every other name.
CREATE SEQUENCE seq_connector_id;
CREATE SEQUENCE seq_lane_id;
CREATE SEQUENCE seq_link_id;
CREATE SEQUENCE seq_net_id;
CREATE SEQUENCE seq_table_id;
CREATE SEQUENCE seq_vertex_id;

-- Look-up indexes of the loader: a link's lanes and a connector's lane connectors are read
-- by their owner's id within a network (without them every read scans).
CREATE INDEX IF NOT EXISTS IX_LANE_NET_LINKID ON Lane (NetId, LinkID);
CREATE INDEX IF NOT EXISTS IX_LANECONNECTOR_NET_CONNID ON LaneConnector (NetId, connID);
