// Demand through the network interface only: decision points and routings with their shares,
// departure points, guide arrows, vehicle types and compositions; found, changed and removed
// with their dependants; and refused while a run is on.
#include <gtest/gtest.h>

#include <algorithm>

#include "Configuration.h"
#include "GGuideArrow.h"
#include "GRouting.h"
#include "GuideArrow.h"
#include "IConnector.h"
#include "IDecisionPoint.h"
#include "IDispatchPoint.h"
#include "IGuidArrow.h"
#include "ILane.h"
#include "ILink.h"
#include "IRouting.h"
#include "KovaDbGlobals.h"
#include "KovaTestDb.h"
#include "Net.h"
#include "NetInterfaceFixture.h"
#include "VehicleComposition.h"
#include "VehicleType.h"

namespace net_interface_demand_test {

// Each test starts from a new fixture object, so the three link pointers are null until buildRow
// fills them and a test that uses them has to call it first. The tests then edit through net(),
// read the result back through the same interface or the returned objects, and switch the host's
// running state to check refusals. Two tests write the scale straight into the shared gNet
// configuration, and one closes gDB to make id allocation fail.
class NetInterfaceDemandTest : public nettest::NetInterfaceFixture
{
protected:
    // Three links A, B, C in a row, A joined to B; B is not joined to C.
    void buildRow()
    {
        // The coordinates leave a gap of 30 between neighbours: 100 to 130 is bridged by the
        // connector below, 230 to 260 stays open. The routing test relies on that second gap to
        // see a path cut after B.
        mA = straightLink(0, 100, 0, 2);
        mB = straightLink(130, 230, 0, 2);
        mC = straightLink(260, 360, 0, 2);
        // A fatal assertion in a helper returns from the helper only, so the calling test's body
        // still goes on after a failure here.
        ASSERT_TRUE(mA && mB && mC);
        ASSERT_NE(net()->createConnector(mA->id(), mB->id(), {1, 2}, {1, 2}), nullptr);
    }

    void addTwoTypes()
    {
        // Only the name is filled in. The code is assigned on creation, so tests look it up by
        // name afterwards.
        _VehicleType car;
        car.vehicleTypeName = QStringLiteral("car");
        ASSERT_TRUE(net()->createVehicleType(car));
        _VehicleType truck;
        truck.vehicleTypeName = QStringLiteral("truck");
        ASSERT_TRUE(net()->createVehicleType(truck));
    }

    ILink* mA = nullptr;
    ILink* mB = nullptr;
    ILink* mC = nullptr;
};

// Covers the two kinds of routing: those made with createRouting, which the net does not list, and
// those made for a decision point, which can be found by id and belong to that point.
TEST_F(NetInterfaceDemandTest, DecisionPointsAndTheirRoutings)
{
    buildRow();
    // Writes the scale directly, without the geometry change that setPixelRatio makes. At 0.5
    // metres per scene unit, the 25 metres given below become 25 / 0.5 = 50 scene units.
    gNet.config()->scale = 0.5;
    IDecisionPoint* point = net()->createDecisionPoint(mA, 25, QStringLiteral("dp"), Metric);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->distance(Default), 50, 1e-3);
    EXPECT_EQ(point->name(), QStringLiteral("dp"));
    EXPECT_EQ(net()->findDecisionPoint(point->id()), point);
    EXPECT_EQ(net()->decisionPoints(), QList<IDecisionPoint*>{point});
    EXPECT_EQ(net()->createDecisionPoint(mA, 5000), nullptr) << "beyond the link";
    EXPECT_EQ(net()->createDecisionPoint(nullptr, 5), nullptr);

    // A path of a single link is no routing, with or without a decision point; two links are the
    // shortest path accepted in this test.
    EXPECT_EQ(net()->createRouting({mA}), nullptr);
    EXPECT_EQ(net()->createDeciRouting(point, {mA}), nullptr);
    IRouting* provisional = net()->createRouting({mA, mB});
    ASSERT_NE(provisional, nullptr);
    // The exact value also shows that the refused call above used up no id. Another successful
    // createRouting placed before this one would shift it.
    EXPECT_EQ(provisional->id(), GRouting::kGeneratedIdBase + 1);
    EXPECT_EQ(net()->findRouting(provisional->id()), nullptr);
    EXPECT_EQ(net()->shortestRouting(mA, mA), nullptr);
    IRouting* shortest = net()->shortestRouting(mA, mB);
    ASSERT_NE(shortest, nullptr);
    EXPECT_EQ(shortest->getLinks(), (QList<ILink*>{mA, mB}));

    IRouting* routing = net()->createDeciRouting(point, {mA, mB});
    ASSERT_NE(routing, nullptr);
    // Routings of a decision point take ids below the generated base, which keeps them apart from
    // the provisional one above.
    EXPECT_LT(routing->id(), GRouting::kGeneratedIdBase);
    EXPECT_EQ(net()->findRouting(routing->id()), routing);
    EXPECT_EQ(point->routings(), QList<IRouting*>{routing});

    EXPECT_FALSE(net()->updateRouting(routing, {mB, mC})) << "the start cannot change";
    EXPECT_EQ(routing->getLinks(), (QList<ILink*>{mA, mB}));
    // The update succeeds although the path is shortened: A leads to B by the connector, nothing
    // leads from B to C, so {A, B, C} is kept as {A, B}. A true result therefore doesn't mean that
    // the whole list was taken.
    EXPECT_TRUE(net()->updateRouting(routing, {mA, mB, mC}));
    EXPECT_EQ(routing->getLinks(), (QList<ILink*>{mA, mB})) << "cut where no connector leads on";

    IDecisionPoint* other = net()->createDecisionPoint(mB, 10);
    ASSERT_NE(other, nullptr);
    // Only the owning point can give up a routing. The refusal must leave it in place, or the
    // removal on the next line would have nothing to remove.
    EXPECT_FALSE(net()->removeDeciRouting(other, routing));
    EXPECT_TRUE(net()->removeDeciRouting(point, routing));
    EXPECT_EQ(net()->findRouting(routing->id()), nullptr);
    EXPECT_TRUE(point->routings().isEmpty());

    EXPECT_TRUE(net()->removeDecisionPoint(point));
    EXPECT_EQ(net()->findDecisionPoint(point->id()), nullptr);
    EXPECT_FALSE(net()->removeDecisionPoint(nullptr));
}

// The caller gives end times only, and the start of each interval is derived from the end of the
// one before. No routing is created here, so the shares are stored under ids 1 and 2 without
// matching routings.
TEST_F(NetInterfaceDemandTest, RouteSharesAreGroupedIntoIntervalsByEndTime)
{
    buildRow();
    IDecisionPoint* point = net()->createDecisionPoint(mA, 20);
    ASSERT_NE(point, nullptr);
    _DecisionPoint values;
    values.deciPointID = point->id();
    values.deciPointName = QStringLiteral("renamed");
    // The point has no usable X in this record, yet the update has to go through and apply the
    // name and the shares.
    values.X = std::nan("");
    auto ratio = [](long routing, long end, double share) {
        _RoutingFLowRatio r;
        r.routingID = routing;
        r.endDateTime = end;
        r.ratio = share;
        return r;
    };
    // The rows are given out of order on purpose, with the later interval first. They come back by
    // end time: two rows ending at 3600, then the one ending at 7200.
    ASSERT_EQ(net()->updateDecipointPoint(values, {ratio(2, 7200, 1), ratio(1, 3600, 0.4), ratio(2, 3600, 0.6)}),
              point);
    EXPECT_EQ(point->name(), QStringLiteral("renamed"));
    const QList<_RoutingFLowRatio> rows = point->routingFLowRatios();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).routingID, 1);
    EXPECT_EQ(rows.at(0).startDateTime, 1);
    EXPECT_EQ(rows.at(1).startDateTime, 1);
    EXPECT_EQ(rows.at(2).endDateTime, 7200);
    // The first interval runs from 1 to 3600, so the next starts at 3600 + 1 = 3601 and no second
    // belongs to both.
    EXPECT_EQ(rows.at(2).startDateTime, 3601);

    // An empty list keeps the intervals.
    ASSERT_EQ(net()->updateDecipointPoint(values), point);
    EXPECT_EQ(point->routingFLowRatios().size(), 3);
    _DecisionPoint unknown;
    unknown.deciPointID = -4;
    EXPECT_EQ(net()->updateDecipointPoint(unknown), nullptr);
}

TEST_F(NetInterfaceDemandTest, DepartureGuideArrowAndCompositionLifecycle)
{
    buildRow();
    addTwoTypes();
    // With the last argument false the point is created and returned but stays out of the net's
    // list, and so it can't be removed through the net either.
    IDispatchPoint* hidden = net()->createDispatchPoint(mA, QString(), false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(net()->dispatchPoints().isEmpty());
    EXPECT_FALSE(net()->removeDispatchPoint(hidden));

    IDispatchPoint* entry = net()->createDispatchPoint(mA);
    ASSERT_NE(entry, nullptr);
    // With no name given, a departure point is named by its id in decimal digits.
    EXPECT_EQ(entry->name(), QString::number(entry->id()));
    EXPECT_EQ(net()->findDispatchPoint(entry->id()), entry);

    const QList<_VehicleType> types = net()->vehicleTypes();
    // Creating a type reports only success or failure, so the codes have to be found by name.
    long carCode = 0, truckCode = 0;
    for (const _VehicleType& t : types) {
        if (t.vehicleTypeName == QLatin1String("car"))
            carCode = t.vehicleTypeCode;
        if (t.vehicleTypeName == QLatin1String("truck"))
            truckCode = t.vehicleTypeCode;
    }
    // The truck was created second, so its code must be the larger one. This also catches a truck
    // that was not found, whose code would still be 0.
    ASSERT_GT(truckCode, carCode);
    _VehicleType again;
    again.vehicleTypeName = QStringLiteral("car");
    // Type names are unique: a second "car" is refused even though its record carries no code of
    // its own.
    EXPECT_FALSE(net()->createVehicleType(again));

    const QList<Online::VehiComposition> mix{{carCode, 90}, {truckCode, 10}};
    const long code = net()->createVehicleComposition(QStringLiteral("mix"), mix);
    ASSERT_GT(code, 0);
    EXPECT_EQ(net()->createVehicleComposition(QStringLiteral("mix"), mix), -1);
    // This call and the next two use fresh names, so their -1 can't come from the duplicate name
    // check. They fail on an unknown type code, an empty mix and a negative share.
    EXPECT_EQ(net()->createVehicleComposition(QStringLiteral("bad"), {{99999, 1}}), -1);
    EXPECT_EQ(net()->createVehicleComposition(QStringLiteral("empty"), {}), -1);
    EXPECT_EQ(net()->createVehicleComposition(QStringLiteral("neg"), {{carCode, -1}}), -1);

    // Two intervals of one point send the composition: both see the new mix.
    ASSERT_GT(entry->addDispatchInterval(code, 600, 100), 0);
    ASSERT_GT(entry->addDispatchInterval(code, 600, 50), 0);
    EXPECT_FALSE(net()->updateVehicleComposition(-3, mix));
    ASSERT_TRUE(net()->updateVehicleComposition(code, {{truckCode, 1}}));
    // Every interval carries its own copy of the detail rows, so the update has to reach both. A
    // size of 1 shows that the old car and truck rows were replaced and not added to.
    for (const Online::DispatchInterval& interval : entry->dispatchIntervals()) {
        ASSERT_EQ(interval.mlVehicleConsDetail.size(), 1);
        EXPECT_EQ(interval.mlVehicleConsDetail.first().vehiTypeCode, truckCode);
    }

    // The same removal succeeds once the run is over, which shows that the running state alone
    // caused the refusal and that the refused calls left the composition in place.
    host().setRunning(true);
    EXPECT_FALSE(net()->removeVehicleComposition(code));
    EXPECT_FALSE(net()->updateVehicleComposition(code, mix));
    host().setRunning(false);
    EXPECT_TRUE(net()->removeVehicleComposition(code));
    // Removing a composition takes along the intervals that send it, while the departure point
    // itself stays and is removed at the end.
    EXPECT_TRUE(entry->dispatchIntervals().isEmpty());
    EXPECT_FALSE(net()->removeVehicleComposition(code));

    ILane* lane = mA->lanes().first();
    IGuidArrow* metric = net()->createGuidArrow(lane, 6, 9, Online::GuideArrowType(1), Metric);
    ASSERT_NE(metric, nullptr);
    EXPECT_DOUBLE_EQ(metric->length(Metric), 6.0);
    EXPECT_DOUBLE_EQ(metric->distToTerminal(Metric), 9.0);
    EXPECT_EQ(net()->guidArrowCount(), 1);
    EXPECT_EQ(net()->guidArrowIds(), QList<long>{metric->id()});
    EXPECT_EQ(net()->findGuidArrow(metric->id()), metric);
    // The removal returns nothing, so the count is what shows its effect.
    net()->removeGuidArrow(metric);
    EXPECT_EQ(net()->guidArrowCount(), 0);

    EXPECT_TRUE(net()->removeDispatchPoint(entry));
    EXPECT_TRUE(net()->dispatchPoints().isEmpty());
}

// A guide arrow's record holds metres whatever unit its lengths were given in and whatever the
// scale: metres as given, scene units through the scale.
TEST_F(NetInterfaceDemandTest, GuideArrowLengthsAreStoredInMetresAtEveryScale)
{
    buildRow();
    ILane* lane = mA->lanes().first();
    const struct
    {
        UnitOfMeasure unit;
        double scale; // metres per scene unit
        double length, distToTerminal;
    } cases[] = {
        {Metric, 1, 6, 9},
        {Metric, 0.5, 6, 9},
        {Default, 0.5, 12, 18},
        {Default, 2, 3, 4.5},
    };
    // Each case must end at 6 and 9 metres. Metric values pass unchanged at both scales; scene
    // units are multiplied by the scale: 12 * 0.5 = 6 and 18 * 0.5 = 9, then 3 * 2 = 6 and 4.5 * 2
    // = 9.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << int(c.unit) << ", scale " << c.scale);
        gNet.config()->scale = c.scale;
        GGuideArrow* arrow = GGuideArrow::iToGGuideArrow(
            net()->createGuidArrow(lane, c.length, c.distToTerminal, Online::GuideArrowType(1), c.unit));
        ASSERT_NE(arrow, nullptr);
        EXPECT_DOUBLE_EQ(arrow->guideArrow()->length, 6.0);
        EXPECT_DOUBLE_EQ(arrow->guideArrow()->distToTerminal, 9.0);
        net()->removeGuidArrow(arrow);
    }
    gNet.config()->scale = 1;
}

// A new vehicle type takes the code after the largest, whatever code it was given, and the
// passenger fields of a default type.
TEST_F(NetInterfaceDemandTest, ANewVehicleTypeTakesTheCodeAfterTheLargest)
{
    addTwoTypes();
    long largest = 0;
    for (const _VehicleType& t : net()->vehicleTypes())
        largest = std::max(largest, long(t.vehicleTypeCode));
    _VehicleType bus;
    bus.vehicleTypeName = QStringLiteral("bus");
    bus.vehicleTypeCode = largest + 50; // free, and not taken
    bus.commercialVehicle = true;
    bus.maxPassengerCapacity = 40;
    bus.Length = 12;
    ASSERT_TRUE(net()->createVehicleType(bus));
    // Held in a named list so that begin and end belong to the same container and the iterator
    // found below stays valid.
    const QList<_VehicleType> types = net()->vehicleTypes();
    const auto made = std::find_if(types.begin(), types.end(),
                                   [](const _VehicleType& t) { return t.vehicleTypeName == QLatin1String("bus"); });
    ASSERT_NE(made, types.end());
    // The requested code was largest + 50, so largest + 1 proves that it was ignored.
    EXPECT_EQ(long(made->vehicleTypeCode), largest + 1);
    EXPECT_DOUBLE_EQ(made->Length, 12);
    // Length is taken from the caller's record, but the passenger fields are not: true becomes
    // false and 40 becomes 1.
    EXPECT_FALSE(made->commercialVehicle);
    EXPECT_EQ(made->maxPassengerCapacity, 1);
}

TEST_F(NetInterfaceDemandTest, NullArgumentsFromScriptsAreRefused)
{
    buildRow();
    EXPECT_EQ(net()->createDispatchPoint(nullptr), nullptr);
    EXPECT_FALSE(net()->removeDispatchPoint(nullptr));
    EXPECT_EQ(net()->createGuidArrow(nullptr, 6, 9, Online::GuideArrowType(1)), nullptr);
    net()->removeGuidArrow(nullptr);
    EXPECT_EQ(net()->createRouting({mA, nullptr}), nullptr);
    EXPECT_EQ(net()->createDeciRouting(nullptr, {mA, mB}), nullptr);
    EXPECT_EQ(net()->shortestRouting(nullptr, mB), nullptr);
    IRouting* routing = net()->createRouting({mA, mB});
    ASSERT_NE(routing, nullptr);
    // A null inside the list is refused like a null routing, so the links have to be checked one
    // by one and not just the list.
    EXPECT_FALSE(net()->updateRouting(routing, {mA, nullptr}));
    EXPECT_FALSE(net()->updateRouting(nullptr, {mA, mB}));
    EXPECT_FALSE(net()->updateRoutingLaneConnector(routing, nullptr, {1}, {1}));
    EXPECT_FALSE(net()->removeDeciRouting(nullptr, routing));
    EXPECT_EQ(net()->crossPoints(nullptr).size(), 0);
    EXPECT_EQ(net()->createLaneConnector(nullptr, 1, 2), nullptr);
    // This call and the next return nothing. The test can only show that they come back and that
    // the three links of the row are still there.
    net()->updateLinkV3z(nullptr, {1, 2});
    net()->updateLink3DWithPoints(nullptr, {{0, 0, 0}, {1, 1, 1}});
    EXPECT_EQ(net()->linkCount(), 3);
}

TEST_F(NetInterfaceDemandTest, FailedIdsGiveNullWithoutAViewAndNoBox)
{
    buildRow();
    // The row must exist before the connection goes, since creating links needs ids too. From here
    // on no id can be had, and each create call has to report that by its return value without a
    // message box.
    kovatest::closeConnection(gDB);
    EXPECT_EQ(net()->createDispatchPoint(mA), nullptr);
    EXPECT_EQ(net()->createGuidArrow(mA->lanes().first(), 6, 9, Online::GuideArrowType(1)), nullptr);
    EXPECT_EQ(net()->createVehicleComposition(QStringLiteral("x"), {{1, 1}}), -1);
    EXPECT_TRUE(host().gui().mlMessageBoxes.isEmpty());
}

TEST_F(NetInterfaceDemandTest, DemandEditsAreRefusedWhileARunIsOn)
{
    buildRow();
    IDecisionPoint* point = net()->createDecisionPoint(mA, 20);
    IRouting* routing = net()->createDeciRouting(point, {mA, mB});
    IDispatchPoint* entry = net()->createDispatchPoint(mA);
    // Everything is created before the run starts, because the same create calls would be refused
    // during it.
    ASSERT_TRUE(point && routing && entry);
    _DecisionPoint values;
    values.deciPointID = point->id();
    values.deciPointName = QStringLiteral("during run");

    host().setRunning(true);
    EXPECT_EQ(net()->createDecisionPoint(mB, 10), nullptr);
    EXPECT_EQ(net()->updateDecipointPoint(values), nullptr);
    // The path is the one the routing already has, so only the run can be the reason for the
    // refusal.
    EXPECT_FALSE(net()->updateRouting(routing, {mA, mB}));
    EXPECT_FALSE(net()->removeDeciRouting(point, routing));
    EXPECT_FALSE(net()->removeDecisionPoint(point));
    EXPECT_FALSE(net()->removeDispatchPoint(entry));
    EXPECT_EQ(net()->createGuidArrow(mA->lanes().first(), 6, 9, Online::GuideArrowType(1)), nullptr);
    // A route for a running vehicle may still be asked for.
    EXPECT_NE(net()->shortestRouting(mA, mB), nullptr);
    host().setRunning(false);

    // The point was created without a name and must still have none, which shows that the refused
    // update wrote nothing before it returned.
    EXPECT_EQ(point->name(), QString());
    EXPECT_EQ(net()->findRouting(routing->id()), routing);
    EXPECT_EQ(net()->decisionPoints().size(), 1);
    EXPECT_EQ(net()->dispatchPoints().size(), 1);
}

} // namespace net_interface_demand_test
