// Breaks circles of vehicles that wait for each other: from every circle of a wait-for graph one
// vehicle is taken out of the graph and released for the rest of the step. Used in the simulation
// manager thread only.
#pragma once
#include <set>
#include <vector>

#include "KovaModelGlobal.h"
#include "WaitEntry.h"

class KOVA_MODEL_EXPORT DeadlockBreaker
{
public:
    // Breaks every circle of every graph; released vehicles leave their graph and join the set.
    void breakDeadlocks(WaitGraphs& graphs);
    // Breaks one circle of the graph when it has one; answers whether it did.
    bool breakOneCycle(WaitGraph& graph);

    bool isReleased(int vehicleId) const { return mReleased.count(vehicleId) > 0; }
    const std::set<int>& released() const { return mReleased; }
    // Called at the start of every step, before the graphs are rebuilt.
    void clearReleased() { mReleased.clear(); }

private:
    std::set<int> mReleased;
    // The search's visited vehicles, its path and the circle found, kept between calls.
    std::vector<int> mVisited;
    std::vector<int> mPath;
    std::vector<int> mCircle;
};
