// Connectors, lane connectors, connector areas and guide arrows.
#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "Connector.h"
#include "ConnectorArea.h"
#include "GuideArrow.h"
#include "Lane.h"
#include "LaneConnector.h"
#include "Link.h"

// A new connector uses the constructor's id for both connID and roadId, while connName is "1" even
// with id 12. The two links are kept as the pointers passed in.
TEST(RecordsConnectors, ConnectorDefaults)
{
    Link from;
    Link to;
    Connector connector(12, &from, &to);
    EXPECT_EQ(connector.connID, 12);
    EXPECT_EQ(connector.roadId, 12);
    EXPECT_EQ(connector.connAreaId, 0);
    EXPECT_EQ(connector.connName, QStringLiteral("1"));
    EXPECT_EQ(connector.length, 0);
    EXPECT_EQ(connector.curvature, 1);
    EXPECT_EQ(connector.nonLinearCoefficient, 1);
    EXPECT_EQ(connector.color, QStringLiteral("CCCCCC"));
    EXPECT_EQ(connector.desiredSpeed, 50);
    EXPECT_EQ(connector.limitSpeed, 80);
    EXPECT_TRUE(connector.leftBreakPointsJson.isEmpty());
    EXPECT_EQ(connector.ext1, 0);
    EXPECT_EQ(connector.ext2, 0);
    EXPECT_EQ(connector.extSize, 0);
    EXPECT_EQ(connector.mpFromLink, &from);
    EXPECT_EQ(connector.mpToLink, &to);
    EXPECT_TRUE(connector.mlLaneConnector.isEmpty());
    EXPECT_TRUE(connector.mlLimitVehicleType.isEmpty());
    EXPECT_EQ(connector.mpUserData, nullptr);

    const GuideArrow arrow;
    EXPECT_EQ(arrow.guideArrowID, 0);
    EXPECT_EQ(arrow.laneID, 0);
    EXPECT_EQ(arrow.length, 6);
    EXPECT_EQ(arrow.distToTerminal, 9);
    EXPECT_EQ(arrow.arrowType, 0);

    const ConnectorArea area;
    EXPECT_EQ(area.connAreaId, 0);
    EXPECT_TRUE(area.name.isEmpty());
    EXPECT_TRUE(area.mlMember.isEmpty());
}

// Assigning a _Connector merges it into the connector instead of replacing it. A field left at its
// unset marker keeps the old value, and the markers differ from field to field, so the second half
// of the test mixes set and unset values.
TEST(RecordsConnectors, AssignValueRecordTakesOnlySetFields)
{
    Connector connector(12, nullptr, nullptr);
    connector.connAreaId = 4;
    connector.curvature = 0.7;
    connector.leftBreakPointsJson = QJsonObject{{"l", 1}};
    connector.ext1 = 5;

    _Connector unset; // everything "not set"
    connector = unset;
    EXPECT_EQ(connector.roadId, 12);
    EXPECT_EQ(connector.connAreaId, 4);
    EXPECT_EQ(connector.connName, QStringLiteral("1"));
    EXPECT_EQ(connector.curvature, 0.7);
    EXPECT_EQ(connector.nonLinearCoefficient, 1);
    EXPECT_EQ(connector.color, QStringLiteral("CCCCCC"));
    EXPECT_EQ(connector.desiredSpeed, 50);
    EXPECT_EQ(connector.leftBreakPointsJson, (QJsonObject{{"l", 1}}));

    _Connector value;
    // The connector's own id is not taken over: connID stays 12, although roadId becomes 7.
    value.connID = 99;
    value.roadId = 7;
    // Zero counts as unset for the area, so 4 stays. The same holds for limitSpeed below, which
    // stays 80.
    value.connAreaId = 0;
    value.connName = QStringLiteral("n");
    value.length = 30;
    // Zero is a real curvature and replaces 0.7; for this kind of field NaN is the unset marker,
    // as the next line shows.
    value.curvature = 0;
    value.nonLinearCoefficient = std::numeric_limits<double>::quiet_NaN();
    value.color = QStringLiteral("FF0000");
    value.desiredSpeed = 20;
    value.limitSpeed = 0;
    value.rightBreakPointsJson = QJsonObject{{"r", 2}};
    // The three ext fields are not copied even when they are set: the connector keeps 5, 0 and 0
    // instead of 1, 2 and 3.
    value.ext1 = 1;
    value.ext2 = 2;
    value.extSize = 3;
    connector = value;
    EXPECT_EQ(connector.connID, 12);
    EXPECT_EQ(connector.roadId, 7);
    EXPECT_EQ(connector.connAreaId, 4);
    EXPECT_EQ(connector.connName, QStringLiteral("n"));
    EXPECT_EQ(connector.length, 30);
    EXPECT_EQ(connector.curvature, 0);
    EXPECT_EQ(connector.nonLinearCoefficient, 1);
    EXPECT_EQ(connector.color, QStringLiteral("FF0000"));
    EXPECT_EQ(connector.desiredSpeed, 20);
    EXPECT_EQ(connector.limitSpeed, 80);
    // The value record left this side empty, so the old object survives, while the right side is
    // replaced.
    EXPECT_EQ(connector.leftBreakPointsJson, (QJsonObject{{"l", 1}}));
    EXPECT_EQ(connector.rightBreakPointsJson, (QJsonObject{{"r", 2}}));
    EXPECT_EQ(connector.ext1, 5);
    EXPECT_EQ(connector.ext2, 0);
    EXPECT_EQ(connector.extSize, 0);
}

// A connector destroys its lane connectors and leaves its links and their lanes alone.
TEST(RecordsConnectors, DestructionOwnsLaneConnectorsOnly)
{
    Link from;
    Link to;
    from.mlLane.append(new Lane);
    to.mlLane.append(new Lane);
    auto* connector = new Connector(1, &from, &to);
    // Both lane connectors join the same pair of lanes, so a destructor that also deleted lanes
    // would reach each lane twice.
    connector->mlLaneConnector.append(new LaneConnector(connector, from.mlLane[0], to.mlLane[0]));
    connector->mlLaneConnector.append(new LaneConnector(connector, from.mlLane[0], to.mlLane[0]));
    delete connector;
    ASSERT_EQ(from.mlLane.size(), 1);
    // Reads the lanes after the connector is gone; the width of a new lane, 3.5, shows that they
    // are still alive.
    EXPECT_EQ(from.mlLane[0]->width, 3.5);
    EXPECT_EQ(to.mlLane[0]->width, 3.5);
}

TEST(RecordsConnectors, LaneConnectorIdsFollowTheCounter)
{
    EXPECT_GE(LaneConnector::generId.load(), 1000000);
    // Other tests in the same process may already have advanced the counter, so the ids are
    // checked relative to its present value and not as fixed numbers.
    const int before = LaneConnector::generId.load();
    Connector connector(1, nullptr, nullptr);
    LaneConnector first(&connector, nullptr, nullptr);
    LaneConnector second(&connector, nullptr, nullptr);
    // The counter is raised first and the new value becomes the id, so generId holds the last id
    // given out and not the next free one.
    EXPECT_EQ(first.laneConnID, before + 1);
    EXPECT_EQ(second.laneConnID, before + 2);
    EXPECT_EQ(LaneConnector::generId.load(), before + 2);
    EXPECT_EQ(first.mrLength, 0);
    EXPECT_EQ(first.weight, 0);
    EXPECT_EQ(first.mpConnector, &connector);

    // A copy keeps the id and does not advance the counter.
    const LaneConnector copy(first);
    EXPECT_EQ(copy.laneConnID, before + 1);
    EXPECT_EQ(LaneConnector::generId.load(), before + 2);
}

// The loader's threads build lane connectors at the same time: no id is handed out twice.
TEST(RecordsConnectors, LaneConnectorIdsAreUniqueAcrossThreads)
{
    constexpr int threads = 8;
    constexpr int perThread = 2000;
    // The outer vector gets its full size before any thread starts, and each thread appends only
    // to its own inner vector. The id counter is thus what the threads compete for, and the lists
    // need no lock.
    std::vector<std::vector<long>> ids(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&ids, t] {
            // The temporary is destroyed at once, but its id stays used, so a later one must not
            // receive it again.
            for (int i = 0; i < perThread; ++i)
                ids[t].push_back(LaneConnector(nullptr, nullptr, nullptr).laneConnID);
        });
    }
    // All threads have to be joined before their lists are read.
    for (std::thread& worker : workers)
        worker.join();
    QSet<long> all;
    for (const auto& list : ids) {
        for (long id : list)
            all.insert(id);
    }
    // A set drops duplicates, so a single id given out twice would leave 15999 entries.
    EXPECT_EQ(all.size(), threads * perThread);
}
