// Decision points, routes, route shares by interval and departure points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DecisionPoint.h"
#include "DeparturePoint.h"
#include "LCStruct.h"
#include "Routing.h"
#include "RoutingFLowRatio.h"
#include "RoutingFlowByInterval.h"
#include "RoutingLCTable.h"
#include "test_free_watch.h"

// Most fields start at zero, empty or null. The exceptions matter to callers: a route's proportion
// and a ratio start at 1, so an untouched share has full weight, and a flow interval ends at 3600.
TEST(RecordsDemand, Defaults)
{
    const DecisionPoint point;
    EXPECT_EQ(point.deciPointID, 0);
    EXPECT_TRUE(point.deciPointName.isEmpty());
    EXPECT_EQ(point.X, 0);
    EXPECT_EQ(point.Y, 0);
    EXPECT_EQ(point.Z, 0);
    EXPECT_EQ(point.mPoint1, QPointF());
    EXPECT_TRUE(point.mlRouting.isEmpty());
    EXPECT_EQ(point.mpLink, nullptr);
    EXPECT_TRUE(point.mlFlowInterval.isEmpty());
    EXPECT_TRUE(point.mhRoutingLC.isEmpty());

    const Routing routing;
    EXPECT_EQ(routing.routingID, 0);
    EXPECT_TRUE(routing.routingName.isEmpty());
    EXPECT_EQ(routing.proportion, 1);
    EXPECT_EQ(routing.mpDecisionPoint, nullptr);
    EXPECT_TRUE(routing.mllLink.isEmpty());

    const RoutingFLowRatio ratio;
    EXPECT_EQ(ratio.RoutingFLowRatioID, 0);
    EXPECT_EQ(ratio.routingID, 0);
    EXPECT_EQ(ratio.startDateTime, 0);
    EXPECT_EQ(ratio.endDateTime, 0);
    EXPECT_EQ(ratio.ratio, 1);
    EXPECT_EQ(ratio.mpUserData, nullptr);

    const RoutingFlowByInterval interval;
    EXPECT_EQ(interval.endTime, 3600);
    EXPECT_TRUE(interval.mlRatio.isEmpty());
    EXPECT_TRUE(interval.mlRatio2.isEmpty());

    const DeparturePoint departure;
    EXPECT_EQ(departure.departurePointID, 0);
    EXPECT_TRUE(departure.name.isEmpty());
    EXPECT_EQ(departure.mpLink, nullptr);
    EXPECT_TRUE(departure.mlInterval.isEmpty());
}

TEST(RecordsDemand, DecisionPointAssignValueRecord)
{
    DecisionPoint point;
    point.deciPointID = 5;
    point.deciPointName = QStringLiteral("keep");
    point.X = 1;
    point.Y = 2;
    point.Z = 3;
    _DecisionPoint value; // id 0, empty name, coordinates NaN: nothing is set
    point = value;
    EXPECT_EQ(point.deciPointID, 5);
    EXPECT_EQ(point.deciPointName, QStringLiteral("keep"));
    EXPECT_EQ(point.X, 1);
    EXPECT_EQ(point.Z, 3);
    value.deciPointID = 8;
    value.deciPointName = QStringLiteral("new");
    // Zero is a valid coordinate and replaces the old 2, while X is still NaN in the value record
    // and leaves 1 in place.
    value.Y = 0;
    point = value;
    EXPECT_EQ(point.deciPointID, 8);
    EXPECT_EQ(point.deciPointName, QStringLiteral("new"));
    EXPECT_EQ(point.X, 1);
    EXPECT_EQ(point.Y, 0);
}

TEST(RecordsDemand, RatioAssignValueRecord)
{
    // Each row gives the assigned id, routing, start, end and ratio, followed by the id, start,
    // end and ratio expected afterwards. Ids and times are taken only when positive, a ratio from
    // zero upwards. The last row shows both: its negative ids and times leave 1, 10 and 20
    // standing, while ratio 2 is accepted although it exceeds 1.
    const struct
    {
        long id, routing, start, end;
        double ratio;
        long expectId, expectStart, expectEnd;
        double expectRatio;
    } cases[] = {
        {0, 0, 0, 0, 0, 1, 10, 20, 0},      // ratio 0 is taken, zeros are not
        {0, 0, 0, 0, -0.5, 1, 10, 20, 0.5}, // a negative ratio keeps the old one
        {7, 3, 30, 40, 0.25, 7, 30, 40, 0.25},
        {-2, -1, -5, -6, 2, 1, 10, 20, 2},
    };
    for (const auto& c : cases) {
        // The ratio differs in every row, so it is enough to tell which row failed.
        SCOPED_TRACE(c.ratio);
        // The target is rebuilt for each row with 1, 2, 10, 20 and 0.5, so no row sees what an
        // earlier one assigned.
        RoutingFLowRatio ratio;
        ratio.RoutingFLowRatioID = 1;
        ratio.routingID = 2;
        ratio.startDateTime = 10;
        ratio.endDateTime = 20;
        ratio.ratio = 0.5;
        _RoutingFLowRatio value;
        value.RoutingFLowRatioID = c.id;
        value.routingID = c.routing;
        value.startDateTime = c.start;
        value.endDateTime = c.end;
        value.ratio = c.ratio;
        ratio = value;
        EXPECT_EQ(ratio.RoutingFLowRatioID, c.expectId);
        EXPECT_EQ(ratio.startDateTime, c.expectStart);
        EXPECT_EQ(ratio.endDateTime, c.expectEnd);
        EXPECT_EQ(ratio.ratio, c.expectRatio);
    }
}

// init() resets only part of a route: the id returns to 0 and the proportion to 1, but the name
// and the link lists stay. Code that reuses a route must clear those itself.
TEST(RecordsDemand, RoutingInitKeepsNameAndLinks)
{
    Routing routing;
    routing.routingID = 4;
    routing.proportion = 0.3;
    routing.routingName = QStringLiteral("r");
    routing.mllLink = {{nullptr}};
    routing.init();
    EXPECT_EQ(routing.routingID, 0);
    EXPECT_EQ(routing.proportion, 1);
    EXPECT_EQ(routing.routingName, QStringLiteral("r"));
    EXPECT_EQ(routing.mllLink.size(), 1);
}

// The interval owns the ratios of both lists; one held by both (or twice) is destroyed once.
TEST(RecordsDemand, FlowIntervalDestroysSharedRatioOnce)
{
    auto* interval = new RoutingFlowByInterval;
    auto* shared = new RoutingFLowRatio;
    auto* first = new RoutingFLowRatio;
    auto* second = new RoutingFLowRatio;
    interval->mlRatio = {shared, first};
    // The shared ratio now appears three times, once in the first list and twice in the second, so
    // a plain delete over both lists would release it three times.
    interval->mlRatio2 = {shared, second, shared};
    // The watch is set up before the delete and afterwards only compares addresses, so the dead
    // objects are never read.
    kovatest::FreeWatch watch{interval, shared, first, second};
    delete interval;
    EXPECT_EQ(watch.timesFreed(interval), 1);
    // Exactly 1 is expected because 0 would mean a leak and 2 or 3 a repeated delete.
    EXPECT_EQ(watch.timesFreed(shared), 1);
    EXPECT_EQ(watch.timesFreed(first), 1);
    EXPECT_EQ(watch.timesFreed(second), 1);
}

// Checks who owns the lane tables of a decision point, first through an explicit release and then
// through the destructor.
TEST(RecordsDemand, ReleaseRoutingLCStructAndDestruction)
{
    auto* point = new DecisionPoint;
    point->releaseRoutingLCStruct(); // empty: nothing happens
    // Remembers the address of every table and entry, since the point's hash is empty after the
    // release and could no longer name them. Two routes with one table and three entries each make
    // 8 addresses.
    QList<const void*> tables;
    for (long routingId : {1L, 2L}) {
        auto* table = new RoutingLCTable;
        table->insert(10, new LCStruct{1, 2});
        // A table can hold several entries under one key: both stay stored, values(10) returns the
        // two of them and value(10) the one inserted last.
        table->insert(10, new LCStruct{3, 4});
        table->insert(11, new LCStruct{5, 6});
        point->mhRoutingLC.insert(routingId, table);
        tables << table;
        for (long key : {10L, 11L})
            for (const LCStruct* entry : table->values(key))
                tables << entry;
    }
    kovatest::FreeWatch watch;
    // The addresses are registered one by one because the list is built at run time; this has to
    // happen before the release that is to be counted.
    for (const void* owned : tables)
        watch.watch(owned);
    EXPECT_EQ(point->mhRoutingLC.value(1)->value(10)->laneID1, 3); // stored last
    EXPECT_EQ(point->mhRoutingLC.value(1)->values(10).size(), 2);
    // Must delete the entries as well as the tables that hold them, and leave the hash empty so
    // that no dangling pointer remains for the destructor.
    point->releaseRoutingLCStruct();
    EXPECT_TRUE(point->mhRoutingLC.isEmpty());
    for (const void* owned : tables)
        EXPECT_EQ(watch.timesFreed(owned), 1);
    // A repeated release finds an empty hash and has nothing left to delete.
    point->releaseRoutingLCStruct();

    // Destruction frees the intervals (with their ratios) and the lane tables, not the routes.
    auto* interval = new RoutingFlowByInterval;
    auto* ratio = new RoutingFLowRatio;
    interval->mlRatio.append(ratio);
    point->mlFlowInterval.append(interval);
    auto* table = new RoutingLCTable;
    auto* entry = new LCStruct;
    table->insert(1, entry);
    point->mhRoutingLC.insert(3, table);
    // The route lives on the stack, so a destructor that deleted the members of mlRouting would
    // free memory that never came from new.
    Routing routing;
    point->mlRouting.append(&routing);
    const QList<const void*> owned{interval, ratio, table, entry};
    for (const void* p : owned)
        watch.watch(p);
    delete point;
    for (const void* p : owned)
        EXPECT_EQ(watch.timesFreed(p), 1);
    // Reading the route after the point is gone shows that it was left alone.
    EXPECT_EQ(routing.proportion, 1);
}

// A copied departure point holds its own intervals, down to the vehicle composition and its
// details.
TEST(RecordsDemand, DeparturePointCopiesIntervalsAsValues)
{
    DeparturePoint point;
    DepartureInterval interval;
    interval.departureIntervalD = 3;
    interval.interval = 600;
    interval.vehiCount = 120;
    interval.vehiCons.name = QStringLiteral("mix");
    interval.vehiCons.mlDetail.append(VehicleConsDetail{1, 2, 0.5});
    point.mlInterval.append(interval);
    DeparturePoint copy(point);
    // Changes the copy at two depths, the composition's name and one detail inside its list. The
    // original must still show "mix" and 0.5, so neither level may be shared through a pointer.
    copy.mlInterval[0].vehiCons.name = QStringLiteral("changed");
    copy.mlInterval[0].vehiCons.mlDetail[0].proportion = 1;
    EXPECT_EQ(point.mlInterval[0].vehiCons.name, QStringLiteral("mix"));
    EXPECT_EQ(point.mlInterval[0].vehiCons.mlDetail[0].proportion, 0.5);
    EXPECT_EQ(copy.mlInterval[0].vehiCount, 120);
}
