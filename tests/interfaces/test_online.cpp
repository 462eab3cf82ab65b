// Defaults and copies of the Online records that plug-ins and scripts exchange.
#include <gtest/gtest.h>

#include <type_traits>

#include "OnlineRecords.h"

using namespace Online;

// Checks the values a freshly built Online record holds before anyone fills it in, so that a
// changed initialiser fails here first. Each test builds its own objects and shares no state, so
// the tests can run in any order. Most records are built as const objects without arguments and
// read field by field. One test also changes a record after copying it, and another covers types
// that need their field values to be constructed.
TEST(OnlineRecordsTest, SimulationAndVehicleDefaults)
{
    const SimuConfig config;
    // The braced list compiles only while the four fields have the same type, because the loop
    // deduces a single element type from them.
    for (int v : {config.simuTimeInterval, config.acceMultiples, config.simuAccuracy, config.threadCount}) {
        EXPECT_EQ(v, -1);
    }

    const VehicleStatus status;
    EXPECT_TRUE(status.roadType.isEmpty());
    // A default QColor is invalid, which is not the same as black: a reader has to ask isValid()
    // to see that no colour was set.
    EXPECT_FALSE(status.mColor.isValid());
    EXPECT_EQ(status.vehiId, 0);
    EXPECT_EQ(status.mPoint, QVector3D(0, 0, 0));
    EXPECT_EQ(status.mrBatchNumber, 0);

    const VehicleParking parking;
    EXPECT_EQ(parking.roadType, QStringLiteral("L"));
    EXPECT_EQ(parking.mrToLaneId, 0);

    const DynaVehiParam vehicle;
    EXPECT_EQ(vehicle.vehiTypeCode, 1);
    EXPECT_EQ(vehicle.toLaneNumber, -1);
    EXPECT_TRUE(vehicle.others.isEmpty());
}

TEST(OnlineRecordsTest, SignalAndDrivingDefaults)
{
    const SignalContralParam signal;
    EXPECT_EQ(signal.fromTime, 1);
    EXPECT_EQ(signal.toTime, 3600);
    EXPECT_EQ(signal.period, 60);
    EXPECT_EQ(signal.crdinatedPhaseNum, 1);
    EXPECT_EQ(signal.crdinatedPhaseDiff, 0);
    EXPECT_EQ(signal.yellowInterval, 3);
    EXPECT_EQ(signal.redInterval, 2);
    EXPECT_TRUE(signal.mlPhaseGreen.isEmpty());

    const FollowingModelParam motor;
    EXPECT_EQ(motor.vtype, MotorOrNonmotor::Motor);
    const FollowingParamByVehiType byType;
    // Here vtype is compared with the number 1, which is also the number of
    // MotorOrNonmotor::Nonmotor, while the record above starts at Motor. A value must not be
    // carried from one field to the other by number.
    EXPECT_EQ(byType.vtype, 1);
    for (double v : {motor.safeInterval, byType.safeInterval})
        EXPECT_DOUBLE_EQ(v, 1.5);
    for (double v : {motor.safeDistance, byType.safeDistance})
        EXPECT_DOUBLE_EQ(v, 2);
    for (double v : {motor.alfa, byType.alfa})
        EXPECT_DOUBLE_EQ(v, 4);
    for (double v : {motor.beit, byType.beit})
        EXPECT_DOUBLE_EQ(v, 2);
}

TEST(OnlineRecordsTest, ZoneDefaults)
{
    const DynaAccidentZoneParam accident;
    EXPECT_DOUBLE_EQ(accident.location, 1);
    EXPECT_TRUE(accident.needStayed);
    // Compared with -1, so the field is not a bool like needStayed: a bool set to -1 would read
    // back as 1.
    EXPECT_EQ(accident.needRescue, -1);
    EXPECT_EQ(accident.waitTimeBeforeRescue, 60);

    const DynaLimitedZoneParam limited;
    EXPECT_EQ(limited.id, -1);
    EXPECT_EQ(limited.roadId, -1);
    EXPECT_DOUBLE_EQ(limited.length, 50);
    EXPECT_DOUBLE_EQ(limited.limitSpeed, 50);
    EXPECT_EQ(limited.duration, 3600);

    const DynaReconstructionParam reconstruction;
    EXPECT_DOUBLE_EQ(reconstruction.passagewayLimitedSpeed, 15);
    EXPECT_EQ(reconstruction.borrowedNum, 1);
    for (double v : {reconstruction.R, reconstruction.V, reconstruction.phih, reconstruction.ih, reconstruction.Da,
                     reconstruction.Dn, reconstruction.Dc, reconstruction.passagewayLength}) {
        EXPECT_DOUBLE_EQ(v, -1);
    }

    const DynaReduceSpeedAreaParam area;
    EXPECT_EQ(area.id, -1);
    EXPECT_EQ(area.laneNumber, -1);
    EXPECT_EQ(area.toLaneNumber, -1);
    const DynaReduceSpeedVehiTypeParam vehiType;
    EXPECT_EQ(vehiType.vehicleTypeCode, -1);
}

TEST(OnlineRecordsTest, RoadWorkZoneHasSevenLogoEntriesAndCopiesThem)
{
    DynaRoadWorkZoneParam zone;
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(zone.lLogoIndex, (QList<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(zone.createCPUTime, 0);
    EXPECT_EQ(zone.duration, 3600);
    EXPECT_DOUBLE_EQ(zone.upCautionLength, -1);
    EXPECT_DOUBLE_EQ(zone.downTerminationLength, -1);

    // Writing by index does not lengthen a QList, so this relies on the seven default entries,
    // which make 0 to 6 valid.
    zone.lLogoIndex[3] = 5;
    zone.mlFromLaneNumber << 1 << 2;
    const DynaRoadWorkZoneParam copy = zone;
    // QList shares its data between copies until one is written. This write has to detach the
    // original: its entry 3 becomes 0 while the copy keeps 5.
    zone.lLogoIndex[3] = 0;
    EXPECT_EQ(copy.lLogoIndex[3], 5);
    EXPECT_EQ(copy.mlFromLaneNumber, (QList<int>{1, 2}));
}

TEST(OnlineRecordsTest, RecordsWithArgumentConstructorsOnly)
{
    // A default constructor added to one of these three types stops the build of the tests instead
    // of failing at run time.
    static_assert(!std::is_default_constructible<RoutingFlowRatio>::value, "constructed from its fields");
    static_assert(!std::is_default_constructible<ColorInterval>::value, "constructed from its fields");
    static_assert(!std::is_default_constructible<VehiComposition>::value, "constructed from its fields");

    const RoutingFlowRatio ratio(5, 0.25);
    EXPECT_EQ(ratio.routingID, 5);
    EXPECT_DOUBLE_EQ(ratio.ratio, 0.25);
    const ColorInterval colour(QStringLiteral("绿"), 30);
    EXPECT_EQ(colour.color, QStringLiteral("绿"));
    EXPECT_EQ(colour.interval, 30);
    const VehiComposition share(3, 0.5);
    const VehiComposition copy(share);
    EXPECT_EQ(copy.vehiTypeCode, 3);
    EXPECT_DOUBLE_EQ(copy.proportion, 0.5);
}

TEST(OnlineRecordsTest, PedestrianDefaults)
{
    const Pedestrian::LayerInfo layer;
    EXPECT_EQ(layer.name, QStringLiteral("图层"));
    EXPECT_TRUE(layer.visible);
    EXPECT_FALSE(layer.locked);
    EXPECT_TRUE(layer.pedestrianRegions.isEmpty());
    EXPECT_EQ(Pedestrian::GenPedestrianInfo().pedestrianCompositionCode, -1);
}

TEST(OnlineRecordsTest, TollParkingAndJunctionDefaults)
{
    const TollStation::DynaTollPoint point;
    EXPECT_EQ(point.tollType, -1);
    EXPECT_FALSE(point.enable);
    EXPECT_EQ(TollStation::DynaTollParkingTimeDis().id, -1);
    EXPECT_DOUBLE_EQ(TollStation::DynaMtcTimeDetail().time, 3);
    EXPECT_DOUBLE_EQ(TollStation::DynaEtcSpeedDetail().limitSpeed, 10);
    EXPECT_DOUBLE_EQ(TollStation::DynaVehicleTollDisDetail().prop, 1);
    EXPECT_EQ(TollStation::DynaTollDisInfo().pIRouting, nullptr);

    const ParkingLot::DynaParkingRegion region;
    EXPECT_EQ(region.endTime, 999999);
    EXPECT_EQ(region.findParkingStallStrategy, -1);
    EXPECT_EQ(region.parkingStallPos, -1);
    EXPECT_DOUBLE_EQ(region.variance, 1);
    EXPECT_DOUBLE_EQ(region.parkingSpeed, 5);
    EXPECT_DOUBLE_EQ(region.joinGap, 5);
    EXPECT_EQ(ParkingLot::DynaParkingTimeDis().id, -1);
    EXPECT_EQ(ParkingLot::DynaParkRegionVehicleDisDetail().vehicleType, 1);

    const Junction::FlowTurning flow;
    EXPECT_EQ(flow.pJunction, nullptr);
    EXPECT_EQ(flow.flowTimeInterval.timeId, 0);
    // fromLink sits in a record nested in FlowTurning, so building the outer record has to set the
    // inner pointer too; a raw pointer left alone would hold an indeterminate value.
    EXPECT_EQ(flow.turningBaseInfo.fromLink, nullptr);
    EXPECT_TRUE(flow.turningBaseInfo.connectors.isEmpty());

    const CrossPoint cross;
    EXPECT_EQ(cross.mpMainLaneConnector, nullptr);
    EXPECT_EQ(cross.mCrossPoint, QPointF(0, 0));
    EXPECT_EQ(Location().pLaneObject, nullptr);
}

TEST(OnlineRecordsTest, EnumeratorValues)
{
    // The casts compare numbers, so an enumerator inserted in front of one that is numbered by its
    // position shifts it and fails here, although code using the names would still compile.
    EXPECT_EQ(int(MotorOrNonmotor::Nonmotor), 1);
    EXPECT_EQ(int(GuideArrowType::Straight), 0);
    EXPECT_EQ(int(GuideArrowType::LeftRight), 6);
    EXPECT_EQ(int(GuideArrowType::LeftUturn), 9);
}
