// Defaults of the plain value records that plug-ins and scripts pass by value. The records
// of the network take over only what a value record sets, so the "not set" defaults matter.
#include <gtest/gtest.h>

#include <cmath>

#include "KovaValueRecords.h"

// Default-constructs each value record and compares its fields with fixed expectations, with no
// network or application object involved. The records do not share one mark for a field nobody
// set: depending on the record and field it is 0, -1, a negative number, positive infinity, NaN or
// an empty text. Code that reads a record has to test for the mark of that very field.
TEST(ValueRecordsTest, LinkDefaults)
{
    const _Link link;
    EXPECT_EQ(link.linkID, 0);
    EXPECT_EQ(link.netId, 0);
    EXPECT_EQ(link.roadId, 0);
    for (double v : {link.laneNumber, link.laneWidth, link.length, link.curvature, link.desiredSpeed, link.limitSpeed,
                     link.minSpeed}) {
        EXPECT_EQ(v, 0);
    }
    // Positive infinity marks these as not set, which keeps 0 usable as a real value. std::isinf
    // also accepts negative infinity, hence the added sign check.
    for (double v : {link.nonLinearCoefficient, link.linkSaturationFlow, link.linkTrafficFlow, link.addValue}) {
        EXPECT_TRUE(std::isinf(v) && v > 0);
    }
    EXPECT_TRUE(link.mbAutoZ);
    EXPECT_TRUE(link.linkName.isEmpty() && link.laneColor.isEmpty() && link.linkType.isEmpty());
    EXPECT_TRUE(link.centerLinePointsJson.isEmpty() && link.otherAttrsJson.isEmpty());
}

TEST(ValueRecordsTest, UnsetMarkersOfConnectorDecisionPointAndRatio)
{
    const _Connector connector;
    // NaN compares unequal even to itself, so only isnan can recognise it. The same-named
    // nonLinearCoefficient of _Link starts at infinity instead, so a test written for one record
    // misses the other's mark.
    EXPECT_TRUE(std::isnan(connector.curvature));
    EXPECT_TRUE(std::isnan(connector.nonLinearCoefficient));
    EXPECT_EQ(connector.roadId, 0);
    EXPECT_EQ(connector.connAreaId, 0);
    EXPECT_EQ(connector.extSize, 0);

    const _DecisionPoint point;
    EXPECT_EQ(point.deciPointID, 0);
    EXPECT_TRUE(std::isnan(point.X) && std::isnan(point.Y) && std::isnan(point.Z));

    const _RoutingFLowRatio ratio;
    // Only the sign is checked: a negative ratio means not set, while 0 stays a possible share.
    EXPECT_LT(ratio.ratio, 0);
    EXPECT_EQ(ratio.routingID, 0);

    const _Lane lane;
    EXPECT_EQ(lane.serialNumber, 0);
    EXPECT_EQ(lane.width, 0);
    EXPECT_FALSE(lane.emergencyLane);
    EXPECT_TRUE(lane.actionType.isEmpty());

    const _LaneLimitChange limit;
    EXPECT_EQ(limit.id, 0);
    EXPECT_EQ(limit.direction, 0);
    EXPECT_FALSE(limit.fullLane);
}

TEST(ValueRecordsTest, VehicleTypeDefaultsAreThoseOfANewType)
{
    const _VehicleType type;
    EXPECT_EQ(type.vehicleTypeCode, 1);
    EXPECT_EQ(type.vehicleTypeName, QStringLiteral("0"));
    // The two arrays are matched by position alone, so a change to one needs the same change in
    // the other. Index 4, for example, pairs 60 with avgSpeed and index 12 pairs 7.5 with maxDece;
    // a failure prints this index.
    const double expected[] = {4.5, 0.5, 2, 0.2, 60, 20, 80, 4, 0.5, 5.5, 6, 0.5, 7.5};
    const double actual[] = {type.Length,  type.lengthSD, type.width,   type.widthSD, type.avgSpeed,
                             type.speedSD, type.maxSpeed, type.avgAcce, type.acceSD,  type.maxAcce,
                             type.avgDece, type.deceSD,   type.maxDece};
    for (int i = 0; i < 13; ++i) {
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << i;
    }
    EXPECT_FALSE(type.commercialVehicle);
    EXPECT_EQ(type.maxPassengerCapacity, 1);
}

TEST(ValueRecordsTest, DetectorDefaults)
{
    const _VehicleDrivInfoCollector collector;
    EXPECT_EQ(collector.collecterID, 0);
    EXPECT_EQ(collector.name, QStringLiteral("0"));
    EXPECT_EQ(collector.laneNumber, -1);
    EXPECT_EQ(collector.toLaneNumber, -1);
    EXPECT_EQ(collector.startTime, 1);
    EXPECT_EQ(collector.endTime, 3600);
    EXPECT_EQ(collector.dataInterval, 300);

    // Without an application interface the scale counts as 1 metre per pixel.
    // The lane numbers start unset, as the collector's do: an update keeps the counter's lane.
    const _VehicleQueueCounter counter;
    EXPECT_EQ(counter.laneNumber, -1);
    EXPECT_EQ(counter.toLaneNumber, -1);
    // The limits are 5 and 10 km/h in metres per second, about 1.389 and 2.778, and stay so only
    // at scale 1. The tolerance absorbs rounding in the division.
    EXPECT_NEAR(counter.speedLowLimit, 5 / 3.6, 1e-9);
    EXPECT_NEAR(counter.speedUpLimit, 10 / 3.6, 1e-9);
    EXPECT_DOUBLE_EQ(counter.maxDistInterval, 20);
    EXPECT_DOUBLE_EQ(counter.maxQueueLength, 500);
    EXPECT_EQ(counter.startTime, 1);
    EXPECT_EQ(counter.endTime, 3600);
    EXPECT_EQ(counter.dataInterval, 300);
    EXPECT_EQ(counter.countInterval, 1);
}
