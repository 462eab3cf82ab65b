// The plan of the manager's lists keeps its per-road tables from one list to the next and clears
// only what the last list touched: a plan made after others must be the plan a fresh planner
// makes of the same list, whatever lists came before (a writer or reader left over from a longer
// list would make a vehicle follow one that is not in its list).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CrossroadsVehiclesFixture.h"
#include "DependentDriving.h"
#include "GraphicsScene.h"
#include "JunctionAdjacency.h"
#include "NetUnits.h"

namespace {

class DependentPlanTest : public simutest::CrossroadsVehiclesFixture
{
protected:
    // A started vehicle on entry link `entry`, dist pixels from the start of its lane.
    GVehicle* placeOn(int entry, int laneIndex, double dist)
    {
        GLink* first = mLink;
        mLink = GLink::iToGLink(mBuilt.entryLinks.at(entry));
        GVehicle* vehicle = place(laneIndex, dist);
        mLink = first;
        return vehicle;
    }
};

TEST_F(DependentPlanTest, APlanAfterOtherListsIsTheFreshPlanOfItsList)
{
    ASSERT_GE(mBuilt.entryLinks.size(), 2);
    JunctionAdjacency adjacency;
    adjacency.build(gpScene);
    const double length = lane(0)->length();
    const double step = NetUnits::metresToPixels(10);
    // Near the junction (they write it), farther back (they read it), far back (their link only).
    const std::vector<GVehicle*> v = {
        place(0, length - NetUnits::metresToPixels(3)),
        place(1, length - NetUnits::metresToPixels(40)),
        place(0, NetUnits::metresToPixels(5)),
        placeOn(1, 0, GLink::iToGLink(mBuilt.entryLinks.at(1))->length() - 2),
        placeOn(1, 1, NetUnits::metresToPixels(20)),
        place(1, length - NetUnits::metresToPixels(1)),
    };
    const std::vector<std::vector<int>> lists = {{0, 1, 2, 3, 4, 5}, {3}, {5, 0}, {1, 3, 0, 5, 2, 4}, {4, 1},
                                                 {0, 1, 2, 3, 4, 5}, {2}};
    DependentDriving reused;
    for (size_t l = 0; l < lists.size(); ++l) {
        QList<GVehicle*> list;
        for (int i : lists[l])
            list.append(v[static_cast<size_t>(i)]);
        DependentDriving fresh;
        const int freshChains = fresh.plan(list, adjacency, step);
        EXPECT_EQ(reused.plan(list, adjacency, step), freshChains) << "list " << l;
        for (int k = 0; k < list.size(); ++k)
            EXPECT_EQ(reused.predecessorsOf(k), fresh.predecessorsOf(k)) << "list " << l << ", vehicle " << k;
    }
    // The vehicles near the junction and the one behind them on the same approach follow one
    // another; the whole list is not one chain (the far vehicles of the second approach).
    QList<GVehicle*> all;
    for (GVehicle* vehicle : v)
        all.append(vehicle);
    DependentDriving planner;
    const int chains = planner.plan(all, adjacency, step);
    EXPECT_GE(chains, 2);
    EXPECT_LT(chains, static_cast<int>(all.size()));
}

} // namespace
