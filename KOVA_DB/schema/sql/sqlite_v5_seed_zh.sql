-- Seed rows of the current template (schema version 5, Chinese seed texts).
INSERT INTO DbVersion (versionId, appVersion, updateContent, updateSql, updateDate) VALUES (5, 'EmptyNet_V1.00.05', '增加表VehiTraceOption，设置车辆轨迹输出选项', 'CREATE TABLE VehicleTraceOption (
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
)', '20200503');

INSERT INTO IDGenerater (TableName, ID) VALUES ('Vertex', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Link', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Lane', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Connector', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('LaneConnector', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('DecisionPoint', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('DeparturePoint', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('BusLine', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('BusStation', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ChangeLaneModelParam', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('DepartureInterval', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('DriveFollowModelParam', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Node', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ReduceSpeedArea', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ReduceSpeedInterval', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Routing', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('SignalGroup', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('SignalPhase', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('VehicleConstitutent', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('VehicleDrivInfoCollecter', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('VehicleQueueCounter', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('VehicleTravelDetector', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('General', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('SignalLamp', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('BusStationLine', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('EventArea', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ParkingLot', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('RoutingFLowRatio', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('GuideArrow', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('VehicleDetector', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Net', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Rsu', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('RoadWorkZone', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('AccidentZone', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('PedestrianType', 4);
INSERT INTO IDGenerater (TableName, ID) VALUES ('PedestrianComposition', 1);
INSERT INTO IDGenerater (TableName, ID) VALUES ('TollParkingTimeDis', 1);
INSERT INTO IDGenerater (TableName, ID) VALUES ('TollParkingTime', 13);
INSERT INTO IDGenerater (TableName, ID) VALUES ('LimitedZone', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('RoadWorkZone', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ConnectorArea', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('Reconstruction', 0);
INSERT INTO IDGenerater (TableName, ID) VALUES ('LayerId', 1);
INSERT INTO IDGenerater (TableName, ID) VALUES ('ParkingGarageParkTimeDis', 3);

INSERT INTO Net (NetId, name, sourceUrl, sourceType, backgroundUrl, centerX, centerY, otherAttrsJson) VALUES (0, 'Net001', NULL, 'KOVARI', NULL, 0, 0, X'7B7D');
INSERT INTO Configuration (sceneWidth, sceneHeight, scale, backgroundMap, showBackgroundMap, showGrid, saveDate, scaleFactor) VALUES (100000, 100000, 1, NULL, 'T', 'T', '2020-05-03 00:00:00', 1);
INSERT INTO NetDisplayConfig (backgroundmapposx, backgroundmapposy, centerx, centery, scale, otherAttrsJson) VALUES (0, 0, -19, -14, 1, '{}');
INSERT INTO LayerInfo (id, name, height, visible, locked) VALUES (1, '基础1', 0, 1, 0);

INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (1, '城市主干道', 1600, 60, 80, 40, 60);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (2, '城市次干道', 1200, 40, 60, 20, 40);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (3, '城市支路', 900, 30, 40, 10, 30);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (4, '高速路', 2200, 100, 120, 60, 100);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (5, '城市快速路', 1600, 60, 80, 40, 60);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (6, '匝道', 0, 30, 40, 20, null);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (7, '公交专用道', 0, 40, 60, 20, null);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (8, '非机动车道', 0, 20, 30, 5, null);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (9, '机非共享车道', 0, 20, 30, 5, null);
INSERT INTO LinkType (linkTypeID, typeName, trafficCapacity, trafficSpeed, limitSpeed, minSpeed, desiredSpeed) VALUES (10, '人行道', 0, 5, 8, 1, null);

INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (1, '小客车', 4.5, 0.5, 2, 0.2, 60, 10, 80, 4, 0.5, 5.5, 6, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (2, '大客车', 12, 0.6, 2.5, 0.25, 50, 5, 70, 3, 0.5, 5, 5, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (3, '公交车', 12, 0.6, 2.5, 0.25, 50, 5, 70, 3, 0.5, 5, 5, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (4, '货车', 8, 2, 2.5, 0.25, 50, 5, 70, 2.5, 0.4, 4.5, 4, 0.5, 5.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (5, '电动车', 2.5, 0.15, 0.7, 0.07, 25, 5, 30, 3.5, 0.5, 1.9, 5, 1, 2.3, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (6, '自行车', 1.8, 0.15, 0.6, 0.06, 12, 2, 15, 3.5, 0.5, 1.5, 5, 1, 1.7, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (7, '行人', 0.5, 0.1, 0.5, 0.05, 4.5, 1, 6, 3, 1, 4, 9, 3, 12, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (8, '工程车', 8.8, 0, 3, 0, 50, 5, 70, 2.5, 0.4, 4, 4, 0.5, 5.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (9, '消防车', 10.2, 0, 3, 0, 60, 10, 80, 4, 0.5, 5, 6, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (10, '救护车', 5.8, 0, 2.5, 0, 60, 10, 80, 4, 0.5, 5.5, 6, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (11, '大型飞机', 40, 0, 17.2, 0, 120, 20, 300, 4, 0.5, 5.5, 6, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (12, '小型飞机', 23.7, 0, 12.2, 0, 120, 20, 300, 4, 0.5, 5.5, 6, 0.5, 7.5, 0, 1);
INSERT INTO VehicleType (vehicleTypeCode, vehicleTypeName, Length, lengthSD, width, widthSD, avgSpeed, speedSD, maxSpeed, avgAcce, acceSD, maxAcce, avgDece, deceSD, maxDece, commercialVehicle, maxPassengerCapacity) VALUES (13, '重型货车', 16, 2, 2.5, 0.25, 50, 5, 80, 2.5, 0.4, 4.5, 4, 0.5, 5.5, 0, 1);
INSERT INTO VehicleConstitutent (vehicleConsCode, name, IsDefault) VALUES (1, '默认', 'F');
INSERT INTO VehicleConsDetail (vehicleConsCode, vehicleTypeCode, proportion) VALUES (1, 1, 90);
INSERT INTO VehicleConsDetail (vehicleConsCode, vehicleTypeCode, proportion) VALUES (1, 2, 10);

INSERT INTO DriveFollowedModelParam (modelParamID, maxAcce, safeTimeInterval, desireDece, spaceBetween, alfa, beit) VALUES (1, 5, 1.5, 2, 2, 4, 2);
INSERT INTO DriveFollowedModelParam (modelParamID, maxAcce, safeTimeInterval, desireDece, spaceBetween, alfa, beit) VALUES (2, 3, 1.5, 1.5, 0.5, 4, 2);
INSERT INTO DriveFollowedModelParamOVM (modelParamID, hc, alpha) VALUES (1, 13, 0.4);
INSERT INTO DriveFollowedModelParamWiedemann74 (modelParamID, AXAdd, AXMult, BXAdd, BXMult, EXAdd, EXMult, OPDVAdd, OPDVMult, CX, BNULLMult, BMAXadd, BMINadd) VALUES (1, 1.25, 2.5, 2, 1, 1.5, 0.55, 1.5, 1.5, 40, 0.1, 3.5, -20);
INSERT INTO DriveFollowedModelParamWiedemann99 (modelParamID, CC0, CC1, CC2, CC3, CC4, CC5, CC6, BNULLmult, BMAXadd, BMINadd) VALUES (1, 2.5, 2, 4, -8, -0.35, 0.35, 11.44, 0.1, 3.5, -20);
INSERT INTO ChangeLaneModelParam (modelParamID, headBeit0, headBeit1Coef, headBeit2Coef, headBeit3Coef, headBeit4Coef, headRandParam, headDistParam, lagBeit0, lagBeit1Coef, lagBeit2Coef, lagBeit3Coef, lagBeit4Coef, lagRandParam, lagDistParam) VALUES (1, 1, 0.1553, 0.2175, 0.1553, 0, 1, 0.008, 1.5, 0.0932, 0.2796, 0.1864, 0, 1.5, 0.008);
INSERT INTO ChangeLaneModelParam (modelParamID, headBeit0, headBeit1Coef, headBeit2Coef, headBeit3Coef, headBeit4Coef, headRandParam, headDistParam, lagBeit0, lagBeit1Coef, lagBeit2Coef, lagBeit3Coef, lagBeit4Coef, lagRandParam, lagDistParam) VALUES (2, 1, 0.0932, 0.1864, 0.1243, 0.0621, 1, 0.008, 1.5, 0.0621, 0.2175, 0.1553, 0.0621, 1.5, 0.008);
INSERT INTO ChangeLaneModelParam (modelParamID, headBeit0, headBeit1Coef, headBeit2Coef, headBeit3Coef, headBeit4Coef, headRandParam, headDistParam, lagBeit0, lagBeit1Coef, lagBeit2Coef, lagBeit3Coef, lagBeit4Coef, lagRandParam, lagDistParam) VALUES (3, 0.5, 0.0621, 0.1553, 0.0932, 0.031, 0.5, 0.008, 1, 0.3107, 0.1864, 0.1243, 0.031, 1, 0.008);
INSERT INTO SimulateConfiguration (simuTimeInterval, recordTrace, recordPedestrianTrace, vehiCollectDataInterval, vehiQueueDataInterval, vehiTravelDataInterval, acceMultiples, simuAccuracy, randSeed) VALUES (3600, 'F', 0, 0, 0, 0, 1, 20, 0);
INSERT INTO VehicleTraceOption (recordTrace, startTime, endTime, acce, timeIntervalToFront, distToFront, timeInterval, distance, delay, roadId, laneIdOrNumber, linkOrConnector, vehiIdFront, vehiSpeedFront) VALUES ('F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F');

INSERT INTO PedestrianType (pedestrianTypeCode, pedestrianTypeName, radius, radiusStandardDeviation, desiredSpeed, desiredSpeedStandardDeviation, weight, weightStandardDeviation) VALUES (1, '男士', 0.35, 0.05, 1.2, 0.2, 65, 15);
INSERT INTO PedestrianType (pedestrianTypeCode, pedestrianTypeName, radius, radiusStandardDeviation, desiredSpeed, desiredSpeedStandardDeviation, weight, weightStandardDeviation) VALUES (2, '女士', 0.35, 0.05, 1.2, 0.2, 50, 15);
INSERT INTO PedestrianType (pedestrianTypeCode, pedestrianTypeName, radius, radiusStandardDeviation, desiredSpeed, desiredSpeedStandardDeviation, weight, weightStandardDeviation) VALUES (3, '老人', 0.35, 0.05, 1.0, 0.2, 55, 15);
INSERT INTO PedestrianType (pedestrianTypeCode, pedestrianTypeName, radius, radiusStandardDeviation, desiredSpeed, desiredSpeedStandardDeviation, weight, weightStandardDeviation) VALUES (4, '儿童', 0.25, 0.05, 1.0, 0.2, 40, 15);
INSERT INTO PedestrianComposition (compositionCode, compositionName, compositionDetail) VALUES (1, '默认', X'00000004000000014039000000000000000000024039000000000000000000034039000000000000000000044039000000000000');
INSERT INTO PedestrianModelParam (maxSpeed, maxAcce, reachFinalTargetRadius, reachMiddleTargetRadius, reachTempTargetRadius, detectNewTargetIntervalWhenReachTemp, detectNewTargetIntervalWhenDetouring, meshSideLength, repulsiveForceStartStandard, densityTooHighStandard) VALUES (3.0, 5.0, 2.0, 4.0, 15.0, 0.5, 2.5, 0.5, 4.0, 7);

INSERT INTO TollParkingTimeDis (ID, NAME) VALUES (1, '默认');
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (1, 1, 1, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (2, 1, 2, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (3, 1, 3, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (4, 1, 4, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (5, 1, 5, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (6, 1, 6, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (7, 1, 7, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (8, 1, 8, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (9, 1, 9, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (10, 1, 10, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (11, 1, 11, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (12, 1, 12, 3);
INSERT INTO TollParkingTime (ID, ParkingTimeDisID, vehicleType, time) VALUES (13, 1, 13, 3);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (1, 3, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (2, 6, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (3, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (4, 6, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (5, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (6, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (7, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (8, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (9, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (10, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (11, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (12, 10, 1);
INSERT INTO TimeDisDetail (tollParkingTimeId, time, prop) VALUES (13, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (1, 15, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (2, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (3, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (4, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (5, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (6, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (7, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (8, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (9, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (10, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (11, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (12, 10, 1);
INSERT INTO SpeedDisDetail (tollParkingTimeId, limitSpeed, prop) VALUES (13, 10, 1);
INSERT INTO ParkingGarageParkTimeDis (ID, NAME) VALUES (1, '小客车');
INSERT INTO ParkingGarageParkTimeDis (ID, NAME) VALUES (2, '大客车');
INSERT INTO ParkingGarageParkTimeDis (ID, NAME) VALUES (3, '其他');
INSERT INTO ParkingGarageParkTime (ParkingTimeDisID, time, prop) VALUES (1, 60, 1);
INSERT INTO ParkingGarageParkTime (ParkingTimeDisID, time, prop) VALUES (2, 300, 1);
INSERT INTO ParkingGarageParkTime (ParkingTimeDisID, time, prop) VALUES (3, 600, 1);
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (1, '小轿车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (2, '大客车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (3, '大客车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (4, '厢式货车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (5, '无排放/绿色车型');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (6, '无排放/绿色车型');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (7, '无排放/绿色车型');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (8, '厢式货车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (9, '挂车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (10, 'MPV商务车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (11, '挂车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (12, '挂车');
INSERT INTO EmissionVehicle (vehicleTypeCode, EmVehicle) VALUES (13, '挂车');
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (1, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (2, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (3, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (4, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (5, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (6, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (7, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (8, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (9, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlLink (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (10, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (1, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (2, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (3, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (4, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (5, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (6, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (7, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (8, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (9, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlConnector (Type, BstopLine, BleftLine, BrightLine, LinkTextTure, SubgradeThickness, SubgradeType) VALUES (10, 1, 0, 0, ':/KOVA_API_EXAMPLE/tupian/asphaltroad.jpg', 0.5, 0);
INSERT INTO OpenGlOther (BelevatedColumn, BconstructionArea, BaccidentArea, BbusStop, BtollGate, BsignalLight, WeatherSetting_Fog, WeatherSetting_Rain, WeatherSetting_Snow, BackgroundStyle, RoadNetworkSetting, SetBasemap) VALUES (1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1);
INSERT INTO Ped3DTexture (bPedriansAres, bBarrier, bSideWalk, bCrossingWalk, LinkTextTure1, LinkTextTure2, LinkTextTure3, LinkTextTure4) VALUES (1, 1, 1, 1, '', '', '', '');
