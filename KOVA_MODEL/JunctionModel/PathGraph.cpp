#include "PathGraph.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

PathGraph::PathGraph(int nodeCount)
    : mNodeCount(nodeCount), mPredecessors(nodeCount), mWeights(nodeCount, QVector<int>(nodeCount, -1))
{}

void PathGraph::addEdge(int from, int to, int weight)
{
    mWeights[from][to] = weight;
    mPredecessors[to].append(from);
}

QVector<double> PathGraph::shortestDistances(int source) const
{
    QVector<double> distances(mNodeCount, Unreached);
    QVector<bool> visited(mNodeCount, false);
    using Entry = std::pair<long long, int>; // distance, node: equal distances give the smaller node first
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    distances[source] = 0;
    heap.push({0, source});
    while (!heap.empty()) {
        const int u = heap.top().second;
        heap.pop();
        if (visited[u])
            continue;
        visited[u] = true;
        const QVector<int>& row = mWeights.at(u);
        for (int i = 0; i < mNodeCount; ++i) {
            if (row.at(i) == -1 || visited[i])
                continue;
            const long long candidate = static_cast<long long>(row.at(i) + distances[u]);
            if (candidate < static_cast<long long>(distances[i])) {
                heap.push({candidate, i});
                distances[i] = static_cast<double>(candidate);
            }
        }
    }
    return distances;
}

int PathGraph::cheapestCandidate(const QList<Candidate>& candidates)
{
    int best = -1;
    for (int i = 0; i < candidates.size(); ++i)
        if (best < 0 || candidates.at(i).cost < candidates.at(best).cost)
            best = i;
    return best;
}

QVector<QVector<int>> PathGraph::kShortestPaths(const QVector<double>& distances, int source, int sink, int shortest,
                                                int k) const
{
    QVector<QVector<int>> paths;
    if (k <= 0)
        return paths;
    // The candidates in a heap by (cost, order of creation): the same choice as taking the first
    // candidate of smallest cost from a list in creation order (cheapestCandidate), without
    // scanning the list for every step. A candidate is its last node and the candidate it grew
    // from, so growing one copies no node list.
    struct Step
    {
        int node;
        int parent; // -1 for the sink
    };
    using Key = std::pair<qint64, qint64>;
    using Entry = std::pair<Key, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    std::vector<Step> steps{{sink, -1}};
    heap.push({{0, 0}, 0});
    while (!heap.empty()) {
        const Entry cheapest = heap.top();
        if (cheapest.first.first > shortest)
            break;
        heap.pop();
        const qint64 cost = cheapest.first.first;
        const int current = cheapest.second;
        const int last = steps[static_cast<size_t>(current)].node;
        if (last == source) {
            // Back from the source to the sink: the path in travel order.
            QVector<int> path;
            for (int at = current; at >= 0; at = steps[static_cast<size_t>(at)].parent)
                path.append(steps[static_cast<size_t>(at)].node);
            paths.append(path);
            if (paths.size() >= k)
                break;
            continue;
        }
        for (int predecessor : mPredecessors.at(last)) {
            if (predecessor == sink)
                continue;
            const qint64 next = cost + static_cast<qint64>(distances.at(predecessor)) +
                                mWeights.at(predecessor).at(last) - static_cast<qint64>(distances.at(last));
            steps.push_back({predecessor, current});
            // Creation order equals the position in steps.
            heap.push({{next, static_cast<qint64>(steps.size() - 1)}, static_cast<int>(steps.size() - 1)});
        }
    }
    return paths;
}
