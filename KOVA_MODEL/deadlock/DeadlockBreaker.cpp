#include "DeadlockBreaker.h"

#include <algorithm>

namespace {
bool holds(const std::vector<int>& ids, int id)
{
    return std::find(ids.cbegin(), ids.cend(), id) != ids.cend();
}

// Depth-first search along the waiting order. Successors: the yield targets in list order, then
// the wait target. Answers true with the closing id appended twice on the path once a circle
// closes; a finished (visited, off-path) vehicle is passed over.
bool searchCycle(const WaitGraph& graph, int id, std::vector<int>& path, std::vector<int>& visited)
{
    visited.push_back(id);
    path.push_back(id);
    const auto it = graph.constFind(id);
    if (it == graph.constEnd())
        return false;
    const WaitEntry& entry = *it;
    // Visits one successor; true once a circle closed.
    const auto follow = [&](int next) {
        if (holds(path, next)) {
            path.push_back(next);
            return true;
        }
        if (!holds(visited, next)) {
            if (searchCycle(graph, next, path, visited))
                return true;
            path.pop_back();
        }
        return false;
    };
    for (const YieldTarget& target : entry.yieldTargets) {
        if (target.vehicleId != -1 && follow(target.vehicleId))
            return true;
    }
    return entry.waitTarget != -1 && follow(entry.waitTarget);
}

const WaitEntry& entryOf(const WaitGraph& graph, int id)
{
    static const WaitEntry none;
    const auto it = graph.constFind(id);
    return it == graph.constEnd() ? none : *it;
}

// Prefers a vehicle without a wait target, then the fewest yield targets, then the smallest
// counter; on a full tie the earlier vehicle of the circle stays.
int chooseVictim(const WaitGraph& graph, const std::vector<int>& circle)
{
    int candidate = circle.front();
    for (size_t i = 1; i < circle.size(); ++i) {
        const int c = circle[i];
        const WaitEntry& cEntry = entryOf(graph, c);
        if (cEntry.waitTarget != -1)
            continue;
        const WaitEntry& candEntry = entryOf(graph, candidate);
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
    // The lists are kept from call to call, so a step's search allocates nothing once they grew.
    mVisited.clear();
    mPath.clear();
    bool found = false;
    for (auto it = graph.constBegin(); it != graph.constEnd() && !found; ++it) {
        if (holds(mVisited, it.key()))
            continue;
        mPath.clear();
        found = searchCycle(graph, it.key(), mPath, mVisited);
    }
    if (!found)
        return false;

    // The circle runs from the closing id backwards along the path to its first occurrence.
    const int closing = mPath.back();
    mPath.pop_back();
    mCircle.assign(1, closing);
    while (!mPath.empty() && mPath.back() != closing) {
        mCircle.push_back(mPath.back());
        mPath.pop_back();
    }

    const int victim = chooseVictim(graph, mCircle);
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
