// Directed graph of the junction model's path search: nodes are connectors and entry/exit links
// (by index), edges are links weighted by their whole length in scene units. Dense weight table:
// memory grows with the square of the node count. Made and used by one search call, in the
// calling thread.
#pragma once
#include <QList>
#include <QVector>
#include <climits>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT PathGraph
{
public:
    static constexpr int Unreached = INT_MAX;

    // A partial path grown backwards from the sink: detour cost over the shortest distance and
    // the node indices from the sink on.
    struct Candidate
    {
        qint64 cost = 0;
        QVector<int> nodes;
    };

    explicit PathGraph(int nodeCount);

    int nodeCount() const { return mNodeCount; }
    void addEdge(int from, int to, int weight);
    // Whole-number distances from the source (Unreached where no path leads).
    QVector<double> shortestDistances(int source) const;
    // At most k paths from source to sink (node indices, source first) by increasing length, none
    // longer than twice the shortest distance. A path may pass a node twice.
    QVector<QVector<int>> kShortestPaths(const QVector<double>& distances, int source, int sink, int shortest,
                                         int k) const;
    // Position of the first candidate of smallest cost, or -1 for an empty list.
    static int cheapestCandidate(const QList<Candidate>& candidates);

private:
    int mNodeCount;
    QVector<QVector<int>> mPredecessors;
    QVector<QVector<int>> mWeights; // -1: no edge
};
