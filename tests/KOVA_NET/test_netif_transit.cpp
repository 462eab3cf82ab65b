// Bus lines and bus stops through the network interface, reached only through its operations:
// a line over a route of links (repeats dropped, the route ending where no connector leads on),
// stops on lanes, attaching and detaching stops, finds, removals and the refusals during a run.
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>
#include <vector>

#include "BusStation.h"
#include "GBusStation.h"
#include "IBusLine.h"
#include "IBusStation.h"
#include "IBusStationLine.h"
#include "ILane.h"
#include "ILink.h"
#include "NetInterfaceBaseImpl.h"
#include "NetItemFixture.h"
#include "NetTestSupport.h"

namespace netif_transit_test {

// The real interface, with ids from the test host's counters.
class TransitHostIdNet : public NetInterfaceBaseImpl
{
public:
    long getIDByItemName(QString name) override { return kovatest::testHost().net().getIDByItemName(name); }
};

QList<long> linkIdsOf(IBusLine* line)
{
    QList<long> ids;
    for (ILink* link : line->links())
        ids.append(link->id());
    return ids;
}

class NetInterfaceTransitTest : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mHost.host().setNetInterface(&mNet);
        mPreviousLogger = spdlog::default_logger();
        auto logger =
            std::make_shared<spdlog::logger>("transit", std::make_shared<spdlog::sinks::ostream_sink_mt>(mLog));
        spdlog::set_default_logger(logger);
        // 1 -> 2 -> 3 joined by connectors; 4 stands apart, reached from nowhere.
        mOne = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
        mTwo = addLink(2, {{110, 0, 0}, {300, 0, 0}}, {3.5, 3.5});
        mThree = addLink(3, {{310, 0, 0}, {500, 0, 0}}, {3.5, 3.5});
        mFour = addLink(4, {{0, 200, 0}, {200, 200, 0}}, {3.5});
        addConnector(11, mOne, mTwo, {{0, 0}, {1, 1}});
        addConnector(12, mTwo, mThree, {{0, 0}, {1, 1}});
    }
    void TearDown() override
    {
        spdlog::set_default_logger(mPreviousLogger);
        NetItemFixture::TearDown(); // the items go with the scene, each with its record
    }

    IBusStation* stop(GLink* link, double length, double dist, const QString& name = QString(),
                      UnitOfMeasure unit = Default)
    {
        return mNet.createBusStation(static_cast<ILink*>(link)->lanes().first(), length, dist, name, unit);
    }

    QString takeLog()
    {
        const QString text = QString::fromStdString(mLog.str());
        mLog.str(std::string());
        return text;
    }

    TransitHostIdNet mNet;
    std::ostringstream mLog;
    std::shared_ptr<spdlog::logger> mPreviousLogger;
    GLink* mOne = nullptr;
    GLink* mTwo = nullptr;
    GLink* mThree = nullptr;
    GLink* mFour = nullptr;
};

TEST_F(NetInterfaceTransitTest, LineFollowsTheRouteAndIsFoundByIdAndFirstLink)
{
    // The repeated first link is dropped and the gap to link 3 is filled by the shortest route.
    IBusLine* line = mNet.createBusLine({mOne, mOne, mThree});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(linkIdsOf(line), (QList<long>{1, 2, 3}));
    EXPECT_EQ(line->name(), QString::number(line->id()));
    EXPECT_EQ(mNet.buslines(), QList<IBusLine*>{line});
    EXPECT_EQ(mNet.findBusline(line->id()), line);
    EXPECT_EQ(mNet.findBusline(line->id() + 1), nullptr);
    EXPECT_EQ(mNet.findBuslineByFirstLinkId(1), line);
    // Only the first link finds the line.
    EXPECT_EQ(mNet.findBuslineByFirstLinkId(2), nullptr);
    EXPECT_EQ(mNet.findBuslineByFirstLinkId(3), nullptr);
}

TEST_F(NetInterfaceTransitTest, LineEndsWhereNoRouteLeadsOn)
{
    IBusLine* line = mNet.createBusLine({mTwo, mFour, mThree});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(linkIdsOf(line), QList<long>{2});
}

TEST_F(NetInterfaceTransitTest, LineCreationRefusesEmptyNullAndFailedIds)
{
    EXPECT_EQ(mNet.createBusLine({}), nullptr);
    EXPECT_EQ(mNet.createBusLine({mOne, nullptr}), nullptr);
    mHost.host().net().mbFailIds = true;
    EXPECT_EQ(mNet.createBusLine({mOne}), nullptr);
    EXPECT_TRUE(mNet.buslines().isEmpty());
}

TEST_F(NetInterfaceTransitTest, StopIsPlacedOnItsLaneAndNamed)
{
    IBusStation* named = stop(mTwo, 30, 20, QStringLiteral("Market"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name(), QStringLiteral("Market"));
    EXPECT_EQ(named->link(), static_cast<ILink*>(mTwo));
    EXPECT_EQ(named->laneNumber(), 1);
    EXPECT_NEAR(named->length(), 30.0, 1e-6);
    EXPECT_NEAR(named->distance(), 20.0, 1e-6);
    // Centre of the stop: 20 + 15 px from the lane start at x 110.
    EXPECT_NEAR(named->x(), 145.0, 0.5);

    IBusStation* unnamed = stop(mThree, 20, 10);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->name(), QString::number(unnamed->id()));
    EXPECT_EQ(mNet.busStations(), (QList<IBusStation*>{named, unnamed}));
    EXPECT_EQ(mNet.findBusStation(unnamed->id()), unnamed);
    EXPECT_EQ(mNet.findBusStation(unnamed->id() + 100), nullptr);
}

TEST_F(NetInterfaceTransitTest, MetricStopIsTurnedIntoSceneUnits)
{
    nettest::ScaleGuard scale(2.0); // 2 m per pixel
    IBusStation* station = stop(mTwo, 30, 20, QString(), Metric);
    ASSERT_NE(station, nullptr);
    EXPECT_NEAR(station->length(Default), 15.0, 1e-6);
    EXPECT_NEAR(station->distance(Default), 10.0, 1e-6);
    EXPECT_NEAR(station->length(Metric), 30.0, 1e-6);
    // 400 m lies beyond the 190 px (380 m) lane.
    EXPECT_EQ(stop(mTwo, 30, 400, QString(), Metric), nullptr);
}

TEST_F(NetInterfaceTransitTest, StopCreationRefusesWhatDoesNotFit)
{
    // Beyond the lane's end (link 2 is 190 px long), no lane, no length, a negative distance:
    // only the stop beyond the end has taken a station id by the time it is refused.
    const struct
    {
        const char* what;
        bool onLane;
        double length;
        double dist;
        int idsTaken;
    } cases[] = {
        {"beyond the end", true, 30, 400, 1},
        {"no lane", false, 30, 10, 0},
        {"no length", true, 0, 10, 0},
        {"a negative length", true, -30, 10, 0},
        {"before the start", true, 30, -5, 0},
    };
    QStringList& requests = mHost.host().net().mlIdRequests;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        requests.clear();
        ILane* lane = c.onLane ? static_cast<ILink*>(mTwo)->lanes().first() : nullptr;
        EXPECT_EQ(mNet.createBusStation(lane, c.length, c.dist), nullptr);
        EXPECT_EQ(requests.count(QStringLiteral("BusStation")), c.idsTaken);
    }
    mHost.host().net().mbFailIds = true;
    EXPECT_EQ(stop(mTwo, 30, 10), nullptr);
    EXPECT_TRUE(mNet.busStations().isEmpty());
}

TEST_F(NetInterfaceTransitTest, StopsAreAttachedAndDetached)
{
    IBusLine* line = mNet.createBusLine({mOne, mThree});
    IBusStation* onRoute = stop(mTwo, 30, 20);
    IBusStation* offRoute = stop(mFour, 30, 20);
    ASSERT_TRUE(line && onRoute && offRoute);

    // A stop on a link the line does not use leaves the line as it was.
    EXPECT_FALSE(mNet.addBusStationToLine(line, offRoute));
    EXPECT_TRUE(line->stationLines().isEmpty());

    ASSERT_TRUE(mNet.addBusStationToLine(line, onRoute));
    EXPECT_EQ(line->stations(), QList<IBusStation*>{onRoute});
    const QList<IBusStationLine*> served = mNet.findBusStationLineByStationId(onRoute->id());
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(served.first()->lineId(), line->id());
    EXPECT_EQ(served.first()->stationId(), onRoute->id());
    EXPECT_TRUE(mNet.findBusStationLineByStationId(offRoute->id()).isEmpty());

    EXPECT_FALSE(mNet.removeBusStationFromLine(line, offRoute));
    EXPECT_FALSE(mNet.removeBusStationFromLine(nullptr, onRoute));
    EXPECT_FALSE(mNet.removeBusStationFromLine(line, nullptr));
    EXPECT_TRUE(mNet.removeBusStationFromLine(line, onRoute));
    EXPECT_TRUE(line->stations().isEmpty());
    EXPECT_TRUE(mNet.findBusStationLineByStationId(onRoute->id()).isEmpty());
    EXPECT_FALSE(mNet.removeBusStationFromLine(line, onRoute));
}

TEST_F(NetInterfaceTransitTest, RemovalsTakeItemsOutOfTheLists)
{
    IBusLine* line = mNet.createBusLine({mOne, mTwo});
    IBusStation* station = stop(mTwo, 30, 20);
    ASSERT_TRUE(line && station);
    ASSERT_TRUE(mNet.addBusStationToLine(line, station));

    EXPECT_TRUE(mNet.removeBusStation(station));
    EXPECT_TRUE(mNet.busStations().isEmpty());
    EXPECT_EQ(mNet.findBusStation(station->id()), nullptr);
    // The line no longer serves the removed stop.
    EXPECT_TRUE(mNet.findBusStationLineByStationId(station->id()).isEmpty());
    EXPECT_FALSE(mNet.removeBusStation(station));
    EXPECT_FALSE(mNet.removeBusStation(nullptr));

    EXPECT_TRUE(mNet.removeBusLine(line));
    EXPECT_TRUE(mNet.buslines().isEmpty());
    EXPECT_EQ(mNet.findBuslineByFirstLinkId(1), nullptr);
    EXPECT_FALSE(mNet.removeBusLine(line));
    EXPECT_FALSE(mNet.removeBusLine(nullptr));
}

TEST_F(NetInterfaceTransitTest, EveryChangeIsRefusedDuringARun)
{
    IBusLine* line = mNet.createBusLine({mOne, mTwo});
    IBusStation* station = stop(mTwo, 30, 20);
    IBusStation* served = stop(mOne, 20, 10);
    ASSERT_TRUE(line && station && served);
    ASSERT_TRUE(mNet.addBusStationToLine(line, served));
    takeLog();

    mHost.host().setRunning(true);
    EXPECT_EQ(mNet.createBusLine({mOne}), nullptr);
    EXPECT_EQ(stop(mTwo, 30, 60), nullptr);
    EXPECT_FALSE(mNet.addBusStationToLine(line, station));
    EXPECT_FALSE(mNet.removeBusStationFromLine(line, served));
    EXPECT_FALSE(mNet.removeBusStation(station));
    EXPECT_FALSE(mNet.removeBusLine(line));
    const QString log = takeLog();
    for (const char* operation : {"createBusLine", "createBusStation", "addBusStationToLine",
                                  "removeBusStationFromLine", "removeBusStation", "removeBusLine"})
        EXPECT_TRUE(log.contains(QStringLiteral("%1 refused").arg(QLatin1String(operation)))) << operation;
    // Finds keep answering, and nothing changed.
    EXPECT_EQ(mNet.buslines(), QList<IBusLine*>{line});
    EXPECT_EQ(mNet.busStations(), (QList<IBusStation*>{station, served}));
    EXPECT_EQ(line->stations(), QList<IBusStation*>{served});

    mHost.host().setRunning(false);
    EXPECT_TRUE(mNet.addBusStationToLine(line, station));
}

} // namespace netif_transit_test
