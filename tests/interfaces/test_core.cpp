// Shared vocabulary of the interface library: item type codes, model type names, the
// fixed enumerator values that plug-ins pass as integers, and the initial globals.
#include <gtest/gtest.h>

#include <QMetaEnum>

#include "KovaEnums.h"
#include "KovaGlobals.h"
#include "ModelTypes.h"
#include "NetItemType.h"
#include "VehicleOtherPropertyType.h"

namespace {
// One row pairs the code as the header defines it with the offset the test expects, written out by
// hand. The two come from separate sources, so a renumbered enumerator in the header shows up as a
// mismatch. The name serves only to tell which row failed.
struct ItemCode
{
    const char* name;
    int code;
    int offset;
};

// The offsets run without a gap from 1 to 34 and then jump in blocks (101, 1001, 2001, 4001,
// 30000, 40001, 50004), so a row's position says nothing about its code. A new item type needs its
// own row here and a higher row count in CodesAreDistinct; without a row, neither test looks at
// it.
const ItemCode kItemCodes[] = {
    {"GVertexType", NetItemType::GVertexType, 1},
    {"GLinkType", NetItemType::GLinkType, 2},
    {"GLaneType", NetItemType::GLaneType, 3},
    {"GConnectorType", NetItemType::GConnectorType, 4},
    {"GLaneConnectorType", NetItemType::GLaneConnectorType, 5},
    {"GDecisionType", NetItemType::GDecisionType, 6},
    {"GDeparturePointType", NetItemType::GDeparturePointType, 7},
    {"GVehicleType", NetItemType::GVehicleType, 8},
    {"GSignalLampType", NetItemType::GSignalLampType, 9},
    {"GVehicleDrivInfoCollecterType", NetItemType::GVehicleDrivInfoCollecterType, 10},
    {"GVehicleQueueCounterType", NetItemType::GVehicleQueueCounterType, 11},
    {"GVehicleTravelDetectorType", NetItemType::GVehicleTravelDetectorType, 12},
    {"GReduceSpeedAreaType", NetItemType::GReduceSpeedAreaType, 13},
    {"GBusStationType", NetItemType::GBusStationType, 14},
    {"GBusLineType", NetItemType::GBusLineType, 15},
    {"GGuideArrowType", NetItemType::GGuideArrowType, 16},
    {"GConnectorAreaType", NetItemType::GConnectorAreaType, 17},
    {"GLinkCenterType", NetItemType::GLinkCenterType, 18},
    {"GVehicleDetectorType", NetItemType::GVehicleDetectorType, 19},
    {"GRectPedestrianAreaType", NetItemType::GRectPedestrianAreaType, 20},
    {"GEllipsePedestrianAreaType", NetItemType::GEllipsePedestrianAreaType, 21},
    {"GTrianglePedestrianAreaType", NetItemType::GTrianglePedestrianAreaType, 22},
    {"GFanShapePedestrianAreaType", NetItemType::GFanShapePedestrianAreaType, 23},
    {"GPolygonPedestrianAreaType", NetItemType::GPolygonPedestrianAreaType, 24},
    {"GSideWalkPedestrianAreaType", NetItemType::GSideWalkPedestrianAreaType, 25},
    {"GCrossWalkPedestrianAreaType", NetItemType::GCrossWalkPedestrianAreaType, 26},
    {"GStairRegionAreaType", NetItemType::GStairRegionAreaType, 27},
    {"GPedestrianPathPointType", NetItemType::GPedestrianPathPointType, 28},
    {"GPedestrianPathStartPointType", NetItemType::GPedestrianPathStartPointType, 29},
    {"GPedestrianPathEndPointType", NetItemType::GPedestrianPathEndPointType, 30},
    {"GPedestrianPathVirtualPointType", NetItemType::GPedestrianPathVirtualPointType, 31},
    {"GPedestrianPathType", NetItemType::GPedestrianPathType, 32},
    {"GCrossWalkTrafficLightType", NetItemType::GCrossWalkTrafficLightType, 33},
    {"GPedestrianDecisionPointType", NetItemType::GPedestrianDecisionPointType, 34},
    {"LaneType", NetItemType::LaneType, 101},
    {"LaneConnectorType", NetItemType::LaneConnectorType, 102},
    {"GRsuType", NetItemType::GRsuType, 1001},
    {"GRoadWorkZoneType", NetItemType::GRoadWorkZoneType, 1002},
    {"GAccidentZoneType", NetItemType::GAccidentZoneType, 1003},
    {"GLimitedZoneType", NetItemType::GLimitedZoneType, 1004},
    {"GReconstructionType", NetItemType::GReconstructionType, 1005},
    {"GEvaluateAreaType", NetItemType::GEvaluateAreaType, 1050},
    {"GTollLane", NetItemType::GTollLane, 2001},
    {"GTollPoint", NetItemType::GTollPoint, 2002},
    {"GTollDeciPoint", NetItemType::GTollDeciPoint, 2003},
    {"GTollAddRouting", NetItemType::GTollAddRouting, 2004},
    {"GTollDelRouting", NetItemType::GTollDelRouting, 2005},
    {"GJunctionType", NetItemType::GJunctionType, 4001},
    {"GParkingGarageOffroad", NetItemType::GParkingGarageOffroad, 30000},
    {"GParkingRegion", NetItemType::GParkingRegion, 30001},
    {"GParkingStall", NetItemType::GParkingStall, 30002},
    {"GParkingDeciPoint", NetItemType::GParkingDeciPoint, 30003},
    {"GAddParkingDeciRouter", NetItemType::GAddParkingDeciRouter, 30004},
    {"GDelParkingDeciRouter", NetItemType::GDelParkingDeciRouter, 30005},
    {"GLimitLane", NetItemType::GLimitLane, 40001},
    {"GNetText", NetItemType::GNetText, 40002},
    {"GNetImage", NetItemType::GNetImage, 40003},
    {"G3DpointType", NetItemType::G3DpointType, 50004},
    {"GFlowerfedType", NetItemType::GFlowerfedType, 50005},
    {"GBaseSurfaceType", NetItemType::GBaseSurfaceType, 50006},
};
} // namespace

// The base 65536 is the value of Qt's QGraphicsItem::UserType, where an application's own item
// types begin. It is written as a number, so the expected sum does not depend on how the header
// builds its codes.
TEST(NetItemTypeTest, EveryCodeIsTheUserItemTypePlusItsOffset)
{
    for (const ItemCode& c : kItemCodes) {
        EXPECT_EQ(c.code, 65536 + c.offset) << c.name;
    }
    // Two sums spelled out in full, as a check that does not go through the table: 65536 + 2001 =
    // 67537 and 65536 + 101 = 65637.
    EXPECT_EQ(NetItemType::GTollLane, 67537);
    EXPECT_EQ(NetItemType::LaneType, 65637);
}

// Two item types sharing a code could not be told apart by type. The offsets test compares each
// row only with its own number, so a duplicated offset that matched a duplicated code would pass
// there and fail here.
TEST(NetItemTypeTest, CodesAreDistinct)
{
    const int n = int(sizeof(kItemCodes) / sizeof(kItemCodes[0]));
    // Pins the size of the table, so a row lost or added by accident is noticed. It counts rows,
    // not the header's enumerators: a code added only to the header leaves it at 60.
    EXPECT_EQ(n, 60);
    for (int i = 0; i < n; ++i) {
        // Starting at i + 1 compares each pair once and never a row with itself; 60 rows give 60 *
        // 59 / 2 = 1770 comparisons.
        for (int j = i + 1; j < n; ++j) {
            EXPECT_NE(kItemCodes[i].code, kItemCodes[j].code) << kItemCodes[i].name << " " << kItemCodes[j].name;
        }
    }
}

TEST(NetItemTypeTest, VehicleOtherPropertyKeys)
{
    // These keys are plain numbers without the 65536 base. The 1001 here therefore does not
    // collide with GRsuType, whose offset is also 1001 but whose code is 66537.
    EXPECT_EQ(VehicleOtherPropertyType::VehicleOriginalColor, 1001);
    EXPECT_EQ(VehicleOtherPropertyType::IntersectionAcceDeciderChangeAcce, 1002);
}

TEST(ModelTypesTest, EveryEnumeratorNamesItsKey)
{
    // Each row fixes both the number and the text of an enumerator. Reordering the enumeration
    // changes the number while the text still follows the name, and a rename does the opposite, so
    // both are checked.
    const struct
    {
        ModelTypes::ModelType type;
        int value;
        const char* key;
    } cases[] = {
        {ModelTypes::toolsModel, 0, "toolsModel"},
        {ModelTypes::interactionModel, 1, "interactionModel"},
        {ModelTypes::tollStation, 2, "tollStation"},
        {ModelTypes::pedestrianModel, 3, "pedestrianModel"},
        {ModelTypes::roadWorkZoneModel, 4, "roadWorkZoneModel"},
        {ModelTypes::emissionsModel, 5, "emissionsModel"},
        {ModelTypes::junctionModel, 6, "junctionModel"},
        {ModelTypes::generalStatisticsModel, 7, "generalStatisticsModel"},
        {ModelTypes::parkingGarage, 8, "parkingGarage"},
        {ModelTypes::kova3DModel, 9, "kova3DModel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int(c.type), c.value) << c.key;
        EXPECT_EQ(ModelTypes::modelTypeToString(c.type), QString::fromLatin1(c.key));
    }
}

TEST(ModelTypesTest, ValueThatIsNoEnumeratorGivesEmptyText)
{
    // The enumerators cover 0 to 9, so -1 and 10 are the nearest values outside on either side,
    // and 100 lies well beyond. Callers can take an empty text as the sign of an unknown type.
    for (int value : {-1, 10, 100}) {
        EXPECT_TRUE(ModelTypes::modelTypeToString(static_cast<ModelTypes::ModelType>(value)).isEmpty()) << value;
    }
}

TEST(ModelTypesTest, EnumerationIsRegisteredWithTheMetaObjectSystem)
{
    const QMetaEnum me = QMetaEnum::fromType<ModelTypes::ModelType>();
    // Stops the test here, because the name, count and key queries below mean nothing on an
    // invalid QMetaEnum.
    ASSERT_TRUE(me.isValid());
    EXPECT_STREQ(me.name(), "ModelType");
    // Matches the ten rows of EveryEnumeratorNamesItsKey. An enumerator added to the class fails
    // here even when nobody gave it a row there.
    EXPECT_EQ(me.keyCount(), 10);
    EXPECT_EQ(me.keyToValue("parkingGarage"), 8);
}

TEST(ModelTypesTest, AnObjectOfItIsAParentlessQObjectOfItsOwnClass)
{
    // Built on the stack and without a parent, so no QObject parent tries to delete it as well.
    ModelTypes types;
    QObject* object = &types;
    // The checks go through the base pointer on purpose: qobject_cast and the virtual metaObject()
    // must still find the derived class from a plain QObject*.
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_EQ(qobject_cast<ModelTypes*>(object), &types);
    EXPECT_STREQ(object->metaObject()->className(), "ModelTypes");
    // The enumeration is the one the class's own meta-object carries.
    EXPECT_GE(ModelTypes::staticMetaObject.indexOfEnumerator("ModelType"), 0);
    // ModelTypes derives directly from QObject; a class put in between would change this pointer.
    EXPECT_EQ(ModelTypes::staticMetaObject.superClass(), &QObject::staticMetaObject);
}

// Each enumeration counts from 0 on its own, so Default, kNormal, None and escalator all share the
// value 0 and a bare number does not tell which enumeration it belongs to. Inserting or reordering
// enumerators would still compile, but would shift the values checked here.
TEST(SharedEnumsTest, FixedValues)
{
    EXPECT_EQ(int(Default), 0);
    EXPECT_EQ(int(Pixel), 1);
    EXPECT_EQ(int(Metric), 2);
    EXPECT_EQ(int(ChangeDirection::kNormal), 0);
    EXPECT_EQ(int(ChangeDirection::kLeft), 1);
    EXPECT_EQ(int(ChangeDirection::kRight), 2);
    EXPECT_EQ(int(None), 0);
    EXPECT_EQ(int(Id), 1);
    EXPECT_EQ(int(Name), 2);
    EXPECT_EQ(int(StairType::escalator), 0);
    EXPECT_EQ(int(StairType::staircase), 1);
    EXPECT_EQ(int(StairType::conveyer), 2);
}

TEST(KovaGlobalsTest, PointersStartNull)
{
    EXPECT_EQ(gpKovaInterface, nullptr);
    EXPECT_EQ(gpKovaPlugin, nullptr);
    EXPECT_EQ(gpPubModel, nullptr);
    EXPECT_EQ(gpKovaCluster, nullptr);
    // This global is a smart pointer object rather than a raw pointer, so it is asked with
    // isNull() while the others are compared with nullptr.
    EXPECT_TRUE(gpKovaClientService.isNull());
    EXPECT_EQ(gpControlCentre, nullptr);
    EXPECT_EQ(gpOnlineInterface, nullptr);
}
