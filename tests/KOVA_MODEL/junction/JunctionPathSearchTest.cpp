// The path search: worked cases of the graph on toy graphs, the junction derivation and the
// network search on the sample networks.
#include <gtest/gtest.h>

#include <QSet>

#include "JunctionCrossroadsFixture.h"
#include "PathGraph.h"

namespace junctiontest {
namespace {

struct Edge
{
    int from, to, weight;
};

PathGraph toyGraph(int nodes, std::initializer_list<Edge> edges)
{
    PathGraph graph(nodes);
    for (const Edge& e : edges)
        graph.addEdge(e.from, e.to, e.weight);
    return graph;
}

TEST(JunctionPathGraph, ShortestPathsInOrderOfLength)
{
    struct Case
    {
        const char* what;
        int k;
        QVector<QVector<int>> expected;
    };
    // 0-1-3 is 20 long, 0-2-3 25 and 0-1-2-3 31; node 4 is not reached.
    const PathGraph graph = toyGraph(5, {{0, 1, 10}, {1, 3, 10}, {0, 2, 5}, {2, 3, 20}, {1, 2, 1}});
    const QVector<double> distances = graph.shortestDistances(0);
    EXPECT_EQ(distances, (QVector<double>{0, 10, 5, 20, PathGraph::Unreached}));
    const Case cases[] = {
        {"three paths", 3, {{0, 1, 3}, {0, 2, 3}, {0, 1, 2, 3}}},
        {"the shortest only", 1, {{0, 1, 3}}},
        {"more wanted than exist", 5, {{0, 1, 3}, {0, 2, 3}, {0, 1, 2, 3}}},
        {"none wanted", 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(graph.kShortestPaths(distances, 0, 3, 20, c.k), c.expected) << c.what;
}

TEST(JunctionPathGraph, NoPathLongerThanTwiceTheShortest)
{
    // 0-1-2 is 20 long; 0-3-2 45 exceeds twice that and is never produced.
    const PathGraph graph = toyGraph(4, {{0, 1, 10}, {1, 2, 10}, {0, 3, 30}, {3, 2, 15}});
    const QVector<double> distances = graph.shortestDistances(0);
    EXPECT_EQ(graph.kShortestPaths(distances, 0, 2, 20, 5), (QVector<QVector<int>>{{0, 1, 2}}));
}

TEST(JunctionPathGraph, PathsAroundALoopComeAfterTheLoopFreeOne)
{
    // 1 and 2 form a loop of zero weight: further paths run around it (the filter drops them).
    const PathGraph graph = toyGraph(4, {{0, 1, 5}, {1, 2, 0}, {2, 1, 0}, {2, 3, 5}});
    const QVector<double> distances = graph.shortestDistances(0);
    EXPECT_EQ(graph.kShortestPaths(distances, 0, 3, 10, 3),
              (QVector<QVector<int>>{{0, 1, 2, 3}, {0, 1, 2, 1, 2, 3}, {0, 1, 2, 1, 2, 1, 2, 3}}));
}

TEST(JunctionPathGraph, CheapestCandidateIsTheFirstOfSmallestCost)
{
    EXPECT_EQ(PathGraph::cheapestCandidate({}), -1);
    EXPECT_EQ(PathGraph::cheapestCandidate({{5, {1}}, {2, {2}}, {2, {3}}, {7, {4}}}), 1);
}

using JunctionDerivation = JunctionCrossroadsFixture;

TEST_F(JunctionDerivation, CrossroadsGivesTwelveNamedTurns)
{
    GJunction* junction = drawJunction(20, QStringLiteral("中心"));
    junction->deriveTurns();
    const JunctionData& data = *junction->junctionData;
    ASSERT_EQ(data.mTurnConnectors.size(), 12);
    QSet<QString> names;
    for (const auto& turn : data.mTurnConnectors) {
        names.insert(turn->strDirectionName);
        // One entry link, one connector, one exit link; the connector is the turning one.
        ASSERT_EQ(turn->vecLinks.size(), 2);
        ASSERT_EQ(turn->vecConnectors.size(), 1);
        EXPECT_EQ(turn->nTurnningConnectorID, turn->vecConnectors.first()->id());
        EXPECT_EQ(turn->vecConnectors.first()->fromLink()->id(), turn->vecLinks.first()->id());
        EXPECT_EQ(turn->turnKey, turnKeyOfName(turn->strDirectionName));
        EXPECT_FALSE(turn->turnPath.isEmpty());
        // The turn key's holder sums the named turns of that key; each named turn keeps its own.
        ASSERT_TRUE(data.hTurnResults.value(turn->turnKey));
        ASSERT_TRUE(turn->turnResult);
        EXPECT_NE(data.hTurnResults.value(turn->turnKey), turn->turnResult);
    }
    EXPECT_EQ(names.size(), 12) << "every side with a left turn, a right turn and straight on";
    EXPECT_EQ(data.mTurnConnectors.firstKey(), 1);
    EXPECT_EQ(data.mTurnConnectors.lastKey(), 12);
    EXPECT_EQ(data.hApproachPaths.size(), 4);
    EXPECT_EQ(data.hLinkDirections.size(), 4);
    // Lane 1 (number 0) carries right turns and straight on, lane 2 left turns and straight on.
    for (auto it = data.hLaneTurnTypes.cbegin(); it != data.hLaneTurnTypes.cend(); ++it) {
        QList<int> types = it.value();
        std::sort(types.begin(), types.end());
        if (it.key().second == 0)
            EXPECT_EQ(types, (QList<int>{TurnDirection::Right, TurnDirection::Straight}));
        else
            EXPECT_EQ(types, (QList<int>{TurnDirection::Left, TurnDirection::Straight}));
    }

    // A second derivation adds every turn again with new ids.
    junction->deriveTurns();
    EXPECT_EQ(data.mTurnConnectors.size(), 24);
    EXPECT_EQ(data.mTurnConnectors.lastKey(), 24);
}

TEST_F(JunctionDerivation, HandEditsAndPruning)
{
    GJunction* junction = drawJunction(20, QStringLiteral("edit"));
    junction->deriveTurns();
    JunctionData& data = *junction->junctionData;
    GLink* entry = data.mTurnConnectors.first()->vecLinks.first();

    // Taking an entry link out prunes the three turns that start on it; putting it back works.
    EXPECT_TRUE(junction->toggleLink(entry));
    junction->pruneTurns();
    EXPECT_EQ(data.mTurnConnectors.size(), 9);
    EXPECT_TRUE(junction->toggleLink(entry));
    EXPECT_EQ(data.hLinks.size(), 8);

    // Without the connectors leaving it, the link is refused: none of the junction touches it.
    EXPECT_TRUE(junction->toggleLink(entry));
    QList<GConnector*> leaving;
    for (GConnector* connector : data.hConnectors)
        if (connector->fromLink()->id() == entry->id())
            leaving.append(connector);
    ASSERT_EQ(leaving.size(), 3);
    for (GConnector* connector : leaving)
        EXPECT_TRUE(junction->toggleConnector(connector));
    EXPECT_FALSE(junction->toggleLink(entry));
    EXPECT_EQ(data.hLinks.size(), 7);
    for (GConnector* connector : leaving)
        data.hConnectors.insert(connector->id(), connector);
    EXPECT_TRUE(junction->toggleLink(entry));

    GConnector* connector = leaving.first();
    EXPECT_TRUE(junction->toggleConnector(connector));
    EXPECT_FALSE(data.hConnectors.contains(connector->id()));
    EXPECT_TRUE(junction->toggleConnector(connector));
    EXPECT_TRUE(data.hConnectors.contains(connector->id()));

    // An edit cancelled restores the sections and turns taken at its start.
    junction->beginEdit();
    junction->toggleLink(entry);
    data.mTurnConnectors.clear();
    junction->setName(QString());
    EXPECT_EQ(junction->name(), QStringLiteral("edit"));
    junction->setName(QStringLiteral("renamed"));
    junction->cancelEdit();
    EXPECT_FALSE(junction->editing);
    EXPECT_EQ(junction->name(), QStringLiteral("edit"));
    EXPECT_EQ(data.hLinks.size(), 8);
    EXPECT_EQ(data.mTurnConnectors.size(), 9);
    junction->cancelEdit(); // without an edit: nothing changes
    EXPECT_EQ(data.mTurnConnectors.size(), 9);
}

TEST_F(JunctionDerivation, NetworkSearchOnTheCrossroads)
{
    QList<IConnector*> connectors;
    for (IConnector* connector : mBuilt.connectors)
        connectors.append(connector);
    const JunctionPathMap paths = gpJunctionAlgorithm->searchPaths(connectors, mBuilt.links);
    // Every entry reaches the three exits other than its own side's.
    ASSERT_EQ(paths.size(), 12);
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        ASSERT_EQ(it.value().size(), 1);
        EXPECT_EQ(it.value().first().size(), 2);
        EXPECT_EQ(it.value().first().first()->id(), it.key().first);
        EXPECT_EQ(it.value().first().last()->id(), it.key().second);
    }
    EXPECT_TRUE(gpJunctionAlgorithm->searchPaths({}, mBuilt.links).isEmpty());
}

class JunctionGridSearch : public simutest::SimuNetFixture
{};

TEST_F(JunctionGridSearch, PathsAreLoopFreeAndNotMuchLongerThanTheFirst)
{
    const samplenets::SampleNetwork grid = samplenets::buildGrid(net());
    ASSERT_TRUE(grid.ok()) << grid.error.toStdString();
    JunctionAlgorithm algorithm;
    algorithm.minPathNum = 3;
    const JunctionPathMap paths = algorithm.searchPaths(grid.connectors, grid.links);
    // 40 entries by 40 exits, less the pairs that would need a U-turn at the border.
    EXPECT_GT(paths.size(), 1000);
    int alternatives = 0;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        double first = 0;
        for (int i = 0; i < it.value().size(); ++i) {
            const QList<ILink*>& path = it.value().at(i);
            ASSERT_FALSE(path.isEmpty());
            EXPECT_EQ(path.first()->id(), it.key().first);
            EXPECT_EQ(path.last()->id(), it.key().second);
            QSet<long> seen;
            double length = 0;
            for (int j = 0; j < path.size(); ++j) {
                EXPECT_FALSE(seen.contains(path.at(j)->id()));
                seen.insert(path.at(j)->id());
                length += path.at(j)->length();
                if (j > 0)
                    EXPECT_TRUE(gpScene->findGConnectorByLinkIds(path.at(j - 1)->id(), path.at(j)->id()));
            }
            if (i == 0)
                first = length;
            else
                EXPECT_LE(length, 1.2 * first + 1e-6);
            alternatives += i > 0;
        }
    }
    EXPECT_GT(alternatives, 0);
}

} // namespace
} // namespace junctiontest
