// The two sample networks built in a fresh network file through the network interface: sizes
// of what they hold, and a consistency check that every lane connector joins lanes of the
// scene, every route runs along joined links and every lamp sits on a lane connector.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <utility>

#include "IConnector.h"
#include "IDecisionPoint.h"
#include "IDispatchPoint.h"
#include "ILane.h"
#include "ILaneConnector.h"
#include "ILink.h"
#include "IRouting.h"
#include "ISignalLamp.h"
#include "NetInterfaceFixture.h"
#include "SampleNets.h"

namespace sample_nets_test {

struct SampleSizes
{
    int links;
    int connectors;
    int laneConnectors;
    int lamps;
    int controllers;
    int decisionPoints;
    int routings;
    int departurePoints;
    int detectorsEach;
    int vehiclesPerHour;
};

class SampleNetsTest : public nettest::NetInterfaceFixture
{
protected:
    // Every lane connector of the scene joins two lanes the scene knows, on its connector's
    // links; every route of every decision point starts on the point's link and each link
    // leads to the next through a connector; every lamp sits on a lane connector of the scene.
    void expectConsistent()
    {
        QSet<std::pair<long, long>> joined;
        QSet<ILaneObject*> laneConnectors;
        for (IConnector* connector : net()->connectors()) {
            ASSERT_TRUE(connector->fromLink() && connector->toLink());
            joined.insert({connector->fromLink()->id(), connector->toLink()->id()});
            EXPECT_FALSE(connector->laneConnectors().isEmpty()) << connector->id();
            for (ILaneConnector* lc : connector->laneConnectors()) {
                ASSERT_TRUE(lc->fromLane() && lc->toLane()) << connector->id();
                EXPECT_EQ(net()->findLane(lc->fromLane()->id()), lc->fromLane());
                EXPECT_EQ(net()->findLane(lc->toLane()->id()), lc->toLane());
                EXPECT_EQ(lc->fromLane()->link(), connector->fromLink());
                EXPECT_EQ(lc->toLane()->link(), connector->toLink());
                EXPECT_EQ(net()->findLaneConnector(lc->fromLane()->id(), lc->toLane()->id()), lc);
                laneConnectors.insert(lc);
            }
        }
        for (IDecisionPoint* point : net()->decisionPoints()) {
            double shares = 0;
            for (const _RoutingFLowRatio& r : point->routingFLowRatios())
                shares += r.ratio;
            EXPECT_NEAR(shares, 1.0, 1e-9) << "shares of point " << point->id();
            for (IRouting* routing : point->routings()) {
                const QList<ILink*> links = routing->getLinks();
                ASSERT_GE(links.size(), 2);
                EXPECT_EQ(links.first(), point->link());
                for (int i = 0; i + 1 < links.size(); ++i)
                    EXPECT_TRUE(joined.contains({links.at(i)->id(), links.at(i + 1)->id()}))
                        << "route " << routing->id() << " breaks after link " << links.at(i)->id();
            }
        }
        for (ISignalLamp* lamp : net()->signalLamps()) {
            EXPECT_TRUE(dynamic_cast<ILaneConnector*>(lamp->laneObject()) != nullptr) << lamp->id();
            EXPECT_TRUE(laneConnectors.contains(lamp->laneObject())) << lamp->id();
            EXPECT_NE(lamp->signalPhase(), nullptr) << lamp->id();
        }
    }

    void expectSizes(const samplenets::SampleNetwork& built, const SampleSizes& want)
    {
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        EXPECT_EQ(net()->linkCount(), want.links);
        EXPECT_EQ(built.links.size(), want.links);
        EXPECT_EQ(net()->connectorCount(), want.connectors);
        int laneConnectors = 0;
        for (IConnector* connector : net()->connectors())
            laneConnectors += connector->laneConnectors().size();
        EXPECT_EQ(laneConnectors, want.laneConnectors);
        EXPECT_EQ(net()->signalLampCount(), want.lamps);
        EXPECT_EQ(net()->SignalControllerCount(), want.controllers);
        EXPECT_EQ(net()->decisionPoints().size(), want.decisionPoints);
        EXPECT_EQ(built.routings.size(), want.routings);
        EXPECT_EQ(net()->dispatchPoints().size(), want.departurePoints);
        EXPECT_EQ(net()->vehiInfoCollectors().size(), want.detectorsEach);
        EXPECT_EQ(net()->vehiQueueCounters().size(), want.detectorsEach);
        EXPECT_EQ(net()->vehiTravelDetectors().size(), want.detectorsEach);
        int perHour = 0;
        for (IDispatchPoint* point : net()->dispatchPoints())
            for (const Online::DispatchInterval& interval : point->dispatchIntervals())
                perHour += interval.vehiCount;
        EXPECT_EQ(perHour, want.vehiclesPerHour);
        EXPECT_EQ(built.vehiclesPerHour, want.vehiclesPerHour);
    }
};

TEST_F(SampleNetsTest, CrossroadsIsWholeAndConsistent)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(net());
    // 4 approaches and 4 exits; from each approach 3 connectors (straight on with 2 lane
    // connectors, right and left with 1), a lamp on each lane connector.
    expectSizes(built, {8, 12, 16, 16, 1, 4, 12, 4, 4, 4 * samplenets::kCrossroadsFlowPerApproach});
    expectConsistent();
    for (ILink* link : built.entryLinks) {
        EXPECT_NEAR(link->length(Metric), samplenets::kCrossroadsArmLength, 1e-3);
        EXPECT_EQ(link->lanes().size(), 2);
    }
}

TEST_F(SampleNetsTest, GridIsWholeAndConsistent)
{
    const samplenets::SampleNetwork built = samplenets::buildGrid(net());
    const int n = samplenets::kGridSize;
    const int inner = 2 * 2 * n * (n - 1);
    const int edge = 4 * n * 2;
    expectSizes(built, {inner + edge, n * n * 12, n * n * 16, n * n * 16, n * n, 4 * n, 4 * n * 3, 4 * n, 0, 14000});
    expectConsistent();
    for (ILink* link : built.links)
        EXPECT_NEAR(link->length(Metric), samplenets::kGridLinkLength, 1e-3) << link->id();
    // Routes leave the grid on an exit link; the straight one crosses every row or column.
    QSet<ILink*> exits(built.exitLinks.begin(), built.exitLinks.end());
    for (IRouting* routing : built.routings)
        EXPECT_TRUE(exits.contains(routing->getLinks().last())) << routing->id();
    EXPECT_EQ(built.routings.first()->getLinks().size(), n + 1);

    // Ids drawn during the import stay taken: a link made afterwards gets a fresh one.
    QSet<long> ids;
    for (ILink* link : built.links)
        ids.insert(link->id());
    ILink* later = straightLink(0, 50, -500, 1);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(ids.contains(later->id()));
    EXPECT_EQ(net()->linkCount(), inner + edge + 1);
}

TEST_F(SampleNetsTest, NothingIsBuiltWithoutANetworkInterface)
{
    const samplenets::SampleNetwork built = samplenets::buildCrossroads(nullptr);
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(net()->linkCount(), 0);
}

} // namespace sample_nets_test
