#include "DeadlockBreaker.h"

namespace {
// Depth-first search along the waiting order. Successors: the yield targets in list order, then
// the wait target. Answers true with the closing id appended twice on the path once a circle
// closes; a finished (visited, off-path) vehicle is passed over.
bool searchCycle(const WaitGraph& graph, int id, QList<int>& path, QSet<int>& visited)
{
    visited.insert(id);
    path.append(id);
    const auto it = graph.constFind(id);
    if (it == graph.constEnd())
        return false;
    QList<int> successors;
    for (const YieldTarget& target : it->yieldTargets) {
        if (target.vehicleId != -1)
            successors.append(target.vehicleId);
    }
    if (it->waitTarget != -1)
        successors.append(it->waitTarget);
    for (int next : successors) {
        if (path.contains(next)) {
            path.append(next);
            return true;
        }
        if (!visited.contains(next)) {
            if (searchCycle(graph, next, path, visited))
                return true;
            path.removeLast();
        }
    }
    return false;
}

// Prefers a vehicle without a wait target, then the fewest yield targets, then the smallest
// counter; on a full tie the earlier vehicle of the circle stays.
int chooseVictim(const WaitGraph& graph, const QList<int>& circle)
{
    int candidate = circle.first();
    for (int i = 1; i < circle.size(); ++i) {
        const int c = circle.at(i);
        const WaitEntry cEntry = graph.value(c);
        if (cEntry.waitTarget != -1)
            continue;
        const WaitEntry candEntry = graph.value(candidate);
        if (candEntry.waitTarget != -1) {
            candidate = c;
            continue;
        }
        if (cEntry.yieldTargets.size() < candEntry.yieldTargets.size() ||
            (cEntry.yieldTargets.size() == candEntry.yieldTargets.size() && cEntry.count < candEntry.count))
            candidate = c;
    }
    return candidate;
}
} // namespace

bool DeadlockBreaker::breakOneCycle(WaitGraph& graph)
{
    // Every vehicle not yet reached starts a search, smallest id first, so circles that the
    // smallest id cannot reach are found as well; a vehicle waiting for itself is a circle too.
    QSet<int> visited;
    QList<int> path;
    bool found = false;
    for (auto it = graph.constBegin(); it != graph.constEnd() && !found; ++it) {
        if (visited.contains(it.key()))
            continue;
        path.clear();
        found = searchCycle(graph, it.key(), path, visited);
    }
    if (!found)
        return false;

    // The circle runs from the closing id backwards along the path to its first occurrence.
    const int closing = path.takeLast();
    QList<int> circle{closing};
    while (!path.isEmpty() && path.last() != closing)
        circle.append(path.takeLast());

    const int victim = chooseVictim(graph, circle);
    graph.remove(victim);
    mReleased.insert(victim);
    return true;
}

void DeadlockBreaker::breakDeadlocks(WaitGraphs& graphs)
{
    for (auto it = graphs.begin(); it != graphs.end(); ++it) {
        while (breakOneCycle(it.value())) {
        }
    }
}
